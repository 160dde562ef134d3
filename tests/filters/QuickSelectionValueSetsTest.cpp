// The value sets the quick selections pick media by: camera settings keyed as the rows show them, media of folders
// that ignore metadata, items without camera or lens, and unregistering.

#include "tests/filters/FiltersTestSupport.h"

#include "platform/Localized.h"

#include <gtest/gtest.h>

using filters_testing::QuickSelectionsFixture;

TEST(QuickSelectionValueSets, SettingValuesByTheirStoredForm) {
    const struct {
        QVariantMap exif;
        std::vector<std::pair<const char*, QString>> expected;   // title key, value key
    } cases[] = {
        {{{"DigitalZoomRatio", 1.01}}, {}},
        {{{"DigitalZoomRatio", 1.256}}, {{"sidebar_settings_type_4", QStringLiteral("1.26")}}},
        {{{"DigitalZoomRatio", 2.0}}, {{"sidebar_settings_type_4", QStringLiteral("2")}}},
        {{{"ISOSpeedRatings", QVariantList{}}, {"ISOSpeed", 200}}, {}},
        {{{"ISOSpeedRatings", QVariantList{0}}}, {}},
        {{{"ISOSpeed", 200}}, {{"sidebar_settings_type_5", QStringLiteral("200")}}},
        {{{"ISOSpeedRatings", QVariantList{400, 800}}}, {{"sidebar_settings_type_5", QStringLiteral("400")}}},
        {{{"FNumber", 0.95}, {"ExposureTime", 0.004}},
         {{"sidebar_settings_type_1", QStringLiteral("0.95")}, {"sidebar_settings_type_3", QStringLiteral("0.004")}}},
    };
    for (const auto& c : cases) {
        QuickSelectionsFixture f;
        MySinglePic* pic = f.item(QStringLiteral("Cam"), QString(), c.exif);
        std::vector<std::pair<QString, QString>> expected;
        for (const auto& [title, value] : c.expected) {
            expected.emplace_back(platform::localized(QLatin1String(title)), value);
        }
        EXPECT_EQ(f.qs().valueSets().settingValues(*pic), expected) << c.exif.keys().join(QLatin1Char(',')).toStdString();
    }
}

TEST(QuickSelectionValueSets, WhereAnItemIsFiled) {
    QuickSelectionsFixture f;
    MySinglePic* bare = f.item();
    MySinglePic* keeper = f.item(QStringLiteral("Cam"), QStringLiteral("Lens 50"), {{"FNumber", 2.8}});
    keeper->setIsKeeper(true);
    timeline_testing::Folders others;
    MySingleFolder& slideshow = others.add(QStringLiteral("S"), 2, true);
    slideshow.setIsEXIFIgnored(true);
    MySinglePic* ignored = folder_testing::addItem(slideshow, QStringLiteral("S.JPG"), platform::Date::fromSecondsSince1970(0));
    ignored->setPivMakeModel(QStringLiteral("Cam"));
    ignored->setExifDict({{"FNumber", 2.8}});
    f.items.push_back(ignored);
    f.registerAll();
    const QuickSelectionValueSets& sets = f.qs().valueSets();

    // Without camera and lens data: camera "-" with body "-", lens "" with serial "-".
    ASSERT_TRUE(sets.cameras().contains(QStringLiteral("-")));
    EXPECT_TRUE(sets.cameras().at(QStringLiteral("-"))->entries.at(QStringLiteral("-"))->pics->contains(bare));
    ASSERT_TRUE(sets.lenses().contains(QString(QLatin1String(""))));
    EXPECT_TRUE(sets.lenses().at(QString(QLatin1String("")))->entries.at(QStringLiteral("-"))->pics->contains(bare));

    // A folder that ignores metadata: rating, file type and the slideshow set only.
    EXPECT_TRUE(sets.mediaWithTempIgnoredInfos().contains(ignored));
    EXPECT_TRUE(sets.ratingSet(QStringLiteral("neutrals"))->contains(ignored));
    EXPECT_TRUE(sets.types().at(sets.titles().photos)->pics->contains(ignored));
    EXPECT_FALSE(sets.cameras().at(QStringLiteral("Cam"))->pics->contains(ignored));
    EXPECT_FALSE(sets.camSettings().at(sets.titles().aperture)->pics->contains(ignored));
    EXPECT_FALSE(ignored->cachedModifiedDateComps().has_value());
    EXPECT_EQ(sets.times().size(), 1u);

    // Registering again changes nothing; a rating change moves the item to exactly one rating set.
    EXPECT_FALSE(f.qs().valueSets().add({keeper}));
    keeper->setIsKeeper(false);
    keeper->setIsRejected(true);
    f.qs().sourceRelevantChangeWasMade(QStringLiteral("filter_rating"), {keeper});
    int in = 0;
    for (const char* rating : {"keepers", "neutrals", "rejects"}) {
        in += sets.ratingSet(QLatin1String(rating))->contains(keeper) ? 1 : 0;
    }
    EXPECT_EQ(in, 1);
    EXPECT_TRUE(sets.ratingSet(QStringLiteral("rejects"))->contains(keeper));
}

TEST(QuickSelectionValueSets, UnregisteringMastersAndTheLast) {
    QuickSelectionsFixture f;
    MySinglePic* master = f.item(QStringLiteral("Cam"));
    MySinglePic* dependent = folder_testing::addDependent(*f.folder, *master, QStringLiteral("N0.CR2"));
    MySinglePic* other = f.item(QStringLiteral("Other"));
    other->setIsKeeper(true);
    f.registerAll();
    f.userSelectKeys({QStringLiteral("rating/keepers")});
    ASSERT_TRUE(f.qs().selectedPicsToFilter().has_value());

    // Never registered: no change and no refresh of the rows.
    MySinglePic* stranger = f.item(QStringLiteral("Cam"));
    const MyFiltersItem* before = f.qs().itemForKey(QStringLiteral("noFilter"));
    f.qs().removeFixedValuesFor({stranger}, true);
    EXPECT_EQ(f.qs().itemForKey(QStringLiteral("noFilter")), before);

    // The dependent stands for its master, whose date entries go with it.
    f.qs().removeFixedValuesFor({dependent}, true);
    EXPECT_FALSE(f.qs().valueSets().allAddedMedia().contains(master));
    EXPECT_FALSE(f.qs().valueSets().cameras().contains(QStringLiteral("Cam")));
    for (const auto& [year, node] : f.qs().valueSets().times()) {
        EXPECT_FALSE(node->pics->contains(master));
    }

    // The last camera, lens and rated item gone: no restriction any more.
    f.qs().removeFixedValuesFor({other}, true);
    EXPECT_FALSE(f.qs().selectedPicsToFilter().has_value());
}
