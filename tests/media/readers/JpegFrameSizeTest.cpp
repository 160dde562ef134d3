#include "media/readers/JpegFrameSize.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

using platform::PositionedReader;

// libjpeg-turbo's own header reader over the same bytes: the size it finds, none where it stops with an error.
struct LibjpegErrors {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
};
[[noreturn]] void jumpOut(j_common_ptr info) { std::longjmp(reinterpret_cast<LibjpegErrors*>(info->err)->jump, 1); }
void quiet(j_common_ptr) {}

std::optional<QSize> libjpegSize(const QByteArray& bytes) {
    jpeg_decompress_struct info{};
    LibjpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpOut;
    errors.manager.output_message = quiet;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return std::nullopt;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    const int header = jpeg_read_header(&info, TRUE);
    const QSize size(static_cast<int>(info.image_width), static_cast<int>(info.image_height));
    jpeg_destroy_decompress(&info);
    return header == JPEG_HEADER_OK ? std::optional(size) : std::nullopt;
}

QByteArray marker(uint8_t code) { return QByteArray("\xFF", 1) + char(code); }
QByteArray segment(uint8_t code, const QByteArray& body) {
    const int length = int(body.size()) + 2;
    return marker(code) + char(length >> 8) + char(length & 0xFF) + body;
}
QByteArray u16(int value) { return QByteArray(1, char(value >> 8)) + char(value & 0xFF); }

// A frame header: precision, height, width, then (id, sampling) per component, all on quantisation table 0.
QByteArray frame(uint8_t code, int precision, int height, int width,
                 const std::vector<std::pair<int, int>>& components) {
    QByteArray body = QByteArray(1, char(precision)) + u16(height) + u16(width) + char(components.size());
    for (const auto& [id, sampling] : components) {
        body += char(id);
        body += char(sampling);
        body += char(0);
    }
    return segment(code, body);
}
QByteArray scan(const std::vector<int>& ids) {
    QByteArray body(1, char(ids.size()));
    for (int id : ids) {
        body += char(id);
        body += char(0);
    }
    return segment(0xDA, body + QByteArray("\x00\x3F\x00", 3));
}

const QByteArray kStart = marker(0xD8);
const QByteArray kEnd = marker(0xD9);
const QByteArray kJfif = segment(0xE0, QByteArray("JFIF\0\x01\x01\x00\x00\x01\x00\x01\x00\x00", 14));
const QByteArray kQuant = segment(0xDB, QByteArray(1, '\0') + QByteArray(64, '\x01'));
// One DC table with a single code of length 1.
const QByteArray kHuffman = segment(0xC4, QByteArray(1, '\0') + QByteArray(1, '\x01') + QByteArray(15, '\0') + '\0');
const QByteArray kColour = frame(0xC0, 8, 240, 320, {{1, 0x22}, {2, 0x11}, {3, 0x11}});
const QByteArray kEntropyData = QByteArray("\x12\x34\xFF\x00\x56", 5);

// A whole image around the given frame and scan, with the tables before the frame.
QByteArray image(const QByteArray& frameHeader, const QByteArray& scanHeader = scan({1, 2, 3}),
                 const QByteArray& tables = kJfif + kQuant + kHuffman) {
    return kStart + tables + frameHeader + scanHeader + kEntropyData + kEnd;
}

struct Case {
    const char* name;
    QByteArray bytes;
    std::optional<QSize> size;   // none: refused
};

TEST(JpegFrameSizeTest, AnswersAsLibjpegDoesForEveryHeader) {
    const QSize colour(320, 240);
    const QByteArray base = image(kColour);
    const Case cases[] = {
        {"baseline colour", base, colour},
        {"extended", image(frame(0xC1, 8, 240, 320, {{1, 0x22}, {2, 0x11}, {3, 0x11}})), colour},
        {"progressive", image(frame(0xC2, 8, 240, 320, {{1, 0x22}, {2, 0x11}, {3, 0x11}})), colour},
        {"arithmetic with conditioning",
         image(frame(0xC9, 8, 240, 320, {{1, 0x11}}), scan({1}),
               kQuant + segment(0xCC, QByteArray("\x00\x10\x10\x05", 4))),
         QSize(320, 240)},
        {"grey, no tables at all", kStart + frame(0xC0, 8, 1, 65500, {{7, 0x11}}) + scan({7}) + kEnd, QSize(65500, 1)},
        {"garbage, fill bytes, restart and comment before the frame",
         kStart + kJfif + QByteArray("junk", 4) + QByteArray("\xFF\xFF", 2) + marker(0xD3) +
             segment(0xFE, "a comment") + segment(0xDD, u16(4)) + kColour + scan({1, 2, 3}) + kEnd,
         colour},
        {"long APP1 and APP14",
         kStart + segment(0xE1, QByteArray(3000, 'x')) + segment(0xEE, QByteArray("Adobe\0\x64\0\0\0\0\x01", 12)) +
             kColour + scan({1}) + kEnd,
         colour},
        {"twelve-bit quantisation table",
         image(kColour, scan({1, 2, 3}), segment(0xDB, QByteArray(1, '\x10') + QByteArray(128, '\x01'))), colour},
        {"lossless", image(frame(0xC3, 8, 240, 320, {{1, 0x11}})), std::nullopt},
        {"hierarchical", image(frame(0xC5, 8, 240, 320, {{1, 0x11}})), std::nullopt},
        {"lossless arithmetic", image(frame(0xCB, 8, 240, 320, {{1, 0x11}})), std::nullopt},
        {"twelve-bit samples", image(frame(0xC0, 12, 240, 320, {{1, 0x11}})), std::nullopt},
        {"no start of image", base.mid(2), std::nullopt},
        {"second start of image", kStart + base, std::nullopt},
        {"scan before the frame", kStart + scan({1}) + kColour + kEnd, std::nullopt},
        {"no scan", kStart + kJfif + kColour + kEnd, std::nullopt},
        {"cut inside the frame", base.left(base.indexOf(kColour) + 8), std::nullopt},
        {"cut inside the scan header", base.left(base.lastIndexOf(QByteArray("\xFF\xDA", 2)) + 6), std::nullopt},
        {"height left to a DNL", image(frame(0xC0, 8, 0, 320, {{1, 0x11}})), std::nullopt},
        {"width over 65500", image(frame(0xC0, 8, 10, 65501, {{1, 0x11}})), std::nullopt},
        {"sampling factor 5", image(frame(0xC0, 8, 10, 10, {{1, 0x51}})), std::nullopt},
        {"sampling factor 0", image(frame(0xC0, 8, 10, 10, {{1, 0x10}})), std::nullopt},
        {"eleven components", image(frame(0xC0, 8, 10, 10, std::vector<std::pair<int, int>>(11, {1, 0x11})), scan({1})),
         std::nullopt},
        {"frame length off", image(segment(0xC0, kColour.mid(4) + '\0')), std::nullopt},
        {"two frames", kStart + kColour + kColour + scan({1}) + kEnd, std::nullopt},
        {"scan names a component the frame lacks", image(kColour, scan({4})), std::nullopt},
        {"scan names a component twice", image(kColour, scan({1, 1})), std::nullopt},
        {"scan names a fifth component",
         image(frame(0xC0, 8, 10, 10, {{1, 0x11}, {2, 0x11}, {3, 0x11}, {4, 0x11}, {5, 0x11}}), scan({5})),
         std::nullopt},
        {"scan of five components", image(kColour, scan({1, 2, 3, 1, 2})), std::nullopt},
        {"quantisation table 4",
         image(kColour, scan({1, 2, 3}), segment(0xDB, QByteArray(1, '\x04') + QByteArray(64, '\x01'))), std::nullopt},
        {"short quantisation table",
         image(kColour, scan({1, 2, 3}), segment(0xDB, QByteArray(1, '\0') + QByteArray(32, '\x01'))), std::nullopt},
        {"Huffman table 4",
         image(kColour, scan({1, 2, 3}),
               segment(0xC4, QByteArray(1, '\x14') + QByteArray(1, '\x01') + QByteArray(15, '\0') + '\0')),
         std::nullopt},
        {"Huffman codes past the segment",
         image(kColour, scan({1, 2, 3}),
               segment(0xC4, QByteArray(1, '\0') + QByteArray(1, '\x05') + QByteArray(15, '\0') + '\0')),
         std::nullopt},
        {"restart interval of 3 bytes", image(kColour, scan({1, 2, 3}), segment(0xDD, QByteArray(1, '\0'))),
         std::nullopt},
        {"conditioning lower bound over upper",
         image(kColour, scan({1, 2, 3}), segment(0xCC, QByteArray("\x00\x1F", 2))), std::nullopt},
        {"conditioning table 32", image(kColour, scan({1, 2, 3}), segment(0xCC, QByteArray("\x20\x10", 2))),
         std::nullopt},
        {"hierarchical progression marker", image(kColour, scan({1, 2, 3}), segment(0xDE, u16(1))), std::nullopt},
        {"reserved marker", image(kColour, scan({1, 2, 3}), segment(0x02, u16(1))), std::nullopt},
        {"APP segment past the end", kStart + marker(0xE1) + u16(60000) + kColour, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(libjpegSize(c.bytes), c.size) << "the case does not show what it names";
        EXPECT_EQ(jpegFramePixelSize(PositionedReader::fromMemory(c.bytes), 0, uint64_t(c.bytes.size())), c.size);
    }
}

TEST(JpegFrameSizeTest, ReadsOnlyTheRangeItIsGiven) {
    // An image inside other bytes: the range ends right after the frame, so the scan lies beyond it.
    const QByteArray inner = image(kColour);
    const QByteArray file = QByteArray(100, 'a') + inner + QByteArray(100, 'b');
    const PositionedReader reader = PositionedReader::fromMemory(file);
    EXPECT_EQ(jpegFramePixelSize(reader, 100, 100 + uint64_t(inner.size())), QSize(320, 240));
    const auto frameEnd = uint64_t(file.indexOf(kColour) + kColour.size());
    EXPECT_EQ(jpegFramePixelSize(reader, 100, frameEnd), std::nullopt);
    EXPECT_EQ(jpegFramePixelSize(reader, 0, uint64_t(file.size())), std::nullopt);
    EXPECT_EQ(jpegFramePixelSize(reader, 100, 100), std::nullopt);
}

}   // namespace
