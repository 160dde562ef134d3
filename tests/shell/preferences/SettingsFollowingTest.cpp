#include "shell/preferences/SettingsFollowing.h"

#include "folders/FolderPalette.h"
#include "platform/NotificationNames.h"
#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

namespace {

class RecordingSettingsHost : public SettingsFollowing::Host {
public:
    platform::UserDefaults& userDefaults() const override { return defaults; }
    void revalidateMenus() override { ++revalidations; }
    MyDroppedFolders* collection() const override { return nullptr; }
    MyTimelinesController* timelines() const override { return nullptr; }
    VQSController* grid() const override { return nullptr; }
    void setMarkersNeedUpdate(bool) override { ++markerUpdates; }

    mutable platform::UserDefaults defaults;
    int revalidations = 0;
    int markerUpdates = 0;
};

TEST(SettingsFollowing, AFolderChoosersPathIsKeptAbsoluteAndReadBackOnlyWhileAFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path();
    ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("sub")));
    struct Case {
        const char* what;
        QString given;
        QString read;
    };
    const Case cases[] = {
        {"a folder", folder, folder},
        {"a folder written with detours", folder + QStringLiteral("/sub/../"), folder},
        {"a relative path", QStringLiteral("photos/2024"), {}},
        {"nothing", {}, {}},
        {"a folder that is gone", folder + QStringLiteral("/missing"), {}},
    };
    for (const Case& c : cases) {
        RecordingSettingsHost host;
        SettingsFollowing settings(host);
        settings.setURLForKey(c.given, QStringLiteral("lastDirs_openFolders"));
        EXPECT_EQ(settings.urlForKey(QStringLiteral("lastDirs_openFolders")), c.read) << c.what;
    }
    RecordingSettingsHost host;
    SettingsFollowing settings(host);
    settings.setURLForKey(folder, QStringLiteral("lastDirs_openFolders"));
    settings.setURLForKey(QStringLiteral("relative"), QStringLiteral("lastDirs_openFolders"));
    EXPECT_FALSE(host.defaults.hasStoredValue(QStringLiteral("lastDirs_openFolders")));
}

TEST(SettingsFollowing, TheValuesKeptAtHandFollowTheirSettings) {
    RecordingSettingsHost host;
    SettingsFollowing settings(host);
    settings.start();
    host.defaults.setValue(FolderPalette::kUseMonoFolderColorsKey, false);
    const int64_t palette = settings.folderColorsCount();
    ASSERT_GT(palette, 1);
    host.defaults.setValue(FolderPalette::kUseMonoFolderColorsKey, true);
    EXPECT_EQ(settings.folderColorsCount(), 1);
    host.defaults.setValue(FolderPalette::kUseMonoFolderColorsKey, false);
    EXPECT_EQ(settings.folderColorsCount(), palette);

    for (const bool sort : {true, false}) {
        host.defaults.setValue(QStringLiteral("sortLPsByMov"), sort);
        EXPECT_EQ(settings.sortLPsByMov(), sort);
    }
    EXPECT_TRUE(host.defaults.hasStoredValue(QStringLiteral("prefFixDateDate")));
}

TEST(SettingsFollowing, AHighlightingSwitchAlsoAsksForTheWarningsUnlessItIsTheUnsavedOne) {
    struct Case {
        const char* name;
        bool warningsAskedAgain;
    };
    const Case cases[] = {
        {"highlightUnsavedChangesInAltogetherMode", false},
        {"highlightMinorDateDifferences", true},
    };
    for (const Case& c : cases) {
        RecordingSettingsHost host;
        SettingsFollowing settings(host);
        int listRefreshes = 0;
        int warnings = 0;
        auto& center = platform::NotificationCenter::main();
        const platform::ObserverToken list =
            center.observe(notifications::kRefreshSelectionListSourceIfStateColVisible,
                           [&listRefreshes](const platform::Notification&) { ++listRefreshes; });
        const platform::ObserverToken alerts = center.observe(
            notifications::kStaticAlertsNeedValidation, [&warnings](const platform::Notification&) { ++warnings; });
        const QString name = QString::fromLatin1(c.name);
        settings.toggleHighlightingWithKey(name);
        EXPECT_TRUE(host.defaults.boolForKey(name)) << c.name;
        settings.toggleHighlightingWithKey(name);
        EXPECT_FALSE(host.defaults.boolForKey(name)) << c.name;
        EXPECT_EQ(host.revalidations, 2) << c.name;
        EXPECT_EQ(listRefreshes, 2) << c.name;
        EXPECT_EQ(warnings, c.warningsAskedAgain ? 2 : 0) << c.name;
    }
}

}   // namespace
