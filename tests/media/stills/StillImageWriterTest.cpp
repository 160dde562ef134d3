#include "media/stills/StillImageWriter.h"

#include "tests/support/ExifToolOracle.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

StillMetadata sampleMetadata() {
    StillMetadata m;
    m.dateTimeOriginal = QStringLiteral("2021:06:01 10:00:12");
    m.subSecTime = QStringLiteral("345");
    m.offsetTimeOriginal = QStringLiteral("+02:00");
    m.tiffDateTime = QStringLiteral("2021:06:01 10:00:12");
    m.offsetTime = QStringLiteral("+02:00");
    m.make = QStringLiteral("Apple");
    m.model = QStringLiteral("iPhone 6");
    StillMetadata::Gps gps;
    gps.latitude = 33.8568;
    gps.latitudeRef = QStringLiteral("S");
    gps.longitude = 151.2153;
    gps.longitudeRef = QStringLiteral("E");
    gps.altitude = 5.0;
    gps.altitudeRef = 1;
    gps.dateStamp = QStringLiteral("2021:06:01");
    gps.timeStamp = QStringLiteral("08:00:12");
    m.gps = gps;
    m.contentIdentifier = QStringLiteral("2F1E3D4C-5B6A-4978-8695-A4B3C2D1E0F9");
    return m;
}

QImage testImage() {
    QImage image(96, 64, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 40));
    return image;
}

TEST(StillImageWriter, ExiftoolReadsEveryFieldOfJpegAndTiffStills) {
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool is not installed";
    }
    QTemporaryDir dir;
    struct Row {
        const char* name;
        StillImageWriter::Encoding encoding;
    };
    const Row rows[] = {
        {"still.jpg", {StillImageWriter::Format::Jpeg, 75, false}},
        {"still.tif", {StillImageWriter::Format::Tiff, 0, false}},
        {"lzw.tif", {StillImageWriter::Format::Tiff, 0, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = dir.filePath(QLatin1String(row.name));
        ASSERT_EQ(StillImageWriter::write(path, testImage(), row.encoding, sampleMetadata()),
                  StillImageWriter::Status::Written);
        EXPECT_FALSE(QFile::exists(StillImageWriter::temporaryPathFor(path)));
        const auto tags = testing_support::exiftoolJson(path);
        ASSERT_TRUE(tags.has_value());
        const QVariantMap& t = *tags;
        EXPECT_EQ(t.value(QStringLiteral("ExifIFD:DateTimeOriginal")).toString(),
                  QStringLiteral("2021:06:01 10:00:12"));
        EXPECT_EQ(t.value(QStringLiteral("ExifIFD:CreateDate")).toString(), QStringLiteral("2021:06:01 10:00:12"));
        EXPECT_EQ(t.value(QStringLiteral("ExifIFD:SubSecTimeOriginal")).toString(), QStringLiteral("345"));
        EXPECT_EQ(t.value(QStringLiteral("ExifIFD:SubSecTimeDigitized")).toString(), QStringLiteral("345"));
        EXPECT_EQ(t.value(QStringLiteral("ExifIFD:OffsetTimeOriginal")).toString(), QStringLiteral("+02:00"));
        EXPECT_EQ(t.value(QStringLiteral("ExifIFD:OffsetTimeDigitized")).toString(), QStringLiteral("+02:00"));
        EXPECT_EQ(t.value(QStringLiteral("ExifIFD:OffsetTime")).toString(), QStringLiteral("+02:00"));
        EXPECT_EQ(t.value(QStringLiteral("IFD0:ModifyDate")).toString(), QStringLiteral("2021:06:01 10:00:12"));
        EXPECT_EQ(t.value(QStringLiteral("IFD0:Make")).toString(), QStringLiteral("Apple"));
        EXPECT_EQ(t.value(QStringLiteral("IFD0:Model")).toString(), QStringLiteral("iPhone 6"));
        EXPECT_NEAR(t.value(QStringLiteral("GPS:GPSLatitude")).toDouble(), 33.8568, 1e-5);
        EXPECT_EQ(t.value(QStringLiteral("GPS:GPSLatitudeRef")).toString(), QStringLiteral("S"));
        EXPECT_NEAR(t.value(QStringLiteral("GPS:GPSLongitude")).toDouble(), 151.2153, 1e-5);
        EXPECT_NEAR(t.value(QStringLiteral("GPS:GPSAltitude")).toDouble(), 5.0, 1e-6);
        EXPECT_EQ(t.value(QStringLiteral("GPS:GPSAltitudeRef")).toInt(), 1);
        EXPECT_EQ(t.value(QStringLiteral("GPS:GPSDateStamp")).toString(), QStringLiteral("2021:06:01"));
        // exiftool 12 names the tag MediaGroupUUID, later versions ContentIdentifier.
        EXPECT_EQ(t.value(QStringLiteral("Apple:MediaGroupUUID"), t.value(QStringLiteral("Apple:ContentIdentifier")))
                      .toString(),
                  QStringLiteral("2F1E3D4C-5B6A-4978-8695-A4B3C2D1E0F9"));
        EXPECT_EQ(t.value(QStringLiteral("File:ImageWidth"), t.value(QStringLiteral("IFD0:ImageWidth"))).toInt(), 96);

        // Never over an existing file.
        EXPECT_EQ(StillImageWriter::write(path, testImage(), row.encoding, {}), StillImageWriter::Status::Exists);
    }
}

TEST(StillImageWriter, LeavesNothingWhenTheFolderIsMissing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/still.jpg"));
    EXPECT_EQ(StillImageWriter::write(path, testImage(), {}, {}), StillImageWriter::Status::CannotCreate);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
}

TEST(StillExif, GpsWithoutAltitudeAndDegreesMinutesSeconds) {
    const auto dms = StillExif::degreesMinutesSeconds(48.1374);
    EXPECT_EQ(dms[0].numerator, 48u);
    EXPECT_EQ(dms[1].numerator, 8u);
    EXPECT_NEAR(double(dms[2].numerator) / dms[2].denominator, 14.64, 1e-3);
    StillMetadata m;
    StillMetadata::Gps gps;
    gps.latitude = 48.1374;
    gps.latitudeRef = QStringLiteral("N");
    gps.longitude = 11.5755;
    gps.longitudeRef = QStringLiteral("E");
    m.gps = gps;
    const QByteArray block = StillExif::tiffBlock(m);
    EXPECT_TRUE(block.startsWith(QByteArray("II*\0", 4)));
    // No altitude tags (0x0005, 0x0006) in the GPS directory.
    EXPECT_FALSE(block.contains(QByteArray("\x05\x00\x01\x00", 4)));
}

}   // namespace
