#pragma once

#include "shell/fullscreen/FspKeyActions.h"
#include "shell/window/HubModeQueries.h"

#include <QtCore/QObject>

#include <cstdint>
#include <vector>

class DimmProgress;
class MainMenus;
class MainWindow;
class MapPlaceController;
class MyTimelinesController;
class MyTimelineView;
class QKeyEvent;
class QMouseEvent;
class QWidget;
class VQSController;
class VQSView;

// The application's own look at input events before their widget (installed on the application object): the
// decisions are AppEventRouting's, the actions its host's.
class AppEventFilter : public QObject {
    Q_OBJECT
public:
    // The windows, views and modes the routing reads, and what it tells the application.
    class Host : public FspKeyActions::Host {
    public:
        // None before launching has made the window.
        [[nodiscard]] virtual MainWindow* mainWindow() const = 0;
        [[nodiscard]] virtual MainMenus* menus() const = 0;
        [[nodiscard]] virtual MyTimelinesController& timelinesController() const = 0;
        [[nodiscard]] virtual std::vector<MyTimelineView*> timelineStrips() const = 0;
        [[nodiscard]] virtual VQSController* vqsController() const = 0;
        [[nodiscard]] virtual MapPlaceController* mapPlace() const = 0;
        [[nodiscard]] virtual DimmProgress* dimmProgress() const = 0;
        [[nodiscard]] virtual HubModeQueries::PreviewState previewState() const = 0;
        [[nodiscard]] virtual bool isAppBlocked() const = 0;
        // The main window entered or left full screen.
        virtual void mainWindowFullScreenDidChange(bool fullScreen) = 0;
        virtual void mainWindowWillCloseOrMiniaturize() = 0;
        virtual void mainWindowActivationChanged() = 0;
        virtual void mainWindowScreenDidChange() = 0;
        // Any window's activation or screen changed.
        virtual void windowStateDidChange(QWidget* window) = 0;
        virtual void windowScreenDidChange(QWidget* window) = 0;
        virtual void setPrevUsesFastRedraw(bool on) = 0;
        // A number key during a drag: a jump to that marker.
        virtual void numberKeyDownDuringDrag(int64_t n) = 0;
        // Escape went down (an alert waiting for it may close).
        virtual void escapeDown() = 0;

    protected:
        ~Host() = default;
    };

    AppEventFilter(Host& host, QObject* parent);
    ~AppEventFilter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The main window's own routing by the mode it presents; true when the event goes no further.
    bool routeInMainWindow(QObject* watched, QEvent* event);
    // A key for the open full-screen preview's Trash safety rule.
    void noteKeyForPreview(const QKeyEvent& key);
    // The strip or grid whose keyboard move of the selection the previews follow, when that move has made a step.
    struct LiveMoveView {
        MyTimelineView* strip = nullptr;
        VQSView* grid = nullptr;
    };
    [[nodiscard]] LiveMoveView arrowsLiveMoveInProgress() const;
    // The press lands on an arrow button of the main window's previews bar.
    [[nodiscard]] bool isOnPreviewsArrow(QObject* watched, const QMouseEvent& press) const;

    Host& m_hub;
};
