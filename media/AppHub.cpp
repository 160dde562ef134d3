#include "media/AppHub.h"

#include "media/writing/ExifToolDriver.h"
#include "media/item/MySinglePic.h"
#include "media/thumbs/ThumbsController.h"
#include "platform/UserDefaults.h"

AppHub::AppHub() : m_xtController(std::make_unique<XtController>()) {}

AppHub::~AppHub() = default;

MediaFolder* AppHub::selectedFolder() const { return nullptr; }

QString AppHub::activeSearchStringImages() const { return {}; }

void AppHub::markForUnsavedStateRefresh() {}

QVariantList AppHub::specValues() const { return {}; }

platform::UserDefaults& AppHub::userDefaults() const { return platform::UserDefaults::standard(); }

bool AppHub::isRestoreInProgress() const { return false; }

bool AppHub::isReImporting() const { return false; }

bool AppHub::sortLPsByMov() const { return userDefaults().boolForKey(QStringLiteral("sortLPsByMov")); }

int64_t AppHub::folderColorsCount() const {
    // The registered "folderColors_7" palette holds eight colours.
    constexpr int64_t kRegisteredPaletteSize = 8;
    return userDefaults().boolForKey(QStringLiteral("useMonoFolderColors")) ? 1 : kRegisteredPaletteSize;
}

platform::UndoManager* AppHub::uManager() const { return nullptr; }

MediaFolder* AppHub::locationActiveFolder() const { return nullptr; }

void AppHub::requestTrackLocationRefresh(MySinglePic& pic) { pic.requestTrackLocationRefresh(); }

void AppHub::validateDSTAmbiguityAtExportForBundle(MySinglePic& pic) { pic.validateDSTAmbiguityAtExportForBundle(); }

void AppHub::markForPicsDateTimeRefresh(const std::vector<MySinglePic*>&) {}

void AppHub::undoRedoFullSettings(MediaFolder&, const ZoneProvider&) {}

bool AppHub::isAnyPrevOpening() const { return false; }

bool AppHub::isGridShowingSelection() const { return false; }

void AppHub::setUndoRedoLastAffectedObject(MediaFolder*) {}

void AppHub::setUndoRedoSelection(MySinglePic*) {}

void AppHub::setUndoRedoFirstRespState(int64_t) {}

void AppHub::setUndoRedoLastAffectedObject(MySinglePic*) {}

void AppHub::undoRedoAddImageToMultiSelection(MySinglePic*) {}

void AppHub::undoRedoAddMultiFromHashTable(const std::optional<QSet<MySinglePic*>>&) {}

void AppHub::setPreventSelectionChangeAfterUndoRedo(bool) {}

void AppHub::refreshPositionForPic(MySinglePic&) {}

void AppHub::removedTrackFromUsageSilent(const QString&) {}

void AppHub::setTracksListIsInUndoRedo(bool) {}

bool AppHub::shouldShowLocationIcons() const {
    return userDefaults().boolForKey(QStringLiteral("shouldShowLocationIcons"));
}

void AppHub::setMarkersNeedUpdate(bool) {}

void AppHub::copyMarkerFrom(MySinglePic& from, MySinglePic& to) {
    const int64_t marker = from.marker();
    if (marker < 1 || marker > 5) {
        return;
    }
    from.setMarker(0);
    to.setMarker(marker);
    setMarkersNeedUpdate(true);
}

void AppHub::removePicFromGrids(MySinglePic&) {}

void AppHub::removePicFromSubTLs(MySinglePic&) {}

void AppHub::removePicLayers(MySinglePic&) {}

void AppHub::removePicFromRandomSource(MySinglePic&) {}

void AppHub::multiSelectionRemove(MySinglePic&) {}

void AppHub::clearMarkersFromImage(MySinglePic&) {}

void AppHub::removePicFromStaticAlerts(MySinglePic&) {}

void AppHub::removedTrackFromUsage(const QString&) {}

void AppHub::removeFixedValuesFor(const std::vector<MySinglePic*>&, bool) {}

void AppHub::setHadLocationChange(bool) {}

void AppHub::setDidUndoRedoMapAction(bool) {}

bool AppHub::addRawLocationsOnlyInSidecars() const { return SaveContext::addRawLocationsOnlyInSidecars(); }

double AppHub::timeCorrectionForTrackKey(const QString&) const { return 0.0; }

double AppHub::showAccuracyThreshold() const {
    constexpr double kShowAccuracyThreshold = 20.0;
    return kShowAccuracyThreshold;
}

bool AppHub::shouldDiffCamerasBySerialNumber() const { return true; }

bool AppHub::shouldDiffLensesBySerialNumber() const { return true; }

void AppHub::addErrorID(int64_t, MySinglePic&) {}

XtController& AppHub::xtController() const { return *m_xtController; }

ThumbsController& AppHub::thumbsController() const {
    std::call_once(m_thumbsMade,
                   [this] { m_thumbsController = std::make_unique<ThumbsController>(const_cast<AppHub&>(*this)); });
    return *m_thumbsController;
}

std::optional<GPXPointInfos> AppHub::infosForPic(const MySinglePic&) const { return std::nullopt; }

void AppHub::setDidUndoRedoAddExiDateTimeTags(bool) {}

void AppHub::updateBivInfosIfVisibleFromPic(uint32_t) {}

double AppHub::mainWindowBackingScaleFactor() const { return 1.0; }
