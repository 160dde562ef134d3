#include "shell/map/MapPlaceController.h"

#include "shell/commands/CommandTable.h"
#include "shell/map/MapPaneController.h"
#include "shell/AppLateLoading.h"

#include "shell/AppLateLoading.h"
#include "shell/window/Appearance.h"
#include "shell/window/status/StatusTexts.h"
#include "shell/window/status/StatusTexts.h"
#include "shell/datetime/ThumbDateView.h"
#include "shell/map/LocationSearchPanel.h"
#include "shell/map/MapPreviewStrip.h"
#include "shell/map/MyLocationWindow.h"
#include "shell/previews/AppPreviewsBar.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"
#include "shell/window/navigation/PlaceholderNavigationViews.h"

#include "folders/FolderPalette.h"
#include "grid/GridRules.h"
#include "folders/MySingleFolder.h"
#include "map/MapAutoCamera.h"
#include "map/MapOverlays.h"
#include "map/filter/MapFilter.h"
#include "map/pins/MapPinArt.h"
#include "map/search/NominatimGeocoder.h"
#include "map/search/OfflineGeocoder.h"
#include "map/tiles/TileFetcherLibrary.h"
#include "map/tiles/TileLoader.h"
#include "shell/map/widget/MapView.h"
#include "media/MediaFolder.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/PicLocation.h"
#include "media/item/ItemChangeStates.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "datetime/DateEngineSupport.h"
#include "datetime/SingleDateChanges.h"
#include "folders/MyDroppedFolders.h"
#include "shell/datetime/AppDateEngines.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/drawing/TimelineColors.h"
#include "timeline/controller/MyTimelinesController.h"
#include "shell/tracks/TracksListController.h"
#include "tracks/LOTController.h"
#include "tracks/MyGpxTrack.h"
#include "tracks/MyGpxTrackPoint.h"
#include "tracks/MyGpxTrackSegment.h"
#include "platform/NotificationNames.h"
#include "shell/grid/VQSController.h"
#include "shell/grid/VQSView.h"
#include "lists/MySelectionListController.h"
#include "shell/lists/SelectionListPlace.h"
#include "shell/lists/SelectionListTableView.h"

#include <QtCore/QDir>
#include <QtCore/QLocale>
#include <QtCore/QLoggingCategory>
#include <QtCore/QStandardPaths>
#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>

Q_LOGGING_CATEGORY(lcMapPlace, "horavane.map")

namespace {

// The disk cache of tiles (the XDG cache folder) and its size.
constexpr qint64 kMapTileCacheBytes = 256LL * 1024 * 1024;
// The least size (points) at which a first framing means anything; below it the layout has not reached the map.
constexpr int kMapPlaceMinRoom = 100;
// The side of the square region the first showing of a single pin frames around it.
constexpr double kFirstSinglePinSideMeters = 1500.0;
const QString kMapAttribution = QStringLiteral("\u00a9 OpenStreetMap contributors");

const QString kCameraLatitude = QStringLiteral("centerCoordinateLatitude");
const QString kCameraLongitude = QStringLiteral("centerCoordinateLongitude");
const QString kCameraAltitude = QStringLiteral("altitude");
const QString kCameraPitch = QStringLiteral("pitch");
const QString kCameraHeading = QStringLiteral("heading");

QVariantMap cameraRecord(const MapCamera& camera) {
    return {{kCameraLatitude, camera.center.latitude},
            {kCameraLongitude, camera.center.longitude},
            {kCameraAltitude, camera.altitude},
            {kCameraPitch, camera.pitch},
            {kCameraHeading, camera.heading}};
}

std::optional<MapCamera> cameraFromRecord(const QVariant& value) {
    const QVariantMap record = value.toMap();
    MapCamera camera;
    camera.center = {record.value(kCameraLatitude).toDouble(), record.value(kCameraLongitude).toDouble()};
    camera.altitude = record.value(kCameraAltitude).toDouble();
    camera.pitch = record.value(kCameraPitch).toDouble();
    camera.heading = record.value(kCameraHeading).toDouble();
    if (!camera.center.isValid() || !std::isfinite(camera.altitude) || camera.altitude <= 0) {
        return std::nullopt;
    }
    return camera;
}

std::optional<GeoCoordinate> mapPlaceCoordinateOf(const MySinglePic& pic) {
    const std::optional<picLocation::Coordinate> c = mediaItem::position(pic);
    if (!c) {
        return std::nullopt;
    }
    const GeoCoordinate g{c->latitude, c->longitude};
    return g.isValid() ? std::optional<GeoCoordinate>(g) : std::nullopt;
}

}   // namespace

MapPlaceController::MapPlaceController(Host& hub, QObject* parent)
    : QObject(parent), m_hub(hub),
      m_location(std::make_unique<MyLocationController>(static_cast<LocationControllerHub&>(*this), this)),
      m_selection(std::make_unique<MapSelectionController>(static_cast<MapSelectionHub&>(*this), *m_location, this)) {
    m_snapStatusTimer.setSingleShot(true);
    m_snapStatusTimer.setInterval(2000);
    connect(&m_snapStatusTimer, &QTimer::timeout, this, [this] {
        if (m_active) {
            m_location->updateSelectionStatus();
        }
    });
    // The first camera waits for the view's size to settle: the window lays the place out in more than one step.
    m_settleTimer.setSingleShot(true);
    m_settleTimer.setInterval(0);
    connect(&m_settleTimer, &QTimer::timeout, this, [this] {
        if (m_framePending && m_active && hasRoom()) {
            showFirstCamera();
        }
    });
    // For the map's whole life: closed folders are forgotten, a blocked application disables the map.
    m_tokens.push_back(platform::NotificationCenter::main().observe(
        notifications::kDeletedFolders, [this](const platform::Notification& n) {
            if (const auto* closed = n.objectAs<const std::vector<MySingleFolder*>>()) {
                m_location->foldersWereDeleted(std::vector<MediaFolder*>(closed->begin(), closed->end()));
            }
            if (m_hub.theDataSource().droppedFolders().empty()) {
                forgetTracks();
            }
        }));
    // A folder's import ended: its located items join the pins (once the source has been built again).
    m_tokens.push_back(platform::NotificationCenter::main().observe(
        notifications::kClearProgressBar, [this](const platform::Notification& n) {
            auto* folder = const_cast<MediaFolder*>(n.objectAs<MediaFolder>());
            if (folder && !folder->isEXIFIgnored() && m_active && m_location->areObserversOn()) {
                QTimer::singleShot(0, this, [this] { refresh(); });
            } else if (folder && folder->isEXIFIgnored()) {
                // Once the import has handed over (the next pass of the event loop).
                QTimer::singleShot(0, this, [this, folder] {
                    if (isOpenFolder(folder)) {   // not closed meanwhile
                        importedWithoutMetadata(*folder);
                    }
                });
            }
        }));
    // The folder range of the map's selection, or what it takes in, changed: the check may be due now.
    for (const char* key :
         {"locationFoldersFilterSelection", "locationFoldersFilter", "mapSelectMediaWithoutLocationDataToo"}) {
        m_tokens.push_back(m_hub.userDefaults().observe(QLatin1String(key), [this](const QVariant&) {
            QTimer::singleShot(0, this, [this] { doMetaDataCompleteCheckIfNec(nullptr); });
        }));
    }
    // The thumb date view's edit holds the map's controls as a block does; the map itself shows the edit's preview.
    m_thumbDateViewShown = isThumbDateViewVisible();
    m_controlsBlocked = m_hub.isAppBlocked() || m_thumbDateViewShown;
    connect(m_selection.get(), &MapSelectionController::modesChanged, this, [this] { m_hub.revalidateMenus(); });
    platform::UserDefaults& defaults = m_hub.userDefaults();
    for (const QString& key : {mapdisplay::kMapTypeKey, mapdisplay::kLabelsKey, mapdisplay::kTileTemplateKey,
                               mapdisplay::kImageryTemplateKey}) {
        m_tokens.push_back(defaults.observe(key, [this, key](const QVariant&) {
            if (key == mapdisplay::kMapTypeKey) {
                m_location->mapTypeChanged();   // the group partner's pin looks different on imagery
            }
            applyTileSource();
            updateOverlays();
        }));
    }
    m_tokens.push_back(defaults.observe(mapdisplay::kMeasurementOverrideKey, [this](const QVariant&) {
        if (m_view) {
            m_view->setMetric(usesMetricSystem());
        }
        m_selection->distanceUnitChanged();
    }));
}

void MapPlaceController::appBlockedChanged(bool blocked) {
    if (blocked) {
        // A block of the application (not the thumb date view, which holds only the map's controls) remembers the
        // radius selection; a state save gives it back at its end, other blocks do not.
        m_wasRadiusOnBeforeDisabling = m_selection->isRadiusSelectionEnabled();
        controlsBlockChanged();
        m_location->disableMap();
    } else {
        m_location->enableMapIfPossible();
        controlsBlockChanged();
    }
    if (!blocked) {
        // A check refused while the application was blocked (an import ending) runs now.
        QTimer::singleShot(0, this, [this] { doMetaDataCompleteCheckIfNec(nullptr); });
    }
}

void MapPlaceController::thumbDateViewShownChanged(bool shown) {
    m_thumbDateViewShown = shown;
    controlsBlockChanged();
}

MapPlaceController::~MapPlaceController() {
    m_location->setSurface(nullptr);
    if (m_view) {
        m_view->setTileLoader(nullptr);
    }
}

QByteArray MapPlaceController::userAgent() {
    return QByteArrayLiteral("horaVane/" HORAVANE_VERSION " (Linux desktop photo organiser; Qt ") + qVersion() + ')';
}

void MapPlaceController::createView() {
    MainWindow* window = m_hub.mainWindow();
    if (!window || m_view) {
        return;
    }
    auto* view = new MapView;
    m_view = view;
    // The map above the place of the previews bar at the bottom (shown while the bar stands there). The map's slot
    // holds the view, or, while the map is in its own window, a note with the way back.
    auto* column = new QSplitter(Qt::Vertical);
    column->setObjectName(QStringLiteral("mapColumn"));
    column->setChildrenCollapsible(false);
    auto* slot = new QWidget;
    slot->setObjectName(QStringLiteral("mapMainSlot"));
    auto* slotLayout = new QVBoxLayout(slot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    slotLayout->addWidget(view);
    auto* note = new QWidget(slot);
    note->setObjectName(QStringLiteral("mapInWindowNote"));
    auto* noteLayout = new QVBoxLayout(note);
    noteLayout->addStretch(1);
    auto* noteText = new QLabel(platform::localized(QStringLiteral("location_shownInWindow")), note);
    noteText->setAlignment(Qt::AlignCenter);
    noteLayout->addWidget(noteText);
    auto* back = new QPushButton(platform::localized(QStringLiteral("location_showInMainWindow")), note);
    back->setObjectName(QStringLiteral("mapShowInMainWindow"));
    connect(back, &QPushButton::clicked, this, [this] { showInMainWindow(); });
    noteLayout->addWidget(back, 0, Qt::AlignHCenter);
    noteLayout->addStretch(1);
    note->hide();
    slotLayout->addWidget(note);
    m_mainSlot = slot;
    m_inWindowNote = note;
    column->addWidget(slot);
    auto* previews = new QWidget;
    previews->setObjectName(QStringLiteral("mapPreviewsBar"));
    previews->setMinimumHeight(static_cast<int>(GridRules::kPrevsMinHeight));
    previews->hide();
    column->addWidget(previews);
    column->setStretchFactor(0, 1);
    column->setStretchFactor(1, 0);
    m_previewsPlace = previews;
    window->setView(MainWindow::Place::Map, column);
    if (AppPreviewsBar* bar = m_hub.previewsBar()) {
        bar->setMapBottomPlace(previews);
    }
    m_framer = std::make_unique<MapFramer>(*view, MapFramer::Hooks{[this] { return zoomInputs(); }, {}});
    connect(view, &MapView::regionWillChange, m_framer.get(), [this] { m_framer->regionWillChange(false); });
    connect(view, &MapView::regionDidChange, m_framer.get(), [this] { m_framer->regionDidChange(); });
    connect(view, &MapView::resized, this, [this] {
        if (m_framePending && m_active) {
            m_settleTimer.start();
        }
    });
    connect(view, &MapView::pinDragStarted, this, [this](uint64_t pin) { m_location->pinDragStarted(pin); });
    connect(view, &MapView::pinDragMoved, this,
            [this](uint64_t pin, const GeoCoordinate& c) { m_location->pinDragMoved(pin, c); });
    connect(view, &MapView::pinDragEnded, this, [this](uint64_t pin, bool) { m_location->pinDragEnded(pin); });
    connect(view, &MapView::pinDragRefused, this, [this](uint64_t pin) { m_location->pinDragRefused(pin); });
    connect(view, &MapView::didFailLoadingMap, this,
            [](const QString& error) { qCInfo(lcMapPlace) << "tiles could not be loaded:" << error; });
    view->setMetric(usesMetricSystem());
    view->installEventFilter(this);
    applyTileSource();
    m_location->setSurface(static_cast<MapPinSurface*>(this));
    m_selection->setView(view);
    m_pane = new MapPaneController(m_hub.mapPaneHost(), *view, *m_location, *m_selection, this);
    createSearchPanel();
}

void MapPlaceController::createSearchPanel() {
    LocationSearchPanel::Hooks hooks;
    hooks.showPlace = [this](const GeoCoordinate& c, const std::optional<GeoRegion>& region, const QString& title) {
        if (!m_view) {
            return;
        }
        // A map still opening takes the place as its first camera once it stands at its size.
        if (!m_active || m_framePending) {
            m_searchPlaceCamera = SearchPlaceCamera{c, region};
        } else {
            showSearchPlace(c, region);
        }
        m_location->showSearchResultAnno(c, title);
        m_hub.placeShownBySearch();
        m_hub.revalidateMenus();
    };
    hooks.setPinTitle = [this](const QString& title) { m_location->setSearchResultTitle(title); };
    hooks.hidePin = [this] {
        m_searchPlaceCamera.reset();
        m_location->hideSearchResultAnno();
        m_hub.revalidateMenus();
    };
    const QString language = QLocale().name().section(QLatin1Char('_'), 0, 0);
    auto offline =
        std::make_shared<geosearch::OfflineGeocoder>(geosearch::OfflineGeocoder::applicationPlaces(), language);
    m_searchPanel = new LocationSearchPanel(m_view, std::move(hooks), std::move(offline), nullptr);
    applySearchEndpoint();
    m_tokens.push_back(m_hub.userDefaults().observe(QStringLiteral("locationSearchEndpoint"),
                                                    [this](const QVariant&) { applySearchEndpoint(); }));
}

void MapPlaceController::applySearchEndpoint() {
    if (!m_searchPanel) {
        return;
    }
    const QString endpoint = m_hub.userDefaults().stringForKey(QStringLiteral("locationSearchEndpoint")).trimmed();
    std::shared_ptr<geosearch::GeocodingProvider> online;
    if (!endpoint.isEmpty() && geosearch::NominatimGeocoder::searchUrl(endpoint, QStringLiteral("x"), QString())) {
        // The same HTTP library as the tiles; offline (HORAVANE_OFFLINE_MAP=1) the offline places answer alone.
        QString error;
        if (std::unique_ptr<TileFetcher> fetcher = tilefetcherlibrary::makeFetcher(&error)) {
            fetcher->configure(userAgent(), QString(), 0);
            online = std::make_shared<geosearch::NominatimGeocoder>(std::move(fetcher), endpoint,
                                                                    QLocale().name().section(QLatin1Char('_'), 0, 0));
        } else {
            qCInfo(lcMapPlace) << "place search offline:" << error;
        }
    }
    m_searchPanel->search().setOnlineProvider(std::move(online));
}

bool MapPlaceController::hideLocationSearchResults() { return m_searchPanel && m_searchPanel->hideResults(); }

bool MapPlaceController::isLocationSearchShowingResults() const {
    return m_searchPanel && m_active && m_searchPanel->areResultsShown();
}

void MapPlaceController::searchPlaces(const QString& text, bool confirmed) {
    createView();   // the search lives with the map's view, which need not be shown yet
    if (!m_searchPanel) {
        return;
    }
    if (m_searchPanel->field()->text() != text) {
        m_searchPanel->field()->setText(text);
    }
    geosearch::LocationSearch& search = m_searchPanel->search();
    if (!confirmed) {
        search.textChanged(text);
        return;
    }
    m_hub.openMap();
    search.returnPressed(text);
}

bool MapPlaceController::showNextPlace(bool forward) {
    if (!m_searchPanel) {
        return false;
    }
    geosearch::LocationSearch& search = m_searchPanel->search();
    const int count = static_cast<int>(search.rows().size());
    if (count == 0 || search.isSearching()) {
        return false;
    }
    const int current = search.selectedRow();
    const int next = current < 0 ? (forward ? 0 : count - 1) : (current + (forward ? 1 : count - 1)) % count;
    search.selectRow(next);
    m_hub.openMap();
    search.finalSearch(next);
    return true;
}

bool MapPlaceController::movePlaceSelection(bool down) {
    if (!m_searchPanel || !m_active) {
        return false;
    }
    return down ? m_searchPanel->search().selectNextRow() : m_searchPanel->search().selectPrevRow();
}

void MapPlaceController::endPlaceSearch() {
    if (!m_searchPanel) {
        return;
    }
    m_searchPanel->hideResults();
    m_searchPanel->search().hideSearchResult();
    m_location->hideSearchResultAnno();
    m_hub.revalidateMenus();
}

void MapPlaceController::applyTileSource() {
    if (!m_view) {
        return;
    }
    platform::UserDefaults& defaults = m_hub.userDefaults();
    TileSource source;
    source.attribution = kMapAttribution;
    // The standard map's template from the preferences (OpenStreetMap's until one is set).
    source.urlTemplate = defaults.stringForKey(mapdisplay::kTileTemplateKey);
    if (isSatellite()) {
        // Imagery only where a source for it is set; the standard map otherwise.
        const QString imagery = defaults.stringForKey(mapdisplay::kImageryTemplateKey);
        if (TileSource::isUsableTemplate(imagery)) {
            source.urlTemplate = imagery;
            source.attribution.clear();
        }
    }
    if (!TileSource::isUsableTemplate(source.urlTemplate)) {
        source.urlTemplate.clear();
    }
    if (!m_loader && !m_networkTried && !source.urlTemplate.isEmpty()) {
        m_networkTried = true;
        QString error;
        std::unique_ptr<TileFetcher> fetcher = tilefetcherlibrary::makeFetcher(&error);
        if (fetcher) {
            const QString cache =
                QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/tiles");
            fetcher->configure(userAgent(), cache, kMapTileCacheBytes);
            m_loader = std::make_unique<TileLoader>(std::move(fetcher));
        } else {
            qCWarning(lcMapPlace) << "no tiles:" << error;
        }
    }
    if (m_loader) {
        m_loader->setSource(source);
        m_view->setTileLoader(source.urlTemplate.isEmpty() ? nullptr : m_loader.get());
        m_view->setAttribution(source.urlTemplate.isEmpty() ? QString() : source.attribution);
    }
}

bool MapPlaceController::usesMetricSystem() const { return m_hub.usesMetricSystem(); }

bool MapPlaceController::isSatellite() const {
    return mapdisplay::isSatellite(m_hub.userDefaults().integerForKey(mapdisplay::kMapTypeKey));
}

void MapPlaceController::placeShown(bool shown) {
    qCDebug(lcMapPlace) << "place shown" << shown << (m_view ? m_view->size() : QSize()) << m_autoCamBlocked;
    m_mainShown = shown;
    if (shown && !m_view) {
        createView();
    }
    // While the map is in its own window it stays there: the place shows where it went and the way back.
    setActive(m_inWindow || m_mainShown);
}

void MapPlaceController::openWindow() {
    if (!m_view) {
        createView();
    }
    if (!m_view) {
        return;
    }
    if (!m_window) {
        MyLocationWindow::Hooks hooks;
        hooks.cancelOperation = [this] { m_hub.perform(CommandId::CancelOperation, 0); };
        hooks.closed = [this] {
            if (m_inWindow && !m_movingView) {
                m_inWindow = false;
                moveViewTo(false);
                setActive(m_mainShown);
                if (m_active) {
                    m_location->updateSelectionStatus();
                }
                m_hub.revalidateMenus();
            }
        };
        // Taking the keys, the window looks for media whose metadata the map still lacks; giving them up, it ends a
        // rectangle selection that the keys switched on.
        hooks.activeChanged = [this](bool active) {
            if (!m_inWindow) {
                return;
            }
            if (active) {
                doMetaDataCompleteCheckIfNec(nullptr);
            } else {
                m_selection->windowResignedKey();
            }
        };
        m_window = new MyLocationWindow(m_hub.mainWindow(), m_hub.userDefaults(), std::move(hooks));
        connect(m_window->subToolbar(), &MapSubToolbarView::clicked, this,
                [this](MapSubToolbarView::Control control, QPoint global) {
                    subToolbarClicked(static_cast<int>(control), global);
                });
    }
    if (!m_inWindow) {
        m_inWindow = true;
        moveViewTo(true);
    }
    m_window->setDark(appearance::isDarkMode());
    m_location->updateSelectionStatus();
    // A drag in the timelines or the grid keeps the window behind: it shows without coming forward or taking the keys.
    const VQSController* grid = m_hub.vqsController();
    const bool dragging = m_hub.timelinesController().hasAnyDrag() || (grid && grid->hasAnyDrag());
    m_window->setAttribute(Qt::WA_ShowWithoutActivating, dragging);
    m_window->show();
    if (!dragging) {
        m_window->raise();
        m_window->activateWindow();
    }
    setActive(true);
    refreshSubToolbar();
    m_hub.revalidateMenus();
}

void MapPlaceController::showInMainWindow() {
    if (m_inWindow) {
        m_inWindow = false;
        moveViewTo(false);
        if (m_window) {
            m_movingView = true;
            m_window->hide();
            m_movingView = false;
        }
        setActive(m_mainShown);
        if (m_active) {
            m_location->updateSelectionStatus();
        }
    }
    if (!m_mainShown) {
        m_hub.openMap();   // the navigation shows the place, which shows the map
    }
    m_hub.revalidateMenus();
}

void MapPlaceController::moveViewTo(bool ownWindow) {
    QWidget* host = ownWindow ? (m_window ? m_window->mapSlot() : nullptr) : m_mainSlot.data();
    if (!m_view || !host || m_view->parentWidget() == host) {
        if (m_inWindowNote) {
            m_inWindowNote->setVisible(m_inWindow);
        }
        return;
    }
    m_movingView = true;
    // The map keeps its camera across the move (the new host lays it out with another size).
    const MapCamera camera = m_view->camera();
    m_view->setParent(host);
    host->layout()->addWidget(m_view);
    m_view->show();
    m_view->setCamera(camera, false);
    if (m_inWindowNote) {
        m_inWindowNote->setVisible(m_inWindow);
    }
    m_movingView = false;
    if (m_pane) {
        m_pane->refreshSidebar();
    }
}

void MapPlaceController::setActive(bool shown) {
    if (m_active == shown) {
        return;
    }
    m_active = shown;
    m_hub.refreshPreviewsBarPlace();
    if (!shown) {
        // Leaving as one step of a change of views (the grid in its temporary state), the map keeps a running edit
        // of a track's start: the tracks list accepts it rather than leaving it open, or aborting it, without the map.
        const VQSController* grid = m_hub.vqsController();
        TracksListController* tracksList = m_hub.tracksList();
        if (grid && grid->flags().isJustTempState && tracksList && isEditingTrackTime()) {
            tracksList->acceptEditTrackTime();
        }
        m_pendingRadius.reset();
        m_selection->endModes();
        m_pane->disablePreview(false);
        m_location->disableObservers(false);
        m_hub.statusTexts().setMapStatusText(QString());   // the hub's own status text again
        refreshSubToolbar();
        return;
    }
    // The camera waits for the view's size from the window's layout (the pins built now are framed then).
    m_framePending = true;
    m_view->setDark(appearance::isDarkMode());
    m_location->enableObservers();
    refresh();
    m_pane->refreshPreviewToolbarAndMore();
    QTimer::singleShot(0, this, [this] { doMetaDataCompleteCheckIfNec(nullptr); });
    m_settleTimer.start();
    refreshSubToolbar();
}

void MapPlaceController::controlsBlockChanged() {
    const bool blocked = m_hub.isAppBlocked() || m_thumbDateViewShown;
    if (blocked == m_controlsBlocked) {
        return;
    }
    m_controlsBlocked = blocked;
    if (blocked) {
        m_selection->endModes();   // the selection modes end with their controls
    }
    refreshSubToolbar();
}

void MapPlaceController::stateSaveEnded() {
    if (!std::exchange(m_wasRadiusOnBeforeDisabling, false) || m_controlsBlocked) {
        return;
    }
    if (m_active && m_location->isEnabled() && !m_selection->isRadiusSelectionEnabled()) {
        m_selection->segmentedSelectionClicked(0);
    }
}

mapsub::State MapPlaceController::subToolbarState() const {
    mapsub::Inputs in;
    in.mapEnabled = m_active && m_location->isEnabled();
    in.appBlocked = m_hub.isAppBlocked() || m_thumbDateViewShown;
    const MediaFolder* folder = m_hub.selectedFolder();
    in.multiSelectionPossible = folder && folder->sfEditMode() == EditMode::SingleItem;
    in.movingPossible = m_location->isMovingPossible();
    in.moveControlEnabled = m_active && m_location->isMoveControlEnabled();
    in.hasMain = mainItem() != nullptr;
    in.radiusOn = m_selection->isRadiusSelectionEnabled();
    in.rectOn = m_selection->isRectSelectionEnabled();
    in.filterOn = m_hub.userDefaults().boolForKey(QLatin1String(mapfilter::kEnabledKey));
    in.searchPinShown = m_active && m_location->searchResultCoordinate().has_value();
    return mapsub::subToolbarState(in);
}

void MapPlaceController::refreshSubToolbar() {
    if (m_window) {
        m_window->subToolbar()->apply(subToolbarState());
    }
}

void MapPlaceController::subToolbarClicked(int control, QPoint global) {
    using Control = MapSubToolbarView::Control;
    switch (static_cast<Control>(control)) {
    case Control::Zoom:
        m_hub.perform(CommandId::ZoomOut, 0);
        break;
    case Control::SelectRadius:
        m_hub.perform(CommandId::SegmentedSelectionClicked, 0);
        break;
    case Control::SelectRect:
        m_hub.perform(CommandId::SegmentedSelectionClicked, 1);
        break;
    case Control::Move:
        m_hub.perform(CommandId::ToggleMoveControl, 0);
        break;
    case Control::Filter: {
        platform::UserDefaults& defaults = m_hub.userDefaults();
        defaults.setValue(QLatin1String(mapfilter::kEnabledKey),
                          !defaults.boolForKey(QLatin1String(mapfilter::kEnabledKey)));
        break;
    }
    case Control::FolderFilter:
        if (m_pane) {
            m_pane->showFolderFilterContextMenu(global);
        }
        break;
    }
    refreshSubToolbar();
}

void MapPlaceController::setVeiled(bool veiled) {
    if (m_view) {
        m_view->setVeiled(veiled);
    }
}

bool MapPlaceController::isThumbDateViewVisible() const {
    const ThumbDateView* view = m_hub.thumbDateView();
    return view && view->isVisible();
}

SplitType MapPlaceController::gridSplitType() const {
    const MainWindowController* window = m_hub.mainWindowController();
    return window ? window->navigationViews().splitType() : SplitType::None;
}

bool MapPlaceController::isFullScreenInFront() const { return m_hub.isFspOrVqsFspInFront(); }

bool MapPlaceController::isMapMenuOpen() const { return m_pane && m_pane->isMenuOpen(); }

bool MapPlaceController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view &&
        (event->type() == QEvent::Show || event->type() == QEvent::PaletteChange ||
         event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::StyleChange)) {
        checkLook();
    }
    return QObject::eventFilter(watched, event);
}

void MapPlaceController::checkLook() {
    if (!m_view) {
        return;
    }
    const bool dark = appearance::isDarkMode();
    const double scale = m_view->devicePixelRatioF();
    if (dark == m_drawnDark && scale == m_drawnScale) {
        return;
    }
    const bool first = m_drawnScale == 0.0;
    m_drawnDark = dark;
    m_drawnScale = scale;
    m_view->setDark(dark);
    if (m_window) {
        m_window->setDark(dark);
    }
    if (!first) {
        m_location->backingPropsChanged();
    }
}

bool MapPlaceController::isEditingTrackTime() const {
    const LOTController* tracks = m_hub.tracks();
    return tracks && tracks->isPickerSet();
}

void MapPlaceController::abortTrackTimeEdit() {
    if (TracksListController* list = m_hub.tracksList()) {
        list->abortEditTrackTime();
    }
}

QSet<QString> MapPlaceController::previewTrackKeys() const {
    const LOTController* tracks = m_hub.tracks();
    return tracks && tracks->isPickerSet() ? tracks->timeChangeRelevantKeys() : QSet<QString>();
}

// --- Folders imported without their metadata ---------------------------------------------------------------------------

bool MapPlaceController::isOpenFolder(const MediaFolder* folder) const {
    const std::vector<MySingleFolder*> open = m_hub.theDataSource().droppedFolders();
    return std::any_of(open.begin(), open.end(), [folder](const MySingleFolder* f) { return f == folder; });
}

void MapPlaceController::importedWithoutMetadata(MediaFolder& folder) {
    if (!m_active || !m_location->areObserversOn()) {
        m_filesAddedAfterLastMetaDataCheck = true;
        return;
    }
    const MediaFolder* selected = m_hub.selectedFolder();
    const bool compound = selected && selected->isCompound();
    const int64_t filter = compound ? 0 : m_hub.userDefaults().integerForKey(QStringLiteral("locationFoldersFilter"));
    const std::vector<MediaFolder*>& previous = m_location->previousActiveFolders();
    if (filter >= 2 && std::find(previous.begin(), previous.end(), &folder) == previous.end()) {
        doMetaDataCompleteCheck(&folder);
        return;
    }
    m_filesAddedAfterLastMetaDataCheck = true;
    if (m_view && m_view->window() && m_view->window()->isActiveWindow()) {
        doMetaDataCompleteCheckIfNec(&folder);
    }
}

void MapPlaceController::doMetaDataCompleteCheckIfNec(MediaFolder* folder) {
    if (!m_filesAddedAfterLastMetaDataCheck || !m_active || !m_location->areObserversOn()) {
        return;
    }
    const platform::UserDefaults& defaults = m_hub.userDefaults();
    const MediaFolder* selected = m_hub.selectedFolder();
    const bool compound = selected && selected->isCompound();
    int64_t range = compound ? 0 : defaults.integerForKey(QStringLiteral("locationFoldersFilterSelection"));
    if (range == 10) {
        range = compound ? 0 : defaults.integerForKey(QStringLiteral("locationFoldersFilter"));
    }
    if (range < 2 || defaults.boolForKey(QStringLiteral("mapSelectMediaWithoutLocationDataToo"))) {
        return;
    }
    if (!folder) {
        m_filesAddedAfterLastMetaDataCheck = false;
    }
    doMetaDataCompleteCheck(folder);
}

void MapPlaceController::doMetaDataCompleteCheck(MediaFolder* folder) {
    std::vector<MediaFolder*> candidates;
    if (folder) {
        candidates = folder->folders();
    } else {
        for (MySingleFolder* open : m_hub.theDataSource().droppedFolders()) {
            candidates.push_back(open);
        }
    }
    // The items the map shows: those of the shown source the filters let through, and those the source has not
    // taken in yet. A check that comes before the source is built again after an import (the end of a block, a
    // setting) must not find the imported folder without items, or its values would never be loaded.
    const MyTimelinesController& timelines = m_hub.timelinesController();
    const std::vector<MySinglePic*>& visibleList = timelines.timeline_previewOrigin().source_filtered();
    const std::unordered_set<const MySinglePic*> visible(visibleList.begin(), visibleList.end());
    const std::unordered_set<const MySinglePic*> inSource(timelines.source_full().begin(),
                                                          timelines.source_full().end());
    std::vector<MySingleFolder*> qualifying;
    for (MediaFolder* candidate : candidates) {
        auto* single = singleFolderOf(candidate);
        if (!single || !single->isEXIFIgnored() || single->sfPics() < 1) {
            continue;
        }
        const std::vector<MySinglePic*> items = single->sfPicDetails_fullArray();
        const bool loadable = std::any_of(items.begin(), items.end(), [&](const MySinglePic* pic) {
            return mediaItem::changeStates(*pic).isDataMissingAndCanBeLoaded() &&
                   (visible.contains(pic) || !inSource.contains(pic));
        });
        if (loadable) {
            qualifying.push_back(single);
        }
    }
    if (qualifying.empty()) {
        // Nothing left to load after a refused start: the values came in by the import's completion, and the pins
        // show them now.
        if (std::exchange(m_metaDataLoadRefused, false)) {
            refresh();
        }
        return;
    }
    const QPointer<MapPlaceController> self(this);
    const bool started = m_hub.lateLoading().loadMissingAllValues(qualifying, [self] {
        if (self) {
            self->refresh();
            self->doMetaDataCompleteCheckIfNec(nullptr);
        }
    });
    qCDebug(lcMapPlace) << "missing locations of" << qualifying.size() << "folders, loading started" << started;
    m_metaDataLoadRefused = !started;
    if (!started) {
        m_filesAddedAfterLastMetaDataCheck = true;   // asked again at the next occasion
    }
}

bool MapPlaceController::hasRoom() const {
    if (!m_view || !m_view->testAttribute(Qt::WA_Resized)) {
        return false;
    }
    // Room for pins between the paddings: a view the window's layout has not given its place yet (a narrow column
    // on the way) frames nothing, else the framing would show the world over again once the view has its size.
    const MapEdgeInsets pad = padding();
    return m_view->width() - pad.left - pad.right >= kMapPlaceMinRoom &&
           m_view->height() - pad.top - pad.bottom >= kMapPlaceMinRoom;
}

void MapPlaceController::setAutoCamBlocked(bool blocked) {
    m_autoCamBlocked = blocked;
    // A first showing while blocked (a mode change on its way) is framed once the change lets it.
    if (!blocked && m_framePending && m_active) {
        m_settleTimer.start();
    }
}

bool MapPlaceController::isStateCameraShown() const { return m_framer && m_framer->wasMapCamUsedInCurrentState(); }

void MapPlaceController::showFirstCamera() {
    if (m_autoCamBlocked) {
        m_framePending = true;
        return;
    }
    m_framePending = false;
    if (const std::optional<SearchPlaceCamera> place = std::exchange(m_searchPlaceCamera, std::nullopt)) {
        m_framedOnce = true;
        showSearchPlace(place->coordinate, place->region);
    } else if (m_backupCamera) {
        restoreCamera();
    } else if (!m_framedOnce || (m_firstPinsToFrame && !isStateCameraShown())) {
        // A state's own camera stands: its first pins are not framed over it.
        frameFirstPins();
    }
    m_firstPinsToFrame = false;
    if (const std::optional<double> radius = std::exchange(m_pendingRadius, std::nullopt)) {
        m_selection->startMultiSelectionWithRadius(*radius);
    }
}

void MapPlaceController::showSearchPlace(const GeoCoordinate& c, const std::optional<GeoRegion>& region) {
    if (region) {
        m_view->setVisibleMapRect(mapgeo::mapRectForRegion(*region), padding(), true);
    } else {
        m_view->setCenterCoordinate(c, true);   // the zoom stays
    }
}

void MapPlaceController::startMultiSelectionWithRadius(double meters) {
    if (!m_active || !m_view || m_framePending) {
        m_pendingRadius = meters;
        return;
    }
    m_location->showAnnotationsForSelectedFolder();
    m_selection->startMultiSelectionWithRadius(meters);
}

std::vector<MySinglePic*> MapPlaceController::shownItems() const {
    std::vector<MySinglePic*> items;
    for (const MapPin* pin : m_location->managedPins()) {
        if (MySinglePic* pic = pin->relatedPic(); pic && mapPlaceCoordinateOf(*pic)) {
            items.push_back(pic);
        }
    }
    return items;
}

MySinglePic* MapPlaceController::mainItem() const {
    return m_hub.timelinesController().timeline_previewOrigin().picSelection();
}

MapEdgeInsets MapPlaceController::padding() const {
    mapframing::PaddingInputs in;
    in.map = m_view ? QSizeF(m_view->size()) : QSizeF();
    in.currentInsetTop = 0.0;
    // The room the column of panels over the map takes.
    MapEdgeInsets sidebar = m_pane ? m_pane->sidebarAdditionInsets() : MapEdgeInsets{};
    const MapEdgeInsets base = mapframing::optimizedEdgePadding(in, sidebar);
    if (!m_view) {
        return base;
    }
    // What else stands over the map: the search field (with its list while it is open), the zoom buttons and the
    // preview strip. A pin framed inside the paddings is drawn clear of them.
    std::vector<QRectF> overlays{m_view->zoomButtonsFrame()};
    if (m_searchPanel && m_searchPanel->isVisible()) {
        overlays.emplace_back(m_searchPanel->geometry());
    }
    if (const MapPreviewStrip* strip = m_pane ? m_pane->strip() : nullptr; strip && strip->isVisible()) {
        overlays.emplace_back(QRectF(strip->mapTo(m_view, QPoint(0, 0)), QSizeF(strip->size())));
    }
    const mapframing::PinReach reach{mappins::kPinTipInImage.y(), mappins::kPinTipInImage.x(),
                                     mappins::kPinImageSize.height() - mappins::kPinTipInImage.y(),
                                     mappins::kPinImageSize.width() - mappins::kPinTipInImage.x()};
    return mapframing::paddingClearOf(base, QSizeF(m_view->size()), overlays, reach);
}

void MapPlaceController::refresh() {
    if (!m_view || !m_active) {
        return;
    }
    m_location->showAnnotationsForSelectedFolder();
    updateOverlays();
}

MediaFolder* MapPlaceController::locationActiveFolder() const {
    return m_active && m_location->areObserversOn() ? m_location->activeFolder() : nullptr;
}

// --- What the pins' controller asks --------------------------------------------------------------------------

MySinglePic* MapPlaceController::mainSelection() const { return mainItem(); }

PicSet MapPlaceController::multiSelection() const {
    return m_hub.timelinesController().timeline_previewOrigin().multiSelectionNEW();
}

MediaFolder* MapPlaceController::selectedFolder() const { return m_hub.selectedFolder(); }

std::vector<MySinglePic*> MapPlaceController::visibleItemsOf(const MediaFolder* folder) const {
    return m_hub.timelinesController().timeline_previewOrigin().sortedVisibleThumbsFromFolder(folder);
}

std::vector<MySinglePic*> MapPlaceController::filteredSource() const {
    return m_hub.timelinesController().timeline_previewOrigin().source_filtered();
}

platform::UserDefaults& MapPlaceController::defaults() const { return m_hub.userDefaults(); }

platform::UndoManager* MapPlaceController::undoManager() const { return m_hub.undoManager(); }

QColor MapPlaceController::folderColorFor(const MySinglePic& pic, bool dark) const {
    platform::UserDefaults& defaults = m_hub.userDefaults();
    const TimelineColors colors(FolderPalette::folderColors(defaults),
                                defaults.boolForKey(FolderPalette::kUseMonoFolderColorsKey), m_hub.selectedFolder());
    return colors.lightOrDarkColorForPic(pic, dark);
}

QColor MapPlaceController::dragFocusColor() const {
    return TimelineColors::customKeyboardFocusIndicatorColor(
        m_view ? m_view->palette().color(QPalette::Highlight) : QColor(0, 122, 255), isDark());
}

bool MapPlaceController::isDark() const { return appearance::isDarkMode(); }

void MapPlaceController::showStatusText(const QString& text, const QString& toolTip) {
    if (!m_active) {
        return;
    }
    if (m_inWindow && m_window) {
        m_window->setStatusText(text, toolTip);
        return;
    }
    m_hub.statusTexts().setMapStatusText(text, toolTip);
}

void MapPlaceController::locationAccuracyChanged() {
    updateOverlays();
    refreshAfterLocationChange();
}

void MapPlaceController::refreshAfterLocationChange() {
    for (MySingleFolder* folder : date_engines::realFolders(m_hub.selectedFolder())) {
        folder->refreshLocationMovedImages();
    }
    m_hub.singleChanges().updateSeveralThingsAfterDragInSingleMode();
    m_hub.theDataSource().refreshFolderSelectionUIOptimizeOnlyDatesChanged();
    m_hub.revalidateMenus();
}

void MapPlaceController::pinsBuilt(bool firstShowing, bool otherPins) {
    // Another folder's pins (or other pins): the selections start again.
    m_selection->endModes();
    updateOverlays();
    // The pins of a state being put back: the camera stays as the state left it.
    if (m_location->isStateLoad()) {
        return;
    }
    // The first pins shown (no folder's pins were shown before, or all folders were closed since) are framed as the
    // first camera is, once the map stands shown at its size; a kept camera comes back instead.
    if (firstShowing || !m_framedOnce) {
        m_firstPinsToFrame = true;
        if (m_active) {
            m_framePending = true;
            m_settleTimer.start();
        }
        return;
    }
    // The same pins built again (their items moved, by a track say): as when they move.
    otherPins ? updateAutoCam() : keepMainPinInView();
}

void MapPlaceController::endSelectionModeForOtherFolder() {
    if (m_selection->isRadiusSelectionEnabled()) {
        m_selection->setRadiusSelectionEnabled(false);
    } else if (m_selection->isRectSelectionEnabled()) {
        m_selection->setRectSelectionEnabled(false);
    }
    refreshSubToolbar();
}

void MapPlaceController::pinsMoved() {
    updateOverlays();
    keepMainPinInView();
}

void MapPlaceController::keepMainPinInView() {
    // The camera stays where the user has it; only a main pin that left the view comes back into it.
    if (m_view && m_active && !m_autoCamBlocked && mainItem() && mapPlaceCoordinateOf(*mainItem()) &&
        m_hub.userDefaults().integerForKey(mapdisplay::kAutoCamKey) >= 0) {
        revealMainPin(zoomInputs());
    }
}

void MapPlaceController::pinStatesUpdated(bool centring) {
    updateOverlays();
    if (centring) {
        updateAutoCam();
    }
}

void MapPlaceController::selectItem(MySinglePic& pic) {
    m_hub.timelinesController().timeline_previewOrigin().selectThumbRemovingMultiSelection_redrawing(&pic);
}

QString MapPlaceController::currentlyFilteredString() const { return m_hub.statusTexts().filteredText(); }

void MapPlaceController::toggleSelectionStateFor(MySinglePic& pic, int modifier) {
    m_hub.timelinesController().timeline_previewOrigin().toggleSelectionStateFor(
        &pic, modifier, m_hub.userDefaults().boolForKey(QStringLiteral("mapSelectMediaWithoutLocationDataToo")));
}

void MapPlaceController::removeCurrentFromMultiSelectionAndSelect(MySinglePic* next) {
    MyTimeline& timeline = m_hub.timelinesController().timeline_previewOrigin();
    timeline.removeCurrentFromMultiSelectionAndSelect(next);
    if (next) {
        m_hub.timelinesController().postSelectionChanged();
    }
}

std::vector<MySinglePic*> MapPlaceController::sortedAllSelectedThumbs() const {
    return m_hub.timelinesController().timeline_previewOrigin().sortedAllSelectedThumbsArray();
}

void MapPlaceController::setSelectionFromSet(const PicSet& pics, MySinglePic* newMain) {
    MyTimelinesController& timelines = m_hub.timelinesController();
    MyTimeline& timeline = timelines.timeline_previewOrigin();
    if (pics.empty()) {
        timeline.deselectAll();
        return;
    }
    MySinglePic* main = newMain && pics.contains(newMain) ? newMain : nullptr;
    if (!main && timeline.picSelection() && pics.contains(timeline.picSelection())) {
        main = timeline.picSelection();
    }
    if (!main) {
        main = MyTimelinesController::sortedThumbsArray({pics.begin(), pics.end()}).front();
    }
    timeline.multiSelectionReplaceAll(pics.size() >= 2 ? pics : PicSet());
    timeline.setPicSelectionSilent(main);
    timeline.redrawAll();
    (void)timeline.scrollIfNecessaryThenRedraw();
    timelines.updateUIAfterSelectionChange();
    timelines.postSelectionChanged();
}

void MapPlaceController::setSelectionFromItems(const std::vector<MySinglePic*>& pics) {
    setSelectionFromSet(PicSet(pics.begin(), pics.end()), nullptr);
}

void MapPlaceController::deselectAll() { m_hub.timelinesController().timeline_previewOrigin().deselectAll(); }

bool MapPlaceController::isGridSplit() const {
    const MainWindowController* window = m_hub.mainWindowController();
    return window && window->navigationViews().splitType() != SplitType::None;
}

// The list beside the grid shows the new multi-selection; the grids draw it from the timeline.
void MapPlaceController::replaceMultiSelectionLive(const PicSet& pics) {
    m_hub.timelinesController().timeline_previewOrigin().multiSelectionReplaceAll(pics);
    if (splitShowsList()) {
        if (auto* list = m_hub.selectionListPlace()) {
            list->controller().synchronizeSelectionToTable();
        }
    }
}

// The map shares the grid area with the selection list rather than a grid.
bool MapPlaceController::splitShowsList() const {
    const MainWindowController* window = m_hub.mainWindowController();
    return window && window->navigationViews().splitType() == SplitType::ListAndMap;
}

void MapPlaceController::setMainSelectionSilently(MySinglePic* pic) {
    m_hub.timelinesController().timeline_previewOrigin().setPicSelectionSilentExtreme(pic);
}

void MapPlaceController::mainMarkChangedLive(MySinglePic* pic) {
    VQSController* grid = m_hub.vqsController();
    if (splitShowsList()) {
        if (auto* list = m_hub.selectionListPlace()) {
            list->controller().refreshMainState();
        }
    } else if (grid && grid->theView() && pic) {
        grid->theView()->refreshPic(pic);
    }
}

void MapPlaceController::refreshWithoutSelectionChange() {
    platform::NotificationCenter::main().post(notifications::kFullRefreshWithoutSelectionChange);
}

void MapPlaceController::selectOnly(MySinglePic& pic) { selectItem(pic); }

void MapPlaceController::selectFolderWithCurrentImage() { m_hub.perform(CommandId::SelectFolderWithCurrentImage, 0); }

PicSet MapPlaceController::unselectedMediaWithoutLocationBetween(const PicSet& members) const {
    return m_hub.timelinesController()
        .timeline_previewOrigin()
        .unselectedMediaWithoutLocationBetweenSelection(members, true)
        .value_or(PicSet());
}

bool MapPlaceController::isAppBlocked() const { return m_hub.isAppBlocked(); }

std::optional<mapfilter::TrackFacts> MapPlaceController::mapFilterTrackFor(const MySinglePic& main) const {
    LOTController* tracks = m_hub.tracks();
    if (!tracks || tracks->visibleTrackKey().isEmpty() || !tracks->gpxTrackForPic(main)) {
        return std::nullopt;
    }
    const std::shared_ptr<MyGpxTrack> track = tracks->trackForKey(tracks->visibleTrackKey());
    if (!track) {
        return std::nullopt;
    }
    mapfilter::TrackFacts facts;
    facts.key = track->key();
    facts.valid = track->isValid();
    const platform::OptionalDate start = track->startTime();
    const platform::OptionalDate end = track->endTime();
    facts.valid = facts.valid && start && end;
    facts.start = start ? start->secondsSince1970() : 0.0;
    facts.end = end ? end->secondsSince1970() : 0.0;
    facts.linkedToSelectedFolder = false;
    for (MySingleFolder* folder : m_hub.selectedFolders()) {
        const std::optional<QSet<QString>> linked = folder->linkedTracksKeys();
        facts.linkedToSelectedFolder = facts.linkedToSelectedFolder || (linked && linked->contains(track->key()));
    }
    if (track->timeSegments().size() != 1) {
        facts.covers = [track](double t) {
            return track->includesTime(platform::Date::fromSecondsSince1970(t)) != nullptr;
        };
    }
    std::vector<std::shared_ptr<MyGpxTrack>> earlier = tracks->tracksOverlapping(*track);
    if (!earlier.empty()) {
        facts.coveredEarlier = [earlier = std::move(earlier)](double t) {
            return std::any_of(earlier.begin(), earlier.end(), [t](const std::shared_ptr<MyGpxTrack>& other) {
                return other->includesTime(platform::Date::fromSecondsSince1970(t)) != nullptr;
            });
        };
    }
    return facts;
}

bool MapPlaceController::hasActiveTracks() const {
    LOTController* tracks = m_hub.tracks();
    return tracks && !tracks->allTracks().empty();
}

bool MapPlaceController::isRectangleSelectionArmed() const {
    return m_selection && m_selection->isRectSelectionEnabled();
}

bool MapPlaceController::isRadiusZoomingInProgress() const {
    // A rectangle being dragged keeps the pins the map shows as the drag found them.
    return m_selection && (m_selection->isRadiusChangingSelection() || m_selection->isRectDragging());
}

std::optional<PicSet> MapPlaceController::selectionDuringDrag() const {
    return m_selection ? m_selection->selectionDuringDrag() : std::nullopt;
}

void MapPlaceController::mapFilterChanged() {
    // The sidebar's map filter title counts the pins shown; the menus' filter items follow.
    platform::NotificationCenter::main().post(notifications::kPinCountDidChange);
    m_hub.revalidateMenus();
    // The path through the filtered pins follows them.
    if (m_active) {
        updateOverlays();
    }
}

void MapPlaceController::zoomByStep(bool in) {
    if (m_view && m_active && !m_hub.isAppBlocked()) {
        m_view->zoomBy(in ? 2.0 : 0.5);
    }
}

void MapPlaceController::mapFilterValuesChanged() {
    if (!m_active) {
        return;
    }
    if (m_selection && m_selection->isRadiusSelectionEnabled()) {
        m_selection->updateRadiusSelection();   // the camera stays on the circle
        return;
    }
    // The filter's pins are framed; without a filter result the camera only keeps the main pin in view.
    const std::optional<std::vector<const MapPin*>> filtered = m_location->filteredAnnotations();
    if (filtered && !filtered->empty()) {
        updateAutoCam();
    } else {
        keepMainPinInView();
    }
}

std::optional<mapplacing::SnapCandidate> MapPlaceController::nearestVisibleTrackPoint(const GeoCoordinate& c) const {
    LOTController* tracks = m_hub.tracks();
    const std::shared_ptr<MyGpxTrack> track =
        tracks && !tracks->visibleTrackKey().isEmpty() ? tracks->trackForKey(tracks->visibleTrackKey()) : nullptr;
    if (!track) {
        m_snapCache = {};
        return std::nullopt;
    }
    size_t count = 0;
    for (const auto& segment : track->timeSegments()) {
        count += segment->trackPoints().size();
    }
    if (m_snapCache.track != track.get() || m_snapCache.pointCount != count || !m_snapCache.index) {
        m_snapCache = {};
        std::vector<GeoCoordinate> coordinates;
        coordinates.reserve(count);
        for (const auto& segment : track->timeSegments()) {
            for (const auto& point : segment->trackPoints()) {
                m_snapCache.points.push_back(point.get());
                coordinates.push_back(point->coordinate());
            }
        }
        m_snapCache.track = track.get();
        m_snapCache.pointCount = count;
        m_snapCache.index = std::make_unique<mapplacing::TrackPointIndex>(std::move(coordinates));
    }
    std::optional<mapplacing::SnapCandidate> nearest = m_snapCache.index->nearest(c);
    if (nearest && track->isValid()) {
        if (const platform::OptionalDate time = m_snapCache.points[nearest->pointIndex]->currentTime()) {
            nearest->time = time->secondsSince1970();
        }
    }
    return nearest;
}

double MapPlaceController::maxSnapDistanceInKilometers() const {
    if (!m_view) {
        return 0.0;
    }
    const QPointF center(m_view->width() * 0.5, m_view->height() * 0.5);
    const GeoCoordinate a = m_view->coordinateAt(center - QPointF(mapplacing::kSnapHalfWidth, 0));
    const GeoCoordinate b = m_view->coordinateAt(center + QPointF(mapplacing::kSnapHalfWidth, 0));
    return mapgeo::metersBetweenMapPoints(mapgeo::mapPointForCoordinate(a), mapgeo::mapPointForCoordinate(b)) / 1000.0;
}

bool MapPlaceController::trackSnapDatesWillStart() { return m_hub.madeThumbDateView().trackSnapWillStart(*m_location); }

void MapPlaceController::trackSnapDateUpdated() {
    if (ThumbDateView* view = m_hub.thumbDateView()) {
        view->tdvUpdatedDatePicker(*m_location);
    }
    revalidateShownTrackDisplayType();
}

void MapPlaceController::trackSnapDateAccepted() {
    ThumbDateView* view = m_hub.thumbDateView();
    if (!view) {
        return;
    }
    // The camera stays while the dates change under the pins.
    const bool wasBlocked = m_autoCamBlocked;
    setAutoCamBlocked(true);
    view->tdvAcceptDateChange(*m_location);
    setAutoCamBlocked(wasBlocked);
}

void MapPlaceController::trackSnapDateAborted() {
    if (ThumbDateView* view = m_hub.thumbDateView()) {
        view->tdvAbortDateChange(*m_location);
    }
}

// The track drawn as covering the proposed time goes back to its own style.
void MapPlaceController::trackSnapEnded() { revalidateShownTrackDisplayType(); }

void MapPlaceController::showPins(std::vector<MapPinDrawing> pins) {
    if (m_view) {
        m_view->setPins(std::move(pins));
    }
}

bool MapPlaceController::updatePins(std::vector<MapPinDrawing> pins) {
    if (m_view) {
        m_view->updatePins(std::move(pins));
    }
    return true;
}

double MapPlaceController::backingScale() const { return m_view ? m_view->devicePixelRatioF() : 1.0; }

void MapPlaceController::setPinDraggingEnabled(bool enabled) {
    if (m_view) {
        m_view->setPinDraggingEnabled(enabled);
    }
}

int64_t MapPlaceController::trackDisplayType(const MyGpxTrack& track) const {
    MySinglePic* main = mainItem();
    LOTController* tracks = m_hub.tracks();
    mapoverlays::TrackTypeInputs in;
    // A pin dragged in snaps to the track and the items take the time of the point under it.
    in.snapMovedTime =
        m_location->didTrackSnapStart() == 2 && m_location->trackSnapStartDate() != m_location->trackSnapCurrentDate();
    in.hasMainItem = main != nullptr;
    in.isTrackOfMainItem = main && tracks && tracks->gpxTrackForPic(*main).get() == &track;
    in.mainPlacedByTrack = in.isTrackOfMainItem && main && !mediaItem::locAddedByTrackKey(*main).isEmpty();
    for (MySingleFolder* folder : m_hub.selectedFolders()) {
        const std::optional<QSet<QString>> linked = folder->linkedTracksKeys();
        in.linkedToSelectedFolder = in.linkedToSelectedFolder || (linked && linked->contains(track.key()));
    }
    return mapoverlays::trackDisplayType(in);
}

void MapPlaceController::revalidateShownTrackDisplayType() {
    if (m_shownTrackKey.isEmpty() || !m_hub.tracks()) {
        return;
    }
    const std::shared_ptr<MyGpxTrack> track = m_hub.tracks()->trackForKey(m_shownTrackKey);
    if (!track || trackDisplayType(*track) != m_shownTrackType) {
        updateOverlays();
    }
}

void MapPlaceController::updateOverlays() {
    if (!m_view) {
        return;
    }
    for (const int id : m_overlayIds) {
        m_view->removeOverlay(id);
    }
    m_overlayIds.clear();
    m_shownTrackKey.clear();
    const bool dark = m_view->isDark();
    MySinglePic* main = mainItem();
    LOTController* tracks = m_hub.tracks();
    // The track of the main item, else the tracks list's visible one.
    std::shared_ptr<MyGpxTrack> track;
    if (tracks && main) {
        track = tracks->gpxTrackForPic(*main);
    }
    if (!track && tracks && !tracks->visibleTrackKey().isEmpty()) {
        track = tracks->trackForKey(tracks->visibleTrackKey());
    }
    m_shownTrackKey = track ? track->key() : QString();
    m_shownTrackType = track ? trackDisplayType(*track) : 0;
    if (track) {
        const MapLineStyle style = mapoverlays::trackStyle(m_shownTrackType, dark);
        for (const std::vector<GeoCoordinate>* path : track->paths()) {
            MapPolyline line;
            line.points = *path;
            line.style = style;
            line.level = 1;
            m_overlayIds.push_back(m_view->addPolyline(std::move(line)));
        }
    }
    // The path through the filtered pins, unless a track is shown for the main item.
    if (MySinglePic* valid = m_location->validMainSelection(); valid && !(tracks && tracks->gpxTrackForPic(*valid))) {
        addPinPath(*valid, dark);
    }
    // The main item's own lines and circle go with its pin when the accuracy filter hides it.
    if (!main || !mapPlaceCoordinateOf(*main) || m_location->isMainPinHidden()) {
        return;
    }
    const GeoCoordinate current = *mapPlaceCoordinateOf(*main);
    // The line back to the location before the unsaved change.
    std::optional<GeoCoordinate> old;
    if (const GeoCoordinate& o = m_location->mainSelectionCoordinateOld(); o.latitude != 0.0 || o.longitude != 0.0) {
        if (o.isValid()) {
            old = o;
            MapPolyline line;
            line.points = {current, o};
            line.style = mapoverlays::auxiliaryLineStyle(isSatellite());
            m_overlayIds.push_back(m_view->addPolyline(std::move(line)));
        }
    }
    // The line to the group partner while its pin shows.
    if (const MapPin* group = m_location->shownMainGroupPin()) {
        MapPolyline line;
        line.points = {current, group->coordinate()};
        line.style = mapoverlays::auxiliaryLineStyle(isSatellite());
        m_overlayIds.push_back(m_view->addPolyline(std::move(line)));
    }
    // While the accuracy is edited, the edit's circle stands for it.
    const double accuracy = mediaItem::backedLocationHAccuracyDuringLinking(*main);
    if (mapoverlays::showsAccuracyCircle(accuracy) && !m_selection->shouldUseAltRadius()) {
        GeoCoordinate center = current;
        if (old) {
            center = *old;
        } else if (const auto backup = mediaItem::backupedLocationDuringLinking(*main)) {
            const GeoCoordinate b{backup->latitude, backup->longitude};
            center = b.isValid() ? b : current;
        }
        mapoverlays::AccuracyStateInputs state;
        state.placedByTrack = !mediaItem::locAddedByTrackKey(*main).isEmpty();
        state.newLocationHAccuracy = mediaItem::newLocationHAccuracy(*main);
        state.hasLocationChange = mediaItem::changeStates(*main).hasLocationChange();
        state.hasSaveErrorLocation = mediaItem::changeStates(*main).hasSaveErrorLocation();
        state.hasGroupLocationChange = mediaItem::changeStates(*main).hasGroupLocationChange();
        m_overlayIds.push_back(m_view->addCircle(mapoverlays::accuracyCircle(
            center, accuracy, isSatellite(), mapoverlays::showsInactiveAccuracy(state), dragFocusColor())));
    }
}

void MapPlaceController::addPinPath(const MySinglePic& main, bool dark) {
    // Only while the map filter is on, and neither the track filter nor the accuracy filter.
    platform::UserDefaults& defaults = m_hub.userDefaults();
    const mapfilter::FilterType type = mapfilter::typeFromNumber(defaults.integerForKey(mapfilter::kTypeKey));
    if (!defaults.boolForKey(mapfilter::kEnabledKey) || mapfilter::isTrack(type) || mapfilter::isAccuracy(type)) {
        return;
    }
    const std::optional<std::vector<const MapPin*>> filtered = m_location->filteredAnnotations();
    if (!filtered || filtered->empty()) {
        return;
    }
    // With the folders shown before in the map, the path changes colour again at the last located item of the main
    // item's folder.
    const MySinglePic* reference = nullptr;
    if (m_location->locationFoldersFilter() > 0 && m_location->previousActiveFolders().size() >= 2) {
        for (const MapPin* pin : m_location->managedPins()) {
            const MySinglePic* pic = pin->relatedPic();
            if (pic && mediaItem::spSingleFolder(*pic) == mediaItem::spSingleFolder(main) &&
                mediaItem::hasBundleLocation(*pic) &&
                (!reference || mediaItem::indexInSource_full(*pic) > mediaItem::indexInSource_full(*reference))) {
                reference = pic;
            }
        }
    }
    MapPolyline line;
    int64_t mainIndex = -1;
    int64_t referenceIndex = -1;
    for (const MapPin* pin : *filtered) {
        const auto index = static_cast<int64_t>(line.points.size());
        if (mainIndex < 0 && pin->relatedPic() == &main) {
            mainIndex = index;
        }
        if (referenceIndex < 0 && reference && pin->relatedPic() == reference) {
            referenceIndex = index;
        }
        line.points.push_back(pin->coordinate());
    }
    line.style.color = defaults.boolForKey(FolderPalette::kUseMonoFolderColorsKey) ? mappins::monoPinColor()
                                                                                   : folderColorFor(main, dark);
    line.style.width = 2.0;
    line.level = 1;
    line.breakIndexes = std::make_pair(mainIndex, referenceIndex);
    line.secondColor = mapoverlays::pathSecondColor(isSatellite(), dark);
    m_overlayIds.push_back(m_view->addPolyline(std::move(line)));
}

MapFramer::ZoomInputs MapPlaceController::zoomInputs() const {
    MapFramer::ZoomInputs in;
    const MySinglePic* main = mainItem();
    // Every pin the map shows, marked as one of the shown folder's and as selected; pins of other folders the map
    // shows inactive are framed only when it shows no pin of the shown folder.
    for (const MapPin* pin : m_location->managedPins()) {
        MySinglePic* pic = pin->relatedPic();
        if (!pic || !mapPlaceCoordinateOf(*pic) || !m_location->isPinOnMap(*pin)) {
            continue;
        }
        const GeoCoordinate c = pin->coordinate();
        in.pins.push_back({mapgeo::mapPointForCoordinate(c), m_location->isActiveFolderPin(pin),
                           pin->isMultiSelected || pin->isMainSelection, pic == main});
        if (pic == main) {
            in.mainCoordinate = c;
            in.validMainSelection = true;
            const QPointF p = m_view->projection().pointForCoordinate(c);
            const MapEdgeInsets pad = padding();
            in.mainOutsideVisibility = p.x() < pad.left / 6 || p.y() < pad.top / 3 ||
                                       p.x() > m_view->width() - pad.right / 6 ||
                                       p.y() > m_view->height() - pad.bottom / 4;
        }
    }
    for (const int id : m_overlayIds) {
        if (const MapPolyline* line = m_view->polyline(id);
            line && !line->breakIndexes && line->style.width >= 1.0 && line->points.size() > 2) {
            MapRect r = MapRect::null();
            for (const GeoCoordinate& c : line->points) {
                const MapPoint p = mapgeo::mapPointForCoordinate(c);
                r = r.united({p.x, p.y, 0, 0});
            }
            in.tracks.push_back(r);
        }
        if (const MapCircle* circle = m_view->circle(id)) {
            in.accuracy = circle->boundingMapRect();
        }
    }
    if (const MapPin* group = m_location->shownMainGroupPin()) {
        in.mainGroupPin = mapgeo::mapPointForCoordinate(group->coordinate());
    }
    if (const std::optional<GeoCoordinate>& search = m_location->searchResultCoordinate()) {
        in.searchPin = mapgeo::mapPointForCoordinate(*search);
    }
    in.padding = padding();
    return in;
}

void MapPlaceController::frameAll(bool animated) {
    if (!m_view || !m_framer) {
        return;
    }
    const MapFramer::ZoomInputs in = zoomInputs();
    MapFramer::FramingInputs framing;
    framing.pins = shownFolderPins(in);
    framing.accuracy = in.accuracy;
    framing.tracks = in.tracks;
    framing.padding = in.padding;
    framing.isAutoCamFullyBlocked = m_autoCamBlocked;
    qCDebug(lcMapPlace) << "frame" << framing.pins.size() << m_view->size() << m_autoCamBlocked;
    if (framing.pins.empty() && framing.tracks.empty()) {
        return;
    }
    m_framer->showAnnotations(framing, animated);
    m_framedOnce = true;
}

void MapPlaceController::frameFirstPins() {
    // One pin of the active folder shows its neighbourhood, not the street its square would fill the map with.
    const std::vector<MapPin*> pins = m_location->filteredActiveFolderPins();
    if (pins.size() != 1 || !m_view || !m_framer || m_autoCamBlocked) {
        frameAll(false);
        return;
    }
    const GeoRegion around = mapgeo::regionMakeWithDistance(pins.front()->coordinate(), kFirstSinglePinSideMeters,
                                                            kFirstSinglePinSideMeters);
    m_view->setVisibleMapRect(mapgeo::mapRectForRegion(around), padding(), false);
    m_framer->setWasMapCamUsedInCurrentState(true);
    m_framedOnce = true;
}

void MapPlaceController::showGpxOverlaysForTrack(const MyGpxTrack& track) {
    if (!m_view || !m_framer || !m_active) {
        return;
    }
    updateOverlays();
    std::vector<MapRect> rects;
    for (const std::vector<GeoCoordinate>* path : track.paths()) {
        MapRect r = MapRect::null();
        for (const GeoCoordinate& c : *path) {
            const MapPoint p = mapgeo::mapPointForCoordinate(c);
            r = r.united({p.x, p.y, 0, 0});
        }
        rects.push_back(r);
    }
    m_framer->zoomToTracks(rects, padding());
}

void MapPlaceController::updateGpxOverlay() {
    if (m_shownTrackKey.isEmpty()) {
        return;
    }
    LOTController* tracks = m_hub.tracks();
    MySinglePic* main = mainItem();
    const std::shared_ptr<MyGpxTrack> track = tracks && main ? tracks->gpxTrackForPic(*main) : nullptr;
    if (TracksListController* list = m_hub.tracksList()) {
        list->changeVisibleGpxTrackTo(track);
    }
    updateOverlays();
}

void MapPlaceController::forgetTracks() {
    // No folder is left to link a track: the tracks go, from the map and from the tracks list.
    if (TracksListController* list = m_hub.tracksList()) {
        list->changeVisibleGpxTrackTo(nullptr);
    }
    if (LOTController* tracks = m_hub.tracks()) {
        tracks->setVisibleTrackKey(QString());
        tracks->clearTracks();
    }
    updateOverlays();
}

void MapPlaceController::zoomOut() {
    if (!m_view || !m_framer || !m_active) {
        return;
    }
    qCDebug(lcMapPlace) << "zoom" << m_view->size() << m_framer->wasMapCamUsedInCurrentState();
    m_framer->zoomOut();
    m_framedOnce = true;
}

std::vector<MapPoint> MapPlaceController::shownFolderPins(const MapFramer::ZoomInputs& in) {
    std::vector<MapPoint> points;
    for (const MapFramer::Pin& pin : in.pins) {
        if (pin.filtered) {
            points.push_back(pin.point);
        }
    }
    if (points.empty()) {
        for (const MapFramer::Pin& pin : in.pins) {
            points.push_back(pin.point);
        }
    }
    return points;
}

void MapPlaceController::updateAutoCam() {
    MySinglePic* main = mainItem();
    if (m_autoCamBlocked || !main || !mapPlaceCoordinateOf(*main)) {
        return;
    }
    const int64_t mode = m_hub.userDefaults().integerForKey(mapdisplay::kAutoCamKey);
    const MapFramer::ZoomInputs in = zoomInputs();
    if ((mode == mapautocam::kModeFrameFiltered || mode == mapautocam::kModeFrameNeighbours) && hasRoom()) {
        MapFramer::FramingInputs framing;
        framing.padding = in.padding;
        if (mode == mapautocam::kModeFrameFiltered) {
            framing.pins = shownFolderPins(in);
        } else {
            std::vector<MapPoint> points;
            int index = -1;
            for (const MapFramer::Pin& pin : in.pins) {
                if (!pin.filtered) {
                    continue;
                }
                if (pin.isMain) {
                    index = static_cast<int>(points.size());
                }
                points.push_back(pin.point);
            }
            const MapRect visible = m_view->visibleMapRect();
            const double span =
                mapgeo::metersBetweenMapPoints({visible.x, visible.y}, {visible.maxX(), visible.maxY()});
            const MapPoint start = mapgeo::mapPointForCoordinate(in.mainCoordinate);
            for (const int i :
                 mapautocam::annosAroundSelection(points, index, start, mapautocam::kNeighbourCount, span)) {
                framing.pins.push_back(points[static_cast<size_t>(i)]);
            }
        }
        if (!framing.pins.empty()) {
            m_framer->showAnnotations(framing, true);
            return;
        }
    }
    if (mode >= 0) {
        revealMainPin(in);
    }
}

void MapPlaceController::revealMainPin(const MapFramer::ZoomInputs& in) {
    if (!in.mainOutsideVisibility) {
        return;
    }
    // The main pin comes to the middle of the free part of the map; the zoom stays.
    const QPointF target = m_view->projection().pointForCoordinate(in.mainCoordinate);
    const QPointF center = mapautocam::centerPointShowingInPaddedArea(QSizeF(m_view->size()), in.padding, target);
    m_view->setCenterCoordinate(m_view->projection().coordinateForPoint(center), true);
}

void MapPlaceController::keepCamera() {
    // Without an open folder the camera shows nothing worth keeping: kept, it would stand in for the framing of the
    // first folder opened.
    if (m_view && m_active && !m_hub.theDataSource().droppedFolders().empty()) {
        m_backupCamera = cameraRecord(m_view->camera());
    }
}

void MapPlaceController::restoreCamera() {
    if (!m_view || !m_backupCamera) {
        return;
    }
    const MySinglePic* main = mainItem();
    const int64_t mode = m_hub.userDefaults().integerForKey(mapdisplay::kAutoCamKey);
    mapautocam::BackupInputs in;
    in.mode = mode;
    in.mainHasLocation = main && mapPlaceCoordinateOf(*main);
    in.filteredPinCount = static_cast<int64_t>(shownItems().size());
    in.hasBackup = true;
    const MapFramer::ZoomInputs zoom = zoomInputs();
    in.mainPinExists = zoom.validMainSelection;
    const std::optional<MapCamera> camera = cameraFromRecord(*m_backupCamera);
    switch (mapautocam::restoreFromBackupCam(in)) {
    case mapautocam::BackupOutcome::Dropped:
        m_backupCamera.reset();
        updateAutoCam();
        return;
    case mapautocam::BackupOutcome::AutoCamera:
        updateAutoCam();
        return;
    case mapautocam::BackupOutcome::Restored:
    case mapautocam::BackupOutcome::RestoredAndRecentred:
        break;
    }
    if (camera) {
        m_view->setCamera(*camera, false);
    }
    if (zoomInputs().mainOutsideVisibility && in.mainHasLocation && mode >= 0) {
        m_view->setCenterCoordinate(zoom.mainCoordinate, true);
    }
    m_backupCamera.reset();
    if (m_framer) {
        m_framer->setWasMapCamUsedInCurrentState(true);
    }
    m_framedOnce = true;
}

QVariant MapPlaceController::stateCamera() const {
    if (m_view && m_active) {
        return cameraRecord(m_view->camera());
    }
    return m_backupCamera ? QVariant(*m_backupCamera) : QVariant();
}

void MapPlaceController::restoreStateCamera(const QVariant& camera) {
    if (!cameraFromRecord(camera)) {
        m_backupCamera.reset();
        return;
    }
    if (m_view && m_active) {
        m_view->setCamera(*cameraFromRecord(camera), false);
        if (m_framer) {
            m_framer->setWasMapCamUsedInCurrentState(true);
        }
        m_framedOnce = true;
        return;
    }
    m_backupCamera = camera.toMap();
}

void MapPlaceController::forgetProjectCamera() {
    m_backupCamera.reset();
    if (m_framer) {
        m_framer->setWasMapCamUsedInCurrentState(false);
    }
}

void MapPlaceController::pasteLocation(const GeoCoordinate& c, const QString& name) {
    if (!c.isValid()) {
        return;
    }
    m_location->pasteLocation(c, name);
    updateAutoCam();   // the main item comes into view when it left it
}

void MapPlaceController::pasteLocationToSelection(const GeoCoordinate& c, const QString& name) {
    if (!c.isValid()) {
        return;
    }
    m_location->moveAllToLocation(c, name);
    updateAutoCam();
}

bool MapPlaceController::realignSelection(int64_t tag) {
    const int type = tag == 20 || tag == 22 ? 2 : 1;
    if (tag == 22 || tag == 23) {
        return m_location->realignSelection(type);
    }
    return m_location->repositionSelectionBatches(type);
}

bool MapPlaceController::dropSelection(QPointF viewPoint) {
    if (!m_view || !m_active || !m_pane) {
        m_location->abortTrackSnap();
        return false;
    }
    // With more than one way to place the selection the drop menu asks which; else it takes the location at once.
    return m_pane->dropSelection(viewPoint, [this](QPointF at) {
        const GeoCoordinate c = m_location->trackSnapStep(m_view->coordinateAt(at), 2).coordinate;
        m_location->moveAllToLocation(c);
        m_location->abortTrackSnap();   // ended by the recorded move; nothing else may keep it
    });
}

QPointF MapPlaceController::snapCorrectionForMouseLocation(QPointF global) {
    const QPointF local = m_view && m_active && m_view->isVisible() ? m_view->mapFromGlobal(global) : QPointF(-1, -1);
    if (!m_view || !m_view->rect().contains(local.toPoint())) {
        if (m_location->didTrackSnapStart() == 2) {
            m_location->abortTrackSnap();
        }
        return {};
    }
    if (!m_location->shouldSnapToTrack()) {
        return {};
    }
    const GeoCoordinate s = m_location->trackSnapStep(m_view->coordinateAt(local), 2).coordinate;
    return m_view->pointFor(s) - local;
}

void MapPlaceController::wireNavigation(PlaceholderNavigationViews& views, std::function<void(bool)> alsoShown) {
    PlaceholderNavigationViews::MapHooks hooks;
    hooks.shown = [this, alsoShown = std::move(alsoShown)](bool shown) {
        placeShown(shown);
        alsoShown(shown);
    };
    hooks.isActive = [this] { return isMapActive(); };
    hooks.keepCamera = [this] { keepCamera(); };
    hooks.restoreCamera = [this] { restoreCamera(); };
    hooks.setAutoCamBlocked = [this](bool blocked) { setAutoCamBlocked(blocked); };
    views.setMapHooks(std::move(hooks));
}

void MapPlaceController::registerCommands(CommandTable& commands) {
    MapPaneController::registerCommands(commands, m_hub.mapPaneHost(), [this] { return m_pane; });
    platform::UserDefaults& defaults = m_hub.userDefaults();
    commands.add(CommandId::ChangeSnapToTrackType, [&defaults](qint64 tag) {
        defaults.setValue(QStringLiteral("snapToTrackType"), QVariant::fromValue<qint64>(tag));
    });
    commands.add(CommandId::NextSnapToTrackType, [this, &defaults](qint64) {
        const int64_t type = snapToTrack::number(
            snapToTrack::next(snapToTrack::fromNumber(defaults.integerForKey(QStringLiteral("snapToTrackType")))));
        // The new type shows in the status line for two seconds from the last press, then the map's selection text
        // again.
        m_snapStatusTimer.stop();
        defaults.setValue(QStringLiteral("snapToTrackType"), QVariant::fromValue<qint64>(type));
        m_hub.statusTexts().setMapStatusText(platform::localized(QStringLiteral("trackSnapStatus_%1").arg(type + 1)));
        m_snapStatusTimer.start();
    });
    // The strip's item menu: the selection placed in the middle of the map, or spread between located items.
    commands.add(CommandId::PlaceSelectionOnMap, [this](qint64) {
        if (m_view && m_active) {
            m_location->moveAllToLocation(m_view->centerCoordinate(),
                                          platform::localized(QStringLiteral("thumbCM_placeOnMap")));
        }
    });
    commands.add(CommandId::RepositionSelectionOnMap, [this](qint64) {
        if (m_location->isRealignSelectionPossible()) {
            m_location->realignSelection(1);
        } else if (m_location->isRepositionSelectionBatchesPossible()) {
            m_location->repositionSelectionBatches(1);
        }
    });
    commands.add(CommandId::ZoomOut, [this](qint64) { zoomOut(); });
    // The Map menu's Zoom: the same framing, enabled by the application's rule (a visible map with located media or
    // a found place).
    commands.add(CommandId::ZoomMap, [this](qint64) { zoomOut(); });
    commands.add(CommandId::ToggleMapWindow, [this](qint64) { m_inWindow ? showInMainWindow() : openWindow(); });
    commands.add(CommandId::ToggleMoveControl, [this](qint64) {
        m_location->toggleMoveControl();
        m_hub.revalidateMenus();
    });
    // The selection control: 0 the radius, 1 the rectangle.
    commands.add(CommandId::SegmentedSelectionClicked, [this](qint64 tag) {
        if (m_active) {
            // The keys held now, not those of the last event: a menu item chosen with Alt held may come after an
            // event that had none.
            m_selection->segmentedSelectionClicked(tag, QGuiApplication::queryKeyboardModifiers());
        }
    });
    commands.add(CommandId::ChangeCursorKeysNavigateInsteadOfSelectState, [&defaults](qint64 tag) {
        defaults.setValue(QStringLiteral("mapCursorKeysNavigateInsteadOfSelect"), tag != 0);
    });
    commands.add(CommandId::ChangeMapType, [&defaults](qint64 tag) {
        defaults.setValue(mapdisplay::kMapTypeKey, QVariant::fromValue<qint64>(tag));
    });
    commands.add(CommandId::ToggleShowMapLabels, [&defaults](qint64) {
        defaults.setValue(mapdisplay::kLabelsKey, !defaults.boolForKey(mapdisplay::kLabelsKey));
    });
    // The map shown decides (a disabled map keeps its limit); a hidden map has no pins to limit: the choice is
    // stored for its next showing.
    commands.add(CommandId::ChangePinLimit, [this, &defaults](qint64 tag) {
        if (m_active) {
            m_location->changePinLimit(tag);
        } else {
            defaults.setValue(QLatin1String(mapfilter::kPinLimitKey), QVariant::fromValue<qint64>(tag));
        }
    });
    commands.add(CommandId::ToggleLocationFoldersFilter, [&defaults](qint64 tag) {
        if (defaults.integerForKey(QStringLiteral("locationFoldersFilter")) != tag) {
            defaults.setValue(QStringLiteral("locationFoldersFilter"), QVariant::fromValue<qint64>(tag));
        }
    });
    // The item already on changes nothing: the locale keeps deciding while no choice was made against it.
    commands.add(CommandId::ChangeDistanceState, [this, &defaults](qint64 tag) {
        if ((tag == 0) == usesMetricSystem()) {
            return;
        }
        defaults.setValue(mapdisplay::kMeasurementOverrideKey, QVariant::fromValue<qint64>(tag == 0 ? 1 : 2));
    });
}

MapPlaceController::SelectionControlState MapPlaceController::selectionControlState() const {
    const MediaFolder* folder = m_hub.selectedFolder();
    SelectionControlState state;
    const bool usable = m_active && folder && m_location->isEnabled() && !m_hub.isAppBlocked();
    if (usable && folder->sfEditMode() != EditMode::SingleItem) {
        state.wrongModeReason = platform::localized(QStringLiteral("location_selectionWrongMode_tooltip"));
        return state;
    }
    state.rectangle = usable;
    state.radius = usable && !m_location->isMovingPossible() && mainItem() != nullptr;
    return state;
}

std::optional<MenuItemValidation> MapPlaceController::validateMenuItem(const MenuItemInfo& item) const {
    const platform::UserDefaults& defaults = m_hub.userDefaults();
    const auto onOff = [](bool on) { return on ? MenuItemState::On : MenuItemState::Off; };
    const int64_t type = defaults.integerForKey(mapdisplay::kMapTypeKey);
    if (auto pane =
            MapPaneController::validateMenuItem(item, m_hub.mapPaneHost(), m_selection->isRadiusSelectionEnabled())) {
        return pane;
    }
    const std::optional<CommandId> command = item.command();
    if (command == CommandId::ZoomOut) {
        return MenuItemValidation{m_active, {}, {}, {}, {}};
    }
    if (command == CommandId::ToggleMapWindow) {
        return MenuItemValidation{
            !m_hub.isAppBlocked() && !m_hub.isFspOrVqsFspInFront(),
            {},
            m_inWindow ? QStringLiteral("location_showInMainWindow") : QStringLiteral("location_openOwnWindow"),
            {},
            {}};
    }
    if (command == CommandId::PlaceSelectionOnMap) {
        return MenuItemValidation{m_active && !m_hub.isAppBlocked(), {}, {}, {}, {}};
    }
    if (command == CommandId::RepositionSelectionOnMap) {
        return MenuItemValidation{m_active && (m_location->isRealignSelectionPossible() ||
                                               m_location->isRepositionSelectionBatchesPossible()),
                                  {},
                                  {},
                                  {},
                                  {}};
    }
    if (command == CommandId::ToggleMoveControl) {
        // The item says what choosing it does: switch moving on, or off again.
        const bool enabled = m_active && m_location->isMoveControlEnabled();
        const bool moving = enabled && m_location->isMovingPossible();
        return MenuItemValidation{
            enabled,
            {},
            moving ? QStringLiteral("menu_changeLocations_disable") : QStringLiteral("menu_changeLocations_enable"),
            {},
            {}};
    }
    if (command == CommandId::SegmentedSelectionClicked) {
        const SelectionControlState control = selectionControlState();
        MenuItemValidation result{
            item.tag == 0 ? control.radius : control.rectangle,
            onOff(item.tag == 0 ? m_selection->isRadiusSelectionEnabled() : m_selection->isRectSelectionEnabled()),
            {},
            {},
            {}};
        result.disabledReason = control.wrongModeReason.trimmed();
        return result;
    }
    if (command == CommandId::ChangeCursorKeysNavigateInsteadOfSelectState) {
        const bool pans = defaults.boolForKey(QStringLiteral("mapCursorKeysNavigateInsteadOfSelect"));
        return MenuItemValidation{true, onOff((item.tag != 0) == pans), {}, {}, {}};
    }
    // The map's look can be chosen while another view covers the map: it shows so when it comes back.
    if (command == CommandId::ChangeMapType) {
        return MenuItemValidation{true, onOff(item.tag == type), {}, {}, {}};
    }
    // The labels of satellite imagery are the map's time labels: the item reads as the time labels' item does.
    if (command == CommandId::ToggleShowMapLabels) {
        const bool shown = defaults.boolForKey(mapdisplay::kLabelsKey);
        return MenuItemValidation{
            type != 0,
            {},
            shown ? QStringLiteral("menu_timeLabels_close") : QStringLiteral("menu_timeLabels_open"),
            {},
            {}};
    }
    if (command == CommandId::ChangePinLimit) {
        return MenuItemValidation{
            true, onOff(item.tag == defaults.integerForKey(QLatin1String(mapfilter::kPinLimitKey))), {}, {}, {}};
    }
    if (command == CommandId::ToggleLocationFoldersFilter) {
        const int64_t scope = defaults.integerForKey(QStringLiteral("locationFoldersFilter"));
        const MediaFolder* folder = m_hub.selectedFolder();
        if (folder && folder->isCompound()) {
            if (item.tag == 0) {
                return MenuItemValidation{
                    true, MenuItemState::On, QStringLiteral("location_contextMenu_navTypeSelected"), {}, {}};
            }
            return MenuItemValidation{false, item.tag == scope ? MenuItemState::Mixed : MenuItemState::Off, {}, {}, {}};
        }
        std::optional<QString> title;
        if (item.tag == 0) {
            title = QStringLiteral("location_contextMenu_navTypeActive");
        }
        return MenuItemValidation{true, onOff(item.tag == scope), title, {}, {}};
    }
    if (command == CommandId::ChangeDistanceState) {
        return MenuItemValidation{true, onOff((item.tag == 0) == usesMetricSystem()), {}, {}, {}};
    }
    return std::nullopt;
}
