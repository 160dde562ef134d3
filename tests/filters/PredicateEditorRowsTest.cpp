// The filter editor's rows: the editor predicates they show, and the values a row keeps when its key or operator
// changes.

#include "filters/PredicateEditorRows.h"
#include "filters/PredicateForms.h"

#include <gtest/gtest.h>

namespace {

using Rows = PredicateEditorRows;

TEST(PredicateEditorRowsTest, EditorPredicatesRoundTripThroughRows) {
    struct Case {
        const char* format;
        bool combined;
        bool shown;
    };
    const Case cases[] = {
        {"spName CONTAINS[cd] \"\"", false, true},
        {"(spName BEGINSWITH[cd] \"IMG\") AND (filter_miscState ==[cd] 6)", false, true},
        {"(pivMakeModel CONTAINS[cd] \"Canon\") OR (spSingleRealFolder.sfFolder ENDSWITH[cd] \"2024\")", false, true},
        {"NOT ((filter_mediaType ==[cd] 1) OR (filter_dataSource !=[cd] 8))", false, true},
        {"filter_dateTimeModified MATCHES[cd] CAST(736252200.000000, \"NSDate\")", false, true},
        {"filter_rating ==[cd] 1", true, true},
        {"filter_rating ==[cd] 1", false, false},   // no rating row while it is separate
        {"filter_mediaType ==[cd] 9", false, false},   // no such media type
        {"filter_mediaType <[cd] 1", false, false},   // no such operator on the row
        {"filter_miscState_1 ==[cd] 1", false, false},   // the evaluation form is no row
        {"(spName CONTAINS[cd] \"a\") AND ((filter_rating == 1) OR (filter_rating == 0))", true, false},
    };
    for (const Case& c : cases) {
        std::optional<Predicate> p = Predicate::parse(QString::fromUtf8(c.format));
        ASSERT_TRUE(p) << c.format;
        if (!p->isCompound()) {
            p = Predicate::andOf({*p});
        }
        const std::optional<Rows::Rows> rows = Rows::rowsOf(*p, c.combined);
        ASSERT_EQ(rows.has_value(), c.shown) << c.format;
        if (rows) {
            EXPECT_EQ(Rows::predicateOf(*rows), *p) << c.format;
        }
    }
    // The editor's empty predicate is one untouched file-name row.
    const auto empty = Rows::rowsOf(PredicateForms::emptyPredicate(), false);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->rows, (std::vector<Rows::Row>{Rows::newRow(Rows::templates(false).front(), platform::Date())}));
}

TEST(PredicateEditorRowsTest, ChangedRowsKeepTheirValueWhenItFits) {
    const platform::Date today = platform::Date::fromSecondsSince1970(1.7e9);
    const Rows::Row typed{PredicateKey::SpName, PredicateOperator::Contains,
                          PredicateValue::ofText(QStringLiteral("a[cd] b"))};
    // Another operator, another text key: the text stays.
    EXPECT_EQ(Rows::changedRow(typed, PredicateKey::SpName, PredicateOperator::BeginsWith, false, today).value,
              typed.value);
    EXPECT_EQ(Rows::changedRow(typed, PredicateKey::PivMakeModel, PredicateOperator::EndsWith, false, today).value,
              typed.value);
    // A row of constants starts at its first value; a date row at today; an operator it lacks becomes its first.
    const Rows::Row media =
        Rows::changedRow(typed, PredicateKey::FilterMediaType, PredicateOperator::Contains, false, today);
    EXPECT_EQ(media.value, PredicateValue::ofNumber(0));
    EXPECT_EQ(media.op, PredicateOperator::Equal);
    EXPECT_EQ(
        Rows::changedRow(typed, PredicateKey::FilterDateTimeModified, PredicateOperator::Less, false, today).value,
        PredicateValue::ofDate(today));
}

}   // namespace
