#pragma once

#include <QtCore/QString>

#include <functional>
#include <optional>

// The working state as the shell uses it: written when the application quits with its state, read back at
// the next launch. The state subsystem implements it and the controller installs it; until then quitting
// saves nothing and there is nothing to restore.
class WorkingStateStore {
public:
    virtual ~WorkingStateStore() = default;

    // The quit-time files found in the support folder: folders, additional data and thumbnails (the last two may
    // be missing).
    struct StatePaths {
        QString folders;
        QString additionalData;
        QString thumbs;
    };

    // Saves the working state at quit; `done(true)` on the main thread once everything is written.
    virtual void saveAtQuit(std::function<void(bool ok)> done) = 0;
    // Starts restoring the state of the paths; false when there was nothing that could be restored.
    virtual bool restoreAppState(const StatePaths& paths) = 0;
    // Runs `then` on the main thread once a restore that was started has ended (at once when none runs):
    // folders opened with the launch wait for the restored ones.
    virtual void whenRestored(std::function<void()> then) = 0;
};
