#pragma once

#include "media/EditMode.h"
#include "media/SplitType.h"
#include "timeline/controller/SelectionsMode.h"
#include "shell/menus/MenuItemValidation.h"

#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <vector>

// Everything the validation of the hub's menu items reads, gathered by the hub before it validates. Every
// field starts at "nothing there": no folder, no selection, no grid, no map, nothing blocked.
struct MenuValidationContext {
    // --- Blocking and modes.
    bool isAppBlocked = false;   // B: a sheet or modal alert, or the thumb date view is active
    bool isStandardBlocked = false;
    bool isVqsSelectionModeFront = false;   // F
    bool isVqsSelectionModeVisible = false;   // V
    bool isFspOrVqsFspInFront = false;
    bool isVqsFspModeFront = false;
    bool isFSPFront = false;
    bool isAnyPrevOpening = false;
    bool isTdvVisible = false;
    bool isTdvActivated = false;
    bool isTdvVisibleAndOnTheKeyWindow = false;
    bool isTdvPossible = false;
    bool isWindowBlocked = true;   // none of the main, map, grid full-screen or list windows is key
    bool isWindowOrKeyBlocked = true;
    bool isMainWindowVisible = true;
    bool isMapWindowVisible = false;
    bool isGridFspWindowKey = false;
    bool isTrayWindowKey = false;
    bool isTrashingInProgress = false;
    bool isAddingImportPossible = true;
    bool hasAutoThumbsController = false;
    bool isSelectAllThumbsPossible = false;
    bool areCurrentSelectionFilesFullyMissing = true;
    bool hasSelectedFolderRow = false;   // the sidebar's folder outline has a selected row
    int64_t foldersInImportCount = 0;
    QString currentSearchStringNN;

    // --- Map, list, tracks.
    bool isMapVisible = false;
    bool isMapActive = false;
    bool isMapOpenOnMain = false;
    bool isListActive = false;
    bool isListOpenOnMain = false;
    bool mapHasImagesWithGPSOrSearchResult = false;
    bool mapTopViewIsMovingPossible = false;
    bool isPastingLocationPossible = false;
    bool mapIsRealignSelectionPossible = false;
    bool mapIsRepositionSelectionBatchesPossible = false;
    bool mapFilteredAnnotationsNotEmpty = false;
    bool mapActiveFolderAnnotationsNotEmpty = false;
    bool listIsShowFspPossible = true;
    bool tracksPickerSet = false;

    // --- Grid and full-screen preview.
    SplitType splitType = SplitType::None;   // how G is split
    bool gridHasCurrentSelectionTarget = false;
    bool fspShouldReOpenOrReClose = false;
    bool fspIsRandomModeEnabled = false;
    bool gridTimelineHasPicSelection = false;

    // --- Timelines. TL2 is the second timeline.
    enum class SecondTimeline : uint8_t { None, Mirror, Shelf };
    SecondTimeline secondTimeline = SecondTimeline::None;
    bool previewOriginIsShelf = false;
    int64_t timelinesCount = 1;
    SelectionsMode selectionsMode = SelectionsMode::None;
    bool sourceFilteredNotEmpty = false;

    // --- The selection of the preview-origin timeline: P the main item, Sel all selected, M the multi-selection.
    bool hasPic = false;
    int64_t picIndex = -1;   // idx
    int64_t selCount = 0;
    int64_t multiCount = 0;
    bool picFolderIsSelected = false;   // P's folder is S
    EditMode picFolderEditMode = EditMode::None;
    EditMode picRealFolderEditMode = EditMode::None;
    int32_t picFolderModifyImportBecauseOfCommand = 0;
    bool picIsKeeper = false;
    bool picIsRejected = false;
    bool picHasMovPositions = false;   // or a movie whose chapters were not read yet
    bool anySelHasMovPositions = false;
    bool picHasBundleDependent = false;
    bool picHasSinglePicModeDate = false;
    bool picHasGroupLocationChange = false;
    bool picIsBundleLocationEditable = false;
    bool anyMultiHasBundleDependent = false;
    bool anySelHasBundleDependent = false;
    bool anySelUnsaved = false;
    bool anySelBundleUnchanged = false;
    bool anySelHasSinglePicModeDate = false;
    bool anySelHasGroupLocationChange = false;
    bool anySelShouldAddExifDateTimeTags = false;
    bool anySelExifDateTimeTagsAddable = false;
    bool anySelLocationEditable = false;
    bool hasPasteDate = false;
    bool hasPasteLocation = false;
    bool isDateControlFirstResponder = false;

    // --- Markers and the media information view.
    bool markersNeedUpdate = false;
    std::vector<int64_t> markerSlotState;   // per slot: 0 empty, 1 holds P, 2 holds another item
    std::function<bool(int64_t)> isMarkedPhotoSelectable;
    bool isBivActivated = false;
    bool isBivGuest = false;
    bool willBivBeGuest = false;
    bool isBivVisible = false;
    int64_t tempHiddenPicInfosAtIndex = -1;

    // --- The selected folder S and the open folders.
    bool hasSelectedFolder = false;
    bool folderIsCompound = false;
    int64_t folderCompoundCount = 0;
    bool folderIsUnsaved = false;
    bool folderIsDisconnected = false;
    bool folderIsEXIFIgnored = false;
    int64_t folderSfPics = 0;
    int64_t folderCount = 0;   // its media list
    EditMode folderEditMode = EditMode::None;
    int64_t folderMediaTypesState = -1;
    bool folderIsTogetherDateUIModified = false;
    bool folderIsDateModified = false;
    int64_t folderLocationChangedCount = 0;
    int64_t folderExifDateTimeAddedCount = 0;
    bool folderHasUiRelevantChanges = false;
    int64_t folderFirstChangedPicIndex = 0;
    int64_t folderLastChangedPicIndex = 0;
    bool folderQtMvhdMixed = false;
    bool folderQtMvhdEnabled = false;
    int64_t folderSortLPsMixedState = 0;
    int64_t folderSortLPsModifier = 0;
    int64_t folderHarmonizingRawJpgsType = 0;
    std::vector<bool> folderAvailableHarmonizingTypes;
    int64_t folderRawJpgDisplayType = 0;
    std::vector<bool> folderAvailableDisplayTypes;
    bool folderHasRawJpgPairs = false;
    int64_t openFoldersCount = 0;
    bool anyFolderUnsavedAndConnected = false;
    bool anyFolderSaveableEvenWithout = false;   // not EXIF-ignored, has media, connected
    bool anyFolderWithMediaConnected = false;

    // --- Settings.
    std::function<int64_t(const QString&)> integerDefault;
    bool sortLPsByMov = false;
};

// Validation of every menu item whose command the hub answers: enabled, title, check state and indentation,
// decided in stages (the first stage that decides ends it). Pure.
namespace AppMenuValidator {

[[nodiscard]] MenuItemValidation validate(const MenuItemInfo& item, const MenuValidationContext& context);

// Every "(*)" of the text becomes "(N <folders>)" for a compound of N > 1 folders, else "(<folder>)".
[[nodiscard]] QString folderCountifiedString(const QString& text, bool isCompound, int64_t compoundCount);

// True as soon as two of the values are true.
[[nodiscard]] bool hasMultipleValuesIn(const std::vector<bool>& values);

}   // namespace AppMenuValidator
