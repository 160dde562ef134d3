#include "shell/window/frames/FrameStrings.h"

#include <QtCore/QRegularExpression>

#include <cmath>

namespace FrameStrings {

QString simpleFrameString(const QRectF& frame, const QRectF& screen) {
    // Frames were recorded under a 23-point menu bar; the stored screen height leaves it out.
    constexpr int kMenuBarHeight = 23;
    const auto t = [](double v) { return static_cast<int>(std::trunc(v)); };
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 ")
        .arg(t(frame.x()))
        .arg(t(frame.y()))
        .arg(t(frame.width()))
        .arg(t(frame.height()))
        .arg(t(screen.x()))
        .arg(t(screen.y()))
        .arg(t(screen.width()))
        .arg(t(screen.height()) - kMenuBarHeight);
}

std::optional<QRectF> rectFromString(const QString& text) {
    static const QRegularExpression kNumber(QStringLiteral("[-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?"));
    double values[4] = {};
    int found = 0;
    for (auto it = kNumber.globalMatch(text); it.hasNext() && found < 4;) {
        values[found++] = it.next().captured().toDouble();
    }
    if (found < 4) {
        return std::nullopt;
    }
    return QRectF(values[0], values[1], values[2], values[3]);
}

QString stringFromSize(const QSizeF& size) {
    return QStringLiteral("{%1, %2}").arg(size.width(), 0, 'g', 15).arg(size.height(), 0, 'g', 15);
}

}   // namespace FrameStrings
