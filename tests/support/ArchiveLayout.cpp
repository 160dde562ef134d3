#include "tests/support/ArchiveLayout.h"

#include "platform/KeyedArchiver.h"
#include "platform/MediaTime.h"

#include <QtCore/QCborArray>
#include <QtCore/QCborMap>
#include <QtCore/QCborStreamReader>
#include <QtCore/QCborValue>

namespace testing_support {

using platform::Bytes;
using platform::KeyedArchiver;

namespace {

QString readWholeString(QCborStreamReader& reader) {
    QString text;
    for (auto chunk = reader.readString(); chunk.status == QCborStreamReader::Ok; chunk = reader.readString()) {
        text += chunk.data;
    }
    return text;
}

QByteArray readWholeBytes(QCborStreamReader& reader) {
    QByteArray bytes;
    for (auto chunk = reader.readByteArray(); chunk.status == QCborStreamReader::Ok; chunk = reader.readByteArray()) {
        bytes += chunk.data;
    }
    return bytes;
}

}   // namespace

int64_t ArchiveLayout::entryAt(qsizetype at) const {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].contains(at)) {
            return int64_t(i);
        }
    }
    return -1;
}

std::optional<ArchiveLayout> archiveLayout(const Bytes& archive) {
    QCborStreamReader reader(archive);
    while (reader.isTag()) {
        reader.next();
    }
    if (!reader.isMap() || !reader.enterContainer()) {
        return std::nullopt;
    }
    ArchiveLayout layout;
    while (reader.lastError() == QCborError::NoError && reader.hasNext()) {
        const QString key = readWholeString(reader);
        if (key == QLatin1StringView(KeyedArchiver::kObjectsKey)) {
            if (!reader.isArray() || !reader.enterContainer()) {
                return std::nullopt;
            }
            while (reader.hasNext()) {
                const qsizetype begin = qsizetype(reader.currentOffset());
                // [checksum, tag 24 over the map's bytes]
                reader.enterContainer();
                reader.next();
                reader.next();   // the tag
                const QByteArray map = readWholeBytes(reader);
                reader.leaveContainer();
                const qsizetype end = qsizetype(reader.currentOffset());
                layout.entries.push_back({begin, end});
                layout.objects.push_back({end - map.size(), end});
            }
            reader.leaveContainer();
            continue;
        }
        if (key == QLatin1StringView(KeyedArchiver::kOffsetsKey)) {
            const QByteArray table = readWholeBytes(reader);
            const auto end = qsizetype(reader.currentOffset());
            layout.offsetTable = {end - table.size(), end};
            continue;
        }
        while (reader.isTag()) {
            reader.next();
        }
        reader.next();
    }
    if (reader.lastError() != QCborError::NoError || layout.entries.empty()) {
        return std::nullopt;
    }
    return layout;
}

Bytes formatOneArchive(const Bytes& archive) {
    const QCborMap root = QCborValue::fromCbor(archive).taggedValue().toMap();
    QCborArray objects;
    for (const QCborValue& entry : root.value(QLatin1StringView(KeyedArchiver::kObjectsKey)).toArray()) {
        objects.append(entry.toArray().at(1));   // the embedded map without its checksum
    }
    QCborMap old;
    old.insert(QLatin1StringView(KeyedArchiver::kArchiverKey), QLatin1StringView(KeyedArchiver::kArchiverName));
    old.insert(QLatin1StringView(KeyedArchiver::kVersionKey), 1);
    old.insert(QLatin1StringView(KeyedArchiver::kTopKey), root.value(QLatin1StringView(KeyedArchiver::kTopKey)));
    old.insert(QLatin1StringView(KeyedArchiver::kObjectsKey), objects);
    return QCborValue(QCborKnownTags::Signature, old).toCbor();
}

std::vector<QSet<QString>> storedKeys(const Bytes& archive) {
    std::vector<QSet<QString>> keys;
    const QCborMap root = QCborValue::fromCbor(archive).taggedValue().toMap();
    for (const QCborValue& entry : root.value(QLatin1StringView(KeyedArchiver::kObjectsKey)).toArray()) {
        const QCborMap object = QCborValue::fromCbor(entry.toArray().at(1).taggedValue().toByteArray()).toMap();
        QSet<QString> names;
        for (const QCborValue& key : object.keys()) {
            names.insert(key.toString());
        }
        keys.push_back(names);
    }
    return keys;
}

QVariant archivedSample(platform::ArchivedKind kind, int row) {
    using platform::ArchivedKind;
    const QString text = QStringLiteral("value %1").arg(row);
    switch (kind) {
    case ArchivedKind::Int64:
    case ArchivedKind::Int32:
        return QVariant::fromValue<qint64>(1000 + row);
    case ArchivedKind::Bool:
        return true;
    case ArchivedKind::Double:
    case ArchivedKind::Number:
        return 0.25 + row;
    case ArchivedKind::Text:
        return text;
    case ArchivedKind::Date:
        return QVariant::fromValue(platform::Date::fromSecondsSince1970(1.6e9 + 3600.5 * row));
    case ArchivedKind::Map:
        return QVariantMap{{text, QVariant::fromValue<qint64>(row)}};
    case ArchivedKind::List:
        return QVariantList{QVariantMap{{text, true}}};
    case ArchivedKind::StringList:
        return QStringList{text, QStringLiteral("xmp")};
    case ArchivedKind::IntList:
        return QVariant::fromValue(QList<int>{row, 2, 1});
    case ArchivedKind::StringSet:
        return QVariant::fromValue(QSet<QString>{text, QStringLiteral("track")});
    case ArchivedKind::MediaTime:
        return QVariant::fromValue(platform::MediaTime{int64_t(600 + row), 600, platform::MediaTime::kValid, 0});
    case ArchivedKind::Custom:
        break;
    }
    return {};
}

}   // namespace testing_support
