#include "platform/MainThread.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtCore/QThread>

#include <atomic>
#include <utility>

namespace platform {
namespace {
std::atomic<QThread*> g_mainThread{nullptr};
thread_local std::shared_ptr<MainThreadCalls> t_calls;
}   // namespace

void markMainThread() { g_mainThread.store(QThread::currentThread()); }

bool isMainThread() {
    if (auto* app = QCoreApplication::instance()) {
        return QThread::currentThread() == app->thread();
    }
    QThread* marked = g_mainThread.load();
    return marked == nullptr || marked == QThread::currentThread();
}

std::shared_ptr<MainThreadCalls> MainThreadCalls::create() {
    return std::shared_ptr<MainThreadCalls>(new MainThreadCalls());
}

void MainThreadCalls::stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_served.notify_all();
}

bool MainThreadCalls::isStopped() const {
    std::lock_guard lock(m_mutex);
    return m_stopped;
}

std::shared_ptr<MainThreadCalls> MainThreadCalls::current() { return t_calls; }

MainThreadCalls::Scope::Scope(std::shared_ptr<MainThreadCalls> calls)
    : m_previous(std::exchange(t_calls, std::move(calls))) {}

MainThreadCalls::Scope::~Scope() { t_calls = std::move(m_previous); }

bool runOnMainThread(std::function<void()> work, bool waitUntilDone) {
    auto* app = QCoreApplication::instance();
    if (isMainThread() || app == nullptr) {
        work();
        return true;
    }
    const std::shared_ptr<MainThreadCalls> calls = t_calls;
    if (!calls) {
        QMetaObject::invokeMethod(app, std::move(work),
                                  waitUntilDone ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
        return true;
    }
    if (!waitUntilDone) {
        // Work the worker queued without waiting does nothing once its calls were stopped either: its owner may be
        // gone, and what the work reaches with it.
        QMetaObject::invokeMethod(
            app,
            [calls, work = std::move(work)] {
                if (!calls->isStopped()) {
                    work();
                }
            },
            Qt::QueuedConnection);
        return true;
    }
    // The work may refer to the caller's stack: once the calls are stopped the caller has gone on, so the work must
    // not run any more. stop() comes on the main thread, as the work does: the work ran completely before it, or
    // never runs.
    auto served = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        app,
        [calls, served, work = std::move(work)] {
            if (calls->isStopped()) {
                return;
            }
            work();
            {
                std::lock_guard lock(calls->m_mutex);
                *served = true;
            }
            calls->m_served.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(calls->m_mutex);
    calls->m_served.wait(lock, [&] { return *served || calls->m_stopped; });
    return *served;
}

void runOnMainThreadLater(std::function<void()> work) {
    auto* app = QCoreApplication::instance();
    if (app == nullptr) {
        work();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

}   // namespace platform
