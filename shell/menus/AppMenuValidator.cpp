#include "shell/menus/AppMenuValidator.h"

#include "shell/commands/SettingToggles.h"

#include "folders/MediaTypeTexts.h"
#include "map/placing/SnapToTrack.h"
#include "platform/Localized.h"

namespace AppMenuValidator {
namespace {

using Ctx = MenuValidationContext;
using State = MenuItemState;

const CommandSet& quickSelections() {
    static const CommandSet set = CommandSet{
        CommandId::QuickSelectCameraType,
        CommandId::QuickSelectLensType,
        CommandId::QuickSelectOrientationType,
        CommandId::QuickSelectByLocationRadius,
        CommandId::QuickSelectPicsFromRepresentedHash,
        CommandId::QuickSelectionSaveCustomSelection,
        CommandId::QuickSelectionLoadCustomSelection,
        CommandId::QuickSelectionsSelectGPS,
        CommandId::QuickSelectionsSelectChanges,
        CommandId::QuickSelectionsSelectKeepers,
        CommandId::QuickSelectionsSelectLocationChanges,
        CommandId::QuickSelectionsSelectRejects,
        CommandId::QuickSelectionsSelectNeutrals,
        CommandId::QuickSelectionsSelectSaveErrors,
        CommandId::QuickSelectionsSelectRenameErrors,
        CommandId::QuickSelectionsSelectExternalDeleted,
        CommandId::QuickSelectionsSelectOtherUnsavedModifications,
        CommandId::QuickSelectionsSelectExternalChanged,
        CommandId::QuickSelectionsSelectOutdatedData,
        CommandId::QuickSelectionsSelectUnsavedChapters,
        CommandId::QuickSelectionsSelectMajorDateDifferences,
        CommandId::QuickSelectionsSelectMinorDateDifferences,
        CommandId::QuickSelectionsSelectGroupDivergence,
        CommandId::QuickSelectionsSelectAffectedByTZC,
        CommandId::QuickSelectionsSelectDSTDivergences,
        CommandId::QuickSelectionsSelectDSTAmbiguityAtExport,
        CommandId::QuickSelectionsSelectDSTAmbiguityAtImport,
        CommandId::QuickSelectionsSelectInvalidTargetDates,
        CommandId::QuickSelectionsSelectHasBundleNormalizationType,
    };
    return set;
}

// The commands that act on media one by one (several selected, single shifts, moved places): a folder shifted as a
// whole turns them off.
const CommandSet& mediaOneByOneCommands() {
    static const CommandSet set = CommandSet{
        CommandId::SelectAll,
        CommandId::InvertSelection,
        CommandId::RealignSelection,
        CommandId::RemoveDate,
        CommandId::RemoveSelectedDates,
        CommandId::RemoveLocation,
        CommandId::RemoveSelectedLocations,
        CommandId::RemoveAllLocations,
    };
    return set;
}

const CommandSet& highlightingToggles() {
    static const CommandSet set = [] {
        CommandSet s;
        for (const SettingToggle& toggle : kSettingToggles) {
            if (isHighlighting(toggle.kind)) {
                s.unite(CommandSet{toggle.command});
            }
        }
        return s;
    }();
    return set;
}

// The commands the grid selection window in front keeps.
const CommandSet& gridFrontCommands() {
    static const CommandSet set = [] {
        CommandSet s = CommandSet{
            CommandId::ShowPrefPanel,
            CommandId::ShowAppStateTray,
            CommandId::RemoveCurrentFolder,
            CommandId::ShowErrorLog,
            CommandId::OpenFolders,
            CommandId::DateValuesSave,
            CommandId::DateValuesSaveEvenWithoutDateChanges,
            CommandId::DateValuesSaveAll,
            CommandId::DateValuesSaveAllEvenWithoutDateChanges,
            CommandId::RenameCurrent,
            CommandId::RenameAll,
            CommandId::DeselectAll,
            CommandId::SelectAll,
            CommandId::ActivateSearchField,
            CommandId::SearchNext,
            CommandId::SearchPrevious,
            CommandId::OpenSearch,
            CommandId::RemoveTimeline,
            CommandId::AddTimelineShelf,
            CommandId::ShelfMoveSelection,
            CommandId::AddTimelineMirror,
            CommandId::ToggleTimelinesSelectionsMode,
            CommandId::ToggleTimeLabels,
            CommandId::ToggleLivePhotoPreview,
            CommandId::ToggleLivePhotoPreviewCompensation,
            CommandId::ToggleLivePhotoPreviewDurationAndSpeed,
            CommandId::ToggleSlideshowPlaybackDefault,
            CommandId::ToggleSlideshowPlaybackMovieStart,
            CommandId::ToggleAnimatedTransition,
            CommandId::ChangeSlideshowOnlyMode,
            CommandId::ChangeLivePhotoSortMode,
            CommandId::RemoveDate,
            CommandId::RemoveSelectedDates,
            CommandId::RemoveAllDates,
            CommandId::RemoveLocation,
            CommandId::RemoveSelectedLocations,
            CommandId::RemoveAllLocations,
            CommandId::RemoveSelectedExifDateTimeTagAdditions,
            CommandId::RemoveAllExifDateTimeTagAdditions,
            CommandId::CompleteExifDateTimeTags,
            CommandId::RealignSelection,
            CommandId::Copy,
            CommandId::Paste,
            CommandId::PasteToSelection,
            CommandId::InvertSelection,
            CommandId::ChangeDates,
            CommandId::SingleModeNextImage,
            CommandId::SingleModePrevImage,
            CommandId::ShowFullScreenPreview,
            CommandId::ShowFullScreenPreviewAltMode,
            CommandId::ToggleUpscaling,
            CommandId::ChangePreviewType,
            CommandId::ChangePreviewTypeSlideshow,
            CommandId::ShowPicInfos,
            CommandId::ShowPicInfosNext,
            CommandId::ToggleLocationIcons,
            CommandId::ToggleDstMarkers,
            CommandId::RemoveAllData,
            CommandId::RemoveSelectionData,
            CommandId::SaveChapterText,
            CommandId::ReimportAll,
            CommandId::ReimportSelection,
            CommandId::UseAmbiguityAlternative,
            CommandId::LoadMissingImageValues,
            CommandId::ChangeAutoThumbMode,
            CommandId::ChangedAutoBGThumbGeneration,
            CommandId::OpenMap,
            CommandId::TerminateCustom,
            CommandId::ToggleGroupHarmonizationRawJpg,
            CommandId::ToggleGroupDisplayRawJpgPreviewType,
            CommandId::ToggleQtMvhdTimezoneCorrection,
            CommandId::ToggleSortLPsByMovModifier,
            CommandId::RateKeeper,
            CommandId::RateKeeperSelection,
            CommandId::RateNeutral,
            CommandId::RateNeutralSelection,
            CommandId::RateRejected,
            CommandId::RateRejectedSelection,
            CommandId::RateUp,
            CommandId::RateDown,
            CommandId::MarkPhoto,
            CommandId::ShowMarkedPhoto,
            CommandId::RemovePicSelection,
            CommandId::RemovePicSelectionDependentFiles,
            CommandId::MovePicSelectionToTrash,
            CommandId::MovePicSelectionsDependentFilesToTrash,
            CommandId::MoveFiles,
        };
        s.unite(highlightingToggles());
        return s;
    }();
    return set;
}

const CommandSet& trashCommands() {
    static const CommandSet set = CommandSet{CommandId::MoveFiles, CommandId::MovePicSelectionToTrash,
                                             CommandId::MovePicSelectionsDependentFilesToTrash};
    return set;
}

const CommandSet& ratings() {
    static const CommandSet set = CommandSet{CommandId::RateKeeper,   CommandId::RateKeeperSelection,
                                             CommandId::RateNeutral,  CommandId::RateNeutralSelection,
                                             CommandId::RateRejected, CommandId::RateRejectedSelection,
                                             CommandId::RateUp,       CommandId::RateDown};
    return set;
}

MenuItemValidation enabled(bool on = true) {
    MenuItemValidation v;
    v.enabled = on;
    return v;
}

MenuItemValidation disabled() { return enabled(false); }

State stateOf(bool on) { return on ? State::On : State::Off; }

int64_t intDefault(const Ctx& c, const char* key) {
    return c.integerDefault ? c.integerDefault(QLatin1String(key)) : 0;
}

bool boolDefault(const Ctx& c, const char* key) { return intDefault(c, key) != 0; }

// The state of a per-folder option of a compound folder: off where the option is not available, mixed where
// several are, on where exactly this one is.
State compoundOptionState(const std::vector<bool>& available, int64_t tag) {
    if (tag < 0 || static_cast<size_t>(tag) >= available.size() || !available[static_cast<size_t>(tag)]) {
        return State::Off;
    }
    return hasMultipleValuesIn(available) ? State::Mixed : State::On;
}

MenuItemValidation rule(const MenuItemInfo& item, const Ctx& c, bool d);

}   // namespace

MenuItemValidation validate(const MenuItemInfo& item, const Ctx& c) {
    const std::optional<CommandId> a = item.command();
    const bool b = c.isAppBlocked;

    // Stage 1: commands decided before anything else.
    if (a == CommandId::ZoomMap) {
        return enabled((!b || c.isTdvVisible) && c.isMapVisible && c.mapHasImagesWithGPSOrSearchResult);
    }
    if (a == CommandId::ChangeSnapToTrackType) {
        MenuItemValidation v;
        v.state = stateOf(item.tag == snapToTrack::number(snapToTrack::fromNumber(intDefault(c, "snapToTrackType"))));
        return v;
    }
    if (a == CommandId::NextSnapToTrackType) {
        return enabled(c.mapTopViewIsMovingPossible);
    }
    if (a == CommandId::OpenHelpUrl || a == CommandId::DateValuesModify) {
        return enabled();
    }

    bool d = false;   // shown, but disabled by the rules that name it
    // Stage 2: the grid selection window is in front.
    if (c.isVqsSelectionModeFront) {
        static const CommandSet kWithoutVisibleGrid =
            CommandSet{CommandId::RemoveTimeline, CommandId::AddTimelineShelf, CommandId::AddTimelineMirror,
                       CommandId::ToggleTimelinesSelectionsMode, CommandId::ToggleTimeLabels};
        if (quickSelections().contains(a)) {
            return enabled();
        }
        if (!c.isVqsSelectionModeVisible && kWithoutVisibleGrid.contains(a)) {
            d = true;
        } else if (!gridFrontCommands().contains(a)) {
            return disabled();
        } else if (c.gridHasCurrentSelectionTarget && trashCommands().contains(a)) {
            return disabled();
        }
    }

    // Stage 3: blocked. Stage 4: not blocked.
    if (b) {
        static const CommandSet kShownDisabled = CommandSet{
            CommandId::DateValuesSaveEvenWithoutDateChanges,
            CommandId::DateValuesSaveAllEvenWithoutDateChanges,
            CommandId::ToggleTimeLabels,
            CommandId::ToggleTimeGaps,
            CommandId::ToggleDstMarkers,
            CommandId::ToggleLocationIcons,
            CommandId::ChangeDates,
            CommandId::ChangeSlideshowOnlyMode,
            CommandId::ChangeLivePhotoSortMode,
            CommandId::ShowFullScreenPreviewAltMode,
            CommandId::RemoveTimeline,
            CommandId::AddTimelineShelf,
            CommandId::ShelfMoveSelection,
            CommandId::AddTimelineMirror,
            CommandId::ToggleTimelinesSelectionsMode,
            CommandId::RemoveCurrentFolder,
        };
        static const CommandSet kDisabled = [] {
            CommandSet s = CommandSet{
                CommandId::RemoveAllDates,
                CommandId::RemoveAllLocations,
                CommandId::RemoveAllExifDateTimeTagAdditions,
                CommandId::DateValuesSave,
                CommandId::DateValuesSaveAll,
                CommandId::SingleModeNextImage,
                CommandId::RealignSelection,
                CommandId::UseAmbiguityAlternative,
                CommandId::CompleteExifDateTimeTags,
                CommandId::ReimportAll,
                CommandId::RemoveAllData,
                CommandId::RenameAll,
                CommandId::RenameCurrent,
                CommandId::SaveChapterText,
                CommandId::ToggleGroupDisplayRawJpgPreviewType,
                CommandId::ToggleGroupHarmonizationRawJpg,
                CommandId::ToggleSortLPsByMovModifier,
                CommandId::ToggleQtMvhdTimezoneCorrection,
                CommandId::OpenSearch,
                CommandId::SearchNext,
                CommandId::SearchPrevious,
                CommandId::InvertSelection,
                CommandId::SingleModePrevImage,
            };
            s.unite(highlightingToggles());
            return s;
        }();
        if (kShownDisabled.contains(a)) {
            d = true;
        } else if (kDisabled.contains(a)) {
            return disabled();
        } else if ((a == CommandId::ChangeAutoThumbMode || a == CommandId::ChangedAutoBGThumbGeneration) &&
                   !c.hasAutoThumbsController) {
            return disabled();
        } else if (a == CommandId::OpenFolders && !c.isAddingImportPossible) {
            return disabled();
        }
    } else if (a == CommandId::RemoveCurrentFolder && !c.isMainWindowVisible && !c.isMapWindowVisible) {
        d = true;
    }

    // Stage 5: moving and trashing media.
    if (trashCommands().contains(a)) {
        if (c.isTrashingInProgress || b) {
            return disabled();
        }
        if (!c.isMainWindowVisible && !c.isMapWindowVisible && !c.isGridFspWindowKey) {
            return disabled();
        }
        if (c.areCurrentSelectionFilesFullyMissing) {
            return disabled();
        }
    }

    // Stage 6: a full-screen preview is in front.
    static const CommandSet kGridFspSkips =
        CommandSet{CommandId::ChangedAutoBGThumbGeneration, CommandId::ChangeAutoThumbMode, CommandId::ToggleTimeLabels,
                   CommandId::ToggleLivePhotoCompHighlighting, CommandId::ToggleLocationIcons};
    if (c.isFspOrVqsFspInFront && !(c.isVqsFspModeFront && kGridFspSkips.contains(a))) {
        static const CommandSet kShownDisabled =
            CommandSet{CommandId::MarkPhoto,        CommandId::ChangePreviewType, CommandId::ChangePreviewTypeSlideshow,
                       CommandId::ToggleDstMarkers, CommandId::AddTimelineMirror, CommandId::AddTimelineShelf,
                       CommandId::ShowPicInfos};
        static const CommandSet kKept = CommandSet{
            CommandId::TerminateCustom,
            CommandId::SaveChapterText,
            CommandId::ToggleLivePhotoPreview,
            CommandId::ToggleLivePhotoPreviewCompensation,
            CommandId::ToggleLivePhotoPreviewDurationAndSpeed,
            CommandId::ToggleSlideshowPlaybackDefault,
            CommandId::ToggleSlideshowPlaybackMovieStart,
            CommandId::ChangeSlideshowOnlyMode,
            CommandId::ChangeLivePhotoSortMode,
            CommandId::ToggleAnimatedTransition,
            CommandId::ShowAppStateTray,
            CommandId::ShowPrefPanel,
            CommandId::ShowFullScreenPreview,
            CommandId::ShowFullScreenPreviewAltMode,
            CommandId::ToggleLocationIcons,
            CommandId::ToggleUpscaling,
        };
        if (a == CommandId::Copy) {
            return enabled(!item.isAlternate);
        }
        if (!d) {
            if (kShownDisabled.contains(a)) {
                d = true;
            } else if (kKept.contains(a)) {
                d = false;
            } else if (a == CommandId::OpenSearch) {
                if (!c.isTrayWindowKey) {
                    return disabled();
                }
            } else {
                return disabled();
            }
        }
    }

    // Stage 7: the rules per command. A command that works on several media at once, off because the selected
    // folder is shifted as a whole, says so.
    MenuItemValidation result = rule(item, c, d);
    if (!result.enabled && !b && c.hasSelectedFolder && c.folderEditMode == EditMode::Folder && a &&
        mediaOneByOneCommands().contains(*a)) {
        result.disabledReason = platform::localized(QStringLiteral("menuReason_mediaOneByOne"));
    }
    return result;
}

QString folderCountifiedString(const QString& text, bool isCompound, int64_t compoundCount) {
    const QString replacement =
        isCompound && compoundCount > 1
            ? QStringLiteral("(%1 %2)")
                  .arg(compoundCount)
                  .arg(platform::localized(QStringLiteral("templateName_folders")))
            : QStringLiteral("(%1)").arg(platform::localized(QStringLiteral("templateName_folder")));
    QString result = text;
    return result.replace(QStringLiteral("(*)"), replacement);
}

bool hasMultipleValuesIn(const std::vector<bool>& values) {
    int found = 0;
    for (bool value : values) {
        if (value && ++found == 2) {
            return true;
        }
    }
    return false;
}

namespace {

MenuItemValidation rule(const MenuItemInfo& item, const Ctx& c, bool d) {
    const std::optional<CommandId> a = item.command();
    const bool b = c.isAppBlocked;
    const bool unblockedOrTdv = !c.isStandardBlocked || c.isTdvVisible;
    const bool s = c.hasSelectedFolder;
    const auto is = [&a](CommandId command) { return a == command; };
    const auto titled = [](const QString& key, bool on) {
        MenuItemValidation v;
        v.enabled = on;
        v.titleKey = key;
        return v;
    };
    const auto stated = [](State state, bool on) {
        MenuItemValidation v;
        v.enabled = on;
        v.state = state;
        return v;
    };
    const auto stateByKey = [&c](const char* key) { return stateOf(boolDefault(c, key)); };
    const auto stateByTag = [&c, &item](const char* key) { return stateOf(item.tag == intDefault(c, key)); };
    const bool tl2 = c.secondTimeline != Ctx::SecondTimeline::None;
    const bool tl2Shelf = c.secondTimeline == Ctx::SecondTimeline::Shelf;
    const bool tl2Mirror = c.secondTimeline == Ctx::SecondTimeline::Mirror;
    const bool split = c.splitType != SplitType::None;
    const bool v = c.isVqsSelectionModeVisible;
    // The folder conditions of the date and location removals in the one-by-one mode.
    const bool singleModeFolder =
        s && c.hasPic && c.folderEditMode == EditMode::SingleItem && c.picFolderIsSelected && !c.folderIsEXIFIgnored;

    if (is(CommandId::OpenFolders) || is(CommandId::ShowErrorLog)) {
        return enabled(unblockedOrTdv);
    }
    if (is(CommandId::MoveFiles)) {
        return enabled(!c.anySelBundleUnchanged);
    }
    if (is(CommandId::ShowAppStateTray)) {
        return titled(QStringLiteral("menuItem_tray_active"), unblockedOrTdv);
    }
    if (is(CommandId::ShowPrefPanel)) {
        return enabled();
    }
    if (is(CommandId::DateValuesSave)) {
        return enabled(s && c.folderIsUnsaved && !c.folderIsDisconnected);
    }
    if (is(CommandId::DateValuesSaveEvenWithoutDateChanges)) {
        MenuItemValidation result;
        result.titleText = MediaTypeTexts::stringByAddingMediaTypeTo(
            platform::localized(QStringLiteral("fileMenuSaveCurrentEvenWithout")), s ? c.folderMediaTypesState : -1,
            false, true);
        result.enabled = !d && s && !c.folderIsEXIFIgnored && c.folderSfPics != 0 && !c.folderIsDisconnected;
        return result;
    }
    if (is(CommandId::DateValuesSaveAll)) {
        return enabled(c.anyFolderUnsavedAndConnected);
    }
    if (is(CommandId::DateValuesSaveAllEvenWithoutDateChanges)) {
        MenuItemValidation result;
        result.titleText = MediaTypeTexts::stringByAddingMediaTypeTo(
            platform::localized(QStringLiteral("fileMenuSaveAllEvenWithout")), -1, false, true);
        result.enabled = !d && c.anyFolderSaveableEvenWithout;
        return result;
    }
    if (is(CommandId::RenameCurrent)) {
        return enabled(s && !c.folderIsDisconnected && c.folderSfPics > 0);
    }
    if (is(CommandId::RenameAll)) {
        return enabled(c.anyFolderWithMediaConnected);
    }
    if (is(CommandId::SelectAll)) {
        MenuItemValidation result;
        bool on = c.isSelectAllThumbsPossible;
        if (item.isInContextMenu) {
            result.titleKey = QStringLiteral("menu_selectAll_media");
        } else if (c.isMapActive) {
            const bool filtered = boolDefault(c, "mapFilter_enabled") && boolDefault(c, "mapFilter_hideOthers");
            result.titleKey = filtered ? QStringLiteral("menu_selectAll_filteredLocations")
                                       : QStringLiteral("menu_selectAll_locations");
            if (filtered) {
                on = on && c.mapFilteredAnnotationsNotEmpty;
            } else if (!boolDefault(c, "mapSelectMediaWithoutLocationDataToo")) {
                on = on && c.mapActiveFolderAnnotationsNotEmpty;
            }
        } else {
            // The map's title goes once the map is no longer in front.
            result.titleKey = QStringLiteral("default_selectAll");
        }
        result.enabled = on;
        return result;
    }
    if (is(CommandId::DeselectAll)) {
        return enabled(!b && !c.isFspOrVqsFspInFront);
    }
    if (is(CommandId::RemoveCurrentFolder)) {
        if (item.tag == 22) {
            return titled(
                s && c.folderSfPics == 0 ? QStringLiteral("menu_removeAllEmpty") : QStringLiteral("menu_removeAll"),
                !d && c.openFoldersCount >= 1 && c.foldersInImportCount <= 0);
        }
        if (!c.hasSelectedFolderRow) {
            return disabled();
        }
        MenuItemValidation result;
        if (c.folderCompoundCount < 2) {
            result.titleKey = QStringLiteral("menu_removeCurrent");
        } else {
            result.titleText = platform::localized(QStringLiteral("menu_removeCompound")).arg(c.folderCompoundCount);
        }
        result.enabled = !d && !(c.folderCount > c.folderSfPics);
        return result;
    }
    if (is(CommandId::ToggleTimeLabels)) {
        const bool mapCase = !(v && !c.isMapActive) && c.isMapOpenOnMain;
        const char* key = "displayTimelineLabels";
        bool dd = d;
        if (v && !c.isMapActive) {
            key = "displayVqsLabels";
        } else if (c.isMapOpenOnMain) {
            key = "displayLocationLabels";
        } else if (c.isVqsFspModeFront) {
            key = "displayFspVqsLabels";
            dd = dd || c.fspIsRandomModeEnabled;
        }
        MenuItemValidation result;
        result.titleKey =
            boolDefault(c, key) ? QStringLiteral("menu_timeLabels_close") : QStringLiteral("menu_timeLabels_open");
        if (c.isListActive && !split) {
            result.titleKey = QStringLiteral("menu_timeLabels_open");
        }
        if (mapCase && intDefault(c, "locationMapType") != 1 && item.tag != 111) {
            result.titleKey = QStringLiteral("menu_timeLabels_close");
        }
        if (c.isListActive) {
            dd = true;
        }
        if (mapCase) {
            dd = intDefault(c, "locationMapType") == 1 ? false : true;
        }
        result.enabled = !dd;
        return result;
    }
    if (is(CommandId::ToggleTimeGaps)) {
        return titled(boolDefault(c, "displayTimelineGaps") ? QStringLiteral("menu_timeGaps_close")
                                                            : QStringLiteral("menu_timeGaps_open"),
                      !d && boolDefault(c, "displayTimelineLabels"));
    }
    if (is(CommandId::ToggleDstMarkers)) {
        return stated(stateByKey("displayTimelineDstMarkers"), !d);
    }
    if (is(CommandId::ToggleLocationIcons)) {
        return stated(stateByKey("shouldShowLocationIcons"), !d);
    }
    if (is(CommandId::ShowPicInfos)) {
        const bool shown = c.isBivActivated || c.tempHiddenPicInfosAtIndex >= 0;
        bool on = true;
        if (!c.isBivGuest) {
            on = !d && c.hasPic && (!b || (c.isTdvVisible && c.willBivBeGuest));
        }
        return titled(shown ? QStringLiteral("menu_picInfo_close") : QStringLiteral("menu_picInfo_open"), on);
    }
    if (is(CommandId::ShowPicInfosNext)) {
        return enabled(c.hasPic && (!b || c.isTdvVisible) && c.isBivVisible && c.picHasBundleDependent);
    }
    if (is(CommandId::MovePicSelectionToTrash)) {
        return enabled(!c.isWindowBlocked && c.picIndex >= 0);
    }
    if (is(CommandId::MovePicSelectionsDependentFilesToTrash)) {
        return enabled(!c.isWindowBlocked && (c.picHasBundleDependent || c.anyMultiHasBundleDependent));
    }
    if (is(CommandId::RemovePicSelection)) {
        return enabled(!c.isWindowBlocked && c.picIndex >= 0 && !c.anySelUnsaved);
    }
    if (is(CommandId::RemovePicSelectionDependentFiles)) {
        return enabled(!c.isWindowBlocked && c.picIndex >= 0 && !c.anySelUnsaved && c.anySelHasBundleDependent);
    }
    if (is(CommandId::ChangeDates)) {
        MenuItemValidation result;
        result.titleKey = QStringLiteral("menu_changeDates_single");
        if (c.hasPic) {
            if (c.picFolderEditMode == EditMode::Folder) {
                result.titleKey.reset();
                result.titleText =
                    folderCountifiedString(platform::localized(QStringLiteral("menu_changeDates_folder")),
                                           c.folderIsCompound, c.folderCompoundCount);
            } else if (c.multiCount > 0) {
                result.titleKey = QStringLiteral("menu_changeDates_selection");
            }
        }
        result.enabled =
            c.hasPic && !d && c.isTdvPossible && !c.isWindowBlocked && !c.tracksPickerSet && c.picFolderIsSelected;
        return result;
    }
    if (is(CommandId::RemoveDate) || is(CommandId::RemoveSelectedDates)) {
        const bool selection = is(CommandId::RemoveSelectedDates) && c.selCount > 0;
        const QString key = selection && c.selCount >= 2 ? QStringLiteral("removeDateTimeChange_selection")
                                                         : QStringLiteral("removeDateTimeChange_single");
        const bool has = selection ? c.anySelHasSinglePicModeDate : c.picHasSinglePicModeDate;
        return titled(key, singleModeFolder && !b && has);
    }
    if (is(CommandId::RemoveAllDates)) {
        return titled(
            QStringLiteral("resetAllInSingleMode"),
            !b && s && !c.folderIsEXIFIgnored &&
                (c.folderEditMode == EditMode::Folder ? c.folderIsTogetherDateUIModified : c.folderIsDateModified));
    }
    if (is(CommandId::RemoveLocation) || is(CommandId::RemoveSelectedLocations)) {
        const bool selection = is(CommandId::RemoveSelectedLocations) && c.selCount > 0;
        const QString key = selection && c.selCount >= 2 ? QStringLiteral("removeLocationChange_selection")
                                                         : QStringLiteral("removeLocationChange_single");
        const bool has = selection ? c.anySelHasGroupLocationChange : c.picHasGroupLocationChange;
        return titled(key, singleModeFolder && !b && has);
    }
    if (is(CommandId::RemoveAllLocations)) {
        return titled(QStringLiteral("removeLocationChange_all"), !b && s && !c.folderIsEXIFIgnored &&
                                                                      c.folderEditMode != EditMode::Folder &&
                                                                      c.folderLocationChangedCount != 0);
    }
    if (is(CommandId::RemoveSelectedExifDateTimeTagAdditions)) {
        return titled(c.multiCount < 2 ? QStringLiteral("completeDateTimeTags_remove_single")
                                       : QStringLiteral("completeDateTimeTags_remove_multi"),
                      !b && s && c.hasPic && c.picFolderIsSelected && !c.folderIsEXIFIgnored &&
                          c.anySelShouldAddExifDateTimeTags);
    }
    if (is(CommandId::RemoveAllExifDateTimeTagAdditions)) {
        return titled(QStringLiteral("completeDateTimeTags_remove_all"),
                      !b && s && !c.folderIsEXIFIgnored && c.folderExifDateTimeAddedCount != 0);
    }
    if (is(CommandId::SingleModeNextImage)) {
        return enabled(s && c.folderHasUiRelevantChanges &&
                       (c.picIndex < 0 || c.picIndex < c.folderLastChangedPicIndex));
    }
    if (is(CommandId::SingleModePrevImage)) {
        return enabled(s && c.folderHasUiRelevantChanges &&
                       (c.picIndex < 0 || c.folderFirstChangedPicIndex < c.picIndex));
    }
    if (is(CommandId::ShowFullScreenPreview) || is(CommandId::ShowFullScreenPreviewAltMode)) {
        const bool alt = is(CommandId::ShowFullScreenPreviewAltMode);
        MenuItemValidation result;
        if (alt) {
            result.state = c.isFspOrVqsFspInFront ? State::Mixed : State::Off;
        } else {
            result.state = c.isFSPFront ? State::On : (c.isVqsFspModeFront ? State::Mixed : State::Off);
        }
        const bool selection = c.sourceFilteredNotEmpty && c.multiCount >= 2;
        if (alt) {
            result.titleKey = selection ? QStringLiteral("menu_slideshowFilterOn_selection")
                                        : QStringLiteral("menu_slideshowFilterOn_single");
        } else {
            result.titleKey =
                selection ? QStringLiteral("menu_slideshow_selection") : QStringLiteral("menu_slideshow_single");
        }
        result.enabled = c.sourceFilteredNotEmpty && !d && !c.fspShouldReOpenOrReClose &&
                         (!c.isListActive || c.listIsShowFspPossible);
        return result;
    }
    if (is(CommandId::ChangePreviewType)) {
        return stated(stateByTag("previewType"), !d && !b);
    }
    if (is(CommandId::ChangePreviewTypeSlideshow)) {
        return stated(stateByTag("fspRawPreviewType"), !d && !b);
    }
    if (is(CommandId::MarkPhoto)) {
        const size_t slot = static_cast<size_t>(item.tag - 1);
        const int64_t held = item.tag >= 1 && slot < c.markerSlotState.size() ? c.markerSlotState[slot] : 0;
        const bool usable = c.picIndex >= 0 && !b && !c.isWindowOrKeyBlocked;
        if (held == 0) {
            return titled(QStringLiteral("marking_set"), usable && !d);
        }
        if (usable) {
            return titled(held == 1 ? QStringLiteral("marking_remove") : QStringLiteral("marking_replace"), !d);
        }
        return titled(QStringLiteral("marking_replace"), false);
    }
    if (ratings().contains(a)) {
        bool on = (!c.isAnyPrevOpening || c.isVqsSelectionModeFront) && c.hasPic && !b && !c.isWindowOrKeyBlocked;
        if (is(CommandId::RateUp)) {
            on = on && !c.picIsKeeper;
        } else if (is(CommandId::RateDown)) {
            on = on && !c.picIsRejected;
        }
        return enabled(on);
    }
    if (is(CommandId::InvertSelection)) {
        return enabled(c.isSelectAllThumbsPossible);
    }
    if (is(CommandId::ShowMarkedPhoto)) {
        return enabled(c.isMarkedPhotoSelectable && c.isMarkedPhotoSelectable(item.tag) && !c.isWindowOrKeyBlocked);
    }
    if (is(CommandId::Copy)) {
        if ((item.isAlternate && c.isTdvActivated) || c.isDateControlFirstResponder ||
            c.isTdvVisibleAndOnTheKeyWindow) {
            return enabled();
        }
        return enabled(c.picIndex >= 0 && !b && c.picFolderModifyImportBecauseOfCommand < 3);
    }
    if (is(CommandId::Paste)) {
        const bool editable = c.picFolderModifyImportBecauseOfCommand < 3;
        if (!c.isPastingLocationPossible) {
            MenuItemValidation result;
            result.titleKey = QStringLiteral("dateMod_paste");
            if (c.isListOpenOnMain && !split && !boolDefault(c, "vqsSelectionArePreviewsVisible")) {
                result.titleKey.reset();
                result.enabled = false;
                return result;
            }
            if (c.hasPasteDate && (c.isDateControlFirstResponder || c.isTdvVisibleAndOnTheKeyWindow)) {
                return result;
            }
            result.enabled = c.picIndex >= 0 && c.hasPasteDate && c.picFolderIsSelected && !b && editable;
            return result;
        }
        return titled(QStringLiteral("locationMod_paste"), c.hasPasteLocation && c.hasPic &&
                                                               c.picRealFolderEditMode == EditMode::SingleItem && !b &&
                                                               editable && c.picIsBundleLocationEditable);
    }
    if (is(CommandId::PasteToSelection)) {
        return titled(c.isPastingLocationPossible ? QStringLiteral("locationMod_paste_selection")
                                                  : QStringLiteral("default_paste_selection"),
                      c.isPastingLocationPossible && c.hasPasteLocation && c.hasPic &&
                          c.picRealFolderEditMode == EditMode::SingleItem && !b &&
                          c.picFolderModifyImportBecauseOfCommand < 3 && c.anySelLocationEditable);
    }
    if (is(CommandId::ToggleQtMvhdTimezoneCorrection)) {
        if (c.folderIsCompound && c.folderQtMvhdMixed) {
            return stated(State::Mixed, true);
        }
        return stated(stateOf(item.tag == (c.folderQtMvhdEnabled ? 1 : 0)), true);
    }
    if (is(CommandId::ToggleSortLPsByMovModifier)) {
        MenuItemValidation result;
        if (c.folderIsCompound && c.folderSortLPsMixedState != 0) {
            const int64_t bit = item.tag == 0 ? 1 : (item.tag == 1 ? 2 : (item.tag == 2 ? 4 : 0));
            result.state = (c.folderSortLPsMixedState & bit) != 0 ? State::Mixed : State::Off;
        } else {
            result.state = stateOf(item.tag == c.folderSortLPsModifier);
        }
        if (item.tag == 0) {
            result.titleKey = c.sortLPsByMov ? QStringLiteral("timeCorrection_lpSort_video")
                                             : QStringLiteral("timeCorrection_lpSort_photo");
        }
        return result;
    }
    if (is(CommandId::ToggleGroupHarmonizationRawJpg) || is(CommandId::ToggleGroupDisplayRawJpgPreviewType)) {
        const bool harmonize = is(CommandId::ToggleGroupHarmonizationRawJpg);
        if (c.folderIsCompound) {
            return stated(compoundOptionState(
                              harmonize ? c.folderAvailableHarmonizingTypes : c.folderAvailableDisplayTypes, item.tag),
                          c.folderHasRawJpgPairs);
        }
        const int64_t current = harmonize ? c.folderHarmonizingRawJpgsType : c.folderRawJpgDisplayType;
        return stated(stateOf(item.tag == current), c.folderHasRawJpgPairs);
    }
    if (is(CommandId::TerminateCustom)) {
        MenuItemValidation result;
        if (item.tag != 0) {
            result.titleKey = boolDefault(c, "savingStateIsDefaultOption") ? QStringLiteral("terminateAPP_withoutState")
                                                                           : QStringLiteral("terminateAPP_withState");
        }
        result.enabled = unblockedOrTdv;
        return result;
    }
    if (is(CommandId::AddTimelineMirror) || is(CommandId::AddTimelineShelf)) {
        const bool mirror = is(CommandId::AddTimelineMirror);
        const QString prefix = v ? QStringLiteral("gridsSplit_") : QStringLiteral("timelinesSplit_");
        QString key = prefix + (mirror ? QStringLiteral("addMirrored") : QStringLiteral("addShelf"));
        if (mirror && tl2Mirror) {
            key = prefix + QStringLiteral("removeMirrored");
        } else if (!mirror && tl2Shelf) {
            key = prefix + QStringLiteral("removeShelf");
        }
        const bool blockedByOther = mirror ? tl2Shelf : tl2Mirror;
        return titled(key, !split && !d && !blockedByOther);
    }
    if (is(CommandId::ShelfMoveSelection)) {
        const bool contextForm = item.title.isEmpty();
        const QString move =
            contextForm ? QStringLiteral("gridsSplit_moveToShelf_CM") : QStringLiteral("gridsSplit_moveToShelf");
        if (tl2 && !tl2Shelf) {
            return titled(move, false);
        }
        const QString key = c.previewOriginIsShelf ? (contextForm ? QStringLiteral("gridsSplit_removeFromShelf_CM")
                                                                  : QStringLiteral("gridsSplit_removeFromShelf"))
                                                   : move;
        const bool hasSelection = v ? c.gridTimelineHasPicSelection : c.hasPic;
        return titled(key, !d && hasSelection);
    }
    if (is(CommandId::RemoveTimeline)) {
        const QString prefix = v ? QStringLiteral("gridsSplit_") : QStringLiteral("timelinesSplit_");
        QString key = prefix + QStringLiteral("removeGeneral");
        if (tl2Shelf) {
            key = prefix + QStringLiteral("removeShelf");
        } else if (tl2Mirror) {
            key = prefix + QStringLiteral("removeMirrored");
        }
        return titled(key, tl2 && !d && !split);
    }
    if (is(CommandId::ToggleTimelinesSelectionsMode)) {
        MenuItemValidation result;
        const bool several = c.timelinesCount >= 2;
        result.state = several ? stateOf(item.tag == selectionsMode::number(c.selectionsMode)) : State::Off;
        result.indentationLevel = several ? 1 : 0;
        result.enabled = !d && !split && several;
        return result;
    }
    if (is(CommandId::RealignSelection)) {
        if ((s && c.folderIsEXIFIgnored) || c.timelinesCount < 1) {
            return disabled();
        }
        const int64_t t = item.tag;
        if (t == 22 || t == 23) {
            return enabled(c.hasPic && c.isMapVisible && c.mapIsRealignSelectionPossible);
        }
        if (t == 20 || t == 21) {
            return enabled(c.hasPic && c.isMapVisible && c.mapIsRepositionSelectionBatchesPossible);
        }
        if ((1 < t && t < 5 && c.multiCount >= 2) || (t < 5 && c.multiCount >= 3)) {
            return enabled();
        }
        return enabled(t > 4 && s && c.folderEditMode == EditMode::SingleItem && c.hasPic);
    }
    if (is(CommandId::OpenMap)) {
        return enabled(!b || c.isTdvVisible);
    }
    // The setting toggles show their setting: a highlighting checked while on, a stored tag on its item.
    if (const SettingToggle* toggle = a ? settingToggle(*a) : nullptr) {
        if (isHighlighting(toggle->kind)) {
            return stated(stateByKey(toggle->setting), !d);
        }
        if (toggle->kind == SettingToggleKind::Tag) {
            return stated(stateByTag(toggle->setting), true);
        }
    }
    if (is(CommandId::ChangeAutoThumbMode)) {
        return stated(
            stateOf(item.tag == intDefault(c, "autoThumbMode") || item.tag == intDefault(c, "autoThumbModeMovies")),
            !d);
    }
    if (is(CommandId::ChangedAutoBGThumbGeneration)) {
        const bool on = boolDefault(c, "autoBGThumbGeneration");
        return stated(stateOf(item.tag == 6 ? on : !on), !d);
    }
    if (is(CommandId::ChangeSlideshowOnlyMode) || is(CommandId::ChangeLivePhotoSortMode)) {
        const bool on =
            is(CommandId::ChangeSlideshowOnlyMode) ? boolDefault(c, "isSlideshowOnlyAltMode") : c.sortLPsByMov;
        return stated(stateOf(item.tag == 0 ? !on : on), !d);
    }
    if (is(CommandId::ToggleUpscaling)) {
        return stated(stateByKey("isFSPUpscalingEnabled"), true);
    }
    if (is(CommandId::SaveChapterText)) {
        return enabled(c.hasPic && c.picHasMovPositions);
    }
    if (is(CommandId::ExportChapterCovers)) {
        return enabled(c.hasPic && c.picHasMovPositions);
    }
    if (is(CommandId::ExportChapterCoversForSelection)) {
        return enabled(!c.isFspOrVqsFspInFront && c.anySelHasMovPositions);
    }
    if (is(CommandId::SearchNext) || is(CommandId::SearchPrevious)) {
        return enabled(!c.isTrayWindowKey && !c.currentSearchStringNN.isEmpty());
    }
    if (is(CommandId::CompleteExifDateTimeTags)) {
        return titled(c.selCount < 2 ? QStringLiteral("completeDateTimeTags_single")
                                     : QStringLiteral("completeDateTimeTags_multi"),
                      c.anySelExifDateTimeTagsAddable);
    }
    return enabled();
}

}   // namespace

}   // namespace AppMenuValidator
