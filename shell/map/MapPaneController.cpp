#include "shell/map/MapPaneController.h"

#include "shell/commands/CommandTable.h"

#include "shell/sidebar/DroppedPathRouting.h"
#include "shell/info/MyPicInfoController.h"
#include "shell/map/MapMenuPresenter.h"
#include "shell/map/MapPanePanels.h"
#include "shell/map/MapPin.h"
#include "shell/map/MapPlaceController.h"
#include "shell/map/MapPreviewStrip.h"
#include "shell/map/MapSelectionController.h"
#include "shell/map/MyLocationController.h"
#include "shell/previews/AppPreviewsBar.h"
#include "shell/previews/LocationTileView.h"
#include "shell/previews/MoviePositionMenus.h"
#include "shell/timeline/StripMenuPresenter.h"
#include "shell/tracks/TracksListController.h"
#include "shell/tracks/TracksMapPanel.h"

#include "folders/MediaTypeTexts.h"
#include "map/MapDisplaySettings.h"
#include "shell/map/widget/MapRadiusPanel.h"
#include "shell/map/widget/MapView.h"
#include "media/MediaFolder.h"
#include "media/item/ItemQueries.h"
#include "platform/Date.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "sidebar/SidebarDrop.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "tracks/LOTController.h"
#include "platform/NotificationNames.h"

#include <QtCore/QChildEvent>
#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QAction>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QCursor>
#include <QtGui/QDropEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

#include <memory>

namespace {

const QString kPanePreviewStateKey = QStringLiteral("locationPreviewState");
const QString kPanePreviewWidthKey = QStringLiteral("locationPreviewWidth");
const QString kPanePreviewsVisibleKey = QStringLiteral("vqsSelectionArePreviewsVisible");
const QString kPaneFolderRangeKey = QStringLiteral("locationFoldersFilterSelection");
const QString kPaneFoldersFilterKey = QStringLiteral("locationFoldersFilter");
const QString kPaneWithoutLocationKey = QStringLiteral("mapSelectMediaWithoutLocationDataToo");
const QString kPaneAutoCamKey = QStringLiteral("locationAutoCam");

QStringList droppedLocalPaths(const QMimeData* data) {
    QStringList paths;
    if (!data) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            paths << url.toLocalFile();
        }
    }
    return paths;
}

bool isPanePointAction(std::optional<CommandId> command) {
    return command == CommandId::MoveToPointerPosition || command == CommandId::MoveAllToPointerPosition ||
           command == CommandId::AddToPointerPosition;
}

}   // namespace

MapPaneController::MapPaneController(Host& hub, MapView& view, MyLocationController& location,
                                     MapSelectionController& selection, QObject* parent)
    : QObject(parent), m_hub(hub), m_view(&view), m_location(location), m_selection(selection),
      m_clock([] { return platform::Date::now().secondsSince1970(); }) {
    view.setAcceptDrops(true);
    view.installEventFilter(this);
    m_dropHighlight = new MapDropHighlight(&view);
    m_errorPanel = new MapLoadErrorPanel(&view);
    m_errorPanel->hide();
    connect(m_errorPanel, &MapLoadErrorPanel::closeClicked, this, [this] { closeErrorView(); });
    m_errorTimer.setSingleShot(true);
    m_errorTimer.setTimerType(Qt::PreciseTimer);
    m_errorTimer.setInterval(static_cast<int>(mapstrip::LoadErrorState::kPauseSeconds * 1000));
    connect(&m_errorTimer, &QTimer::timeout, this, [this] { showMapLoadErrorAfterPause(); });
    connect(&view, &MapView::didFailLoadingMap, this,
            [this](const QString& error) { mapDidFailLoading(!error.isEmpty()); });
    connect(&view, &MapView::didFinishLoadingMap, this, [this] { mapDidFinishLoading(); });
    connect(&view, &MapView::resized, this, [this] { refreshSidebar(); });
    connect(&selection, &MapSelectionController::modesChanged, this, [this] { refreshSidebar(); });
    if (MapRadiusPanel* radius = selection.radiusPanel()) {
        radius->setPlacedFromOutside(true);
    }
    selection.setOverlapHandler(
        [this](QPointF point, const std::vector<uint64_t>& pins, Qt::KeyboardModifiers modifiers) {
            return showSelectionMenu(point, pins, modifiers);
        });

    m_strip = new MapPreviewStrip(&view);
    m_strip->installEventFilter(this);
    MapPreviewStrip::Hooks hooks;
    hooks.input = [this] { return stripInput(); };
    hooks.storedWidth = [this] { return m_hub.userDefaults().integerForKey(kPanePreviewWidthKey); };
    hooks.storeWidth = [this](int64_t width) {
        m_hub.userDefaults().setValue(kPanePreviewWidthKey, QVariant::fromValue<qint64>(width));
    };
    hooks.step = [this](int step) {
        MyTimeline& timeline = m_hub.timelinesController().timeline_previewOrigin();
        const std::vector<MySinglePic*> items = timeline.source_filtered();
        MySinglePic* main = timeline.picSelection();
        const auto at = std::find(items.begin(), items.end(), main);
        if (items.empty() || at == items.end()) {
            return;
        }
        const auto index = static_cast<int64_t>(at - items.begin()) + step;
        if (index >= 0 && index < static_cast<int64_t>(items.size())) {
            timeline.selectThumbRemovingMultiSelection_redrawing(items[static_cast<size_t>(index)]);
            m_hub.timelinesController().postSelectionChanged();
        }
    };
    hooks.contextMenu = [this](QPointF p) {
        if (m_view && m_strip) {
            openContextMenu(m_strip->mapTo(m_view.data(), p), true);
        }
    };
    hooks.openFullScreen = [this] {
        if (!m_hub.isAppBlocked() && !m_hub.isFspOrVqsFspInFront() && !activePreviewRect().isEmpty()) {
            m_hub.perform(CommandId::ShowFullScreenPreview, 0);
        }
    };
    hooks.resized = [this] { refreshSidebar(); };
    hooks.pinRect = [this]() -> std::optional<QRectF> {
        AppPreviewsBar* bar = m_hub.previewsBar();
        if (!bar || !m_strip || !m_strip->tile()) {
            return std::nullopt;
        }
        const QRectF pin = bar->controller().locationPreview().pinRect;
        return pin.isEmpty() ? std::nullopt : std::optional<QRectF>(pin);
    };
    m_strip->setHooks(std::move(hooks));

    // A state chosen from a menu fades the strip; the previews bar shown or hidden places it at once.
    m_tokens.push_back(m_hub.userDefaults().observe(kPanePreviewStateKey,
                                                    [this](const QVariant&) { refreshPreviewToolbarAndMore(true); }));
    m_tokens.push_back(m_hub.userDefaults().observe(kPanePreviewsVisibleKey, [this](const QVariant&) {
        m_hub.refreshPreviewsBarPlace();   // the bar under the map comes or goes
        refreshPreviewToolbarAndMore();
    }));
    m_tokens.push_back(m_hub.userDefaults().observe(mapdisplay::kMapTypeKey, [this](const QVariant&) {
        if (auto* tile = m_strip ? qobject_cast<LocationTileView*>(m_strip->tile()) : nullptr) {
            tile->setSatellite(isSatelliteMap());
        }
    }));
}

MapPaneController::~MapPaneController() { m_tokens.clear(); }

bool MapPaneController::isSatelliteMap() const {
    return mapdisplay::isSatellite(m_hub.userDefaults().integerForKey(mapdisplay::kMapTypeKey));
}

// --- Menus -----------------------------------------------------------------------------------------------------------

QAction* MapPaneController::runMenu(QMenu& menu, QPoint global, QAction* at) {
    ++m_openMenus;
    QAction* chosen = menu.exec(global, at);
    --m_openMenus;
    return chosen;
}

std::optional<mapmenus::LocationFacts> MapPaneController::factsOf(const MySinglePic* pic) const {
    if (!pic) {
        return std::nullopt;
    }
    return mapmenus::LocationFacts{mediaItem::isBundleLocationEditable(*pic), mediaItem::hasBundleLocation(*pic)};
}

mapmenus::ContextInput MapPaneController::contextInput(bool forStripOrButton) const {
    mapmenus::ContextInput in;
    in.forStripOrButton = forStripOrButton;
    in.movingPossible = m_location.isMovingPossible();
    const LOTController* tracks = m_hub.tracks();
    in.trackVisible = tracks && !tracks->visibleTrackKey().isEmpty();
    const MapPlaceController* place = m_hub.mapPlace();
    in.inOwnWindow = place && place->isInOwnWindow();
    in.mapOpenOnMain = !in.inOwnWindow;
    in.previewsBarVisible = m_hub.userDefaults().boolForKey(kPanePreviewsVisibleKey);
    MyTimeline& timeline = m_hub.timelinesController().timeline_previewOrigin();
    MySinglePic* main = timeline.picSelection();
    in.main = factsOf(main);
    for (MySinglePic* pic : timeline.sortedAllSelectedThumbsArray()) {
        if (pic != main) {
            in.others.push_back(*factsOf(pic));
        }
    }
    return in;
}

QString MapPaneController::placeWord() const {
    return m_searchPinMenu ? QStringLiteral("addMoveLocationTo_searchPin")
                           : QStringLiteral("addMoveLocationTo_clickPosition");
}

bool MapPaneController::isOnSearchPin(QPointF viewPoint) const {
    if (!m_view || !m_location.searchResultCoordinate()) {
        return false;
    }
    const std::vector<MapPinDrawing>& drawn = m_view->pins();
    return std::any_of(drawn.begin(), drawn.end(), [&](const MapPinDrawing& d) {
        return d.id == MyLocationController::kSearchPinId && d.frameIn(m_view->projection()).contains(viewPoint);
    });
}

void MapPaneController::openContextMenu(QPointF viewPoint, bool onStrip, bool onSearchPin) {
    if (!m_view || m_hub.isAppBlocked() || !m_view->rect().contains(viewPoint.toPoint())) {
        return;
    }
    const mapmenus::Menu model = mapmenus::contextMenu(contextInput(onStrip));
    QMenu menu(m_view);
    menu.setObjectName(QStringLiteral("mapContextMenu"));
    // On the search result's pin the items speak of it and place at it.
    m_searchPinMenu = onSearchPin && !onStrip;
    map_menu_presenter::fill(m_hub.menuCommands(), menu, model.items, placeWord(), true);
    if (onStrip) {
        // The positions of the movie the strip shows, as a submenu of their own (their items act by themselves).
        if (QMenu* positions = menuForLocationPreview(&menu)) {
            menu.addSeparator();
            positions->setTitle(platform::localized(QStringLiteral("location_contextMenu_movBookmarks")));
            menu.addMenu(positions)->setProperty("tag", mapmenus::kMovieBookmarksTag);
        }
    }
    const QPoint global = m_view->mapToGlobal(viewPoint.toPoint());
    QAction* chosen = runMenu(menu, global);
    const std::optional<GeoCoordinate> searchPin = m_searchPinMenu ? m_location.searchResultCoordinate() : std::nullopt;
    m_searchPinMenu = false;
    performChosen(chosen, global, searchPin);
}

QMenu* MapPaneController::menuForLocationPreview(QWidget* parent) const {
    AppPreviewsBar* bar = m_hub.previewsBar();
    if (!bar || !bar->controller().isLocationPreviewEnabled()) {
        return nullptr;
    }
    const PreviewTile& tile = bar->controller().locationPreview();
    const std::shared_ptr<MySinglePic> pic = tile.pic ? tile.held.lock() : nullptr;
    // No chapters are read from the file here: a movie without positions has no such submenu.
    if (!pic || mediaItem::movPositions(*pic).isEmpty()) {
        return nullptr;
    }
    return m_hub.moviePositionMenus().menuForPic(*pic, parent);
}

void MapPaneController::showFolderFilterContextMenu(QPoint global) {
    if (!m_view || m_hub.isAppBlocked()) {
        return;
    }
    const mapmenus::Menu model = mapmenus::contextMenu(contextInput(true));
    QMenu menu(m_view);
    menu.setObjectName(QStringLiteral("mapContextMenu"));
    map_menu_presenter::fill(m_hub.menuCommands(), menu, model.items, placeWord(), false);
    performChosen(runMenu(menu, global), global);
}

void MapPaneController::performChosen(QAction* chosen, QPoint global, const std::optional<GeoCoordinate>& at) {
    const std::optional<map_menu_presenter::Chosen> item = map_menu_presenter::chosenOf(chosen);
    if (!item || !item->command) {
        return;
    }
    if (isPanePointAction(item->command)) {
        placeAt(*item->command, global, item->title, at);
        return;
    }
    m_hub.perform(*item->command, item->tag);
}

void MapPaneController::placeAt(CommandId command, QPoint global, const QString& title,
                                const std::optional<GeoCoordinate>& at) {
    if (!m_view) {
        return;
    }
    const GeoCoordinate c = at ? *at : m_view->coordinateAt(m_view->mapFromGlobal(QPointF(global)));
    if (!c.isValid()) {
        return;
    }
    QString name = title;
    name.remove(QLatin1Char('&'));
    if (command == CommandId::MoveToPointerPosition) {
        m_location.moveToLocation(c, name);
    } else if (command == CommandId::MoveAllToPointerPosition) {
        m_location.moveAllToLocation(c, name);
    } else {
        m_location.addToLocation(c, name);
    }
}

bool MapPaneController::dropSelection(QPointF viewPoint, const std::function<void(QPointF)>& placeDirectly) {
    if (!m_view) {
        return false;
    }
    const std::vector<mapmenus::Item> items = mapmenus::dropMenuItems(mapmenus::contextMenu(contextInput(false)));
    if (items.size() < 2) {
        placeDirectly(viewPoint);
        return true;
    }
    QMenu menu(m_view);
    menu.setObjectName(QStringLiteral("mapDropMenu"));
    map_menu_presenter::fill(m_hub.menuCommands(), menu, items, placeWord(), true);
    const QPoint global = m_view->mapToGlobal(viewPoint.toPoint());
    // The choice is read once the menu has closed: closing without one leaves the selection where it was.
    QAction* chosen = runMenu(menu, global);
    m_location.abortTrackSnap();
    const std::optional<map_menu_presenter::Chosen> choice = map_menu_presenter::chosenOf(chosen);
    if (!choice || !choice->command) {
        return false;
    }
    performChosen(chosen, global);
    return true;
}

mapmenus::OverlapPin MapPaneController::overlapPinOf(uint64_t id) const {
    mapmenus::OverlapPin pin;
    pin.id = id;
    const MapPin* found = m_location.pinWithId(id);
    const MySinglePic* pic = found ? found->relatedPic() : nullptr;
    if (pic) {
        pin.indexFull = mediaItem::indexInSource_full(*pic);
        pin.indexFiltered = mediaItem::indexInSource_filtered(*pic);
        pin.name = mediaItem::spDisplayName(*pic);
        pin.rated = mediaItem::isKeeper(*pic) || mediaItem::isRejected(*pic);
        pin.marked = mediaItem::marker(*pic) != 0;
    }
    const MapPin* partner = m_location.shownMainGroupPin();
    pin.mainGroup = partner && partner->id() == id;
    return pin;
}

QIcon MapPaneController::pinIcon(uint64_t id, int64_t imageType) const {
    const MapPin* pin = m_location.pinWithId(id);
    return pin ? QIcon(QPixmap::fromImage(m_location.pinHeadImageForAnotation(*pin, imageType))) : QIcon();
}

void MapPaneController::previewPinOf(const QAction* action) {
    const std::optional<uint64_t> id = map_menu_presenter::pinIdOf(action);
    if (!id) {
        return;
    }
    const mapmenus::OverlapPin pin = overlapPinOf(*id);
    if (pin.indexFiltered < 0) {
        return;
    }
    m_menuPreviewRunning = true;
    if (AppPreviewsBar* bar = m_hub.previewsBar()) {
        const MapPin* shown = m_location.pinWithId(*id);
        bar->setLocationPreviewedItem(shown ? shown->relatedPic() : nullptr);
    }
    platform::NotificationCenter::main().post(
        notifications::kChangedPicViewAtCurrentIndex, &m_hub.timelinesController().timeline_previewOrigin(),
        QVariantMap{{QStringLiteral("index"), QVariant::fromValue<qlonglong>(pin.indexFiltered)}});
}

void MapPaneController::endMenuPreview() {
    if (m_menuPreviewRunning) {
        m_menuPreviewRunning = false;
        if (AppPreviewsBar* bar = m_hub.previewsBar()) {
            bar->setLocationPreviewedItem(nullptr);
        }
        platform::NotificationCenter::main().post(notifications::kEndedPicViewAtCurrentIndex);
    }
}

bool MapPaneController::showSelectionMenu(QPointF viewPoint, const std::vector<uint64_t>& pins,
                                          Qt::KeyboardModifiers modifiers) {
    if (!m_view || pins.size() < 2) {
        return false;
    }
    std::vector<mapmenus::OverlapPin> overlapping;
    for (const uint64_t id : pins) {
        overlapping.push_back(overlapPinOf(id));
    }
    const std::optional<mapmenus::OverlapEntry> entry = mapmenus::overlapEntry(std::move(overlapping), pins.front());
    if (!entry || entry->pins.empty()) {
        return false;
    }
    // Non-modal: the choice (the item triggered while the menu closes) is read once, after it has closed.
    QMenu* menu = map_menu_presenter::overlapMenu(
        *entry, [this, type = entry->headImageType](uint64_t id) { return pinIcon(id, type); }, m_view);
    auto chosen = std::make_shared<std::optional<uint64_t>>();
    connect(menu, &QMenu::hovered, this, [this](QAction* action) { previewPinOf(action); });
    connect(menu, &QMenu::triggered, this,
            [chosen](QAction* action) { *chosen = map_menu_presenter::pinIdOf(action); });
    connect(menu, &QMenu::aboutToHide, this, [this, menu, chosen, modifiers] {
        QTimer::singleShot(0, this, [this, menu, chosen, modifiers] {
            endMenuPreview();
            menu->deleteLater();
            if (*chosen && !m_hub.isAppBlocked()) {
                m_selection.choosePin(**chosen, modifiers);
            }
        });
    });
    QAction* at = nullptr;
    for (QAction* action : menu->actions()) {
        if (map_menu_presenter::pinIdOf(action) == entry->highlighted) {
            at = action;
        }
    }
    if (!at && !menu->actions().isEmpty()) {
        at = menu->actions().front();
    }
    menu->popup(m_view->mapToGlobal((viewPoint - QPointF(10, 10)).toPoint()), at);
    return true;
}

void MapPaneController::openPinContextMenu(QPointF viewPoint, const std::vector<uint64_t>& pins) {
    if (!m_view || pins.empty() || m_hub.isAppBlocked()) {
        return;
    }
    const MapPin* first = m_location.pinWithId(pins.front());
    MySinglePic* pic = first ? first->relatedPic() : nullptr;
    if (!pic) {
        return;
    }
    MyTimeline& timeline = m_hub.timelinesController().timeline_previewOrigin();
    std::unique_ptr<QMenu> menu(strip_menu_presenter::menuFor(m_hub.stripMenus(), timeline, pic, false, m_view));
    if (!menu) {
        return;
    }
    menu->setObjectName(QStringLiteral("mapPinMenu"));
    // The pins under the click, in three submenus: those to select, those to add, those selected.
    std::vector<mapmenus::ContextHit> hits;
    MySinglePic* main = m_location.validMainSelection();
    const PicSet multi = timeline.multiSelectionNEW();
    const MapPin* partner = m_location.shownMainGroupPin();
    for (const uint64_t id : pins) {
        const MapPin* pin = m_location.pinWithId(id);
        MySinglePic* item = pin ? pin->relatedPic() : nullptr;
        if (!item) {
            continue;
        }
        mapmenus::ContextHit hit;
        hit.pin = overlapPinOf(id);
        hit.isMainOrPartner = item == timeline.picSelection() || (partner && partner->id() == id);
        hit.multiSelected = multi.contains(item);
        hit.inMainFolder = main && mediaItem::spSingleFolder(*item) == mediaItem::spSingleFolder(*main);
        hits.push_back(hit);
    }
    const MediaFolder* mainFolder = main ? mediaItem::spSingleFolder(*main) : nullptr;
    const mapmenus::ContextSections sections =
        mapmenus::contextSections(hits, main != nullptr, mainFolder && mainFolder->sfEditMode() == EditMode::Folder);
    if (!sections.unselected.empty() || !sections.addable.empty() || !sections.selected.empty()) {
        menu->addSeparator();
        menu->addAction(platform::localized(QStringLiteral("loaction_previewMenu_closeRange")))->setEnabled(false);
        const auto add = [&](const std::vector<mapmenus::OverlapPin>& list, const char* key, bool adds) {
            const std::optional<mapmenus::OverlapEntry> entry = mapmenus::overlapEntry(list, pins.front());
            if (!entry || entry->pins.empty()) {
                return;
            }
            const QString title =
                MediaTypeTexts::stringByAddingMediaTypeTo(platform::localized(QLatin1String(key)), pic, true);
            QMenu* sub = map_menu_presenter::addOverlapSubmenu(
                *menu, title, *entry, [this, type = entry->headImageType](uint64_t id) { return pinIcon(id, type); },
                adds);
            connect(sub, &QMenu::hovered, this, [this](QAction* action) { previewPinOf(action); });
            connect(sub, &QMenu::aboutToHide, this, [this] { endMenuPreview(); });
        };
        add(sections.unselected, "loaction_previewMenu_select", false);
        add(sections.addable, "loaction_previewMenu_selectAdd", true);
        add(sections.selected, "loaction_previewMenu_selectSelected", false);
    }
    QAction* chosen = runMenu(*menu, m_view->mapToGlobal(viewPoint.toPoint()), nullptr);
    endMenuPreview();
    if (const std::optional<uint64_t> id = map_menu_presenter::pinIdOf(chosen)) {
        m_selection.choosePin(*id, map_menu_presenter::addsToSelection(chosen) ? Qt::ControlModifier : Qt::NoModifier);
    }
}

// --- Input over the view -------------------------------------------------------------------------------------------------

bool MapPaneController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_strip && m_strip) {
        // The information popover stands beside the strip's location tile while the map is active: it follows the
        // strip as it shows, hides, moves or is resized (once the strip has settled).
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::Move || type == QEvent::Resize) {
            infoPopoverFollowsStrip();
        }
        return QObject::eventFilter(watched, event);
    }
    if (watched != m_view) {
        const TracksListController* tracks = m_hub.tracksList();
        if (event->type() == QEvent::ZOrderChange && tracks && watched == tracks->mapPanel()) {
            keepRadiusPanelInFront();
        }
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::ChildAdded:
        // The panels put over the map later (the tracks panel) are watched for their stacking.
        static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
        return false;
    case QEvent::ContextMenu: {
        const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        const QPointF at = menuEvent->pos();
        const mapselection::HitResult hit = m_selection.hitTestAt(at, true);
        if (isOnSearchPin(at)) {
            openContextMenu(at, false, true);
        } else if (!hit.pins.empty()) {
            openPinContextMenu(at, hit.pins);
        } else {
            openContextMenu(at, false);
        }
        return true;
    }
    case QEvent::MouseButtonPress: {
        // Meta (the Control key of the design) with a click is a right click.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && mouse->modifiers().testFlag(Qt::MetaModifier) &&
            !mouse->modifiers().testFlag(Qt::AltModifier)) {
            QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, mouse->position().toPoint(),
                                        mouse->globalPosition().toPoint(), mouse->modifiers());
            return eventFilter(watched, &menuEvent);
        }
        return false;
    }
    case QEvent::DragEnter: {
        auto* drop = static_cast<QDragEnterEvent*>(event);
        dragEntered(*drop);
        return true;
    }
    case QEvent::DragMove: {
        auto* drop = static_cast<QDragMoveEvent*>(event);
        const bool inside = m_fileDropTarget && m_view->rect().contains(drop->position().toPoint());
        showDropFeedback(inside);
        if (inside) {
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
        } else {
            drop->ignore();
        }
        return true;
    }
    case QEvent::DragLeave:
        if (m_fileDropTarget) {
            m_fileDropTarget = false;
            showDropFeedback(false);
        }
        m_hub.restoreFirstRespWhenStartingExternalDrag();
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const bool wasTarget = m_fileDropTarget;
        m_fileDropTarget = false;
        showDropFeedback(false);
        const QStringList paths = droppedLocalPaths(drop->mimeData());
        if (!wasTarget || paths.isEmpty()) {
            m_hub.restoreFirstRespWhenStartingExternalDrag();
            drop->ignore();
            return true;
        }
        m_hub.clearFirstRespWhenStartingExternalDrag();
        if (!m_hub.dropRouting().openDroppedPaths(paths, false)) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        if (QWidget* top = m_view->window()) {
            top->activateWindow();
        }
        m_view->setFocus(Qt::OtherFocusReason);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

bool MapPaneController::dragEntered(QDropEvent& event) {
    m_fileDropTarget = false;
    const QStringList paths = droppedLocalPaths(event.mimeData());
    if (paths.isEmpty() || !sidebar::acceptsSidebarDrop(paths, m_hub.dropRouting().dropContext())) {
        event.ignore();
        return false;
    }
    m_hub.rememberFirstRespWhenStartingExternalDrag();
    m_fileDropTarget = true;
    const bool inside = m_view->rect().contains(event.position().toPoint());
    showDropFeedback(inside);
    if (!inside) {
        event.ignore();
        return false;
    }
    event.setDropAction(Qt::CopyAction);
    event.accept();
    return true;
}

void MapPaneController::showDropFeedback(bool shown) {
    if (!m_dropHighlight) {
        return;
    }
    m_dropHighlight->setVisible(shown);
    if (shown) {
        m_dropHighlight->raise();
    }
}

// --- Commands -------------------------------------------------------------------------------------------------------------

MapPreviewState MapPaneController::mapPreviewState(const platform::UserDefaults& defaults) {
    return mapmenus::mapPreviewState(true, defaults.boolForKey(kPanePreviewsVisibleKey),
                                     defaults.integerForKey(kPanePreviewStateKey));
}

MapPreviewState MapPaneController::mapPreviewState() const { return mapPreviewState(m_hub.userDefaults()); }

void MapPaneController::registerCommands(CommandTable& commands, Host& hub, std::function<MapPaneController*()> pane) {
    platform::UserDefaults& defaults = hub.userDefaults();
    const auto storeUnlessOn = [&defaults](const QString& key) {
        return [&defaults, key](qint64 tag) {
            if (defaults.integerForKey(key) != tag) {
                defaults.setValue(key, QVariant::fromValue<qint64>(tag));
            }
        };
    };
    commands.add(CommandId::ChangeAutoCamState, storeUnlessOn(kPaneAutoCamKey));
    commands.add(CommandId::ChangeFolderFilterSelection, storeUnlessOn(kPaneFolderRangeKey));
    commands.add(CommandId::ToggleLocationFoldersFilter, storeUnlessOn(kPaneFoldersFilterKey));
    commands.add(CommandId::ChangeSelectMediaWithoutLocationDataState, [&defaults](qint64 tag) {
        defaults.setValue(kPaneWithoutLocationKey, tag != mapmenus::kWithoutLocationOffTag);
    });
    // The strip follows the setting (observed by the pane).
    commands.add(CommandId::ChangeMapPreviewState, [&defaults](qint64 tag) {
        defaults.setValue(kPanePreviewStateKey, QVariant::fromValue<qint64>(tag));
    });
    for (const CommandId command :
         {CommandId::MoveToPointerPosition, CommandId::MoveAllToPointerPosition, CommandId::AddToPointerPosition}) {
        commands.add(command, [pane, command](qint64) {
            if (MapPaneController* p = pane()) {
                p->placeAt(command, QCursor::pos(), {});
            }
        });
    }
    commands.add(CommandId::ShowFolderFilterContextMenu, [pane](qint64) {
        if (MapPaneController* p = pane()) {
            p->showFolderFilterContextMenu(QCursor::pos());
        }
    });
    commands.add(CommandId::CloseErrorView, [pane](qint64) {
        if (MapPaneController* p = pane()) {
            p->closeErrorView();
        }
    });
}

std::optional<MenuItemValidation> MapPaneController::validateMenuItem(const MenuItemInfo& item, const Host& hub,
                                                                      bool radiusSelectionOn) {
    const platform::UserDefaults& defaults = hub.userDefaults();
    const auto onOff = [](bool on) { return on ? MenuItemState::On : MenuItemState::Off; };
    const auto checked = [](const mapmenus::ItemCheck& check) {
        MenuItemValidation v{check.enabled, {}, check.titleKey, {}, {}};
        v.state = check.state > 0 ? MenuItemState::On : check.state < 0 ? MenuItemState::Mixed : MenuItemState::Off;
        return v;
    };
    const MediaFolder* folder = hub.selectedFolder();
    const bool compound = folder && folder->isCompound();
    const std::optional<CommandId> a = item.command();
    if (a == CommandId::ChangeAutoCamState) {
        return MenuItemValidation{true, onOff(item.tag == defaults.integerForKey(kPaneAutoCamKey)), {}, {}, {}};
    }
    if (a == CommandId::ChangeFolderFilterSelection) {
        return checked(mapmenus::folderFilterItem(item.tag, defaults.integerForKey(kPaneFolderRangeKey), compound));
    }
    if (a == CommandId::ToggleLocationFoldersFilter) {
        return checked(mapmenus::folderFilterItem(item.tag, defaults.integerForKey(kPaneFoldersFilterKey), compound));
    }
    if (a == CommandId::ChangeSelectMediaWithoutLocationDataState) {
        const bool on = defaults.boolForKey(kPaneWithoutLocationKey);
        return MenuItemValidation{true, onOff((item.tag != mapmenus::kWithoutLocationOffTag) == on), {}, {}, {}};
    }
    if (a == CommandId::ChangeMapPreviewState) {
        return checked(mapmenus::previewStateItem(item.tag, hub.isMapVisible(),
                                                  defaults.boolForKey(kPanePreviewsVisibleKey),
                                                  defaults.integerForKey(kPanePreviewStateKey)));
    }
    if (isPanePointAction(a)) {
        if (a == CommandId::MoveToPointerPosition) {
            const MySinglePic* main = hub.timelinesController().timeline_previewOrigin().picSelection();
            return MenuItemValidation{
                !radiusSelectionOn && main && mediaItem::isBundleLocationEditable(*main), {}, {}, {}, {}};
        }
        return MenuItemValidation{!radiusSelectionOn, {}, {}, {}, {}};
    }
    if (a == CommandId::ShowFolderFilterContextMenu) {
        return MenuItemValidation{!hub.isAppBlocked() && hub.isMapVisible(), {}, {}, {}, {}};
    }
    return std::nullopt;
}

// --- Load errors -----------------------------------------------------------------------------------------------------------

void MapPaneController::mapDidFailLoading(bool hasError) {
    if (m_loadError.failed(hasError, m_clock())) {
        m_errorTimer.start();
    }
}

void MapPaneController::showMapLoadErrorAfterPause() {
    if (!m_loadError.pauseEnded(m_clock()) || !m_view) {
        return;
    }
    m_errorPanel->setDark(m_view->isDark());
    m_errorPanel->show();
    m_errorPanel->raise();
    refreshSidebar();
}

void MapPaneController::mapDidFinishLoading() {
    if (!m_loadError.finished()) {
        return;
    }
    m_errorTimer.stop();
    closeErrorView();
    if (TracksListController* tracks = m_hub.tracksList()) {
        tracks->resetTrackPreviewError();
    }
}

void MapPaneController::closeErrorView() {
    if (m_errorPanel && m_errorPanel->isVisible()) {
        m_errorPanel->hide();
        refreshSidebar();
    }
}

// --- The panel column -------------------------------------------------------------------------------------------------------

mappane::ColumnInput MapPaneController::columnInput() const {
    mappane::ColumnInput in;
    in.pane = QSizeF(m_view->size());
    // The map's own zoom buttons stand where the column's bar would: the column starts under them.
    in.insetTop = std::max(0.0, m_view->controlsBottom() + 5.0 - 55.0);
    in.previewState = m_strip && m_strip->isVisible() ? mapPreviewState() : MapPreviewState::None;
    in.previewBarMode = m_hub.userDefaults().integerForKey(QStringLiteral("vqsPreviewBarPosition"));
    if (const MapRadiusPanel* radius = m_selection.radiusPanel(); radius && radius->isVisible()) {
        in.radius = QSizeF(radius->width(), radius->height());
    }
    if (const TracksListController* tracks = m_hub.tracksList()) {
        if (const TracksMapPanel* panel = tracks->mapPanel();
            panel && panel->parentWidget() == m_view && !panel->isHidden()) {
            in.tracks = QSizeF(panel->width(), panel->height());
            in.tracksOnMainSidebar = tracks->trackUIOnMainSidebar();
        }
    }
    in.errorShown = m_errorPanel && m_errorPanel->isVisible();
    in.toolbarMinWidth = m_toolbarMinWidth;
    in.radiusMinWidth = m_radiusMinWidth;
    return in;
}

QRectF MapPaneController::toolbarViewFrame() const {
    if (!m_view) {
        return {};
    }
    return mappane::toViewRect(m_column.toolbar, m_view->height());
}

std::optional<double> MapPaneController::radiusPanelHeight() const {
    if (const MapRadiusPanel* radius = m_selection.radiusPanel(); radius && radius->isVisible()) {
        return radius->height();
    }
    return std::nullopt;
}

std::optional<double> MapPaneController::previewStripMinWidth() const {
    return mapPreviewState::isShown(mapPreviewState()) ? std::optional<double>(mapstrip::kMinSide) : std::nullopt;
}

void MapPaneController::refreshSidebar() {
    if (!m_view) {
        return;
    }
    applyColumn();
    if (TracksListController* tracks = m_hub.tracksList()) {
        tracks->repositionUI();
        applyColumn();
    }
}

void MapPaneController::applyColumn() {
    const mappane::ColumnInput in = columnInput();
    m_column = mappane::panelColumn(in, m_column.toolbar);
    m_toolbarMinWidth = m_column.toolbarMinWidth;
    m_radiusMinWidth = m_column.radiusMinWidth;
    const double h = m_view->height();
    if (MapRadiusPanel* radius = m_selection.radiusPanel(); radius && m_column.radius) {
        radius->setGeometry(mappane::toViewRect(*m_column.radius, h).toAlignedRect());
    }
    if (m_errorPanel && m_column.error) {
        m_errorPanel->setGeometry(mappane::toViewRect(*m_column.error, h).toAlignedRect());
    }
    if (TracksListController* tracks = m_hub.tracksList()) {
        TracksMapPanel* panel = tracks->mapPanel();
        if (panel && panel->parentWidget() == m_view && m_column.tracks) {
            panel->setGeometry(mappane::toViewRect(*m_column.tracks, h).toAlignedRect());
            if (m_column.tracksHidden && !in.tracksOnMainSidebar) {
                panel->hide();
            }
        }
    }
    if (m_strip && m_strip->isVisible()) {
        m_strip->updateSize();
    }
    keepRadiusPanelInFront();
}

void MapPaneController::keepRadiusPanelInFront() {
    MapRadiusPanel* radius = m_selection.radiusPanel();
    const TracksListController* tracks = m_hub.tracksList();
    const TracksMapPanel* panel = tracks ? tracks->mapPanel() : nullptr;
    if (!radius || !radius->isVisible() || !panel || panel->parentWidget() != radius->parentWidget()) {
        return;
    }
    const QObjectList& order = radius->parentWidget()->children();
    if (order.indexOf(radius) < order.indexOf(panel)) {
        radius->raise();
    }
}

// --- The preview strip -----------------------------------------------------------------------------------------------------

mapstrip::Input MapPaneController::stripInput() const {
    mapstrip::Input in;
    in.state = mapPreviewState();
    if (m_view) {
        in.superview = QSizeF(m_view->size());
        in.background = QSizeF(m_view->size());
    }
    in.mapOpenOnMain = true;
    if (const TracksListController* tracks = m_hub.tracksList()) {
        if (const TracksMapPanel* panel = tracks->mapPanel();
            panel && panel->parentWidget() == m_view && panel->isVisible()) {
            in.tracksPanelWidth = panel->width();
        }
    }
    // The search field stands over the map's top edge where the grid's toolbar would: the strip starts under it.
    const MapPlaceController* place = m_hub.mapPlace();
    const LocationSearchPanel* search = place ? place->searchPanel() : nullptr;
    if (m_view && search && search->isVisible() && search->field()) {
        const QPoint fieldBottom = search->field()->mapTo(m_view.data(), QPoint(0, search->field()->height()));
        in.insetTop = std::max(0.0, fieldBottom.y() + 6.0 - mapstrip::kTopGap);
    }
    return in;
}

QRectF MapPaneController::activePreviewRect() const { return inStrip(&PreviewsBarController::locationPreviewRect); }

QRectF MapPaneController::activePreviewSquare() const { return inStrip(&PreviewsBarController::locationPreviewSquare); }

QRectF MapPaneController::inStrip(QRectF (PreviewsBarController::*rect)() const) const {
    AppPreviewsBar* bar = m_hub.previewsBar();
    if (!bar || !m_strip || !m_strip->isVisible() || m_strip->isFadingOut()) {
        return {};
    }
    const QRectF r = (bar->controller().*rect)();
    return r.isEmpty() ? QRectF() : r.translated(m_strip->pos());
}

void MapPaneController::infoPopoverFollowsStrip() {
    if (m_infoFollowQueued) {
        return;
    }
    m_infoFollowQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_infoFollowQueued = false;
        if (MyPicInfoController* info = m_hub.existingPicInfoController()) {
            info->refreshBivPosition(false);
        }
    });
}

void MapPaneController::enablePreview(bool animated) {
    if (!m_strip) {
        return;
    }
    if (!mapPreviewState::isShown(mapPreviewState())) {
        disablePreview(animated);
        return;
    }
    // The previews bar's location tile shows the main item; it is made when the strip shows and goes with it.
    AppPreviewsBar* bar = m_hub.previewsBar();
    if (!m_strip->tile() && bar) {
        auto* tile = new LocationTileView(*bar);
        tile->setSatellite(isSatelliteMap());
        m_strip->setTile(tile);
        // A press anywhere on the strip but its resize bands drags the pin (the tile lives inside the strip).
        tile->setPinDragArea([strip = m_strip, tile](QPointF p) { return !strip->resizesAt(tile->mapTo(strip, p)); });
        // The tile takes its item (or none) after the strip showed: the information popover beside it follows.
        connect(&bar->controller(), &PreviewsBarController::locationChanged, tile,
                [this] { infoPopoverFollowsStrip(); });
    }
    const bool wasShown = m_strip->isVisible() && !m_strip->isFadingOut();
    m_strip->updateSize();
    if (!wasShown) {
        m_strip->fadeIn(animated);
    }
}

void MapPaneController::disablePreview(bool animated) {
    if (!m_strip) {
        return;
    }
    m_strip->fadeOut(animated, [this] {
        if (m_strip) {
            m_strip->setTile(nullptr);
        }
    });
}

void MapPaneController::refreshPreviewToolbarAndMore(bool animated) {
    if (mapPreviewState::isShown(mapPreviewState())) {
        enablePreview(animated);
    } else {
        disablePreview(animated);
    }
    refreshSidebar();
}
