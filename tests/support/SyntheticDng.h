#pragma once

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtCore/QIODevice>

#include <cstdint>
#include <vector>

namespace testing_support {

// An uncompressed DNG of W x H sensor pixels (RGGB, 16 bits, ramps across and down) with the given orientation,
// written row by row: a real camera's size (8000 x 6000 make 96 MB) costs one row of memory.
inline bool writeSyntheticDng(QIODevice& out, int width, int height, uint16_t orientation) {
    const auto pixelBytes = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 2;
    struct Entry {
        uint16_t tag;
        uint16_t type;   // 1 byte, 2 text, 3 short, 4 long, 10 signed rational
        uint32_t count;
        QByteArray value;   // its bytes; more than four go after the directory
    };
    const auto u16 = [](uint16_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    const auto u32 = [](uint32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    QByteArray identity;
    for (int i = 0; i < 9; ++i) {
        identity += u32(i % 4 == 0 ? 1 : 0) + u32(1);
    }
    const QByteArray make("horaVane\0", 9);
    const QByteArray model("horaVane Test\0", 14);
    std::vector<Entry> entries = {
        {256, 4, 1, u32(width)},
        {257, 4, 1, u32(height)},
        {258, 3, 1, u16(16)},
        {259, 3, 1, u16(1)},
        {262, 3, 1, u16(32803)},
        {271, 2, 9, make},
        {273, 4, 1, {}},
        {274, 3, 1, u16(orientation)},
        {277, 3, 1, u16(1)},
        {278, 4, 1, u32(height)},
        {279, 4, 1, u32(pixelBytes)},
        {284, 3, 1, u16(1)},
        {33421, 3, 2, u16(2) + u16(2)},
        {33422, 1, 4, QByteArray("\0\1\1\2", 4)},
        {50706, 1, 4, QByteArray("\1\4\0\0", 4)},
        {50708, 2, 14, model},
        {50717, 4, 1, u32(65535)},
        {50721, 10, 9, identity},
        {50778, 3, 1, u16(21)},
    };
    const uint32_t directory = 8;
    uint32_t after = directory + 2 + 12 * static_cast<uint32_t>(entries.size()) + 4;
    QByteArray tail;
    QByteArray head = QByteArray("II*\0", 4) + u32(directory) + u16(static_cast<uint16_t>(entries.size()));
    qsizetype stripOffsetAt = 0;
    for (Entry& e : entries) {
        head += u16(e.tag) + u16(e.type) + u32(e.count);
        if (e.tag == 273) {
            stripOffsetAt = head.size();
            head += u32(0);
        } else if (e.value.size() <= 4) {
            head += e.value.leftJustified(4, '\0');
        } else {
            head += u32(after + static_cast<uint32_t>(tail.size()));
            tail += e.value;
            if (tail.size() % 2) {
                tail += '\0';
            }
        }
    }
    head += u32(0) + tail;
    head.replace(stripOffsetAt, 4, u32(static_cast<uint32_t>(head.size())));
    if (out.write(head) != head.size()) {
        return false;
    }
    std::vector<uint16_t> row(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            row[static_cast<size_t>(x)] =
                static_cast<uint16_t>((x + y) % 2 == 0 ? 65535LL * x / width : 65535LL * y / height);
        }
        const auto bytes = static_cast<qint64>(row.size() * 2);
        if (out.write(reinterpret_cast<const char*>(row.data()), bytes) != bytes) {
            return false;
        }
    }
    return true;
}

inline QByteArray syntheticDng(int width, int height, uint16_t orientation) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeSyntheticDng(buffer, width, height, orientation);
    return bytes;
}

}   // namespace testing_support
