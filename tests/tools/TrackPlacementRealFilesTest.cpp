// Copies of a real photo dated along a real GPX track, placed and saved by the application's own code, against
// `exiftool -geotag` on the same copies: equal at the track's point times, within a metre between points.
#include "tools/TrackInspector.h"

#include "folders/SingleItemSaveRun.h"
#include "media/item/MySinglePic.h"
#include "platform/TimeZone.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"
#include "tracks/MyGpxTrackParser.h"

#include <GeographicLib/Geodesic.hpp>

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Sample {
    double seconds = 0.0;   // capture time, seconds since 1970 (UTC)
    bool atPoint = false;
};

QString exifDate(double seconds) {
    return QDateTime::fromSecsSinceEpoch(qint64(seconds), QTimeZone::utc())
        .toString(QStringLiteral("yyyy:MM:dd HH:mm:ss"));
}

bool runExiftool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("exiftool"), arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}   // namespace

TEST(TrackPlacementRealFiles, SavedPositionsMatchExiftoolGeotag) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool is not installed";
    }
    const testing_support::ScopedEnv utc("TZ", "UTC");
    platform::TimeZone::resetSystem();
    const QString gpxPath = fixtures + "/gpx/gpxpy_cerknicko-jezero.gpx";

    // Times at recorded points and halfway between points more than 10 s apart (beyond the 5 s snap).
    std::vector<Sample> samples;
    MyGpxTrackParser::read(gpxPath, 0, [&samples](bool, int64_t, std::optional<MyGpxTrackParser::Tracks> tracks) {
        for (const auto& track : tracks.value_or(MyGpxTrackParser::Tracks())) {
            for (const auto& segment : track->trackSegments()) {
                const auto& points = segment->trackPoints();
                for (size_t i = 0; i + 1 < points.size() && samples.size() < 24; i += 7) {
                    const double t0 = points[i]->originalTime()->secondsSince1970();
                    const double t1 = points[i + 1]->originalTime()->secondsSince1970();
                    samples.push_back({t0, true});
                    if (t1 - t0 >= 12.0) {
                        samples.push_back({std::floor((t0 + t1) / 2.0), false});
                    }
                }
            }
        }
    });
    ASSERT_GE(samples.size(), 10u);

    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("ours"));
    QDir().mkpath(dir.filePath("theirs"));
    QStringList ours;
    QStringList theirs;
    QStringList dating;
    for (size_t i = 0; i < samples.size(); ++i) {
        for (const QString& side : {QStringLiteral("ours"), QStringLiteral("theirs")}) {
            const QString path = dir.filePath(QStringLiteral("%1/p%2.jpg").arg(side).arg(i));
            ASSERT_TRUE(QFile::copy(fixtures + "/jpeg/Apple.jpg", path));
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
            (side == QStringLiteral("ours") ? ours : theirs).append(path);
            dating << ("-DateTimeOriginal=" + exifDate(samples[i].seconds)) << "-SubSecTimeOriginal=" << path
                   << "-execute";
        }
    }
    const QString args = dir.filePath("dating.args");
    {
        QFile file(args);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(dating.join(u'\n').toUtf8() + '\n');
    }
    ASSERT_TRUE(runExiftool({"-q", "-overwrite_original", "-@", args}));

    {
        TrackInspector inspector;
        ASSERT_TRUE(inspector.readTracks(gpxPath));
        const std::vector<QVariantMap> reports = inspector.place(ours);
        for (const QVariantMap& report : reports) {
            ASSERT_TRUE(report.value("latitude").isValid()) << report.value("path").toString().toStdString();
        }
        SingleItemSaveRun run(inspector.inspector().appHub(), inspector.inspector().userDefaults());
        std::vector<MySinglePic*> pics = inspector.pics();
        run.prepare(pics);
        for (MySinglePic* pic : pics) {
            run.saveItem(*pic);
        }
        ASSERT_TRUE(run.finish());
    }
    ASSERT_TRUE(runExiftool({"-q", "-q", "-overwrite_original", "-geotag", gpxPath, dir.filePath("theirs")}));

    const QStringList tags = {"-GPSLatitude", "-GPSLongitude", "-GPSAltitude"};
    const auto mine = testing_support::exiftoolJsonForFiles(ours, tags);
    const auto other = testing_support::exiftoolJsonForFiles(theirs, tags);
    ASSERT_TRUE(mine && other);
    const GeographicLib::Geodesic& earth = GeographicLib::Geodesic::WGS84();
    for (size_t i = 0; i < samples.size(); ++i) {
        const QVariantMap a = mine->at(ours[int(i)]);
        const QVariantMap b = other->at(theirs[int(i)]);
        const double latA = a.value("GPS:GPSLatitude").toDouble();
        const double lonA = a.value("GPS:GPSLongitude").toDouble();
        const double latB = b.value("GPS:GPSLatitude").toDouble();
        const double lonB = b.value("GPS:GPSLongitude").toDouble();
        double metres = 0.0;
        earth.Inverse(latA, lonA, latB, lonB, metres);
        if (samples[i].atPoint) {
            EXPECT_LT(metres, 0.05) << "at a point, sample " << i;
            EXPECT_NEAR(a.value("GPS:GPSAltitude").toDouble(), b.value("GPS:GPSAltitude").toDouble(), 0.01) << i;
        } else {
            EXPECT_LT(metres, 1.0) << "between points, sample " << i;
        }
        // The file's own position (England) is gone: both lie by Lake Cerknica.
        EXPECT_NEAR(latA, 45.75, 0.1) << i;
    }
    platform::TimeZone::resetSystem();
}
