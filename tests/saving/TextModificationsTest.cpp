#include "saving/TextModifications.h"

#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QVariantMap row(const QString& id, QVariantMap settings) {
    settings.insert(u"isEnabled"_s, true);
    return {{u"id"_s, id}, {u"defaults"_s, settings}};
}

QVariantMap charCount(qint64 type, qint64 direction, qint64 value) {
    return row(u"CharCount"_s, {{u"type"_s, type}, {u"direction"_s, direction}, {u"value"_s, value}});
}

TEST(TextModificationsTest, RowsOnNames) {
    const QString emoji = QString::fromUtf8("a\xF0\x9F\x98\x80");   // a letter and one emoji of two UTF-16 units
    struct Case {
        const char* name;
        QString text;
        QVariantMap row;
        QString expected;
    };
    const Case cases[] = {
        {"RemoveAllFromStart", u"abc"_s, charCount(0, 0, 3), u""_s},
        {"RemoveMoreThanAll", u"abc"_s, charCount(0, 0, 7), u""_s},
        {"RemoveNegativeIsAll", u"abc"_s, charCount(0, 0, -1), u""_s},
        {"KeepAll", u"abc"_s, charCount(1, 0, 3), u"abc"_s},
        {"RemoveOnlyCharacter", u"a"_s, charCount(0, 0, 1), u""_s},
        {"KeepTwoComposed", emoji, charCount(1, 0, 2), emoji},
        {"RemoveTwoComposed", emoji, charCount(0, 0, 2), u""_s},
        {"RemoveOneFromEnd", u"ab"_s, charCount(0, 1, 1), u"a"_s},
        {"KeepTwoFromEnd", u"abcd"_s, charCount(1, 1, 2), u"cd"_s},
        {"UpToSecondFromStartKeepsOccurrence", u"a_b_c"_s,
         row(u"UpToString"_s, {{u"type"_s, 0}, {u"direction"_s, 0}, {u"value"_s, 2}, {u"value2"_s, u"_"_s}}), u"_c"_s},
        {"UpToSecondFromStartBefore", u"a_b_c"_s,
         row(u"UpToString"_s, {{u"type"_s, 1}, {u"direction"_s, 0}, {u"value"_s, 2}, {u"value2"_s, u"_"_s}}), u"a_b"_s},
        {"UpToFromEndKeepsUpToMatchEnd", u"a_b_c"_s,
         row(u"UpToString"_s, {{u"type"_s, 0}, {u"direction"_s, 1}, {u"value"_s, 1}, {u"value2"_s, u"_"_s}}),
         u"a_b_"_s},
        {"UpToFromEndAfter", u"a_b_c"_s,
         row(u"UpToString"_s, {{u"type"_s, 1}, {u"direction"_s, 1}, {u"value"_s, 1}, {u"value2"_s, u"_"_s}}), u"c"_s},
        {"UpToEmptySearch", u"a_b"_s,
         row(u"UpToString"_s, {{u"type"_s, 0}, {u"direction"_s, 0}, {u"value"_s, 1}, {u"value2"_s, u""_s}}), u"a_b"_s},
        {"UpToTooFew", u"a_b"_s,
         row(u"UpToString"_s, {{u"type"_s, 0}, {u"direction"_s, 0}, {u"value"_s, 2}, {u"value2"_s, u"_"_s}}), u"a_b"_s},
        {"ReplaceOverlappingFromStart", u"aaa"_s,
         row(u"ReplaceWith"_s, {{u"direction"_s, 0}, {u"value"_s, u"aa"_s}, {u"value2"_s, u"X"_s}, {u"value3"_s, 2}}),
         u"aX"_s},
        {"ReplaceSecondFromEndMissing", u"aaa"_s,
         row(u"ReplaceWith"_s, {{u"direction"_s, 1}, {u"value"_s, u"aa"_s}, {u"value2"_s, u"X"_s}, {u"value3"_s, 2}}),
         u"aaa"_s},
        {"ReplaceEvery", u"aaa"_s,
         row(u"ReplaceWith"_s, {{u"direction"_s, 0}, {u"value"_s, u"aa"_s}, {u"value2"_s, u"X"_s}, {u"value3"_s, 0}}),
         u"Xa"_s},
        {"Capitalised", u"jean-luc picard"_s, row(u"ChangeCase"_s, {{u"value"_s, 0}}), u"Jean-luc Picard"_s},
        {"Upper", u"Ab"_s, row(u"ChangeCase"_s, {{u"value"_s, 2}}), u"AB"_s},
        {"Disabled", u"abc"_s, QVariantMap{{u"id"_s, u"ChangeCase"_s}, {u"defaults"_s, QVariantMap{{u"value"_s, 2}}}},
         u"abc"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextModifications::modifiedStringFromString(c.text, c.row), c.expected);
    }
}

TEST(TextModificationsTest, DefaultListChangesNothing) {
    platform::UserDefaults defaults;
    TextModifications mods(defaults);
    EXPECT_EQ(mods.modifiedStringFromString(u"Name"_s, TextModifications::kFileTag), u"Name"_s);
    mods.storeSettingsForTag(TextModifications::kFileTag, QVariantList{charCount(0, 0, 1)});
    EXPECT_EQ(mods.modifiedStringFromString(u"Name"_s, TextModifications::kFileTag), u"ame"_s);
    mods.storeSettingsForTag(TextModifications::kFileTag, qint64{-1});
    EXPECT_EQ(mods.modifiedStringFromString(u"Name"_s, TextModifications::kFileTag), u"Name"_s);
}

// Renumbering after a deletion must not make a tag use another template than the one it chose.
TEST(TextModificationsTest, RenumberingKeepsEveryTagOnItsTemplate) {
    platform::UserDefaults defaults;
    {
        TextModifications mods(defaults);
        mods.loadTemplates();
        EXPECT_EQ(mods.addTemplate(u"one"_s, {charCount(0, 0, 1)}), u"1"_s);
        EXPECT_EQ(mods.addTemplate(u"two"_s, {charCount(0, 0, 2)}), u"2"_s);
        EXPECT_EQ(mods.addTemplate(u"three"_s, {charCount(0, 0, 3)}), u"3"_s);
        mods.storeSettingsForTag(TextModifications::kFolderTag, qint64{3});
        mods.storeSettingsForTag(TextModifications::kFileTag, qint64{2});
        mods.removeTemplate(u"2"_s);
    }
    TextModifications reloaded(defaults);
    reloaded.loadTemplates();
    EXPECT_EQ(reloaded.templateID(), 2);
    EXPECT_EQ(reloaded.allSources().size(), 2);
    // The folder tag follows template "three" to its new number; the file tag's template is gone.
    EXPECT_EQ(reloaded.modifiedStringFromString(u"abcdef"_s, TextModifications::kFolderTag), u"def"_s);
    EXPECT_EQ(reloaded.modifiedStringFromString(u"abcdef"_s, TextModifications::kFileTag), u"abcdef"_s);
}

TEST(TextModificationsTest, SavingATemplatesRowsRefersToTheTemplate) {
    platform::UserDefaults defaults;
    TextModifications mods(defaults);
    mods.loadTemplates();
    const QString key = mods.addTemplate(u"cut"_s, {charCount(0, 0, 1)});
    EXPECT_EQ(mods.saveSettings({charCount(0, 0, 1)}, TextModifications::kFileTag), key);
    EXPECT_EQ(mods.saveSettings({charCount(0, 0, 2)}, TextModifications::kFileTag), std::nullopt);
    EXPECT_EQ(mods.modifiedStringFromString(u"abc"_s, TextModifications::kFileTag), u"c"_s);
}

}   // namespace
