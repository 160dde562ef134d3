#pragma once

#include "timeline/controller/DropDateChange.h"
#include "timeline/controller/MyTimelinesController.h"
#include "timeline/controller/TimelineView.h"
#include "timeline/controller/TimelinesHub.h"
#include "timeline/source/ShownSourceBuilder.h"
#include "timeline/view/StripInput.h"

#include "media/item/MySinglePic.h"

#include "platform/NotificationCenter.h"
#include "tests/timeline/TimelineTestSupport.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace timeline_testing {

// Records what the model asks of a strip. Thumbs at positions firstVisible to lastVisible are wholly on screen;
// the one just left of them shows leftCut points, the one just right rightCut points.
class RecordingView : public TimelineView {
public:
    void refreshPic(MySinglePic* pic) override { refreshed.push_back(pic); }
    void redrawAll() override { ++redraws; }
    bool scrollIfNecessary() override {
        ++scrolls;
        return scrollAnswer;
    }
    double visibleWidthOfThumb(int64_t index) const override {
        if (index >= firstVisible && index <= lastVisible) {
            return thumbSize();
        }
        return index == firstVisible - 1 ? leftCut : index == lastVisible + 1 ? rightCut : 0.0;
    }
    double thumbSize() const override { return 100.0; }
    void notifyJustRelatedGrid(const std::vector<MySinglePic*>& pics) override { gridNotices.push_back(pics); }
    std::optional<Anchor> itemToKeepInPlace(bool) const override { return anchor; }
    void focusPic(MySinglePic* pic, double x, bool) override { focused.emplace_back(pic, x); }
    void setIsScrollingCaredFor(bool caredFor) override { caredForChanges.push_back(caredFor); }
    void sourceChanged() override { ++sourceChanges; }
    void updateDateFormatters() override { ++dateFormatterUpdates; }
    void addDateTimeLayers() override { ++dateLayerRebuilds; }
    void redrawAfterFocussingPossiblePicSelection() override {
        ++selectionFocuses;
        redrawAll();
    }
    void setTimelineDragTargetIndex(int64_t index, int64_t type, int64_t direction) override {
        dragTargets.push_back({index, type, direction});
    }
    void reset() {
        refreshed.clear();
        redraws = 0;
        scrolls = 0;
        gridNotices.clear();
    }

    std::vector<MySinglePic*> refreshed;
    int redraws = 0;
    int scrolls = 0;
    bool scrollAnswer = false;
    int64_t firstVisible = 0;
    int64_t lastVisible = 1'000'000;
    double leftCut = 0.0;
    double rightCut = 0.0;
    std::vector<std::vector<MySinglePic*>> gridNotices;
    std::optional<Anchor> anchor;
    std::vector<std::pair<MySinglePic*, double>> focused;
    std::vector<bool> caredForChanges;
    int sourceChanges = 0;
    int dateFormatterUpdates = 0;
    int dateLayerRebuilds = 0;
    int selectionFocuses = 0;
    std::vector<std::array<int64_t, 3>> dragTargets;   // index, type, direction
};

class FakeTimelinesHub : public TimelinesHub {
public:
    MediaFolder* selectedFolder() const override { return selected; }
    bool isAppBlocked() const override { return blocked; }
    EditMode selectedFolderMode() const override { return folderMode; }
    bool isFspOrVqsFspInFront() const override { return fullScreen; }
    bool isVqsSelectionModeVisible() const override { return gridSelectionMode; }
    std::optional<MapDragPin> mapDragPinAt(double, double, const MySinglePic&) override { return std::nullopt; }
    MyTimeline* fullScreenPreviewTimeline() const override { return previewTimeline; }
    void fspShowFilterStatus() override { ++filterStatusShown; }
    void buildNewSource() override {
        ++rebuilds;
        if (rebuild) {
            rebuild();
        }
    }
    void applyDropDateChange(const DropDateChange& change) override { dropChanges.push_back(change); }
    void folderDropRefused() override { ++folderDropsRefused; }
    void selectFolderWithCurrentImage() override {
        ++folderSwitches;
        if (folderSwitch) {
            folderSwitch();
        }
    }
    // No restore, state change, import, map or previews bar around the timelines; drags draw nothing of their own.
    bool isFspAllFilteredCountdownRunning() const override { return false; }
    bool isStateChangingInProgress() const override { return false; }
    bool isRestoreInProgress() const override { return false; }
    bool dropSelectionOnMap(double, double) override { return false; }
    QPointF snapCorrectionForMouseLocation(double, double) override { return {}; }
    void selectionDragEndedOffMap() override {}
    int64_t expressImportsRunning() const override { return 0; }
    ImportSilenceHold holdImportsWithoutBlockingThumbs() override { return {}; }
    void cacheFolderUIValues() override {}
    void updateFolderUIDuringKeyboardDragging() override {}
    void clearFullFolderUI() override {}
    void updateSinglePicSelectionUI() override {}
    void clearNumberOfSelectionsString() override {}
    void updateStatusTextDuringDrag(const QString&) override {}
    int64_t visiblePreviewsCount() const override { return 0; }
    bool isListOrMapOpen() const override { return false; }
    DraggingSession* newDraggingSession() override { return nullptr; }

    MediaFolder* selected = nullptr;
    bool blocked = false;
    EditMode folderMode = EditMode::None;
    bool fullScreen = false;
    bool gridSelectionMode = false;
    MyTimeline* previewTimeline = nullptr;   // the full-screen preview's, while it is in front
    int filterStatusShown = 0;
    int rebuilds = 0;
    int folderSwitches = 0;
    int folderDropsRefused = 0;
    std::vector<DropDateChange> dropChanges;
    std::function<void()> rebuild;
    std::function<void()> folderSwitch;   // what choosing the main item's folder does
};

// Two folders of items one second apart (A in single-item mode, B shifted as a whole), a controller over them with
// a recording view on the main timeline, and a count of the selection notifications.
class TimelinesFixture {
public:
    explicit TimelinesFixture(int countA = 10, int countB = 4, bool bSingleMode = false) {
        a = &folders.add(QStringLiteral("A"), 1, true);
        b = &folders.add(QStringLiteral("B"), 2, bSingleMode);
        const platform::Date start = testing_support::utcDate(2024, 6, 1, 12);
        for (int i = 0; i < countA; ++i) {
            itemsA.push_back(
                folder_testing::addItem(*a, QStringLiteral("A%1.JPG").arg(i), start.addingTimeInterval(i)));
        }
        for (int i = 0; i < countB; ++i) {
            itemsB.push_back(
                folder_testing::addItem(*b, QStringLiteral("B%1.JPG").arg(i), start.addingTimeInterval(countA + i)));
        }
        hub.selected = a;
        MyTimelinesController::Peers peers;
        peers.undoManager = &appHub.undo;
        peers.defaults = &appHub.defaults;
        controller = std::make_unique<MyTimelinesController>(hub, peers);
        hub.rebuild = [this] { rebuild(); };
        controller->theTimelineView_1().setView(&view1);
        rebuild();
        m_token = platform::NotificationCenter::main().observe(MyTimelinesController::kChangedPicSelectionCurrentIndex,
                                                               [this](const platform::Notification&) { ++posts; });
    }

    void rebuild() {
        ShownSourceBuilder::Inputs in;
        in.folders = folders.all();
        in.shelf = controller->source_allShelfs();
        controller->setShownSource(ShownSourceBuilder::build(in));
    }
    MyTimeline& main() { return controller->theTimelineView_1(); }

    folder_testing::RecordingHub appHub;
    Folders folders{appHub};
    MySingleFolder* a = nullptr;
    MySingleFolder* b = nullptr;
    std::vector<MySinglePic*> itemsA;
    std::vector<MySinglePic*> itemsB;
    FakeTimelinesHub hub;
    RecordingView view1;
    RecordingView view2;
    std::unique_ptr<MyTimelinesController> controller;
    int posts = 0;

private:
    platform::ObserverToken m_token;
};

// Modifier sets and small helpers the strip input tests share.
inline constexpr InputModifiers kNone{};
inline constexpr InputModifiers kShift{.shift = true};
inline constexpr InputModifiers kCommand{.command = true};

inline PicSet setOf(std::initializer_list<MySinglePic*> pics) { return PicSet(pics.begin(), pics.end()); }
inline int64_t idx(const MySinglePic* pic) { return pic->indexInSource_filtered(); }

}   // namespace timeline_testing
