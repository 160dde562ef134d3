#pragma once

#include "folders/FileBrowser.h"
#include "folders/FolderGrids.h"
#include "folders/FolderSidebar.h"
#include "folders/FolderTimelines.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "folders/OpenFoldersHub.h"
#include "folders/watch/FolderWatching.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <utility>
#include <vector>

namespace folder_testing {

using PeerLog = std::vector<QString>;

inline QString peerNameOf(const MediaFolder* folder) { return folder ? folder->sfFolder() : QStringLiteral("none"); }

// The views and controllers the open-folders collection drives, each writing what it was asked into one log; the
// answers are fields a test sets.
struct FakeOpenFoldersHub : OpenFoldersHub {
    explicit FakeOpenFoldersHub(PeerLog& log) : log(log) {}
    void deleteFolder(MySingleFolder& f) override { log.push_back("hub.deleteFolder " + peerNameOf(&f)); }
    void clearUndoRedoFromFolder(MySingleFolder& f) override { log.push_back("hub.clearUndo " + peerNameOf(&f)); }
    void removeFolderFromStaticAlerts(MySingleFolder& f) override {
        log.push_back("hub.removeFromAlerts " + peerNameOf(&f));
    }
    void clearAllFromAllFolders() override { log.push_back(QStringLiteral("hub.clearAll")); }
    void delayedValidateAlerts() override { log.push_back(QStringLiteral("hub.delayedValidateAlerts")); }
    void validateAlerts() override { log.push_back(QStringLiteral("hub.validateAlerts")); }
    void validateStaticAlertsForFolder(MySingleFolder& f) override { log.push_back("hub.validate " + peerNameOf(&f)); }
    void resumeImports() override { log.push_back(QStringLiteral("hub.resumeImports")); }
    bool isAppBlocked() const override { return blocked; }
    bool isThumbDateViewActive() const override { return thumbDateViewActive; }
    void tdvAbortDateChange() override { log.push_back(QStringLiteral("hub.tdvAbort")); }
    bool isMediaInfoPopoverOpen() const override { return infoPopoverOpen; }
    void closeMediaInfoPopover() override { log.push_back(QStringLiteral("hub.closeInfoPopover")); }
    bool isStateChangingInProgress() const override { return stateChanging; }
    bool closeSearch() override {
        log.push_back(QStringLiteral("hub.closeSearch"));
        return std::exchange(searchOpen, false);
    }
    void selectFolder(MediaFolder* f) override { log.push_back("hub.select " + peerNameOf(f)); }
    void showTempStatus(const QString& text) override { log.push_back("hub.status " + text); }
    QString userDateText(platform::Date date) const override { return QString::number(date.secondsSince1970()); }
    bool isSavingLimitedToCompound() const override { return limitedToCompound; }
    void updateSinglePicSelectionUI() override { log.push_back(QStringLiteral("hub.updateSinglePicSelectionUI")); }
    MySinglePic* revealTargetPic() const override { return target; }
    PeerLog& log;
    bool searchOpen = false;
    bool blocked = false;
    bool thumbDateViewActive = false;
    bool infoPopoverOpen = false;
    bool stateChanging = false;
    bool limitedToCompound = false;
    MySinglePic* target = nullptr;
};

struct FakeFolderSidebar : FolderSidebar {
    explicit FakeFolderSidebar(PeerLog& log) : log(log) {}
    void selectFolder(MediaFolder* f) override { log.push_back("sidebar.select " + peerNameOf(f)); }
    void deselectAllFolderRows() override { log.push_back(QStringLiteral("sidebar.deselectAll")); }
    bool hasSelectedFolderRow() const override { return hasSelectedRow; }
    void addFolderToFolderSelection(MySingleFolder& f) override { log.push_back("sidebar.add " + peerNameOf(&f)); }
    void refreshAfterRemovingWithout() override { log.push_back(QStringLiteral("sidebar.refreshAfterRemoving")); }
    void rebuildAllFolders() override { ++rebuilds; }
    void reloadAllFoldersInfos() override { ++infoReloads; }
    PeerLog& log;
    bool hasSelectedRow = false;
    int rebuilds = 0;
    int infoReloads = 0;
};

struct FakeFolderTimelines : FolderTimelines {
    explicit FakeFolderTimelines(PeerLog& log) : log(log) {}
    int64_t fullSourceCount() const override { return fullCount; }
    MySinglePic* lastFullSourceItem() const override { return last; }
    void removeFolder(MySingleFolder& f) override { log.push_back("timelines.remove " + peerNameOf(&f)); }
    void removeAllFolders() override { log.push_back(QStringLiteral("timelines.removeAll")); }
    void clearVisibleTimelines() override { log.push_back(QStringLiteral("timelines.clearVisible")); }
    void clearPreFilterStates() override { log.push_back(QStringLiteral("timelines.clearPreFilter")); }
    bool hasRandomSource() const override { return randomSource; }
    void dropTrashedItemsFromRandomSource() override { log.push_back(QStringLiteral("timelines.dropTrashedRandom")); }
    void endSlideshowOnlyMode() override { log.push_back(QStringLiteral("timelines.endSlideshowOnly")); }
    void updateIndexValuesForFolder(MediaFolder& f) override { log.push_back("timelines.renumber " + peerNameOf(&f)); }
    PeerLog& log;
    int64_t fullCount = 0;
    MySinglePic* last = nullptr;
    bool randomSource = false;
};

struct FakeFolderGrids : FolderGrids {
    explicit FakeFolderGrids(PeerLog& log) : log(log) {}
    void removeFolderFromGrids(MySingleFolder& f) override { log.push_back("grids.remove " + peerNameOf(&f)); }
    PeerLog& log;
};

// Watches nothing (-1); the brackets of own writes are the shared ones.
struct FakeFolderWatching : FolderWatching {
    explicit FakeFolderWatching(PeerLog& log) : log(log) {}
    int32_t watchDirectory(MySingleFolder&) override { return -1; }
    void stopWatching(MySingleFolder& f) override { log.push_back("watcher.stop " + peerNameOf(&f)); }
    void processDeletionOfFolder(MySingleFolder& f) override { log.push_back("watcher.deleted " + peerNameOf(&f)); }
    void processRenamingOfFolder(MySingleFolder& f) override { log.push_back("watcher.renamed " + peerNameOf(&f)); }
    void forceRevalidateFolder(MySingleFolder& f) override { log.push_back("watcher.revalidate " + peerNameOf(&f)); }
    PeerLog& log;
};

struct FakeFileBrowser : FileBrowser {
    void revealUrls(const QList<QUrl>& urls) override { revealed.append(urls); }
    QList<QUrl> revealed;
};

// One of each, for a collection whose peers a test does not look at (or looks at through the log).
struct FakeCollectionPeers {
    [[nodiscard]] MyDroppedFolders::Peers peers() { return {hub, sidebar, timelines, grids, watcher, fileBrowser}; }
    PeerLog log;
    FakeOpenFoldersHub hub{log};
    FakeFolderSidebar sidebar{log};
    FakeFolderTimelines timelines{log};
    FakeFolderGrids grids{log};
    FakeFolderWatching watcher{log};
    FakeFileBrowser fileBrowser;
};

}   // namespace folder_testing
