#pragma once

#include <QtCore/QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class MainThreadCalls;

// One unit of queued work. The work checks isCancelled() at its own pace; a cancelled operation that
// has not started never runs its work (its completion still runs).
class Operation {
public:
    explicit Operation(std::function<void(const Operation&)> work) : m_work(std::move(work)) {}
    void cancel() { m_cancelled.store(true); }
    [[nodiscard]] bool isCancelled() const { return m_cancelled.load(); }
    [[nodiscard]] bool isExecuting() const { return m_executing.load(); }
    [[nodiscard]] bool isFinished() const { return m_finished.load(); }
    // Runs on the worker thread after the work (or instead of it when cancelled before starting).
    void setCompletion(std::function<void()> completion) { m_completion = std::move(completion); }
    // Set before the operation is added: of the waiting operations the one with the highest priority starts
    // first, those of equal priority in the order added (0 normal, 4 high, -8 very low).
    void setQueuePriority(int priority) { m_priority = priority; }
    [[nodiscard]] int queuePriority() const { return m_priority; }

private:
    friend class OperationQueue;
    void run();
    std::function<void(const Operation&)> m_work;
    std::function<void()> m_completion;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_executing{false};
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_added{false};   // an operation goes into one queue, once
    int m_priority = 0;
};

// Runs operations on background threads, at most maxConcurrentOperationCount at once, by priority and then in the
// order added. The waiting main-thread calls bound to the thread that creates the queue (MainThreadCalls) are bound
// to its workers too: a worker's owner that stops its calls also ends the waits of the queues the worker made.
class OperationQueue {
public:
    explicit OperationQueue(int maxConcurrentOperationCount = 1, QString name = {});
    // Cancels what waits and waits for what runs.
    ~OperationQueue();
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

    std::shared_ptr<Operation> addOperation(std::function<void(const Operation&)> work);
    std::shared_ptr<Operation> addOperation(std::function<void()> work);
    void addOperation(std::shared_ptr<Operation> operation);

    // A count below 1 means activeProcessorCount(), as in the constructor.
    void setMaxConcurrentOperationCount(int count);
    [[nodiscard]] int maxConcurrentOperationCount() const;
    // Operations added and not yet finished.
    [[nodiscard]] int operationCount() const;
    [[nodiscard]] std::vector<std::shared_ptr<Operation>> operations() const;

    void cancelAllOperations();
    void waitUntilAllOperationsAreFinished();
    // A suspended queue starts nothing new; running operations go on.
    void setSuspended(bool suspended);
    [[nodiscard]] bool isSuspended() const;

    // The number of processors the queues may use (like the platform's active processor count).
    static int activeProcessorCount();

private:
    void startWaitingLocked();
    [[nodiscard]] bool canStartLocked() const;
    void joinExitedLocked();
    void workerLoop();
    QString m_name;
    std::shared_ptr<MainThreadCalls> m_mainThreadCalls;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;   // an operation finished or a worker exited
    std::condition_variable m_wake;   // work for idle workers, or the queue is stopping
    std::deque<std::shared_ptr<Operation>> m_waiting;
    std::vector<std::shared_ptr<Operation>> m_running;
    std::vector<std::thread> m_workers;
    std::vector<std::thread::id> m_exited;   // workers that have returned and wait to be joined
    int m_maxCount;
    int m_threads = 0;   // live workers, busy or idle
    bool m_suspended = false;
    bool m_stopping = false;
};

}   // namespace platform
