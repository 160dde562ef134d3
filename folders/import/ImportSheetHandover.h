#pragma once

#include <condition_variable>
#include <mutex>

// The hand-over between an import sheet on the main thread and the analysis thread that waits for its answer. The
// main thread prepares the sheet and later closes it (the user's choices are then in the settings); the analysis
// thread waits until that happens. Quitting cancels a hand-over that is still open, so a sheet that never came up
// (imports silenced) never keeps the analysis thread, and with it the quit, waiting. Nobody owns a lock across
// threads: the main thread never waits here, and the analysis thread waits on a condition only.
class ImportSheetHandover {
public:
    enum class Outcome { Pending, Closed, Cancelled };

    // The user closed the sheet; the first of close() and cancel() decides.
    void close() { finish(Outcome::Closed); }
    void cancel() { finish(Outcome::Cancelled); }
    // Blocks until the sheet was closed or the hand-over cancelled.
    Outcome wait();
    [[nodiscard]] Outcome outcome() const;

private:
    void finish(Outcome outcome);
    mutable std::mutex m_mutex;
    std::condition_variable m_finished;
    Outcome m_outcome = Outcome::Pending;
};
