// The in-place save of a media item: the file verified again on the handle the save writes through, the group
// partner first, the location and ExifTool steps, the date fields overwritten at their recorded offsets with bytes of
// their own length, the file-system dates and the refresh; and the item's side of the EXIF date-tag addition.

#include "media/item/ItemInPlaceSave.h"

#include "media/item/MySinglePic.h"
#include "media/item/ItemLocationSave.h"
#include "media/item/ItemFileRefresh.h"
#include "media/item/ItemNewDates.h"
#include "media/item/ItemXmpWriting.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemIntake.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemZones.h"
#include "platform/ExpertChange.h"

#include "media/item/RecordedFields.h"
#include "media/AppHub.h"
#include "media/SaveContext.h"
#include "media/writing/ExifToolDriver.h"
#include "media/FolderWriteBrackets.h"
#include "media/MediaFolder.h"
#include "media/writing/SaveOptions.h"
#include "media/writing/SaveUndoRecords.h"
#include "media/readers/TimestampCodecs.h"
#include "platform/FileTimes.h"
#include "platform/NotificationCenter.h"
#include "platform/PositionedReader.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "platform/NotificationNames.h"

#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

Q_LOGGING_CATEGORY(lcInPlaceSave, "horavane.media.save")

namespace {

using Key = MySinglePic::AttributeKey;
using AttributeKey = MySinglePic::AttributeKey;
using Normalization = MySinglePic::Normalization;
using SaveError = MySinglePic::SaveError;
using FileState = MySinglePic::FileState;
using FilesOfType = ItemInPlaceSave::SaveFilesOfType;
using Field = ItemNewDates::NewDateField;
using TagAdd = MySinglePic::TagAdd;
using platform::Bytes;
using platform::ByteView;
using platform::Date;
using platform::OptionalDate;
using platform::PositionedReader;
using platform::PositionedWriter;
using platform::TimeZone;

// TIFF type of text fields.
constexpr int64_t kAsciiType = 2;
const QString kDateOffset = QStringLiteral("dateOffset");
const QString kOffsetOffset = QStringLiteral("offsetOffset");
const QString kFieldType = QStringLiteral("fieldType");
const QString kFieldCount = QStringLiteral("fieldCount");
const QString kTrackAccuracyType = QStringLiteral("type");
const QString kTrackAccuracy = QStringLiteral("hAcc");
const QString& kAmbiguousStamp = ItemNewDates::PreSaveErrorKey::kAmbiguousStamp;
const QString& kPre1904 = ItemNewDates::PreSaveErrorKey::kPre1904;

uint64_t offsetOf(const QVariant& value) { return value.toULongLong(); }

// A field recorded as the bytes the file holds.
QVariant asRecorded(const Bytes& fileHolds) { return fileHolds; }

OptionalDate dateOf(const QVariant& value) {
    return value.canConvert<Date>() ? OptionalDate(value.value<Date>()) : std::nullopt;
}

// An OLD value that is not there: never read, or the distant past of an empty or missing tag.
bool isMissing(OptionalDate date) { return !date || date->isDistantPast(); }

using ExifRow = RecordedFields::ExifDate;
using GpsStamp = RecordedFields::GpsStamp;
using RecordedFields::kGpsStampByteOrderKey;
using RecordedFields::kGpsStampDataKey;
using RecordedFields::kGpsStampOffsetKey;
using MovieStamp = RecordedFields::MovieStamp;

// The save writes the row's field: it is recorded, was read as a date, does not come from XMP, and has a new value.
bool isRowToWrite(const MySinglePic& pic, const RecordedAttributes& attributes, const ExifRow& row) {
    return offsetOf(attributes.value(row.dateOffsetKey)) != 0 && (pic.dates().*row.oldDate)() &&
           !(pic.dates().*row.isFromXmp)() && (pic.dates().*row.newDate)();
}

// After ExifTool changed the file: the file keeps its recorded dates and the records are read again from it.
void refreshAfterExifTool(MySinglePic& pic) {
    pic.fileRefresh().resetFinderDates();
    pic.fileRefresh().refreshInternalData();
    pic.setNeedsInternalDataRefresh(true);
    SaveUndoRecords::tellJournalAfterRewrite(pic);
}

// The media file as the save holds it open: for reading only while nothing is to be written into it. An open reads
// only the item's recorded fields, which the verification compares and the date writes overwrite (the records of the
// moment: after ExifTool's rewrite they lie elsewhere).
class SaveFile {
public:
    explicit SaveFile(const MySinglePic& pic) : m_pic(pic), m_path(pic.spPath()) {}

    bool open(bool forUpdating) {
        close();
        const PositionedReader::Span span = m_pic.verification().recordedFieldsSpan();
        if (forUpdating) {
            m_writer = PositionedWriter::open(m_path, span);
        } else {
            m_reader = PositionedReader::open(m_path, span);
        }
        return isOpen();
    }
    void close() {
        m_writer.reset();
        m_reader.reset();
    }
    [[nodiscard]] bool isOpen() const { return m_writer || m_reader; }
    [[nodiscard]] bool isForUpdating() const { return m_writer.has_value(); }
    [[nodiscard]] const PositionedReader& reader() const { return m_writer ? m_writer->reader() : *m_reader; }
    // The handle the location step writes through and closes.
    [[nodiscard]] std::optional<PositionedWriter>& writer() { return m_writer; }
    [[nodiscard]] const std::optional<PositionedWriter>& writer() const { return m_writer; }
    [[nodiscard]] const QString& path() const { return m_path; }

private:
    const MySinglePic& m_pic;
    QString m_path;
    std::optional<PositionedWriter> m_writer;
    std::optional<PositionedReader> m_reader;
};

// One field write of a date: the bytes the verified file holds at the offset and the new bytes of the same length, and
// the field's record: its key, and the value it takes from the bytes the file holds.
struct FieldWrite {
    uint64_t offset = 0;
    Bytes oldBytes;
    Bytes newBytes;
    QString key;
    std::function<QVariant(const Bytes& fileHolds)> record;
};

// One date to write, planned before the first date write so that a value no field can hold stops the date writes
// before any of them: its field writes, the records it gives besides its fields' (a movie date's text), and what the
// item takes once the file holds all of them.
struct DateChange {
    std::vector<FieldWrite> writes;
    QVariantMap records;
    std::function<void()> onWritten;
};

// What the item recorded before the date writes, to come back to when they fail.
struct RecordsBefore {
    QVariantMap xmpDateInfos;
    OptionalDate original;
    OptionalDate digitized;
    OptionalDate modification;
    OptionalDate gps;
};

// One run of the verification and the writes for one item (the real operation of the save).
class SaveRoad {
public:
    SaveRoad(MySinglePic& pic, bool saving, FilesOfType type, bool isWithoutError, const LocationFieldWriter& writer)
        : m_pic(pic), m_saving(saving), m_type(type), m_ok(isWithoutError), m_writer(writer), m_file(pic),
          m_locationWork(pic.changeStates().hasLocationChange() || pic.changeStates().hasSaveErrorLocation()) {}

    bool run();

private:
    // --- Reporting and ending.
    void report(SaveErrorId id);
    void reportOutdated();
    bool finish();
    bool fail();
    void keepRecordedFileDates();

    // --- Roads.
    bool stillRoad();
    bool movieRoad();
    bool dispatch();
    bool fileDateRoad();
    bool tail();

    // --- Steps.
    void saveDependentFirst();
    void runLocationStep(bool& fileChanged);
    void runExifToolSteps(bool& fileChanged);
    void rewriteShortFieldsThroughExifTool(bool& fileChanged);
    void reportExifToolFailure();
    [[nodiscard]] bool isNothingMoreToWrite(bool fileChanged) const;
    bool isWithoutErrorAfterRefresh();
    void fetchZones();
    bool openForWriting();

    // --- Date writes.
    bool write(uint64_t offset, ByteView bytes);
    [[nodiscard]] Bytes bytesNowAt(uint64_t offset, qsizetype length, const Bytes& old) const;
    bool planStillWrites(std::vector<DateChange>& changes);
    bool planMovieWrites(std::vector<DateChange>& changes);
    bool writeStillDates();
    bool writeMovieDates();
    bool applyChanges(const std::vector<DateChange>& changes, const RecordsBefore& before);
    bool renewPngChecksum(PngChunk chunk);
    void writeBack(const std::vector<DateChange>& changes, const RecordsBefore& before);
    [[nodiscard]] RecordsBefore recordsBefore() const;

    MySinglePic& m_pic;
    const bool m_saving;
    const FilesOfType m_type;
    bool m_ok;
    const LocationFieldWriter& m_writer;
    SaveFile m_file;
    const bool m_locationWork;
    bool m_reported = false;   // this run reported an error id already
    bool m_wroteDates = false;   // the date writes began: the file may differ from its verified state
    bool m_wroteExif = false;   // EXIF or GPS bytes were written since a PNG's eXIf chunk had its checksum renewed
    bool m_hasZones = false;
    std::optional<TagAdds> m_shortFields;   // exifDateFieldsForExifTool() while the records stay as they are
    TimeZone m_sourceZone = TimeZone::system();
    TimeZone m_targetZone = TimeZone::system();
    TimeZone m_stampZone = TimeZone::system();   // the zone EXIF and embedded XMP stamps are written in
};

// --- Reporting and ending -------------------------------------------------------------------------------------

void SaveRoad::report(SaveErrorId id) {
    m_pic.fileRefresh().invalidPicErrorID(m_saving ? errorListId(id) : verifyingErrorListId(id), m_saving);
    m_reported = true;
    m_ok = false;
}

// Outdated data (state 5) fails the item; reported unless this run has already reported why it fails.
void SaveRoad::reportOutdated() {
    if (m_pic.verification().fileUnchangedState() != FileState::Outdated) {
        return;
    }
    if (m_reported) {
        m_ok = false;
    } else {
        report(SaveErrorId::Changed);
    }
}

bool SaveRoad::finish() {
    m_file.close();
    return m_ok;
}

// A failure after the date writes began leaves the file with the modification date it was verified with; the
// fields hold what the writes left, and their records say so.
bool SaveRoad::fail() {
    m_ok = false;
    // The chunk written into gets the checksum of what it holds now, through the handle the writes went through.
    if (m_wroteExif && !renewPngChecksum(PngChunk::Exif) && !m_reported) {
        report(SaveErrorId::CannotWrite);
    }
    m_file.close();
    if (m_wroteDates) {
        keepRecordedFileDates();
    }
    return false;
}

void SaveRoad::keepRecordedFileDates() {
    const QString& path = m_file.path();
    if (const OptionalDate recorded = dateOf(m_pic.record().picAttributeForKey(Key::kFileModificationDate));
        recorded && !platform::FileTimes::setModificationTime(path, *recorded)) {
        qCWarning(lcInPlaceSave) << path << "modification date not put back after a failed save";
    }
    const std::optional<platform::FileTimes> now = platform::FileTimes::atPath(path);
    if (!now || m_pic.verification().areTheFileAttributesUnchanged(now)) {
        return;
    }
    // The date could not be put back: the records take the file's dates (both in one step; no creation date
    // removes the recorded one), so that the next verification still compares against what the file is.
    m_pic.record().setPicAttributes(
        {{Key::kFileCreationDate, now->creation ? QVariant::fromValue(*now->creation) : QVariant()},
         {Key::kFileModificationDate, QVariant::fromValue(now->modification)}});
    m_pic.dates().setFileCreationDateOLD(now->creation);
    m_pic.dates().setFileModificationDateOLD(now->modification);
}

// --- Roads --------------------------------------------------------------------------------------------------------

bool SaveRoad::run() {
    if (!m_saving && m_pic.isInvalidDueToChangesAfterImport()) {
        return false;
    }
    // Opened first: only a file that does not open is looked for, a stat less for every file that does.
    const bool opened = m_ok && m_file.open(!m_pic.isWriteUnnecessaryDuringActiveSave());
    if (!opened && !QFileInfo::exists(m_file.path())) {
        report(SaveErrorId::Missing);
        m_pic.verification().setFileUnchangedState(FileState::Missing);
    } else if (m_ok && !opened) {
        report(SaveErrorId::CannotWrite);
    }
    // The one rule of the verification, on the very handle the writes go through; compared once where the pre-save
    // check found this very open unchanged against the record as it still is.
    if (m_file.isOpen() && !m_pic.verification().isFoundUnchangedAt(m_file.reader())) {
        if (const auto state = m_pic.verification().fileUnchangedStateAtHandle(m_file.reader());
            state != FileState::Unchanged) {
            m_file.close();
            report(SaveErrorId::Changed);
            m_pic.verification().setFileUnchangedState(state);
        }
    }

    const DateSource type = m_pic.spType();
    if (m_pic.isMetadataIgnored()) {
        return finish();
    }
    if (dateSource::hasStillDateTags(type)) {
        return stillRoad();
    }
    if (dateSource::isMovieWithDateFields(type)) {
        return movieRoad();
    }
    if (type == DateSource::StillImportOption && m_saving && m_ok) {
        // An import option dated it by the file: the file's dates now hold the date.
        m_pic.setSpType(DateSource::StillFileDate);
        return dispatch();
    }
    if (m_pic.verification().fileUnchangedState() == FileState::Outdated) {
        reportOutdated();
        return finish();
    }
    return dispatch();
}

bool SaveRoad::stillRoad() {
    reportOutdated();
    if (!m_saving || !m_ok) {
        m_file.close();
        // A verification checks the dependent too; a failed save passes its failure on to it.
        MySinglePic* dependent = m_pic.bundleDependentImage();
        if (!dependent || m_type == FilesOfType::ItemOnly) {
            return m_ok;
        }
        const bool dependentOk =
            dependent->inPlaceSave().verifyFileAndSaveChanges(m_saving, FilesOfType::ItemAndDependent, m_ok, m_writer);
        return m_ok && dependentOk;
    }
    saveDependentFirst();

    bool fileChanged = false;
    if (m_locationWork) {
        runLocationStep(fileChanged);
    } else if (m_ok && (m_pic.changeStates().shouldAddExifDateTimeTags() || m_pic.xmpWriting().needsXmpSaveSupport())) {
        runExifToolSteps(fileChanged);
    }
    if (isNothingMoreToWrite(fileChanged)) {
        m_pic.setNeedsInternalDataRefresh(false);
        return finish();
    }
    if (m_ok) {
        rewriteShortFieldsThroughExifTool(fileChanged);
    }
    if (!m_ok || !isWithoutErrorAfterRefresh()) {
        return fail();
    }
    fetchZones();
    if (!openForWriting() || !writeStillDates()) {
        return fail();
    }
    return dispatch();
}

bool SaveRoad::movieRoad() {
    reportOutdated();
    if (!m_saving || !m_ok) {
        return finish();
    }
    bool fileChanged = false;
    if (m_locationWork) {
        runLocationStep(fileChanged);
    }
    if (isNothingMoreToWrite(fileChanged)) {
        m_pic.setNeedsInternalDataRefresh(false);
        return finish();
    }
    if (!m_ok || !isWithoutErrorAfterRefresh()) {
        return fail();
    }
    fetchZones();
    if (!openForWriting() || !writeMovieDates()) {
        return fail();
    }
    return dispatch();
}

bool SaveRoad::dispatch() {
    if (!m_saving || !m_ok) {
        return finish();
    }
    switch (m_pic.spType()) {
    case DateSource::StillFileDate:
    case DateSource::MovieFileDate:
        return fileDateRoad();
    default:
        // An AVI (15) has had its location step and its RIFF date on the movie road; a second location step would
        // find nothing left to write and fail.
        return tail();
    }
}

bool SaveRoad::fileDateRoad() {
    saveDependentFirst();
    bool fileChanged = false;
    if (!m_locationWork) {
        if (m_ok && m_pic.changeStates().shouldAddExifDateTimeTags()) {
            m_file.close();
            m_ok = m_pic.inPlaceSave().addExifDateTimeTags(fileChanged);
            reportExifToolFailure();
        }
        if (m_ok) {
            m_ok = isWithoutErrorAfterRefresh();
        }
    } else {
        runLocationStep(fileChanged);
        if (m_ok) {
            if (isNothingMoreToWrite(fileChanged)) {
                m_pic.setNeedsInternalDataRefresh(false);
            } else {
                m_ok = isWithoutErrorAfterRefresh();
            }
        }
    }
    if (isNothingMoreToWrite(fileChanged)) {
        return finish();
    }
    return tail();
}

bool SaveRoad::tail() {
    if (!m_ok) {
        // Nothing of the date was saved: the file keeps its dates and the item its date and pending changes.
        return fail();
    }
    bool needsFullUpdate = false;
    const SaveContext::PreSaveErrors preSave = SaveContext::current(m_pic).savingPreProcessErrors();
    if (m_pic.isMovie() && preSave.value(kPre1904).contains(&m_pic)) {
        needsFullUpdate = true;
    }
    if (preSave.value(kAmbiguousStamp).contains(&m_pic)) {
        needsFullUpdate = true;
        m_pic.zones().setUsesAltTimeAtAmbiguityReason(1);
    }
    const DateSource type = m_pic.spType();
    if (dateSource::isModifyDated(type)) {
        needsFullUpdate = true;
    }
    m_file.close();
    if (!m_pic.fileRefresh().updateFinderDates()) {
        m_reported = true;   // error 0, reported by the file-date step
        m_wroteDates = true;
        return fail();
    }
    m_pic.dates().setSpDateTimeOriginal(m_pic.dates().spDateTimeNewMain());
    fetchZones();
    if (m_type == FilesOfType::DependentAlone) {
        if (MySinglePic* master = m_pic.bundleMasterImage()) {
            master->fileRefresh().refreshAfterSaveWithSource(m_sourceZone, m_targetZone, needsFullUpdate);
        }
        needsFullUpdate = false;
    }
    m_pic.fileRefresh().refreshAfterSaveWithSource(m_sourceZone, m_targetZone, needsFullUpdate);
    return true;
}

// --- Steps ------------------------------------------------------------------------------------------------------

void SaveRoad::saveDependentFirst() {
    MySinglePic* dependent = m_pic.bundleDependentImage();
    if (m_type == FilesOfType::ItemOnly || !dependent) {
        return;
    }
    if (!dependent->inPlaceSave().verifyFileAndSaveChanges(true, FilesOfType::ItemAndDependent, true, m_writer)) {
        m_file.close();
        m_ok = false;   // the item is not written, but its location step still runs to keep its records
    }
}

void SaveRoad::runLocationStep(bool& fileChanged) {
    const bool hadLocation = m_pic.location().hasLocation();
    // A file opened for reading only (its location goes into the sidecar) is opened for updating should the step
    // write into it after all; the step fails that write when it cannot be.
    if (m_ok && m_file.isOpen() && !m_file.isForUpdating()) {
        m_file.open(true);
    }
    m_ok = m_pic.locationSave().saveLocationChange(m_file.writer(), m_ok, fileChanged, m_writer);
    m_file.close();
    if (m_ok && hadLocation) {
        if (MySinglePic* master = m_pic.bundleMasterImage()) {
            master->locationSave().cleanupSpecialCasedMaster();
        }
    }
}

void SaveRoad::runExifToolSteps(bool& fileChanged) {
    m_file.close();
    if (m_pic.changeStates().shouldAddExifDateTimeTags()) {
        m_ok = m_pic.inPlaceSave().addExifDateTimeTags(fileChanged);
    }
    if (m_ok && m_pic.xmpWriting().needsXmpSaveSupport()) {
        m_ok = m_pic.inPlaceSave().extendShortXmpDateTagsisFileChanged(fileChanged);
    }
    reportExifToolFailure();
}

// An ExifTool step that did not write fails the item with an error id of its own, whatever ExifTool printed; the
// driver collects its text for the run.
void SaveRoad::reportExifToolFailure() {
    if (!m_ok && !m_reported) {
        report(SaveErrorId::CannotWrite);
    }
}

// Fields too short for their bytes get them from ExifTool, which rewrites the file with full-length fields.
void SaveRoad::rewriteShortFieldsThroughExifTool(bool& fileChanged) {
    const TagAdds tags = m_pic.inPlaceSave().exifDateFieldsForExifTool();
    m_shortFields = tags;
    if (tags.none()) {
        return;
    }
    m_shortFields.reset();   // the records are read again after ExifTool's rewrite
    m_file.close();
    XtController& xt = SaveContext::current(m_pic).xtController();
    const TagAdds requested = m_pic.changeStates().tagAddType();
    m_pic.changeStates().setTagAddType(tags);   // the driver's date command writes the fields named here
    xt.completeFullExifDateTagsFor(m_pic);
    m_pic.changeStates().setTagAddType(requested);
    if (!xt.didChangeOnLastAction()) {
        qCWarning(lcInPlaceSave) << m_file.path() << "date fields too short to be written in place, and ExifTool"
                                 << "did not rewrite them:" << xt.error();
        report(SaveErrorId::CannotWrite);
        return;
    }
    fileChanged = true;
    refreshAfterExifTool(m_pic);
}

bool SaveRoad::isNothingMoreToWrite(bool fileChanged) const {
    return !m_pic.changeStates().isThisTimeUnsaved() &&
           !SaveContext::current(m_pic).isSavingPhotosWithoutDateChangesEnabled() && (!m_locationWork || !fileChanged);
}

// After ExifTool rewrote the file and the records were read again, they must verify against it.
bool SaveRoad::isWithoutErrorAfterRefresh() {
    if (m_pic.fileRefresh().isWithoutErrorAfterRefreshingInternalData()) {
        return true;
    }
    if (!m_reported) {
        report(SaveErrorId::Changed);
    }
    return false;
}

void SaveRoad::fetchZones() {
    if (!m_hasZones) {
        m_sourceZone = m_pic.sourceTimeZone();
        m_targetZone = m_pic.targetTimeZone();
        m_stampZone = m_pic.intake().stampWritingZone();
        m_hasZones = true;
    }
}

// The handle the date writes go through. A handle opened anew (after the location or ExifTool steps, or for reading
// only) is verified again before the first write.
bool SaveRoad::openForWriting() {
    if (m_file.isForUpdating()) {
        return true;
    }
    if (!m_file.open(true)) {
        report(SaveErrorId::CannotWrite);
        return false;
    }
    if (const auto state = m_pic.verification().fileUnchangedStateAtHandle(m_file.reader());
        state != FileState::Unchanged) {
        report(SaveErrorId::Changed);
        m_pic.verification().setFileUnchangedState(state);
        return false;
    }
    return true;
}

// --- Date writes ------------------------------------------------------------------------------------------------

bool SaveRoad::write(uint64_t offset, ByteView bytes) {
    m_wroteDates = true;
    const PositionedWriter& file = *m_file.writer();
    if (m_writer ? m_writer(file, offset, bytes) : file.writeAt(offset, bytes)) {
        return true;
    }
    qCWarning(lcInPlaceSave) << m_file.path() << "field at" << offset << "could not be written";
    return false;
}

// What the file holds at a field (a write may stop short); the old bytes when it cannot be read.
Bytes SaveRoad::bytesNowAt(uint64_t offset, qsizetype length, const Bytes& old) const {
    const auto now =
        m_file.writer() ? m_file.writer()->reader().bytesAt(offset, static_cast<uint64_t>(length)) : std::nullopt;
    return now ? *now : old;
}

RecordsBefore SaveRoad::recordsBefore() const {
    return {m_pic.record().picAttributeForKey(Key::kXmpDateInfos).toMap(), m_pic.dates().exifDateTimeOriginalOLD(),
            m_pic.dates().exifDateTimeDigitizedOLD(), m_pic.dates().tiffDateTimeOLD(), m_pic.dates().spGpsUTCDate()};
}

// Writes every field; the first write that fails or stops short ends the writes, and what was written goes back. So
// does a PNG chunk whose checksum cannot be renewed, before the records take the new bytes.
bool SaveRoad::applyChanges(const std::vector<DateChange>& changes, const RecordsBefore& before) {
    for (const DateChange& change : changes) {
        for (const FieldWrite& field : change.writes) {
            m_wroteExif = true;
            if (!write(field.offset, field.newBytes)) {
                report(SaveErrorId::CannotWrite);
                writeBack(changes, before);
                return false;
            }
        }
    }
    if (m_wroteExif && !renewPngChecksum(PngChunk::Exif)) {
        report(SaveErrorId::CannotWrite);
        writeBack(changes, before);
        return false;
    }
    // The records of all the fields written reach the item in one step: no reader on another thread sees a stamp with
    // the offset time it had before, or a GPS time with the date it had before.
    QVariantMap records;
    for (const DateChange& change : changes) {
        for (const FieldWrite& field : change.writes) {
            records.insert(field.key, field.record(field.newBytes));
        }
        records.insert(change.records);
    }
    m_pic.record().setPicAttributes(records);
    for (const DateChange& change : changes) {
        change.onWritten();
    }
    return true;
}

// A PNG chunk's checksum after writes into the chunk, through the verified handle (and the test's writer).
bool SaveRoad::renewPngChecksum(PngChunk chunk) {
    const bool renewed = m_file.writer() ? m_pic.xmpWriting().fixPngOfType(chunk, *m_file.writer(), m_writer)
                                         : m_pic.fileFormatType() != FileFormat::kPng;
    if (renewed && chunk == PngChunk::Exif) {
        m_wroteExif = false;
    }
    return renewed;
}

// After a failed date write the fields go back to the bytes they were verified with, and the item to the OLD values it
// had: the pending change stays whole, so that the next save computes every field from the same values again (a field
// taken as written would otherwise move twice under the options that shift the old value). Each record then takes
// what the file holds, so that the next verification passes even where a field could not be put back; the records
// all change in one step.
void SaveRoad::writeBack(const std::vector<DateChange>& changes, const RecordsBefore& before) {
    QVariantMap records;
    for (const DateChange& change : changes) {
        for (const FieldWrite& field : change.writes) {
            if (bytesNowAt(field.offset, field.oldBytes.size(), field.oldBytes) != field.oldBytes) {
                write(field.offset, field.oldBytes);
            }
            records.insert(field.key, field.record(bytesNowAt(field.offset, field.oldBytes.size(), field.oldBytes)));
        }
    }
    m_pic.record().setPicAttributes(records);
    if (!before.xmpDateInfos.isEmpty()) {
        // The stamps the XMP step wrote go back too.
        const PositionedReader& file = m_file.writer()->reader();
        bool wroteBack = false;
        for (const QVariant& value : before.xmpDateInfos) {
            const QVariantMap record = value.toMap();
            const Bytes old = record.value(QStringLiteral("data")).toByteArray();
            const uint64_t at = offsetOf(record.value(QStringLiteral("offset")));
            if (at != 0 && !old.isEmpty() && !file.matchesAt(at, old)) {
                write(at, old);
                wroteBack = true;
            }
        }
        m_pic.record().setPicAttribute(before.xmpDateInfos, Key::kXmpDateInfos);
        m_pic.xmpWriting().refreshXmpDateInfosDataAtHandle(file);
        if (wroteBack && !renewPngChecksum(PngChunk::Xmp) && !m_reported) {
            report(SaveErrorId::CannotWrite);
        }
    }
    m_pic.dates().setExifDateTimeOriginalOLD(before.original);
    m_pic.dates().setExifDateTimeDigitizedOLD(before.digitized);
    m_pic.dates().setTiffDateTimeOLD(before.modification);
    m_pic.dates().setSpGpsUTCDate(before.gps);
}

bool SaveRoad::planStillWrites(std::vector<DateChange>& changes) {
    const RecordedAttributes attributes = m_pic.record().attributes();
    const TagAdds shortFields = m_shortFields ? *m_shortFields : m_pic.inPlaceSave().exifDateFieldsForExifTool();
    bool writable = true;

    const platform::UserDefaults& defaults = SaveContext::current(m_pic).userDefaults();
    const OptionalDate oldGps = m_pic.dates().spGpsUTCDate();
    if (!m_pic.dates().isGpsXmp() && oldGps && SaveOptions::syncGPSDataOnSave(defaults)) {
        const OptionalDate newGps = m_pic.xmpWriting().newGpsDateForSave(defaults);
        const auto isRecorded = [&attributes](const GpsStamp& gps) {
            return !attributes.value(gps.key).toMap().isEmpty();
        };
        const auto& gpsStamps = RecordedFields::gpsStamps();
        if (newGps != oldGps && std::any_of(gpsStamps.cbegin(), gpsStamps.cend(), isRecorded)) {
            const auto stamp = TimestampCodecs::gpsTimeStampFromDate(newGps);
            if (!stamp || stamp->size() != RecordedFields::kGpsStampTextLength) {
                qCWarning(lcInPlaceSave) << m_file.path() << "GPS stamps cannot take their new value";
                return false;
            }
            DateChange change;
            change.onWritten = [this, newGps] { m_pic.dates().setSpGpsUTCDate(newGps); };
            for (const GpsStamp& gps : gpsStamps) {
                const QVariantMap record = attributes.value(gps.key).toMap();
                const QVariant offset = record.value(kGpsStampOffsetKey);
                if (offsetOf(offset) == 0) {
                    continue;
                }
                const Bytes old = record.value(kGpsStampDataKey).toByteArray();
                const Bytes bytes = gps.dataFromStamp(m_pic, *stamp);
                writable = writable && bytes.size() == gps.length && old.size() == gps.length;
                if (!gps.alwaysWritten && bytes == old) {
                    continue;
                }
                // The record takes what the file holds, beside its offset (and its byte order).
                QVariantMap kept{{kGpsStampOffsetKey, offset}};
                if (gps.keepsByteOrder) {
                    kept.insert(kGpsStampByteOrderKey, record.value(kGpsStampByteOrderKey, false));
                }
                change.writes.push_back({offsetOf(offset), old, bytes, gps.key, [kept](const Bytes& holds) {
                                             QVariantMap now = kept;
                                             now.insert(kGpsStampDataKey, holds);
                                             return QVariant(now);
                                         }});
            }
            changes.push_back(std::move(change));
        }
    }

    // The offset time the file's stamps without one of their own are read with; its date is rewritten whenever the
    // clock moves to another offset, so that those stamps keep their instants.
    const Bytes clock = m_pic.intake().cameraClockOffsetTime();
    for (const ExifRow& row : RecordedFields::exifDates()) {
        if (!isRowToWrite(m_pic, attributes, row)) {
            continue;
        }
        const uint64_t dateAt = offsetOf(attributes.value(row.dateOffsetKey));
        const uint64_t offsetTimeAt = offsetOf(attributes.value(row.offsetTimeOffsetKey));
        const OptionalDate date = (m_pic.dates().*row.newDate)();
        const Bytes oldStamp = attributes.value(row.dateDataKey).toByteArray();
        const Bytes oldOffsetTime = attributes.value(row.offsetTimeDataKey).toByteArray();
        const bool setsClock = offsetTimeAt != 0 && !clock.isNull() && oldOffsetTime == clock;
        if (offsetTimeAt != 0 && !setsClock && date == (m_pic.dates().*row.oldDate)()) {
            continue;   // a date that keeps its instant keeps its stamp and offset time as they are
        }
        Bytes stamp;
        Bytes offsetTime;
        if (offsetTimeAt != 0) {
            if (const auto datas = TimestampCodecs::exifWithOffsetDatasFromDate(date, m_stampZone)) {
                stamp = datas->first;
                offsetTime = datas->second;
            }
        } else if (const auto data = TimestampCodecs::exifDataFromDate(date, m_stampZone)) {
            stamp = *data;
        }
        if (stamp == oldStamp && (offsetTimeAt == 0 || offsetTime == oldOffsetTime)) {
            continue;   // the field holds these bytes already
        }
        const bool fits = stamp.size() == RecordedFields::kExifDataLength &&
                          oldStamp.size() == RecordedFields::kExifDataLength &&
                          (offsetTimeAt == 0 || (offsetTime.size() == RecordedFields::kOffsetTimeLength &&
                                                 oldOffsetTime.size() == RecordedFields::kOffsetTimeLength));
        if (!fits || shortFields.has(row.tagAdd)) {
            qCWarning(lcInPlaceSave) << m_file.path() << row.readerKey << "cannot take its new value in place";
            writable = false;
            continue;
        }
        DateChange change;
        // The stamp is written without its zero byte and recorded with it, as the verification compares it.
        change.writes.push_back({dateAt, oldStamp.first(RecordedFields::kExifStampLength),
                                 stamp.first(RecordedFields::kExifStampLength), row.dateDataKey,
                                 [](const Bytes& holds) { return QVariant(holds + '\0'); }});
        if (offsetTimeAt != 0) {
            change.writes.push_back({offsetTimeAt, oldOffsetTime, offsetTime, row.offsetTimeDataKey, asRecorded});
        }
        change.onWritten = [this, &row] { (m_pic.dates().*row.setOldDate)((m_pic.dates().*row.newDate)()); };
        changes.push_back(std::move(change));
    }

    // Embedded XMP stamps: the XMP step refuses a stamp its form cannot hold; here such a date stops every date write.
    if (!m_pic.record().picAttributeForKey(Key::kXmpDateInfos).toMap().isEmpty()) {
        uint64_t xmp = m_pic.newDates().unwritableNewDateFields() &
                       (Field::kXmpCreaDate | Field::kXmpDigiDate | Field::kXmpModDate | Field::kXmpGpsDate);
        const std::pair<uint64_t, OptionalDate> written[] = {
            {Field::kXmpCreaDate, m_pic.dates().exifDateTimeOriginalNEW()},
            {Field::kXmpDigiDate, m_pic.dates().exifDateTimeDigitizedNEW()},
            {Field::kXmpModDate, m_pic.dates().tiffDateTimeNEW()}};
        for (const auto& [field, date] : written) {
            if (!date) {
                xmp &= ~field;   // no new value: nothing is written there
            }
        }
        if (xmp != 0) {
            qCWarning(lcInPlaceSave) << m_file.path() << "XMP dates cannot take their new value";
            writable = false;
        }
    }
    return writable;
}

bool SaveRoad::writeStillDates() {
    std::vector<DateChange> changes;
    if (!planStillWrites(changes)) {
        report(SaveErrorId::CannotWrite);
        return false;
    }
    const RecordsBefore before = recordsBefore();
    if (!before.xmpDateInfos.isEmpty()) {
        m_wroteDates = true;
        if (!m_pic.xmpWriting().writeXmpNewDatesAtHandle(*m_file.writer(), m_stampZone)) {
            qCWarning(lcInPlaceSave) << m_file.path() << "XMP dates not written";
            report(SaveErrorId::CannotWrite);
            writeBack({}, before);
            return false;
        }
    }
    if (!applyChanges(changes, before)) {
        return false;
    }
    // Empty tags dated by an import option hold real dates now.
    if (const DateSource type = m_pic.spType(); dateSource::isEmptyStillTag(type)) {
        m_pic.setSpType(dateSource::namesOriginalTag(type)    ? DateSource::ExifOriginal
                        : dateSource::namesDigitizedTag(type) ? DateSource::ExifDigitized
                                                              : DateSource::TiffModify);
    }
    return true;
}

bool SaveRoad::planMovieWrites(std::vector<DateChange>& changes) {
    const RecordedAttributes attributes = m_pic.record().attributes();
    const DateSource type = m_pic.spType();
    const MediaFolder* folder = m_pic.spSingleRealFolder();
    const bool correction = folder && folder->isQuicktimeMVHDTimezoneCorrectionEnabled();
    bool writable = true;
    // Each stamp is written whole, with the length it was recorded with; one that cannot hold its new date stops every
    // date write.
    for (const MovieStamp& stamp : RecordedFields::movieStamps()) {
        const OptionalDate date = (m_pic.dates().*stamp.newDate)();
        const uint64_t offset = offsetOf(attributes.value(stamp.offsetKey));
        if (!stamp.isWrittenFor(type) || !(m_pic.dates().*stamp.oldDate)() || !date || offset == 0) {
            continue;
        }
        const qsizetype length = RecordedFields::lengthOf(stamp, attributes);
        const auto value = RecordedFields::movieStampValue(stamp, date, length, type, correction, m_targetZone);
        const Bytes bytes = value ? value->data : Bytes();
        const Bytes old = attributes.value(stamp.dataKey).toByteArray();
        if (bytes.size() != length || old.size() != length) {
            qCWarning(lcInPlaceSave) << m_file.path() << stamp.dataKey << "cannot take its new value in place";
            writable = false;
            continue;
        }
        DateChange change;
        change.writes.push_back({offset, old, bytes, stamp.dataKey, asRecorded});
        if (stamp.textKey) {
            change.records.insert(*stamp.textKey, value->text);
        }
        change.onWritten = [this, &stamp, givesOldDate = stamp.givesOldDateFor(type)] {
            if (givesOldDate) {
                (m_pic.dates().*stamp.setOldDate)((m_pic.dates().*stamp.newDate)());
            }
        };
        changes.push_back(std::move(change));
    }
    return writable;
}

bool SaveRoad::writeMovieDates() {
    std::vector<DateChange> changes;
    if (!planMovieWrites(changes)) {
        report(SaveErrorId::CannotWrite);
        return false;
    }
    if (!applyChanges(changes, recordsBefore())) {
        return false;
    }
    // Zero header times hold real times now.
    if (m_pic.isNullerFile()) {
        m_pic.setSpType(DateSource::MovieHeaderCreation);
    }
    return true;
}

}   // namespace

// --- The save -------------------------------------------------------------------------------------------------

bool ItemInPlaceSave::verifyFileAndSaveChanges(bool saving, SaveFilesOfType type, bool isWithoutError,
                                               const LocationFieldWriter& writer) {
    if (!saving) {
        return realValidatePicWithSavingChanges(false, type, isWithoutError, writer);
    }
    m_pic.setDidRefreshTimesAfterSave(false);
    // The folder watcher takes what this save writes (the item, its partner, their sidecars) for the application's own.
    const FolderWriteBrackets::Scope ownWrite(m_pic.spSingleRealFolder());
    const SaveContext& context = SaveContext::current(m_pic);
    const bool dateWork =
        context.isSavingPhotosWithoutDateChangesEnabled() || m_pic.changeStates().isThisPureTimeUnsaved();
    const bool locationWork = m_pic.changeStates().hasLocationChange() || m_pic.changeStates().hasSaveErrorLocation();
    const bool tagWork = m_pic.changeStates().shouldAddExifDateTimeTags();
    const QString sidecar = m_pic.spXMPPath();
    if (!dateWork && !tagWork) {
        const bool toSidecarOnly = (m_pic.isRaw() && addedLocation::isAdded(m_pic.location().hasAddedLocation()) &&
                                    context.addRawLocationsOnlyInSidecars()) ||
                                   !sidecar.isEmpty();
        m_pic.setIsWriteUnnecessaryDuringActiveSave(!locationWork || toSidecarOnly);
    }
    bool ok = isWithoutError;
    if (locationWork && !sidecar.isEmpty()) {
        if (!QFileInfo::exists(sidecar)) {
            ok = m_pic.fileRefresh().invalidPicErrorID(SaveErrorId::SidecarMissing, true);
        } else if (!PositionedWriter::open(sidecar)) {
            ok = m_pic.fileRefresh().invalidPicErrorID(SaveErrorId::Sidecar, true);
        }
    }

    const bool saved = realValidatePicWithSavingChanges(true, type, ok, writer);
    m_pic.setIsWriteUnnecessaryDuringActiveSave(false);
    if (saved) {
        m_pic.setShouldReSaveLoc(false);
        m_pic.changeStates().setSaveErrorType(0);
        if ((m_pic.changeStates().normalizationType() & Normalization::kFileModificationBeforeCreation) != 0) {
            m_pic.changeStates().setNormalizationType(m_pic.changeStates().normalizationType() &
                                                      ~Normalization::kFileModificationBeforeCreation);
            m_pic.dates().validateFilesystemNormalization();
        }
    } else {
        m_pic.changeStates().setSaveErrorType((locationWork ? SaveError::kLocation : 0) |
                                              (dateWork ? SaveError::kDateTime : 0) |
                                              (tagWork ? SaveError::kTagAddition : 0));
        // A dependent whose position was written re-saves next time only from its own old position, from its master's
        // change, or when told to: with neither left, it is told to, so its change is not lost with this failure.
        const MySinglePic* master = m_pic.bundleMasterImage();
        if (locationWork && master && !m_pic.location().gpsLatOld() && !master->location().gpsLatOld() &&
            !master->changeStates().hasSaveErrorLocation()) {
            m_pic.setShouldReSaveLoc(true);
        }
    }
    // A master that had nothing to write itself is refreshed after its dependent's save.
    if (saved && type != SaveFilesOfType::DependentAlone && m_pic.bundleDependentImage() &&
        !m_pic.didRefreshTimesAfterSave()) {
        m_pic.fileRefresh().refreshAfterSaveWithSource(m_pic.sourceTimeZone(), m_pic.targetTimeZone(), false);
    }
    const MySinglePic* dependent = m_pic.bundleDependentImage();
    if (!m_pic.bundleMasterImage() && !m_pic.changeStates().hasSaveErrorLocation() &&
        !(dependent && dependent->changeStates().hasSaveErrorLocation())) {
        m_pic.location().setNewLocationHAccuracy(MySinglePic::kNoAccuracy);
        m_pic.record().setPicAttribute(
            QVariantMap{{kTrackAccuracyType, qint64(0)}, {kTrackAccuracy, m_pic.location().locationHAccuracy()}},
            AttributeKey::kGPSTrackHAcc);
    }
    QVariantMap cache = m_pic.tempCache();
    if (cache.remove(ItemXmpWriting::kSupportStampsKey) > 0) {
        m_pic.setTempCache(cache);
    }
    return saved;
}

bool ItemInPlaceSave::realValidatePicWithSavingChanges(bool saving, SaveFilesOfType type, bool isWithoutError,
                                                       const LocationFieldWriter& writer) {
    return SaveRoad(m_pic, saving, type, isWithoutError, writer).run();
}

QString ItemInPlaceSave::riffDateString() const {
    return m_pic.record().picAttributeForKey(AttributeKey::kRiffCreaDateString).toString();
}

// --- EXIF date-time tags through ExifTool -------------------------------------------------------------------------

bool ItemInPlaceSave::areExifDateTimeTagsAddable() const {
    const DateSource type = m_pic.spType();
    const bool anyMissing = isMissing(m_pic.dates().exifDateTimeOriginalOLD()) ||
                            isMissing(m_pic.dates().exifDateTimeDigitizedOLD()) ||
                            isMissing(m_pic.dates().tiffDateTimeOLD());
    return !m_pic.changeStates().shouldAddExifDateTimeTags() && dateSource::isStillReadingMetadata(type) &&
           anyMissing && !m_pic.dates().isCreaXmp() && !m_pic.dates().isDigiXmp() &&
           (!m_pic.dates().isModiXmp() || !(type == DateSource::ExifOriginal || type == DateSource::ExifDigitized)) &&
           m_pic.location().isBundleLocationAddable() && m_pic.fileFormatType() != FileFormat::kRaw;
}

bool ItemInPlaceSave::areBundleExifDateTimeTagsAddable() const {
    const MySinglePic* dependent = m_pic.bundleDependentImage();
    const MySinglePic* master = m_pic.bundleMasterImage();
    return (dependent && dependent->inPlaceSave().areExifDateTimeTagsAddable()) ||
           (master && master->inPlaceSave().areExifDateTimeTagsAddable()) || areExifDateTimeTagsAddable();
}

bool ItemInPlaceSave::shouldBundleAddExifDateTimeTags() const {
    const MySinglePic* dependent = m_pic.bundleDependentImage();
    const MySinglePic* master = m_pic.bundleMasterImage();
    return (dependent && dependent->changeStates().shouldAddExifDateTimeTags()) ||
           (master && master->changeStates().shouldAddExifDateTimeTags()) ||
           m_pic.changeStates().shouldAddExifDateTimeTags();
}

void ItemInPlaceSave::completeExifDateTimeTags(bool add, bool isMain) {
    for (MySinglePic* pic : {&m_pic, m_pic.bundleDependentImage()}) {
        if (!pic) {
            continue;
        }
        if (add && pic->inPlaceSave().areExifDateTimeTagsAddable()) {
            pic->changeStates().setShouldAddExifDateTimeTags(true);
        } else if (!add && pic->changeStates().shouldAddExifDateTimeTags()) {
            pic->newDates().removeExifDateTimeAddition();
        }
    }
    AppHub& hub = m_pic.appHub();
    platform::UndoManager* undo = hub.uManager();
    if (!undo || (!undo->isUndoing() && !undo->isRedoing())) {
        expertChange::post(ExpertChange::ItemDates);
    } else {
        hub.setUndoRedoLastAffectedObject(&m_pic);
        if (isMain) {
            hub.setUndoRedoSelection(&m_pic);
        }
        hub.undoRedoAddImageToMultiSelection(&m_pic);
        hub.setDidUndoRedoAddExiDateTimeTags(true);
    }
    if (undo) {
        // The item is the target: a folder drops the undo steps of the items it lets go.
        undo->registerUndo(&m_pic,
                           [pic = &m_pic, add, isMain] { pic->inPlaceSave().completeExifDateTimeTags(!add, isMain); });
    }
}

bool ItemInPlaceSave::addExifDateTimeTags(bool& isFileChanged) {
    if (!m_pic.changeStates().shouldAddExifDateTimeTags()) {
        return true;
    }
    XtController& xt = SaveContext::current(m_pic).xtController();
    xt.completeFullExifDateTagsFor(m_pic);
    if (!xt.didChangeOnLastAction()) {
        return false;   // the records still describe the file, which ExifTool left as it was
    }
    isFileChanged = true;
    m_pic.newDates().removeExifDateTimeAddition();
    m_pic.changeStates().setDidAddExifDateTimeTags(true);
    refreshAfterExifTool(m_pic);
    return true;
}

bool ItemInPlaceSave::extendShortXmpDateTagsisFileChanged(bool& isFileChanged) {
    XtController& xt = SaveContext::current(m_pic).xtController();
    xt.extendShortXmpDateTagsFor(m_pic);
    if (!xt.didChangeOnLastAction()) {
        return false;
    }
    isFileChanged = true;
    refreshAfterExifTool(m_pic);
    return true;
}

TagAdds ItemInPlaceSave::exifDateFieldsForExifTool() {
    const RecordedAttributes attributes = m_pic.record().attributes();
    std::optional<QVariantMap> reread;   // the still reader's records, read at most once
    // The field's layout fits: an ASCII field of at least `minimum` values. A layout not recorded is taken from the
    // reader's record at the same offset, and recorded.
    const auto fits = [&](const QString& offsetKey, const QString& typeKey, const QString& countKey,
                          QLatin1StringView readerKey, const QString& readerOffsetKey, int64_t minimum) {
        QVariant type = attributes.value(typeKey);
        QVariant count = attributes.value(countKey);
        if (!type.isValid() || !count.isValid()) {
            if (!reread) {
                const MediaFolder* folder = m_pic.spSingleRealFolder();
                reread = folder ? folder->datesDataForPic(m_pic) : QVariantMap();
            }
            const QVariantMap record = reread->value(readerKey).toMap();
            if (offsetOf(record.value(readerOffsetKey)) != offsetOf(attributes.value(offsetKey)) ||
                !record.contains(kFieldType) || !record.contains(kFieldCount)) {
                return false;
            }
            type = record.value(kFieldType);
            count = record.value(kFieldCount);
            m_pic.record().setPicAttributes({{typeKey, type}, {countKey, count}});
        }
        return type.toLongLong() == kAsciiType && count.toLongLong() >= minimum;
    };
    TagAdds tags;
    for (const ExifRow& row : RecordedFields::exifDates()) {
        if (!isRowToWrite(m_pic, attributes, row)) {
            continue;
        }
        const bool dateFits = fits(row.dateOffsetKey, row.dateTypeKey, row.dateCountKey, row.readerKey, kDateOffset,
                                   kMinInPlaceDateFieldCount);
        const bool hasOffsetTime = offsetOf(attributes.value(row.offsetTimeOffsetKey)) != 0;
        if (!dateFits ||
            (hasOffsetTime && !fits(row.offsetTimeOffsetKey, row.offsetTimeTypeKey, row.offsetTimeCountKey,
                                    row.offsetTimeReaderKey, kOffsetOffset, kMinInPlaceOffsetTimeFieldCount))) {
            tags |= row.tagAdd;
        }
    }
    return tags;
}
