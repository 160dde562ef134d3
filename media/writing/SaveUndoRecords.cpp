#include "media/writing/SaveUndoRecords.h"

#include "media/item/MySinglePic.h"
#include "media/readers/MySingleFolderDataReader.h"
#include "platform/PositionedReader.h"

#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

namespace {

using Entry = platform::InPlaceUndoJournal::Entry;
using FileRecord = platform::InPlaceUndoJournal::FileRecord;

// The PNG chunks a save writes into (the EXIF and GPS fields, the XMP packet), whose checksums it renews.
constexpr PngChunk kPngChunks[] = {PngChunk::Exif, PngChunk::Xmp};

// The data key beside an offset key, as the records pair them: "…Offset"/"…Data", "…_Offset"/"…_Data",
// "dateOffset"/"dateData", "offset"/"data".
QString dataKeyFor(const QString& offsetKey) {
    if (offsetKey == QLatin1String("offset")) {
        return QStringLiteral("data");
    }
    if (offsetKey.endsWith(QLatin1String("Offset"))) {
        return offsetKey.chopped(6) + QStringLiteral("Data");
    }
    return {};
}

void collect(const QVariant& value, std::vector<Entry>& entries);

void collectMap(const QVariantMap& map, std::vector<Entry>& entries) {
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const QString dataKey = dataKeyFor(it.key());
        if (!dataKey.isEmpty()) {
            const uint64_t offset = it.value().toULongLong();
            const QByteArray bytes = map.value(dataKey).toByteArray();
            if (offset != 0 && !bytes.isEmpty() && map.value(dataKey).typeId() == QMetaType::QByteArray) {
                entries.push_back({offset, bytes});
            }
        } else {
            collect(it.value(), entries);
        }
    }
}

void collect(const QVariant& value, std::vector<Entry>& entries) {
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
        collectMap(value.toMap(), entries);
        break;
    case QMetaType::QVariantList:
        for (const QVariant& element : value.toList()) {
            collect(element, entries);
        }
        break;
    default:
        break;
    }
}

std::optional<FileRecord> recordOf(const MySinglePic& pic) {
    FileRecord record;
    record.path = pic.spPath();
    record.size = pic.picAttributeForKey(MySinglePic::AttributeKey::kFileSize).toULongLong();
    collectMap(pic.singlePicAttributes(), record.entries);
    if (record.entries.empty()) {
        return std::nullopt;
    }
    if (pic.fileFormatType() == FileFormat::kPng) {
        if (const auto file = platform::PositionedReader::open(record.path)) {
            for (const PngChunk chunk : kPngChunks) {
                const auto checksum = MySingleFolderDataReader::pngChunkChecksumOfType(chunk, *file);
                if (const auto old = checksum ? file->bytesAt(checksum->offset, 4) : std::nullopt) {
                    record.entries.push_back({checksum->offset, *old});
                }
            }
        }
    }
    return record;
}

} // namespace

namespace SaveUndoRecords {

std::vector<FileRecord> forItem(const MySinglePic& pic) {
    std::vector<FileRecord> records;
    for (const MySinglePic* member : {&pic, static_cast<const MySinglePic*>(pic.bundleDependentImage())}) {
        if (member) {
            if (std::optional<FileRecord> record = recordOf(*member)) {
                records.push_back(std::move(*record));
            }
        }
    }
    return records;
}

std::vector<QString> filesOf(const MySinglePic& pic) {
    std::vector<QString> files;
    for (const MySinglePic* member : {&pic, static_cast<const MySinglePic*>(pic.bundleDependentImage())}) {
        if (member) {
            files.push_back(member->spPath());
        }
    }
    return files;
}

std::vector<FileRecord> forItems(const std::vector<MySinglePic*>& pics) {
    std::vector<FileRecord> records;
    for (const MySinglePic* pic : pics) {
        for (FileRecord& record : forItem(*pic)) {
            records.push_back(std::move(record));
        }
    }
    return records;
}

void tellJournalAfterRewrite(const MySinglePic& pic) {
    if (auto* journal = dynamic_cast<platform::InPlaceUndoJournal*>(platform::WriteGuard::current())) {
        journal->prepare(forItem(pic));
    }
}

} // namespace SaveUndoRecords
