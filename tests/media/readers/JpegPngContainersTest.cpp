#include "media/readers/MySingleFolderDataReader.h"

#include "tests/media/StillFileBuilders.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace still_testing;
using Reader = MySingleFolderDataReader;
using JPGOffsets = Reader::JPGOffsets;
using platform::PositionedReader;

constexpr uint32_t kNotFound = Reader::kNotFound;

const Bytes kPacket =
    text("<?xpacket begin='\xEF\xBB\xBF' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'/>");
const Bytes kMetaOnly = text("<x:xmpmeta xmlns:x='adobe:ns:meta/'></x:xmpmeta>");

Bytes littleTiff() { return TiffBuilder(ByteOrder::Little).build(); }
Bytes bigTiff() { return TiffBuilder(ByteOrder::Big).build(); }

JPGOffsets jpegWalk(const Bytes& file) { return Reader::savereadJPGHeader(PositionedReader::fromMemory(file)); }

// ---- JPEG ----------------------------------------------------------------------------------------------------

// The offset of segment `n` plus `plus`, or `none` for n < 0.
uint32_t segmentAt(const JpegBuilder& jpeg, int n, uint32_t plus, uint32_t none) {
    return n < 0 ? none : static_cast<uint32_t>(jpeg.segmentOffset(static_cast<size_t>(n)) + plus);
}

TEST(JpegSegmentWalk, FindsExifAndTheXmpBeforeIt) {
    struct Case {
        const char* name;
        JpegBuilder jpeg;
        int exifSegment;   // -1: none
        int xmpSegment;   // -1: none
        bool isIntel;
        int frameSegment;   // the start-of-frame segment the walk stops at; -1: none (end mark 1)
    };
    const Bytes frame(15, '\0');
    std::vector<Case> cases;
    cases.push_back(
        {"XmpThenExif", JpegBuilder().segment(0xE0, text("JFIF")).xmp(kPacket).exif(littleTiff()), 2, 1, true, -1});
    cases.push_back({"ExifThenXmp", JpegBuilder().exif(bigTiff()).xmp(kPacket), 0, -1, false, -1});
    cases.push_back({"MetaElementWithoutPacketHeader", JpegBuilder().xmp(kMetaOnly).exif(bigTiff()), 1, 0, false, -1});
    cases.push_back(
        {"LaterXmpReplacesEarlier", JpegBuilder().xmp(kPacket).xmp(kMetaOnly).segment(0xC2, frame), -1, 1, false, 2});
    cases.push_back({"NoExifStopsAtBaselineFrame",
                     JpegBuilder().segment(0xDB, Bytes(65, '\0')).segment(0xC0, frame).exif(bigTiff()), -1, -1, false,
                     1});
    // A frame header of another kind is walked past by its length; the image data then ends the walk.
    cases.push_back(
        {"ExtendedFrameIsWalkedPast", JpegBuilder().segment(0xC1, frame).append(Bytes(20, '\x11')), -1, -1, false, -1});
    cases.push_back({"ApplicationSegmentWithoutExifOrXmp",
                     JpegBuilder().segment(0xE1, text("Other")).exif(littleTiff()), 1, -1, true, -1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JPGOffsets found = jpegWalk(c.jpeg.build());
        EXPECT_EQ(found.tiffHeaderOffset, segmentAt(c.jpeg, c.exifSegment, 10, 0));
        EXPECT_EQ(found.xmpOffset, segmentAt(c.jpeg, c.xmpSegment, 33, 0));
        EXPECT_EQ(found.endMark, segmentAt(c.jpeg, c.frameSegment, 0, 1));
        EXPECT_EQ(found.isIntel, c.isIntel);
    }
}

TEST(JpegSegmentWalk, TruncatedOrForeignInputFindsNothing) {
    for (const Bytes& file : {Bytes(), platform::bytesOf({0xFF, 0xD8}), text("not a jpeg at all, long enough"),
                              JpegBuilder().exif(littleTiff()).build().left(14)}) {
        EXPECT_EQ(jpegWalk(file), (JPGOffsets{0, 0, 1, false}));
    }
}

TEST(XmpPacketStart, NeedsSixteenReadableBytes) {
    const Bytes file = text("..") + kPacket;
    const auto reader = PositionedReader::fromMemory(file);
    EXPECT_TRUE(Reader::isXmpPacketStart(reader, 2));
    EXPECT_FALSE(Reader::isXmpPacketStart(reader, 0));
    const Bytes meta = text("<x:xmpmeta xmlns");
    EXPECT_TRUE(Reader::isXmpPacketStart(PositionedReader::fromMemory(meta), 0));
    const Bytes shortMeta = text("<x:xmpmeta x");
    EXPECT_FALSE(Reader::isXmpPacketStart(PositionedReader::fromMemory(shortMeta), 0));
}

// ---- PNG -------------------------------------------------------------------------------------------------------

uint32_t exifIn(const Bytes& file) { return Reader::exifStartOffsetFromPNG(PositionedReader::fromMemory(file)); }
uint32_t xmpIn(const Bytes& file) { return Reader::xmpStartOffsetFromPNG(PositionedReader::fromMemory(file)); }

TEST(PngChunkWalk, FindsExifAndXmpUpToIend) {
    {
        PngBuilder png;
        png.ihdr().idat().exif(bigTiff()).xmp(kPacket).iend();
        EXPECT_EQ(exifIn(png.build()), png.chunkOffset(2) + 8);
        EXPECT_EQ(xmpIn(png.build()), png.chunkOffset(3) + 25);
    }
    {
        PngBuilder png;
        png.ihdr().idat().iend().exif(bigTiff()).xmp(kPacket);
        EXPECT_EQ(exifIn(png.build()), kNotFound);
        EXPECT_EQ(xmpIn(png.build()), kNotFound);
    }
    {
        // An iTXt chunk with another keyword is not the XMP chunk.
        PngBuilder png;
        png.ihdr().chunk("iTXt", text(std::string_view("Comment\0\0\0\0\0hello there", 24))).iend();
        EXPECT_EQ(xmpIn(png.build()), kNotFound);
    }
    EXPECT_EQ(exifIn(PngBuilder().ihdr().build().left(20)), kNotFound);
}

// A 32-bit sum P + length + 12 could wrap to the same or an earlier chunk and walk in a circle (or find a chunk that
// is none); the walk must end instead. A text chunk at 33 hides a fake eXIf chunk at 43 in its data; the chunk
// after it, at 63, states a length that a 32-bit sum would wrap back to 63 itself or to the fake chunk.
TEST(PngChunkWalk, LengthsThatWouldWrapEndTheWalk) {
    const Bytes fake = u32Bytes(4, ByteOrder::Big) + text("eXIf") + bigTiff().left(4) + u32Bytes(0, ByteOrder::Big);
    const struct {
        const char* name;
        uint32_t length;
    } cases[] = {{"WrapsToItself", 0xFFFFFFF4u}, {"WrapsBackToAHiddenChunk", 0xFFFFFFE0u}, {"PastTheEnd", 5000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PngBuilder png;
        png.ihdr().chunk("tEXt", text(std::string_view("k\0", 2)) + fake).rawChunk(c.length, "tEXt", text("a"), 0);
        png.exif(bigTiff()).xmp(kPacket).iend();
        ASSERT_EQ(png.chunkOffset(2), 63u);
        EXPECT_EQ(exifIn(png.build()), kNotFound);
        EXPECT_EQ(xmpIn(png.build()), kNotFound);
    }
}

class PngChecksum : public testing::Test {
protected:
    QString write(const Bytes& bytes) {
        const QString path = m_dir.filePath(QStringLiteral("image.png"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    static Bytes contents(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    QTemporaryDir m_dir;
};

TEST_F(PngChecksum, BuilderComputesTheKnownChecksumOfAnEmptyIend) {
    EXPECT_EQ(PngBuilder().iend().build().right(4), platform::bytesOf({0xAE, 0x42, 0x60, 0x82}));
}

TEST_F(PngChecksum, RenewsTheChecksumOfAChangedChunk) {
    // A packet padded past the size the checksum reads at a time, as a packet with room for edits can be.
    const Bytes paddedPacket = kPacket + Bytes(150'000, ' ');
    const struct {
        PngChunk type;
        Bytes packet;
    } cases[] = {{PngChunk::Exif, kPacket}, {PngChunk::Xmp, kPacket}, {PngChunk::Xmp, paddedPacket}};
    for (const auto& [type, packet] : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(type) << " packet of " << packet.size() << " bytes");
        TiffBuilder tiff(ByteOrder::Big);
        tiff.ascii(0, 0x0132, text(std::string_view("2021:07:04 10:30:00\0", 20)));
        const Bytes exif = tiff.build();
        PngBuilder png;
        png.ihdr().idat().exif(exif).xmp(packet).iend();
        // What the chunks hold after an in-place save changed a few bytes.
        Bytes changedExif = exif;
        changedExif.replace(tiff.valueOffset(0, 0x0132), 4, "1999");
        Bytes changedPacket = packet;
        changedPacket.replace(30, 4, "ABCD");
        PngBuilder changed;
        const bool exifChunk = type == PngChunk::Exif;
        changed.ihdr().idat().exif(exifChunk ? changedExif : exif).xmp(exifChunk ? packet : changedPacket).iend();
        Bytes onDisk = changed.build();
        // The file on disk has the changed bytes but still the old checksum.
        const size_t chunk = exifChunk ? 2 : 3;
        const qsizetype crcAt = static_cast<qsizetype>(changed.chunkOffset(chunk + 1) - 4);
        onDisk.replace(crcAt, 4, png.build().mid(crcAt, 4));
        ASSERT_NE(onDisk, changed.build());

        const QString path = write(onDisk);
        EXPECT_TRUE(Reader::lockPNGChunkOfType(type, path));
        EXPECT_EQ(contents(path), changed.build());
    }
}

TEST_F(PngChecksum, LeavesTheFileAloneWhenTheChunkRunsPastTheEnd) {
    PngBuilder png;
    png.ihdr().rawChunk(4000, "eXIf", bigTiff(), 0).iend();
    const QString path = write(png.build());
    EXPECT_FALSE(Reader::lockPNGChunkOfType(PngChunk::Exif, path));
    EXPECT_FALSE(Reader::lockPNGChunkOfType(PngChunk::Xmp, path));
    EXPECT_EQ(contents(path), png.build());
    EXPECT_FALSE(Reader::lockPNGChunkOfType(PngChunk::Exif, m_dir.filePath(QStringLiteral("missing.png"))));
}

TEST_F(PngChecksum, PathLookupAnswersZeroWithoutXmp) {
    PngBuilder png;
    png.ihdr().xmp(kPacket).iend();
    EXPECT_EQ(Reader::xmpStartOffsetFromPNG(write(png.build())), png.chunkOffset(1) + 25);
    EXPECT_EQ(Reader::xmpStartOffsetFromPNG(write(PngBuilder().ihdr().iend().build())), 0u);
    EXPECT_EQ(Reader::xmpStartOffsetFromPNG(m_dir.filePath(QStringLiteral("missing.png"))), 0u);
}

}   // namespace
