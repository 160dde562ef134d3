#pragma once

class MainWindow;
class MainWindowController;
class MapPlaceController;
class MyTimelinesController;
namespace platform {
class UserDefaults;
}

// What every command group asks of the application: the central objects its commands work on. Each group's own
// host adds what only that group needs. The application is the host; the commands keep it for as long as they are
// registered, which is the application's life.
class CommandHost {
public:
    [[nodiscard]] virtual MyTimelinesController& timelinesController() const = 0;
    [[nodiscard]] virtual platform::UserDefaults& userDefaults() const = 0;
    // None before launching has made the window.
    [[nodiscard]] virtual MainWindow* mainWindow() const = 0;
    [[nodiscard]] virtual MainWindowController* mainWindowController() const = 0;
    // The map's place in the window; none before the window is made.
    [[nodiscard]] virtual MapPlaceController* mapPlace() const = 0;
    // A run, a sheet or an import holds the application: most commands wait.
    [[nodiscard]] virtual bool isAppBlocked() const = 0;

protected:
    ~CommandHost() = default;
};
