#include "shell/previews/AppPreviewsBar.h"
#include "shell/previews/MoviePositionMenus.h"

#include "shell/AppController.h"
#include "shell/fullscreen/AppFullScreenPreview.h"
#include "shell/map/MapPlaceController.h"
#include "shell/previews/PreviewsBarView.h"
#include "shell/strips/MyTimelineView.h"
#include "shell/window/HubModeQueries.h"
#include "shell/window/MainWindow.h"

#include "grid/GridRules.h"
#include "grid/VQSController.h"
#include "grid/VQSView.h"
#include "media/item/MySinglePic.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "timeline/view/StripKeyNavigation.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QLayout>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

MyTimeline& previewsOrigin(const AppController& app) { return app.timelinesController().timeline_previewOrigin(); }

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

} // namespace

AppPreviewsBar::AppPreviewsBar(AppController& app, QWidget* mainPlace, QWidget* gridBottomPlace, QWidget* sidePlace)
    : m_app(app), m_mainPlace(mainPlace), m_gridBottomPlace(gridBottomPlace), m_sidePlace(sidePlace),
      m_controller(std::make_unique<PreviewsBarController>(*this, app.userDefaults())) {
    PreviewsBarView::Hooks hooks;
    hooks.isGridBottomBar = [this] {
        VQSController* grid = m_app.vqsController();
        return grid && m_app.isAnyPrevOpening() && grid->previewsBarPlace().kind == GridRules::PreviewsBarPlace::Kind::Bottom;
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
        const QWidget* column = m_gridBottomPlace ? m_gridBottomPlace->parentWidget() : nullptr;
        const double maximum = column ? std::max(GridRules::kPrevsMinHeight, column->height() - 200.0) : 1000.0;
        return std::pair<double, double>(GridRules::kPrevsMinHeight, maximum);
    };
    hooks.resizeBottomBar = [this](double height) {
        VQSController* grid = m_app.vqsController();
        auto* column = m_gridBottomPlace ? qobject_cast<QSplitter*>(m_gridBottomPlace->parentWidget()) : nullptr;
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
    hooks.isDark = [] { return AppController::isDarkMode(); };
    hooks.isFullScreenPreviewFront = [this] { return HubModeQueries::isFSPFront(m_app.previewState()); };
    // Over the grid's bar the grid's menu of its selection; under the timelines none.
    hooks.barMenu = [this]() -> QMenu* {
        VQSController* grid = m_app.vqsController();
        if (!grid || !grid->theView() || !HubModeQueries::isVqsSelectionModeFront(m_app.previewState()) ||
            !m_app.userDefaults().boolForKey(QStringLiteral("vqsSelectionArePreviewsVisible"))) {
            return nullptr;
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
    m_view = new PreviewsBarView(*m_controller, std::move(hooks));
    if (m_mainPlace) {
        m_box = new PreviewsBackgroundBox;
        previewsHost(m_mainPlace, m_box);
    }
    place(false);
}

AppPreviewsBar::~AppPreviewsBar() {
    // The view goes with its place; it must not outlive the controller it paints.
    delete m_view.data();
}

PreviewsBarView* AppPreviewsBar::view() const { return m_view.data(); }

void AppPreviewsBar::place(bool gridShown) {
    VQSController* grid = m_app.vqsController();
    using Kind = GridRules::PreviewsBarPlace::Kind;
    const Kind kind = grid && gridShown ? grid->previewsBarPlace().kind : Kind::None;
    QWidget* target = kind == Kind::Bottom ? m_gridBottomPlace.data()
                      : kind == Kind::Side ? m_sidePlace.data()
                      : m_box              ? static_cast<QWidget*>(m_box.data())
                                           : m_mainPlace.data();
    previewsHost(target, m_view);
    const bool inGrid = kind != Kind::None;
    m_controller->setMode(inGrid ? PreviewsBarGeometry::kModeGrid : PreviewsBarGeometry::kModeMainLight,
                          inGrid && grid ? grid->isDarkMode() : AppController::isDarkMode());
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

void AppPreviewsBar::openFullScreenPreview(MySinglePic& pic) {
    MyTimeline& timeline = previewsOrigin(m_app);
    if (timeline.picSelection() != &pic) {
        timeline.selectThumb(&pic);
    }
    if (AppFullScreenPreview* preview = m_app.fullScreenPreview()) {
        preview->handleFsp();
    }
}

void AppPreviewsBar::changeDatesFromPreviews() { m_app.perform(QStringLiteral("changeDates:"), 0); }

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
    VQSController* grid = m_app.isAnyPrevOpening() ? m_app.grid_previewOrigin() : nullptr;
    if (!grid || !grid->theView()) {
        if (MyTimelineView* strip = originStrip()) {
            strip->stepByArrow(forward);
        } else {
            StripKeyNavigation keys(previewsOrigin(m_app));
            keys.keyDown(forward ? StripKeyNavigation::Key::Right : StripKeyNavigation::Key::Left, {}, false);
        }
        m_app.perform(QStringLiteral("selectFolderWithCurrentImage:"), 0);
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
        platform::UndoManager* undo = m_app.uManager();
        if (!listActive && m_app.timelinesController().isSelectionKeyboardMoving() && undo && undo->groupingLevel() > 0) {
            undo->closeEventGroup();
        }
        if (VQSController* grid = m_app.grid_previewOrigin(); grid && grid->theView()) {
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
    return displayMode == PreviewsBarGeometry::kModeGrid && grid ? grid->isDarkMode() : AppController::isDarkMode();
}
