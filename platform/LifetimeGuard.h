#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace platform {

// Lets work that an object queued for later (on the main thread, say) run only while the object lives. The
// object holds the guard and ends it first thing in its destructor; the queued work holds a watcher and runs
// through it. Ending on another thread waits for work that is running, so the object is never destroyed
// under it; work that comes later does nothing. Work may queue further guarded work that runs at once on the
// same thread (the lock is recursive).
class LifetimeGuard {
    struct State {
        std::recursive_mutex mutex;
        bool alive = true;
    };

public:
    class Watcher {
    public:
        // Runs the work when the object still lives; true when it ran.
        template <typename Work>
        bool runIfAlive(Work&& work) const {
            std::lock_guard lock(m_state->mutex);
            if (!m_state->alive) {
                return false;
            }
            std::forward<Work>(work)();
            return true;
        }

    private:
        friend class LifetimeGuard;
        explicit Watcher(std::shared_ptr<State> state) : m_state(std::move(state)) {}
        std::shared_ptr<State> m_state;
    };

    LifetimeGuard() = default;
    ~LifetimeGuard() { end(); }
    LifetimeGuard(const LifetimeGuard&) = delete;
    LifetimeGuard& operator=(const LifetimeGuard&) = delete;

    [[nodiscard]] Watcher watcher() const { return Watcher(m_state); }
    // The object is going: no work runs from now on.
    void end() {
        std::lock_guard lock(m_state->mutex);
        m_state->alive = false;
    }

private:
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

}   // namespace platform
