#pragma once

#include "folders/FolderReference.h"
#include "folders/import/ImportHub.h"
#include "folders/import/ImportItemWork.h"
#include "folders/import/ImportSilenceHold.h"
#include "folders/import/SubfolderAnnouncement.h"
#include "platform/NotificationCenter.h"

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ImportUi;

namespace platform {
class UserDefaults;
}

// The application's side of importing (the hub's import bookkeeping): the count of folders waiting for or in import,
// which blocks the interface while it is above zero; the runs of the analysis thread; the silence that holds import
// completions, subfolder announcements, import sheets and the system zone refresh back while a dialogue is up, and
// the resumption that runs them; the first-date and movie sheets with their hand-over to the analysis thread; the
// folders the user granted for single-file imports; the GPX tracks found among dropped items; the media code's work
// on each item. Main thread, except the thumbnail members of ImportHub.
//
// The screen's parts (sheets and alerts, the map, the selected folder) are reached through the ImportUi and the
// Peers; those not given do nothing. What an import's end does to the views (the full-screen views, the timelines and
// their shelf, the alerts, the window's edited mark, the re-import's selections) is left to the one that installs
// the bookkeeping: it answers those members of ImportHub.
class ImportBookkeeping : public ImportHub {
public:
    // What the bookkeeping asks of the rest of the application; unset members do nothing (or answer no).
    struct Peers {
        // The hub's flag: a sheet or modal alert is up, or folders are in import.
        std::function<void(bool)> setStandardBlocked;
        // The views and menus redraw their import state (the count went from 0 or back to 0).
        std::function<void()> importStateChanged;
        // The modifier keys held now.
        std::function<DropKeys()> currentDropKeys;
        // A track was added during the import and the map is not shown: it opens.
        std::function<bool()> didAddTrack;
        std::function<void()> openMap;
        // Open folders and the selected folder, for the end of an import: the one open folder, or one whose tracks open
        // the map, is selected.
        std::function<int64_t()> openFolderCount;
        std::function<bool()> hasSelectedFolder;
        std::function<void(MySingleFolder&)> selectFolder;
        // GPX tracks: dropped with media, or found in a folder.
        std::function<void(const std::vector<DroppedItem>&)> processSingleImportedGpxs;
        std::function<void(MySingleFolder&)> processImportedGpxs;
        // State packages dropped (type 1: the whole drop).
        std::function<void(const QStringList&, int64_t)> processProjects;
        // The system zone changed while imports were silenced.
        std::function<void()> systemTimeZoneDidChange;
        // The thumbnail service's blocking during imports and the rebuilding of missing thumbnails.
        std::function<void(bool)> increaseLiveThumbBlock;
        std::function<void(bool)> decreaseLiveThumbBlock;
        std::function<void()> checkThumbs;
        // The item waits for its thumbnail (any thread); the thumbnail cache was purged (any thread).
        std::function<void(MySinglePic&)> addImageWithoutThumb;
        std::function<bool()> isThumbCachePurged;
        std::function<void(bool)> setIsThumbCachePurged;
    };

    // A granted folder as the settings keep it, resolved: its reference, the path it shows, and whether it resolved.
    struct AdvancedBookmark {
        FolderReference reference;
        QString displayPath;
        bool resolves = true;
        bool operator==(const AdvancedBookmark&) const = default;
    };

    // `ui`, the screen that shows the sheets and alerts, must outlive the bookkeeping.
    ImportBookkeeping(platform::UserDefaults& defaults, ImportUi& ui, Peers peers = {});
    ~ImportBookkeeping() override;

    void setPeers(Peers peers) { m_peers = std::move(peers); }
    ImportUi& ui() override { return m_ui; }
    ImportItemWork& itemWork() override { return m_itemWork; }

    // --- The count of folders in import.
    [[nodiscard]] int32_t foldersInImportProgress() const { return m_foldersInImportProgress; }
    [[nodiscard]] uint16_t importSession() const { return m_importSession; }
    [[nodiscard]] bool isImporting() const { return m_isImporting; }
    [[nodiscard]] bool isReImporting() const { return m_isReImporting; }
    // A re-import starts before its folder is queued: the folders it empties keep their dates and shift.
    void setIsReImporting(bool reimporting) { m_isReImporting = reimporting; }
    [[nodiscard]] bool isStandardBlocked() const { return m_isStandardBlocked; }
    [[nodiscard]] bool isImportSheetOpen() const { return m_isImportSheetOpen; }
    void increaseFoldersInImportProgress() override;
    void increaseFoldersInReImportProgress() override;
    void decreaseFoldersInImportProgress() override;
    void decreaseFoldersInImportProgressBy(int64_t count) override;
    void importStarted() override;
    void importEnded() override;
    [[nodiscard]] bool isImportInProgress() const override { return m_isImportInProgress; }
    [[nodiscard]] bool isMovieImportInProgress() const { return m_isMovieImportInProgress; }
    // The progress display's last state: folders to import, abortable.
    void validateImportProgressUI(int64_t remaining, bool abortable) override;
    void disableImportAbortButton() override { m_isAbortEnabled = false; }
    [[nodiscard]] int64_t foldersLeftToImport() const { return m_foldersLeftToImport; }
    [[nodiscard]] bool isAbortEnabled() const { return m_isAbortEnabled; }

    // --- Blocking and silence.
    [[nodiscard]] DropKeys currentDropKeys() const override;
    [[nodiscard]] bool isAppBlocked() const override { return m_isStandardBlocked; }
    // A drop may join the import that runs (not a re-import), also while its first-date sheet waits: it is queued.
    [[nodiscard]] bool isAddingImportPossible() const override { return m_isImporting && !m_isReImporting; }
    void setIsImportSheetOpen(bool open) override { m_isImportSheetOpen = open; }
    void setIsStandardBlocked(bool blocked) override;
    void silenceImports() override;
    void resumeImports() override { resumeImportWithUnblocking(true); }
    // Ends the plain silence (the one `silenceImports` starts, one flag however often it was started): a silenced
    // folder's import errors are shown first (the silence then lasts until their alert ends); otherwise the held
    // completions, subfolder announcements, zone refresh and sheet follow. While holds are out the silence stays
    // and only the thumbnail block is lifted (when `unblock`).
    void resumeImportWithUnblocking(bool unblock);
    // A hold on the silence that leaves the thumbnails loading, for a holder that must not see an import land
    // while it lives (the keyboard move, the missing-folders sheet). Holds are counted, and apart from the plain
    // silence: imports resume once the last hold is given back and the plain silence has ended, so that neither
    // kind of holder ends the other's.
    [[nodiscard]] ImportSilenceHold holdSilenceWithoutBlockingThumbs();
    [[nodiscard]] bool areImportsSilenced() const override { return m_silencedImportFolders.has_value(); }
    bool addSilencedImportFolder(MySingleFolder& folder) override;
    bool addSubfoldersDuringSilence(const SubfolderAnnouncement& announcement) override;
    void showImportErrorAlert(MySingleFolder& folder) override;
    // A change of the system zone: refreshed now, or at the resumption while imports are silenced.
    void systemTimeZoneDidChange();
    [[nodiscard]] bool isTimezoneRefreshPaused() const override { return m_isTimezoneRefreshPaused; }
    void setIsTimezoneRefreshPaused(bool paused) override { m_isTimezoneRefreshPaused = paused; }
    [[nodiscard]] int32_t liveThumbBlockCount() const { return m_liveThumbBlock; }
    void increaseLiveThumbBlock(bool express) override;
    void decreaseLiveThumbBlock(bool express) override;
    void checkThumbs() override;
    void addImageWithoutThumb(MySinglePic& pic) override;
    [[nodiscard]] bool isThumbCachePurged() const override;
    void setIsThumbCachePurged(bool purged) override;

    // --- Import sheets and their hand-over.
    std::shared_ptr<ImportSheetHandover> showImportSheet(MySingleFolder& folder) override;
    std::shared_ptr<ImportSheetHandover> showMovieImportSheet(const QString& folderName) override;
    void resumeImportSheet();
    void closeImportSheet();
    void resumeMovieImportSheet();
    void closeMovieImportSheet();
    void cancelImportSheets() override;
    [[nodiscard]] bool isImportSheetPaused() const { return m_isImportSheetPaused; }
    [[nodiscard]] bool isMovieImportSheetPaused() const { return m_isMovieImportSheetPaused; }

    // --- Folders granted for single files ("advancedBookmarks_7": a list of [reference, display path]).
    [[nodiscard]] bool hasAdvancedBookmarks() const override;
    void updateAdvancedBookmarks() override;
    [[nodiscard]] const std::vector<AdvancedBookmark>& advancedBookmarks() const { return m_advancedBookmarks; }
    // The granted folder that covers the path: the path itself or one below it, whole path components compared
    // (a grant of /a/b covers /a/b and /a/b/c, never /a/bc), on the same file system; none otherwise.
    [[nodiscard]] std::optional<QString> advancedBookmarkForFolderPath(const QString& path) const override;
    // "/" and each path component followed by "/"; "/" for a path without components.
    [[nodiscard]] static QString displayPathForPath(const QString& path);
    // The stored list as the preferences write it.
    [[nodiscard]] static QVariant storedEntry(const FolderReference& reference, const QString& displayPath);
    // The reference an entry's first element stores; none when it is not a reference record.
    [[nodiscard]] static std::optional<FolderReference> storedReference(const QVariant& record);

    // --- Tracks and state packages.
    void addSingleTrackInImport(const DroppedItem& track) override;
    void removeSingleTrackInImport(const QString& path) override;
    [[nodiscard]] bool hasSingleTracksInImport() const override { return !m_singleTrackInImport.isEmpty(); }
    void runGpxAfterOtherImports() override;
    void processSingleImportedGpxs(const std::vector<DroppedItem>& tracks) override;
    void processProjects(const QStringList& paths, int64_t type) override;

    // --- A folder's import ended.
    void importCompleted(MySingleFolder& folder) override;
    void importStoppedBeforeChanges(MySingleFolder& folder) override;
    void importDidEnd(MySingleFolder& folder, bool newlyOpened) override;

private:
    struct PendingSheet {
        std::shared_ptr<ImportSheetHandover> handover;
        QString folderName;
        bool dateSequence = false;
    };
    void setStandardBlocked(bool blocked);
    void disableThumbBlockingWhenIdle();
    void silenceImportsWithoutBlockingThumbs();
    void giveBackSilenceHold();
    void endSilence(bool unblock);

    platform::UserDefaults& m_defaults;
    ImportUi& m_ui;
    ImportItemWork m_itemWork;
    Peers m_peers;
    int32_t m_foldersInImportProgress = 0;
    uint16_t m_importSession = 0;
    bool m_isImporting = false;
    bool m_isReImporting = false;
    bool m_isImportInProgress = false;
    bool m_isMovieImportInProgress = false;
    bool m_isStandardBlocked = false;
    bool m_isImportSheetOpen = false;
    int64_t m_foldersLeftToImport = 0;
    bool m_isAbortEnabled = false;
    int32_t m_liveThumbBlock = 0;
    std::optional<std::vector<MySingleFolder*>> m_silencedImportFolders;
    int32_t m_silenceHolds = 0;
    bool m_isPlainlySilenced = false;   // `silenceImports` was called and its `resumeImports` has not come yet
    std::vector<SubfolderAnnouncement> m_addedSubfolderDuringSilence;
    bool m_isTimezoneRefreshPaused = false;
    bool m_isImportSheetPaused = false;
    bool m_isMovieImportSheetPaused = false;
    std::optional<PendingSheet> m_importSheet;
    std::optional<PendingSheet> m_movieImportSheet;
    std::vector<AdvancedBookmark> m_advancedBookmarks;
    QMap<QString, DroppedItem> m_singleTrackInImport;
    platform::ObserverToken m_deletedFolders;
    // Expires with the bookkeeping: a sheet shown in a later pass checks it first.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
