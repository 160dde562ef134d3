#pragma once

#include "platform/MediaTime.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <memory>
#include <optional>
#include <vector>

struct AVFrame;
struct AVPacket;

// A movie file decoded for playback with FFmpeg: its frames one after the other as upright images with their times,
// exact seeks (the frame shown at a time, as MovieAsset::frameAt finds it) after which the frames go on from there,
// and, when asked for, its first sound track as 16-bit stereo samples at 48 kHz, decoded while the frames are read.
// One thread at a time.
class MovieDecoder {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;
    static constexpr int kBytesPerFrame = kChannels * 2;

    struct Frame {
        QImage image;
        platform::MediaTime time;
    };
    // Samples (interleaved, native-endian signed 16-bit) that begin at `seconds` into the movie.
    struct Sound {
        QByteArray samples;
        double seconds = 0;
    };

    // None when FFmpeg cannot open the file as a movie.
    static std::unique_ptr<MovieDecoder> open(const QString& path, bool withSound);
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    [[nodiscard]] bool hasVideo() const;
    [[nodiscard]] bool hasSound() const;
    // The container's duration in the video track's timescale (seconds at 600 without a video track); zero when the
    // file states none.
    [[nodiscard]] platform::MediaTime duration() const;
    // The video track's nominal frame rate; 0 when unknown.
    [[nodiscard]] double nominalFrameRate() const;

    // The frame shown at the time (the last one that starts at or before it, else the first); the frames that
    // `next` gives follow it. None without a decodable frame.
    std::optional<Frame> seek(platform::MediaTime time);
    // The next frame in presentation order; none at the end.
    std::optional<Frame> next();
    // The next frame that starts at or after the time, those before it passed over (decoded only where later frames
    // need them, never converted): how a playback that fell behind its clock catches up. None at the end.
    std::optional<Frame> nextAtOrAfter(platform::MediaTime time);
    // The sound decoded so far, handed over once.
    [[nodiscard]] std::vector<Sound> takeSound();

private:
    MovieDecoder();
    bool readPacket();
    [[nodiscard]] bool canDecodeForwardTo(int64_t target) const;
    // The frame handed out (owned from here on), kept as the place a later seek may decode forward from.
    [[nodiscard]] Frame hand(AVFrame* frame);
    void decodeSound(const AVPacket& packet);
    [[nodiscard]] Frame frameOf(const AVFrame& frame) const;

    struct State;
    std::unique_ptr<State> m;
};
