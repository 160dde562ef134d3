// The filters' predicate engine: reading and printing the format, evaluation over item values, and the forms a
// predicate goes through between the editor and the shown source.

#include "filters/Predicate.h"
#include "filters/PredicateForms.h"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <QtCore/QHash>

#include <map>

namespace {

// Item values by key; a key that is absent has no value (nil).
class TableSubject : public PredicateSubject {
public:
    TableSubject(std::initializer_list<std::pair<PredicateKey, PredicateValue>> values) {
        for (const auto& [key, value] : values) {
            m_values.insert(static_cast<int>(key), value);
        }
    }
    [[nodiscard]] PredicateValue value(PredicateKey key) const override {
        return m_values.value(static_cast<int>(key), PredicateValue::nil());
    }
    // A table of values, no media item: it is in no set.
    [[nodiscard]] const MySinglePic* item() const override { return nullptr; }

private:
    QHash<int, PredicateValue> m_values;
};

using K = PredicateKey;
PredicateValue text(const char* t) { return PredicateValue::ofText(QString::fromUtf8(t)); }
PredicateValue num(double n) { return PredicateValue::ofNumber(n); }

Predicate predicateOf(const char* format) {
    const std::optional<Predicate> p = Predicate::parse(QString::fromUtf8(format));
    EXPECT_TRUE(p) << format;
    return p.value_or(PredicateForms::emptyPredicate());
}

TEST(PredicateTest, EvaluatesOperatorsOptionsNilAndNesting) {
    const TableSubject item{
        {K::SpDisplayName, text("Café_0012.JPG")},
        {K::FilterRating, num(1)},
        {K::FilterMiscState1, num(0)},
        {K::FilterDateTimeModified, PredicateValue::ofDate(platform::Date::fromSecondsSince1970(1e9))}};
    struct Case {
        const char* format;
        bool expected;
    };
    const Case cases[] = {
        {"spDisplayName CONTAINS \"0012\"", true},
        {"spDisplayName CONTAINS \"cafe\"", false},
        {"spDisplayName CONTAINS[c] \"CAFÉ\"", true},
        {"spDisplayName CONTAINS[c] \"cafe\"", false},   // case only: é is not e
        {"spDisplayName CONTAINS[cd] \"CAFE\"", true},
        {"spDisplayName BEGINSWITH[c] \"café\"", true},
        {"spDisplayName ENDSWITH \".jpg\"", false},
        {"spDisplayName ENDSWITH[c] \".jpg\"", true},
        {"spDisplayName ==[cd] \"cafe_0012.jpg\"", true},
        {"spDisplayName != \"x\"", true},
        {"filter_rating == 1", true},
        {"filter_rating !=[cd] -1", true},   // options on numbers are ignored
        {"filter_rating > 0 AND filter_rating < 2", true},
        {"filter_rating >= 2 OR filter_miscState_1 == 0", true},
        {"NOT filter_rating == 1", false},
        {"!(filter_rating == 1 AND filter_miscState_1 == 1)", true},
        {"filter_dateTimeModified >= CAST(21692800, \"NSDate\")", true},   // the item's own instant
        {"filter_dateTimeModified < CAST(21692800, \"NSDate\")", false},
        // Nil (no value for the key) fails every test but the tests of nil themselves.
        {"filter_pivMakeModel != \"\"", false},
        {"filter_pivMakeModel CONTAINS[c] \"\"", false},
        {"NOT (filter_pivMakeModel == \"Canon\")", true},
        {"filter_pivMakeModel == nil", true},
        {"filter_pivMakeModel != nil", false},
        {"spDisplayName != nil", true},
        // The editor's state row is never evaluated.
        {"filter_miscState == 1", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(predicateOf(c.format).evaluate(item), c.expected) << c.format;
    }
}

TEST(PredicateTest, FoldedValuesCompareAsTheTextsWithTheirOptions) {
    // The value is folded once when the comparison is made; each item's text as it is compared. Ordering tests see
    // the folded texts too.
    struct Case {
        const char* itemText;
        const char* format;
        bool expected;
    };
    const Case cases[] = {
        {"Ärger", "spDisplayName ==[cd] \"arger\"", true},
        {"Ärger", "spDisplayName ==[c] \"äRGER\"", true},
        {"Ärger", "spDisplayName ==[d] \"arger\"", false},   // diacritics only: Ä is not a
        {"Ärger", "spDisplayName ==[d] \"Arger\"", true},
        {"Straße", "spDisplayName CONTAINS[c] \"SS\"", false},   // simple folding: ß stays ß
        {"Ǆemal", "spDisplayName BEGINSWITH[c] \"ǆ\"", true},
        {"zebra", "spDisplayName >[cd] \"ÄPFEL\"", true},
        {"zebra", "spDisplayName >[c] \"ÄPFEL\"", false},   // ä comes after z
        {"apfel", "spDisplayName <[cd] \"ÄPFELN\"", true},
        {"apfel", "spDisplayName <=[cd] \"ÄPFEL\"", true},
        {"x\u0301\u0302y", "spDisplayName ==[d] \"xy\"", true},
        {"Köln", "spDisplayName ENDSWITH[cd] \"OLN\"", true},
        // ASCII texts, matched without a folded copy: as their folded form would be.
        {"KELVIN.JPG", "spDisplayName ==[c] \"\u212Aelvin.jpg\"", true},   // the Kelvin sign folds to k
        {"Sunset.jpg", "spDisplayName BEGINSWITH[c] \"\u017Fun\"", true},   // the long s folds to s
        {"IMG_0001.JPG", "spDisplayName ENDSWITH[cd] \".jpg\"", true},
        {"IMG_0001.JPG", "spDisplayName BEGINSWITH[d] \"img\"", false},   // diacritics only: case counts
        {"IMG_0001.JPG", "spDisplayName CONTAINS[c] \"g_00\"", true},
        {"IMG_0001.JPG", "spDisplayName CONTAINS[c] \"g_01\"", false},
        {"IMG_0001.JPG", "spDisplayName ENDSWITH[c] \".jpeg\"", false},
        {"IMG", "spDisplayName CONTAINS[c] \"imgs\"", false},   // longer than the text
        {"IMG", "spDisplayName BEGINSWITH[c] \"\"", true},
        {"A[1]", "spDisplayName CONTAINS[c] \"{1}\"", false},   // only letters have a case: [ is not {
        {"A@B", "spDisplayName BEGINSWITH[c] \"a`\"", false},
        {"A^B", "spDisplayName ENDSWITH[c] \"~b\"", false},
        {"Cafe", "spDisplayName ==[d] \"Café\"", true},
        {"resume", "spDisplayName ==[c] \"RÉSUMÉ\"", false},
        {"Resume", "spDisplayName ==[cd] \"RÉSUMÉ\"", true},
        {"Resume", "spDisplayName !=[cd] \"RÉSUMÉ\"", false},
        {"abc", "spDisplayName <[c] \"ABD\"", true},
        {"abd", "spDisplayName <=[c] \"ABC\"", false},
    };
    for (const Case& c : cases) {
        const TableSubject item{{K::SpDisplayName, text(c.itemText)}};
        EXPECT_EQ(predicateOf(c.format).evaluate(item), c.expected) << c.itemText << " " << c.format;
    }
    // Made by the editor instead of read: the same.
    const Predicate made =
        Predicate::comparison(K::SpDisplayName, PredicateOperator::Contains, text("KÖL"), true, true);
    EXPECT_TRUE(made.evaluate(TableSubject{{K::SpDisplayName, text("koln")}}));
    EXPECT_EQ(made, predicateOf("spDisplayName CONTAINS[cd] \"KÖL\""));
}

// One evaluation reads each key of the item once and folds its text once for each option set: a raw comparison
// after a folded one of the same key still sees the text as it is, and a [cd] one after a [c] one both folds.
TEST(PredicateTest, AnItemsValueIsReadOnceAndFoldedOnceForEachOptionSet) {
    class CountingSubject : public PredicateSubject {
    public:
        [[nodiscard]] PredicateValue value(PredicateKey key) const override {
            ++reads[key];
            return key == K::SpName ? text("Ärger.JPG") : PredicateValue::ofNumber(2.0);
        }
        [[nodiscard]] const MySinglePic* item() const override { return nullptr; }
        mutable std::map<PredicateKey, int> reads;
    };
    struct Case {
        const char* format;
        bool expected;
    };
    const Case cases[] = {
        {"spName CONTAINS[c] \"jpg\" AND spName ENDSWITH \".JPG\" AND filter_rating == 2", true},
        {"spName CONTAINS[c] \"jpg\" AND spName ENDSWITH \".jpg\"", false},   // the raw text, not the folded one
        {"spName BEGINSWITH[c] \"ärger\" AND spName BEGINSWITH[cd] \"ARGER\" AND spName BEGINSWITH[d] \"Arger\"", true},
        {"spName BEGINSWITH[cd] \"arger\" AND spName BEGINSWITH[c] \"arger\"", false},   // [c] keeps the Ä
        {"NOT (spName ==[c] \"x\") AND (spName ENDSWITH[c] \"g\" OR spName CONTAINS[c] \"ger\")", true},
    };
    for (const Case& c : cases) {
        const CountingSubject item;
        EXPECT_EQ(predicateOf(c.format).evaluate(item), c.expected) << c.format;
        for (const auto& [key, reads] : item.reads) {
            EXPECT_EQ(reads, 1) << c.format << " key " << static_cast<int>(key);
        }
    }
}

TEST(PredicateTest, TextValuesAreCappedAtTheEditorsLimit) {
    const QString longest(Predicate::kMaxTextValueLength, QLatin1Char('a'));
    EXPECT_TRUE(Predicate::parse(QStringLiteral("spName CONTAINS[cd] \"%1\"").arg(longest)));
    EXPECT_FALSE(Predicate::parse(QStringLiteral("spName CONTAINS[cd] \"%1a\"").arg(longest)));
    // Escapes count as the characters they stand for.
    EXPECT_TRUE(Predicate::parse(QStringLiteral("spName == \"%1\"").arg(QStringLiteral("\\n").repeated(1000))));
    EXPECT_FALSE(Predicate::parse(QStringLiteral("spName == \"%1\"").arg(QStringLiteral("\\n").repeated(1001))));
}

TEST(PredicateTest, RefusesAnythingButKnownKeysOperatorsAndValues) {
    const char* refused[] = {
        "",
        "spPath == \"/etc/passwd\"",
        "FUNCTION(spPath, 'deleteFile') == 1",
        "SELF IN {1}",
        "spName == $VARIABLE",
        "spName == %@",
        "spName CONTAINS 3",   // a text test needs a text
        "filter_rating CONTAINS \"1\"",
        "filter_rating == \"1\"",
        "spName MATCHES \"(a+)+$\"",   // no patterns on texts
        "filter_rating < nil",
        "filter_rating == 1; ",
        "filter_rating == 1 OR TRUEPREDICATE",
        "filter_rating ==[x] 1",
        "filter_rating ==[] 1",
        "filter_rating ==[cc] 1",
        "filter_rating == 1e999",
        "filter_rating == 1.",
        "spName == \"unterminated",
        "spName == \"bad \\q escape\"",
        "(filter_rating == 1",
        "filter_rating == 1)",
        "filter_dateTimeModified > CAST(1, \"NSString\")",
        "filter_miscState_8 == 1",
    };
    for (const char* text : refused) {
        EXPECT_FALSE(Predicate::parse(QString::fromUtf8(text))) << text;
    }
    // Depth and length are bounded: deep nesting and huge texts are refused, not recursed into.
    EXPECT_FALSE(Predicate::parse(QString(10000, QLatin1Char('(')) + QStringLiteral("filter_rating == 1") +
                                  QString(10000, QLatin1Char(')'))));
    EXPECT_FALSE(Predicate::parse(QStringLiteral("NOT ").repeated(5000) + QStringLiteral("filter_rating == 1")));
    EXPECT_FALSE(Predicate::parse(QStringLiteral("spName == \"%1\"").arg(QString(Predicate::kMaxFormatLength, 'a'))));
}

TEST(PredicateTest, PrintsCanonicallyAndReadsItsOwnTextBack) {
    struct Case {
        const char* input;
        const char* printed;
    };
    const Case cases[] = {
        {"filter_rating !=[cd] -1", "filter_rating !=[cd] -1"},
        {"  spName   contains[dc]   'it''s'", nullptr},
        {"spName CONTAINS[DC] 'it\\'s \"q\" \\\\'", "spName CONTAINS[cd] \"it's \\\"q\\\" \\\\\""},
        {"filter_rating = 1 && filter_mediaType <> 2 || filter_dataSource => 3",
         "((filter_rating == 1) AND (filter_mediaType != 2)) OR (filter_dataSource >= 3)"},
        {"filter_rating == 1 AND (filter_mediaType == 2 AND filter_dataSource == 0)",
         "(filter_rating == 1) AND ((filter_mediaType == 2) AND (filter_dataSource == 0))"},
        {"not (filter_rating == 1)", "NOT (filter_rating == 1)"},
        {"filter_dateTimeModified >= CAST(471398400, \"NSDate\")",
         "filter_dateTimeModified >= CAST(471398400.000000, \"NSDate\")"},
        {"filter_dateTimeModified MATCHES CAST(0.1234567, \"NSDate\")",
         "filter_dateTimeModified MATCHES CAST(0.1234567, \"NSDate\")"},
        {"filter_rating > 1.5e3", "filter_rating > 1500"},
        {"filter_rating > 0.1", "filter_rating > 0.1"},
        {"spSingleRealFolder.sfFolder BEGINSWITH[c] \"Trip\\n\"",
         "spSingleRealFolder.sfFolder BEGINSWITH[c] \"Trip\\n\""},
        {"filter_pivMakeModelLens == NULL", "filter_pivMakeModelLens == nil"},
    };
    for (const Case& c : cases) {
        const std::optional<Predicate> p = Predicate::parse(QString::fromUtf8(c.input));
        if (!c.printed) {
            EXPECT_FALSE(p) << c.input;   // '' is no escape
            continue;
        }
        ASSERT_TRUE(p) << c.input;
        EXPECT_EQ(p->format(), QString::fromUtf8(c.printed)) << c.input;
        const std::optional<Predicate> again = Predicate::parse(p->format());
        ASSERT_TRUE(again) << c.printed;
        EXPECT_EQ(*again, *p) << c.printed;
    }
}

// Nesting that is admitted once is admitted again in its printed form, where each NOT takes parentheses too.
TEST(PredicateTest, DeepButAdmittedNestingReadsBackPrinted) {
    for (const QString& text : {QString(Predicate::kMaxDepth, QLatin1Char('!')) + QStringLiteral("filter_rating == 1"),
                                QString(Predicate::kMaxDepth - 1, QLatin1Char('(')) +
                                    QStringLiteral("filter_rating == 1 OR (filter_rating == 0") +
                                    QString(Predicate::kMaxDepth, QLatin1Char(')'))}) {
        const std::optional<Predicate> p = Predicate::parse(text);
        ASSERT_TRUE(p) << text.left(80).toStdString();
        const std::optional<Predicate> again = Predicate::parse(p->format());
        ASSERT_TRUE(again);
        EXPECT_EQ(*again, *p);
    }
    EXPECT_FALSE(
        Predicate::parse(QString(Predicate::kMaxDepth + 1, QLatin1Char('!')) + QStringLiteral("filter_rating == 1")));
}

// The registered templates and the editor's empty predicate survive the stored form with their one-row compounds.
TEST(PredicateTest, StoredFormKeepsTheTopCompound) {
    for (const char* row : {"filter_rating !=[cd] -1", "filter_rating ==[cd] 1", "filter_miscState ==[cd] 6",
                            "filter_mediaType ==[cd] 1", "spName CONTAINS[cd] \"\""}) {
        const QVariant tree = QVariantMap{{QStringLiteral("compound"), QStringLiteral("AND")},
                                          {QStringLiteral("subpredicates"), QVariantList{QString::fromUtf8(row)}}};
        const std::optional<Predicate> p = Predicate::fromTree(tree);
        ASSERT_TRUE(p) << row;
        EXPECT_EQ(p->type(), Predicate::Type::And);
        EXPECT_EQ(p->toTree(), tree) << row;
        EXPECT_EQ(p->format(), QString::fromUtf8(row));
    }
    EXPECT_EQ(*Predicate::fromTree(PredicateForms::emptyPredicate().toTree()), PredicateForms::emptyPredicate());
    // A subpredicate text must be one comparison; other shapes are refused whole.
    const auto tree = [](const QString& compound, QVariantList parts) {
        return QVariant(QVariantMap{{QStringLiteral("compound"), compound}, {QStringLiteral("subpredicates"), parts}});
    };
    EXPECT_FALSE(
        Predicate::fromTree(tree(QStringLiteral("AND"), {QStringLiteral("filter_rating == 1 OR filter_rating == 0")})));
    EXPECT_FALSE(Predicate::fromTree(tree(QStringLiteral("XOR"), {QStringLiteral("filter_rating == 1")})));
    EXPECT_FALSE(Predicate::fromTree(tree(QStringLiteral("NOT"), {})));
    EXPECT_FALSE(Predicate::fromTree(QVariant(42)));
}

TEST(PredicateFormsTest, EditorFormBecomesEvaluationAndFinalForm) {
    const platform::TimeZone zone = *platform::TimeZone::named(QStringLiteral("UTC"));
    struct Case {
        const char* editor;
        const char* final;
    };
    const Case cases[] = {
        {"spName CONTAINS[cd] \"\"", "spDisplayName !=[cd] \"\""},
        {"spName BEGINSWITH[cd] \"\"", "spDisplayName !=[cd] \"\""},
        {"spName ENDSWITH[cd] \"\"", "spDisplayName !=[cd] \"\""},
        {"spName ==[cd] \"\"", "spDisplayName !=[cd] \"\""},
        {"spName CONTAINS[cd] \"x\"", "spDisplayName CONTAINS[c] \"x\""},
        // A typed value that looks like an operator is a value, not text to rewrite.
        {"spName CONTAINS[cd] \"CONTAINS[cd] \\\"\"", "spDisplayName CONTAINS[c] \"CONTAINS[cd] \\\"\""},
        {"spName ==[cd] \"x\"", "spDisplayName ==[cd] \"x\""},
        {"pivMakeModel BEGINSWITH[cd] \"Canon\"", "filter_pivMakeModel BEGINSWITH[c] \"Canon\""},
        {"spSingleRealFolder.sfFolder ENDSWITH[cd] \"a\"", "spSingleRealFolder.sfFolder ENDSWITH[c] \"a\""},
        {"filter_pivMakeModelLens CONTAINS[cd] \"50\"", "filter_pivMakeModelLens CONTAINS[c] \"50\""},
        {"filter_miscState !=[cd] 3", "filter_miscState_3 !=[cd] 1"},
        {"filter_miscState ==[cd] 6", "filter_miscState_6 ==[cd] 1"},
        {"filter_mediaType ==[cd] 1", "filter_mediaType ==[cd] 1"},
        {"filter_dateTimeModified < CAST(0, \"NSDate\")", "filter_dateTimeModified < CAST(0.000000, \"NSDate\")"},
        // 2024-05-01 10:30 UTC as the row's date; equal to = that hour.
        {"filter_dateTimeModified == CAST(736252200, \"NSDate\")",
         "(filter_dateTimeModified >= CAST(736250400.000000, \"NSDate\")) AND "
         "(filter_dateTimeModified < CAST(736254000.000000, \"NSDate\"))"},
    };
    for (const Case& c : cases) {
        const Predicate editor = predicateOf(c.editor);
        EXPECT_EQ(PredicateForms::finalForm(PredicateForms::evaluationForm(editor, zone)).format(),
                  QString::fromUtf8(c.final))
            << c.editor;
    }
}

// The date row's units, in the zone the picker shows (not GMT): "same day" on the day summer time begins in Berlin
// is 23 hours long.
TEST(PredicateFormsTest, DateUnitsFollowTheShownZone) {
    const platform::TimeZone berlin = *platform::TimeZone::named(QStringLiteral("Europe/Berlin"));
    using U = PredicateForms::DateUnit;
    const auto at = [](const char* iso) {
        return platform::Date::fromSecondsSince1970(
            double(QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toSecsSinceEpoch()));
    };
    struct Case {
        const char* date;
        U unit;
        const char* start;
        const char* end;
    };
    const Case cases[] = {
        {"2021-03-28T10:30:00Z", U::Day, "2021-03-27T23:00:00Z", "2021-03-28T22:00:00Z"},
        {"2021-03-28T10:30:00Z", U::Hour, "2021-03-28T10:00:00Z", "2021-03-28T11:00:00Z"},
        {"2024-05-01T08:30:00Z", U::Month, "2024-04-30T22:00:00Z", "2024-05-31T22:00:00Z"},
        {"2024-05-01T08:30:00Z", U::Year, "2023-12-31T23:00:00Z", "2024-12-31T23:00:00Z"},
        // de_DE weeks start on Monday: Wednesday 1 May 2024 lies in 29 April to 6 May.
        {"2024-05-01T08:30:00Z", U::Week, "2024-04-28T22:00:00Z", "2024-05-05T22:00:00Z"},
    };
    for (const Case& c : cases) {
        const auto [start, end] = PredicateForms::unitRange(at(c.date), c.unit, berlin, "de_DE");
        EXPECT_EQ(start, at(c.start)) << c.date << " " << int(c.unit);
        EXPECT_EQ(end, at(c.end)) << c.date << " " << int(c.unit);
    }
}

TEST(PredicateFormsTest, RatingFilterRatingTestsAndKeptValues) {
    EXPECT_EQ(PredicateForms::combinedWithRatingFilter(std::nullopt, true, 1)->format(),
              QStringLiteral("filter_rating == 1"));
    EXPECT_EQ(PredicateForms::combinedWithRatingFilter(std::nullopt, true, 0)->format(),
              QStringLiteral("filter_rating != -1"));
    EXPECT_FALSE(PredicateForms::combinedWithRatingFilter(std::nullopt, false, 1));
    EXPECT_EQ(PredicateForms::combinedWithRatingFilter(predicateOf("filter_mediaType == 1"), true, 1)->format(),
              QStringLiteral("(filter_rating == 1) AND (filter_mediaType == 1)"));

    EXPECT_TRUE(PredicateForms::doesIncludeRating(predicateOf("filter_mediaType == 1 OR (NOT filter_rating == 1)")));
    EXPECT_FALSE(
        PredicateForms::doesIncludeRating(predicateOf("filter_mediaType == 1 OR spName CONTAINS \"filter_rating\"")));

    // A row whose operator changed keeps the typed value, also one holding the option text "[cd] ".
    const Predicate before = predicateOf("spName CONTAINS[cd] \"a[cd] b\"");
    EXPECT_EQ(PredicateForms::keepingValue(before, predicateOf("spName BEGINSWITH[cd] \"\"")).format(),
              QStringLiteral("spName BEGINSWITH[cd] \"a[cd] b\""));
    // A value of another kind is not kept.
    EXPECT_EQ(PredicateForms::keepingValue(before, predicateOf("filter_rating ==[cd] 0")).format(),
              QStringLiteral("filter_rating ==[cd] 0"));
    EXPECT_EQ(PredicateForms::editorValue(Predicate::andOf({})), PredicateForms::emptyPredicate());
}

}   // namespace
