#include "platform/UserDefaults.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QSettings>

#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace platform {

struct UserDefaults::KeyObserver {
    QString key;
    std::mutex mutex;   // guards handler against a token reset on another thread
    std::function<void(const QVariant&)> handler;
    std::atomic<bool> active{true};
};

namespace {

std::atomic<UserDefaults*> g_standardForTesting{nullptr};

// QSettings writes its file on a deferred update event that runs on its own thread. This filter performs
// that write under the defaults' lock, so it never races a setValue() made on another thread.
class WriteUnderLock : public QObject {
public:
    explicit WriteUnderLock(std::mutex& mutex) : m_mutex(mutex) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::UpdateRequest) {
            return false;
        }
        std::lock_guard lock(m_mutex);
        static_cast<QSettings*>(watched)->sync();
        return true;
    }

private:
    std::mutex& m_mutex;
};

std::optional<QString> textOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return std::nullopt;
    }
}

bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

bool isFloatingPoint(const QVariant& value) {
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

// The text after leading white space and a '+' sign (std::from_chars takes '-' but not '+').
std::string numberTextOf(const QString& text) {
    std::string utf8 = text.trimmed().toStdString();
    if (!utf8.empty() && utf8.front() == '+') {
        utf8.erase(0, 1);
    }
    return utf8;
}

// The platform's rule: after white space, a sign and leading zeros, a text starting with Y, T or a digit 1-9
// is true ("YES", "true", "1", "007"); anything else is false ("no", "0", "").
bool boolFromText(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) {
        ++i;
    }
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        ++i;
    }
    while (i < text.size() && text[i] == u'0') {
        ++i;
    }
    if (i == text.size()) {
        return false;
    }
    const QChar c = text[i];
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

// QSettings writes a bool to its file as "true" or "false"; a stored bool must read back as 1 or 0.
std::optional<qint64> writtenBoolOf(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(u"true", Qt::CaseInsensitive) == 0) {
        return 1;
    }
    if (t.compare(u"false", Qt::CaseInsensitive) == 0) {
        return 0;
    }
    return std::nullopt;
}

qint64 integerFromDouble(double d) {
    if (std::isnan(d)) {
        return 0;
    }
    // 2^63 is exactly representable; anything at or beyond it saturates.
    constexpr double kLimit = 9223372036854775808.0;
    if (d >= kLimit) {
        return std::numeric_limits<qint64>::max();
    }
    if (d < -kLimit) {
        return std::numeric_limits<qint64>::min();
    }
    return static_cast<qint64>(d);
}

// The leading integer of a text, as the platform reads one: "12abc" is 12, "1.9" is 1, "abc" is 0.
qint64 integerFromText(const QString& text) {
    if (const auto b = writtenBoolOf(text)) {
        return *b;
    }
    const std::string utf8 = numberTextOf(text);
    qint64 result = 0;
    std::from_chars(utf8.data(), utf8.data() + utf8.size(), result);
    return result;
}

double doubleFromText(const QString& text) {
    if (const auto b = writtenBoolOf(text)) {
        return static_cast<double>(*b);
    }
    const std::string utf8 = numberTextOf(text);
    double result = 0.0;
    std::from_chars(utf8.data(), utf8.data() + utf8.size(), result);
    return result;
}

}   // namespace

UserDefaults::UserDefaults(const QString& filePath) {
    if (filePath.isEmpty()) {
        return;
    }
    m_writeFilter = std::make_unique<WriteUnderLock>(m_mutex);
    m_settings = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
    m_settings->installEventFilter(m_writeFilter.get());
    // Deferred writes happen on the main thread, whose event loop runs as long as the application does.
    if (auto* app = QCoreApplication::instance()) {
        m_writeFilter->moveToThread(app->thread());
        m_settings->moveToThread(app->thread());
    }
}

UserDefaults::~UserDefaults() {
    std::lock_guard lock(m_mutex);
    if (m_settings) {
        m_settings->sync();
    }
}

UserDefaults& UserDefaults::standard() {
    if (auto* replaced = g_standardForTesting.load()) {
        return *replaced;
    }
    static UserDefaults defaults(
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("horaVane"), QStringLiteral("horaVane"))
            .fileName());
    return defaults;
}

void UserDefaults::setStandardForTesting(UserDefaults* defaults) { g_standardForTesting.store(defaults); }

void UserDefaults::registerDefaults(const QVariantMap& defaults) {
    std::lock_guard lock(m_mutex);
    m_registered.insert(defaults);
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
        m_madeOnFirstRead.remove(it.key());
    }
}

void UserDefaults::registerDefaultMadeOnFirstRead(const QString& key, std::function<QVariant()> make) {
    std::lock_guard lock(m_mutex);
    m_registered.remove(key);
    m_madeOnFirstRead.insert(key, std::move(make));
}

QVariantMap UserDefaults::registeredDefaults() const {
    std::lock_guard lock(m_mutex);
    while (!m_madeOnFirstRead.isEmpty()) {
        const QString key = m_madeOnFirstRead.constBegin().key();   // a copy: the entry goes as it is made
        (void)registeredLocked(key);
    }
    return m_registered;
}

QVariant UserDefaults::registeredLocked(const QString& key) const {
    if (const auto unmade = m_madeOnFirstRead.find(key); unmade != m_madeOnFirstRead.end()) {
        const std::function<QVariant()> make = std::move(*unmade);
        m_madeOnFirstRead.erase(unmade);
        m_registered.insert(key, make());
    }
    return m_registered.value(key);
}

QVariant UserDefaults::valueLocked(const QString& key) const {
    if (m_settings) {
        if (m_settings->contains(key)) {
            return m_settings->value(key);
        }
    } else if (const auto it = m_memory.constFind(key); it != m_memory.constEnd()) {
        return *it;
    }
    return registeredLocked(key);
}

QVariant UserDefaults::value(const QString& key) const {
    std::lock_guard lock(m_mutex);
    return valueLocked(key);
}

bool UserDefaults::hasStoredValue(const QString& key) const {
    std::lock_guard lock(m_mutex);
    return m_settings ? m_settings->contains(key) : m_memory.contains(key);
}

bool UserDefaults::boolForKey(const QString& key) const {
    const QVariant v = value(key);
    if (const auto text = textOf(v)) {
        return boolFromText(*text);
    }
    return isNumber(v) && v.toDouble() != 0.0;
}

qint64 UserDefaults::integerForKey(const QString& key) const {
    const QVariant v = value(key);
    if (const auto text = textOf(v)) {
        return integerFromText(*text);
    }
    if (isFloatingPoint(v)) {
        return integerFromDouble(v.toDouble());   // truncated, as the platform does; QVariant would round
    }
    return isNumber(v) ? v.toLongLong() : 0;
}

double UserDefaults::doubleForKey(const QString& key) const {
    const QVariant v = value(key);
    if (const auto text = textOf(v)) {
        return doubleFromText(*text);
    }
    return isNumber(v) ? v.toDouble() : 0.0;
}

QString UserDefaults::stringForKey(const QString& key) const {
    const QVariant v = value(key);
    if (const auto text = textOf(v)) {
        return *text;
    }
    return isNumber(v) ? v.toString() : QString();
}

std::vector<std::shared_ptr<UserDefaults::KeyObserver>> UserDefaults::observersLocked(const QString& key) {
    std::erase_if(m_observers, [](const auto& o) { return !o->active.load(); });
    std::vector<std::shared_ptr<KeyObserver>> matching;
    for (const auto& o : m_observers) {
        if (o->key == key) {
            matching.push_back(o);
        }
    }
    return matching;
}

void UserDefaults::notify(const std::vector<std::shared_ptr<KeyObserver>>& observers, const QVariant& value) {
    for (const auto& o : observers) {
        std::function<void(const QVariant&)> handler;
        {
            std::lock_guard lock(o->mutex);
            if (!o->active.load()) {
                continue;   // an earlier handler dropped this one's token
            }
            handler = o->handler;   // a copy: the handler may drop its own token while it runs
        }
        handler(value);
    }
}

void UserDefaults::setValue(const QString& key, const QVariant& value) {
    std::vector<std::shared_ptr<KeyObserver>> observers;
    QVariant current;
    {
        std::lock_guard lock(m_mutex);
        if (m_settings) {
            m_settings->setValue(key, value);
        } else {
            m_memory.insert(key, value);
        }
        observers = observersLocked(key);
        current = valueLocked(key);
    }
    notify(observers, current);
}

void UserDefaults::removeValue(const QString& key) {
    std::vector<std::shared_ptr<KeyObserver>> observers;
    QVariant current;
    {
        std::lock_guard lock(m_mutex);
        if (m_settings) {
            m_settings->remove(key);
        } else {
            m_memory.remove(key);
        }
        observers = observersLocked(key);
        current = valueLocked(key);
    }
    notify(observers, current);
}

void UserDefaults::sync() {
    std::lock_guard lock(m_mutex);
    if (m_settings) {
        m_settings->sync();
    }
}

ObserverToken UserDefaults::observe(const QString& key, std::function<void(const QVariant&)> handler) {
    auto observer = std::make_shared<KeyObserver>();
    observer->key = key;
    observer->handler = std::move(handler);
    {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_observers, [](const auto& o) { return !o->active.load(); });
        m_observers.push_back(observer);
    }
    // The token holds the observer only weakly: it never touches these defaults, so it may outlive them.
    return ObserverToken([weak = std::weak_ptr<KeyObserver>(observer)] {
        if (const auto o = weak.lock()) {
            std::function<void(const QVariant&)> dropped;
            {
                std::lock_guard lock(o->mutex);
                o->active.store(false);
                dropped = std::move(o->handler);
            }   // the handler's captures are released outside the lock
        }
    });
}

}   // namespace platform
