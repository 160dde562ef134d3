// The outline's rows built from the value sets: the top level, ratings, the camera-with-lens tree, colliding camera
// names, setting titles, dates and their rebuild in another zone, expansion kept across rebuilds.

#include "media/item/ItemDates.h"
#include "tests/filters/FiltersTestSupport.h"

#include "platform/Localized.h"

#include <QtCore/QSet>

#include <gtest/gtest.h>

using filters_testing::QuickSelectionsFixture;

namespace {

QString outlineText(const char* key) { return platform::localized(QLatin1String(key)); }

}   // namespace

TEST(QuickSelectionOutline, TopLevelAndRatingRows) {
    QuickSelectionsFixture f;
    EXPECT_EQ(f.topKeys(), std::vector<QString>{QStringLiteral("noFilter")});
    EXPECT_EQ(f.qs().theData().front()->title, outlineText("quickSelections_none"));
    EXPECT_FALSE(f.qs().isIndented());

    // Every item neutral: no rating group. One keeper brings all three rows, empty sets included.
    f.item(QStringLiteral("Cam"));
    f.item(QStringLiteral("Cam"));
    f.registerAll();
    EXPECT_EQ(f.qs().itemForKey(QStringLiteral("rating")), nullptr);
    EXPECT_EQ(f.qs().theData().front()->title, outlineText("quickSelections_all"));
    f.items[0]->setIsKeeper(true);
    f.qs().refreshRatingsFor({f.items[0]});
    EXPECT_EQ(f.childKeys(QStringLiteral("rating")),
              (std::vector<QString>{QStringLiteral("rating/keepers"), QStringLiteral("rating/neutrals"),
                                    QStringLiteral("rating/rejects")}));
    EXPECT_EQ(f.qs().itemForKey(QStringLiteral("rating/rejects"))->count(), 0u);
    EXPECT_EQ(f.topKeys(),
              (std::vector<QString>{QStringLiteral("noFilter"), QStringLiteral("rating"), QStringLiteral("times"),
                                    QStringLiteral("camera"), QStringLiteral("type")}));
}

// A row is known by its key alone: a rebuilt row stands for its predecessor in sets and maps, rows without a key
// are never equal.
TEST(QuickSelectionOutline, RowsAreTheSameRowByTheirKey) {
    QuickSelectionsFixture f;
    f.item(QStringLiteral("Cam"));
    f.registerAll();
    const MyFiltersItem old = *f.qs().itemForKey(QStringLiteral("camera/Cam"));
    f.qs().fullRefresh();
    MyFiltersItem rebuilt = *f.qs().itemForKey(QStringLiteral("camera/Cam"));
    rebuilt.title = QStringLiteral("another title");
    rebuilt.isLocked = true;
    EXPECT_EQ(old, rebuilt);
    EXPECT_EQ(qHash(old), qHash(rebuilt));
    const QSet<MyFiltersItem> rows{old, rebuilt};
    EXPECT_EQ(rows.size(), 1);
    EXPECT_FALSE(MyFiltersItem{} == MyFiltersItem{});
    EXPECT_FALSE(old == *f.qs().itemForKey(QStringLiteral("noFilter")));
}

TEST(QuickSelectionOutline, CamerasWithLensesAndCollidingNames) {
    QuickSelectionsFixture f;
    f.defaults.setValue(QStringLiteral("camLensDisplayType"), QStringLiteral("1"));
    f.hooks.displayName = [](const QString& key) {
        return key == QLatin1String("NIKON Z 6") ? QStringLiteral("Nikon Z 6") : key;
    };
    f.hooks.cleanedFromDuplicatePrefix = [](const QString& text, const QString& prefix) {
        const QString maker = prefix.section(QLatin1Char(' '), 0, 0);
        return text.startsWith(maker + QLatin1Char(' ')) ? text.mid(maker.size() + 1) : text;
    };
    MySinglePic* a = f.item(QStringLiteral("Nikon Z 6"), QStringLiteral("Nikon 24-70"));
    MySinglePic* b = f.item(QStringLiteral("Nikon Z 6"), QStringLiteral("Nikon 50"));
    MySinglePic* c = f.item(QStringLiteral("NIKON Z 6"), QStringLiteral("Nikon 50"));   // another key, same name
    f.item(QStringLiteral("Bare"));   // a body without lens data
    f.registerAll();

    // One body: the lenses hang under the camera, their keys without serial number, their names without the maker.
    const QString camera = QStringLiteral("cameraWithLenses/NIKON Z 6");   // the smaller of the colliding keys
    EXPECT_EQ(f.childKeys(QStringLiteral("cameraLens")),
              (std::vector<QString>{QStringLiteral("cameraWithLenses/Bare"), camera}));
    EXPECT_EQ(f.childKeys(camera),
              (std::vector<QString>{camera + QStringLiteral("/Nikon 24-70"), camera + QStringLiteral("/Nikon 50")}));
    EXPECT_EQ(f.qs().itemForKey(camera + QStringLiteral("/Nikon 50"))->title, QStringLiteral("50"));
    EXPECT_EQ(*f.qs().itemForKey(camera)->pics, (PicSet{a, b, c}));
    EXPECT_EQ(f.qs().itemForKey(camera + QStringLiteral("/Nikon 50"))->count(), 2u);
    EXPECT_FALSE(f.qs().itemForKey(QStringLiteral("cameraWithLenses/Bare"))->children.has_value());

    // Apart: the camera group merges the two keys the same way.
    f.defaults.setValue(QStringLiteral("camLensDisplayType"), QStringLiteral("0"));
    f.qs().prepareFullRefresh();
    EXPECT_EQ(f.childKeys(QStringLiteral("camera")),
              (std::vector<QString>{QStringLiteral("camera/Bare"), QStringLiteral("camera/NIKON Z 6")}));
    EXPECT_EQ(f.qs().itemForKey(QStringLiteral("camera/NIKON Z 6"))->count(), 3u);
}

TEST(QuickSelectionOutline, SettingTitles) {
    QuickSelectionsFixture f;
    for (double exposure : {0.004, 0.5, 0.6, 2.0}) {
        f.item(QStringLiteral("Cam"), QString(),
               {{"ExposureTime", exposure}, {"ISOSpeed", 1600}, {"DigitalZoomRatio", 1.5}});
    }
    f.registerAll();
    const QString exposureRow = QStringLiteral("type/") + outlineText("sidebar_settings_type_3");
    std::vector<QString> titles;
    for (const QString& key : f.childKeys(exposureRow)) {
        titles.push_back(f.qs().itemForKey(key)->title);
    }
    EXPECT_EQ(titles, (std::vector<QString>{QStringLiteral("1/250"), QStringLiteral("1/2"), QStringLiteral("0.6"),
                                            QStringLiteral("2")}));
    EXPECT_FALSE(f.qs().itemForKey(exposureRow)->isExpanded.value_or(true));   // setting rows start collapsed
    // Settings in the order aperture, focal length, exposure, ISO, zoom; ISO and zoom with their bundled images.
    EXPECT_EQ(f.childKeys(QStringLiteral("settings")),
              (std::vector<QString>{exposureRow, QStringLiteral("type/") + outlineText("sidebar_settings_type_5"),
                                    QStringLiteral("type/") + outlineText("sidebar_settings_type_4")}));
    const MyFiltersItem* iso = f.qs().itemForKey(QStringLiteral("type/") + outlineText("sidebar_settings_type_5"));
    EXPECT_EQ(iso->symbolName, QStringLiteral("iso"));
    EXPECT_EQ(iso->symbolComp, 99999);
}

TEST(QuickSelectionOutline, DatesExpansionAndAnotherZone) {
    QuickSelectionsFixture f;
    // 2023-11-14 22:13:20 UTC and a day later.
    f.item(QStringLiteral("Cam"), QString(), {}, 0);
    f.item(QStringLiteral("Cam"), QString(), {}, 86400);
    f.qs().valueSets().rebuildTimes(*platform::TimeZone::named(QStringLiteral("UTC")));
    f.registerAll();
    const QString year = QStringLiteral("time/1 - 2023");
    EXPECT_EQ(f.childKeys(year), std::vector<QString>{year + QStringLiteral("/11")});
    EXPECT_EQ(f.childKeys(year + QStringLiteral("/11")),
              (std::vector<QString>{year + QStringLiteral("/11/14"), year + QStringLiteral("/11/15")}));
    EXPECT_FALSE(f.qs().itemForKey(year + QStringLiteral("/11"))->isExpanded.value_or(true));

    // The user's expansion survives a rebuild: a collapsed year stays collapsed, an opened month stays open.
    f.qs().expand(f.qs().itemForKey(year + QStringLiteral("/11")));
    f.qs().collapse(f.qs().itemForKey(QStringLiteral("camera")));
    f.qs().prepareFullRefresh();
    EXPECT_TRUE(f.qs().itemForKey(year + QStringLiteral("/11"))->isExpanded.value_or(false));
    EXPECT_FALSE(f.qs().itemForKey(QStringLiteral("camera"))->isExpanded.value_or(true));

    // In Tokyo (UTC+9) the two dates fall on the 15th and the 16th: the rows follow a change of the host's zone.
    f.qs().rebuildDates(*platform::TimeZone::named(QStringLiteral("Asia/Tokyo")));
    EXPECT_EQ(f.childKeys(year + QStringLiteral("/11")),
              (std::vector<QString>{year + QStringLiteral("/11/15"), year + QStringLiteral("/11/16")}));
    EXPECT_EQ(f.items[0]->dates().cachedModifiedDateComps()->day, 15);
}

TEST(QuickSelectionOutline, DateUnitsOfTheSelection) {
    QuickSelectionsFixture f;
    f.qs().valueSets().rebuildTimes(*platform::TimeZone::named(QStringLiteral("UTC")));
    f.item(QStringLiteral("Cam"), QString(), {}, 0);
    f.item(QStringLiteral("Cam"), QString(), {}, 60 * 86400);   // January 2024
    f.registerAll();
    f.userSelectKeys({QStringLiteral("time/1 - 2023"), QStringLiteral("time/1 - 2024")});
    EXPECT_EQ(f.qs().timeLayersType(), (QuickSelections::TimeLayers{-1, std::nullopt, std::nullopt}));
    f.userSelectKeys({QStringLiteral("time/1 - 2023"), QStringLiteral("time/1 - 2023/11")});
    EXPECT_EQ(f.qs().timeLayersType(), (QuickSelections::TimeLayers{2023, 11, std::nullopt}));
}

TEST(QuickSelectionOutline, CountColumnSample) {
    const std::pair<int64_t, int64_t> cases[] = {{0, 9}, {5, 9}, {42, 99}, {123, 999}, {1000, 9999}, {-3, 0}};
    for (const auto& [count, nines] : cases) {
        EXPECT_EQ(quick_selection_widths::convertToNineDigits(count), nines) << count;
    }
}
