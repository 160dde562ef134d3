#pragma once

#include "media/item/FileFormat.h"
#include "media/item/LocationFieldWriter.h"
#include "platform/Date.h"
#include "platform/PositionedReader.h"
#include "platform/TimeZone.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <cstdint>
#include <optional>

class MySinglePic;

namespace platform {
class UserDefaults;
}   // namespace platform

// XMP dates are text stamps inside a packet, embedded in the media file or in its XMP sidecar; the reader records
// each stamp's bytes, absolute offset, form ("type": 1 UTC, 2 with an offset, 3 local) and variant ("subtype": 1
// offset without colon, 2 no seconds). A stamp is rewritten in place: the new
// date in the stamp's own form overwrites the date part at the field's start (19 characters, 16 without seconds)
// and, for form 2, the offset at the field's end (6 characters, 5 without colon); what lies between (a fraction)
// and a "Z" stay, and the field never changes its length. Covers the save's XMP step, the support stamps that
// short stamps need from ExifTool, the synchronisation of saved EXIF dates into the XMP copies, and the PNG chunk
// checksum after an in-place change. Runs on the save thread or the synchronisation thread, one item at a time.
// Part of a media item, which owns it and which it reads and writes.
class ItemXmpWriting {
public:
    explicit ItemXmpWriting(MySinglePic& pic) : m_pic(pic) {}
    ItemXmpWriting(const ItemXmpWriting&) = delete;
    ItemXmpWriting& operator=(const ItemXmpWriting&) = delete;

    // tempCache entry of one save: XMP record key to the whole new stamp of a short stamp (ExifTool writes it).
    static inline const QString kSupportStampsKey = QStringLiteral("supportStamps");

    // The GPS date a save writes: the old one moved by the shift in force, or the new main date.
    [[nodiscard]] platform::OptionalDate newGpsDateForSave(const platform::UserDefaults& defaults) const;

    // Writes the date into the record's stamp through the open file: a UTC stamp in UTC, the others in the zone.
    // 1 when written; 0 for an empty record, a date the stamp's form cannot hold, a field shorter than its form, or
    // a write that failed.
    static int64_t modifyXmpDateAtHandle(const platform::PositionedWriter& file, const QVariantMap& record,
                                         platform::OptionalDate date, const platform::TimeZone& zone);
    // The shape of a formed stamp: "-" at 4 and 7, "T" at 10, ":" at 13, at least 16 characters without seconds
    // (subtype bit 2), else at least 19 with ":" at 16.
    [[nodiscard]] static bool seemsValidXMPString(const QString& stamp, int64_t subtype);
    // The save's XMP step on the media file's handle, in the target zone; nothing without "xmpDateInfos". Writes each
    // XMP-sourced NEW date into its preferred record ("PhotoshopDateCreated", "XmpCreateDate", "XmpModifyDate") and,
    // with "syncXMPDataOnSave" or without that record, into its copy ("ExifDateTimeOriginal", ...); the OLD value takes
    // the NEW one once its stamps are written (the TIFF date only for isModiXmp); a date whose stamp could not be
    // written keeps its OLD value, so its change stays pending. The XMP GPS stamp follows with "syncGPSDataOnSave".
    // After a write the records are read again and a PNG's XMP chunk checksum renewed. False when a stamp to write
    // was not written (a date its form cannot hold, a failed write): the save counts a date error.
    bool writeXmpNewDatesAtHandle(const platform::PositionedWriter& file, const platform::TimeZone& zone);
    // Each recorded XMP date record but "XmpMetadataDate" (never written) with its data read again from the file.
    void refreshXmpDateInfosDataAtHandle(const platform::PositionedReader& file);
    // A copy of the record whose "data" is read again at its offset with its length; the old data when unreadable.
    [[nodiscard]] static QVariantMap updatedXmpInfoDict(const QVariantMap& record,
                                                        const platform::PositionedReader& file);
    // A stamp without seconds cannot take new seconds in place; ExifTool writes a whole new stamp instead. True when
    // an XMP-sourced date of an item with unsaved date changes needs such a support stamp; computed once per save
    // into tempCache "supportStamps" (the save removes it).
    bool needsXmpSaveSupport();
    // For one record: true, and its support stamp stored under keyForXmpInfos(), when the record has no seconds and
    // the date in the record's form (target zone; UTC for form 1) has seconds other than "00".
    bool needsXmpSaveSupport(const QVariantMap& record, platform::OptionalDate date);
    // The key under which this very record is stored in "xmpDateInfos"; the empty text when it is not there.
    [[nodiscard]] QString keyForXmpInfos(const QVariantMap& record) const;
    [[nodiscard]] static bool shouldSupportXmpSave() { return true; }
    // The XMP date records as the item's sidecar (spXMPPath) or, without one, the packet in its media file holds them
    // now; none without records. Reports error 15 for a missing sidecar, 7 for one that cannot be read, 6 for a media
    // file that cannot be read.
    std::optional<QVariantMap> xmpDataDictForSync();
    // After a save, for stills that took no date from XMP: the saved (OLD) EXIF, TIFF and GPS dates are written into
    // the XMP copies of the same fields in the sidecar, else in the media file, in the source zone. A media file keeps
    // its modification date, its recorded XMP date records follow the write, and a PNG's XMP chunk checksum is
    // renewed. Error 7 (sidecar) or 6 (media file) when it cannot be opened for updating.
    void syncXMPDates();
    // PNG only: renews the checksum of the eXIf chunk (1) or of the XMP chunk (2) after bytes inside it were written,
    // through the handle they were written through (and through `writer` when one is given). True when renewed, or
    // not a PNG; false is the caller's error to report.
    [[nodiscard]] bool fixPngOfType(PngChunk type, const platform::PositionedWriter& file,
                                    const LocationFieldWriter& writer = {});

private:
    MySinglePic& m_pic;
};
