#pragma once

#include "media/stills/QuickTimeMovieMuxer.h"

#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

#include <optional>

namespace movie_testing {

// A small QuickTime movie in `dir`: with the still-image-time track at `stillAt` (none: no such track) and, when
// asked, the phone's Live Photo information. Empty when it could not be written.
inline QString writtenMovie(const QTemporaryDir& dir, const char* name, std::optional<double> stillAt,
                            bool livePhotoInfo) {
    QuickTimeMovieMuxer muxer;
    muxer.video.avcC = QByteArray(8, '\1');
    muxer.video.width = 64;
    muxer.video.height = 48;
    for (int i = 0; i < 3; ++i) {
        muxer.video.samples.push_back({QByteArray(16, '\0'), 600, true});
    }
    muxer.stillImageTimeSeconds = stillAt.value_or(0);
    if (livePhotoInfo) {
        muxer.metadata.append({QStringLiteral("com.apple.quicktime.live-photo-info"), QStringLiteral("1")});
    }
    QByteArray bytes = muxer.build();
    if (!stillAt) {
        bytes.replace(QuickTimeMovieMuxer::kStillImageTimeKey,
                      QByteArray(QuickTimeMovieMuxer::kStillImageTimeKey.size(), 'x'));
    }
    const QString path = dir.filePath(QLatin1String(name));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
}

}   // namespace movie_testing
