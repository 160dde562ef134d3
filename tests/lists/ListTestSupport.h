#pragma once

#include "lists/MySelectionListController.h"

#include "media/item/MySinglePic.h"
#include "platform/UserDefaults.h"
#include "tests/folders/FolderTestDoubles.h"
#include "tests/timeline/TimelineTestSupport.h"

#include <algorithm>
#include <vector>

namespace list_testing {

// The application as the list sees it: one folder, a visible subset, a selection that records what the list pushes.
class FakeListHub : public SelectionListHub {
public:
    MediaFolder* selectedFolder() const override { return folder; }
    std::vector<MySinglePic*> allItemsOfSelectedFolder() const override { return all; }
    PicSet visibleItemsOfSelectedFolder() const override { return visible ? *visible : PicSet(all.begin(), all.end()); }
    MySinglePic* mainItem() const override { return main; }
    PicSet multiSelection() const override { return multi; }
    bool areAllOpenFoldersSelected() const override { return allFoldersSelected; }
    void pushSelection(const PicSet& pics, MySinglePic* newMain) override {
        ++pushes;
        multi = pics.size() >= 2 ? pics : PicSet();
        main = newMain;
        if (onPush) {
            onPush();
        }
    }
    void selectOnly(MySinglePic* pic) override {
        multi.clear();
        main = pic;
        selectedOnly.push_back(pic);
    }
    MySinglePic* rememberedMain() const override { return remembered; }
    CurrentAction currentActionAffectedType() const override { return actionType; }
    void setCurrentActionAffectedType(CurrentAction action) override { actionType = action; }
    std::vector<MySinglePic*> currentActionAffectedObjects() const override { return affected; }
    std::vector<MySinglePic*> dragAffectedItems() const override { return affected; }
    std::vector<MySinglePic*> keyboardMoveAffectedItems() const override { return affected; }
    bool arrowsLiveMoveEnabled() const override { return liveMoveArmed; }
    bool isPicEffectedByLiveMove(const MySinglePic& pic) const override {
        return liveMoved.contains(const_cast<MySinglePic*>(&pic));
    }
    std::vector<MySinglePic*> filteredSource() const override { return all; }
    std::vector<MySinglePic*> fullSource() const override { return all; }
    int unsavedDot(const MySinglePic& pic) const override { return unsaved.contains(const_cast<MySinglePic*>(&pic)); }
    platform::UserDefaults& defaults() const override { return prefs; }
    bool isLateLoadRunning() const override { return lateLoadRunning; }
    bool isRestoreInProgress() const override { return restoring; }
    std::vector<MySingleFolder*> selectedFoldersMissingAtLeast(int64_t threshold) const override {
        return missingState >= threshold && folder ? std::vector<MySingleFolder*>{static_cast<MySingleFolder*>(folder)}
                                                   : std::vector<MySingleFolder*>{};
    }
    void loadMissingAllValues(const std::vector<MySingleFolder*>& folders, std::function<void()> done) override {
        loadedFolders.push_back(folders);
        missingState = stateAfterLoading;
        done();
    }
    void loadMissingImageValuesAtMainCompleted() override { ++loadsCompleted; }
    void showGridInsteadOfList() override { ++gridShown; }
    void showFsp(bool fromFront, bool fromThumb) override { fspOpenings.emplace_back(fromFront, fromThumb); }
    MySinglePic* currentSelectionTarget() const override { return target; }
    MySinglePic* mainNaviScrollFocus() const override { return naviFocus; }
    bool isNavigationChanging() const override { return navigationChanging; }
    bool isFullscreenChanging() const override { return fullscreenChanging; }
    bool isVirtualArrow() const override { return virtualArrow; }
    const void* mirroredTimeline() const override { return mirrored; }
    bool hasShelf() const override { return shelf; }
    bool timelineHasTempSource() const override { return false; }
    bool hasStaticAlert(const MySinglePic& pic) const override {
        return warned.contains(const_cast<MySinglePic*>(&pic));
    }
    bool diffCamerasBySerial() const override { return camerasBySerial; }
    bool diffLensesBySerial() const override { return lensesBySerial; }
    bool isAppBlocked() const override { return blocked; }
    void refreshWindowTitle() override { ++titleRefreshes; }

    MediaFolder* folder = nullptr;
    std::vector<MySinglePic*> all;
    std::optional<PicSet> visible;
    MySinglePic* main = nullptr;
    PicSet multi;
    bool allFoldersSelected = true;
    MySinglePic* remembered = nullptr;
    CurrentAction actionType = CurrentAction::None;
    // The items of the announced change: a rating change's, a drag's or the keyboard move's range.
    std::vector<MySinglePic*> affected;
    // An armed keyboard move and the items it changes.
    bool liveMoveArmed = false;
    PicSet liveMoved;
    PicSet unsaved;
    int pushes = 0;
    std::vector<MySinglePic*> selectedOnly;
    std::function<void()> onPush;
    mutable platform::UserDefaults prefs;
    // The selected folder's loaded state (0 all, 1 movie durations missing, 2 metadata missing), before and after a
    // late loading.
    int64_t missingState = 0;
    int64_t stateAfterLoading = 0;
    bool lateLoadRunning = false;
    bool restoring = false;
    std::vector<std::vector<MySingleFolder*>> loadedFolders;
    int loadsCompleted = 0;
    int gridShown = 0;
    std::vector<std::pair<bool, bool>> fspOpenings;   // from the front, from the thumbnail
    MySinglePic* target = nullptr;
    MySinglePic* naviFocus = nullptr;
    bool navigationChanging = false;
    bool fullscreenChanging = false;
    bool virtualArrow = false;
    const void* mirrored = nullptr;
    bool shelf = false;
    PicSet warned;
    bool camerasBySerial = false;
    bool lensesBySerial = false;
    bool blocked = false;
    int titleRefreshes = 0;
};

// The table: its selection and what the controller asked of it.
class FakeListTable : public SelectionListTable {
public:
    void reloadData() override { ++reloads; }
    void reloadColumn(list_columns::Col col, const std::vector<int>& rows) override {
        reloadedColumns.emplace_back(col, rows);
    }
    std::vector<int> selectedRows() const override { return selected; }
    void selectRows(const std::vector<int>& rows) override { selected = rows; }
    void scrollRowToCenter(int row) override { centred.push_back(row); }
    void scrollRowToVisible(int row) override { broughtIntoView.push_back(row); }
    void rowStaysInView(int row) override { kept.push_back(row); }
    void setAllowsMultipleSelection(bool allows) override { allowsMultiple = allows; }
    void setTableEnabled(bool on) override { enabled = on; }
    // Rows `rowHeight` high; `visible` the rows in view (none unless a test gives it).
    ListSpan rowSpan(int row) const override { return {row * rowHeight, rowHeight}; }
    ListSpan visibleSpan() const override { return visible; }
    int rowAtContentY(double y) const override { return y < 0 ? -1 : static_cast<int>(y / rowHeight); }
    double verticalScrollPosition() const override { return scrollPosition; }
    double contentHeight() const override { return height; }
    void columnsChanged() override { ++columnChanges; }
    void rowHeightChanged() override { ++rowHeightChanges; }

    int reloads = 0;
    int columnChanges = 0;
    int rowHeightChanges = 0;
    bool allowsMultiple = true;
    bool enabled = true;
    double scrollPosition = 0.0;
    double height = 0.0;
    double rowHeight = 20.0;
    ListSpan visible;
    std::vector<int> selected;
    std::vector<int> centred;
    std::vector<int> broughtIntoView;
    std::vector<int> kept;
    std::vector<std::pair<list_columns::Col, std::vector<int>>> reloadedColumns;
};

// A folder of items named N0.JPG, N1.JPG ... one second apart, each at its position in the full source.
struct ListFixture {
    explicit ListFixture(int count = 6) {
        folder = &folders.add(QStringLiteral("F"), 1, true);
        const platform::Date start = platform::Date::fromSecondsSince1970(1'600'000'000);
        for (int i = 0; i < count; ++i) {
            MySinglePic* pic =
                folder_testing::addItem(*folder, QStringLiteral("N%1.JPG").arg(i), start.addingTimeInterval(i));
            pic->setIndexInSource_full(i);
            pic->setIndexInSource_filtered(i);
            items.push_back(pic);
        }
        hub.folder = folder;
        hub.all = items;
        controller.setTable(&table);
        controller.setVisible(true);
    }
    [[nodiscard]] std::vector<QString> shownNames() const {
        std::vector<QString> names;
        for (const ListRowRecord* row : controller.listSource()) {
            names.push_back(row->name);
        }
        return names;
    }

    folder_testing::RecordingHub appHub;
    timeline_testing::Folders folders{appHub};
    MySingleFolder* folder = nullptr;
    std::vector<MySinglePic*> items;
    FakeListHub hub;
    FakeListTable table;
    MySelectionListController controller{hub};
};

}   // namespace list_testing
