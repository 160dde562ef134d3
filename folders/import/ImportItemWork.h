#pragma once

#include <QtGui/QImage>

class MySinglePic;

// The media code's work on one imported item that the completion operations run: its thumbnail, its remaining image
// values, a movie's metadata and preview frame. The import's hub hands it to the loads (ImportHub::itemWork); tests
// give their own to decide what the files' values turn out to be. Any thread, one item at a time per call.
class ImportItemWork {
public:
    ImportItemWork() = default;
    virtual ~ImportItemWork() = default;
    ImportItemWork(const ImportItemWork&) = delete;
    ImportItemWork& operator=(const ImportItemWork&) = delete;

    // The still's completion when its thumbnail is due: its image values (the views' thumbnail service makes the
    // thumbnail itself when one is shown).
    virtual void buildThumbDuringImport(MySinglePic& pic);
    // Completes the still's image values: location, size, make and model.
    virtual void completeImageValuesDuringImport(MySinglePic& pic);
    // Reads a movie's metadata (location, make and model, Live Photo identifier, duration).
    virtual void readMovieMetaDataSecIsOpen(MySinglePic& pic);
    // A Live Photo's movie read late: its metadata (unless the location was searched with the metadata in), the
    // still's moment in it (zero when it names none), whether it is a phone's own Live Photo movie when that is not
    // known yet, the plain framing of any other movie; its still then counts as completely imported.
    void lateloadInfosForMov(MySinglePic& movie);
    // A frame of the movie for its thumbnail; null when none can be made.
    virtual QImage moviePreviewFrame(MySinglePic& pic);
};
