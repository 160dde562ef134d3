#pragma once

#include "platform/Bytes.h"

#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <optional>

// The byte forms of GPS values as media files store them, and the ISO 6709 location text of movies.
//
// GPS rationals are pairs of unsigned 32-bit numbers, numerator before denominator, little-endian unless
// `needsConv` says that the TIFF structure is big-endian (then every 32-bit word is byte-swapped):
//   GPS time     24 bytes  hour, minute, second; written hour/1, minute/1, second/1
//   coordinate   24 bytes  degrees, minutes, seconds; written degrees/1, minutes/1, (seconds x 1000)/1000
//   accuracy      8 bytes  metres; written (metres x 100)/100, or 0/1 for zero
//   altitude      8 bytes  metres above or below sea level; written (metres x 100)/100
// All operations are pure and thread-safe.
class LocationCodecs {
public:
    using Bytes = platform::Bytes;
    using ByteView = platform::ByteView;

    static constexpr qsizetype kGpsTimeLength = 24;
    static constexpr qsizetype kCoordinateLength = 24;
    static constexpr qsizetype kAccuracyLength = 8;

    // Coordinates: non-negative degrees (the hemisphere is in the reference field).
    static Bytes coordDataFrom(double degrees, bool needsConv);
    // degrees + minutes / 60 + seconds / 3600; none for data of another length than 24 bytes or with a zero
    // denominator, which would divide to an infinite or undefined number.
    static std::optional<double> coordValueFromData(ByteView data, bool needsConv);

    // Horizontal accuracy in metres.
    static Bytes accuracyDataFrom(double metres, bool needsConv);
    // Altitude: the elevation's absolute value in metres, (metres x 100 rounded half away from zero)/100; the
    // reference byte is 0 at or above sea level, 1 below.
    static Bytes altitudeDataFrom(double elevation, bool needsConv);
    static Bytes altitudeRefDataFrom(double elevation);
    // 0 for data of another length than 8 bytes or with a zero denominator: no accuracy known.
    static double accuracyValueFromData(ByteView data, bool needsConv);

    // GPS time of day: the three quotients hour, minute, second, a zero denominator counting as 1; none for
    // data shorter than 24 bytes.
    static std::optional<std::array<double, 3>> gpsTimeValuesFromData(ByteView data, bool needsConv);
    // The 24 bytes of the time in a "yyyy:MM:dd HH:mm:ss" stamp (hours at 11-12, minutes at 14-15, seconds
    // at 17-18); null for a shorter text.
    static Bytes gpsTimeDataFromTimeStamp(const QString& stamp, bool needsConv);

    // Positions in an ISO 6709 text such as "+48.8584+002.2945+035/" (the latitude's sign at index 0):
    // the longitude's sign (L), the end of the longitude (E: the next sign or "/", else the length), and the
    // dots of latitude (P1) and longitude (P2); a position not found is 0.
    struct ISO6709Measure {
        qsizetype longitudeStart = 0;   // L
        qsizetype longitudeEnd = 0;   // E
        qsizetype latitudeDot = 0;   // P1
        qsizetype longitudeDot = 0;   // P2
        bool operator==(const ISO6709Measure&) const = default;
    };
    static ISO6709Measure measureData(ByteView data);

    // Digit counts of a stored ISO 6709 text: integer and fraction digits of latitude and longitude.
    struct ISO6709Digits {
        int64_t int1 = 0;
        int64_t int2 = 0;
        int64_t frac1 = 0;
        int64_t frac2 = 0;
        bool operator==(const ISO6709Digits&) const = default;
    };
    // The counts a stored text has (`measureData`); none when a sign or a dot is missing.
    static std::optional<ISO6709Digits> digitsOfData(ByteView data);
    // A movie's new position in the layout of its stored text, so that it overwrites exactly the text's
    // position part: latitude and longitude each with a sign, exactly the integer digits (leading zeros), "."
    // and exactly the fraction digits, rounded half to even; no terminator. Null when a value is not finite,
    // a count is below 1 (integer) or 0 (fraction) or above kMaxMovieTextLength, or a value needs more integer
    // digits than the layout has.
    static Bytes iso6709DataFrom(double latitude, double longitude, const ISO6709Digits& digits);
    // The readers keep movie texts of at most 4 KiB; no count or length of a real text comes near this.
    static constexpr int64_t kMaxMovieTextLength = 4096;

    // A movie's accuracy text of exactly `length` bytes: the metres with `length` fraction digits, "." as
    // separator, no sign, cut to `length` bytes. Null when the metres are negative or not finite, or their
    // integer part needs more than length - 2 digits (no room for the dot and one fraction digit), or the
    // length is above kMaxMovieTextLength.
    static Bytes accuracyTextDataFrom(double metres, qsizetype length);

    // The leading decimal number of a text as the platform's doubleValue reads it: white space, an
    // optional sign, digits with an optional fraction; 0 when the text does not begin with a number.
    static double doubleValueOfText(QStringView text);

    // An XMP GPS coordinate in decimal degrees, south and west negative: "DDD,MM,SSk" (degrees, minutes,
    // seconds) or "DDD,MM.mmk" (degrees, decimal minutes), k the hemisphere letter N, S, E or W; or a bare
    // number whose hemisphere is the reference letter given apart. None for a text in neither form, such as
    // "51,30N" (whole minutes without a decimal point) or a bare number without reference.
    static std::optional<double> xmpCoordinateFrom(QStringView text, QStringView ref);
    // The same with 0.0 for a text in neither form (digitalValueFrom:andWARef:).
    static double digitalValueFrom(QStringView text, QStringView ref) {
        return xmpCoordinateFrom(text, ref).value_or(0.0);
    }
};
