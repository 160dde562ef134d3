#include "shell/preferences/SettingsMigrations.h"

#include "platform/ArchivedPropertyTree.h"
#include "platform/RegisteredDefaults.h"
#include "platform/UserDefaults.h"

#include <QtCore/QVariantList>

#include <gtest/gtest.h>

namespace {

using platform::UserDefaults;

// A launch's migrations in their stages, with the alert answered at once.
struct Launch {
    UserDefaults& defaults;
    int renameReselections = 0;
    int bookmarkAlerts = 0;
    int appDefaults = 0;
    bool answerCheckAgain = false;
    std::optional<double> screenHeight = 1200;

    void run() {
        SettingsMigrations::Environment environment;
        environment.decodeOldArchive = [](const QVariant& old) -> std::optional<QVariant> {
            if (old.toString().startsWith("old:")) {
                return QVariant(old.toString().mid(4));
            }
            return std::nullopt;
        };
        environment.mainScreenHeight = screenHeight;
        environment.setAppDefaults = [this] { ++appDefaults; };
        environment.reselectRenameTemplate = [this] { ++renameReselections; };
        environment.showBookmarkAlert = [this](std::function<void(bool)> done) {
            ++bookmarkAlerts;
            done(answerCheckAgain);
        };
        SettingsMigrations migrations(defaults, environment);
        migrations.atApplicationConstruction();
        migrations.beforeLaunchFinishes();
        migrations.afterLaunchFinished();
    }
};

std::unique_ptr<UserDefaults> defaultsAtVersion(std::optional<int> version) {
    auto defaults = std::make_unique<UserDefaults>();
    platform::RegisteredDefaults::registerAll(*defaults);
    if (version) {
        defaults->setValue("prefVersion", *version);
    }
    return defaults;
}

QVariant bookmarks(QVariantList entries) {
    return QVariant(platform::ArchivedPropertyTree::archivedData(entries).value());
}

}   // namespace

TEST(SettingsMigrations, FirstLaunchSetsDefaultsAndRunsNothingElse) {
    for (const auto& [height, large] : {std::pair{std::optional<double>(1000), true},
                                        {std::optional<double>(999), false},
                                        {std::optional<double>(), false}}) {
        auto defaults = defaultsAtVersion(std::nullopt);
        defaults->setValue("timelineViewHeight", 150.0);
        Launch launch{*defaults};
        launch.screenHeight = height;
        launch.run();
        EXPECT_EQ(launch.appDefaults, 1);
        EXPECT_EQ(defaults->boolForKey("usePopoverAltSize"), large);
        EXPECT_EQ(defaults->boolForKey("usePopoverAltSizeFullscreen"), large);
        EXPECT_EQ(defaults->integerForKey("prefVersion"), 810);
        EXPECT_EQ(defaults->doubleForKey("timelineHeight_STD"), 128);   // step 8 did not run
        EXPECT_FALSE(defaults->hasStoredValue("timelinesSelectionsMode_mirrored"));
    }
}

TEST(SettingsMigrations, EachVersionRunsItsRangesOnce) {
    struct Case {
        int version;
        bool archived;   // step 1
        bool mirrored;   // step 2
        bool frame;   // step 3
        bool sheetSizes;   // step 4
        bool rename;   // step 6
        bool bookmarks;   // step 7
        bool olderSizes;   // step 8
        bool fixDate;   // step 9
    };
    const Case cases[] = {
        {20, true, true, true, true, true, true, true, true},
        {40, true, true, true, true, false, false, true, true},
        {700, true, true, false, true, false, false, false, false},
        {800, false, true, false, false, false, false, false, false},
        {810, false, false, false, false, false, false, false, false},
        {900, false, false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        auto defaults = defaultsAtVersion(c.version);
        defaults->setValue("renameTemplates", "old:templates");
        defaults->setValue("timelinesSelectionsMode", 2);
        defaults->setValue("motherOfWorkaroundsNewMainWindowFrame", "{{100.5, 50}, {1200, 800}}");
        defaults->setValue("motherOfWorkaroundsNewMainWindowScreenFrame", "{{0, 0}, {1440, 900}}");
        defaults->setValue("NSWindow Frame ZonePicker", "10 20 640 480 0 0 1440 877 ");
        defaults->setValue("advancedBookmarks_7", bookmarks({QVariantList{"/a", "bookmark"}}));
        defaults->setValue("timelineViewHeight", 150.5);
        defaults->setValue("prefFixDateDate", 1000.5);
        Launch launch{*defaults};
        launch.run();

        EXPECT_EQ(defaults->hasStoredValue("renameTemplates_7"), c.archived);
        if (c.archived) {
            EXPECT_EQ(
                platform::ArchivedPropertyTree::valueFromArchive(defaults->value("renameTemplates_7").toByteArray()),
                QVariant("templates"));
        }
        EXPECT_EQ(defaults->hasStoredValue("timelinesSelectionsMode_mirrored"), c.mirrored);
        EXPECT_EQ(defaults->hasStoredValue("NSWindow Frame horaVane7"), c.frame);
        if (c.frame) {
            EXPECT_EQ(defaults->stringForKey("NSWindow Frame horaVane7"), "100 50 1200 800 0 0 1440 877 ");
        }
        EXPECT_EQ(defaults->hasStoredValue("tzcSheetSizeStd"), c.sheetSizes);
        if (c.sheetSizes) {
            EXPECT_EQ(defaults->stringForKey("tzcSheetSizeFS"), "{640, 480}");
        }
        EXPECT_EQ(launch.renameReselections, c.rename ? 1 : 0);
        EXPECT_EQ(launch.bookmarkAlerts, c.bookmarks ? 1 : 0);
        EXPECT_EQ(defaults->doubleForKey("timelineHeight_STD"), c.olderSizes ? 151 : 128);   // halves away from zero
        EXPECT_EQ(defaults->hasStoredValue("timelineHeight_STD"), c.olderSizes);
        EXPECT_EQ(defaults->doubleForKey("prefFixDateDate"), c.fixDate ? 1001 : 1000.5);
        EXPECT_EQ(defaults->integerForKey("prefVersion"), std::max(c.version, 810));
    }
}

// Asking for the bookmark check again runs that check alone at the next launch: the earlier migrations do not
// run again, so the current heights are not overwritten by the old keys that are still stored.
TEST(SettingsMigrations, BookmarkCheckAgainRunsOnlyTheCheck) {
    auto defaults = defaultsAtVersion(30);
    defaults->setValue("advancedBookmarks_7", bookmarks({QVariantList{"/a"}}));
    defaults->setValue("timelineViewHeight", 100.0);
    defaults->setValue("timelinesSelectionsMode", 2);
    Launch first{*defaults};
    first.answerCheckAgain = true;
    first.run();
    EXPECT_EQ(first.bookmarkAlerts, 1);
    EXPECT_EQ(defaults->integerForKey("prefVersion"), 810);
    EXPECT_EQ(defaults->doubleForKey("timelineHeight_STD"), 100);

    // The user works on: new height and selections mode.
    defaults->setValue("timelineHeight_STD", 180.0);
    defaults->setValue("timelinesSelectionsMode_mirrored", 0);
    Launch second{*defaults};
    second.run();
    EXPECT_EQ(second.bookmarkAlerts, 1);
    EXPECT_EQ(defaults->doubleForKey("timelineHeight_STD"), 180);
    EXPECT_EQ(defaults->integerForKey("timelinesSelectionsMode_mirrored"), 0);
    EXPECT_EQ(defaults->integerForKey("prefVersion"), 810);

    // Answered without asking again: the third launch shows nothing.
    Launch third{*defaults};
    third.run();
    EXPECT_EQ(third.bookmarkAlerts, 0);
}

TEST(SettingsMigrations, ArchivedSettingConversionKeepsExistingAndUndecodableValues) {
    auto defaults = defaultsAtVersion(100);
    defaults->setValue("folderColors", "old:red");
    defaults->setValue("folderColors_7", QVariant(QByteArray("current")));
    defaults->setValue("specValues", "garbage");
    Launch launch{*defaults};
    launch.run();
    EXPECT_EQ(defaults->value("folderColors_7").toByteArray(), "current");
    EXPECT_FALSE(defaults->hasStoredValue("specValues_7"));
    EXPECT_EQ(defaults->stringForKey("specValues"), "garbage");   // the old key stays
}

TEST(SettingsMigrations, TimelineHeightsAreClamped) {
    struct Case {
        double standard;
        double fullScreen;
        double standardAfter;
        double fullScreenAfter;
    };
    const Case cases[] = {{40, 0, 82, 0}, {300, 10, 222, 82}, {150, 500, 150, 222}, {82, 222, 82, 222}};
    for (const Case& c : cases) {
        auto defaults = defaultsAtVersion(810);
        defaults->setValue("timelineHeight_STD", c.standard);
        defaults->setValue("timelineHeight_FUS", c.fullScreen);
        SettingsMigrations::clampTimelineHeights(*defaults);
        EXPECT_EQ(defaults->doubleForKey("timelineHeight_STD"), c.standardAfter) << c.standard;
        EXPECT_EQ(defaults->doubleForKey("timelineHeight_FUS"), c.fullScreenAfter) << c.fullScreen;
    }
}
