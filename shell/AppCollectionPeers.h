#pragma once

#include "shell/AppController.h"

#include "folders/FolderSidebar.h"
#include "folders/FolderTimelines.h"
#include "folders/OpenFoldersHub.h"
#include "folders/watch/FolderUnlockEvents.h"
#include "folders/watch/FolderWatching.h"

// The open-folders collection's peers as the application answers them (shell/AppCollectionPeers.cpp). The
// collection is made before its watcher and its outline: those two are reached through the controller, the
// watcher made right after the collection and ending before it, the outline once the main window exists.

// The clean-up of closing folders, the alerts, the import silence, the blocking states and the views the collection
// reaches through the application controller.
struct AppController::AppCollectionHub final : OpenFoldersHub {
    explicit AppCollectionHub(AppController& app) : m_app(app) {}

    void deleteFolder(MySingleFolder& folder) override;
    void clearUndoRedoFromFolder(MySingleFolder& folder) override;
    void removeFolderFromStaticAlerts(MySingleFolder& folder) override;
    void clearAllFromAllFolders() override;
    void delayedValidateAlerts() override;
    void validateAlerts() override;
    void validateStaticAlertsForFolder(MySingleFolder& folder) override;
    void resumeImports() override;
    [[nodiscard]] bool isAppBlocked() const override { return m_app.isAppBlocked(); }
    [[nodiscard]] bool isThumbDateViewActive() const override;
    void tdvAbortDateChange() override;
    [[nodiscard]] bool isMediaInfoPopoverOpen() const override;
    void closeMediaInfoPopover() override;
    [[nodiscard]] bool isStateChangingInProgress() const override;
    bool closeSearch() override { return m_app.closeSearch(); }
    void selectFolder(MediaFolder* folder) override { m_app.selectFolder(folder, true); }
    void showTempStatus(const QString& text) override;
    [[nodiscard]] QString userDateText(platform::Date date) const override;
    [[nodiscard]] bool isSavingLimitedToCompound() const override;
    void updateSinglePicSelectionUI() override { m_app.updateSinglePicSelectionUI(); }
    [[nodiscard]] MySinglePic* revealTargetPic() const override;

private:
    AppController& m_app;
};

// The timelines controller, and the source options for the slideshow-only mode and the compound folder's order.
struct AppController::AppCollectionTimelines final : FolderTimelines {
    explicit AppCollectionTimelines(AppController& app) : m_app(app) {}

    [[nodiscard]] int64_t fullSourceCount() const override;
    [[nodiscard]] MySinglePic* lastFullSourceItem() const override;
    void removeFolder(MySingleFolder& folder) override;
    void removeAllFolders() override;
    void clearVisibleTimelines() override;
    void clearPreFilterStates() override;
    [[nodiscard]] bool hasRandomSource() const override;
    void dropTrashedItemsFromRandomSource() override;
    void endSlideshowOnlyMode() override;
    void updateIndexValuesForFolder(MediaFolder& folder) override { m_app.updateIndexValuesForFolder(&folder); }

private:
    AppController& m_app;
};

// The main window's folder outline; before the window exists there is no outline: no row to select, nothing to
// rebuild.
struct AppController::AppCollectionSidebar final : FolderSidebar {
    explicit AppCollectionSidebar(AppController& app) : m_app(app) {}

    void selectFolder(MediaFolder* folder) override;
    void deselectAllFolderRows() override;
    [[nodiscard]] bool hasSelectedFolderRow() const override;
    void addFolderToFolderSelection(MySingleFolder& folder) override;
    void refreshAfterRemovingWithout() override;
    void rebuildAllFolders() override;
    void reloadAllFoldersInfos() override;

private:
    AppController& m_app;
};

// The folder watching (FolderWatchController).
struct AppController::AppCollectionWatching final : FolderWatching {
    explicit AppCollectionWatching(AppController& app) : m_app(app) {}

    int32_t watchDirectory(MySingleFolder& folder) override;
    void stopWatching(MySingleFolder& folder) override;
    void processDeletionOfFolder(MySingleFolder& folder) override;
    void processRenamingOfFolder(MySingleFolder& folder) override;
    void forceRevalidateFolder(MySingleFolder& folder) override;
    void willModifyFolders(const std::vector<MySingleFolder*>& folders) override;
    void didModifyFolders(const std::vector<MySingleFolder*>& folders) override;
    void willModifyFolderExtraVerified(MySingleFolder& folder) override;
    void didModifyFolderExtraVerified(MySingleFolder& folder) override;

private:
    [[nodiscard]] FolderWatching& watcher() const;
    AppController& m_app;
};

// The folder records' access events: handed on to the folder watching while it runs (it is made after the collection
// and ends before it); before and after, a lost folder stays marked by its own flags and no directory takes its place.
struct AppController::AppFolderUnlockEvents final : FolderUnlockEvents {
    explicit AppFolderUnlockEvents(AppController& app) : m_app(app) {}

    void handleFirstUnlockError(MySingleFolder& folder) override;
    void repairUnlockError(MySingleFolder& folder, const QString& path) override;
    [[nodiscard]] std::optional<QString> grantedFolderCovering(const QString& path) const override;

private:
    AppController& m_app;
};
