#include "tracks/MyGpxTrackParser.h"

#include "platform/CivilTime.h"
#include "platform/MainThread.h"
#include "platform/OperationQueue.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>

#include <expat.h>

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>
#include <limits>

using platform::OptionalDate;

namespace {

using Point = MyGpxTrackPoint;
using Segment = MyGpxTrackSegment;

const char* const kTrackPointExtension = "gpxtpx:TrackPointExtension";
const char* const kAccuracy = "gpxtpx:hAcc";

bool is(const XML_Char* name, const char* expected) { return std::strcmp(name, expected) == 0; }

QString trimmedText(const QByteArray& text) { return QString::fromUtf8(text).trimmed(); }

// The reading state of one document (the parser's fields while it runs).
struct Reading {
    int64_t sessionId = 0;
    const MyGpxTrackParser::Callback* deliver = nullptr;
    int64_t trkDpth = 0;
    bool isExtension = false;
    bool isTrackPointExtension = false;
    std::shared_ptr<MyGpxTrack> gpxTrack;
    std::shared_ptr<Segment> gpxTrackSegment;
    std::shared_ptr<Point> gpxTrackPoint;
    // Text of the element being collected; none while no element asks for its text.
    std::optional<QByteArray> currentString;

    void startText() { currentString = QByteArray(); }
    QByteArray takeText() {
        QByteArray text = currentString.value_or(QByteArray());
        currentString.reset();
        return text;
    }

    void start(const XML_Char* name, const XML_Char** attributes) {
        if (is(name, "trk")) {
            if (!gpxTrack) {
                gpxTrack = std::make_shared<MyGpxTrack>();
                // Nothing of an earlier, unfinished track carries over into this one.
                gpxTrackSegment.reset();
                gpxTrackPoint.reset();
            }
            trkDpth = 1;
            return;
        }
        if (trkDpth > 0) {
            ++trkDpth;
        }
        if (is(name, "trkseg")) {
            if (!gpxTrackSegment) {
                gpxTrackSegment = std::make_shared<Segment>();
            }
        } else if (is(name, "trkpt")) {
            if (gpxTrack && !gpxTrackPoint) {
                gpxTrackPoint = std::make_shared<Point>();
                // A coordinate that is missing or no plain number stays NaN: the point is dropped at its end.
                gpxTrackPoint->setLatitude(std::numeric_limits<double>::quiet_NaN());
                gpxTrackPoint->setLongitude(std::numeric_limits<double>::quiet_NaN());
                for (const XML_Char** attribute = attributes; attribute && attribute[0]; attribute += 2) {
                    if (is(attribute[0], "lat")) {
                        gpxTrackPoint->setLatitude(MyGpxTrackParser::coordinateFrom(attribute[1]));
                    } else if (is(attribute[0], "lon")) {
                        gpxTrackPoint->setLongitude(MyGpxTrackParser::coordinateFrom(attribute[1]));
                    }
                }
            }
        } else if (is(name, "ele") || is(name, "time")) {
            if (gpxTrackPoint) {
                startText();
            }
        } else if (is(name, "name") || is(name, "type")) {
            if (trkDpth == 2) {
                startText();
            }
        } else if (is(name, "extensions")) {
            if (gpxTrackPoint) {
                isExtension = true;
            }
        } else if (is(name, kTrackPointExtension)) {
            if (isExtension) {
                isTrackPointExtension = true;
            }
        } else if (is(name, kAccuracy)) {
            if (isTrackPointExtension) {
                startText();
            }
        }
    }

    void end(const XML_Char* name) {
        if (is(name, "trk")) {
            if (gpxTrack) {
                std::shared_ptr<MyGpxTrack> finished = std::move(gpxTrack);
                gpxTrack.reset();
                (*deliver)(true, sessionId, MyGpxTrackParser::Tracks{std::move(finished)});
            }
            gpxTrackSegment.reset();
            gpxTrackPoint.reset();
            trkDpth = 0;
            return;
        }
        if (trkDpth > 0) {
            --trkDpth;
        }
        if (is(name, "trkseg")) {
            if (gpxTrack && gpxTrackSegment) {
                gpxTrack->addSegment(std::move(gpxTrackSegment));
            }
            gpxTrackSegment.reset();
        } else if (is(name, "trkpt")) {
            if (gpxTrackPoint && gpxTrack && gpxTrackSegment) {
                if (gpxTrackPoint->coordinate().isValid()) {
                    gpxTrackPoint->setTrack(gpxTrack.get());
                    gpxTrackSegment->trackPoints().push_back(gpxTrackPoint);
                } else {
                    // No position to place anything at: (0°, 0°) or a point off the globe would pull photos to it.
                    gpxTrack->setDroppedPointCount(gpxTrack->droppedPointCount() + 1);
                }
            }
            // A point outside a segment is dropped here: kept as the current point, the next point's values
            // would land on it.
            gpxTrackPoint.reset();
        } else if (is(name, "ele")) {
            if (gpxTrackPoint) {
                gpxTrackPoint->setElevation(MyGpxTrackParser::numberFrom(takeText()));
            }
        } else if (is(name, "time")) {
            if (gpxTrackPoint) {
                gpxTrackPoint->setTime(MyGpxTrackParser::dateFromGpxTime(takeText()));
            }
        } else if (is(name, "extensions")) {
            isExtension = false;
        } else if (is(name, kTrackPointExtension)) {
            isTrackPointExtension = false;
        } else if (is(name, kAccuracy)) {
            if (isTrackPointExtension && gpxTrackPoint) {
                gpxTrackPoint->setHAcc(MyGpxTrackParser::numberFrom(takeText()));
            }
        } else if (is(name, "name") || is(name, "type")) {
            if (trkDpth == 1 && gpxTrack && currentString) {
                const QString text = trimmedText(takeText());
                is(name, "name") ? gpxTrack->setName(text) : gpxTrack->setType(text);
            }
        }
    }
};

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    static_cast<Reading*>(data)->start(name, attributes);
}

void XMLCALL onEnd(void* data, const XML_Char* name) { static_cast<Reading*>(data)->end(name); }

void XMLCALL onCharacters(void* data, const XML_Char* text, int length) {
    auto* reading = static_cast<Reading*>(data);
    if (reading->currentString) {
        reading->currentString->append(text, length);
    }
}

// Digits at text[pos, pos + count) as a number; none when any is not a digit.
std::optional<int> digits(QByteArrayView text, qsizetype pos, int count) {
    if (pos + count > text.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

QByteArrayView trimmed(QByteArrayView text) {
    while (!text.isEmpty() && isSpace(text.front())) {
        text = text.sliced(1);
    }
    while (!text.isEmpty() && isSpace(text.back())) {
        text.chop(1);
    }
    return text;
}

}   // namespace

MyGpxTrackParser::MyGpxTrackParser() = default;

MyGpxTrackParser::~MyGpxTrackParser() = default;

void MyGpxTrackParser::parse(const QString& path, Callback completion, ProgressCallback progress) {
    if (!m_queue) {
        m_queue = std::make_unique<platform::OperationQueue>(1, QStringLiteral("reentrantAvoidanceQueue"));
    }
    auto callback = std::make_shared<Callback>(std::move(completion));
    auto progressCallback = std::make_shared<ProgressCallback>(std::move(progress));
    m_queue->addOperation([path, session = m_sessionId, callback, progressCallback] {
        // Tracks go to the main thread in batches: one hand-over per track made the main thread redo its work
        // after every track of a file of thousands. A batch leaves after kBatchInterval, and only once the main
        // thread has taken the one before: batches queued behind each other would be taken in one pass of its
        // event loop, and a batch holds what came while the main thread was busy, so that it stays small.
        auto inFlight = std::make_shared<std::atomic<int>>(0);
        const auto post = [callback, inFlight](bool success, int64_t id, std::optional<Tracks> tracks) {
            inFlight->fetch_add(1);
            platform::runOnMainThreadLater([callback, inFlight, success, id, tracks = std::move(tracks)]() mutable {
                (*callback)(success, id, std::move(tracks));
                inFlight->fetch_sub(1);
            });
        };
        Tracks batch;
        QElapsedTimer sinceBatch;
        sinceBatch.start();
        QElapsedTimer sinceProgress;
        sinceProgress.start();
        const auto flush = [&] {
            if (!batch.empty()) {
                post(true, session, std::exchange(batch, {}));
                sinceBatch.restart();
            }
        };
        const ChunkObserver chunks = [&](int64_t bytesRead, int64_t fileSize) {
            if (*progressCallback && sinceProgress.elapsed() >= kBatchInterval) {
                sinceProgress.restart();
                platform::runOnMainThreadLater(
                    [progressCallback, bytesRead, fileSize] { (*progressCallback)(bytesRead, fileSize); });
            }
        };
        read(
            path, session,
            [&](bool success, int64_t id, std::optional<Tracks> tracks) {
                if (!tracks) {
                    flush();
                    post(success, id, std::nullopt);
                    return;
                }
                for (std::shared_ptr<MyGpxTrack>& track : *tracks) {
                    track->validate();
                    batch.push_back(std::move(track));
                }
                if (sinceBatch.elapsed() >= kBatchInterval && inFlight->load() == 0) {
                    flush();
                }
            },
            &chunks);
    });
}

void MyGpxTrackParser::read(const QString& path, int64_t sessionId, const Callback& deliver,
                            const ChunkObserver* chunks) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        deliver(false, sessionId, std::nullopt);
        return;
    }
    const int64_t fileSize = file.size();
    int64_t bytesRead = 0;
    // No namespace processing: names stay as written, prefix included. External entities are never loaded
    // (expat reads none without a handler for them).
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser) {
        deliver(false, sessionId, std::nullopt);
        return;
    }
    Reading reading;
    reading.sessionId = sessionId;
    reading.deliver = &deliver;
    XML_SetUserData(parser, &reading);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onCharacters);
    bool ok = true;
    for (;;) {
        const QByteArray chunk = file.read(kChunkSize);
        if (file.error() != QFileDevice::NoError) {
            ok = false;
            break;
        }
        const bool last = chunk.isEmpty() || file.atEnd();
        if (XML_Parse(parser, chunk.constData(), int(chunk.size()), last ? 1 : 0) != XML_STATUS_OK) {
            ok = false;
            break;
        }
        bytesRead += chunk.size();
        if (chunks && *chunks) {
            (*chunks)(bytesRead, fileSize);
        }
        if (last) {
            break;
        }
    }
    XML_ParserFree(parser);
    deliver(ok, sessionId, std::nullopt);
}

OptionalDate MyGpxTrackParser::dateFromGpxTime(QByteArrayView raw) {
    const QByteArrayView text = trimmed(raw);
    // yyyy-MM-ddTHH:mm:ss
    const auto year = digits(text, 0, 4);
    const auto month = digits(text, 5, 2);
    const auto day = digits(text, 8, 2);
    const auto hour = digits(text, 11, 2);
    const auto minute = digits(text, 14, 2);
    const auto second = digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second || text[4] != '-' || text[7] != '-' ||
        (text[10] != 'T' && text[10] != 't') || text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    platform::CivilDateTime fields{*year, *month, *day, *hour, *minute, std::min(*second, 59)};
    if (!platform::civil::isValid(fields) || *second > 60) {
        return std::nullopt;
    }
    double seconds = double(platform::civil::secondsFromCivil(fields)) + (*second == 60 ? 1.0 : 0.0);
    qsizetype pos = 19;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        double scale = 0.1;
        const qsizetype first = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            seconds += (text[pos] - '0') * scale;
            scale /= 10.0;
            ++pos;
        }
        if (pos == first) {
            return std::nullopt;
        }
    }
    if (pos == text.size()) {
        return platform::Date::fromSecondsSince1970(seconds);   // no zone: UTC
    }
    if ((text[pos] == 'Z' || text[pos] == 'z') && pos + 1 == text.size()) {
        return platform::Date::fromSecondsSince1970(seconds);
    }
    if (text[pos] != '+' && text[pos] != '-') {
        return std::nullopt;
    }
    const int sign = text[pos] == '-' ? -1 : 1;
    const auto offsetHours = digits(text, pos + 1, 2);
    qsizetype minutesAt = pos + 3;
    if (minutesAt < text.size() && text[minutesAt] == ':') {
        ++minutesAt;
    }
    const auto offsetMinutes = digits(text, minutesAt, 2);
    if (!offsetHours || !offsetMinutes || minutesAt + 2 != text.size() || *offsetHours > 14 || *offsetMinutes > 59) {
        return std::nullopt;
    }
    return platform::Date::fromSecondsSince1970(seconds - sign * (*offsetHours * 3600.0 + *offsetMinutes * 60.0));
}

double MyGpxTrackParser::numberFrom(QByteArrayView text) {
    while (!text.isEmpty() && isSpace(text.front())) {
        text = text.sliced(1);
    }
    if (!text.isEmpty() && text.front() == '+') {
        text = text.sliced(1);
    }
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value)) {
        return 0.0;
    }
    return value;
}

double MyGpxTrackParser::coordinateFrom(QByteArrayView text) {
    const QByteArrayView number = trimmed(text);
    QByteArrayView digitsPart = number;
    if (!digitsPart.isEmpty() && digitsPart.front() == '+') {
        digitsPart = digitsPart.sliced(1);
    }
    double value = 0.0;
    const auto result = std::from_chars(digitsPart.data(), digitsPart.data() + digitsPart.size(), value);
    // The whole text is the number ("45abc" is none), and only a finite one counts ("nan", "inf" are none).
    if (digitsPart.isEmpty() || result.ec != std::errc() || result.ptr != digitsPart.data() + digitsPart.size() ||
        !std::isfinite(value)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return value;
}
