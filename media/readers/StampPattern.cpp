#include "media/readers/StampPattern.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <stdexcept>

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 7> kWeekdayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads exactly `width` digits at `at`.
std::optional<int> digits(std::string_view text, size_t at, size_t width) {
    if (at > text.size() || width > text.size() - at) {
        return std::nullopt;
    }
    int value = 0;
    for (size_t i = 0; i < width; ++i) {
        if (!isDigit(text[at + i])) {
            return std::nullopt;
        }
        value = value * 10 + (text[at + i] - '0');
    }
    return value;
}

void appendNumber(std::string& out, int64_t value, int width) {
    char digitsText[24];
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const auto written = std::to_chars(digitsText, digitsText + sizeof digitsText, magnitude);
    const auto length = static_cast<size_t>(written.ptr - digitsText);
    if (value < 0) {
        out += '-';
    }
    if (static_cast<int>(length) < width) {
        out.append(width - length, '0');
    }
    out.append(digitsText, length);
}

// "+hh:mm" / "+hhmm" at `at`; answers the offset in seconds and advances `at`.
std::optional<int> readOffset(std::string_view text, size_t& at, bool colon) {
    if (at >= text.size() || (text[at] != '+' && text[at] != '-')) {
        return std::nullopt;
    }
    const int sign = text[at] == '-' ? -1 : 1;
    const auto hours = digits(text, at + 1, 2);
    const size_t minutesAt = at + 3 + (colon ? 1 : 0);
    if (!hours || (colon && (at + 3 >= text.size() || text[at + 3] != ':'))) {
        return std::nullopt;
    }
    const auto minutes = digits(text, minutesAt, 2);
    if (!minutes || *hours > 23 || *minutes > 59) {
        return std::nullopt;
    }
    at = minutesAt + 2;
    return sign * (*hours * 3600 + *minutes * 60);
}

void writeOffset(std::string& out, int seconds, bool colon) {
    const int minutes = std::abs(seconds) / 60;
    out += seconds < 0 ? '-' : '+';
    appendNumber(out, minutes / 60, 2);
    if (colon) {
        out += ':';
    }
    appendNumber(out, minutes % 60, 2);
}

}   // namespace

StampPattern::StampPattern(std::string_view pattern) {
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'') {
            const size_t end = pattern.find('\'', i + 1);
            for (size_t j = i + 1; j < std::min(end, pattern.size()); ++j) {
                m_pieces.push_back({Token::Literal, pattern[j]});
            }
            i = end == std::string_view::npos ? pattern.size() : end + 1;
            continue;
        }
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) {
            ++run;
        }
        const auto add = [&](Token t) { m_pieces.push_back({t, 0}); };
        switch (c) {
        case 'y':
            add(Token::Year);
            break;
        case 'M':
            add(run >= 3 ? Token::MonthName : Token::Month);
            break;
        case 'd':
            add(Token::Day);
            break;
        case 'H':
            add(Token::Hour);
            break;
        case 'm':
            add(Token::Minute);
            break;
        case 's':
            add(Token::Second);
            break;
        case 'E':
            add(Token::WeekdayName);
            break;
        case 'x':
            add(Token::OffsetColon);
            m_hasOffset = true;
            break;
        case 'X':
            add(Token::OffsetColonOrZ);
            m_hasOffset = true;
            break;
        case 'Z':
            add(Token::OffsetCompact);
            m_hasOffset = true;
            break;
        default:
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
                throw std::invalid_argument("unsupported stamp pattern letter");
            }
            for (size_t j = 0; j < run; ++j) {
                m_pieces.push_back({Token::Literal, c});
            }
        }
        i += run;
    }
}

std::optional<StampPattern::Fields> StampPattern::parse(std::string_view text) const {
    Fields f;
    platform::CivilDateTime& c = f.local;
    size_t at = 0;
    for (size_t p = 0; p < m_pieces.size(); ++p) {
        const Piece& piece = m_pieces[p];
        std::optional<int> v;
        switch (piece.token) {
        case Token::Literal:
            if (at >= text.size() || text[at] != piece.literal) {
                return std::nullopt;
            }
            ++at;
            continue;
        case Token::Year:
            v = digits(text, at, 4);
            if (v) {
                c.year = *v;
                at += 4;
            }
            break;
        case Token::Month:
            v = digits(text, at, 2);
            if (v) {
                c.month = *v;
                at += 2;
            }
            break;
        case Token::Day:
            v = digits(text, at, 2);
            if (v) {
                c.day = *v;
                at += 2;
            }
            break;
        case Token::Hour:
            v = digits(text, at, 2);
            if (v) {
                c.hour = *v;
                at += 2;
            }
            break;
        case Token::Minute:
            v = digits(text, at, 2);
            if (v) {
                c.minute = *v;
                at += 2;
            }
            break;
        case Token::Second:
            v = digits(text, at, 2);
            if (v) {
                at += 2;
            } else if (p + 1 == m_pieces.size() && at + 1 == text.size()) {
                v = digits(text, at, 1);   // a stamp whose last seconds digit was cut off
                at += 1;
            }
            if (v) {
                c.second = *v;
            }
            break;
        case Token::WeekdayName:
        case Token::MonthName: {
            if (at > text.size() || text.size() - at < 3) {
                return std::nullopt;
            }
            const std::string_view name = text.substr(at, 3);
            if (piece.token == Token::MonthName) {
                for (size_t m = 0; m < kMonthNames.size(); ++m) {
                    if (kMonthNames[m] == name) {
                        v = static_cast<int>(m) + 1;
                        c.month = *v;
                    }
                }
            } else {
                for (const auto day : kWeekdayNames) {
                    if (day == name) {
                        v = 0;
                    }
                }
            }
            at += 3;
            break;
        }
        case Token::OffsetColonOrZ:
            if (at < text.size() && text[at] == 'Z') {
                v = 0;
                ++at;
                f.offsetSeconds = 0;
                break;
            }
            [[fallthrough]];
        case Token::OffsetColon:
        case Token::OffsetCompact:
            v = readOffset(text, at, piece.token != Token::OffsetCompact);
            f.offsetSeconds = v;
            break;
        }
        if (!v) {
            return std::nullopt;
        }
    }
    if (at != text.size() || c.year < 1 || !platform::civil::isValid(c)) {
        return std::nullopt;
    }
    return f;
}

std::string StampPattern::format(const platform::CivilDateTime& c, int offsetSeconds) const {
    std::string out;
    out.reserve(m_pieces.size() + 8);
    for (const Piece& piece : m_pieces) {
        switch (piece.token) {
        case Token::Literal:
            out += piece.literal;
            break;
        case Token::Year:
            appendNumber(out, c.year, 4);
            break;
        case Token::Month:
            appendNumber(out, c.month, 2);
            break;
        case Token::Day:
            appendNumber(out, c.day, 2);
            break;
        case Token::Hour:
            appendNumber(out, c.hour, 2);
            break;
        case Token::Minute:
            appendNumber(out, c.minute, 2);
            break;
        case Token::Second:
            appendNumber(out, c.second, 2);
            break;
        case Token::MonthName:
            out += kMonthNames[c.month - 1];
            break;
        case Token::WeekdayName:
            out +=
                kWeekdayNames[platform::civil::weekdayFromDays(platform::civil::daysFromCivil(c.year, c.month, c.day))];
            break;
        case Token::OffsetColonOrZ:
            if (offsetSeconds == 0) {
                out += 'Z';
                break;
            }
            writeOffset(out, offsetSeconds, true);
            break;
        case Token::OffsetColon:
            writeOffset(out, offsetSeconds, true);
            break;
        case Token::OffsetCompact:
            writeOffset(out, offsetSeconds, false);
            break;
        }
    }
    return out;
}
