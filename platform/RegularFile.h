#pragma once

#include "platform/Bytes.h"
#include "platform/Result.h"

#include <QtCore/QString>

#include <cstdint>

namespace platform {

// Files the application reads as members of its own folders (a state package, the support folder): only regular
// files, never waited for. The open does not block (a FIFO put in a file's place would wait for a writer for good),
// follows no link in the last component where asked, and the type is checked on the open descriptor, so that
// nothing swapped in between the check and the read is read.
enum class FollowLink : uint8_t { No, Yes };

// What a path is, in words for an error text: "does not exist", "is a FIFO, not a file", "is a folder, not a
// file", "is a symbolic link", "cannot be read: Permission denied" ... Empty for a regular file that can be opened.
[[nodiscard]] QString describeUnreadableFile(const QString& path, FollowLink follow = FollowLink::Yes);

// The whole file when it is a regular file of at most `maxBytes`; otherwise, before anything is read, a text that
// names the path and says why not. The size is taken from the open descriptor and checked before the read.
[[nodiscard]] Result<Bytes, QString> readRegularFile(const QString& path, int64_t maxBytes,
                                                     FollowLink follow = FollowLink::No);

// An open read-only descriptor of a regular file (close it), with its size; or why not, as above.
struct OpenedFile {
    int fd = -1;
    int64_t size = 0;
};
[[nodiscard]] Result<OpenedFile, QString> openRegularFile(const QString& path, FollowLink follow = FollowLink::No);

}   // namespace platform
