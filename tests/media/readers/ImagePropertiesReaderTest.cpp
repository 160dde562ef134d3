// The property walk on byte-built files (one fault per fixture) and on the real camera files, with exiftool as
// the judge of pixel sizes, orientation, make and model.

#include "media/readers/ImagePropertiesReader.h"

#include "tests/media/BoxBuilder.h"
#include "tests/media/StillFileBuilders.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using namespace still_testing;
using platform::PositionedReader;

constexpr FileFormat kJpeg = FileFormat::kJpeg;

ImageProperties readBytes(const Bytes& bytes, FileFormat hint = FileFormat::kUnsupported) {
    return ImagePropertiesReader::read(PositionedReader::fromMemory(bytes), hint);
}

Bytes shorts(std::initializer_list<uint16_t> values, ByteOrder order) {
    Bytes out;
    for (const uint16_t v : values) {
        appendU16(out, v, order);
    }
    return out;
}

Bytes longValue(uint32_t v, ByteOrder order) { return u32Bytes(v, order); }

TEST(ImagePropertiesReader, PortraitCameraJpegValues) {
    for (const ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
        SCOPED_TRACE(order == ByteOrder::Big ? "big-endian" : "little-endian");
        const Bytes thumbnail = realJpeg(16, 12);
        TiffBuilder tiff(order);
        tiff.ascii(0, 0x010F, text(std::string_view("Apple\0", 6)))
            .ascii(0, 0x0110, text(std::string_view("iPhone 12\0", 10)))
            .entry(0, 0x0112, kShort, 1, shorts({6}, order));
        const int exif = tiff.addIfd();
        const int gps = tiff.addIfd();
        const int ifd1 = tiff.addIfd();
        tiff.pointer(0, 0x8769, exif).pointer(0, 0x8825, gps).nextIfd(0, ifd1);
        tiff.entry(exif, 0xA002, kLong, 1, longValue(4032, order))
            .entry(exif, 0xA003, kShort, 1, shorts({3024}, order))
            .rationals(exif, 0x829D, {{18, 10}})
            .entry(exif, 0x8827, kShort, 2, shorts({100, 200}, order))
            .ascii(exif, 0x9291, text(std::string_view("05\0", 3)));
        tiff.ascii(gps, 0x0001, text(std::string_view("S\0", 2)))
            .rationals(gps, 0x0002, {{33, 1}, {51, 1}, {36, 1}})
            .ascii(gps, 0x0003, text(std::string_view("E\0", 2)))
            .rationals(gps, 0x0004, {{151, 1}, {12, 1}, {0, 1}})
            .rationals(gps, 0x0007, {{17, 1}, {5, 1}, {5865, 100}});
        tiff.tailPointer(ifd1, 0x0201, kLong, 1)
            .entry(ifd1, 0x0202, kLong, 1, longValue(static_cast<uint32_t>(thumbnail.size()), order))
            .append(thumbnail);
        JpegBuilder jpeg;
        jpeg.exif(tiff.build()).segment(0xC0, jpegFrameHeader(4032, 3024));
        const Bytes file = jpeg.build();

        const ImageProperties p = readBytes(file);
        EXPECT_EQ(p.format, kJpeg);
        EXPECT_EQ(p.pixelSize, QSize(4032, 3024));
        EXPECT_EQ(p.orientation, 6);
        EXPECT_EQ(p.orientedPixelSize(), QSize(3024, 4032));
        EXPECT_EQ(p.tiff.value(QStringLiteral("Make")).toString(), QStringLiteral("Apple"));
        EXPECT_EQ(p.tiff.value(QStringLiteral("Model")).toString(), QStringLiteral("iPhone 12"));
        EXPECT_EQ(p.exif.value(QStringLiteral("PixelXDimension")).toLongLong(), 4032);
        EXPECT_EQ(p.exif.value(QStringLiteral("PixelYDimension")).toLongLong(), 3024);
        EXPECT_DOUBLE_EQ(p.exif.value(QStringLiteral("FNumber")).toDouble(), 1.8);
        EXPECT_EQ(p.exif.value(QStringLiteral("ISOSpeedRatings")).toList(), (QVariantList{qint64(100), qint64(200)}));
        EXPECT_EQ(p.exif.value(QStringLiteral("SubsecTimeOriginal")).toString(), QStringLiteral("05"));
        EXPECT_EQ(p.gps.value(QStringLiteral("LatitudeRef")).toString(), QStringLiteral("S"));
        EXPECT_DOUBLE_EQ(p.gps.value(QStringLiteral("Latitude")).toDouble(), 33 + 51 / 60.0 + 36 / 3600.0);
        EXPECT_DOUBLE_EQ(p.gps.value(QStringLiteral("Longitude")).toDouble(), 151.2);
        EXPECT_EQ(p.gps.value(QStringLiteral("TimeStamp")).toString(), QStringLiteral("17:05:58.65"));
        // The thumbnail's absolute offset: the APP1 segment's payload (after SOI, marker, length and "Exif\0\0")
        // plus its place in the TIFF structure.
        EXPECT_EQ(p.exifThumbnail.offset, 2u + 4 + 6 + tiff.tailOffset());
        EXPECT_EQ(p.exifThumbnail.length, static_cast<uint64_t>(thumbnail.size()));
        EXPECT_EQ(file.mid(static_cast<qsizetype>(p.exifThumbnail.offset), 2), platform::bytesOf({0xFF, 0xD8}));
    }
}

// Damaged directories lose only the damaged values: a rational with a zero denominator (no infinity), a value
// pointing past the end, and a next-IFD pointer back to IFD0 (no loop, no thumbnail).
TEST(ImagePropertiesReader, DamagedValuesAreLeftOut) {
    TiffBuilder tiff;
    const int exif = tiff.addIfd();
    tiff.ascii(0, 0x010F, text(std::string_view("Canon\0", 6)))
        .pointer(0, 0x8769, exif)
        .raw(0, 0x0110, kAscii, 40, 0x7FFFFFF0)
        .nextIfd(0, 0);
    tiff.rationals(exif, 0x829A, {{1, 0}}).rationals(exif, 0x920A, {{425, 100}});
    const ImageProperties p = readBytes(JpegBuilder().exif(tiff.build()).segment(0xC0, jpegFrameHeader(8, 8)).build());
    EXPECT_EQ(p.tiff.value(QStringLiteral("Make")).toString(), QStringLiteral("Canon"));
    EXPECT_FALSE(p.tiff.contains(QStringLiteral("Model")));
    EXPECT_FALSE(p.exif.contains(QStringLiteral("ExposureTime")));
    EXPECT_DOUBLE_EQ(p.exif.value(QStringLiteral("FocalLength")).toDouble(), 4.25);
    EXPECT_TRUE(p.exifThumbnail.isEmpty());
    EXPECT_EQ(p.pixelSize, QSize(8, 8));
}

// Directories need not list their tags in order, and a tag listed twice keeps its last value: every value lands
// under its name whatever the order of the entries.
TEST(ImagePropertiesReader, EntriesInAnyOrderAndTagsListedTwice) {
    const auto ascii = [](const char* value) { return text(std::string_view(value, std::strlen(value) + 1)); };
    TiffBuilder tiff;
    const int exif = tiff.addIfd();
    tiff.ascii(0, 0x0131, ascii("Firmware 2"))
        .ascii(0, 0x0110, ascii("D1"))
        .ascii(0, 0x010F, ascii("Canon"))
        .entry(0, 0x0112, kShort, 1, shorts({3}, ByteOrder::Little))
        .pointer(0, 0x8769, exif)
        .ascii(0, 0x010F, ascii("Nikon"))
        .ascii(0, 0x013B, ascii("Someone"));
    tiff.ascii(exif, 0x9291, ascii("42")).rationals(exif, 0x920A, {{50, 1}}).rationals(exif, 0x829D, {{28, 10}});
    const ImageProperties p = readBytes(JpegBuilder().exif(tiff.build()).segment(0xC0, jpegFrameHeader(8, 8)).build());
    const QVariantMap tiffValues{{"Artist", QStringLiteral("Someone")},
                                 {"Make", QStringLiteral("Nikon")},
                                 {"Model", QStringLiteral("D1")},
                                 {"Orientation", qint64(3)},
                                 {"Software", QStringLiteral("Firmware 2")}};
    EXPECT_EQ(p.tiff.keys(), tiffValues.keys());
    for (auto it = tiffValues.cbegin(); it != tiffValues.cend(); ++it) {
        EXPECT_EQ(p.tiff.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
    }
    EXPECT_EQ(p.exif.keys(), (QStringList{"FNumber", "FocalLength", "SubsecTimeOriginal"}));
    EXPECT_DOUBLE_EQ(p.exif.value(QStringLiteral("FNumber")).toDouble(), 2.8);
    EXPECT_DOUBLE_EQ(p.exif.value(QStringLiteral("FocalLength")).toDouble(), 50.0);
    EXPECT_EQ(p.exif.value(QStringLiteral("SubsecTimeOriginal")).toString(), QStringLiteral("42"));
}

// The Live Photo identifier in Apple's maker note (its own directory, offsets from the note's start) and the
// IPTC object name in a Photoshop APP13 segment.
TEST(ImagePropertiesReader, AppleMakerNoteAndIptcTitle) {
    Bytes note = text(std::string_view("Apple iOS\0\0\x01MM", 14));
    appendU16(note, 1, ByteOrder::Big);   // one entry
    appendU16(note, 0x0011, ByteOrder::Big);
    appendU16(note, kAscii, ByteOrder::Big);
    appendU32(note, 37, ByteOrder::Big);
    appendU32(note, 32, ByteOrder::Big);   // the value lies at 32 from the note's start
    appendU32(note, 0, ByteOrder::Big);
    note.append(text(std::string_view("4E5B1C2D-0000-4000-8000-00000000ABCD\0", 37)));
    TiffBuilder tiff(ByteOrder::Big);
    const int exif = tiff.addIfd();
    tiff.pointer(0, 0x8769, exif).entry(exif, 0x927C, kUndefined, static_cast<uint32_t>(note.size()), note);

    Bytes iptc = platform::bytesOf({0x1C, 2, 5, 0, 8});
    iptc.append("Sunrise!");
    Bytes photoshop =
        text(std::string_view("Photoshop 3.0\0"
                              "8BIM\x04\x04\0\0",
                              22));
    appendU32(photoshop, static_cast<uint32_t>(iptc.size()), ByteOrder::Big);
    photoshop.append(iptc);

    const ImageProperties p = readBytes(
        JpegBuilder().exif(tiff.build()).segment(0xED, photoshop).segment(0xC0, jpegFrameHeader(4, 3)).build());
    EXPECT_EQ(p.makerApple.value(QStringLiteral("17")).toString(),
              QStringLiteral("4E5B1C2D-0000-4000-8000-00000000ABCD"));
    EXPECT_EQ(p.iptc.value(QStringLiteral("ObjectName")).toString(), QStringLiteral("Sunrise!"));
}

TEST(ImagePropertiesReader, HeifPrimaryItemExtentAndRotation) {
    using box_testing::Box;
    Box ispe("ispe");
    ispe.fullBox(0).u32(4000).u32(1848);
    Box irot("irot");
    irot.number(3, 1);   // three quarter turns anticlockwise: shown turned 90° clockwise
    Box ipco("ipco");
    ipco.add(ispe).add(irot);
    Box ipma("ipma");
    ipma.fullBox(0)
        .number(2, 4)   // two items
        .number(7, 2)
        .number(1, 1)
        .number(1, 1)   // item 7: ispe only
        .number(1, 2)
        .number(2, 1)
        .number(0x81, 1)
        .number(2, 1);   // item 1 (primary): ispe, irot
    Box iprp("iprp");
    iprp.add(ipco).add(ipma);
    Box pitm("pitm");
    pitm.fullBox(0).u16(1);
    Box meta("meta");
    meta.fullBox(0).add(pitm).add(iprp);
    Box ftyp("ftyp");
    ftyp.text("heic").number(0, 4).text("mif1heic");
    const ImageProperties p = readBytes(box_testing::fileOf({ftyp, meta}));
    EXPECT_EQ(p.format, FileFormat::kHeif);
    EXPECT_EQ(p.pixelSize, QSize(4000, 1848));
    EXPECT_EQ(p.orientation, 6);
}

TEST(ImagePropertiesReader, HeifTransformsAsExifOrientations) {
    struct Case {
        int turns;
        std::optional<int> mirror;
        int orientation;
    };
    const Case cases[] = {{0, {}, 1}, {1, {}, 8}, {2, {}, 3}, {3, {}, 6}, {0, 0, 2}, {0, 1, 4},
                          {1, 0, 7},  {3, 0, 5},  {2, 0, 4},  {1, 1, 5},  {3, 1, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(ImagePropertiesReader::orientationOfHeifTransform(c.turns, c.mirror), c.orientation)
            << c.turns << " turns, mirror " << c.mirror.value_or(-1);
    }
}

// Pixel sizes of the other containers' headers, including a PICT file with and without its 512-byte header.
TEST(ImagePropertiesReader, ContainerHeaderSizes) {
    const Bytes png =
        PngBuilder().chunk("IHDR", platform::bytesOf({0, 0, 1, 0x2C, 0, 0, 0, 0x64, 8, 2, 0, 0, 0})).iend().build();
    const Bytes gif = text(std::string_view("GIF89a\x30\x00\x16\x00\x80\x00\x00", 13));
    Bytes webp = text("RIFF");
    appendU32(webp, 30, ByteOrder::Little);
    webp.append("WEBPVP8X");
    appendU32(webp, 10, ByteOrder::Little);
    webp.append(platform::bytesOf({0, 0, 0, 0, 0x3F, 0x01, 0, 0xEF, 0, 0}));   // 320 x 240
    Bytes pict(10, '\0');
    pict.append(platform::bytesOf({0x00, 0x11, 0x02, 0xFF}));
    pict[6] = 0;
    pict[7] = 12;   // bottom
    pict[9] = 20;   // right
    struct Case {
        const char* name;
        Bytes bytes;
        FileFormat hint;
        FileFormat format;
        QSize size;
    };
    const Case cases[] = {
        {"png", png, FileFormat::kUnsupported, FileFormat::kPng, QSize(300, 100)},
        {"gif", gif, FileFormat::kUnsupported, FileFormat::kGif, QSize(48, 22)},
        {"webp", webp, FileFormat::kUnsupported, FileFormat::kWebP, QSize(320, 240)},
        {"pict", pict, FileFormat::kPict, FileFormat::kPict, QSize(20, 12)},
        {"pictWithHeader", Bytes(512, '\0') + pict, FileFormat::kPict, FileFormat::kPict, QSize(20, 12)},
        {"pictWithoutHint", pict, FileFormat::kUnsupported, FileFormat::kUnsupported, QSize(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageProperties p = readBytes(c.bytes, c.hint);
        EXPECT_EQ(p.format, c.format);
        EXPECT_EQ(p.pixelSize, c.size);
    }
}

// Every still fixture against exiftool: the stored pixel size (camera RAW files aside: only a RAW decoder
// knows their developed size), the orientation, and make and model.
TEST(ImagePropertiesReaderRealFiles, AgreesWithExiftool) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool not installed";
    }
    using enum FileFormat;
    struct Folder {
        const char* name;
        FileFormat hint;
    };
    const Folder folders[] = {{"jpeg", kJpeg}, {"heic", kHeif}, {"raw", kRaw}, {"cr3", kRaw}, {"tiff", kTiff},
                              {"webp", kWebP}, {"pict", kPict}, {"gif", kGif}, {"png", kPng}, {"avif", kAvif}};
    QStringList paths;
    std::map<QString, FileFormat> hints;
    for (const Folder& folder : folders) {
        for (const QString& relative : testing_support::realFixtureFiles(QLatin1String(folder.name))) {
            const QString path = QDir(fixtures).filePath(relative);
            paths.append(path);
            hints[path] = folder.hint;
        }
    }
    const auto oracle = testing_support::exiftoolJsonForFiles(
        paths, {QStringLiteral("-ImageWidth"), QStringLiteral("-ImageHeight"), QStringLiteral("-IFD0:Orientation"),
                QStringLiteral("-IFD0:Make"), QStringLiteral("-IFD0:Model"), QStringLiteral("-Rotation")});
    ASSERT_TRUE(oracle);
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const QVariantMap tags = oracle->at(path);
        const auto tag = [&tags](const char* name) {
            for (const char* group : {"File", "RIFF", "PNG", "GIF", "IFD0", "QuickTime"}) {
                const QString key = QLatin1String(group) + u':' + QLatin1String(name);
                if (tags.contains(key)) {
                    return tags.value(key);
                }
            }
            return QVariant();
        };
        const auto properties = ImagePropertiesReader::readAtPath(path, hints.at(path));
        ASSERT_TRUE(properties);
        EXPECT_EQ(properties->format, hints.at(path));
        if (hints.at(path) != FileFormat::kRaw) {
            EXPECT_EQ(properties->pixelSize, QSize(tag("ImageWidth").toInt(), tag("ImageHeight").toInt()));
        }
        const bool heif = hints.at(path) == FileFormat::kHeif || hints.at(path) == FileFormat::kAvif;
        if (heif) {
            const int rotation = tags.value(QStringLiteral("QuickTime:Rotation"), 0).toInt();
            EXPECT_EQ(properties->orientation, rotation == 90 ? 6 : rotation == 180 ? 3 : rotation == 270 ? 8 : 1);
        } else {
            EXPECT_EQ(properties->orientation, tags.value(QStringLiteral("IFD0:Orientation"), 1).toInt());
        }
        if (path.endsWith(QLatin1String("exiv2_ReaganSmallPng.png"))) {
            continue;   // its EXIF is a hex dump in a text chunk ("Raw profile type exif"), not an eXIf chunk
        }
        // Cameras pad make and model with spaces, which exiftool drops.
        EXPECT_EQ(properties->tiff.value(QStringLiteral("Make")).toString().trimmed(),
                  tags.value(QStringLiteral("IFD0:Make")).toString().trimmed());
        EXPECT_EQ(properties->tiff.value(QStringLiteral("Model")).toString().trimmed(),
                  tags.value(QStringLiteral("IFD0:Model")).toString().trimmed());
    }
}

}   // namespace
