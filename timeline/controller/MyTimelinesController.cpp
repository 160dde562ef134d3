#include "timeline/controller/MyTimelinesController.h"
#include "platform/ExpertChange.h"

#include "timeline/controller/MyShelfUndoTarget.h"
#include "timeline/controller/TimelineView.h"
#include "timeline/controller/TimelinesHub.h"

#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "platform/NotificationNames.h"

#include <algorithm>

namespace {

std::vector<MySinglePic*> toVector(const PicSet& pics) { return {pics.begin(), pics.end()}; }

// The selections mode stored under a key; independent without one.
SelectionsMode storedSelectionsMode(const platform::UserDefaults& defaults, const QString& key) {
    const QVariant stored = defaults.value(key);
    return stored.isValid() ? selectionsMode::fromNumber(stored.toLongLong()) : SelectionsMode::Independent;
}

}   // namespace

MyTimelinesController::MyTimelinesController(TimelinesHub& hub, Peers peers)
    : m_hub(&hub), m_undoManager(peers.undoManager), m_defaults(peers.defaults), m_center(peers.center) {
    if (!m_center) {
        m_center = &platform::NotificationCenter::main();
    }
    m_slots[0] = std::make_unique<MyTimeline>(*this, 1);
    m_tokens.push_back(m_center->observe(notifications::kShelfImportCompleted, [this](const platform::Notification& n) {
        if (const auto* pics = n.objectAs<std::vector<MySinglePic*>>()) {
            shelfImportCompleted(*pics);
        }
    }));
    if (m_undoManager) {
        // After an undo or redo step the shelf moves it collected are made in one go.
        for (const QLatin1StringView name :
             {platform::UndoManager::kDidUndoChange, platform::UndoManager::kDidRedoChange}) {
            m_tokens.push_back(m_center->observe(name, [this](const platform::Notification& n) {
                if (n.object == m_undoManager) {
                    undoRedoShelfedState();
                }
            }));
        }
    }
}

MyTimelinesController::~MyTimelinesController() = default;

platform::UserDefaults& MyTimelinesController::defaults() const {
    return m_defaults ? *m_defaults : platform::UserDefaults::standard();
}

// --- The shown source -------------------------------------------------------------------------------------------------

void MyTimelinesController::setShownSource(ShownSource source, bool refilterOnly) {
    const bool unchanged = refilterOnly && source.filtered == m_slots[0]->source_filtered();
    m_source = std::move(source);
    for (MyTimeline* timeline : visibleTimelines()) {
        if (!timeline->isShelf()) {
            if (!unchanged) {
                timeline->setSource_filtered(m_source.filtered);
            }
            continue;
        }
        // The shelf shows its shown items in full-source order, numbered within the shelf and per folder.
        if (!timeline->source_shelf_full()) {
            timeline->source_shelf_full().emplace();
        }
        std::vector<MySinglePic*> list;
        for (MySinglePic* pic : *timeline->source_shelf_full()) {
            if (!m_source.hidden || !m_source.hidden->contains(pic)) {
                list.push_back(pic);
            }
        }
        list = sortedThumbsArray(std::move(list));
        std::unordered_map<const MediaFolder*, int64_t> perFolder;
        for (size_t i = 0; i < list.size(); ++i) {
            list[i]->setIndexInSource_filtered(static_cast<int64_t>(i));
            list[i]->setIndexInFolder_filtered(perFolder[list[i]->spSingleFolder()]++);
        }
        timeline->setSource_filtered(std::move(list));
    }
    if (currentAction::isKeyboardMove(m_actionType)) {
        const AffectedRange moved = filteredRangeOf(timeline_previewOrigin().sortedAllThumbsAffectedByDateChange());
        m_actionRange = m_actionRange.united(moved);
    }
    if (unchanged) {
        // Only the date labels are placed again (what they read may have changed with the filter).
        if (defaults().boolForKey(QStringLiteral("displayTimelineLabels"))) {
            for (MyTimeline* timeline : visibleTimelines()) {
                if (TimelineView* view = timeline->view()) {
                    view->addDateTimeLayers();
                }
            }
        }
        return;
    }
    for (MyTimeline* timeline : visibleTimelines()) {
        timeline->redrawAll();
    }
}

MyTimelinesController::AffectedRange MyTimelinesController::AffectedRange::united(const AffectedRange& other) const {
    if (other.length <= 0) {
        return *this;
    }
    if (length <= 0) {
        return other;
    }
    const int64_t from = std::min(location, other.location);
    return {from, std::max(end(), other.end()) - from};
}

MyTimelinesController::AffectedRange MyTimelinesController::filteredRangeOf(const std::vector<MySinglePic*>& pics) {
    int64_t first = -1;
    int64_t last = -1;
    for (const MySinglePic* pic : pics) {
        const int64_t at = pic ? pic->indexInSource_filtered() : -1;
        if (at < 0) {
            continue;
        }
        first = first < 0 ? at : std::min(first, at);
        last = std::max(last, at);
    }
    return first < 0 ? AffectedRange{} : AffectedRange{first, last - first + 1};
}

std::vector<MySinglePic*> MyTimelinesController::sortedThumbsArray(std::vector<MySinglePic*> pics) {
    std::sort(pics.begin(), pics.end(), [](const MySinglePic* a, const MySinglePic* b) {
        return a->indexInSource_full() < b->indexInSource_full();
    });
    return pics;
}

void MyTimelinesController::randomFullReshuffle() {
    if (m_source.full.size() < 2) {
        return;
    }
    m_random = RandomOrderSource::reshuffled(m_source.full, theTimelineView_1().picSelection(), m_generator);
}

void MyTimelinesController::resortRandomSourceToFocus(const MySinglePic* pic) {
    if (m_random) {
        RandomOrderSource::rotateToFocus(*m_random, pic);
    }
}

void MyTimelinesController::addToRandomSource(const std::vector<MySinglePic*>& pics) {
    if (!m_random) {
        return;
    }
    const PicSet known(m_random->begin(), m_random->end());
    std::vector<MySinglePic*> fresh;
    for (MySinglePic* pic : pics) {
        if (pic && !known.contains(pic)) {
            fresh.push_back(pic);
        }
    }
    RandomOrderSource::insertAtRandomPlaces(*m_random, fresh, m_generator);
}

void MyTimelinesController::clearRandomSourceFromFolder(const MediaFolder* folder) {
    if (!m_random) {
        return;
    }
    RandomOrderSource::removeFolder(*m_random, folder);
    if (m_random->empty()) {
        m_random.reset();
    }
}

// --- Timelines --------------------------------------------------------------------------------------------------------

MyTimeline* MyTimelinesController::theOtherTimeline(const MyTimeline& timeline) const {
    if (!m_slots[1]) {
        return nullptr;
    }
    return &timeline == m_slots[0].get() ? m_slots[1].get() : m_slots[0].get();
}

std::vector<MyTimeline*> MyTimelinesController::visibleTimelines() const {
    std::vector<MyTimeline*> visible;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i] && m_shown[i]) {
            visible.push_back(m_slots[i].get());
        }
    }
    return visible;
}

std::vector<MyTimeline*> MyTimelinesController::visibleTimelinesOfSameTypeLike(MyTimeline& timeline) const {
    if (isSplit() && !m_slots[0]->isShelf() && !m_slots[1]->isShelf()) {
        return visibleTimelines();
    }
    return {&timeline};
}

MyTimeline* MyTimelinesController::timeline_shelf() const { return isShelfed() ? m_slots[1].get() : nullptr; }

MyTimeline* MyTimelinesController::timeline_mirror() const { return isShelfed() ? nullptr : m_slots[1].get(); }

MyTimeline* MyTimelinesController::timeline_mirror_nonPrevOrigin() const {
    if (!timeline_mirror()) {
        return nullptr;
    }
    return &timeline_previewOrigin() == m_slots[0].get() ? m_slots[1].get() : m_slots[0].get();
}

MyTimeline& MyTimelinesController::timeline_previewOrigin() const {
    if (isSplit() && m_lastFirstResp) {
        for (MyTimeline* timeline : visibleTimelines()) {
            if (timeline == m_lastFirstResp) {
                return *timeline;
            }
        }
    }
    return *m_slots[0];
}

bool MyTimelinesController::setLastFirstResp(MyTimeline* timeline) {
    const MyTimeline* before = &timeline_previewOrigin();
    m_lastFirstResp = timeline;
    const bool changed = &timeline_previewOrigin() != before;
    if (changed && m_leadingChanged) {
        m_leadingChanged();
    }
    return changed;
}

MyTimeline* MyTimelinesController::addTimelineForMode(SecondTimeline kind) {
    size_t slot = 1;
    if (m_shown[1]) {
        slot = 2;
        if (m_shown[2]) {
            return nullptr;
        }
    }
    if (!m_slots[slot]) {
        m_slots[slot] = std::make_unique<MyTimeline>(*this, static_cast<int>(slot) + 1);
    }
    MyTimeline& added = *m_slots[slot];
    added.setShelf(kind == SecondTimeline::Shelf);
    m_shown[slot] = true;
    MyTimeline& main = *m_slots[0];
    if (kind == SecondTimeline::Mirror) {
        if (selectionsMode::isMirrored(
                storedSelectionsMode(defaults(), QStringLiteral("timelinesSelectionsMode_mirrored")))) {
            added.setMultiSelectionNEW(main.multiSelectionSet());
            added.setCurrentSelectionTarget(main.currentSelectionTarget());
            added.setPicSelectionSilentExtreme(main.picSelection());
        }
        added.setSource_filtered(m_source.filtered);
    } else {
        added.source_shelf_full().emplace();
    }
    return &added;
}

void MyTimelinesController::removeLastTimeline() {
    const size_t slot = m_shown[2] ? 2 : 1;
    if (!m_shown[slot]) {
        return;
    }
    MyTimeline& removed = *m_slots[slot];
    const bool wasShelf = removed.isShelf();
    removed.setSource_filtered({});
    removed.source_shelf_full().reset();
    removed.resetSelection();
    m_shown[slot] = false;
    if (m_lastFirstResp == &removed) {
        m_lastFirstResp = nullptr;
    }
    if (wasShelf) {
        removeShelfUndosFor(m_source.full);
        m_center->post(notifications::kReloadThumbs);
    }
}

// --- Selections mode ----------------------------------------------------------------------------------------------------

QString MyTimelinesController::selectionsModeKey() const {
    return isMirrored() ? QStringLiteral("timelinesSelectionsMode_mirrored")
                        : QStringLiteral("timelinesSelectionsMode");
}

SelectionsMode MyTimelinesController::selectionsMode() const {
    if (!isSplit()) {
        return SelectionsMode::None;
    }
    return storedSelectionsMode(defaults(), selectionsModeKey());
}

void MyTimelinesController::setSelectionsMode(SelectionsMode mode) {
    defaults().setValue(selectionsModeKey(), QString::number(selectionsMode::number(mode)));
}

void MyTimelinesController::toggleTimelinesSelectionsMode(SelectionsMode mode) {
    const SelectionsMode old = selectionsMode();
    if (mode == old) {
        return;
    }
    setSelectionsMode(mode);
    if (!isSplit()) {
        return;
    }
    MyTimeline& origin = timeline_previewOrigin();
    for (MyTimeline* other : visibleTimelines()) {
        if (other == &origin) {
            continue;
        }
        if (selectionsMode::isMirrored(old) && selectionsMode::isIndependent(mode)) {
            other->setMultiSelectionNEW(std::make_shared<PicSet>(origin.multiSelectionNEW()));
        } else if (selectionsMode::isExclusive(mode)) {
            if (selectionsMode::isMirrored(old)) {
                other->setMultiSelectionNEW(std::make_shared<PicSet>(origin.multiSelectionNEW()));
            }
            other->clearSelection();
        } else if (selectionsMode::isMirrored(mode)) {
            other->setMultiSelectionNEW(origin.multiSelectionSet());
            other->setCurrentSelectionTarget(origin.currentSelectionTarget());
            other->setPicSelectionSilentExtreme(origin.picSelection());
            other->redrawAll();
        }
    }
}

void MyTimelinesController::enforceSelectionExclusivityFor(MyTimeline& timeline, bool always) {
    if (!isSplit() || !selectionsMode::isExclusive(selectionsMode())) {
        return;
    }
    for (MyTimeline* other : visibleTimelines()) {
        if (other != &timeline && (other->picSelection() || other->currentSelectionTarget())) {
            if (always) {
                other->clearSelectionForced();
            } else {
                other->clearSelection();
            }
        }
    }
}

// --- Gestures -----------------------------------------------------------------------------------------------------------

void MyTimelinesController::dragStartedFrom(MyTimeline& timeline, Gesture gesture) {
    m_canBeginNewDrag = false;
    m_dragOrigin = &timeline;
    m_isRectSelecting = gesture == Gesture::Rectangle;
    m_isSelectionMoving = gesture == Gesture::Move;
    m_isSelectionExtending = gesture == Gesture::Extension;
    m_isSelectionKeyboardMoving = gesture == Gesture::KeyboardMove || gesture == Gesture::DragIntoGrid;
}

void MyTimelinesController::dragEnded() {
    m_dragOrigin = nullptr;
    m_dragTarget = nullptr;
    m_canBeginNewDrag = false;
    m_isRectSelecting = m_isSelectionMoving = m_isSelectionExtending = m_isSelectionKeyboardMoving = false;
    for (MyTimeline* timeline : visibleTimelines()) {
        timeline->clearHiddenSelection();
    }
}

// --- Folder changes -----------------------------------------------------------------------------------------------------

void MyTimelinesController::willChangeToFolder(MediaFolder* folder, bool isUndoingOrRedoing) {
    if (m_hub->isFspOrVqsFspInFront()) {
        return;
    }
    const auto belongs = [folder](const MySinglePic* pic) { return folder && folder->holdsPic(pic); };
    bool changed = false;
    for (MyTimeline* timeline : visibleTimelines()) {
        if (MySinglePic* target = timeline->currentSelectionTarget(); target && belongs(target)) {
            timeline->setCurrentSelectionTarget(nullptr);
            timeline->setPicSelectionSilentExtreme(target);
            changed = true;
        } else if (MySinglePic* main = timeline->picSelection(); main && !belongs(main)) {
            if (!isUndoingOrRedoing) {
                timeline->setCurrentSelectionTarget(main);
            }
            timeline->multiSelectionReplaceAll({});
            timeline->setPicSelectionSilent(nullptr);
            changed = true;
        }
    }
    if (!folder) {
        m_hub->clearNumberOfSelectionsString();
    }
    if (changed) {
        m_isChangingFolder = true;
        postSelectionChanged();
        m_isChangingFolder = false;
    }
}

void MyTimelinesController::forgetPics(const PicSet& pics, const std::vector<MySingleFolder*>& folders) {
    for (const auto& timeline : m_slots) {
        if (timeline) {
            timeline->forgetPics(pics);
        }
    }
    const auto gone = [&pics](MySinglePic* pic) { return pics.contains(pic); };
    std::erase_if(m_source.full, gone);
    std::erase_if(m_source.filtered, gone);
    if (m_source.hidden) {
        std::erase_if(*m_source.hidden, gone);
    }
    std::erase_if(m_source.newlyHidden, gone);
    if (m_random) {
        std::erase_if(*m_random, gone);
        if (m_random->empty()) {
            m_random.reset();
        }
    }
    removeShelfUndosFor(toVector(pics));
    for (MySingleFolder* folder : folders) {
        removeShelfUndosForFolder(folder);
    }
    for (const auto& timeline : m_slots) {
        if (timeline && timeline->isShelf() && timeline->source_shelf_full() &&
            timeline->source_shelf_full()->empty()) {
            timeline->setSource_filtered({});
        }
    }
}

void MyTimelinesController::removeFolder(MySingleFolder& folder) {
    // The folder's items are destroyed soon: no list, selection or undo step may keep them.
    const std::vector<MySinglePic*> items = folder.sfPicDetails_fullArray();
    PicSet pics(items.begin(), items.end());
    for (MySinglePic* pic : m_source.full) {
        if (pic->spSingleRealFolder() == &folder) {
            pics.insert(pic);
        }
    }
    forgetPics(pics, {&folder});
}

void MyTimelinesController::removeAllFolders() {
    PicSet all(m_source.full.begin(), m_source.full.end());
    forgetPics(all, {});
    removeShelfUndosForFolder(nullptr);
    for (MyTimeline* timeline : visibleTimelines()) {
        timeline->multiSelectionReplaceAll({});
        timeline->setPicSelectionSilentExtreme(nullptr);
        timeline->setCurrentSelectionTarget(nullptr);
        if (timeline->source_shelf_full()) {
            timeline->source_shelf_full()->clear();
        }
        if (timeline->slot() != 1) {
            timeline->setSource_filtered({});
        }
    }
    m_source = {};
    m_random.reset();
}

void MyTimelinesController::clearVisibleTimelines() {
    for (MyTimeline* timeline : visibleTimelines()) {
        timeline->clearSelectionForced();
    }
}

void MyTimelinesController::clearPreFilterStates() {
    for (const auto& timeline : m_slots) {
        if (timeline) {
            timeline->clearPreFilterValues();
        }
    }
}

MySinglePic* MyTimelinesController::lastFullSourceItem() const {
    return m_source.full.empty() ? nullptr : m_source.full.back();
}

void MyTimelinesController::dropTrashedItemsFromRandomSource() {
    if (!m_random) {
        return;
    }
    std::erase_if(*m_random, [](const MySinglePic* pic) { return pic->isMovedToTrash(); });
    if (m_random->empty()) {
        m_random.reset();
    }
}

// --- Selection operations ------------------------------------------------------------------------------------------------

void MyTimelinesController::simpleSelectThumb(MySinglePic* pic, MyTimeline& timeline, bool redrawing,
                                              bool notifyPreviews) {
    MySinglePic* old = timeline.picSelection();
    timeline.setPicSelectionSilentExtreme(pic);
    // A multi-selection always holds the main item: one that does not is given up.
    if (!timeline.multiSelectionNEW().empty() && (!pic || !timeline.multiSelectionNEW().contains(pic))) {
        multiSelectionRemoveAll(timeline, true);
    }
    if (redrawing) {
        timeline.refreshPic(old);
        timeline.refreshPic(pic);
    }
    if (notifyPreviews) {
        postSelectionChanged();
    }
    updateUIAfterSelectionChange();
}

void MyTimelinesController::changeMainSelectionTo(MySinglePic* pic, bool scrolling, MyTimeline& timeline) {
    MySinglePic* old = timeline.picSelection();
    if (pic == old) {
        return;
    }
    bool post = !scrolling;
    timeline.setPicSelectionSilentExtreme(pic);
    if (pic) {
        timeline.refreshPic(pic);
        post = true;
    }
    timeline.refreshPic(old);
    if (!timeline.multiSelectionNEW().empty() && (!pic || !timeline.multiSelectionNEW().contains(pic))) {
        multiSelectionRemoveAll(timeline, true);
    }
    if (scrolling) {
        m_preventScrollNotification = post;
        const bool scrolled = timeline.view() && timeline.view()->scrollIfNecessary();
        m_preventScrollNotification = false;
        if (!scrolled) {
            post = true;
        }
    }
    std::vector<MySinglePic*> changed;
    for (MySinglePic* item : {old, pic}) {
        if (item) {
            changed.push_back(item);
        }
    }
    timeline.notifyJustRelatedGrid(changed);
    updateUIAfterSelectionChange();
    if (post) {
        postSelectionChanged();
    }
}

void MyTimelinesController::deselectAll_redrawing(MyTimeline& timeline) {
    if (MySinglePic* main = timeline.picSelection()) {
        multiSelectionRemoveAll(timeline, true);
        timeline.setPicSelectionSilent(nullptr);
        timeline.refreshPic(main);
        timeline.notifyJustRelatedGrid({main});
        updateUIAfterSelectionChange();
        postSelectionChanged();
    } else if (MySinglePic* target = timeline.currentSelectionTarget()) {
        timeline.setCurrentSelectionTarget(nullptr);
        timeline.refreshPic(target);
        timeline.notifyJustRelatedGrid({target});
    }
}

void MyTimelinesController::multiSelectionRemoveAll(MyTimeline& timeline, bool redrawing) {
    if (timeline.multiSelectionNEW().empty()) {
        return;
    }
    const std::vector<MySinglePic*> removed = toVector(timeline.multiSelectionNEW());
    timeline.multiSelectionReplaceAllVerified({}, false, true);
    if (redrawing) {
        redraw(removed, timeline);
    }
    timeline.notifyJustRelatedGrid(removed);
}

void MyTimelinesController::multiSelectionAdd(MySinglePic* pic, MyTimeline& timeline, bool redrawing) {
    if (!pic) {
        return;
    }
    std::vector<MySinglePic*> added{pic};
    // A multi-selection is never a single item, and always holds the main item.
    if (timeline.multiSelectionNEW().empty() && timeline.picSelection() && timeline.picSelection() != pic) {
        added.push_back(timeline.picSelection());
    }
    if (timeline.multiSelectionNEW().empty() && added.size() < 2) {
        return;
    }
    for (MySinglePic* item : added) {
        timeline.multiSelectionAddRaw(item);
        if (redrawing) {
            timeline.refreshPic(item);
        }
    }
    if (!timeline.picSelection()) {
        timeline.setPicSelectionSilentExtreme(pic);
    }
    timeline.notifyJustRelatedGrid(added);
}

void MyTimelinesController::multiSelectionRemove(MySinglePic* pic, MyTimeline& timeline, bool redrawing) {
    if (!pic || !timeline.multiSelectionNEW().contains(pic)) {
        return;
    }
    timeline.clearPreFilterValues();
    // The main item passes to another selected item before it leaves.
    if (pic == timeline.picSelection() && timeline.multiSelectionNEW().size() > 2) {
        timeline.selectNextThumbBeforeRemovingFromMultiSelection();
        if (timeline.picSelection() == pic) {
            std::vector<MySinglePic*> rest = timeline.sortedSelectedThumbsArray();
            std::erase(rest, pic);
            simpleSelectThumb(rest.front(), timeline, redrawing, true);
        }
    }
    std::vector<MySinglePic*> changed{pic};
    PicSet remaining = timeline.multiSelectionNEW();
    remaining.erase(pic);
    if (remaining.size() < 2) {
        changed.insert(changed.end(), remaining.begin(), remaining.end());
        remaining.clear();
    }
    timeline.multiSelectionReplaceAllVerified(remaining, true, true);
    if (redrawing) {
        for (MySinglePic* item : changed) {
            timeline.refreshPic(item);
        }
    }
    timeline.notifyJustRelatedGrid(changed);
}

void MyTimelinesController::multiSelectionAddFromSet(const std::vector<MySinglePic*>& pics, MyTimeline& timeline) {
    MySinglePic* main = timeline.picSelection();
    if (pics.empty() ||
        (pics.size() == 1 && ((pics.front() == main && timeline.multiSelectionNEW().contains(main)) || !main ||
                              (pics.front() == main && timeline.multiSelectionNEW().empty())))) {
        return;
    }
    std::vector<MySinglePic*> added;
    for (MySinglePic* pic : pics) {
        if (pic && !timeline.multiSelectionNEW().contains(pic)) {
            timeline.multiSelectionAddRaw(pic);
            added.push_back(pic);
        }
    }
    if (main && !timeline.multiSelectionNEW().contains(main) && !timeline.multiSelectionNEW().empty()) {
        timeline.multiSelectionAddRaw(main);
        added.push_back(main);
    }
    // Without a main item, the first of the set in source order takes that place: the set needs one.
    if (!main && !timeline.multiSelectionNEW().empty()) {
        timeline.setPicSelectionSilentExtreme(timeline.sortedSelectedThumbsArray().front());
    }
    if (timeline.multiSelectionNEW().size() < 2) {
        timeline.multiSelectionReplaceAllVerified({}, false, true);
    }
    timeline.notifyJustRelatedGrid(added);
}

MySinglePic* MyTimelinesController::multiSelectionRemoveFromSet(const std::vector<MySinglePic*>& pics,
                                                                MyTimeline& timeline) {
    PicSet remaining = timeline.multiSelectionNEW();
    std::vector<MySinglePic*> changed;
    for (MySinglePic* pic : pics) {
        if (remaining.erase(pic) > 0) {
            changed.push_back(pic);
        }
    }
    MySinglePic* leftOver = nullptr;
    if (remaining.size() == 1) {
        leftOver = *remaining.begin();
        changed.push_back(leftOver);
        remaining.clear();
    }
    timeline.multiSelectionReplaceAllVerified(remaining, true, true);
    // A main item that left the set hands its place to one that stayed.
    if (!remaining.empty() && !remaining.contains(timeline.picSelection())) {
        timeline.setPicSelectionSilentExtreme(sortedThumbsArray(toVector(remaining)).front());
        postSelectionChanged();
    }
    timeline.notifyJustRelatedGrid(changed);
    return leftOver;
}

void MyTimelinesController::selectThumbWithAddingToMultiSelection(MySinglePic* pic, MyTimeline& timeline,
                                                                  bool optimizedRedraw) {
    MySinglePic* old = timeline.picSelection();
    if (pic && pic != old) {
        if (timeline.multiSelectionNEW().empty() && old) {
            timeline.multiSelectionAddRaw(old);
        }
        timeline.multiSelectionAddRaw(pic);
        if (timeline.multiSelectionNEW().size() < 2) {
            timeline.multiSelectionReplaceAllVerified({}, false, true);
        }
        timeline.setPicSelectionSilentExtreme(pic);
        timeline.refreshPic(old);
        timeline.refreshPic(pic);
        timeline.notifyJustRelatedGrid(old ? std::vector<MySinglePic*>{old, pic} : std::vector<MySinglePic*>{pic});
        updateUIAfterSelectionChange();
        postSelectionChanged();
    }
    if (optimizedRedraw) {
        if (timeline.view()) {
            timeline.view()->scrollIfNecessary();
        }
    } else {
        timeline.scrollIfNecessaryThenRedraw();
    }
}

void MyTimelinesController::selectThumbRemovingOldMainWithAddingToMultiSelection(MySinglePic* pic,
                                                                                 MyTimeline& timeline) {
    MySinglePic* old = timeline.picSelection();
    selectThumbWithAddingToMultiSelection(pic, timeline, true);
    if (old && old != pic) {
        multiSelectionRemove(old, timeline, true);
    }
}

void MyTimelinesController::updateUIAfterSelectionChange() {
    if (m_hub->selectedFolderMode() == EditMode::SingleItem) {
        m_hub->updateSinglePicSelectionUI();
    } else {
        m_hub->clearNumberOfSelectionsString();
    }
}

void MyTimelinesController::postSelectionChanged() { m_center->post(kChangedPicSelectionCurrentIndex); }

void MyTimelinesController::postNotification(QLatin1StringView name, const QVariantMap& userInfo) {
    m_center->post(name, userInfo);
}

void MyTimelinesController::announceRatingChange(const std::vector<MySinglePic*>& pics) {
    m_actionObjects = pics;
    m_actionType = CurrentAction::Rating;
    m_center->post(notifications::kUpdatedThumbMarker, &pics);
    m_center->post(notifications::kExpertRelevantChangeWasMade, expertChange::userInfo(ExpertChange::Ratings));
    m_center->post(notifications::kFilterRelevantChangeWasMade,
                   {{QStringLiteral("object"), QStringLiteral("filter_rating")}});
    m_actionType = CurrentAction::None;
    m_actionObjects.clear();
}

// --- Redrawing ---------------------------------------------------------------------------------------------------------

void MyTimelinesController::setNeedsDisplayOnTimelines() {
    for (MyTimeline* timeline : visibleTimelines()) {
        timeline->redrawAll();
    }
}

void MyTimelinesController::redraw(const std::vector<MySinglePic*>& pics, MyTimeline& timeline) {
    if (pics.size() >= kRedrawAllFrom) {
        timeline.redrawAll();
        return;
    }
    for (MySinglePic* pic : pics) {
        timeline.refreshPic(pic);
    }
}

void MyTimelinesController::multiTL_redraw(const std::vector<MySinglePic*>& pics, MyTimeline& timeline) {
    for (MyTimeline* same : visibleTimelinesOfSameTypeLike(timeline)) {
        redraw(pics, *same);
    }
}

void MyTimelinesController::redrawDraggedPics(const std::vector<MySinglePic*>& pics, MyTimeline& timeline) {
    const std::vector<MyTimeline*> visible = visibleTimelines();
    for (MyTimeline* other : visible) {
        if (visible.size() == 2 && other != &timeline) {
            other->hideSelection();
        }
        redraw(pics, *other);
    }
}
