// The application controller's GPS tracks: the tracks list's model (tracks/LOTController.h), its import of dropped and
// found GPX files, and the hub's track questions it answers.
#include "media/item/ItemParts.h"
#include "shell/AppController.h"
#include "shell/AppHostAdapters.h"
#include "shell/window/status/StatusTexts.h"

#include "folders/import/ImportBookkeeping.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "platform/FileNames.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "shell/map/MapPlaceController.h"
#include "shell/lists/SelectionListPlace.h"
#include "shell/lists/SelectionListTableView.h"
#include "shell/map/MyLocationController.h"
#include "shell/sidebar/MySidebarController.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/tracks/ThumbDragTrackPlacement.h"
#include "shell/tracks/TracksListController.h"
#include "shell/tracks/TracksUndoRestoring.h"
#include "shell/window/navigation/MainNavigation.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/navigation/MainSplitController.h"
#include "shell/window/MainWindowController.h"
#include "media/thumbs/ThumbsController.h"
#include "tracks/LOTController.h"

#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtWidgets/QTreeView>

void AppController::setUpTracks() {
    LOTController::Peers peers;
    peers.openFolders = [this] {
        return m_dataSource ? m_dataSource->droppedFolders() : std::vector<MySingleFolder*>();
    };
    peers.isImporting = [this] { return m_importBookkeeping && m_importBookkeeping->isImporting(); };
    peers.addedNewLocations = [this] { addedNewLocations(); };
    // The status bar's background indicator turns while tracks are read.
    peers.startSpinner = [this] { thumbsController().startSpinner(); };
    peers.endSpinner = [this] { thumbsController().endSpinner(); };
    // New tracks show on the map, and with it in the sidebar's tracks tab, unless a full-screen view is in front.
    peers.openMap = [this] {
        if (!isFspOrVqsFspInFront()) {
            openMapForImport();
        }
    };
    // The map greys the pins the edit leaves out.
    peers.trackTimeEditChanged = [this] {
        if (MapPlaceController* map = mapPlace()) {
            map->locationController().didChangeTrackTimeEdit();
        }
    };
    peers.refreshUI = [this] {
        if (m_tracksList) {
            m_tracksList->refreshUI();
        }
    };
    peers.removedTrack = [this](const QString& key) {
        if (m_tracksList) {
            m_tracksList->removedTrack(key);
        }
    };
    // A long file shows how far its reading got in the status bar; the bar's own text comes back at the end.
    peers.showImportProgress = [this](const std::optional<LOTController::ImportProgress>& progress) {
        if (!progress) {
            m_statusTexts->refreshStatusBar();
            return;
        }
        const int64_t percent = progress->fileSize > 0 ? progress->bytesRead * 100 / progress->fileSize : 0;
        m_statusTexts->setStatusTextString(platform::localized(QStringLiteral("trackImport_progress"))
                                               .arg(progress->fileIndex)
                                               .arg(progress->fileCount)
                                               .arg(percent)
                                               .arg(QLocale().toString(qlonglong(progress->trackCount))));
    };
    // Points without a valid position are never placed; the user hears which files had them.
    peers.reportDroppedPoints = [this](const std::vector<std::pair<QString, int64_t>>& files) {
        QStringList lines;
        for (const auto& [path, count] : files) {
            const QString name = platform::displayFileName(QFileInfo(path).fileName());
            lines.append(count == 1
                             ? platform::localized(QStringLiteral("trackImport_droppedPoints_file_single")).arg(name)
                             : platform::localized(QStringLiteral("trackImport_droppedPoints_file"))
                                   .arg(name)
                                   .arg(QLocale().toString(qlonglong(count))));
        }
        showAlert(QStringLiteral("trackImport_droppedPoints"), {}, lines.join(QLatin1Char('\n')));
    };
    m_lotController = std::make_unique<LOTController>(m_undoManager.get(), std::move(peers));
    m_thumbDragTracks = std::make_unique<ThumbDragTrackPlacement>(*m_lotController, *m_timelinesController);
}

void AppController::addedNewLocations() {
    // The folders count their moved locations anew: the save commands follow them.
    if (m_dataSource) {
        for (MySingleFolder* folder : m_dataSource->droppedFolders()) {
            folder->updateFolderValuesOnPicMove();
        }
    }
    markForUnsavedStateRefresh();
    // The map's pins take their items' new positions (a track placed them, or moved them by a new correction).
    if (m_mapPlace) {
        m_mapPlace->locationController().refreshFolderWithoutExceptionsCached();
    }
    for (MyTimelineView* strip : timelineStrips()) {
        strip->redrawAll();
    }
    m_statusTexts->refreshStatusBar();
    revalidateMenus();
    // The map's pins follow the items the tracks placed anew; its camera stays.
    if (m_mapPlace) {
        m_mapPlace->refresh();
    }
}

struct AppController::AppTracksUndoHost : TracksUndoRestoring::Host {
    explicit AppTracksUndoHost(AppController& app) : m_app(app) {}
    LOTController* lotController() const override { return m_app.m_lotController.get(); }
    void refreshTracksList() override {
        if (m_app.m_tracksList) {
            m_app.m_tracksList->refreshUI();
        }
    }
    void selectTracks(const QStringList& sortedKeys) override {
        if (m_app.m_tracksList) {
            m_app.m_tracksList->selectTracksWithKeys(sortedKeys);
        }
    }
    void showMapForTracks() override { m_app.openMapForTracksUndoRedo(); }
    void refreshLocations() override { m_app.addedNewLocations(); }

private:
    AppController& m_app;
};

void AppController::setUpTracksUndo() {
    m_tracksUndoHost = std::make_shared<AppTracksUndoHost>(*this);
    m_tracksUndo = std::make_unique<TracksUndoRestoring>(*m_tracksUndoHost);
}

void AppController::openMapForTracksUndoRedo() {
    if (!m_mainWindowController) {
        return;
    }
    if (!isMapShown()) {
        MainNavigator& navigator = m_mainWindowController->navigator();
        const auto* list = findChild<SelectionListPlace*>(QString(), Qt::FindDirectChildrenOnly);
        if (previewState().splitType == SplitType::None && !HubModeQueries::isVqsSelectionModeVisible(previewState())) {
            if (list && list->isListVisible()) {
                navigator.toggleSplits(7);
            } else {
                navigator.toggleMainNavi(MainNavigation::kMap, MainNavigator::Source::Control);
            }
        } else {
            navigator.toggleSplits(6);
        }
    }
    if (m_sidebarController) {
        m_sidebarController->showGpxTableIfSidebarVisible();
    }
}

void AppController::setUpTracksList() {
    m_tracksList = std::make_unique<TracksListController>(*m_tracksListHost, *m_lotController);
    m_sidebarController->setTracksPage(m_tracksList->page());
    // With the sidebar collapsed the list goes over the map, and back into the sidebar when it opens.
    connect(&m_mainWindowController->splitController(), &MainSplitController::sidebarCollapsedChanged,
            m_tracksList.get(), [this] { m_tracksList->refreshUI(); });
    connect(this, &AppController::isAppBlockedChanged, m_tracksList.get(),
            [this](bool blocked) { m_tracksList->appBlockedChanged(blocked); });
}

void AppController::refreshPositionForPic(MySinglePic& pic) {
    if (!platform::isMainThread()) {
        // A read on another thread found the item waiting for its track position: placed on the main thread.
        platform::runOnMainThreadLater([this, item = mediaItem::weak_from_this(pic)] {
            if (const std::shared_ptr<MySinglePic> held = item.lock()) {
                m_lotController->refreshPositionForPic(*held);
            }
        });
        return;
    }
    m_lotController->refreshPositionForPic(pic);
}

void AppController::removedTrackFromUsage(const QString& trackKey) { m_lotController->removedTrackFromUsage(trackKey); }

void AppController::removedTrackFromUsageSilent(const QString& trackKey) {
    m_lotController->removedTrackFromUsageSilent(trackKey);
}

void AppController::setTracksListIsInUndoRedo(bool inUndoRedo) { m_lotController->setIsInUndoRedo(inUndoRedo); }

double AppController::timeCorrectionForTrackKey(const QString& trackKey) const {
    return m_lotController->timeCorrectionForTrackKey(trackKey);
}

std::optional<GPXPointInfos> AppController::infosForPic(const MySinglePic& pic) const {
    return m_lotController->infosForPic(pic);
}
