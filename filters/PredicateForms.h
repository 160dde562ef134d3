#pragma once

#include "filters/Predicate.h"
#include "platform/TimeZone.h"

#include <optional>
#include <utility>

// The forms a filter predicate goes through, each a transformation of the predicate's tree (never of its text, so
// no value the user typed can be mistaken for an operator):
// - the editor form: what the filter editor shows and what templates and states keep;
// - the evaluation form: the rows' plain per-item keys and date ranges computed once;
// - the final form: text tests that ignore case only, and empty text tests that ask for any value.
class PredicateForms {
public:
    // The calendar unit of a date row's operator: equal to an hour, not equal to a day, matches a week, less than or
    // equal to a month, greater than or equal to a year.
    enum class DateUnit : uint8_t { Hour, Day, Week, Month, Year };

    // AND of `spName CONTAINS[cd] ""`: the editor with one untouched row.
    [[nodiscard]] static Predicate emptyPredicate();
    // The editor's value: one without subpredicates becomes the empty predicate.
    [[nodiscard]] static Predicate editorValue(const Predicate& predicate);
    // A test of filter_rating anywhere in the predicate.
    [[nodiscard]] static bool doesIncludeRating(const Predicate& predicate);

    // The unit of the date row's operator; none for less than and greater than, which compare plainly.
    [[nodiscard]] static std::optional<DateUnit> dateUnitOf(PredicateOperator op);
    // The half-open range [start, end) of the unit that holds the date, in that zone (the zone the date picker
    // shows), weeks starting on the locale's first weekday.
    [[nodiscard]] static std::pair<platform::Date, platform::Date> unitRange(platform::Date date, DateUnit unit,
                                                                             const platform::TimeZone& zone,
                                                                             const char* locale = nullptr);

    // The editor form's evaluation form: spName → spDisplayName, pivMakeModel → filter_pivMakeModel, the state row
    // "filter_miscState OP v" → "filter_miscState_v ==[cd] 1" (equal to) or "!=[cd] 1", a date row with a unit
    // → (filter_dateTimeModified >= start) AND (filter_dateTimeModified < end); everything else unchanged.
    [[nodiscard]] static Predicate evaluationForm(const Predicate& editor, const platform::TimeZone& zone,
                                                  const char* locale = nullptr);
    // The final form of an evaluation form: CONTAINS, BEGINSWITH, ENDSWITH and == with [cd] and the empty text
    // become `!=[cd] ""` (any non-empty value; an item without a value fails); CONTAINS, BEGINSWITH and ENDSWITH
    // with [cd] become [c].
    [[nodiscard]] static Predicate finalForm(const Predicate& evaluation);

    // The separate rating filter's test: `filter_rating == 1` for keepers only (option not 0), else
    // `filter_rating != -1`.
    [[nodiscard]] static Predicate ratingFilter(int64_t option);
    // The predicate with the rating filter in front while it applies: the filter alone for none, else AND of both.
    [[nodiscard]] static std::optional<Predicate> combinedWithRatingFilter(std::optional<Predicate> predicate,
                                                                           bool ratingFilterApplies, int64_t option);

    // A row whose key or operator the user changed keeps the value typed before, when the new row takes a value of
    // that kind: `changed` with `previous`'s value. `changed` itself otherwise.
    [[nodiscard]] static Predicate keepingValue(const Predicate& previous, const Predicate& changed);
};
