#include "datetime/UndoRestoration.h"

#include "datetime/DateEngineSupport.h"
#include "datetime/DateViews.h"
#include "datetime/FolderDateShift.h"
#include "datetime/SingleDateChanges.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "platform/UndoManager.h"
#include "platform/NotificationNames.h"

#include <algorithm>

namespace {

using notifications::kChangedFolderEditMode;

}   // namespace

UndoRestoration::UndoRestoration(DateEngineHost& app, platform::UndoManager& undo, DateTimeline& timeline,
                                 DateViewsRefresh& views, FolderDateShift& folderShift,
                                 SingleDateChanges& singleChanges, UndoTracks& tracks)
    : m_app(app), m_undo(undo), m_timeline(timeline), m_views(views), m_folderShift(folderShift),
      m_singleChanges(singleChanges), m_tracks(tracks) {
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    using platform::UndoManager;
    for (const QLatin1StringView name : {UndoManager::kWillUndoChange, UndoManager::kWillRedoChange}) {
        m_tokens.push_back(center.observe(
            name, [this](const platform::Notification&) { undoManagerWillUndoRedoChange(); }, &m_undo));
    }
    m_tokens.push_back(center.observe(
        UndoManager::kDidUndoChange, [this](const platform::Notification&) { undoManagerDidUndoRedoChange(true); },
        &m_undo));
    m_tokens.push_back(center.observe(
        UndoManager::kDidRedoChange, [this](const platform::Notification&) { undoManagerDidUndoRedoChange(false); },
        &m_undo));
}

// --- Bookkeeping -------------------------------------------------------------------------------------------------

void UndoRestoration::addAffectedFolder(MySingleFolder* folder) {
    if (folder && std::find(m_affectedFolders.cbegin(), m_affectedFolders.cend(), folder) == m_affectedFolders.cend()) {
        m_affectedFolders.push_back(folder);
    }
}

void UndoRestoration::setUndoRedoLastAffectedObject(MediaFolder* folder) {
    m_lastAffectedFolder = folder;
    m_lastAffectedPic = nullptr;
    for (MySingleFolder* real : date_engines::realFolders(folder)) {
        addAffectedFolder(real);
    }
}

void UndoRestoration::setUndoRedoLastAffectedObject(MySinglePic* pic) {
    m_lastAffectedPic = pic;
    m_lastAffectedFolder = nullptr;
    if (pic) {
        addAffectedFolder(singleFolderOf(pic->spSingleRealFolder()));
    }
}

void UndoRestoration::undoRedoAddImageToMultiSelection(MySinglePic* pic) {
    if (pic && std::find(m_multiSelection.cbegin(), m_multiSelection.cend(), pic) == m_multiSelection.cend()) {
        m_multiSelection.push_back(pic);
    }
}

void UndoRestoration::undoRedoAddMultiFromHashTable(const std::optional<QSet<MySinglePic*>>& pics) {
    if (!pics || m_didMultiHash) {
        return;
    }
    m_didMultiHash = true;
    for (MySinglePic* pic : *pics) {
        undoRedoAddImageToMultiSelection(pic);
    }
}

void UndoRestoration::undoRedoCleanup() {
    m_multiSelection.clear();
    m_selection.reset();
    m_lastAffectedFolder = nullptr;
    m_lastAffectedPic = nullptr;
    m_preventSelectionChange = false;
    m_didMultiHash = false;
    m_affectedFolders.clear();
    m_firstRespState = 0;
    m_tracks.clearUndoRedoRelevantTrackKeys();
}

MediaFolder* UndoRestoration::lastAffectedFolder() const {
    return m_lastAffectedPic ? m_lastAffectedPic->spSingleFolder() : m_lastAffectedFolder;
}

std::vector<MySinglePic*> UndoRestoration::sortedMultiSelection() const {
    return m_timeline.sortedThumbsArray(m_multiSelection);
}

// --- Closing folders ---------------------------------------------------------------------------------------------

void UndoRestoration::clearUndoRedoFromFolder(MySingleFolder& folder) {
    const auto dropPic = [this](MySinglePic* pic) {
        if (!pic) {
            return;
        }
        m_undo.removeAllActions(pic);
        if (const auto shelfTarget = pic->WA_shelfUndoTarget()) {
            m_undo.removeAllActions(shelfTarget.get());
            pic->setWA_shelfUndoTarget(nullptr);
        }
    };
    std::vector<MySinglePic*> pics = folder.sfPicDetails_fullArray();
    for (const auto& dependents : {folder.bundleDependentsRawAndJPG(), folder.bundleDependentsLivePhotos()}) {
        pics.insert(pics.end(), dependents.cbegin(), dependents.cend());
    }
    for (MySinglePic* pic : pics) {
        dropPic(pic);
        dropPic(pic->bundleDependentImage());
        dropPic(pic->bundleMasterImage());
    }
    m_undo.removeAllActions(&folder);
}

void UndoRestoration::clearUndoRedoAfterSave(MySingleFolder& folder) {
    if (folder.sfEditMode() == EditMode::SingleItem) {
        clearUndoRedoFromFolder(folder);
        return;
    }
    m_undo.removeAllActions(&folder);
}

void UndoRestoration::clearAllFromAllFolders() { m_undo.removeAllActions(); }

// --- Will and did ------------------------------------------------------------------------------------------------

void UndoRestoration::undoManagerWillUndoRedoChange() {
    if (m_views.isVqsSelectionModeVisible()) {
        m_views.setGridsScrollingCaredFor(true);   // the grid scrolls once the selection is restored
    }
    m_preIsMapVisible = m_views.isMapVisible();
    m_preFoldersSelection = date_engines::realFolders(m_app.selectedFolder());
    if (m_timeline.isArrowsLiveMoveInProgress()) {
        return;   // the live move registers and manages its own step
    }
    undoRedoCleanup();
    m_didMapAction = false;
    m_didAddTags = false;
}

void UndoRestoration::undoManagerDidUndoRedoChange(bool isUndo) {
    if (m_timeline.isArrowsLiveMoveInProgress()) {
        m_views.setGridsScrollingCaredFor(false);
        return;
    }
    MediaFolder* selected = m_app.selectedFolder();
    if (m_didAddTags) {
        for (MySingleFolder* folder : date_engines::realFolders(selected)) {
            folder->refreshExifDateTimeAddedImages();
        }
    }
    bool reusePins = false;
    if (m_views.isMapVisible()) {
        reusePins = !(m_preIsMapVisible && m_preFoldersSelection &&
                      *m_preFoldersSelection != date_engines::realFolders(selected));
    }
    m_preFoldersSelection.reset();
    if (m_tracks.isInUndoRedo()) {
        restoreAfterTracksStep(reusePins);
        return;
    }

    restoreFocus(isUndo);
    if (m_didMapAction) {
        for (MySingleFolder* folder : date_engines::realFolders(selected)) {
            folder->refreshLocationMovedImages();
        }
    }
    // An undo or redo announces no change of its own.
    restoreFoldersAndSelection(m_lastAffectedPic != nullptr, false);

    std::vector<MySinglePic*> affected = m_multiSelection;
    if (m_selection && *m_selection && std::find(affected.cbegin(), affected.cend(), *m_selection) == affected.cend()) {
        affected.push_back(*m_selection);
    }
    const bool mapAction = m_didMapAction;
    const std::vector<MySingleFolder*> folders = m_affectedFolders;
    undoRedoCleanup();
    m_affectedFolders = folders;
    if (mapAction || m_views.isMapVisible()) {
        m_views.refreshMapAfterUndoRedo(affected, reusePins);
    }
    if (m_views.isVqsSelectionModeVisible()) {
        m_views.scrollGridMainSelectionVisible();
    }
    m_didMapAction = false;
    m_views.setGridsScrollingCaredFor(false);
}

void UndoRestoration::restoreAfterTracksStep(bool reusePins) {
    // A change of tracks alone (no item delivered) shows the map it changed.
    if (m_multiSelection.empty()) {
        m_tracks.openMapForUndoRedo();
    }
    m_views.refreshMapAfterUndoRedo(m_multiSelection, reusePins);
    m_tracks.addedNewLocations();
    m_tracks.finishTracksUndoRedo();
    if (!m_multiSelection.empty()) {
        // One item whose folder is in folder mode stays there; otherwise the items are restored one by one.
        const auto* folder =
            m_multiSelection.size() == 1 ? singleFolderOf(m_multiSelection.front()->spSingleRealFolder()) : nullptr;
        restoreFoldersAndSelection(!(folder && folder->sfEditMode() == EditMode::Folder), true);
    }
    const std::vector<MySingleFolder*> folders = m_affectedFolders;
    undoRedoCleanup();
    m_affectedFolders = folders;
    m_didMapAction = false;
}

void UndoRestoration::restoreFoldersAndSelection(bool singleMode, bool announced) {
    selectFolderAffectedByUndoRedoSettingMode(singleMode ? EditMode::SingleItem : EditMode::Folder);
    if (singleMode) {
        for (MySingleFolder* folder : date_engines::realFolders(m_app.selectedFolder())) {
            folder->sfUpdatePicsFromAndTill();
        }
        if (!m_preventSelectionChange) {
            updateSelectionAfterUndoRedoInSingleMode();
        }
        m_singleChanges.updateSeveralThingsWasRealDragInSingleMode(announced);
    } else {
        if (!m_preventSelectionChange) {
            updateSelectionAfterUndoRedoInFolderMode();
        }
        m_folderShift.updateSeveralThingsWasRealDragInFolderMode(announced);
    }
}

void UndoRestoration::restoreFocus(bool isUndo) {
    using Which = DateTimeline::Which;
    if (!m_timeline.hasSecondTimeline()) {
        return;
    }
    if (m_timeline.isSecondTimelineShelf()) {
        if (m_firstRespState != 0) {
            return;
        }
        // A step of the shelf's items: the split's grids bring the grid that shows the restored selection forward,
        // and the focus goes to the shelf when it holds the item of the step, else to the main timeline.
        if (m_didMapAction && m_views.isAnyPrevOpening() && !m_views.isVqsSelectionModeVisibleNonSplit()) {
            m_views.swapSplitGridsForShelf(m_selection && *m_selection && m_timeline.shelfHolds(*m_selection));
        }
        m_timeline.focusTimeline(m_lastAffectedPic && m_timeline.shelfHolds(m_lastAffectedPic) ? Which::Second
                                                                                               : Which::Main);
        return;
    }
    std::optional<Which> target;
    switch (m_firstRespState) {
    case 1:
        target = Which::Main;
        break;
    case 2:
        target = Which::Second;
        break;
    case 3:
        m_timeline.simpleClearSelection(isUndo ? Which::Second : Which::Main);
        target = isUndo ? Which::Main : Which::Second;
        break;
    case 4:
        m_timeline.simpleClearSelection(isUndo ? Which::Main : Which::Second);
        target = isUndo ? Which::Second : Which::Main;
        break;
    default:
        break;
    }
    if (target) {
        m_timeline.focusTimeline(*target);
    }
}

void UndoRestoration::selectFolderAffectedByUndoRedoSettingMode(EditMode mode) {
    bool modeChanged = false;
    bool anyFolderMode = false;
    for (MySingleFolder* folder : m_affectedFolders) {
        if (folder->sfEditMode() != mode && !m_preventSelectionChange) {
            folder->setSfEditMode(mode);
            modeChanged = true;
        }
        anyFolderMode = anyFolderMode || folder->sfEditMode() == EditMode::Folder;
    }
    if (!m_affectedFolders.empty()) {
        if (anyFolderMode) {
            m_views.selectFolderRows(m_affectedFolders, false);
        } else if (!m_views.areFolderRowsSelected(m_affectedFolders)) {
            m_views.selectFolderRows(m_affectedFolders, m_views.intersectsSelectedFolderRows(m_affectedFolders));
        }
    }
    if (modeChanged) {
        m_views.refreshFolderSelectionUI();
        platform::NotificationCenter::main().post(kChangedFolderEditMode);
    }
    m_views.selectionChanged();
}

void UndoRestoration::updateSelectionAfterUndoRedoInFolderMode() {
    restoreMainSelection(m_timeline.visibleThumbsFromFolder(lastAffectedFolder()));
}

void UndoRestoration::updateSelectionAfterUndoRedoInSingleMode() {
    const std::vector<MySinglePic*> multi = sortedMultiSelection();
    m_timeline.setSelectedThumbs(multi.size() >= 2 ? multi : std::vector<MySinglePic*>{});
    restoreMainSelection(multi);
}

void UndoRestoration::restoreMainSelection(const std::vector<MySinglePic*>& fallback) {
    if (m_selection && !*m_selection) {
        m_timeline.clearSelection();
    } else if (m_selection && !(*m_selection)->isMovedToTrash()) {
        m_timeline.setPicSelection(*m_selection);
    } else if (!fallback.empty()) {
        m_timeline.setPicSelection(fallback.front());   // none to restore, or it went to the Trash meanwhile
    }
}
