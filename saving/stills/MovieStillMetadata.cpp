#include "saving/stills/MovieStillMetadata.h"

#include "media/MediaFolder.h"
#include "media/images/MovieAsset.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemNewDates.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemZones.h"
#include "media/item/ItemLocation.h"
#include "media/readers/MySingleFolderDataReader.h"
#include "media/readers/TimestampCodecs.h"
#include "media/writing/SaveOptions.h"
#include "platform/FileTimes.h"

#include <cmath>

namespace {

// The capture date a movie's QuickTime header gives, chosen as its import would: the metadata (mdta) date when the
// folder prefers it or the header has no creation time, else the creation time, else the modification time; the
// header's times are read in the system zone, corrected when the folder asks for it.
platform::OptionalDate quicktimeDateOf(const MySinglePic& movie) {
    const bool quickTime = movie.fileFormatType() == FileFormat::kQuickTimeMovie;
    const auto header = MySingleFolderDataReader::quicktimeHeaderDataForMovieFileAtPath(movie.spPath(), quickTime);
    if (!header) {
        return std::nullopt;
    }
    const MediaFolder* folder = movie.spSingleFolder();
    const bool correction = folder && folder->isQuicktimeMVHDTimezoneCorrectionEnabled();
    const bool mdtaPreferred = folder && folder->isQuicktimeMDTADateEnabled();
    const platform::TimeZone zone = platform::TimeZone::system();
    const QByteArray mdta = header->value(QStringLiteral("QtCreationdateData")).toByteArray();
    const platform::OptionalDate mdtaDate =
        mdta.isEmpty()
            ? std::nullopt
            : TimestampCodecs::dateFromMDTATimeStamp(TimestampCodecs::stringFromUnterminatedStringData(mdta));
    const QByteArray creation = header->value(QStringLiteral("creaDateData")).toByteArray();
    if (!mdtaDate && creation.isEmpty()) {
        return TimestampCodecs::finalDateFromMVHDData(header->value(QStringLiteral("modDateData")).toByteArray(),
                                                      correction, zone);
    }
    if (mdtaDate && (mdtaPreferred || creation.isEmpty())) {
        return mdtaDate;
    }
    return TimestampCodecs::finalDateFromMVHDData(creation, correction, zone);
}

}   // namespace

std::optional<MovieStillMetadata::MovieRecord> MovieStillMetadata::missingMetaDataForMovie(const MySinglePic& movie) {
    const DateSource type = movie.spType();
    const bool ignored = type == DateSource::MovieMetadataIgnored;
    // A movie whose metadata was read at its import and held neither camera nor location has nothing to add.
    const QString makeModel = movie.pivMakeModel();   // "-": none
    if (!ignored && movie.wasLocationDataSearched() && (makeModel.isEmpty() || makeModel == u'-') &&
        !movie.location().gpsLat()) {
        return std::nullopt;
    }
    const auto asset = MovieAsset::open(movie.spPath());
    if (!asset) {
        return std::nullopt;
    }
    MovieRecord record;
    if (movie.isQtMovie() || ignored || type == DateSource::MovieFileDate) {
        const MovieAsset::Metadata& m = asset->metadata();
        record.make = m.make;
        record.model = m.model;
        record.location = m.location;
        if (ignored && movie.fileFormatType() != FileFormat::kOtherMovie) {
            record.slideshowDate = quicktimeDateOf(movie);
        }
    }
    if (movie.fileFormatType() == FileFormat::kOtherMovie &&
        (ignored || (type == DateSource::AviDate && !record.make && !record.model))) {
        if (const auto riff = MySingleFolderDataReader::riffHeaderDataForMovieFileAtPath(movie.spPath())) {
            const QString info = riff->value(QStringLiteral("infoString")).toString();
            if (!info.isEmpty()) {
                record.model = info;
            }
            if (ignored &&
                riff->value(QStringLiteral("movieType")).toInt() == dateSource::number(DateSource::AviDate)) {
                record.slideshowDate = TimestampCodecs::dateFromRIFFTimeStamp(
                    riff->value(QStringLiteral("creaDateDataString")).toString());
            }
        }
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
