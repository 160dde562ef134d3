#pragma once

#include "platform/PositionedReader.h"

#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace platform {

// A check of a file followed at once by writes into it, through one open: while a scope lives, the first
// PositionedReader::open of its path on its thread (the check) opens the file for reading and writing, and the first
// PositionedWriter::open of the path after it (the writes) takes that open file and the bytes it read, provided the
// path still names the same file, unchanged (one status call in place of a second open). A file that cannot be
// opened for writing is read as usual and its writer opens it anew; so is a file replaced or changed in between.
// One path a scope; scopes nest.
class SharedFileUpdate {
public:
    explicit SharedFileUpdate(const QString& path);
    ~SharedFileUpdate();
    SharedFileUpdate(const SharedFileUpdate&) = delete;
    SharedFileUpdate& operator=(const SharedFileUpdate&) = delete;

private:
    friend class PositionedReader;
    friend class PositionedWriter;
    // Waiting for the check's open; Opened: the check's open is kept for the writes; Over: nothing more to share.
    enum class Stage : uint8_t { Waiting, Opened, Over };
    // The innermost scope of the path on this thread, when it is at `stage`.
    [[nodiscard]] static SharedFileUpdate* scopeAt(const QString& path, Stage stage);

    QString m_path;
    Stage m_stage = Stage::Waiting;
    std::optional<PositionedReader> m_opened;
    SharedFileUpdate* m_previous = nullptr;
};

}   // namespace platform
