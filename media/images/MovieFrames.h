#pragma once

#include "platform/FfmpegHandles.h"
#include "platform/MediaTime.h"

#include <QtCore/QString>
#include <QtGui/QImage>

#include <array>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
}

// What the movie readers of this folder share about FFmpeg's objects: opening a movie file (movie containers from
// the file itself only), decoded frames as upright images, times in a stream's time base as media times, and the
// owners of FFmpeg's decoder, frame and packet. Only code that links FFmpeg includes this header.
namespace MovieFrames {

using platform::CodecPtr;
using platform::FramePtr;
using platform::PacketPtr;

// The movie at the path, opened by the demuxers of movie containers only and reading the file itself only (never a
// file or address a movie names); none when FFmpeg cannot open it so. FFmpeg's messages go to the debug log.
[[nodiscard]] platform::FormatContextPtr openFormat(const QString& path);
void routeLog();
// A video track that is not a cover picture.
[[nodiscard]] bool isVideo(const AVStream* stream);
// The 2 x 2 part of a track's display matrix (a, b, c, d as QuickTime stores them); identity without one.
[[nodiscard]] std::array<double, 4> displayMatrix(const AVStream* stream);
// A decoded frame as an opaque RGB image, turned by the matrix; null for a frame of no size or of an impossible one.
[[nodiscard]] QImage image(const AVFrame& frame, const std::array<double, 4>& matrix);
// A valid time with a positive timescale in a stream's time base, rounded down: a frame that starts at the result
// starts at or before the time.
[[nodiscard]] int64_t ticksAtOrBefore(platform::MediaTime time, AVRational base);
// A count in a time base as a media time, exact where the base is 1/n.
[[nodiscard]] platform::MediaTime mediaTimeOf(int64_t count, AVRational base);

}   // namespace MovieFrames
