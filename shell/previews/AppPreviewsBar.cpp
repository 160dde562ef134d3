#include "shell/previews/AppPreviewsBar.h"

#include "shell/AppController.h"
#include "shell/fullscreen/AppFullScreenPreview.h"
#include "shell/previews/PreviewsBarView.h"
#include "shell/window/HubModeQueries.h"
#include "shell/window/MainWindow.h"

#include "grid/GridRules.h"
#include "grid/VQSController.h"
#include "grid/VQSView.h"
#include "media/item/MySinglePic.h"
#include "platform/UserDefaults.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "timeline/view/StripKeyNavigation.h"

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
    m_view = new PreviewsBarView(*m_controller, std::move(hooks));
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

void AppPreviewsBar::stepSelection(bool forward) {
    // The arrow keys' step of the timeline (or the grid presenting it) the previews follow.
    MyTimeline& timeline = previewsOrigin(m_app);
    StripKeyNavigation keys(timeline);
    keys.keyDown(forward ? StripKeyNavigation::Key::Right : StripKeyNavigation::Key::Left, {}, false);
    if (m_app.isAnyPrevOpening()) {
        m_app.selectFolderWithAndCurrentVqsSelection();
    } else {
        m_app.perform(QStringLiteral("selectFolderWithCurrentImage:"), 0);
    }
}
