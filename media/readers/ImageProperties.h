#pragma once

#include "media/item/FileFormat.h"

#include <QtCore/QSize>
#include <QtCore/QVariantMap>

#include <cstdint>

// What a still image file says about its first image, in the dictionaries the media item keeps: the pixel
// size, the orientation, the TIFF (IFD0), EXIF, GPS and IPTC values under their usual property names
// ("Make", "PixelXDimension", "Latitude", "ObjectName"), the Apple maker note's values by tag number ("17"
// is the Live Photo content identifier), and where an embedded JPEG thumbnail lies.
//
// Numbers are qint64 (integer types) or double (rationals, floats); several numbers a QVariantList; texts
// QString. GPS coordinates are positive decimal degrees beside their "N"/"S" and "E"/"W" references, and the
// GPS time stamp a "HH:mm:ss.SS" text.
struct ImageProperties {
    // A part of the file: absolute offset and length; length 0 when there is none.
    struct Span {
        uint64_t offset = 0;
        uint64_t length = 0;
        [[nodiscard]] bool isEmpty() const { return length == 0; }
        bool operator==(const Span&) const = default;
    };

    // The file format the content shows (JPEG, HEIF, RAW, TIFF, WebP, PICT, GIF, PNG or AVIF); unsupported
    // when the walk did not recognise the file.
    FileFormat format = FileFormat::kUnsupported;
    // The stored pixels, before the orientation is applied; 0 by 0 where no header gives them (a camera RAW
    // file's developed size is known only to a RAW decoder).
    QSize pixelSize{0, 0};
    // How the stored pixels are to be turned for display, 1 to 8 as in EXIF; for HEIF and AVIF the
    // container's rotation and mirror, which the decoder applies.
    int orientation = 1;
    QVariantMap tiff;
    QVariantMap exif;
    QVariantMap gps;
    QVariantMap iptc;
    QVariantMap makerApple;
    // The JPEG thumbnail of EXIF's second IFD; empty when there is none.
    Span exifThumbnail;

    // The size as shown: width and height exchanged for orientations 5 to 8.
    [[nodiscard]] QSize orientedPixelSize() const {
        return orientation >= 5 && orientation <= 8 ? pixelSize.transposed() : pixelSize;
    }
};
