#include "fullscreen/layers/FspChrome.h"

#include <utility>

// --- The cursor.

FspCursorController::~FspCursorController() {
    if (m_applied && m_apply) {
        m_apply(false);
    }
}

void FspCursorController::apply() {
    const bool hidden = m_hideCount > 0 || m_untilMouseMoves;
    if (hidden != m_applied) {
        m_applied = hidden;
        if (m_apply) {
            m_apply(hidden);
        }
    }
}

void FspCursorController::hide() {
    ++m_hideCount;
    apply();
}

void FspCursorController::unhide() {
    if (m_hideCount > 0) {
        --m_hideCount;
    }
    apply();
}

void FspCursorController::setHiddenUntilMouseMoves() {
    m_untilMouseMoves = true;
    apply();
}

void FspCursorController::mouseMoved() {
    m_untilMouseMoves = false;
    apply();
}

// --- The toolbar.

FspChrome::FspChrome(FspLayerEngine& engine, FspCursorController& cursor, Host host)
    : m_engine(engine), m_cursor(cursor), m_host(std::move(host)) {
    m_toolbar = m_engine.addLayer(QStringLiteral("toolbar"), 0.0);
    m_toolbar->opacity = 0.0;
}

FspChrome::~FspChrome() {
    *m_alive = false;
    m_engine.removeLayer(m_toolbar);
}

void FspChrome::display() const {
    if (m_host.needsDisplay) {
        m_host.needsDisplay();
    }
}

void FspChrome::invalidateHideTimer() {
    ++m_hideTimerGeneration;
    m_hideTimerRunning = false;
}

bool FspChrome::isPointOverToolbar(const QPointF& location) const { return m_toolbarFrame.contains(location); }

void FspChrome::mouseMoved(const QPointF& location, bool isKeyWindow) {
    // A real movement brings back a cursor hidden until then (an event where the mouse already was does not).
    if (location != m_lastMouseLocation) {
        m_lastMouseLocation = location;
        m_cursor.mouseMoved();
    }
    if (!m_host.isPreviewOpen() || isLivePhotoPlaying || !isKeyWindow) {
        return;
    }
    if (isLoupeOpen) {
        return;
    }
    if (areEventsBlocked || isMouseMovedBlocked) {
        hideCursorIfAllowed();
        return;
    }
    if ((m_pointCache2 && *m_pointCache2 == location) || pauseToolbar) {
        possiblyHideCursor();
        return;
    }
    if (!m_toolbarInView && !isSidebarTempVisible) {
        m_engine.removeAllAnimations(*m_toolbar);
        m_toolbar->opacity = 0.0;
        m_isToolbarOpenening = false;
        m_toolbarInView = true;
    }
    if (m_toolbar->opacity == 0.0 && !m_isToolbarOpenening && !isSidebarTempVisible) {
        m_isToolbarOpenening = true;
        fade(1.0, QStringLiteral("toolbarOpen"));
    }
    invalidateHideTimer();
    if (isPointOverToolbar(location) || isGestureSliderVisible) {
        display();
        return;
    }
    const uint64_t generation = m_hideTimerGeneration;
    m_hideTimerRunning = true;
    m_host.after(kHideAfterSeconds, [this, alive = std::weak_ptr<bool>(m_alive), generation] {
        if (const auto flag = alive.lock(); flag && *flag && generation == m_hideTimerGeneration) {
            m_hideTimerRunning = false;
            hideToolbar();
        }
    });
    display();
}

void FspChrome::fade(double to, const QString& animType) {
    const double from = m_engine.presentationOpacity(*m_toolbar);
    m_toolbar->opacity = to;
    m_engine.addAnimation(*m_toolbar, QStringLiteral("animateOpacity"),
                          {QStringLiteral("opacity"), from, to, kFadeDuration, FspTiming::Default, animType,
                           [this, alive = std::weak_ptr<bool>(m_alive), animType](bool finished) {
                               if (const auto flag = alive.lock(); flag && *flag) {
                                   fadeDidStop(animType, finished);
                               }
                           }});
    display();
}

void FspChrome::fadeDidStop(const QString& animType, bool finished) {
    if (!finished) {
        return;
    }
    if (animType == QLatin1String("toolbar")) {
        if (isGestureSliderVisible) {
            return;
        }
        m_toolbarInView = false;
        m_toolbar->opacity = 0.0;
        m_isToolbarOpenening = false;
        possiblyHideCursor();
    } else {
        m_toolbar->opacity = 1.0;
        m_isToolbarOpenening = true;
    }
    display();
}

void FspChrome::hideToolbar() {
    if (isGestureSliderVisible) {
        return;
    }
    // Only a toolbar fully shown fades: not one fading in or out.
    if (m_toolbar->opacity != 1.0 || m_engine.presentationOpacity(*m_toolbar) != 1.0) {
        return;
    }
    fade(0.0, QStringLiteral("toolbar"));
    possiblyHideCursor();
    m_pointCache2 = m_host.mouseLocation();
}

void FspChrome::possiblyHideToolbar() {
    if (isGestureSliderVisible) {
        return;
    }
    if (!isPointOverToolbar(m_host.mouseLocation())) {
        hideToolbar();
    }
}

void FspChrome::hideToolbarInstantly() {
    if (isGestureSliderVisible) {
        return;
    }
    invalidateHideTimer();
    m_engine.removeAllAnimations(*m_toolbar);
    m_toolbar->opacity = 0.0;
    m_isToolbarOpenening = false;
    m_toolbarInView = false;
    m_pointCache2 = m_host.mouseLocation();
    possiblyHideCursor();
    display();
}

void FspChrome::showToolBarInstantly() {
    invalidateHideTimer();
    m_engine.removeAllAnimations(*m_toolbar);
    m_toolbar->opacity = 1.0;
    m_toolbarInView = true;
    m_isToolbarOpenening = true;
    display();
}

void FspChrome::orderOutToolbar() {
    invalidateHideTimer();
    m_engine.removeAllAnimations(*m_toolbar);
    m_toolbar->opacity = 0.0;
    m_isToolbarOpenening = false;
    m_toolbarInView = false;
    display();
}

void FspChrome::possiblyHideCursor() {
    if (!m_isToolbarOpenening && m_host.isPreviewOpen() && !isLoupeOpen) {
        hideCursorIfAllowed();
    }
}

void FspChrome::hideCursorIfAllowed() {
    if (pauseCursorHiding || isSidebarTempVisible || !m_host.mayHideCursor()) {
        return;
    }
    m_cursor.setHiddenUntilMouseMoves();
}

void FspChrome::reallyHideCursorIfAllowed() {
    if (pauseCursorHiding || !m_host.mayHideCursor()) {
        return;
    }
    m_isCursorStartHidden = true;
    m_cursor.hide();
}

void FspChrome::endStartHiding() {
    if (!m_isCursorStartHidden) {
        return;
    }
    m_isCursorStartHidden = false;
    hideCursorIfAllowed();
    m_cursor.unhide();
}

bool FspChrome::isClickObscuredByUI(const QPointF& location, const std::optional<QRectF>& typeIconFrame) const {
    if (m_toolbarInView && m_toolbar->opacity > 0.0 && isPointOverToolbar(location)) {
        return true;
    }
    return typeIconFrame && typeIconFrame->contains(location);
}
