// GPX reading: the time texts, the order of results, which elements give which values, numbers in any locale,
// large files, and the real GPX files.
#include "tracks/MyGpxTrackParser.h"

#include "TrackTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>

#include <gtest/gtest.h>

#include <clocale>

using namespace track_test;

namespace {

struct Result {
    bool success = false;
    int64_t session = 0;
    std::optional<MyGpxTrackParser::Tracks> tracks;
};

std::vector<Result> readAll(const QString& path, int64_t session = 7) {
    std::vector<Result> results;
    MyGpxTrackParser::read(path, session, [&results](bool ok, int64_t id, std::optional<MyGpxTrackParser::Tracks> t) {
        results.push_back({ok, id, std::move(t)});
    });
    return results;
}

// The results as text: "Y1" a track delivered, "Y" the end, "N" a failure.
std::string shape(const std::vector<Result>& results) {
    std::string text;
    for (const Result& r : results) {
        text += r.success ? "Y" : "N";
        if (r.tracks) {
            text += std::to_string(r.tracks->size());
        }
        text += ' ';
    }
    return text;
}

double utc(int y, int mo, int d, int h, int mi, double s) {
    return testing_support::utcDate(y, mo, d, h, mi, 0).secondsSince1970() + s;
}

}   // namespace

TEST(MyGpxTrackParser, TimeTexts) {
    struct Case {
        const char* text;
        std::optional<double> seconds;
    };
    const Case cases[] = {
        {"2021-06-01T08:15:30Z", utc(2021, 6, 1, 8, 15, 30.0)},
        {"2021-06-01T08:15:30.250Z", utc(2021, 6, 1, 8, 15, 30.25)},
        // One fraction digit, and any other count: the fraction as written, whatever came before.
        {"2021-06-01T08:15:30.5Z", utc(2021, 6, 1, 8, 15, 30.5)},
        {"2021-06-01T08:15:30.123456789Z", utc(2021, 6, 1, 8, 15, 30.123456789)},
        // A numeric offset is a zone like Z.
        {"2021-06-01T08:15:30+02:00", utc(2021, 6, 1, 6, 15, 30.0)},
        {"2015-12-11T15:43:13.994+01:00", utc(2015, 12, 11, 14, 43, 13.994)},
        {"2021-06-01T08:15:30-0330", utc(2021, 6, 1, 11, 45, 30.0)},
        // Without a zone the time is UTC; white space around it is no part of it.
        {"2013-01-01T12:00:04", utc(2013, 1, 1, 12, 0, 4.0)},
        {"  2021-06-01T08:15:30Z\n", utc(2021, 6, 1, 8, 15, 30.0)},
        {"2021-02-30T08:15:30Z", std::nullopt},
        {"2021-06-01 08:15:30Z", std::nullopt},
        {"2021-06-01T08:15:30.Z", std::nullopt},
        {"2021-06-01T08:15:30+2", std::nullopt},
        {"yesterday", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const platform::OptionalDate date = MyGpxTrackParser::dateFromGpxTime(c.text);
        ASSERT_EQ(date.has_value(), c.seconds.has_value()) << c.text;
        if (date) {
            EXPECT_NEAR(date->secondsSince1970(), *c.seconds, 1e-6) << c.text;
        }
    }
}

TEST(MyGpxTrackParser, ResultSequences) {
    QTemporaryDir dir;
    const QByteArray trk =
        "<trk><trkseg><trkpt lat=\"1\" lon=\"2\"><time>2021-06-01T08:15:30Z</time></trkpt></trkseg></trk>";
    struct Case {
        const char* what;
        QByteArray text;   // empty: no file
        std::string shape;
    };
    const Case cases[] = {
        {"two tracks", gpx(trk + trk), "Y1 Y1 Y "},
        {"broken XML after the first track", gpx(trk + "<trk><trkseg></trk>"), "Y1 N "},
        {"unreadable", QByteArray(), "N "},
        {"only waypoints and routes", gpx("<wpt lat=\"1\" lon=\"2\"/><rte><rtept lat=\"1\" lon=\"2\"/></rte>"), "Y "},
        {"an empty track", gpx("<trk></trk>"), "Y1 Y "},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString path =
            c.text.isEmpty() ? dir.filePath("missing.gpx") : writeFile(dir, QString::number(n++) + ".gpx", c.text);
        const std::vector<Result> results = readAll(path);
        EXPECT_EQ(shape(results), c.shape) << c.what;
        for (const Result& r : results) {
            EXPECT_EQ(r.session, 7);
        }
    }
}

TEST(MyGpxTrackParser, FieldsComeOnlyFromTheirPlaces) {
    QTemporaryDir dir;
    const QString path = writeFile(dir, "fields.gpx", gpx(R"(
<metadata><name>Not the track</name></metadata>
<trk><name>  Lake loop
</name><type>hike</type>
 <trkseg>
  <trkpt lat="47.5" lon="-8.25"><ele>123.5</ele><name>Not the track either</name>
   <time>2021-06-01T08:15:30Z</time>
   <extensions><gpxtpx:TrackPointExtension><gpxtpx:hAcc>4.5</gpxtpx:hAcc></gpxtpx:TrackPointExtension></extensions>
  </trkpt>
  <trkpt lat="2" lon="1"><extensions><gpxtpx:hAcc>9</gpxtpx:hAcc>
   <ns3:TrackPointExtension><ns3:hAcc>9</ns3:hAcc></ns3:TrackPointExtension></extensions></trkpt>
  <trkpt lat="1" lon="1"><extensions><gpxtpx:TrackPointExtension><gpxtpx:hAcc></gpxtpx:hAcc>
   </gpxtpx:TrackPointExtension></extensions></trkpt>
 </trkseg>
</trk>)"));
    // Numbers are read with a dot whatever the locale says.
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    const std::vector<Result> results = readAll(path);
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_EQ(shape(results), "Y1 Y ");
    const auto& t = results[0].tracks->front();
    EXPECT_EQ(t->name(), "Lake loop");
    EXPECT_EQ(t->type(), "hike");
    const auto& points = t->trackSegments().at(0)->trackPoints();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0]->latitude(), 47.5);
    EXPECT_EQ(points[0]->longitude(), -8.25);
    EXPECT_EQ(points[0]->elevation(), 123.5);
    EXPECT_EQ(points[0]->hAcc(), 4.5);
    EXPECT_EQ(points[0]->track(), t.get());
    EXPECT_EQ(points[1]->latitude(), 2.0);
    EXPECT_EQ(points[1]->hAcc(), MyGpxTrackPoint::kNone);   // outside the extension, or another prefix
    EXPECT_EQ(points[1]->elevation(), MyGpxTrackPoint::kNone);
    EXPECT_FALSE(points[1]->originalTime());
    EXPECT_EQ(points[2]->hAcc(), 0.0);   // present but empty
    if (!german) {
        GTEST_LOG_(INFO) << "de_DE.UTF-8 is not installed: numbers were read in the default locale only";
    }
}

TEST(MyGpxTrackParser, PointOutsideASegmentIsDropped) {
    QTemporaryDir dir;
    // The stray point must neither be kept nor swallow the next point's values.
    const QString path = writeFile(dir, "stray.gpx", gpx(R"(
<trk><trkpt lat="9" lon="9"><time>2021-06-01T08:00:00Z</time></trkpt>
<trkseg><trkpt lat="1" lon="2"><ele>5</ele><time>2021-06-01T08:15:30Z</time></trkpt></trkseg></trk>
<trk><trkseg><trkpt lat="3" lon="4"><time>2021-06-01T09:00:00Z</time></trkpt></trkseg></trk>)"));
    const std::vector<Result> results = readAll(path);
    ASSERT_EQ(shape(results), "Y1 Y1 Y ");
    const auto& first = results[0].tracks->front()->trackSegments().at(0)->trackPoints();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->latitude(), 1.0);
    EXPECT_EQ(first[0]->elevation(), 5.0);
    EXPECT_EQ(*first[0]->originalTime(), testing_support::utcDate(2021, 6, 1, 8, 15, 30));
    const auto& second = results[1].tracks->front()->trackSegments().at(0)->trackPoints();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]->track(), results[1].tracks->front().get());
}

TEST(MyGpxTrackParser, LargeFileIsReadInChunks) {
    QTemporaryDir dir;
    // Several chunks, with elements cut at chunk borders.
    QByteArray body = "<trk><trkseg>";
    const int count = 20000;
    for (int i = 0; i < count; ++i) {
        body +=
            QStringLiteral("<trkpt lat=\"%1\" lon=\"14.25\"><ele>%2</ele><time>2021-06-01T%3:%4:%5Z</time></trkpt>\n")
                .arg(45.0 + i * 1e-5, 0, 'f', 5)
                .arg(i)
                .arg(i / 3600 + 8, 2, 10, QLatin1Char('0'))
                .arg(i / 60 % 60, 2, 10, QLatin1Char('0'))
                .arg(i % 60, 2, 10, QLatin1Char('0'))
                .toUtf8();
    }
    body += "</trkseg></trk>";
    const QByteArray text = gpx(body);
    ASSERT_GT(text.size(), 10 * MyGpxTrackParser::kChunkSize);
    const std::vector<Result> results = readAll(writeFile(dir, "large.gpx", text));
    ASSERT_EQ(shape(results), "Y1 Y ");
    const auto& points = results[0].tracks->front()->trackSegments().at(0)->trackPoints();
    ASSERT_EQ(points.size(), size_t(count));
    EXPECT_EQ(points.back()->elevation(), count - 1);
    EXPECT_EQ(*points.back()->originalTime(),
              testing_support::utcDate(2021, 6, 1, 8 + (count - 1) / 3600, (count - 1) / 60 % 60, (count - 1) % 60));
}

TEST(MyGpxTrackParser, ResultsArriveOnTheMainThreadInOrder) {
    QTemporaryDir dir;
    const QByteArray trk =
        "<trk><trkseg><trkpt lat=\"1\" lon=\"2\"><time>2021-06-01T08:15:30Z</time></trkpt></trkseg></trk>";
    const QString path = writeFile(dir, "two.gpx", gpx(trk + trk));
    std::vector<Result> results;
    bool onMain = true;
    MyGpxTrackParser parser;
    parser.setSessionId(3);
    parser.parse(path, [&](bool ok, int64_t id, std::optional<MyGpxTrackParser::Tracks> tracks) {
        onMain = onMain && QThread::currentThread() == QCoreApplication::instance()->thread();
        results.push_back({ok, id, std::move(tracks)});
    });
    ASSERT_TRUE(testing_support::waitUntil([&] { return results.size() == 2; }, 10000));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(shape(results), "Y2 Y ");   // a small file's tracks come as one batch
    EXPECT_EQ(results[0].session, 3);
    EXPECT_EQ(results[0].tracks->front()->trackState(), MyGpxTrack::State::Valid);
}

TEST(MyGpxTrackParser, ManyTracksComeValidatedInFewBatchesWithProgress) {
    QTemporaryDir dir;
    const int count = 3000;
    const QString path = writeFile(dir, "many.gpx", manyTracksGpx(count, 4));
    std::vector<Result> results;
    std::vector<std::pair<int64_t, int64_t>> progress;
    MyGpxTrackParser parser;
    parser.parse(
        path,
        [&](bool ok, int64_t id, std::optional<MyGpxTrackParser::Tracks> tracks) {
            results.push_back({ok, id, std::move(tracks)});
        },
        [&](int64_t read, int64_t size) { progress.emplace_back(read, size); });
    ASSERT_TRUE(testing_support::waitUntil([&] { return !results.empty() && !results.back().tracks; }, 60000));
    EXPECT_TRUE(results.back().success);
    int64_t tracks = 0;
    double lastStart = -1e300;
    for (const Result& r : results) {
        for (const auto& track : r.tracks.value_or(MyGpxTrackParser::Tracks())) {
            ++tracks;
            ASSERT_EQ(track->trackState(), MyGpxTrack::State::Valid);
            EXPECT_GT(track->startTime()->secondsSince1970(), lastStart);   // in the file's order
            lastStart = track->startTime()->secondsSince1970();
        }
    }
    EXPECT_EQ(tracks, count);
    // A batch leaves at most every kBatchInterval: a few dozen hand-overs at most, never one a track.
    EXPECT_LE(results.size(), 60u);
    for (std::size_t i = 1; i < progress.size(); ++i) {
        EXPECT_GE(progress[i].first, progress[i - 1].first);
        EXPECT_EQ(progress[i].second, QFileInfo(path).size());
    }
}

TEST(MyGpxTrackParser, PointsWithoutAValidPositionAreDroppedAndCounted) {
    QTemporaryDir dir;
    struct Case {
        const char* attributes;   // of the middle point
        bool kept;
    };
    const Case cases[] = {
        {R"(lat="45.5" lon="14.5")", true},
        {R"(lat=" +45.5 " lon="-180")", true},
        {R"(lat="90" lon="180")", true},
        {R"(lat="nan" lon="14")", false},
        {R"(lat="45" lon="NaN")", false},
        {R"(lat="inf" lon="14")", false},
        {R"(lat="45" lon="-infinity")", false},
        {R"(lat="1e400" lon="14")", false},
        {R"(lon="14")", false},
        {R"(lat="45")", false},
        {R"()", false},
        {R"(lat="" lon="14")", false},
        {R"(lat="45abc" lon="14")", false},
        {R"(lat="90.000001" lon="14")", false},
        {R"(lat="-91" lon="14")", false},
        {R"(lat="45" lon="180.5")", false},
        {R"(lat="45" lon="-361")", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QByteArray body = QByteArray(
                                    "<trk><trkseg>"
                                    "<trkpt lat=\"45\" lon=\"14\"><time>2021-06-01T08:00:00Z</time></trkpt>"
                                    "<trkpt ") +
                                c.attributes +
                                "><time>2021-06-01T08:01:00Z</time></trkpt>"
                                "<trkpt lat=\"46\" lon=\"15\"><time>2021-06-01T08:02:00Z</time></trkpt>"
                                "</trkseg></trk>";
        const std::vector<Result> results = readAll(writeFile(dir, QString::number(n++) + ".gpx", gpx(body)));
        ASSERT_EQ(shape(results), "Y1 Y ") << c.attributes;
        const auto& track = *results[0].tracks->front();
        const auto& points = track.trackSegments().at(0)->trackPoints();
        EXPECT_EQ(points.size(), c.kept ? 3u : 2u) << c.attributes;
        EXPECT_EQ(track.droppedPointCount(), c.kept ? 0 : 1) << c.attributes;
        for (const auto& point : points) {
            EXPECT_TRUE(point->coordinate().isValid()) << c.attributes;
        }
    }
}

TEST(MyGpxTrackParser, RealFiles) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    struct Case {
        const char* file;
        int tracks;
        int segments;
        int points;
        MyGpxTrack::State firstState;
    };
    const Case cases[] = {
        {"gpxpy_cerknicko-jezero.gpx", 8, 8, 296, MyGpxTrack::State::NoPoints},   // its first track is empty
        {"gpxpy_around-visnjan-with-car.gpx", 1, 1, 104, MyGpxTrack::State::Valid},
        {"gpxpy_track-with-less-sec-time.gpx", 1, 1, 2, MyGpxTrack::State::Valid},
        {"gpxpy_gpx1.0_with_all_fields.gpx", 2, 2, 1, MyGpxTrack::State::Valid},
        {"Geotag.gpx", 1, 1, 9, MyGpxTrack::State::WrongOrder},   // written newest first
    };
    for (const Case& c : cases) {
        const std::vector<Result> results = readAll(fixtures + "/gpx/" + c.file);
        ASSERT_FALSE(results.empty()) << c.file;
        EXPECT_TRUE(results.back().success && !results.back().tracks) << c.file;
        int tracks = 0, segments = 0, points = 0;
        std::shared_ptr<MyGpxTrack> first;
        for (const Result& r : results) {
            for (const auto& t : r.tracks.value_or(MyGpxTrackParser::Tracks())) {
                first = first ? first : t;
                ++tracks;
                segments += int(t->trackSegments().size());
                for (const auto& s : t->trackSegments()) {
                    points += int(s->trackPoints().size());
                }
            }
        }
        EXPECT_EQ(tracks, c.tracks) << c.file;
        EXPECT_EQ(segments, c.segments) << c.file;
        EXPECT_EQ(points, c.points) << c.file;
        ASSERT_TRUE(first);
        first->validate();
        EXPECT_EQ(first->trackState(), c.firstState) << c.file;
    }
    // Times with +01:00 are an hour before the same wall clock in UTC.
    const auto nike = readAll(fixtures + "/gpx/gpxpy_track-with-less-sec-time.gpx");
    const auto& nikePoints = nike[0].tracks->front()->trackSegments()[0]->trackPoints();
    EXPECT_NEAR(nikePoints[1]->originalTime()->secondsSince1970(), utc(2015, 12, 11, 14, 43, 13.994), 1e-6);
    // A time without zone is UTC.
    const auto all = readAll(fixtures + "/gpx/gpxpy_gpx1.0_with_all_fields.gpx");
    const auto& allPoint = all[0].tracks->front()->trackSegments()[0]->trackPoints()[0];
    EXPECT_EQ(*allPoint->originalTime(), testing_support::utcDate(2013, 1, 1, 12, 0, 4));
    EXPECT_EQ(all[0].tracks->front()->trackSegments().size(), 2u);
}
