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
//   (true, session, [track]) for each trk as it ends, then (true, session, none) at the end of the document;
//   or, instead of the end, (false, session, none) when the file cannot be read or its XML is broken (the tracks
//   before the fault stay delivered).
// The tracks are neither validated nor keyed.
class MyGpxTrackParser {
public:
    using Tracks = std::vector<std::shared_ptr<MyGpxTrack>>;
    using Callback = std::function<void(bool success, int64_t sessionId, std::optional<Tracks> tracks)>;
    // Bytes handed to the XML parser at a time.
    static constexpr int64_t kChunkSize = 64 * 1024;

    MyGpxTrackParser();
    // Waits for a read that runs; its results are still queued for the main thread.
    ~MyGpxTrackParser();
    MyGpxTrackParser(const MyGpxTrackParser&) = delete;
    MyGpxTrackParser& operator=(const MyGpxTrackParser&) = delete;

    [[nodiscard]] int64_t sessionId() const { return m_sessionId; }
    void setSessionId(int64_t id) { m_sessionId = id; }

    // Starts reading on the worker and returns at once.
    void parse(const QString& path, Callback completion);

    // The read itself, on the calling thread: every result goes to `deliver` at once.
    static void read(const QString& path, int64_t sessionId, const Callback& deliver);
    // An xsd:dateTime: date, time, any number of fraction digits, and "Z", ±hh:mm or ±hhmm; a time without zone is
    // UTC. None for any other text.
    [[nodiscard]] static platform::OptionalDate dateFromGpxTime(QByteArrayView text);
    // The number at the start of the text (white space skipped, C locale); 0.0 when there is none.
    [[nodiscard]] static double numberFrom(QByteArrayView text);

private:
    int64_t m_sessionId = 0;
    std::unique_ptr<platform::OperationQueue> m_queue;
};
