#include "map/places/PbfReader.h"

std::optional<uint64_t> PbfReader::varint() {
    uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (m_pos >= m_data.size()) {
            m_failed = true;
            return std::nullopt;
        }
        const auto byte = static_cast<uint8_t>(m_data[m_pos++]);
        value |= static_cast<uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            return value;
        }
    }
    m_failed = true;   // more than ten bytes
    return std::nullopt;
}

std::optional<QByteArrayView> PbfReader::nextDelimited() {
    if (atEnd()) {
        return std::nullopt;
    }
    const std::optional<uint64_t> length = varint();
    if (!length || *length > static_cast<uint64_t>(m_data.size() - m_pos)) {
        m_failed = true;
        return std::nullopt;
    }
    const QByteArrayView out = m_data.sliced(m_pos, static_cast<qsizetype>(*length));
    m_pos += static_cast<qsizetype>(*length);
    return out;
}

std::optional<PbfReader::Field> PbfReader::next() {
    if (atEnd()) {
        return std::nullopt;
    }
    const std::optional<uint64_t> key = varint();
    if (!key || (*key >> 3) == 0 || (*key >> 3) > UINT32_MAX) {
        m_failed = true;
        return std::nullopt;
    }
    Field f;
    f.tag = static_cast<uint32_t>(*key >> 3);
    f.wireType = static_cast<uint8_t>(*key & 7);
    const auto fixed = [this, &f](qsizetype size) {
        if (m_data.size() - m_pos < size) {
            m_failed = true;
            return false;
        }
        for (qsizetype i = 0; i < size; ++i) {
            f.value |= static_cast<uint64_t>(static_cast<uint8_t>(m_data[m_pos + i])) << (8 * i);
        }
        m_pos += size;
        return true;
    };
    switch (f.wireType) {
    case 0: {
        const std::optional<uint64_t> v = varint();
        if (!v) {
            return std::nullopt;
        }
        f.value = *v;
        return f;
    }
    case 1:
        return fixed(8) ? std::optional<Field>(f) : std::nullopt;
    case 5:
        return fixed(4) ? std::optional<Field>(f) : std::nullopt;
    case 2: {
        const std::optional<QByteArrayView> bytes = nextDelimited();
        if (!bytes) {
            return std::nullopt;
        }
        f.bytes = *bytes;
        return f;
    }
    default:
        m_failed = true;
        return std::nullopt;
    }
}
