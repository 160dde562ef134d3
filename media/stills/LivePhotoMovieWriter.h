#pragma once

#include "media/item/LivePhotoMovieType.h"
#include "platform/MediaTime.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

// The movie half of a Live Photo pair: a clip of a few seconds around the still's time, cut out of the source movie,
// its video re-encoded as H.264 (libx264 through libavcodec) and its sound, when included, as AAC mono, written by
// QuickTimeMovieMuxer with the pair's content identifier and the camera's metadata, and a timed metadata track that
// marks the still's time. The clip is kept inside the movie. The file is written under a hidden temporary name and
// renamed to the target only when complete and verified, never over an existing file. Synchronous: the call returns
// once, with the outcome, on every path. Any thread.
class LivePhotoMovieWriter {
public:
    // The user's Live Photo settings (their user defaults).
    struct Options {
        int64_t duration = 2;   // livePhotoExportDuration: the clip lasts this plus 1 s
        int64_t quality = 1;   // livePhotoExportQuality
        int64_t size = 0;   // livePhotoExportSize
        int64_t audio = 0;   // livePhotoExportAudio: 0 includes the sound
        int64_t rate = 0;   // livePhotoExportRate: non-zero reduces 45 fps and more to 30
    };
    struct Request {
        QString sourcePath;
        QString outputPath;
        QString contentIdentifier;
        double stillSeconds = 0;   // in the source movie
        std::optional<QString> make;
        std::optional<QString> model;
        std::optional<QString> location;   // ISO 6709
        // The header dates: the movie's start (the still's capture date minus the still's time in the clip) as
        // mvhd seconds and as QuickTime metadata date text, computed by `movieDates` from that time.
        std::function<std::pair<uint32_t, QString>(double stillTimeInClip)> movieDates;
        // The movie header's modification date as mvhd seconds; 0: the creation date.
        uint32_t modificationTime = 0;
        Options options;
    };
    struct Outcome {
        bool written = false;
        QString message;   // "No video track", "Failed to encode video", "Failed to encode audio", ...
        double stillTimeInClip = 0;
        int64_t bitRate = 0;
        int frameCount = 0;
    };

    [[nodiscard]] static Outcome write(const Request& request);
    // The still's time in a Live Photo movie: the first sample of its still-image-time metadata track; none when the
    // file has no such track.
    [[nodiscard]] static std::optional<double> stillImageTime(const QString& path);
    // What a Live Photo's movie says of its still: the still's moment (zero when the movie has none) and whether
    // it is a phone's own Live Photo movie (it carries the Live Photo information) or not. None when the file cannot
    // be read.
    struct StillMoment {
        platform::MediaTime time = platform::MediaTime::zero();
        LivePhotoMovieType livePhotoType = LivePhotoMovieType::NoLivePhotoInfo;
    };
    [[nodiscard]] static std::optional<StillMoment> readStillMoment(const QString& path);
};
