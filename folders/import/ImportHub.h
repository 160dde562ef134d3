#pragma once

#include "folders/DroppedItem.h"
#include "folders/import/SubfolderAnnouncement.h"

#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class ImportItemWork;
class ImportSheetHandover;
class ImportUi;
class MySingleFolder;
class MySinglePic;

// The application controller as the import sees it: the count of folders in import, the runs of the analysis
// thread, the silence that holds completions and sheets back while a dialogue is up, the two import sheets with
// their hand-over, the folders granted for single files, the tracks found among dropped items, and the views told
// about finished imports. ImportBookkeeping keeps the import's own state; the application answers the rest. The
// open-folders collection receives its hub at construction and hands it to each load.
//
// Threads: the members run on the main thread, except those marked "any thread". The analysis thread reaches the
// others through main-thread calls.
class ImportHub {
public:
    // The modifier keys held at a drop, by their roles on the platform of the design: Command is Ctrl on Linux,
    // Control is the Meta (Super) key, Option is Alt.
    struct DropKeys {
        bool shift = false;
        bool command = false;
        bool control = false;
        bool option = false;
    };

    ImportHub() = default;
    virtual ~ImportHub() = default;
    ImportHub(const ImportHub&) = delete;
    ImportHub& operator=(const ImportHub&) = delete;

    // The screen's sheets and alerts.
    [[nodiscard]] virtual ImportUi& ui() = 0;
    // The media code's work on each imported item (any thread).
    [[nodiscard]] virtual ImportItemWork& itemWork() = 0;

    // --- Thumbnails (any thread) ----------------------------------------------------------------------------------

    // The thumbnail cache was purged: imports complete image values without building thumbnails.
    [[nodiscard]] virtual bool isThumbCachePurged() const = 0;
    virtual void setIsThumbCachePurged(bool purged) = 0;
    // The item waits for its thumbnail (the import builds none for it now).
    virtual void addImageWithoutThumb(MySinglePic& pic) = 0;
    // Imports block the automatic thumbnails while they run; express imports count apart.
    virtual void increaseLiveThumbBlock(bool express) = 0;
    virtual void decreaseLiveThumbBlock(bool express) = 0;
    virtual void checkThumbs() = 0;

    // --- Folders in import and runs of the analysis thread ---------------------------------------------------------

    virtual void increaseFoldersInImportProgress() = 0;
    virtual void increaseFoldersInReImportProgress() = 0;
    virtual void decreaseFoldersInImportProgress() = 0;
    virtual void decreaseFoldersInImportProgressBy(int64_t count) = 0;
    virtual void importStarted() = 0;
    virtual void importEnded() = 0;
    [[nodiscard]] virtual bool isImportInProgress() const = 0;
    // The progress display: folders still to import (the current one included) and whether it may be aborted.
    virtual void validateImportProgressUI(int64_t remaining, bool abortable) = 0;
    virtual void disableImportAbortButton() = 0;

    // --- Blocking, silence and the waiting drop -------------------------------------------------------------------

    // The keys held now (a drop reads them as it arrives).
    [[nodiscard]] virtual DropKeys currentDropKeys() const = 0;
    [[nodiscard]] virtual bool isAppBlocked() const = 0;
    [[nodiscard]] virtual bool isAddingImportPossible() const = 0;
    virtual void setIsImportSheetOpen(bool open) = 0;
    virtual void setIsStandardBlocked(bool blocked) = 0;
    virtual void silenceImports() = 0;
    virtual void resumeImports() = 0;
    [[nodiscard]] virtual bool areImportsSilenced() const = 0;
    // A change of the system's zone that arrived while imports were silenced waits for their resumption. A dialogue
    // that held them and finds the zone as it was when it opened drops that refresh (false).
    [[nodiscard]] virtual bool isTimezoneRefreshPaused() const = 0;
    virtual void setIsTimezoneRefreshPaused(bool paused) = 0;
    // While imports are silenced: the folder's completion waits (true), or the subfolders it found wait to be
    // announced (true); false when imports are not silenced.
    virtual bool addSilencedImportFolder(MySingleFolder& folder) = 0;
    virtual bool addSubfoldersDuringSilence(const SubfolderAnnouncement& announcement) = 0;
    // The folder's sidecar errors: imports are silenced for the alert, which resumes them when it is dismissed.
    virtual void showImportErrorAlert(MySingleFolder& folder) = 0;

    // --- Import sheets ----------------------------------------------------------------------------------------------

    // Prepares the first-date sheet for the folder (or the movie sheet for the folder's name) and answers the
    // hand-over the analysis thread waits on. Shown at once, or when imports resume.
    virtual std::shared_ptr<ImportSheetHandover> showImportSheet(MySingleFolder& folder) = 0;
    virtual std::shared_ptr<ImportSheetHandover> showMovieImportSheet(const QString& folderName) = 0;
    // The application quits: sheets still waiting are cancelled, so no analysis thread keeps waiting for them.
    virtual void cancelImportSheets() = 0;

    // --- Folders granted for single files ---------------------------------------------------------------------------

    // The granted folders are stored (the setting "advancedBookmarks_7" is not empty).
    [[nodiscard]] virtual bool hasAdvancedBookmarks() const = 0;
    virtual void updateAdvancedBookmarks() = 0;
    // The granted folder that covers the path, when it can be reached; none otherwise.
    [[nodiscard]] virtual std::optional<QString> advancedBookmarkForFolderPath(const QString& path) const = 0;

    // --- Tracks and state packages among dropped items ----------------------------------------------------------

    // GPX files dropped with media, by path: imported with their folder, or on their own when the imports end.
    virtual void addSingleTrackInImport(const DroppedItem& track) = 0;
    virtual void removeSingleTrackInImport(const QString& path) = 0;
    [[nodiscard]] virtual bool hasSingleTracksInImport() const = 0;
    virtual void runGpxAfterOtherImports() = 0;
    virtual void processSingleImportedGpxs(const std::vector<DroppedItem>& tracks) = 0;
    virtual void processProjects(const QStringList& paths, int64_t type) = 0;
    // The views leave full screen before a drop is taken in; the previews are shown on the shelf timeline.
    virtual void leaveFullScreenViews() = 0;
    [[nodiscard]] virtual bool isPreviewOriginTimelineShelf() const = 0;
    // A drop taken in by its own keys (not by the options sheet, not a subfolder) brings the main window to the front
    // once the application has launched.
    virtual void bringMainWindowToFront() = 0;

    // --- A folder's import ended ------------------------------------------------------------------------------------

    virtual void importCompleted(MySingleFolder& folder) = 0;
    virtual void importStoppedBeforeChanges(MySingleFolder& folder) = 0;
    // The last step of a folder's load; `newlyOpened` when the load opened the folder (not a load of an open one).
    virtual void importDidEnd(MySingleFolder& folder, bool newlyOpened) = 0;
    // Media that the grouping after an import tied to other media: RAW+JPEG and Live Photo dependents.
    virtual void importFinishedWithRelatedDeps(const std::vector<MySinglePic*>& rawJpgDependents,
                                               const std::vector<MySinglePic*>& livePhotoDependents) = 0;
    virtual void validateStaticAlertsForFolder(MySingleFolder& folder) = 0;
    virtual void validateAlerts() = 0;
    virtual void setDocumentEdited(bool edited) = 0;
    // The folder's import was saved into it; the change display follows when it is (part of) the selected folder.
    virtual void refreshAfterImportOf(MySingleFolder& folder) = 0;
    // A Live Photo's movie joined its still: its missing values are loaded later.
    virtual void loadMissingAllValuesOnDependentMovie(MySinglePic& movie) = 0;
    // Moved files were imported into the folder: the quick selections and the re-import learn which items arrived.
    virtual void finishedReimport(MySingleFolder& folder, const std::vector<MySinglePic*>& pics) = 0;

    // --- The shelf timeline --------------------------------------------------------------------------------------

    [[nodiscard]] virtual bool hasShelfTimeline() const = 0;
    [[nodiscard]] virtual bool isOnShelf(const MySinglePic& pic) const = 0;
    [[nodiscard]] virtual bool isInSourceWithoutShelfs(const MySinglePic& pic) const = 0;
};
