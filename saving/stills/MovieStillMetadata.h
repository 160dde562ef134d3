#pragma once

#include "media/stills/StillExif.h"
#include "platform/Date.h"
#include "platform/TimeZone.h"

#include <QtCore/QString>

#include <optional>

class AppHub;
class MySinglePic;
struct SaveOptions;

// The dates and metadata of the stills of one movie: what the movie file itself tells (make, model, location, a
// capture date), the still's dates computed through a temporary media item as a saved photo's would be, and their
// EXIF, TIFF and GPS values. Runs on the export thread.
class MovieStillMetadata {
public:
    // What the movie file provides; each value only when found. The zone is the movie's target zone.
    struct MovieRecord {
        std::optional<QString> make;
        std::optional<QString> model;
        std::optional<QString> location;   // ISO 6709
        platform::OptionalDate slideshowDate;   // the capture date read from the file
        std::optional<platform::TimeZone> targetZone;
    };
    // The dates a still is described by: the capture date (EXIF original NEW), the TIFF date-time and the file dates.
    struct StillDates {
        platform::OptionalDate capture;
        platform::OptionalDate tiff;
        platform::OptionalDate fileCreation;
        platform::OptionalDate fileModification;
    };

    // The record of the movie file (opened with FFmpeg); none when the file cannot be opened or tells nothing.
    [[nodiscard]] static std::optional<MovieRecord> missingMetaDataForMovie(const MySinglePic& movie);
    // The date the positions count from: for a folder that ignores metadata the file's date (the record's, else the
    // file system's creation or modification date, else now), otherwise the movie's new main date.
    [[nodiscard]] static platform::OptionalDate baseDate(const MySinglePic& movie,
                                                         const std::optional<MovieRecord>& record);

    // A free-standing item for the dates of a still or of a pair's movie: no name, no folder, date source 1, marked
    // as holding an unsaved time-zone change so that the calculation treats it as changed. It asks the application
    // through the hub.
    [[nodiscard]] static std::unique_ptr<MySinglePic> makeTemporaryItem(AppHub& hub);
    // Sets the item's OLD dates (the original dates to `date`, the others to `now`), clears its NEW dates, calculates
    // them with the run's options and answers them.
    [[nodiscard]] static StillDates calculateDates(MySinglePic& item, platform::Date date, platform::Date now,
                                                   const SaveOptions& options);

    // The still's EXIF, TIFF and GPS values. `gpsTime` is the time of the GPS stamps (the movie's base date).
    [[nodiscard]] static StillMetadata stillProperties(const StillDates& dates,
                                                       const std::optional<MovieRecord>& record,
                                                       platform::OptionalDate gpsTime);
    // The GPS values of an ISO 6709 text; none for a text without latitude and longitude, out of range, or all
    // zeros. The altitude only when the text has one.
    [[nodiscard]] static std::optional<StillMetadata::Gps> gpsFromLocation(const QString& iso6709,
                                                                           platform::OptionalDate time);
};
