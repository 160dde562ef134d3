#pragma once

#include <cstdint>

// The format of an item's file as the folder load sniffed it. The numbers are those the state files store under
// "format"; they are compared only through the predicates below.
enum class FileFormat : int64_t {
    kUnsupported = 0,
    kJpeg = 1,
    kHeif = 2,
    kRaw = 3,
    kTiff = 4,
    kWebP = 5,
    kPict = 6,
    kGif = 7,
    kPng = 8,
    kAvif = 9,
    kQuickTimeMovie = 20,
    kMpeg4Movie = 21,
    kOtherMovie = 50,
};

// The PNG chunks whose bytes a save changes in place and whose checksums it renews: the eXIf chunk (EXIF and GPS
// fields) and the iTXt chunk of the XMP packet.
enum class PngChunk : uint8_t { Exif, Xmp };

namespace fileFormat {

// The last code a still format may take; codes up to it that name no format are stills still to come.
inline constexpr int64_t kLastStillCode = 15;

[[nodiscard]] constexpr int64_t number(FileFormat f) { return static_cast<int64_t>(f); }
[[nodiscard]] constexpr FileFormat fromNumber(int64_t n) { return static_cast<FileFormat>(n); }

// A still image format (codes 1 to 15).
[[nodiscard]] constexpr bool isStill(FileFormat f) { return number(f) >= 1 && number(f) <= kLastStillCode; }
// A movie container.
[[nodiscard]] constexpr bool isMovie(FileFormat f) {
    return f == FileFormat::kQuickTimeMovie || f == FileFormat::kMpeg4Movie || f == FileFormat::kOtherMovie;
}
// A QuickTime or MPEG-4 movie: one whose metadata may hold a creation date.
[[nodiscard]] constexpr bool hasMdtaDate(FileFormat f) {
    return f == FileFormat::kQuickTimeMovie || f == FileFormat::kMpeg4Movie;
}
// The JPEG and HEIF stills that pair with a RAW file or a Live Photo movie.
[[nodiscard]] constexpr bool isPairablePhoto(FileFormat f) { return f == FileFormat::kJpeg || f == FileFormat::kHeif; }

}   // namespace fileFormat
