// How the shown media are sorted and grouped and given their thumbnails, and the views' answer to new colour
// settings: the Live Photo sort, the grouping of express-imported folders, the per-folder movie-header zone, Live
// Photo sort and RAW+JPEG options, the thumbnail modes.
#include "shell/commands/SourceOptionCommands.h"
#include "platform/ExpertChange.h"

#include "shell/commands/CommandTable.h"
#include "shell/datetime/AppDateEngines.h"
#include "shell/timeline/MyTimelineView.h"

#include "datetime/SingleDateChanges.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "shell/grid/VQSController.h"
#include "shell/grid/VQSView.h"
#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemZones.h"
#include "media/item/ItemLivePhotoTimes.h"
#include "media/thumbs/ThumbsController.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/UserDefaults.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include <optional>

namespace {

using SourceOptionHost = SourceOptionCommands::Host;

// The preview-origin timeline's main item centred in its strip and shown in its grid, after a new order.
void centreSelectionsAfterResort(SourceOptionHost& host) {
    MyTimeline& origin = host.timelinesController().timeline_previewOrigin();
    for (MyTimelineView* strip : host.timelineStrips()) {
        if (&strip->timeline() == &origin && origin.picSelection()) {
            strip->scrollToCenterImage(origin.picSelection());
        }
    }
    if (VQSController* grids = host.vqsController()) {
        for (VQSView* grid : grids->visibleGrids()) {
            if (&grid->theTimelineView() == &origin) {
                grid->scrollMainVisible();
            }
        }
    }
}

// The views after the Live Photo sort changed (of the application or of folders).
void refreshAfterChangingLivePhotoSortMode(SourceOptionHost& host) {
    MyDroppedFolders& folders = host.theDataSource();
    for (MySingleFolder* folder : folders.droppedFolders()) {
        const std::vector<MySinglePic*> movies = folder->bundleDependentsLivePhotos();
        if (movies.empty()) {
            continue;
        }
        folder->sfUpdatePicsFromAndTillMain();
        // Sorted by the other member, the stills find their exact times and their overlapping neighbours again.
        for (MySinglePic* movie : movies) {
            if (MySinglePic* still = movie->bundleMasterImage()) {
                still->livePhotoTimes().setLivePhotoExactTimeCached(std::nullopt);
                still->setCompoundLivePhotoPrev(nullptr);
                still->setCompoundLivePhotoNext(nullptr);
            }
        }
        folder->refreshCompoundLivePhotosStates();
    }
    host.buildNewSource(nullptr);
    folders.refreshFolderSelectionUIOptimizeOnlyDatesChanged();
    centreSelectionsAfterResort(host);
    host.revalidateMenus();
}

// The Live Photo sort of the whole application: tag 0 by the photo, 1 by the movie.
void changeLivePhotoSortMode(SourceOptionHost& host, qint64 tag) {
    const bool byMovie = tag != 0;
    if (host.userDefaults().boolForKey(QStringLiteral("sortLPsByMov")) == byMovie) {
        return;   // the item is checked already
    }
    host.userDefaults().setValue(QStringLiteral("sortLPsByMov"), byMovie);
    refreshAfterChangingLivePhotoSortMode(host);
}

// The items of express-imported folders grouped by folder among equal dates (tag 1) or not; without a tag the stored
// mode is applied again.
void changeSlideshowOnlyMode(SourceOptionHost& host, std::optional<qint64> tag) {
    if (tag) {
        const bool on = *tag != 0;
        if (host.userDefaults().boolForKey(QStringLiteral("isSlideshowOnlyAltMode")) == on) {
            return;   // the item is checked already
        }
        host.userDefaults().setValue(QStringLiteral("isSlideshowOnlyAltMode"), on);
        host.revalidateMenus();
        // The mode groups the items of express-imported folders among equal dates: it changes nothing with fewer
        // than two of them.
        int64_t express = 0;
        for (const MySingleFolder* folder : host.theDataSource().droppedFolders()) {
            express += folder->modifyImportBecauseOfCommand() > 2 ? 1 : 0;
        }
        if (express < 2) {
            return;
        }
    }
    MyTimelinesController& timelines = host.timelinesController();
    const std::vector<MySinglePic*> first = timelines.theTimelineView_1().source_filtered();
    const MyTimeline* second = timelines.theTimelineView_2();
    const std::vector<MySinglePic*> secondBefore = second ? second->source_filtered() : std::vector<MySinglePic*>();
    host.buildNewSource(nullptr);
    host.theDataSource().refreshFolderSelectionUIOptimizeOnlyDatesChanged();
    second = timelines.theTimelineView_2();
    if (first == timelines.theTimelineView_1().source_filtered() &&
        secondBefore == (second ? second->source_filtered() : std::vector<MySinglePic*>())) {
        return;
    }
    centreSelectionsAfterResort(host);
}

// --- Per-folder options of the selected folders ---------------------------------------------------------------------

// The movie-header zone: tag 1 corrected.
void toggleQtMvhdTimezoneCorrection(SourceOptionHost& host, qint64 tag) {
    const bool on = tag != 0;
    bool changed = false;
    for (MySingleFolder* folder : host.selectedFolders()) {
        if (folder->isQuicktimeMVHDTimezoneCorrectionEnabled() == on) {
            continue;
        }
        folder->setIsQuicktimeMVHDTimezoneCorrectionEnabled(on);
        bool recomputed = false;
        for (MySinglePic* pic : folder->sfPicDetails_fullArray()) {
            MySinglePic* dependent = pic->bundleDependentImage();
            MySinglePic* movie = dependent && dependent->isMovie() ? dependent : pic;
            if (dateSource::isMovieHeader(movie->spType())) {   // dated by its movie header
                movie->zones().updateAllDatesAfterUpdatingTimezone();
                if (movie != pic) {
                    pic->zones().updateAllDatesAfterUpdatingTimezone();
                }
                recomputed = true;
            }
        }
        if (recomputed) {
            // New dates may raise or settle the folder's warnings (zones, daylight saving, minor differences).
            platform::NotificationCenter::main().post(notifications::kStaticAlertsNeedValidation, folder);
            folder->sfUpdatePicsFromAndTill();
            changed = true;
        }
    }
    host.dateEngines().singleChanges().refreshAfterSingleDateChange();
    if (changed) {
        expertChange::post(ExpertChange::MovieOption);
    }
    host.revalidateMenus();
}

// The folders' Live Photo sort: 0 as the application, 1 by the photo, 2 by the movie.
void toggleSortLPsByMovModifier(SourceOptionHost& host, qint64 tag) {
    bool changed = false;
    for (MySingleFolder* folder : host.selectedFolders()) {
        if (folder->sortLPsByMovModifier() == tag) {
            continue;
        }
        const bool before = folder->sortFolderLPsByMov();
        folder->setSortLPsByMovModifier(tag);
        changed = changed || (folder->hasLivePhotos() && folder->sortFolderLPsByMov() != before);
    }
    if (changed) {
        refreshAfterChangingLivePhotoSortMode(host);
    }
    host.revalidateMenus();
}

// The RAW+JPEG pairs' date harmonisation.
void toggleGroupHarmonizationRawJpg(SourceOptionHost& host, qint64 tag) {
    bool changed = false;
    const std::vector<MySingleFolder*> folders = host.selectedFolders();
    for (MySingleFolder* folder : folders) {
        const RawJpgHarmonizing chosen = rawJpgHarmonizing::fromNumber(tag);
        if (!folder->hasRawJpgs() || folder->rawJpgHarmonizing() == chosen) {
            continue;
        }
        folder->setRawJpgHarmonizing(chosen);
        for (MySinglePic* dependent : folder->bundleDependentsRawAndJPG()) {
            if (MySinglePic* master = dependent->bundleMasterImage()) {
                master->zones().validateDateDifferences();
                master->dates().validateDSTAmbiguityAtExportForBundle();
            }
        }
        changed = true;
    }
    for (MySingleFolder* folder : folders) {
        platform::NotificationCenter::main().post(notifications::kStaticAlertsNeedValidation, folder);
        folder->sfUpdatePicsFromAndTill();
    }
    host.dateEngines().singleChanges().refreshAfterSingleDateChange();
    if (changed) {
        expertChange::post(ExpertChange::GroupOption);
    }
    host.revalidateMenus();
}

// The member shown for a RAW+JPEG pair.
void toggleGroupDisplayRawJpgPreviewType(SourceOptionHost& host, qint64 tag) {
    bool changed = false;
    for (MySingleFolder* folder : host.selectedFolders()) {
        const RawJpgDisplay chosen = rawJpgDisplay::fromNumber(tag);
        if (!folder->hasRawJpgs() || folder->rawJpgDisplay() == chosen) {
            continue;
        }
        folder->setRawJpgDisplay(chosen);
        // Each pair's picture is made again from the member now shown.
        for (MySinglePic* dependent : folder->bundleDependentsRawAndJPG()) {
            MySinglePic* master = dependent->bundleMasterImage();
            if (master && !master->thumbs().isThumbSuppressed()) {
                master->thumbs().setIsThumbSuppressed(true);
                host.thumbsController().addImageWithoutThumb(*master);
            }
        }
        changed = true;
    }
    if (changed) {
        host.timelinesController().setNeedsDisplayOnTimelines();
        if (VQSController* grids = host.vqsController()) {
            grids->setNeedsDisplayOnGrids();
        }
        platform::NotificationCenter::main().post(notifications::kFullRefreshWithoutSelectionChange);
        host.thumbsController().checkThumbs();
    }
    host.revalidateMenus();
}

// Overlapping Live Photos shown linked in the strips and grids, or not.
void toggleLivePhotoCompHighlighting(SourceOptionHost& host) {
    const QString name = QStringLiteral("highlightLivePhotoComps");
    platform::UserDefaults& defaults = host.userDefaults();
    defaults.setValue(name, !defaults.boolForKey(name));
    for (MySingleFolder* folder : host.theDataSource().droppedFolders()) {
        folder->livePhotoOverlapsShownChanged();
    }
    host.timelinesController().setNeedsDisplayOnTimelines();
    if (VQSController* grids = host.vqsController()) {
        grids->setNeedsDisplayOnGrids();
    }
    host.revalidateMenus();
}

}   // namespace

void SourceOptionCommands::registerInto(CommandTable& c, Host& host) {
    c.add(CommandId::ChangeLivePhotoSortMode, [&host](qint64 tag) { changeLivePhotoSortMode(host, tag); });
    c.add(CommandId::ChangeSlideshowOnlyMode, [&host](qint64 tag) { changeSlideshowOnlyMode(host, tag); });
    c.add(CommandId::ChangeAutoThumbMode, [&host](qint64 tag) {
        host.thumbsController().changeAutoThumbMode(static_cast<ThumbsController::AutoThumbMode>(tag));
        host.revalidateMenus();
    });
    c.add(CommandId::ChangedAutoBGThumbGeneration, [&host](qint64 tag) {
        host.thumbsController().changedAutoBGThumbGeneration(static_cast<ThumbsController::BackgroundBuilding>(tag));
        host.revalidateMenus();
    });
    c.add(CommandId::ToggleQtMvhdTimezoneCorrection,
          [&host](qint64 tag) { toggleQtMvhdTimezoneCorrection(host, tag); });
    c.add(CommandId::ToggleSortLPsByMovModifier, [&host](qint64 tag) { toggleSortLPsByMovModifier(host, tag); });
    c.add(CommandId::ToggleGroupHarmonizationRawJpg,
          [&host](qint64 tag) { toggleGroupHarmonizationRawJpg(host, tag); });
    c.add(CommandId::ToggleGroupDisplayRawJpgPreviewType,
          [&host](qint64 tag) { toggleGroupDisplayRawJpgPreviewType(host, tag); });
    c.add(CommandId::ToggleLivePhotoCompHighlighting, [&host](qint64) { toggleLivePhotoCompHighlighting(host); });
    host.keepObserver(platform::NotificationCenter::main().observe(
        notifications::kPrefsChanged, [&host](const platform::Notification&) { host.prefsChanged(); }));
}

void SourceOptionCommands::reapplySlideshowOnlyMode(Host& host) { changeSlideshowOnlyMode(host, std::nullopt); }
