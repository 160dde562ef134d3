#include "shell/window/frames/WindowFrameAutosave.h"

#include "shell/window/frames/ScreenProvider.h"
#include "shell/window/frames/WindowFrames.h"

#include "platform/UserDefaults.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>

#include <cmath>

namespace {

// The screen a frame lies on: the one it overlaps most, the main screen when it overlaps none.
QRectF screenOf(const QRectF& frame, const std::vector<ScreenFrames>& screens) {
    QRectF best = screens.empty() ? QRectF() : screens.front().frame;
    double bestArea = 0;
    for (const ScreenFrames& screen : screens) {
        const QRectF common = screen.frame.intersected(frame);
        const double area = common.width() * common.height();
        if (area > bestArea) {
            best = screen.frame;
            bestArea = area;
        }
    }
    return best;
}

QString frameString(const QRectF& frame, const QRectF& screen) {
    const auto t = [](double v) { return static_cast<long long>(std::trunc(v)); };
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 ")
        .arg(t(frame.x()))
        .arg(t(frame.y()))
        .arg(t(frame.width()))
        .arg(t(frame.height()))
        .arg(t(screen.x()))
        .arg(t(screen.y()))
        .arg(t(screen.width()))
        .arg(t(screen.height()));
}

bool isWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

}   // namespace

WindowFrameAutosave::WindowFrameAutosave(platform::UserDefaults& defaults, const ScreenProvider& screens)
    : m_defaults(defaults), m_screens(screens) {}

QString WindowFrameAutosave::frameKey(const QString& name) { return QStringLiteral("NSWindow Frame %1").arg(name); }

QString WindowFrameAutosave::topLeftKey(const QString& name) { return QStringLiteral("WAScreen TopLeft %1").arg(name); }

std::optional<QRectF> WindowFrameAutosave::restoredFrame(const QString& name) const {
    const QString stored = m_defaults.stringForKey(frameKey(name));
    if (stored.isEmpty()) {
        return std::nullopt;
    }
    const std::vector<ScreenFrames> screens = m_screens.screens();
    // With one screen, or a workspace per screen, a frame saved on a screen that is still there as it was goes
    // back as it was.
    const QStringList parts = stored.split(QLatin1Char(' '));
    if (parts.size() >= 8 && (screens.size() < 2 || m_screens.screensHaveSeparateSpaces())) {
        const QRectF frame(parts[0].toDouble(), parts[1].toDouble(), parts[2].toDouble(), parts[3].toDouble());
        if (!frame.isEmpty() && frameString(frame, screenOf(frame, screens)) == stored) {
            return frame;
        }
    }
    std::optional<double> diffFromTop;
    if (const std::optional<QPointF> topLeft =
            WindowFrames::pointFromString(m_defaults.stringForKey(topLeftKey(name)))) {
        diffFromTop = topLeft->y();
    }
    return WindowFrames::frameFromFrameString(stored, screens, diffFromTop);
}

void WindowFrameAutosave::saveFrame(const QString& name, const QRectF& frame) const {
    const QRectF screen = screenOf(frame, m_screens.screens());
    m_defaults.setValue(frameKey(name), frameString(frame, screen));
    m_defaults.setValue(topLeftKey(name), WindowFrames::topLeftString(frame, screen));
}

void WindowFrameAutosave::restoreWidget(const QString& name, QWidget& window) const {
    const QScreen* primary = QGuiApplication::primaryScreen();
    const std::optional<QRectF> frame = restoredFrame(name);
    if (!frame || !primary) {
        return;
    }
    const QRect placed = QtScreenProvider::fromStored(*frame, primary->geometry()).toRect();
    if (isWayland()) {
        window.resize(placed.size());
    } else {
        window.setGeometry(placed);
    }
}

void WindowFrameAutosave::saveWidget(const QString& name, const QWidget& window) const {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) {
        return;
    }
    const bool enlarged = window.isFullScreen() || window.isMaximized();
    const QRect frame = enlarged ? window.normalGeometry() : window.geometry();
    if (frame.isEmpty()) {
        return;
    }
    saveFrame(name, QtScreenProvider::toStored(frame, primary->geometry()));
}
