#include "shell/sidebar/FolderOpening.h"

#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <gtest/gtest.h>

namespace {

// An importer that records the folders it is asked for and reports when the test says so.
class ScriptedImporter : public FolderImporter {
public:
    void setObserver(Observer observer) override { this->observer = std::move(observer); }
    void importFolders(const QStringList& folderPaths) override { requested.append(folderPaths); }
    void cancelImports() override {}
    bool isImporting() const override { return importing; }

    Observer observer;
    QStringList requested;
    bool importing = false;
};

class RecordingOpeningHost : public FolderOpening::Host {
public:
    MainWindow* mainWindow() const override { return nullptr; }
    void setIsStandardBlocked(bool blocked) override { blockings.push_back(blocked); }
    void showAlert(const QString& textKey) override { alerts.append(textKey); }
    QString urlForKey(const QString&) const override { return {}; }
    void setURLForKey(const QString&, const QString&) override {}
    void importEnded() override { ++ends; }
    void revalidateMenus() override { ++revalidations; }

    std::vector<bool> blockings;
    QStringList alerts;
    int ends = 0;
    int revalidations = 0;
};

TEST(FolderOpening, WithoutAnImporterNothingOpensAndTheUserHearsWhy) {
    RecordingOpeningHost host;
    FolderOpening opening(host);
    opening.open({QStringLiteral("/photos/2024")});
    opening.showOpenPanel();
    EXPECT_EQ(host.alerts,
              QStringList({QStringLiteral("notAvailable_openFolders"), QStringLiteral("notAvailable_openFolders")}));
    EXPECT_TRUE(host.blockings.empty());   // no chooser was shown
    EXPECT_EQ(host.revalidations, 0);
}

TEST(FolderOpening, TheCancelModeFollowsTheImportsFromTheFirstStartToTheLastEnd) {
    RecordingOpeningHost host;
    FolderOpening opening(host);
    auto owned = std::make_unique<ScriptedImporter>();
    ScriptedImporter& importer = *owned;
    opening.install(std::move(owned));
    std::vector<int> modes;
    const platform::ObserverToken token = platform::NotificationCenter::main().observe(
        notifications::kChangeImportCancelMode, [&modes](const platform::Notification& n) {
            modes.push_back(n.userInfo.value(QStringLiteral("mode")).toInt());
        });

    opening.open({});
    EXPECT_TRUE(importer.requested.isEmpty());
    EXPECT_TRUE(modes.empty());

    const QStringList folders{QStringLiteral("/photos/a"), QStringLiteral("/photos/b")};
    opening.open(folders);
    importer.importing = true;
    EXPECT_EQ(importer.requested, folders);
    EXPECT_EQ(modes, std::vector<int>{1});
    EXPECT_EQ(host.revalidations, 1);

    // The first folder ends while the second still imports: the mode stays.
    importer.observer.finished(folders[0], true, {});
    EXPECT_EQ(modes, std::vector<int>{1});
    EXPECT_EQ(host.ends, 1);

    // The last one ends, even unopened: the mode returns.
    importer.importing = false;
    importer.observer.finished(folders[1], false, QStringLiteral("gone"));
    EXPECT_EQ(modes, (std::vector<int>{1, 5}));
    EXPECT_EQ(host.ends, 2);
    EXPECT_TRUE(host.alerts.isEmpty());
}

}   // namespace
