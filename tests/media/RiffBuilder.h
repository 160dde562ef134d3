#pragma once

#include "platform/Bytes.h"

#include <QtCore/QByteArrayView>

#include <cstdint>

// Builds RIFF files (WebP, AVI) byte by byte for the reader tests: a chunk is an identifier, a 32-bit
// little-endian size and the content, padded to an even length unless a test asks for a faulty writer.
class RiffBuilder {
public:
    using Bytes = platform::Bytes;
    enum class Pad : uint8_t { Even, None };

    explicit RiffBuilder(QByteArrayView formType) : m_formType(formType.toByteArray()) {}

    static Bytes le32(uint32_t value) {
        Bytes out(4, '\0');
        for (int i = 0; i < 4; ++i) {
            out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        }
        return out;
    }

    // One chunk with the size of its content; odd contents get the pad byte unless `pad` is None.
    static Bytes chunkBytes(QByteArrayView id, QByteArrayView content, Pad pad = Pad::Even) {
        return chunkBytesWithSize(id, static_cast<uint32_t>(content.size()), content, pad);
    }
    // One chunk whose size field says `size`, whatever the content holds (damaged files).
    static Bytes chunkBytesWithSize(QByteArrayView id, uint32_t size, QByteArrayView content, Pad pad = Pad::Even) {
        Bytes out = id.toByteArray() + le32(size) + content.toByteArray();
        if (pad == Pad::Even && content.size() % 2 == 1) {
            out.append('\0');
        }
        return out;
    }
    // A LIST chunk of the given type around sub-chunks already built.
    static Bytes listBytes(QByteArrayView listType, QByteArrayView subChunks) {
        return chunkBytes("LIST", listType.toByteArray() + subChunks.toByteArray());
    }

    // The absolute offset at which the next appended bytes will start.
    [[nodiscard]] uint64_t nextOffset() const { return 12 + static_cast<uint64_t>(m_body.size()); }

    RiffBuilder& chunk(QByteArrayView id, QByteArrayView content, Pad pad = Pad::Even) {
        m_body += chunkBytes(id, content, pad);
        return *this;
    }
    RiffBuilder& list(QByteArrayView listType, QByteArrayView subChunks) {
        m_body += listBytes(listType, subChunks);
        return *this;
    }
    RiffBuilder& raw(QByteArrayView bytes) {
        m_body += bytes.toByteArray();
        return *this;
    }

    // "RIFF", the size of everything after it, the form type and the chunks.
    [[nodiscard]] Bytes build() const {
        return Bytes("RIFF") + le32(static_cast<uint32_t>(4 + m_body.size())) + m_formType + m_body;
    }

private:
    Bytes m_formType;
    Bytes m_body;
};
