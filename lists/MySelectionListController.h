#pragma once

#include "lists/ListColumns.h"
#include "lists/ListRowRecord.h"

#include "timeline/controller/CurrentAction.h"
#include "timeline/source/ShownSource.h"

#include "platform/LargeBlocks.h"

#include <QtCore/QHash>
#include <QtCore/QRect>
#include <QtCore/QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class MediaFolder;
class MySinglePic;
class MySingleFolder;

namespace platform {
class UserDefaults;
}

// What the selection list needs of the application: the selected folder's items, the preview-origin timeline's
// selection and the operations that change it, the running action and the settings.
class SelectionListHub {
public:
    virtual ~SelectionListHub() = default;
    [[nodiscard]] virtual MediaFolder* selectedFolder() const = 0;
    // Every item of the selected folder that the mirrored timeline's kind shows (the shelf's items on a shelf, the
    // others elsewhere).
    [[nodiscard]] virtual std::vector<MySinglePic*> allItemsOfSelectedFolder() const = 0;
    // The items of the selected folder the mirrored timeline shows.
    [[nodiscard]] virtual PicSet visibleItemsOfSelectedFolder() const = 0;
    [[nodiscard]] virtual MySinglePic* mainItem() const = 0;
    // Empty, or two or more items with the main item.
    [[nodiscard]] virtual PicSet multiSelection() const = 0;
    // Every open folder is selected (the list then shows what the timelines show).
    [[nodiscard]] virtual bool areAllOpenFoldersSelected() const = 0;
    // The set becomes the selection (a set of fewer than two: no multi-selection), `main` the main item.
    virtual void pushSelection(const PicSet& pics, MySinglePic* main) = 0;
    // The item becomes the only selection.
    virtual void selectOnly(MySinglePic* pic) = 0;
    // The item the timeline remembers as its main one (kept across a filter that hid it); the next or previous
    // visible item of `order` after it.
    [[nodiscard]] virtual MySinglePic* rememberedMain() const = 0;
    [[nodiscard]] MySinglePic* nextAfter(MySinglePic* pic, const std::vector<MySinglePic*>& order, bool down) const;
    // The change being announced, which the list follows in place rather than rebuilding its rows: none, a rating
    // change of currentActionAffectedObjects, a keyboard move, a date drag (set by the list itself).
    [[nodiscard]] virtual CurrentAction currentActionAffectedType() const = 0;
    virtual void setCurrentActionAffectedType(CurrentAction action) = 0;
    [[nodiscard]] virtual std::vector<MySinglePic*> currentActionAffectedObjects() const = 0;
    // A keyboard move: the items of the filtered source in the range of positions it changed.
    [[nodiscard]] virtual std::vector<MySinglePic*> keyboardMoveAffectedItems() const = 0;
    // A date drag: the affected items in order, and the source their positions count in.
    [[nodiscard]] virtual std::vector<MySinglePic*> dragAffectedItems() const = 0;
    [[nodiscard]] virtual std::vector<MySinglePic*> filteredSource() const = 0;
    [[nodiscard]] virtual bool timelineHasTempSource() const = 0;
    // The mirrored timeline's keyboard move is armed, and whether it changes the item: its rows then mark a new date
    // that is only the move's so far.
    [[nodiscard]] virtual bool arrowsLiveMoveEnabled() const = 0;
    [[nodiscard]] virtual bool isPicEffectedByLiveMove(const MySinglePic& pic) const = 0;
    [[nodiscard]] virtual int unsavedDot(const MySinglePic& pic) const = 0;
    [[nodiscard]] virtual bool hasStaticAlert(const MySinglePic& pic) const = 0;
    [[nodiscard]] virtual bool diffCamerasBySerial() const = 0;
    [[nodiscard]] virtual bool diffLensesBySerial() const = 0;
    [[nodiscard]] virtual bool hasShelf() const = 0;
    [[nodiscard]] virtual bool isAppBlocked() const = 0;
    // Every item of the full source (a drag's end clears their live values).
    [[nodiscard]] virtual std::vector<MySinglePic*> fullSource() const = 0;
    [[nodiscard]] virtual platform::UserDefaults& defaults() const = 0;
    // The late loading of values imports left out: whether one runs now, the folders of the selection whose loaded
    // state is at least `threshold` (1 movie durations missing, 2 metadata missing), the loading of their values
    // under the progress sheet (`done` once it ended), and the application's end of such a loading.
    [[nodiscard]] virtual bool isLateLoadRunning() const = 0;
    [[nodiscard]] virtual bool isRestoreInProgress() const = 0;
    [[nodiscard]] virtual std::vector<MySingleFolder*> selectedFoldersMissingAtLeast(int64_t threshold) const = 0;
    virtual void loadMissingAllValues(const std::vector<MySingleFolder*>& folders, std::function<void()> done) = 0;
    virtual void loadMissingImageValuesAtMainCompleted() = 0;
    // The values could not be loaded: the grid shows in place of the list.
    virtual void showGridInsteadOfList() = 0;
    // Opens the full-screen preview from the list: from the front of its items, or growing out of the main row's
    // thumbnail.
    virtual void showFsp(bool fromFront, bool fromThumb) = 0;
    // The mirrored timeline's item of another folder marked as target, and the item its views keep in view across a
    // change of the main navigation.
    [[nodiscard]] virtual MySinglePic* currentSelectionTarget() const = 0;
    [[nodiscard]] virtual MySinglePic* mainNaviScrollFocus() const = 0;
    // The main navigation swaps the views around the list (the grid only passes through), or the window enters or
    // leaves full screen: the list then keeps the navigation's item in view rather than the main row.
    [[nodiscard]] virtual bool isNavigationChanging() const = 0;
    [[nodiscard]] virtual bool isFullscreenChanging() const = 0;
    // The arrow came from the previews bar's arrow buttons.
    [[nodiscard]] virtual bool isVirtualArrow() const = 0;
    // The timeline the list mirrors: the preview-origin one; identity only.
    [[nodiscard]] virtual const void* mirroredTimeline() const = 0;
    // The rows are about to be built again: the list's own window shows the title for what they will show
    // (`windowTitleKey`).
    virtual void refreshWindowTitle() = 0;
};

// A vertical stretch of the table's rows: its top (0 the first row's top) and its height.
struct ListSpan {
    double y = 0.0;
    double height = 0.0;
    [[nodiscard]] double bottom() const { return y + height; }
    [[nodiscard]] bool meets(const ListSpan& other) const {
        return height > 0.0 && other.height > 0.0 && y < other.bottom() && other.y < bottom();
    }
    [[nodiscard]] bool within(const ListSpan& other) const { return y >= other.y && bottom() <= other.bottom(); }
};

// What the list needs of its table widget.
class SelectionListTable {
public:
    virtual ~SelectionListTable() = default;
    virtual void reloadData() = 0;
    // Redraws one column's cells of the rows (all rows for an empty list).
    virtual void reloadColumn(list_columns::Col col, const std::vector<int>& rows) = 0;
    [[nodiscard]] virtual std::vector<int> selectedRows() const = 0;
    // Exactly these rows become selected (none: nothing selected).
    virtual void selectRows(const std::vector<int>& rows) = 0;
    // Scrolls the row to the middle of the rows in view (the previews bar over the rows' bottom not counted).
    virtual void scrollRowToCenter(int row) = 0;
    // Scrolls only as far as the row needs to come into view.
    virtual void scrollRowToVisible(int row) = 0;
    // The row shows wholly and the rows stay where they are: a centring the table put off for an earlier request is
    // dropped. A table just shown, whose size is not final yet, centres the row once it is, should the row then not
    // show wholly.
    virtual void rowStaysInView(int row) = 0;
    // The row's stretch; the stretch of the rows in view, less what covers their bottom; the row at a height of the
    // rows (-1 none).
    [[nodiscard]] virtual ListSpan rowSpan(int row) const = 0;
    [[nodiscard]] virtual ListSpan visibleSpan() const = 0;
    [[nodiscard]] virtual int rowAtContentY(double y) const = 0;
    // Several rows may be selected at once; not while the selected folder is shifted as a whole (edit mode 1), whose
    // items the list selects one at a time.
    virtual void setAllowsMultipleSelection(bool allows) = 0;
    // The table takes input (clicks, keys) or not.
    virtual void setTableEnabled(bool enabled) = 0;
    // The vertical scroll position (points from the top of the rows) and the height of all rows.
    [[nodiscard]] virtual double verticalScrollPosition() const = 0;
    [[nodiscard]] virtual double contentHeight() const = 0;
    // The columns' layout changed (order, visibility, widths).
    virtual void columnsChanged() = 0;
    virtual void rowHeightChanged() = 0;
};

// The selection list: one row per item of the selected folder, sorted by the table's first sort descriptor, its
// selection kept equal to the preview-origin timeline's in both directions, updated in place while ratings, keyboard
// moves and date drags change items. Main thread only.
class MySelectionListController {
public:
    explicit MySelectionListController(SelectionListHub& hub);
    ~MySelectionListController();
    MySelectionListController(const MySelectionListController&) = delete;
    MySelectionListController& operator=(const MySelectionListController&) = delete;

    void setTable(SelectionListTable* table) { m_table = table; }
    // The folder selected in the sidebar (its rows are the list's), or none.
    [[nodiscard]] MediaFolder* selectedFolder() const { return m_hub.selectedFolder(); }
    // Shown in the main window or as a panel, and not paused under the full-screen preview.
    void setVisible(bool visible);
    [[nodiscard]] bool isVisible() const { return m_visible && !m_paused; }
    void setPaused(bool paused);
    [[nodiscard]] bool isPaused() const { return m_paused; }

    // --- The full-screen preview.
    // Under the open preview the list pauses (it refreshes nothing) unless there are two or more screens and its panel
    // lies at least partly beside the preview's window; `panel` is none when the list is not in a shown panel.
    [[nodiscard]] static bool pausesUnderPreview(int screenCount, const std::optional<QRect>& panel,
                                                 const QRect& preview);
    // The preview opened: the table takes no input, and the list pauses when `pause`.
    void fspDidOpen(bool pause);
    // The preview closes: a paused list rebuilds when it shows, and the table takes input again.
    void fspWillClose();
    // Opens the preview from the list: nothing while the thumbnail column is hidden (a saved state may hide it) or no
    // row can open it; without a selected row the first row is selected first.
    void showFspStartingFromFront(bool fromFront, bool fromThumb);
    // The space key on the table: the table takes the application's selection first, then the preview opens.
    void spacedListTable(bool fromFront);

    // --- Rows (the table shows listSource; listSource_full holds every row in sort order).
    void refreshSource();
    // The table selects several rows at once only in a folder whose items are changed one by one (edit mode 2); a
    // folder shifted as a whole (edit mode 1), or none, is selected one row at a time.
    void changedFolderEditMode();
    [[nodiscard]] bool allowsMultipleSelection() const;
    // The values the shown columns need and imports left out are loaded first (after the current event, under the
    // progress sheet): true when they are missing or a loading runs.
    bool needsFullDataLateLoad();
    // 1 while the media size or duration column shows (movie durations count), else 2 (metadata only).
    [[nodiscard]] int64_t metasStateForLateLoadNecessary() const;
    void fullDataWasLoaded();
    void refreshSourceIfVisible();
    void refreshSourceIfStateColVisible();
    void refreshSourceIfLocationColVisible();
    void clearAll();
    [[nodiscard]] const std::vector<ListRowRecord*>& listSource() const { return m_listSource; }
    [[nodiscard]] const std::vector<ListRowRecord*>& listSource_full() const { return m_listSourceFull; }
    [[nodiscard]] int rowCount() const { return static_cast<int>(m_listSource.size()); }
    [[nodiscard]] const ListRowRecord* rowAt(int row) const;
    [[nodiscard]] const ListRowRecord* rowForPic(const MySinglePic* pic) const;
    [[nodiscard]] int rowIndexOf(const MySinglePic* pic) const;
    [[nodiscard]] const std::optional<PicSet>& filteredThumbsSet() const { return m_filtered; }
    [[nodiscard]] int64_t hasDeactivatedRow() const { return m_deactivatedCount; }
    [[nodiscard]] bool isRowSelectable(int row) const;
    [[nodiscard]] QString localizedDescriptionForType(const QString& mime) const;

    // --- Columns, sorting and settings.
    [[nodiscard]] const ListColumnModel& columns() const { return m_columns; }
    [[nodiscard]] bool isShown(list_columns::Col col) const { return m_columns.isShown(col); }
    // Shows or hides the column at the position (the index, name and thumbnail columns are always shown).
    void toggleColumnVisibility(int position, bool show);
    // The user moved a column in the header or the chooser; positions outside the table change nothing.
    void moveColumn(int from, int to);
    void setColumnWidth(int position, double width);
    [[nodiscard]] const std::vector<ListSortDescriptor>& sortDescriptors() const { return m_sort; }
    void setSortDescriptors(std::vector<ListSortDescriptor> descriptors);
    void headerClicked(list_columns::Col col);
    void sortDescriptorsDidChange();
    [[nodiscard]] bool needsSpecialListViewOrder() const;
    [[nodiscard]] std::vector<MySinglePic*> sortedFullPicsArray() const;
    [[nodiscard]] std::vector<MySinglePic*> sortedPics() const;
    [[nodiscard]] const std::vector<MySinglePic*>& sortedActivePics();
    // The column's values changed: re-sorted when the list is sorted by it, else its cells redrawn.
    void changedColumn(list_columns::Col col);
    [[nodiscard]] QVariantMap prefsObject(double nameColumnExtra = 0.0) const;
    void changeToPrefs(const QVariantMap& record);
    void refreshSettings();
    void toggleShowsAllFilesFromSelectedFolders();
    void toggleShouldShowGroupsAsTwoRows();
    void toggleShouldShowMediaSizeAlternative();
    void toggleShouldHideFileExtensions();
    [[nodiscard]] bool showSourceType() const;
    [[nodiscard]] bool shouldShowGroupsAsTwoRows() const;
    [[nodiscard]] bool shouldShowMediaSizeAlternative() const;
    [[nodiscard]] bool shouldHideFileExtensions() const;
    // The title key of the panel (all or visible items, one or several folders, with a shelf).
    [[nodiscard]] QString windowTitleKey() const;

    // --- Row size: the thumbnail column's width (30 to 120) gives the row height.
    // Full screen or not, split or not: each situation keeps its own size, applied when the situation changes.
    void setSizeSituation(bool fullScreen, bool split);
    [[nodiscard]] QString rowHeightKey() const;
    [[nodiscard]] int sizeValue() const;
    void setSizeValue(int value);
    // A step up (or down) still changes the size: it is not at the largest (smallest) yet.
    [[nodiscard]] bool canStepSize(bool increase) const { return steppedSize(increase) != sizeValue(); }
    void increaseSize() { setSizeValue(steppedSize(true)); }
    void decreaseSize() { setSizeValue(steppedSize(false)); }
    [[nodiscard]] int defaultRowHeight() const;
    [[nodiscard]] int heightOfRow(int row) const;

    // --- Selection: table to application and back.
    void synchronizeTableToSelection();
    void synchronizeSelectionToTable();
    void changedPicSelectionCurrentIndex();
    // The previews show another item: the list of a shelf rebuilds once the previews follow the other timeline.
    void changedPicViewAtCurrentIndex();
    void selectionListIgnoreNextRefresh() { m_ignoreNextNotice = true; }
    // A rectangle drawn over the grid beside the list, before the timeline announces its selection: the table
    // selects `selection` at once, `nearPointer` (the covered item at the rectangle's moving corner) standing for the
    // main row. Once the table held a selection when such a preview began, the preview's rows only scroll into view
    // rather than to the middle, so the rows do not jump under a growing rectangle.
    void showRectSelection(MySinglePic* nearPointer, const PicSet& selection);
    [[nodiscard]] bool wasFirstTempMainSelected() const { return m_wasFirstTempMainSelected; }
    void refreshMainState();
    [[nodiscard]] int lastActivatedRow() const { return m_lastActivatedRow; }
    void setLastActivatedRow(int row) { m_lastActivatedRow = row; }
    [[nodiscard]] int mainIdx() const;
    [[nodiscard]] int oldMainIdx() const;
    [[nodiscard]] int nextSelectableIdx(bool down, int from) const;
    void selectFirstOrLastBy(bool down);
    [[nodiscard]] MySinglePic* firstSelectablePic() const;
    [[nodiscard]] MySinglePic* lastSelectablePic() const;
    [[nodiscard]] bool isShowFspPossible() const;
    // --- Centring the main row: to the middle of the rows in view, unless it is wholly in view already.
    void scrollRowToCenter(int row);
    // The main item always, or only when needed.
    void centerMain();
    void centerMainIfNeeded();
    // The item's row, always or only when needed; an item without row changes nothing.
    void centerPic(MySinglePic* pic, bool always = true);
    // Across a change of the main navigation the views keep this item in view: the main item while its row meets
    // the rows in view, else the item of the row in their middle; the timeline's target when the list is empty.
    [[nodiscard]] MySinglePic* picToKeepFocusedDuringMainNavi() const;
    // The exact middle: the scroll position that puts the row in the middle of a view this high, the bottom
    // `covered` not counted, within the rows.
    [[nodiscard]] static double centredScrollPosition(const ListSpan& row, double viewHeight, double covered,
                                                      double contentHeight);

    // The items the full-screen preview opened from the list browses, in list order.
    [[nodiscard]] std::vector<MySinglePic*> fspSource();
    // The preview opened from the list shows only the list's items: there is no multi-selection to limit it and
    // the list holds fewer folders than are open.
    [[nodiscard]] bool isContentLimitedForFsp() const;
    [[nodiscard]] bool isInternalChange() const { return m_internalChange; }
    void setIsInDragSelection(bool on) { m_inDragSelection = on; }
    void setIsRepeatingKeys(bool on) { m_repeatingKeys = on; }
    [[nodiscard]] bool isRepeatingKeys() const { return m_repeatingKeys; }
    [[nodiscard]] bool isInMultiRefresh() const { return m_inDragSelection || m_repeatingKeys; }

    // --- The scroll lock: the rows keep their vertical position (the navigation holds them while it swaps the views
    // around the list) for as long as their height stays the one at the locking.
    void fixScrollPosition(bool lock);
    [[nodiscard]] bool isScrollLocked() const { return m_scrollLocked; }
    // The position a scroll must keep with the rows this high; none while the lock does not hold.
    [[nodiscard]] std::optional<double> lockedScrollPosition(double contentHeight) const;

    // --- Live updates.
    void refreshDatesOn(const std::vector<MySinglePic*>& pics);
    void refreshLiveDatesOn(const std::vector<MySinglePic*>& pics);
    void thumbDragWillStart();
    // The would-be order of a drag; `emptyShelfMove` a move into an empty shelf, `unchanged` a drag that changes
    // nothing (both from the notice's third element).
    void thumbDragUpdated(const std::vector<MySinglePic*>& tempSource, std::optional<bool> thirdElement);
    void thumbDragWillEnd(bool datesChanged);
    void thumbDragDidEndWithoutChange();
    void ratingsChanged();
    void ranAutoBGThumb(MySinglePic* pic);

private:
    struct RowSets {
        std::vector<MySinglePic*> all;
        std::optional<PicSet> filtered;
        std::optional<PicSet> deactivation;
    };
    [[nodiscard]] RowSets rowSets() const;
    [[nodiscard]] ListRowRecord* mutableRowFor(const MySinglePic* pic) const;
    // The entry of the item's row in m_perId, none when the item has no row.
    [[nodiscard]] ListRowRecord** perIdSlot(const MySinglePic* pic);
    ListRowContext rowContext() const;
    void fullBuild(const RowSets& sets);
    bool verifySource(const PicSet& shown, const std::optional<PicSet>& deactivation);
    void partialUpdate(CurrentAction action, const RowSets& sets);
    void refreshDates(const std::vector<MySinglePic*>& pics, bool live);
    void fillListSource();
    void setListSource(std::vector<ListRowRecord*> rows);
    [[nodiscard]] int steppedSize(bool increase) const;
    void setThumbColumnWidth(int width);
    [[nodiscard]] bool boolDefault(const char* key) const;
    void flipDefault(const char* key);

    SelectionListHub& m_hub;
    SelectionListTable* m_table = nullptr;
    bool m_visible = false;
    bool m_paused = false;
    bool m_scrollLocked = false;
    double m_lockedScrollPos = 0.0;
    double m_heightAtLockingScrollPos = 0.0;
    // Lives as long as the controller: a scheduled loading checks it first.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    ListColumnModel m_columns;
    std::vector<ListSortDescriptor> m_sort;

    // Every row of listSource_full in one block, never grown after a build; the next build fills the same block
    // again when it is large enough.
    std::vector<ListRowRecord, platform::LargeBlockAllocator<ListRowRecord>> m_rows;
    std::vector<ListRowRecord*> m_listSourceFull;
    std::vector<ListRowRecord*> m_listSource;
    // The rows by their item's session id, in the order of the ids (a removed row's entry points at nothing).
    std::vector<std::pair<uint32_t, ListRowRecord*>> m_perId;
    std::optional<PicSet> m_filtered;
    int64_t m_deactivatedCount = 0;
    std::optional<std::vector<MySinglePic*>> m_activeCache;
    bool m_hasRows = false;

    std::vector<MySinglePic*> m_tempSource;   // a drag's would-be order
    bool m_addingToEmptyShelf = false;
    std::pair<int64_t, int64_t> m_lastRange{0, 0};
    PicSet m_liveRows;   // the items whose rows show a drag step's would-be places and dates

    bool m_internalChange = false;
    bool m_ignoreNextNotice = false;
    // The grid's rectangle while its preview is shown (for the span of one notice).
    MySinglePic* m_tempMain = nullptr;
    std::optional<PicSet> m_tempMulti;
    bool m_wasFirstTempMainSelected = false;
    bool m_centerAlways = false;
    bool m_resizing = false;   // a new row size is being applied: its row goes to the middle in any case
    const void* m_mirrored = nullptr;   // the timeline the rows were built for
    int m_lastActivatedRow = -1;
    bool m_inDragSelection = false;
    bool m_repeatingKeys = false;
    bool m_fullScreenSizes = false;
    bool m_splitSizes = false;
    mutable QHash<QString, std::optional<QString>> m_typeStrings;   // until the application quits
};
