#include "tools/InspectJson.h"

#include "platform/CivilTime.h"

#include <QtCore/QAssociativeIterable>
#include <QtCore/QLocale>
#include <QtCore/QSequentialIterable>
#include <QtCore/QSize>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

template <typename Number>
void appendNumber(QByteArray& out, Number number) {
    char text[24];
    const auto written = std::to_chars(std::begin(text), std::end(text), number);
    out.append(text, written.ptr - text);
}

// An object from (key, JSON text) pairs, in key order whatever order they came in.
void appendObject(QByteArray& out, std::vector<std::pair<QString, QByteArray>> members,
                  void (*appendKey)(QByteArray&, const QString&)) {
    std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    out += '{';
    bool first = true;
    for (const auto& [key, json] : members) {
        if (!first) {
            out += ',';
        }
        first = false;
        appendKey(out, key);
        out += ':';
        out += json;
    }
    out += '}';
}

bool isSetType(QMetaType type) { return QByteArrayView(type.name()).startsWith("QSet<"); }

} // namespace

QString InspectJson::isoText(platform::Date date) {
    // Whole seconds in UTC, and the fraction in microseconds when there is one (file-system dates have it).
    const double seconds = date.secondsSince1970();
    int64_t whole = static_cast<int64_t>(std::floor(seconds));
    int64_t micros = std::llround((seconds - std::floor(seconds)) * 1e6);
    if (micros >= 1000000) {
        ++whole;
        micros -= 1000000;
    }
    const platform::CivilDateTime c = platform::civil::civilFromSeconds(whole);
    QString text = QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute,
                                     c.second);
    if (micros != 0) {
        QString fraction = QString::asprintf(".%06lld", static_cast<long long>(micros));
        while (fraction.endsWith(u'0')) {
            fraction.chop(1);
        }
        text += fraction;
    }
    return text + u'Z';
}

QByteArray InspectJson::fromVariant(const QVariant& value) {
    QByteArray out;
    out.reserve(1024);
    append(out, value);
    return out;
}

QByteArray InspectJson::fromMap(const QVariantMap& map) { return fromVariant(QVariant(map)); }

void InspectJson::appendString(QByteArray& out, const QString& text) {
    out += '"';
    const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype length = text.size();
    for (qsizetype i = 0; i < length;) {
        const char16_t c = units[i];
        if (c >= 0x80) {
            // A run of non-ASCII characters needs no escaping: it goes out as UTF-8 in one piece.
            qsizetype end = i + 1;
            while (end < length && units[end] >= 0x80) {
                ++end;
            }
            out += QStringView(units + i, end - i).toUtf8();
            i = end;
            continue;
        }
        switch (c) {
        case u'"': out += "\\\""; break;
        case u'\\': out += "\\\\"; break;
        case u'\n': out += "\\n"; break;
        case u'\r': out += "\\r"; break;
        case u'\t': out += "\\t"; break;
        case u'\b': out += "\\b"; break;
        case u'\f': out += "\\f"; break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += kHexDigits[c >> 4];
                out += kHexDigits[c & 0xF];
            } else {
                out += static_cast<char>(c);
            }
        }
        ++i;
    }
    out += '"';
}

void InspectJson::append(QByteArray& out, const QVariant& value) {
    const QMetaType type = value.metaType();
    switch (type.id()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        out += "null";
        return;
    case QMetaType::Bool:
        out += value.toBool() ? "true" : "false";
        return;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        appendNumber(out, value.toLongLong());
        return;
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        appendNumber(out, value.toULongLong());
        return;
    case QMetaType::Float:
    case QMetaType::Double: {
        const double number = value.toDouble();
        out += std::isfinite(number) ? QByteArray::number(number, 'g', QLocale::FloatingPointShortest)
                                     : QByteArray("null");
        return;
    }
    case QMetaType::QString:
        appendString(out, value.toString());
        return;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        if (bytes.size() > kMaxHexBytes) {
            out += "{\"length\":";
            appendNumber(out, bytes.size());
            out += '}';
        } else {
            out += '"';
            for (const char byte : bytes) {
                out += kHexDigits[static_cast<unsigned char>(byte) >> 4];
                out += kHexDigits[static_cast<unsigned char>(byte) & 0xF];
            }
            out += '"';
        }
        return;
    }
    case QMetaType::QSize: {
        const QSize size = value.toSize();
        out += "{\"height\":" + QByteArray::number(size.height()) + ",\"width\":" + QByteArray::number(size.width())
               + '}';
        return;
    }
    case QMetaType::QVariantMap: {
        // The reader maps: written straight into `out`, their keys already in order.
        const auto& map = *static_cast<const QVariantMap*>(value.constData());
        out += '{';
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            if (it != map.constBegin()) {
                out += ',';
            }
            appendString(out, it.key());
            out += ':';
            append(out, it.value());
        }
        out += '}';
        return;
    }
    case QMetaType::QVariantList: {
        const auto& list = *static_cast<const QVariantList*>(value.constData());
        out += '[';
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (i > 0) {
                out += ',';
            }
            append(out, list[i]);
        }
        out += ']';
        return;
    }
    default:
        break;
    }
    if (type == QMetaType::fromType<platform::Date>()) {
        appendString(out, isoText(value.value<platform::Date>()));
        return;
    }
    if (value.canConvert<QAssociativeIterable>()) {
        std::vector<std::pair<QString, QByteArray>> members;
        const auto map = value.value<QAssociativeIterable>();
        for (auto it = map.begin(); it != map.end(); ++it) {
            members.emplace_back(it.key().toString(), fromVariant(it.value()));
        }
        appendObject(out, std::move(members), &InspectJson::appendString);
        return;
    }
    if (value.canConvert<QSequentialIterable>()) {
        std::vector<QByteArray> elements;
        for (const QVariant& element : value.value<QSequentialIterable>()) {
            elements.push_back(fromVariant(element));
        }
        // A set has no order of its own; sorting keeps the line the same from run to run.
        if (isSetType(type)) {
            std::sort(elements.begin(), elements.end());
        }
        out += '[';
        for (size_t i = 0; i < elements.size(); ++i) {
            if (i > 0) {
                out += ',';
            }
            out += elements[i];
        }
        out += ']';
        return;
    }
    // Anything else (dates, URLs) as its text, or its type name when it has none.
    const QString text = value.toString();
    appendString(out, text.isEmpty() && type.id() != QMetaType::QString
                          ? QStringLiteral("<%1>").arg(QString::fromLatin1(type.name()))
                          : text);
}
