// The location step of a media item's save: the changed position written over the recorded GPS fields or movie
// texts in place, else through ExifTool or into the XMP sidecar, and the records brought in line with the file.

#include "media/item/ItemLocationSave.h"

#include "media/item/MySinglePic.h"
#include "media/item/ItemFileRefresh.h"
#include "media/item/ItemXmpWriting.h"
#include "media/item/ItemNewDates.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemIntake.h"
#include "media/item/ItemChangeStates.h"

#include "media/AppHub.h"
#include "media/SaveContext.h"
#include "media/writing/ExifToolDriver.h"
#include "media/writing/SaveUndoRecords.h"
#include "media/readers/LocationCodecs.h"
#include "media/MediaFolder.h"
#include "platform/PositionedReader.h"
#include "platform/UserDefaults.h"

#include <QtCore/QLoggingCategory>

#include <algorithm>
#include <array>

Q_LOGGING_CATEGORY(lcLocationSave, "horavane.media.save")

namespace {

using platform::Bytes;
using platform::ByteView;
using platform::PositionedWriter;
using Key = MySinglePic::AttributeKey;
using Coordinate = MySinglePic::Coordinate;
using Location = MySinglePic::Location;
using LocationParts = MySinglePic::LocationParts;
using SaveError = MySinglePic::SaveError;
using LocationType = XtController::LocationType;

const QString kNeedsConv = QStringLiteral("needsConv");
const QString kDataSuffix = QStringLiteral("_Data");
const QString kOffsetSuffix = QStringLiteral("_Offset");
const QString kLatitudeRef = QStringLiteral("latitudeRef");
const QString kLatitude = QStringLiteral("latitude");
const QString kLongitudeRef = QStringLiteral("longitudeRef");
const QString kLongitude = QStringLiteral("longitude");
const QString kAltitudeRef = QStringLiteral("altitudeRef");
const QString kAltitude = QStringLiteral("altitude");
const QString kHPositioningError = QStringLiteral("hPositioningError");
const QString kData = QStringLiteral("data");
const QString kOffset = QStringLiteral("offset");
const QString kHAccuracyData = QStringLiteral("HAccuracyData");
const QString kHAccuracyOffset = QStringLiteral("HAccuracyOffset");
const QString kNeedsRefresh = QStringLiteral("needsRefresh");
const QString kLat = QStringLiteral("lat");
const QString kLon = QStringLiteral("lon");
const QString kSyncXmpSetting = QStringLiteral("syncXMPDataOnSave");
const QString kZeroAccuracySetting = QStringLiteral("setPositioningErrorsToZeroOnChange");
// The movie reader's keys of the three location sources (metadata, user-data atom, user-data item).
const std::array<QString, 3> kMovieLocationKeys = {QStringLiteral("locationISO6709Data"),
                                                   QStringLiteral("locationISO6709Data_2"),
                                                   QStringLiteral("locationISO6709Data_3")};

// The PNG chunk the GPS fields lie in.

bool zeroesAccuracyOnChange(const MySinglePic& pic) {
    return SaveContext::current(pic).userDefaults().boolForKey(kZeroAccuracySetting);
}

QTMovLocDataMeasure2 measureOf(const QVariantMap& record) {
    return {record.value(QStringLiteral("int1")).toLongLong(), record.value(QStringLiteral("int2")).toLongLong(),
            record.value(QStringLiteral("frac1")).toLongLong(), record.value(QStringLiteral("frac2")).toLongLong()};
}

// The new text replaces exactly the position part of the stored one: the stored text has the record's layout.
bool hasLayout(ByteView stored, const QTMovLocDataMeasure2& measure) {
    const auto digits = LocationCodecs::digitsOfData(stored);
    return digits && *digits == LocationCodecs::ISO6709Digits{measure.int1, measure.int2, measure.frac1, measure.frac2};
}

// Writes into the media file at recorded offsets. The first write that fails or stops short ends the writing and the
// item gets its error; the field then records what the file holds there now. The file closes with close().
class FieldWrites {
public:
    FieldWrites(MySinglePic& pic, std::optional<PositionedWriter>& file, bool allowed,
                const LocationFieldWriter& writer)
        : m_pic(pic), m_file(file), m_allowed(allowed), m_writer(writer) {}

    // Writing was allowed: the save verified the file.
    [[nodiscard]] bool isAllowed() const { return m_allowed; }
    // Writing was allowed and nothing has failed.
    [[nodiscard]] bool isWriting() const { return m_allowed && !m_failed; }
    [[nodiscard]] bool hasFailed() const { return m_failed; }
    [[nodiscard]] bool didChangeFile() const { return m_changed; }

    // The bytes the field holds after the attempt: the new ones once written; after a failed write what the file
    // holds now (the old bytes when it cannot be read); none when nothing was attempted.
    std::optional<Bytes> write(uint64_t offset, const Bytes& bytes, const Bytes& old) {
        if (!isWriting() || offset == 0) {
            return std::nullopt;
        }
        m_wrote = m_wrote || m_file.has_value();
        const bool written = m_file && (m_writer ? m_writer(*m_file, offset, bytes) : m_file->writeAt(offset, bytes));
        if (written) {
            m_changed = m_changed || bytes != old;
            return bytes;
        }
        // Without a handle (the save could not open the file for updating) nothing was written.
        const std::optional<Bytes> now =
            m_file ? m_file->reader().bytesAt(offset, static_cast<uint64_t>(bytes.size())) : std::optional(old);
        m_changed = m_changed || !now || *now != old;
        qCWarning(lcLocationSave) << m_pic.spPath() << "location field at" << offset << "could not be written";
        fail();
        return now ? *now : old;
    }

    // After a write into a PNG's eXIf chunk (also one that stopped short: the chunk holds what the file holds), its
    // checksum is renewed through the same handle; when that fails, the item has its error and the writes end.
    void renewPngChecksum() {
        if (m_wrote && m_file && !m_pic.xmpWriting().fixPngOfType(PngChunk::Exif, *m_file, m_writer)) {
            fail();
        }
    }

    void close() { m_file.reset(); }

private:
    // The item's error, reported once (as the save reports a file it cannot open); the writes end.
    void fail() {
        if (!m_failed) {
            m_pic.fileRefresh().invalidPicErrorID(SaveErrorId::CannotWrite, true);
        }
        m_failed = true;
    }

    MySinglePic& m_pic;
    std::optional<PositionedWriter>& m_file;
    bool m_allowed = false;
    bool m_failed = false;
    bool m_changed = false;
    bool m_wrote = false;   // a write went to the file
    const LocationFieldWriter& m_writer;
};

// One "GPSLocation" field (latitudeRef ... hPositioningError): its recorded data becomes what the file holds
// after the write. A field without offset, or recorded with another length, is not written.
void writeGpsField(FieldWrites& writes, QVariantMap& location, const QString& field, const Bytes& bytes) {
    const QString dataKey = field + kDataSuffix;
    const Bytes old = location.value(dataKey).toByteArray();
    if (old.size() != bytes.size()) {
        return;
    }
    const uint64_t offset = location.value(field + kOffsetSuffix).toULongLong();
    if (const std::optional<Bytes> now = writes.write(offset, bytes, old)) {
        location.insert(dataKey, *now);
    }
}

// The outcome of the last ExifTool command: a command that reported an error or ran out of time and changed
// nothing has not written.
struct Outcome {
    bool changed = false;
    bool failed = false;
};

Outcome outcomeOf(const XtController& xt) {
    return {xt.didChangeOnLastAction(), !xt.didChangeOnLastAction() && !xt.error().isEmpty()};
}

}   // namespace

// --- Movie text forms -------------------------------------------------------------------------------------

platform::Bytes ItemLocationSave::locationDataISO6709WIth(const QTMovLocDataMeasure2& measure) const {
    const std::optional<Coordinate> own = m_pic.location().position();
    if (!own) {
        return {};
    }
    return LocationCodecs::iso6709DataFrom(own->latitude, own->longitude,
                                           {measure.int1, measure.int2, measure.frac1, measure.frac2});
}

platform::Bytes ItemLocationSave::locationHAccuracyData(double metres, qsizetype length) {
    return LocationCodecs::accuracyTextDataFrom(metres, length);
}

// --- Bookkeeping ------------------------------------------------------------------------------------------

void ItemLocationSave::cleanupAfterSavingLocationWithDataSource(const MySinglePic& source) {
    if (m_pic.location().isLocationFromTrack()) {
        const QString trackKey = m_pic.locAddedByTrackKey();
        m_pic.setLastSave_locAddedByTrackKey(trackKey);
        m_pic.setLastSave_trackTimeCorrection(SaveContext::current(m_pic).timeCorrectionForTrackKey(trackKey));
        QVariantMap saved;
        const LocationParts own = m_pic.location().locationParts();
        if (own.latitude) {
            saved.insert(kLat, *own.latitude);
        }
        if (own.longitude) {
            saved.insert(kLon, *own.longitude);
        }
        m_pic.record().setPicAttribute(saved, Key::kGPSTrackLocation);
        m_pic.record().removePicAttributeForKey(Key::kGPSTrackLocationOLD);
    } else {
        m_pic.location().setHasAddedLocation(AddedLocation::Own);
        m_pic.setLastSave_locAddedByTrackKey(QString());
        m_pic.setLastSave_trackTimeCorrection(0.0);
    }
    if (&source == &m_pic) {
        m_pic.location().setLocationBeforeChange({});
    } else {
        m_pic.location().setLocationParts(source.location().locationParts());
    }
}

void ItemLocationSave::cleanupSpecialCasedMaster() {
    const auto clearLocationError = [this] {
        m_pic.changeStates().setSaveErrorType(m_pic.changeStates().saveErrorType() & ~SaveError::kLocation);
    };
    const std::optional<QVariantMap> saved = m_pic.location().GPSTrackLocation();
    if (m_pic.location().isLocationFromTrack() && (!saved || !saved->contains(kLat))) {
        const QString trackKey = m_pic.locAddedByTrackKey();
        m_pic.setLastSave_locAddedByTrackKey(trackKey);
        m_pic.setLastSave_trackTimeCorrection(SaveContext::current(m_pic).timeCorrectionForTrackKey(trackKey));
        m_pic.location().setLocationBeforeChange({});
        clearLocationError();
    } else if (!m_pic.location().hasLocation()) {
        clearLocationError();
    }
}

// --- The step ---------------------------------------------------------------------------------------------

bool ItemLocationSave::saveLocationChange(std::optional<platform::PositionedWriter>& file, bool isWithoutError,
                                          bool& isFileChanged, const LocationFieldWriter& writer) {
    // 1. Whose position is written, and whether in full or only the accuracy.
    const double ownAccuracy = m_pic.location().newLocationHAccuracy();
    const MySinglePic* master = m_pic.bundleMasterImage();
    const bool masterPlacedOrAdded = master && (addedLocation::isAdded(master->location().hasAddedLocation()) ||
                                                master->location().isLocationFromTrack());
    const MySinglePic* source = nullptr;
    bool isFull = true;
    if ((m_pic.location().gpsLatOld() || (master && m_pic.shouldReSaveLoc()) ||
         (!master && (m_pic.changeStates().hasSaveErrorLocation() || m_pic.shouldReSaveLoc()))) &&
        !masterPlacedOrAdded) {
        source = &m_pic;
    } else if (master && (master->location().gpsLatOld() || master->changeStates().hasSaveErrorLocation())) {
        source = master;
    } else if (ownAccuracy != MySinglePic::kNoAccuracy) {
        source = &m_pic;
        isFull = false;
    } else {
        file.reset();
        return false;   // nothing to write
    }

    FieldWrites writes(m_pic, file, isWithoutError, writer);
    const bool hasSidecar = !m_pic.spXMPPath().isEmpty();
    // The source's position with the accuracy it came with, as one value.
    const Location sourceLocation = source->location().current();
    const std::optional<double> sourceLatitude = sourceLocation.position.latitude;
    const std::optional<double> sourceLongitude = sourceLocation.position.longitude;
    bool altitudeToAdd = false;

    // 2. A movie's ISO 6709 texts and accuracy text.
    if (const QVariant stored = m_pic.record().picAttributeForKey(Key::kQtLocations); !hasSidecar && stored.isValid()) {
        QVariantList records = stored.toList();
        if (writes.isWriting() && !records.isEmpty() && records.first().toMap().value(kNeedsRefresh).toBool()) {
            const MediaFolder* folder = m_pic.spSingleRealFolder();
            const QVariantMap movie = folder ? folder->movieDictForMov(m_pic) : QVariantMap();
            if (std::any_of(kMovieLocationKeys.cbegin(), kMovieLocationKeys.cend(),
                            [&movie](const QString& key) { return movie.contains(key); })) {
                m_pic.intake().setMovieLocationAttributesFromMVHDData(movie);
                records = m_pic.record().picAttributeForKey(Key::kQtLocations).toList();
            } else {
                QVariantMap first = records.first().toMap();
                first.remove(kNeedsRefresh);
                records.first() = first;
            }
        }
        for (QVariant& entry : records) {
            QVariantMap record = entry.toMap();
            if (isFull) {
                const QTMovLocDataMeasure2 measure = measureOf(record);
                const Bytes text = source->locationSave().locationDataISO6709WIth(measure);
                Bytes data = record.value(kData).toByteArray();
                const qsizetype length = text.size();
                if (!text.isNull() && length == measure.int1 + measure.int2 + measure.frac1 + measure.frac2 + 4 &&
                    hasLayout(data, measure)) {
                    const uint64_t offset = record.value(kOffset).toULongLong();
                    if (const auto now = writes.write(offset, text, data.left(length))) {
                        data.replace(0, now->size(), *now);
                        record.insert(kData, data);
                    }
                }
            }
            if (record.contains(kHAccuracyData) && m_pic.location().shouldChangeLocationHAccuracy()) {
                const double accuracy =
                    ownAccuracy != MySinglePic::kNoAccuracy
                        ? std::max(ownAccuracy, 0.0)
                        : std::min(ItemLocation::kDefaultMinLocationHAccuracy, m_pic.location().locationHAccuracy());
                const Bytes old = record.value(kHAccuracyData).toByteArray();
                const Bytes text = locationHAccuracyData(accuracy, old.size());
                if (!text.isNull() && text.size() == old.size()) {
                    const uint64_t offset = record.value(kHAccuracyOffset).toULongLong();
                    if (const auto now = writes.write(offset, text, old)) {
                        record.insert(kHAccuracyData, *now);
                    }
                }
            }
            entry = record;
        }
        m_pic.record().setPicAttribute(records, Key::kQtLocations);
        if (writes.isWriting()) {
            cleanupAfterSavingLocationWithDataSource(*source);
        }
    }

    // 3. A still image's GPS fields.
    if (const QVariant stored = m_pic.record().picAttributeForKey(Key::kGPSLocation); !hasSidecar && stored.isValid()) {
        QVariantMap location = stored.toMap();
        const bool needsConv = location.value(kNeedsConv).toBool();
        const QList<Bytes> values = m_pic.location().locationDataFromCoordinateFromLat(sourceLatitude.value_or(0.0),
                                                                                       sourceLongitude.value_or(0.0));
        if (values.size() == 4 || values.size() == 5) {
            if (isFull) {
                const std::array<QString, 4> fields = {kLatitudeRef, kLatitude, kLongitudeRef, kLongitude};
                for (size_t i = 0; i < fields.size(); ++i) {
                    writeGpsField(writes, location, fields[i], values[static_cast<qsizetype>(i)]);
                }
            }
            if (values.size() == 5 && m_pic.location().shouldChangeLocationHAccuracy()) {
                writeGpsField(writes, location, kHPositioningError, values[4]);
            }
            if (writes.isWriting()) {
                std::optional<double> elevation;
                if (m_pic.location().isLocationFromTrack()) {
                    if (const std::optional<GPXPointInfos> point = SaveContext::current(m_pic).infosForPic(m_pic);
                        point && point->elevation != GPXPointInfos::kUnknown) {
                        elevation = point->elevation;
                    }
                }
                const bool hasAltitudeFields = location.value(kAltitude + kOffsetSuffix).toULongLong() != 0 &&
                                               location.value(kAltitudeRef + kOffsetSuffix).toULongLong() != 0;
                if (!hasAltitudeFields) {
                    altitudeToAdd = elevation.has_value();
                } else if (elevation) {
                    writeGpsField(writes, location, kAltitude, LocationCodecs::altitudeDataFrom(*elevation, needsConv));
                    writeGpsField(writes, location, kAltitudeRef, LocationCodecs::altitudeRefDataFrom(*elevation));
                }
            }
            m_pic.record().setPicAttribute(location, Key::kGPSLocation);
            writes.renewPngChecksum();
            if (isFull && writes.isWriting()) {
                cleanupAfterSavingLocationWithDataSource(*source);
            }
        }
    }

    // 4. The in-place writes are done.
    writes.close();
    const bool isAllowed = writes.isAllowed();
    bool isStepFailed = writes.hasFailed();
    isFileChanged = isFileChanged || writes.didChangeFile();

    // 5. ExifTool and the XMP sidecar.
    XtController& xt = SaveContext::current(m_pic).xtController();
    bool didRunOnMediaFile = false;
    bool didRunSidecar = false;
    const auto writeSidecar = [&]() {
        didRunSidecar = true;
        const bool hadSidecar = !m_pic.spXMPPath().isEmpty();
        const bool refreshBefore = m_pic.needsInternalDataRefresh();   // the media file itself does not change
        xt.updateXmpLocationInSidecarFor(m_pic, source);
        m_pic.setNeedsInternalDataRefresh(refreshBefore);
        if (!xt.didChangeOnLastAction()) {
            return false;
        }
        if (!hadSidecar) {
            m_pic.addSidecarExtension(QStringLiteral("xmp"));
        }
        if (!m_pic.needsInternalDataRefresh()) {
            if (sourceLocation.newHAccuracy != MySinglePic::kNoAccuracy) {
                m_pic.record().setPicAttribute(QVariantMap{{kHPositioningError, sourceLocation.newHAccuracy}},
                                               Key::kGPSLocationXmp);
            } else if (zeroesAccuracyOnChange(m_pic)) {
                m_pic.record().removePicAttributeForKey(Key::kGPSLocationXmp);
            }
        }
        m_pic.fileRefresh().refreshRelevantSidecarInfos();
        cleanupAfterSavingLocationWithDataSource(*source);
        return true;
    };
    // A location command on the media file; its separate accuracy command follows a change when asked for.
    const auto runLocationType = [&](LocationType type) {
        didRunOnMediaFile = true;
        xt.updateLocationType(type, m_pic, source);
        return outcomeOf(xt);
    };
    const auto runAccuracyAfter = [&](LocationType type) {
        if (!xt.needsSeparateHaccRun()) {
            return true;
        }
        xt.setNeedsSeparateHaccRun(false);
        const Outcome accuracy = runLocationType(type);
        isFileChanged = isFileChanged || accuracy.changed;
        return !accuracy.failed;
    };
    // A change written by a location command; false when it, or its accuracy command, did not write.
    const auto finishLocationCommand = [&](LocationType type) {
        isFileChanged = true;
        const std::optional<LocationType> accuracyType = XtController::separateAccuracyAfter(type);
        if (accuracyType && !runAccuracyAfter(*accuracyType)) {
            return false;
        }
        cleanupAfterSavingLocationWithDataSource(*source);
        return true;
    };
    const bool hasGpsFields = m_pic.record().picAttributeForKey(Key::kGPSLocation).isValid();
    // True when the location was to go through ExifTool or into the sidecar and did not get there.
    const auto exifToolStageFails = [&]() {
        const bool sync = SaveContext::current(m_pic).userDefaults().boolForKey(kSyncXmpSetting);
        const bool adding = m_pic.location().willAddNewLocation();
        const bool toSidecar =
            hasSidecar || (adding && m_pic.isRaw() && SaveContext::current(m_pic).addRawLocationsOnlyInSidecars());
        if (!(hasSidecar || (m_pic.isMovie() ? adding : (!hasGpsFields || sync)))) {
            return false;   // written in place, and no XMP copy to keep in step
        }
        if (m_pic.isMovie() || hasSidecar) {
            return toSidecar && !writeSidecar();
        }
        if (!hasGpsFields && !adding) {
            // A location from the file's XMP: update whichever GPS tags the file has.
            LocationType type = sync ? LocationType::UpdateExisting : LocationType::UpdateExif;
            Outcome outcome = runLocationType(type);
            if (!sync && !outcome.changed) {
                type = LocationType::UpdateXmp;
                outcome = runLocationType(type);
            }
            if (!outcome.changed) {
                return !writeSidecar();
            }
            return !finishLocationCommand(type);
        }
        if (toSidecar) {
            return !writeSidecar();
        }
        const LocationType type = adding ? LocationType::AddGps : LocationType::UpdateXmp;
        const Outcome outcome = runLocationType(type);
        if (outcome.changed) {
            return !finishLocationCommand(type);
        }
        // Nothing written: a failed command, or no XMP copy of a location the file's fields now hold.
        return (outcome.failed || !hasGpsFields || !sync) && !writeSidecar();
    };
    if (isAllowed && !isStepFailed) {
        isStepFailed = exifToolStageFails();
    }

    // 6. The additions that ExifTool makes in the same pass.
    bool isTagAdditionFailed = false;
    if (isAllowed && !isStepFailed) {
        if (m_pic.changeStates().shouldAddExifDateTimeTags()) {
            didRunOnMediaFile = true;
            xt.completeFullExifDateTagsFor(m_pic);
            if (xt.didChangeOnLastAction()) {
                isFileChanged = true;
                m_pic.newDates().removeExifDateTimeAddition();
                m_pic.changeStates().setDidAddExifDateTimeTags(true);
            } else {
                isTagAdditionFailed = true;
            }
        }
        if (!isTagAdditionFailed && m_pic.xmpWriting().needsXmpSaveSupport()) {
            didRunOnMediaFile = true;
            xt.extendShortXmpDateTagsFor(m_pic);
            isFileChanged = isFileChanged || xt.didChangeOnLastAction();
            isTagAdditionFailed = !xt.didChangeOnLastAction();
        }
        if (!isTagAdditionFailed && m_pic.spXMPPath().isEmpty() && altitudeToAdd) {
            didRunOnMediaFile = true;
            xt.extendExifLocationFor(m_pic);
            isFileChanged = isFileChanged || xt.didChangeOnLastAction();
            isStepFailed = !xt.didChangeOnLastAction();
        }
    }

    // 7. The file keeps the dates it was verified with. A file this step was not allowed to write into was not
    // touched, and putting the recorded dates back on it would hide an outside change from the next verification.
    if (isAllowed) {
        m_pic.fileRefresh().resetFinderDates();
    }

    // 8. The records follow what ExifTool wrote.
    if (m_pic.needsInternalDataRefresh() || didRunOnMediaFile) {
        if (didRunSidecar && sourceLocation.newHAccuracy != MySinglePic::kNoAccuracy) {
            m_pic.record().setPicAttribute(QVariantMap{{kHPositioningError, sourceLocation.newHAccuracy}},
                                           Key::kGPSLocationXmp);
        } else if (zeroesAccuracyOnChange(m_pic)) {
            m_pic.record().removePicAttributeForKey(Key::kGPSLocationXmp);
        }
        m_pic.fileRefresh().refreshInternalData();
        m_pic.setNeedsInternalDataRefresh(true);
        SaveUndoRecords::tellJournalAfterRewrite(m_pic);
    }

    // 9. A change that was not written stays pending (its Old values were kept) with the location error.
    const bool succeeded = isAllowed && !isStepFailed && !isTagAdditionFailed;
    if (!succeeded && isAllowed && !writes.hasFailed()) {
        m_pic.fileRefresh().invalidPicErrorID(SaveErrorId::CannotWrite, true);   // an ExifTool command did not write
    }
    if (!succeeded) {
        uint64_t errors = m_pic.changeStates().saveErrorType();
        if (!isAllowed || isStepFailed) {
            errors |= SaveError::kLocation;
        }
        if (isTagAdditionFailed) {
            errors |= SaveError::kTagAddition;
        }
        m_pic.changeStates().setSaveErrorType(errors);
    }
    return succeeded;
}
