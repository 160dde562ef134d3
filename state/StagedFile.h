#pragma once

#include "platform/Result.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QString>

#include <cstdint>

// A file that appears under its name whole or not at all. It is written under a hidden temporary name in the
// folder of its target (so that the final rename never crosses a file system), put on disk with fsync, and only
// then renamed to its target; the folder is synced after the rename (syncFolder) so that the new name survives a
// power loss too. A staged file that is never committed is removed when it is destroyed; one left by a killed
// process keeps its temporary name, which no reader looks at (removeLeftovers and sweepLeftovers clear them).
//
// Errors are texts that name the file and the system's reason. One thread at a time.
class StagedFile {
public:
    enum class Replace : uint8_t { No, Yes };

    StagedFile() = default;
    ~StagedFile();
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&& other) noexcept;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // A new temporary file beside the target (mode 0600).
    [[nodiscard]] static platform::Result<StagedFile, QString> create(const QString& targetPath);

    // Appends all of the bytes; false after any failure (kept, and reported by finish()).
    bool write(QByteArrayView bytes);
    [[nodiscard]] int64_t position() const { return m_position; }
    [[nodiscard]] const QString& targetPath() const { return m_target; }

    // Writes the file to disk and closes it; the first failure of a write, the sync or the close.
    [[nodiscard]] platform::Result<bool, QString> finish();
    // Gives the finished file its target name: replacing what is there, or refusing when something is.
    [[nodiscard]] platform::Result<bool, QString> commit(Replace replace);

    // The folder's entries written to disk.
    [[nodiscard]] static platform::Result<bool, QString> syncFolder(const QString& folderPath);
    // The whole road for one file: staged, finished, committed, the folder synced.
    [[nodiscard]] static platform::Result<bool, QString> writeFile(const QString& targetPath, QByteArrayView bytes,
                                                                   Replace replace);
    // Removes the temporary files that a killed process left beside the target.
    static void removeLeftovers(const QString& targetPath);
    // A hidden temporary name for the target's name in its folder: ".<name>.staged-<process id>-<random>" (a
    // package being assembled takes one too).
    [[nodiscard]] static QString stagedName(const QString& targetName);
    // Removes the temporary files and folders in the folder (and, when recursive, in every folder under it; links
    // are not followed) whose process no longer runs: what a killed save or store left. Answers how many.
    static int sweepLeftovers(const QString& folder, bool recursive);

private:
    void discard();
    int m_fd = -1;
    QString m_target;
    QString m_temporary;
    int64_t m_position = 0;
    QString m_error;   // the first failure of a write
};
