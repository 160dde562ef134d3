#pragma once

#include "media/writing/WrittenItemFiles.h"

#include <QtCore/QString>

#include <cstdint>

class MySinglePic;
struct SaveOptions;

// A run's use of the media items' own save, in one place: the new-date calculation with the run's frozen options,
// the in-place save, the check before a rename, the XMP synchronisation, and the ExifTool driver's child and
// errors. The items report their error ids through the application hub (AppHub::addErrorID), which routes them into
// the run's action errors (the shell's controller; SaveRunHub in tools and tests). Once the save takes its context
// (error sink, driver, options, zones) explicitly, only this class changes. Called on the run thread.
class RunItemSave {
public:
    // What the ExifTool driver collected during the run.
    struct DriverErrors {
        int64_t count = 0;
        QString summary;
    };

    virtual ~RunItemSave() = default;

    virtual void calculateNewDates(MySinglePic& pic, const SaveOptions& options);
    // validatePicWithSavingChanges(YES) with the save's type (MySinglePic::SaveFilesOfType); true when written.
    virtual bool save(MySinglePic& pic, int64_t filesOfType);
    // validatePicWithSavingChanges(NO): the file (and its partner) unchanged since it was read; the item reports
    // its own error when not.
    virtual bool verify(MySinglePic& pic);
    virtual void syncXMPDates(MySinglePic& pic);
    // Marks the item invalid with the error id (the save phase's folder without access).
    virtual void invalidPicErrorID(MySinglePic& pic, int64_t errorId);
    // Ends the ExifTool child and removes its argument file, and puts what the run wrote on disk (one syncfs per file
    // system; an item whose file system could not be synced gets error 2), at the end of a run's writing phases.
    virtual void finish();
    [[nodiscard]] virtual DriverErrors driverErrors() const;
    // The error alert took the driver's errors.
    virtual void clearDriverErrors();

private:
    WrittenItemFiles m_written;
};
