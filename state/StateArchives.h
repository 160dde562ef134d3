#pragma once

#include "platform/Bytes.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/Result.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// The root objects of the two keyed archives of a saved state.
//
// "savedFolders": a SavedFolders object whose "records" is an array of SavedFolderRecord objects, one per folder in
// the order of the open folders, each holding the folder's number (its position), the number of folders, and the
// bytes of that folder record's own keyed archive, and "paths", the folders' paths in the same order. Each record is an object of its own with its own checksum, so
// damage costs the record it lies in: the others are found through the root, or, when the root or the archive's
// head is damaged, by their own checksums (the numbers they carry put them back in order and name the missing).
// Files written before kept all folders in one map "folders" (number as decimal text to bytes); they are read as
// they stand.
// "savedAdditionalData": a SavedAdditionalData object whose "additionalData" is the additional-data dictionary
// as a property tree.
class SavedFolderRecord : public platform::Archivable {
public:
    static inline const QString kClassName = QStringLiteral("SavedFolderRecord");

    int64_t number = 0;   // the folder's position among the saved folders
    int64_t count = 0;   // how many folders the state holds
    platform::Bytes data;

    [[nodiscard]] QString archivedClassName() const override { return kClassName; }
    void encode(platform::KeyedArchiver& archiver) const override;
    // The number must lie below the count, and the count below SavedFolders::kMaxFolders.
    static std::shared_ptr<SavedFolderRecord> decode(platform::KeyedUnarchiver& unarchiver);
};

class SavedFolders : public platform::Archivable {
public:
    static inline const QString kClassName = QStringLiteral("SavedFolders");
    // More open folders than anyone works with; a larger number in a file is damage.
    static constexpr int64_t kMaxFolders = 100000;
    // More items in a folder than any holds; a larger count in a file is damage.
    static constexpr int64_t kMaxItemsPerFolder = 100'000'000;

    std::map<int64_t, platform::Bytes> folders;   // by number
    // The folders' paths by number, kept in the root apart from the records, so that a lost record can be named.
    std::map<int64_t, QString> paths;
    // The number of items each folder held (in the full source's order), kept in the root too: with a record lost,
    // the positions of the items after it are still known.
    std::map<int64_t, int64_t> itemCounts;
    // Read only: the number of folders the state holds (the saved count), and the numbers whose records were lost.
    int64_t count = 0;
    std::vector<int64_t> lost;

    [[nodiscard]] QString archivedClassName() const override { return kClassName; }
    // The numbers must be 0 to n - 1.
    void encode(platform::KeyedArchiver& archiver) const override;
    // A record that does not decode is left out and its number listed in `lost`; the root fails only when it holds
    // neither records nor the older map, or a record stands at a position that is not its number. In the older map
    // every number must be decimal digits below kMaxFolders and every value bytes; anything else fails the object.
    static std::shared_ptr<SavedFolders> decode(platform::KeyedUnarchiver& unarchiver);
    [[nodiscard]] static platform::ArchiveClasses archiveClasses();

    // The folders of a folders file, however damaged: through the root when it decodes, else from the records found
    // without it (the archive's other objects, or the bytes searched by checksum when its head is damaged). Null
    // when nothing of it can be read; `failure` then says why.
    static std::shared_ptr<SavedFolders> read(platform::Bytes data, platform::ArchiveFailure& failure);
};

class SavedAdditionalData : public platform::Archivable {
public:
    static inline const QString kClassName = QStringLiteral("SavedAdditionalData");

    QVariantMap additionalData;

    [[nodiscard]] QString archivedClassName() const override { return kClassName; }
    void encode(platform::KeyedArchiver& archiver) const override;
    static std::shared_ptr<SavedAdditionalData> decode(platform::KeyedUnarchiver& unarchiver);
    [[nodiscard]] static platform::ArchiveClasses archiveClasses();
};

// A failure of an archive as one line of text ("ChecksumMismatch in object 3 (MySinglePic), key spName").
[[nodiscard]] QString describeArchiveFailure(const platform::ArchiveFailure& failure);
