#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <optional>

// Keeps the display awake while a slideshow or a movie plays: the desktop's screen saver is asked through the
// session bus (org.freedesktop.ScreenSaver Inhibit and UnInhibit). Without a session bus, or without a screen saver
// on it, nothing is held and each request answers false, so the next one tries again.
class DisplaySleepInhibitor {
public:
    DisplaySleepInhibitor() = default;
    ~DisplaySleepInhibitor();
    DisplaySleepInhibitor(const DisplaySleepInhibitor&) = delete;
    DisplaySleepInhibitor& operator=(const DisplaySleepInhibitor&) = delete;

    // Whether the request succeeded (holding what is held already succeeds).
    bool inhibit(const QString& reason);
    bool release();
    [[nodiscard]] bool isHeld() const { return m_cookie.has_value(); }

private:
    std::optional<uint32_t> m_cookie;
};
