#include "datetime/DatePatternElements.h"

namespace datepattern {

namespace {
bool isPatternLetter(QChar c) {
    switch (c.unicode()) {
    case 'G':
    case 'H':
    case 'K':
    case 'M':
    case 'a':
    case 'd':
    case 'h':
    case 'k':
    case 'm':
    case 's':
    case 'y':
        return true;
    default:
        return false;
    }
}
}   // namespace

std::vector<DatePatternElement> elements(const QString& pattern) {
    std::vector<DatePatternElement> out;
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted || !isPatternLetter(c)) {
            continue;
        }
        if (!out.empty() && out.back().letter == c && out.back().start + out.back().length == i) {
            ++out.back().length;
        } else {
            out.push_back({c, i, 1});
        }
    }
    return out;
}

int unitForLetter(QChar letter) {
    switch (letter.unicode()) {
    case 'G':
        return kUnitEra;
    case 'y':
        return kUnitYear;
    case 'M':
        return kUnitMonth;
    case 'd':
        return kUnitDay;
    case 'H':
    case 'K':
    case 'h':
    case 'k':
        return kUnitHour;
    case 'm':
        return kUnitMinute;
    case 's':
        return kUnitSecond;
    case 'a':
        return kUnitAmPm;
    default:
        return kUnitNone;
    }
}

int indexOfElementWithUnit(const std::vector<DatePatternElement>& elements, int unit) {
    if (unit == kUnitNone) {
        return -1;
    }
    for (size_t i = 0; i < elements.size(); ++i) {
        if (unitForLetter(elements[i].letter) == unit) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}   // namespace datepattern
