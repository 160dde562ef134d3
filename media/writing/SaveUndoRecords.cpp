#include "media/writing/SaveUndoRecords.h"

#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemRecord.h"
#include "media/item/RecordedAttributeKeys.h"
#include "media/item/RecordedFields.h"
#include "media/readers/MySingleFolderDataReader.h"
#include "platform/PositionedReader.h"

#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

namespace {

using Entry = platform::InPlaceUndoJournal::Entry;
using FileRecord = platform::InPlaceUndoJournal::FileRecord;

// The PNG chunks a save writes into (the EXIF and GPS fields, the XMP packet), whose checksums it renews.
constexpr PngChunk kPngChunks[] = {PngChunk::Exif, PngChunk::Xmp};

std::optional<FileRecord> recordOf(const MySinglePic& pic) {
    FileRecord record;
    record.path = mediaItem::spPath(pic);
    record.size = mediaItem::record(pic).picAttributeForKey(RecordedFields::AttributeKey::kFileSize).toULongLong();
    for (RecordedFields::Placed& field : RecordedFields::placedIn(mediaItem::record(pic).attributes())) {
        record.entries.push_back({field.offset, std::move(field.bytes)});
    }
    if (record.entries.empty()) {
        return std::nullopt;
    }
    if (mediaItem::fileFormatType(pic) == FileFormat::kPng) {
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

}   // namespace

namespace SaveUndoRecords {

std::vector<FileRecord> forItem(const MySinglePic& pic) {
    std::vector<FileRecord> records;
    for (const MySinglePic* member : {&pic, static_cast<const MySinglePic*>(mediaItem::bundleDependentImage(pic))}) {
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
    for (const MySinglePic* member : {&pic, static_cast<const MySinglePic*>(mediaItem::bundleDependentImage(pic))}) {
        if (member) {
            files.push_back(mediaItem::spPath(*member));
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

}   // namespace SaveUndoRecords
