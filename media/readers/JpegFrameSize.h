#pragma once

#include "platform/PositionedReader.h"

#include <QtCore/QSize>

#include <cstdint>
#include <optional>

// The pixel size that the frame header of a JPEG image in [begin, end) of a file states, with no image library:
// the markers from the start of image up to the first scan are walked and checked as libjpeg-turbo's header reader
// checks them, so that an image it would refuse (a lossless or hierarchical frame, a precision other than 8 bits, a
// damaged table, a scan before the frame, no scan at all ...) has no size here either. Past `end` the bytes read as
// end-of-image markers. Reads the header a block at a time, never the image data.
std::optional<QSize> jpegFramePixelSize(const platform::PositionedReader& file, uint64_t begin, uint64_t end);
