#pragma once

#include <QtCore/QRectF>
#include <QtCore/QString>

#include <optional>

class ScreenProvider;
class QWidget;

namespace platform {
class UserDefaults;
}

// A window's frame kept in the settings under its autosave name N: "NSWindow Frame N" holds the frame and the
// frame of the screen it was saved on ("x y w h sx sy sw sh ", stored coordinates), "WAScreen TopLeft N" the
// window's top-left corner relative to that screen ("{x, y}"). Restoring places the stored frame on the screen
// that best matches the stored one, so that a window saved on a secondary screen comes back there, or to the
// same distance from the top of a screen in the same direction when that screen is gone.
class WindowFrameAutosave {
public:
    WindowFrameAutosave(platform::UserDefaults& defaults, const ScreenProvider& screens);

    // The frame a window gets when it is given the name; none when it keeps its frame (nothing stored, an
    // unreadable record, or no present screen fits the stored frame).
    [[nodiscard]] std::optional<QRectF> restoredFrame(const QString& name) const;
    // Saves the frame (stored coordinates) under the name, with its screen and its top-left record.
    void saveFrame(const QString& name, const QRectF& frame) const;

    // The same for a widget, in Qt's coordinates: restoring places the window (under Wayland, where windows
    // cannot be placed, only its size is kept); saving takes its frame outside full screen and maximising.
    void restoreWidget(const QString& name, QWidget& window) const;
    void saveWidget(const QString& name, const QWidget& window) const;

    [[nodiscard]] static QString frameKey(const QString& name);
    [[nodiscard]] static QString topLeftKey(const QString& name);

private:
    platform::UserDefaults& m_defaults;
    const ScreenProvider& m_screens;
};
