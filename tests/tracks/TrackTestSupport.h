#pragma once

#include "tracks/MyGpxTrack.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace track_test {

// 2021-06-01 10:00:00 UTC plus the seconds.
inline platform::Date at(double seconds) { return platform::Date::fromSecondsSince1970(1622541600.0 + seconds); }

struct P {
    std::optional<double> time;   // seconds after at(0); none: no time
    double latitude = 0.0;
    double longitude = 0.0;
    double elevation = MyGpxTrackPoint::kNone;
    double hAcc = MyGpxTrackPoint::kNone;
};

inline std::shared_ptr<MyGpxTrack> track(std::initializer_list<std::vector<P>> segments, bool validate = true) {
    auto made = std::make_shared<MyGpxTrack>();
    for (const std::vector<P>& points : segments) {
        auto segment = std::make_shared<MyGpxTrackSegment>();
        for (const P& p : points) {
            auto point = std::make_shared<MyGpxTrackPoint>();
            point->setLatitude(p.latitude);
            point->setLongitude(p.longitude);
            point->setElevation(p.elevation);
            point->setHAcc(p.hAcc);
            if (p.time) {
                point->setTime(at(*p.time));
            }
            segment->trackPoints().push_back(point);
        }
        made->addSegment(segment);
    }
    if (validate) {
        made->validate();
    }
    return made;
}

// Writes the text as a file of the folder and answers its path.
inline QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

// A GPX document around the body.
inline QByteArray gpx(const QByteArray& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"test\" "
           "xmlns=\"http://www.topografix.com/GPX/1/1\" "
           "xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v1\">\n" +
           body + "\n</gpx>\n";
}

// A GPX document of `tracks` tracks of `points` points each, one after the other from at(0): a point every minute,
// an hour from one track's start to the next, latitudes rising along each track.
inline QByteArray manyTracksGpx(int tracks, int points) {
    QByteArray body;
    body.reserve(qsizetype(tracks) * points * 100);
    for (int t = 0; t < tracks; ++t) {
        body += "<trk><name>T" + QByteArray::number(t) + "</name><trkseg>\n";
        for (int p = 0; p < points; ++p) {
            const platform::Date time = at(t * 3600.0 + p * 60.0);
            body += "<trkpt lat=\"" + QByteArray::number(10.0 + p * 0.01, 'f', 5) + "\" lon=\"" +
                    QByteArray::number(20.0 + t * 1e-4, 'f', 5) + "\"><time>" +
                    QDateTime::fromSecsSinceEpoch(qint64(time.secondsSince1970()), QTimeZone::utc())
                        .toString(Qt::ISODate)
                        .toLatin1() +
                    "</time></trkpt>\n";
        }
        body += "</trkseg></trk>\n";
    }
    return gpx(body);
}

}   // namespace track_test
