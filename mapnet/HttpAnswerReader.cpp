#include "mapnet/HttpAnswerReader.h"

#include <algorithm>

namespace {

// The comma-separated tokens of a header value, trimmed and lower case.
QList<QByteArray> lowerTokens(const QByteArray& value) {
    QList<QByteArray> tokens;
    for (const QByteArray& part : value.split(',')) {
        const QByteArray token = part.trimmed().toLower();
        if (!token.isEmpty()) {
            tokens << token;
        }
    }
    return tokens;
}

bool isDigits(QByteArrayView text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// A chunk's size: its hex digits before any extension; -1 when there are none, others, or too many to hold.
qint64 chunkSize(QByteArrayView line) {
    qsizetype end = 0;
    while (end < line.size() && line[end] != ';' && line[end] != ' ' && line[end] != '\t') {
        ++end;
    }
    if (end == 0 || end > 15) {
        return -1;
    }
    qint64 size = 0;
    for (qsizetype i = 0; i < end; ++i) {
        const int digit = hexValue(line[i]);
        if (digit < 0) {
            return -1;
        }
        size = size * 16 + digit;
    }
    return size;
}

}   // namespace

HttpAnswerReader::HttpAnswerReader(qint64 maxHeadBytes, qint64 maxBodyBytes, bool bodyless)
    : m_maxHeadBytes(maxHeadBytes), m_maxBodyBytes(maxBodyBytes), m_bodyless(bodyless) {}

QByteArray HttpAnswerReader::header(QByteArrayView name) const {
    QByteArray joined;
    for (const Header& header : m_headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            if (!joined.isEmpty()) {
                joined += ", ";
            }
            joined += header.second;
        }
    }
    return joined;
}

void HttpAnswerReader::fail(Failure why) {
    m_state = State::Failed;
    m_failure = why;
    m_line.clear();
    m_body.clear();
    m_body.squeeze();
}

bool HttpAnswerReader::takeLine(QByteArrayView data, qsizetype& pos, qint64 limit, Failure overLimit) {
    const qsizetype newline = data.indexOf('\n', pos);
    const qsizetype end = newline < 0 ? data.size() : newline;
    if (end - pos > limit - m_line.size()) {
        fail(overLimit);
        return false;
    }
    m_line += data.sliced(pos, end - pos);
    if (newline < 0) {
        pos = data.size();
        return false;
    }
    pos = newline + 1;
    if (m_line.endsWith('\r')) {
        m_line.chop(1);
    }
    return true;
}

qsizetype HttpAnswerReader::feed(QByteArrayView data) {
    qsizetype pos = 0;
    if (!data.isEmpty() && m_state == State::Head) {
        m_started = true;
    }
    while (pos < data.size() && (m_state == State::Head || m_state == State::Body)) {
        if (m_state == State::Head) {
            if (takeLine(data, pos, m_maxHeadBytes - m_headBytes, Failure::HeadTooLarge)) {
                const QByteArray line = std::exchange(m_line, {});
                m_headBytes += line.size() + 1;
                headLine(line);
            }
        } else if (m_framing == Framing::Chunked) {
            chunkedBytes(data, pos);
        } else {
            bodyBytes(data, pos);
        }
    }
    return pos;
}

void HttpAnswerReader::headLine(QByteArrayView line) {
    if (!m_sawStatus) {
        if (line.isEmpty()) {
            return;   // a stray line end before the status line
        }
        // HTTP/1.x SP 3DIGIT [SP reason]
        if (line.size() < 12 || !line.startsWith("HTTP/1.") || line[8] != ' ' || !isDigits(line.sliced(9, 3)) ||
            (line.size() > 12 && line[12] != ' ')) {
            fail(Failure::Malformed);
            return;
        }
        m_sawStatus = true;
        m_http10 = line[7] == '0';
        m_status = line.sliced(9, 3).toInt();
        m_reason = line.size() > 13 ? line.sliced(13).trimmed().toByteArray() : QByteArray();
        return;
    }
    if (line.isEmpty()) {
        endOfHead();
        return;
    }
    if (line[0] == ' ' || line[0] == '\t') {   // a folded line continues the header before
        if (m_headers.isEmpty()) {
            fail(Failure::Malformed);
            return;
        }
        m_headers.last().second += ' ' + line.trimmed().toByteArray();
        return;
    }
    const qsizetype colon = line.indexOf(':');
    const QByteArrayView name = colon > 0 ? line.first(colon) : QByteArrayView();
    if (name.isEmpty() || std::any_of(name.begin(), name.end(), [](char c) { return c == ' ' || c == '\t'; })) {
        fail(Failure::Malformed);
        return;
    }
    m_headers.append({name.toByteArray(), line.sliced(colon + 1).trimmed().toByteArray()});
}

void HttpAnswerReader::endOfHead() {
    if (m_status >= 100 && m_status < 200) {
        if (m_status == 101) {   // nothing we send asks to switch protocols
            fail(Failure::Malformed);
            return;
        }
        // An interim answer: the final one follows.
        m_sawStatus = false;
        m_status = 0;
        m_reason.clear();
        m_headers.clear();
        return;
    }
    const QList<QByteArray> connection = lowerTokens(header("Connection"));
    m_keepAlive = m_http10 ? connection.contains("keep-alive") : !connection.contains("close");
    m_state = State::Body;
    if (m_bodyless || m_status == 204 || m_status == 304) {
        finish();
        return;
    }
    const QList<QByteArray> transfer = lowerTokens(header("Transfer-Encoding"));
    const QByteArray length = header("Content-Length");
    if (!transfer.isEmpty()) {
        // The last coding frames the body; a length beside it is not to be trusted for the next answer.
        m_framing = transfer.last() == "chunked" ? Framing::Chunked : Framing::UntilClose;
        if (!length.isEmpty()) {
            m_keepAlive = false;
        }
    } else if (!length.isEmpty()) {
        // Repeated or listed values must all be the same number.
        const QList<QByteArray> values = lowerTokens(length);
        const bool same =
            std::all_of(values.begin(), values.end(), [&values](const QByteArray& v) { return v == values[0]; });
        if (values.isEmpty() || !same || !isDigits(values[0]) || values[0].size() > 18) {
            fail(Failure::Malformed);
            return;
        }
        m_left = values[0].toLongLong();
        if (m_left > m_maxBodyBytes) {
            fail(Failure::BodyTooLarge);
            return;
        }
        m_framing = Framing::Length;
        m_body.reserve(m_left);
        if (m_left == 0) {
            finish();
        }
    } else {
        m_framing = Framing::UntilClose;
    }
    if (m_framing == Framing::UntilClose) {
        m_keepAlive = false;
    }
}

void HttpAnswerReader::bodyBytes(QByteArrayView data, qsizetype& pos) {
    const qsizetype available = data.size() - pos;
    if (m_framing == Framing::Length) {
        const qsizetype n = static_cast<qsizetype>(std::min<qint64>(m_left, available));
        m_body += data.sliced(pos, n);
        pos += n;
        m_left -= n;
        if (m_left == 0) {
            finish();
        }
        return;
    }
    if (available > m_maxBodyBytes - m_body.size()) {
        fail(Failure::BodyTooLarge);
        return;
    }
    m_body += data.sliced(pos);
    pos = data.size();
}

void HttpAnswerReader::chunkedBytes(QByteArrayView data, qsizetype& pos) {
    switch (m_chunkStep) {
    case ChunkStep::Size: {
        if (!takeLine(data, pos, kMaxChunkLineBytes, Failure::Malformed)) {
            return;
        }
        const qint64 size = chunkSize(std::exchange(m_line, {}));
        if (size < 0) {
            fail(Failure::Malformed);
        } else if (size > m_maxBodyBytes - m_body.size()) {
            fail(Failure::BodyTooLarge);
        } else if (size == 0) {
            m_chunkStep = ChunkStep::Trailer;
        } else {
            m_left = size;
            m_chunkStep = ChunkStep::Data;
        }
        return;
    }
    case ChunkStep::Data: {
        const qsizetype n = static_cast<qsizetype>(std::min<qint64>(m_left, data.size() - pos));
        m_body += data.sliced(pos, n);
        pos += n;
        m_left -= n;
        if (m_left == 0) {
            m_chunkStep = ChunkStep::DataEnd;
        }
        return;
    }
    case ChunkStep::DataEnd:
        if (!takeLine(data, pos, 1, Failure::Malformed)) {
            return;
        }
        if (!std::exchange(m_line, {}).isEmpty()) {
            fail(Failure::Malformed);
            return;
        }
        m_chunkStep = ChunkStep::Size;
        return;
    case ChunkStep::Trailer: {
        // Trailers count against the header block's limit; they are not kept.
        if (takeLine(data, pos, m_maxHeadBytes - m_headBytes, Failure::HeadTooLarge)) {
            m_headBytes += m_line.size() + 1;
            if (std::exchange(m_line, {}).isEmpty()) {
                finish();
            }
        }
        return;
    }
    }
}

void HttpAnswerReader::endOfStream() {
    if (m_state == State::Body && m_framing == Framing::UntilClose) {
        finish();
    } else if (m_state == State::Head || m_state == State::Body) {
        fail(Failure::Truncated);
    }
}
