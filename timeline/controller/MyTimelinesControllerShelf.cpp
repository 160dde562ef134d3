#include "timeline/controller/MyTimelinesController.h"

#include "timeline/controller/MyShelfUndoTarget.h"
#include "timeline/controller/TimelinesHub.h"
#include "timeline/view/DropDates.h"

#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "platform/Localized.h"
#include "platform/UndoManager.h"

#include <algorithm>

namespace {

// The items of a folder shifted as a whole, member by member for a compound folder.
std::vector<MySinglePic*> itemsOfFolder(MediaFolder* folder) {
    std::vector<MySinglePic*> items;
    if (!folder) {
        return items;
    }
    for (MediaFolder* member : folder->folders()) {
        if (auto* single = singleFolderOf(member)) {
            const std::vector<MySinglePic*> own = single->sfPicDetails_fullArray();
            items.insert(items.end(), own.begin(), own.end());
        }
    }
    return items;
}

std::vector<MySingleFolder*> singleFolders(MediaFolder* folder) {
    std::vector<MySingleFolder*> singles;
    if (folder) {
        for (MediaFolder* member : folder->folders()) {
            if (auto* single = singleFolderOf(member)) {
                singles.push_back(single);
            }
        }
    }
    return singles;
}

}   // namespace

void MyShelfUndoTarget::toggleShelfedStateIsMain(int64_t mainMarker) {
    m_controller.toggleShelfedState(pic(), m_folder, mainMarker);
}

const PicSet* MyTimelinesController::source_allShelfs() const {
    const MyTimeline* shelf = timeline_shelf();
    return shelf && shelf->source_shelf_full() ? &*shelf->source_shelf_full() : nullptr;
}

void MyTimelinesController::shelfImportCompleted(const std::vector<MySinglePic*>& pics) {
    MyTimeline* shelf = timeline_shelf();
    if (!shelf || pics.empty() || !pics.front()->spSingleFolder()) {
        return;
    }
    if (!shelf->source_shelf_full()) {
        shelf->source_shelf_full().emplace();
    }
    // The items show with the rebuild at the end of their folder's import, which waits while imports are silenced
    // (a keyboard move, an alert): rebuilding here would bring every held arrival into the views under it.
    shelf->source_shelf_full()->insert(pics.begin(), pics.end());
}

void MyTimelinesController::shelfMoveSelection() {
    if (!isSplit()) {
        if (!addTimelineForMode(SecondTimeline::Shelf)) {
            return;
        }
    }
    MyTimeline& origin = timeline_previewOrigin();
    MyTimeline* destination = origin.isShelf() ? m_slots[0].get() : m_slots[1].get();
    if (selectionsMode::isIndependent(selectionsMode())) {
        m_dragOrigin = &origin;
    }
    addSelectionFrom(origin, *destination);
    m_dragOrigin = nullptr;
    // The destination takes the keyboard focus, and with it the application's selection.
    m_lastFirstResp = destination;
    m_hub->updateSinglePicSelectionUI();
    postSelectionChanged();
}

void MyTimelinesController::addSelectionFrom(MyTimeline& from, MyTimeline& to) {
    if (to.isShelf() && !to.source_shelf_full()) {
        to.source_shelf_full().emplace();
    }
    MySinglePic* main = from.picSelection();
    MediaFolder* wholeFolder =
        main && main->spSingleRealFolder() && main->spSingleRealFolder()->sfEditMode() == EditMode::Folder
            ? main->spSingleFolder()
            : nullptr;
    std::vector<MySinglePic*> moved;
    if (wholeFolder) {
        moved = itemsOfFolder(wholeFolder);
    } else if (const std::optional<PicSet> all = from.allSelectedThumbs()) {
        moved.assign(all->begin(), all->end());
    }
    if (!moved.empty()) {
        if (m_undoManager && !m_hub->isRestoreInProgress()) {
            MyTimeline* origin = m_dragOrigin ? m_dragOrigin : &from;
            MySinglePic* originMain = origin->picSelection();
            m_undoManager->beginUndoGrouping();
            if (wholeFolder) {
                for (MySingleFolder* folder : singleFolders(wholeFolder)) {
                    std::shared_ptr<MyShelfUndoTarget>& target = m_folderShelfTargets[folder];
                    if (!target) {
                        target = std::make_shared<MyShelfUndoTarget>(*this, folder);
                    }
                    const bool holdsMain = originMain && originMain->spSingleRealFolder() == folder;
                    registerShelfUndo(target, holdsMain ? static_cast<int64_t>(originMain->sessionUniqueId()) : -1);
                }
            } else {
                for (MySinglePic* pic : moved) {
                    std::shared_ptr<MyShelfUndoTarget> target = pic->WA_shelfUndoTarget();
                    if (!target) {
                        target = std::make_shared<MyShelfUndoTarget>(*this, pic->shared_from_this());
                        pic->setWA_shelfUndoTarget(target);
                    }
                    registerShelfUndo(target, pic == originMain ? 1 : 0);
                }
            }
            m_undoManager->endUndoGrouping();
            m_undoManager->setActionName(platform::localized(origin->isShelf()
                                                                 ? QStringLiteral("gridsSplit_removeFromShelf_CM")
                                                                 : QStringLiteral("gridsSplit_moveToShelf_CM")));
        }
        if (to.isShelf()) {
            to.source_shelf_full()->insert(moved.begin(), moved.end());
        }
        if (from.isShelf() && from.source_shelf_full()) {
            for (MySinglePic* pic : moved) {
                from.source_shelf_full()->erase(pic);
            }
            if (from.source_shelf_full()->empty()) {
                from.setSource_filtered({});
            }
        }
    }
    // The selection goes with the items.
    to.setMultiSelectionNEW(std::make_shared<PicSet>(from.multiSelectionNEW()));
    from.setMultiSelectionNEW(std::make_shared<PicSet>());
    if (main) {
        to.setPicSelectionSilentExtreme(main);
        from.setPicSelectionSilentExtreme(nullptr);
    }
    // What the drag hid in the destination is replaced by what arrived, not brought back over it.
    to.forgetHiddenSelection();
    m_hub->buildNewSource();
    from.redrawAll();
    to.redrawAll();
}

void MyTimelinesController::handOverDroppedSelection(MyTimeline& origin, MyTimeline& target) {
    if (&origin == &target) {
        return;
    }
    // With independent selections the origin keeps the item after the moved ones in view through the rebuild.
    if (selectionsMode::isIndependent(selectionsMode())) {
        origin.setPicToKeepFocused(origin.picToKeepFocusedAfterDraggingThumbs());
        origin.setFocusX(MyTimeline::kFocusKeptByDrag);
    }
    if (origin.isShelf() || target.isShelf()) {
        MyTimeline* const before = m_dragOrigin;
        m_dragOrigin = &origin;
        addSelectionFrom(origin, target);
        m_dragOrigin = before;
    } else if (!selectionsMode::isMirrored(selectionsMode())) {
        target.getSelectionFromOrigin(origin);
        origin.redrawAll();
        target.redrawAll();
    }
    m_lastFirstResp = &target;
    postSelectionChanged();
}

bool MyTimelinesController::dropMovedSelection(MyTimeline& origin, const MoveDrop& drop,
                                               const std::function<void(bool dropped)>& endDrag) {
    MyTimeline* target = drop.target;
    const bool fromOther = target && target != &origin;
    const bool shelfMove = fromOther && drop.selectionMoveType == 1;
    // Released off the timelines, or where no drop lands: nothing happens. A folder shifted as a whole lands only
    // on another folder's media; let go anywhere else over a timeline, the user learns why nothing moved.
    if (!target || !drop.main || (!drop.drop.isDrop() && !shelfMove)) {
        endDrag(false);
        if (target && drop.main && !shelfMove && m_hub->selectedFolderMode() == EditMode::Folder) {
            m_hub->folderDropRefused();
        }
        return false;
    }
    DropDateChange change;
    if (!shelfMove) {
        drop_dates::CommitInput in;
        in.drop = drop.drop;
        in.source = &target->source_filtered();
        in.main = drop.main;
        in.sortedMultiSelection = origin.sortedSelectedThumbsArray();
        in.selectedFolderMode = m_hub->selectedFolderMode();
        in.outerGap = drop.outerGap;
        change = drop_dates::commitDrop(in);
        if (change.kind == DropDateChange::Kind::None) {
            endDrag(false);
            return false;
        }
    }
    // The selection goes first, so that the drag's end does not bring back what the drop replaced.
    if (fromOther) {
        handOverDroppedSelection(origin, *target);
    }
    endDrag(true);
    if (change.kind != DropDateChange::Kind::None) {
        m_hub->applyDropDateChange(change);
    }
    // An anchor no rebuild used (the date change was refused) must not hold back the next rebuild.
    if (origin.focusX() == MyTimeline::kFocusKeptByDrag) {
        origin.setFocusX(-1.0);
        origin.setPicToKeepFocused(nullptr);
    }
    postSelectionChanged();
    return true;
}

void MyTimelinesController::registerShelfUndo(const std::shared_ptr<MyShelfUndoTarget>& target, int64_t mainMarker) {
    if (!m_undoManager) {
        return;
    }
    m_undoManager->registerUndo(target.get(), [weak = std::weak_ptr<MyShelfUndoTarget>(target), mainMarker] {
        if (const std::shared_ptr<MyShelfUndoTarget> alive = weak.lock()) {
            alive->toggleShelfedStateIsMain(mainMarker);
        }
    });
}

void MyTimelinesController::toggleShelfedState(MySinglePic* pic, MySingleFolder* folder, int64_t mainMarker) {
    if (!m_shelfedStateUndoRedoCollector) {
        m_shelfedStateUndoRedoCollector.emplace();
    }
    std::shared_ptr<MyShelfUndoTarget> target;
    if (pic) {
        m_shelfedStateUndoRedoCollector->insert(pic);
        if (mainMarker == 1) {
            m_shelfedStateUndoRedoMain = pic;
        }
        target = pic->WA_shelfUndoTarget();
    } else if (folder) {
        for (MySinglePic* item : folder->sfPicDetails_fullArray()) {
            m_shelfedStateUndoRedoCollector->insert(item);
            if (mainMarker >= 0 && item->sessionUniqueId() == static_cast<uint32_t>(mainMarker)) {
                m_shelfedStateUndoRedoMain = item;
            }
        }
        const auto found = m_folderShelfTargets.find(folder);
        target = found != m_folderShelfTargets.end() ? found->second : nullptr;
    }
    if (target) {
        registerShelfUndo(target, mainMarker);
    }
}

void MyTimelinesController::undoRedoShelfedState() {
    if (!m_shelfedStateUndoRedoCollector) {
        return;
    }
    const PicSet collected = std::move(*m_shelfedStateUndoRedoCollector);
    MySinglePic* main = m_shelfedStateUndoRedoMain;
    m_shelfedStateUndoRedoCollector.reset();
    m_shelfedStateUndoRedoMain = nullptr;
    MyTimeline* shelf = timeline_shelf();
    if (!shelf || collected.empty()) {
        return;
    }
    if (!shelf->source_shelf_full()) {
        shelf->source_shelf_full().emplace();
    }
    const bool fromShelf = shelf->source_shelf_full()->contains(*collected.begin());
    MyTimeline& origin = fromShelf ? *shelf : *m_slots[0];
    MyTimeline& target = fromShelf ? *m_slots[0] : *shelf;
    if (fromShelf) {
        for (MySinglePic* pic : collected) {
            shelf->source_shelf_full()->erase(pic);
        }
        if (shelf->source_shelf_full()->empty()) {
            shelf->setSource_filtered({});
        }
    } else {
        shelf->source_shelf_full()->insert(collected.begin(), collected.end());
    }
    origin.setMultiSelectionNEW(std::make_shared<PicSet>());
    origin.setPicSelectionSilentExtreme(nullptr);
    std::vector<MySinglePic*> sorted = sortedThumbsArray({collected.begin(), collected.end()});
    if (!main || !collected.contains(main)) {
        main = sorted.front();
    }
    m_lastFirstResp = &target;
    m_hub->buildNewSource();
    const bool wholeFolder = main->spSingleRealFolder() && main->spSingleRealFolder()->sfEditMode() == EditMode::Folder;
    target.setMultiSelectionNEW(std::make_shared<PicSet>(!wholeFolder && collected.size() >= 2 ? collected : PicSet{}));
    target.setPicSelectionSilentExtreme(main);
    origin.redrawAll();
    target.redrawAll();
    postSelectionChanged();
}

void MyTimelinesController::removeShelfUndosFor(const std::vector<MySinglePic*>& pics) {
    for (MySinglePic* pic : pics) {
        if (const std::shared_ptr<MyShelfUndoTarget> target = pic->WA_shelfUndoTarget()) {
            if (m_undoManager) {
                m_undoManager->removeAllActions(target.get());
            }
            pic->setWA_shelfUndoTarget(nullptr);
        }
    }
    removeShelfUndosForFolder(nullptr);
}

void MyTimelinesController::removeShelfUndosForFolder(const MySingleFolder* folder) {
    for (auto it = m_folderShelfTargets.begin(); it != m_folderShelfTargets.end();) {
        if (!folder || it->first == folder) {
            if (m_undoManager) {
                m_undoManager->removeAllActions(it->second.get());
            }
            it = m_folderShelfTargets.erase(it);
        } else {
            ++it;
        }
    }
}

void MyTimelinesController::removePicFromSubTLs(MySinglePic& pic) {
    if (!isSplit()) {
        return;
    }
    for (MyTimeline* timeline : visibleTimelines()) {
        if (timeline->isShelf() && timeline->source_shelf_full() && !timeline->source_shelf_full()->empty()) {
            timeline->source_shelf_full()->erase(&pic);
            multiSelectionRemove(&pic, *timeline, false);
            if (timeline->source_shelf_full()->empty()) {
                if (timeline->picSelection() == &pic) {
                    timeline->setPicSelection(nullptr);
                }
                timeline->setSource_filtered({});
                timeline->redrawAll();
            }
        } else if (!timeline->isShelf()) {
            if (timeline->picSelection() == &pic) {
                timeline->setPicSelection(nullptr);
            }
            multiSelectionRemove(&pic, *timeline, false);
            if (timeline->source_filtered().empty()) {
                timeline->setSource_filtered({});
                timeline->redrawAll();
            }
        }
    }
}
