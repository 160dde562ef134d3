#pragma once

#include "media/item/ItemInPlaceSave.h"
#include "media/SaveContext.h"
#include "media/SaveErrorId.h"
#include "media/writing/WrittenItemFiles.h"
#include "platform/InPlaceUndoJournal.h"

#include <QtCore/QString>

#include <cstdint>
#include <memory>

class ActionErrors;
class MySinglePic;
struct SaveOptions;

namespace platform {
class UserDefaults;
}

// A run's use of the media items' own save, in one place: the new-date calculation with the run's frozen options,
// the in-place save, the check before a rename, the XMP synchronisation, and the ExifTool driver's child and
// errors. Each call binds the run's save context to the calling thread (SaveContext::Scope): the items report their
// error ids into the run's action errors, use the run's own ExifTool driver and settings, and read the run's pre-save
// findings and its flag for items without date changes, whatever hub the process has. Every in-place write of a save
// goes through the run's undo journal, so that a save that dies part-way leaves no file half written
// (InPlaceUndoJournal::rollBackLeftovers() puts such files back). Called on the run thread.
class RunItemSave {
public:
    // What the ExifTool driver collected during the run.
    struct DriverErrors {
        int64_t count = 0;
        QString summary;
    };

    // The items report into the run's errors and use a driver of the run's own and the given settings; the track
    // questions of a location save go to `tracks` (the application), and without it no track is known. All must
    // outlive the object.
    RunItemSave(platform::UserDefaults& defaults, ActionErrors& errors, const SaveContext* tracks = nullptr);
    virtual ~RunItemSave();
    RunItemSave(const RunItemSave&) = delete;
    RunItemSave& operator=(const RunItemSave&) = delete;

    // Tells the undo journal what the saves of these items may overwrite, with one flush to the disk for all.
    virtual void prepare(const std::vector<MySinglePic*>& pics);
    virtual void calculateNewDates(MySinglePic& pic, const SaveOptions& options);
    // verifyFileAndSaveChanges(YES) with the save's type (ItemInPlaceSave::SaveFilesOfType); true when written.
    virtual bool save(MySinglePic& pic, ItemInPlaceSave::SaveFilesOfType filesOfType);
    // verifyFileAndSaveChanges(NO): the file (and its partner) unchanged since it was read; the item reports
    // its own error when not.
    virtual bool verify(MySinglePic& pic);
    virtual void syncXMPDates(MySinglePic& pic);
    // Marks the item invalid with the error (the save phase's folder without access).
    virtual void invalidPicErrorID(MySinglePic& pic, SaveErrorId errorId);
    // Ends the ExifTool child and removes its argument file, and puts what the run wrote on disk (one syncfs per file
    // system; an item whose file system could not be synced gets error 2), at the end of a run's writing phases.
    virtual void finish();
    [[nodiscard]] virtual DriverErrors driverErrors() const;
    // The error alert took the driver's errors.
    virtual void clearDriverErrors();

    // What the run tells its items' save: the pre-save check's findings (each PreSaveErrorKey with the items it was
    // found for; empty outside a run) and whether every item is written with its current values (the save even
    // without date changes). Set on the main thread while no item is being saved.
    void setPreSaveErrors(SaveContext::PreSaveErrors errors);
    [[nodiscard]] SaveContext::PreSaveErrors preSaveErrors() const;
    void setSavingPhotosWithoutDateChanges(bool on);

    // The run's save context: the run binds it to its thread for its own questions to the items (the pre-save
    // check, the rename), so that they too answer with the run's settings and report into the run's errors.
    [[nodiscard]] SaveContext& context() const;

private:
    class RunContext;

    std::unique_ptr<RunContext> m_context;
    WrittenItemFiles m_written;
    platform::InPlaceUndoJournal m_journal;
};
