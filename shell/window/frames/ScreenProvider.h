#pragma once

#include "shell/window/frames/WindowFrames.h"

#include <QtCore/QRect>

#include <vector>

// The screens the frame rules place windows on, in the stored coordinates (origin at the main screen's bottom
// left, y upwards), the main screen first. The application asks Qt; tests give screens of their own.
class ScreenProvider {
public:
    virtual ~ScreenProvider() = default;
    [[nodiscard]] virtual std::vector<ScreenFrames> screens() const = 0;
    // Every screen has a workspace of its own (a window belongs to one screen's workspaces).
    [[nodiscard]] virtual bool screensHaveSeparateSpaces() const = 0;
};

// The screens Qt reports. Under Wayland windows cannot be placed: the screens are known, positions are not kept.
class QtScreenProvider : public ScreenProvider {
public:
    [[nodiscard]] std::vector<ScreenFrames> screens() const override;
    // The desktop's workspaces span every screen: a window on a second screen shows in every workspace's view of it.
    [[nodiscard]] bool screensHaveSeparateSpaces() const override { return false; }

    // Qt's global coordinates (origin at the top left, y downwards) and the stored ones, around the main screen
    // `primary` (in Qt's coordinates).
    [[nodiscard]] static QRectF toStored(const QRectF& qtRect, const QRectF& primary);
    [[nodiscard]] static QRectF fromStored(const QRectF& stored, const QRectF& primary);
};
