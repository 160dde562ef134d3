// The map's HTTP answers as they come off a connection: whole, and one byte at a time (every line, chunk size and
// body split at every place), with the limits of the header block, a chunk line and the body.
#include "mapnet/HttpAnswerReader.h"

#include <gtest/gtest.h>

namespace {

using State = HttpAnswerReader::State;
using Failure = HttpAnswerReader::Failure;

struct ReaderOutcome {
    State state;
    Failure failure;
    int status;
    QByteArray body;
    bool keepsConnection;
    qsizetype taken;   // bytes the answer took
};

ReaderOutcome readAnswer(const QByteArray& bytes, bool byteByByte, bool endOfStream, qint64 maxBody, qint64 maxHead,
                         bool bodyless) {
    HttpAnswerReader reader(maxHead, maxBody, bodyless);
    qsizetype taken = 0;
    if (byteByByte) {
        while (taken < bytes.size() && reader.feed(QByteArrayView(bytes).sliced(taken, 1)) == 1) {
            ++taken;
        }
    } else {
        taken = reader.feed(bytes);
    }
    if (endOfStream) {
        reader.endOfStream();
    }
    return {reader.state(), reader.failure(), reader.status(), reader.body(), reader.keepsConnection(), taken};
}

TEST(HttpAnswerReaderTest, FramesBodiesAndKeepsWithinItsLimits) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool endOfStream;   // the connection closes after the bytes
        State state;
        Failure failure;
        int status;
        QByteArray body;
        bool keepsConnection;
        qsizetype taken = -1;   // -1: all of them
        qint64 maxBody = 16;
        qint64 maxHead = 200;
        bool bodyless = false;
    };
    const QByteArray next = "HTTP/1.1 200 OK\r\n";   // the next answer on the connection
    const Case cases[] = {
        {"length, then the next answer's bytes", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello" + next, false,
         State::Done, Failure::None, 200, "hello", true, 43},
        {"chunked, with an extension, a trailer and bare LF lines",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4;x=y\r\nwiki\r\n5\npedia\r\n0\r\nT: v\r\n\r\n" + next,
         false, State::Done, Failure::None, 200, "wikipedia", true, 80},
        {"interim 100 before the answer", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
         false, State::Done, Failure::None, 200, "ok", true},
        {"until the connection closes", "HTTP/1.1 200 OK\r\n\r\nall of it", true, State::Done, Failure::None, 200,
         "all of it", false},
        {"until close, not yet closed", "HTTP/1.1 200 OK\r\n\r\nall of it", false, State::Body, Failure::None, 200,
         "all of it", false},
        {"a coding other than chunked runs until close", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\nzz", true,
         State::Done, Failure::None, 200, "zz", false},
        {"304 with the stored length: no body",
         "HTTP/1.1 304 Not Modified\r\nContent-Length: 9000\r\n\r\n" + next,
         false,
         State::Done,
         Failure::None,
         304,
         {},
         true,
         51},
        {"answer to HEAD: no body",
         "HTTP/1.1 200 OK\r\nContent-Length: 9000\r\n\r\n",
         false,
         State::Done,
         Failure::None,
         200,
         {},
         true,
         -1,
         16,
         200,
         true},
        {"HTTP/1.0 closes unless kept alive", "HTTP/1.0 200 OK\r\nContent-Length: 1\r\n\r\nx", false, State::Done,
         Failure::None, 200, "x", false},
        {"HTTP/1.0 kept alive", "HTTP/1.0 200 OK\r\nConnection: Keep-Alive\r\nContent-Length: 1\r\n\r\nx", false,
         State::Done, Failure::None, 200, "x", true},
        {"Connection: close", "HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Length: 1\r\n\r\nx", false,
         State::Done, Failure::None, 404, "x", false},
        {"a folded header line",
         "HTTP/1.1 200 OK\r\nX: a\r\n b\r\nContent-Length: 0\r\n\r\n",
         false,
         State::Done,
         Failure::None,
         200,
         {},
         true},
        {"declared length past the limit fails at once",
         "HTTP/1.1 200 OK\r\nContent-Length: 17\r\n\r\n",
         false,
         State::Failed,
         Failure::BodyTooLarge,
         200,
         {},
         false},
        {"a chunk past the limit fails at its size",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n8\r\n12345678\r\n9\r\n",
         false,
         State::Failed,
         Failure::BodyTooLarge,
         200,
         {},
         false},
        {"a close-delimited body past the limit",
         "HTTP/1.1 200 OK\r\n\r\n" + QByteArray(17, 'x'),
         false,
         State::Failed,
         Failure::BodyTooLarge,
         200,
         {},
         false},
        {"exactly the limit", "HTTP/1.1 200 OK\r\n\r\n" + QByteArray(16, 'x'), true, State::Done, Failure::None, 200,
         QByteArray(16, 'x'), false},
        {"a header block without end",
         "HTTP/1.1 200 OK\r\n" + QByteArray(300, 'h'),
         false,
         State::Failed,
         Failure::HeadTooLarge,
         200,
         {},
         false},
        {"header lines without end",
         "HTTP/1.1 200 OK\r\n" + QByteArray("X: y\r\n").repeated(40),
         false,
         State::Failed,
         Failure::HeadTooLarge,
         200,
         {},
         false},
        {"trailers without end",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n" + QByteArray("T: v\r\n").repeated(40),
         false,
         State::Failed,
         Failure::HeadTooLarge,
         200,
         {},
         false},
        {"a chunk-size line without end",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1;" + QByteArray(2000, 'e'),
         false,
         State::Failed,
         Failure::Malformed,
         200,
         {},
         false,
         -1,
         16,
         4000},
        {"a chunk size that is no number",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
         false,
         State::Failed,
         Failure::Malformed,
         200,
         {},
         false},
        {"a chunk size too long to hold",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10000000000000000\r\n",
         false,
         State::Failed,
         Failure::Malformed,
         200,
         {},
         false},
        {"a chunk longer than its size",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nab\r\n",
         false,
         State::Failed,
         Failure::Malformed,
         200,
         {},
         false},
        {"lengths that disagree",
         "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n",
         false,
         State::Failed,
         Failure::Malformed,
         200,
         {},
         false},
        {"a length that is no number",
         "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n",
         false,
         State::Failed,
         Failure::Malformed,
         200,
         {},
         false},
        {"no status line", "<html>hello</html>\r\n", false, State::Failed, Failure::Malformed, 0, {}, false},
        {"a status of two digits", "HTTP/1.1 20 OK\r\n", false, State::Failed, Failure::Malformed, 0, {}, false},
        {"a header line without a name",
         "HTTP/1.1 200 OK\r\n: v\r\n",
         false,
         State::Failed,
         Failure::Malformed,
         200,
         {},
         false},
        {"cut in the body",
         "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhel",
         true,
         State::Failed,
         Failure::Truncated,
         200,
         {},
         false},
        {"cut in the head", "HTTP/1.1 200 OK\r\nContent-Le", true, State::Failed, Failure::Truncated, 200, {}, false},
    };
    for (const Case& c : cases) {
        for (const bool byteByByte : {false, true}) {
            const ReaderOutcome out = readAnswer(c.bytes, byteByByte, c.endOfStream, c.maxBody, c.maxHead, c.bodyless);
            const std::string name = std::string(c.name) + (byteByByte ? ", byte by byte" : ", whole");
            EXPECT_EQ(out.state, c.state) << name;
            EXPECT_EQ(out.failure, c.failure) << name;
            EXPECT_EQ(out.status, c.status) << name;
            EXPECT_EQ(out.body, c.body) << name;
            EXPECT_EQ(out.keepsConnection, c.keepsConnection) << name;
            if (c.state == State::Done) {
                EXPECT_EQ(out.taken, c.taken < 0 ? c.bytes.size() : c.taken) << name;
            }
        }
    }
}

TEST(HttpAnswerReaderTest, HeadersAreFoundInAnyCaseAndRepeatsJoined) {
    HttpAnswerReader reader(1024, 1024);
    reader.feed("HTTP/1.1 302 Found\r\nlocation:  /elsewhere \r\nVary: a\r\nVARY: b\r\nContent-Length: 0\r\n\r\n");
    ASSERT_EQ(reader.state(), State::Done);
    EXPECT_EQ(reader.reason(), QByteArray("Found"));
    EXPECT_EQ(reader.header("Location"), QByteArray("/elsewhere"));
    EXPECT_EQ(reader.header("vary"), QByteArray("a, b"));
    EXPECT_TRUE(reader.header("ETag").isEmpty());
    // A connection that closes before a byte came has no answer started: the request may be asked again.
    HttpAnswerReader nothing(1024, 1024);
    nothing.endOfStream();
    EXPECT_FALSE(nothing.hasStarted());
    EXPECT_EQ(nothing.failure(), Failure::Truncated);
}

}   // namespace
