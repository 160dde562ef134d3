#include "saving/stills/MovieStillMetadata.h"

#include "media/MediaFolder.h"
#include "media/images/MovieAsset.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemNewDates.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemZones.h"
#include "media/readers/TimestampCodecs.h"
#include "media/writing/SaveOptions.h"
#include "platform/FileTimes.h"

#include <cmath>

std::optional<MovieStillMetadata::MovieRecord> MovieStillMetadata::missingMetaDataForMovie(const MySinglePic& movie) {
    const auto asset = MovieAsset::open(movie.spPath());
    if (!asset) {
        return std::nullopt;
    }
    const MovieAsset::Metadata& m = asset->metadata();
    MovieRecord record;
    record.make = m.make;
    record.model = m.model;
    record.location = m.location;
    if (m.creationDate) {
        record.slideshowDate = TimestampCodecs::dateFromMDTATimeStamp(*m.creationDate);
    }
    if (!record.make && !record.model && !record.location && !record.slideshowDate) {
        return std::nullopt;
    }
    return record;
}

platform::OptionalDate MovieStillMetadata::baseDate(const MySinglePic& movie,
                                                    const std::optional<MovieRecord>& record) {
    const MediaFolder* folder = movie.spSingleFolder();
    if (folder && folder->isEXIFIgnored()) {
        if (record && record->slideshowDate) {
            return record->slideshowDate;
        }
        if (const auto times = platform::FileTimes::atPath(movie.spPath())) {
            return times->creation ? times->creation : platform::OptionalDate(times->modification);
        }
        return SaveOptions::nowDateWithoutSubSeconds();
    }
    return movie.dates().spDateTimeModified();
}

std::unique_ptr<MySinglePic> MovieStillMetadata::makeTemporaryItem(AppHub& hub) {
    auto item = std::make_unique<MySinglePic>(hub, QString(), DateSource::ExifOriginal, std::nullopt);
    item->zones().setIsUnsavedDueToTZC(true);
    return item;
}

MovieStillMetadata::StillDates MovieStillMetadata::calculateDates(MySinglePic& item, platform::Date date,
                                                                  platform::Date now, const SaveOptions& options) {
    item.dates().setSpDateTimeOriginal(date);
    item.dates().setExifDateTimeOriginalOLD(date);
    item.dates().setExifDateTimeDigitizedOLD(date);
    item.dates().setTiffDateTimeOLD(now);
    item.dates().setFileCreationDateOLD(now);
    item.dates().setFileModificationDateOLD(now);
    item.dates().setExifDateTimeOriginalNEW(std::nullopt);
    item.dates().setExifDateTimeDigitizedNEW(std::nullopt);
    item.dates().setTiffDateTimeNEW(std::nullopt);
    item.dates().setFileCreationDateNEW(std::nullopt);
    item.dates().setFileModificationDateNEW(std::nullopt);
    item.newDates().calculateNewDatesWithCachedPrefSettings(&options);
    return {item.dates().exifDateTimeOriginalNEW(), item.dates().tiffDateTimeNEW(), item.dates().fileCreationDateNEW(),
            item.dates().fileModificationDateNEW()};
}

std::optional<StillMetadata::Gps> MovieStillMetadata::gpsFromLocation(const QString& iso6709,
                                                                      platform::OptionalDate time) {
    const auto location = MovieAsset::parseISO6709(iso6709);
    if (!location) {
        return std::nullopt;
    }
    const double altitude = location->altitude.value_or(0.0);
    if (location->latitude == 0 && location->longitude == 0 && altitude == 0) {
        return std::nullopt;
    }
    if (std::fabs(location->latitude) > 90 || std::fabs(location->longitude) > 180) {
        return std::nullopt;
    }
    StillMetadata::Gps gps;
    gps.latitude = std::fabs(location->latitude);
    gps.latitudeRef = location->latitude < 0 ? QStringLiteral("S") : QStringLiteral("N");
    gps.longitude = std::fabs(location->longitude);
    gps.longitudeRef = location->longitude < 0 ? QStringLiteral("W") : QStringLiteral("E");
    if (location->altitude) {
        gps.altitude = std::fabs(*location->altitude);
        gps.altitudeRef = *location->altitude < 0 ? 1 : 0;
    }
    if (const auto stamp = TimestampCodecs::gpsTimeStampFromDate(time)) {
        gps.dateStamp = stamp->left(10);
        gps.timeStamp = stamp->mid(11);
    }
    return gps;
}

StillMetadata MovieStillMetadata::stillProperties(const StillDates& dates, const std::optional<MovieRecord>& record,
                                                  platform::OptionalDate gpsTime) {
    StillMetadata m;
    const platform::TimeZone zone = record && record->targetZone ? *record->targetZone : platform::TimeZone::system();
    if (const auto capture = TimestampCodecs::exifWithOffsetTimeStampFromDate(dates.capture, zone)) {
        m.dateTimeOriginal = capture->left(19);
        m.offsetTimeOriginal = capture->mid(20);
    }
    if (const auto tiff = TimestampCodecs::exifWithOffsetTimeStampFromDate(dates.tiff, zone)) {
        m.tiffDateTime = tiff->left(19);
        m.offsetTime = tiff->mid(20);
    }
    if (dates.capture) {
        // The milliseconds of the capture date, three digits.
        const double seconds = dates.capture->secondsSince1970();
        const auto ms = static_cast<int>(std::llround((seconds - std::floor(seconds)) * 1000.0) % 1000);
        m.subSecTime = QString::asprintf("%03d", ms);
    }
    if (record) {
        m.make = record->make.value_or(QString());
        m.model = record->model.value_or(QString());
        if (record->location) {
            m.gps = gpsFromLocation(*record->location, gpsTime);
        }
    }
    return m;
}
