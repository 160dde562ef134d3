// The date model of a media item: its new main date, its own shift with undo, the sort and live dates, the
// earlier alternative of an ambiguous local time, the undoable track link and the date-order bits.

#include "media/item/ItemDates.h"

#include "media/item/MySinglePic.h"
#include "media/item/ItemIntake.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemZones.h"

#include "media/AppHub.h"
#include "media/MediaFolder.h"
#include "platform/TimeZone.h"
#include "platform/UndoManager.h"

#include <QtCore/QSet>

#include <cmath>

namespace {

using platform::OptionalDate;

// An ambiguous local time occurs twice, one daylight-saving step apart; the alternative is the earlier instant. A
// date whose wall-clock time no longer repeats in the zone (the zone changed since) moves by the usual hour.
constexpr double kUsualDstStep = 3600.0;

// RAW+JPEG harmonisation: the dependent takes the master's date once the two are further apart than this.
constexpr double kHarmonizeBeyondLoose = 300.0;   // folder option 1
constexpr double kHarmonizeBeyondStrict = 1.0;   // folder option 2

OptionalDate shifted(OptionalDate date, double seconds) {
    return date && seconds != 0.0 ? OptionalDate(date->addingTimeInterval(seconds)) : date;
}

bool isEarlier(OptionalDate a, OptionalDate b) { return a && b && *a < *b; }

// The group master when the item is a dependent, else the item: undo steps of a group live on the master.
MySinglePic& undoTargetOf(MySinglePic& pic) {
    MySinglePic* master = pic.isBundleDependentImage() ? pic.bundleMasterImage() : nullptr;
    return master ? *master : pic;
}

bool isInUndoOrRedo(const platform::UndoManager* undo) { return undo && (undo->isUndoing() || undo->isRedoing()); }

// The date moved to the other instant of its wall-clock time in the zone: back to the alternative, or forward to the
// instant a reader takes.
OptionalDate otherInstantOfRepeatedTime(OptionalDate date, bool back, const platform::TimeZone& zone) {
    if (!date || date->isDistantPast() || !std::isfinite(date->secondsSince1970())) {
        return shifted(date, back ? -kUsualDstStep : kUsualDstStep);
    }
    const double interval = ItemZones::repeatedLocalTimeInterval(*date, zone);
    const double step = interval > 0.0 ? interval : kUsualDstStep;
    return shifted(date, back ? -step : step);
}

// Moves the OLD dates of the kinds in dstAmbiguityAtImportState and takes the item date (and the GPS instant) from
// them again.
template <typename Move>
void moveAmbiguousDates(MySinglePic& pic, Move&& move) {
    const DateKinds ambiguous = pic.zones().dstAmbiguityAtImportState();
    if (ambiguous.has(DateKind::Original)) {
        pic.dates().setExifDateTimeOriginalOLD(move(pic.dates().exifDateTimeOriginalOLD()));
    }
    if (ambiguous.has(DateKind::Digitized)) {
        pic.dates().setExifDateTimeDigitizedOLD(move(pic.dates().exifDateTimeDigitizedOLD()));
    }
    if (ambiguous.has(DateKind::Modify)) {
        pic.dates().setTiffDateTimeOLD(move(pic.dates().tiffDateTimeOLD()));
    }
    OptionalDate itemDate = pic.dates().exifDateTimeOriginalOLD();
    if (!itemDate) {
        itemDate = pic.dates().exifDateTimeDigitizedOLD();
    }
    if (!itemDate) {
        itemDate = pic.dates().tiffDateTimeOLD();
    }
    pic.dates().setSpDateTimeOriginal(itemDate);
    if (pic.dates().spGpsUTCDate()) {
        pic.intake().updateGpsDateWithCreationDate(itemDate);
    }
}

void moveAmbiguousDatesToOtherInstant(MySinglePic& pic, bool back, const platform::TimeZone& zone) {
    moveAmbiguousDates(pic, [back, &zone](OptionalDate date) { return otherInstantOfRepeatedTime(date, back, zone); });
}

// Within an undo or redo step of an ambiguity choice: the group master it is recorded on, made the last affected
// object; null otherwise.
MySinglePic* undoRedoTargetOf(MySinglePic& pic, const platform::UndoManager* undo) {
    if (!isInUndoOrRedo(undo)) {
        return nullptr;
    }
    MySinglePic& target = undoTargetOf(pic);
    pic.appHub().setUndoRedoLastAffectedObject(&target);
    return &target;
}

// The reason of an undoable choice: applied when it differs, and then, within an undo or redo step, the group's
// date differences validated again on its master. Answers the reason it replaced.
int64_t applyAmbiguityReason(MySinglePic& pic, int64_t reason, MySinglePic* undoTarget) {
    const int64_t old = pic.zones().usesAltTimeAtAmbiguityReason();
    if (old != reason) {
        pic.dates().changeAmbiguityCorrectionStateTo(reason);
        if (undoTarget) {
            undoTarget->zones().validateDateDifferences();
        }
    }
    return old;
}

}   // namespace

// --- New main date ----------------------------------------------------------------------------------------

OptionalDate ItemDates::singlePicModeDate() const {
    const double own = singlePicModification();
    if (own == 0.0) {
        return std::nullopt;
    }
    return shifted(spDateTimeOriginal(), own);
}

OptionalDate ItemDates::spDateTimeModified() const {
    if (const MySinglePic* master = m_pic.bundleMasterImage();
        master && !m_pic.isMovie() && master->dates().isGroupHarmonized()) {
        return master->dates().spDateTimeModified();
    }
    const OptionalDate original = spDateTimeOriginal();
    if (m_pic.isMetadataIgnored()) {
        return original;
    }
    const MediaFolder* folder = m_pic.spSingleRealFolder();
    if (!folder || folder->sfEditMode() != EditMode::SingleItem) {
        return shifted(original, folder ? folder->sfDateModificationsTimeInterval() : 0.0);
    }
    const OptionalDate own = singlePicModeDate();
    return own ? own : original;
}

bool ItemDates::isGroupHarmonized() const {
    const MySinglePic* dependent = m_pic.bundleDependentImage();
    MediaFolder* folder = m_pic.spSingleRealFolder();
    if (!dependent || dependent->isMovie() || !folder) {
        return false;
    }
    const RawJpgHarmonizing harmonizing = folder->rawJpgHarmonizing();
    const OptionalDate own = spDateTimeOriginal();
    const OptionalDate partner = dependent->dates().spDateTimeOriginal();
    if (!rawJpgHarmonizing::isOn(harmonizing) || !own || !partner) {
        return false;
    }
    const double apart = std::fabs(own->timeIntervalSince(*partner));
    switch (harmonizing) {
    case RawJpgHarmonizing::BeyondLoose:
        return apart > kHarmonizeBeyondLoose;
    case RawJpgHarmonizing::BeyondStrict:
        return apart > kHarmonizeBeyondStrict;
    case RawJpgHarmonizing::Off:
        break;
    }
    return false;
}

const MySinglePic& ItemDates::sortPic() const {
    const MySinglePic* dependent = m_pic.bundleDependentImage();
    MediaFolder* folder = m_pic.spSingleRealFolder();
    if (dependent && dependent->isMovie() && folder && folder->sortFolderLPsByMov()) {
        return *dependent;
    }
    return m_pic;
}

OptionalDate ItemDates::spDateTimeOriginal_sort() const { return sortPic().dates().spDateTimeOriginal(); }

OptionalDate ItemDates::spDateTimeModified_sort() const { return sortPic().dates().spDateTimeModified(); }

// --- Own shift --------------------------------------------------------------------------------------------

void ItemDates::updateSinglePicModificationBy(double seconds) {
    if (seconds == 0.0 || m_pic.isMetadataIgnored()) {
        return;
    }
    MediaFolder* folder = m_pic.spSingleRealFolder();
    const double old = singlePicModification();
    const double now = old + seconds;
    setSinglePicModification(now);
    if (MySinglePic* dependent = m_pic.bundleDependentImage()) {
        dependent->dates().setSinglePicModification(now);   // the group moves as one: the master's value, not its own
    }

    requestTrackLocationRefresh();
    m_pic.appHub().markForPicsDateTimeRefresh({&m_pic});
    validateDSTAmbiguityAtExportForBundle();

    if (!folder) {
        return;
    }
    if (now == 0.0 && old != 0.0) {
        folder->removeSinglePicModeImage(m_pic);
    } else if (now != 0.0 && old == 0.0) {
        folder->addSinglePicModeImage(m_pic);
    }
}

void ItemDates::undoRedoUpdateSinglePicModeDate(double seconds, bool isSelection, int64_t mirrorFirstRespState) {
    MySinglePic& target = undoTargetOf(m_pic);
    target.dates().updateSinglePicModificationBy(seconds);

    AppHub& hub = m_pic.appHub();
    hub.setUndoRedoLastAffectedObject(&target);
    hub.undoRedoAddImageToMultiSelection(&target);
    if (isSelection) {
        hub.setUndoRedoSelection(&target);
    }
    hub.setUndoRedoFirstRespState(mirrorFirstRespState);
    if (platform::UndoManager* undo = hub.uManager()) {
        undo->registerUndo(&target, [pic = &target, seconds, isSelection, mirrorFirstRespState] {
            pic->dates().undoRedoUpdateSinglePicModeDate(-seconds, isSelection, mirrorFirstRespState);
        });
    }
}

void ItemDates::requestTrackLocationRefresh() {
    AppHub& hub = m_pic.appHub();
    if (m_pic.isLinkedToFolderTracks() && !hub.isRestoreInProgress()) {
        hub.refreshPositionForPic(m_pic);
    }
}

// --- Daylight saving at the new date ----------------------------------------------------------------------

void ItemDates::validateDSTAmbiguityAtExportForBundle() {
    const platform::TimeZone zone = m_pic.targetTimeZone();
    setDSTAmbiguityAtExportForDateSourceTo(
        m_pic.zones().hasDSTAmbiguityAtExportDatesourceUsingTARGETZone(zone, std::nullopt));
    if (MySinglePic* dependent = m_pic.bundleDependentImage()) {
        dependent->dates().setDSTAmbiguityAtExportForDateSourceTo(
            dependent->zones().hasDSTAmbiguityAtExportDatesourceUsingTARGETZone(zone, std::nullopt));
    }
}

void ItemDates::setDSTAmbiguityAtExportForDateSourceTo(bool ambiguous) {
    if (!ambiguous) {
        m_pic.zones().setDstAmbiguityAtExportState({});
        return;
    }
    switch (m_pic.spType()) {
    case DateSource::ExifOriginal:
    case DateSource::AviDate:
    case DateSource::MovieHeaderCreation:
        m_pic.zones().setDstAmbiguityAtExportState(DateKind::Original);
        break;
    case DateSource::ExifDigitized:
        m_pic.zones().setDstAmbiguityAtExportState(DateKind::Digitized);
        break;
    default:
        m_pic.zones().setDstAmbiguityAtExportState(DateKind::Modify);
        break;
    }
}

// --- Live dates -------------------------------------------------------------------------------------------

OptionalDate ItemDates::tempTimeDuringLiveModCompleted() const {
    if (const DateInfo live = tempTimeDuringLiveMod(); live && *live) {
        return *live;
    }
    return spDateTimeModified_sort();
}

OptionalDate ItemDates::tempTimeDuringLiveModSave() const {
    const DateInfo live = tempTimeDuringLiveMod();
    return live ? *live : std::nullopt;   // the null marker holds an empty date
}

void ItemDates::cacheCurrentModDate() {
    const OptionalDate current = spDateTimeModified_sort();
    setTempTimeDuringLiveMod(current ? DateInfo(current) : DateInfo());   // no date leaves the live date unset
    setTempMoveDateByDuringLiveMod(0.0);
}

void ItemDates::clearModDateCache() {
    setTempTimeDuringLiveMod(std::nullopt);
    setTempMoveDateByDuringLiveMod(0.0);
}

// --- Ambiguity correction ---------------------------------------------------------------------------------

void ItemDates::changeAmbiguityCorrectionStateTo(int64_t reason) {
    const bool wasUsingAlternative = m_pic.zones().usesAltTimeAtAmbiguityReason() != 0;
    m_pic.zones().setUsesAltTimeAtAmbiguityReason(reason);
    // Only a change between the read instant and the alternative moves the dates: a second reason for the
    // alternative, or a repeated standard choice, must not move them another step.
    if (wasUsingAlternative != (reason != 0)) {
        moveAmbiguousDatesToOtherInstant(m_pic, reason != 0, m_pic.sourceTimeZone());
    }
}

void ItemDates::reapplyAmbiguityCorrection(const std::optional<platform::TimeZone>& zone) {
    if (m_pic.zones().usesAltTimeAtAmbiguityReason() != 0) {
        moveAmbiguousDatesToOtherInstant(m_pic, true, zone ? *zone : m_pic.sourceTimeZone());
    }
}

void ItemDates::correctAmbiguousDatesBy(double seconds) {
    moveAmbiguousDates(m_pic, [seconds](OptionalDate date) { return shifted(date, seconds); });
}

void ItemDates::changeAmbiguityCorrectionStateTo(int64_t reason, bool isSelection) {
    AppHub& hub = m_pic.appHub();
    platform::UndoManager* undo = hub.uManager();
    // Outside undo and redo there is no target: the caller validates the date differences itself.
    MySinglePic* target = undoRedoTargetOf(m_pic, undo);
    if (target) {
        if (isSelection) {
            hub.setUndoRedoSelection(target);
        }
        hub.undoRedoAddImageToMultiSelection(target);
    }
    const int64_t old = applyAmbiguityReason(m_pic, reason, target);
    if (undo) {
        undo->registerUndo(&m_pic, [this, old, isSelection] { changeAmbiguityCorrectionStateTo(old, isSelection); });
    }
}

void ItemDates::changeAmbiguityCorrectionStateFromTZCTo(int64_t reason) {
    platform::UndoManager* undo = m_pic.appHub().uManager();
    MySinglePic* target = undoRedoTargetOf(m_pic, undo);
    if (target) {
        m_pic.appHub().setPreventSelectionChangeAfterUndoRedo(true);
    }
    const int64_t old = applyAmbiguityReason(m_pic, reason, target);
    if (undo) {
        undo->registerUndo(&m_pic, [this, old] { changeAmbiguityCorrectionStateFromTZCTo(old); });
    }
}

// --- Track linking ----------------------------------------------------------------------------------------

namespace {

// What undo and redo of a track-state change restore: the tracks list knows the change is not the user's, and
// the item (with the items moved along) is selected again.
void noteTrackStateUndoRedo(MySinglePic& pic, bool isSelection, const std::optional<QSet<MySinglePic*>>& multi) {
    AppHub& hub = pic.appHub();
    if (!isInUndoOrRedo(hub.uManager())) {
        return;
    }
    hub.setTracksListIsInUndoRedo(true);
    hub.setUndoRedoLastAffectedObject(&pic);
    hub.undoRedoAddImageToMultiSelection(&pic);
    hub.undoRedoAddMultiFromHashTable(multi);
    if (isSelection) {
        hub.setUndoRedoSelection(&pic);
    }
}

}   // namespace

void ItemDates::changeTrackStateLinkIsSelection(bool isSelection, const std::optional<QSet<MySinglePic*>>& multi) {
    noteTrackStateUndoRedo(m_pic, isSelection, multi);
    m_pic.setIsTrackLinkingPrevented(false);
    m_pic.setLinkedToFolderTracksType(TrackLink::Linked);
    AppHub& hub = m_pic.appHub();
    hub.refreshPositionForPic(m_pic);
    m_pic.location().clearTypeIconCaches();
    if (platform::UndoManager* undo = hub.uManager()) {
        undo->registerUndo(&m_pic,
                           [this, isSelection, multi] { changeTrackStateUnlinkIsSelection(isSelection, multi); });
    }
}

void ItemDates::changeTrackStateUnlinkIsSelection(bool isSelection, const std::optional<QSet<MySinglePic*>>& multi) {
    noteTrackStateUndoRedo(m_pic, isSelection, multi);
    m_pic.setIsTrackLinkingPrevented(true);
    AppHub& hub = m_pic.appHub();
    if (trackLink::isHeld(m_pic.linkedToFolderTracksType())) {
        m_pic.setLinkedToFolderTracksType(TrackLink::Unlinked);
        if (const QString trackKey = m_pic.locAddedByTrackKey(); !trackKey.isNull()) {
            m_pic.location().restoreLocationAfterTrackLinking();
            hub.removedTrackFromUsageSilent(trackKey);
            m_pic.setLocAddedByTrackKey(QString());
        }
        m_pic.location().clearTypeIconCaches();
    }
    if (platform::UndoManager* undo = hub.uManager()) {
        undo->registerUndo(&m_pic, [this, isSelection, multi] { changeTrackStateLinkIsSelection(isSelection, multi); });
    }
}

// --- Date order -------------------------------------------------------------------------------------------

void ItemDates::validateMetaNormalization() {
    const OptionalDate original = exifDateTimeOriginalOLD();
    const OptionalDate digitized = exifDateTimeDigitizedOLD();
    const OptionalDate modified = tiffDateTimeOLD();
    // Each date follows the one before it: digitized after original, modify after digitized (or original).
    bool outOfOrder = false;
    if (isEarlier(digitized, original)) {
        outOfOrder = true;
    } else if (digitized) {
        outOfOrder = isEarlier(modified, digitized);
    } else {
        outOfOrder = isEarlier(modified, original);
    }
    if (outOfOrder) {
        m_pic.changeStates().setNormalizationType(m_pic.changeStates().normalizationType() |
                                                  MySinglePic::Normalization::kMetadataDateEarlier);
    }
}

void ItemDates::validateFilesystemNormalization() {
    if ((m_pic.changeStates().normalizationType() & MySinglePic::Normalization::kFileModificationBeforeCreation) != 0) {
        m_pic.changeStates().setNormalizationType(m_pic.changeStates().normalizationType() &
                                                  ~MySinglePic::Normalization::kFileModificationBeforeCreation);
    }
}

bool ItemDates::needsNormalization() const {
    constexpr uint64_t kAny =
        MySinglePic::Normalization::kMetadataDateEarlier | MySinglePic::Normalization::kFileModificationBeforeCreation;
    return (m_pic.changeStates().normalizationType() & kAny) != 0;
}

bool ItemDates::needsBundleNormalization() const {
    const MySinglePic* dependent = m_pic.bundleDependentImage();
    return needsNormalization() || (dependent && dependent->dates().needsNormalization());
}
