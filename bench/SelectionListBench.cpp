// The selection list over 100,000 made-up items in one folder, side by side with plain references:
// - building every row (the default columns) against a copy of the items, in a new list and again in a shown one;
// - sorting by camera (has-flag, ICU sort key per distinct name, index) against std::sort with
//   QString::localeAwareCompare on the same texts;
// - handing a selection of 10,000 items from the timeline to the table;
// - one scroll frame of the list's table (a page down or up, the rows in view drawn with their cells).
// Cameras: 40 models over the items, one in ten without one. Run: SelectionListBench --benchmark_min_time=1s

#include "lists/MySelectionListController.h"
#include "shell/lists/SelectionListTableView.h"

#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/thumbs/ThumbsController.h"
#include "platform/UserDefaults.h"
#include "tools/RegisteredSettingsHub.h"

#include "bench/BenchFixtures.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>

namespace {

constexpr int kListItems = 100'000;
constexpr int kSelected = 10'000;

class BenchListHub : public SelectionListHub {
public:
    MediaFolder* selectedFolder() const override { return folder; }
    std::vector<MySinglePic*> allItemsOfSelectedFolder() const override { return items; }
    PicSet visibleItemsOfSelectedFolder() const override { return visible; }
    MySinglePic* mainItem() const override { return main; }
    PicSet multiSelection() const override { return multi; }
    bool areAllOpenFoldersSelected() const override { return true; }
    void pushSelection(const PicSet& pics, MySinglePic* newMain) override {
        multi = pics;
        main = newMain;
    }
    void selectOnly(MySinglePic* pic) override { main = pic; }
    platform::UserDefaults& defaults() const override { return prefs; }
    void showFsp(bool, bool) override {}
    MySinglePic* currentSelectionTarget() const override { return main; }
    MySinglePic* mainNaviScrollFocus() const override { return nullptr; }
    bool isNavigationChanging() const override { return false; }
    bool isFullscreenChanging() const override { return false; }
    bool isVirtualArrow() const override { return false; }
    const void* mirroredTimeline() const override { return nullptr; }
    void refreshWindowTitle() override {}
    // Nothing else runs: no change announced, no keyboard move, no drag, no shelf, no warning, no late loading.
    MySinglePic* rememberedMain() const override { return nullptr; }
    CurrentAction currentActionAffectedType() const override { return CurrentAction::None; }
    void setCurrentActionAffectedType(CurrentAction) override {}
    std::vector<MySinglePic*> currentActionAffectedObjects() const override { return {}; }
    std::vector<MySinglePic*> keyboardMoveAffectedItems() const override { return {}; }
    bool arrowsLiveMoveEnabled() const override { return false; }
    bool isPicEffectedByLiveMove(const MySinglePic&) const override { return false; }
    std::vector<MySinglePic*> dragAffectedItems() const override { return {}; }
    std::vector<MySinglePic*> filteredSource() const override { return {}; }
    bool timelineHasTempSource() const override { return false; }
    int unsavedDot(const MySinglePic&) const override { return 0; }
    bool hasStaticAlert(const MySinglePic&) const override { return false; }
    bool diffCamerasBySerial() const override { return false; }
    bool diffLensesBySerial() const override { return false; }
    bool hasShelf() const override { return false; }
    bool isAppBlocked() const override { return false; }
    std::vector<MySinglePic*> fullSource() const override { return {}; }
    bool isLateLoadRunning() const override { return false; }
    bool isRestoreInProgress() const override { return false; }
    std::vector<MySingleFolder*> selectedFoldersMissingAtLeast(int64_t) const override { return {}; }
    void loadMissingAllValues(const std::vector<MySingleFolder*>&, std::function<void()>) override {}
    void loadMissingImageValuesAtMainCompleted() override {}
    void showGridInsteadOfList() override {}

    MediaFolder* folder = nullptr;
    std::vector<MySinglePic*> items;
    PicSet visible;
    MySinglePic* main = nullptr;
    PicSet multi;
    mutable platform::UserDefaults prefs;
};

class BenchListTable : public SelectionListTable {
public:
    void reloadData() override {}
    void reloadColumn(list_columns::Col, const std::vector<int>&) override {}
    std::vector<int> selectedRows() const override { return rows; }
    void selectRows(const std::vector<int>& r) override { rows = r; }
    void scrollRowToCenter(int) override {}
    void scrollRowToVisible(int) override {}
    void rowStaysInView(int) override {}
    ListSpan rowSpan(int) const override { return {}; }
    ListSpan visibleSpan() const override { return {}; }
    int rowAtContentY(double) const override { return -1; }
    void setAllowsMultipleSelection(bool) override {}
    void setTableEnabled(bool) override {}
    double verticalScrollPosition() const override { return 0.0; }
    double contentHeight() const override { return 0.0; }
    void columnsChanged() override {}
    void rowHeightChanged() override {}
    std::vector<int> rows;
};

struct ListLibrary {
    ListLibrary() {
        const QString path = QDir(dir.path()).filePath(QStringLiteral("Folder"));
        QDir().mkpath(path);
        folder = std::make_unique<MySingleFolder>(settings, path, false);
        std::mt19937_64 random(42);
        std::uniform_int_distribution<int> camera(0, 43);
        for (int i = 0; i < kListItems; ++i) {
            MySinglePic* pic = folder->addPic(
                std::make_unique<MySinglePic>(QStringLiteral("IMG_%1.JPG").arg(i), *folder, DateSource::ExifOriginal,
                                              platform::Date::fromSecondsSince1970(1'700'000'000.0 + i)));
            pic->setIndexInSource_full(i);
            if (const int c = camera(random); c < 40) {
                pic->setTiffDict({{QStringLiteral("Model"), QStringLiteral("Camera Model %1").arg(c)}});
            }
            hub.items.push_back(pic);
        }
        hub.folder = folder.get();
        hub.visible = PicSet(hub.items.begin(), hub.items.end());
        hub.main = hub.items[kSelected - 1];
        hub.multi = PicSet(hub.items.begin(), hub.items.begin() + kSelected);
    }

    RegisteredSettingsHub settings;
    QTemporaryDir dir;
    std::unique_ptr<MySingleFolder> folder;
    BenchListHub hub;
};

ListLibrary& listLibrary() {
    static ListLibrary instance;
    return instance;
}

void BM_SelectionListBuild(benchmark::State& state) {
    ListLibrary& lib = listLibrary();
    for (auto _ : state) {
        MySelectionListController controller(lib.hub);
        controller.setVisible(true);
        benchmark::DoNotOptimize(controller.listSource().data());
    }
    state.counters["rows"] = kListItems;
    state.counters["row_bytes"] = sizeof(ListRowRecord);
}
BENCHMARK(BM_SelectionListBuild)->Unit(benchmark::kMillisecond);

// A rebuild of the shown list (a refresh after a change): the rows are built again into the block of the last build.
void BM_SelectionListRebuild(benchmark::State& state) {
    ListLibrary& lib = listLibrary();
    MySelectionListController controller(lib.hub);
    controller.setVisible(true);
    for (auto _ : state) {
        controller.refreshSource();
        benchmark::DoNotOptimize(controller.listSource().data());
    }
    state.counters["rows"] = kListItems;
}
BENCHMARK(BM_SelectionListRebuild)->Unit(benchmark::kMillisecond);

void BM_SelectionListSortByCamera(benchmark::State& state) {
    ListLibrary& lib = listLibrary();
    MySelectionListController controller(lib.hub);
    controller.setVisible(true);
    bool ascending = true;
    for (auto _ : state) {
        controller.setSortDescriptors({{QStringLiteral("model"), ascending}});
        ascending = !ascending;
        benchmark::DoNotOptimize(controller.listSource().data());
    }
    state.counters["rows"] = kListItems;
}
BENCHMARK(BM_SelectionListSortByCamera)->Unit(benchmark::kMillisecond);

// The reference: the camera texts compared with the locale's collation at every comparison.
void BM_BaselineSortCameraLocaleAwareCompare(benchmark::State& state) {
    ListLibrary& lib = listLibrary();
    std::vector<std::pair<QString, int64_t>> rows;
    for (MySinglePic* pic : lib.hub.items) {
        rows.emplace_back(pic->tiffDict().value(QStringLiteral("Model")).toString(), pic->indexInSource_full());
    }
    for (auto _ : state) {
        std::vector<std::pair<QString, int64_t>> sorted = rows;
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            const int c = QString::localeAwareCompare(a.first, b.first);
            return c != 0 ? c < 0 : a.second < b.second;
        });
        benchmark::DoNotOptimize(sorted.data());
    }
    state.counters["rows"] = kListItems;
}
BENCHMARK(BM_BaselineSortCameraLocaleAwareCompare)->Unit(benchmark::kMillisecond);

void BM_SelectionListSyncTenThousand(benchmark::State& state) {
    ListLibrary& lib = listLibrary();
    MySelectionListController controller(lib.hub);
    BenchListTable table;
    controller.setTable(&table);
    controller.setVisible(true);
    for (auto _ : state) {
        controller.synchronizeSelectionToTable();
        benchmark::DoNotOptimize(table.rows.data());
    }
    state.counters["selected"] = kSelected;
}
BENCHMARK(BM_SelectionListSyncTenThousand)->Unit(benchmark::kMillisecond);

// A frame of scrolling: the table moves by a page and draws its viewport, as the window does at every wheel step.
void BM_SelectionListScrollFrame(benchmark::State& state) {
    ListLibrary& lib = listLibrary();
    MySelectionListController controller(lib.hub);
    ThumbsController thumbs{lib.settings};
    SelectionListTableView table(controller, thumbs);
    controller.setTable(&table);
    table.resize(1400, 900);
    table.show();
    controller.setVisible(true);
    QApplication::processEvents();
    if (table.model()->rowCount() != kListItems) {
        state.SkipWithError("the table shows no rows");
        return;
    }
    QImage frame(table.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = table.verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    int step = bar->pageStep();
    for (auto _ : state) {
        if (bar->value() + step > bar->maximum() || bar->value() + step < 0) {
            step = -step;
        }
        bar->setValue(bar->value() + step);
        QPainter painter(&frame);
        table.viewport()->render(&painter);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    controller.setTable(nullptr);
    state.counters["rows"] = kListItems;
}
BENCHMARK(BM_SelectionListScrollFrame)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv) { return bench_fixtures::runWithOffscreenApplication<QApplication>(argc, argv); }
