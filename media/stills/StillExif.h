#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <cstdint>
#include <optional>

// The metadata a movie still carries, and its EXIF form: a little-endian TIFF structure (IFD0 with DateTime, Make
// and Model; the EXIF directory with the capture dates, sub-seconds and offset times, and for a Live Photo still a
// maker note with the pair's content identifier; the GPS directory) as it goes into a JPEG's APP1 segment after
// "Exif\0\0". Texts are written as ASCII; a text with other characters is left out rather than written garbled.
struct StillMetadata {
    // GPS values: degrees without sign and their references; the altitude only when the location has one.
    struct Gps {
        double latitude = 0;   // absolute value
        QString latitudeRef;   // "N" or "S"
        double longitude = 0;   // absolute value
        QString longitudeRef;   // "E" or "W"
        std::optional<double> altitude;   // absolute value
        int altitudeRef = 0;   // 1 below sea level
        QString dateStamp;   // "yyyy:MM:dd" in UTC
        QString timeStamp;   // "HH:mm:ss" in UTC
    };

    QString dateTimeOriginal;   // "yyyy:MM:dd HH:mm:ss", also the digitized date
    QString subSecTime;   // "345", for both sub-second fields
    QString offsetTimeOriginal;   // "+02:00", for both capture offset fields; empty: none written
    QString tiffDateTime;   // "yyyy:MM:dd HH:mm:ss"
    QString offsetTime;   // the TIFF date's offset
    QString make;
    QString model;
    std::optional<Gps> gps;
    QString contentIdentifier;   // a Live Photo pair's identifier, in the maker note; empty: no maker note
};

namespace StillExif {

// The TIFF structure of the metadata (from "II*\0" on), offsets relative to its start.
[[nodiscard]] QByteArray tiffBlock(const StillMetadata& metadata);
// The maker note that carries a Live Photo's content identifier: "Apple iOS\0", version 1, "MM" and a big-endian
// directory with tag 0x0011 (offsets relative to the note's start).
[[nodiscard]] QByteArray livePhotoMakerNote(const QString& contentIdentifier);
// A GPS coordinate in degrees as the three rationals degrees, minutes, seconds (numerators and denominators).
struct Rational {
    uint32_t numerator = 0;
    uint32_t denominator = 1;
};
[[nodiscard]] std::array<Rational, 3> degreesMinutesSeconds(double degrees);

}   // namespace StillExif
