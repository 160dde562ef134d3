#pragma once

#include "platform/ArchivedField.h"
#include "platform/Bytes.h"

#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QtGlobal>

#include <optional>
#include <vector>

namespace testing_support {

// Where the parts of a keyed archive of the current format lie, as byte ranges [begin, end) of the archive:
// what damage tests need to tell which object a damaged byte belongs to.
struct ArchiveLayout {
    struct Range {
        qsizetype begin = 0;
        qsizetype end = 0;
        [[nodiscard]] bool contains(qsizetype at) const { return at >= begin && at < end; }
    };
    Range offsetTable;   // the bytes of "$offsets" (its head belongs to the archive's head)
    std::vector<Range> entries;   // each object's entry, by id
    std::vector<Range> objects;   // each object's map within its entry, by id

    // The entry that holds the byte, or -1.
    [[nodiscard]] int64_t entryAt(qsizetype at) const;
};

// The layout of an archive that KeyedArchiver wrote; none for anything else.
std::optional<ArchiveLayout> archiveLayout(const platform::Bytes& archive);

// The same graph in format 1 (the object maps as embedded CBOR, no checksums, no offset table), as archives
// written before format 2 stand on disk.
platform::Bytes formatOneArchive(const platform::Bytes& archive);

// The keys each object's map holds, "$class" included, by object id.
std::vector<QSet<QString>> storedKeys(const platform::Bytes& archive);

// A value of the kind that no new object holds, different for every row of a key table.
QVariant archivedSample(platform::ArchivedKind kind, int row);

}   // namespace testing_support
