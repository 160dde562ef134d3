#include "shell/grid/GridPlace.h"

#include "shell/datetime/ThumbDateView.h"
#include "shell/lists/SelectionListPlace.h"
#include "lists/MySelectionListController.h"
#include "shell/map/MapPlaceController.h"
#include "shell/previews/AppPreviewsBar.h"
#include "shell/sidebar/DroppedPathRouting.h"
#include "shell/timeline/StripMenuPresenter.h"
#include "shell/window/navigation/MainNavigation.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"
#include "shell/window/navigation/PlaceholderNavigationViews.h"
#include "shell/window/status/StatusStrip.h"

#include "grid/GridRules.h"
#include "shell/grid/VQSController.h"
#include "shell/grid/VQSView.h"
#include "media/item/ItemParts.h"
#include "media/thumbs/ThumbsController.h"
#include "platform/UserDefaults.h"
#include "sidebar/SidebarDrop.h"
#include "timeline/controller/MyTimelinesController.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSplitter>

#include <algorithm>

GridPlace::GridPlace(Host& host) : m_host(host) {}

GridPlace::~GridPlace() { close(); }

void GridPlace::setUp(MainWindow& window) {
    // The grids, and under the whole grid area (both halves of a split) the place of the previews bar at the bottom
    // (shown while the bar sits there).
    auto* split = new QSplitter;
    split->setChildrenCollapsible(false);
    window.setView(MainWindow::Place::Grid, split);
    auto* previews = new QWidget;
    window.setView(MainWindow::Place::GridPreviewsBar, previews);
    previews->setMinimumHeight(static_cast<int>(GridRules::kPrevsMinHeight));
    m_split = split;
    m_previewsPlace = previews;
}

QSplitter* GridPlace::split() const { return m_split; }

QWidget* GridPlace::previewsPlace() const { return m_previewsPlace; }

std::unique_ptr<VQSController> GridPlace::newController(MyTimeline& timeline, int64_t type, int64_t slot,
                                                        QWidget* parent, std::function<void()> closeGrid) {
    VQSView::Context context;
    m_host.fillViewContext(context, timeline);
    // The grid inside the full-screen preview: Escape closes it, nothing else first.
    const bool insidePreview = static_cast<bool>(closeGrid);
    context.escapeState = [this, insidePreview] {
        GridKeyMap::EscapeState state;
        state.isFullScreenGridMode = insidePreview;
        state.isGridOpen = true;
        state.isFullScreen = m_host.isFullscreen();
        return state;
    };
    // Files dragged in from outside go to the import by the sidebar's rule, onto the shelf from its grid.
    context.acceptsFileDrop = [this](const QStringList& paths) {
        return sidebar::acceptsSidebarDrop(paths, m_host.dropRouting().dropContext());
    };
    context.openDroppedPaths = [this](const QStringList& paths, bool shelf) {
        return m_host.dropRouting().openDroppedPaths(paths, shelf);
    };
    context.extendItemMenu = [this](QMenu& menu, MySinglePic& pic) {
        strip_menu_presenter::addMarkersAndPositions(m_host.stripMenus(), menu, pic);
    };
    context.dateViewTimeline = [this]() -> const MyTimeline* {
        const ThumbDateView* dateView = m_host.thumbDateView();
        return dateView && dateView->isVisible() ? &m_host.timelinesController().timeline_previewOrigin() : nullptr;
    };
    context.escape = [this, closeGrid](GridKeyMap::EscapeAction action) {
        if (action == GridKeyMap::EscapeAction::CloseGrid && closeGrid) {
            closeGrid();
        } else if (action == GridKeyMap::EscapeAction::CloseGrid) {
            m_host.mainWindowController()->navigator().toggleMainNavi(MainNavigation::kTimelines,
                                                                      MainNavigator::Source::MenuItem);
        } else if (action == GridKeyMap::EscapeAction::LeaveFullScreen) {
            m_host.perform(CommandId::ToggleFullScreen, 0);
        }
    };
    VQSController::Hooks hooks;
    hooks.defaults = &m_host.userDefaults();
    hooks.fullScreenSettings = [this] { return m_host.mainWindowController()->needsFullscreenSettings(); };
    hooks.screenSize = [this]() -> QSizeF {
        const MainWindow* window = m_host.mainWindow();
        const QScreen* screen = window ? window->screen() : nullptr;
        return screen ? QSizeF(screen->size()) : QSizeF();
    };
    hooks.contentInputs = [this] {
        GridGeometry::ContentInputs in;
        if (MainWindow* window = m_host.mainWindow()) {
            in.contentView = QRectF(window->centralWidget()->geometry());
            if (QWidget* sidebar = window->view(MainWindow::Place::Sidebar); sidebar && sidebar->isVisible()) {
                in.searchFilterBarWidth = sidebar->width();
                in.nonMainContentWidth = sidebar->width();
            }
        }
        return in;
    };
    return std::make_unique<VQSController>(timeline, type, slot, std::move(context), hooks, parent);
}

void GridPlace::wireNavigation(PlaceholderNavigationViews& views) {
    views.setGridShownHandler([this](bool isShown) { shown(isShown); });
    views.setStartAnimHandlers({[this](bool prevent) { preventStartAnim(prevent); }, [this] { setUpStartAnim(); }});
    PlaceholderNavigationViews::GridHooks grid;
    grid.timelinesCount = [this] {
        return static_cast<int64_t>(m_host.timelinesController().visibleTimelines().size());
    };
    grid.isGridOrigin = [this] {
        return m_host.timelinesController().visibleTimelines().size() >= 2 && m_main && previewOrigin() == m_main.get();
    };
    const auto onMainGrid = [this](auto operation) {
        if (m_main) {
            operation(*m_main);
        }
    };
    grid.fixScrollPosition = [onMainGrid](bool fixed) {
        onMainGrid([fixed](VQSController& main) { main.fixScrollPosition(fixed); });
    };
    grid.clearAllHighlighting = [onMainGrid] { onMainGrid([](VQSController& main) { main.clearAllHighlighting(); }); };
    grid.setShouldShowRightFocusRing = [onMainGrid](bool show) {
        onMainGrid([show](VQSController& main) { main.setShouldShowRightFocusRing(show); });
    };
    views.setGridHooks(std::move(grid));
}

void GridPlace::attachViews() {
    if (!m_split) {
        return;
    }
    const std::vector<MyTimeline*> visible = m_host.timelinesController().visibleTimelines();
    if (visible.empty()) {
        return;
    }
    if (!m_main) {
        m_main = newController(*visible[0], 1, 3, m_split, {});
        m_split->addWidget(m_main->theView());
    } else {
        m_main->setTheTimelineView(*visible[0]);
    }
    MyTimeline* secondTimeline = visible.size() > 1 ? visible[1] : nullptr;
    if (!secondTimeline) {
        detachSecond();
    } else if (!m_second) {
        m_second = newController(*secondTimeline, 1, 4, m_split, {});
        m_split->addWidget(m_second->theView());
        m_main->setSplitDependentController(m_second.get());
    } else {
        m_second->setTheTimelineView(*secondTimeline);
    }
    m_host.applySplitOrientation();
    if (m_host.areStripsPlaced()) {
        m_host.thumbsController().checkThumbs();
    }
}

void GridPlace::detachSecond() {
    if (!m_second) {
        return;
    }
    if (m_main) {
        m_main->setSplitDependentController(nullptr);
    }
    QPointer<VQSView> view = m_second->theView();
    m_second.reset();
    delete view.data();
}

void GridPlace::close() {
    detachSecond();
    m_main.reset();
}

void GridPlace::showPreviewsPlace(bool gridShown) {
    MainWindow* window = m_host.mainWindow();
    if (!window || !m_main || !m_previewsPlace) {
        return;
    }
    // The map standing in the grid's place keeps the grid's previews bar: at the bottom under the map, or at the side.
    MapPlaceController* map = m_host.mapPlace();
    QWidget* mapBottom = map ? map->previewsPlace() : nullptr;
    // The map's place says itself whether it is shown (the window's page may change after it).
    const bool mapShown = !gridShown && mapBottom && map->isMapActive();
    const GridRules::PreviewsBarPlace place =
        gridShown || mapShown ? m_main->previewsBarPlace() : GridRules::PreviewsBarPlace{};
    using Kind = GridRules::PreviewsBarPlace::Kind;
    m_previewsPlace->setVisible(gridShown && place.kind == Kind::Bottom);
    if (mapBottom) {
        mapBottom->setVisible(mapShown && place.kind == Kind::Bottom);
    }
    QWidget* bottom = mapShown ? mapBottom : m_previewsPlace.data();
    // Sized only once the column has a height: sizes given to a column not laid out yet would leave the views above
    // the bar (the list beside a hidden grid among them) with none.
    if (auto* column = qobject_cast<QSplitter*>(bottom->parentWidget());
        column && place.kind == Kind::Bottom && bottom->isVisibleTo(column) && column->height() > 0) {
        const int total = column->height();
        const int bar = std::min(static_cast<int>(place.extent), std::max(0, total - column->handleWidth()));
        column->setSizes({std::max(0, total - bar), bar});
    }
    if (QWidget* side = window->view(MainWindow::Place::SidePreviewsBar)) {
        side->setVisible(place.kind == Kind::Side);
        // The main split gives the side place its stored width, taken from the main content.
        QList<int> sizes = window->mainSplit()->sizes();
        if (place.kind == Kind::Side && sizes.size() == 3) {
            const int wanted = static_cast<int>(place.extent);
            sizes[1] = std::max(0, sizes[1] - (wanted - sizes[2]));
            sizes[2] = wanted;
            window->mainSplit()->setSizes(sizes);
        }
    }
    if (AppPreviewsBar* bar = m_host.previewsBar()) {
        bar->place(gridShown, mapShown);
    }
    m_host.endPicInfosGuestIfNec();
}

void GridPlace::shown(bool isShown) {
    MainWindow* window = m_host.mainWindow();
    MainWindowController* windowController = m_host.mainWindowController();
    if (!m_main || !window || !windowController) {
        return;
    }
    QSlider* slider = window->statusStrip()->sizeSlider();
    if (isShown) {
        m_host.applySplitOrientation();
        m_main->setIsPrevOpening(true);
        windowController->setSizeSliderTaken(true);
        m_main->grabMainWindowSizeSlider(slider);
        m_main->theView()->setFocus(Qt::OtherFocusReason);
        keepMainInViewAfterNavigation();
        showPreviewsPlace(true);
        m_host.thumbsController().checkThumbs();
    } else {
        showPreviewsPlace(false);
        m_main->setIsPrevOpening(false);
        m_main->freeMainWindowSizeSlider(
            slider, m_host.currentTimelineHeightTarget(),
            m_host.userDefaults().doubleForKey(windowController->completedKey(QStringLiteral("timelineHeight"))));
        windowController->setSizeSliderTaken(false);
    }
}

void GridPlace::keepMainInViewAfterNavigation() {
    if (!m_main || !m_main->flags().isJustTempState || !m_main->theView()) {
        return;
    }
    // Shown or resized by a change of the main navigation: once the change has ended and the area is laid out, the
    // item the change keeps in view (else the selected one) shows wholly, unless a selection made meanwhile has
    // already brought its own item into view.
    VQSView* view = m_main->theView();
    MySinglePic* selected = view->theTimelineView().picSelection();
    QTimer::singleShot(
        0, view, [view, selectedThen = selected ? mediaItem::weak_from_this(*selected) : std::weak_ptr<MySinglePic>()] {
            MyTimeline& timeline = view->theTimelineView();
            if (selectedThen.lock().get() != timeline.picSelection() || !view->isVisible()) {
                return;
            }
            // The halves of a split get their final sizes from the layouts the change asked for.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            MySinglePic* focus = timeline.mainNaviScrollFocus();
            view->centerPicIfNotFullyVisible(focus ? focus : timeline.picSelection());
        });
}

VQSController* GridPlace::previewOrigin() const {
    // The grid the previews follow: the one showing the preview-origin timeline.
    MyTimeline& origin = m_host.timelinesController().timeline_previewOrigin();
    VQSController* grid = nullptr;
    for (VQSController* each : {m_main.get(), m_second.get()}) {
        if (each && &each->theTimelineView() == &origin) {
            grid = each;
        }
    }
    return grid;
}

void GridPlace::setJustTempState(bool on) {
    if (m_main) {
        m_main->flags().isJustTempState = on;
    }
}

void GridPlace::keepNavigationFocus(SelectionListPlace* list, bool previewInFront) {
    MyTimeline& origin = m_host.timelinesController().timeline_previewOrigin();
    // With two grids the leading one's item, kept for its own timeline, which the views that come follow.
    const VQSController* leading = previewOrigin();
    VQSView* grid = leading && leading->theView() && leading->theView()->isVisible() ? leading->theView()
                    : m_main                                                         ? m_main->theView()
                                                                                     : nullptr;
    if (previewInFront) {   // leaving the preview: its item
        origin.setMainNaviScrollFocus(origin.picSelection());
    } else if (list && list->isOpenInMainWindow() && list->isListVisible()) {
        origin.setMainNaviScrollFocus(list->controller().picToKeepFocusedDuringMainNavi());
    } else if (grid && grid->isVisible()) {
        const std::optional<TimelineView::Anchor> kept = grid->itemToKeepInPlace(true);
        grid->theTimelineView().setMainNaviScrollFocus(kept ? kept->pic : nullptr);
        if (&grid->theTimelineView() != &origin) {   // no item of an earlier change left behind
            origin.setMainNaviScrollFocus(nullptr);
        }
    } else {
        origin.setMainNaviScrollFocus(nullptr);
    }
}

void GridPlace::preventStartAnim(bool prevent) {
    for (VQSController* grid : {m_main.get(), m_second.get()}) {
        if (grid) {
            grid->flags().preventStartAnim = prevent;
        }
    }
}

void GridPlace::setUpStartAnim() {
    VQSController* grid = previewOrigin();
    if (grid && grid->theView() && grid->theView()->isStartAnim()) {
        grid->setupStartAnim();
    }
}
