#pragma once

#include "platform/Date.h"

#include <QtCore/QString>

class MediaFolder;
class MySingleFolder;
class MySinglePic;

// The application controller as the open-folders collection sees it, beyond what AppHub offers every folder:
// the clean-up when folders close, the alerts, the import silence, the blocking flags and the views it reaches
// for the collection. The application controller answers it.
class OpenFoldersHub {
public:
    virtual ~OpenFoldersHub() = default;

    // A closing folder is forgotten everywhere: undo steps, thumbnails, the random source, static alerts, grids
    // and timelines.
    virtual void deleteFolder(MySingleFolder& folder) = 0;
    // Parts of that clean-up for folders closed together.
    virtual void clearUndoRedoFromFolder(MySingleFolder& folder) = 0;
    virtual void removeFolderFromStaticAlerts(MySingleFolder& folder) = 0;
    // Closing everything: the application's per-folder state goes as a whole.
    virtual void clearAllFromAllFolders() = 0;

    // The per-item alerts are recomputed (later, at once, or for one folder's items).
    virtual void delayedValidateAlerts() = 0;
    virtual void validateAlerts() = 0;
    virtual void validateStaticAlertsForFolder(MySingleFolder& folder) = 0;
    // Ends one silence of the imports (each closing dialogue silenced them once).
    virtual void resumeImports() = 0;

    // A sheet or alert is up, or the thumb date view is open: the folder selection may not change.
    [[nodiscard]] virtual bool isAppBlocked() const = 0;
    // The thumb date view is open; its date change is abandoned.
    [[nodiscard]] virtual bool isThumbDateViewActive() const = 0;
    virtual void tdvAbortDateChange() = 0;
    // The media information popover.
    [[nodiscard]] virtual bool isMediaInfoPopoverOpen() const = 0;
    virtual void closeMediaInfoPopover() = 0;
    // The state tray is changing the working state.
    [[nodiscard]] virtual bool isStateChangingInProgress() const = 0;
    // Closes the search; true when one was open.
    virtual bool closeSearch() = 0;

    // Selects the folder (a single or compound folder; none deselects).
    virtual void selectFolder(MediaFolder* folder) = 0;
    // A short status message (an already localized text).
    virtual void showTempStatus(const QString& text) = 0;
    // A date in the user's date format and the system zone.
    [[nodiscard]] virtual QString userDateText(platform::Date date) const = 0;
    // A save run is limited to the selected compound folder's members.
    [[nodiscard]] virtual bool isSavingLimitedToCompound() const = 0;
    // The single-item display is refreshed.
    virtual void updateSinglePicSelectionUI() = 0;
    // The item whose file is to be shown in the file browser: the grid's targeted item while the full-screen grid
    // is in front, else the main item of the application-wide selection; none without a selection.
    [[nodiscard]] virtual MySinglePic* revealTargetPic() const = 0;
};
