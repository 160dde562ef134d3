#pragma once

class MediaFolder;

// The time-zone sheet's controller as the open-folders collection holds it: one for the application, made when
// first needed. The time-zone correction implements it.
class FolderTimeZonePicker {
public:
    virtual ~FolderTimeZonePicker() = default;

    // Opens the sheet for the folder (a single or a compound folder; none: the sheet decides).
    virtual void openPickerForFolder(MediaFolder* folder) = 0;
    // A folder is open in the sheet; the sheet reads the locale's zone names anew.
    [[nodiscard]] virtual bool hasTargetFolder() const = 0;
    virtual void localeDidChange() = 0;
    // A zone pop-up of the sheet is targeted; Escape goes to it rather than closing the sheet.
    [[nodiscard]] virtual bool hasTargetedComboButton() const = 0;
    virtual void specialWAEscDown() = 0;
};
