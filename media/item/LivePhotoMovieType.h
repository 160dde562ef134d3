#pragma once

#include <cstdint>

// What a Live Photo movie was found to carry (seemsRealLivePhotoType): not examined yet, no Live Photo information,
// or the phone's own Live Photo information. The item keeps it for the session; it is compared only through the
// predicates below.
enum class LivePhotoMovieType : int64_t {
    Unknown = 0,   // the movie has not been examined yet
    NoLivePhotoInfo = 1,   // examined (or unreadable): framed as any movie is
    LivePhotoInfo = 2,   // the movie carries the Live Photo information metadata
};

namespace livePhotoMovieType {

[[nodiscard]] constexpr int64_t number(LivePhotoMovieType t) { return static_cast<int64_t>(t); }
[[nodiscard]] constexpr LivePhotoMovieType fromNumber(int64_t n) { return static_cast<LivePhotoMovieType>(n); }

// The movie has been examined.
[[nodiscard]] constexpr bool isKnown(LivePhotoMovieType t) { return t != LivePhotoMovieType::Unknown; }
// The movie is a phone's own Live Photo movie.
[[nodiscard]] constexpr bool isRealLivePhoto(LivePhotoMovieType t) { return t == LivePhotoMovieType::LivePhotoInfo; }

}   // namespace livePhotoMovieType
