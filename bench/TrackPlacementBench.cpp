// GPS track placement.
//
// BM_PositionsOnLargeTrack: 1,000 positions on a track of 100,000 points (the tracks list's search: binary search on
// the stored times, snap or great-circle interpolation), beside BM_PositionsLinearScan, the same answers found by
// walking the points from the start.
//
// BM_GeotagFolder: a folder of photos placed by a GPX track and saved in place, as the application does it: the track
// read and validated, the photos taken in, the track linked to their folder (a photo with a location of its own linked
// replacing it), every photo saved. Runs over HORAVANE_GEOTAG_DIR (photos dated along the track) with the track
// HORAVANE_GEOTAG_GPX, each iteration on fresh copies; skipped without them. bench/compare-geotag.sh prepares the
// folder and times exiftool -geotag and gpscorrelate on the same copies.
#include "folders/SingleItemSaveRun.h"
#include "tools/TrackInspector.h"
#include "tracks/MyGpxTrack.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>
#include <random>

namespace {

constexpr int kTrackPoints = 100000;
constexpr int kQueries = 1000;
constexpr double kStart = 1.6e9;

std::shared_ptr<MyGpxTrack> largeTrack() {
    auto track = std::make_shared<MyGpxTrack>();
    auto segment = std::make_shared<MyGpxTrackSegment>();
    for (int i = 0; i < kTrackPoints; ++i) {
        auto point = std::make_shared<MyGpxTrackPoint>();
        point->setLatitude(45.0 + i * 1e-5);
        point->setLongitude(14.0 + std::sin(i * 1e-3) * 1e-2);
        point->setElevation(500.0 + i % 100);
        point->setTime(platform::Date::fromSecondsSince1970(kStart + i * 7.0));   // a point every 7 s
        segment->trackPoints().push_back(point);
    }
    track->addSegment(segment);
    track->validate();
    return track;
}

std::vector<platform::Date> queryTimes() {
    std::mt19937_64 random(43);
    std::uniform_real_distribution<double> within(0.0, (kTrackPoints - 1) * 7.0);
    std::vector<platform::Date> times;
    for (int i = 0; i < kQueries; ++i) {
        times.push_back(platform::Date::fromSecondsSince1970(kStart + within(random)));
    }
    return times;
}

void BM_PositionsOnLargeTrack(benchmark::State& state) {
    const auto track = largeTrack();
    const auto times = queryTimes();
    for (auto _ : state) {
        double sum = 0.0;
        for (const platform::Date t : times) {
            sum += track->infosAtTime(t).latitude;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["positions"] = kQueries;
}
BENCHMARK(BM_PositionsOnLargeTrack)->Unit(benchmark::kMicrosecond);

// The baseline: the bracketing pair found by walking the points from the first.
GPXPointInfos linearScan(const MyGpxTrack& track, platform::Date t) {
    const auto& points = track.timeSegments().front()->trackPoints();
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const platform::Date t0 = *points[i]->time();
        const platform::Date t1 = *points[i + 1]->time();
        if (t0 <= t && t <= t1) {
            if (t.timeIntervalSince(t0) < MyGpxTrack::kSnapSeconds) {
                return {points[i]->latitude(), points[i]->longitude(), points[i]->elevation(), points[i]->hAcc()};
            }
            if (t1.timeIntervalSince(t) < MyGpxTrack::kSnapSeconds) {
                return {points[i + 1]->latitude(), points[i + 1]->longitude(), points[i + 1]->elevation(),
                        points[i + 1]->hAcc()};
            }
            return track.infosBetweenTrackPoint(*points[i], *points[i + 1], t);
        }
    }
    return {};
}

void BM_PositionsLinearScan(benchmark::State& state) {
    const auto track = largeTrack();
    const auto times = queryTimes();
    for (auto _ : state) {
        double sum = 0.0;
        for (const platform::Date t : times) {
            sum += linearScan(*track, t).latitude;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["positions"] = kQueries;
}
BENCHMARK(BM_PositionsLinearScan)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GeotagFolder(benchmark::State& state) {
    const QString source = qEnvironmentVariable("HORAVANE_GEOTAG_DIR");
    const QString gpx = qEnvironmentVariable("HORAVANE_GEOTAG_GPX");
    if (source.isEmpty() || gpx.isEmpty()) {
        state.SkipWithError("set HORAVANE_GEOTAG_DIR and HORAVANE_GEOTAG_GPX (bench/compare-geotag.sh does)");
        return;
    }
    const QStringList names = QDir(source).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    int64_t saved = 0;
    // The copies of one round are removed while the clock stands, at the start of the next round (or at the end), as
    // the comparison script removes the other programs' copies outside their timing.
    std::optional<QTemporaryDir> work;
    for (auto _ : state) {
        state.PauseTiming();
        work.reset();
        work.emplace();
        QStringList paths;
        for (const QString& name : names) {
            const QString path = work->filePath(name);
            QFile::copy(source + u'/' + name, path);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
            paths.append(path);
        }
        state.ResumeTiming();
        TrackInspector inspector;
        inspector.readTracks(gpx);
        inspector.place(paths);
        SingleItemSaveRun run(inspector.inspector().appHub(), inspector.inspector().userDefaults());
        std::vector<MySinglePic*> pics;
        for (MySinglePic* pic : inspector.pics()) {
            if (pic) {
                pics.push_back(pic);
            }
        }
        run.prepare(pics);
        for (MySinglePic* pic : pics) {
            saved += run.saveItem(*pic).saved ? 1 : 0;
        }
        run.finish();
    }
    state.counters["files"] = double(names.size());
    state.counters["saved"] = benchmark::Counter(double(saved), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GeotagFolder)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}   // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
