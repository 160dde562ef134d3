#include "datetime/SingleDateChanges.h"

#include "datetime/DateEngineSupport.h"
#include "datetime/DateViews.h"
#include "folders/MediaTypeTexts.h"
#include "folders/MySingleFolder.h"
#include "media/MediaFolder.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemDates.h"
#include "platform/Localized.h"
#include "platform/UndoManager.h"

#include <cmath>

namespace {

void registerShiftUndo(platform::UndoManager* undo, MySinglePic& pic, double seconds, bool isSelection, int64_t state) {
    if (undo) {
        undo->registerUndo(&pic, [pic = &pic, seconds, isSelection, state] {
            mediaItem::dates(*pic).undoRedoUpdateSinglePicModeDate(-seconds, isSelection, state);
        });
    }
}

// The folder whose first and last dates follow the change: the item's own folder (a compound folder recounts
// through its members).
void recountFolderOf(MySinglePic* pic, bool main) {
    if (!pic) {
        return;
    }
    if (auto* folder = singleFolderOf(mediaItem::spSingleRealFolder(*pic))) {
        if (main) {
            folder->sfUpdatePicsFromAndTillMain();
        } else {
            folder->sfUpdatePicsFromAndTill();
        }
    }
}

}   // namespace

SingleDateChanges::SingleDateChanges(DateEngineHost& app, DateTimeline& timeline, DateViewsRefresh& views)
    : m_app(app), m_timeline(timeline), m_views(views) {}

double SingleDateChanges::roundedSeconds(double seconds) { return std::round(seconds); }

void SingleDateChanges::updateThumbValues(const std::vector<DateDifferenceInfo>& records, MySinglePic* selection) {
    platform::UndoManager* undo = m_app.uManager();
    const int64_t state = m_timeline.mirrorFirstRespState();
    MySinglePic* first = records.empty() ? nullptr : records.front().thumb;
    for (const DateDifferenceInfo& record : records) {
        if (!record.thumb || mediaItem::isMovedToTrash(*record.thumb)) {
            continue;
        }
        mediaItem::dates(*record.thumb).updateSinglePicModificationBy(record.dateDifference);
        registerShiftUndo(undo, *record.thumb, record.dateDifference, record.thumb == selection, state);
    }
    recountFolderOf(first, false);
}

void SingleDateChanges::quickUpdateThumbValues(const std::vector<DateDifferenceInfo>& records) {
    for (const DateDifferenceInfo& record : records) {
        if (record.thumb && !mediaItem::isMovedToTrash(*record.thumb)) {
            mediaItem::dates(*record.thumb).updateSinglePicModificationBy(record.dateDifference);
        }
    }
    recountFolderOf(records.empty() ? nullptr : records.front().thumb, false);
}

void SingleDateChanges::dragMovesValuesBy(double seconds, const std::vector<MySinglePic*>& pics,
                                          MySinglePic* selection) {
    if (pics.empty()) {
        return;
    }
    platform::UndoManager* undo = m_app.uManager();
    const int64_t state = m_timeline.mirrorFirstRespState();
    if (undo) {
        undo->beginUndoGrouping();
    }
    for (MySinglePic* pic : pics) {
        if (!mediaItem::isMovedToTrash(*pic)) {
            mediaItem::dates(*pic).updateSinglePicModificationBy(seconds);
            registerShiftUndo(undo, *pic, seconds, pic == selection, state);
        }
    }
    if (undo) {
        undo->setActionName(platform::localized(QStringLiteral("dragInSingleMode")));
        undo->endUndoGrouping();
    }
    recountFolderOf(pics.front(), true);
    updateSeveralThingsAfterDragInSingleMode();
}

void SingleDateChanges::quickDragMovesValuesBy(double seconds, const std::vector<MySinglePic*>& pics,
                                               MySinglePic* /*selection*/) {
    if (pics.empty()) {
        return;
    }
    for (MySinglePic* pic : pics) {
        if (!mediaItem::isMovedToTrash(*pic)) {
            mediaItem::dates(*pic).updateSinglePicModificationBy(seconds);
        }
    }
    recountFolderOf(pics.front(), true);
    updateSeveralThingsAfterDragInSingleMode();
}

void SingleDateChanges::dragChangedSinglePicModeDate(const std::vector<MySinglePic*>& selectedThumbs,
                                                     double moveDateToTarget) {
    const bool liveMove = m_timeline.isArrowsLiveMoveInProgress();
    if (moveDateToTarget == 0.0 && !liveMove) {
        refreshAfterSingleDateChange();
        return;
    }
    const std::vector<MySinglePic*> sorted = m_timeline.sortedThumbsArray(selectedThumbs);
    const auto shifted = [moveDateToTarget](const MySinglePic* pic) -> platform::OptionalDate {
        const platform::OptionalDate read = mediaItem::dates(*pic).spDateTimeOriginal();
        if (!read) {
            return std::nullopt;
        }
        return read->addingTimeInterval(mediaItem::dates(*pic).singlePicModification() + moveDateToTarget);
    };
    if (!sorted.empty()) {
        const platform::OptionalDate earliest = shifted(sorted.front());
        const platform::OptionalDate latest = shifted(sorted.back());
        if ((earliest && *earliest < date_engines::minDate()) || (latest && *latest > date_engines::maxDate())) {
            m_views.beep();
            refreshAfterSingleDateChange();
            return;
        }
    }
    if (liveMove && m_timeline.sortedSelectedThumbsArray().size() > 1) {
        quickDragMovesValuesBy(moveDateToTarget, selectedThumbs, m_timeline.picSelection());
    } else {
        dragMovesValuesBy(moveDateToTarget, selectedThumbs, m_timeline.picSelection());
    }
}

void SingleDateChanges::dragChangedSinglePicAltModeDates(const std::vector<MySinglePic*>& sortedSelectedThumbs,
                                                         platform::Date fromDate, platform::Date toDate) {
    const double n = static_cast<double>(sortedSelectedThumbs.size());
    const double step = toDate.timeIntervalSince(fromDate) / (n + 1.0);
    std::vector<DateDifferenceInfo> records;
    for (size_t i = 0; i < sortedSelectedThumbs.size(); ++i) {
        MySinglePic* pic = sortedSelectedThumbs[i];
        const double target = roundedSeconds(fromDate.secondsSince1970() + static_cast<double>(i + 1) * step);
        const platform::OptionalDate current = mediaItem::dates(*pic).spDateTimeModified_sort();
        if (current && target != current->secondsSince1970()) {
            records.push_back({pic, target - current->secondsSince1970()});
        }
    }
    const bool liveMove = m_timeline.isArrowsLiveMoveInProgress();
    if (records.empty() && !liveMove) {
        refreshAfterSingleDateChange();
        return;
    }
    if (liveMove && m_timeline.sortedSelectedThumbsArray().size() > 1) {
        quickUpdateThumbValues(records);
        updateSeveralThingsAfterDragInSingleMode();
        return;
    }
    updateThumbValues(records, m_timeline.picSelection());
    if (platform::UndoManager* undo = m_app.uManager()) {
        // "Spread Dates of Photos": the word for the media of the first item's folder, in the plural.
        const MySinglePic* first = sortedSelectedThumbs.empty() ? nullptr : sortedSelectedThumbs.front();
        const auto* folder = first ? singleFolderOf(mediaItem::spSingleRealFolder(*first)) : nullptr;
        undo->setActionName(MediaTypeTexts::stringByAddingMediaTypeTo(
            platform::localized(QStringLiteral("altDragMultiInSingleMode")), folder, false));
    }
    updateSeveralThingsAfterDragInSingleMode();
}

void SingleDateChanges::dateValuesResetSingleMode() {
    std::vector<DateDifferenceInfo> records;
    for (MySinglePic* pic : date_engines::folderPics(m_app.selectedFolder())) {
        const platform::OptionalDate shifted = mediaItem::dates(*pic).singlePicModeDate();
        const platform::OptionalDate read = mediaItem::dates(*pic).spDateTimeOriginal();
        if (shifted && read) {
            records.push_back({pic, read->timeIntervalSince(*shifted)});
        }
    }
    updateThumbValues(records, m_timeline.picSelection());
    if (platform::UndoManager* undo = m_app.uManager()) {
        undo->setActionName(platform::localized(QStringLiteral("resetAllInSingleMode")));
    }
    updateSeveralThingsAfterDragInSingleMode();
}

void SingleDateChanges::updateSeveralThingsWasRealDragInSingleMode(bool wasReal) {
    m_views.refreshFolderSelectionUIOptimizeOnlyDatesChanged();
    m_views.buildNewSource();
    m_views.updateChangesUI();
    m_views.updateSinglePicSelectionUI();
    if (wasReal) {
        expertChange::post(ExpertChange::ItemDates);
    }
    m_views.validateAlerts();
}
