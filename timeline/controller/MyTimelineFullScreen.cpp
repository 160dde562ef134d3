#include "timeline/controller/MyTimeline.h"

#include "timeline/controller/MyTimelinesController.h"
#include "timeline/controller/TimelinesHub.h"

#include "folders/MySingleFolder.h"
#include "media/item/ItemQueries.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <algorithm>

namespace {

int64_t placeIn(const std::vector<MySinglePic*>& list, const MySinglePic* pic) {
    const auto found = std::find(list.begin(), list.end(), pic);
    return found == list.end() ? -1 : static_cast<int64_t>(found - list.begin());
}

}   // namespace

const std::vector<MySinglePic*>& MyTimeline::source_currentFsp() const {
    return m_randomMode != 0 ? m_sourceFspRandom : m_sourceFsp;
}

const std::vector<MySinglePic*>& MyTimeline::source_currentVisible() const {
    return m_controller.hub().isFspOrVqsFspInFront() ? source_currentFsp() : m_source;
}

PicSet MyTimeline::source_currentVisibleSet() const {
    const std::vector<MySinglePic*>& current = m_hasFspClearance ? source_currentFsp() : m_source;
    return PicSet(current.begin(), current.end());
}

void MyTimeline::fspStarted(const std::vector<MySinglePic*>* limitedSource) {
    m_hasFspClearance = true;
    std::optional<PicSet> start;
    if (limitedSource && !limitedSource->empty()) {
        start.emplace(limitedSource->begin(), limitedSource->end());
    } else if (!m_multi->empty()) {
        if (m_multi->size() == m_controller.source_full().size()) {
            start.reset();
        } else if (!m_multi->contains(m_main)) {
            m_controller.multiSelectionRemoveAll(*this, false);
            return;
        } else {
            start = *m_multi;
        }
    }
    m_fspStartSet = std::move(start);
    updateFSPSource();
}

void MyTimeline::updateFSPSource() {
    if (!m_hasFspClearance) {
        return;
    }
    m_sourceFsp.clear();
    for (MySinglePic* pic : m_source) {
        if (!m_fspStartSet || m_fspStartSet->empty() || m_fspStartSet->contains(pic)) {
            m_sourceFsp.push_back(pic);
        }
    }
    updateFspRandomSource();
}

void MyTimeline::updateFspRandomSource() {
    if (m_randomMode == 0) {
        return;
    }
    m_sourceFspRandom.clear();
    const std::optional<std::vector<MySinglePic*>>& order =
        m_randomMode == 2 ? m_fspListOrder : m_controller.source_full_random();
    if (!order) {
        return;
    }
    const PicSet shown(m_sourceFsp.begin(), m_sourceFsp.end());
    for (MySinglePic* pic : *order) {
        if (shown.contains(pic)) {
            m_sourceFspRandom.push_back(pic);
        }
    }
}

void MyTimeline::enableRandomPlay(bool resortingSource) {
    if (!m_controller.source_full_random()) {
        m_controller.randomFullReshuffle();
    }
    m_randomMode = 1;
    if (resortingSource) {
        m_controller.resortRandomSourceToFocus(m_main);
    }
    updateFspRandomSource();
}

void MyTimeline::addFolderToRandomSource(const MySingleFolder& folder) {
    const std::optional<std::vector<MySinglePic*>>& order = m_controller.source_full_random();
    if (!order) {
        return;
    }
    MySinglePic* first = order->empty() ? nullptr : order->front();
    m_controller.addToRandomSource(folder.sfPicDetails_fullArray());
    if (m_randomMode != 0) {
        if (first && m_controller.source_full_random()->front() != first) {
            m_controller.resortRandomSourceToFocus(first);
        }
        updateFspRandomSource();
    }
}

void MyTimeline::setIsRandomModeEnabled(int mode) {
    if (mode == 0) {
        disableRandomPlay();
        return;
    }
    if (mode == 1) {
        enableRandomPlay(false);
        return;
    }
    m_randomMode = mode;
    updateFspRandomSource();
}

void MyTimeline::setFspListOrder(std::optional<std::vector<MySinglePic*>> order) {
    m_fspListOrder = std::move(order);
    if (m_randomMode == 2) {
        updateFspRandomSource();
    }
}

void MyTimeline::disableRandomPlay() {
    m_randomMode = 0;
    m_sourceFspRandom.clear();
    m_fspRandomPeekStart = nullptr;
}

bool MyTimeline::setFspRandomPeekStart(MySinglePic* pic) {
    if (m_randomMode == 0 || !pic || placeIn(m_sourceFspRandom, pic) < 0) {
        return false;
    }
    m_fspRandomPeekStart = pic;
    return true;
}

std::optional<MyTimeline::FspStep> MyTimeline::fspStepStart(bool alt) {
    MySinglePic* current = m_main;
    const std::vector<MySinglePic*>* list = &source_currentFsp();
    if (alt) {
        list = &m_sourceFsp;
        if (!m_fspRandomPeekStart) {
            m_fspRandomPeekStart = current;
        }
    } else if (m_fspRandomPeekStart) {
        current = m_fspRandomPeekStart;
        m_fspRandomPeekStart = nullptr;
    }
    if (!current) {
        return std::nullopt;
    }
    if (list->empty()) {
        m_preFilterSelectionFsp = current;
        m_controller.changeMainSelectionTo(nullptr, false, *this);
        return std::nullopt;
    }
    m_preFilterSelectionFsp = nullptr;
    return FspStep{current, list};
}

void MyTimeline::selectNextThumbWithAltOption(bool alt, bool loop) {
    const std::optional<FspStep> step = fspStepStart(alt);
    if (!step) {
        return;
    }
    MySinglePic* current = step->current;
    const std::vector<MySinglePic*>* list = step->list;
    const int64_t place = placeIn(*list, current);
    MySinglePic* next = nullptr;
    if (place < 0) {
        next = nextAfter(current, loop, true, nullptr);
    } else if (place + 1 < static_cast<int64_t>(list->size())) {
        next = (*list)[static_cast<size_t>(place + 1)];
    } else if (loop) {
        m_controller.postNotification(notifications::kFspLooped);
        next = list->front();
    } else {
        next = nextAfter(current, false, true, nullptr);
    }
    if (next) {
        m_controller.changeMainSelectionTo(next, true, *this);
    }
}

void MyTimeline::selectPreviousThumbWithAltOption(bool alt) {
    const std::optional<FspStep> step = fspStepStart(alt);
    if (!step) {
        return;
    }
    MySinglePic* current = step->current;
    const std::vector<MySinglePic*>* list = step->list;
    const int64_t place = placeIn(*list, current);
    MySinglePic* previous = nullptr;
    if (place < 0) {
        previous = previousVisibleBefore(current, true, nullptr);
    } else if (place == 0) {
        m_controller.postNotification(notifications::kFspLooped);
        previous = list->back();
    } else {
        previous = (*list)[static_cast<size_t>(place - 1)];
    }
    if (previous) {
        m_controller.changeMainSelectionTo(previous, true, *this);
    }
}

MySinglePic* MyTimeline::nextAfter(MySinglePic* pic, bool loop, bool onlyVisibles,
                                   const std::vector<MySinglePic*>* list) const {
    const PicSet allowed = onlyVisibles ? source_currentVisibleSet() : m_fspStartSet.value_or(PicSet{});
    if (!pic) {
        if (loop) {
            return nullptr;
        }
        const std::vector<MySinglePic*> sorted =
            MyTimelinesController::sortedThumbsArray({allowed.begin(), allowed.end()});
        return sorted.empty() ? nullptr : sorted.front();
    }
    const std::vector<MySinglePic*>& order =
        list ? *list
             : (m_randomMode == 0 || !m_controller.source_full_random() ? m_controller.source_full()
                                                                        : *m_controller.source_full_random());
    const int64_t place = placeIn(order, pic);
    if (place < 0) {
        return nullptr;
    }
    for (size_t i = static_cast<size_t>(place) + 1; i < order.size(); ++i) {
        if (allowed.contains(order[i])) {
            return order[i];
        }
    }
    if (!loop) {
        for (int64_t i = place - 1; i >= 0; --i) {
            if (allowed.contains(order[static_cast<size_t>(i)])) {
                return order[static_cast<size_t>(i)];
            }
        }
        return nullptr;
    }
    for (int64_t i = 0; i < place; ++i) {
        if (allowed.contains(order[static_cast<size_t>(i)])) {
            return order[static_cast<size_t>(i)];
        }
    }
    return nullptr;
}

MySinglePic* MyTimeline::previousVisibleBefore(MySinglePic* pic, bool loop,
                                               const std::vector<MySinglePic*>* list) const {
    if (!pic) {
        return nullptr;
    }
    const std::vector<MySinglePic*>& order =
        list ? *list
             : (m_randomMode != 0 && m_controller.source_full_random() ? *m_controller.source_full_random()
                                                                       : m_controller.source_full());
    const PicSet allowed = source_currentVisibleSet();
    const int64_t place = placeIn(order, pic);
    if (place < 0) {
        return nullptr;
    }
    for (int64_t i = place - 1; i >= 0; --i) {
        if (allowed.contains(order[static_cast<size_t>(i)])) {
            return order[static_cast<size_t>(i)];
        }
    }
    if (!loop) {
        for (size_t i = static_cast<size_t>(place) + 1; i < order.size(); ++i) {
            if (allowed.contains(order[i])) {
                return order[i];
            }
        }
        return nullptr;
    }
    for (int64_t i = static_cast<int64_t>(order.size()) - 1; i > place; --i) {
        if (allowed.contains(order[static_cast<size_t>(i)])) {
            return order[static_cast<size_t>(i)];
        }
    }
    return nullptr;
}

MySinglePic* MyTimeline::nearestVisibleTo(MySinglePic* pic, const PicSet& members) const {
    if (!pic || members.empty()) {
        return nullptr;
    }
    if (members.size() == 1) {
        return *members.begin();
    }
    const std::vector<MySinglePic*>& full = m_controller.source_full();
    if (full.empty()) {
        return nullptr;
    }
    const PicSet visible = source_currentVisibleSet();
    int64_t place = placeIn(full, pic);
    if (place < 0) {
        place = static_cast<int64_t>(full.size()) - 1;
    }
    MySinglePic* right = nullptr;
    for (size_t i = static_cast<size_t>(place) + 1; i < full.size() && !right; ++i) {
        if (visible.contains(full[i])) {
            right = full[i];
        }
    }
    if (right && members.contains(right)) {
        return right;
    }
    MySinglePic* left = nullptr;
    for (int64_t i = place - 1; i >= 0 && !left; --i) {
        if (visible.contains(full[static_cast<size_t>(i)])) {
            left = full[static_cast<size_t>(i)];
        }
    }
    if (left && members.contains(left)) {
        return left;
    }
    if (!left && !right) {
        return nullptr;
    }
    const std::vector<MySinglePic*> ordered =
        MyTimelinesController::sortedThumbsArray({visible.begin(), visible.end()});
    const int64_t count = static_cast<int64_t>(ordered.size());
    const int64_t centre = left ? placeIn(ordered, left) + 1 : placeIn(ordered, right);
    for (int64_t k = 1; centre + k < count || centre - k >= 0; ++k) {
        if (centre + k < count && members.contains(ordered[static_cast<size_t>(centre + k)])) {
            return ordered[static_cast<size_t>(centre + k)];
        }
        if (centre - k >= 0 && centre - k < count && members.contains(ordered[static_cast<size_t>(centre - k)])) {
            return ordered[static_cast<size_t>(centre - k)];
        }
    }
    return nullptr;
}

void MyTimeline::selectNextThumbAfterTrashingInFsp() {
    MySinglePic* current = m_main;
    if (!current) {
        return;
    }
    const size_t visible = source_currentVisible().size();
    if (visible >= 2) {
        selectNextThumbWithAltOption(false, false);
    } else if (visible == 1) {
        m_preFilterSelectionFsp = nextAfter(current, false, false, nullptr);
        m_controller.changeMainSelectionTo(nullptr, false, *this);
    }
    if (m_fspStartSet) {
        m_fspStartSet->erase(current);
    }
    m_controller.multiSelectionRemove(current, *this, false);
    if (m_preFilterSelectionFsp == current) {
        m_preFilterSelectionFsp = nullptr;
    }
    if (m_fspRandomPeekStart == current) {
        m_fspRandomPeekStart = nullptr;
    }
}

bool MyTimeline::selectNextFspMatching(bool keepers) {
    const auto matches = [keepers](const MySinglePic* pic) {
        return keepers ? mediaItem::isKeeper(*pic) : !mediaItem::isRejected(*pic);
    };
    const std::vector<MySinglePic*> selected = sortedSelectedThumbsArray();
    const std::vector<MySinglePic*>& list = selected.size() >= 2 ? selected : m_source;
    if (m_main && matches(m_main)) {
        return true;
    }
    int64_t from = 0;
    if (m_main) {
        from = placeIn(list, m_main);
        if (from < 0) {
            return true;
        }
    }
    if (list.empty()) {
        return false;
    }
    MySinglePic* found = nullptr;
    for (size_t i = static_cast<size_t>(from); i < list.size() && !found; ++i) {
        if (matches(list[i])) {
            found = list[i];
        }
    }
    for (int64_t i = from - 1; i >= 0 && !found; --i) {
        if (matches(list[static_cast<size_t>(i)])) {
            found = list[static_cast<size_t>(i)];
        }
    }
    if (!found) {
        return false;
    }
    selectThumbPossiblyKeepingMultiSelection(found, true);
    return true;
}

void MyTimeline::fspEnded() {
    m_preFilterSelection = m_main;
    m_preFilterMulti.clear();
    if (!m_preFilterSelection) {
        m_preFilterSelection = m_preFilterSelectionFsp;
    }
    if (!m_multi->empty()) {
        const size_t before = m_multi->size();
        if (m_fspStartSet) {
            m_multi->insert(m_fspStartSet->begin(), m_fspStartSet->end());
        }
        if (const std::optional<PicSet>& hidden = m_controller.allFilteredImages(); hidden && !hidden->empty()) {
            std::erase_if(*m_multi, [&hidden](MySinglePic* pic) { return hidden->contains(pic); });
        }
        if (!m_main || !isMultiSelectionConsistent()) {
            m_multi->clear();
        }
        if (m_multi->size() != before && m_fspStartSet) {
            m_preFilterMulti = *m_fspStartSet;
            setPicSelectionSilent(m_main);
        }
    }
    disableRandomPlay();
    m_fspStartSet.reset();
    m_sourceFsp.clear();
    m_preFilterSelectionFsp = nullptr;
    m_hasFspClearance = false;
}
