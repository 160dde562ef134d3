#pragma once

#include "timeline/source/ShownSource.h"

#include <QtCore/QtGlobal>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class MediaFolder;
class MySingleFolder;
class MySinglePic;
class MyTimelinesController;
class TimelineView;

// One timeline as the model sees it: the list it shows, its role (main, mirror or shelf) and its selection. The
// strip that draws it is reached through TimelineView. The timelines controller owns the timelines.
//
// The selection: a main item (picSelection), a selection target (an item of another folder than the selected
// one, focused without being selected) and a multi-selection that is empty or holds two or more items, the main
// item among them. Setting a main item clears the target. The target is held weakly: an item that goes away is
// no target any more. Two timelines share one multi-selection set in the mirrored selections mode.
class MyTimeline {
public:
    MyTimeline(MyTimelinesController& controller, int slot);
    ~MyTimeline();
    MyTimeline(const MyTimeline&) = delete;
    MyTimeline& operator=(const MyTimeline&) = delete;

    // 1 the main timeline, 2 the second, 3 the third (never shown by the application's actions).
    [[nodiscard]] MyTimelinesController& controller() const { return m_controller; }
    [[nodiscard]] int slot() const { return m_slot; }
    [[nodiscard]] int thumbCacheIndex() const { return m_slot - 1; }
    [[nodiscard]] TimelineView* view() const { return m_view; }
    void setView(TimelineView* view) { m_view = view; }
    // The grid that presents this timeline's list while it is open: it hears what the strip hears.
    [[nodiscard]] TimelineView* gridView() const { return m_gridView; }
    void setGridView(TimelineView* view) { m_gridView = view; }
    // A second timeline shown as the shelf (the main timeline and a mirror are not).
    [[nodiscard]] bool isShelf() const { return m_isShelf; }
    void setShelf(bool shelf) { m_isShelf = shelf; }

    // --- The shown list.
    [[nodiscard]] const std::vector<MySinglePic*>& source_filtered() const { return m_source; }
    void setSource_filtered(std::vector<MySinglePic*> source);
    // An order of the same items that the strip shows in place of the list while the thumb date view previews a date;
    // none otherwise. Setting it redraws the strip; a new list drops it.
    [[nodiscard]] const std::optional<std::vector<MySinglePic*>>& tempSource() const { return m_tempSource; }
    void setTempSource(std::optional<std::vector<MySinglePic*>> source);
    // The shelf's items (a shelf only; none on a mirror).
    [[nodiscard]] std::optional<PicSet>& source_shelf_full() { return m_shelf; }
    [[nodiscard]] const std::optional<PicSet>& source_shelf_full() const { return m_shelf; }

    // --- Reading the selection.
    [[nodiscard]] MySinglePic* picSelection() const { return m_main; }
    [[nodiscard]] MySinglePic* currentSelectionTarget() const;
    [[nodiscard]] MySinglePic* targetOrPicSelection() const;
    // The item the views of this timeline keep in view across a change of the main navigation (held weakly).
    [[nodiscard]] MySinglePic* mainNaviScrollFocus() const;
    void setMainNaviScrollFocus(MySinglePic* pic);
    [[nodiscard]] int64_t picSelectionCurrentIndex() const;
    [[nodiscard]] int64_t picSelectionTargetCurrentIndex() const;
    [[nodiscard]] int64_t thePicSelectionOldIndex() const { return m_mainOldIndex; }
    [[nodiscard]] int64_t theSelectionTargetOldIndex() const { return m_targetOldIndex; }
    [[nodiscard]] const PicSet& multiSelectionNEW() const { return *m_multi; }
    [[nodiscard]] const std::shared_ptr<PicSet>& multiSelectionSet() const { return m_multi; }
    void setMultiSelectionNEW(std::shared_ptr<PicSet> set) {
        m_multi = set ? std::move(set) : std::make_shared<PicSet>();
    }
    [[nodiscard]] std::vector<MySinglePic*> sortedSelectedThumbsArray() const;
    // The multi-selection with the main item; none without a main item.
    [[nodiscard]] std::optional<PicSet> allSelectedThumbs() const;
    [[nodiscard]] std::vector<MySinglePic*> sortedAllSelectedThumbsArray() const;
    // The items a date change of the selection moves: the main item's whole folder when it is shifted as a whole.
    [[nodiscard]] std::vector<MySinglePic*> sortedAllThumbsAffectedByDateChange() const;
    // The folder's items this timeline shows.
    [[nodiscard]] PicSet visibleThumbsFromFolder(const MediaFolder* folder) const;
    [[nodiscard]] std::vector<MySinglePic*> sortedVisibleThumbsFromFolder(const MediaFolder* folder) const;
    [[nodiscard]] std::vector<MySinglePic*> sortedVisibleThumbsFromSelectedFolder() const;
    // The rule of the multi-selection holds: empty, or two or more items with the main item.
    [[nodiscard]] bool isMultiSelectionConsistent() const;

    // --- Setters (no redraw, nothing posted unless named).
    // The one place the main item is stored; mirrors it in the mirrored mode and clears the target.
    void setPicSelectionSilentExtreme(MySinglePic* pic);
    // ... then the selection display follows.
    void setPicSelectionSilent(MySinglePic* pic);
    // ... then "changedPicSelectionCurrentIndex".
    void setPicSelection(MySinglePic* pic);
    // An item moved to the Trash is refused.
    void setCurrentSelectionTarget(MySinglePic* pic);
    void clearOldSelectionTarget();

    // --- Raw multi-selection changes: the caller keeps the rule.
    void multiSelectionAddRaw(MySinglePic* pic);
    void multiSelectionReplaceAll(const PicSet& pics);
    void setSelectedThumbs(const std::vector<MySinglePic*>& pics);
    // Takes the set whole (or empties the selection for fewer than two unless allowed); answers what changed.
    PicSet multiSelectionReplaceAllVerified(const PicSet& pics, bool allowSingleMulti = false,
                                            bool returnChanges = false);

    // --- Composite selection operations.
    void refreshPic(MySinglePic* pic) const;
    void redrawAll() const;
    // Scrolls to the selection and redraws; true when it scrolled.
    bool scrollIfNecessaryThenRedraw() const;
    void selectThumb(MySinglePic* pic);
    // An item of another folder becomes the target, any other the main item.
    void selectThumbOrTarget(MySinglePic* pic);
    void selectThumbPossiblyKeepingMultiSelection(MySinglePic* pic, bool redrawing);
    void selectThumbRemovingMultiSelection_redrawing(MySinglePic* pic);
    void selectThumbWithAddingToMultiSelection(MySinglePic* pic, bool redrawing);
    void simpleSelectThumbWithIndex(int64_t index, bool redrawing = false);
    void changeSelectionToJustTarget_redrawing(MySinglePic* pic);
    void deselectAll();
    void deselectAll_redrawing();
    void clearSelection();
    void clearSelectionForced();
    void removeCurrentFromMultiSelectionAndSelect(MySinglePic* pic);
    // The shown items of the selected folder that were not selected become the selection.
    void invertSelection();
    // The main item moves to the next shown keeper (or neutral/rejected item when the flag is false).
    void selectNextIsKeeper(bool keeper);
    void selectNextThumbBeforeRemovingFromMultiSelection();
    // Moves the main item to a candidate near it, those on screen first; the multi-selection stays.
    void selectNextThumbFromSortedTargetArray(const std::vector<MySinglePic*>& candidates);
    // The range from s to t among the shown items of s's folder joins the multi-selection; t becomes main.
    void multiSelectAllFrom(const PicSet* allowed, MySinglePic* source, MySinglePic* target, bool redrawingDirtyOne);

    // --- Hidden selection while another timeline's items are dragged here, and hand-over.
    void hideSelection();
    void clearHiddenSelection();
    // Drops the hidden selection without bringing it back (a drop gave this timeline a selection of its own).
    void forgetHiddenSelection();
    [[nodiscard]] MySinglePic* hiddenPicSelection() const { return m_hiddenMain; }
    [[nodiscard]] const PicSet& hiddenMultiSelection() const { return m_hiddenMulti; }
    // This timeline takes the selection of the drag's origin timeline.
    void getSelectionFromOrigin(MyTimeline& origin);

    // --- A multi-selection across a move to the Trash: remembered before the move (two or more items, in order,
    // with the main item's place); afterwards, when the main item went, the nearest survivor after that place (else
    // before it) becomes the main item silently. Either way the remembered items are forgotten.
    void rememberMultiSelection();
    void revalidateMultiSelection();
    [[nodiscard]] bool hasRememberedMultiSelection() const { return !m_preTrashMulti.empty(); }

    // --- Memory of the selection from before a series of filter changes.
    void clearPreFilterValues();
    [[nodiscard]] MySinglePic* preFilter_selection() const { return m_preFilterSelection; }
    void setPreFilter_selection(MySinglePic* pic) { m_preFilterSelection = pic; }
    [[nodiscard]] const PicSet& preFilter_multiSelection() const { return m_preFilterMulti; }
    void setPreFilter_multiSelection(PicSet pics) { m_preFilterMulti = std::move(pics); }
    [[nodiscard]] MySinglePic* preFilter_justFocus() const { return m_preFilterJustFocus; }
    void setPreFilter_justFocus(MySinglePic* pic) { m_preFilterJustFocus = pic; }
    [[nodiscard]] double preFilter_selection_oldX() const { return m_preFilterSelectionOldX; }
    void setPreFilter_selection_oldX(double x) { m_preFilterSelectionOldX = x; }
    // The same item's height in the grid that shows this timeline, while the grid's selection mode is visible.
    [[nodiscard]] double preFilter_selection_oldYGrid() const { return m_preFilterSelectionOldYGrid; }
    void setPreFilter_selection_oldYGrid(double y) { m_preFilterSelectionOldYGrid = y; }
    // The item that keeps its place on screen across a rebuild, and its x; -1 for none, -3 when the end of a drag
    // or a shelf move chose the item.
    // The item a timeline keeps in view after a drop moved its selection away: the first item after the main one
    // (else before it) that is not moving along; none without a shown item or a selection.
    [[nodiscard]] MySinglePic* picToKeepFocusedAfterDraggingThumbs() const;
    [[nodiscard]] MySinglePic* nextNotSelectedVisibleAfter(MySinglePic* pic) const;
    // focusX while the anchor was chosen by a drop: the next rebuild keeps that item in view and leaves the rest.
    static constexpr double kFocusKeptByDrag = -3.0;
    [[nodiscard]] MySinglePic* picToKeepFocused() const { return m_picToKeepFocused; }
    void setPicToKeepFocused(MySinglePic* pic) { m_picToKeepFocused = pic; }
    [[nodiscard]] double focusX() const { return m_focusX; }
    void setFocusX(double x) { m_focusX = x; }

    // Filtered index of the item under the last press; -1 for none.
    [[nodiscard]] int64_t mouseDownOnPicIndex() const { return m_mouseDownOnPicIndex; }
    void setMouseDownOnPicIndex(int64_t index) { m_mouseDownOnPicIndex = index; }
    // On while a grid presents this timeline's list: changes are reported to it.
    [[nodiscard]] bool shouldSendMultiSelectionChangeNotifications() const { return m_notifiesGrid; }
    void setShouldSendMultiSelectionChangeNotifications(bool on) { m_notifiesGrid = on; }
    void notifyJustRelatedGrid(const std::vector<MySinglePic*>& pics) const;
    // The folder fields' values when a keyboard move of the selected folder began (seconds, minutes and hours tags,
    // days, direction tag), kept by the preview-origin timeline for the hub; empty outside such a move.
    [[nodiscard]] const std::vector<double>& tempFolderUIValues() const { return m_tempFolderUIValues; }
    void setTempFolderUIValues(std::vector<double> values) { m_tempFolderUIValues = std::move(values); }

    // --- Rating (MyTimelineRating.cpp): keeper, rejected or neutral, never keeper and rejected at once; the
    // folder's counters follow, the change is announced and the items redrawn. Not undoable.
    enum class Rating { Keeper, Rejected, Neutral };
    // True when the rating is on afterwards; false for no item.
    bool toggleKeeper(MySinglePic* pic);
    bool toggleRejected(MySinglePic* pic);
    // Only when the item's rating differs; true.
    bool setKeeper(MySinglePic* pic);
    bool setRejected(MySinglePic* pic);
    bool setNeutral(MySinglePic* pic);
    void setKeeper() { setKeeper(m_main); }
    void setRejected() { setRejected(m_main); }
    void setNeutral() { setNeutral(m_main); }
    // Every item of the multi-selection (the main item alone for fewer than two); announced even when none changed.
    void setRatingSelection(Rating rating);
    void setKeeperSelection() { setRatingSelection(Rating::Keeper); }
    void setRejectedSelection() { setRatingSelection(Rating::Rejected); }
    void setNeutralSelection() { setRatingSelection(Rating::Neutral); }

    // --- Full screen and slideshow (MyTimelineFullScreen.cpp).
    // Full screen starts: limited to the list's items (`limitedSource`), else to the multi-selection.
    void fspStarted(const std::vector<MySinglePic*>* limitedSource = nullptr);
    void fspEnded();
    void updateFSPSource();
    void updateFspRandomSource();
    void enableRandomPlay(bool resortingSource = true);
    void disableRandomPlay();
    // 0 date order, 1 the shuffled order, 2 the list's order (`setFspListOrder`); the preview's order follows.
    void setIsRandomModeEnabled(int mode);
    // The selection list's items in its order, which random mode 2 steps through; none when the preview does not
    // follow a list.
    void setFspListOrder(std::optional<std::vector<MySinglePic*>> order);
    // A folder's import completed: its items join the random order; during random play the first item stays first.
    void addFolderToRandomSource(const MySingleFolder& folder);
    [[nodiscard]] int isRandomModeEnabled() const { return m_randomMode; }
    [[nodiscard]] const std::optional<PicSet>& source_fspStartMultiSelection() const { return m_fspStartSet; }
    [[nodiscard]] const std::vector<MySinglePic*>& source_fsp() const { return m_sourceFsp; }
    [[nodiscard]] const std::vector<MySinglePic*>& source_currentFsp() const;
    [[nodiscard]] const std::vector<MySinglePic*>& source_currentVisible() const;
    [[nodiscard]] PicSet source_currentVisibleSet() const;
    [[nodiscard]] MySinglePic* preFilter_selection_fsp() const { return m_preFilterSelectionFsp; }
    void setPreFilter_selection_fsp(MySinglePic* pic) { m_preFilterSelectionFsp = pic; }
    // Between fspStarted and fspEnded: the full-screen order is in force.
    [[nodiscard]] bool hasFspBetweenAnimClearance() const { return m_hasFspClearance; }
    [[nodiscard]] MySinglePic* fspRandomPeekStart() const { return m_fspRandomPeekStart; }
    // A restored peek: taken only during random play and for an item of the random order; false otherwise.
    bool setFspRandomPeekStart(MySinglePic* pic);
    // Next and previous in full screen: an alt step walks the ordered source and opens a peek; the next plain step
    // resumes random play where the peek began. "fspLooped" when the end wraps to the start.
    void selectNextThumb() { selectNextThumbWithAltOption(false, true); }
    void selectPreviousThumb() { selectPreviousThumbWithAltOption(false); }
    void selectNextThumbDisablingRandom() { selectNextThumbWithAltOption(true, true); }
    void selectPreviousThumbDisablingRandom() { selectPreviousThumbWithAltOption(true); }
    void selectNextThumbWithAltOption(bool alt, bool loop);
    void selectPreviousThumbWithAltOption(bool alt);
    [[nodiscard]] MySinglePic* nextAfter(MySinglePic* pic, bool loop, bool onlyVisibles,
                                         const std::vector<MySinglePic*>* list) const;
    [[nodiscard]] MySinglePic* nextVisibleAfter(MySinglePic* pic, bool loop) const {
        return nextAfter(pic, loop, true, nullptr);
    }
    [[nodiscard]] MySinglePic* previousVisibleBefore(MySinglePic* pic, bool loop,
                                                     const std::vector<MySinglePic*>* list) const;
    // The member of the set nearest to the item among the shown items (the later one on a tie).
    [[nodiscard]] MySinglePic* nearestVisibleTo(MySinglePic* pic, const PicSet& members) const;
    void selectNextThumbAfterTrashingInFsp();
    // The next keeper (or item that is not rejected) of the multi-selection, else of the strip, becomes the main
    // item; false when there is none.
    bool selectNextFspMatching(bool keepers);
    bool selectNextFspKeeper() { return selectNextFspMatching(true); }
    bool selectNextFspNonRejected() { return selectNextFspMatching(false); }

    // --- The map's pin clicks (MyTimelineMapSelection.cpp).
    // The selected item nearest before the item in strip order (after it when none lies before); never the item.
    [[nodiscard]] MySinglePic* multiSelectedBefore(const MySinglePic* pic) const;
    // The shown items of the first member's folder between the first and the last member, without the members;
    // with `linkedOnly` only runs without a location between two located members. None for no members.
    [[nodiscard]] std::optional<PicSet> unselectedMediaWithoutLocationBetweenSelection(const PicSet& members,
                                                                                       bool linkedOnly) const;
    // A click on the item's pin: modifier 0 none, 1 Command (toggle), 2 Shift (range: the located items between, or
    // with `withoutLocationToo` every item of the folder between).
    void toggleSelectionStateFor(MySinglePic* pic, int modifier, bool withoutLocationToo);

    // A closed or trashed item leaves every set and field of the selection.
    void forgetPics(const PicSet& pics);
    // The main item and target without redrawing or posting (a timeline being removed).
    void resetSelection();

private:
    // Where a step of the full-screen order starts: the item (the random peek's start when a peek ends) and the
    // list it steps in (the plain order with alt). None without an item, or when the list is empty: the selection
    // is then given up and remembered for after the filter.
    struct FspStep {
        MySinglePic* current;
        const std::vector<MySinglePic*>* list;
    };
    std::optional<FspStep> fspStepStart(bool alt);
    bool toggleRating(MySinglePic* pic, Rating rating);
    [[nodiscard]] bool belongsToSelectedFolder(const MySinglePic* pic) const;
    [[nodiscard]] bool isOnScreen(int64_t index) const;
    [[nodiscard]] bool isCutOff(int64_t index) const;

    MyTimelinesController& m_controller;
    const int m_slot;
    TimelineView* m_view = nullptr;
    TimelineView* m_gridView = nullptr;
    bool m_isShelf = false;
    std::vector<MySinglePic*> m_source;
    std::optional<std::vector<MySinglePic*>> m_tempSource;
    std::optional<PicSet> m_shelf;

    MySinglePic* m_main = nullptr;
    std::weak_ptr<MySinglePic> m_target;
    std::weak_ptr<MySinglePic> m_mainNaviScrollFocus;
    std::shared_ptr<PicSet> m_multi = std::make_shared<PicSet>();
    int64_t m_mainOldIndex = -1;
    int64_t m_targetOldIndex = -1;

    MySinglePic* m_hiddenMain = nullptr;
    std::weak_ptr<MySinglePic> m_hiddenTarget;
    PicSet m_hiddenMulti;
    // Held weakly: an item closed with its folder while the Trash run goes on is simply skipped.
    std::vector<std::weak_ptr<MySinglePic>> m_preTrashMulti;
    int64_t m_preTrashMainInMultiIdx = -1;

    MySinglePic* m_preFilterSelection = nullptr;
    MySinglePic* m_preFilterJustFocus = nullptr;
    PicSet m_preFilterMulti;
    double m_preFilterSelectionOldX = 0.0;
    double m_preFilterSelectionOldYGrid = 0.0;
    MySinglePic* m_picToKeepFocused = nullptr;
    double m_focusX = -1.0;

    int64_t m_mouseDownOnPicIndex = -1;
    bool m_notifiesGrid = false;
    std::vector<double> m_tempFolderUIValues;

    std::optional<PicSet> m_fspStartSet;
    std::optional<std::vector<MySinglePic*>> m_fspListOrder;
    std::vector<MySinglePic*> m_sourceFsp;
    std::vector<MySinglePic*> m_sourceFspRandom;
    int m_randomMode = 0;
    MySinglePic* m_fspRandomPeekStart = nullptr;
    MySinglePic* m_preFilterSelectionFsp = nullptr;
    bool m_hasFspClearance = false;
};
