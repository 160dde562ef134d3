#include "platform/OperationQueue.h"

#include "platform/MainThread.h"

#include <QtCore/QLoggingCategory>

#include <algorithm>
#include <chrono>

#include <pthread.h>

namespace platform {
namespace {

Q_LOGGING_CATEGORY(lcQueue, "horavane.platform.queue")

// An idle worker waits this long for more work before it exits, so a stream of small operations does
// not start a thread for each one.
constexpr std::chrono::seconds kIdleLinger{2};

// Linux thread names hold at most 15 bytes.
constexpr qsizetype kMaxThreadNameLength = 15;

int widthOrDefault(int count) { return count > 0 ? count : OperationQueue::activeProcessorCount(); }

}   // namespace

void Operation::run() {
    if (!m_cancelled.load()) {
        m_executing.store(true);
        m_work(*this);
        m_executing.store(false);
    }
    m_finished.store(true);
    if (m_completion) {
        m_completion();
    }
    // Whatever the closures hold is released now, not when the last holder of the operation lets go.
    m_work = nullptr;
    m_completion = nullptr;
}

OperationQueue::OperationQueue(int maxConcurrentOperationCount, QString name)
    : m_name(std::move(name)), m_mainThreadCalls(MainThreadCalls::current()),
      m_maxCount(widthOrDefault(maxConcurrentOperationCount)) {}

OperationQueue::~OperationQueue() {
    std::unique_lock lock(m_mutex);
    m_stopping = true;
    for (const auto& operation : m_waiting) {
        operation->cancel();
    }
    startWaitingLocked();   // even when suspended: the cancelled operations' completions still run
    m_wake.notify_all();
    // The last worker leaves only when nothing waits, so this also waits for every completion.
    m_changed.wait(lock, [this] { return m_threads == 0; });
    std::vector<std::thread> workers = std::move(m_workers);
    m_exited.clear();
    lock.unlock();
    for (auto& worker : workers) {
        worker.join();
    }
}

std::shared_ptr<Operation> OperationQueue::addOperation(std::function<void(const Operation&)> work) {
    auto operation = std::make_shared<Operation>(std::move(work));
    addOperation(operation);
    return operation;
}

std::shared_ptr<Operation> OperationQueue::addOperation(std::function<void()> work) {
    return addOperation([work = std::move(work)](const Operation&) { work(); });
}

void OperationQueue::addOperation(std::shared_ptr<Operation> operation) {
    if (!operation) {
        return;
    }
    if (operation->m_added.exchange(true)) {
        qCWarning(lcQueue) << "an operation was added to a queue a second time; ignored";
        return;
    }
    std::lock_guard lock(m_mutex);
    if (m_stopping) {
        operation->cancel();   // added by an operation while the queue is being destroyed
    }
    m_waiting.push_back(std::move(operation));
    startWaitingLocked();
}

void OperationQueue::setMaxConcurrentOperationCount(int count) {
    std::lock_guard lock(m_mutex);
    m_maxCount = widthOrDefault(count);
    startWaitingLocked();
}

int OperationQueue::maxConcurrentOperationCount() const {
    std::lock_guard lock(m_mutex);
    return m_maxCount;
}

int OperationQueue::operationCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_waiting.size() + m_running.size());
}

std::vector<std::shared_ptr<Operation>> OperationQueue::operations() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::shared_ptr<Operation>> all(m_running.begin(), m_running.end());
    all.insert(all.end(), m_waiting.begin(), m_waiting.end());
    return all;
}

void OperationQueue::cancelAllOperations() {
    std::lock_guard lock(m_mutex);
    for (const auto& operation : m_running) {
        operation->cancel();
    }
    for (const auto& operation : m_waiting) {
        operation->cancel();
    }
}

void OperationQueue::waitUntilAllOperationsAreFinished() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_waiting.empty() && m_running.empty(); });
}

void OperationQueue::setSuspended(bool suspended) {
    std::lock_guard lock(m_mutex);
    m_suspended = suspended;
    startWaitingLocked();
}

bool OperationQueue::isSuspended() const {
    std::lock_guard lock(m_mutex);
    return m_suspended;
}

int OperationQueue::activeProcessorCount() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

bool OperationQueue::canStartLocked() const {
    return !m_waiting.empty() && (!m_suspended || m_stopping) && static_cast<int>(m_running.size()) < m_maxCount;
}

void OperationQueue::startWaitingLocked() {
    joinExitedLocked();
    if (!canStartLocked()) {
        return;
    }
    const int startable = std::min(static_cast<int>(m_waiting.size()), m_maxCount - static_cast<int>(m_running.size()));
    const int idle = m_threads - static_cast<int>(m_running.size());
    for (int i = idle; i < startable; ++i) {
        m_workers.emplace_back([this] { workerLoop(); });
        ++m_threads;
    }
    m_wake.notify_all();
}

void OperationQueue::joinExitedLocked() {
    // An exited worker has released the lock for good, so joining it here cannot deadlock.
    for (const std::thread::id id : m_exited) {
        const auto it =
            std::find_if(m_workers.begin(), m_workers.end(), [id](const auto& t) { return t.get_id() == id; });
        if (it != m_workers.end()) {
            it->join();
            m_workers.erase(it);
        }
    }
    m_exited.clear();
}

void OperationQueue::workerLoop() {
    const MainThreadCalls::Scope bound(m_mainThreadCalls);
    std::unique_lock lock(m_mutex);
    if (!m_name.isEmpty()) {
        pthread_setname_np(pthread_self(), m_name.toUtf8().left(kMaxThreadNameLength).constData());
    }
    for (;;) {
        if (canStartLocked()) {
            const auto next = std::max_element(m_waiting.begin(), m_waiting.end(), [](const auto& a, const auto& b) {
                return a->queuePriority() < b->queuePriority();
            });
            std::shared_ptr<Operation> operation = std::move(*next);
            m_waiting.erase(next);
            m_running.push_back(operation);
            lock.unlock();
            operation->run();
            lock.lock();
            std::erase(m_running, operation);
            m_changed.notify_all();
            continue;
        }
        if (m_stopping || !m_wake.wait_for(lock, kIdleLinger, [this] { return canStartLocked() || m_stopping; })) {
            break;
        }
    }
    --m_threads;
    m_exited.push_back(std::this_thread::get_id());
    m_changed.notify_all();
}

}   // namespace platform
