#include "timeline/view/StripClicks.h"

#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "timeline/controller/TimelinesHub.h"

#include "media/MediaFolder.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "platform/NotificationNames.h"

#include <utility>

bool StripClicks::inSelectedFolder(const MySinglePic* pic) const {
    MediaFolder* selected = m_timeline.controller().hub().selectedFolder();
    return pic && selected && selected->holdsPic(pic);
}

MySinglePic* StripClicks::itemAt(int64_t index) const {
    const auto& items = m_timeline.source_filtered();
    return index >= 0 && index < static_cast<int64_t>(items.size()) ? items[static_cast<size_t>(index)] : nullptr;
}

StripClicks::PressResult StripClicks::press(const Press& press) {
    PressResult result;
    MyTimelinesController& controller = m_timeline.controller();
    TimelinesHub& hub = controller.hub();
    const InputModifiers& mods = press.modifiers;
    const int n = press.clickCount;

    // Per-press reset.
    m_shiftDragStart = -1;
    m_clickedInactivePicIndex = -1;
    m_mainOnMouseDown = m_timeline.picSelectionCurrentIndex();

    // The click count that makes the double action.
    if (n == 1) {
        m_wasOncePerMouseDown = false;
        m_clicksForDoubleAction = 2;
        if (m_isMouseDownFromTheOutside) {
            m_isMouseDownFromTheOutside = false;
            m_clicksForDoubleAction = 3;
        }
    } else {
        m_wasOncePerMouseDown = true;
    }
    const int d = m_clicksForDoubleAction;

    // A single click on a date label deselects one double-click interval later, unless the series goes on.
    if (!m_shouldPreventDeselectOnNextClick && n < d && press.labelsShown && !mods.shift && !mods.control &&
        !mods.command) {
        result.cancelDeselectTimer = true;
        if (press.dateLabel != 0) {
            result.armDeselectTimer = true;
            m_shouldPreventDeselectOnNextClick = true;
        }
    } else if (n >= d) {
        result.cancelDeselectTimer = true;
        if (!m_wasDeselectOnNextClickPrevented) {
            m_shouldPreventDeselectOnNextClick = true;
        }
    }

    m_wasDeselectOnNextClickPrevented = false;
    MySinglePic* x = itemAt(press.index);
    if (x) {
        m_shiftDragStart = press.index;
    } else if (!m_shouldPreventDeselectOnNextClick) {
        m_timeline.clearOldSelectionTarget();
        controller.postSelectionChanged();
    }
    const bool singleItemMode = hub.selectedFolderMode() == EditMode::SingleItem;
    if (m_shouldPreventDeselectOnNextClick) {
        m_shouldPreventDeselectOnNextClick = false;
        if (!x) {
            if (singleItemMode && !m_timeline.source_filtered().empty()) {
                m_wasDeselectOnNextClickPrevented = true;
            }
            return result;
        }
    }
    if (hub.isAppBlocked()) {
        return result;
    }
    result.canBeginDrag = true;
    m_timeline.setMouseDownOnPicIndex(x ? press.index : -1);
    pressOnSelection(press, result);
    return result;
}

void StripClicks::pressOnSelection(const Press& press, PressResult& result) {
    MyTimelinesController& controller = m_timeline.controller();
    const InputModifiers& mods = press.modifiers;
    const bool cmd = mods.isCommandOnly();
    const bool shift = mods.shift;
    const int n = press.clickCount;
    const bool singleItemMode = controller.hub().selectedFolderMode() == EditMode::SingleItem;
    MySinglePic* y = itemAt(press.index);
    const bool inCat = inSelectedFolder(y);
    MySinglePic* main = m_timeline.picSelection();
    MySinglePic* target = m_timeline.currentSelectionTarget();
    const int64_t c = m_timeline.picSelectionCurrentIndex();
    const int64_t m = y ? press.index : -1;

    // A press outside the selected folder: the selection stays for a rectangle, the item becomes the target on
    // release.
    if (singleItemMode && !m_timeline.source_filtered().empty() && !inCat) {
        if (y) {
            if (cmd && y == target) {
                m_timeline.clearOldSelectionTarget();
            } else {
                m_clickedInactivePicIndex = press.index;
                m_clickedInactivePic = mediaItem::weak_from_this(*y);
                if (n == 1 && y != target) {
                    m_timeline.clearOldSelectionTarget();
                }
            }
        }
        if (cmd || shift) {
            if (main) {
                m_clickedInactivePicIndex = -1;
            }
        } else if (!(y && y == target)) {
            m_timeline.deselectAll_redrawing();
        }
        result.startsRectSelection = true;
        return;
    }

    // Shift in single-item mode: the range from the old main item to the pressed one.
    if (singleItemMode && shift) {
        if (y && inCat && c != m) {
            if (MySinglePic* old = itemAt(c); old && inSelectedFolder(old)) {
                m_timeline.multiSelectAllFrom(nullptr, old, y, true);
            }
            m_timeline.selectThumbPossiblyKeepingMultiSelection(y, true);
        }
        return;
    }

    // Command double action on an item outside the selected folder: nothing.
    if (cmd && n == m_clicksForDoubleAction && y && !inCat) {
        return;
    }
    // Command on the main item without a multi-selection: the main selection goes.
    if (cmd && y && y == main && m_timeline.multiSelectionNEW().empty()) {
        m_timeline.setMouseDownOnPicIndex(-1);
        result.isRemoveDrag = true;
        controller.changeMainSelectionTo(nullptr, false, m_timeline);
        result.deselectedMainByCommand = true;
        controller.postNotification(notifications::kCmdClickDeselectedMain);
        return;
    }
    // Command on the target (or on empty space without a target): the target goes.
    if (cmd && y == target) {
        m_timeline.setMouseDownOnPicIndex(-1);
        m_timeline.clearOldSelectionTarget();
        return;
    }
    if (cmd && singleItemMode) {
        if (y && inCat) {
            if (m_timeline.multiSelectionNEW().contains(y)) {
                result.isRemoveDrag = true;
                // The main item passes to another selected item before it leaves.
                if (y == main) {
                    m_timeline.selectNextThumbBeforeRemovingFromMultiSelection();
                    if (m_timeline.picSelection() == y) {
                        for (MySinglePic* other : m_timeline.sortedSelectedThumbsArray()) {
                            if (other != y) {
                                controller.simpleSelectThumb(other, m_timeline, true, true);
                                break;
                            }
                        }
                    }
                }
                controller.multiSelectionRemove(y, m_timeline, true);
                controller.postSelectionChanged();
                controller.hub().updateSinglePicSelectionUI();
            } else if (c >= 0 && c != m && inSelectedFolder(main)) {
                m_timeline.selectThumbWithAddingToMultiSelection(y, true);
            } else {
                result.isRemoveDrag = c == m;
                m_timeline.selectThumbPossiblyKeepingMultiSelection(y, true);
            }
        }
        return;
    }

    // Plain press (and Command or Shift outside single-item mode).
    if (!y || !m_timeline.multiSelectionNEW().contains(y)) {
        controller.multiSelectionRemoveAll(m_timeline, true);
    }
    if (y && inCat) {
        m_timeline.selectThumbPossiblyKeepingMultiSelection(y, true);
    } else if (!(y && y == target)) {
        if (y) {
            m_timeline.changeSelectionToJustTarget_redrawing(y);
        } else {
            controller.changeMainSelectionTo(nullptr, false, m_timeline);
        }
        controller.postSelectionChanged();
    }
}

StripClicks::ReleaseResult StripClicks::release(const Release& release) {
    ReleaseResult result;
    MyTimelinesController& controller = m_timeline.controller();
    const int64_t clickedInactive = m_clickedInactivePicIndex;
    m_clickedInactivePicIndex = -1;
    const std::weak_ptr<MySinglePic> clickedInactivePic = std::exchange(m_clickedInactivePic, {});
    m_timeline.setMouseDownOnPicIndex(-1);
    const InputModifiers& mods = release.modifiers;

    if (release.clickCount == m_clicksForDoubleAction && !controller.hub().isAppBlocked()) {
        if (MySinglePic* x = itemAt(release.index)) {
            if (!inSelectedFolder(x)) {
                result.pic = x;
                if (mods.command) {
                    result.action = ReleaseAction::AddFolderToFolderSelection;
                } else {
                    result.action = ReleaseAction::SelectFolderAndItem;
                }
                return result;
            }
            const MediaFolder* folder = mediaItem::spSingleFolder(*x);
            if (x == m_timeline.picSelection() && !(folder && folder->isEXIFIgnored())) {
                result.action = ReleaseAction::ChangeDates;
                result.pic = x;
                return result;
            }
        } else if (!mods.shift && !mods.control && !mods.command) {
            if (release.dateLabel == 1) {
                result.action = ReleaseAction::ScrollLabelItemToFront;
                return result;
            }
            if (release.dateLabel == 2) {
                result.action = mods.option ? ReleaseAction::ChapterNext : ReleaseAction::ChapterPrevious;
                return result;
            }
        }
    }

    // A single release on the item of another folder that the press chose: it becomes the target.
    if (release.clickCount == 1 && clickedInactive >= 0 && release.index == clickedInactive) {
        MySinglePic* pic = itemAt(clickedInactive);
        const std::shared_ptr<MySinglePic> pressed = clickedInactivePic.lock();
        if (pic && pic == pressed.get() && pic != m_timeline.currentSelectionTarget()) {
            m_timeline.setCurrentSelectionTarget(pic);
            m_timeline.refreshPic(pic);
        }
    }
    return result;
}

void StripClicks::deselectTimerFired() { m_timeline.deselectAll_redrawing(); }
