#include "saving/stills/MovieStillMetadata.h"

#include "media/MediaFolder.h"
#include "media/images/MovieAsset.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemNewDates.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemZones.h"
#include "media/readers/TimestampCodecs.h"
#include "media/writing/SaveOptions.h"
#include "platform/FileTimes.h"

#include <cmath>

std::optional<MovieStillMetadata::MovieRecord> MovieStillMetadata::missingMetaDataForMovie(const MySinglePic& movie) {
    const auto asset = MovieAsset::open(mediaItem::spPath(movie));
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
    const MediaFolder* folder = mediaItem::spSingleFolder(movie);
    if (folder && folder->isEXIFIgnored()) {
        if (record && record->slideshowDate) {
            return record->slideshowDate;
        }
        if (const auto times = platform::FileTimes::atPath(mediaItem::spPath(movie))) {
            return times->creation ? times->creation : platform::OptionalDate(times->modification);
        }
        return SaveOptions::nowDateWithoutSubSeconds();
    }
    return mediaItem::dates(movie).spDateTimeModified();
}

std::unique_ptr<MySinglePic> MovieStillMetadata::makeTemporaryItem(AppHub& hub) {
    auto item = std::make_unique<MySinglePic>(hub, QString(), DateSource::ExifOriginal, std::nullopt);
    mediaItem::zones(*item).setIsUnsavedDueToTZC(true);
    return item;
}

MovieStillMetadata::StillDates MovieStillMetadata::calculateDates(MySinglePic& item, platform::Date date,
                                                                  platform::Date now, const SaveOptions& options) {
    mediaItem::dates(item).setSpDateTimeOriginal(date);
    mediaItem::dates(item).setExifDateTimeOriginalOLD(date);
    mediaItem::dates(item).setExifDateTimeDigitizedOLD(date);
    mediaItem::dates(item).setTiffDateTimeOLD(now);
    mediaItem::dates(item).setFileCreationDateOLD(now);
    mediaItem::dates(item).setFileModificationDateOLD(now);
    mediaItem::dates(item).setExifDateTimeOriginalNEW(std::nullopt);
    mediaItem::dates(item).setExifDateTimeDigitizedNEW(std::nullopt);
    mediaItem::dates(item).setTiffDateTimeNEW(std::nullopt);
    mediaItem::dates(item).setFileCreationDateNEW(std::nullopt);
    mediaItem::dates(item).setFileModificationDateNEW(std::nullopt);
    mediaItem::newDates(item).calculateNewDatesWithCachedPrefSettings(&options);
    return {mediaItem::dates(item).exifDateTimeOriginalNEW(), mediaItem::dates(item).tiffDateTimeNEW(),
            mediaItem::dates(item).fileCreationDateNEW(), mediaItem::dates(item).fileModificationDateNEW()};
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
