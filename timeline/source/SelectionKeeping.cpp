#include "timeline/source/SelectionKeeping.h"

#include "timeline/controller/MyTimelinesController.h"
#include "timeline/controller/TimelineView.h"
#include "timeline/controller/TimelinesHub.h"

#include "media/MediaFolder.h"
#include "media/item/ItemQueries.h"
#include "platform/NotificationNames.h"

#include <algorithm>

namespace {

constexpr double kKeptByDrag = MyTimeline::kFocusKeptByDrag;
constexpr double kNoFocus = -1.0;

struct Capture {
    MyTimeline* timeline = nullptr;
    bool skipped = false;
    MySinglePic* oldSelection = nullptr;
    int64_t oldCurrentIndex = -1;
    // The grid that shows the timeline while the grid's selection mode is visible, its anchor item and that item's
    // distance from the grid's top.
    TimelineView* grid = nullptr;
    MySinglePic* gridAnchor = nullptr;
    double gridY = -1.0;
};

bool belongsTo(const MySinglePic* pic, MediaFolder* folder) { return folder && folder->holdsPic(pic); }

bool isShown(const MyTimeline& timeline, const MySinglePic* pic) {
    const std::vector<MySinglePic*>& shown = timeline.source_currentVisible();
    return pic && std::find(shown.begin(), shown.end(), pic) != shown.end();
}

// The anchor item and its x from the strip; none without a strip.
void captureAnchor(MyTimeline& timeline, bool isOrigin) {
    if (TimelineView* view = timeline.view()) {
        if (const std::optional<TimelineView::Anchor> anchor = view->itemToKeepInPlace(isOrigin)) {
            timeline.setPicToKeepFocused(anchor->pic);
            timeline.setFocusX(anchor->x);
        }
    }
}

void focus(MyTimeline& timeline, MySinglePic* pic) {
    if (TimelineView* view = timeline.view(); view && pic) {
        view->focusPic(pic, timeline.focusX(), true);
    } else {
        timeline.redrawAll();
    }
}

// The full-screen preview in front: only the timeline it shows keeps its selection. An item the rebuild hid gives
// way to the next shown one (never wrapping around); with none the item is remembered for when the filters let it
// be shown again, and the preview says which filters hide everything.
void keepInFullScreenPreview(MyTimelinesController& timelines, MyTimeline& t, int option,
                             const std::function<void()>& build) {
    TimelinesHub& hub = timelines.hub();
    MySinglePic* prev = t.targetOrPicSelection();
    if (!prev && hub.isFspAllFilteredCountdownRunning()) {
        prev = t.preFilter_selection_fsp();
    }
    const bool keep = (prev && mediaItem::indexInSource_filtered(*prev) >= 0) || t.preFilter_selection() ||
                      t.preFilter_selection_fsp();
    if (option == 0) {
        t.clearPreFilterValues();
    }

    build();

    const bool isOrigin = &t == &timelines.timeline_previewOrigin();
    if (!keep) {
        t.redrawAll();
        return;
    }
    MySinglePic* candidate = t.targetOrPicSelection();
    if (!candidate) {
        candidate = t.preFilter_selection_fsp();
    }
    if (!candidate) {
        if (option == 1) {
            hub.fspShowFilterStatus();
            timelines.postNotification(notifications::kChangedImageCountOfLocationActiveFolder);
        }
        hub.clearNumberOfSelectionsString();
        return;
    }
    const bool wasShown = isShown(t, candidate);
    if (!wasShown) {
        if (option == 2) {
            hub.clearNumberOfSelectionsString();
            timelines.postNotification(notifications::kChangedImageCountOfLocationActiveFolder);
            return;
        }
        MySinglePic* hidden = prev ? prev : candidate;
        candidate = t.nextVisibleAfter(hidden, false);
        if (!candidate) {
            t.setPreFilter_selection_fsp(hidden);
        }
    }
    if (candidate) {
        t.setPreFilter_selection_fsp(nullptr);
    }
    t.setPicSelectionSilent(candidate);
    if (t.view()) {
        t.view()->redrawAfterFocussingPossiblePicSelection();
    }
    if (isOrigin) {
        timelines.postSelectionChanged();
    }
    if (option == 1 || !wasShown) {
        if (!hub.isStateChangingInProgress()) {
            hub.fspShowFilterStatus();
        }
        timelines.postNotification(notifications::kChangedImageCountOfLocationActiveFolder);
    }
}

}   // namespace

void SelectionKeeping::rebuild(MyTimelinesController& timelines, int option, const std::function<void()>& build) {
    if (MyTimeline* shown = timelines.hub().fullScreenPreviewTimeline()) {
        keepInFullScreenPreview(timelines, *shown, option, build);
        timelines.postNotification(notifications::kRefreshSelectionListSourceIfVisible);
        return;
    }
    MyTimeline& origin = timelines.timeline_previewOrigin();
    const bool gridInFront = timelines.hub().isVqsSelectionModeVisible();
    std::vector<Capture> captures;
    for (MyTimeline* timeline : timelines.visibleTimelines()) {
        Capture capture{timeline};
        capture.grid = gridInFront ? timeline->gridView() : nullptr;
        if (timeline->focusX() == kKeptByDrag) {
            capture.skipped = true;
        } else {
            const bool isOrigin = timeline == &origin;
            if (option != 0 || isOrigin) {
                capture.oldSelection = timeline->targetOrPicSelection();
                capture.oldCurrentIndex =
                    capture.oldSelection ? mediaItem::indexInSource_filtered(*capture.oldSelection) : -1;
                captureAnchor(*timeline, isOrigin);
                if (capture.grid) {
                    if (const std::optional<TimelineView::Anchor> anchor = capture.grid->itemToKeepInPlace(isOrigin)) {
                        capture.gridAnchor = anchor->pic;
                        capture.gridY = anchor->x;
                    }
                }
            }
            if (option == 0) {
                timeline->clearPreFilterValues();
            }
        }
        captures.push_back(capture);
    }

    build();

    MediaFolder* selectedFolder = timelines.hub().selectedFolder();
    bool switchFolder = false;
    for (Capture& capture : captures) {
        MyTimeline& t = *capture.timeline;
        MySinglePic* prev = capture.oldSelection;
        const bool isOrigin = &t == &origin;
        const bool keep = (prev && capture.oldCurrentIndex >= 0) || t.preFilter_selection();
        if (!keep) {
            if (option == 0) {
                MySinglePic* anchor = t.picToKeepFocused();
                // The drag's origin, or a timeline whose anchor a drop chose (the drop's rebuild may come after
                // the drag has ended).
                if ((&t == timelines.dragOrigin() || capture.skipped) && anchor) {
                    if (belongsTo(anchor, selectedFolder)) {
                        t.setPicSelectionSilentExtreme(anchor);
                    } else {
                        t.setCurrentSelectionTarget(anchor);
                    }
                    if (!t.multiSelectionNEW().empty() && !t.multiSelectionNEW().contains(t.picSelection())) {
                        timelines.multiSelectionRemoveAll(t, false);
                    }
                    if (t.view()) {
                        t.view()->scrollIfNecessary();
                    }
                    if (capture.grid) {
                        capture.grid->scrollIfNecessary();
                    }
                }
                t.redrawAll();
            } else {
                if (isOrigin) {
                    timelines.hub().clearNumberOfSelectionsString();
                }
                if (MySinglePic* anchor = t.picToKeepFocused()) {
                    t.setPreFilter_justFocus(anchor);
                    focus(t, anchor);
                } else if (MySinglePic* justFocus = t.preFilter_justFocus()) {
                    focus(t, justFocus);
                } else {
                    t.redrawAll();
                }
                if (capture.grid && capture.gridAnchor) {
                    capture.grid->focusPic(capture.gridAnchor, capture.gridY, true);
                }
            }
        } else {
            // 1. The memory of the selection from before the first filter edit; with the grid in front also its
            // height in the grid.
            const auto rememberPlace = [&t, &capture](double x) {
                t.setPreFilter_selection_oldX(x);
                if (capture.grid) {
                    t.setPreFilter_selection_oldYGrid(capture.gridY);
                }
            };
            if (option == 0) {
                t.setPreFilter_selection(nullptr);
                t.setPreFilter_multiSelection({});
                rememberPlace(0);
            } else if (!t.preFilter_selection()) {
                t.setPreFilter_selection(prev);
                rememberPlace(t.focusX());
                if (option == 1) {
                    t.setPreFilter_multiSelection(t.multiSelectionNEW());
                }
            } else if (t.preFilter_selection() == prev) {
                rememberPlace(t.focusX());
            }
            // 2. A folder whose items change one by one gets its remembered multi-selection back.
            MySinglePic* remembered = t.preFilter_selection();
            if (!t.preFilter_multiSelection().empty() && belongsTo(remembered, selectedFolder) &&
                mediaItem::spSingleRealFolder(*remembered) &&
                mediaItem::spSingleRealFolder(*remembered)->sfEditMode() == EditMode::SingleItem) {
                t.multiSelectionReplaceAll(t.preFilter_multiSelection());
            }
            // 3. The candidate: the remembered item, else the selection; taken when it is shown.
            MySinglePic* candidate = nullptr;
            if (remembered) {
                // The remembered place: the grid's height with the grid in front, the strip's x otherwise.
                if (t.preFilter_selection_oldX() != 0) {
                    if (capture.grid) {
                        capture.gridY = t.preFilter_selection_oldYGrid();
                    } else {
                        t.setFocusX(t.preFilter_selection_oldX());
                    }
                }
                candidate = remembered;
            } else {
                candidate = t.targetOrPicSelection();
            }
            MySinglePic* next = isShown(t, candidate) ? candidate : nullptr;
            if (!next && remembered && candidate == remembered && isShown(t, t.targetOrPicSelection())) {
                next = t.targetOrPicSelection();
            }
            // 4. The multi-selection keeps its shown members; one left is no multi-selection.
            PicSet members = t.multiSelectionNEW();
            if (members.size() == 1) {
                next = *members.begin();
            } else if (members.size() > 1) {
                std::erase_if(members, [&t](MySinglePic* pic) { return !isShown(t, pic); });
                if (!next && !members.empty()) {
                    next = t.nearestVisibleTo(prev ? prev : remembered, members);
                }
            }
            if (members.size() < 2) {
                members.clear();
            }
            // 5. A delayed refresh moves on to the next shown item and forgets the memory.
            if (option == 2 && !next) {
                next = t.nextVisibleAfter(prev ? prev : remembered, false);
                t.setPreFilter_selection(nullptr);
                t.setPreFilter_multiSelection({});
                t.setPreFilter_selection_oldX(0);
            }
            // 6. Applied; a multi-selection that does not hold the new main item is given up. With the grid in
            // front, an item of another folder becomes the preview origin's main item and the sidebar follows it
            // to its folder once every timeline is done (not from a compound selection).
            const bool ofOtherFolder = next && !belongsTo(next, selectedFolder);
            const bool followed =
                ofOtherFolder && capture.grid && isOrigin && !(selectedFolder && selectedFolder->isCompound());
            switchFolder = switchFolder || followed;
            if (!next || (ofOtherFolder && !followed)) {
                t.setPicSelectionSilent(nullptr);
                t.setCurrentSelectionTarget(next);
                t.refreshPic(next);
                members.clear();
            } else {
                t.setPicSelectionSilent(next);
                if (!members.empty() && !members.contains(next)) {
                    members.clear();
                }
            }
            t.multiSelectionReplaceAll(members);
            MySinglePic* keptSelection = t.preFilter_selection();
            const PicSet keptMulti = t.preFilter_multiSelection();
            // 7. Focus.
            if (option == 0) {
                if (next && timelines.hub().expressImportsRunning() < 2 && t.view()) {
                    t.view()->redrawAfterFocussingPossiblePicSelection();
                }
            } else {
                MySinglePic* focusItem = next && (isOrigin || !t.picToKeepFocused()) ? next
                                         : t.picToKeepFocused()                      ? t.picToKeepFocused()
                                                                                     : t.preFilter_justFocus();
                if (!t.preFilter_justFocus() && focusItem) {
                    t.setPreFilter_justFocus(focusItem);
                }
                focus(t, focusItem);
                // The grid puts its anchor (or the new main item) back at the same height.
                if (capture.grid && !timelines.hub().isRestoreInProgress()) {
                    MySinglePic* gridItem = next && (isOrigin || !capture.gridAnchor) ? next
                                            : capture.gridAnchor                      ? capture.gridAnchor
                                                                                      : t.preFilter_justFocus();
                    if (gridItem) {
                        capture.grid->focusPic(gridItem, capture.gridY, true);
                    }
                }
                timelines.postNotification(notifications::kChangedImageCountOfLocationActiveFolder);
            }
            // 8. The application's selection was kept; the memory survives what that announcement sets off. The
            // grid has its place already and does not scroll for the announcement.
            if (isOrigin) {
                if (capture.grid) {
                    capture.grid->setIsScrollingCaredFor(true);
                }
                timelines.postSelectionChanged();
                if (capture.grid) {
                    capture.grid->setIsScrollingCaredFor(false);
                }
            }
            t.setPreFilter_selection(keptSelection);
            t.setPreFilter_multiSelection(keptMulti);
        }
    }
    for (Capture& capture : captures) {
        capture.timeline->setFocusX(kNoFocus);
        capture.timeline->setPicToKeepFocused(nullptr);
    }
    if (switchFolder) {
        timelines.hub().selectFolderWithCurrentImage();
    }
    timelines.postNotification(notifications::kRefreshSelectionListSourceIfVisible);
}
