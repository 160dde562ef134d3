#pragma once

#include <QtCore/QString>
#include <QtCore/QVariantList>

#include <cstdint>
#include <vector>

class MediaFolder;
class MySinglePic;

namespace platform {
class UndoManager;
class UserDefaults;
}

// The application controller as the media code sees it: the few central objects and services that
// items and folders ask for. The shell's controller installs itself; until then (and in tests that
// install nothing) a built-in hub answers neutral values.
//
// Media items ask from the import, save and render threads as well as from the main thread, so every
// implementation must be callable from any thread.
class AppHub {
public:
    AppHub() = default;
    virtual ~AppHub() = default;
    AppHub(const AppHub&) = delete;
    AppHub& operator=(const AppHub&) = delete;

    // The installed hub, else the built-in one.
    static AppHub& shared();
    // Installs a hub that outlives every caller; nullptr restores the built-in one.
    static void install(AppHub* hub);

    // The folder selected in the sidebar (a single or a compound folder), or none.
    [[nodiscard]] virtual MediaFolder* selectedFolder() const;
    // The search bar's text for media; a null string while no search is active.
    [[nodiscard]] virtual QString activeSearchStringImages() const;
    // The sidebar refreshes its unsaved-state display at its next idle pass.
    virtual void markForUnsavedStateRefresh();
    // Camera-specific preview records, each a map {"cam", "extension", "tag"}.
    [[nodiscard]] virtual QVariantList specValues() const;
    // The settings the media code reads.
    [[nodiscard]] virtual platform::UserDefaults& userDefaults() const;

    // --- What folder records ask of the application. Until the subsystems behind them exist, the built-in
    // hub answers neutral values and ignores the requests.

    // A working state is being restored (non-zero in the controller); a re-import is running.
    [[nodiscard]] virtual bool isRestoreInProgress() const;
    [[nodiscard]] virtual bool isReImporting() const;
    // The application setting: Live Photos sort by their movie (the user default "sortLPsByMov").
    [[nodiscard]] virtual bool sortLPsByMov() const;
    // The number of colours of the folder palette: 1 with "useMonoFolderColors", else the 8 colours of the
    // registered palette until the shell answers with the user's own palette.
    [[nodiscard]] virtual int64_t folderColorsCount() const;
    // The application's single undo manager; none while there is none.
    [[nodiscard]] virtual platform::UndoManager* uManager() const;
    // The folder the map follows; none while no map is open.
    [[nodiscard]] virtual MediaFolder* locationActiveFolder() const;

    // Media whose new dates changed with their folder's shift: the tracks list places a track-linked item
    // again, the item re-checks its daylight-saving ambiguity at export (with its group partner), and the
    // sidebar refreshes the items' places in its date tree.
    virtual void requestTrackLocationRefresh(MySinglePic& pic);
    virtual void validateDSTAmbiguityAtExportForBundle(MySinglePic& pic);
    virtual void markForPicsDateTimeRefresh(const std::vector<MySinglePic*>& pics);

    // Undo bookkeeping of a folder's shift step: what the step touched, restored after undo or redo.
    virtual void setUndoRedoLastAffectedObject(MediaFolder* folder);
    virtual void setUndoRedoSelection(MySinglePic* pic);
    virtual void setUndoRedoFirstRespState(int64_t state);

    // An item leaves the views (trashed, moved to another folder, or its folder closed).
    virtual void removePicFromGrids(MySinglePic& pic);
    virtual void removePicFromSubTLs(MySinglePic& pic);
    // Out of the random-order source; the source is cleared when it becomes empty.
    virtual void removePicFromRandomSource(MySinglePic& pic);
    // Out of the multi-selection of every visible timeline.
    virtual void multiSelectionRemove(MySinglePic& pic);
    virtual void clearMarkersFromImage(MySinglePic& pic);
    virtual void removePicFromStaticAlerts(MySinglePic& pic);
    // The track that placed an item is used by one item fewer.
    virtual void removedTrackFromUsage(const QString& trackKey);
    // The quick-selection values of the items go (with a refresh of the quick selections, or without).
    virtual void removeFixedValuesFor(const std::vector<MySinglePic*>& pics, bool refresh);
};
