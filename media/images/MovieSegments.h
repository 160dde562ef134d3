#pragma once

#include "media/images/MovieDecoder.h"

#include <QtCore/QString>

#include <limits>
#include <memory>
#include <optional>
#include <vector>

// Stretches of movie files played one after the other as one movie (a chain of overlapping Live Photos joined):
// each segment is `length` seconds of a file from `start` seconds into it. Times in and out are those of the joined
// movie; frames and sound of a file outside its stretch are left out. A single segment from 0 without an end is the
// file as it is. One thread at a time.
class MovieSegments {
public:
    struct Segment {
        QString path;
        double start = 0;
        double length = std::numeric_limits<double>::infinity();
    };

    // None when the first file cannot be opened as a movie (a later one that cannot is left out).
    static std::unique_ptr<MovieSegments> open(std::vector<Segment> segments, bool withSound);
    ~MovieSegments();
    MovieSegments(const MovieSegments&) = delete;
    MovieSegments& operator=(const MovieSegments&) = delete;

    [[nodiscard]] bool hasVideo() const;
    [[nodiscard]] bool hasSound() const;
    [[nodiscard]] platform::MediaTime duration() const;
    [[nodiscard]] double nominalFrameRate() const;

    // As MovieDecoder's, in the joined movie's time.
    std::optional<MovieDecoder::Frame> seek(platform::MediaTime time);
    std::optional<MovieDecoder::Frame> next();
    std::optional<MovieDecoder::Frame> nextAtOrAfter(platform::MediaTime time);
    [[nodiscard]] std::vector<MovieDecoder::Sound> takeSound();

private:
    struct Part {
        Segment segment;
        double offset = 0;   // where it begins in the joined movie
        std::unique_ptr<MovieDecoder> decoder;
    };
    MovieSegments() = default;
    [[nodiscard]] bool isWholeFile() const;
    [[nodiscard]] size_t partAt(double seconds) const;
    [[nodiscard]] std::optional<MovieDecoder::Frame> joined(std::optional<MovieDecoder::Frame> frame,
                                                            size_t part) const;
    std::optional<MovieDecoder::Frame> enter(size_t part, double local);

    std::vector<Part> m_parts;
    size_t m_current = 0;
    std::vector<MovieDecoder::Sound> m_carried;   // the sound of a stretch left, not yet taken
    int32_t m_timeScale = 600;
};
