#include "shell/window/frames/ScreenProvider.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

std::vector<ScreenFrames> QtScreenProvider::screens() const {
    std::vector<ScreenFrames> result;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) {
        return result;
    }
    const QRectF main = primary->geometry();
    const auto add = [&result, &main](const QScreen* screen) {
        result.push_back({toStored(screen->geometry(), main), toStored(screen->availableGeometry(), main)});
    };
    add(primary);
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary) {
            add(screen);
        }
    }
    return result;
}

QRectF QtScreenProvider::toStored(const QRectF& qtRect, const QRectF& primary) {
    const double mainBottom = primary.y() + primary.height();
    return {qtRect.x() - primary.x(), mainBottom - (qtRect.y() + qtRect.height()), qtRect.width(), qtRect.height()};
}

QRectF QtScreenProvider::fromStored(const QRectF& stored, const QRectF& primary) {
    const double mainBottom = primary.y() + primary.height();
    return {stored.x() + primary.x(), mainBottom - (stored.y() + stored.height()), stored.width(), stored.height()};
}
