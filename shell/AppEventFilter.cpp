#include "shell/AppEventFilter.h"

#include "folders/MyDroppedFolders.h"
#include "grid/VQSController.h"
#include "shell/AppController.h"
#include "shell/AppEventRouting.h"
#include "shell/MainWindow.h"
#include "shell/MyTimelineView.h"
#include "timeline/controller/MyTimelinesController.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QWindowStateChangeEvent>
#include <QtWidgets/QApplication>


AppEventFilter::AppEventFilter(AppController& hub) : QObject(&hub), m_hub(hub) {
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
            m_hub.windowDidChangeFullScreen(window->isFullScreen());
        }
        return false;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // A key event its widget ignores passes on to the parents and is seen again: every action here may run
        // twice without harm.
        const auto* key = static_cast<QKeyEvent*>(event);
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
    const app_events::Decision decision = app_events::route(input, state);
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
        m_hub.theDataSource().specialWAEscDown();
    }
    return decision.consume;
}
