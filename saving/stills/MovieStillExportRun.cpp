#include "saving/stills/MovieStillExportRun.h"

#include "codecs/ThumbImageCodec.h"
#include "media/FolderWriteBrackets.h"
#include "media/MediaFolder.h"
#include "media/images/MovieDecoder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemMovie.h"
#include "media/stills/LivePhotoMovieWriter.h"
#include "platform/FileMoves.h"
#include "platform/FileSystemSync.h"
#include "platform/FileTimes.h"
#include "media/item/ItemKeys.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUuid>

#include <algorithm>

#include <algorithm>

MovieStillExportRun::MovieStillExportRun(Settings settings, Hooks hooks)
    : m_settings(std::move(settings)), m_hooks(std::move(hooks)) {}

namespace {

// The frames of one movie's positions: the item's own frame for the first (which also completes the item's size and
// metadata), then one decoder kept open for the others: a decoder opened for every frame costs more than the frame.
class PositionFrames {
public:
    PositionFrames(MySinglePic& movie, bool livePhotoMovie) : m_movie(movie), m_livePhotoMovie(livePhotoMovie) {}

    QImage frameAt(platform::MediaTime time) {
        if (!m_itemRead) {
            m_itemRead = true;
            return m_movie.movie().newMovieImageAtTime(time, m_livePhotoMovie);
        }
        if (!m_decoderTried) {
            m_decoderTried = true;
            m_decoder = MovieDecoder::open(m_movie.spPath(), false);
        }
        if (m_decoder) {
            if (std::optional<MovieDecoder::Frame> frame = m_decoder->seek(time); frame && !frame->image.isNull()) {
                return frame->image;
            }
        }
        return m_movie.movie().newMovieImageAtTime(time, m_livePhotoMovie);
    }

private:
    MySinglePic& m_movie;
    bool m_livePhotoMovie;
    bool m_itemRead = false;
    bool m_decoderTried = false;
    std::unique_ptr<MovieDecoder> m_decoder;
};

}   // namespace

std::vector<std::pair<double, platform::MediaTime>> MovieStillExportRun::sortedPositions(const MySinglePic& movie) {
    std::vector<std::pair<double, platform::MediaTime>> positions;
    const QVariantMap record = movie.movPositions();
    for (const QVariant& value : record) {
        const QVariantMap position = value.toMap();
        const double seconds = position.value(QStringLiteral("seconds")).toDouble();
        const QVariantList array = position.value(QStringLiteral("timeArray")).toList();
        platform::MediaTime time = platform::MediaTime::fromSeconds(seconds, 600);
        if (array.size() == 4 && array[1].toLongLong() > 0) {
            time = {array[0].toLongLong(), static_cast<int32_t>(array[1].toLongLong()),
                    static_cast<uint32_t>(array[2].toULongLong()), array[3].toLongLong()};
        }
        positions.emplace_back(seconds, time);
    }
    std::stable_sort(positions.begin(), positions.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return positions;
}

int64_t MovieStillExportRun::positionCount(const std::vector<MySinglePic*>& movies) {
    int64_t count = 0;
    for (const MySinglePic* movie : movies) {
        count += movie ? movie->movPositions().size() : 0;
    }
    return count;
}

QString MovieStillExportRun::basePathFor(const MySinglePic& movie) const {
    if (m_settings.customTargetPath.isEmpty()) {
        return movie.spPath();
    }
    const MediaFolder* folder = movie.spSingleFolder();
    const MediaFolder* real = movie.spSingleRealFolder();
    if (folder && folder->isCompound() && m_settings.usesDefaultLocation && real &&
        QFileInfo(real->sfFolderPath()).isWritable()) {
        return movie.spPath();
    }
    return QDir(m_settings.customTargetPath).filePath(movie.spName());
}

bool MovieStillExportRun::ensureStillsFolder(const MySinglePic& movie, const QString& folder, bool chosen,
                                             std::vector<const MediaFolder*>& announced) const {
    if (QFileInfo(folder).isDir()) {
        if (const MediaFolder* open = m_hooks.openFolderAt ? m_hooks.openFolderAt(folder) : nullptr) {
            FolderWriteBrackets::willModify(open);
            announced.push_back(open);
        }
        return true;
    }
    if (!chosen) {
        // A new folder inside an open folder: the watcher takes it for the application's own change.
        const FolderWriteBrackets::Scope bracket(movie.spSingleRealFolder());
        QDir().mkdir(folder);
    } else {
        QDir().mkdir(folder);
    }
    return QFileInfo(folder).isDir();
}

MovieStillRunRecord MovieStillExportRun::run(const std::vector<MySinglePic*>& movies, int64_t currentPic) {
    MovieStillRunRecord record;
    const auto first = std::find_if(movies.begin(), movies.end(), [](const MySinglePic* movie) { return movie; });
    if (first == movies.end()) {
        return record;
    }
    const QString suffix = MovieStillRules::folderSuffix(m_settings.livePhotos);
    const bool pairs = m_settings.livePhotos && m_hooks.writePair;
    const std::unique_ptr<MySinglePic> stillItem = MovieStillMetadata::makeTemporaryItem((*first)->appHub());
    std::vector<const MediaFolder*> announced;
    platform::FileSystemSync sync;
    bool aborted = false;
    record.movies.reserve(movies.size());

    for (MySinglePic* movie : movies) {
        if (aborted || !movie) {
            break;
        }
        const auto positions = sortedPositions(*movie);
        const QString basePath = basePathFor(*movie);
        const bool chosen = basePath != movie->spPath();
        MovieStillResult result;
        result.movie = movie;
        result.moviePath = movie->spPath();
        result.coverFolderPath = MovieStillRules::stillsFolderPath(basePath, suffix);
        if (m_settings.usedStillsFolders) {
            const QString first = result.coverFolderPath;
            for (int n = 2; m_settings.usedStillsFolders->contains(result.coverFolderPath); ++n) {
                result.coverFolderPath = first + QStringLiteral(" (%1)").arg(n);
            }
            m_settings.usedStillsFolders->insert(result.coverFolderPath);
        }
        record.movies.push_back(result);
        MovieStillResult& r = record.movies.back();

        std::optional<MovieStillMetadata::MovieRecord> metadata = MovieStillMetadata::missingMetaDataForMovie(*movie);
        if (const MediaFolder* real = movie->spSingleRealFolder()) {
            if (!metadata) {
                metadata = MovieStillMetadata::MovieRecord{};
            }
            metadata->targetZone = real->targetTimeZoneForPic(*movie);
        }
        const platform::OptionalDate base = MovieStillMetadata::baseDate(*movie, metadata);
        bool folderChecked = false;
        // Pairs read an Apple Live Photo movie's frames as such.
        bool livePhotoMovie = false;
        if (pairs && MovieStillRules::isAppleLivePhotoMovie(movie->pivMakeModel(), true)) {
            const std::optional<double> stillTime = m_hooks.stillImageTime
                                                        ? m_hooks.stillImageTime(movie->spPath())
                                                        : LivePhotoMovieWriter::stillImageTime(movie->spPath());
            livePhotoMovie = stillTime.has_value();
        }
        PositionFrames ownFrames(*movie, livePhotoMovie);

        for (const auto& [seconds, time] : positions) {
            if (m_hooks.aborted && m_hooks.aborted()) {
                aborted = true;
                break;
            }
            ++currentPic;
            if (m_hooks.progress) {
                m_hooks.progress(currentPic);
            }
            const QString name = MovieStillRules::chapterCoverNameFromSeconds(seconds);
            const QString stillPath = r.coverFolderPath + u'/' + name + u'.' + m_settings.format.extension;
            const QString pairPath = pairs ? r.coverFolderPath + u'/' + name + QStringLiteral(".mov") : QString();

            const bool stillExists = platform::FileMoves::existsNoFollow(stillPath);
            const bool pairExists = pairs && platform::FileMoves::existsNoFollow(pairPath);
            if (stillExists || pairExists) {
                if (stillExists) {
                    r.duplicates.append(stillPath);
                }
                if (pairExists) {
                    r.duplicates.append(pairPath);
                }
                continue;
            }
            const QImage frame = m_hooks.frame ? m_hooks.frame(*movie, time, livePhotoMovie) : ownFrames.frameAt(time);
            if (frame.isNull()) {
                r.failures[0].append(stillPath);
                continue;
            }
            if (!folderChecked) {
                if (!ensureStillsFolder(*movie, r.coverFolderPath, chosen, announced)) {
                    r.failures[2].append(r.coverFolderPath);
                    break;
                }
                folderChecked = true;
            }

            const platform::Date now = SaveOptions::nowDateWithoutSubSeconds();
            const platform::Date stillDate = base.value_or(now).addingTimeInterval(seconds);
            const MovieStillMetadata::StillDates dates =
                MovieStillMetadata::calculateDates(*stillItem, stillDate, now, m_settings.saveOptions);

            QString contentIdentifier;
            bool pairWritten = false;
            if (pairs) {
                PairRequest request;
                request.movie = movie;
                request.moviePath = pairPath;
                request.contentIdentifier = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
                request.time = time;
                request.record = metadata;
                request.creationDate = dates.capture;
                request.modificationDate = dates.tiff;
                const PairOutcome outcome = m_hooks.writePair(request);
                pairWritten = outcome.written;
                if (pairWritten) {
                    contentIdentifier = request.contentIdentifier;
                    if (dates.fileModification &&
                        !platform::FileTimes::setModificationTime(pairPath, *dates.fileModification)) {
                        r.fileDateFailures.append(pairPath);
                    }
                } else if (!outcome.message.isEmpty()) {
                    r.failures[0].append(pairPath);
                }
            }

            StillMetadata properties = MovieStillMetadata::stillProperties(dates, metadata, base);
            properties.contentIdentifier = contentIdentifier;

            if (m_hooks.positionThumb) {
                const int limit = std::max(1, m_settings.thumbLimit);
                const QImage thumb = frame.width() > limit || frame.height() > limit
                                         ? ThumbImageCodec::scaledProportionally(frame, limit)
                                         : frame;
                const QByteArray data = ThumbImageCodec::compressedDataFromImage(thumb);
                if (!data.isEmpty()) {
                    m_hooks.positionThumb(movie, mediaItem::movPositionKey(seconds), data);
                }
            }

            switch (StillImageWriter::write(stillPath, frame, m_settings.format.encoding, properties)) {
            case StillImageWriter::Status::Written:
                if (dates.fileModification &&
                    !platform::FileTimes::setModificationTime(stillPath, *dates.fileModification)) {
                    r.fileDateFailures.append(stillPath);
                }
                r.successes.append(stillPath);
                sync.add(stillPath);
                if (pairWritten) {
                    r.successes.append(pairPath);
                    sync.add(pairPath);
                }
                break;
            case StillImageWriter::Status::Exists:
                r.duplicates.append(stillPath);
                break;
            case StillImageWriter::Status::CannotCreate:
            case StillImageWriter::Status::CannotComplete:
                r.failures[1].append(stillPath);
                break;
            }
        }
    }
    for (const MediaFolder* folder : announced) {
        FolderWriteBrackets::didModify(folder);
    }
    // What the run wrote is on disk before it reports; a failed sync is a failure of those files.
    const QStringList unsynced = sync.syncAll();
    for (MovieStillResult& r : record.movies) {
        for (const QString& path : unsynced) {
            if (r.successes.removeAll(path) > 0) {
                r.failures[1].append(path);
            }
        }
    }
    return record;
}
