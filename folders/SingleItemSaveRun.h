#pragma once

#include "media/item/ItemInPlaceSave.h"
#include "media/SaveContext.h"
#include "media/writing/ExifToolDriver.h"
#include "media/writing/SaveOptions.h"
#include "media/writing/WrittenItemFiles.h"
#include "platform/InPlaceUndoJournal.h"

#include <QtCore/QSet>
#include <QtCore/QString>

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

class MySinglePic;

namespace platform {
class UserDefaults;
}

// Saves media items one at a time the way a save run saves each of its items: the pre-save verification of the item
// and its dependent, the new dates calculated with the options frozen when the run began and their pre-save check,
// the save in place (ItemInPlaceSave::verifyFileAndSaveChanges), and the error ids reported meanwhile.
//
// The run is the items' save context (bound to the calling thread for each call; the process-wide hub stays as it
// is): the items report their errors to it, it answers the run's settings and findings, and its one ExifTool driver
// serves the whole run. The driver's child is started by the first command that needs it and ended when the run
// ends. Every in-place write goes through the run's undo journal; a run puts back first what a run that died left
// half written. One thread at a time.
class SingleItemSaveRun : public SaveContext {
public:
    // What saving one item gave.
    struct Outcome {
        bool saved = false;   // the save answered true
        QSet<QString> preSaveErrors;   // PreSaveErrorKey values of the item's file state and its new dates
        std::vector<int64_t> errorIds;   // ActionErrorIds reported for the item and its partner, in order
    };

    // The options are frozen from the defaults now; the defaults also answer the settings the save reads, the tracks
    // (the application's tracks list) the track questions of a location save.
    SingleItemSaveRun(const SaveContext& tracks, platform::UserDefaults& defaults,
                      bool isSavingPhotosWithoutDateChangesEnabled = false,
                      const QString& journalFolder = platform::InPlaceUndoJournal::defaultFolder());
    ~SingleItemSaveRun() override;
    SingleItemSaveRun(const SingleItemSaveRun&) = delete;
    SingleItemSaveRun& operator=(const SingleItemSaveRun&) = delete;

    // Tells the undo journal what the saves of these items may overwrite, with one flush to the disk for all of them
    // (an item saved without it has each file's old bytes flushed on their own).
    void prepare(const std::vector<MySinglePic*>& pics);
    // Verifies, calculates and saves the item (with its group partner as the save phase does). A saved item's own
    // shift has been written and goes; a failed one keeps its pending changes for the next save.
    Outcome saveItem(MySinglePic& pic);
    // Ends the ExifTool child and puts what the run wrote on disk (one syncfs per file system), as the end of a save
    // run does; an item whose file system could not be synced gets error 2. True when everything reached the disk.
    // The destructor calls it.
    bool finish();

    [[nodiscard]] const SaveOptions& options() const { return m_options; }
    // The files a save that died part-way had left half written, put back when this run began.
    [[nodiscard]] const std::vector<platform::InPlaceUndoJournal::RolledBack>& rolledBack() const {
        return m_rolledBack;
    }
    // Every error id of the run with the item it was reported for, in order.
    [[nodiscard]] std::vector<std::pair<int64_t, const MySinglePic*>> errors() const;

    // --- The save context.
    [[nodiscard]] platform::UserDefaults& userDefaults() const override { return m_defaults; }
    [[nodiscard]] XtController& xtController() const override { return m_xtController; }
    void addErrorID(int64_t errorId, MySinglePic& pic) override;
    [[nodiscard]] PreSaveErrors savingPreProcessErrors() const override { return m_preSaveErrors; }
    [[nodiscard]] bool isSavingPhotosWithoutDateChangesEnabled() const override {
        return m_options.isSavingPhotosWithoutDateChangesEnabled;
    }
    [[nodiscard]] std::optional<GPXPointInfos> infosForPic(const MySinglePic& pic) const override;
    [[nodiscard]] double timeCorrectionForTrackKey(const QString& trackKey) const override;

private:
    const SaveContext& m_tracks;
    platform::UserDefaults& m_defaults;
    SaveOptions m_options;
    PreSaveErrors m_preSaveErrors;
    mutable XtController m_xtController;
    mutable std::mutex m_errorsMutex;
    std::vector<std::pair<int64_t, const MySinglePic*>> m_errors;
    WrittenItemFiles m_written;
    std::vector<platform::InPlaceUndoJournal::RolledBack> m_rolledBack;
    platform::InPlaceUndoJournal m_journal;
};
