#pragma once

#include <QtCore/QByteArrayView>

#include <cstdint>
#include <optional>

// Our reader of Protocol Buffers' wire format, enough for data packages: varints (with zig-zag signed values),
// length-delimited fields and fixed 32- and 64-bit fields, every length checked against the bytes left. A damaged
// or truncated field ends the reading with failed() set.
class PbfReader {
public:
    explicit PbfReader(QByteArrayView data) : m_data(data) {}

    struct Field {
        uint32_t tag = 0;
        uint8_t wireType = 0;   // 0 varint, 1 fixed 64, 2 length-delimited, 5 fixed 32
        uint64_t value = 0;   // varint and fixed values
        QByteArrayView bytes;   // length-delimited contents
        [[nodiscard]] int64_t signedValue() const {
            return static_cast<int64_t>(value >> 1) ^ -static_cast<int64_t>(value & 1);
        }
    };

    [[nodiscard]] bool atEnd() const { return m_pos >= m_data.size() || m_failed; }
    [[nodiscard]] bool failed() const { return m_failed; }
    // The next field of a message; none at the end or when it is damaged.
    std::optional<Field> next();
    // The next length-prefixed message of a stream of messages.
    std::optional<QByteArrayView> nextDelimited();

private:
    std::optional<uint64_t> varint();

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    bool m_failed = false;
};
