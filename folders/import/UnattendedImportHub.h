#pragma once

#include "folders/import/ImportHub.h"
#include "folders/import/ImportItemWork.h"
#include "folders/import/UnattendedImportUi.h"

#include <memory>
#include <optional>
#include <vector>

// The import's hub where nobody watches: a single file's import in the command-line tools, which have no window, no
// views and no user to ask. Nothing is counted or silenced, the first-date and movie sheets close with the settings as
// they stand, every folder counts as granted, and the items take the media code's own work. The application never
// uses it.
class UnattendedImportHub final : public ImportHub {
public:
    ImportUi& ui() override { return m_ui; }
    ImportItemWork& itemWork() override { return m_itemWork; }

    [[nodiscard]] bool isThumbCachePurged() const override { return false; }
    void setIsThumbCachePurged(bool) override {}
    void addImageWithoutThumb(MySinglePic&) override {}
    void increaseLiveThumbBlock(bool) override {}
    void decreaseLiveThumbBlock(bool) override {}
    void checkThumbs() override {}

    void increaseFoldersInImportProgress() override {}
    void increaseFoldersInReImportProgress() override {}
    void decreaseFoldersInImportProgress() override {}
    void decreaseFoldersInImportProgressBy(int64_t) override {}
    void importStarted() override {}
    void importEnded() override {}
    [[nodiscard]] bool isImportInProgress() const override { return false; }
    void validateImportProgressUI(int64_t, bool) override {}
    void disableImportAbortButton() override {}

    [[nodiscard]] DropKeys currentDropKeys() const override { return {}; }
    [[nodiscard]] bool isAppBlocked() const override { return false; }
    [[nodiscard]] bool isAddingImportPossible() const override { return true; }
    void setIsImportSheetOpen(bool) override {}
    void setIsStandardBlocked(bool) override {}
    void silenceImports() override {}
    void resumeImports() override {}
    [[nodiscard]] bool areImportsSilenced() const override { return false; }
    [[nodiscard]] bool isTimezoneRefreshPaused() const override { return false; }
    void setIsTimezoneRefreshPaused(bool) override {}
    bool addSilencedImportFolder(MySingleFolder&) override { return false; }
    bool addSubfoldersDuringSilence(const SubfolderAnnouncement&) override { return false; }
    // Nothing is shown, so nothing holds the folder's end back.
    void showImportErrorAlert(MySingleFolder& folder) override;

    std::shared_ptr<ImportSheetHandover> showImportSheet(MySingleFolder& folder) override;
    std::shared_ptr<ImportSheetHandover> showMovieImportSheet(const QString& folderName) override;
    void cancelImportSheets() override {}

    [[nodiscard]] bool hasAdvancedBookmarks() const override { return true; }
    void updateAdvancedBookmarks() override {}
    [[nodiscard]] std::optional<QString> advancedBookmarkForFolderPath(const QString& path) const override {
        return path;
    }

    void addSingleTrackInImport(const DroppedItem&) override {}
    void removeSingleTrackInImport(const QString&) override {}
    [[nodiscard]] bool hasSingleTracksInImport() const override { return false; }
    void runGpxAfterOtherImports() override {}
    void processSingleImportedGpxs(const std::vector<DroppedItem>&) override {}
    void processProjects(const QStringList&, int64_t) override {}
    void leaveFullScreenViews() override {}
    [[nodiscard]] bool isPreviewOriginTimelineShelf() const override { return false; }

    void importCompleted(MySingleFolder&) override {}
    void importStoppedBeforeChanges(MySingleFolder&) override {}
    void importDidEnd(MySingleFolder&, bool) override {}
    void importFinishedWithRelatedDeps(const std::vector<MySinglePic*>&, const std::vector<MySinglePic*>&) override {}
    void validateStaticAlertsForFolder(MySingleFolder&) override {}
    void validateAlerts() override {}
    void setDocumentEdited(bool) override {}
    void refreshAfterImportOf(MySingleFolder&) override {}
    void loadMissingAllValuesOnDependentMovie(MySinglePic&) override {}
    void finishedReimport(MySingleFolder&, const std::vector<MySinglePic*>&) override {}

    [[nodiscard]] bool hasShelfTimeline() const override { return false; }
    [[nodiscard]] bool isOnShelf(const MySinglePic&) const override { return false; }
    [[nodiscard]] bool isInSourceWithoutShelfs(const MySinglePic&) const override { return false; }

private:
    UnattendedImportUi m_ui;
    ImportItemWork m_itemWork;
};
