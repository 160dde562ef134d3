#include "shell/window/events/AppEventFilter.h"

#include "shell/grid/VQSController.h"
#include "shell/fullscreen/AppFullScreenPreview.h"
#include "shell/fullscreen/FspKeyActions.h"
#include "shell/map/MapPlaceController.h"
#include "shell/window/events/AppEventRouting.h"
#include "shell/window/dimming/DimmOverlay.h"
#include "shell/window/dimming/DimmProgress.h"
#include "shell/window/events/EventRouting.h"
#include "shell/menus/MainMenus.h"
#include "shell/window/HubModeQueries.h"
#include "shell/window/MainWindow.h"
#include "shell/previews/PreviewsBarView.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/timeline/StripDragAndDrop.h"
#include "shell/grid/VQSView.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "timeline/view/KeyboardLiveMove.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>
#include <QtGui/QWindowStateChangeEvent>
#include <QtWidgets/QApplication>

namespace {

// The strip or grid a widget belongs to (a grid's clicks arrive at its viewport).
QWidget* stripOrGridOf(QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (qobject_cast<MyTimelineView*>(widget) || qobject_cast<VQSView*>(widget)) {
            return widget;
        }
        if (widget->isWindow()) {
            break;
        }
    }
    return nullptr;
}

bool isTextInput(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

}   // namespace

AppEventFilter::AppEventFilter(Host& host, QObject* parent) : QObject(parent), m_hub(host) {
    qApp->installEventFilter(this);
}

AppEventFilter::~AppEventFilter() {
    if (qApp) {
        qApp->removeEventFilter(this);
    }
}

bool AppEventFilter::eventFilter(QObject* watched, QEvent* event) {
    app_events::Input input;
    switch (event->type()) {
    case QEvent::WindowStateChange: {
        // The main window entered or left full screen (by the application or by the window manager).
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        MainWindow* window = m_hub.mainWindow();
        if (window && watched == window &&
            change->oldState().testFlag(Qt::WindowFullScreen) != window->windowState().testFlag(Qt::WindowFullScreen)) {
            m_hub.mainWindowFullScreenDidChange(window->isFullScreen());
        }
        if (window && watched == window && !change->oldState().testFlag(Qt::WindowMinimized) && window->isMinimized()) {
            m_hub.mainWindowWillCloseOrMiniaturize();
        }
        return false;
    }
    case QEvent::ActivationChange:
        // The main window or another one became active or inactive.
        if (m_hub.mainWindow() && watched == m_hub.mainWindow()) {
            m_hub.mainWindowActivationChanged();
        }
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            m_hub.windowStateDidChange(static_cast<QWidget*>(watched));
        }
        return false;
    case QEvent::ScreenChangeInternal:
        // Sent to a window and each of its widgets: only windows count.
        if (m_hub.mainWindow() && watched == m_hub.mainWindow()) {
            m_hub.mainWindowScreenDidChange();
        }
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            m_hub.windowScreenDidChange(static_cast<QWidget*>(watched));
        }
        return false;
    case QEvent::ShortcutOverride:
        // Sent to the focus widget before the key is looked up as a shortcut: the menu items the key would run are
        // validated now, wherever the focus is. The preview keeps the key's time for its Trash safety rule.
        noteKeyForPreview(*static_cast<QKeyEvent*>(event));
        if (MainMenus* menus = m_hub.menus()) {
            menus->validateShortcut(QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()));
        }
        return false;
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton && mouse->button() != Qt::RightButton) {
            return routeInMainWindow(watched, event);
        }
        input.kind = app_events::Kind::MousePress;
        input.modifiers = mouse->modifiers();
        input.onPreviewsArrow = isOnPreviewsArrow(watched, *mouse);
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // A key event its widget ignores passes on to the parents and is seen again: every action here may run
        // twice without harm.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress) {
            noteKeyForPreview(*key);
        }
        input.kind = event->type() == QEvent::KeyPress ? app_events::Kind::KeyPress : app_events::Kind::KeyRelease;
        input.key = key->key();
        input.modifiers = key->modifiers();
        break;
    }
    default:
        return false;
    }
    app_events::State state;
    state.isMainWindowKey = m_hub.mainWindow() && m_hub.mainWindow()->isActiveWindow();
    state.hasTimelineDrag = m_hub.timelinesController().hasAnyDrag();
    state.hasGridDrag = m_hub.vqsController() && m_hub.vqsController()->dragOrigin();
    const LiveMoveView moving = arrowsLiveMoveInProgress();
    state.arrowsLiveMoveInProgress = moving.strip || moving.grid;
    const app_events::Decision decision = app_events::route(input, state);
    if (decision.endArrowsLiveMove) {
        moving.strip ? moving.strip->disableArrowsLiveMove() : moving.grid->disableArrowsLiveMove();
    }
    if (decision.endFastRedraw) {
        m_hub.setPrevUsesFastRedraw(false);
    }
    if (decision.timelineDragKey != 0) {
        const MyTimeline* origin = &m_hub.timelinesController().timeline_previewOrigin();
        for (MyTimelineView* strip : m_hub.timelineStrips()) {
            if (&strip->timeline() != origin) {
                continue;
            }
            if (decision.timelineDragKey <= 4) {
                strip->animatedScrollWithType(decision.timelineDragKey);
            } else {
                strip->scrollByDateChapter(decision.timelineDragKey == 6);
            }
        }
    }
    if (decision.markerJump != 0) {
        m_hub.numberKeyDownDuringDrag(decision.markerJump);
    }
    if (decision.escapeDown) {
        m_hub.escapeDown();
    }
    return decision.consume || routeInMainWindow(watched, event);
}

AppEventFilter::LiveMoveView AppEventFilter::arrowsLiveMoveInProgress() const {
    const MyTimeline* origin = &m_hub.timelinesController().timeline_previewOrigin();
    for (MyTimelineView* strip : m_hub.timelineStrips()) {
        if (&strip->timeline() == origin && strip->dragAndDrop().liveMove().isInProgress()) {
            return {strip, nullptr};
        }
    }
    // The grids run the keyboard move of their timeline themselves.
    const VQSController* grid = m_hub.vqsController();
    const VQSController* second = grid ? grid->splitDependentController() : nullptr;
    for (const VQSController* controller : {grid, second}) {
        VQSView* view = controller ? controller->theView() : nullptr;
        if (view && &view->theTimelineView() == origin && view->liveMove().isInProgress()) {
            return {nullptr, view};
        }
    }
    return {};
}

bool AppEventFilter::isOnPreviewsArrow(QObject* watched, const QMouseEvent& press) const {
    MainWindow* window = m_hub.mainWindow();
    if (!window) {
        return false;
    }
    // Seen by the window first (the widget under the pointer then), or sent to the widget itself.
    QWidget* widget = nullptr;
    if (watched == window->windowHandle()) {
        widget = window->childAt(press.position().toPoint());
    } else if (watched->isWidgetType()) {
        widget = static_cast<QWidget*>(watched);
    }
    return qobject_cast<PreviewsArrowButton*>(widget) && widget->window() == window;
}

void AppEventFilter::noteKeyForPreview(const QKeyEvent& key) {
    AppFullScreenPreview* preview = m_hub.existingFullScreenPreview();
    const bool bareModifier = key.key() == Qt::Key_Shift || key.key() == Qt::Key_Control || key.key() == Qt::Key_Alt ||
                              key.key() == Qt::Key_Meta || key.key() == Qt::Key_AltGr;
    if (preview && preview->controller().isPrevOpening() && !bareModifier) {
        preview->controller().noteKeyDown(key.timestamp());
    }
}

bool AppEventFilter::routeInMainWindow(QObject* watched, QEvent* event) {
    MainWindow* window = m_hub.mainWindow();
    if (!window) {
        return false;
    }
    QWidget* focus = QApplication::focusWidget();
    event_routing::Event input;
    QWidget* hitView = nullptr;
    QWidget* eventWidget = nullptr;   // the key's target or the widget under the press
    const QKeyEvent* keyEvent = nullptr;
    if (event->type() == QEvent::MouseButtonPress) {
        // Seen as the window receives it, before Qt moves the focus to the widget under the pointer.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched != window->windowHandle() || mouse->button() != Qt::LeftButton) {
            return false;
        }
        input.type = event_routing::Type::LeftMouseDown;
        input.modifiers = mouse->modifiers();
        hitView = stripOrGridOf(window->childAt(mouse->position().toPoint()));
        eventWidget = window->childAt(mouse->position().toPoint());
    } else {
        // Once per key, where it is delivered first: the focus widget, or the window when nothing has the focus.
        QWidget* target = focus ? focus : window;
        if (watched != target || target->window() != window) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        keyEvent = key;
        eventWidget = target;
        input = event_routing::keyEvent(event->type() == QEvent::KeyPress, key->key(), key->text(), key->modifiers(),
                                        key->isAutoRepeat());
    }

    const HubModeQueries::PreviewState preview = m_hub.previewState();
    event_routing::ModeState state;
    // The grid shown inside the full-screen preview takes the keys while it is in front.
    // The map in the main window takes its keys and presses as the map's own window would.
    const MapView* mapView = m_hub.mapPlace() ? m_hub.mapPlace()->mapView() : nullptr;
    const bool inMap = mapView && mapView->isVisible() && eventWidget &&
                       (eventWidget == mapView || mapView->isAncestorOf(eventWidget));
    state.mode = HubModeQueries::isFSPFront(preview) ? event_routing::Mode::FullScreenPreview
                 : inMap                             ? event_routing::Mode::Map
                 : preview.gridOpen                  ? event_routing::Mode::Grid
                                                     : event_routing::Mode::Main;
    state.focusIsText = isTextInput(focus);
    state.isFSPFront = HubModeQueries::isFSPFront(preview);
    state.isFspOrVqsFspInFront = HubModeQueries::isFspOrVqsFspInFront(preview);
    state.isVqsFspModeFront = HubModeQueries::isVqsFspModeFront(preview);
    // The overlay's own controls keep their keys.
    const DimmProgress* dimm = m_hub.dimmProgress();
    state.dimmingOverlayShown =
        dimm && dimm->isDimmViewVisible() && !(focus && dimm->overlay() && dimm->overlay()->isAncestorOf(focus));
    state.hitIsUnfocusedView = hitView && !hitView->hasFocus();
    // A split with the map: presses on the map are the map's, those beside it its neighbour's.
    state.splitType = preview.splitType;
    state.insideGuestContent = inMap;
    state.isAppBlocked = m_hub.isAppBlocked();
    FspKeyActions::fillModeState(m_hub, state);

    const event_routing::Decision decision = event_routing::route(input, state);
    switch (decision.action) {
    case event_routing::Action::Drop:
        return true;
    case event_routing::Action::PreventDeselectAroundDispatch: {
        const auto timestamp = static_cast<const QInputEvent*>(event)->timestamp();
        if (auto* strip = qobject_cast<MyTimelineView*>(hitView)) {
            strip->setFocusingPressTime(timestamp);
        } else if (auto* grid = qobject_cast<VQSView*>(hitView)) {
            grid->setFocusingPressTime(timestamp);
        }
        return false;
    }
    case event_routing::Action::MapRecordModifiers:
        // Meta and Alt held together arm the map's rectangle selection; the keys themselves go on to the map.
        if (input.type == event_routing::Type::FlagsChanged && keyEvent && m_hub.mapPlace()) {
            m_hub.mapPlace()->selectionController().flagsChanged(MapSelectionController::modifiersAfter(*keyEvent));
        }
        return false;
    case event_routing::Action::MapClick:
        return false;   // the map's clicks carry their modifiers to it
    default:
        // The space key and the full-screen preview's keys; otherwise the standard dispatch (and the actions of the
        // map and the list beside the grid, which this build does not have yet).
        return FspKeyActions::perform(m_hub, decision);
    }
}
