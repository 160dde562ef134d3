#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace platform {

// The thread that created the application object (or, before there is one, the first caller of
// markMainThread()).
void markMainThread();
[[nodiscard]] bool isMainThread();

// The waiting main-thread calls of one worker, which the worker's owner can end. A worker binds them to its thread
// with a Scope (and the operation queues it creates bind them to theirs, platform/OperationQueue.h); after stop()
// every waiting call of those threads returns at once without its work, and work of theirs still queued (waiting or
// not) does nothing when the main thread comes to it. So an owner ends its worker with a message and a plain join: no event loop has to
// run for the worker's last calls, which may reach objects the owner is taking apart.
class MainThreadCalls {
public:
    [[nodiscard]] static std::shared_ptr<MainThreadCalls> create();
    // The calls waiting now and every later one return without their work. Main thread; once for good.
    void stop();
    [[nodiscard]] bool isStopped() const;

    // The calls bound to the calling thread; none outside every scope.
    [[nodiscard]] static std::shared_ptr<MainThreadCalls> current();

    // Binds the calls to the calling thread until it ends (none binds nothing); scopes nest.
    class Scope {
    public:
        explicit Scope(std::shared_ptr<MainThreadCalls> calls);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::shared_ptr<MainThreadCalls> m_previous;
    };

private:
    MainThreadCalls() = default;
    friend bool runOnMainThread(std::function<void()> work, bool waitUntilDone);

    mutable std::mutex m_mutex;
    std::condition_variable m_served;
    bool m_stopped = false;
};

// Runs `work` on the main thread's event loop. Already on the main thread: a direct call.
// waitUntilDone: the caller blocks until the work has run (never on the main thread itself, which
// would deadlock: there it is a direct call anyway). False when the calling thread's main-thread calls were stopped
// (MainThreadCalls) before the work ran: it never runs then.
bool runOnMainThread(std::function<void()> work, bool waitUntilDone);

// Runs `work` in a later pass of the main thread's event loop, also when called on the main thread (what the
// caller does now finishes first). Without an application object there is no loop to wait for: a direct call.
void runOnMainThreadLater(std::function<void()> work);

}   // namespace platform
