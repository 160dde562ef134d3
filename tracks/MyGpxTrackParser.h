#pragma once

#include "platform/Date.h"
#include "tracks/MyGpxTrack.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class OperationQueue;
}

// Reads one GPX file into track records: every trk becomes a track of its trkseg segments and trkpt points
// (coordinates, ele, time, and the accuracy of a "gpxtpx:TrackPointExtension"); waypoints, routes and metadata are
// skipped. Element names are matched as written (no namespace processing). The file is read in chunks on the
// parser's own worker; results reach the caller on the main thread, in order:
//   (true, session, [tracks]) for the trks as they end, then (true, session, none) at the end of the document;
//   or, instead of the end, (false, session, none) when the file cannot be read or its XML is broken (the tracks
//   before the fault stay delivered).
// A point whose latitude or longitude is missing, not a finite number, or off the globe (|lat| > 90, |lon| > 180) is
// dropped and counted in its track's droppedPointCount().
// read() hands the tracks over neither validated nor keyed; parse() validates them on its worker.
class MyGpxTrackParser {
public:
    using Tracks = std::vector<std::shared_ptr<MyGpxTrack>>;
    using Callback = std::function<void(bool success, int64_t sessionId, std::optional<Tracks> tracks)>;
    // The bytes of the file read so far, and its size.
    using ProgressCallback = std::function<void(int64_t bytesRead, int64_t fileSize)>;
    using ChunkObserver = std::function<void(int64_t bytesRead, int64_t fileSize)>;
    // Bytes handed to the XML parser at a time.
    static constexpr int64_t kChunkSize = 64 * 1024;
    // Milliseconds between two hand-overs of tracks, and of progress, to the main thread.
    static constexpr int64_t kBatchInterval = 25;

    MyGpxTrackParser();
    // Waits for a read that runs; its results are still queued for the main thread.
    ~MyGpxTrackParser();
    MyGpxTrackParser(const MyGpxTrackParser&) = delete;
    MyGpxTrackParser& operator=(const MyGpxTrackParser&) = delete;

    [[nodiscard]] int64_t sessionId() const { return m_sessionId; }
    void setSessionId(int64_t id) { m_sessionId = id; }

    // Starts reading on the worker and returns at once. Unlike read(), the tracks come validated and in batches
    // (several tracks in one result, at most one batch every kBatchInterval ms but the last, and none before the
    // main thread has taken the one before); `progress` hears of the bytes read at most as often.
    void parse(const QString& path, Callback completion, ProgressCallback progress = {});

    // The read itself, on the calling thread: every result goes to `deliver` at once, one track a result; `chunks`
    // hears of every chunk read.
    static void read(const QString& path, int64_t sessionId, const Callback& deliver,
                     const ChunkObserver* chunks = nullptr);
    // An xsd:dateTime: date, time, any number of fraction digits, and "Z", ±hh:mm or ±hhmm; a time without zone is
    // UTC. None for any other text.
    [[nodiscard]] static platform::OptionalDate dateFromGpxTime(QByteArrayView text);
    // A coordinate attribute: the whole text (white space around it skipped, C locale) as a finite number; NaN for
    // anything else, so that the point is dropped as one without a position.
    [[nodiscard]] static double coordinateFrom(QByteArrayView text);
    // The number at the start of the text (white space skipped, C locale); 0.0 when there is none.
    [[nodiscard]] static double numberFrom(QByteArrayView text);

private:
    int64_t m_sessionId = 0;
    std::unique_ptr<platform::OperationQueue> m_queue;
};
