#include "media/readers/JpegFrameSize.h"

#include <algorithm>
#include <array>

namespace {

using platform::PositionedReader;

// Markers (the byte after 0xFF).
constexpr uint8_t kSoi = 0xD8;
constexpr uint8_t kEoi = 0xD9;
constexpr uint8_t kSos = 0xDA;
constexpr uint8_t kDqt = 0xDB;
constexpr uint8_t kDri = 0xDD;
constexpr uint8_t kDht = 0xC4;
constexpr uint8_t kDac = 0xCC;
constexpr uint8_t kDnl = 0xDC;
constexpr uint8_t kCom = 0xFE;
constexpr uint8_t kTem = 0x01;

// What the decoder supports: eight-bit samples, up to 10 components, 4 in a scan, sampling factors 1 to 4, edges up
// to 65500 pixels, 4 quantisation and 4 + 4 Huffman tables, 16 + 16 arithmetic conditioning values.
constexpr int kPrecision = 8;
constexpr int kMaxComponents = 10;
constexpr int kMaxComponentsInScan = 4;
constexpr int kMaxSamplingFactor = 4;
constexpr long kMaxDimension = 65500;
constexpr int kQuantTables = 4;
constexpr int kHuffmanTables = 4;
constexpr int kArithmeticTables = 16;

struct Refused {};

// The bytes as the decoder's source gives them: a block at a time from the file up to `end`, then an end-of-image
// marker at each further call for more.
class MarkerStream {
public:
    MarkerStream(const PositionedReader& file, uint64_t begin, uint64_t end)
        : m_file(file), m_next(begin), m_end(end) {}

    uint8_t byte() {
        if (m_available == 0) {
            fill();
        }
        --m_available;
        return m_buffer[m_at++];
    }
    int twoBytes() {
        const int high = byte();
        return (high << 8) | byte();
    }
    void skip(long count) {
        if (count <= 0) {
            return;
        }
        const auto wanted = static_cast<uint64_t>(count);
        if (wanted <= m_available) {
            m_at += wanted;
            m_available -= wanted;
            return;
        }
        m_next += std::min(wanted - m_available, m_end - m_next);
        m_available = 0;
    }

private:
    void fill() {
        size_t n = 0;
        if (m_next < m_end) {
            const auto wanted = static_cast<size_t>(std::min<uint64_t>(m_buffer.size(), m_end - m_next));
            n = m_file.readAt(m_next, m_buffer.data(), wanted);
            m_next += n;
        }
        if (n == 0) {
            m_buffer[0] = 0xFF;
            m_buffer[1] = kEoi;
            n = 2;
        }
        m_at = 0;
        m_available = n;
    }

    const PositionedReader& m_file;
    uint64_t m_next;
    uint64_t m_end;
    std::array<uint8_t, 4096> m_buffer{};
    size_t m_at = 0;
    size_t m_available = 0;
};

struct Component {
    int id = 0;
    int horizontal = 0;
    int vertical = 0;
};

struct Frame {
    int precision = 0;
    long height = 0;
    long width = 0;
    std::array<Component, 256> components{};
    int componentCount = 0;
};

// The next marker: bytes other than 0xFF are skipped, as are fill bytes and stuffed zeros.
uint8_t nextMarker(MarkerStream& in) {
    for (;;) {
        uint8_t c = in.byte();
        while (c != 0xFF) {
            c = in.byte();
        }
        do {
            c = in.byte();
        } while (c == 0xFF);
        if (c != 0) {
            return c;
        }
    }
}

void skipSegment(MarkerStream& in) { in.skip(long(in.twoBytes()) - 2); }

Frame readFrame(MarkerStream& in) {
    Frame frame;
    long length = in.twoBytes();
    frame.precision = in.byte();
    frame.height = in.twoBytes();
    frame.width = in.twoBytes();
    frame.componentCount = in.byte();
    length -= 8;
    if (frame.height <= 0 || frame.width <= 0 || frame.componentCount <= 0) {
        throw Refused{};
    }
    if (length != frame.componentCount * 3) {
        throw Refused{};
    }
    for (int i = 0; i < frame.componentCount; ++i) {
        Component& component = frame.components[size_t(i)];
        component.id = in.byte();
        const uint8_t sampling = in.byte();
        component.horizontal = (sampling >> 4) & 15;
        component.vertical = sampling & 15;
        in.byte();   // quantisation table
    }
    return frame;
}

void readScanHeader(MarkerStream& in, const Frame& frame) {
    const long length = in.twoBytes();
    const int count = in.byte();
    if (length != count * 2 + 6 || count < 1 || count > kMaxComponentsInScan) {
        throw Refused{};
    }
    // The components of the scan by their place in it; a frame component is looked for among the first four, and
    // passed over where the place of the same number is taken (as the decoder does).
    std::array<const Component*, kMaxComponentsInScan> chosen{};
    for (int i = 0; i < count; ++i) {
        const int id = in.byte();
        in.byte();   // table selectors
        const Component* found = nullptr;
        for (int c = 0; c < frame.componentCount && c < kMaxComponentsInScan; ++c) {
            const Component& candidate = frame.components[size_t(c)];
            if (candidate.id == id && !chosen[size_t(c)]) {
                found = &candidate;
                break;
            }
        }
        if (!found) {
            throw Refused{};
        }
        for (int j = 0; j < i; ++j) {
            if (chosen[size_t(j)] == found) {
                throw Refused{};
            }
        }
        chosen[size_t(i)] = found;
    }
    in.byte();   // spectral selection start
    in.byte();   // spectral selection end
    in.byte();   // successive approximation
}

void readHuffmanTables(MarkerStream& in) {
    long length = in.twoBytes() - 2;
    while (length > 16) {
        int index = in.byte();
        long count = 0;
        for (int i = 0; i < 16; ++i) {
            count += in.byte();
        }
        length -= 1 + 16;
        if (count > 256 || count > length) {
            throw Refused{};
        }
        for (long i = 0; i < count; ++i) {
            in.byte();
        }
        length -= count;
        if (index & 0x10) {
            index -= 0x10;
        }
        if (index < 0 || index >= kHuffmanTables) {
            throw Refused{};
        }
    }
    if (length != 0) {
        throw Refused{};
    }
}

// Each table holds 64 values of one or two bytes, whatever the segment's length says.
void readQuantTables(MarkerStream& in) {
    constexpr long kValues = 64;
    long length = in.twoBytes() - 2;
    while (length > 0) {
        const int n = in.byte();
        const bool wide = (n >> 4) != 0;
        if ((n & 0x0F) >= kQuantTables) {
            throw Refused{};
        }
        in.skip(wide ? 2 * kValues : kValues);
        length -= kValues + 1 + (wide ? kValues : 0);
    }
    if (length != 0) {
        throw Refused{};
    }
}

void readRestartInterval(MarkerStream& in) {
    if (in.twoBytes() != 4) {
        throw Refused{};
    }
    in.twoBytes();
}

void readArithmeticConditioning(MarkerStream& in) {
    long length = in.twoBytes() - 2;
    while (length > 0) {
        const int index = in.byte();
        const int value = in.byte();
        length -= 2;
        if (index < 0 || index >= 2 * kArithmeticTables) {
            throw Refused{};
        }
        if (index < kArithmeticTables && (value & 0x0F) > (value >> 4)) {
            throw Refused{};
        }
    }
    if (length != 0) {
        throw Refused{};
    }
}

// The checks made when the first scan is reached, before any pixel is decoded.
void checkDecodable(const Frame& frame) {
    if (frame.height > kMaxDimension || frame.width > kMaxDimension || frame.precision != kPrecision ||
        frame.componentCount > kMaxComponents) {
        throw Refused{};
    }
    for (int i = 0; i < frame.componentCount; ++i) {
        const Component& component = frame.components[size_t(i)];
        if (component.horizontal <= 0 || component.horizontal > kMaxSamplingFactor || component.vertical <= 0 ||
            component.vertical > kMaxSamplingFactor) {
            throw Refused{};
        }
    }
}

QSize frameSize(MarkerStream& in) {
    if (in.byte() != 0xFF || in.byte() != kSoi) {
        throw Refused{};
    }
    bool sawStart = true;
    std::optional<Frame> frame;
    for (;;) {
        const uint8_t marker = nextMarker(in);
        switch (marker) {
        case kSoi:
            if (sawStart) {
                throw Refused{};
            }
            sawStart = true;
            break;
        case 0xC0:
        case 0xC1:
        case 0xC2:
        case 0xC9:
        case 0xCA:   // baseline, extended, progressive, arithmetic
            if (frame) {
                throw Refused{};
            }
            frame = readFrame(in);
            break;
        case kSos:
            if (!frame) {
                throw Refused{};
            }
            readScanHeader(in, *frame);
            checkDecodable(*frame);
            return QSize(static_cast<int>(frame->width), static_cast<int>(frame->height));
        case kEoi:
            throw Refused{};   // no image before the end
        case kDac:
            readArithmeticConditioning(in);
            break;
        case kDht:
            readHuffmanTables(in);
            break;
        case kDqt:
            readQuantTables(in);
            break;
        case kDri:
            readRestartInterval(in);
            break;
        case kCom:
        case kDnl:
            skipSegment(in);
            break;
        case kTem:
        case 0xD0:
        case 0xD1:
        case 0xD2:
        case 0xD3:
        case 0xD4:
        case 0xD5:
        case 0xD6:
        case 0xD7:   // restart markers
            break;
        default:
            if (marker >= 0xE0 && marker <= 0xEF) {   // application segments
                skipSegment(in);
                break;
            }
            // Lossless and hierarchical frames, JPEG extensions and unknown markers.
            throw Refused{};
        }
    }
}

}   // namespace

std::optional<QSize> jpegFramePixelSize(const PositionedReader& file, uint64_t begin, uint64_t end) {
    MarkerStream in(file, begin, end);
    try {
        return frameSize(in);
    } catch (const Refused&) {
        return std::nullopt;
    }
}
