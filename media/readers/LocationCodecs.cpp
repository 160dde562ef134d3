#include "media/readers/LocationCodecs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <tuple>

#include <locale.h>

namespace {

using platform::Bytes;
using platform::ByteView;

uint32_t wordAt(ByteView data, qsizetype index, bool needsConv) {
    const auto* p = reinterpret_cast<const uint8_t*>(data.data()) + index * 4;
    return needsConv ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                     : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

void appendWord(Bytes& out, uint32_t word, bool needsConv) {
    const char bytes[4] = {static_cast<char>(word), static_cast<char>(word >> 8), static_cast<char>(word >> 16),
                           static_cast<char>(word >> 24)};
    if (needsConv) {
        out.append(bytes[3]).append(bytes[2]).append(bytes[1]).append(bytes[0]);
    } else {
        out.append(bytes, 4);
    }
}

// A number computed from a value that fits no 32-bit word is clamped instead of converted with undefined
// behaviour; real coordinates, accuracies and times are far inside the range.
uint32_t toWord(double value) {
    if (!(value > 0.0)) {
        return 0;
    }
    return value >= 4294967295.0 ? std::numeric_limits<uint32_t>::max() : static_cast<uint32_t>(value);
}

int twoDigits(const QString& stamp, qsizetype at) { return QStringView(stamp).mid(at, 2).toInt(); }

// The value in fixed notation with the fraction digits and "." as separator, whatever the process locale is:
// printf runs in the C locale on this thread for the call.
Bytes fixedText(double value, int fractionDigits, bool keepDot) {
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    struct ThreadLocale {
        locale_t previous;
        explicit ThreadLocale(locale_t locale) : previous(::uselocale(locale)) {}
        ~ThreadLocale() { ::uselocale(previous); }
    } inC(cLocale);
    const char* format = keepDot ? "%#.*f" : "%.*f";
    const int length = std::snprintf(nullptr, 0, format, fractionDigits, value);
    if (length <= 0) {
        return {};
    }
    Bytes text(length, Qt::Uninitialized);
    std::snprintf(text.data(), static_cast<size_t>(length) + 1, format, fractionDigits, value);
    return text;
}

}   // namespace

LocationCodecs::Bytes LocationCodecs::coordDataFrom(double degrees, bool needsConv) {
    const double d = std::trunc(degrees);
    const double minutesWithFraction = (degrees - d) * 60.0;
    const double m = std::trunc(minutesWithFraction);
    const double s = std::trunc((minutesWithFraction - m) * 60.0 * 1000.0);
    Bytes out;
    out.reserve(kCoordinateLength);
    appendWord(out, toWord(d), needsConv);
    appendWord(out, 1, needsConv);
    appendWord(out, toWord(m), needsConv);
    appendWord(out, 1, needsConv);
    appendWord(out, toWord(s), needsConv);
    appendWord(out, 1000, needsConv);
    return out;
}

std::optional<double> LocationCodecs::coordValueFromData(ByteView data, bool needsConv) {
    if (data.size() != kCoordinateLength) {
        return std::nullopt;
    }
    std::array<double, 3> parts{};
    for (qsizetype i = 0; i < 3; ++i) {
        const uint32_t denominator = wordAt(data, 2 * i + 1, needsConv);
        if (denominator == 0) {
            return std::nullopt;
        }
        parts[static_cast<size_t>(i)] = double(wordAt(data, 2 * i, needsConv)) / double(denominator);
    }
    return parts[0] + parts[1] / 60.0 + parts[2] / 3600.0;
}

LocationCodecs::Bytes LocationCodecs::accuracyDataFrom(double metres, bool needsConv) {
    const uint32_t denominator = metres == 0.0 ? 1 : 100;
    Bytes out;
    out.reserve(kAccuracyLength);
    appendWord(out, toWord(std::round(metres * denominator)), needsConv);   // std::round: half away from zero
    appendWord(out, denominator, needsConv);
    return out;
}

LocationCodecs::Bytes LocationCodecs::altitudeDataFrom(double elevation, bool needsConv) {
    constexpr uint32_t kDenominator = 100;
    Bytes out;
    out.reserve(kAccuracyLength);
    appendWord(out, toWord(std::round(std::fabs(elevation) * kDenominator)), needsConv);
    appendWord(out, kDenominator, needsConv);
    return out;
}

LocationCodecs::Bytes LocationCodecs::altitudeRefDataFrom(double elevation) {
    return Bytes(1, elevation < 0.0 ? '\1' : '\0');
}

double LocationCodecs::accuracyValueFromData(ByteView data, bool needsConv) {
    if (data.size() != kAccuracyLength) {
        return 0.0;
    }
    const uint32_t denominator = wordAt(data, 1, needsConv);
    return denominator == 0 ? 0.0 : double(wordAt(data, 0, needsConv)) / double(denominator);
}

std::optional<std::array<double, 3>> LocationCodecs::gpsTimeValuesFromData(ByteView data, bool needsConv) {
    if (data.size() < kGpsTimeLength) {
        return std::nullopt;
    }
    std::array<double, 3> values{};
    for (qsizetype i = 0; i < 3; ++i) {
        const uint32_t denominator = wordAt(data, 2 * i + 1, needsConv);
        values[static_cast<size_t>(i)] = double(wordAt(data, 2 * i, needsConv)) / double(std::max(denominator, 1u));
    }
    return values;
}

LocationCodecs::Bytes LocationCodecs::gpsTimeDataFromTimeStamp(const QString& stamp, bool needsConv) {
    if (stamp.size() < 19) {
        return {};
    }
    Bytes out;
    out.reserve(kGpsTimeLength);
    for (const qsizetype at : {11, 14, 17}) {
        appendWord(out, static_cast<uint32_t>(std::max(twoDigits(stamp, at), 0)), needsConv);
        appendWord(out, 1, needsConv);
    }
    return out;
}

LocationCodecs::ISO6709Measure LocationCodecs::measureData(ByteView data) {
    ISO6709Measure measure;
    const qsizetype length = data.size();
    for (qsizetype i = 1; i < length; ++i) {
        const char c = data[i];
        if (c == '.') {
            measure.latitudeDot = i;
        } else if (c == '+' || c == '-') {
            measure.longitudeStart = i;
            break;
        }
    }
    measure.longitudeEnd = length;
    for (qsizetype i = measure.longitudeStart + 1; i < length; ++i) {
        const char c = data[i];
        if (c == '.') {
            measure.longitudeDot = i;
        } else if (c == '+' || c == '-' || c == '/') {
            measure.longitudeEnd = i;
            break;
        }
    }
    return measure;
}

std::optional<LocationCodecs::ISO6709Digits> LocationCodecs::digitsOfData(ByteView data) {
    const ISO6709Measure m = measureData(data);
    const auto isSign = [&data](qsizetype at) { return at < data.size() && (data[at] == '+' || data[at] == '-'); };
    // sign, at least one digit, "." (P1); sign at L after it; at least one digit, "." (P2); E after it
    if (!isSign(0) || !isSign(m.longitudeStart) || m.latitudeDot < 2 || m.longitudeStart <= m.latitudeDot ||
        m.longitudeDot < m.longitudeStart + 2 || m.longitudeEnd <= m.longitudeDot) {
        return std::nullopt;
    }
    return ISO6709Digits{m.latitudeDot - 1, m.longitudeDot - m.longitudeStart - 1, m.longitudeStart - m.latitudeDot - 1,
                         m.longitudeEnd - m.longitudeDot - 1};
}

LocationCodecs::Bytes LocationCodecs::iso6709DataFrom(double latitude, double longitude, const ISO6709Digits& digits) {
    Bytes out;
    for (const auto& [value, integerDigits, fractionDigits] :
         {std::tuple{latitude, digits.int1, digits.frac1}, std::tuple{longitude, digits.int2, digits.frac2}}) {
        if (!std::isfinite(value) || integerDigits < 1 || fractionDigits < 0 || integerDigits > kMaxMovieTextLength ||
            fractionDigits > kMaxMovieTextLength) {
            return {};
        }
        // printf rounds the exact binary value to nearest, ties to even; "#" keeps the dot without fraction digits.
        const Bytes number = fixedText(std::fabs(value), static_cast<int>(fractionDigits), true);
        const qsizetype dot = number.indexOf('.');
        if (dot < 0 || dot > integerDigits) {
            return {};
        }
        out.append(value < 0.0 ? '-' : '+');
        out.append(Bytes(integerDigits - dot, '0'));
        out.append(number);
    }
    return out;
}

LocationCodecs::Bytes LocationCodecs::accuracyTextDataFrom(double metres, qsizetype length) {
    if (!std::isfinite(metres) || metres < 0.0 || length < 3 || length > kMaxMovieTextLength) {
        return {};
    }
    const Bytes number = fixedText(metres, static_cast<int>(length), false);
    const qsizetype dot = number.indexOf('.');
    if (dot < 1 || dot > length - 2) {
        return {};
    }
    return number.left(length);
}

double LocationCodecs::doubleValueOfText(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) {
        ++i;
    }
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        ++i;
    }
    const auto isDigit = [&text](qsizetype at) { return at < text.size() && text[at] >= u'0' && text[at] <= u'9'; };
    bool anyDigit = false;
    while (isDigit(i)) {
        ++i;
        anyDigit = true;
    }
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (isDigit(i)) {
            ++i;
            anyDigit = true;
        }
    }
    if (!anyDigit) {
        return 0.0;
    }
    bool ok = false;
    const double value = text.mid(start, i - start).toString().toDouble(&ok);
    return ok ? value : 0.0;
}

std::optional<double> LocationCodecs::xmpCoordinateFrom(QStringView text, QStringView ref) {
    const QList<QStringView> parts = text.split(u',');
    double value = 0.0;
    QStringView hemisphere;
    if (parts.size() == 3) {
        const QStringView seconds = parts[2];
        if (seconds.isEmpty()) {
            return std::nullopt;   // no hemisphere letter to read
        }
        hemisphere = seconds.right(1);
        value = doubleValueOfText(parts[0]) + doubleValueOfText(parts[1]) / 60.0 +
                doubleValueOfText(seconds.chopped(1)) / 3600.0;
    } else if (parts.size() == 2) {
        const QStringView minutes = parts[1];
        if (minutes.split(u'.').size() != 2) {
            return std::nullopt;
        }
        hemisphere = minutes.right(1);
        value = doubleValueOfText(parts[0]) + doubleValueOfText(minutes.chopped(1)) / 60.0;
    } else if (parts.size() == 1 && !ref.isEmpty()) {
        hemisphere = ref;
        value = doubleValueOfText(parts[0]);
    } else {
        return std::nullopt;
    }
    return hemisphere == u"S" || hemisphere == u"W" ? -value : value;
}
