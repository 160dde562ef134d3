#include "timeline/view/StripKeyNavigation.h"

#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "timeline/controller/TimelinesHub.h"

#include "media/MediaFolder.h"
#include "media/item/ItemQueries.h"

bool StripKeyNavigation::inSelectedFolder(const MySinglePic* pic) const {
    MediaFolder* selected = m_timeline.controller().hub().selectedFolder();
    return pic && selected && selected->holdsPic(pic);
}

MySinglePic* StripKeyNavigation::itemAt(int64_t index) const {
    const auto& items = m_timeline.source_filtered();
    return index >= 0 && index < static_cast<int64_t>(items.size()) ? items[static_cast<size_t>(index)] : nullptr;
}

int64_t StripKeyNavigation::count() const { return static_cast<int64_t>(m_timeline.source_filtered().size()); }

StripKeyNavigation::Result StripKeyNavigation::keyDown(Key key, InputModifiers mods, bool isRepeat) {
    Result result;
    if (m_timeline.controller().hub().isAppBlocked()) {
        return result;
    }
    const bool arrow = key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down;
    // Control with Option never navigates (it arms the keyboard move).
    if (arrow && mods.control && mods.option) {
        return result;
    }
    if (count() == 0) {
        result.passOn = !arrow;
        return result;
    }
    switch (key) {
    case Key::Home:
        result.animatedScroll = 1;
        return result;
    case Key::End:
        result.animatedScroll = 2;
        return result;
    case Key::PageUp:
        if (mods.command) {
            result.chapter = -1;
        } else {
            result.animatedScroll = 3;
        }
        return result;
    case Key::PageDown:
        if (mods.command) {
            result.chapter = 1;
        } else {
            result.animatedScroll = 4;
        }
        return result;
    case Key::Return: {
        MySinglePic* main = m_timeline.picSelection();
        MySinglePic* target = m_timeline.currentSelectionTarget();
        if (!main && !target) {
            return result;
        }
        if (!target && inSelectedFolder(main)) {
            result.request = Request::ChangeDates;
            result.pic = main;
        } else if (mods.shift) {
        } else if (mods.command) {
            result.request = Request::AddFolderToFolderSelection;
            result.pic = target ? target : main;
        } else {
            result.request = Request::SelectFolderOfItem;
            result.pic = target ? target : main;
        }
        return result;
    }
    case Key::Other:
        result.passOn = true;
        return result;
    case Key::Up:
    case Key::Down:
        // Up and Down move nothing on a strip; an auto-repeat still asks for cheap redraws.
        if (mods.option && (mods.shift || mods.command) && isRepeat) {
            result.fastRedraw = 1;
        }
        return result;
    case Key::Left:
    case Key::Right:
        break;
    }

    const bool right = key == Key::Right;
    if (mods.option) {
        if (!mods.command) {
            runBoundaryJump(right, mods, isRepeat, result);
        }
        return result;
    }
    if (mods.shift || mods.command) {
        const int64_t i = m_timeline.picSelectionCurrentIndex();
        MySinglePic* main = m_timeline.picSelection();
        const bool room = right ? i < count() - 1 : i >= 1;
        if (m_timeline.controller().hub().selectedFolderMode() == EditMode::SingleItem && main &&
            inSelectedFolder(main) && room) {
            extensionStep(right, mods, isRepeat, result);
            return result;
        }
    }
    plainStep(right, isRepeat, result);
    return result;
}

void StripKeyNavigation::plainStep(bool right, bool isRepeat, Result& result) {
    int64_t i = m_timeline.picSelectionCurrentIndex();
    if (i < 0) {
        MySinglePic* target = m_timeline.currentSelectionTarget();
        i = target ? mediaItem::indexInSource_filtered(*target) : -1;
        if (i < 0) {
            selectFirstOrLastBy(right);
            return;
        }
    }
    const int64_t next = right ? i + 1 : i - 1;
    if (next < 0 || next >= count()) {
        // At an end the strip scrolls to its very start or end, so that the key still shows an effect.
        result.fastRedraw = 0;
        result.animatedScroll = right ? 2 : 1;
        result.ignoringExtraScrollArea = true;
        return;
    }
    if (isRepeat) {
        result.fastRedraw = 1;
    }
    MySinglePic* pic = itemAt(next);
    if (inSelectedFolder(pic)) {
        m_timeline.selectThumbPossiblyKeepingMultiSelection(pic, true);
    } else {
        if (!m_timeline.multiSelectionNEW().empty()) {
            m_timeline.deselectAll_redrawing();
        }
        m_timeline.changeSelectionToJustTarget_redrawing(pic);
        m_timeline.scrollIfNecessaryThenRedraw();
    }
}

void StripKeyNavigation::extensionStep(bool right, InputModifiers mods, bool isRepeat, Result& result) {
    MyTimelinesController& controller = m_timeline.controller();
    const int64_t i = m_timeline.picSelectionCurrentIndex();
    MySinglePic* found = nullptr;
    for (int64_t j = right ? i + 1 : i - 1; j >= 0 && j < count(); j += right ? 1 : -1) {
        if (inSelectedFolder(itemAt(j))) {
            found = itemAt(j);
            break;
        }
    }
    if (!found) {
        result.fastRedraw = 0;
        return;
    }
    const PicSet& multi = m_timeline.multiSelectionNEW();
    if (mods.control && mods.command && !mods.shift) {
        if (!multi.empty()) {
            controller.selectThumbRemovingOldMainWithAddingToMultiSelection(found, m_timeline);
        } else {
            m_timeline.selectThumb(found);
        }
    } else {
        const int64_t o = nextSelectableIdxInDirection(!right, i);
        MySinglePic* otherSide = o == i ? nullptr : itemAt(o);
        if (multi.contains(found) && !(otherSide && multi.contains(otherSide)) && m_timeline.picSelection()) {
            // The step goes back into the selection: the old main item leaves it.
            if (!multi.empty()) {
                controller.selectThumbRemovingOldMainWithAddingToMultiSelection(found, m_timeline);
            } else {
                m_timeline.selectThumb(found);
            }
        } else {
            m_timeline.selectThumbWithAddingToMultiSelection(found, true);
        }
    }
    if (isRepeat) {
        result.fastRedraw = 1;
    }
}

int64_t StripKeyNavigation::nextSelectableIdxInDirection(bool right, int64_t from) const {
    for (int64_t j = right ? from + 1 : from - 1; j >= 0 && j < count(); j += right ? 1 : -1) {
        if (inSelectedFolder(itemAt(j))) {
            return j;
        }
    }
    return from;
}

void StripKeyNavigation::runBoundaryJump(bool right, InputModifiers mods, bool isRepeat, Result& result) {
    const int64_t n = count();
    const int64_t i = m_timeline.picSelectionCurrentIndex();
    MySinglePic* target = m_timeline.currentSelectionTarget();
    int64_t s = target ? mediaItem::indexInSource_filtered(*target) : i;
    const bool folderSelected = m_timeline.controller().hub().selectedFolder() != nullptr;
    if (!right && !target && i == -1 && folderSelected) {
        s = n;
    }
    const auto atEnd = [&] {
        result.fastRedraw = 0;
        if (right ? i == n - 1 : i == 0) {
            result.animatedScroll = right ? 2 : 1;
            result.ignoringExtraScrollArea = true;
        }
    };
    if (right ? s >= n - 1 : s < 1) {
        atEnd();
        return;
    }
    const auto member = [this](int64_t j) { return inSelectedFolder(itemAt(j)); };
    for (int64_t j = right ? s + 1 : s - 1; j >= 0 && j < n; j += right ? 1 : -1) {
        if (!member(j)) {
            continue;
        }
        if (!m_timeline.multiSelectionNEW().empty() && !mods.shift) {
            if (!multiSelectionBoundaryJump(right, isRepeat, result)) {
                atEnd();
            }
            return;
        }
        const bool boundary = right ? (j > 0 && !member(j - 1)) || j == n - 1 || !member(j + 1)
                                    : j == 0 || !member(j - 1) || (j + 1 < n && !member(j + 1));
        if (boundary) {
            if (isRepeat) {
                result.fastRedraw = 1;
            }
            changeToMainOrTarget(itemAt(j));
            return;
        }
    }
    atEnd();
}

bool StripKeyNavigation::multiSelectionBoundaryJump(bool right, bool isRepeat, Result& result) {
    const int64_t n = count();
    const int64_t i = m_timeline.picSelectionCurrentIndex();
    const PicSet& multi = m_timeline.multiSelectionNEW();
    const auto member = [&](int64_t j) { return multi.contains(itemAt(j)); };
    int64_t start = i;
    if (!right && i == -1 && m_timeline.controller().hub().selectedFolder()) {
        start = n;
    }
    if (right ? start >= n - 1 : start < 1) {
        return false;
    }
    for (int64_t j = right ? start + 1 : start - 1; j >= 0 && j < n; j += right ? 1 : -1) {
        if (!member(j)) {
            continue;
        }
        const bool boundary = right ? (j > 0 && !member(j - 1)) || j == n - 1 || !member(j + 1)
                                    : j == 0 || !member(j - 1) || (j + 1 < n && !member(j + 1));
        if (boundary) {
            if (isRepeat) {
                result.fastRedraw = 1;
            }
            m_timeline.controller().simpleSelectThumb(itemAt(j), m_timeline, true, false);
            m_timeline.scrollIfNecessaryThenRedraw();
            return true;
        }
    }
    return false;
}

void StripKeyNavigation::changeToMainOrTarget(MySinglePic* pic) {
    if (!pic) {
        return;
    }
    if (inSelectedFolder(pic)) {
        m_timeline.controller().changeMainSelectionTo(pic, true, m_timeline);
    } else {
        m_timeline.changeSelectionToJustTarget_redrawing(pic);
        m_timeline.scrollIfNecessaryThenRedraw();
    }
}

void StripKeyNavigation::selectFirstOrLastBy(bool right) {
    MySinglePic* pic = nullptr;
    if (MySinglePic* remembered = m_timeline.preFilter_selection()) {
        pic = right ? m_timeline.nextVisibleAfter(remembered, false)
                    : m_timeline.previousVisibleBefore(remembered, false, nullptr);
    }
    if (!pic) {
        const std::vector<MySinglePic*> own = m_timeline.sortedVisibleThumbsFromSelectedFolder();
        const std::vector<MySinglePic*>& list = own.empty() ? m_timeline.source_filtered() : own;
        if (!list.empty()) {
            pic = right ? list.front() : list.back();
        }
    }
    changeToMainOrTarget(pic);
}
