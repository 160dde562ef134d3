// The folder selection of the sidebar's outline as the application's selected folder: one row a folder, several
// rows a compound folder; the timelines' selections follow it.
#include "shell/AppController.h"
#include "shell/sidebar/FolderOutlinePlace.h"
#include "shell/window/status/StatusTexts.h"

#include "filters/QuickSelectCommands.h"

#include "folders/MyCompoundFolder.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "shell/sidebar/FolderSelectionControl.h"
#include "sidebar/FolderOutlineModel.h"
#include "sidebar/FolderSelectionModel.h"
#include "shell/timeline/MyTimelineView.h"
#include "timeline/controller/FolderRowActions.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "platform/NotificationNames.h"

#include <QtCore/QSignalBlocker>
#include <QtCore/QTimer>
#include <QtWidgets/QScrollBar>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QTreeView>

#include <algorithm>

namespace {

// The folder's media in their order inside the folder (by date).
std::vector<MySinglePic*> sortedMediaOf(MediaFolder* folder) {
    if (auto* single = singleFolderOf(folder)) {
        return single->sortedSfPicDetails_Full();
    }
    if (auto* compound = compoundFolderOf(folder)) {
        return compound->sortedSfPicDetails_Full();
    }
    return {};
}

std::vector<MySinglePic*> mediaOf(MediaFolder* folder) {
    if (auto* single = singleFolderOf(folder)) {
        return single->sfPicDetails_fullArray();
    }
    if (auto* compound = compoundFolderOf(folder)) {
        return compound->sfPicDetails_fullArray();
    }
    return {};
}

int64_t mediaCountOf(MediaFolder* folder) {
    if (auto* single = singleFolderOf(folder)) {
        return single->sfPics();
    }
    if (auto* compound = compoundFolderOf(folder)) {
        return compound->sfPics();
    }
    return 0;
}

}   // namespace

std::vector<MySingleFolder*> AppController::selectedFolders() const {
    if (m_compoundFolder && m_selectedFolder == m_compoundFolder.get()) {
        return m_compoundFolder->members();
    }
    if (auto* single = singleFolderOf(m_selectedFolder)) {
        return {single};
    }
    return {};
}

MySingleFolder* AppController::selectedSingleFolder() const {
    const std::vector<MySingleFolder*> folders = selectedFolders();
    return folders.empty() ? nullptr : folders.front();
}

bool AppController::isSelectedMember(const MySingleFolder* folder) const {
    const std::vector<MySingleFolder*> selected = selectedFolders();
    return folder && std::find(selected.begin(), selected.end(), folder) != selected.end();
}

void AppController::folderSelectionRefused(bool refused) {
    if (!m_folderSelectionControl || !m_folderSelectionControl->isFoldersWindowOpen()) {
        return;
    }
    if (!m_refusalStatus) {
        m_refusalStatus = new QTimer(this);
        m_refusalStatus->setSingleShot(true);
        connect(m_refusalStatus, &QTimer::timeout, this, [this] {
            m_statusTexts->showTempStatus(
                platform::localized(QStringLiteral("tempStatusMessage_folderMultiSelectionRequirements")));
        });
    }
    if (refused) {
        m_refusalStatus->start(0);
    } else {
        m_refusalStatus->stop();
    }
}

bool AppController::proposeFolderSelection(const std::set<int>& positions) {
    if (!m_outlinePlace->model() || !m_outlinePlace->view()) {
        return false;
    }
    auto* selection = static_cast<sidebar::FolderSelectionModel*>(m_outlinePlace->view()->selectionModel());
    const std::vector<int> before = selection->selectedFlatRows();
    QItemSelection rows;
    for (int position : positions) {
        const QModelIndex index = m_outlinePlace->model()->indexOfFolder(position);
        if (index.isValid()) {
            rows.select(index, index.siblingAtColumn(1));
        }
    }
    selection->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return selection->selectedFlatRows() != before;
}

void AppController::deselectAllFolders() {
    if (m_outlinePlace->view()) {
        m_outlinePlace->view()->selectionModel()->clearSelection();
    }
}

void AppController::chooseFolderFromFoldersWindow(int position, bool alternate) {
    const std::vector<MySingleFolder*> open = m_dataSource->droppedFolders();
    if (position < 0 || static_cast<size_t>(position) >= open.size()) {
        deselectAllFolders();
        return;
    }
    selectFoldersIfPossible({open[static_cast<size_t>(position)]});
    if (alternate) {
        focusFirstMediumOfFolder(position);
    }
}

void AppController::focusFirstMediumOfFolder(int position) {
    const std::vector<MySingleFolder*> open = m_dataSource->droppedFolders();
    if (position < 0 || static_cast<size_t>(position) >= open.size()) {
        return;
    }
    FolderRowActions::focusFirstItem(m_timelinesController->timeline_previewOrigin(),
                                     open[static_cast<size_t>(position)]);
    m_timelinesController->setNeedsDisplayOnTimelines();
}

bool AppController::isFocusScrollingUseful() const {
    // Useful while the strip scrolls: then some folder's first medium can lie out of view.
    const std::vector<MyTimelineView*> strips = timelineStrips();
    return !strips.empty() && strips.front()->scrollArea() &&
           strips.front()->scrollArea()->horizontalScrollBar()->maximum() > 0;
}

void AppController::folderRowDoubleClicked() {
    const bool shift = (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0;
    MyTimeline& origin = m_timelinesController->timeline_previewOrigin();
    if (FolderRowActions::doubleClickedRow(origin, m_selectedFolder, mediaCountOf(m_selectedFolder) > 0, shift)) {
        const std::vector<MyTimelineView*> strips = timelineStrips();
        if (!strips.empty()) {
            strips.front()->setFocus(Qt::OtherFocusReason);
        }
    }
    m_timelinesController->setNeedsDisplayOnTimelines();
}

void AppController::folderRowTripleClicked() {
    const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    FolderRowActions::TripleClickState state;
    state.shiftHeld = (modifiers & Qt::ShiftModifier) != 0;
    state.optionHeld = (modifiers & Qt::AltModifier) != 0;
    state.singleItemMode = selectedFolderMode() == EditMode::SingleItem;
    for (MySingleFolder* folder : selectedFolders()) {
        state.hasUnsavedWork = state.hasUnsavedWork || folder->isUnsavedFolder();
    }
    MyTimeline& origin = m_timelinesController->timeline_previewOrigin();
    const auto result = FolderRowActions::tripleClickedRow(origin, m_selectedFolder, state, [this] {
        for (MySingleFolder* folder : selectedFolders()) {
            folder->setSfEditMode(EditMode::SingleItem);
        }
        refreshFolderOutline();
        platform::NotificationCenter::main().post(notifications::kChangedFolderEditMode);
    });
    if (result == FolderRowActions::TripleClick::SelectKeepers) {
        // Shift: the folder's shown keepers; with Option a folder shifted as a whole switches to single items first.
        quickSelectCommands().selectKeepersChangingEditModeIfNec(state.optionHeld);
        return;
    }
    if (result == FolderRowActions::TripleClick::SelectedAll) {
        m_timelinesController->setNeedsDisplayOnTimelines();
        platform::NotificationCenter::main().post(notifications::kChangedPicSelectionCurrentIndex);
    }
}

EditMode AppController::selectedFolderMode() const {
    if (!m_selectedFolder || mediaCountOf(m_selectedFolder) <= 0) {
        return EditMode::None;
    }
    return m_selectedFolder->sfEditMode();
}

void AppController::selectionChanged() {
    if (!m_outlinePlace->model() || !m_outlinePlace->view()) {
        return;
    }
    auto* selection = static_cast<sidebar::FolderSelectionModel*>(m_outlinePlace->view()->selectionModel());
    const std::vector<MySingleFolder*> open = m_dataSource->droppedFolders();
    std::vector<MySingleFolder*> rows;   // the selected rows' folders in row order
    for (int row : selection->selectedFlatRows()) {
        const sidebar::FolderRow* folder = m_outlinePlace->model()->tree().folderAtRow(row);
        if (folder && folder->idx >= 0 && static_cast<size_t>(folder->idx) < open.size()) {
            rows.push_back(open[static_cast<size_t>(folder->idx)]);
        }
    }
    if (rows.size() >= 2) {
        applyFolderSelection(std::make_unique<MyCompoundFolder>(m_dataSource->appHub(), rows), nullptr);
    } else {
        applyFolderSelection(nullptr, rows.empty() ? nullptr : rows.front());
    }
}

void AppController::applyFolderSelection(std::unique_ptr<MyCompoundFolder> compound, MySingleFolder* single) {
    MediaFolder* const target = compound ? static_cast<MediaFolder*>(compound.get()) : single;
    MediaFolder* const prev = m_selectedFolder;
    const std::vector<MySingleFolder*> prevMembers = selectedFolders();
    auto* const prevCompound = compoundFolderOf(prev);
    if (!compound && single == prev) {
        return;   // the same single folder again
    }
    if (compound && prevCompound && compound->members() == prevCompound->members()) {
        return;   // the same compound folder again
    }
    // Positions inside the folders: the new compound's, and those of former members that are on their own again.
    if (compound) {
        updateIndexValuesForFolder(compound.get());
    }
    if (prevCompound) {
        const std::vector<MySingleFolder*> kept = compound ? compound->members() : std::vector<MySingleFolder*>{};
        const std::vector<MySingleFolder*> open = m_dataSource->droppedFolders();
        for (MySingleFolder* member : prevMembers) {
            if (std::find(kept.begin(), kept.end(), member) == kept.end() &&
                std::find(open.begin(), open.end(), member) != open.end()) {
                updateIndexValuesForFolder(member);
            }
        }
    }

    MyTimelinesController& timelines = *m_timelinesController;
    MyTimeline& origin = timelines.timeline_previewOrigin();
    const size_t nNew = compound ? compound->members().size() : (single ? 1 : 0);
    const size_t nPrev = prevCompound ? prevMembers.size() : (prev ? 1 : 0);
    bool mainChanged = false;
    std::vector<std::pair<MyTimeline*, MySinglePic*>> replacements;
    if (prevCompound && nPrev > nNew) {
        // The compound selection shrank: every timeline keeps only what lies in the new folder.
        const std::vector<MySinglePic*> mediaList = mediaOf(target);
        const PicSet media(mediaList.begin(), mediaList.end());
        for (MyTimeline* timeline : timelines.visibleTimelines()) {
            PicSet selected;
            if (!timeline->multiSelectionNEW().empty()) {
                if (std::optional<PicSet> all = timeline->allSelectedThumbs(); all && all->size() >= 2) {
                    PicSet multi;
                    for (MySinglePic* pic : timeline->multiSelectionNEW()) {
                        if (media.count(pic) != 0) {
                            multi.insert(pic);
                        }
                    }
                    for (MySinglePic* pic : *all) {
                        if (media.count(pic) != 0) {
                            selected.insert(pic);
                        }
                    }
                    timeline->multiSelectionReplaceAll(multi.size() == 1 ? PicSet{} : multi);
                    mainChanged = mainChanged || timeline == &origin;
                }
            }
            MySinglePic* main = timeline->picSelection();
            if (!main || media.count(main) != 0) {
                continue;
            }
            if (selected.empty()) {
                timeline->setPicSelectionSilentExtreme(nullptr);
                mainChanged = mainChanged || timeline == &origin;
                continue;
            }
            // The next selected medium after the old main one in the shown source, else the last one.
            const std::vector<MySinglePic*> sorted =
                MyTimelinesController::sortedThumbsArray(std::vector<MySinglePic*>(selected.begin(), selected.end()));
            const auto after = std::find_if(sorted.begin(), sorted.end(), [main](const MySinglePic* pic) {
                return pic->indexInSource_full() > main->indexInSource_full();
            });
            replacements.emplace_back(timeline, after != sorted.end() ? *after : sorted.back());
        }
    }

    // A replacement main medium belongs to the new folder before the timelines hear of it, so that they keep the
    // trimmed multi-selection instead of giving up a selection whose main medium left.
    for (const auto& [timeline, pic] : replacements) {
        timeline->setPicSelectionSilentExtreme(pic);
        mainChanged = mainChanged || timeline == &origin;
    }
    timelines.willChangeToFolder(target);
    m_retiredCompoundFolder = std::move(m_compoundFolder);   // still valid for whoever holds it in this pass
    m_compoundFolder = std::move(compound);
    m_selectedFolder = target;

    if (!prevCompound && nPrev >= nNew && m_selectedFolder != prev) {
        // Another folder, not a wider compound of the old one: selections of the old folder mean nothing there.
        for (MyTimeline* timeline : timelines.visibleTimelines()) {
            if (!timeline->multiSelectionNEW().empty()) {
                mainChanged = mainChanged || timeline == &origin;
                timelines.multiSelectionRemoveAll(*timeline, false);
            }
        }
    }
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    timelines.setNeedsDisplayOnTimelines();
    if (mainChanged) {
        center.post(notifications::kChangedPicSelectionCurrentIndex);
    }
    center.post(notifications::kManualSelectionChanged);
    center.post(notifications::kUpdatedFolderSelection);
    buildNewSource(nullptr);
    if (!m_selectedFolder && !origin.picSelection()) {
        center.post(notifications::kChangedFolderEditMode);
    }
}

void AppController::updateIndexValuesForFolder(MediaFolder* folder) {
    if (!folder) {
        return;
    }
    MyTimelinesController& timelines = *m_timelinesController;
    std::vector<MyTimeline*> considered{&timelines.theTimelineView_1()};
    if (MyTimeline* second = timelines.theTimelineView_2(); second && second->isShelf()) {
        considered.push_back(second);
    }
    const std::vector<MySinglePic*> media = sortedMediaOf(folder);
    for (MyTimeline* timeline : considered) {
        const PicSet shown = timeline->visibleThumbsFromFolder(folder);
        int64_t full = 0;
        int64_t filtered = 0;
        for (MySinglePic* pic : media) {
            pic->setIndexInFolder_full(full++);
            if (shown.count(pic) != 0) {
                pic->setIndexInFolder_filtered(filtered++);
            }
        }
    }
}

bool AppController::selectFoldersIfPossible(const std::vector<MySingleFolder*>& folders) {
    if (folders.empty()) {
        if (m_outlinePlace->view()) {
            static_cast<sidebar::FolderSelectionModel*>(m_outlinePlace->view()->selectionModel())->selectFlatRows({});
        }
        return true;
    }
    auto* selectedSingle = singleFolderOf(m_selectedFolder);
    const MySingleFolder* reference =
        std::find(folders.begin(), folders.end(), selectedSingle) != folders.end() ? selectedSingle : nullptr;
    bool complete = true;
    std::vector<int> positions;
    const std::vector<MySingleFolder*> open = m_dataSource->droppedFolders();
    for (size_t i = 0; i < open.size(); ++i) {
        const MySingleFolder* folder = open[i];
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            continue;
        }
        if (!reference) {
            reference = folder;
        } else if (folder->isEXIFIgnored() != reference->isEXIFIgnored() ||
                   folder->sfEditMode() != reference->sfEditMode()) {
            complete = false;
            continue;
        }
        positions.push_back(static_cast<int>(i));
    }
    if (!positions.empty() && m_outlinePlace->model() && m_outlinePlace->view()) {
        std::vector<int> rows;
        for (int position : positions) {
            if (const int row = m_outlinePlace->model()->tree().rowOfFolderIndex(position); row >= 0) {
                rows.push_back(row);
            }
        }
        static_cast<sidebar::FolderSelectionModel*>(m_outlinePlace->view()->selectionModel())->selectFlatRows(rows);
    }
    return complete;
}
