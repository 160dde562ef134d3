// The file format code of a file: by its extension as the type of the extension conforms, and by its content as an
// image source reports it; on the real files, as exiftool's FileType names them.

#include "folders/import/MediaTypeSniffer.h"
#include "folders/MySingleFolder.h"
#include "media/item/FileFormat.h"
#include "platform/PositionedReader.h"
#include "tests/folders/ImportTestSupport.h"
#include "tests/media/StillFileBuilders.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>

#include <gtest/gtest.h>

namespace {

using import_testing::formatForFileType;
using platform::ByteOrder;
using platform::Bytes;
using platform::PositionedReader;

struct ExtensionCase {
    const char* name;
    FileFormat format;
};

TEST(MediaClassification, ExtensionsConformToTheirFamilies) {
    const ExtensionCase cases[] = {
        {"IMG_1.JPG", FileFormat::kJpeg},    {"img_1.jpeg", FileFormat::kJpeg},
        {"a.heic", FileFormat::kHeif},       {"a.HIF", FileFormat::kHeif},
        {"a.dng", FileFormat::kRaw},         {"GOPR0001.GPR", FileFormat::kRaw},
        {"a.cr3", FileFormat::kRaw},         {"a.NEF", FileFormat::kRaw},
        {"a.iiq", FileFormat::kRaw},         {"a.tif", FileFormat::kTiff},
        {"a.webp", FileFormat::kWebP},       {"a.pct", FileFormat::kPict},
        {"a.gif", FileFormat::kGif},         {"a.png", FileFormat::kPng},
        {"a.avif", FileFormat::kAvif},       {"a.mov", FileFormat::kQuickTimeMovie},
        {"a.mp4", FileFormat::kMpeg4Movie},  {"a.m4v", FileFormat::kMpeg4Movie},
        {"a.avi", FileFormat::kOtherMovie},  {"00001.MTS", FileFormat::kOtherMovie},
        {"a.3gp", FileFormat::kOtherMovie},  {"a.txt", FileFormat::kUnsupported},
        {"a.xmp", FileFormat::kUnsupported}, {".jpg", FileFormat::kUnsupported},
    };
    for (const ExtensionCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MySingleFolder::fileFormatTypeForMediumAtPath(QString::fromLatin1(c.name)), c.format);
    }
}

// A TIFF structure whose first IFD holds the given tags (short values).
Bytes tiffWithTags(ByteOrder order, std::initializer_list<uint16_t> tags) {
    still_testing::TiffBuilder tiff(order);
    for (const uint16_t tag : tags) {
        tiff.ascii(0, tag, Bytes("x\0", 2));
    }
    return tiff.build();
}

struct ContentCase {
    const char* name;
    Bytes head;
    const char* extension;
    std::optional<FileFormat> format;   // none: not an image this knows
};

TEST(MediaClassification, ContentDecidesByMagicBytes) {
    const auto bytes = [](std::string_view text) { return Bytes(text.data(), static_cast<qsizetype>(text.size())); };
    const auto ftyp = [&bytes](std::string_view major, std::string_view compatible) {
        Bytes box = bytes(std::string_view("\0\0\0\x18"
                                           "ftyp",
                                           8)) +
                    bytes(major) + bytes(std::string_view("\0\0\0\0", 4)) + bytes(compatible);
        box[3] = static_cast<char>(16 + compatible.size());
        return box;
    };
    Bytes pict(522, '\0');
    pict += bytes(std::string_view("\x00\x11\x02\xFF\x0C\x00", 6));
    const ContentCase cases[] = {
        {"JpegNamedPng", bytes("\xFF\xD8\xFF\xE1\x00\x10"), "png", FileFormat::kJpeg},
        {"Png", bytes("\x89PNG\r\n\x1A\n...."), "png", FileFormat::kPng},
        {"Gif", bytes("GIF89a......"), "gif", FileFormat::kGif},
        {"WebP", bytes(std::string_view("RIFF\x10\0\0\0WEBPVP8X", 16)), "webp", FileFormat::kWebP},
        {"Heic", ftyp("heic", "mif1heic"), "heic", FileFormat::kHeif},
        {"AvifByCompatibleBrand", ftyp("mif1", "mif1avif"), "avif", FileFormat::kAvif},
        {"Cr3", ftyp("crx ", "crx isom"), "cr3", FileFormat::kRaw},
        {"MovieIsNoImage", ftyp("qt  ", "qt  "), "jpg", std::nullopt},
        {"PlainTiff", tiffWithTags(ByteOrder::Little, {0x0132}), "tif", FileFormat::kTiff},
        {"TiffWithRawExtension", tiffWithTags(ByteOrder::Big, {0x0132}), "nef", FileFormat::kRaw},
        {"TiffWithDngVersion", tiffWithTags(ByteOrder::Big, {0x0132, 0xC612}), "tif", FileFormat::kRaw},
        {"Cr2Header", bytes(std::string_view("II*\0\x10\0\0\0CR\x02\0", 12)), "tif", FileFormat::kRaw},
        {"OlympusOrf", bytes(std::string_view("IIRO\x08\0\0\0", 8)), "orf", FileFormat::kRaw},
        {"PanasonicRw2", bytes(std::string_view("IIU\0\x18\0\0\0", 8)), "rw2", FileFormat::kRaw},
        {"FujifilmRaf", bytes("FUJIFILMCCD-RAW 0201"), "raf", FileFormat::kRaw},
        {"PictWithPreamble", pict, "pict", FileFormat::kPict},
        {"Text", bytes("hello, this is no image"), "jpg", std::nullopt},
    };
    for (const ContentCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto kind =
            MediaTypeSniffer::imageKindOf(PositionedReader::fromMemory(c.head), QLatin1String(c.extension));
        ASSERT_EQ(kind.has_value(), c.format.has_value());
        if (kind) {
            EXPECT_EQ(kind->fileFormatType, *c.format);
            EXPECT_FALSE(kind->typeString.isEmpty());
        }
    }
}

TEST(MediaClassificationRealFiles, EveryFileIsClassifiedAsExiftoolsFileTypeSays) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool not found";
    }
    QStringList paths;
    for (const QString& folder : QDir(fixtures).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (folder == QLatin1String("gpx")) {
            continue;
        }
        for (const QString& name : QDir(QDir(fixtures).filePath(folder)).entryList(QDir::Files, QDir::Name)) {
            paths.append(QDir(fixtures).filePath(folder + u'/' + name));
        }
    }
    const auto oracle = testing_support::exiftoolJsonForFiles(paths, {QStringLiteral("-FileType")});
    ASSERT_TRUE(oracle);
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const QString fileType = oracle->at(path).value(QStringLiteral("File:FileType")).toString();
        const std::optional<FileFormat> known = formatForFileType(fileType);
        ASSERT_TRUE(known) << "no code for exiftool's " << fileType.toStdString();
        const FileFormat expected = *known;
        // The extension's code, replaced by the content's for images, as the import decides.
        FileFormat format = MySingleFolder::fileFormatTypeForMediumAtPath(path);
        const bool movie = format == FileFormat::kQuickTimeMovie || format == FileFormat::kMpeg4Movie ||
                           format == FileFormat::kOtherMovie;
        if (!movie) {
            (void)MySingleFolder::typeStringForImageAtPath(path, format);
        }
        EXPECT_EQ(format, expected) << fileType.toStdString();
    }
}

}   // namespace
