#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace platform {

// File names and paths as the file system holds them: bytes, nearly always UTF-8. A name that is not valid UTF-8
// keeps each byte that is not part of a valid sequence as one code unit U+DC80 to U+DCFF (the byte's value plus
// 0xDC00: a lone low surrogate, which no valid UTF-8 decodes to), so that such a name goes back to exactly its bytes
// and the file can be opened, renamed and saved under it. Every call that hands a path to the system encodes it with
// encodeFileName (never QFile::encodeName, which turns those code units into other bytes).
[[nodiscard]] QString decodeFileName(QByteArrayView bytes);
[[nodiscard]] QByteArray encodeFileName(const QString& path);

// True for a name or path that holds bytes kept that way.
[[nodiscard]] bool hasUndecodableBytes(const QString& path);
// For the eye: each kept byte shown as U+FFFD, the replacement character.
[[nodiscard]] QString displayFileName(const QString& path);

// The names in a folder (every kind of entry, hidden ones too, without "." and ".."), each decoded as above, in the
// order the system gives; none when the folder cannot be read.
[[nodiscard]] std::optional<QStringList> folderEntryNames(const QString& folder);

}   // namespace platform
