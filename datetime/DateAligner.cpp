#include "datetime/DateAligner.h"

#include "datetime/DateEngineSupport.h"
#include "datetime/DateViews.h"
#include "folders/MySingleFolder.h"
#include "media/MediaFolder.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemInPlaceSave.h"
#include "media/item/ItemNewDates.h"
#include "media/item/ItemDates.h"
#include "platform/Localized.h"
#include "platform/LocalizedStandardCompare.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "platform/NotificationNames.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int64_t kFirstCopyTag = 6;
constexpr int64_t kLastCopyTag = 13;

double flooredSeconds(platform::Date date) { return std::floor(date.secondsSince1970()); }

// The current date of the item as the views sort it, floored; none without one.
std::optional<double> currentFloor(const MySinglePic* pic) {
    const platform::OptionalDate date = mediaItem::dates(*pic).spDateTimeModified_sort();
    return date ? std::optional<double>(flooredSeconds(*date)) : std::nullopt;
}

DateDifferenceInfo recordTo(MySinglePic* pic, double target) {
    return {pic, target - currentFloor(pic).value_or(target)};
}

// Two neighbours share the same whole second.
bool areThereIdenticalTimesIn(const std::vector<MySinglePic*>& sorted) {
    for (size_t i = 1; i < sorted.size(); ++i) {
        if (currentFloor(sorted[i - 1]) == currentFloor(sorted[i])) {
            return true;
        }
    }
    return false;
}

// The sort item computes its new dates with the current options; the folder owns it, only the view is const.
MySinglePic& mutableSortPic(MySinglePic& pic) { return const_cast<MySinglePic&>(mediaItem::dates(pic).sortPic()); }

}   // namespace

DateAligner::DateAligner(DateEngineHost& app, DateTimeline& timeline, DateViewsRefresh& views,
                         SingleDateChanges& singleChanges)
    : m_app(app), m_timeline(timeline), m_views(views), m_singleChanges(singleChanges) {}

bool DateAligner::realignSelection(int64_t tag) {
    switch (tag) {
    case 1:
        alignByMatchingGaps();
        return true;
    case 2:
        alignByMinimizingGaps();
        return true;
    case 3:
        alignByFilename();
        return true;
    case 4:
        alignByReversing();
        return true;
    case 5:
        alignByReversingAlt();
        return true;
    case 20:
    case 21:
    case 22:
    case 23:
        return false;
    default:
        alignByCopyingOtherFileDate(tag);
        return true;
    }
}

void DateAligner::apply(const std::vector<DateDifferenceInfo>& records, const QString& actionKey) {
    m_singleChanges.updateThumbValues(records, m_timeline.picSelection());
    if (platform::UndoManager* undo = m_app.uManager()) {
        undo->setActionName(platform::localized(actionKey));
    }
    m_singleChanges.updateSeveralThingsAfterDragInSingleMode();
}

void DateAligner::alignByMatchingGaps() {
    const std::vector<MySinglePic*> sorted = m_timeline.sortedSelectedThumbsArray();
    if (sorted.size() < 3) {
        return;
    }
    const double first = currentFloor(sorted.front()).value_or(0.0);
    const double last = currentFloor(sorted.back()).value_or(first);
    const double step = (last - first) / static_cast<double>(sorted.size() - 1);
    std::vector<DateDifferenceInfo> records{{sorted.front(), 0.0}, {sorted.back(), 0.0}};
    for (size_t i = 1; i + 1 < sorted.size(); ++i) {
        const double target = SingleDateChanges::roundedSeconds(first + static_cast<double>(i) * step);
        records.push_back(recordTo(sorted[i], target));
    }
    apply(records, QStringLiteral("alignByMatchingGaps"));
}

void DateAligner::alignByMinimizingGaps() {
    const std::vector<MySinglePic*> sorted = m_timeline.sortedSelectedThumbsArray();
    if (sorted.empty()) {
        return;
    }
    MySinglePic* main = m_timeline.picSelection();
    const auto at = std::find(sorted.cbegin(), sorted.cend(), main);
    if (at == sorted.cend()) {
        return;
    }
    const QString actionKey = areThereIdenticalTimesIn(sorted) ? QStringLiteral("alignByMinimizingGapsAlt")
                                                               : QStringLiteral("alignByMinimizingGaps");
    const auto k = static_cast<size_t>(at - sorted.cbegin());
    const double anchor = currentFloor(main).value_or(0.0);
    std::vector<DateDifferenceInfo> records{{main, 0.0}};
    for (size_t i = k + 1; i < sorted.size(); ++i) {
        records.push_back(recordTo(sorted[i], anchor + static_cast<double>(i - k)));
    }
    for (size_t i = k; i-- > 0;) {
        records.push_back(recordTo(sorted[i], anchor - static_cast<double>(k - i)));
    }
    apply(records, actionKey);
}

void DateAligner::alignByFilename() {
    const std::vector<MySinglePic*> sorted = m_timeline.sortedSelectedThumbsArray();
    if (sorted.empty()) {
        return;
    }
    std::vector<MySinglePic*> byName = sorted;
    std::stable_sort(byName.begin(), byName.end(), [](const MySinglePic* a, const MySinglePic* b) {
        return platform::localizedStandardCompare(mediaItem::spSortNameCachedErrorOrReal(*a),
                                                  mediaItem::spSortNameCachedErrorOrReal(*b)) < 0;
    });
    if (byName == sorted) {
        return;
    }
    std::vector<DateDifferenceInfo> records;
    for (size_t i = 0; i < byName.size(); ++i) {
        records.push_back(recordTo(byName[i], currentFloor(sorted[i]).value_or(0.0)));
    }
    apply(records, QStringLiteral("alignByFileName"));
}

void DateAligner::alignByReversing() {
    const std::vector<MySinglePic*> sorted = m_timeline.sortedSelectedThumbsArray();
    if (sorted.empty()) {
        return;
    }
    std::vector<DateDifferenceInfo> records;
    for (size_t i = 0; i < sorted.size(); ++i) {
        records.push_back(recordTo(sorted[i], currentFloor(sorted[sorted.size() - 1 - i]).value_or(0.0)));
    }
    apply(records, QStringLiteral("alignByReversing"));
}

void DateAligner::alignByReversingAlt() {
    const std::vector<MySinglePic*> sorted = m_timeline.sortedSelectedThumbsArray();
    if (sorted.size() < 2) {
        return;
    }
    std::vector<double> times;
    for (const MySinglePic* pic : sorted) {
        const platform::OptionalDate date = mediaItem::dates(*pic).spDateTimeModified_sort();
        times.push_back(date ? date->secondsSince1970() : 0.0);
    }
    std::vector<double> gaps;
    for (size_t j = 1; j < times.size(); ++j) {
        gaps.push_back(times[j] - times[j - 1]);
    }
    std::reverse(gaps.begin(), gaps.end());
    // From the last item to the first: the last gets the first time, and every neighbour pair keeps its gap.
    std::vector<DateDifferenceInfo> records;
    double running = times.front();
    for (size_t step = 0; step < sorted.size(); ++step) {
        const size_t i = sorted.size() - 1 - step;
        if (step > 0) {
            running += gaps[step - 1];
        }
        records.push_back(recordTo(sorted[i], std::floor(running)));
    }
    apply(records, QStringLiteral("alignByReversingAlt"));
}

bool DateAligner::isCleanDate(platform::OptionalDate date) {
    return date && *date != platform::Date::distantPast() && *date != platform::Date::distantFuture();
}

platform::OptionalDate DateAligner::otherFileDate(const MySinglePic& pic, int64_t tag) {
    switch (tag) {
    case 6:
        return mediaItem::dates(pic).exifDateTimeDigitizedOLD();
    case 7:
        return mediaItem::dates(pic).exifDateTimeDigitizedNEW();
    case 8:
        return mediaItem::dates(pic).tiffDateTimeOLD();
    case 9:
        return mediaItem::dates(pic).tiffDateTimeNEW();
    case 10:
        return mediaItem::dates(pic).fileCreationDateOLD();
    case 11:
        return mediaItem::dates(pic).fileCreationDateNEW();
    case 12:
        return mediaItem::dates(pic).fileModificationDateOLD();
    case 13:
        return mediaItem::dates(pic).fileModificationDateNEW();
    default:
        return std::nullopt;
    }
}

void DateAligner::alignByCopyingOtherFileDate(int64_t tag) {
    const std::vector<MySinglePic*> selected = m_timeline.allSelectedThumbs();
    if (selected.empty()) {
        return;
    }
    std::vector<DateDifferenceInfo> records;
    for (MySinglePic* pic : selected) {
        MySinglePic& sortPic = mutableSortPic(*pic);
        mediaItem::newDates(sortPic).calculateNewDatesWithCachedPrefSettings(nullptr);
        const platform::OptionalDate date = otherFileDate(sortPic, tag);
        const platform::OptionalDate current = mediaItem::dates(sortPic).spDateTimeModified();
        if (isCleanDate(date) && current) {
            records.push_back({pic, flooredSeconds(*date) - flooredSeconds(*current)});
        }
    }
    if (!records.empty()) {
        apply(records, QStringLiteral("alignByCopyingOtherFileDate"));
    }
}

DateAligner::CopyMenuState DateAligner::validateForAlignByCopyingOtherFileDate() const {
    CopyMenuState state;
    const std::vector<MySinglePic*> selected = m_timeline.allSelectedThumbs();
    state.titleKey = selected.size() > 1 ? QStringLiteral("menu_copyOtherFileDate_selection")
                                         : QStringLiteral("menu_copyOtherFileDate_single");
    if (selected.empty()) {
        return state;
    }
    const auto allKnown = [&state] {
        return std::all_of(state.enabled.cbegin(), state.enabled.cend(), std::identity{});
    };
    for (MySinglePic* pic : selected) {
        if (allKnown()) {
            break;
        }
        MySinglePic& sortPic = mutableSortPic(*pic);
        const platform::OptionalDate original = mediaItem::dates(sortPic).spDateTimeOriginal();
        const platform::OptionalDate modified = mediaItem::dates(sortPic).spDateTimeModified();
        const auto differsFromMain = [&](platform::OptionalDate date) {
            return isCleanDate(date) && date != original && date != modified;
        };
        std::array<bool, 4> oldApplies{};
        for (int64_t tag = kFirstCopyTag; tag <= kLastCopyTag; tag += 2) {
            const auto kind = static_cast<size_t>((tag - kFirstCopyTag) / 2);
            oldApplies[kind] = differsFromMain(otherFileDate(sortPic, tag));
            state.enabled[kind * 2] = state.enabled[kind * 2] || oldApplies[kind];
        }
        bool newOpen = false;
        for (size_t kind = 0; kind < 4; ++kind) {
            newOpen = newOpen || !state.enabled[kind * 2 + 1];
        }
        if (!newOpen) {
            continue;
        }
        mediaItem::newDates(sortPic).calculateNewDatesWithCachedPrefSettings(nullptr);
        for (int64_t tag = kFirstCopyTag + 1; tag <= kLastCopyTag; tag += 2) {
            const auto kind = static_cast<size_t>((tag - kFirstCopyTag) / 2);
            const platform::OptionalDate newDate = otherFileDate(sortPic, tag);
            const bool applies =
                oldApplies[kind] && newDate != otherFileDate(sortPic, tag - 1) && differsFromMain(newDate);
            state.enabled[kind * 2 + 1] = state.enabled[kind * 2 + 1] || applies;
        }
    }
    state.any = std::any_of(state.enabled.cbegin(), state.enabled.cend(), std::identity{});
    return state;
}

void DateAligner::changeExifDateTimeTags(TagChange type, const std::optional<QString>& menuItemTitle) {
    MySinglePic* main = m_timeline.picSelection();
    MediaFolder* selectedFolder = m_app.selectedFolder();
    platform::UndoManager* undo = m_app.uManager();
    if (undo) {
        undo->beginUndoGrouping();
    }
    const std::vector<MySinglePic*> pics =
        type == TagChange::RemoveAll ? date_engines::folderPics(selectedFolder) : m_timeline.allSelectedThumbs();
    for (MySinglePic* pic : pics) {
        if (type == TagChange::Complete) {
            if (mediaItem::inPlaceSave(*pic).areBundleExifDateTimeTagsAddable()) {
                mediaItem::inPlaceSave(*pic).completeExifDateTimeTags(true, pic == main);
            }
        } else if (mediaItem::inPlaceSave(*pic).shouldBundleAddExifDateTimeTags()) {
            mediaItem::inPlaceSave(*pic).completeExifDateTimeTags(false, pic == main);
        }
    }
    if (undo) {
        undo->setActionName(menuItemTitle ? *menuItemTitle
                                          : platform::localized(QStringLiteral("completeDateTimeTags_remove_all")));
        undo->endUndoGrouping();
    }
    const std::vector<MySingleFolder*> folders = date_engines::realFolders(selectedFolder);
    for (MySingleFolder* folder : folders) {
        folder->refreshExifDateTimeAddedImages();
    }
    if (m_views.isAnyPrevOpening()) {
        if (m_views.isVqsSelectionModeVisible()) {
            m_views.setNeedsDisplayOnGrids();
        }
    } else {
        m_views.redrawTimelines();
    }
    if (selectedFolder && selectedFolder->sfEditMode() == EditMode::SingleItem) {
        for (MySingleFolder* folder : folders) {
            folder->setLastChangedPicIndex(-2);
        }
        m_views.updateSinglePicSelectionUI();
    }
    m_views.updateChangesUI();
    m_views.refreshFolderSelectionUIOptimizeOnlyDatesChanged();
    if (m_app.userDefaults().boolForKey(QStringLiteral("highlightMediaWithoutEmbeddedMetas"))) {
        m_views.validateAlerts();
    }
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    center.post(notifications::kFullRefreshWithoutSelectionChange);
    center.post(notifications::kFilterRelevantChangeWasMade,
                QVariantMap{{QStringLiteral("object"), QStringLiteral("filter_miscState_1")}});
}
