#pragma once

#include "platform/NotificationCenter.h"
#include "state/StateTrayBookmark.h"
#include "state/StateTrayChanges.h"
#include "state/StateTrayListing.h"
#include "state/StateTrayRowAnimation.h"
#include "state/StateTraySearch.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform {
class UserDefaults;
}

// The state tray without its window: the rows of the shown tray folder, selection, buttons, navigation and keys,
// and the roads that store the working state as a package, resume a package and delete one. In normal mode a
// store empties the workspace and a resume consumes its package; in manual mode the package stored or resumed
// last stays the loaded state, whose changes are collected and protected by the changes alert. Everything that
// touches the workspace goes through `Peers`; the window draws what this answers and is told by `changed`.
// Main thread only.
class MyAppStateTrayController {
public:
    struct Peers {
        QString trayRoot;
        QString tempStateFolder;   // consumed packages wait here until the application quits
        platform::UserDefaults* defaults = nullptr;
        std::function<int64_t()> openFolderCount;
        std::function<bool()> isStandardBlocked;   // the interface is blocked or an import runs
        // Writes the working state into a new package at the path (which does not exist); false when no save can
        // start. `done` runs on the main thread.
        std::function<bool(const QString& packagePath, std::function<void(bool ok)> done)> saveState;
        // Restores a package into the empty workspace; `done` with 0 failed, 1 aborted, 2 restored.
        std::function<bool(const QString& packagePath, std::function<void(int result)> done)> restoreState;
        std::function<void()> emptyWorkspace;   // closes every folder at once, asking nothing
        // Closes every folder after the application's usual questions (unsaved changes, and the changes alert of
        // a loaded state); the folders may still be open when it returns.
        std::function<void()> closeWorkspace;
        std::function<bool(const QString& path)> moveToTrash;
        std::function<void(const QString& messageKey, const QString& informativeKey)> alert;
        // Shows the changes alert; `answered` runs with the chosen button's index.
        std::function<void(const StateTrayChanges::Alert& alert, std::function<void(int button)> answered)> askChanges;
        // The pending quit goes on (true) or is cancelled (false).
        std::function<void(bool quit)> replyToQuit;
        std::function<QDateTime()> now;
        std::function<void()> changed;   // rows, selection or buttons changed
        // Opens the folder pop-up of a folder row, as a click on it would (folder pop-ups only).
        std::function<void(int row)> openFolderPopUp;
        // A moment after manual mode was switched on: explains the mode; `done` with whether the user asked not
        // to be told again.
        std::function<void(std::function<void(bool suppress)> done)> showExpertModeHint;
        // A package went to the Trash.
        std::function<void()> deleteSound;
    };
    struct FolderMenuEntry {
        QString title;
        bool marked = false;   // the folder the pop-up shows, or the shown folder among its siblings
    };

    enum class RowKind { Superfolder, Subfolder, State, Empty };
    struct TrayRow {
        RowKind kind = RowKind::State;
        StateTrayListing::Row data;
    };

    struct Button {
        bool visible = true;
        bool enabled = false;
        bool returnDefault = false;
        QString titleKey;
    };
    struct Buttons {
        Button discard;
        Button store;
        Button resume;
    };

    enum class Key { Return, Space, Left, Right, Other };

    static constexpr int kSizeMin = 100;
    static constexpr int kSizeMax = 200;
    static constexpr int kSizeStep = 10;

    explicit MyAppStateTrayController(Peers peers);
    ~MyAppStateTrayController();
    MyAppStateTrayController(const MyAppStateTrayController&) = delete;
    MyAppStateTrayController& operator=(const MyAppStateTrayController&) = delete;

    // --- Rows -------------------------------------------------------------------------------------------------
    // Reads the shown folder again (after navigation, a store, a resume, or when the window comes to the front).
    void refreshData();
    [[nodiscard]] const std::vector<TrayRow>& rows() const { return m_rows; }
    [[nodiscard]] QString currentFolderPath() const { return m_currentFolder; }
    // The shown folder relative to the root: "/" or "/a/b".
    [[nodiscard]] QString subfolderPath() const;
    [[nodiscard]] bool showsRootFolder() const;
    [[nodiscard]] bool isCurrentFolderEmpty() const { return m_isCurrentFolderEmpty; }
    // The breadcrumb: the display names from the root down to the shown folder, with their relative paths.
    [[nodiscard]] std::vector<std::pair<QString, QString>> pathComponents() const;

    [[nodiscard]] static int stateRowHeight(int sizeMode);
    [[nodiscard]] int rowHeight(int row) const;
    [[nodiscard]] int sizeMode() const;
    void setSize(int sizeMode);
    void increaseSize();
    void decreaseSize();

    // Whether the row draws dimmed: a state row that cannot be resumed now, or one that is not the loaded state
    // while changes were made to it.
    [[nodiscard]] bool isRowDimmed(int row) const;
    [[nodiscard]] bool isLoadedStateRow(int row) const;

    // --- Selection --------------------------------------------------------------------------------------------
    [[nodiscard]] int selectedRow() const { return m_selectedRow; }
    [[nodiscard]] bool shouldSelectRow(int row) const;
    // Selects the row when it may be selected (the root's own row passes the selection on to the next row); -1
    // deselects.
    void selectRow(int row);
    [[nodiscard]] std::optional<QString> selectedStatePath() const;
    bool selectStateAtPath(const QString& path);
    // Selects the package at the path and, when asked, resumes it as the Resume button would (the tray's rules
    // decide whether it may be resumed now); false when it is not among the shown rows.
    bool selectStateAtPath(const QString& path, bool andRestoreIt);
    // Shows the tray folder at the path relative to the root ("/" or "/a/b"); a search that runs ends.
    void setStateTraySubfolderPath(const QString& relative);

    // --- Modes and buttons ------------------------------------------------------------------------------------
    [[nodiscard]] bool isExpertModeEnabled() const;
    void toggleExpertMode();
    [[nodiscard]] bool isStateSelectionDisabled() const;
    [[nodiscard]] bool isStateChangingProhibited() const;
    [[nodiscard]] bool isStateChangingInProgress() const { return m_inProgress; }
    // Only Alt held (the design's Option) while the tray is the key window: Return stores.
    void setOptionOnly(bool optionOnly);
    [[nodiscard]] Buttons buttons() const;
    [[nodiscard]] bool seemsCurrentFolderWriteable() const;
    [[nodiscard]] bool seemsStatePathWriteable(const QString& path) const;

    // --- Navigation and keys ----------------------------------------------------------------------------------
    void enterSubfolderAtRow(int row);
    void moveFolderUp();
    void moveUpTo(const QString& relativePath);
    void navigateFolderAtRow(int row);
    // Return on a row or a double click: a state row resumes (when Return would), a folder row opens.
    void pressedEnter();
    // Answers whether the key was handled.
    bool keyDown(Key key);

    // --- Folder pop-ups and the path control -------------------------------------------------------------------
    // With "stateTrayUseFolderPopUps" one row stands for all subfolders of the shown folder (its pop-up lists
    // them, the row enters the one it shows) and the shown folder's own row lists its siblings.
    [[nodiscard]] bool useFolderPopUps() const;
    // The subfolders after the shown folder's own row; the one the pop-up row shows is marked.
    [[nodiscard]] std::vector<FolderMenuEntry> subfolderMenu() const;
    // The folders beside the shown folder (in its parent), the shown one marked; none at the root.
    [[nodiscard]] std::vector<FolderMenuEntry> superfolderMenu() const;
    void navigateFolderFromMenu(int index);
    void navigateSuperfolderFromMenu(int index);
    // While Alt alone is held inside a subfolder (and no search runs) the shown folder's own row shows the path
    // from the root, whose parts move up to that folder.
    [[nodiscard]] bool isPathControlActive() const;
    // The path's parts: a title and the relative path ("/" for the root) of each folder above and including the
    // shown one.
    [[nodiscard]] std::vector<std::pair<QString, QString>> pathControlItems() const;

    // --- Search -----------------------------------------------------------------------------------------------
    // States whose name or note contains the text: the shown folder's, and by the stored scope also those of its
    // subfolders or of the whole tray, read in the background and added while the scan goes on. An empty text
    // ends the search: the tray then shows the folder of the selected result, with it selected.
    void setSearchText(const QString& text);
    [[nodiscard]] bool isSearchActive() const { return !m_searchText.isEmpty(); }
    [[nodiscard]] const QString& searchText() const { return m_searchText; }
    [[nodiscard]] QString searchStatusText() const;
    // Folders beyond the shown one are still being read.
    [[nodiscard]] bool isSearchScanning() const { return m_searchScanning; }
    [[nodiscard]] StateTraySearch::Scope searchScope() const;
    // A new scope drops the other folders' results and reads again, unless both scopes cover the same folders
    // (any non-zero scope when the search started at the root).
    void setSearchScope(StateTraySearch::Scope scope);
    [[nodiscard]] bool isSearchTermHighlighting() const;
    void toggleSearchTermHighlighting();
    // Files may change while the application is in the background: what was read is forgotten, and a search
    // that runs reads its folders again when the application comes back.
    void applicationDidResignActive();
    void applicationDidBecomeActive();

    // --- Store, resume, delete --------------------------------------------------------------------------------
    void storeCurrentState();
    void resumeSelectedState();
    void deleteSelectedState();
    void discardCurrentState();
    // The application's closing of all folders ended (closed, cancelled, or after the save it started): a resume
    // that waited for it goes on into the empty workspace, or is dropped when folders were kept.
    void removeAllFoldersEnded();

    // --- The loaded state (manual mode) -----------------------------------------------------------------------
    [[nodiscard]] std::optional<QString> expertBookmarkPath();
    [[nodiscard]] const StateTrayChanges::Kinds& expertRelevantChangesTypes() const { return m_changes; }
    void expertRelevantChangeWasMade(ExpertChange kind);
    // 0 to 3, see StateTrayChanges::clearState.
    [[nodiscard]] int64_t appClearState();
    // Before the workspace closes or the application quits: answers true when the caller may go on at once;
    // false when the changes alert was shown and the tray continues (closing the workspace, or replying to the
    // quit) once it is answered.
    bool shouldProceed(StateTrayChanges::Context context);
    // The working state's tray data: [bookmark, change kinds], or nothing when no state is loaded.
    [[nodiscard]] QVariant bookmarkAndChangesData() const;
    void setNewExpertBookmarkFromData(const QVariant& data);
    // The workspace has been emptied from elsewhere: the loaded state ends with it.
    void folderCountDidChange();

    // --- Names and notes --------------------------------------------------------------------------------------
    // Writes the state row's name or note into its package's summary (atomically) and updates the row. An
    // empty text, or the automatic name, removes the user's value. False when the summary could not be written;
    // the row then keeps its old values.
    bool setStateName(int row, const QString& name);
    bool setStateNote(int row, const QString& note);

    // The rows the last change slid or faded in and out (a stored, resumed, deleted or renamed state); the table
    // takes it with the change and animates those rows only.
    [[nodiscard]] StateTrayRowAnimation::Hint takeRowAnimation() { return std::exchange(m_rowAnimation, {}); }

    // The user's name and note of the working state: taken from a resumed package, carried into the next store.
    [[nodiscard]] const QVariantMap& userDataCurrentState() const { return m_userDataCurrentState; }
    // The working state of the last quit brings back the name and note it was resumed with.
    void setUserDataCurrentState(QVariantMap data) { m_userDataCurrentState = std::move(data); }

private:
    void buildRows();
    void beginSearchScan();
    void endSearchScan();
    void addSearchResults(quint64 searchId, std::vector<StateTrayListing::Row> states);
    void sortSearchPool();
    // The pool after the shown folder was read again: its states, then the other folders' results.
    void refreshSearchPool();
    void rebuildKeepingSelection();
    void notify();
    [[nodiscard]] bool isStateRow(int row) const;
    [[nodiscard]] int64_t folderCount() const;
    void setSubfolderPath(const QString& relative);
    void refreshAfterMovingUp(const QString& cameFrom);
    void stateWasSavedSuccessfully(bool ok, const QString& newPath, std::optional<QString> replaced,
                                   const QVariantMap& oldPreview, bool expert);
    void stateWasRestoredWithState(int result, const QString& path, bool expert);
    void startResume(const QString& path, bool expert);
    void createExpertBookmarkForPath(const QString& path);
    void removeExpertBookmark();
    void trayAlertDidEnd(StateTrayChanges::Answer answer, StateTrayChanges::Context context);
    void continueAfterAlert(bool ok);
    void finishAfterDeleting(StateTrayChanges::Context context, bool ok);
    bool writePreviewValue(int row, const QString& key, const QString& value);
    [[nodiscard]] QString defaultTitle(const QVariantMap& preview) const;
    [[nodiscard]] StateTrayListing::FolderSortSettings storedSortSettings() const;
    void enterFolder(const QString& statePath);
    bool openFolderPopUpOfSelectedRow();

    Peers m_peers;
    QString m_currentFolder;
    StateTrayListing::Listing m_listing;
    std::vector<TrayRow> m_rows;
    bool m_isCurrentFolderEmpty = false;
    int m_selectedRow = -1;
    bool m_optionOnly = false;
    // The subfolder the pop-up row shows after moving up from it; empty: the first subfolder.
    QString m_popUpChoice;
    QString m_searchText;
    // The states the search text filters: the shown folder's, then those found in other folders.
    std::vector<StateTrayListing::Row> m_searchPool;
    QString m_searchStart;
    bool m_searchScanning = false;
    bool m_searchInterrupted = false;
    StateTrayFolderCache m_folderCache;
    std::unique_ptr<StateTraySearch> m_search;
    // Batches of the background scan arrive later on the main thread; they find the controller through this.
    std::shared_ptr<MyAppStateTrayController*> m_self = std::make_shared<MyAppStateTrayController*>(this);

    bool m_inProgress = false;
    QString m_pathOfStateInProgress;
    bool m_resumeWaitsForClosing = false;   // the resume of m_pathOfStateInProgress waits for removeAllFoldersEnded
    QString m_latestAddedPath;
    StateTrayRowAnimation::Hint m_rowAnimation;

    std::optional<StateTrayBookmark> m_bookmark;
    StateTrayChanges::Kinds m_changes;
    platform::ObserverToken m_changeToken;
    QVariantMap m_userDataCurrentState;

    // The context of an answered changes alert whose Save or Delete is still running, and the state to resume
    // after the workspace was closed.
    std::optional<StateTrayChanges::Context> m_afterAlertContext;
    QString m_afterAlertLoadPath;
};
