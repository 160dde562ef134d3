#pragma once

#include <QtCore/QRect>
#include <QtCore/QRectF>

#include <functional>
#include <optional>
#include <utility>

// The main window's full screen: a change runs from its will step (the views prepare, the frame to return to is
// kept) to its did step (the window's state change), a change the window manager made on its own getting its will
// step just before its did step. Leaving puts the window back on the frame it had; a close asked for in full screen
// waits until the window has left it. The window itself is its host's.
class MainWindowFullScreen {
public:
    class Host {
    public:
        // Whether the main window is in full screen; none without a window.
        [[nodiscard]] virtual std::optional<bool> isWindowFullScreen() const = 0;
        // The window goes into full screen, or back.
        virtual void showWindowFullScreen(bool on) = 0;
        // An information popover over a selection must close before the change: true when it does, `then` running
        // once it has closed.
        virtual bool closePopoverFirst(std::function<void()> then) = 0;
        // The window's frame outside full screen and its screen's available area, kept before entering.
        [[nodiscard]] virtual std::pair<QRectF, QRectF> frameBeforeEntering() const = 0;
        // Leaving begins on the window's present screen.
        virtual void leavingBegins() = 0;
        // The views prepare for the change (the preview, the popovers, the settings family, the strips' height).
        virtual void willChange(bool entering) = 0;
        // After leaving: the window is put on `frame` (on the screen it overlaps most, within its room, the screen's
        // area before entering being `areaBefore`); answers the frame it got, none when no screen is known.
        virtual std::optional<QRect> restoreFrame(const QRectF& frame, const QRectF& areaBefore) = 0;
        // The views follow the change made (the setting of the next start, the preview, the strips' pictures).
        virtual void didChange(bool entered) = 0;
        // After leaving: the window is looked at on the screen it is on now (its frame saved).
        virtual void verifyAfterLeaving(bool hadRestoredFrame, const QRect& frame) = 0;
        // The window closes once it has left full screen (after the change has been handled).
        virtual void closeWindowLater() = 0;
        // The popovers the change hid point at their items again in the new layout.
        virtual void reopenPopoversLater() = 0;

    protected:
        ~Host() = default;
    };

    explicit MainWindowFullScreen(Host& host) : m_host(host) {}

    // A change has been asked for and the window has not yet made it.
    [[nodiscard]] bool isChanging() const { return m_changing; }
    // Full screen on or off; nothing without a window, when the window is there already, or while a change runs.
    void setFullScreen(bool on);
    void willChange(bool entering);
    void didChange(bool entered);
    // While in full screen: the frame leaving it goes back to (a restored state's window frame), with the available
    // area of its screen.
    void setLeaveFullscreenRestoredFrame(const QRectF& frame, const QRectF& area) {
        m_restoredFrame = frame;
        m_areaBefore = area;
    }
    // A close asked for in full screen waits until the window has left it ("performClose:").
    void setClosingSuspended(bool suspended) { m_closingSuspended = suspended; }
    [[nodiscard]] bool isClosingSuspended() const { return m_closingSuspended; }

private:
    Host& m_host;
    bool m_changing = false;
    bool m_entering = false;
    bool m_closingSuspended = false;
    // The frame to return to from full screen (empty when none is known) and the screen's available area then.
    QRectF m_restoredFrame;
    QRectF m_areaBefore;
};
