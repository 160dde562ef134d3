#include "saving/FileNameBuilder.h"
#include "saving/FileNameRule.h"
#include "saving/PrefFilenameFormatter.h"
#include "saving/RenameTemplate.h"

#include "folders/MySingleFolder.h"
#include "media/item/ItemRenameState.h"
#include "media/item/MySinglePic.h"
#include "tests/media/MediaTestDoubles.h"
#include "tests/saving/TemplateParts.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using Part = RenameTemplate::Part;
using testing_support::utcDate;

Part text(const char* literal) { return Part{true, QString::fromUtf8(literal)}; }
using saving_testing::token;

// A folder "/photos/Trip" with one item dated at the instant, in the zone the test sets.
class NameBuilderTest : public testing::Test {
protected:
    MySinglePic& item(platform::OptionalDate date, const QString& name = QStringLiteral("IMG_1234.JPG")) {
        return *m_folder.addPic(std::make_shared<MySinglePic>(name, m_folder, DateSource::ExifOriginal, date));
    }
    static QString name(const MySinglePic& pic, const RenameTemplate& templ, int64_t counter,
                        FileNameBuilder::Options options = {}, std::array<QString, 3> addOns = {u""_s, u""_s, u""_s}) {
        return FileNameBuilder::nameStringForPic(pic, counter, templ, addOns, options);
    }

    media_testing::ScopedSystemZone m_zone{"UTC"};
    MySingleFolder m_folder{media_testing::neutralHub(), QStringLiteral("/photos/Trip"), true};
};

TEST_F(NameBuilderTest, DefaultTemplatesGiveTheirNames) {
    const MySinglePic& pic = item(utcDate(2013, 10, 2, 1, 12, 43));
    const QVariantList defaults = RenameTemplate::defaultTemplates();
    ASSERT_EQ(defaults.size(), 5);
    const std::array<QString, 3> addOns{u"x"_s, u""_s, u""_s};
    const char* const expected[] = {"PA020007.JPG", "DSC00007.JPG", "IMG_0007.JPG", "x_007.JPG", "2013_10_02_007.JPG"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(name(pic, *RenameTemplate::fromVariant(defaults[i]), 7, {}, addOns), QString::fromUtf8(expected[i]));
    }
}

TEST_F(NameBuilderTest, DateFieldsAreReadInTheTargetZone) {
    media_testing::ScopedSystemZone zone("Etc/GMT-2");   // two hours east of GMT
    const MySinglePic& pic = item(utcDate(2013, 9, 30, 23, 30));
    const RenameTemplate templ({token(1), token(2), token(3), text("-"), token(4), token(5), token(6)}, 1, 0, 0);
    EXPECT_EQ(name(pic, templ, 1), u"2013A01-013000.JPG"_s);
}

TEST_F(NameBuilderTest, TokenValues) {
    struct Case {
        const char* name;
        platform::OptionalDate date;
        RenameTemplate templ;
        int64_t counter;
        const char* expected;
    };
    const Case cases[] = {
        {"CounterPadded", utcDate(2020, 1, 1), RenameTemplate({text("IMG_"), token(7)}, 0, 0, 2), 7, "IMG_007.JPG"},
        {"CounterWider", utcDate(2020, 1, 1), RenameTemplate({text("IMG_"), token(7)}, 0, 0, 2), 1234, "IMG_1234.JPG"},
        {"OctoberIsA", utcDate(2020, 10, 1), RenameTemplate({token(2)}, 0, 0, 0), 1, "A.JPG"},
        {"DecemberIsC", utcDate(2020, 12, 1), RenameTemplate({token(2)}, 0, 0, 0), 1, "C.JPG"},
        {"MarchIs3", utcDate(2020, 3, 1), RenameTemplate({token(2)}, 0, 0, 0), 1, "3.JPG"},
        {"MarchTwoDigits", utcDate(2020, 3, 1), RenameTemplate({token(2)}, 0, 1, 0), 1, "03.JPG"},
        {"TwoDigitYear", utcDate(2020, 3, 1), RenameTemplate({token(1)}, 0, 0, 0), 1, "20.JPG"},
        // A date field that was present but empty reads as zeros, its one-character month as "0".
        {"DistantPast", platform::Date::distantPast(),
         RenameTemplate({token(1), token(2), token(3), token(4), token(5), token(6)}, 1, 0, 0), 1, "0000000000000.JPG"},
        {"FolderAndFileName", utcDate(2020, 1, 1), RenameTemplate({token(8), text("-"), token(10)}, 0, 0, 0), 1,
         "Trip-IMG_1234.JPG"},
        // Leading dots go while at least three characters are left; "." alone stays.
        {"FrontDotsRemoved", utcDate(2020, 1, 1), RenameTemplate({text("...abc")}, 0, 0, 0), 1, "abc.JPG"},
        {"SingleDotKept", utcDate(2020, 1, 1), RenameTemplate({text(".")}, 0, 0, 0), 1, "..JPG"},
        {"EmptyTemplate", utcDate(2020, 1, 1), RenameTemplate({}, 0, 0, 0), 1, "_.JPG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(name(item(c.date), c.templ, c.counter), QString::fromUtf8(c.expected));
    }
}

TEST_F(NameBuilderTest, AddOnTokensTakeTheThreeTextsInOrderAndRepeatTheThird) {
    const MySinglePic& pic = item(utcDate(2020, 1, 1));
    const RenameTemplate templ({token(9), text("-"), token(9), text("-"), token(9), text("-"), token(9)}, 0, 0, 0);
    EXPECT_EQ(name(pic, templ, 1, {}, {u"a"_s, u"b"_s, u"c"_s}), u"a-b-c-c.JPG"_s);
}

TEST_F(NameBuilderTest, TemporaryNameStandsForTheFinalName) {
    FileNameBuilder::Options temp;
    temp.buildTempName = true;
    const MySinglePic& pic = item(utcDate(2020, 1, 1));
    // A two-character name that begins with a dot keeps its dot in both forms.
    for (const char* literal : {".a", "...abc", "", "IMG"}) {
        SCOPED_TRACE(literal);
        const RenameTemplate templ({text(literal)}, 0, 0, 0);
        EXPECT_EQ(FileNameBuilder::cleanedTempName(name(pic, templ, 1, temp)), name(pic, templ, 1));
    }
    EXPECT_EQ(name(pic, RenameTemplate({}, 0, 0, 0), 1, temp), u"__.JPG"_s);
}

TEST_F(NameBuilderTest, NoNameWithoutADate) {
    // An item without any date gets no name at all rather than a made-up date.
    EXPECT_TRUE(name(item(std::nullopt), RenameTemplate({token(1), token(7)}, 1, 1, 3), 1).isEmpty());
}

TEST_F(NameBuilderTest, SourceNameChoiceAndModifications) {
    MySinglePic& pic = item(utcDate(2020, 1, 1), u"old.jpg"_s);
    pic.setSpName(u"renamed.jpg"_s);
    pic.renameState().setCachedTargetName(u"wanted.jpg"_s);
    const RenameTemplate templ({token(10)}, 0, 0, 0);
    FileNameBuilder::Options options;
    EXPECT_EQ(name(pic, templ, 1, options), u"old.jpg"_s);
    options.useNameAtImportAsSourceName = false;
    EXPECT_EQ(name(pic, templ, 1, options), u"wanted.jpg"_s);
    options.modifiedString = [](const QString& text, int tag) { return tag == 2 ? text.toUpper() : text; };
    EXPECT_EQ(name(pic, templ, 1, options), u"WANTED.jpg"_s);
}

TEST_F(NameBuilderTest, SpansAlternateNeighboursOfOneColour) {
    const MySinglePic& pic = item(utcDate(2020, 10, 2));
    const RenameTemplate templ({token(1), token(2), token(3), text("_"), token(3), token(7)}, 1, 1, 0);
    FileNameBuilder::Options options;
    const auto attributed = FileNameBuilder::attributedNameStringForPic(pic, 5, templ, {u""_s, u""_s, u""_s}, options);
    std::vector<bool> halves;
    for (const auto& span : attributed.spans) {
        halves.push_back(span.halfStrength);
    }
    EXPECT_EQ(attributed.text(), u"20201002_025.JPG"_s);
    EXPECT_EQ(halves, (std::vector<bool>{false, true, false, false, false, false, false}));
}

TEST_F(NameBuilderTest, CleanedTempName) {
    EXPECT_EQ(FileNameBuilder::cleanedTempName(u"ab1.jpg"_s), u"ab.jpg"_s);
    EXPECT_EQ(FileNameBuilder::cleanedTempName(u"name7.tif"_s), u"name.tif"_s);
    EXPECT_EQ(FileNameBuilder::cleanedTempName(u"name7"_s), u"name"_s);
    EXPECT_EQ(FileNameBuilder::cleanedTempName(u""_s), u""_s);   // no base: nothing to take away
}

TEST(FileNameRuleTest, Names) {
    struct Case {
        QString name;
        bool valid;
    };
    const Case cases[] = {
        {u"IMG_0001.jpg"_s, true},
        {u"a b-c.ext"_s, true},
        {u""_s, false},
        {u"."_s, false},
        {u".."_s, false},
        {u"..."_s, true},
        {u"../x.jpg"_s, false},
        {u"a/b.jpg"_s, false},
        {u"a"_s + QChar(u'\0') + u"b"_s, false},
        {u"a\tb"_s, false},
        {u"a"_s + QChar(0x85) + u"b"_s, false},   // a C1 control
        {QString(255, u'x'), true},
        {QString(256, u'x'), false},
        {QString(128, QChar(0xE9)), false},   // 256 bytes in UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(FileNameRule::isValidFileName(c.name), c.valid);
    }
}

TEST(PrefFilenameFormatterTest, Texts) {
    struct Case {
        QString text;
        bool accepted;
    };
    const Case cases[] = {
        {u""_s, true},      {u"abc123"_s, true}, {u"a-b c"_s, true}, {u"a:b"_s, false}, {u"a/b"_s, false},
        {u"a\\b"_s, false}, {u"a\tb"_s, false},  {u"a\t-"_s, false}, {u"é1"_s, true},   {u"a_b"_s, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(PrefFilenameFormatter::isPartialStringValid(c.text), c.accepted);
    }
}

TEST(RenameTemplateTest, StoredFormRoundTripsAndMissingOptionsCountAsZero) {
    const RenameTemplate templ({text("IMG"), text("_"), token(7)}, 1, 1, 3);
    EXPECT_EQ(RenameTemplate::fromVariant(templ.toVariant()), templ);
    QVariantMap withoutMonth = templ.toVariant();
    QVariantMap options = withoutMonth.value(u"options"_s).toMap();
    options.remove(u"2.tif"_s);
    withoutMonth.insert(u"options"_s, options);
    EXPECT_EQ(RenameTemplate::fromVariant(withoutMonth)->monthOption(), 0);
    EXPECT_FALSE(RenameTemplate::fromVariant(QVariant(u"no template"_s)));
    EXPECT_EQ(RenameTemplate::tokenNumber(u"10.tif"_s), 10);
    EXPECT_EQ(RenameTemplate::tokenNumber(u"x.tif"_s), 0);
}

TEST(RenameTemplateTest, Spelling) {
    EXPECT_EQ(RenameTemplate::fromSpelling(u"3"_s), RenameTemplate::fromVariant(RenameTemplate::defaultTemplates()[2]));
    EXPECT_EQ(RenameTemplate::fromSpelling(u"{1}{2:0}_{7:2}"_s),
              RenameTemplate({token(1), token(2), text("_"), token(7)}, 1, 0, 2));
    EXPECT_FALSE(RenameTemplate::fromSpelling(u"{11}"_s));
    EXPECT_FALSE(RenameTemplate::fromSpelling(u"{3:1}"_s));   // the day has no option
    EXPECT_FALSE(RenameTemplate::fromSpelling(u"9"_s));
}

}   // namespace
