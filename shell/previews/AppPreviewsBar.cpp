#include "shell/previews/AppPreviewsBar.h"
#include "shell/previews/MoviePositionMenus.h"

#include "shell/window/Appearance.h"
#include "shell/fullscreen/AppFullScreenPreview.h"
#include "shell/info/MyPicInfoController.h"
#include "shell/map/MapPaneController.h"
#include "shell/map/MapPlaceController.h"
#include "shell/previews/PreviewsBarView.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/timeline/StripDragAndDrop.h"
#include "shell/datetime/UserDateFormatter.h"
#include "shell/window/HubModeQueries.h"
#include "shell/window/DragSessionOverlay.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"
#include "shell/window/navigation/PlaceholderNavigationViews.h"
#include "shell/lists/SelectionListPlace.h"
#include "shell/lists/SelectionListTableView.h"
#include "lists/MySelectionListController.h"

#include "folders/FolderPalette.h"
#include "fullscreen/FullScreenPreviewController.h"
#include "grid/GridRules.h"
#include "map/pins/MapPinArt.h"
#include "media/MediaFolder.h"
#include "media/thumbs/ThumbsController.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "saving/PreSaveAlertModel.h"
#include "timeline/drawing/TimelineColors.h"
#include "shell/grid/VQSController.h"
#include "shell/grid/VQSView.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemDates.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "timeline/view/StripKeyNavigation.h"
#include "platform/NotificationNames.h"

#include <QtCore/QLocale>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QLayout>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

MyTimeline& previewsOrigin(const AppPreviewsBar::Host& app) {
    return app.timelinesController().timeline_previewOrigin();
}

void previewsHost(QWidget* place, QWidget* view) {
    if (!place || !view || view->parentWidget() == place) {
        return;
    }
    QLayout* layout = place->layout();
    if (!layout) {
        layout = new QVBoxLayout(place);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(view);
    view->show();
}

}   // namespace

AppPreviewsBar::AppPreviewsBar(Host& app, QWidget* mainPlace, QWidget* gridBottomPlace, QWidget* sidePlace)
    : m_app(app), m_mainPlace(mainPlace), m_gridBottomPlace(gridBottomPlace), m_sidePlace(sidePlace),
      m_controller(std::make_unique<PreviewsBarController>(*this, app.thumbsController(), app.userDefaults())) {
    m_thumbsCheck.setSingleShot(true);
    m_thumbsCheck.setInterval(100);
    QObject::connect(&m_thumbsCheck, &QTimer::timeout, [this] { m_app.thumbsController().checkThumbsFromPreview(); });
    // An item's previews dropped by another part (its file went or came back, its movie shows another time): the
    // full-screen preview in front drops its own pictures of it and shows it anew when it is the one shown.
    QObject::connect(m_controller.get(), &PreviewsBarController::cachesCleared, m_controller.get(),
                     [this](const MySinglePic* pic) {
                         if (!pic || !m_app.isFspOrVqsFspInFront()) {
                             return;
                         }
                         AppFullScreenPreview* preview = m_app.fullScreenPreview();
                         if (!preview) {
                             return;
                         }
                         FullScreenPreviewController& shown = preview->controller();
                         shown.layerCache().updateCachesFor(*pic);
                         if (shown.oldSelection() == pic) {
                             shown.showShownItemAgain();
                         }
                     });
    PreviewsBarView::Hooks hooks;
    hooks.isGridBottomBar = [this] {
        VQSController* grid = m_app.vqsController();
        return grid && m_app.isAnyPrevOpening() &&
               grid->previewsBarPlace().kind == GridRules::PreviewsBarPlace::Kind::Bottom;
    };
    hooks.scrollTarget = [this]() -> QWidget* {
        VQSController* grid = m_app.vqsController();
        return grid && grid->theView() ? grid->theView()->viewport() : nullptr;
    };
    hooks.bottomBarHeight = [this] {
        VQSController* grid = m_app.vqsController();
        return grid ? m_app.userDefaults().doubleForKey(grid->previewsHeightKey()) : 0.0;
    };
    hooks.bottomBarLimits = [this] {
        const QWidget* bottom = bottomPlace();
        const QWidget* column = bottom ? bottom->parentWidget() : nullptr;
        const double maximum = column ? std::max(GridRules::kPrevsMinHeight, column->height() - 200.0) : 1000.0;
        return std::pair<double, double>(GridRules::kPrevsMinHeight, maximum);
    };
    hooks.resizeBottomBar = [this](double height) {
        VQSController* grid = m_app.vqsController();
        QWidget* bottom = bottomPlace();
        auto* column = bottom ? qobject_cast<QSplitter*>(bottom->parentWidget()) : nullptr;
        if (!grid || !column) {
            return;
        }
        const double maximum = std::max(GridRules::kPrevsMinHeight, column->height() - 200.0);
        const int bar = static_cast<int>(std::clamp(height, GridRules::kPrevsMinHeight, maximum));
        m_app.userDefaults().setValue(grid->previewsHeightKey(), QString::number(bar));
        column->setSizes({std::max(0, column->height() - bar), bar});
    };
    hooks.isFullScreen = [this] { return m_app.isFullscreen() || m_app.isFullscreenChanging(); };
    hooks.scrollsAlongY = [this] {
        VQSController* grid = m_app.vqsController();
        return m_app.isAnyPrevOpening() && grid && grid->isSidePrevsBarVisible();
    };
    hooks.isDark = [] { return appearance::isDarkMode(); };
    hooks.isFullScreenPreviewFront = [this] { return HubModeQueries::isFSPFront(m_app.previewState()); };
    // Over the grid's bar the grid's menu of its selection, or the information's menu of sizes while the information
    // is the bar's guest; under the timelines none.
    hooks.barMenu = [this]() -> QMenu* {
        VQSController* grid = m_app.vqsController();
        if (!grid || !grid->theView() || !HubModeQueries::isVqsSelectionModeFront(m_app.previewState()) ||
            !m_app.userDefaults().boolForKey(QStringLiteral("vqsSelectionArePreviewsVisible"))) {
            return nullptr;
        }
        if (MyPicInfoController* info = m_app.existingPicInfoController(); info && info->isGuest()) {
            return info->infoSizeContextMenu();
        }
        return grid->theView()->selectionMenu(m_view);
    };
    // A tile's movie: its positions menu, opening on the current position.
    hooks.tileMenu = [this](QPoint point) -> QMenu* {
        const int tile = m_controller->tileAt(QPointF(point));
        if (tile < 0 || m_app.isAppBlocked()) {
            return nullptr;
        }
        MySinglePic* pic = m_controller->tiles()[static_cast<size_t>(tile)].pic;
        return pic ? m_app.moviePositionMenus().menuForPic(*pic, m_view) : nullptr;
    };
    hooks.pinDragHost = this;
    // The tiles' pins and their drags show the map's own heads, in the items' folder colours.
    hooks.pinImage = [this](const MySinglePic& pic) {
        MapPlaceController* map = m_app.mapPlace();
        return map ? map->locationController().pinHeadImageForPic(pic) : QImage();
    };
    m_view = new PreviewsBarView(*m_controller, std::move(hooks));
    if (m_mainPlace) {
        m_box = new PreviewsBackgroundBox;
        previewsHost(m_mainPlace, m_box);
    }
    place(false);
}

AppPreviewsBar::~AppPreviewsBar() {
    // The views go with their places (the bar's, the map strip's location tile); none may outlive the controller
    // they paint.
    delete m_locationView.data();
    delete m_view.data();
}

PreviewsBarView* AppPreviewsBar::view() const { return m_view.data(); }

void AppPreviewsBar::place(bool gridShown, bool mapShown) {
    VQSController* grid = m_app.vqsController();
    using Kind = GridRules::PreviewsBarPlace::Kind;
    const Kind kind = grid && (gridShown || mapShown) ? grid->previewsBarPlace().kind : Kind::None;
    m_underMap = mapShown && !gridShown;
    QWidget* target = kind == Kind::Bottom ? bottomPlace()
                      : kind == Kind::Side ? m_sidePlace.data()
                      : m_box              ? static_cast<QWidget*>(m_box.data())
                                           : m_mainPlace.data();
    previewsHost(target, m_view);
    const bool inGrid = kind != Kind::None;
    m_controller->setMode(inGrid ? PreviewsBarGeometry::kModeGrid : PreviewsBarGeometry::kModeMainLight,
                          inGrid && grid ? grid->isDarkMode() : appearance::isDarkMode());
    m_controller->setPlacement(kind == Kind::Side, kind == Kind::Bottom);
    m_controller->changedPicSelectionCurrentIndex(std::nullopt);
}

std::vector<MySinglePic*> AppPreviewsBar::shownSource() const { return previewsOrigin(m_app).source_filtered(); }

int64_t AppPreviewsBar::selectionCurrentIndex() const { return previewsOrigin(m_app).picSelectionCurrentIndex(); }

const MySinglePic* AppPreviewsBar::mainItem() const { return previewsOrigin(m_app).picSelection(); }

bool AppPreviewsBar::isInMultiSelection(const MySinglePic& pic) const {
    return previewsOrigin(m_app).multiSelectionNEW().contains(const_cast<MySinglePic*>(&pic));
}

bool AppPreviewsBar::isMultiSelectionEmpty() const { return previewsOrigin(m_app).multiSelectionNEW().empty(); }

bool AppPreviewsBar::prevUsesFastRedraw() const { return m_app.prevUsesFastRedraw(); }

bool AppPreviewsBar::isFspOrVqsFspInFront() const { return m_app.isFspOrVqsFspInFront(); }

bool AppPreviewsBar::isAppBlocked() const { return m_app.isAppBlocked(); }

double AppPreviewsBar::scaleFactor() const { return m_view ? m_view->devicePixelRatioF() : 1.0; }

void AppPreviewsBar::openFullScreenPreview(MySinglePic&) {
    // The tile is the bar's active preview now: the preview opens on it, and the selection follows when the
    // opening has ended.
    if (AppFullScreenPreview* preview = m_app.fullScreenPreview()) {
        preview->handleFsp();
    }
}

void AppPreviewsBar::changeDatesFromPreviews() { m_app.perform(CommandId::ChangeDates, 0); }

MyTimelineView* AppPreviewsBar::originStrip() const {
    const MyTimeline& origin = previewsOrigin(m_app);
    for (MyTimelineView* strip : m_app.timelineStrips()) {
        if (strip && &strip->timeline() == &origin) {
            return strip;
        }
    }
    return nullptr;
}

void AppPreviewsBar::stepSelection(bool forward) {
    // The arrow keys' step of the timeline the previews follow, or of the grid presenting it while it shows.
    VQSController* grid = m_app.isAnyPrevOpening() ? m_app.previewOriginGrid() : nullptr;
    if (!grid || !grid->theView()) {
        if (MyTimelineView* strip = originStrip()) {
            strip->stepByArrow(forward);
        } else {
            StripKeyNavigation keys(previewsOrigin(m_app));
            keys.keyDown(forward ? StripKeyNavigation::Key::Right : StripKeyNavigation::Key::Left, {}, false);
        }
        m_app.perform(CommandId::SelectFolderWithCurrentImage, 0);
        return;
    }
    m_app.setIsVirtualArrow(true);
    grid->theView()->stepByArrow(forward);
    m_app.selectFolderWithAndCurrentVqsSelection();
    m_app.setIsVirtualArrow(false);
}

void AppPreviewsBar::arrowStep(bool forward) {
    // The arrows stand at the grid's side: they step the map while it is the active view, else the grid, as its
    // arrow keys would with the modifiers held now.
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    m_app.setIsVirtualArrow(true);
    const bool listActive = m_app.isListActive();
    MapPlaceController* map = m_app.mapPlace();
    if (!listActive && map && map->isMapActive()) {
        MapSelectionController& selection = map->selectionController();
        if (!selection.isRadiusSelectionEnabled()) {
            selection.navigateByKey(forward ? Qt::Key_Right : Qt::Key_Left, modifiers);
        }
    } else {
        // A keyboard move in progress closes its undo group: the arrow's step is a step of its own.
        platform::UndoManager* undo = m_app.undoManager();
        if (!listActive && m_app.timelinesController().isSelectionKeyboardMoving() && undo &&
            undo->groupingLevel() > 0) {
            undo->closeEventGroup();
        }
        if (VQSController* grid = m_app.previewOriginGrid(); grid && grid->theView()) {
            grid->theView()->stepByArrow(forward, modifiers);
        }
        m_app.selectFolderWithAndCurrentVqsSelection();
    }
    m_app.setIsVirtualArrow(false);
}

void AppPreviewsBar::selectionIndexChanged() {
    // The keyboard move's highlight blinks again over the new main item.
    if (MyTimelineView* strip = originStrip()) {
        strip->restartLiveMoveAnim();
    }
}

bool AppPreviewsBar::isGridSelectionModeFront() const {
    return HubModeQueries::isVqsSelectionModeFront(m_app.previewState());
}

bool AppPreviewsBar::isDarkIn(int displayMode) const {
    VQSController* grid = m_app.vqsController();
    return displayMode == PreviewsBarGeometry::kModeGrid && grid ? grid->isDarkMode() : appearance::isDarkMode();
}

// --- The tiles' texts and frames ------------------------------------------------------------------------------------

tile_texts::Context AppPreviewsBar::textContext() const {
    tile_texts::Context c;
    if (const UserDateFormatter* formatter = m_app.userDateFormatter()) {
        c.format = [formatter](platform::Date d, const platform::TimeZone& zone) {
            return formatter->stringFromDate(d, zone);
        };
        c.nullDigits = [formatter](platform::Date d, const platform::TimeZone& zone) {
            return formatter->nullDateStringFromDate(d, zone);
        };
        c.datePartLength = [formatter](platform::Date d, const platform::TimeZone& zone) {
            return formatter->shortStringFromDate(d, zone).size();
        };
    } else {
        c.format = [](platform::Date d, const platform::TimeZone&) {
            return QString::number(d.secondsSince1970(), 'f', 0);
        };
    }
    c.text = [](const QString& key) { return platform::localized(key); };
    c.helpText = [](const QString& key) { return PreSaveAlertModel::completedHelpStringForKey(key); };
    c.number = [](int64_t n) { return QLocale().toString(static_cast<qlonglong>(n)); };
    c.searchText = m_app.activeSearchStringImages();
    m_markedSearchText = c.searchText;
    return c;
}

bool AppPreviewsBar::isLiveMoveEnabled() const {
    const MyTimelineView* strip = originStrip();
    return strip && strip->dragAndDrop().liveMove().isEnabled();
}

bool AppPreviewsBar::isLiveMoveInProgress() const {
    const MyTimelineView* strip = originStrip();
    return strip && strip->dragAndDrop().liveMove().isInProgress();
}

bool AppPreviewsBar::liveMoveAffects(const MySinglePic& pic) const {
    if (&pic == mainItem() || isInMultiSelection(pic)) {
        return true;
    }
    // A folder shifted as a whole moves every item of it.
    const MediaFolder* folder = mediaItem::spSingleFolder(mediaItem::dates(pic).sortPic());
    return folder && folder == m_app.selectedFolder() && folder->sfEditMode() == EditMode::Folder;
}

double AppPreviewsBar::dateWidthLarge() const {
    const UserDateFormatter* formatter = m_app.userDateFormatter();
    return formatter ? formatter->widths().previewLarge : 120.0;
}

double AppPreviewsBar::dateWidthHuge() const {
    const UserDateFormatter* formatter = m_app.userDateFormatter();
    return formatter ? formatter->widths().previewHuge : 132.0;
}

double AppPreviewsBar::captionWidth() const { return m_view ? m_view->captionWidth() : 40.0; }

QColor AppPreviewsBar::folderColor(const MySinglePic& pic, bool dark) const {
    platform::UserDefaults& defaults = m_app.userDefaults();
    const TimelineColors colors(FolderPalette::folderColors(defaults),
                                defaults.boolForKey(FolderPalette::kUseMonoFolderColorsKey), m_app.selectedFolder());
    return colors.lightOrDarkColorForPic(pic, dark);
}

double AppPreviewsBar::darkFolderBlend() const {
    const bool mono = m_app.userDefaults().boolForKey(FolderPalette::kUseMonoFolderColorsKey);
    return UIValues::forAppearance(true, mono).UI8;
}

UIValues AppPreviewsBar::tileValues() const {
    const bool mono = m_app.userDefaults().boolForKey(FolderPalette::kUseMonoFolderColorsKey);
    return UIValues::forAppearance(isDarkIn(m_controller ? m_controller->displayMode() : 0), mono);
}

bool AppPreviewsBar::shouldShowLocationIcons() const {
    return m_app.userDefaults().boolForKey(QStringLiteral("shouldShowLocationIcons"));
}

bool AppPreviewsBar::showsDragPins() const {
    const MapPlaceController* map = m_app.mapPlace();
    return map && map->isMapActive() && !m_app.isAppBlocked();
}

bool AppPreviewsBar::showsDragPinFor(const MySinglePic& pic) const {
    return showsDragPins() && mediaItem::isBundleLocationEditable(pic);
}

bool AppPreviewsBar::isVqsSelectionModeVisible() const {
    return HubModeQueries::isVqsSelectionModeFront(m_app.previewState());
}

int AppPreviewsBar::barPosition() const {
    return static_cast<int>(m_app.userDefaults().integerForKey(QStringLiteral("vqsPreviewBarPosition")));
}

// --- Pin drags onto the map -----------------------------------------------------------------------------------------

MySinglePic* AppPreviewsBar::mainSelection() const { return previewsOrigin(m_app).picSelection(); }

std::vector<MySinglePic*> AppPreviewsBar::multiSelection() const {
    return previewsOrigin(m_app).sortedSelectedThumbsArray();
}

void AppPreviewsBar::setMainSilently(MySinglePic* pic) {
    MyTimeline& timeline = previewsOrigin(m_app);
    timeline.setPreFilter_selection(nullptr);
    timeline.setPreFilter_multiSelection({});
    timeline.setPicSelectionSilentExtreme(pic);
}

void AppPreviewsBar::setMultiSelection(const std::vector<MySinglePic*>& pics) {
    auto set = std::make_shared<PicSet>(pics.begin(), pics.end());
    previewsOrigin(m_app).setMultiSelectionNEW(std::move(set));
}

void AppPreviewsBar::selectionChangedSilently() {
    m_controller->fullRefreshWithoutSelectionChange();
    if (MapPlaceController* map = m_app.mapPlace()) {
        map->refresh();
    }
    if (isVqsSelectionModeVisible()) {
        if (VQSController* grid = m_app.vqsController()) {
            grid->setNeedsDisplayOnGrids();
        }
    } else if (auto* list = m_app.selectionListPlace(); list && list->isListVisible()) {
        list->controller().synchronizeSelectionToTable();
    }
    for (MyTimelineView* strip : m_app.timelineStrips()) {
        if (strip) {
            strip->update();
        }
    }
}

std::vector<MySinglePic*> AppPreviewsBar::draggableSelection() const {
    std::vector<MySinglePic*> pics;
    for (MySinglePic* pic : previewsOrigin(m_app).sortedAllSelectedThumbsArray()) {
        if (pic && showsDragPinFor(*pic)) {
            pics.push_back(pic);
        }
    }
    return pics;
}

void AppPreviewsBar::beginPresentation(const std::vector<MySinglePic*>& items, QPointF global) {
    m_pinSession = m_app.newDraggingSession();
    if (!m_pinSession || !m_view) {
        return;
    }
    DraggingSession::Start start;
    start.type = DraggingSession::Type::Other;
    start.pointer = global;
    // Beside a split grid whose pins cast shadows the dragged pin leaves room for its shadow.
    const MainWindowController* window = m_app.mainWindowController();
    start.pinShadowExtension = window && window->navigationViews().splitType() == SplitType::GridAndMap ? 10.0 : 0.0;
    // Once gathered, the main item's head stands alone and carries the pin's needle.
    if (MapPlaceController* map = m_app.mapPlace()) {
        m_pinSession->setActiveImage(map->locationController().pinFootImage(), mappins::kPinFootTip);
        m_pinSession->setIsActive(true);
    }
    start.selectionCount = items.size() >= 2 ? static_cast<int64_t>(items.size()) : 0;
    for (MySinglePic* pic : items) {
        const int tile = m_controller->tileShowing(*pic);
        const QRectF pin = tile >= 0 ? m_controller->tiles()[size_t(tile)].pinRect : QRectF();
        const QRectF frame = pin.isEmpty() ? QRectF(m_view->mapFromGlobal(global), QSizeF(20, 18)) : pin;
        start.items.push_back(
            {QRectF(m_view->mapToGlobal(frame.topLeft()), frame.size()), m_view->pinPicture(*pic, frame.size())});
    }
    m_pinSession->begin(std::move(start));
    if (DragSessionOverlay* overlay = m_app.dragSessionOverlay()) {
        overlay->sessionChanged();
    }
}

void AppPreviewsBar::movePresentation(QPointF global) {
    if (m_pinSession) {
        MapPlaceController* map = m_app.mapPlace();
        m_pinSession->refreshPosition(global, map ? map->snapCorrectionForMouseLocation(global) : QPointF());
        m_pinSession->setDragOperation(0);
        if (DragSessionOverlay* overlay = m_app.dragSessionOverlay()) {
            overlay->sessionChanged();
        }
    }
}

void AppPreviewsBar::endPresentation() {
    if (m_pinSession) {
        m_pinSession->endDraggingSession();
        m_pinSession = nullptr;
        if (DragSessionOverlay* overlay = m_app.dragSessionOverlay()) {
            overlay->sessionChanged();
        }
    }
}

bool AppPreviewsBar::isOverMap(QPointF global) const {
    const MapPlaceController* map = m_app.mapPlace();
    const MapView* view = map && map->isMapActive() ? map->mapView() : nullptr;
    if (m_locationView && m_locationView->isVisible() &&
        m_locationView->rect().contains(m_locationView->mapFromGlobal(global).toPoint())) {
        return false;   // the strip's own tile
    }
    return view && view->isVisible() && view->rect().contains(view->mapFromGlobal(global).toPoint());
}

bool AppPreviewsBar::dropOnMap(QPointF global) {
    MapPlaceController* map = m_app.mapPlace();
    MapView* view = map ? map->mapView() : nullptr;
    if (!view) {
        return false;
    }
    return map->dropSelection(view->mapFromGlobal(global));
}

void AppPreviewsBar::selectFolderOfMainItem() {
    MySinglePic* main = previewsOrigin(m_app).picSelection();
    MediaFolder* folder = main ? mediaItem::spSingleFolder(*main) : nullptr;
    if (folder && folder != m_app.selectedFolder()) {
        m_app.selectFolder(folder, true);
    }
}

void AppPreviewsBar::announceSelection() {
    platform::NotificationCenter::main().post(notifications::kChangedPicSelectionCurrentIndex);
    selectionChangedSilently();
}

void AppPreviewsBar::checkThumbsFromPreview() { m_thumbsCheck.start(); }

bool AppPreviewsBar::isBivGuest() const {
    const MyPicInfoController* info = m_app.existingPicInfoController();
    return info && info->isGuest();
}

void AppPreviewsBar::updateBivFor(MySinglePic* pic, bool force) {
    if (MyPicInfoController* info = m_app.existingPicInfoController()) {
        info->updateBivFor(pic, force);
    }
}

void AppPreviewsBar::refreshBivAfterLivePreview() {
    if (MyPicInfoController* info = m_app.existingPicInfoController()) {
        info->refreshAfterLivePreview();
    }
}

void AppPreviewsBar::forgetPreFilterSelection() {
    // The keyboard passing between the timelines of a split changes the timeline followed, not its selection.
    if (m_app.isKeyboardPassingBetweenTimelines()) {
        return;
    }
    MyTimeline& timeline = previewsOrigin(m_app);
    timeline.setPreFilter_selection(nullptr);
    timeline.setPreFilter_justFocus(nullptr);
    timeline.setPreFilter_multiSelection({});
}

void AppPreviewsBar::clearPreFilterSelection(const void* stripView) {
    MyTimeline* timeline = nullptr;
    for (MyTimelineView* strip : m_app.timelineStrips()) {
        if (strip == stripView) {
            timeline = &strip->timeline();
        }
    }
    VQSController* grid = m_app.vqsController();
    if (!timeline && grid && grid->theView() && grid->theView() == stripView) {
        timeline = &grid->theView()->theTimelineView();
    }
    if (timeline) {
        timeline->setPreFilter_selection(nullptr);
        timeline->setPreFilter_justFocus(nullptr);
        timeline->setPreFilter_multiSelection({});
    }
}

MySinglePic* AppPreviewsBar::locationMainSelection() const {
    if (const std::shared_ptr<MySinglePic> previewed = m_locationPreviewed.lock()) {
        return previewed.get();
    }
    return previewsOrigin(m_app).picSelection();
}

int64_t AppPreviewsBar::indexInShownSource(const MySinglePic& pic) const {
    const std::vector<MySinglePic*> source = shownSource();
    const auto at = std::find(source.begin(), source.end(), &pic);
    return at == source.end() ? -1 : static_cast<int64_t>(at - source.begin());
}

MapPreviewState AppPreviewsBar::mapPreviewState() const {
    const MapPlaceController* map = m_app.mapPlace();
    return map && map->pane() ? map->pane()->mapPreviewState() : MapPreviewState::None;
}

bool AppPreviewsBar::isListRepeatingKeys() const {
    const SelectionListPlace* list = m_app.selectionListPlace();
    return list && list->controller().isRepeatingKeys();
}

// Beside a split grid the thumbnails' pins cast shadows, and their heads take the room of the shadow.
QSizeF AppPreviewsBar::pinHeadSize() const {
    const MainWindowController* window = m_app.mainWindowController();
    return window && window->navigationViews().splitType() == SplitType::GridAndMap ? mappins::kPinHeadShadowSize
                                                                                    : mappins::kPinHeadSize;
}

void AppPreviewsBar::setLocationPreviewedItem(MySinglePic* pic) {
    const std::shared_ptr<MySinglePic> before = m_locationPreviewed.lock();
    if (before.get() == pic) {
        return;
    }
    m_locationPreviewed = pic ? mediaItem::weak_from_this(*pic) : std::weak_ptr<MySinglePic>();
    if (m_controller->isLocationPreviewEnabled()) {
        m_controller->updateJustLocation();
    }
}
