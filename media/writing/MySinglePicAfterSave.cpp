// After a save: the file-system dates set and recorded, the field records read again, the sidecar information and
// the file format refreshed, and the item's times after a save with a zone change.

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

bool MySinglePic::updateFinderDates() {
    const QString path = spPath();
    const OptionalDate modification = dates().fileModificationDateNEW();
    if (!modification) {
        // Nothing to set: the creation date cannot be set here, and no modification date is recorded any more.
        record().removePicAttributeForKey(Key::kFileModificationDate);
        dates().setFileModificationDateOLD(std::nullopt);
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
    recordFileDates(*this, *now);
    return true;
}

void MySinglePic::fixFinderDateOnImport() {
    const OptionalDate date = dates().spDateTimeOriginal();
    const QString path = spPath();
    if (!date || !platform::FileTimes::setModificationTime(path, *date)) {
        qCDebug(lcAfterSave) << "file dates of" << path << "not set from the metadata";
        return;
    }
    if (const std::optional<platform::FileTimes> now = platform::FileTimes::atPath(path)) {
        recordFileDates(*this, *now);
    }
}

void MySinglePic::resetFinderDates() {
    // Linux records a creation date only where the file system reports one; the modification date alone is what can
    // be put back, so it is the one that must be recorded.
    const OptionalDate recordedModification = dateOf(record().picAttributeForKey(Key::kFileModificationDate));
    if (!recordedModification) {
        return;
    }
    Date modification = *recordedModification;
    const OptionalDate recordedCreation = dateOf(record().picAttributeForKey(Key::kFileCreationDate));
    if ((changeStates().normalizationType() & Normalization::kFileModificationBeforeCreation) != 0 &&
        recordedCreation) {
        modification = *recordedCreation;
        record().setPicAttribute(QVariant::fromValue(modification), Key::kFileModificationDate);
    }
    const QString path = spPath();
    if (!platform::FileTimes::setModificationTime(path, modification)) {
        qCDebug(lcAfterSave) << "modification date of" << path << "not put back";
        return;
    }
    // A file that ExifTool rewrote is a new file with a birth time of its own.
    if (const std::optional<platform::FileTimes> now = platform::FileTimes::atPath(path)) {
        if (now->creation) {
            record().setPicAttribute(QVariant::fromValue(*now->creation), Key::kFileCreationDate);
        } else {
            record().removePicAttributeForKey(Key::kFileCreationDate);
        }
    }
}

// --- Field records ----------------------------------------------------------------------------------------------

void MySinglePic::refreshInternalData() {
    intake().cleanupBeforeRefreshInternalData();
    if (MediaFolder* folder = spSingleRealFolder()) {
        intake().setImageAttributesFromTheDatesData(folder->datesDataForPic(*this));
    }
    if (const std::optional<platform::FileTimes> now = platform::FileTimes::atPath(spPath())) {
        record().setPicAttribute(QVariant::fromValue<quint64>(now->size), Key::kFileSize);
    }
    if (record().picAttributeForKey(ItemRecheck::kRelevantXmpInfosKey).isValid()) {
        refreshRelevantXmpInfos();
    }
}

bool MySinglePic::isWithoutErrorAfterRefreshingInternalData() {
    if (!needsInternalDataRefresh()) {
        return true;
    }
    setNeedsInternalDataRefresh(false);
    verification().setLastCheckedAt(std::nullopt);
    return verification().updatedUnchangedFileState() == FileState::Unchanged;
}

// --- Sidecar and XMP information -----------------------------------------------------------------------------

void MySinglePic::refreshRelevantSidecarInfos() {
    QVariantMap values = Reader::metadataFromXMPSidecarAtPath(spXMPPath()).value_or(QVariantMap());
    values.remove(QStringLiteral("extensions"));
    setRelevantSidecarInfos(values);
}

void MySinglePic::refreshRelevantXmpInfos() {
    const QString path = spPath();
    uint32_t start = 0;
    if (fileFormatType() == FileFormat::kPng) {
        start = Reader::xmpStartOffsetFromPNG(path);
        if (start == 0) {
            return;   // no XMP chunk
        }
    } else {
        start = static_cast<uint32_t>(
            std::min<quint64>(record().picAttributeForKey(Key::kCr3XmpOffset).toULongLong(), Reader::kNotFound));
    }
    if (const std::optional<QVariantMap> values = Reader::metadataFromXMPAtPath(path, start)) {
        recheck().addRelevantXmpInfos(*values);
    }
}

// --- Re-reading and file format --------------------------------------------------------------------------------

bool MySinglePic::wouldBenefitFromNullerRefresh() {
    refreshFileFormatType();
    const MediaFolder* folder = spSingleRealFolder();
    if (!folder) {
        return false;
    }
    const QVariantMap data = folder->datesDataForPic(*this);
    // The still reader names the TIFF date "TIFFDateTime"; a file with only that date holds a date as well.
    return std::any_of(std::begin(kDateResultKeys), std::end(kDateResultKeys),
                       [&](const char* key) { return data.contains(QLatin1String(key)); });
}

void MySinglePic::refreshFileFormatType() {
    QImageReader source(spPath());
    if (source.device() == nullptr || !source.device()->open(QIODevice::ReadOnly)) {
        return;   // no image source for a file that cannot be opened
    }
    refreshFileFormatTypeWithImageSource(source);
}

void MySinglePic::refreshFileFormatTypeWithImageSource(QImageReader& source) {
    if (!source.canRead()) {
        return;
    }
    FileFormat code = formatCodeOf(source.format());
    if (code == FileFormat::kUnsupported) {
        return;
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(spPath());
    // Camera RAW files are TIFF structures to an image reader; they stay RAW.
    const bool isRaw = fileFormatType() == FileFormat::kRaw || type.inherits(QStringLiteral("image/x-dcraw"));
    if (code == FileFormat::kTiff && isRaw) {
        code = FileFormat::kRaw;
    }
    setTypeString(type.name());
    setFileFormatType(code);
}

// --- Times after a save -----------------------------------------------------------------------------------------

void MySinglePic::refreshAfterSaveWithSource(const TimeZone& sourceZone, const std::optional<TimeZone>& targetZone,
                                             bool needsFullUpdate) {
    setDidRefreshTimesAfterSave(true);
    if (targetZone) {
        MediaFolder* folder = spSingleRealFolder();
        const bool zonesMoved =
            folder && folder->updateSourceTimeZoneFromTargetTimeZoneForPic(*this, sourceZone, *targetZone);
        const bool rereads = zonesMoved ? needsFullUpdate || !(*targetZone == TimeZone::system()) : needsFullUpdate;
        if (rereads) {
            zones().updateAllDatesAfterUpdatingTimezoneUsingTimeZone(*targetZone);
        } else {
            zones().validateDateDifferencesUsingTimeZone(*targetZone);
        }
    } else if (needsFullUpdate) {
        zones().updateAllDatesAfterUpdatingTimezoneUsingTimeZone(TimeZone::system());
    } else {
        zones().validateDateDifferencesUsingTimeZone(TimeZone::system());
    }
    zones().setIsUnsavedDueToTZC(false);
}

bool MySinglePic::invalidPicErrorID(SaveErrorId errorId, bool whileSaving) {
    return invalidPicErrorID(errorListId(errorId), whileSaving);
}

bool MySinglePic::invalidPicErrorID(int64_t errorId, bool /*whileSaving*/) {
    if (!bundleMasterImage()) {
        setIsInvalidDueToChangesAfterImport(true);
    }
    SaveContext::current(*this).addErrorID(errorId, *this);
    return false;
}
