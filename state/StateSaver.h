#pragma once

#include "state/StateThumbsFile.h"

#include "platform/Bytes.h"
#include "platform/Result.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

class MySingleFolder;
class MySinglePic;

// Writes a working state: the quit-time files into the support folder, or a state package into the tray. Runs on
// the saving thread (never the main thread); the folders must stay open and unchanged while it runs (the interface
// is blocked and the imports are silenced), and it never waits for the main thread.
//
// Every member is written under a temporary name, put on disk and then renamed, so that no reader ever sees a
// part of a member:
// - a package is written whole into a hidden folder beside it, which is renamed to the package's name at the end:
//   the package is complete or absent, and an existing package is never replaced;
// - the quit-time files are committed with the folders file last: the other members get their names first (a
//   thumbnails file of an earlier, interrupted save that this one does not replace is removed), and the folders
//   file, which makes the state visible to the next start, appears only after them. A folders file that is
//   already there refuses the save and is left as it is.
// A folder that cannot be archived fails the save (it is never left out of a state that reports success).
class StateSaver {
public:
    enum class Kind : uint8_t { QuitTime, Package };

    struct Request {
        Kind kind = Kind::QuitTime;
        QString destination;   // the support folder, or the package's path
        std::vector<MySingleFolder*> folders;   // the open folders in list order
        QVariantMap additionalData;
        bool includeThumbs = true;
        // Package members (the interface data and the tray's summary), captured on the main thread.
        QVariantMap windowsData;
        QVariantMap trayPreviewData;
        platform::Bytes previewImage;   // empty: a transparent 10 x 10 image
        const std::atomic<bool>* cancelled = nullptr;   // cuts the thumbnails short
        std::function<void(int64_t written, int64_t total)> progress;   // every 100 thumbnails, and at the last
    };

    struct Outcome {
        int64_t foldersSaved = 0;
        int64_t thumbsSaved = 0;
        bool nothingToSave = false;   // a quit-time save without a folder to archive: nothing was written
        QString thumbsProblem;   // why the state was saved without its thumbnails file
    };

    [[nodiscard]] static platform::Result<Outcome, QString> save(const Request& request);

    // The folders the state keeps: those whose media have been counted (sfPics not negative).
    [[nodiscard]] static std::vector<MySingleFolder*> keptFolders(const std::vector<MySingleFolder*>& folders);
    // The items of the state's full source: every item of every kept folder, in folder and item order. Thumbnail
    // records and the restore number items by their position here.
    [[nodiscard]] static std::vector<MySinglePic*> fullSource(const std::vector<MySingleFolder*>& folders);
    // The "savedFolders" archive of the folders (numbered in order), each folder archived on a queue as wide as the
    // processors; the first folder that cannot be archived, named, fails it.
    [[nodiscard]] static platform::Result<platform::Bytes, QString> foldersArchive(
        const std::vector<MySingleFolder*>& folders);
    // The "savedAdditionalData" archive.
    [[nodiscard]] static platform::Result<platform::Bytes, QString> additionalDataArchive(const QVariantMap& data);
    // The thumbnail records of the full source: each item's own thumbnail (not for items in the Trash or with
    // suppressed thumbnails, and only when the cache holds its compressed data), then its movie positions' thumbnails
    // by ascending seconds.
    [[nodiscard]] static std::vector<StateThumbsFile::Record> thumbRecords(const std::vector<MySinglePic*>& source);
    // The tray's summary of the state ("savedTrayPreviewData"); counts only when not zero.
    [[nodiscard]] static QVariantMap trayPreviewData(const std::vector<MySingleFolder*>& folders,
                                                     const MySingleFolder* activeFolder);
    // The fully transparent 10 x 10 image that stands for a state without any image (LZW TIFF).
    [[nodiscard]] static platform::Bytes emptyPreviewImage();
};
