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

// The root objects of the two keyed archives of a saved state.
//
// "savedFolders": a SavedFolders object whose "folders" is a map from the folder's number (0, 1, 2 ... in the
// order of the open folders, as decimal text) to the bytes of that folder record's own keyed archive.
// "savedAdditionalData": a SavedAdditionalData object whose "additionalData" is the additional-data dictionary
// as a property tree.
class SavedFolders : public platform::Archivable {
public:
    static inline const QString kClassName = QStringLiteral("SavedFolders");
    // More open folders than anyone works with; a larger number in a file is damage.
    static constexpr int64_t kMaxFolders = 100000;

    std::map<int64_t, platform::Bytes> folders;   // by number

    [[nodiscard]] QString archivedClassName() const override { return kClassName; }
    void encode(platform::KeyedArchiver& archiver) const override;
    // Every number must be decimal digits below kMaxFolders and every value bytes; anything else fails the object.
    static std::shared_ptr<SavedFolders> decode(platform::KeyedUnarchiver& unarchiver);
    [[nodiscard]] static platform::ArchiveClasses archiveClasses();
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
