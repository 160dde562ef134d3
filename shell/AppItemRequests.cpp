// What media items and folders ask of the application: items leaving the views, the location filters, the
// time-zone steps of a folder, the information view, and the services items work with.
#include "shell/AppController.h"
#include "shell/grid/GridPlace.h"

#include "datetime/DateViews.h"
#include "datetime/TimeZoneSheetModel.h"
#include "folders/MySingleFolder.h"
#include "folders/import/ImportBookkeeping.h"
#include "map/MapOverlays.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemDates.h"
#include "media/thumbs/ThumbsController.h"
#include "media/writing/ExifToolDriver.h"
#include "platform/ArchivedPropertyTree.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/UserDefaults.h"
#include "saving/StaticAlerts.h"
#include "shell/datetime/AppDateEngines.h"
#include "shell/grid/VQSController.h"
#include "shell/grid/VQSView.h"
#include "shell/info/MyPicInfoController.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/window/HubModeQueries.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include <QtCore/QLoggingCategory>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(lcItemRequests, "horavane.shell.items")

}   // namespace

platform::UserDefaults& AppController::userDefaults() const { return platform::UserDefaults::standard(); }

ThumbsController& AppController::thumbsController() const {
    std::call_once(m_thumbsMade, [this] {
        m_thumbsController = std::make_unique<ThumbsController>(const_cast<AppController&>(*this));
    });
    return *m_thumbsController;
}

// --- An item leaving the views ---------------------------------------------------------------------------------------

void AppController::removePicFromGrids(MySinglePic& pic) {
    if (!m_grids) {
        return;
    }
    for (VQSController* grid : {m_grids->main(), m_grids->second()}) {
        if (grid) {
            grid->removePicFromGrids(&pic);
        }
    }
}

void AppController::removePicFromSubTLs(MySinglePic& pic) { m_timelinesController->removePicFromSubTLs(pic); }

void AppController::removePicLayers(MySinglePic& pic) {
    if (m_stripsPlace) {
        for (MyTimelineView* strip : timelineStrips()) {
            strip->removePicLayers(pic);
        }
    }
    if (m_grids) {
        for (VQSController* grid : {m_grids->main(), m_grids->second()}) {
            if (VQSView* view = grid ? grid->theView() : nullptr) {
                view->removePicLayers(pic);
            }
        }
    }
}

void AppController::removePicFromStaticAlerts(const MySinglePic& pic) {
    m_staticAlerts->removePicFromStaticAlerts(pic);
}

void AppController::removePicFromRandomSource(MySinglePic& pic) {
    const std::optional<std::vector<MySinglePic*>>& random = m_timelinesController->source_full_random();
    if (!random || std::find(random->begin(), random->end(), &pic) == random->end()) {
        return;
    }
    std::vector<MySinglePic*> rest = *random;
    std::erase(rest, &pic);
    if (rest.empty()) {
        m_timelinesController->clearRandomSource();
    } else {
        m_timelinesController->setRandomSource(std::move(rest));
    }
}

void AppController::multiSelectionRemove(MySinglePic& pic) {
    for (MyTimeline* timeline : m_timelinesController->visibleTimelines()) {
        m_timelinesController->multiSelectionRemove(&pic, *timeline, true);
    }
}

// --- Locations and dates -----------------------------------------------------------------------------------------------

bool AppController::shouldShowLocationIcons() const {
    return userDefaults().boolForKey(QStringLiteral("shouldShowLocationIcons"));
}

void AppController::setHadLocationChange(bool changed) {
    runOnceOnMainThread(m_hadLocationChange, changed, [] {
        platform::NotificationCenter::main().post(notifications::kFilterRelevantChangeWasMade,
                                                  {{QStringLiteral("object"), QStringLiteral("filter_miscState_1")}});
    });
}

void AppController::requestTrackLocationRefresh(MySinglePic& pic) {
    mediaItem::dates(pic).requestTrackLocationRefresh();
}

void AppController::validateDSTAmbiguityAtExportForBundle(MySinglePic& pic) {
    mediaItem::dates(pic).validateDSTAmbiguityAtExportForBundle();
}

void AppController::undoRedoFullSettings(MediaFolder& folder, const ZoneProvider& record) {
    auto* single = singleFolderOf(&folder);
    if (!single) {
        return;   // zone maps are recorded for single folders only
    }
    TimeZoneSheetModel::undoRedoFullSettings(m_dateEngines->host(), *single, record);
    m_staticAlerts->validateStaticAlertsForFolder(*single);
    m_staticAlerts->validateAlerts();
}

double AppController::showAccuracyThreshold() const { return mapoverlays::kShowAccuracyThreshold; }

// Cameras and lenses of one model are always told apart by their serial numbers.
bool AppController::shouldDiffCamerasBySerialNumber() const { return true; }

bool AppController::shouldDiffLensesBySerialNumber() const { return true; }

// --- Views and modes -------------------------------------------------------------------------------------------------

bool AppController::isGridShowingSelection() const { return HubModeQueries::isVqsSelectionModeVisible(previewState()); }

bool AppController::isReImporting() const { return m_importBookkeeping && m_importBookkeeping->isReImporting(); }

QVariantList AppController::specValues() const {
    const std::optional<QVariant> tree = platform::ArchivedPropertyTree::valueFromArchive(
        userDefaults().value(QStringLiteral("specValues_7")).toByteArray());
    return tree ? tree->toList() : QVariantList();
}

void AppController::updateBivInfosIfVisibleFromPic(uint32_t sessionUniqueId) {
    MyPicInfoController* info = existingPicInfoController();
    MySinglePic* shown = info ? info->shownPic() : nullptr;
    if (shown && mediaItem::sessionUniqueId(*shown) == sessionUniqueId) {
        info->pivUpdateSelectionForcingUpdate(true, shown);
    }
}

// --- Saves outside every run -------------------------------------------------------------------------------------------

void AppController::addErrorID(int64_t errorId, MySinglePic& pic) {
    qCWarning(lcItemRequests).noquote() << "error" << errorId << "for" << mediaItem::spPath(pic)
                                        << "outside a save run";
}
