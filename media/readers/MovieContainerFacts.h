#pragma once

#include "platform/PositionedReader.h"

#include <QtCore/QSize>
#include <QtCore/QString>

#include <optional>

// What a QuickTime or MPEG-4 movie's boxes tell the media item without any decoding: the container's duration, the
// first video track's encoded size and its size turned by the track's display matrix, and the common metadata texts.
// The answers are those FFmpeg's QuickTime demuxer gives when it opens the same file (its duration from the movie
// header, the size from the sample description, the matrix of the track header times the movie header's, metadata
// items in file order with the last of a key winning, keys compared without case). Where the boxes take a path whose
// answer this walk does not reproduce (fragmented or compressed movies, a track's own metadata, texts in other
// encodings, a video track without a size, tracks of other kinds), it answers none and the caller asks FFmpeg.
struct MovieContainerFacts {
    // Metadata texts are short; a longer value is left out, as FFmpeg's reading of it is.
    static constexpr qsizetype kMaxTextLength = 1024;

    std::optional<double> duration;   // seconds
    QSize naturalSize{0, 0};   // the first video track's encoded size; 0 by 0 without a video track
    QSize displaySize{0, 0};   // that size turned by the display matrix, as absolute values, truncated
    std::optional<QString> title;   // "title" or "com.apple.quicktime.title"
    std::optional<QString> location;   // "com.apple.quicktime.location.ISO6709"
    std::optional<QString> make;   // "com.apple.quicktime.make"
    std::optional<QString> model;   // "com.apple.quicktime.model"
    std::optional<QString> contentIdentifier;   // "com.apple.quicktime.content.identifier"
    std::optional<QString> creationDate;   // "com.apple.quicktime.creationdate"
    std::optional<QString> software;   // "com.apple.quicktime.software" or "software"

    // None when the source is not a movie this walk answers for (see above).
    static std::optional<MovieContainerFacts> read(const platform::PositionedReader& file);
    static std::optional<MovieContainerFacts> readAtPath(const QString& path);
};
