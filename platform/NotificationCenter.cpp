#include "platform/NotificationCenter.h"

#include "platform/MainThread.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>

#include <atomic>
#include <utility>

namespace platform {

ObserverToken::ObserverToken(ObserverToken&& other) noexcept
    : m_unsubscribe(std::exchange(other.m_unsubscribe, nullptr)) {}

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept {
    if (this != &other) {
        reset();
        m_unsubscribe = std::exchange(other.m_unsubscribe, nullptr);
    }
    return *this;
}

ObserverToken::~ObserverToken() { reset(); }

void ObserverToken::reset() {
    if (auto unsubscribe = std::exchange(m_unsubscribe, nullptr)) {
        unsubscribe();
    }
}

struct NotificationCenter::Observer {
    QString name;
    const void* object = nullptr;
    std::mutex mutex;   // guards handler against a token reset on another thread
    NotificationHandler handler;
    std::atomic<bool> active{true};
};

struct NotificationCenter::Shared {
    std::mutex mutex;
    std::vector<std::shared_ptr<Observer>> observers;
    std::vector<Notification> coalesced;
    bool coalescedScheduled = false;
};

NotificationCenter::NotificationCenter() : m_shared(std::make_shared<Shared>()) {}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::main() {
    static NotificationCenter center;
    return center;
}

ObserverToken NotificationCenter::observe(QLatin1StringView name, NotificationHandler handler, const void* object) {
    auto observer = std::make_shared<Observer>();
    observer->name = name;
    observer->object = object;
    observer->handler = std::move(handler);
    {
        std::lock_guard lock(m_shared->mutex);
        std::erase_if(m_shared->observers, [](const auto& o) { return !o->active.load(); });
        m_shared->observers.push_back(observer);
    }
    // The token holds the observer only weakly and never the centre, so it may outlive the centre.
    return ObserverToken([weak = std::weak_ptr<Observer>(observer)] {
        if (const auto o = weak.lock()) {
            NotificationHandler dropped;
            {
                std::lock_guard lock(o->mutex);
                o->active.store(false);
                dropped = std::move(o->handler);
            }   // the handler's captures are released outside the lock
        }
    });
}

void NotificationCenter::deliver(Shared& shared, const Notification& notification) {
    // Handlers run on a snapshot taken without the lock held, so they may observe, post and drop tokens.
    std::vector<std::shared_ptr<Observer>> matching;
    {
        std::lock_guard lock(shared.mutex);
        std::erase_if(shared.observers, [](const auto& o) { return !o->active.load(); });
        for (const auto& o : shared.observers) {
            if (o->name == notification.name && (o->object == nullptr || o->object == notification.object)) {
                matching.push_back(o);
            }
        }
    }
    for (const auto& o : matching) {
        NotificationHandler handler;
        {
            std::lock_guard lock(o->mutex);
            if (!o->active.load()) {
                continue;   // an earlier handler dropped this one's token
            }
            handler = o->handler;   // a copy: the handler may drop its own token while it runs
        }
        handler(notification);
    }
}

void NotificationCenter::post(Notification notification) {
    if (isMainThread()) {
        deliver(*m_shared, notification);
        return;
    }
    runOnMainThread(
        [weak = std::weak_ptr<Shared>(m_shared), notification = std::move(notification)] {
            if (const auto shared = weak.lock()) {
                deliver(*shared, notification);
            }
        },
        false);
}

void NotificationCenter::postAndWait(Notification notification) {
    if (isMainThread()) {
        deliver(*m_shared, notification);
        return;
    }
    runOnMainThread(
        [weak = std::weak_ptr<Shared>(m_shared), &notification] {
            if (const auto shared = weak.lock()) {
                deliver(*shared, notification);
            }
        },
        true);
}

void NotificationCenter::enqueueCoalesced(Notification notification, bool byObject) {
    {
        std::lock_guard lock(m_shared->mutex);
        for (const auto& waiting : m_shared->coalesced) {
            if (waiting.name == notification.name && (!byObject || waiting.object == notification.object)) {
                return;
            }
        }
        m_shared->coalesced.push_back(std::move(notification));
        if (std::exchange(m_shared->coalescedScheduled, true)) {
            return;
        }
    }
    auto* app = QCoreApplication::instance();
    if (app == nullptr) {
        deliverCoalesced(*m_shared);   // no event loop to wait for
        return;
    }
    // A queued call even on the main thread: delivery waits for the event loop's next pass.
    QMetaObject::invokeMethod(
        app,
        [weak = std::weak_ptr<Shared>(m_shared)] {
            if (const auto shared = weak.lock()) {
                deliverCoalesced(*shared);
            }
        },
        Qt::QueuedConnection);
}

void NotificationCenter::deliverCoalesced(Shared& shared) {
    std::vector<Notification> due;
    {
        std::lock_guard lock(shared.mutex);
        due.swap(shared.coalesced);
        shared.coalescedScheduled = false;
    }
    // Ones enqueued by these handlers wait for the next pass.
    for (const auto& notification : due) {
        deliver(shared, notification);
    }
}

}   // namespace platform
