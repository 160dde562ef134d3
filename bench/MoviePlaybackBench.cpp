// The movie player's decoder over a 60 s 1080p30 H.264 movie that the benchmark makes once with the ffmpeg program
// (a test pattern, one key frame a second as phones write them):
// - an exact seek to a time between key frames: the frame shown at that time, as an upright picture;
// - a frame step after a seek: the next frame in presentation order;
// - playing at 1x: every frame of 10 s decoded in order; the frames per second it manages (30 are needed).
// bench/compare-movie-seek.sh times `ffmpeg -ss T -i F -frames:v 1` at the same times beside it.
// Run: MoviePlaybackBench [--benchmark_filter=...]; HORAVANE_BENCH_MOVIE=path takes that movie instead.

#include "media/images/MovieDecoder.h"

#include "bench/BenchFixtures.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace {

// Times between key frames, spread over the movie (seconds).
constexpr std::array<double, 12> kSeekTimes = {1.5,   7.25,  13.9,  19.47, 24.63, 31.2,
                                               36.81, 42.05, 47.93, 52.4,  55.55, 58.77};

class BenchMovie {
public:
    BenchMovie() {
        if (const char* given = std::getenv("HORAVANE_BENCH_MOVIE")) {
            m_path = QString::fromLocal8Bit(given);
            return;
        }
        const QString path = m_dir.filePath(QStringLiteral("movie-1080p30.mp4"));
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                      QStringLiteral("-i"), QStringLiteral("testsrc2=size=1920x1080:rate=30:duration=60"),
                      QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                      QStringLiteral("veryfast"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                      QStringLiteral("-g"), QStringLiteral("30"), QStringLiteral("-b:v"), QStringLiteral("16M"), path});
        if (ffmpeg.waitForFinished(600'000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0) {
            m_path = path;
        }
    }
    [[nodiscard]] const QString& path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

const QString& benchMovie() {
    static BenchMovie movie;
    return movie.path();
}

std::unique_ptr<MovieDecoder> openedOrSkipped(benchmark::State& state) {
    const QString& path = benchMovie();
    std::unique_ptr<MovieDecoder> decoder = path.isEmpty() ? nullptr : MovieDecoder::open(path, false);
    if (!decoder) {
        state.SkipWithError("no movie: the ffmpeg program with libx264 makes it");
    }
    return decoder;
}

void BM_ExactSeek(benchmark::State& state) {
    std::unique_ptr<MovieDecoder> decoder = openedOrSkipped(state);
    if (!decoder) {
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        const double seconds = kSeekTimes[i++ % kSeekTimes.size()];
        std::optional<MovieDecoder::Frame> frame = decoder->seek(platform::MediaTime::fromSeconds(seconds));
        if (!frame || frame->image.isNull()) {
            state.SkipWithError("a seek found no frame");
            return;
        }
        benchmark::DoNotOptimize(frame->image.constBits());
    }
}
BENCHMARK(BM_ExactSeek)->Unit(benchmark::kMillisecond)->Iterations(48)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_FrameStep(benchmark::State& state) {
    std::unique_ptr<MovieDecoder> decoder = openedOrSkipped(state);
    if (!decoder || !decoder->seek(platform::MediaTime::fromSeconds(20.0))) {
        return;
    }
    for (auto _ : state) {
        std::optional<MovieDecoder::Frame> frame = decoder->next();
        if (!frame) {
            state.PauseTiming();
            decoder->seek(platform::MediaTime::fromSeconds(20.0));
            state.ResumeTiming();
            continue;
        }
        benchmark::DoNotOptimize(frame->image.constBits());
    }
}
BENCHMARK(BM_FrameStep)->Unit(benchmark::kMillisecond)->Iterations(300)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_PlayTenSeconds(benchmark::State& state) {
    std::unique_ptr<MovieDecoder> decoder = openedOrSkipped(state);
    if (!decoder) {
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        decoder->seek(platform::MediaTime::fromSeconds(30.0));
        frames = 1;
        while (frames < 300) {
            std::optional<MovieDecoder::Frame> frame = decoder->next();
            if (!frame) {
                break;
            }
            benchmark::DoNotOptimize(frame->image.constBits());
            ++frames;
        }
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames) * static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayTenSeconds)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}   // namespace

int main(int argc, char** argv) { return bench_fixtures::runWithCoreApplication(argc, argv); }
