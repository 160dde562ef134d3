#pragma once

#include "media/readers/MovieContainerFacts.h"
#include "platform/MediaTime.h"

#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringView>
#include <QtGui/QImage>

#include <memory>
#include <optional>
#include <vector>

struct AVFormatContext;

// A movie file opened with FFmpeg for what its container tells (duration, the first video track's size and
// display matrix, common metadata, chapters) and for single frames at exact times. Texts from the file are
// bounded and checked before they are answered. One asset per operation; not shared between threads.
class MovieAsset {
public:
    // The metadata a movie item takes, each none when the file has no such item.
    struct Metadata {
        std::optional<QString> title;
        std::optional<QString> location;   // "com.apple.quicktime.location.ISO6709"
        std::optional<QString> make;   // "com.apple.quicktime.make"
        std::optional<QString> model;   // "com.apple.quicktime.model"
        std::optional<QString> contentIdentifier;   // "com.apple.quicktime.content.identifier"
        std::optional<QString> creationDate;   // "com.apple.quicktime.creationdate"
        std::optional<QString> software;   // "com.apple.quicktime.software"
    };
    struct Chapter {
        platform::MediaTime start;
        QString title;
    };
    // An ISO 6709 position: decimal degrees, the altitude in metres when the text has one.
    struct Location {
        double latitude = 0;
        double longitude = 0;
        std::optional<double> altitude;
    };

    // Metadata texts are short; a longer value is refused rather than shown or stored.
    static constexpr qsizetype kMaxMetadataTextLength = 1024;
    // ISO 6709 texts for a point are a few dozen characters.
    static constexpr qsizetype kMaxISO6709Length = 64;
    // A chapter title is a short line of text.
    static constexpr qsizetype kMaxChapterTitleLength = 200;
    // Movies with chapters have tens of them.
    static constexpr size_t kMaxChapters = 10'000;

    // None when FFmpeg cannot open the file as a movie.
    static std::unique_ptr<MovieAsset> open(const QString& path);
    ~MovieAsset();
    MovieAsset(const MovieAsset&) = delete;
    MovieAsset& operator=(const MovieAsset&) = delete;

    // Seconds; none when the container states no duration.
    [[nodiscard]] std::optional<double> duration() const;
    [[nodiscard]] bool hasVideoTrack() const;
    // The first video track's size in encoded pixels; 0 by 0 without one.
    [[nodiscard]] QSize naturalSize() const;
    // That size turned by the track's display matrix, as absolute values; 0 by 0 without a video track.
    [[nodiscard]] QSize displaySize() const;
    // The display size of the first video track whose display size has no zero side; 0 by 0 without one.
    [[nodiscard]] QSize firstNonEmptyDisplaySize() const;
    [[nodiscard]] const Metadata& metadata() const { return m_metadata; }
    // The duration, sizes and metadata texts in the form the import reads them from a container's boxes.
    [[nodiscard]] MovieContainerFacts containerFacts() const;
    [[nodiscard]] std::vector<Chapter> chapters() const;
    // The frame shown at the time: decoding starts at the key frame before it and goes forward to the last
    // frame that starts at or before it (no tolerance), then the display matrix turns it. Null when the
    // file has no decodable video track.
    [[nodiscard]] QImage frameAt(platform::MediaTime time) const;

    // The position in an ISO 6709 text ("+47.3000+008.5000+400.000/"): split before every sign; latitude and
    // longitude in decimal degrees, within range; none for a text that is too long or does not read so.
    static std::optional<Location> parseISO6709(QStringView text);

private:
    MovieAsset() = default;
    [[nodiscard]] int videoStreamIndex() const;

    struct Format;
    std::unique_ptr<Format> m_format;
    Metadata m_metadata;
};
