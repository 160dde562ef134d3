#include "timeline/controller/MyTimeline.h"

#include "timeline/controller/MyTimelinesController.h"
#include "timeline/controller/TimelineView.h"
#include "timeline/controller/TimelinesHub.h"

#include "media/MediaFolder.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"

#include <algorithm>

namespace {

std::vector<MySinglePic*> toVector(const PicSet& pics) { return {pics.begin(), pics.end()}; }

}   // namespace

MyTimeline::MyTimeline(MyTimelinesController& controller, int slot) : m_controller(controller), m_slot(slot) {}
MyTimeline::~MyTimeline() = default;

void MyTimeline::setSource_filtered(std::vector<MySinglePic*> source) {
    m_source = std::move(source);
    m_tempSource.reset();
    // The full-screen order follows the shown source while the preview shows this timeline.
    updateFSPSource();
    if (m_view) {
        m_view->sourceChanged();
    }
    if (m_gridView) {
        m_gridView->sourceChanged();
    }
}

void MyTimeline::setTempSource(std::optional<std::vector<MySinglePic*>> source) {
    if (source == m_tempSource) {
        return;
    }
    m_tempSource = std::move(source);
    if (m_view) {
        m_view->redrawAll();
    }
}

// --- Reading ---------------------------------------------------------------------------------------------------------

MySinglePic* MyTimeline::currentSelectionTarget() const { return m_target.lock().get(); }

MySinglePic* MyTimeline::mainNaviScrollFocus() const { return m_mainNaviScrollFocus.lock().get(); }

void MyTimeline::setMainNaviScrollFocus(MySinglePic* pic) {
    m_mainNaviScrollFocus = pic ? mediaItem::weak_from_this(*pic) : std::weak_ptr<MySinglePic>();
}

MySinglePic* MyTimeline::targetOrPicSelection() const {
    MySinglePic* target = currentSelectionTarget();
    return target ? target : m_main;
}

int64_t MyTimeline::picSelectionCurrentIndex() const {
    return m_main ? mediaItem::indexInSource_filtered(*m_main) : -1;
}

int64_t MyTimeline::picSelectionTargetCurrentIndex() const {
    const MySinglePic* target = currentSelectionTarget();
    return target ? mediaItem::indexInSource_filtered(*target) : -1;
}

std::vector<MySinglePic*> MyTimeline::sortedSelectedThumbsArray() const {
    return MyTimelinesController::sortedThumbsArray(toVector(*m_multi));
}

std::optional<PicSet> MyTimeline::allSelectedThumbs() const {
    if (!m_main) {
        return std::nullopt;
    }
    PicSet all = *m_multi;
    all.insert(m_main);
    return all;
}

std::vector<MySinglePic*> MyTimeline::sortedAllSelectedThumbsArray() const {
    if (!m_multi->empty()) {
        return sortedSelectedThumbsArray();
    }
    return m_main ? std::vector<MySinglePic*>{m_main} : std::vector<MySinglePic*>{};
}

std::vector<MySinglePic*> MyTimeline::sortedAllThumbsAffectedByDateChange() const {
    if (!m_main) {
        return {};
    }
    MediaFolder* folder = mediaItem::spSingleRealFolder(*m_main);
    if (folder && folder->sfEditMode() == EditMode::Folder) {
        std::vector<MySinglePic*> all;
        for (MySinglePic* pic : m_controller.source_full()) {
            if (mediaItem::spSingleRealFolder(*pic) == folder) {
                all.push_back(pic);
            }
        }
        return all;
    }
    return sortedAllSelectedThumbsArray();
}

PicSet MyTimeline::visibleThumbsFromFolder(const MediaFolder* folder) const {
    PicSet visible;
    if (!folder) {
        return visible;
    }
    for (MySinglePic* pic : m_source) {
        if (const_cast<MediaFolder*>(folder)->holdsPic(pic)) {
            visible.insert(pic);
        }
    }
    return visible;
}

std::vector<MySinglePic*> MyTimeline::sortedVisibleThumbsFromFolder(const MediaFolder* folder) const {
    std::vector<MySinglePic*> visible;
    if (!folder) {
        return visible;
    }
    for (MySinglePic* pic : m_source) {
        if (const_cast<MediaFolder*>(folder)->holdsPic(pic)) {
            visible.push_back(pic);
        }
    }
    return visible;
}

std::vector<MySinglePic*> MyTimeline::sortedVisibleThumbsFromSelectedFolder() const {
    return sortedVisibleThumbsFromFolder(m_controller.hub().selectedFolder());
}

bool MyTimeline::isMultiSelectionConsistent() const {
    return m_multi->empty() || (m_multi->size() >= 2 && m_main && m_multi->contains(m_main));
}

bool MyTimeline::belongsToSelectedFolder(const MySinglePic* pic) const {
    MediaFolder* selected = m_controller.hub().selectedFolder();
    return selected && selected->holdsPic(pic);
}

// --- Setters ---------------------------------------------------------------------------------------------------------

void MyTimeline::setPicSelectionSilentExtreme(MySinglePic* pic) {
    m_mainOldIndex = picSelectionCurrentIndex();
    m_main = pic;
    if (selectionsMode::isMirrored(m_controller.selectionsMode()) && &m_controller.timeline_previewOrigin() == this) {
        if (MyTimeline* other = m_controller.theOtherTimeline(*this); other && other != this) {
            other->m_mainOldIndex = other->picSelectionCurrentIndex();
            other->m_main = pic;
            if (pic) {
                other->clearOldSelectionTarget();
            }
        }
    }
    if (pic) {
        m_controller.enforceSelectionExclusivityFor(*this);
        clearOldSelectionTarget();
    }
}

void MyTimeline::setPicSelectionSilent(MySinglePic* pic) {
    setPicSelectionSilentExtreme(pic);
    m_controller.updateUIAfterSelectionChange();
}

void MyTimeline::setPicSelection(MySinglePic* pic) {
    setPicSelectionSilent(pic);
    m_controller.postSelectionChanged();
}

void MyTimeline::setCurrentSelectionTarget(MySinglePic* pic) {
    if (pic && mediaItem::isMovedToTrash(*pic)) {
        return;
    }
    m_targetOldIndex = picSelectionTargetCurrentIndex();
    m_target = pic ? mediaItem::weak_from_this(*pic) : std::weak_ptr<MySinglePic>();
    if (pic) {
        m_controller.enforceSelectionExclusivityFor(*this);
    }
    if (selectionsMode::isMirrored(m_controller.selectionsMode()) && &m_controller.timeline_previewOrigin() == this) {
        if (MyTimeline* other = m_controller.theOtherTimeline(*this); other && other != this) {
            other->setCurrentSelectionTarget(pic);
        }
    }
}

void MyTimeline::clearOldSelectionTarget() {
    MySinglePic* target = currentSelectionTarget();
    if (!target) {
        m_target.reset();
        return;
    }
    setCurrentSelectionTarget(nullptr);
    refreshPic(target);
}

// --- Raw multi-selection changes ---------------------------------------------------------------------------------------

void MyTimeline::multiSelectionAddRaw(MySinglePic* pic) {
    if (pic) {
        m_multi->insert(pic);
    }
}

void MyTimeline::multiSelectionReplaceAll(const PicSet& pics) {
    *m_multi = pics;
    notifyJustRelatedGrid({});
}

void MyTimeline::setSelectedThumbs(const std::vector<MySinglePic*>& pics) {
    m_multi->clear();
    for (MySinglePic* pic : pics) {
        if (pic && !mediaItem::isMovedToTrash(*pic)) {
            m_multi->insert(pic);
        }
    }
}

PicSet MyTimeline::multiSelectionReplaceAllVerified(const PicSet& pics, bool allowSingleMulti, bool returnChanges) {
    PicSet changes;
    for (MySinglePic* pic : *m_multi) {
        if (!pics.contains(pic)) {
            changes.insert(pic);
        }
    }
    for (MySinglePic* pic : pics) {
        if (!m_multi->contains(pic)) {
            changes.insert(pic);
        }
    }
    clearPreFilterValues();
    if (!allowSingleMulti && pics.size() < 2) {
        m_multi->clear();
    } else {
        *m_multi = pics;
    }
    if (returnChanges) {
        return changes;
    }
    if (!changes.empty()) {
        notifyJustRelatedGrid(toVector(changes));
    }
    return {};
}

// --- Composite operations ---------------------------------------------------------------------------------------------

void MyTimeline::refreshPic(MySinglePic* pic) const {
    if (m_view && pic) {
        m_view->refreshPic(pic);
    }
    if (m_gridView && pic) {
        m_gridView->refreshPic(pic);
    }
}

void MyTimeline::redrawAll() const {
    if (m_view) {
        m_view->redrawAll();
    }
    if (m_gridView) {
        m_gridView->redrawAll();
    }
}

bool MyTimeline::scrollIfNecessaryThenRedraw() const {
    bool scrolled = m_view && m_view->scrollIfNecessary();
    if (m_gridView && m_gridView->scrollIfNecessary()) {
        scrolled = true;
    }
    redrawAll();
    return scrolled;
}

void MyTimeline::notifyJustRelatedGrid(const std::vector<MySinglePic*>& pics) const {
    if (m_notifiesGrid && m_view) {
        m_view->notifyJustRelatedGrid(pics);
    }
    if (m_notifiesGrid && m_gridView) {
        m_gridView->notifyJustRelatedGrid(pics);
    }
}

void MyTimeline::selectThumb(MySinglePic* pic) {
    m_controller.multiSelectionRemoveAll(*this, false);
    setPicSelectionSilent(pic);
    scrollIfNecessaryThenRedraw();
}

void MyTimeline::selectThumbOrTarget(MySinglePic* pic) {
    m_controller.multiSelectionRemoveAll(*this, false);
    if (pic && !belongsToSelectedFolder(pic)) {
        setPicSelectionSilent(nullptr);
        setCurrentSelectionTarget(pic);
    } else {
        setPicSelectionSilent(pic);
    }
    scrollIfNecessaryThenRedraw();
}

void MyTimeline::selectThumbPossiblyKeepingMultiSelection(MySinglePic* pic, bool redrawing) {
    if (!m_multi->empty() && !m_multi->contains(pic)) {
        m_controller.multiSelectionRemoveAll(*this, redrawing);
    }
    m_controller.changeMainSelectionTo(pic, true, *this);
    if (!redrawing) {
        m_controller.setNeedsDisplayOnTimelines();
    }
}

void MyTimeline::selectThumbRemovingMultiSelection_redrawing(MySinglePic* pic) {
    m_controller.multiSelectionRemoveAll(*this, true);
    m_controller.changeMainSelectionTo(pic, true, *this);
}

void MyTimeline::selectThumbWithAddingToMultiSelection(MySinglePic* pic, bool redrawing) {
    m_controller.selectThumbWithAddingToMultiSelection(pic, *this, redrawing);
}

void MyTimeline::simpleSelectThumbWithIndex(int64_t index, bool redrawing) {
    if (index < 0 || index >= static_cast<int64_t>(m_source.size())) {
        return;
    }
    m_controller.simpleSelectThumb(m_source[static_cast<size_t>(index)], *this, redrawing, true);
}

void MyTimeline::changeSelectionToJustTarget_redrawing(MySinglePic* pic) {
    if (pic) {
        MySinglePic* old = currentSelectionTarget();
        setCurrentSelectionTarget(pic);
        refreshPic(old);
    }
    // The main item goes, and with it a multi-selection (which holds it).
    m_controller.multiSelectionRemoveAll(*this, true);
    m_controller.changeMainSelectionTo(nullptr, false, *this);
    refreshPic(currentSelectionTarget());
}

void MyTimeline::deselectAll() {
    if (currentSelectionTarget()) {
        return;
    }
    m_controller.multiSelectionRemoveAll(*this, false);
    setPicSelectionSilent(nullptr);
    redrawAll();
    m_controller.postSelectionChanged();
}

void MyTimeline::deselectAll_redrawing() { m_controller.deselectAll_redrawing(*this); }

void MyTimeline::clearSelection() {
    if (m_controller.hub().isAppBlocked()) {
        return;
    }
    clearSelectionForced();
}

void MyTimeline::clearSelectionForced() {
    m_mouseDownOnPicIndex = -1;
    m_controller.multiSelectionRemoveAll(*this, true);
    m_controller.changeMainSelectionTo(nullptr, false, *this);
    clearOldSelectionTarget();
}

void MyTimeline::removeCurrentFromMultiSelectionAndSelect(MySinglePic* pic) {
    MySinglePic* old = m_main;
    setPicSelectionSilent(pic);
    m_controller.multiSelectionRemove(old, *this, false);
    // The rule of the multi-selection: what is left must hold the new main item.
    if (!m_multi->empty() && (!pic || !m_multi->contains(pic))) {
        m_controller.multiSelectionRemoveAll(*this, false);
    }
    if (!pic) {
        redrawAll();
        m_controller.postSelectionChanged();
    } else {
        scrollIfNecessaryThenRedraw();
    }
    m_controller.hub().updateSinglePicSelectionUI();
}

void MyTimeline::invertSelection() {
    PicSet old = *m_multi;
    MySinglePic* main = m_main;
    if (old.empty() && main) {
        old.insert(main);
    }
    std::vector<MySinglePic*> inverted;
    for (MySinglePic* pic : sortedVisibleThumbsFromSelectedFolder()) {
        if (!old.contains(pic)) {
            inverted.push_back(pic);
        }
    }
    if (inverted.size() < 2) {
        m_controller.multiSelectionRemoveAll(*this, false);
    } else {
        setSelectedThumbs(inverted);
    }
    if (inverted.empty()) {
        clearSelection();
        return;
    }
    // The main item is only a starting point for the search: it does not join the new selection.
    std::vector<MySinglePic*> candidates = inverted;
    if (main) {
        candidates.push_back(main);
    }
    selectNextThumbFromSortedTargetArray(MyTimelinesController::sortedThumbsArray(candidates));
    if (main && m_main == main && !m_multi->empty()) {
        // No other candidate took over: the old main item keeps the selection, which the new set must hold.
        m_controller.simpleSelectThumb(MyTimelinesController::sortedThumbsArray(inverted).front(), *this, false, true);
    } else if (!main && !m_multi->empty() && !m_multi->contains(m_main)) {
        m_controller.simpleSelectThumb(MyTimelinesController::sortedThumbsArray(inverted).front(), *this, false, true);
    }
}

void MyTimeline::selectNextIsKeeper(bool keeper) {
    std::vector<MySinglePic*> candidates;
    for (MySinglePic* pic : sortedVisibleThumbsFromSelectedFolder()) {
        if (mediaItem::isKeeper(*pic) == keeper || pic == m_main) {
            candidates.push_back(pic);
        }
    }
    if (m_main && std::find(candidates.begin(), candidates.end(), m_main) == candidates.end()) {
        candidates.push_back(m_main);
    }
    if (!candidates.empty()) {
        selectNextThumbFromSortedTargetArray(MyTimelinesController::sortedThumbsArray(candidates));
    }
}

void MyTimeline::selectNextThumbBeforeRemovingFromMultiSelection() {
    selectNextThumbFromSortedTargetArray(sortedSelectedThumbsArray());
}

bool MyTimeline::isOnScreen(int64_t index) const {
    return m_view && m_view->visibleWidthOfThumb(index) > m_view->thumbSize() / 2.0;
}

bool MyTimeline::isCutOff(int64_t index) const {
    if (!m_view) {
        return false;
    }
    const double width = m_view->visibleWidthOfThumb(index);
    return width > 5.0 && width <= m_view->thumbSize() / 2.0;
}

void MyTimeline::selectNextThumbFromSortedTargetArray(const std::vector<MySinglePic*>& candidates) {
    if (candidates.empty()) {
        return;
    }
    const PicSet inCandidates(candidates.begin(), candidates.end());
    const auto select = [this](MySinglePic* pic) { m_controller.simpleSelectThumb(pic, *this, false, true); };
    const int64_t c = picSelectionCurrentIndex();
    const int64_t n = static_cast<int64_t>(m_source.size());
    const auto itemAt = [this](int64_t i) { return m_source[static_cast<size_t>(i)]; };
    int64_t forward = c + 1;
    int64_t backward = c - 1;
    bool forwardRuns = forward < n;
    bool backwardRuns = c > 0 && backward < n;
    int64_t best = -1;
    bool cutOffAhead = false;
    while (forwardRuns || backwardRuns) {
        if (forwardRuns) {
            if (isOnScreen(forward)) {
                if (inCandidates.contains(itemAt(forward))) {
                    select(itemAt(forward));
                    return;
                }
            } else {
                forwardRuns = false;
                cutOffAhead = cutOffAhead || isCutOff(forward);
            }
            if (forward >= n - 1) {
                forwardRuns = false;
            }
        }
        if (backwardRuns) {
            if (isOnScreen(backward)) {
                if (inCandidates.contains(itemAt(backward))) {
                    select(itemAt(backward));
                    return;
                }
            } else {
                backwardRuns = false;
                if (isCutOff(backward) && !cutOffAhead) {
                    best = backward;
                }
            }
            if (backward <= 0) {
                backwardRuns = false;
            }
        }
        ++forward;
        --backward;
    }
    if (best >= 0 && inCandidates.contains(itemAt(best))) {
        select(itemAt(best));
        return;
    }
    int64_t p = -1;
    if (c >= 0) {
        p = static_cast<int64_t>(candidates.size());
        for (size_t i = 0; i < candidates.size(); ++i) {
            if (mediaItem::indexInSource_filtered(*candidates[i]) == c && candidates[i] == m_main) {
                p = static_cast<int64_t>(i);
                break;
            }
        }
    }
    if (p + 1 < static_cast<int64_t>(candidates.size())) {
        select(candidates[static_cast<size_t>(p + 1)]);
    } else if (p - 1 >= 0 && candidates[static_cast<size_t>(p - 1)] != m_main) {
        // The main item is the last candidate: the one before it. With the main item as the only candidate there
        // is nothing to move to, and the selection stays as it is.
        select(candidates[static_cast<size_t>(p - 1)]);
    }
}

void MyTimeline::multiSelectAllFrom(const PicSet* allowed, MySinglePic* source, MySinglePic* target,
                                    bool redrawingDirtyOne) {
    if (!source || !target || source == target) {
        return;
    }
    const std::vector<MySinglePic*> shown = sortedVisibleThumbsFromFolder(mediaItem::spSingleFolder(*source));
    const int64_t lo = std::min(mediaItem::indexInFolder_filtered(*source), mediaItem::indexInFolder_filtered(*target));
    const int64_t hi = std::max(mediaItem::indexInFolder_filtered(*source), mediaItem::indexInFolder_filtered(*target));
    std::vector<MySinglePic*> changed;
    for (int64_t i = std::max<int64_t>(lo, 0); i <= hi && i < static_cast<int64_t>(shown.size()); ++i) {
        MySinglePic* pic = shown[static_cast<size_t>(i)];
        if (!m_multi->contains(pic) && (!allowed || allowed->contains(pic))) {
            m_multi->insert(pic);
            changed.push_back(pic);
        }
    }
    // The main item joins too: a range never stands without it.
    if (!m_multi->empty() && !m_multi->contains(target)) {
        m_multi->insert(target);
        changed.push_back(target);
    }
    if (m_multi->size() == 1) {
        m_multi->clear();
    }
    m_controller.simpleSelectThumb(target, *this, false, true);
    if (!m_multi->empty() && m_main && !m_multi->contains(m_main)) {
        m_multi->insert(m_main);
    }
    if (redrawingDirtyOne) {
        changed.push_back(source);
        changed.push_back(target);
    }
    m_controller.redraw(changed, *this);
}

// --- Hidden selection and hand-over -------------------------------------------------------------------------------------

void MyTimeline::hideSelection() {
    if (selectionsMode::isMirrored(m_controller.selectionsMode())) {
        return;
    }
    const std::optional<PicSet> all = allSelectedThumbs();
    m_hiddenMain = m_main;
    m_hiddenTarget = m_target;
    MySinglePic* target = currentSelectionTarget();
    setCurrentSelectionTarget(nullptr);
    m_hiddenMulti = *m_multi;
    setPicSelectionSilentExtreme(nullptr);
    m_multi->clear();
    if (all) {
        for (MySinglePic* pic : *all) {
            refreshPic(pic);
        }
    }
    refreshPic(target);
}

void MyTimeline::clearHiddenSelection() {
    if (!m_hiddenMulti.empty()) {
        *m_multi = m_hiddenMulti;
    }
    if (m_hiddenMain) {
        setPicSelectionSilentExtreme(m_hiddenMain);
    }
    if (MySinglePic* target = m_hiddenTarget.lock().get(); target && !m_main) {
        setCurrentSelectionTarget(target);
        refreshPic(target);
    }
    m_hiddenMain = nullptr;
    m_hiddenTarget.reset();
    m_hiddenMulti.clear();
}

void MyTimeline::getSelectionFromOrigin(MyTimeline& origin) {
    if (&origin == this) {
        return;
    }
    if (origin.m_multi != m_multi) {
        *m_multi = *origin.m_multi;
        origin.m_multi->clear();
    }
    if (MySinglePic* main = origin.m_main) {
        setPicSelectionSilentExtreme(main);
        origin.setPicSelectionSilentExtreme(nullptr);
    }
    if (!isMultiSelectionConsistent()) {
        m_multi->clear();
    }
    forgetHiddenSelection();
}

MySinglePic* MyTimeline::picToKeepFocusedAfterDraggingThumbs() const {
    return m_source.empty() || !m_main ? nullptr : nextNotSelectedVisibleAfter(m_main);
}

MySinglePic* MyTimeline::nextNotSelectedVisibleAfter(MySinglePic* pic) const {
    PicSet moving;
    if (m_controller.hub().selectedFolderMode() == EditMode::Folder) {
        const std::vector<MySinglePic*> folder = sortedVisibleThumbsFromSelectedFolder();
        moving.insert(folder.begin(), folder.end());
    } else if (const std::optional<PicSet> all = allSelectedThumbs()) {
        moving = *all;
    }
    const int64_t index = pic ? mediaItem::indexInSource_filtered(*pic) : -1;
    const auto count = static_cast<int64_t>(m_source.size());
    if (index < 0 || index >= count || m_source[static_cast<size_t>(index)] != pic) {
        return nullptr;
    }
    for (int64_t i = index + 1; i < count; ++i) {
        if (!moving.contains(m_source[static_cast<size_t>(i)])) {
            return m_source[static_cast<size_t>(i)];
        }
    }
    for (int64_t i = index - 1; i >= 0; --i) {
        if (!moving.contains(m_source[static_cast<size_t>(i)])) {
            return m_source[static_cast<size_t>(i)];
        }
    }
    return nullptr;
}

void MyTimeline::forgetHiddenSelection() {
    m_hiddenMain = nullptr;
    m_hiddenMulti.clear();
}

void MyTimeline::rememberMultiSelection() {
    const std::vector<MySinglePic*> sorted = sortedAllSelectedThumbsArray();
    if (sorted.size() < 2) {
        return;
    }
    m_preTrashMulti.clear();
    m_preTrashMainInMultiIdx = -1;
    for (MySinglePic* pic : sorted) {
        if (pic == m_main) {
            m_preTrashMainInMultiIdx = static_cast<int64_t>(m_preTrashMulti.size());
        }
        m_preTrashMulti.push_back(mediaItem::weak_from_this(*pic));
    }
}

void MyTimeline::revalidateMultiSelection() {
    std::vector<std::weak_ptr<MySinglePic>> remembered;
    remembered.swap(m_preTrashMulti);
    const int64_t from = std::clamp<int64_t>(m_preTrashMainInMultiIdx, 0, static_cast<int64_t>(remembered.size()));
    m_preTrashMainInMultiIdx = -1;
    // A main item that went to the Trash itself no longer counts as selected.
    if (remembered.empty() || (m_main && !mediaItem::isMovedToTrash(*m_main))) {
        return;
    }
    const auto survivor = [&remembered](int64_t i) -> MySinglePic* {
        const std::shared_ptr<MySinglePic> pic = remembered[static_cast<size_t>(i)].lock();
        return pic && !mediaItem::isMovedToTrash(*pic) ? pic.get() : nullptr;
    };
    MySinglePic* found = nullptr;
    for (int64_t i = from; i < static_cast<int64_t>(remembered.size()) && !found; ++i) {
        found = survivor(i);
    }
    for (int64_t i = from - 1; i >= 0 && !found; --i) {
        found = survivor(i);
    }
    setPicSelectionSilent(found);
}

// --- Pre-filter memory and removal ------------------------------------------------------------------------------------

void MyTimeline::clearPreFilterValues() {
    m_preFilterSelection = nullptr;
    m_preFilterJustFocus = nullptr;
    m_preFilterMulti.clear();
}

void MyTimeline::forgetPics(const PicSet& pics) {
    const auto gone = [&pics](MySinglePic* pic) { return pic && pics.contains(pic); };
    std::erase_if(*m_multi, gone);
    std::erase_if(m_hiddenMulti, gone);
    std::erase_if(m_preFilterMulti, gone);
    if (m_shelf) {
        std::erase_if(*m_shelf, gone);
    }
    std::erase_if(m_source, gone);
    if (gone(m_main)) {
        m_main = nullptr;
        m_mainOldIndex = -1;
    }
    if (gone(currentSelectionTarget())) {
        m_target.reset();
    }
    if (gone(m_hiddenMain)) {
        m_hiddenMain = nullptr;
    }
    if (gone(m_hiddenTarget.lock().get())) {
        m_hiddenTarget.reset();
    }
    if (gone(m_preFilterSelection)) {
        m_preFilterSelection = nullptr;
    }
    if (gone(m_preFilterJustFocus)) {
        m_preFilterJustFocus = nullptr;
    }
    if (gone(m_picToKeepFocused)) {
        m_picToKeepFocused = nullptr;
        m_focusX = -1.0;
    }
    if (m_fspStartSet) {
        std::erase_if(*m_fspStartSet, gone);
    }
    std::erase_if(m_sourceFsp, gone);
    std::erase_if(m_sourceFspRandom, gone);
    if (gone(m_fspRandomPeekStart)) {
        m_fspRandomPeekStart = nullptr;
    }
    if (gone(m_preFilterSelectionFsp)) {
        m_preFilterSelectionFsp = nullptr;
    }
    if (m_mouseDownOnPicIndex >= static_cast<int64_t>(m_source.size())) {
        m_mouseDownOnPicIndex = -1;
    }
    if (!isMultiSelectionConsistent()) {
        m_multi->clear();
    }
}

void MyTimeline::resetSelection() {
    m_main = nullptr;
    m_target.reset();
    m_multi = std::make_shared<PicSet>();
    m_hiddenMain = nullptr;
    m_hiddenTarget.reset();
    m_hiddenMulti.clear();
}
