#pragma once

#include <QtCore/QLatin1StringView>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <any>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

// One posted notification: a name, the object it is about (any pointer, or none) and a user-info map.
struct Notification {
    QString name;
    const void* object = nullptr;   // identity, for observers that watch one object
    std::any typedObject;   // the same pointer with its type, for objectAs<T>()
    QVariantMap userInfo;

    template <typename T>
    [[nodiscard]] T* objectAs() const {
        if (auto* p = std::any_cast<T*>(&typedObject)) {
            return *p;
        }
        return nullptr;
    }
};

using NotificationHandler = std::function<void(const Notification&)>;

class NotificationCenter;

// Ends an observation when destroyed or reset: an observer that goes away is never called back.
// Once reset() returns no new call starts; only a call already running on another thread may still finish.
class ObserverToken {
public:
    ObserverToken() = default;
    ObserverToken(ObserverToken&&) noexcept;
    ObserverToken& operator=(ObserverToken&&) noexcept;
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;
    ~ObserverToken();
    void reset();
    [[nodiscard]] bool isActive() const { return m_unsubscribe != nullptr; }

private:
    friend class NotificationCenter;
    friend class UserDefaults;
    explicit ObserverToken(std::function<void()> unsubscribe) : m_unsubscribe(std::move(unsubscribe)) {}
    std::function<void()> m_unsubscribe;
};

// Notifications by name. Handlers always run on the main thread: a post on the main thread calls them
// at once, in the order they subscribed; a post from another thread is handed to the main thread
// without waiting (postAndWait() waits).
class NotificationCenter {
public:
    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // The application's default centre.
    static NotificationCenter& main();

    // Names are the constants of NotificationNames.h: the centre takes no QString, so a name written out as a string
    // (which, misspelt, would only never arrive) does not compile.
    // Observe every notification of this name; or only those about `object` when it is not null.
    [[nodiscard]] ObserverToken observe(QLatin1StringView name, NotificationHandler handler,
                                        const void* object = nullptr);

    void post(QLatin1StringView name, const QVariantMap& userInfo = {}) {
        post(makeNotification(name, nullptr, userInfo));
    }
    template <typename T>
    void post(QLatin1StringView name, T* object, const QVariantMap& userInfo = {}) {
        post(makeNotification(name, object, userInfo));
    }
    void post(Notification notification);
    // From a background thread: blocks until the handlers ran on the main thread.
    void postAndWait(Notification notification);

    // A notification posted when the main thread's event loop is next idle. Coalescing: while one with
    // the same name (and the same object, when byObject) waits, a new one is dropped.
    void enqueueCoalesced(Notification notification, bool byObject = false);

    template <typename T>
    static Notification makeNotification(QLatin1StringView name, T* object, const QVariantMap& userInfo = {}) {
        return Notification{QString(name), object, object ? std::any(object) : std::any(), userInfo};
    }
    static Notification makeNotification(QLatin1StringView name, std::nullptr_t, const QVariantMap& userInfo = {}) {
        return Notification{QString(name), nullptr, std::any(), userInfo};
    }

private:
    struct Observer;
    // Observers and coalesced notifications. Queued deliveries hold it weakly (the centre's weak "alive"
    // flag): one that arrives after the centre is gone finds it expired and calls no one.
    struct Shared;
    static void deliver(Shared& shared, const Notification& notification);
    static void deliverCoalesced(Shared& shared);
    std::shared_ptr<Shared> m_shared;
};

}   // namespace platform
