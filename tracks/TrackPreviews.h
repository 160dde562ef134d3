#pragma once

#include "tracks/GeoCoordinate.h"
#include "tracks/MyGpxTrack.h"

#include <QtCore/QSet>
#include <QtCore/QSizeF>
#include <QtGui/QImage>

#include <functional>
#include <memory>
#include <optional>

// The map's picture service: a region drawn offscreen into an image. The map implements it; without one every
// request fails (as offline).
class MapSnapshotter {
public:
    struct Options {
        GeoRegion region;
        QSizeF size{500.0, 500.0};   // points
        bool dark = false;
        bool pointsOfInterest = false;
    };
    struct Snapshot {
        QImage image;
        // Where a coordinate lies in the image.
        std::function<QPointF(GeoCoordinate)> pointForCoordinate;
    };
    virtual ~MapSnapshotter() = default;
    // Calls done on the main thread with the picture, or with none on an error.
    virtual void snapshot(const Options& options, std::function<void(std::optional<Snapshot>)> done) = 0;
};

// The small map pictures of tracks the list shows beside a row under the pointer: at most one request per track and
// three at once, none after an error until the live preview starts again, each picture made once per appearance and
// kept in the track as JPEG. The map is drawn in the appearance opposite the application's.
class TrackPreviews {
public:
    static constexpr int kMaxInFlight = 3;
    static constexpr int kImageSide = 250;

    explicit TrackPreviews(MapSnapshotter* snapshotter) : m_snapshotter(snapshotter) {}

    // The picture data for the application's appearance.
    [[nodiscard]] static platform::Bytes previewData(const MyGpxTrack& track, bool appDark);
    // The options of a track's request: its region with both spans 1.2 times as wide, 500 x 500 points, the other
    // appearance.
    [[nodiscard]] static MapSnapshotter::Options optionsFor(const MyGpxTrack& track, bool appDark);
    [[nodiscard]] bool shouldRequest(const MyGpxTrack& track, bool appDark) const;
    // Requests the picture when it should; done(key) runs after a picture was stored or the request failed.
    bool request(const std::shared_ptr<MyGpxTrack>& track, bool appDark, std::function<void(const QString&)> done);

    // The snapshot veiled (white 0.25 over a dark map, 0.75 over a light one, half transparent), the track's
    // segments of two or more points in red, scaled to 250 x 250 and stored as JPEG of quality 50.
    static void storePicture(MyGpxTrack& track, const MapSnapshotter::Snapshot& snapshot, bool requestedAppDark);

    [[nodiscard]] bool hadError() const { return m_hadError; }
    // The live preview ended or the map loaded again: requests may be made again.
    void resetError() { m_hadError = false; }
    [[nodiscard]] int inFlight() const { return static_cast<int>(m_inProgress.size()); }

private:
    MapSnapshotter* m_snapshotter;
    QSet<QString> m_inProgress;
    bool m_hadError = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
