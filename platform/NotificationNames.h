#pragma once

#include <QtCore/QLatin1StringView>

// The names of the application's notifications (platform::NotificationCenter), one constant each. Posters and
// observers use these constants, never a written-out name: a misspelt constant does not compile, where a misspelt
// string would only never arrive. Adding a notification: one line here, in the order of the names.
namespace notifications {

inline constexpr QLatin1StringView kAddedFolder{"addedFolder"};
inline constexpr QLatin1StringView kAddFolderToFolderSelectionIfPossible{"addFolderToFolderSelectionIfPossible"};
inline constexpr QLatin1StringView kAdvanceProgressBar{"advanceProgressBar"};
inline constexpr QLatin1StringView kChangedFolderEditMode{"changedFolderEditMode"};
inline constexpr QLatin1StringView kChangedGpxUiVisibility{"changedGpxUiVisibility"};
inline constexpr QLatin1StringView kChangedImageCountOfLocationActiveFolder{"changedImageCountOfLocationActiveFolder"};
inline constexpr QLatin1StringView kChangedPicSelectionCurrentIndex{"changedPicSelectionCurrentIndex"};
inline constexpr QLatin1StringView kChangedPicViewAtCurrentIndex{"changedPicViewAtCurrentIndex"};
inline constexpr QLatin1StringView kChangedPopoverSize{"changedPopoverSize"};
inline constexpr QLatin1StringView kChangeImportCancelMode{"changeImportCancelMode"};
inline constexpr QLatin1StringView kClearProgressBar{"clearProgressBar"};
inline constexpr QLatin1StringView kCmdClickDeselectedMain{"cmdClickDeselectedMain"};
inline constexpr QLatin1StringView kDatePickerTypeChanged{"datePickerTypeChanged"};
inline constexpr QLatin1StringView kDeletedFolders{"deletedFolders"};
inline constexpr QLatin1StringView kDidRemoveMoviePosition{"didRemoveMoviePosition"};
inline constexpr QLatin1StringView kDisableFilters{"disableFilters"};
inline constexpr QLatin1StringView kDisableMap{"disableMap"};
inline constexpr QLatin1StringView kEnableMap{"enableMap"};
inline constexpr QLatin1StringView kEndedPicViewAtCurrentIndex{"endedPicViewAtCurrentIndex"};
inline constexpr QLatin1StringView kEndedTZCLivePreview{"endedTZCLivePreview"};
inline constexpr QLatin1StringView kExpertModificationsChanged{"expertModificationsChanged"};
inline constexpr QLatin1StringView kExpertRelevantChangeWasMade{"expertRelevantChangeWasMade"};
inline constexpr QLatin1StringView kFilterModeDidChange{"filterModeDidChange"};
inline constexpr QLatin1StringView kFilterRelevantChangesApplyNow{"filterRelevantChangesApplyNow"};
inline constexpr QLatin1StringView kFilterRelevantChangeWasMade{"filterRelevantChangeWasMade"};
inline constexpr QLatin1StringView kFilterRelevantChangeWasMadeLater{"filterRelevantChangeWasMadeLater"};
inline constexpr QLatin1StringView kFolderDataChanged{"folderDataChanged"};
inline constexpr QLatin1StringView kFolderFirstOrLastDateChanged{"folderFirstOrLastDateChanged"};
inline constexpr QLatin1StringView kFolderMediaTypesStateChanged{"folderMediaTypesStateChanged"};
inline constexpr QLatin1StringView kFspDidClose{"fspDidClose"};
inline constexpr QLatin1StringView kFspDidOpen{"fspDidOpen"};
inline constexpr QLatin1StringView kFspLooped{"fspLooped"};
inline constexpr QLatin1StringView kFspPreviewTypeChanged{"fspPreviewTypeChanged"};
inline constexpr QLatin1StringView kFspVqsEndedMultiSelection{"fspVqsEndedMultiSelection"};
inline constexpr QLatin1StringView kFspWillClose{"fspWillClose"};
inline constexpr QLatin1StringView kFullRefreshWithoutSelectionChange{"fullRefreshWithoutSelectionChange"};
inline constexpr QLatin1StringView kGridRectSelectionChanged{"gridRectSelectionChanged"};
inline constexpr QLatin1StringView kImportRemovesDelayer{"importRemovesDelayer"};
inline constexpr QLatin1StringView kMainNaviDidChange{"mainNaviDidChange"};
inline constexpr QLatin1StringView kMainWindowZoomed{"mainWindowZoomed"};
inline constexpr QLatin1StringView kManualSelectionChanged{"manualSelectionChanged"};
inline constexpr QLatin1StringView kMinimizePreviewCache{"minimizePreviewCache"};
inline constexpr QLatin1StringView kMovedTZCLivePreviewTo{"movedTZCLivePreviewTo"};
inline constexpr QLatin1StringView kMyPreviewsDidChangeEffectiveAppearance{"myPreviewsDidChangeEffectiveAppearance"};
inline constexpr QLatin1StringView kNeedsReverificationOfFolder{"needsReverificationOfFolder"};
inline constexpr QLatin1StringView kNewSubfoldersAdded{"newSubfoldersAdded"};
inline constexpr QLatin1StringView kPinCountDidChange{"pinCountDidChange"};
inline constexpr QLatin1StringView kPrefsChanged{"prefsChanged"};
inline constexpr QLatin1StringView kPrefsChangedColors{"prefsChangedColors"};
inline constexpr QLatin1StringView kPrevFastRedrawTurnedOff{"prevFastRedrawTurnedOff"};
inline constexpr QLatin1StringView kPreviewErrorForPicNotMarkedAsUnfound{"previewErrorForPicNotMarkedAsUnfound"};
inline constexpr QLatin1StringView kPreviewForPicMarkedAsUnfound{"previewForPicMarkedAsUnfound"};
inline constexpr QLatin1StringView kPreviewTypeChanged{"previewTypeChanged"};
inline constexpr QLatin1StringView kProcessedDeletionOfFolder{"processedDeletionOfFolder"};
inline constexpr QLatin1StringView kProcessedRenamingOfFolder{"processedRenamingOfFolder"};
inline constexpr QLatin1StringView kRefreshEditModeToolbarItemEnable{"refreshEditModeToolbarItemEnable"};
inline constexpr QLatin1StringView kRefreshEditModeToolbarItemImage{"refreshEditModeToolbarItemImage"};
inline constexpr QLatin1StringView kRefreshListView{"refreshListView"};
inline constexpr QLatin1StringView kRefreshPreviewForObject{"refreshPreviewForObject"};
inline constexpr QLatin1StringView kRefreshSelectionListSourceIfStateColVisible{
    "refreshSelectionListSourceIfStateColVisible"};
inline constexpr QLatin1StringView kRefreshSelectionListSourceIfVisible{"refreshSelectionListSourceIfVisible"};
inline constexpr QLatin1StringView kRefreshTimelineView{"refreshTimelineView"};
inline constexpr QLatin1StringView kRefreshVQS{"refreshVQS"};
inline constexpr QLatin1StringView kRefreshXtraHighlighter{"refreshXtraHighlighter"};
inline constexpr QLatin1StringView kReloadThumbs{"reloadThumbs"};
inline constexpr QLatin1StringView kResetFolderSelectionUI{"resetFolderSelectionUI"};
inline constexpr QLatin1StringView kSelectionDidChangeInTrackTable{"selectionDidChangeInTrackTable"};
inline constexpr QLatin1StringView kSelectionListIgnoreNextRefresh{"selectionListIgnoreNextRefresh"};
inline constexpr QLatin1StringView kSetupProgressBar{"setupProgressBar"};
inline constexpr QLatin1StringView kShelfImportCompleted{"shelfImportCompleted"};
inline constexpr QLatin1StringView kSplitViewItemDidChangeCollapsed{"splitViewItemDidChangeCollapsed"};
inline constexpr QLatin1StringView kStaticAlertsNeedValidation{"staticAlertsNeedValidation"};
inline constexpr QLatin1StringView kTDVShouldUpdateNotification{"TDVShouldUpdateNotification"};
inline constexpr QLatin1StringView kTextModSettingsChanged{"textModSettingsChanged"};
inline constexpr QLatin1StringView kThumbDragDidEndWithoutChange{"thumbDragDidEndWithoutChange"};
inline constexpr QLatin1StringView kThumbDragUpdated{"thumbDragUpdated"};
inline constexpr QLatin1StringView kThumbDragWillEnd{"thumbDragWillEnd"};
inline constexpr QLatin1StringView kThumbDragWillStart{"thumbDragWillStart"};
inline constexpr QLatin1StringView kTrackLivePreviewStateChanged{"trackLivePreviewStateChanged"};
inline constexpr QLatin1StringView kTSBsubViewsAnimatedVisible{"TSBsubViewsAnimatedVisible"};
inline constexpr QLatin1StringView kTzcViewDidChangeEffectiveAppearance{"tzcViewDidChangeEffectiveAppearance"};
inline constexpr QLatin1StringView kUndoManagerCheckpoint{"undoManagerCheckpoint"};
inline constexpr QLatin1StringView kUndoManagerDidCloseUndoGroup{"undoManagerDidCloseUndoGroup"};
inline constexpr QLatin1StringView kUndoManagerDidOpenUndoGroup{"undoManagerDidOpenUndoGroup"};
inline constexpr QLatin1StringView kUndoManagerDidRedoChange{"undoManagerDidRedoChange"};
inline constexpr QLatin1StringView kUndoManagerDidUndoChange{"undoManagerDidUndoChange"};
inline constexpr QLatin1StringView kUndoManagerWillCloseUndoGroup{"undoManagerWillCloseUndoGroup"};
inline constexpr QLatin1StringView kUndoManagerWillRedoChange{"undoManagerWillRedoChange"};
inline constexpr QLatin1StringView kUndoManagerWillUndoChange{"undoManagerWillUndoChange"};
inline constexpr QLatin1StringView kUpdatedBivVisibility{"updatedBivVisibility"};
inline constexpr QLatin1StringView kUpdatedFolderSelection{"updatedFolderSelection"};
inline constexpr QLatin1StringView kUpdatedThumbMarker{"updatedThumbMarker"};
inline constexpr QLatin1StringView kUserDateFormatterUpdated{"userDateFormatterUpdated"};

}   // namespace notifications
