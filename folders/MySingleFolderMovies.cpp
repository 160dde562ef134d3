// Movies of a folder's import: their dating from the container headers and the completion of a movie item.

#include "folders/MySingleFolder.h"

#include "folders/import/ImportHub.h"
#include "folders/import/ImportItemWork.h"
#include "folders/import/ImportRequest.h"
#include "folders/import/ImportSheetHandover.h"
#include "media/AppHub.h"
#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemCurrentImage.h"
#include "media/item/ItemIntake.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemZones.h"
#include "media/readers/MySingleFolderDataReader.h"
#include "media/readers/TimestampCodecs.h"
#include "platform/FileTimes.h"
#include "platform/MainThread.h"
#include "platform/UserDefaults.h"

namespace {

using Reader = MySingleFolderDataReader;
using platform::Date;
using platform::OptionalDate;
using platform::TimeZone;

OptionalDate creationDateOfFile(const QString& path) {
    const auto times = platform::FileTimes::atPath(path);
    if (!times) {
        return std::nullopt;
    }
    return times->creation ? times->creation : OptionalDate(times->modification);
}

OptionalDate metadataDateOf(const QVariantMap& header) {
    const QByteArray data = header.value(QStringLiteral("QtCreationdateData")).toByteArray();
    if (data.isEmpty()) {
        return std::nullopt;
    }
    return TimestampCodecs::dateFromMDTATimeStamp(TimestampCodecs::stringFromUnterminatedStringData(data));
}

}   // namespace

void MySingleFolder::updateQTMovieImport(MySinglePic& pic, ImportHub& imports) {
    addMovie(pic.spName(), 1, imports, &pic);
}

MySinglePic* MySingleFolder::addMovie(const QString& name, int unverifiedType, ImportHub& imports,
                                      MySinglePic* existing) {
    const QString path = sfFolderPath() + u'/' + name;
    const std::optional<TimeZone> zoneForAll = changedSourceTimeZoneForAllPics();
    const TimeZone zone = zoneForAll.value_or(TimeZone::system());

    DateSource type = DateSource::MovieFileDate;
    OptionalDate date;
    std::optional<QVariantMap> header;
    if (ImportRequest::isExpress(modifyImportBecauseOfCommand())) {
        type = DateSource::MovieMetadataIgnored;
        date = Date::distantPast();
    } else {
        if (unverifiedType == 0) {
            header = Reader::riffHeaderDataForMovieFileAtPath(path);
        } else {
            if (!isMovieImportSheetDone()) {
                // The movie options, decided once per folder: the settings as they stand, unless the sheet asks.
                // Where no sheet can be waited for (on the main thread, in a single file's import, in a tool) the
                // settings decide alone.
                platform::UserDefaults& defaults = m_hub.userDefaults();
                bool metadataDate = defaults.boolForKey(QStringLiteral("isMDTADateEnabled"));
                bool zoneCorrection = defaults.boolForKey(QStringLiteral("isMVHDTimezoneCorrectionEnabled"));
                bool decided = true;
                if (defaults.boolForKey(QStringLiteral("useMovieOptionsQTValuesWithoutShowingSheet"))) {
                    const QVariantList perImport = perImportImportOptions();
                    const QVariantMap options = perImport.isEmpty() ? QVariantMap() : perImport.first().toMap();
                    metadataDate = options.value(QStringLiteral("isMDTADateEnabled"), metadataDate).toBool();
                    zoneCorrection =
                        options.value(QStringLiteral("isMVHDTimezoneCorrectionEnabled"), zoneCorrection).toBool();
                } else if (!platform::isMainThread()) {
                    std::shared_ptr<ImportSheetHandover> handover;
                    const QString folderName = sfFolder();
                    platform::runOnMainThread(
                        [&imports, &handover, &folderName] { handover = imports.showMovieImportSheet(folderName); },
                        true);
                    // Quitting cancels the wait: this movie is read with the settings as they stand, and the folder
                    // is asked again at its next import, since nobody answered.
                    decided = handover && handover->wait() == ImportSheetHandover::Outcome::Closed;
                    metadataDate = defaults.boolForKey(QStringLiteral("isMDTADateEnabled"));
                    zoneCorrection = defaults.boolForKey(QStringLiteral("isMVHDTimezoneCorrectionEnabled"));
                }
                setIsQuicktimeMDTADateEnabled(metadataDate);
                setIsQuicktimeMVHDTimezoneCorrectionEnabled(zoneCorrection);
                setIsMovieImportSheetDone(decided);
            }
            header = existing && existing->qTMovieLateReadingInfo()
                         ? existing->qTMovieLateReadingInfo()
                         : Reader::quicktimeHeaderDataForMovieFileAtPath(path, true);
        }
        if (!header) {
            date = creationDateOfFile(path);
        } else {
            const DateSource movieType =
                dateSource::fromNumber(int32_t(header->value(QStringLiteral("movieType")).toLongLong()));
            const OptionalDate metaDate = metadataDateOf(*header);
            const bool hasCreation = header->contains(QStringLiteral("creaDateData"));
            if (movieType == DateSource::AviDate) {
                type = DateSource::AviDate;
                date = TimestampCodecs::dateFromRIFFTimeStamp(
                    header->value(QStringLiteral("creaDateDataString")).toString(), zone);
                if (!date) {
                    type = DateSource::MovieFileDate;
                    date = creationDateOfFile(path);
                }
            } else if (movieType == DateSource::MovieHeaderCreation ||
                       movieType == DateSource::MovieHeaderModification) {
                if (metaDate && (isQuicktimeMDTADateEnabled() || !hasCreation)) {
                    type = DateSource::MovieMetadata;
                    date = metaDate;
                } else {
                    const QString field =
                        hasCreation || metaDate ? QStringLiteral("creaDateData") : QStringLiteral("modDateData");
                    type = movieType;
                    date = TimestampCodecs::finalDateFromMVHDData(header->value(field).toByteArray(),
                                                                  isQuicktimeMVHDTimezoneCorrectionEnabled(), zone);
                }
            } else if (movieType == DateSource::EmptyMovieHeaderFileDate) {
                type = DateSource::EmptyMovieHeaderFileDate;
                date = Date::distantPast();
            } else {
                // A header of no known type dates nothing: the file's creation date dates the movie, as without a
                // header, so that no movie is left without a date.
                type = DateSource::MovieFileDate;
                date = creationDateOfFile(path);
                header.reset();
            }
        }
    }

    MySinglePic* pic = existing;
    if (pic) {
        pic->setSpType(type);
        pic->dates().setSpDateTimeOriginal(date);
    } else {
        pic = registerImportedPic(std::make_shared<MySinglePic>(name, *this, type, date));
    }
    if (header) {
        if (type == DateSource::AviDate) {
            pic->intake().setMovieAttributesFromRIFFData(*header);
        } else if (type == DateSource::MovieHeaderCreation || type == DateSource::MovieHeaderModification ||
                   type == DateSource::EmptyMovieHeaderFileDate || dateSource::hasMdtaDate(type) ||
                   unverifiedType != 0) {
            pic->intake().setMovieAttributesFromMVHDData(*header);
        }
        if (const auto info = header->constFind(QStringLiteral("infoString")); info != header->cend()) {
            pic->setPivMakeModel(info->toString());
        }
    }
    if (pic->pivMakeModel().isEmpty()) {
        pic->setPivMakeModel(QStringLiteral("-"));
    }
    pic->intake().setImageAttributesFromFileAttributes();
    if (zoneForAll) {
        pic->zones().validateDateDifferencesUsingTimeZone(*zoneForAll);
    }
    return pic;
}

void MySingleFolder::completeImportForMovie(MySinglePic& pic, bool shouldBuildPrev, ImportHub& imports) {
    ImportItemWork& work = imports.itemWork();
    const bool noPreview = !shouldBuildPrev || modifyImportBecauseOfCommand() != 0;
    QImage preview;
    if (noPreview || !pic.thumbs().spThumbSize().isEmpty()) {
        if (pic.spType() != DateSource::MovieMetadataIgnored) {
            work.readMovieMetaDataSecIsOpen(pic);
        }
        if (!pic.thumbs().spThumbSize().isEmpty()) {
            return;
        }
    } else {
        preview = work.moviePreviewFrame(pic);
    }
    if (noPreview) {
        pic.thumbs().setIsThumbSuppressed(true);
        imports.addImageWithoutThumb(pic);
    } else {
        pic.thumbs().setIsThumbSuppressed(false);
    }
    if (!preview.isNull()) {
        pic.thumbs().updateThumb(preview);
    } else if (!pic.thumbs().isThumbSuppressed()) {
        pic.thumbs().setSpThumb(pic.currentImage().unsupportedIconImage());
    }
}
