#pragma once

#include "fullscreen/layers/FspLayers.h"

#include <QtCore/QPointF>
#include <QtCore/QRectF>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// The mouse cursor as the preview hides it: a counted hide (every hide needs its unhide) and a hide until the mouse
// next moves. The application gives it a way to show or hide the cursor (an override cursor); nothing else here
// touches the cursor.
class FspCursorController {
public:
    explicit FspCursorController(std::function<void(bool hidden)> apply) : m_apply(std::move(apply)) {}
    ~FspCursorController();
    FspCursorController(const FspCursorController&) = delete;
    FspCursorController& operator=(const FspCursorController&) = delete;

    void hide();
    void unhide();
    void setHiddenUntilMouseMoves();
    // The mouse moved: a hide until then ends.
    void mouseMoved();
    [[nodiscard]] bool isHidden() const { return m_applied; }
    [[nodiscard]] int hideCount() const { return m_hideCount; }

private:
    void apply();

    std::function<void(bool)> m_apply;
    int m_hideCount = 0;
    bool m_untilMouseMoves = false;
    bool m_applied = false;
};

// The preview's toolbar and cursor: moving the mouse fades the toolbar in (0.3 s); one second after the last
// movement it fades out again unless the mouse rests on it or the gesture slider shows; when it has gone the cursor
// hides until the mouse moves. The toolbar's opacity is a layer of the preview's engine (the widget follows its
// presentation value and whether it is in the view). Coordinates: the preview's view, origin at the upper left.
class FspChrome {
public:
    static constexpr double kFadeDuration = 0.3;
    static constexpr double kHideAfterSeconds = 1.0;

    struct Host {
        // The mouse position in the view's coordinates.
        std::function<QPointF()> mouseLocation;
        // The preview is open (not opening or closing).
        std::function<bool()> isPreviewOpen;
        // The cursor may be hidden: the main window is active and, outside full screen, the mouse is inside it.
        std::function<bool()> mayHideCursor;
        std::function<void(double seconds, std::function<void()> work)> after;
        std::function<void()> needsDisplay;
    };

    FspChrome(FspLayerEngine& engine, FspCursorController& cursor, Host host);
    ~FspChrome();
    FspChrome(const FspChrome&) = delete;
    FspChrome& operator=(const FspChrome&) = delete;

    void setToolbarFrame(const QRectF& frame) { m_toolbarFrame = frame; }
    [[nodiscard]] QRectF toolbarFrame() const { return m_toolbarFrame; }

    // A mouse movement over the preview (`isKeyWindow`: the preview's window is the active one).
    void mouseMoved(const QPointF& location, bool isKeyWindow = true);
    void hideToolbar();
    void possiblyHideToolbar();
    void hideToolbarInstantly();
    void showToolBarInstantly();
    void orderOutToolbar();

    void possiblyHideCursor();
    void hideCursorIfAllowed();
    // The counted hide at the start of the opening; `endStartHiding` at its end hides until the mouse moves instead.
    void reallyHideCursorIfAllowed();
    void endStartHiding();

    // A click falls on the toolbar (while it shows at all) or on the type icon.
    [[nodiscard]] bool isClickObscuredByUI(const QPointF& location, const std::optional<QRectF>& typeIconFrame) const;
    [[nodiscard]] bool isPointOverToolbar(const QPointF& location) const;

    // Flags the preview sets: events held back while it opens, closes or changes state; the window's full-screen
    // change; the sidebar shown over the preview; the loupe open; a Live Photo playing; the gesture slider shown.
    bool areEventsBlocked = false;
    bool isMouseMovedBlocked = false;
    bool pauseToolbar = false;
    bool pauseCursorHiding = false;
    bool isSidebarTempVisible = false;
    bool isLoupeOpen = false;
    bool isLivePhotoPlaying = false;
    bool isGestureSliderVisible = false;

    [[nodiscard]] const std::shared_ptr<FspLayer>& toolbarLayer() const { return m_toolbar; }
    // The toolbar is in the view (shown or fading).
    [[nodiscard]] bool isToolbarInView() const { return m_toolbarInView; }
    [[nodiscard]] bool isToolbarOpenening() const { return m_isToolbarOpenening; }
    [[nodiscard]] bool isHideTimerRunning() const { return m_hideTimerRunning; }
    [[nodiscard]] bool isCursorStartHidden() const { return m_isCursorStartHidden; }
    [[nodiscard]] std::optional<QPointF> pointCache2() const { return m_pointCache2; }

private:
    void fade(double to, const QString& animType);
    void fadeDidStop(const QString& animType, bool finished);
    void invalidateHideTimer();
    void display() const;

    FspLayerEngine& m_engine;
    FspCursorController& m_cursor;
    Host m_host;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::shared_ptr<FspLayer> m_toolbar;
    QRectF m_toolbarFrame;
    bool m_toolbarInView = false;
    bool m_isToolbarOpenening = false;
    bool m_hideTimerRunning = false;
    uint64_t m_hideTimerGeneration = 0;
    bool m_isCursorStartHidden = false;
    std::optional<QPointF> m_pointCache2;
    std::optional<QPointF> m_lastMouseLocation;
};
