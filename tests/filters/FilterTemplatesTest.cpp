// The filter templates: strict reading, start-up numbering, the listed names, saving and stepping.

#include "filters/FilterTemplates.h"
#include "filters/PredicateForms.h"

#include <gtest/gtest.h>

namespace {

QVariant storedTemplate(const char* key, const char* name, const char* row) {
    return QVariantMap{{QStringLiteral("key"), QString::fromUtf8(key)},
                       {QStringLiteral("name"), QString::fromUtf8(name)},
                       {QStringLiteral("predicate"),
                        QVariantMap{{QStringLiteral("compound"), QStringLiteral("AND")},
                                    {QStringLiteral("subpredicates"), QVariantList{QString::fromUtf8(row)}}}}};
}

std::vector<QString> keysOf(const FilterTemplates& t) {
    std::vector<QString> keys;
    for (const FilterTemplate& e : t.all()) {
        keys.push_back(e.key + QLatin1Char('=') + e.name);
    }
    return keys;
}

TEST(FilterTemplatesTest, StartUpNumberingComparesKeysAsText) {
    struct Case {
        std::vector<const char*> keys;
        bool renumbered;
        std::vector<QString> after;   // key=name, in stored order
    };
    const Case cases[] = {
        {{"1", "2", "3"}, false, {"1=a1", "2=a2", "3=a3"}},
        {{"1", "2", "5"}, true, {"1=a1", "2=a2", "3=a5"}},
        // "10" sorts between "1" and "2" as text, so it becomes "2".
        {{"1", "2", "10"}, true, {"1=a1", "2=a10", "3=a2"}},
    };
    for (const Case& c : cases) {
        QVariantList list;
        for (const char* key : c.keys) {
            list.append(storedTemplate(key, (QByteArray("a") + key).constData(), "filter_rating ==[cd] 1"));
        }
        FilterTemplates templates;
        EXPECT_EQ(templates.load(list), c.renumbered);
        EXPECT_EQ(keysOf(templates), c.after);
        EXPECT_EQ(templates.templateID(), 3);
    }
    // The next new template takes the next number.
    FilterTemplates templates;
    templates.load(QVariantList{storedTemplate("1", "a", "filter_rating ==[cd] 1"),
                                storedTemplate("2", "b", "filter_rating ==[cd] 0"),
                                storedTemplate("5", "c", "filter_rating ==[cd] -1")});
    EXPECT_EQ(templates.addNew(QStringLiteral("d"), PredicateForms::emptyPredicate()), QStringLiteral("4"));
}

// Settings are read strictly: an entry that is not a template made by the editor is left out, the rest stays.
TEST(FilterTemplatesTest, ReadingLeavesOutWhatIsNoTemplate) {
    QVariantMap badKey = storedTemplate("x", "a", "filter_rating ==[cd] 1").toMap();
    const QVariantList list{
        storedTemplate("1", "good", "filter_miscState ==[cd] 6"),
        badKey,
        storedTemplate("0", "zero", "filter_rating ==[cd] 1"),
        storedTemplate("2", "evil", "spPath == \"/etc/passwd\""),
        storedTemplate("3", "deep", "filter_rating == 1 OR filter_rating == 0"),
        storedTemplate("1", "twice", "filter_rating ==[cd] 1"),
        QVariant(QStringLiteral("junk")),
    };
    FilterTemplates templates;
    templates.load(list);
    EXPECT_EQ(keysOf(templates), (std::vector<QString>{QStringLiteral("1=good")}));
    templates.load(QVariant(QByteArray("not a list")));
    EXPECT_TRUE(templates.all().empty());
    // Written and read again, the templates are the same.
    templates.load(list);
    FilterTemplates again;
    again.load(templates.stored());
    EXPECT_EQ(again.stored(), templates.stored());
}

TEST(FilterTemplatesTest, ListedNamesAreUniqueAndInNaturalOrder) {
    FilterTemplates templates;
    templates.load(QVariantList{
        storedTemplate("1", "A", "filter_mediaType ==[cd] 1"), storedTemplate("2", "A", "filter_mediaType ==[cd] 0"),
        storedTemplate("3", "A", "filter_mediaType ==[cd] 2"), storedTemplate("4", "", "filter_mediaType ==[cd] 3"),
        storedTemplate("5", "Item 10", "filter_dataSource ==[cd] 1"),
        storedTemplate("6", "Item 9", "filter_dataSource ==[cd] 2"),
        storedTemplate("7", "Keepers", "filter_rating ==[cd] 1")});
    using L = FilterTemplates::Listed;
    const std::vector<L> combined = templates.listed(true, QStringLiteral("Unnamed"));
    EXPECT_EQ(combined, (std::vector<L>{{"A", "1"},
                                        {"A (2)", "2"},
                                        {"A (3)", "3"},
                                        {"Item 9", "6"},
                                        {"Item 10", "5"},
                                        {"Keepers", "7"},
                                        {"Unnamed", "4"}}));
    // With the rating filter separate, templates testing the rating are not offered.
    const std::vector<L> separate = templates.listed(false, QStringLiteral("Unnamed"));
    EXPECT_TRUE(std::none_of(separate.begin(), separate.end(), [](const L& l) { return l.key == QLatin1String("7"); }));
}

TEST(FilterTemplatesTest, SteppingWrapsAround) {
    using L = FilterTemplates::Listed;
    const std::vector<L> listed{{"a", "3"}, {"b", "1"}, {"c", "2"}};
    struct Case {
        const char* current;
        bool forward;
        const char* expected;
    };
    const Case cases[] = {{"3", true, "1"}, {"2", true, "3"}, {"3", false, "2"},
                          {"", true, "3"},  {"", false, "2"}, {"9", true, "3"}};
    for (const Case& c : cases) {
        EXPECT_EQ(FilterTemplates::stepped(listed, QString::fromUtf8(c.current), c.forward),
                  QString::fromUtf8(c.expected))
            << c.current << c.forward;
    }
    EXPECT_FALSE(FilterTemplates::stepped({}, QString(), true));
}

}   // namespace
