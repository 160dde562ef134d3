#pragma once

// Builds ISO base media (QuickTime, MPEG-4, HEIF, CR3) boxes byte by byte for the reader tests. Sizes are
// computed when a box is turned into bytes; a box may instead carry a 64-bit size or a size field given as-is
// (0 "to the end", or a size that lies).

#include <QtCore/QByteArray>

#include <cstdint>
#include <initializer_list>
#include <optional>

namespace box_testing {

class Box {
public:
    explicit Box(const char* type) : m_type(type, 4) {}
    explicit Box(uint32_t type) { appendBig(m_type, type, 4); }

    // ISO full box: version and 24-bit flags.
    Box& fullBox(uint8_t version, uint32_t flags = 0) { return u8(version).number(flags, 3); }
    Box& u8(uint8_t v) { return number(v, 1); }
    Box& u16(uint16_t v) { return number(v, 2); }
    Box& u32(uint32_t v) { return number(v, 4); }
    Box& u64(uint64_t v) { return number(v, 8); }
    // A big-endian number of `width` bytes (0 to 8).
    Box& number(uint64_t v, int width) {
        appendBig(m_content, v, width);
        return *this;
    }
    Box& text(const QByteArray& bytes) {
        m_content += bytes;
        return *this;
    }
    Box& zeros(int count) {
        m_content += QByteArray(count, '\0');
        return *this;
    }
    Box& add(const Box& child) {
        m_content += child.bytes();
        return *this;
    }

    // Size field 1 and the size in the 64-bit field after the type.
    Box& withLargeSize() {
        m_large = true;
        return *this;
    }
    // The 32-bit size field written as given instead of the computed size.
    Box& withSizeField(uint32_t size) {
        m_sizeField = size;
        return *this;
    }

    [[nodiscard]] QByteArray bytes() const {
        QByteArray out;
        const uint64_t header = m_large ? 16 : 8;
        const uint64_t size = header + static_cast<uint64_t>(m_content.size());
        appendBig(out, m_large ? 1 : m_sizeField.value_or(static_cast<uint32_t>(size)), 4);
        out += m_type;
        if (m_large) {
            appendBig(out, size, 8);
        }
        return out + m_content;
    }
    // The length of the header that bytes() writes before the content.
    [[nodiscard]] int headerLength() const { return m_large ? 16 : 8; }

private:
    static void appendBig(QByteArray& out, uint64_t v, int width) {
        for (int i = width - 1; i >= 0; --i) {
            out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    }

    QByteArray m_type;
    QByteArray m_content;
    bool m_large = false;
    std::optional<uint32_t> m_sizeField;
};

// The boxes one after another, as a file's top level.
inline QByteArray fileOf(std::initializer_list<Box> boxes) {
    QByteArray out;
    for (const Box& box : boxes) {
        out += box.bytes();
    }
    return out;
}

}   // namespace box_testing
