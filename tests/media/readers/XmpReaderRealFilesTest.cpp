// The XMP reader on real camera, phone and program files, with exiftool as the oracle. exiftool does not
// print XMP values with their addresses, so values are compared by text and our offsets are checked
// against the file's own bytes.

#include "media/readers/MySingleFolderDataReader.h"

#include "platform/PositionedReader.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

using platform::Bytes;
using Reader = MySingleFolderDataReader;

// exiftool's tags that the reader reads, by our result key.
const std::map<QString, QString> kDateKeys = {
    {"XMP-exif:DateTimeOriginal", "ExifDateTimeOriginal"},
    {"XMP-exif:DateTimeDigitized", "ExifDateTimeDigitized"},
    {"XMP-xmp:CreateDate", "XmpCreateDate"},
    {"XMP-xmp:ModifyDate", "XmpModifyDate"},
    {"XMP-xmp:MetadataDate", "XmpMetadataDate"},
    {"XMP-tiff:DateTime", "TiffDateTime"},
    {"XMP-photoshop:DateCreated", "PhotoshopDateCreated"},
    {"XMP-exif:GPSDateTime", "GPSTimeStamp"},
};
const std::map<QString, QString> kLocationKeys = {
    {"XMP-exif:GPSLatitude", "gpsLat"},
    {"XMP-exif:GPSLongitude", "gpsLon"},
    {"XMP-exif:GPSHPositioningError", "gpsPosError"},
};
// Date, time and GPS tags of exiftool that the system does not read, and why. A tag of that kind that is in
// neither table fails the test, so that a new fixture makes us decide.
const std::map<QString, const char*> kNotRead = {
    {"XMP-exif:DateTime", "exif:DateTime is not an XMP property; the modify date is tiff:DateTime"},
    {"XMP-exif:SubsecTime", "sub-second values are not dates of their own"},
    {"XMP-exif:SubSecTimeOriginal", "sub-second values are not dates of their own"},
    {"XMP-exif:SubSecTimeDigitized", "sub-second values are not dates of their own"},
    {"XMP-exif:ExposureTime", "not a date"},
    {"XMP-exif:GPSVersionID", "not a position"},
    {"XMP-iptcCore:DateCreated", "the IPTC date is not a source of the item's dates"},
    {"XMP-GIMP:TimeStamp", "a program's counter, not a capture date"},
    {"XMP-MY:DateConfidence", "not a date"},
};
// Values exiftool reports that the reader leaves out on purpose, by file and tag.
const std::map<std::pair<QString, QString>, const char*> kLeftOut = {
    {{"jpeg/exifsamples_32-lens_data_NikonD300.jpeg", "XMP-exif:DateTimeOriginal"},
     "written in the EXIF form 2012:07:14 16:30:12, which is no XMP stamp the save could rewrite"},
    {{"jpeg/exifsamples_32-lens_data_NikonD300.jpeg", "XMP-exif:DateTimeDigitized"}, "EXIF form, as above"},
    {{"png/exiv2_ReaganSmallPng.png", "XMP-photoshop:DateCreated"},
     "a date without a time (2004-06-21) is no stamp of any XMP date form"},
};

// Files whose XMP exiftool does not read although the system does, and why.
const std::map<QString, const char*> kUnseenByExiftool = {
    {"webp/mei_Issue_473_iPhoneX.webp",
     "the XMP chunk's id is \"XMP\\0\", not \"XMP \": exiftool skips the chunk, the RIFF walk takes an id that begins "
     "with XMP"},
};

bool isDateOrGpsTag(const QString& tag) {
    static const QRegularExpression kind(QStringLiteral("^XMP-[^:]+:(GPS|.*(Date|Time))"));
    return kind.match(tag).hasMatch();
}

// exiftool prints XMP dates as yyyy:MM:dd HH:mm... with whatever follows the time unchanged.
QString exiftoolFormOfStamp(const Bytes& stamp) {
    QString text = QString::fromLatin1(stamp);
    if (text.size() >= 11) {
        text[4] = u':';
        text[7] = u':';
        text[10] = u' ';
    }
    return text;
}

// Signed degrees of an XMP coordinate "DDD,MM.mmk" or "DDD,MM,SSk".
double degreesOf(const QString& coordinate) {
    QString body = coordinate;
    const QChar hemisphere = body.back();
    body.chop(1);
    double value = 0;
    double scale = 1;
    for (const QString& part : body.split(u',')) {
        value += part.toDouble() / scale;
        scale *= 60;
    }
    return hemisphere == u'S' || hemisphere == u'W' ? -value : value;
}

struct Source {
    FileFormat format = FileFormat::kUnsupported;
    uint32_t start = 0;
    Reader::XmpStart how = Reader::XmpStart::FromContainer;
};

// The format code and start offset that the import passes for a file of that folder.
Source sourceFor(const QString& folder, const QString& path) {
    if (folder == "xmp") {
        return {FileFormat::kUnsupported, 0};
    }
    if (folder == "jpeg") {
        return {FileFormat::kJpeg, 0};
    }
    if (folder == "png") {
        return {FileFormat::kPng, 0};
    }
    if (folder == "heic") {
        return {FileFormat::kHeif, 0};
    }
    if (folder == "avif") {
        return {FileFormat::kAvif, 0};
    }
    if (folder == "webp") {
        const auto riff = Reader::riffHeaderDataForWebPFileAtPath(path);
        const bool hasXmp = riff && riff->contains("xmpOffset");
        return {FileFormat::kWebP,
                hasXmp ? static_cast<uint32_t>(riff->value("xmpOffset").toULongLong()) : Reader::kNotFound};
    }
    if (folder == "cr3") {
        const auto file = platform::PositionedReader::open(path);
        const auto offsets = file ? Reader::preparedCF3Offsets(*file) : std::nullopt;
        const bool hasXmp = offsets && offsets->value("xmpOffset").toULongLong() != 0;
        return {FileFormat::kRaw,
                hasXmp ? static_cast<uint32_t>(offsets->value("xmpOffset").toULongLong()) : Reader::kNotFound,
                Reader::XmpStart::KnownPacket};
    }
    const FileFormat format = folder == "tiff" ? FileFormat::kTiff : FileFormat::kRaw;
    const auto still = Reader::savereadDatesAtPath(path, format);
    const QVariant header = still ? still->value("tiffHeaderStartOffset") : QVariant();
    return {format, header.isValid() ? static_cast<uint32_t>(header.toULongLong()) : 0};
}

Bytes fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : Bytes();
}

const QStringList kFolders = {"xmp", "jpeg", "png", "webp", "heic", "avif", "cr3", "tiff", "raw"};

}   // namespace

TEST(XmpReaderRealFiles, EveryXmpDateAndPositionThatExiftoolReportsIsFoundAtItsOffset) {
    HV_REQUIRE_REAL_FIXTURES(root);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool not available";
    }
    QStringList paths;
    for (const QString& folder : kFolders) {
        for (const QString& relative : testing_support::realFixtureFiles(folder)) {
            paths.append(QDir(root).filePath(relative));
        }
    }
    const auto oracles = testing_support::exiftoolJsonForFiles(paths, {"-XMP:all"});
    ASSERT_TRUE(oracles);
    int compared = 0;
    for (const QString& folder : kFolders) {
        for (const QString& relative : testing_support::realFixtureFiles(folder)) {
            SCOPED_TRACE(relative.toStdString());
            const QString path = QDir(root).filePath(relative);
            const Bytes content = fileBytes(path);
            ASSERT_EQ(oracles->count(path), 1U);
            const QVariantMap* const oracle = &oracles->at(path);
            const Source source = sourceFor(folder, path);
            const QVariantMap dates =
                Reader::savereadXMPDatesAtPath(path, source.format, source.start, nullptr, source.how)
                    .value_or(QVariantMap());
            const QVariantMap location =
                (folder == "xmp" ? Reader::metadataFromXMPSidecarAtPath(path) : Reader::metadataFromXMPAtPath(path, 0))
                    .value_or(QVariantMap());
            for (auto it = oracle->begin(); it != oracle->end(); ++it) {
                const QString& tag = it.key();
                if (!isDateOrGpsTag(tag) || kNotRead.count(tag) != 0) {
                    continue;
                }
                SCOPED_TRACE(tag.toStdString());
                const bool isDate = kDateKeys.count(tag) != 0;
                ASSERT_TRUE(isDate || kLocationKeys.count(tag) != 0) << "a date or GPS tag neither read nor listed";
                const QString key = isDate ? kDateKeys.at(tag) : kLocationKeys.at(tag);
                if (kLeftOut.count({relative, tag}) != 0) {
                    EXPECT_FALSE((isDate ? dates : location).contains(key)) << kLeftOut.at({relative, tag});
                    continue;
                }
                ++compared;
                if (isDate) {
                    ASSERT_TRUE(dates.contains(key));
                    const QVariantMap record = dates.value(key).toMap();
                    const Bytes data = record.value("data").toByteArray();
                    EXPECT_EQ(exiftoolFormOfStamp(data), it.value().toString());
                    EXPECT_EQ(content.mid(record.value("offset").value<quint32>(), data.size()), data);
                } else {
                    ASSERT_TRUE(location.contains(key));
                    const QString value = location.value(key).toString();
                    const quint32 offset = location.value(key + "Offset").value<quint32>();
                    const qsizetype valueAt = content[offset] == '=' ? offset + 2 : offset + 1;
                    EXPECT_EQ(QString::fromUtf8(content.mid(valueAt, value.toUtf8().size())), value);
                    const double expected = it.value().toDouble();
                    EXPECT_NEAR(key == "gpsPosError" ? value.section(u'/', 0, 0).toDouble() : degreesOf(value),
                                expected, 1e-6);
                }
            }
            // Every record's bytes are what the file holds at its offset.
            for (auto it = dates.begin(); it != dates.end(); ++it) {
                const QVariantMap record = it.value().toMap();
                const Bytes data = record.value("data").toByteArray();
                const auto offset = record.value("offset").value<quint32>();
                EXPECT_EQ(content.mid(offset, data.size()), data) << it.key().toStdString();
            }
            if (kUnseenByExiftool.count(relative) != 0) {
                EXPECT_FALSE(dates.isEmpty()) << kUnseenByExiftool.at(relative);
                continue;
            }
            // Nothing is reported that exiftool does not see.
            for (const auto& [tag, key] : kDateKeys) {
                const bool expected = oracle->contains(tag) && kLeftOut.count({relative, tag}) == 0;
                EXPECT_EQ(dates.contains(key), expected) << key.toStdString();
            }
            for (const auto& [tag, key] : kLocationKeys) {
                EXPECT_EQ(location.contains(key), oracle->contains(tag)) << key.toStdString();
            }
        }
    }
    EXPECT_GT(compared, 40) << "the fixtures hold more XMP values than were compared";
}

TEST(XmpReaderRealFiles, SidecarPropertiesMatchExiftool) {
    HV_REQUIRE_REAL_FIXTURES(root);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool not available";
    }
    enum class Kind { Text, List, Number, DatePrefix, Degrees };
    struct Row {
        const char* tag;
        const char* dict;
        const char* key;
        Kind kind;
    };
    const Row rows[] = {
        {"XMP-tiff:Make", "tiffDict", "Make", Kind::Text},
        {"XMP-tiff:Model", "tiffDict", "Model", Kind::Text},
        {"XMP-tiff:Orientation", "tiffDict", "Orientation", Kind::Number},
        {"XMP-dc:Description", "tiffDict", "ImageDescription", Kind::Text},
        {"XMP-dc:Description", "iptcDict", "Caption/Abstract", Kind::Text},
        {"XMP-dc:Rights", "tiffDict", "Copyright", Kind::Text},
        {"XMP-dc:Title", "iptcDict", "ObjectName", Kind::Text},
        {"XMP-dc:Subject", "iptcDict", "Keywords", Kind::List},
        {"XMP-photoshop:City", "iptcDict", "City", Kind::Text},
        {"XMP-exif:DateTimeOriginal", "exifDict", "DateTimeOriginal", Kind::DatePrefix},
        {"XMP-exif:FNumber", "exifDict", "FNumber", Kind::Number},
        {"XMP-exif:ExposureTime", "exifDict", "ExposureTime", Kind::Number},
        {"XMP-exif:GPSLatitude", "gpsDict", "Latitude", Kind::Degrees},
        {"XMP-exif:GPSLongitude", "gpsDict", "Longitude", Kind::Degrees},
        {"XMP-aux:Lens", "exifAuxDict", "LensModel", Kind::Text},
        {"XMP-aux:SerialNumber", "exifAuxDict", "SerialNumber", Kind::Text},
    };
    int compared = 0;
    for (const QString& relative : testing_support::realFixtureFiles("xmp")) {
        SCOPED_TRACE(relative.toStdString());
        const QString path = QDir(root).filePath(relative);
        const auto oracle = testing_support::exiftoolJson(path, {"-XMP:all"});
        ASSERT_TRUE(oracle);
        const auto properties = Reader::parsedSidecarDataAtPath(path);
        ASSERT_TRUE(properties);
        for (const Row& row : rows) {
            if (!oracle->contains(row.tag)) {
                continue;
            }
            SCOPED_TRACE(row.tag);
            ++compared;
            const QVariant expected = oracle->value(row.tag);
            const QVariantMap dict = properties->value(row.dict).toMap();
            ASSERT_TRUE(dict.contains(row.key)) << row.dict << " " << row.key;
            const QVariant ours = dict.value(row.key);
            switch (row.kind) {
            case Kind::Text:
                EXPECT_EQ(ours.toString(), expected.toString());
                break;
            case Kind::List:
                EXPECT_EQ(ours.toStringList(), expected.toStringList());
                break;
            case Kind::Number:
                EXPECT_NEAR(ours.toDouble(), expected.toDouble(), 1e-9);
                break;
            case Kind::DatePrefix:
                EXPECT_TRUE(expected.toString().startsWith(ours.toString())) << ours.toString().toStdString();
                break;
            case Kind::Degrees: {
                const QString ref = dict.value(QString::fromLatin1(row.key) + "Ref").toString();
                const double sign = ref == "S" || ref == "W" ? -1 : 1;
                EXPECT_NEAR(sign * ours.toDouble(), expected.toDouble(), 1e-6);
                break;
            }
            }
        }
    }
    EXPECT_GT(compared, 15);
}
