#include "platform/MainThread.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtCore/QThread>

#include <atomic>

namespace platform {
namespace {
std::atomic<QThread*> g_mainThread{nullptr};
} // namespace

void markMainThread() { g_mainThread.store(QThread::currentThread()); }

bool isMainThread() {
    if (auto* app = QCoreApplication::instance()) {
        return QThread::currentThread() == app->thread();
    }
    QThread* marked = g_mainThread.load();
    return marked == nullptr || marked == QThread::currentThread();
}

void runOnMainThread(std::function<void()> work, bool waitUntilDone) {
    auto* app = QCoreApplication::instance();
    if (isMainThread() || app == nullptr) {
        work();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(work),
                              waitUntilDone ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}

void runOnMainThreadLater(std::function<void()> work) {
    auto* app = QCoreApplication::instance();
    if (app == nullptr) {
        work();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

} // namespace platform
