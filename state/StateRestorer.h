#pragma once

#include "state/AdditionalDataCheck.h"

#include "state/StateLocations.h"

#include "platform/Bytes.h"
#include "platform/Result.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppHub;
class MySingleFolder;

// Reads a saved working state back: the folders (each record decoded on a queue as wide as the processors, put
// back in their saved order), the additional data, checked (AdditionalDataCheck), and the thumbnails into the
// items. Runs on the restoring thread; never waits for the main thread. The folders it answers belong to nobody
// yet: the caller hands them to the open-folders collection on the main thread.
//
// What it refuses, with a text that says why: a folders file that is missing, not a regular file, larger than
// kMaxFoldersFileBytes (by its size, before anything is read), with no folder record left whole, or that holds no
// folder. Each folder record has a checksum of its own: a damaged record, or one that does not decode, is left out
// and named in `failedFolders` (the others restore, found by their checksums even when the file's head is
// damaged); damage inside a record that decodes costs only the damaged objects and is listed in `problems`.
// Damaged additional data restores the folders without it; a damaged or cut thumbnails file ends at its first
// damaged record. Whatever is left out is listed with its reason.
class StateRestorer {
public:
    // A state of 10,000 items is a few megabytes: the limit leaves room for a hundred times as many, and keeps a
    // forged or foreign file from taking the memory and the time of a read. Checked before anything is read.
    static constexpr int64_t kMaxFoldersFileBytes = int64_t(512) * 1024 * 1024;
    static constexpr int64_t kMaxAdditionalDataBytes = 256 * 1024 * 1024;

    struct Options {
        bool applyThumbs = true;
        bool verifyFiles = true;   // re-verify the items' files of folders that may have changed
        const std::atomic<bool>* cancelled = nullptr;   // cuts the thumbnails short
        // How far the verification got: called at every fifth folder and at the last (folders counted from 1).
        std::function<void(int64_t folder, int64_t total)> verifying;
        // The overlay's texts while the thumbnails are read (thumbsText), and once they are in, the folders'.
        std::function<void(const QString& text)> readingThumbs;
    };

    struct Restored {
        std::vector<std::shared_ptr<MySingleFolder>> folders;   // in saved order
        QStringList failedFolders;   // "folder 2: ChecksumMismatch ..." for each record left out
        QStringList problems;   // damage worked around: in a record, in the additional data, in the thumbnails
        std::optional<QVariantMap> additionalData;   // checked; none when missing or damaged
        int64_t thumbsVersion = 0;   // version of the thumbnails file; 0 when none was read
        int64_t thumbsApplied = 0;
        int64_t changedFiles = 0;   // items whose file changed (or went) since the state was saved
        bool converted = false;   // a state before version 5, converted (StateConversion)
        // Where each saved item and folder stands among those restored (-1: not restored). The additional data
        // and the thumbnails name them by their saved positions and are read through it.
        AdditionalDataCheck::SavedPositions savedPositions;
        int64_t thumbsLeftOut = 0;   // thumbnails of items that did not come back
    };

    // The restored folders are made for the hub.
    [[nodiscard]] static platform::Result<Restored, QString> restore(AppHub& hub,
                                                                     const StateLocations::Members& members,
                                                                     const Options& options);
    // The folders file alone: the folder records in order, with the records left out and the damage noted.
    [[nodiscard]] static platform::Result<Restored, QString> restoreFolders(AppHub& hub, const QString& foldersPath);
    // The same from the file's bytes; `foldersPath` names it in the texts.
    [[nodiscard]] static platform::Result<Restored, QString> foldersFromData(AppHub& hub, platform::Bytes data,
                                                                             const QString& foldersPath);
    // Verifies the files of the reachable folders again, as the end of a restore does: a folder is checked unless
    // it was connected and its directory's modification date is the one remembered (no full check yet) or not
    // later than its last full check. Each item keeps its new unchanged-file state; answers how many changed.
    // `verifying` hears of every fifth folder and of the last.
    static int64_t verifyUnchangedFiles(const std::vector<std::shared_ptr<MySingleFolder>>& folders,
                                        const std::function<void(int64_t folder, int64_t total)>& verifying = {});
    // The overlay's text while the verification is at that folder.
    [[nodiscard]] static QString verificationText(int64_t folder, int64_t total);
    // The overlay's text while the thumbnails are read: which of how many, or without a count only that they are.
    [[nodiscard]] static QString thumbsText(int64_t read, int64_t total);
    // Gives every item of the folders, in order, and after each its dependent, the next session identifier.
    static void renumberSessions(const std::vector<std::shared_ptr<MySingleFolder>>& folders);

private:
    static void readAdditionalData(const QString& path, Restored& restored);
    static void readThumbs(const QString& path, const Options& options, Restored& restored);
};
