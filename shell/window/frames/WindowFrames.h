#pragma once

#include "shell/window/navigation/SplitLayout.h"

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// One screen as the frame rules see it. Frames are in global coordinates with the origin at the bottom left of the
// main screen and y growing upwards, the coordinates that stored frame strings use (ScreenProvider converts).
struct ScreenFrames {
    QRectF frame;
    QRectF visibleFrame;   // without the panels and docks of the desktop
};

// The frame arithmetic of the application's windows: stored frames placed back on the present screens, frames
// kept on a screen, the frame to return to from full screen, and frames corrected during a split animation.
// Screens come in the platform's order, the main screen first. Nothing here touches a window.
namespace WindowFrames {

// The frame for a stored frame string ("x y w h sx sy sw sh ...": the window and the screen it was saved on) on
// the present screens; none when the string holds fewer than eight numbers, the stored frame is empty, or no
// screen qualifies. `diffFromTop`, when given, is the stored distance of the window's top below its screen's top.
[[nodiscard]] std::optional<QRectF> frameFromFrameString(const QString& frameString,
                                                         std::span<const ScreenFrames> screens,
                                                         std::optional<double> diffFromTop);

// The stored frame `newFrame` (saved on `displayFrame`) placed on the screen `screenFrame`: the same offset from
// the screen's left edge, and the same distance from its top (with `diffFromTop`) or from its bottom (without).
[[nodiscard]] QRectF finishedFrame(const QRectF& newFrame, const QRectF& displayFrame, const QRectF& screenFrame,
                                   std::optional<double> diffFromTop);

// The positions of the screens that lie in the same direction from the main screen as `storedScreen`; none when
// there is no such preference (fewer than two screens, or the frame was stored on the main screen).
[[nodiscard]] std::optional<std::vector<size_t>> optimizedScreens(const QRectF& storedScreen,
                                                                  std::span<const ScreenFrames> screens);

// The centres of both rectangles lie in the same quadrant around the origin; a coordinate of 0 counts for both
// sides.
[[nodiscard]] bool isDisplayFrameKindOfScreenFrame(const QRectF& a, const QRectF& b);

// "{x, y}": the window's left edge from its screen's left edge, its top edge below its screen's top edge.
[[nodiscard]] QString topLeftString(const QRectF& windowFrame, const QRectF& screenFrame);
// The point of a "{x, y}" string; none for any other text.
[[nodiscard]] std::optional<QPointF> pointFromString(const QString& text);

// The frame kept on the screens: unchanged when it lies wholly on one screen; otherwise moved and shrunk into the
// visible frame of the screen it overlaps most (the first such screen on equal areas; the first screen when it
// overlaps none).
[[nodiscard]] QRectF validatedFrame(QRectF frame, std::span<const ScreenFrames> screens);

// The frame to return to from full screen, corrected from `restoredFrame`: onto the screen whose visible frame it
// overlaps most (for the window's own screen the visible frame it had before full screen), at most one point
// larger than that visible frame in each direction, and never under `minimumSize`.
[[nodiscard]] QRectF preparedFullscreenExitFrame(QRectF restoredFrame, std::span<const ScreenFrames> screens,
                                                 std::optional<size_t> windowScreen,
                                                 const QRectF& visibleRectBeforeFullScreen, const QSizeF& minimumSize);

// A content frame corrected for the running split animation: `contentSuperview` is the frame of the main
// content's superview, `itemWidth` the width of the sidebar's (or previews bar's) split item, `divider` the
// split view's divider thickness and `window` the main window's frame.
[[nodiscard]] QRectF animCorrectedFrame(const QRectF& frame, SplitLayout::AnimKind animType,
                                        const QRectF& contentSuperview, double itemWidth, double divider,
                                        const QRectF& window);

}   // namespace WindowFrames
