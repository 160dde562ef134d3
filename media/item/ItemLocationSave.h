#pragma once

#include "media/item/LocationFieldWriter.h"
#include "media/item/QTMovLocDataMeasure2.h"
#include "platform/Bytes.h"
#include "platform/PositionedReader.h"

#include <QtCore/QtGlobal>

#include <optional>

class MySinglePic;

// The location step of the item's save. A changed position, or a new
// accuracy alone, is written over the GPS fields or the movie's ISO 6709 texts at their recorded offsets with
// their recorded lengths; a file without such fields gets it through ExifTool, a RAW file or an item with an
// XMP sidecar in the sidecar. The records then hold exactly what the file holds: a field whose write did not
// happen keeps its recorded bytes, and the change stays pending with the location bit of saveErrorType set.
// Runs on the save thread, inside the item's save; a dependent inside its master's.
// Part of a media item, which owns it and which it reads and writes.
class ItemLocationSave {
public:
    explicit ItemLocationSave(MySinglePic& pic) : m_pic(pic) {}
    ItemLocationSave(const ItemLocationSave&) = delete;
    ItemLocationSave& operator=(const ItemLocationSave&) = delete;

    // The step. `file` is the media file as the save opened it for updating (none when it could not be opened);
    // it is closed on every path. With isWithoutError false nothing is written and ExifTool is not started.
    // isFileChanged is set when the media file changed. True when writing was allowed and everything to write
    // was written: position, accuracy, track altitude and the date tags to add. A field write that fails or
    // stops short ends the writes into the file and reports error id 2 (invalidPicErrorID); an ExifTool command
    // that failed or timed out without changing the file counts as not written.
    bool saveLocationChange(std::optional<platform::PositionedWriter>& file, bool isWithoutError, bool& isFileChanged,
                            const LocationFieldWriter& writer = {});
    // After the position of `source` (the item itself, or its group master whose position it takes) was written:
    // a track position is recorded as saved ("GPSTrackLocation" = {"lat", "lon"}, lastSave_locAddedByTrackKey and
    // the track's correction), any other is the file's own (hasAddedLocation 0); then the item's Old values are
    // cleared, or it takes the source's position.
    void cleanupAfterSavingLocationWithDataSource(const MySinglePic& source);
    // Asked of a group master after its dependent wrote the master's position: a track position not yet recorded
    // as saved is recorded (its Old values cleared); the location bit of saveErrorType is cleared then, or when
    // the master has no location.
    void cleanupSpecialCasedMaster();
    // The movie text forms of the item's position: the ISO 6709 text in the digit layout of a stored text (see
    // LocationCodecs::iso6709DataFrom; null without a position or when it does not fit the layout), and an
    // accuracy text of a stored text's length (LocationCodecs::accuracyTextDataFrom).
    [[nodiscard]] platform::Bytes locationDataISO6709WIth(const QTMovLocDataMeasure2& measure) const;
    [[nodiscard]] static platform::Bytes locationHAccuracyData(double metres, qsizetype length);

private:
    MySinglePic& m_pic;
};
