// A movie's sound played faster or slower keeps its pitch: a 440 Hz tone stretched by FFmpeg's tempo filter lasts
// its length divided by the speed and still sounds at 440 Hz; speeds that play no sound get no filter.

#include "media/images/MovieDecoder.h"
#include "media/images/SoundTempo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// One second of a tone, 16-bit stereo at 48 kHz.
QByteArray tone(double hertz, double seconds) {
    const int frames = int(seconds * MovieDecoder::kSampleRate);
    QByteArray samples(qsizetype(frames) * MovieDecoder::kBytesPerFrame, Qt::Uninitialized);
    auto* out = reinterpret_cast<int16_t*>(samples.data());
    for (int i = 0; i < frames; ++i) {
        const auto value =
            int16_t(std::lround(12000 * std::sin(2 * std::numbers::pi * hertz * i / MovieDecoder::kSampleRate)));
        out[2 * i] = value;
        out[2 * i + 1] = value;
    }
    return samples;
}

// The tone's frequency from the left channel's rising zero crossings (the edges left out).
double frequencyOf(const QByteArray& samples) {
    const auto* in = reinterpret_cast<const int16_t*>(samples.constData());
    const qsizetype frames = samples.size() / MovieDecoder::kBytesPerFrame;
    qsizetype first = -1;
    qsizetype last = -1;
    int crossings = 0;
    for (qsizetype i = frames / 10; i + 1 < frames - frames / 10; ++i) {
        if (in[2 * i] < 0 && in[2 * i + 2] >= 0) {
            if (first < 0) {
                first = i;
            } else {
                ++crossings;
            }
            last = i;
        }
    }
    return crossings > 0 ? crossings * double(MovieDecoder::kSampleRate) / double(last - first) : 0;
}

TEST(SoundTempo, KeepsThePitchAtTheSpeedsWithSound) {
    for (const double rate : {0.5, 2.0, 1.25}) {
        SCOPED_TRACE(rate);
        const std::unique_ptr<SoundTempo> tempo = SoundTempo::make(rate);
        ASSERT_TRUE(tempo);
        QByteArray out;
        // Fed in pieces as the decoder gives them (about 21 ms each).
        const QByteArray in = tone(440, 2.0);
        constexpr qsizetype kPiece = 1024 * MovieDecoder::kBytesPerFrame;
        for (qsizetype at = 0; at < in.size(); at += kPiece) {
            out += tempo->process(in.mid(at, kPiece));
        }
        ASSERT_EQ(out.size() % MovieDecoder::kBytesPerFrame, 0);
        const double seconds = double(out.size()) / (MovieDecoder::kSampleRate * MovieDecoder::kBytesPerFrame);
        // The filter holds back a little at the end.
        EXPECT_NEAR(seconds, 2.0 / rate, 0.1);
        EXPECT_NEAR(frequencyOf(out), 440, 8);
    }
    for (const double silent : {0.1, 5.0, 60.0}) {
        EXPECT_FALSE(SoundTempo::make(silent)) << silent;
    }
}

}   // namespace
