// Commands that change how the shown media are sorted and grouped, drawn in the folders' colours and given their
// thumbnails: the Live Photo sort, the grouping of express-imported folders, the per-folder movie-header zone, Live
// Photo sort and RAW+JPEG options, the thumbnail modes, and the views' answer to new colour settings.
#include "shell/AppController.h"

#include "datetime/SingleDateChanges.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "grid/VQSController.h"
#include "grid/VQSView.h"
#include "media/item/MySinglePic.h"
#include "media/thumbs/ThumbsController.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "shell/dates/AppDateEngines.h"
#include "shell/strips/MyTimelineView.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "platform/NotificationNames.h"

namespace {

using notifications::kExpertRelevantChangeWasMade;
constexpr int64_t kChangeMovieOption = 7;
constexpr int64_t kChangeGroupOption = 8;

void postChange(int64_t type) {
    platform::NotificationCenter::main().post(kExpertRelevantChangeWasMade,
                                              {{QStringLiteral("changeType"), QVariant::fromValue<qint64>(type)}});
}

} // namespace

void AppController::registerSourceOptionCommands() {
    auto& c = m_commands;
    c.add(CommandId::ChangeLivePhotoSortMode, [this](qint64 tag) { changeLivePhotoSortMode(tag); });
    c.add(CommandId::ChangeSlideshowOnlyMode, [this](qint64 tag) { changeSlideshowOnlyMode(tag); });
    c.add(CommandId::ChangeAutoThumbMode, [this](qint64 tag) {
        thumbsController().changeAutoThumbMode(tag);
        revalidateMenus();
    });
    c.add(CommandId::ChangedAutoBGThumbGeneration, [this](qint64 tag) {
        thumbsController().changedAutoBGThumbGeneration(tag);
        revalidateMenus();
    });
    c.add(CommandId::ToggleQtMvhdTimezoneCorrection, [this](qint64 tag) { toggleQtMvhdTimezoneCorrection(tag); });
    c.add(CommandId::ToggleSortLPsByMovModifier, [this](qint64 tag) { toggleSortLPsByMovModifier(tag); });
    c.add(CommandId::ToggleGroupHarmonizationRawJpg, [this](qint64 tag) { toggleGroupHarmonizationRawJpg(tag); });
    c.add(CommandId::ToggleGroupDisplayRawJpgPreviewType,
             [this](qint64 tag) { toggleGroupDisplayRawJpgPreviewType(tag); });
    m_tokens.push_back(platform::NotificationCenter::main().observe(
        notifications::kPrefsChanged, [this](const platform::Notification&) { prefsChanged(); }));
}

// --- Sorting -------------------------------------------------------------------------------------------------------

void AppController::centreSelectionsAfterResort() {
    MyTimeline& origin = m_timelinesController->timeline_previewOrigin();
    for (MyTimelineView* strip : timelineStrips()) {
        if (&strip->timeline() == &origin && origin.picSelection()) {
            strip->scrollToCenterImage(origin.picSelection());
        }
    }
    if (m_vqsController) {
        for (VQSView* grid : m_vqsController->visibleGrids()) {
            if (&grid->theTimelineView() == &origin) {
                grid->scrollMainVisible();
            }
        }
    }
}

void AppController::changeLivePhotoSortMode(qint64 tag) {
    const bool byMovie = tag != 0;
    if (userDefaults().boolForKey(QStringLiteral("sortLPsByMov")) == byMovie) {
        return;   // the item is checked already
    }
    userDefaults().setValue(QStringLiteral("sortLPsByMov"), byMovie);
    refreshAfterChangingLivePhotoSortMode();
}

void AppController::refreshAfterChangingLivePhotoSortMode() {
    for (MySingleFolder* folder : m_dataSource->droppedFolders()) {
        const std::vector<MySinglePic*> movies = folder->bundleDependentsLivePhotos();
        if (movies.empty()) {
            continue;
        }
        folder->sfUpdatePicsFromAndTillMain();
        // Sorted by the other member, the stills find their exact times and their overlapping neighbours again.
        for (MySinglePic* movie : movies) {
            if (MySinglePic* still = movie->bundleMasterImage()) {
                still->setLivePhotoExactTimeCached(std::nullopt);
                still->setCompoundLivePhotoPrev(nullptr);
                still->setCompoundLivePhotoNext(nullptr);
            }
        }
        folder->refreshCompoundLivePhotosStates();
    }
    buildNewSource(nullptr);
    m_dataSource->refreshFolderSelectionUIOptimizeOnlyDatesChanged();
    centreSelectionsAfterResort();
    revalidateMenus();
}

void AppController::changeSlideshowOnlyMode(std::optional<qint64> tag) {
    if (tag) {
        const bool on = *tag != 0;
        if (userDefaults().boolForKey(QStringLiteral("isSlideshowOnlyAltMode")) == on) {
            return;   // the item is checked already
        }
        userDefaults().setValue(QStringLiteral("isSlideshowOnlyAltMode"), on);
        revalidateMenus();
        // The mode groups the items of express-imported folders among equal dates: it changes nothing with fewer
        // than two of them.
        int64_t express = 0;
        for (const MySingleFolder* folder : m_dataSource->droppedFolders()) {
            express += folder->modifyImportBecauseOfCommand() > 2 ? 1 : 0;
        }
        if (express < 2) {
            return;
        }
    }
    MyTimelinesController& timelines = *m_timelinesController;
    const std::vector<MySinglePic*> first = timelines.theTimelineView_1().source_filtered();
    const MyTimeline* second = timelines.theTimelineView_2();
    const std::vector<MySinglePic*> secondBefore = second ? second->source_filtered() : std::vector<MySinglePic*>();
    buildNewSource(nullptr);
    m_dataSource->refreshFolderSelectionUIOptimizeOnlyDatesChanged();
    second = timelines.theTimelineView_2();
    if (first == timelines.theTimelineView_1().source_filtered() &&
        secondBefore == (second ? second->source_filtered() : std::vector<MySinglePic*>())) {
        return;
    }
    centreSelectionsAfterResort();
}

// --- Per-folder options of the selected folders ---------------------------------------------------------------------

void AppController::toggleQtMvhdTimezoneCorrection(qint64 tag) {
    const bool on = tag != 0;
    bool changed = false;
    for (MySingleFolder* folder : selectedFolders()) {
        if (folder->isQuicktimeMVHDTimezoneCorrectionEnabled() == on) {
            continue;
        }
        folder->setIsQuicktimeMVHDTimezoneCorrectionEnabled(on);
        bool recomputed = false;
        for (MySinglePic* pic : folder->sfPicDetails_fullArray()) {
            MySinglePic* dependent = pic->bundleDependentImage();
            MySinglePic* movie = dependent && dependent->isMovie() ? dependent : pic;
            if (dateSource::isMovieHeader(movie->spType())) {   // dated by its movie header
                movie->updateAllDatesAfterUpdatingTimezone();
                if (movie != pic) {
                    pic->updateAllDatesAfterUpdatingTimezone();
                }
                recomputed = true;
            }
        }
        if (recomputed) {
            folder->sfUpdatePicsFromAndTill();
            changed = true;
        }
    }
    m_dateEngines->singleChanges().updateSeveralThings_like_AfterDragInSingleMode();
    if (changed) {
        postChange(kChangeMovieOption);
    }
    revalidateMenus();
}

void AppController::toggleSortLPsByMovModifier(qint64 tag) {
    bool changed = false;
    for (MySingleFolder* folder : selectedFolders()) {
        if (folder->sortLPsByMovModifier() == tag) {
            continue;
        }
        const bool before = folder->sortFolderLPsByMov();
        folder->setSortLPsByMovModifier(tag);
        changed = changed || (folder->hasLivePhotos() && folder->sortFolderLPsByMov() != before);
    }
    if (changed) {
        refreshAfterChangingLivePhotoSortMode();
    }
    revalidateMenus();
}

void AppController::toggleGroupHarmonizationRawJpg(qint64 tag) {
    bool changed = false;
    const std::vector<MySingleFolder*> folders = selectedFolders();
    for (MySingleFolder* folder : folders) {
        if (!folder->hasRawJpgs() || folder->harmonizingRawJpgsType() == tag) {
            continue;
        }
        folder->setHarmonizingRawJpgsType(tag);
        for (MySinglePic* dependent : folder->bundleDependentsRawAndJPG()) {
            if (MySinglePic* master = dependent->bundleMasterImage()) {
                master->validateDateDifferences();
                master->validateDSTAmbiguityAtExportForBundle();
            }
        }
        changed = true;
    }
    for (MySingleFolder* folder : folders) {
        folder->sfUpdatePicsFromAndTill();
    }
    m_dateEngines->singleChanges().updateSeveralThings_like_AfterDragInSingleMode();
    if (changed) {
        postChange(kChangeGroupOption);
    }
    revalidateMenus();
}

void AppController::toggleGroupDisplayRawJpgPreviewType(qint64 tag) {
    bool changed = false;
    for (MySingleFolder* folder : selectedFolders()) {
        if (!folder->hasRawJpgs() || folder->rawJpgDisplayType() == tag) {
            continue;
        }
        folder->setRawJpgDisplayType(tag);
        // Each pair's picture is made again from the member now shown.
        for (MySinglePic* dependent : folder->bundleDependentsRawAndJPG()) {
            MySinglePic* master = dependent->bundleMasterImage();
            if (master && !master->isThumbSuppressed()) {
                master->setIsThumbSuppressed(true);
                thumbsController().addImageWithoutThumb(*master);
            }
        }
        changed = true;
    }
    if (changed) {
        m_timelinesController->setNeedsDisplayOnTimelines();
        if (m_vqsController) {
            m_vqsController->setNeedsDisplayOnGrids();
        }
        platform::NotificationCenter::main().post(notifications::kFullRefreshWithoutSelectionChange);
        thumbsController().checkThumbs();
    }
    revalidateMenus();
}

// --- Colours -----------------------------------------------------------------------------------------------------------

void AppController::prefsChanged() {
    if (!m_dataSource || !m_timelinesController) {
        return;   // before the set-up: the views take the colours when they are made
    }
    m_dataSource->prefsChanged();
    m_timelinesController->setNeedsDisplayOnTimelines();
    if (m_vqsController) {
        m_vqsController->setNeedsDisplayOnGrids();
    }
    platform::NotificationCenter::main().post(notifications::kPrefsChangedColors);
    setMarkersNeedUpdate(true);
    m_dataSource->refreshFolderSelectionUI();
}
