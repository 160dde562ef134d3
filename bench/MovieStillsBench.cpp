#include "media/item/MySinglePic.h"
#include "platform/MainThread.h"
#include "platform/RegisteredDefaults.h"
#include "platform/TimeZone.h"
#include "platform/UserDefaults.h"
#include "saving/stills/MovieStillExportController.h"
#include "saving/stills/MovieStillExportRun.h"

#include "bench/BenchFixtures.h"
#include "media/item/ItemKeys.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

// The movie still export as the View menu's Export Stills runs it (MovieStillExportRun with the items' own frames,
// the position thumbnails and the run's dates and metadata), on a 60 s 1080p30 movie:
//   ExportStills    100 JPEG stills at 100 positions spread over the movie (none on a key frame);
//   LivePhotoPair   one Live Photo pair (JPEG still and its 3 s clip, re-encoded by LivePhotoMovieWriter) at 30 s.
// The movie is HORAVANE_BENCH_MOVIE, or else made once into a temporary folder by the ffmpeg program (H.264 with a
// key frame every second as cameras write them, AAC mono sound, a creation date, make, model and location); without
// ffmpeg the benchmarks are skipped. The stills go next to the movie, into the folder the export names, which is
// removed after every run.
//
// `MovieStillsBench --one=stills|pair MOVIE` does exactly one of the two jobs once, leaves what it wrote in place,
// prints one line with the outcome and exits with 0 only when everything was written: bench/compare-stills.sh times
// that whole process beside ffmpeg and exiftool.

namespace {

using BenchFolder = bench_fixtures::PathFolder;

constexpr int kStillCount = 100;
constexpr double kMovieSeconds = 60;
constexpr double kPairSeconds = 30;
// 2021-06-01 08:00:12 UTC, the movie's creation date.
constexpr double kMovieDate = 1622534412.0;

// The positions of the 100 stills: 0.3 s, then every 0.597 s (none on a whole second, where the key frames are).
std::vector<double> stillSeconds() {
    std::vector<double> seconds;
    for (int i = 0; i < kStillCount; ++i) {
        seconds.push_back(0.3 + 0.597 * i);
    }
    return seconds;
}

QVariantMap positionsAt(const std::vector<double>& seconds) {
    QVariantMap positions;
    for (const double s : seconds) {
        const platform::MediaTime t = platform::MediaTime::fromSeconds(s, 600);
        positions.insert(mediaItem::movPositionKey(s),
                         QVariantMap{{QStringLiteral("timeArray"), QVariantList{qint64(t.value), qint64(t.timeScale),
                                                                                quint32(t.flags), qint64(t.epoch)}},
                                     {QStringLiteral("seconds"), s}});
    }
    return positions;
}

// The 60 s 1080p30 movie made by ffmpeg into `dir`; empty (with the reason on stderr) when it could not be made.
QString generatedMovie(const QString& dir) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        std::fprintf(stderr, "ffmpeg not found: no movie to export stills from\n");
        return {};
    }
    const QString path = QDir(dir).filePath(QStringLiteral("bench-movie.mov"));
    const QString duration = QString::number(kMovieSeconds);
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(ffmpeg, {QStringLiteral("-v"),
                           QStringLiteral("error"),
                           QStringLiteral("-y"),
                           QStringLiteral("-f"),
                           QStringLiteral("lavfi"),
                           QStringLiteral("-i"),
                           QStringLiteral("testsrc2=size=1920x1080:rate=30:duration=") + duration,
                           QStringLiteral("-f"),
                           QStringLiteral("lavfi"),
                           QStringLiteral("-i"),
                           QStringLiteral("sine=frequency=440:sample_rate=44100:duration=") + duration,
                           QStringLiteral("-c:v"),
                           QStringLiteral("libx264"),
                           QStringLiteral("-preset"),
                           QStringLiteral("veryfast"),
                           QStringLiteral("-b:v"),
                           QStringLiteral("12M"),
                           QStringLiteral("-g"),
                           QStringLiteral("30"),
                           QStringLiteral("-pix_fmt"),
                           QStringLiteral("yuv420p"),
                           QStringLiteral("-c:a"),
                           QStringLiteral("aac"),
                           QStringLiteral("-ac"),
                           QStringLiteral("1"),
                           QStringLiteral("-movflags"),
                           QStringLiteral("use_metadata_tags"),
                           QStringLiteral("-metadata"),
                           QStringLiteral("creation_time=2021-06-01T08:00:12Z"),
                           QStringLiteral("-metadata"),
                           QStringLiteral("com.apple.quicktime.creationdate=2021-06-01T08:00:12+0000"),
                           QStringLiteral("-metadata"),
                           QStringLiteral("com.apple.quicktime.make=Apple"),
                           QStringLiteral("-metadata"),
                           QStringLiteral("com.apple.quicktime.model=iPhone 12"),
                           QStringLiteral("-metadata"),
                           QStringLiteral("com.apple.quicktime.location.ISO6709=+48.8584+002.2945/"),
                           path});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "ffmpeg could not make the movie\n");
        return {};
    }
    return path;
}

// The movie the benchmarks export from: HORAVANE_BENCH_MOVIE, else the generated one (made once).
const QString& benchMovie() {
    static QTemporaryDir dir;
    static const QString movie = [] {
        QString path = QString::fromLocal8Bit(qgetenv("HORAVANE_BENCH_MOVIE"));
        if (path.isEmpty()) {
            path = dir.isValid() ? generatedMovie(dir.path()) : QString();
        }
        if (!path.isEmpty()) {
            std::fprintf(stderr, "movie: %s\n", qPrintable(path));
        }
        return path;
    }();
    return movie;
}

// One export through MovieStillExportRun, set up as the export controller sets it up with the registered settings:
// JPEG at the default quality, next to the movie; with `pair`, Live Photos through the application's pair writer.
struct StillsJob {
    explicit StillsJob(const QString& moviePath) : folder(QFileInfo(moviePath).absolutePath()) {
        movieName = QFileInfo(moviePath).fileName();
    }

    MovieStillRunRecord run(const std::vector<double>& seconds, bool pair) {
        platform::UserDefaults& defaults = platform::UserDefaults::standard();
        defaults.setValue(MovieStillRules::kExportAsLivePhotos, pair);
        MySinglePic movie(movieName, folder, DateSource::MovieHeaderCreation,
                          platform::Date::fromSecondsSince1970(kMovieDate));
        movie.setMovPositions(positionsAt(seconds));
        MovieStillExportRun::Settings settings;
        settings.format = MovieStillRules::runFormat(defaults);
        settings.livePhotos = pair;
        settings.saveOptions = SaveOptions::cachedSaveOptions(defaults, SaveOptions::nowDateWithoutSubSeconds(), false);
        MovieStillExportRun::Hooks hooks;
        hooks.positionThumb = [](MySinglePic* pic, const QString& key, const QByteArray& data) {
            MySinglePic::MovPositionThumbs thumbs = pic->movPositionThumbs();
            thumbs.insert(key, data);
            pic->setMovPositionThumbs(thumbs);
        };
        if (pair) {
            hooks.writePair = MovieStillExportController::livePhotoPairWriter(defaults);
        }
        return MovieStillExportRun(settings, hooks).run({&movie});
    }

    BenchFolder folder;
    QString movieName;
};

bool allWritten(const MovieStillRunRecord& record) {
    for (const MovieStillResult& r : record.movies) {
        if (!r.failures[0].isEmpty() || !r.failures[1].isEmpty() || !r.failures[2].isEmpty() ||
            !r.duplicates.isEmpty() || !r.fileDateFailures.isEmpty()) {
            return false;
        }
    }
    return !record.movies.empty();
}

int64_t writtenFiles(const MovieStillRunRecord& record) {
    int64_t count = 0;
    for (const MovieStillResult& r : record.movies) {
        count += r.successes.size();
    }
    return count;
}

void removeStillsFolders(const MovieStillRunRecord& record) {
    for (const MovieStillResult& r : record.movies) {
        QDir(r.coverFolderPath).removeRecursively();
    }
}

void runExport(benchmark::State& state, const std::vector<double>& seconds, bool pair) {
    const QString& movie = benchMovie();
    if (movie.isEmpty()) {
        state.SkipWithError("no movie: install ffmpeg or set HORAVANE_BENCH_MOVIE");
        return;
    }
    StillsJob job(movie);
    int64_t written = 0;
    bool complete = true;
    for (auto _ : state) {
        const MovieStillRunRecord record = job.run(seconds, pair);
        state.PauseTiming();
        written = writtenFiles(record);
        complete = complete && allWritten(record);
        removeStillsFolders(record);
        state.ResumeTiming();
    }
    if (!complete) {
        state.SkipWithError("the export did not write every file");
    }
    state.counters["files"] = double(written);
    state.counters["positions/s"] =
        benchmark::Counter(double(seconds.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void ExportStills(benchmark::State& state) { runExport(state, stillSeconds(), false); }
BENCHMARK(ExportStills)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void LivePhotoPair(benchmark::State& state) { runExport(state, {kPairSeconds}, true); }
BENCHMARK(LivePhotoPair)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// --one=stills|pair MOVIE: one job, once.
int runOne(const QString& mode, const QString& movie) {
    if (mode != QLatin1String("stills") && mode != QLatin1String("pair")) {
        std::fprintf(stderr, "usage: MovieStillsBench --one=stills|pair MOVIE\n");
        return 2;
    }
    const bool pair = mode == QLatin1String("pair");
    StillsJob job(QFileInfo(movie).absoluteFilePath());
    const MovieStillRunRecord record = job.run(pair ? std::vector<double>{kPairSeconds} : stillSeconds(), pair);
    const bool complete = allWritten(record);
    std::printf("%s: %lld files written into %s%s\n", qPrintable(mode), static_cast<long long>(writtenFiles(record)),
                record.movies.empty() ? "" : qPrintable(record.movies.front().coverFolderPath),
                complete ? "" : " (not all written)");
    return complete ? 0 : 1;
}

}   // namespace

int main(int argc, char** argv) {
    platform::TimeZone::setProcessDefaultToGMT();
    QCoreApplication app(argc, argv);
    platform::markMainThread();
    // The registered settings in memory: the benchmark never writes the user's own.
    static platform::UserDefaults defaults;
    platform::UserDefaults::setStandardForTesting(&defaults);
    platform::RegisteredDefaults::registerAll(platform::UserDefaults::standard());
    if (argc == 3 && std::strncmp(argv[1], "--one=", 6) == 0) {
        return runOne(QString::fromLocal8Bit(argv[1] + 6), QString::fromLocal8Bit(argv[2]));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
