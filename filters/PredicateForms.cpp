#include "filters/PredicateForms.h"

#include <unicode/basictz.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>

#include <cmath>
#include <memory>

namespace {

using Op = PredicateOperator;

Predicate mapped(const Predicate& predicate, const std::function<Predicate(const Predicate&)>& comparison) {
    if (!predicate.isCompound()) {
        return predicate.type() == Predicate::Type::Comparison ? comparison(predicate) : predicate;
    }
    std::vector<Predicate> parts;
    parts.reserve(predicate.subpredicates().size());
    for (const Predicate& sub : predicate.subpredicates()) {
        parts.push_back(mapped(sub, comparison));
    }
    return Predicate::compound(predicate.type(), std::move(parts));
}

Predicate withKey(const Predicate& c, PredicateKey key) {
    return Predicate::comparison(key, c.op(), c.value(), c.isCaseInsensitive(), c.isDiacriticInsensitive());
}

std::unique_ptr<icu::Calendar> calendarFor(const platform::TimeZone& zone, const char* locale) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale where = locale ? icu::Locale(locale) : icu::Locale::getDefault();
    auto calendar = std::make_unique<icu::GregorianCalendar>(zone.icuZone().clone(), where, status);
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        calendar = std::make_unique<icu::GregorianCalendar>(zone.icuZone().clone(), icu::Locale::getRoot(), status);
    }
    return calendar;
}

}   // namespace

Predicate PredicateForms::emptyPredicate() {
    return Predicate::andOf(
        {Predicate::comparison(PredicateKey::SpName, Op::Contains, PredicateValue::ofText(QString()), true, true)});
}

Predicate PredicateForms::editorValue(const Predicate& predicate) {
    if (predicate.isCompound() && predicate.subpredicates().empty()) {
        return emptyPredicate();
    }
    return predicate;
}

bool PredicateForms::doesIncludeRating(const Predicate& predicate) {
    if (predicate.isCompound()) {
        return std::any_of(predicate.subpredicates().begin(), predicate.subpredicates().end(),
                           [](const Predicate& sub) { return doesIncludeRating(sub); });
    }
    return predicate.type() == Predicate::Type::Comparison && predicate.key() == PredicateKey::FilterRating;
}

std::optional<PredicateForms::DateUnit> PredicateForms::dateUnitOf(PredicateOperator op) {
    switch (op) {
    case Op::Equal:
        return DateUnit::Hour;
    case Op::NotEqual:
        return DateUnit::Day;
    case Op::Matches:
        return DateUnit::Week;
    case Op::LessOrEqual:
        return DateUnit::Month;
    case Op::GreaterOrEqual:
        return DateUnit::Year;
    default:
        return std::nullopt;
    }
}

std::pair<platform::Date, platform::Date> PredicateForms::unitRange(platform::Date date, DateUnit unit,
                                                                    const platform::TimeZone& zone,
                                                                    const char* locale) {
    const std::unique_ptr<icu::Calendar> calendar = calendarFor(zone, locale);
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(std::floor(date.secondsSince1970()) * 1000.0, status);
    calendar->set(UCAL_MILLISECOND, 0);
    calendar->set(UCAL_SECOND, 0);
    calendar->set(UCAL_MINUTE, 0);
    UCalendarDateFields step = UCAL_HOUR_OF_DAY;
    int32_t length = 1;
    if (unit != DateUnit::Hour) {
        calendar->set(UCAL_HOUR_OF_DAY, 0);
        step = UCAL_DATE;
    }
    if (unit == DateUnit::Week) {
        const int32_t weekday = calendar->get(UCAL_DAY_OF_WEEK, status);
        const int32_t back = (weekday - static_cast<int32_t>(calendar->getFirstDayOfWeek(status)) + 7) % 7;
        calendar->add(UCAL_DATE, -back, status);
        length = 7;
    } else if (unit == DateUnit::Month) {
        calendar->set(UCAL_DATE, 1);
        step = UCAL_MONTH;
    } else if (unit == DateUnit::Year) {
        calendar->set(UCAL_MONTH, UCAL_JANUARY);
        calendar->set(UCAL_DATE, 1);
        step = UCAL_YEAR;
    }
    const double start = calendar->getTime(status);
    calendar->add(step, length, status);
    const double end = calendar->getTime(status);
    if (U_FAILURE(status)) {
        return {date, date};   // a range of nothing: no item matches
    }
    return {platform::Date::fromSecondsSince1970(start / 1000.0), platform::Date::fromSecondsSince1970(end / 1000.0)};
}

Predicate PredicateForms::evaluationForm(const Predicate& editor, const platform::TimeZone& zone, const char* locale) {
    return mapped(editor, [&zone, locale](const Predicate& c) {
        switch (c.key()) {
        case PredicateKey::SpName:
            return withKey(c, PredicateKey::SpDisplayName);
        case PredicateKey::PivMakeModel:
            return withKey(c, PredicateKey::FilterPivMakeModel);
        case PredicateKey::FilterMiscState: {
            const double v = c.value().number;
            if (c.value().kind != PredicateValue::Kind::Number || v < 0 || v > 7 || std::trunc(v) != v) {
                return c;   // no state of that number: the row is left as it is and tests nothing
            }
            const auto key = static_cast<PredicateKey>(static_cast<int>(PredicateKey::FilterMiscState0) + int(v));
            return Predicate::comparison(key, c.op() == Op::Equal ? Op::Equal : Op::NotEqual,
                                         PredicateValue::ofNumber(1), true, true);
        }
        case PredicateKey::FilterDateTimeModified: {
            const std::optional<DateUnit> unit = dateUnitOf(c.op());
            if (!unit || c.value().kind != PredicateValue::Kind::Date) {
                return c;
            }
            const auto [start, end] = unitRange(c.value().date(), *unit, zone, locale);
            return Predicate::andOf(
                {Predicate::comparison(PredicateKey::FilterDateTimeModified, Op::GreaterOrEqual,
                                       PredicateValue::ofDate(start)),
                 Predicate::comparison(PredicateKey::FilterDateTimeModified, Op::Less, PredicateValue::ofDate(end))});
        }
        default:
            return c;
        }
    });
}

Predicate PredicateForms::finalForm(const Predicate& evaluation) {
    return mapped(evaluation, [](const Predicate& c) {
        if (c.value().kind != PredicateValue::Kind::Text || !c.isCaseInsensitive() || !c.isDiacriticInsensitive()) {
            return c;
        }
        const bool textTest = c.op() == Op::Contains || c.op() == Op::BeginsWith || c.op() == Op::EndsWith;
        if (c.value().text.isEmpty() && (textTest || c.op() == Op::Equal)) {
            return Predicate::comparison(c.key(), Op::NotEqual, c.value(), true, true);
        }
        if (textTest) {
            return Predicate::comparison(c.key(), c.op(), c.value(), true, false);
        }
        return c;
    });
}

Predicate PredicateForms::ratingFilter(int64_t option) {
    return option != 0 ? Predicate::comparison(PredicateKey::FilterRating, Op::Equal, PredicateValue::ofNumber(1))
                       : Predicate::comparison(PredicateKey::FilterRating, Op::NotEqual, PredicateValue::ofNumber(-1));
}

std::optional<Predicate> PredicateForms::combinedWithRatingFilter(std::optional<Predicate> predicate,
                                                                  bool ratingFilterApplies, int64_t option) {
    if (!ratingFilterApplies) {
        return predicate;
    }
    if (!predicate) {
        return ratingFilter(option);
    }
    return Predicate::andOf({ratingFilter(option), std::move(*predicate)});
}

Predicate PredicateForms::keepingValue(const Predicate& previous, const Predicate& changed) {
    if (previous.type() != Predicate::Type::Comparison || changed.type() != Predicate::Type::Comparison ||
        (previous.key() == changed.key() && previous.op() == changed.op()) ||
        !Predicate::admits(changed.key(), changed.op(), previous.value())) {
        return changed;
    }
    return Predicate::comparison(changed.key(), changed.op(), previous.value(), changed.isCaseInsensitive(),
                                 changed.isDiacriticInsensitive());
}
