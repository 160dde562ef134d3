// XMP date stamps rewritten in place: the save's XMP step, the support stamps for short stamps, the synchronisation
// of saved EXIF dates into the XMP copies, and the PNG chunk checksum after an in-place change.

#include "media/item/ItemXmpWriting.h"

#include "media/item/ItemDisplayStrings.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemIntake.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"

#include "media/AppHub.h"
#include "media/SaveContext.h"
#include "media/MediaFolder.h"
#include "media/readers/MySingleFolderDataReader.h"
#include "media/writing/SaveOptions.h"
#include "media/readers/TimestampCodecs.h"
#include "media/readers/XmpDateRecords.h"
#include "platform/FileTimes.h"
#include "platform/PositionedReader.h"
#include "platform/UserDefaults.h"

#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcXmpWrite, "horavane.media.xmpwrite")

namespace {

using Key = MySinglePic::AttributeKey;
using Reader = MySingleFolderDataReader;
using platform::OptionalDate;
using platform::PositionedReader;
using platform::PositionedWriter;
using platform::TimeZone;

const QString kData = QStringLiteral("data");
const QString kOffset = QStringLiteral("offset");
const QString kType = QStringLiteral("type");
const QString kSubtype = QStringLiteral("subtype");

using namespace XmpRecordKey;

// The date part: "yyyy-MM-ddTHH:mm:ss", or without seconds "yyyy-MM-ddTHH:mm".
constexpr qsizetype kDatePartLength = 19;
constexpr qsizetype kShortDatePartLength = 16;
// The offset of a form-2 stamp: "+hh:mm", or "+hhmm" without colon.
constexpr qsizetype kOffsetLength = 6;
constexpr qsizetype kCompactOffsetLength = 5;

bool hasFlag(int64_t subtype, int flag) { return (subtype & flag) != 0; }

// What one stamp write did to the file: a write that failed after it began may have left some bytes.
enum class StampWrite { NotWritten, Written, Damaged };

StampWrite writeXmpStamp(const PositionedWriter& file, const QVariantMap& record, OptionalDate date,
                         const TimeZone& zone) {
    if (record.isEmpty()) {
        return StampWrite::NotWritten;
    }
    const int64_t type = record.value(kType).toLongLong();
    const int64_t subtype = record.value(kSubtype).toLongLong();
    const bool noSeconds = hasFlag(subtype, TimestampCodecs::kXmpSubtypeNoSeconds);
    const bool compact = hasFlag(subtype, TimestampCodecs::kXmpSubtypeCompactOffset);
    const bool isLocal = type != kUtcForm && type != kOffsetForm;
    const auto stamp = TimestampCodecs::xmpTimeStampFromDate(date, type == kUtcForm ? TimeZone::gmt() : zone, isLocal,
                                                             static_cast<int>(subtype));
    if (!stamp) {
        return StampWrite::NotWritten;
    }
    const qsizetype datePart = noSeconds ? kShortDatePartLength : kDatePartLength;
    const qsizetype suffix = type == kOffsetForm ? (compact ? kCompactOffsetLength : kOffsetLength) : 0;
    const qsizetype required = isLocal ? datePart : TimestampCodecs::xmpStampLength(false, static_cast<int>(subtype));
    if (stamp->size() < required || !ItemXmpWriting::seemsValidXMPString(*stamp, subtype)) {
        return StampWrite::NotWritten;
    }
    // The field must hold the date part and, after it, the offset: a shorter one would have its offset written over
    // its own date part.
    const qsizetype fieldLength = record.value(kData).toByteArray().size();
    const uint64_t offset = record.value(kOffset).toULongLong();
    if (fieldLength < datePart + suffix || offset == 0) {
        return StampWrite::NotWritten;
    }
    if (!file.writeAt(offset, stamp->left(datePart).toLatin1())) {
        qCWarning(lcXmpWrite) << "XMP date part not written at" << offset;
        return StampWrite::Damaged;
    }
    if (suffix > 0 &&
        !file.writeAt(offset + static_cast<uint64_t>(fieldLength - suffix), stamp->mid(datePart, suffix).toLatin1())) {
        qCWarning(lcXmpWrite) << "XMP offset not written at" << offset + static_cast<uint64_t>(fieldLength - suffix);
        return StampWrite::Damaged;
    }
    return StampWrite::Written;
}

// The writes of one save or synchronisation: how many stamps were written, whether any byte may have changed, and
// whether every attempted stamp was written.
struct StampWrites {
    int64_t written = 0;
    bool touched = false;
    bool allWritten = true;

    bool write(const PositionedWriter& file, const QVariantMap& records, const QString& key, OptionalDate date,
               const TimeZone& zone) {
        const auto found = records.constFind(key);
        if (found == records.cend()) {
            return true;   // no such property: nothing to write
        }
        const StampWrite outcome = writeXmpStamp(file, found->toMap(), date, zone);
        written += outcome == StampWrite::Written ? 1 : 0;
        touched = touched || outcome != StampWrite::NotWritten;
        allWritten = allWritten && outcome == StampWrite::Written;
        return outcome == StampWrite::Written;
    }
};

}   // namespace

// --- One stamp -----------------------------------------------------------------------------------------------

int64_t ItemXmpWriting::modifyXmpDateAtHandle(const PositionedWriter& file, const QVariantMap& record,
                                              OptionalDate date, const TimeZone& zone) {
    return writeXmpStamp(file, record, date, zone) == StampWrite::Written ? 1 : 0;
}

bool ItemXmpWriting::seemsValidXMPString(const QString& stamp, int64_t subtype) {
    if (hasFlag(subtype, TimestampCodecs::kXmpSubtypeNoSeconds)) {
        if (stamp.size() < kShortDatePartLength) {
            return false;
        }
    } else if (stamp.size() < kDatePartLength || stamp.at(16) != u':') {
        return false;
    }
    return stamp.at(4) == u'-' && stamp.at(7) == u'-' && stamp.at(10) == u'T' && stamp.at(13) == u':';
}

// --- The save's XMP step -------------------------------------------------------------------------------------

bool ItemXmpWriting::writeXmpNewDatesAtHandle(const PositionedWriter& file, const TimeZone& zone) {
    const QVariantMap records = m_pic.record().picAttributeForKey(Key::kXmpDateInfos).toMap();
    if (records.isEmpty()) {
        return true;
    }
    const platform::UserDefaults& defaults = SaveContext::current(m_pic).userDefaults();
    const bool writesCopies = SaveOptions::syncXMPDataOnSave(defaults);
    StampWrites writes;
    // A kind's own property, and its copy when the settings want it or there is no own property. True when every
    // stamp there is was written.
    const auto writeKind = [&](const QString& own, const QString& copy, OptionalDate date) {
        bool written = writes.write(file, records, own, date, zone);
        if (writesCopies || !records.contains(own)) {
            written = writes.write(file, records, copy, date, zone) && written;
        }
        return written;
    };
    // A date whose stamp could not be written keeps its OLD value: the change stays pending instead of being
    // reported as saved while the file still holds the old stamp.
    if (m_pic.dates().isCreaXmp() &&
        writeKind(kPhotoshopDateCreated, kExifDateTimeOriginal, m_pic.dates().exifDateTimeOriginalNEW())) {
        m_pic.dates().setExifDateTimeOriginalOLD(m_pic.dates().exifDateTimeOriginalNEW());
    }
    if (m_pic.dates().isDigiXmp() &&
        writeKind(kXmpCreateDate, kExifDateTimeDigitized, m_pic.dates().exifDateTimeDigitizedNEW())) {
        m_pic.dates().setExifDateTimeDigitizedOLD(m_pic.dates().exifDateTimeDigitizedNEW());
    }
    if ((m_pic.dates().isModiXmp() || m_pic.dates().hasModiXmp()) &&
        writeKind(kXmpModifyDate, kTiffDateTime, m_pic.dates().tiffDateTimeNEW()) && m_pic.dates().isModiXmp()) {
        m_pic.dates().setTiffDateTimeOLD(m_pic.dates().tiffDateTimeNEW());
    }
    if (m_pic.dates().isGpsXmp() && m_pic.dates().spGpsUTCDate() && SaveOptions::syncGPSDataOnSave(defaults)) {
        const OptionalDate gps = newGpsDateForSave(defaults);
        if (records.contains(kGpsTimeStamp) && writes.write(file, records, kGpsTimeStamp, gps, zone)) {
            m_pic.dates().setSpGpsUTCDate(gps);
        }
    }
    if (writes.touched) {
        refreshXmpDateInfosDataAtHandle(file.reader());
        if (!fixPngOfType(PngChunk::Xmp, file)) {
            return false;
        }
    }
    return writes.allWritten;
}

void ItemXmpWriting::refreshXmpDateInfosDataAtHandle(const PositionedReader& file) {
    QVariantMap records = m_pic.record().picAttributeForKey(Key::kXmpDateInfos).toMap();
    if (records.isEmpty()) {
        return;
    }
    // The GPS stamp is written too, so its record follows the file like the others; the verification compares
    // every record.
    for (auto it = records.begin(); it != records.end(); ++it) {
        if (it.key() != kXmpMetadataDate) {
            *it = updatedXmpInfoDict(it->toMap(), file);
        }
    }
    m_pic.record().setPicAttribute(records, Key::kXmpDateInfos);
}

QVariantMap ItemXmpWriting::updatedXmpInfoDict(const QVariantMap& record, const PositionedReader& file) {
    QVariantMap updated = record;
    const auto length = static_cast<uint64_t>(record.value(kData).toByteArray().size());
    if (const auto bytes = file.bytesAt(record.value(kOffset).toULongLong(), length)) {
        updated.insert(kData, *bytes);
    }
    return updated;
}

// --- Short stamps ----------------------------------------------------------------------------------------------

bool ItemXmpWriting::needsXmpSaveSupport() {
    if ((!m_pic.dates().isCreaXmp() && !m_pic.dates().isDigiXmp() && !m_pic.dates().isModiXmp()) ||
        !m_pic.changeStates().isThisTimeUnsaved()) {
        return false;
    }
    QVariantMap cache = m_pic.tempCache();
    if (const auto stamps = cache.constFind(kSupportStampsKey); stamps != cache.cend()) {
        return !stamps->toMap().isEmpty();
    }
    cache.insert(kSupportStampsKey, QVariantMap());
    m_pic.setTempCache(cache);
    const QVariantMap records = m_pic.record().picAttributeForKey(Key::kXmpDateInfos).toMap();
    bool needs = false;
    const auto ask = [&](bool isSourced, const std::optional<QVariantMap>& record, OptionalDate date) {
        if (isSourced && record) {
            needs = needsXmpSaveSupport(*record, date) || needs;
        }
    };
    ask(m_pic.dates().isCreaXmp(), XmpDateRecords::xmpCreaDictFrom(records), m_pic.dates().exifDateTimeOriginalNEW());
    ask(m_pic.dates().isDigiXmp(), XmpDateRecords::xmpDigiDictFrom(records), m_pic.dates().exifDateTimeDigitizedNEW());
    ask(m_pic.dates().isModiXmp(), XmpDateRecords::xmpModDictFrom(records), m_pic.dates().tiffDateTimeNEW());
    return needs;
}

bool ItemXmpWriting::needsXmpSaveSupport(const QVariantMap& record, OptionalDate date) {
    const int64_t subtype = record.value(kSubtype).toLongLong();
    if (!hasFlag(subtype, TimestampCodecs::kXmpSubtypeNoSeconds)) {
        return false;
    }
    const int64_t type = record.value(kType).toLongLong();
    const bool isLocal = type != kUtcForm && type != kOffsetForm;
    const int fullSubtype = static_cast<int>(subtype) & ~TimestampCodecs::kXmpSubtypeNoSeconds;
    const TimeZone zone = type == kUtcForm ? TimeZone::gmt() : m_pic.intake().stampWritingZone();
    const auto full = TimestampCodecs::xmpTimeStampFromDate(date, zone, isLocal, fullSubtype);
    if (!full || full->mid(17, 2) == QLatin1String("00")) {
        return false;   // the short stamp stays exact
    }
    const qsizetype zoneLength =
        type == kOffsetForm
            ? (hasFlag(subtype, TimestampCodecs::kXmpSubtypeCompactOffset) ? kCompactOffsetLength : kOffsetLength)
            : 0;
    const QString text = QString::fromLatin1(record.value(kData).toByteArray());
    if (full->size() < kDatePartLength + zoneLength || text.size() < kShortDatePartLength + zoneLength) {
        return false;
    }
    QString support = full->left(kDatePartLength) + text.mid(kShortDatePartLength);
    if (zoneLength > 0) {
        support.replace(support.size() - zoneLength, zoneLength, full->right(zoneLength));
    }
    QVariantMap cache = m_pic.tempCache();
    QVariantMap stamps = cache.value(kSupportStampsKey).toMap();
    stamps.insert(keyForXmpInfos(record), support);
    cache.insert(kSupportStampsKey, stamps);
    m_pic.setTempCache(cache);
    return true;
}

QString ItemXmpWriting::keyForXmpInfos(const QVariantMap& record) const {
    const QVariantMap records = m_pic.record().picAttributeForKey(Key::kXmpDateInfos).toMap();
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        if (it->toMap() == record) {
            return it.key();
        }
    }
    return QLatin1String("");
}

// --- Synchronisation -------------------------------------------------------------------------------------------

std::optional<QVariantMap> ItemXmpWriting::xmpDataDictForSync() {
    SaveContext& context = SaveContext::current(m_pic);
    if (const QString sidecar = m_pic.spXMPPath(); !sidecar.isEmpty()) {
        if (!QFileInfo::exists(sidecar)) {
            context.addErrorID(errorListId(SaveErrorId::SidecarMissing), m_pic);
            return std::nullopt;
        }
        bool cannotOpen = false;
        auto records = Reader::savereadXMPDatesAtPath(sidecar, FileFormat::kUnsupported, 0, &cannotOpen);
        if (cannotOpen) {
            context.addErrorID(errorListId(SaveErrorId::Sidecar), m_pic);
        }
        return records;
    }
    const FileFormat format = m_pic.fileFormatType();
    uint32_t start = m_pic.tiffHeaderStartOffset();
    Reader::XmpStart how = Reader::XmpStart::FromContainer;
    if (const QVariant cr3 = m_pic.record().picAttributeForKey(Key::kCr3XmpOffset); cr3.isValid()) {
        how = Reader::XmpStart::KnownPacket;
        start = static_cast<uint32_t>(std::min<quint64>(cr3.toULongLong(), Reader::kNotFound));
    } else if (format == FileFormat::kWebP) {
        const QVariant chunk = m_pic.record().picAttributeForKey(Key::kXmpHeaderStartOffset);
        if (!chunk.isValid()) {
            return std::nullopt;
        }
        start = static_cast<uint32_t>(std::min<quint64>(chunk.toULongLong(), Reader::kNotFound));
    }
    if (start == Reader::kNotFound) {
        return std::nullopt;
    }
    bool cannotOpen = false;
    auto records = Reader::savereadXMPDatesAtPath(m_pic.spPath(), format, start, &cannotOpen, how);
    if (cannotOpen) {
        context.addErrorID(errorListId(SaveErrorId::EmbeddedXmp), m_pic);
    }
    return records;
}

void ItemXmpWriting::syncXMPDates() {
    const std::optional<QVariantMap> records = xmpDataDictForSync();
    if (!records || records->isEmpty()) {
        return;
    }
    if (!m_pic.dates().exifDateTimeOriginalOLD() && !m_pic.dates().exifDateTimeDigitizedOLD() &&
        !m_pic.dates().tiffDateTimeOLD()) {
        return;
    }
    const platform::UserDefaults& defaults = SaveContext::current(m_pic).userDefaults();
    OptionalDate gps;
    if (SaveOptions::syncGPSDataOnSave(defaults) && m_pic.record().picAttributeForKey(Key::kGPSTimeStamp).isValid() &&
        m_pic.record().picAttributeForKey(Key::kGPSDateStamp).isValid()) {
        gps = m_pic.dates().spGpsUTCDate();
    }

    const QString sidecar = m_pic.spXMPPath();
    const bool intoSidecar = !sidecar.isEmpty();
    const QString path = intoSidecar ? sidecar : m_pic.spPath();
    std::optional<platform::FileTimes> before;
    StampWrites writes;
    {
        const std::optional<PositionedWriter> file = PositionedWriter::open(path);
        if (!file) {
            SaveContext::current(m_pic).addErrorID(
                errorListId(intoSidecar ? SaveErrorId::Sidecar : SaveErrorId::EmbeddedXmp), m_pic);
            return;
        }
        if (!intoSidecar) {
            before = platform::FileTimes::ofDescriptor(file->reader().descriptor());
        }
        const TimeZone zone = m_pic.sourceTimeZone();
        struct SyncRow {
            OptionalDate date;
            const QString& first;
            const QString& second;
        };
        const SyncRow rows[] = {
            {m_pic.dates().exifDateTimeOriginalOLD(), kExifDateTimeOriginal, kPhotoshopDateCreated},
            {m_pic.dates().exifDateTimeDigitizedOLD(), kExifDateTimeDigitized, kXmpCreateDate},
            {m_pic.dates().tiffDateTimeOLD(), kTiffDateTime, kXmpModifyDate},
            {gps, kGpsTimeStamp, kGpsTimeStamp},
        };
        for (const SyncRow& row : rows) {
            if (!row.date) {
                continue;
            }
            writes.write(*file, *records, row.first, row.date, zone);
            if (&row.second != &row.first) {
                writes.write(*file, *records, row.second, row.date, zone);
            }
        }
        // Only a chunk that was written into gets its checksum renewed: renewing one that did not change would still
        // give the file a new modification date, which the verification takes for an outside change.
        if (!intoSidecar && writes.touched && !fixPngOfType(PngChunk::Xmp, *file)) {
            SaveContext::current(m_pic).addErrorID(errorListId(SaveErrorId::EmbeddedXmp), m_pic);
        }
    }   // the file is closed here, before its dates are put right

    if (intoSidecar || !writes.touched) {
        return;
    }
    // Writing does not change a file's birth time; the modification time goes back to what it was.
    if (before && !platform::FileTimes::setModificationTime(path, before->modification)) {
        qCWarning(lcXmpWrite) << "modification date of" << path << "not restored after the XMP synchronisation";
    }
    // Recorded XMP date records of the packet just written follow it, so that the verification still matches.
    if (m_pic.record().picAttributeForKey(Key::kXmpDateInfos).isValid()) {
        if (const auto reader = PositionedReader::open(path)) {
            refreshXmpDateInfosDataAtHandle(*reader);
        }
    }
}

// --- PNG checksum ----------------------------------------------------------------------------------------------

bool ItemXmpWriting::fixPngOfType(PngChunk type, const PositionedWriter& file, const LocationFieldWriter& writer) {
    if (m_pic.fileFormatType() != FileFormat::kPng) {
        return true;
    }
    const std::optional<Reader::PngChunkChecksum> checksum = Reader::pngChunkChecksumOfType(type, file.reader());
    const bool renewed = checksum && (writer ? writer(file, checksum->offset, checksum->bytes)
                                             : file.writeAt(checksum->offset, checksum->bytes));
    if (!renewed) {
        qCWarning(lcXmpWrite) << "PNG chunk checksum of type" << static_cast<int>(type) << "not renewed in"
                              << m_pic.spPath();
    }
    // Values that a tag addition created are read by the next completion of the image values.
    if ((m_pic.spType() == DateSource::None || dateSource::hasStillDateTags(m_pic.spType())) &&
        m_pic.tiffDict().isEmpty() && m_pic.exifDict().isEmpty()) {
        m_pic.setWasLocationDataSearched(false);
        m_pic.displayStrings().setInfoString2Cache({});
    }
    return renewed;
}

OptionalDate ItemXmpWriting::newGpsDateForSave(const platform::UserDefaults& defaults) const {
    if (!SaveOptions::syncGPSDataOnSaveType(defaults)) {
        return m_pic.dates().spDateTimeNewMain();
    }
    const OptionalDate old = m_pic.dates().spGpsUTCDate();
    const MediaFolder* folder = m_pic.spSingleRealFolder();
    const double shift = folder && folder->sfEditMode() == EditMode::Folder ? folder->sfDateModificationsTimeInterval()
                                                                            : m_pic.dates().singlePicModification();
    return old ? OptionalDate(old->addingTimeInterval(shift)) : old;
}
