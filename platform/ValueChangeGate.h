#pragma once

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace platform {

// Lets each new value of a setting through once: observers that may be told the same value again (a setting
// written twice, a registered value restored) react only to a real change. The first value always passes.
class ValueChangeGate {
public:
    // False when the value equals the last one seen for the key; otherwise the value is remembered and passes.
    bool isValueChanged(const QVariant& value, const QString& key) {
        const auto found = m_lastSeen.constFind(key);
        if (found != m_lastSeen.constEnd() && *found == value) {
            return false;
        }
        m_lastSeen.insert(key, value);
        return true;
    }
    // The next value of the key passes again.
    void forget(const QString& key) { m_lastSeen.remove(key); }

private:
    QHash<QString, QVariant> m_lastSeen;
};

}   // namespace platform
