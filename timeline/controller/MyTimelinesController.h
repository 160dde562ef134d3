#pragma once

#include "timeline/controller/CurrentAction.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/SecondTimeline.h"
#include "timeline/controller/SelectionsMode.h"
#include "timeline/source/RandomOrderSource.h"
#include "timeline/source/ShownSource.h"
#include "timeline/view/DropPosition.h"

#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <QtCore/QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class MediaFolder;
class MySingleFolder;
class MySinglePic;
class TimelinesHub;

namespace platform {
class UndoManager;
class UserDefaults;
}   // namespace platform

// Knows every timeline and the shown source they browse: the full source, the hidden set and the filtered
// source of the last build, the random-order source of random play, the main timeline and a second one that
// mirrors it or serves as a shelf, and the selections mode that couples their selections. Its selection
// operations change one timeline's selection, redraw what changed (item by item below 250 items, the whole strip
// from 250 on) and post "changedPicSelectionCurrentIndex" once per change. The application controller owns it
// for the life of the process.
class MyTimelinesController {
public:
    // Sets of this many items or more redraw the whole strip instead of item by item.
    static constexpr size_t kRedrawAllFrom = 250;
    static constexpr QLatin1StringView kChangedPicSelectionCurrentIndex =
        notifications::kChangedPicSelectionCurrentIndex;

    struct Peers {
        platform::UndoManager* undoManager = nullptr;   // none: moves are not undoable
        platform::UserDefaults* defaults = nullptr;   // none: the standard defaults
        platform::NotificationCenter* center = nullptr;   // none: the main centre
    };

    MyTimelinesController(TimelinesHub& hub, Peers peers);
    ~MyTimelinesController();
    MyTimelinesController(const MyTimelinesController&) = delete;
    MyTimelinesController& operator=(const MyTimelinesController&) = delete;

    [[nodiscard]] TimelinesHub& hub() const { return *m_hub; }
    // The undo manager the timelines' moves register with; none when they are not undoable.
    [[nodiscard]] platform::UndoManager* undoManager() const { return m_undoManager; }

    // --- The shown source.
    [[nodiscard]] const std::vector<MySinglePic*>& source_full() const { return m_source.full; }
    [[nodiscard]] const std::optional<PicSet>& allFilteredImages() const { return m_source.hidden; }
    [[nodiscard]] int64_t filteredImagesCount() const { return m_source.filteredImagesCount; }
    // The filtered source of the last build (what the main timeline shows).
    [[nodiscard]] const std::vector<MySinglePic*>& source_filtered() const { return m_source.filtered; }
    // A new build replaces the lists as a whole and goes to the timelines: the main timeline and a mirror show
    // the filtered source, the shelf its own list. During a keyboard move the current action's range grows by the
    // positions the moved items have now, so that it holds every position the step changed. A re-filter
    // (`refilterOnly`) whose filtered source is the one the main timeline shows already hands nothing over and redraws
    // nothing; only the shelf takes its list again, and the date labels are placed again while they are shown.
    void setShownSource(ShownSource source, bool refilterOnly = false);
    // The items in full-source order (by indexInSource_full).
    [[nodiscard]] static std::vector<MySinglePic*> sortedThumbsArray(std::vector<MySinglePic*> pics);

    // --- The random-order source: none until random play asks for it.
    [[nodiscard]] const std::optional<std::vector<MySinglePic*>>& source_full_random() const { return m_random; }
    void clearRandomSource() { m_random.reset(); }
    void setRandomSource(std::vector<MySinglePic*> order) { m_random = std::move(order); }
    // A new random order of the full source with the main timeline's main item first; nothing with fewer than two.
    void randomFullReshuffle();
    void resortRandomSourceToFocus(const MySinglePic* pic);
    void resortRandomSourceToFocusSelection() { resortRandomSourceToFocus(theTimelineView_1().picSelection()); }
    void clearRandomSourceFromFolder(const MediaFolder* folder);
    // Items not yet in the random order each join it at a random place; nothing without a random order.
    void addToRandomSource(const std::vector<MySinglePic*>& pics);
    void seedRandomGenerator(uint64_t seed) { m_generator.seed(seed); }
    [[nodiscard]] RandomOrderSource::Generator& randomGenerator() { return m_generator; }

    // --- Timelines.
    [[nodiscard]] MyTimeline& theTimelineView_1() const { return *m_slots[0]; }
    // The second timeline while it is shown; none otherwise.
    [[nodiscard]] MyTimeline* theTimelineView_2() const { return m_shown[1] ? m_slots[1].get() : nullptr; }
    // None when slot 2 was never filled; the slot-2 timeline for the main one, else the main one.
    [[nodiscard]] MyTimeline* theOtherTimeline(const MyTimeline& timeline) const;
    [[nodiscard]] std::vector<MyTimeline*> visibleTimelines() const;
    [[nodiscard]] std::vector<MyTimeline*> visibleTimelinesOfSameTypeLike(MyTimeline& timeline) const;
    [[nodiscard]] MyTimeline* timeline_shelf() const;
    [[nodiscard]] MyTimeline* timeline_mirror() const;
    // Of the two mirroring timelines the one that is not the preview origin; none without a mirror.
    [[nodiscard]] MyTimeline* timeline_mirror_nonPrevOrigin() const;
    [[nodiscard]] bool isSplit() const { return m_shown[1]; }
    [[nodiscard]] bool isMirrored() const { return isSplit() && !m_slots[1]->isShelf(); }
    [[nodiscard]] bool isShelfed() const { return isSplit() && m_slots[1]->isShelf(); }
    // The preview origin: the timeline whose selection is the application's (the focused one of two).
    [[nodiscard]] MyTimeline& timeline_previewOrigin() const;
    // Whether the preview origin became the other timeline (the keyboard passed between timelines).
    bool setLastFirstResp(MyTimeline* timeline);
    // Told when the preview origin becomes the other timeline through `setLastFirstResp`.
    void setLeadingChangedHandler(std::function<void()> handler) { m_leadingChanged = std::move(handler); }
    // Shows the second timeline as a mirror or the shelf (reusing the hidden one); none when no slot is free.
    MyTimeline* addTimelineForMode(SecondTimeline kind);
    // Hides the second timeline; a shelf's items go back to the source ("reloadThumbs") and its undo steps go.
    void removeLastTimeline();

    // --- Selections mode: none with one timeline, else the stored mode of the second timeline's role.
    [[nodiscard]] QString selectionsModeKey() const;
    [[nodiscard]] SelectionsMode selectionsMode() const;
    void setSelectionsMode(SelectionsMode mode);
    void toggleTimelinesSelectionsMode(SelectionsMode mode);
    // In the exclusive mode, the other visible timelines drop their selection.
    void enforceSelectionExclusivityFor(MyTimeline& timeline, bool always = false);

    // --- Gestures: a rectangle selection, a move of the selection, an extension of it, the keyboard move, and a
    // drag that entered the grid (the last two count as no drag of the strips).
    enum class Gesture { Rectangle, Move, Extension, KeyboardMove, DragIntoGrid };
    void dragStartedFrom(MyTimeline& timeline, Gesture gesture);
    void dragEnded();
    [[nodiscard]] bool hasAnyDrag() const { return m_isRectSelecting || m_isSelectionMoving || m_isSelectionExtending; }
    [[nodiscard]] bool isSelectionKeyboardMoving() const { return m_isSelectionKeyboardMoving; }
    [[nodiscard]] MyTimeline* dragOrigin() const { return m_dragOrigin; }
    // A tick of the auto-scroll during a drag: the strip is asked to bring into view the point this far past the
    // pointer, on the side of the strip's middle the pointer is on (x in the visible stretch).
    static constexpr double kAutoScrollStep = 50.0;
    [[nodiscard]] static double autoScrollTargetX(double pointerX, double visibleWidth) {
        return pointerX > visibleWidth / 2.0 ? pointerX + kAutoScrollStep : pointerX - kAutoScrollStep;
    }

    // --- Folder changes.
    // Before the selected folder changes: targets of the new folder become main items, main items of others
    // become targets (not while undoing or redoing).
    void willChangeToFolder(MediaFolder* folder, bool isUndoingOrRedoing = false);
    [[nodiscard]] bool isChangingFolder() const { return m_isChangingFolder; }

    // --- Selection operations on one timeline.
    void simpleSelectThumb(MySinglePic* pic, MyTimeline& timeline, bool redrawing, bool notifyPreviews);
    void changeMainSelectionTo(MySinglePic* pic, bool scrolling, MyTimeline& timeline);
    void deselectAll_redrawing(MyTimeline& timeline);
    void multiSelectionRemoveAll(MyTimeline& timeline, bool redrawing);
    void multiSelectionAdd(MySinglePic* pic, MyTimeline& timeline, bool redrawing);
    void multiSelectionRemove(MySinglePic* pic, MyTimeline& timeline, bool redrawing);
    void multiSelectionAddFromSet(const std::vector<MySinglePic*>& pics, MyTimeline& timeline);
    // Answers the one item left over (which leaves too), else none.
    MySinglePic* multiSelectionRemoveFromSet(const std::vector<MySinglePic*>& pics, MyTimeline& timeline);
    void selectThumbWithAddingToMultiSelection(MySinglePic* pic, MyTimeline& timeline, bool optimizedRedraw);
    void selectThumbRemovingOldMainWithAddingToMultiSelection(MySinglePic* pic, MyTimeline& timeline);
    void updateUIAfterSelectionChange();
    void postSelectionChanged();
    void postNotification(QLatin1StringView name, const QVariantMap& userInfo = {});
    // A rating change of the items: "updatedThumbMarker" (object: the items), "expertRelevantChangeWasMade" (ratings), "filterRelevantChangeWasMade" ("filter_rating"), with the current action a rating change of the items
    // meanwhile.
    void announceRatingChange(const std::vector<MySinglePic*>& pics);

    // --- The current action: what the views that update in place rather than rebuild (the selection list) read while
    // a change is announced.
    // Positions of the filtered source, from `location` on, `length` of them.
    struct AffectedRange {
        int64_t location = 0;
        int64_t length = 0;
        [[nodiscard]] int64_t end() const { return location + length; }
        // From the first position of either to the last of either.
        [[nodiscard]] AffectedRange united(const AffectedRange& other) const;
        bool operator==(const AffectedRange&) const = default;
    };
    // The positions from the first to the last of the items' filtered ones; empty without an item that has one.
    [[nodiscard]] static AffectedRange filteredRangeOf(const std::vector<MySinglePic*>& pics);
    [[nodiscard]] CurrentAction currentActionAffectedType() const { return m_actionType; }
    void setCurrentActionAffectedType(CurrentAction action) { m_actionType = action; }
    [[nodiscard]] const std::vector<MySinglePic*>& currentActionAffectedObjects() const { return m_actionObjects; }
    void setCurrentActionAffectedObjects(std::vector<MySinglePic*> pics) { m_actionObjects = std::move(pics); }
    [[nodiscard]] AffectedRange currentActionAffectedObjectsRange() const { return m_actionRange; }
    void setCurrentActionAffectedObjectsRange(AffectedRange range) { m_actionRange = range; }

    // --- Redrawing.
    void setNeedsDisplayOnTimelines();
    void redraw(const std::vector<MySinglePic*>& pics, MyTimeline& timeline);
    void multiTL_redraw(const std::vector<MySinglePic*>& pics, MyTimeline& timeline);
    void redrawDraggedPics(const std::vector<MySinglePic*>& pics, MyTimeline& timeline);

    // --- The shelf (MyTimelinesControllerShelf.cpp).
    // The shown shelf's items; none without a shown shelf.
    [[nodiscard]] const PicSet* source_allShelfs() const;
    // Moves the preview origin's selection to the shelf or back (the shelf is shown first when needed).
    void shelfMoveSelection();
    // Moves A's selection (its whole folder when that is shifted as a whole) to B, as one undoable step.
    void addSelectionFrom(MyTimeline& from, MyTimeline& to);
    // After a drop of the origin's selection on another timeline: between the shelf and a timeline the dragged items
    // move too (one undo step) and the selection goes with them; onto a mirror the drop timeline takes the selection
    // over, except in the mirrored mode, where both show it already. Nothing for a drop on the origin itself.
    void handOverDroppedSelection(MyTimeline& origin, MyTimeline& target);
    // A move drag of the origin's selection let go, from the strip or the grid alike.
    struct MoveDrop {
        MyTimeline* target = nullptr;   // the timeline under the pointer (the origin or the other one); none off them
        MySinglePic* main = nullptr;   // the drag's main item
        timeline_drop::Committed drop;   // the committed drop position over the target
        int selectionMoveType = 0;   // 1: only to or from the shelf (no position needed over the other timeline)
        double outerGap = 5.0;   // seconds before the first or after the last item
    };
    // Turns the release into its date change; a drop on the other timeline first hands the selection (and the
    // items, between shelf and timeline) over; then `endDrag` ends the view's drag, told whether something was
    // dropped, and the date change goes to the hub. Answers whether something was dropped; without a drop only
    // `endDrag(false)` runs.
    bool dropMovedSelection(MyTimeline& origin, const MoveDrop& drop, const std::function<void(bool dropped)>& endDrag);
    // Undo and redo of a shelf move: the items the step toggles are collected, then moved in one go.
    void toggleShelfedState(MySinglePic* pic, MySingleFolder* folder, int64_t mainMarker);
    void undoRedoShelfedState();
    // Every shelf undo step of the items, and of the folder (every folder for none), is removed.
    void removeShelfUndosFor(const std::vector<MySinglePic*>& pics);
    void removeShelfUndosForFolder(const MySingleFolder* folder);
    // A trashed item leaves the shelf and the second timeline.
    void removePicFromSubTLs(MySinglePic& pic);
    // Items a folder's import put on the shelf ("shelfImportCompleted": new items of a folder whose items the shelf
    // holds as a whole, or an import made while the shelf had the keyboard) join the shelf set; the rebuild at the end
    // of their folder's import shows them on the shelf and not on the main timeline. Nothing without a shown shelf.
    void shelfImportCompleted(const std::vector<MySinglePic*>& pics);

    // --- The open folders' sources (what the open-folders collection asks, shell/AppCollectionPeers.h).
    [[nodiscard]] int64_t fullSourceCount() const { return static_cast<int64_t>(m_source.full.size()); }
    [[nodiscard]] MySinglePic* lastFullSourceItem() const;
    // A closed folder's items leave every list, selection and start set, and its shelf undo steps go.
    void removeFolder(MySingleFolder& folder);
    void removeAllFolders();
    void clearVisibleTimelines();
    void clearPreFilterStates();
    [[nodiscard]] bool hasRandomSource() const { return m_random.has_value(); }
    void dropTrashedItemsFromRandomSource();

private:
    void forgetPics(const PicSet& pics, const std::vector<MySingleFolder*>& folders);
    [[nodiscard]] platform::UserDefaults& defaults() const;

    void registerShelfUndo(const std::shared_ptr<class MyShelfUndoTarget>& target, int64_t mainMarker);

    TimelinesHub* m_hub = nullptr;
    platform::UndoManager* m_undoManager = nullptr;
    platform::UserDefaults* m_defaults = nullptr;
    platform::NotificationCenter* m_center = nullptr;

    ShownSource m_source;
    std::optional<std::vector<MySinglePic*>> m_random;
    RandomOrderSource::Generator m_generator{std::random_device{}()};

    std::array<std::unique_ptr<MyTimeline>, 3> m_slots;
    std::array<bool, 3> m_shown{true, false, false};
    MyTimeline* m_lastFirstResp = nullptr;
    std::function<void()> m_leadingChanged;
    MyTimeline* m_dragOrigin = nullptr;
    MyTimeline* m_dragTarget = nullptr;
    bool m_isRectSelecting = false;
    bool m_isSelectionMoving = false;
    bool m_isSelectionExtending = false;
    bool m_isSelectionKeyboardMoving = false;
    bool m_canBeginNewDrag = false;
    bool m_isChangingFolder = false;
    bool m_preventScrollNotification = false;
    CurrentAction m_actionType = CurrentAction::None;
    std::vector<MySinglePic*> m_actionObjects;
    AffectedRange m_actionRange;

    // Shelf undo: the folders' targets, and the items the running undo or redo step toggles.
    std::unordered_map<const MySingleFolder*, std::shared_ptr<class MyShelfUndoTarget>> m_folderShelfTargets;
    std::optional<PicSet> m_shelfedStateUndoRedoCollector;
    MySinglePic* m_shelfedStateUndoRedoMain = nullptr;
    std::vector<platform::ObserverToken> m_tokens;
};
