// The tracks list with 200 tracks linked to a folder of 1,000 media, 5 on each track.
//
// BM_LiveCorrectionStep: one step of a start time edited in a row (the edited track moves 10 s): the folder's media
// placed again through the tracks list's model (each item finds its track and its position by binary search) and
// the cells of the 20 visible rows made again, as the table repaints them. Beside BM_LiveCorrectionLinearScan, the
// same step where every item is placed by walking every linked track's points from the start. Goal: under 16 ms.
//
// BM_ListRebuild: the rows built again from the model (sorted, numbered, every cell's text made). Goal: under 20 ms.
#include "folders/MySingleFolder.h"
#include "media/AppHub.h"
#include "tests/media/MediaTestDoubles.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "platform/DateFormatter.h"
#include "platform/TimeZone.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "tracks/LOTController.h"
#include "tracks/TracksListRows.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kTracks = 200;
constexpr int kItemsPerTrack = 5;
constexpr int kPointsPerTrack = 60;   // one every 30 s: half an hour
constexpr double kTrackSpacing = 3600.0;   // a track every hour
constexpr double kFirstStart = 1.6e9;
constexpr int kVisibleRows = 20;

class BenchTracksHub : public media_testing::FakeHub {
public:
    platform::UndoManager* uManager() const override { return &undo; }
    platform::UserDefaults& userDefaults() const override { return defaults; }
    void refreshPositionForPic(MySinglePic& pic) override { lot->refreshPositionForPic(pic); }
    void removedTrackFromUsageSilent(const QString& key) override { lot->removedTrackFromUsageSilent(key); }
    double timeCorrectionForTrackKey(const QString& key) const override { return lot->timeCorrectionForTrackKey(key); }

    mutable platform::UndoManager undo;
    mutable platform::UserDefaults defaults;
    LOTController* lot = nullptr;
};

std::shared_ptr<MyGpxTrack> benchTrack(int index) {
    auto track = std::make_shared<MyGpxTrack>();
    auto segment = std::make_shared<MyGpxTrackSegment>();
    for (int i = 0; i < kPointsPerTrack; ++i) {
        auto point = std::make_shared<MyGpxTrackPoint>();
        point->setLatitude(45.0 + index * 0.01 + i * 1e-4);
        point->setLongitude(14.0 + std::sin(i * 0.1) * 1e-3);
        point->setTime(platform::Date::fromSecondsSince1970(kFirstStart + index * kTrackSpacing + i * 30.0));
        segment->trackPoints().push_back(point);
    }
    track->addSegment(segment);
    track->validate();
    return track;
}

// The model, the folder and the tracks, all linked.
struct TracksBenchWorld {
    TracksBenchWorld() {
        LOTController::Peers peers;
        peers.openFolders = [this] { return std::vector<MySingleFolder*>{folder.get()}; };
        lot = std::make_unique<LOTController>(nullptr, peers);
        hub.lot = lot.get();
        for (int t = 0; t < kTracks; ++t) {
            for (int i = 0; i < kItemsPerTrack; ++i) {
                const double at = kFirstStart + t * kTrackSpacing + 120.0 + i * 300.0;
                auto pic =
                    std::make_unique<MySinglePic>(QStringLiteral("p%1_%2.jpg").arg(t).arg(i), *folder,
                                                  DateSource::ExifOriginal, platform::Date::fromSecondsSince1970(at));
                pic->setFileFormatType(MySinglePic::FileFormat::kJpeg);
                folder->addPic(std::move(pic));
            }
        }
        for (int t = 0; t < kTracks; ++t) {
            std::shared_ptr<MyGpxTrack> track = benchTrack(t);
            const QString key = lot->simpleTimeKey();
            track->setKey(key);
            lot->setTrack(track, key);
            lot->addLocations(track, *folder, key);
            keys.push_back(key);
        }
        for (const auto& [key, track] : lot->allTracks()) {
            inputs.imported.push_back(track);
            inputs.usage.insert(key, lot->usageCount(key));
        }
        inputs.resort = true;
        inputs.hasGroupRow = true;
        inputs.memberLinks = {folder->linkedTracksKeys()};
        rows.rebuild(inputs);
    }

    QString dateText(platform::Date date) const { return formatter.format(date, zone); }

    // The cells of the visible rows, as a repaint asks them.
    size_t visibleCells(const std::optional<TracksListRows::TimeEdit>& edit) const {
        size_t characters = 0;
        const auto text = [this](platform::Date d) { return dateText(d); };
        for (int row = 0; row < kVisibleRows; ++row) {
            for (int column = 0; column < 2; ++column) {
                characters += static_cast<size_t>(rows.cell(row, column, text, edit).text.size());
            }
        }
        return characters;
    }

    QTemporaryDir dir;
    BenchTracksHub hub;
    std::unique_ptr<MySingleFolder> folder = std::make_unique<MySingleFolder>(hub, dir.path(), false);
    std::unique_ptr<LOTController> lot;
    std::vector<QString> keys;
    TracksListRows::Inputs inputs;
    TracksListRows rows;
    platform::DateFormatter formatter{QStringLiteral("MM/dd/yyyy - hh:mm:ss a")};
    platform::TimeZone zone = platform::TimeZone::gmt();
};

void BM_LiveCorrectionStep(benchmark::State& state) {
    TracksBenchWorld world;
    const QString edited = world.keys[kTracks / 2];
    world.lot->beginEditTrackTime(edited, {edited});
    const platform::Date start = *world.lot->trackForKey(edited)->originalStartTime();
    const TracksListRows::TimeEdit edit{edited, {edited}};
    int step = 0;
    for (auto _ : state) {
        world.lot->changedTime(platform::Date::fromSecondsSince1970(start.secondsSince1970() + 10.0 * (++step % 30)));
        benchmark::DoNotOptimize(world.visibleCells(edit));
    }
    world.lot->endEditTrackTime(false, QString());
}
BENCHMARK(BM_LiveCorrectionStep)->Unit(benchmark::kMillisecond);

// Every item placed by walking the points of every linked track from the start.
void BM_LiveCorrectionLinearScan(benchmark::State& state) {
    TracksBenchWorld world;
    std::vector<std::shared_ptr<MyGpxTrack>> tracks;
    for (const auto& [key, track] : world.lot->allTracks()) {
        tracks.push_back(track);
    }
    const TracksListRows::TimeEdit edit{world.keys[kTracks / 2], {world.keys[kTracks / 2]}};
    int step = 0;
    for (auto _ : state) {
        tracks[kTracks / 2]->setTempCorrection(10.0 * (++step % 30));
        double sum = 0.0;
        for (MySinglePic* pic : world.folder->sortedSfPicDetails_Full()) {
            const double t = pic->dates().spDateTimeModified_sort()->secondsSince1970();
            for (const std::shared_ptr<MyGpxTrack>& track : tracks) {
                const auto& points = track->trackSegments().front()->trackPoints();
                for (size_t i = 1; i < points.size(); ++i) {
                    const double t0 = points[i - 1]->time()->secondsSince1970();
                    const double t1 = points[i]->time()->secondsSince1970();
                    if (t0 <= t && t < t1) {
                        const double f = (t - t0) / (t1 - t0);
                        const GeoCoordinate c = MyGpxTrack::coordinateBetweenCoordinate(
                            {points[i - 1]->latitude(), points[i - 1]->longitude()},
                            {points[i]->latitude(), points[i]->longitude()}, f);
                        sum += c.latitude;
                        break;
                    }
                }
            }
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(world.visibleCells(edit));
    }
}
BENCHMARK(BM_LiveCorrectionLinearScan)->Unit(benchmark::kMillisecond);

void BM_ListRebuild(benchmark::State& state) {
    TracksBenchWorld world;
    const auto text = [&world](platform::Date d) { return world.dateText(d); };
    for (auto _ : state) {
        world.rows.rebuild(world.inputs);
        size_t characters = 0;
        for (int row = 0; row < world.rows.rowCount(); ++row) {
            for (int column = 0; column < 2; ++column) {
                characters += static_cast<size_t>(world.rows.cell(row, column, text, std::nullopt).text.size());
            }
        }
        benchmark::DoNotOptimize(characters);
    }
}
BENCHMARK(BM_ListRebuild)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
