#include "shell/AppHostAdapters.h"

#include "folders/import/MediaReimport.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include <algorithm>
#include <iterator>

namespace {

// The folder is the selected one, or a member of the selected compound folder.
bool isInFolder(const MediaFolder* folder, MediaFolder* selected) {
    if (!selected || !folder) {
        return false;
    }
    if (folder == selected) {
        return true;
    }
    if (!selected->isCompound()) {
        return false;
    }
    const std::vector<MediaFolder*> members = selected->folders();
    return std::find(members.begin(), members.end(), folder) != members.end();
}

MySinglePic* firstInSourceOrder(std::vector<MySinglePic*> pics) {
    pics = MyTimelinesController::sortedThumbsArray(std::move(pics));
    return pics.empty() ? nullptr : pics.front();
}

}   // namespace

void AppController::AppImportHub::leaveFullScreenViews() {
    if (!m_app.m_fullScreenPreview || !m_app.isFspOrVqsFspInFront()) {
        return;
    }
    FullScreenPreviewController& preview = m_app.m_fullScreenPreview->controller();
    if (preview.isVqsFspShowing()) {
        m_app.m_fullScreenPreview->closeGridInsidePreview();
    }
    if (preview.isPrevOpening()) {
        preview.fspCloseAll();
    }
}

bool AppController::AppImportHub::isPreviewOriginTimelineShelf() const {
    return m_app.timelinesController().timeline_previewOrigin().isShelf();
}

void AppController::AppImportHub::bringMainWindowToFront() {
    MainWindow* window = m_app.mainWindow();
    if (!m_app.isLaunched() || !window) {
        return;
    }
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

void AppController::AppImportHub::importFinishedWithRelatedDeps(const std::vector<MySinglePic*>& rawJpgDependents,
                                                                const std::vector<MySinglePic*>& livePhotoDependents) {
    // A dependent that landed on the shelf takes its group there; one in the timeline keeps its group out of it.
    MyTimelinesController& timelines = m_app.timelinesController();
    MyTimeline* shelf = timelines.isShelfed() ? timelines.timeline_shelf() : nullptr;
    if (!shelf) {
        return;
    }
    std::optional<PicSet>& shelved = shelf->source_shelf_full();
    const std::vector<MySinglePic*>& full = timelines.source_full();
    for (const std::vector<MySinglePic*>* dependents : {&rawJpgDependents, &livePhotoDependents}) {
        for (MySinglePic* pic : *dependents) {
            MySinglePic* master = pic->bundleMasterImage();
            if (shelved && shelved->erase(pic) != 0) {
                if (master) {
                    master->setForceGroupInView(2);
                }
            } else if (master && std::find(full.begin(), full.end(), pic) != full.end()) {
                master->setForceGroupInView(1);
            }
        }
    }
}

void AppController::AppImportHub::validateStaticAlertsForFolder(MySingleFolder& folder) {
    m_app.staticAlerts().validateStaticAlertsForFolder(folder);
}

void AppController::AppImportHub::validateAlerts() { m_app.staticAlerts().validateAlerts(); }

void AppController::AppImportHub::setDocumentEdited(bool edited) {
    if (MainWindow* window = m_app.mainWindow()) {
        window->setWindowModified(edited);
    }
}

void AppController::AppImportHub::refreshAfterImportOf(MySingleFolder& folder) {
    if (isInFolder(&folder, m_app.selectedFolder()) && m_app.m_folderShiftBar) {
        m_app.m_folderShiftBar->refresh();
    }
}

void AppController::AppImportHub::loadMissingAllValuesOnDependentMovie(MySinglePic& movie) {
    m_app.thumbsController().loadMissingAllValuesOnDependentMovie(movie);
}

void AppController::AppImportHub::finishedReimport(MySingleFolder&, const std::vector<MySinglePic*>& pics) {
    // Only the latest re-import restores selections, and only into the selected folder when it brought several media.
    if (pics.empty()) {
        return;
    }
    MySinglePic* const p = pics.front();
    MediaFolder* const selected = m_app.selectedFolder();
    const int64_t current = m_app.mediaReimport().currentReimportId();
    if ((p->spSingleRealFolder() != selected && pics.size() > 1) || p->reimportId() != current) {
        return;
    }
    const bool inSelected = isInFolder(p->spSingleRealFolder(), selected);
    const bool singleMediaMode = selected && selected->sfEditMode() == EditMode::SingleItem;
    for (MyTimeline* timeline : m_app.timelinesController().visibleTimelines()) {
        MySinglePic* main = timeline->picSelection();
        if (main && main->reimportId() != 0 && main->reimportId() != current) {
            continue;   // the timeline shows a later choice of the user's
        }
        if (singleMediaMode && inSelected) {
            const PicSet visible = timeline->visibleThumbsFromFolder(p->spSingleRealFolder());
            std::vector<MySinglePic*> candidates;
            std::copy_if(pics.begin(), pics.end(), std::back_inserter(candidates),
                         [&visible](MySinglePic* pic) { return visible.count(pic) != 0; });
            if (main) {
                candidates.push_back(main);
            }
            if (candidates.size() >= 2) {
                for (MySinglePic* pic : candidates) {
                    timeline->multiSelectionAddRaw(pic);
                }
            } else if (candidates.empty() && !main && pics.size() >= 2) {
                timeline->setPreFilter_multiSelection(PicSet(pics.begin(), pics.end()));
                timeline->setPreFilter_selection(firstInSourceOrder(pics));
            }
            if (!main && !candidates.empty()) {
                timeline->setPicSelectionSilentExtreme(firstInSourceOrder(candidates));
            }
        } else if (!inSelected) {
            if (!timeline->currentSelectionTarget()) {
                timeline->setCurrentSelectionTarget(firstInSourceOrder(pics));
            }
        } else if (!main) {
            timeline->setPicSelectionSilentExtreme(firstInSourceOrder(pics));
        }
    }
    m_app.updateSinglePicSelectionUI();
    platform::NotificationCenter::main().post(notifications::kChangedPicSelectionCurrentIndex);
}

bool AppController::AppImportHub::hasShelfTimeline() const { return m_app.timelinesController().isShelfed(); }

bool AppController::AppImportHub::isOnShelf(const MySinglePic& pic) const {
    const PicSet* shelf = m_app.timelinesController().source_allShelfs();
    return shelf && shelf->count(const_cast<MySinglePic*>(&pic)) != 0;
}

bool AppController::AppImportHub::isInSourceWithoutShelfs(const MySinglePic& pic) const {
    const std::vector<MySinglePic*>& full = m_app.timelinesController().source_full();
    return !isOnShelf(pic) && std::find(full.begin(), full.end(), &pic) != full.end();
}
