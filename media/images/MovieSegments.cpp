#include "media/images/MovieSegments.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace {

using platform::MediaTime;

// Sound bytes for a number of seconds, whole stereo samples.
qsizetype soundBytes(double seconds) {
    return qsizetype(std::max(0.0, seconds) * MovieDecoder::kSampleRate) * MovieDecoder::kBytesPerFrame;
}

}   // namespace

MovieSegments::~MovieSegments() = default;

std::unique_ptr<MovieSegments> MovieSegments::open(std::vector<Segment> segments, bool withSound) {
    auto joined = std::unique_ptr<MovieSegments>(new MovieSegments);
    double offset = 0;
    const bool single = segments.size() == 1;
    for (Segment& segment : segments) {
        std::unique_ptr<MovieDecoder> decoder = MovieDecoder::open(segment.path, withSound);
        // A plain file is kept as it opens (one without pictures is reported as such); a stretch that cannot show
        // anything is left out of a joined movie.
        if (!decoder || (!single && (!decoder->hasVideo() || !(segment.length > 0)))) {
            continue;
        }
        const double length = segment.length;
        joined->m_parts.push_back({std::move(segment), offset, std::move(decoder)});
        offset += length;
    }
    if (joined->m_parts.empty()) {
        return nullptr;
    }
    const MediaTime first = joined->m_parts.front().decoder->duration();
    joined->m_timeScale = first.timeScale > 0 ? first.timeScale : 600;
    return joined;
}

bool MovieSegments::isWholeFile() const {
    return m_parts.size() == 1 && m_parts.front().segment.start == 0 && std::isinf(m_parts.front().segment.length);
}

bool MovieSegments::hasVideo() const { return m_parts.front().decoder->hasVideo(); }

bool MovieSegments::hasSound() const {
    return std::any_of(m_parts.begin(), m_parts.end(), [](const Part& part) { return part.decoder->hasSound(); });
}

MediaTime MovieSegments::duration() const {
    if (isWholeFile()) {
        return m_parts.front().decoder->duration();
    }
    const Part& last = m_parts.back();
    return MediaTime::fromSeconds(last.offset + last.segment.length, m_timeScale);
}

double MovieSegments::nominalFrameRate() const { return m_parts.front().decoder->nominalFrameRate(); }

size_t MovieSegments::partAt(double seconds) const {
    size_t part = 0;
    while (part + 1 < m_parts.size() && seconds >= m_parts[part + 1].offset) {
        ++part;
    }
    return part;
}

std::optional<MovieDecoder::Frame> MovieSegments::joined(std::optional<MovieDecoder::Frame> frame, size_t part) const {
    if (!frame || isWholeFile()) {
        return frame;
    }
    const Part& p = m_parts[part];
    const double local = frame->time.seconds();
    if (local >= p.segment.start + p.segment.length) {
        return std::nullopt;   // past the stretch
    }
    frame->time = MediaTime::fromSeconds(p.offset + std::max(0.0, local - p.segment.start), m_timeScale);
    return frame;
}

std::optional<MovieDecoder::Frame> MovieSegments::enter(size_t part, double local) {
    m_current = part;
    return joined(m_parts[part].decoder->seek(MediaTime::fromSeconds(local, 90000)), part);
}

std::optional<MovieDecoder::Frame> MovieSegments::seek(MediaTime time) {
    if (isWholeFile()) {
        return m_parts.front().decoder->seek(time);
    }
    m_carried.clear();
    const double at = time.isValid() ? time.seconds() : 0.0;
    const size_t part = partAt(at);
    const Part& p = m_parts[part];
    return enter(part, p.segment.start + std::min(std::max(0.0, at - p.offset), p.segment.length));
}

std::optional<MovieDecoder::Frame> MovieSegments::next() {
    if (isWholeFile()) {
        return m_parts.front().decoder->next();
    }
    if (std::optional<MovieDecoder::Frame> frame = joined(m_parts[m_current].decoder->next(), m_current)) {
        return frame;
    }
    // The stretch is over: the next one from its start (the sound decoded up to its end kept).
    std::vector<MovieDecoder::Sound> tail = takeSound();
    m_carried.insert(m_carried.end(), std::make_move_iterator(tail.begin()), std::make_move_iterator(tail.end()));
    while (m_current + 1 < m_parts.size()) {
        const size_t part = m_current + 1;
        if (std::optional<MovieDecoder::Frame> frame = enter(part, m_parts[part].segment.start)) {
            return frame;
        }
    }
    return std::nullopt;
}

std::optional<MovieDecoder::Frame> MovieSegments::nextAtOrAfter(MediaTime time) {
    if (isWholeFile()) {
        return m_parts.front().decoder->nextAtOrAfter(time);
    }
    const double at = time.seconds();
    const size_t part = partAt(at);
    if (part != m_current) {
        m_carried.clear();
        const Part& p = m_parts[part];
        const double local = p.segment.start + std::max(0.0, at - p.offset);
        std::optional<MovieDecoder::Frame> frame = enter(part, local);
        if (frame && frame->time.seconds() >= at - 1e-9) {
            return frame;
        }
    }
    const Part& p = m_parts[m_current];
    const double local = p.segment.start + std::max(0.0, at - p.offset);
    if (std::optional<MovieDecoder::Frame> frame =
            joined(p.decoder->nextAtOrAfter(MediaTime::fromSeconds(local, 90000)), m_current)) {
        return frame;
    }
    return next();
}

std::vector<MovieDecoder::Sound> MovieSegments::takeSound() {
    std::vector<MovieDecoder::Sound> sound = m_parts[m_current].decoder->takeSound();
    if (isWholeFile()) {
        return sound;
    }
    std::vector<MovieDecoder::Sound> kept = std::exchange(m_carried, {});
    // Only the stretch's own sound, in the joined movie's time.
    const Part& p = m_parts[m_current];
    const double end = p.segment.start + p.segment.length;
    for (MovieDecoder::Sound& piece : sound) {
        const double length = double(piece.samples.size()) / (MovieDecoder::kSampleRate * MovieDecoder::kBytesPerFrame);
        const double from = std::max(piece.seconds, p.segment.start);
        const double to = std::min(piece.seconds + length, end);
        if (to <= from) {
            continue;
        }
        const qsizetype skip = std::min(soundBytes(from - piece.seconds), piece.samples.size());
        const qsizetype take = std::min(soundBytes(to - from), piece.samples.size() - skip);
        kept.push_back({piece.samples.mid(skip, take), p.offset + (from - p.segment.start)});
    }
    return kept;
}
