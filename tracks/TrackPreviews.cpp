#include "tracks/TrackPreviews.h"
#include "platform/ExpertChange.h"

#include "platform/NotificationCenter.h"
#include "tracks/MyGpxTrackPoint.h"
#include "platform/NotificationNames.h"

#include <QtCore/QBuffer>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

platform::Bytes TrackPreviews::previewData(const MyGpxTrack& track, bool appDark) {
    return appDark ? track.previewImageDataDark() : track.previewImageDataLight();
}

MapSnapshotter::Options TrackPreviews::optionsFor(const MyGpxTrack& track, bool appDark) {
    MapSnapshotter::Options options;
    options.region = track.region();
    options.region.latitudeDelta *= 1.2;
    options.region.longitudeDelta *= 1.2;
    options.dark = !appDark;
    return options;
}

bool TrackPreviews::shouldRequest(const MyGpxTrack& track, bool appDark) const {
    return previewData(track, appDark).isEmpty() && !m_hadError && inFlight() < kMaxInFlight &&
           !m_inProgress.contains(track.key());
}

bool TrackPreviews::request(const std::shared_ptr<MyGpxTrack>& track, bool appDark,
                            std::function<void(const QString&)> done) {
    if (!track || !shouldRequest(*track, appDark)) {
        return false;
    }
    const QString key = track->key();
    m_inProgress.insert(key);
    const auto finish = [this, alive = std::weak_ptr<bool>(m_alive), track, appDark, key,
                         done = std::move(done)](std::optional<MapSnapshotter::Snapshot> snapshot) {
        if (const auto on = alive.lock(); !on || !*on) {
            return;
        }
        m_inProgress.remove(key);
        if (!snapshot || snapshot->image.isNull()) {
            m_hadError = true;
        } else {
            storePicture(*track, *snapshot, appDark);
            // The state has new data.
            expertChange::post(ExpertChange::TrackPreviews);
        }
        if (done) {
            done(key);
        }
    };
    if (!m_snapshotter) {
        finish(std::nullopt);
        return true;
    }
    m_snapshotter->snapshot(optionsFor(*track, appDark), finish);
    return true;
}

void TrackPreviews::storePicture(MyGpxTrack& track, const MapSnapshotter::Snapshot& snapshot, bool requestedAppDark) {
    QImage image = snapshot.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        const int white = requestedAppDark ? 191 : 64;   // 0.75 over a light map, 0.25 over a dark one
        painter.fillRect(image.rect(), QColor(white, white, white, 128));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(Qt::red, 5.0 * image.devicePixelRatio());
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        for (const std::shared_ptr<MyGpxTrackSegment>& segment : track.trackSegments()) {
            const auto& points = segment->trackPoints();
            if (points.size() < 2 || !snapshot.pointForCoordinate) {
                continue;
            }
            QPainterPath path;
            for (size_t i = 0; i < points.size(); ++i) {
                const QPointF at = snapshot.pointForCoordinate({points[i]->latitude(), points[i]->longitude()});
                i == 0 ? path.moveTo(at) : path.lineTo(at);
            }
            painter.drawPath(path);
        }
    }
    const QImage scaled = image.scaled(kImageSide, kImageSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB32);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!scaled.save(&buffer, "JPG", 50)) {
        jpeg.clear();
    }
    if (requestedAppDark) {
        track.setPreviewImageDataDark(jpeg);
    } else {
        track.setPreviewImageDataLight(jpeg);
    }
}
