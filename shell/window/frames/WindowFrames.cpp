#include "shell/window/frames/WindowFrames.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>

namespace WindowFrames {
namespace {

// Screens that differ from the stored one only by a menu bar of this height count as the same screen.
constexpr double kMenuBarHeight = 23;
// A frame string holds the window frame and the frame of the screen it was saved on.
constexpr qsizetype kFrameStringNumbers = 8;

bool contains(const std::vector<size_t>& positions, size_t position) {
    return std::find(positions.begin(), positions.end(), position) != positions.end();
}

bool intersects(const QRectF& a, const QRectF& b) {
    const QRectF common = a.intersected(b);
    return common.width() > 0 && common.height() > 0;
}

}   // namespace

std::optional<QRectF> frameFromFrameString(const QString& frameString, std::span<const ScreenFrames> screens,
                                           std::optional<double> diffFromTop) {
    const QStringList parts = frameString.split(QLatin1Char(' '));
    if (parts.size() < kFrameStringNumbers) {
        return std::nullopt;
    }
    double n[kFrameStringNumbers] = {};
    for (qsizetype i = 0; i < kFrameStringNumbers; ++i) {
        n[i] = parts[i].toDouble();
    }
    const QRectF stored(n[0], n[1], n[2], n[3]);
    const QRectF storedScreen(n[4], n[5], n[6], n[7]);
    if (stored.width() == 0 || stored.height() == 0) {
        return std::nullopt;
    }

    const std::optional<std::vector<size_t>> preferred = optimizedScreens(storedScreen, screens);
    std::optional<size_t> chosen;
    if (preferred) {
        for (size_t i : *preferred) {
            if (intersects(screens[i].frame, stored)) {
                chosen = i;
                break;
            }
        }
        for (size_t i : *preferred) {
            const QRectF& f = screens[i].frame;
            const double h = storedScreen.height();
            if (!chosen && f.width() == storedScreen.width() &&
                (f.height() == h || f.height() == h - kMenuBarHeight || f.height() == h + kMenuBarHeight)) {
                chosen = i;
            }
        }
    }
    for (size_t i = 0; !chosen && i < screens.size(); ++i) {
        if ((!preferred || !contains(*preferred, i)) && intersects(screens[i].frame, stored)) {
            chosen = i;
        }
    }
    if (!chosen) {
        return std::nullopt;
    }
    return finishedFrame(stored, storedScreen, screens[*chosen].frame, diffFromTop);
}

QRectF finishedFrame(const QRectF& newFrame, const QRectF& displayFrame, const QRectF& screenFrame,
                     std::optional<double> diffFromTop) {
    const double x = newFrame.x() - displayFrame.x() + screenFrame.x();
    const double y = diffFromTop ? screenFrame.y() + screenFrame.height() - newFrame.height() - *diffFromTop
                                 : newFrame.y() - displayFrame.y() + screenFrame.y();
    return {x, y, newFrame.width(), newFrame.height()};
}

std::optional<std::vector<size_t>> optimizedScreens(const QRectF& storedScreen, std::span<const ScreenFrames> screens) {
    if (screens.size() < 2 || storedScreen.topLeft() == QPointF(0, 0)) {
        return std::nullopt;
    }
    std::vector<size_t> positions;
    for (size_t i = 0; i < screens.size(); ++i) {
        const QRectF& frame = screens[i].frame;
        if (frame.topLeft() != QPointF(0, 0) && isDisplayFrameKindOfScreenFrame(storedScreen, frame)) {
            positions.push_back(i);
        }
    }
    return positions;
}

bool isDisplayFrameKindOfScreenFrame(const QRectF& a, const QRectF& b) {
    const QPointF p = a.center();
    const QPointF q = b.center();
    const bool right = p.x() >= 0 && q.x() >= 0;
    const bool left = p.x() <= 0 && q.x() <= 0;
    const bool up = p.y() >= 0 && q.y() >= 0;
    const bool down = p.y() <= 0 && q.y() <= 0;
    return (right && up) || (left && down) || (right && down) || (left && up);
}

QString topLeftString(const QRectF& windowFrame, const QRectF& screenFrame) {
    const double x = windowFrame.x() - screenFrame.x();
    const double y = screenFrame.height() - (windowFrame.y() - screenFrame.y()) - windowFrame.height();
    return QStringLiteral("{%1, %2}").arg(x, 0, 'g', 15).arg(y, 0, 'g', 15);
}

std::optional<QPointF> pointFromString(const QString& text) {
    static const QRegularExpression kPoint(
        QStringLiteral("^\\{\\s*([-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?)\\s*,\\s*([-+]?(?:\\d+\\.?\\d*|\\.\\d+"
                       ")(?:[eE][-+]?\\d+)?)\\s*\\}$"));
    const QRegularExpressionMatch match = kPoint.match(text.trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return QPointF(match.captured(1).toDouble(), match.captured(2).toDouble());
}

QRectF validatedFrame(QRectF frame, std::span<const ScreenFrames> screens) {
    if (screens.empty()) {
        return frame;
    }
    size_t best = 0;
    int64_t bestArea = 0;
    for (size_t i = 0; i < screens.size(); ++i) {
        const QRectF common = screens[i].frame.intersected(frame);
        if (common == frame) {
            return frame;
        }
        const auto area = static_cast<int64_t>(std::trunc(common.width() * common.height()));
        if (area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    const QRectF v = screens[best].visibleFrame;
    frame.setWidth(std::min(frame.width(), v.width()));
    frame.setHeight(std::min(frame.height(), v.height()));
    if (v.x() > frame.x()) {
        frame.moveLeft(v.x());
    } else if (frame.x() + frame.width() > v.x() + v.width()) {
        frame.moveLeft(v.x() + v.width() - frame.width());
    }
    if (v.y() > frame.y()) {
        frame.moveTop(v.y());
    } else if (frame.y() + frame.height() > v.y() + v.height()) {
        frame.moveTop(v.y() + v.height() - frame.height());
    }
    return frame;
}

QRectF preparedFullscreenExitFrame(QRectF l, std::span<const ScreenFrames> screens, std::optional<size_t> windowScreen,
                                   const QRectF& visibleRectBeforeFullScreen, const QSizeF& minimumSize) {
    size_t best = 0;
    double bestArea = 0;
    for (size_t i = 0; i < screens.size(); ++i) {
        const QRectF common = screens[i].visibleFrame.intersected(l);
        const double area = common.isValid() ? common.width() * common.height() : 0.0;
        if (area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    QRectF v;
    if (windowScreen && *windowScreen == best) {
        v = visibleRectBeforeFullScreen;
    } else if (best < screens.size()) {
        v = screens[best].visibleFrame;
    }
    l.moveTop(std::max(l.y(), v.y()));
    l.moveLeft(std::max(l.x(), v.x()));
    // One point larger than the visible frame where it does not fit, deliberately not clamped to equal it.
    if (l.height() > v.height()) {
        l.setHeight(v.height() + 1);
    }
    if (l.width() > v.width()) {
        l.setWidth(v.width() + 1);
    }
    if (l.x() + l.width() > v.x() + v.width()) {
        l.moveLeft(l.x() - (l.x() + l.width() - (v.x() + v.width())));
    }
    if (l.y() + l.height() > v.y() + v.height()) {
        l.moveTop(l.y() - (l.y() + l.height() - (v.y() + v.height())));
    }
    l.setWidth(std::max(l.width(), minimumSize.width()));
    l.setHeight(std::max(l.height(), minimumSize.height()));
    return l;
}

QRectF animCorrectedFrame(const QRectF& frame, SplitLayout::AnimKind animType, const QRectF& contentSuperview,
                          double itemWidth, double divider, const QRectF& window) {
    const double c = contentSuperview.x();
    const double trailing = window.width() - (contentSuperview.x() + contentSuperview.width());
    double extra = 0;
    switch (animType) {
    case SplitLayout::AnimKind::SidebarCollapses:
        extra = c;
        break;
    case SplitLayout::AnimKind::SidebarExpands:
        extra = c - (itemWidth + divider);
        break;
    case SplitLayout::AnimKind::PreviewsCollapse:
        extra = trailing;
        break;
    case SplitLayout::AnimKind::PreviewsExpand:
        extra = trailing - (itemWidth + divider);
        break;
    case SplitLayout::AnimKind::None:
        break;
    }
    QRectF corrected = frame;
    corrected.setWidth(frame.width() + extra);
    return corrected;
}

}   // namespace WindowFrames
