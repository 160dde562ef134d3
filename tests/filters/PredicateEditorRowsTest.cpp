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
        // Compound rows inside the editor's compound, to any depth; one that holds what no row shows is not shown.
        {"(spName CONTAINS[cd] \"a\") AND ((filter_rating ==[cd] 1) OR (filter_rating ==[cd] 0))", true, true},
        {"(spName CONTAINS[cd] \"a\") OR (NOT ((filter_mediaType ==[cd] 1) OR ((filter_miscState ==[cd] 1) AND "
         "(pivMakeModel BEGINSWITH[cd] \"Nikon\"))))",
         false, true},
        {"(spName CONTAINS[cd] \"a\") AND ((filter_rating ==[cd] 1) OR (filter_rating ==[cd] 0))", false, false},
        {"(spName CONTAINS[cd] \"a\") AND (NOT ((spName CONTAINS[cd] \"b\") AND (spName CONTAINS[cd] \"c\")))", false,
         false},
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

// Rows are reached by paths of indexes; removing the last row of a compound row removes the compound row, while the
// editor's own last row stays.
TEST(PredicateEditorRowsTest, CompoundRowsAreReachedAndEmptiedByPath) {
    const platform::Date today = platform::Date::fromSecondsSince1970(1.7e9);
    const Rows::RowTemplate fileName = Rows::templates(false).front();
    Rows::Rows editor{Rows::Match::All, {Rows::newRow(fileName, today), Rows::newCompoundRow(fileName, today)}};
    Rows::Rows* inner = Rows::groupAt(editor, {1});
    ASSERT_NE(inner, nullptr);
    inner->match = Rows::Match::Any;
    inner->rows.push_back(Rows::newCompoundRow(fileName, today));
    EXPECT_EQ(Rows::predicateOf(editor).format(),
              QStringLiteral("(spName CONTAINS[cd] \"\") AND ((spName CONTAINS[cd] \"\") OR (spName CONTAINS[cd] "
                             "\"\"))"));
    EXPECT_EQ(Rows::rowAt(editor, {1, 1, 0}), &Rows::groupAt(editor, {1, 1})->rows.front());
    EXPECT_EQ(Rows::groupAt(editor, {0}), nullptr);   // a comparison holds no rows
    EXPECT_EQ(Rows::rowAt(editor, {1, 5}), nullptr);

    ASSERT_TRUE(Rows::removeRow(editor, {1, 1, 0}));   // the innermost compound row goes with its only row
    EXPECT_EQ(Rows::groupAt(editor, {1})->rows.size(), 1u);
    ASSERT_TRUE(Rows::removeRow(editor, {1, 0}));
    EXPECT_EQ(editor.rows.size(), 1u);
    EXPECT_FALSE(Rows::removeRow(editor, {0}));
    EXPECT_EQ(editor.rows.size(), 1u);
}

TEST(PredicateEditorRowsTest, ChangedRowsKeepTheirValueWhenItFits) {
    const platform::Date today = platform::Date::fromSecondsSince1970(1.7e9);
    const Rows::Row typed{
        PredicateKey::SpName, PredicateOperator::Contains, PredicateValue::ofText(QStringLiteral("a[cd] b")), {}};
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
