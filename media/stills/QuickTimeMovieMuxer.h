#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// A small QuickTime movie writer for the movie half of a Live Photo pair: one H.264 video track, optionally one AAC
// audio track, one timed metadata track whose sample entry ('mebx') names the key
// "mdta/com.apple.quicktime.still-image-time" (one int8 sample at the still's time, placed by an empty edit), and the
// movie's metadata as 'meta' with 'hdlr' mdta, 'keys' and 'ilst' of UTF-8 values, in the order given. The samples are
// written in one 'mdat' before the 'moov'. Builds bytes only; the caller writes them.
class QuickTimeMovieMuxer {
public:
    struct Sample {
        QByteArray data;
        uint32_t duration = 0;   // in the track's time scale
        bool isSync = true;
    };
    struct VideoTrack {
        QByteArray avcC;   // the AVC decoder configuration record
        int width = 0;
        int height = 0;
        std::array<int32_t, 9> matrix{0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000};
        uint32_t timeScale = 600;
        std::vector<Sample> samples;
    };
    struct AudioTrack {
        QByteArray audioSpecificConfig;   // AAC
        uint32_t sampleRate = 44100;
        int channels = 1;
        int64_t bitRate = 64000;
        std::vector<Sample> samples;   // time scale = sample rate
    };
    // The movie time scale.
    static constexpr uint32_t kMovieTimeScale = 600;
    // The still-image-time key and its data type (well-known type 65: signed 8-bit integer).
    static inline const QByteArray kStillImageTimeKey = QByteArrayLiteral("com.apple.quicktime.still-image-time");

    VideoTrack video;
    std::optional<AudioTrack> audio;
    double stillImageTimeSeconds = 0;   // in the written movie
    QList<std::pair<QString, QString>> metadata;   // full key ("com.apple.quicktime.make"), value
    uint32_t creationTime = 0;   // seconds since 1904 (UTC) of the headers' dates
    // The movie header's modification date, in the same units; 0: the creation date.
    uint32_t modificationTime = 0;

    [[nodiscard]] QByteArray build() const;

    // The presentation time (seconds) of the first sample of the timed metadata track that carries the
    // still-image-time key in a QuickTime file's bytes; none when there is no such track.
    [[nodiscard]] static std::optional<double> stillImageTime(const QByteArray& file);
    // Whether the movie's header names the key a phone's own Live Photo movies carry
    // ("com.apple.quicktime.live-photo-info").
    [[nodiscard]] static bool hasLivePhotoInfo(const QByteArray& file);
};
