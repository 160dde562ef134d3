// After a save: the file-system dates set and recorded, the field records read again, the sidecar information and
// the file format refreshed, and the item's times after a save with a zone change.

#include "media/item/ItemFileRefresh.h"

#include "media/item/MySinglePic.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemIntake.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemRecheck.h"
#include "media/item/ItemZones.h"

#include "media/AppHub.h"
#include "media/SaveContext.h"
#include "media/MediaFolder.h"
#include "media/readers/MySingleFolderDataReader.h"
#include "platform/FileTimes.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QMimeDatabase>
#include <QtGui/QImageReader>

#include <algorithm>
#include <iterator>

Q_LOGGING_CATEGORY(lcAfterSave, "horavane.media.aftersave")

namespace {

using Key = MySinglePic::AttributeKey;
using Reader = MySingleFolderDataReader;
using platform::Date;
using platform::OptionalDate;
using platform::TimeZone;

// Keys of the still reader's result whose presence means that the file holds dates.
const char* const kDateResultKeys[] = {"ExifDateTimeOriginal", "ExifDateTimeDigitized", "TIFFDateTime", "xmpDateInfos"};

// The format code of an image reader's format name; kUnsupported for a format the item has no code for.
struct ReaderFormat {
    const char* name;
    FileFormat code;
};
constexpr ReaderFormat kReaderFormats[] = {
    // Qt image format   file format code
    {"jpeg", FileFormat::kJpeg}, {"jpg", FileFormat::kJpeg}, {"heic", FileFormat::kHeif}, {"heif", FileFormat::kHeif},
    {"tiff", FileFormat::kTiff}, {"tif", FileFormat::kTiff}, {"webp", FileFormat::kWebP}, {"pict", FileFormat::kPict},
    {"gif", FileFormat::kGif},   {"png", FileFormat::kPng},  {"avif", FileFormat::kAvif},
};

FileFormat formatCodeOf(const QByteArray& readerFormat) {
    const QByteArray name = readerFormat.toLower();
    const auto found = std::find_if(std::begin(kReaderFormats), std::end(kReaderFormats),
                                    [&](const ReaderFormat& row) { return name == row.name; });
    return found == std::end(kReaderFormats) ? FileFormat::kUnsupported : found->code;
}

OptionalDate dateOf(const QVariant& value) {
    return value.canConvert<Date>() ? OptionalDate(value.value<Date>()) : std::nullopt;
}

// Records the file's dates as the file system now reports them, both in one step; no creation date removes the
// recorded one.
void recordFileDates(MySinglePic& pic, const platform::FileTimes& now) {
    pic.record().setPicAttributes(
        {{Key::kFileCreationDate, now.creation ? QVariant::fromValue(*now.creation) : QVariant()},
         {Key::kFileModificationDate, QVariant::fromValue(now.modification)}});
    pic.dates().setFileCreationDateOLD(now.creation);
    pic.dates().setFileModificationDateOLD(now.modification);
}

}   // namespace

// --- File-system dates ---------------------------------------------------------------------------------------

bool ItemFileRefresh::updateFinderDates() {
    const QString path = m_pic.spPath();
    const OptionalDate modification = m_pic.dates().fileModificationDateNEW();
    if (!modification) {
        // Nothing to set: the creation date cannot be set here, and no modification date is recorded any more.
        m_pic.record().removePicAttributeForKey(Key::kFileModificationDate);
        m_pic.dates().setFileModificationDateOLD(std::nullopt);
        return true;
    }
    if (!platform::FileTimes::setModificationTime(path, *modification)) {
        qCWarning(lcAfterSave) << "file dates of" << path << "cannot be set";
        return invalidPicErrorID(SaveErrorId::FileDates, true);
    }
    // Recorded as the file now reports them: the creation date it keeps, and the modification date at the
    // file system's precision.
    const std::optional<platform::FileTimes> now = platform::FileTimes::atPath(path);
    if (!now) {
        qCWarning(lcAfterSave) << "file dates of" << path << "cannot be read back";
        return invalidPicErrorID(SaveErrorId::FileDates, true);
    }
    recordFileDates(m_pic, *now);
    return true;
}

void ItemFileRefresh::fixFinderDateOnImport() {
    const OptionalDate date = m_pic.dates().spDateTimeOriginal();
    const QString path = m_pic.spPath();
    if (!date || !platform::FileTimes::setModificationTime(path, *date)) {
        qCDebug(lcAfterSave) << "file dates of" << path << "not set from the metadata";
        return;
    }
    if (const std::optional<platform::FileTimes> now = platform::FileTimes::atPath(path)) {
        recordFileDates(m_pic, *now);
    }
}

void ItemFileRefresh::resetFinderDates() {
    // Linux records a creation date only where the file system reports one; the modification date alone is what can
    // be put back, so it is the one that must be recorded.
    const OptionalDate recordedModification = dateOf(m_pic.record().picAttributeForKey(Key::kFileModificationDate));
    if (!recordedModification) {
        return;
    }
    Date modification = *recordedModification;
    const OptionalDate recordedCreation = dateOf(m_pic.record().picAttributeForKey(Key::kFileCreationDate));
    if ((m_pic.changeStates().normalizationType() & MySinglePic::Normalization::kFileModificationBeforeCreation) != 0 &&
        recordedCreation) {
        modification = *recordedCreation;
        m_pic.record().setPicAttribute(QVariant::fromValue(modification), Key::kFileModificationDate);
    }
    const QString path = m_pic.spPath();
    if (!platform::FileTimes::setModificationTime(path, modification)) {
        qCDebug(lcAfterSave) << "modification date of" << path << "not put back";
        return;
    }
    // A file that ExifTool rewrote is a new file with a birth time of its own.
    if (const std::optional<platform::FileTimes> now = platform::FileTimes::atPath(path)) {
        if (now->creation) {
            m_pic.record().setPicAttribute(QVariant::fromValue(*now->creation), Key::kFileCreationDate);
        } else {
            m_pic.record().removePicAttributeForKey(Key::kFileCreationDate);
        }
    }
}

// --- Field records ----------------------------------------------------------------------------------------------

void ItemFileRefresh::refreshInternalData() {
    m_pic.intake().cleanupBeforeRefreshInternalData();
    if (MediaFolder* folder = m_pic.spSingleRealFolder()) {
        m_pic.intake().setImageAttributesFromTheDatesData(folder->datesDataForPic(m_pic));
    }
    if (const std::optional<platform::FileTimes> now = platform::FileTimes::atPath(m_pic.spPath())) {
        m_pic.record().setPicAttribute(QVariant::fromValue<quint64>(now->size), Key::kFileSize);
    }
    if (m_pic.record().picAttributeForKey(ItemRecheck::kRelevantXmpInfosKey).isValid()) {
        refreshRelevantXmpInfos();
    }
}

bool ItemFileRefresh::isWithoutErrorAfterRefreshingInternalData() {
    if (!m_pic.needsInternalDataRefresh()) {
        return true;
    }
    m_pic.setNeedsInternalDataRefresh(false);
    m_pic.verification().setLastCheckedAt(std::nullopt);
    return m_pic.verification().updatedUnchangedFileState() == FileState::Unchanged;
}

// --- Sidecar and XMP information -----------------------------------------------------------------------------

void ItemFileRefresh::refreshRelevantSidecarInfos() {
    QVariantMap values = Reader::metadataFromXMPSidecarAtPath(m_pic.spXMPPath()).value_or(QVariantMap());
    values.remove(QStringLiteral("extensions"));
    m_pic.setRelevantSidecarInfos(values);
}

void ItemFileRefresh::refreshRelevantXmpInfos() {
    const QString path = m_pic.spPath();
    uint32_t start = 0;
    if (m_pic.fileFormatType() == FileFormat::kPng) {
        start = Reader::xmpStartOffsetFromPNG(path);
        if (start == 0) {
            return;   // no XMP chunk
        }
    } else {
        start = static_cast<uint32_t>(
            std::min<quint64>(m_pic.record().picAttributeForKey(Key::kCr3XmpOffset).toULongLong(), Reader::kNotFound));
    }
    if (const std::optional<QVariantMap> values = Reader::metadataFromXMPAtPath(path, start)) {
        m_pic.recheck().addRelevantXmpInfos(*values);
    }
}

// --- Re-reading and file format --------------------------------------------------------------------------------

bool ItemFileRefresh::wouldBenefitFromNullerRefresh() {
    refreshFileFormatType();
    const MediaFolder* folder = m_pic.spSingleRealFolder();
    if (!folder) {
        return false;
    }
    const QVariantMap data = folder->datesDataForPic(m_pic);
    // The still reader names the TIFF date "TIFFDateTime"; a file with only that date holds a date as well.
    return std::any_of(std::begin(kDateResultKeys), std::end(kDateResultKeys),
                       [&](const char* key) { return data.contains(QLatin1String(key)); });
}

void ItemFileRefresh::refreshFileFormatType() {
    QImageReader source(m_pic.spPath());
    if (source.device() == nullptr || !source.device()->open(QIODevice::ReadOnly)) {
        return;   // no image source for a file that cannot be opened
    }
    refreshFileFormatTypeWithImageSource(source);
}

void ItemFileRefresh::refreshFileFormatTypeWithImageSource(QImageReader& source) {
    if (!source.canRead()) {
        return;
    }
    FileFormat code = formatCodeOf(source.format());
    if (code == FileFormat::kUnsupported) {
        return;
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(m_pic.spPath());
    // Camera RAW files are TIFF structures to an image reader; they stay RAW.
    const bool isRaw = m_pic.fileFormatType() == FileFormat::kRaw || type.inherits(QStringLiteral("image/x-dcraw"));
    if (code == FileFormat::kTiff && isRaw) {
        code = FileFormat::kRaw;
    }
    m_pic.setTypeString(type.name());
    m_pic.setFileFormatType(code);
}

// --- Times after a save -----------------------------------------------------------------------------------------

void ItemFileRefresh::refreshAfterSaveWithSource(const TimeZone& sourceZone, const std::optional<TimeZone>& targetZone,
                                                 bool needsFullUpdate) {
    m_pic.setDidRefreshTimesAfterSave(true);
    if (targetZone) {
        MediaFolder* folder = m_pic.spSingleRealFolder();
        const bool zonesMoved =
            folder && folder->updateSourceTimeZoneFromTargetTimeZoneForPic(m_pic, sourceZone, *targetZone);
        const bool rereads = zonesMoved ? needsFullUpdate || !(*targetZone == TimeZone::system()) : needsFullUpdate;
        if (rereads) {
            m_pic.zones().updateAllDatesAfterUpdatingTimezoneUsingTimeZone(*targetZone);
        } else {
            m_pic.zones().validateDateDifferencesUsingTimeZone(*targetZone);
        }
    } else if (needsFullUpdate) {
        m_pic.zones().updateAllDatesAfterUpdatingTimezoneUsingTimeZone(TimeZone::system());
    } else {
        m_pic.zones().validateDateDifferencesUsingTimeZone(TimeZone::system());
    }
    m_pic.zones().setIsUnsavedDueToTZC(false);
}

bool ItemFileRefresh::invalidPicErrorID(SaveErrorId errorId, bool whileSaving) {
    return invalidPicErrorID(errorListId(errorId), whileSaving);
}

bool ItemFileRefresh::invalidPicErrorID(int64_t errorId, bool /*whileSaving*/) {
    if (!m_pic.bundleMasterImage()) {
        m_pic.setIsInvalidDueToChangesAfterImport(true);
    }
    SaveContext::current(m_pic).addErrorID(errorId, m_pic);
    return false;
}
