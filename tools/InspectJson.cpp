#include "tools/InspectJson.h"

#include "platform/CivilTime.h"

#include <QtCore/QAssociativeIterable>
#include <QtCore/QLocale>
#include <QtCore/QSequentialIterable>
#include <QtCore/QSize>

#include <algorithm>
#include <charconv>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <iterator>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

bool isSetType(QMetaType type) { return QByteArrayView(type.name()).startsWith("QSet<"); }

// A character that goes out as it is: printable ASCII other than the quote and the backslash.
constexpr bool isPlain(char16_t unit) { return unit >= 0x20 && unit < 0x80 && unit != u'"' && unit != u'\\'; }

// Copies the leading plain characters of `units` to `to`, one byte each, and answers how many there were: eight at a
// time where the processor compares eight at once.
size_t copyPlainPrefix(const char16_t* units, size_t length, char* to) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi16(0x1F);
    const __m128i nonAscii = _mm_set1_epi16(0x80);
    const __m128i quote = _mm_set1_epi16(u'"');
    const __m128i backslash = _mm_set1_epi16(u'\\');
    for (; i + 8 <= length; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        // Signed comparisons: a unit of 0x8000 or more is negative, so it fails "above 0x1F".
        const __m128i plain = _mm_and_si128(_mm_cmpgt_epi16(v, space), _mm_cmplt_epi16(v, nonAscii));
        const __m128i special = _mm_or_si128(_mm_cmpeq_epi16(v, quote), _mm_cmpeq_epi16(v, backslash));
        if (_mm_movemask_epi8(_mm_andnot_si128(special, plain)) != 0xFFFF) {
            break;
        }
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(v, v));
    }
#endif
    for (; i < length && isPlain(units[i]); ++i) {
        to[i] = static_cast<char>(units[i]);
    }
    return i;
}

}   // namespace

namespace {

// The ISO text of a date into `text` (at least 48 bytes); answers its length.
qsizetype writeIsoText(platform::Date date, char* text) {
    // Whole seconds in UTC, and the fraction in microseconds when there is one (file-system dates have it).
    const double seconds = date.secondsSince1970();
    int64_t whole = static_cast<int64_t>(std::floor(seconds));
    int64_t micros = std::llround((seconds - std::floor(seconds)) * 1e6);
    if (micros >= 1000000) {
        ++whole;
        micros -= 1000000;
    }
    const platform::CivilDateTime c = platform::civil::civilFromSeconds(whole);
    // Digits written by hand: a save run prints thousands of dates, and formatting them was its slowest step.
    char* at = text;
    const auto digits = [&at](int64_t value, int width) {
        if (value < 0) {
            *at++ = '-';
            value = -value;
        }
        char reversed[20];
        int count = 0;
        do {
            reversed[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        for (int pad = count; pad < width; ++pad) {
            *at++ = '0';
        }
        while (count > 0) {
            *at++ = reversed[--count];
        }
    };
    digits(c.year, 4);
    *at++ = '-';
    digits(c.month, 2);
    *at++ = '-';
    digits(c.day, 2);
    *at++ = 'T';
    digits(c.hour, 2);
    *at++ = ':';
    digits(c.minute, 2);
    *at++ = ':';
    digits(c.second, 2);
    if (micros != 0) {
        *at++ = '.';
        int64_t fraction = micros;
        int width = 6;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --width;
        }
        digits(fraction, width);
    }
    *at++ = 'Z';
    return at - text;
}

}   // namespace

QString InspectJson::isoText(platform::Date date) {
    char text[48];
    return QString::fromLatin1(text, writeIsoText(date, text));
}

InspectJson::Out::Out(QByteArray& bytes) : m_bytes(bytes) {
    const qsizetype used = bytes.size();
    // The room the array holds already is used first.
    bytes.resize(std::max(bytes.capacity(), used + 256));
    m_at = bytes.data() + used;
    m_end = bytes.data() + bytes.size();
}

InspectJson::Out::~Out() { m_bytes.resize(m_at - m_bytes.data()); }

void InspectJson::Out::put(const char* text, qsizetype length) {
    std::memcpy(room(length), text, static_cast<size_t>(length));
    m_at += length;
}

void InspectJson::Out::grow(qsizetype length) {
    const qsizetype used = m_at - m_bytes.data();
    m_bytes.resize(std::max(2 * m_bytes.size(), used + length + 256));
    m_at = m_bytes.data() + used;
    m_end = m_bytes.data() + m_bytes.size();
}

namespace {

using Out = InspectJson::Out;

void put(Out& out, std::string_view text) { out.put(text.data(), static_cast<qsizetype>(text.size())); }

void putBytes(Out& out, const QByteArray& text) { out.put(text.constData(), text.size()); }

template <typename Number>
void writeNumber(Out& out, Number number) {
    char* to = out.room(24);
    out.advance(std::to_chars(to, to + 24, number).ptr - to);
}

void writeString(Out& out, const QString& text) {
    // constData(), not utf16(): the keys are mostly literals, which utf16() would copy to terminate them.
    const auto* units = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype length = text.size();
    // Nearly every text is plain ASCII that needs no escaping: it goes out with its quotes in one step.
    char* to = out.room(length + 2);
    *to = '"';
    if (copyPlainPrefix(units, static_cast<size_t>(length), to + 1) == static_cast<size_t>(length)) {
        to[length + 1] = '"';
        out.advance(length + 2);
        return;
    }
    out.put('"');
    for (qsizetype i = 0; i < length;) {
        const char16_t c = units[i];
        if (c >= 0x80) {
            // A run of non-ASCII characters needs no escaping: it goes out as UTF-8 unchanged.
            qsizetype end = i + 1;
            while (end < length && units[end] >= 0x80) {
                ++end;
            }
            putBytes(out, QStringView(units + i, end - i).toUtf8());
            i = end;
            continue;
        }
        if (c >= 0x20 && c != u'"' && c != u'\\') {
            // A run of plain ASCII goes out in one copy.
            qsizetype end = i + 1;
            while (end < length && isPlain(units[end])) {
                ++end;
            }
            std::transform(units + i, units + end, out.room(end - i),
                           [](char16_t unit) { return static_cast<char>(unit); });
            out.advance(end - i);
            i = end;
            continue;
        }
        switch (c) {
        case u'"':
            put(out, "\\\"");
            break;
        case u'\\':
            put(out, "\\\\");
            break;
        case u'\n':
            put(out, "\\n");
            break;
        case u'\r':
            put(out, "\\r");
            break;
        case u'\t':
            put(out, "\\t");
            break;
        case u'\b':
            put(out, "\\b");
            break;
        case u'\f':
            put(out, "\\f");
            break;
        default:
            put(out, "\\u00");
            out.put(kHexDigits[c >> 4]);
            out.put(kHexDigits[c & 0xF]);
        }
        ++i;
    }
    out.put('"');
}

void writeValue(Out& out, const QVariant& value) {
    const QMetaType type = value.metaType();
    switch (type.id()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        put(out, "null");
        return;
    // The common types are read where the variant holds them, the rest converted.
    case QMetaType::Bool:
        put(out, *static_cast<const bool*>(value.constData()) ? std::string_view("true") : std::string_view("false"));
        return;
    case QMetaType::Int:
        writeNumber(out, *static_cast<const int*>(value.constData()));
        return;
    case QMetaType::LongLong:
        writeNumber(out, *static_cast<const qlonglong*>(value.constData()));
        return;
    case QMetaType::UInt:
        writeNumber(out, *static_cast<const uint*>(value.constData()));
        return;
    case QMetaType::ULongLong:
        writeNumber(out, *static_cast<const qulonglong*>(value.constData()));
        return;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Long:
        writeNumber(out, value.toLongLong());
        return;
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::ULong:
        writeNumber(out, value.toULongLong());
        return;
    case QMetaType::Float:
    case QMetaType::Double: {
        const double number = value.toDouble();
        putBytes(out, std::isfinite(number) ? QByteArray::number(number, 'g', QLocale::FloatingPointShortest)
                                            : QByteArray("null"));
        return;
    }
    case QMetaType::QString:
        writeString(out, *static_cast<const QString*>(value.constData()));
        return;
    case QMetaType::QByteArray: {
        const QByteArray& bytes = *static_cast<const QByteArray*>(value.constData());
        if (bytes.size() > InspectJson::kMaxHexBytes) {
            put(out, "{\"length\":");
            writeNumber(out, bytes.size());
            out.put('}');
        } else {
            char* hex = out.room(2 * bytes.size() + 2);
            *hex++ = '"';
            for (const char byte : bytes) {
                *hex++ = kHexDigits[static_cast<unsigned char>(byte) >> 4];
                *hex++ = kHexDigits[static_cast<unsigned char>(byte) & 0xF];
            }
            *hex = '"';
            out.advance(2 * bytes.size() + 2);
        }
        return;
    }
    case QMetaType::QSize: {
        const QSize size = value.toSize();
        put(out, "{\"height\":");
        writeNumber(out, size.height());
        put(out, ",\"width\":");
        writeNumber(out, size.width());
        out.put('}');
        return;
    }
    case QMetaType::QVariantMap: {
        // The reader maps: written straight on, their keys already in order.
        const auto& map = *static_cast<const QVariantMap*>(value.constData());
        out.put('{');
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            if (it != map.constBegin()) {
                out.put(',');
            }
            writeString(out, it.key());
            out.put(':');
            writeValue(out, it.value());
        }
        out.put('}');
        return;
    }
    case QMetaType::QVariantList: {
        const auto& list = *static_cast<const QVariantList*>(value.constData());
        out.put('[');
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (i > 0) {
                out.put(',');
            }
            writeValue(out, list[i]);
        }
        out.put(']');
        return;
    }
    default:
        break;
    }
    if (type == QMetaType::fromType<platform::Date>()) {
        // Written in place: the text is plain ASCII.
        char* to = out.room(50);
        *to = '"';
        const qsizetype length = writeIsoText(*static_cast<const platform::Date*>(value.constData()), to + 1);
        to[length + 1] = '"';
        out.advance(length + 2);
        return;
    }
    if (type == QMetaType::fromType<InspectJson::Written>()) {
        putBytes(out, static_cast<const InspectJson::Written*>(value.constData())->text);
        return;
    }
    if (value.canConvert<QAssociativeIterable>()) {
        // An object from (key, JSON text) pairs, in key order whatever order they came in.
        std::vector<std::pair<QString, QByteArray>> members;
        const auto map = value.value<QAssociativeIterable>();
        for (auto it = map.begin(); it != map.end(); ++it) {
            members.emplace_back(it.key().toString(), InspectJson::fromVariant(it.value()));
        }
        std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        out.put('{');
        for (size_t i = 0; i < members.size(); ++i) {
            if (i > 0) {
                out.put(',');
            }
            writeString(out, members[i].first);
            out.put(':');
            putBytes(out, members[i].second);
        }
        out.put('}');
        return;
    }
    if (value.canConvert<QSequentialIterable>()) {
        std::vector<QByteArray> elements;
        for (const QVariant& element : value.value<QSequentialIterable>()) {
            elements.push_back(InspectJson::fromVariant(element));
        }
        // A set has no order of its own; sorting keeps the line the same from run to run.
        if (isSetType(type)) {
            std::sort(elements.begin(), elements.end());
        }
        out.put('[');
        for (size_t i = 0; i < elements.size(); ++i) {
            if (i > 0) {
                out.put(',');
            }
            putBytes(out, elements[i]);
        }
        out.put(']');
        return;
    }
    // Anything else (dates, URLs) as its text, or its type name when it has none.
    const QString text = value.toString();
    writeString(out, text.isEmpty() && type.id() != QMetaType::QString
                         ? QStringLiteral("<%1>").arg(QString::fromLatin1(type.name()))
                         : text);
}

}   // namespace

void InspectJson::ObjectWriter::add(const QString& key, const QVariant& value) {
    if (!m_first) {
        m_out.put(',');
    }
    m_first = false;
    writeString(m_out, key);
    m_out.put(':');
    writeValue(m_out, value);
}

QByteArray InspectJson::fromVariant(const QVariant& value) {
    QByteArray bytes;
    bytes.reserve(4096);   // an item's line is a few kilobytes
    {
        Out out(bytes);
        writeValue(out, value);
    }
    return bytes;
}

QByteArray InspectJson::fromMap(const QVariantMap& map) { return fromVariant(QVariant(map)); }
