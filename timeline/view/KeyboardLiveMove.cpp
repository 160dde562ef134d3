#include "timeline/view/KeyboardLiveMove.h"

#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "timeline/controller/TimelinesHub.h"
#include "timeline/controller/TimelineView.h"
#include "timeline/view/DropDates.h"

#include "media/MediaFolder.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemDates.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "platform/NotificationNames.h"

#include <algorithm>

namespace {

double liveMoveDateOf(const MySinglePic* pic) {
    return drop_dates::wholeSeconds(mediaItem::dates(*pic).spDateTimeModified_sort()).value_or(0.0);
}

}   // namespace

bool KeyboardLiveMove::isEligible() const {
    MySinglePic* main = m_timeline.picSelection();
    MediaFolder* selected = m_timeline.controller().hub().selectedFolder();
    if (!main || !selected || !selected->holdsPic(main)) {
        return false;
    }
    const MediaFolder* folder = mediaItem::spSingleFolder(*main);
    if (!folder || folder->isEXIFIgnored()) {
        return false;
    }
    if (folder->sfEditMode() != EditMode::Folder) {
        return true;
    }
    // A folder moves only against the items of another open folder that has its metadata.
    const std::vector<MySinglePic*>& all = m_timeline.controller().source_full();
    return std::any_of(all.cbegin(), all.cend(), [folder](const MySinglePic* pic) {
        const MediaFolder* own = mediaItem::spSingleFolder(*pic);
        return own && own != folder && !own->isEXIFIgnored();
    });
}

bool KeyboardLiveMove::arm() {
    if (m_enabled) {
        return true;
    }
    if (!isEligible()) {
        return false;
    }
    // The folder fields show the shift live while a folder moves: they keep their values from now.
    MediaFolder* folder = mediaItem::spSingleFolder(*m_timeline.picSelection());
    if (folder && folder->sfEditMode() == EditMode::Folder) {
        m_timeline.controller().hub().cacheFolderUIValues();
    }
    m_enabled = true;
    m_inProgress = false;
    m_ownStepOnTop = false;
    m_dragType = 0;
    m_targetIndex = -1;
    m_a = m_b = nullptr;
    m_importsHeld = m_timeline.controller().hub().holdImportsWithoutBlockingThumbs();
    // A live preview under the pointer ends: the previews show the item that moves.
    platform::NotificationCenter::main().post(notifications::kEndedPicViewAtCurrentIndex);
    return true;
}

void KeyboardLiveMove::takeBackOwnStep() {
    platform::UndoManager* undo = m_timeline.controller().undoManager();
    if (!undo || !m_ownStepOnTop) {
        return;
    }
    undo->closeEventGroup();
    undo->disableUndoRegistration();
    undo->undo();
    undo->enableUndoRegistration();
    m_ownStepOnTop = false;
}

bool KeyboardLiveMove::step(bool right, bool command, int64_t extra) {
    if (!m_enabled) {
        return false;
    }
    MyTimelinesController& controller = m_timeline.controller();
    TimelinesHub& hub = controller.hub();
    MySinglePic* main = m_timeline.picSelection();
    const std::vector<MySinglePic*> source = m_timeline.source_filtered();
    const PicSet& multi = m_timeline.multiSelectionNEW();
    const auto m = static_cast<int64_t>(multi.size());
    const auto count = static_cast<int64_t>(source.size());
    if (!main || count < 2 || (m >= 2 && m >= count)) {
        return false;
    }
    const int64_t f = mediaItem::indexInSource_filtered(*main);
    if (f < 0 || f >= count || source[static_cast<size_t>(f)] != main) {
        return false;
    }
    int64_t k = extra;
    if (command) {
        k = std::max<int64_t>(k - 1, 0);
    }
    const std::vector<MySinglePic*> sorted =
        m >= 2 ? m_timeline.sortedSelectedThumbsArray() : std::vector<MySinglePic*>{};
    if (k != 0 && m >= 2) {
        const auto at = std::find(sorted.cbegin(), sorted.cend(), main) - sorted.cbegin();
        k += right ? static_cast<int64_t>(sorted.size()) - at - 1 : at;
    }
    // The moving items: the folder's shown items in folder mode, else the selection.
    MediaFolder* folder = mediaItem::spSingleFolder(*main);
    const bool folderMode = folder && folder->sfEditMode() == EditMode::Folder;
    PicSet moving = folderMode ? m_timeline.visibleThumbsFromFolder(folder) : (m >= 2 ? multi : PicSet{main});
    std::vector<live_move::Item> items;
    items.reserve(source.size());
    for (MySinglePic* pic : source) {
        const MediaFolder* own = mediaItem::spSingleFolder(*pic);
        items.push_back({liveMoveDateOf(pic), moving.count(pic) != 0, own && own->isEXIFIgnored()});
    }
    const auto indexOf = [&](MySinglePic* pic) { return pic ? mediaItem::indexInSource_filtered(*pic) : int64_t{-1}; };
    const live_move::Pair last{indexOf(m_a), indexOf(m_b)};
    const int64_t width = m >= 2 ? m : 1;
    live_move::Place place;
    if (command && folderMode) {
        return false;
    }
    if (right) {
        place = command ? live_move::nextGap(items, f, k, width, m_dragType, last)
                        : live_move::nextThumb(items, f, k, m_dragType, last);
    } else {
        place = command ? live_move::previousGap(items, f, k, width, m_dragType, last)
                        : live_move::previousThumb(items, f, k, m_dragType, last);
    }
    const auto itemAt = [&](int64_t i) { return i >= 0 && i < count ? source[static_cast<size_t>(i)] : nullptr; };
    m_a = itemAt(place.pair.a);
    m_b = itemAt(place.pair.b);
    if (!place.found()) {
        return false;
    }
    int type = place.type;
    int64_t target = place.target;
    if (command) {
        type = m >= 2 ? timeline_drop::kBetweenPrevious : (right ? timeline_drop::kAfter : timeline_drop::kBefore);
        if (!right && m >= 2) {
            --target;
        }
    }
    // The views that follow the step in place take it as a keyboard move over the positions the moved items stand
    // at now; each rebuild of the shown source below (the take-back, the step) adds the positions they then have.
    controller.setCurrentActionAffectedObjectsRange(
        MyTimelinesController::filteredRangeOf(m_timeline.sortedAllThumbsAffectedByDateChange()));
    controller.setCurrentActionAffectedType(CurrentAction::KeyboardMove);
    // One step stands for the whole move: the step before is taken back first (only when it registered one).
    takeBackOwnStep();
    m_dragType = type;
    m_targetIndex = target;
    if (!m_inProgress) {
        m_inProgress = true;
        m_main = main;
        m_startDate = liveMoveDateOf(main);
        cacheStartDates(main, moving);
    }
    MySinglePic* const targetPic = itemAt(target);
    drop_dates::CommitInput in;
    in.drop = {target, type};
    in.source = &source;
    in.main = main;
    in.sortedMultiSelection = sorted;
    in.selectedFolderMode = hub.selectedFolderMode();
    in.keyboard = true;
    in.keyA = m_a;
    in.keyB = m_b;
    const DropDateChange change = drop_dates::commitDrop(in);
    platform::UndoManager* undo = controller.undoManager();
    if (undo) {
        undo->closeEventGroup();
    }
    const std::size_t before = undo ? undo->undoStepCount() : 0;
    hub.applyDropDateChange(change);
    if (undo) {
        undo->closeEventGroup();
        m_ownStepOnTop = undo->undoStepCount() > before;
    }
    m_timeline.scrollIfNecessaryThenRedraw();
    hub.updateFolderUIDuringKeyboardDragging();
    // A grid presenting the list marks the same place, at the target item where the step's re-sorting put it.
    if (TimelineView* grid =
            m_timeline.shouldSendMultiSelectionChangeNotifications() ? m_timeline.gridView() : nullptr) {
        grid->setTimelineDragTargetIndex(targetPic ? mediaItem::indexInSource_filtered(*targetPic) : -1, m_dragType,
                                         right ? 2 : 1);
    }
    controller.setCurrentActionAffectedType(CurrentAction::None);
    return true;
}

void KeyboardLiveMove::cacheStartDates(MySinglePic* main, const PicSet& moving) {
    clearStartDates();
    m_cached.reserve(moving.size() + 1);
    const auto cache = [this](MySinglePic* pic) {
        mediaItem::dates(*pic).cacheCurrentModDate();
        m_cached.push_back(mediaItem::weak_from_this(*pic));
    };
    cache(main);
    for (MySinglePic* pic : moving) {
        if (pic != main) {
            cache(pic);
        }
    }
}

void KeyboardLiveMove::clearStartDates() {
    // An item closed with its folder meanwhile holds nothing any more.
    for (const std::weak_ptr<MySinglePic>& cached : m_cached) {
        if (const std::shared_ptr<MySinglePic> pic = cached.lock()) {
            mediaItem::dates(*pic).clearModDateCache();
        }
    }
    m_cached.clear();
}

bool KeyboardLiveMove::isPicEffected(const MySinglePic& pic) const {
    const PicSet& multi = m_timeline.multiSelectionNEW();
    if (!multi.empty()) {
        return multi.contains(const_cast<MySinglePic*>(&pic));
    }
    const TimelinesHub& hub = m_timeline.controller().hub();
    if (hub.selectedFolderMode() == EditMode::Folder) {
        const MediaFolder* selected = hub.selectedFolder();
        return selected && mediaItem::spSingleFolder(pic) == selected;
    }
    return &pic == m_timeline.picSelection();
}

void KeyboardLiveMove::end() {
    if (!m_enabled) {
        return;
    }
    // The views that follow the move in place refresh the rows of its last positions once more, now without the
    // live dates.
    MyTimelinesController& controller = m_timeline.controller();
    const MyTimelinesController::AffectedRange moved =
        MyTimelinesController::filteredRangeOf(m_timeline.sortedAllThumbsAffectedByDateChange());
    controller.setCurrentActionAffectedObjectsRange(
        m_inProgress ? controller.currentActionAffectedObjectsRange().united(moved) : moved);
    controller.setCurrentActionAffectedType(CurrentAction::KeyboardMove);
    // Back where it started: the move leaves no undo step at all.
    if (m_inProgress && m_main && liveMoveDateOf(m_main) == m_startDate) {
        takeBackOwnStep();
    }
    clearStartDates();
    if (TimelineView* grid =
            m_timeline.shouldSendMultiSelectionChangeNotifications() ? m_timeline.gridView() : nullptr) {
        grid->setTimelineDragTargetIndex(-1, -1, -1);
        grid->sourceChanged();
        grid->redrawAll();
        grid->scrollIfNecessary();
    }
    m_timeline.setTempFolderUIValues({});
    m_timeline.controller().hub().clearFullFolderUI();
    m_enabled = false;
    m_inProgress = false;
    m_ownStepOnTop = false;
    m_dragType = 0;
    m_targetIndex = -1;
    m_a = m_b = nullptr;
    m_main = nullptr;
    controller.postNotification(notifications::kRefreshSelectionListSourceIfVisible);
    controller.setCurrentActionAffectedType(CurrentAction::None);
    m_timeline.redrawAll();
    m_importsHeld.release();
    // The previews show the moved item at its new place.
    platform::NotificationCenter::main().post(notifications::kEndedPicViewAtCurrentIndex);
}
