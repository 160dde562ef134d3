#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QList>

#include <utility>

// Reads one HTTP/1.1 answer from the bytes of a connection as they come: the status line, the header block, and the
// body framed by Content-Length, by chunks or by the end of the connection. Nothing is unpacked. Every part has its
// limit, checked before the bytes are kept: the header block (with interim 1xx answers and the chunks' trailers), a
// chunk-size line, and the body (a larger declared length fails at once, a body that grows past it fails there).
class HttpAnswerReader {
public:
    enum class State { Head, Body, Done, Failed };
    enum class Failure { None, HeadTooLarge, BodyTooLarge, Malformed, Truncated };
    using Header = std::pair<QByteArray, QByteArray>;

    // The longest line of a chunk's size (with its extensions).
    static constexpr qsizetype kMaxChunkLineBytes = 1024;

    // `bodyless`: the answer to a request that has no body in its answer (HEAD).
    HttpAnswerReader(qint64 maxHeadBytes, qint64 maxBodyBytes, bool bodyless = false);

    // Takes what belongs to this answer from the front of `data` and answers how many bytes that was: once the answer
    // is done or failed, the rest is not taken (on a kept connection, it would be the next answer's).
    qsizetype feed(QByteArrayView data);
    // The connection ended: ends a body that runs to the end of the connection; any other unfinished answer fails.
    void endOfStream();

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] Failure failure() const { return m_failure; }
    // Whether any byte of an answer has come.
    [[nodiscard]] bool hasStarted() const { return m_started; }
    [[nodiscard]] int status() const { return m_status; }
    [[nodiscard]] const QByteArray& reason() const { return m_reason; }
    [[nodiscard]] const QList<Header>& headers() const { return m_headers; }
    // The values of a header (its name in any case), joined with ", "; empty when absent.
    [[nodiscard]] QByteArray header(QByteArrayView name) const;
    [[nodiscard]] const QByteArray& body() const { return m_body; }
    [[nodiscard]] QByteArray takeBody() { return std::exchange(m_body, {}); }
    // Whether the connection may carry another request once this answer is done.
    [[nodiscard]] bool keepsConnection() const { return m_state == State::Done && m_keepAlive; }

private:
    enum class Framing { None, Length, Chunked, UntilClose };
    enum class ChunkStep { Size, Data, DataEnd, Trailer };

    // Takes one line ending in LF from `data` at `pos` into m_line; false when the line is not complete yet, and a
    // failure (`overLimit`) when it is longer than `limit`.
    bool takeLine(QByteArrayView data, qsizetype& pos, qint64 limit, Failure overLimit);
    void headLine(QByteArrayView line);
    void endOfHead();
    void bodyBytes(QByteArrayView data, qsizetype& pos);
    void chunkedBytes(QByteArrayView data, qsizetype& pos);
    void fail(Failure why);
    void finish() { m_state = State::Done; }

    qint64 m_maxHeadBytes;
    qint64 m_maxBodyBytes;
    bool m_bodyless;

    State m_state = State::Head;
    Failure m_failure = Failure::None;
    bool m_started = false;
    qint64 m_headBytes = 0;   // of the header blocks and trailers so far
    QByteArray m_line;   // the line being read

    bool m_sawStatus = false;
    bool m_http10 = false;
    int m_status = 0;
    QByteArray m_reason;
    QList<Header> m_headers;
    bool m_keepAlive = false;

    Framing m_framing = Framing::None;
    qint64 m_left = 0;   // bytes left of the declared length or of the chunk
    ChunkStep m_chunkStep = ChunkStep::Size;
    QByteArray m_body;
};
