#pragma once

#include "platform/Date.h"

#include <QtCore/QString>

class MediaFolder;
class MySingleFolder;
class MySinglePic;

// The application controller as the open-folders collection sees it, beyond what AppHub offers every folder:
// the clean-up when folders close, the alerts, the import silence, the blocking flags and the views it reaches
// for the collection. The application controller implements it; until it does, the collection uses this neutral
// one (nothing blocked, nothing to clean up, dates in a plain pattern).
class OpenFoldersHub {
public:
    virtual ~OpenFoldersHub() = default;

    // A closing folder is forgotten everywhere: undo steps, thumbnails, the random source, static alerts, grids
    // and timelines.
    virtual void deleteFolder(MySingleFolder& folder) {}
    // Parts of that clean-up for folders closed together.
    virtual void clearUndoRedoFromFolder(MySingleFolder& folder) {}
    virtual void removeFolderFromStaticAlerts(MySingleFolder& folder) {}
    // Closing everything: the application's per-folder state goes as a whole.
    virtual void clearAllFromAllFolders() {}

    // The per-item alerts are recomputed (later, at once, or for one folder's items).
    virtual void delayedValidateAlerts() {}
    virtual void validateAlerts() {}
    virtual void validateStaticAlertsForFolder(MySingleFolder& folder) {}
    // Ends one silence of the imports (each closing dialogue silenced them once).
    virtual void resumeImports() {}

    // A sheet or alert is up, or the thumb date view is open: the folder selection may not change.
    [[nodiscard]] virtual bool isAppBlocked() const { return false; }
    // The thumb date view is open; its date change is abandoned.
    [[nodiscard]] virtual bool isThumbDateViewActive() const { return false; }
    virtual void tdvAbortDateChange() {}
    // The media information popover.
    [[nodiscard]] virtual bool isMediaInfoPopoverOpen() const { return false; }
    virtual void closeMediaInfoPopover() {}
    // The state tray is changing the working state; the list table's animation pauses meanwhile.
    [[nodiscard]] virtual bool isStateChangingInProgress() const { return false; }
    virtual void setIsTableViewAnimationPaused(bool paused) {}
    // Closes the search; true when one was open.
    virtual bool closeSearch() { return false; }

    // Selects the folder (a single or compound folder; none deselects).
    virtual void selectFolder(MediaFolder* folder) {}
    // A short status message (an already localized text).
    virtual void showTempStatus(const QString& text) {}
    // A date in the user's date format and the system zone.
    [[nodiscard]] virtual QString userDateText(platform::Date date) const;
    // A save run is limited to the selected compound folder's members.
    [[nodiscard]] virtual bool isSavingLimitedToCompound() const { return false; }
    // The filter's search categories follow the kinds of media open; the single-item display is refreshed.
    virtual void updateSearchCategories() {}
    virtual void updateSinglePicSelectionUI() {}
    // The item whose file is to be shown in the file browser: the grid's targeted item while the full-screen grid
    // is in front, else the main item of the application-wide selection; none without a selection.
    [[nodiscard]] virtual MySinglePic* revealTargetPic() const { return nullptr; }
};
