#pragma once

#include "media/writing/SaveOptions.h"
#include "platform/MediaTime.h"
#include "saving/stills/MovieStillMetadata.h"
#include "saving/stills/MovieStillReport.h"
#include "saving/stills/MovieStillRules.h"

#include <QtGui/QImage>

#include <QtCore/QSet>

#include <functional>
#include <memory>
#include <vector>

class MediaFolder;
class MySinglePic;

// One run of the still export: the movies of one real folder, each with its marked positions in time order. For each
// position it reads the movie's frame, writes it as a still (and, for Live Photo pairs, the paired movie first) into
// the movie's stills folder with the still's dates and metadata, and records what happened. Nothing is ever written
// over an existing file; every failure is recorded and the run goes on. Runs on the calling thread (the export's
// thread); what must happen on the main thread goes through the hooks.
class MovieStillExportRun {
public:
    // The movie half of a pair, asked for before its still is written.
    struct PairRequest {
        MySinglePic* movie = nullptr;
        QString moviePath;   // the pair's movie file to write
        QString contentIdentifier;
        platform::MediaTime time;   // the still's time in the movie
        std::optional<MovieStillMetadata::MovieRecord> record;
        platform::OptionalDate creationDate;   // the still's capture date
        platform::OptionalDate modificationDate;   // the still's TIFF date: the movie header's modification date
    };
    struct PairOutcome {
        bool written = false;
        QString message;   // the writer's reason when it refused; empty: none given
    };
    struct Settings {
        MovieStillRules::RunFormat format;
        bool livePhotos = false;
        QString customTargetPath;   // empty: the stills go next to each movie
        bool usesDefaultLocation = true;
        SaveOptions saveOptions;
        int thumbLimit = 126;   // the side of the position thumbnails
        // The stills folders the export used so far, over all its runs: a second movie of the same name (from
        // another folder, into a chosen target) gets its own folder with " (2)", " (3)" ... instead of sharing one.
        std::shared_ptr<QSet<QString>> usedStillsFolders;
    };
    struct Hooks {
        // The frame at the time, read as an Apple Live Photo movie's when `livePhotoMovie` (only while pairs are
        // written); null when it cannot be read. Default: the item's newMovieImageAtTime() for a movie's first
        // position, then one decoder of the movie kept open for its other positions.
        std::function<QImage(MySinglePic&, platform::MediaTime, bool livePhotoMovie)> frame;
        // The still-image time of the movie file at the path; none without one. Default: the Live Photo writer's.
        std::function<std::optional<double>(const QString&)> stillImageTime;
        // currentPic after each position reached (on the run's thread; the caller hands it on).
        std::function<void(int64_t)> progress;
        // Read before every position.
        std::function<bool()> aborted;
        // Writes a pair's movie; without it pairs are written as stills alone.
        std::function<PairOutcome(const PairRequest&)> writePair;
        // A new position thumbnail (compressed) for the movie under the position's key; the caller stores it on the
        // main thread when the movie has none under that key yet.
        std::function<void(MySinglePic*, const QString&, const QByteArray&)> positionThumb;
        // The open folder at a path, so that writes into it are announced to its watcher; none when it is not open.
        std::function<const MediaFolder*(const QString&)> openFolderAt;
    };

    MovieStillExportRun(Settings settings, Hooks hooks);
    // The run over the movies; `currentPic` goes on from the value given and is answered through the hook.
    [[nodiscard]] MovieStillRunRecord run(const std::vector<MySinglePic*>& movies, int64_t currentPic = 0);

    // The positions of a movie as (seconds, media time), ascending by seconds.
    [[nodiscard]] static std::vector<std::pair<double, platform::MediaTime>> sortedPositions(const MySinglePic& movie);
    // The number of positions of the movies.
    [[nodiscard]] static int64_t positionCount(const std::vector<MySinglePic*>& movies);

private:
    [[nodiscard]] QString basePathFor(const MySinglePic& movie) const;
    // False when the stills folder neither existed nor could be made.
    [[nodiscard]] bool ensureStillsFolder(const MySinglePic& movie, const QString& folder, bool chosen,
                                          std::vector<const MediaFolder*>& announced) const;

    Settings m_settings;
    Hooks m_hooks;
};
