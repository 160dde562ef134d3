#pragma once

#include "media/EditMode.h"
#include "platform/NotificationCenter.h"

#include <QtCore/QSet>

#include <cstdint>
#include <optional>
#include <vector>

class DateEngineHost;
class DateTimeline;
class DateViewsRefresh;
class FolderDateShift;
class MediaFolder;
class MySingleFolder;
class MySinglePic;

namespace platform {
class UndoManager;
}

// The tracks list as the undo restoration sees it: the steps of tracks (links, removals, time corrections, an item's
// own link) mark that they ran and name the tracks they touched.
class UndoTracks {
public:
    // A step of tracks ran during this undo or redo.
    [[nodiscard]] virtual bool isInUndoRedo() const = 0;
    // The list's rows again in their order, the step of tracks over, the tracks it named selected (when it named
    // any) and forgotten.
    virtual void finishTracksUndoRedo() = 0;
    // Forgets the tracks a step named.
    virtual void clearUndoRedoRelevantTrackKeys() = 0;
    // A change of tracks alone shows its result: the map in the main window, and the sidebar's tracks table while the
    // sidebar shows.
    virtual void openMapForUndoRedo() = 0;
    // Views that show locations redraw.
    virtual void addedNewLocations() = 0;

protected:
    ~UndoTracks() = default;
};

// After every undo and redo of the application's undo manager, brings the screen back in line with what the steps
// touched: the folders concerned are selected again and put back into the edit mode of the change, the items are
// selected again on the timeline they came from, the focus returns to that timeline, and the views and the map are
// refreshed (without announcing a change of their own). The steps write down what they touched through the hub's
// bookkeeping setters, which the hub forwards here. Also removes undo steps whose objects go when folders close.
// Main thread.
class UndoRestoration {
public:
    // Observes the will and did notifications of `undo` (and no other manager's).
    UndoRestoration(DateEngineHost& app, platform::UndoManager& undo, DateTimeline& timeline, DateViewsRefresh& views,
                    FolderDateShift& folderShift, class SingleDateChanges& singleChanges, UndoTracks& tracks);

    // --- Bookkeeping written by the steps (through the hub).
    void setUndoRedoLastAffectedObject(MediaFolder* folder);
    void setUndoRedoLastAffectedObject(MySinglePic* pic);
    // A null item asks for an empty selection (the folder step made without a main selection).
    void setUndoRedoSelection(MySinglePic* pic) { m_selection = pic; }
    void setUndoRedoFirstRespState(int64_t state) { m_firstRespState = state; }
    void undoRedoAddImageToMultiSelection(MySinglePic* pic);
    // The items of the first set delivered during one undo; later sets and none are ignored.
    void undoRedoAddMultiFromHashTable(const std::optional<QSet<MySinglePic*>>& pics);
    void setPreventSelectionChangeAfterUndoRedo(bool prevent) { m_preventSelectionChange = prevent; }
    void setDidUndoRedoMapAction(bool did) { m_didMapAction = did; }
    void setDidUndoRedoAddExiDateTimeTags(bool did) { m_didAddTags = did; }

    // --- Closing folders.
    // Every step whose target is one of the folder's items, their group partners or shelf targets, or the folder,
    // goes, whatever the folder's edit mode: an undo step must never reach an item after its folder closed.
    void clearUndoRedoFromFolder(MySingleFolder& folder);
    // A folder's changes were saved: its own steps go, and in single-media mode its items' steps too (their dates
    // are in the files now; a redo would move them a second time).
    void clearUndoRedoAfterSave(MySingleFolder& folder);
    // All folders close: every step goes.
    void clearAllFromAllFolders();

    // The handlers of the undo manager's notifications (public for the hub's own wiring).
    void undoManagerWillUndoRedoChange();
    void undoManagerDidUndoRedoChange(bool isUndo);
    void undoRedoCleanup();

    // What the last undo or redo restored, for the hub's status (valid until the next one starts).
    [[nodiscard]] const std::vector<MySingleFolder*>& lastAffectedFolders() const { return m_affectedFolders; }

private:
    void selectFolderAffectedByUndoRedoSettingMode(EditMode mode);
    void updateSelectionAfterUndoRedoInFolderMode();
    void updateSelectionAfterUndoRedoInSingleMode();
    // The selection the step recorded: none asked for (cleared), an item, or else the first of the fallback.
    void restoreMainSelection(const std::vector<MySinglePic*>& fallback);
    void restoreFocus(bool isUndo);
    // The folders back in the edit mode of the change (2 item by item, 1 as a whole), the selection restored unless a
    // step kept it, and the views refreshed, announcing the change or not.
    void restoreFoldersAndSelection(bool singleMode, bool announced);
    // After a step of tracks: the map, the tracks list, and the items the step placed anew.
    void restoreAfterTracksStep(bool reusePins);
    void addAffectedFolder(MySingleFolder* folder);
    [[nodiscard]] MediaFolder* lastAffectedFolder() const;
    [[nodiscard]] std::vector<MySinglePic*> sortedMultiSelection() const;

    DateEngineHost& m_app;
    platform::UndoManager& m_undo;
    DateTimeline& m_timeline;
    DateViewsRefresh& m_views;
    FolderDateShift& m_folderShift;
    SingleDateChanges& m_singleChanges;
    UndoTracks& m_tracks;
    std::vector<platform::ObserverToken> m_tokens;

    // Held for one undo or redo, from the will-notification to the end of the did-notification.
    MediaFolder* m_lastAffectedFolder = nullptr;
    MySinglePic* m_lastAffectedPic = nullptr;
    std::vector<MySingleFolder*> m_affectedFolders;
    std::optional<MySinglePic*> m_selection;   // none: not set; a null item: an empty selection
    std::vector<MySinglePic*> m_multiSelection;
    int64_t m_firstRespState = 0;
    bool m_preventSelectionChange = false;
    bool m_didMultiHash = false;
    bool m_didMapAction = false;
    bool m_didAddTags = false;
    bool m_preIsMapVisible = false;
    std::optional<std::vector<MySingleFolder*>> m_preFoldersSelection;
};
