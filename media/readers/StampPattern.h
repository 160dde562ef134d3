#pragma once

#include "platform/CivilTime.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A fixed-width date-time stamp form written as a Unicode date pattern ("yyyy:MM:dd' 'HH:mm:ss"),
// formatted and parsed strictly by our own code: every field has its exact width and range, the whole
// text must match, and only a seconds field at the very end may have one digit (a stamp cut short).
// The zone arithmetic is the caller's; this class only moves fields and the written offset.
//
// Pattern letters: yyyy, MM, dd, HH, mm, ss, EEE (English weekday), MMM (English month), and the offsets
// xxx (+hh:mm), XXX (+hh:mm, or Z for zero) and ZZZ (+hhmm). Quoted text and other characters are literal.
class StampPattern {
public:
    struct Fields {
        platform::CivilDateTime local;
        std::optional<int> offsetSeconds;   // set when the pattern writes an offset
    };

    explicit StampPattern(std::string_view pattern);

    [[nodiscard]] std::optional<Fields> parse(std::string_view text) const;
    // The weekday is computed from the fields; offsetSeconds is used by the offset letters (0 when unset).
    [[nodiscard]] std::string format(const platform::CivilDateTime& local, int offsetSeconds) const;
    [[nodiscard]] bool hasOffset() const { return m_hasOffset; }

private:
    enum class Token : uint8_t {
        Literal,
        Year,
        Month,
        Day,
        Hour,
        Minute,
        Second,
        WeekdayName,
        MonthName,
        OffsetColon,
        OffsetColonOrZ,
        OffsetCompact
    };
    struct Piece {
        Token token;
        char literal;
    };
    std::vector<Piece> m_pieces;
    bool m_hasOffset = false;
};
