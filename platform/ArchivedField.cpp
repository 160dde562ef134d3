#include "platform/ArchivedField.h"

#include "platform/Date.h"
#include "platform/MediaTime.h"

#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

#include <algorithm>
#include <limits>

namespace platform {

namespace {

bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

QVariantList variantList(const QVariant& value) {
    if (value.typeId() == QMetaType::QStringList) {
        QVariantList list;
        for (const QString& text : value.toStringList()) {
            list.append(text);
        }
        return list;
    }
    if (value.metaType() == QMetaType::fromType<QList<int>>()) {
        QVariantList list;
        for (int number : value.value<QList<int>>()) {
            list.append(number);
        }
        return list;
    }
    return value.toList();
}

}   // namespace

int32_t clampedInt32(const QVariant& number) {
    const double value = number.toDouble();
    if (!(value == value)) {   // NaN
        return 0;
    }
    return static_cast<int32_t>(
        std::clamp(value, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max())));
}

void encodeArchivedValue(KeyedArchiver& out, ArchivedKind kind, const QVariant& value, const QString& key) {
    switch (kind) {
    case ArchivedKind::Int64:
        out.encodeInt64(value.toLongLong(), key);
        return;
    case ArchivedKind::Int32:
        out.encodeInt32(static_cast<int32_t>(value.toLongLong()), key);
        return;
    case ArchivedKind::Bool:
        out.encodeBool(value.toBool(), key);
        return;
    case ArchivedKind::Double:
        out.encodeDouble(value.toDouble(), key);
        return;
    case ArchivedKind::Number:
        if (value.isValid()) {
            out.encodeDouble(value.toDouble(), key);
        } else {
            out.encodeValue(QVariant(), key);
        }
        return;
    case ArchivedKind::Text:
        out.encodeString(value.toString(), key);
        return;
    case ArchivedKind::Date:
        out.encodeDate(
            value.metaType() == QMetaType::fromType<Date>() ? OptionalDate(value.value<Date>()) : std::nullopt, key);
        return;
    case ArchivedKind::Map:
        out.encodeValue(value.isValid() ? QVariant(value.toMap()) : QVariant(), key);
        return;
    case ArchivedKind::List:
    case ArchivedKind::StringList:
    case ArchivedKind::IntList:
        out.encodeValue(value.isValid() ? QVariant(variantList(value)) : QVariant(), key);
        return;
    case ArchivedKind::StringSet:
        if (value.metaType() == QMetaType::fromType<QSet<QString>>()) {
            out.encodeStringSet(value.value<QSet<QString>>(), key);
        } else {
            out.encodeValue(QVariant(), key);
        }
        return;
    case ArchivedKind::MediaTime:
        out.encodeMediaTime(value.value<MediaTime>(), key);
        return;
    case ArchivedKind::Custom:
        return;
    }
}

QVariant decodeArchivedValue(KeyedUnarchiver& in, ArchivedKind kind, const QString& key) {
    switch (kind) {
    case ArchivedKind::Int64:
        return QVariant::fromValue<qint64>(in.decodeInt64ForKey(key));
    case ArchivedKind::Int32:
        return QVariant::fromValue<qint64>(in.decodeInt32ForKey(key));
    case ArchivedKind::Bool:
        return in.decodeBoolForKey(key);
    case ArchivedKind::Double:
        return in.decodeDoubleForKey(key);
    case ArchivedKind::Number: {
        const QVariant value = in.decodeValueForKey(key);
        if (!value.isValid()) {
            return {};
        }
        if (!isNumber(value)) {
            in.failDecoding(ArchiveError::TypeMismatch, key);
            return {};
        }
        return value.toDouble();
    }
    case ArchivedKind::Text: {
        const QString text = in.decodeStringForKey(key);
        return text.isNull() ? QVariant() : QVariant(text);
    }
    case ArchivedKind::Date: {
        const OptionalDate date = in.decodeDateForKey(key);
        return date ? QVariant::fromValue(*date) : QVariant();
    }
    case ArchivedKind::Map: {
        const std::optional<QVariantMap> map = in.decodeMapForKey(key);
        return map ? QVariant(*map) : QVariant();
    }
    case ArchivedKind::List: {
        const std::optional<QVariantList> list = in.decodeListForKey(key);
        return list ? QVariant(*list) : QVariant();
    }
    case ArchivedKind::StringList: {
        const std::optional<QVariantList> list = in.decodeListForKey(key);
        if (!list) {
            return {};
        }
        QStringList texts;
        for (const QVariant& element : *list) {
            if (element.typeId() != QMetaType::QString) {
                in.failDecoding(ArchiveError::TypeMismatch, key);
                return {};
            }
            texts.append(element.toString());
        }
        return texts;
    }
    case ArchivedKind::IntList: {
        const std::optional<QVariantList> list = in.decodeListForKey(key);
        if (!list) {
            return {};
        }
        QList<int> numbers;
        for (const QVariant& element : *list) {
            if (!isNumber(element)) {
                in.failDecoding(ArchiveError::TypeMismatch, key);
                return {};
            }
            numbers.append(clampedInt32(element));
        }
        return QVariant::fromValue(numbers);
    }
    case ArchivedKind::StringSet: {
        const std::optional<QSet<QString>> set = in.decodeStringSetForKey(key);
        return set ? QVariant::fromValue(*set) : QVariant();
    }
    case ArchivedKind::MediaTime: {
        const std::optional<MediaTime> time = in.decodeMediaTimeForKey(key);
        return time ? QVariant::fromValue(*time) : QVariant();
    }
    case ArchivedKind::Custom:
        return {};
    }
    return {};
}

}   // namespace platform
