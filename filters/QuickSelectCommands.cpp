#include "filters/QuickSelectCommands.h"

#include "folders/MyCompoundFolder.h"
#include "folders/MySingleFolder.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/FileState.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include <algorithm>
#include <cmath>

namespace {

using Test = bool (*)(const MySinglePic&, const MediaFolder*);

struct CriterionEntry {
    const char* command;
    Test test;
};

bool hasUnsavedWork(const MediaFolder* folder) {
    if (const auto* single = singleFolderOf(folder)) {
        return single->isUnsavedFolderIgnoringErrorsAndFixedDates();
    }
    if (const auto* compound = compoundFolderOf(folder)) {
        return compound->isUnsavedFolderIgnoringErrorsAndFixedDates();
    }
    return false;
}

const std::vector<CriterionEntry>& criteria() {
    static const std::vector<CriterionEntry> table = {
        {"quickSelectionsSelectKeepers",
         [](const MySinglePic& p, const MediaFolder*) { return mediaItem::isKeeper(p); }},
        {"quickSelectionsSelectNeutrals",
         [](const MySinglePic& p, const MediaFolder*) { return mediaItem::isNeutral(p); }},
        {"quickSelectionsSelectRejects",
         [](const MySinglePic& p, const MediaFolder*) { return mediaItem::isRejected(p); }},
        {"quickSelectionsSelectChanges",
         [](const MySinglePic& p, const MediaFolder*) { return mediaItem::dates(p).singlePicModification() != 0.0; }},
        {"quickSelectionsSelectLocationChanges",
         [](const MySinglePic& p, const MediaFolder*) { return mediaItem::changeStates(p).hasGroupLocationChange(); }},
        {"quickSelectionsSelectOtherUnsavedModifications",
         [](const MySinglePic& p, const MediaFolder*) { return mediaItem::changeStates(p).isUnsavedQS(); }},
        {"quickSelectionsSelectGPS",
         [](const MySinglePic& p, const MediaFolder*) { return mediaItem::hasBundleLocation(p); }},
        {"quickSelectionsSelectRenameErrors",
         [](const MySinglePic& p, const MediaFolder*) { return mediaItem::hasRenameError(p) != 0; }},
        {"quickSelectionsSelectSaveErrors",
         [](const MySinglePic& p, const MediaFolder*) { return mediaItem::changeStates(p).hasBundleSaveError(); }},
        {"quickSelectionsSelectInvalidTargetDates",
         [](const MySinglePic& p, const MediaFolder*) { return mediaItem::changeStates(p).isMetaLessWith70Problem(); }},
        {"quickSelectionsSelectMajorDateDifferences",
         [](const MySinglePic& p, const MediaFolder*) {
             return mediaItem::changeStates(p).hasBundleMajorDateDifference();
         }},
        {"quickSelectionsSelectDSTDivergences",
         [](const MySinglePic& p, const MediaFolder*) { return mediaItem::changeStates(p).hasBundleDstDivergence(); }},
        {"quickSelectionsSelectDSTAmbiguityAtExport",
         [](const MySinglePic& p, const MediaFolder*) {
             return mediaItem::changeStates(p).hasBundleDstAmbiguityAtExport();
         }},
        {"quickSelectionsSelectDSTAmbiguityAtImport",
         [](const MySinglePic& p, const MediaFolder*) {
             return mediaItem::changeStates(p).hasBundleDstAmbiguityAtImport();
         }},
        {"quickSelectionsSelectUnsavedChapters",
         [](const MySinglePic& p, const MediaFolder*) { return mediaItem::hasUnsavedMovieChapter(p); }},
        {"quickSelectionsSelectGroupDivergence",
         [](const MySinglePic& p, const MediaFolder*) { return mediaItem::changeStates(p).hasGroupDivergence(); }},
        {"quickSelectionsSelectHasBundleNormalizationType",
         [](const MySinglePic& p, const MediaFolder*) { return mediaItem::dates(p).needsBundleNormalization(); }},
        {"quickSelectionsSelectMinorDateDifferences",
         [](const MySinglePic& p, const MediaFolder*) {
             return mediaItem::changeStates(p).hasBundleMinorDateDifference() &&
                    !mediaItem::changeStates(p).hasBundleMajorDateDifference();
         }},
        {"quickSelectionsSelectExternalDeleted",
         [](const MySinglePic& p, const MediaFolder*) {
             return mediaItem::verification(p).bundleUnchangedState() == FileState::Missing;
         }},
        {"quickSelectionsSelectExternalChanged",
         [](const MySinglePic& p, const MediaFolder*) {
             return fileState::isChangedOnDisk(mediaItem::verification(p).bundleUnchangedState());
         }},
        {"quickSelectionsSelectOutdatedData",
         [](const MySinglePic& p, const MediaFolder*) {
             return mediaItem::verification(p).bundleUnchangedState() == FileState::Outdated;
         }},
        {"quickSelectionsSelectAffectedByTZC",
         [](const MySinglePic& p, const MediaFolder* f) { return f && f->hasAnyTimeZoneChangeForPic(p); }},
    };
    return table;
}

std::vector<MySingleFolder*> singleFoldersOf(MediaFolder* folder) {
    std::vector<MySingleFolder*> singles;
    if (auto* compound = compoundFolderOf(folder)) {
        singles = compound->members();
    } else if (auto* single = singleFolderOf(folder)) {
        singles.push_back(single);
    }
    return singles;
}

}   // namespace

QStringList QuickSelectCommands::criteriaCommands() {
    QStringList names;
    for (const CriterionEntry& entry : criteria()) {
        names.push_back(QLatin1String(entry.command));
    }
    return names;
}

bool QuickSelectCommands::meets(const QString& command, const MySinglePic& pic, const MediaFolder* folder) {
    for (const CriterionEntry& entry : criteria()) {
        if (command == QLatin1String(entry.command)) {
            return entry.test(pic, folder);
        }
    }
    return false;
}

PicSet QuickSelectCommands::visibleOfSelectedFolder() const {
    MediaFolder* folder = m_host.selectedFolder ? m_host.selectedFolder() : nullptr;
    return folder ? m_host.timeline().visibleThumbsFromFolder(folder) : PicSet();
}

bool QuickSelectCommands::performCriterion(const QString& command) {
    for (const CriterionEntry& entry : criteria()) {
        if (command == QLatin1String(entry.command)) {
            const MediaFolder* folder = m_host.selectedFolder ? m_host.selectedFolder() : nullptr;
            selectWhere([&](const MySinglePic& pic) { return entry.test(pic, folder); });
            return true;
        }
    }
    return false;
}

void QuickSelectCommands::selectWhere(const std::function<bool(const MySinglePic&)>& test) {
    PicSet chosen;
    for (MySinglePic* pic : visibleOfSelectedFolder()) {
        if (test(*pic)) {
            chosen.insert(pic);
        }
    }
    setSelectionFromSet(chosen);
}

void QuickSelectCommands::selectCameraType(const QString& camera) {
    if (camera.isNull() || visibleOfSelectedFolder().empty()) {
        return;
    }
    selectWhere([&](const MySinglePic& pic) { return mediaItem::changeStates(pic).pivMakeModelWithSn() == camera; });
}

void QuickSelectCommands::selectLensType(const QString& lens) {
    if (lens.isNull() || visibleOfSelectedFolder().empty()) {
        return;
    }
    selectWhere([&](const MySinglePic& pic) { return mediaItem::changeStates(pic).pivMakeModelLensWithSn() == lens; });
}

void QuickSelectCommands::selectOrientationType(int64_t orientation) {
    selectWhere(
        [&](const MySinglePic& pic) { return mediaItem::changeStates(pic).thumbOrientationType() == orientation; });
}

MySinglePic* QuickSelectCommands::nearestTo(const std::vector<MySinglePic*>& sorted, double x) const {
    MySinglePic* nearest = nullptr;
    double distance = 0.0;
    for (MySinglePic* pic : sorted) {
        const std::optional<double> middle = m_host.timelineMiddleOf ? m_host.timelineMiddleOf(pic) : std::nullopt;
        if (middle && (!nearest || std::abs(*middle - x) < distance)) {
            nearest = pic;
            distance = std::abs(*middle - x);
        }
    }
    return nearest;
}

MySinglePic* QuickSelectCommands::newMainAmong(const PicSet& pics, MySinglePic* oldMain) const {
    const std::vector<MySinglePic*> sorted =
        MyTimelinesController::sortedThumbsArray(std::vector<MySinglePic*>(pics.begin(), pics.end()));
    const auto visible = [this](MySinglePic* pic) { return !m_host.isFullyVisible || m_host.isFullyVisible(pic); };
    MySinglePic* first = sorted.front();
    if (visible(first)) {
        return first;
    }
    if (const std::optional<double> middle = m_host.shownMiddle ? m_host.shownMiddle() : std::nullopt) {
        if (MySinglePic* nearMiddle = nearestTo(sorted, *middle); nearMiddle && visible(nearMiddle)) {
            return nearMiddle;
        }
    }
    if (oldMain && m_host.timelineMiddleOf) {
        if (const std::optional<double> at = m_host.timelineMiddleOf(oldMain)) {
            if (MySinglePic* nearOld = nearestTo(sorted, *at)) {
                return nearOld;
            }
        }
    }
    return first;
}

void QuickSelectCommands::selectLivePhotoComposition(MySinglePic* pic, bool extending) {
    if (!pic) {
        return;
    }
    MyTimeline& timeline = m_host.timeline();
    // Extending needs a selection to extend: without a main item the set stays empty and only the display refreshes.
    PicSet chosen;
    const bool start = !extending || timeline.picSelection();
    if (extending) {
        chosen = timeline.allSelectedThumbs().value_or(PicSet());
    }
    MySinglePic* first = pic;
    if (start) {
        // The composition's items, walked from the item to both ends (a loop of links ends where it started).
        PicSet composition{pic};
        for (MySinglePic* prev = mediaItem::compoundLivePhotoPrev(*pic); prev && composition.insert(prev).second;
             prev = mediaItem::compoundLivePhotoPrev(*prev)) {
            first = prev;
        }
        for (MySinglePic* next = mediaItem::compoundLivePhotoNext(*pic); next && composition.insert(next).second;
             next = mediaItem::compoundLivePhotoNext(*next)) {}
        chosen.insert(composition.begin(), composition.end());
    }
    const PicSet visible = visibleOfSelectedFolder();
    PicSet shown;
    for (MySinglePic* item : chosen) {
        if (visible.contains(item)) {
            shown.insert(item);
        }
    }
    setSelectionFromSet(shown, shown.contains(first) ? first : nullptr);
}

void QuickSelectCommands::setSelectionFromSet(const PicSet& pics, MySinglePic* newMain) {
    MyTimeline& timeline = m_host.timeline();
    MediaFolder* folder = m_host.selectedFolder ? m_host.selectedFolder() : nullptr;
    bool multi = pics.size() >= 2;
    if (multi && folder && folder->sfEditMode() != EditMode::SingleItem) {
        if (hasUnsavedWork(folder)) {
            // A folder shifted as a whole with unsaved work keeps its mode: no multi-selection.
            multi = false;
            if (m_host.beep) {
                m_host.beep();
            }
        } else if (m_host.switchToSingleMode) {
            m_host.switchToSingleMode();
        }
    }
    if (multi) {
        timeline.multiSelectionReplaceAll(pics);
    } else if (!timeline.multiSelectionNEW().empty()) {
        timeline.setSelectedThumbs({});
    }
    MySinglePic* main = timeline.picSelection();
    if (pics.empty() || (!newMain && main && pics.contains(main))) {
        if (m_host.updateSinglePicSelectionUI) {
            m_host.updateSinglePicSelectionUI();
        }
        timeline.scrollIfNecessaryThenRedraw();
        return;
    }
    MySinglePic* chosen = newMain ? newMain : newMainAmong(pics, main);
    timeline.selectThumbPossiblyKeepingMultiSelection(chosen, true);
}

void QuickSelectCommands::saveCustomSelection() {
    MyTimeline& timeline = m_host.timeline();
    const PicSet& selected = timeline.multiSelectionNEW();
    for (MySingleFolder* folder : singleFoldersOf(m_host.selectedFolder ? m_host.selectedFolder() : nullptr)) {
        QSet<MySinglePic*> own;
        for (MySinglePic* pic : selected) {
            if (mediaItem::spSingleRealFolder(*pic) == folder) {
                own.insert(pic);
            }
        }
        folder->setQuickSelection(own.isEmpty() ? std::nullopt : std::optional<QSet<MySinglePic*>>(own));
    }
}

void QuickSelectCommands::loadCustomSelection() {
    MediaFolder* folder = m_host.selectedFolder ? m_host.selectedFolder() : nullptr;
    QSet<MySinglePic*> saved;
    for (MySingleFolder* single : singleFoldersOf(folder)) {
        if (const std::optional<QSet<MySinglePic*>> own = single->quickSelection()) {
            saved.unite(*own);
        }
    }
    if (m_host.isOneTimelineShown && m_host.isOneTimelineShown()) {
        setSelectionFromSet(PicSet(saved.begin(), saved.end()));
    }
    const PicSet visible = visibleOfSelectedFolder();
    PicSet chosen;
    for (MySinglePic* pic : saved) {
        if (visible.contains(pic)) {
            chosen.insert(pic);
        }
    }
    setSelectionFromSet(chosen);
}

void QuickSelectCommands::selectKeepersChangingEditModeIfNec(bool allowModeChange) {
    MediaFolder* folder = m_host.selectedFolder ? m_host.selectedFolder() : nullptr;
    MyTimeline& timeline = m_host.timeline();
    if (folder && folder->sfEditMode() != EditMode::SingleItem) {
        if (!allowModeChange || hasUnsavedWork(folder)) {
            return;
        }
        if (m_host.switchToSingleMode) {
            m_host.switchToSingleMode();
        }
    }
    timeline.setSelectedThumbs({});
    const std::vector<MySinglePic*> visible =
        folder ? timeline.sortedVisibleThumbsFromFolder(folder) : std::vector<MySinglePic*>();
    PicSet keepers;
    for (MySinglePic* pic : visible) {
        if (mediaItem::isKeeper(*pic)) {
            keepers.insert(pic);
        }
    }
    if (keepers.size() >= 2) {
        timeline.multiSelectionReplaceAll(keepers);
    }
    MySinglePic* main = timeline.picSelection();
    if (main && keepers.contains(main)) {
        if (m_host.updateSinglePicSelectionUI) {
            m_host.updateSinglePicSelectionUI();
        }
        timeline.scrollIfNecessaryThenRedraw();
        return;
    }
    timeline.selectNextIsKeeper(true);
    timeline.scrollIfNecessaryThenRedraw();
}
