#pragma once

// Byte builders for still-image fixtures: TIFF structures, JPEG segments and PNG chunks, laid out exactly as
// the tests say, so that a fixture shows one fault and nothing else.

#include "platform/Bytes.h"
#include "platform/PositionedReader.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include <zlib.h>

namespace still_testing {

using platform::ByteOrder;
using platform::Bytes;

inline Bytes text(std::string_view s) { return Bytes(s.data(), static_cast<qsizetype>(s.size())); }

inline void appendU16(Bytes& out, uint16_t v, ByteOrder order) {
    const char hi = static_cast<char>(v >> 8);
    const char lo = static_cast<char>(v);
    order == ByteOrder::Big ? (out.append(hi), out.append(lo)) : (out.append(lo), out.append(hi));
}

inline void appendU32(Bytes& out, uint32_t v, ByteOrder order) {
    if (order == ByteOrder::Big) {
        appendU16(out, static_cast<uint16_t>(v >> 16), order);
        appendU16(out, static_cast<uint16_t>(v), order);
    } else {
        appendU16(out, static_cast<uint16_t>(v), order);
        appendU16(out, static_cast<uint16_t>(v >> 16), order);
    }
}

inline Bytes u32Bytes(uint32_t v, ByteOrder order) {
    Bytes out;
    appendU32(out, v, order);
    return out;
}

// TIFF types used by the fixtures.
enum TiffType : uint16_t { kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kRational = 5, kUndefined = 7 };

// A TIFF structure starting at its header: IFDs in the order added (IFD 0 first), each followed by the values of
// its entries that do not fit in the 4-byte value field. Pointer entries name a target IFD by index; offsets
// are relative to the header, as the format has them.
class TiffBuilder {
public:
    explicit TiffBuilder(ByteOrder order = ByteOrder::Little, uint16_t version = 42)
        : m_order(order), m_version(version) {
        m_ifds.emplace_back();
    }

    // Adds an empty IFD and answers its index.
    int addIfd() {
        m_ifds.emplace_back();
        return static_cast<int>(m_ifds.size()) - 1;
    }
    // An entry whose value bytes are given; they go in the value field when they fit, else after the IFD.
    TiffBuilder& entry(int ifd, uint16_t tag, uint16_t type, uint32_t count, Bytes value) {
        m_ifds[static_cast<size_t>(ifd)].push_back({tag, type, count, std::move(value), std::nullopt, kNoTarget});
        return *this;
    }
    // An ASCII text; `bytes` is stored as given (add the zero byte yourself when the field should have one).
    TiffBuilder& ascii(int ifd, uint16_t tag, Bytes bytes) {
        const auto count = static_cast<uint32_t>(bytes.size());
        return entry(ifd, tag, kAscii, count, std::move(bytes));
    }
    TiffBuilder& rationals(int ifd, uint16_t tag, std::vector<std::pair<uint32_t, uint32_t>> values) {
        Bytes bytes;
        for (const auto& [numerator, denominator] : values) {
            appendU32(bytes, numerator, m_order);
            appendU32(bytes, denominator, m_order);
        }
        return entry(ifd, tag, kRational, static_cast<uint32_t>(values.size()), std::move(bytes));
    }
    // A LONG entry holding the offset of another IFD (Exif 0x8769, GPS 0x8825).
    TiffBuilder& pointer(int ifd, uint16_t tag, int target) {
        m_ifds[static_cast<size_t>(ifd)].push_back({tag, kLong, 1, {}, std::nullopt, target});
        return *this;
    }
    // An entry whose value field holds exactly `value`, whatever type and count say.
    TiffBuilder& raw(int ifd, uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        m_ifds[static_cast<size_t>(ifd)].push_back({tag, type, count, {}, value, kNoTarget});
        return *this;
    }
    // An entry whose value field holds the offset of the bytes appended with append() (an embedded JPEG).
    TiffBuilder& tailPointer(int ifd, uint16_t tag, uint16_t type, uint32_t count) {
        m_ifds[static_cast<size_t>(ifd)].push_back({tag, type, count, {}, std::nullopt, kTail});
        return *this;
    }
    // The next-IFD pointer of `ifd`.
    TiffBuilder& nextIfd(int ifd, int target) {
        m_next[ifd] = target;
        return *this;
    }
    // Bytes appended after everything else (an embedded file, say).
    TiffBuilder& append(const Bytes& bytes) {
        m_tail.append(bytes);
        return *this;
    }
    // Where the appended bytes begin, relative to the header.
    [[nodiscard]] uint32_t tailOffset() const { return layout().end; }

    [[nodiscard]] Bytes build() const {
        const Layout l = layout();
        Bytes out;
        out.append(m_order == ByteOrder::Big ? "MM" : "II");
        appendU16(out, m_version, m_order);
        appendU32(out, l.ifdAt.at(0), m_order);
        for (size_t i = 0; i < m_ifds.size(); ++i) {
            out.resize(l.ifdAt[i], '\0');
            appendU16(out, static_cast<uint16_t>(m_ifds[i].size()), m_order);
            for (size_t e = 0; e < m_ifds[i].size(); ++e) {
                const Entry& entry = m_ifds[i][e];
                appendU16(out, entry.tag, m_order);
                appendU16(out, entry.type, m_order);
                appendU32(out, entry.count, m_order);
                if (entry.target == kTail) {
                    appendU32(out, l.end, m_order);
                } else if (entry.target >= 0) {
                    appendU32(out, l.ifdAt[static_cast<size_t>(entry.target)], m_order);
                } else if (entry.rawValue) {
                    appendU32(out, *entry.rawValue, m_order);
                } else if (entry.value.size() <= 4) {
                    Bytes field = entry.value;
                    field.resize(4, '\0');
                    out.append(field);
                } else {
                    appendU32(out, l.valueAt.at({i, e}), m_order);
                }
            }
            const auto next = m_next.find(static_cast<int>(i));
            appendU32(out, next == m_next.end() ? 0 : l.ifdAt[static_cast<size_t>(next->second)], m_order);
            for (size_t e = 0; e < m_ifds[i].size(); ++e) {
                if (const auto at = l.valueAt.find({i, e}); at != l.valueAt.end()) {
                    out.resize(at->second, '\0');
                    out.append(m_ifds[i][e].value);
                }
            }
        }
        out.resize(l.end, '\0');
        out.append(m_tail);
        return out;
    }

    // Where the value of the first entry with `tag` in `ifd` lies, relative to the header: its own bytes
    // after the IFD, or the entry's value field.
    [[nodiscard]] uint32_t valueOffset(int ifd, uint16_t tag) const {
        const Layout l = layout();
        const auto& entries = m_ifds[static_cast<size_t>(ifd)];
        for (size_t e = 0; e < entries.size(); ++e) {
            if (entries[e].tag == tag) {
                const auto at = l.valueAt.find({static_cast<size_t>(ifd), e});
                const uint32_t valueField = static_cast<uint32_t>(l.ifdAt[static_cast<size_t>(ifd)] + 2 + 12 * e + 8);
                return at != l.valueAt.end() ? at->second : valueField;
            }
        }
        return 0;
    }
    [[nodiscard]] uint32_t ifdOffset(int ifd) const { return layout().ifdAt[static_cast<size_t>(ifd)]; }

private:
    static constexpr int kNoTarget = -1;
    static constexpr int kTail = -2;
    struct Entry {
        uint16_t tag;
        uint16_t type;
        uint32_t count;
        Bytes value;
        std::optional<uint32_t> rawValue;
        int target;
    };
    struct Layout {
        std::vector<uint32_t> ifdAt;
        std::map<std::pair<size_t, size_t>, uint32_t> valueAt;
        uint32_t end = 0;
    };
    [[nodiscard]] Layout layout() const {
        Layout l;
        uint32_t at = 8;
        for (size_t i = 0; i < m_ifds.size(); ++i) {
            l.ifdAt.push_back(at);
            at += 2 + 12 * static_cast<uint32_t>(m_ifds[i].size()) + 4;
            for (size_t e = 0; e < m_ifds[i].size(); ++e) {
                const Entry& entry = m_ifds[i][e];
                if (entry.target == kNoTarget && !entry.rawValue && entry.value.size() > 4) {
                    l.valueAt[{i, e}] = at;
                    at += static_cast<uint32_t>(entry.value.size() + (entry.value.size() & 1));   // word aligned
                }
            }
        }
        l.end = at;
        return l;
    }

    ByteOrder m_order;
    uint16_t m_version;
    std::vector<std::vector<Entry>> m_ifds;
    std::map<int, int> m_next;
    Bytes m_tail;
};

// A JPEG file: SOI, the segments in the order added, then whatever bytes are appended.
class JpegBuilder {
public:
    // FF, the code, a big-endian length that counts itself, the payload.
    JpegBuilder& segment(uint8_t code, const Bytes& payload) {
        m_offsets.push_back(static_cast<uint64_t>(m_bytes.size()));
        m_bytes.append(char(0xFF));
        m_bytes.append(static_cast<char>(code));
        appendU16(m_bytes, static_cast<uint16_t>(payload.size() + 2), ByteOrder::Big);
        m_bytes.append(payload);
        return *this;
    }
    JpegBuilder& exif(const Bytes& tiff) { return segment(0xE1, text(std::string_view("Exif\0\0", 6)) + tiff); }
    JpegBuilder& xmp(const Bytes& packet) {
        return segment(0xE1, text(std::string_view("http://ns.adobe.com/xap/1.0/\0", 29)) + packet);
    }
    JpegBuilder& append(const Bytes& bytes) {
        m_bytes.append(bytes);
        return *this;
    }
    [[nodiscard]] Bytes build() const { return m_bytes; }
    // The offset of the n-th segment's FF marker byte.
    [[nodiscard]] uint64_t segmentOffset(size_t n) const { return m_offsets.at(n); }

private:
    Bytes m_bytes = platform::bytesOf({0xFF, 0xD8});
    std::vector<uint64_t> m_offsets;
};

// Writes the bytes as a file of the folder and answers its path.
// A JPEG whose only metadata is an EXIF DateTimeOriginal with the stamp ("yyyy:MM:dd HH:mm:ss").
inline Bytes jpegTaken(std::string_view stamp) {
    TiffBuilder tiff(ByteOrder::Big);
    const int exif = tiff.addIfd();
    tiff.pointer(0, 0x8769, exif);
    tiff.ascii(exif, 0x9003, text(stamp) + Bytes(1, '\0'));
    return JpegBuilder().exif(tiff.build()).append(platform::bytesOf({0xFF, 0xD9})).build();
}

inline QString writeFile(const QString& folder, const QString& name, const Bytes& bytes) {
    QFile file(folder + u'/' + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return {};
    }
    return file.fileName();
}

// The image as a baseline JPEG (written by Qt's JPEG plugin).
inline Bytes jpegOf(const QImage& image, int quality = 90) {
    Bytes out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", quality);
    return out;
}

// A real baseline JPEG of the given pixel size and one colour.
inline Bytes realJpeg(int width, int height, QColor colour = Qt::darkCyan) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return jpegOf(image, 50);
}

// The payload of a JPEG frame header (SOF0) of the given size: all a size reader needs, without pixels.
inline Bytes jpegFrameHeader(int width, int height) {
    Bytes payload = platform::bytesOf({8});
    appendU16(payload, static_cast<uint16_t>(height), ByteOrder::Big);
    appendU16(payload, static_cast<uint16_t>(width), ByteOrder::Big);
    payload.append(platform::bytesOf({1, 1, 0x11, 0}));
    return payload;
}

// A Fujifilm RAF file: the header (magic, format version, camera number and name, directory version), the
// directory that says where the embedded JPEG and the raw data lie, the JPEG, then a few bytes standing for the
// raw data.
inline Bytes rafFile(const Bytes& embeddedJpeg, std::string_view camera = "X-T3") {
    constexpr uint32_t kJpegAt = 148;
    constexpr uint32_t kRawLength = 32;
    Bytes out = text("FUJIFILMCCD-RAW 0201FF383501");
    Bytes name = text(camera);
    name.resize(32, '\0');
    out.append(name);
    out.append(text("0100"));
    out.append(Bytes(20, '\0'));
    const auto jpegLength = static_cast<uint32_t>(embeddedJpeg.size());
    for (const uint32_t value : {kJpegAt, jpegLength, kJpegAt + jpegLength, 0u, kJpegAt + jpegLength, kRawLength}) {
        appendU32(out, value, ByteOrder::Big);
    }
    out.resize(kJpegAt, '\0');
    out.append(embeddedJpeg);
    out.append(Bytes(kRawLength, '\0'));
    return out;
}

// A PNG file: the signature, then chunks in the order added.
class PngBuilder {
public:
    // A chunk with its true length and CRC.
    PngBuilder& chunk(std::string_view type, const Bytes& data) {
        const Bytes typed = text(type) + data;
        const auto* bytes = reinterpret_cast<const Bytef*>(typed.constData());
        const auto crc = static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), bytes, static_cast<uInt>(typed.size())));
        return rawChunk(static_cast<uint32_t>(data.size()), type, data, crc);
    }
    // A chunk whose length field says `length`, whatever the data.
    PngBuilder& rawChunk(uint32_t length, std::string_view type, const Bytes& data, uint32_t crc) {
        m_offsets.push_back(static_cast<uint64_t>(m_bytes.size()));
        appendU32(m_bytes, length, ByteOrder::Big);
        m_bytes.append(text(type));
        m_bytes.append(data);
        appendU32(m_bytes, crc, ByteOrder::Big);
        return *this;
    }
    PngBuilder& ihdr() { return chunk("IHDR", platform::bytesOf({0, 0, 0, 1, 0, 0, 0, 1, 8, 2, 0, 0, 0})); }
    PngBuilder& idat() {
        return chunk("IDAT", platform::bytesOf({0x78, 0x9C, 0x63, 0x60, 0x60, 0x60, 0, 0, 0, 4, 0, 1}));
    }
    PngBuilder& iend() { return chunk("IEND", {}); }
    PngBuilder& exif(const Bytes& tiff) { return chunk("eXIf", tiff); }
    // An iTXt chunk with the XMP keyword, uncompressed, no language, holding the packet.
    PngBuilder& xmp(const Bytes& packet) {
        return chunk("iTXt", text(std::string_view("XML:com.adobe.xmp\0\0\0\0\0", 22)) + packet);
    }
    [[nodiscard]] Bytes build() const { return m_bytes; }
    // The offset of the n-th chunk's length field.
    [[nodiscard]] uint64_t chunkOffset(size_t n) const { return m_offsets.at(n); }

private:
    Bytes m_bytes = platform::bytesOf({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});
    std::vector<uint64_t> m_offsets;
};

}   // namespace still_testing
