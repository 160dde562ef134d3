#pragma once

#include <QtCore/QByteArray>

#include <memory>

// Sound played faster or slower with its pitch kept, as a movie's sound is at the playback speeds that keep it
// (0.5x to 2x): FFmpeg's tempo filter (libavfilter's "atempo") over interleaved signed 16-bit stereo samples at
// 48 kHz, in and out. The filter holds a little sound back between calls. One thread at a time.
class SoundTempo {
public:
    static constexpr double kSlowest = 0.5;
    static constexpr double kFastest = 2.0;

    // None when the rate lies outside kSlowest to kFastest or FFmpeg cannot set the filter up.
    static std::unique_ptr<SoundTempo> make(double rate);
    ~SoundTempo();
    SoundTempo(const SoundTempo&) = delete;
    SoundTempo& operator=(const SoundTempo&) = delete;

    [[nodiscard]] double rate() const { return m_rate; }
    // The samples at the tempo: about their length divided by the rate, over successive calls.
    [[nodiscard]] QByteArray process(const QByteArray& samples);

private:
    explicit SoundTempo(double rate);
    struct Graph;
    std::unique_ptr<Graph> m;
    double m_rate = 1;
    int64_t m_written = 0;   // sample frames given so far, the next one's time stamp
};
