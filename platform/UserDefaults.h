#pragma once

#include "platform/NotificationCenter.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QObject;
class QSettings;

namespace platform {

// The application's settings: registered defaults under fixed keys, the user's values stored with
// QSettings, and observation of single keys. Safe to use from any thread.
//
// Values keep the platform's loose typing: a registered "1" reads as true and as the integer 1.
class UserDefaults {
public:
    // Storage in the given file (INI format); an empty path keeps values in memory only (tests).
    explicit UserDefaults(const QString& filePath = {});
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The application's instance, stored under the user's configuration folder.
    static UserDefaults& standard();
    // Tests and tools replace the standard instance (nullptr restores the default one).
    static void setStandardForTesting(UserDefaults* defaults);

    void registerDefaults(const QVariantMap& defaults);
    // A default whose value is made when it is first read (or all registered defaults are asked for), once: for one
    // that costs at start and that most runs never read. A later registration of the key replaces it. `make` runs
    // under these defaults' lock: it must not use them.
    void registerDefaultMadeOnFirstRead(const QString& key, std::function<QVariant()> make);
    [[nodiscard]] QVariantMap registeredDefaults() const;

    // The stored value, else the registered one, else an invalid QVariant.
    [[nodiscard]] QVariant value(const QString& key) const;
    [[nodiscard]] bool hasStoredValue(const QString& key) const;
    [[nodiscard]] bool boolForKey(const QString& key) const;
    [[nodiscard]] qint64 integerForKey(const QString& key) const;
    [[nodiscard]] double doubleForKey(const QString& key) const;
    [[nodiscard]] QString stringForKey(const QString& key) const;

    // Stores the value and calls the key's observers on this thread, after the value is stored.
    void setValue(const QString& key, const QVariant& value);
    void removeValue(const QString& key);
    void sync();

    // Called with the new value (stored or registered) whenever setValue()/removeValue() touches the key.
    [[nodiscard]] ObserverToken observe(const QString& key, std::function<void(const QVariant&)> handler);

private:
    struct KeyObserver;
    [[nodiscard]] QVariant valueLocked(const QString& key) const;
    // The registered value of `key`, made now where it is made on first read; the caller holds m_mutex.
    [[nodiscard]] QVariant registeredLocked(const QString& key) const;
    // Observers of `key` (pruning those whose token has gone); the caller holds m_mutex.
    [[nodiscard]] std::vector<std::shared_ptr<KeyObserver>> observersLocked(const QString& key);
    static void notify(const std::vector<std::shared_ptr<KeyObserver>>& observers, const QVariant& value);
    // Handlers run without this lock held, so a handler may use these defaults freely.
    mutable std::mutex m_mutex;
    std::unique_ptr<QObject> m_writeFilter;   // writes the file on QSettings' deferred update, under m_mutex
    std::unique_ptr<QSettings> m_settings;
    QVariantMap m_memory;   // used when there is no file
    mutable QVariantMap m_registered;
    mutable QHash<QString, std::function<QVariant()>> m_madeOnFirstRead;   // registered, not made yet
    std::vector<std::shared_ptr<KeyObserver>> m_observers;
};

}   // namespace platform
