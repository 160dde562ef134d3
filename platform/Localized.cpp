#include "platform/Localized.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <mutex>

namespace platform {
namespace {

struct Table {
    std::mutex mutex;
    QHash<QString, QString> texts;
    bool loaded = false;
};

Table& table() {
    static Table t;
    return t;
}

bool loadInto(Table& t, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isObject()) {
        return false;
    }
    t.texts.clear();
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        t.texts.insert(it.key(), it.value().toString());
    }
    t.loaded = true;
    return true;
}

}   // namespace

QString localized(const QString& key) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    if (!t.loaded) {
        loadInto(t, QStringLiteral(":/strings/en.json"));
        t.loaded = true;
    }
    const auto it = t.texts.constFind(key);
    return it == t.texts.constEnd() ? key : *it;
}

bool loadStringTableForTesting(const QString& path) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    return loadInto(t, path);
}

}   // namespace platform
