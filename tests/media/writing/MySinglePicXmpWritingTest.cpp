// XMP date stamps rewritten in place: only the characters a stamp's form fixes change, the file never changes its
// size; short stamps queue whole support stamps; the synchronisation copies saved dates into sidecars and embedded
// packets, leaving a media file's dates and recorded records matching the file; PNG chunk checksums stay valid.

#include "folders/import/MediaFileImport.h"
#include "folders/MySingleFolder.h"
#include "media/writing/ExifToolDriver.h"
#include "media/readers/MySingleFolderDataReader.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemXmpWriting.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemDates.h"
#include "media/writing/SaveOptions.h"
#include "platform/FileTimes.h"
#include "platform/PositionedReader.h"
#include "platform/TimeZone.h"
#include "tests/folders/FolderTestDoubles.h"
#include "tests/media/StillFileBuilders.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimeZone>
#include <QtCore/QtEndian>

#include <gtest/gtest.h>

#include <zlib.h>

#include <set>

namespace {

using Key = MySinglePic::AttributeKey;
using Reader = MySingleFolderDataReader;
using platform::ByteOrder;
using platform::Bytes;
using platform::Date;
using platform::OptionalDate;
using platform::PositionedReader;
using platform::PositionedWriter;
using platform::TimeZone;
using still_testing::JpegBuilder;
using still_testing::PngBuilder;
using still_testing::text;
using still_testing::TiffBuilder;
using testing_support::utcDate;

// A hub that also collects the error ids reported for items.
class XmpErrorHub : public folder_testing::RecordingHub {
public:
    XmpErrorHub() { SaveOptions::registerDefaults(defaults); }
    void addErrorID(int64_t errorId, MySinglePic&) override { errorIds.push_back(errorId); }
    std::vector<int64_t> errorIds;
};

QString writeBytes(const QString& path, const Bytes& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
}

Bytes readXmpFileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : Bytes();
}

// An XMP packet whose rdf:Description carries the given attributes (name="value" ...).
Bytes packet(std::string_view attributes) {
    return text(
               "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
               "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
               "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:exif=\"http://ns.adobe.com/exif/1.0/\" "
               "xmlns:photoshop=\"http://ns.adobe.com/photoshop/1.0/\" ") +
           text(attributes) + text("/></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>");
}

TimeZone offsetZone(int seconds) { return TimeZone::forSecondsFromGMT(seconds); }

// "yyyy-MM-ddTHH:mm:ss" of the instant at the offset from UTC, worked out apart from the codecs.
QString wallClock(Date date, int offsetSeconds) {
    const auto seconds = static_cast<qint64>(std::floor(date.secondsSince1970())) + offsetSeconds;
    return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QString offsetText(int offsetSeconds, bool compact) {
    const int minutes = std::abs(offsetSeconds) / 60;
    const auto twoDigits = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    return QString(offsetSeconds < 0 ? u'-' : u'+') + twoDigits(minutes / 60) +
           (compact ? QString() : QStringLiteral(":")) + twoDigits(minutes % 60);
}

// The stamp a record should hold after the date was written in place in a zone of this offset: the date part and,
// for a stamp with an offset, the offset at its end, replaced; everything else as it was.
QString expectedStamp(const QVariantMap& record, Date date, int offsetSeconds) {
    QString stamp = QString::fromLatin1(record.value(QStringLiteral("data")).toByteArray());
    const int64_t type = record.value(QStringLiteral("type")).toLongLong();
    const int64_t subtype = record.value(QStringLiteral("subtype")).toLongLong();
    const qsizetype datePart = (subtype & 2) != 0 ? 16 : 19;
    stamp.replace(0, datePart, wallClock(date, type == 1 ? 0 : offsetSeconds).left(datePart));
    if (type == 2) {
        const QString offset = offsetText(offsetSeconds, (subtype & 1) != 0);
        stamp.replace(stamp.size() - offset.size(), offset.size(), offset);
    }
    return stamp;
}

// The file's bytes with the record's stamp replaced by `stamp` of the same length.
Bytes withStamp(Bytes bytes, const QVariantMap& record, const QString& stamp) {
    const auto offset = static_cast<qsizetype>(record.value(QStringLiteral("offset")).toULongLong());
    bytes.replace(offset, stamp.size(), stamp.toLatin1());
    return bytes;
}

bool pngChecksumsValid(const Bytes& png) {
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const auto length = static_cast<qsizetype>(qFromBigEndian<quint32>(png.constData() + at));
        if (at + 12 + length > png.size()) {
            return false;
        }
        const auto* typed = reinterpret_cast<const Bytef*>(png.constData() + at + 4);
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), typed, static_cast<uInt>(length + 4));
        if (qFromBigEndian<quint32>(png.constData() + at + 8 + length) != static_cast<quint32>(crc)) {
            return false;
        }
        at += 12 + length;
    }
    return true;
}

// --- One stamp on built bytes ----------------------------------------------------------------------------------

struct StampCase {
    const char* name;
    std::string_view stamp;
    Date date;
    int zoneOffset;
    std::optional<std::string_view> expected;   // none: not written, the file unchanged
};

// 2021-06-01 08:20:30 UTC is 10:20:30 at +02:00; the new dates are an hour later unless the case says otherwise.
const Date kOneHourLater = utcDate(2021, 6, 1, 9, 20, 30);
const StampCase kStampCases[] = {
    {"OffsetFormKeepsItsFraction", "2021-06-01T10:20:30.45+02:00", kOneHourLater, 7200, "2021-06-01T11:20:30.45+02:00"},
    {"OffsetFormTakesTheNewOffsetAtItsEnd", "2021-06-01T10:20:30.45+02:00", kOneHourLater, -10800,
     "2021-06-01T06:20:30.45-03:00"},
    {"UtcFormKeepsItsZ", "2021-06-01T08:20:30Z", kOneHourLater, 7200, "2021-06-01T09:20:30Z"},
    {"UtcFormWithFraction", "2021-06-01T08:20:30.5Z", kOneHourLater, 7200, "2021-06-01T09:20:30.5Z"},
    {"CompactOffsetTakesFiveCharacters", "2021-06-01T10:20:30+0200", kOneHourLater, -10800, "2021-06-01T06:20:30-0300"},
    {"LocalFormInTheZone", "2021-06-01T10:20:30", kOneHourLater, 7200, "2021-06-01T11:20:30"},
    {"LocalFormKeepsItsFraction", "2021-06-01T10:20:30.123", kOneHourLater, 7200, "2021-06-01T11:20:30.123"},
    {"ShortStampOnAWholeMinute", "2021-06-01T10:20", utcDate(2021, 6, 1, 8, 50, 0), 7200, "2021-06-01T10:50"},
    // The seconds cannot be written in place; the support stamp carries them (ShortStampsQueueSupportStamps).
    {"ShortStampWithSeconds", "2021-06-01T10:20", utcDate(2021, 6, 1, 8, 50, 7), 7200, "2021-06-01T10:50"},
    {"ShortStampWithOffset", "2021-06-01T10:20+02:00", utcDate(2021, 6, 1, 8, 50, 0), -10800, "2021-06-01T05:50-03:00"},
    {"YearBeyond9999IsRefused", "2021-06-01T10:20:30+02:00", utcDate(10000, 1, 1), 7200, std::nullopt},
};

TEST(XmpStampWrite, RewritesOnlyTheCharactersTheFormFixes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const StampCase& c : kStampCases) {
        SCOPED_TRACE(c.name);
        const QString path = writeBytes(dir.filePath(QStringLiteral("a.xmp")),
                                        packet("xmp:ModifyDate=\"" + std::string(c.stamp) + "\""));
        const auto records = Reader::savereadXMPDatesAtPath(path, FileFormat::kUnsupported, 0);
        ASSERT_TRUE(records && records->contains(QStringLiteral("XmpModifyDate")));
        const QVariantMap record = records->value(QStringLiteral("XmpModifyDate")).toMap();
        const Bytes before = readXmpFileBytes(path);
        {
            const auto file = PositionedWriter::open(path);
            ASSERT_TRUE(file);
            EXPECT_EQ(ItemXmpWriting::modifyXmpDateAtHandle(*file, record, c.date, offsetZone(c.zoneOffset)),
                      c.expected ? 1 : 0);
        }
        const Bytes expected = c.expected ? withStamp(before, record, QLatin1String(*c.expected)) : before;
        EXPECT_EQ(readXmpFileBytes(path), expected);
    }
}

// A record whose field is shorter than its form must not get its offset written over its own date part.
TEST(XmpStampWrite, FieldShorterThanItsFormIsLeftAlone) {
    QTemporaryDir dir;
    const QString path =
        writeBytes(dir.filePath(QStringLiteral("a.xmp")), packet("xmp:ModifyDate=\"2021-06-01T08:20:30Z\""));
    auto record = Reader::savereadXMPDatesAtPath(path, FileFormat::kUnsupported, 0)
                      ->value(QStringLiteral("XmpModifyDate"))
                      .toMap();
    record.insert(QStringLiteral("type"), 2);   // 20 characters cannot hold a 19-character date and an offset
    const Bytes before = readXmpFileBytes(path);
    const auto file = PositionedWriter::open(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(ItemXmpWriting::modifyXmpDateAtHandle(*file, record, kOneHourLater, offsetZone(7200)), 0);
    EXPECT_EQ(ItemXmpWriting::modifyXmpDateAtHandle(*file, {}, kOneHourLater, offsetZone(7200)), 0);
    EXPECT_EQ(readXmpFileBytes(path), before);
}

TEST(XmpStampWrite, ShapeTest) {
    EXPECT_TRUE(ItemXmpWriting::seemsValidXMPString(QStringLiteral("2021-06-01T10:20:30"), 0));
    EXPECT_TRUE(ItemXmpWriting::seemsValidXMPString(QStringLiteral("2021-06-01T10:20"), 2));
    EXPECT_FALSE(ItemXmpWriting::seemsValidXMPString(QStringLiteral("2021-06-01T10:20"), 0));
    EXPECT_FALSE(ItemXmpWriting::seemsValidXMPString(QStringLiteral("2021-06-01T10:20+02:00"), 0));   // no ":" at 16
    EXPECT_FALSE(ItemXmpWriting::seemsValidXMPString(QStringLiteral("2021:06:01 10:20:30"), 0));
    EXPECT_FALSE(ItemXmpWriting::seemsValidXMPString(QStringLiteral("2021-06-01T10"), 2));
}

// --- Items ------------------------------------------------------------------------------------------------------

class MySinglePicXmpWritingTest : public testing::Test {
protected:
    XmpErrorHub m_hub;
    folder_testing::ScopedSystemZone m_zone{"Europe/Berlin"};   // +02:00 in June
    QTemporaryDir m_dir;

    QString filePath(const QString& name) const { return m_dir.filePath(name); }
};

struct SupportCase {
    const char* name;
    std::string_view stamp;
    Date date;
    std::optional<std::string_view> supportStamp;   // none: no support needed
};

TEST_F(MySinglePicXmpWritingTest, ShortStampsQueueSupportStamps) {
    const SupportCase cases[] = {
        {"WholeMinuteStaysExact", "2021-06-01T10:20", utcDate(2021, 6, 1, 8, 50, 0), std::nullopt},
        {"SecondsNeedAWholeStamp", "2021-06-01T10:20", utcDate(2021, 6, 1, 8, 50, 7), "2021-06-01T10:50:07"},
        {"UtcKeepsItsZ", "2021-06-01T08:20Z", utcDate(2021, 6, 1, 8, 50, 7), "2021-06-01T08:50:07Z"},
        {"OffsetInTheTargetZone", "2021-06-01T10:20-05:00", utcDate(2021, 6, 1, 8, 50, 7), "2021-06-01T10:50:07+02:00"},
        {"CompactOffset", "2021-06-01T10:20+0200", utcDate(2021, 6, 1, 8, 50, 7), "2021-06-01T10:50:07+0200"},
        {"StampWithSecondsNeedsNone", "2021-06-01T10:20:00", utcDate(2021, 6, 1, 8, 50, 7), std::nullopt},
    };
    MySingleFolder folder(m_hub, m_dir.path(), false);
    for (const SupportCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeBytes(filePath(QStringLiteral("a.xmp")),
                                        packet("photoshop:DateCreated=\"" + std::string(c.stamp) + "\""));
        const auto records = Reader::savereadXMPDatesAtPath(path, FileFormat::kUnsupported, 0);
        ASSERT_TRUE(records);
        MySinglePic* pic = folder_testing::addItem(folder, QStringLiteral("a.jpg"), utcDate(2021, 6, 1, 8, 20));
        pic->record().setPicAttribute(*records, Key::kXmpDateInfos);
        pic->dates().setIsCreaXmp(true);
        pic->dates().setExifDateTimeOriginalNEW(c.date);
        folder.setSfDateModificationsFromTimeInterval(1800, false);   // a shift in force: the date is unsaved

        EXPECT_EQ(pic->xmpWriting().needsXmpSaveSupport(), c.supportStamp.has_value());
        const QVariantMap expected =
            c.supportStamp ? QVariantMap{{QStringLiteral("PhotoshopDateCreated"), QLatin1String(*c.supportStamp)}}
                           : QVariantMap{};
        EXPECT_EQ(pic->tempCache().value(ItemXmpWriting::kSupportStampsKey).toMap(), expected);
        // Computed once per save: a later change of the date does not recompute it.
        pic->dates().setExifDateTimeOriginalNEW(utcDate(2021, 6, 1, 8, 50, 9));
        EXPECT_EQ(pic->xmpWriting().needsXmpSaveSupport(), c.supportStamp.has_value());
    }
    MySinglePic* saved = folder_testing::addItem(folder, QStringLiteral("b.jpg"), utcDate(2021, 6, 1, 8, 20));
    saved->dates().setIsCreaXmp(true);
    folder.setSfDateModificationsFromTimeInterval(0, false);
    EXPECT_FALSE(saved->xmpWriting().needsXmpSaveSupport());   // nothing unsaved, nothing to support
}

// The queued support stamp reaches the file through the ExifTool driver; the stamp then carries its seconds and the
// in-place write that follows finds a full stamp.
TEST_F(MySinglePicXmpWritingTest, SupportStampsGoThroughTheExifToolDriver) {
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool not found";
    }
    const Bytes xmp = packet("photoshop:DateCreated=\"2021-06-01T10:20\"");
    const QString path = writeBytes(filePath(QStringLiteral("a.jpg")),
                                    JpegBuilder().xmp(xmp).append(still_testing::realJpeg(8, 8).mid(2)).build());
    MySingleFolder folder(m_hub, m_dir.path(), false);
    MySinglePic* pic = folder_testing::addItem(folder, QStringLiteral("a.jpg"), utcDate(2021, 6, 1, 8, 20));
    pic->setFileFormatType(FileFormat::kJpeg);
    pic->record().setPicAttribute(*Reader::savereadXMPDatesAtPath(path, FileFormat::kJpeg, 0), Key::kXmpDateInfos);
    pic->dates().setIsCreaXmp(true);
    pic->dates().setExifDateTimeOriginalNEW(utcDate(2021, 6, 1, 8, 50, 7));
    folder.setSfDateModificationsFromTimeInterval(1807, false);
    ASSERT_TRUE(pic->xmpWriting().needsXmpSaveSupport());

    XtController driver;
    driver.extendShortXmpDateTagsFor(*pic);
    EXPECT_TRUE(driver.didChangeOnLastAction()) << driver.error().toStdString();
    driver.cleanup();
    const auto records = Reader::savereadXMPDatesAtPath(path, FileFormat::kJpeg, 0);
    ASSERT_TRUE(records);
    EXPECT_EQ(records->value(QStringLiteral("PhotoshopDateCreated")).toMap().value(QStringLiteral("data")),
              QVariant(text("2021-06-01T10:50:07")));
}

// A media file holding an XMP packet with every date property the save writes.
struct XmpItemFile {
    QString path;
    Bytes bytes;
};

XmpItemFile jpegWithXmpDates(const QString& path) {
    const Bytes xmp = packet(
        "photoshop:DateCreated=\"2021-06-01T10:20:30.45+02:00\" "
        "exif:DateTimeOriginal=\"2021-06-01T10:20:30+02:00\" "
        "xmp:CreateDate=\"2021-06-01T08:20:31Z\" xmp:ModifyDate=\"2021-06-01T10:20:32\" "
        "xmp:MetadataDate=\"2021-06-01T10:20:33\" exif:GPSTimeStamp=\"2021-06-01T08:20:29Z\"");
    const Bytes bytes = JpegBuilder().xmp(xmp).append(still_testing::realJpeg(8, 8).mid(2)).build();
    return {writeBytes(path, bytes), bytes};
}

TEST_F(MySinglePicXmpWritingTest, SaveWritesXmpSourcedDatesAndRecordsFollowTheFile) {
    for (const bool writesCopies : {false, true}) {
        SCOPED_TRACE(writesCopies ? "with the copies" : "own properties only");
        m_hub.defaults.setValue(SaveOptions::kSyncXMPDataOnSave, writesCopies ? 1 : 0);
        const XmpItemFile file = jpegWithXmpDates(filePath(QStringLiteral("a.jpg")));
        ASSERT_FALSE(file.path.isEmpty());
        MySingleFolder folder(m_hub, m_dir.path(), false);
        MySinglePic* pic = folder_testing::addItem(folder, QStringLiteral("a.jpg"), utcDate(2021, 6, 1, 8, 20, 30));
        folder.setSfDateModificationsFromTimeInterval(3600, false);
        pic->setFileFormatType(FileFormat::kJpeg);
        const QVariantMap records = *Reader::savereadXMPDatesAtPath(file.path, FileFormat::kJpeg, 0);
        pic->record().setPicAttribute(records, Key::kXmpDateInfos);
        pic->dates().setIsCreaXmp(true);
        pic->dates().setIsDigiXmp(true);
        pic->dates().setIsModiXmp(true);
        pic->dates().setIsGpsXmp(true);
        pic->dates().setSpGpsUTCDate(utcDate(2021, 6, 1, 8, 20, 29));
        const Date original = utcDate(2021, 6, 1, 9, 20, 30);
        const Date digitized = utcDate(2021, 6, 1, 9, 20, 31);
        const Date modified = utcDate(2021, 6, 1, 9, 20, 32);
        pic->dates().setExifDateTimeOriginalNEW(original);
        pic->dates().setExifDateTimeDigitizedNEW(digitized);
        pic->dates().setTiffDateTimeNEW(modified);
        {
            const auto writer = PositionedWriter::open(file.path);
            ASSERT_TRUE(writer);
            EXPECT_TRUE(pic->xmpWriting().writeXmpNewDatesAtHandle(*writer, TimeZone::system()));
        }
        Bytes expected = file.bytes;
        const auto expect = [&](const char* key, const char* stamp) {
            expected = withStamp(expected, records.value(QLatin1String(key)).toMap(), QLatin1String(stamp));
        };
        expect("PhotoshopDateCreated", "2021-06-01T11:20:30.45+02:00");
        expect("XmpCreateDate", "2021-06-01T09:20:31Z");
        expect("XmpModifyDate", "2021-06-01T11:20:32");
        expect("GPSTimeStamp", "2021-06-01T09:20:29Z");   // the old GPS date moved by the folder's shift
        if (writesCopies) {
            expect("ExifDateTimeOriginal", "2021-06-01T11:20:30+02:00");
        }
        EXPECT_EQ(readXmpFileBytes(file.path), expected);
        EXPECT_EQ(pic->dates().exifDateTimeOriginalOLD(), original);
        EXPECT_EQ(pic->dates().exifDateTimeDigitizedOLD(), digitized);
        EXPECT_EQ(pic->dates().tiffDateTimeOLD(), modified);
        EXPECT_EQ(pic->dates().spGpsUTCDate(), utcDate(2021, 6, 1, 9, 20, 29));
        // Every record, the GPS stamp's included, holds what the file now holds.
        const auto reader = PositionedReader::open(file.path);
        ASSERT_TRUE(reader);
        EXPECT_TRUE(pic->verification().areXmpInfosUnchangedAtHandle(*reader));
    }
}

// A date its stamp cannot hold is not written and stays pending: the save must not report it as saved.
TEST_F(MySinglePicXmpWritingTest, UnwritableDateKeepsItsOldValue) {
    const XmpItemFile file = jpegWithXmpDates(filePath(QStringLiteral("a.jpg")));
    MySingleFolder folder(m_hub, m_dir.path(), false);
    MySinglePic* pic = folder_testing::addItem(folder, QStringLiteral("a.jpg"), utcDate(2021, 6, 1, 8, 20, 30));
    pic->record().setPicAttribute(*Reader::savereadXMPDatesAtPath(file.path, FileFormat::kJpeg, 0), Key::kXmpDateInfos);
    pic->dates().setIsCreaXmp(true);
    pic->dates().setIsModiXmp(true);
    pic->dates().setExifDateTimeOriginalOLD(utcDate(2021, 6, 1, 8, 20, 30));
    pic->dates().setExifDateTimeOriginalNEW(utcDate(10000, 1, 1));
    pic->dates().setTiffDateTimeNEW(utcDate(2021, 6, 1, 9, 20, 32));
    {
        const auto writer = PositionedWriter::open(file.path);
        ASSERT_TRUE(writer);
        EXPECT_FALSE(pic->xmpWriting().writeXmpNewDatesAtHandle(*writer, TimeZone::system()));
    }
    EXPECT_EQ(pic->dates().exifDateTimeOriginalOLD(), utcDate(2021, 6, 1, 8, 20, 30));
    EXPECT_EQ(pic->dates().tiffDateTimeOLD(), utcDate(2021, 6, 1, 9, 20, 32));   // the other date was written
    const auto records = Reader::savereadXMPDatesAtPath(file.path, FileFormat::kJpeg, 0);
    EXPECT_EQ(records->value(QStringLiteral("PhotoshopDateCreated")).toMap().value(QStringLiteral("data")),
              QVariant(text("2021-06-01T10:20:30.45+02:00")));
}

// A PNG whose XMP date changed: the XMP chunk's checksum is valid afterwards and exiftool reads the new value.
TEST_F(MySinglePicXmpWritingTest, PngXmpChunkChecksumIsRenewed) {
    const Bytes xmp = packet("xmp:CreateDate=\"2021-06-01T08:20:31Z\"");
    const QString path =
        writeBytes(filePath(QStringLiteral("a.png")), PngBuilder().ihdr().xmp(xmp).idat().iend().build());
    MySingleFolder folder(m_hub, m_dir.path(), false);
    MySinglePic* pic = MediaFileImport::importFile(folder, QStringLiteral("a.png"));
    ASSERT_TRUE(pic);
    ASSERT_TRUE(pic->dates().isDigiXmp());
    pic->dates().setExifDateTimeDigitizedNEW(utcDate(2022, 7, 8, 9, 10, 11));
    {
        const auto writer = PositionedWriter::open(path);
        ASSERT_TRUE(writer);
        EXPECT_TRUE(pic->xmpWriting().writeXmpNewDatesAtHandle(*writer, TimeZone::system()));
    }
    const Bytes after = readXmpFileBytes(path);
    EXPECT_TRUE(pngChecksumsValid(after));
    EXPECT_TRUE(after.contains("xmp:CreateDate=\"2022-07-08T09:10:11Z\""));
    if (testing_support::exiftoolAvailable()) {
        const auto tags = testing_support::exiftoolJson(path);
        const auto validation = testing_support::exiftoolJson(path, {QStringLiteral("-validate")});
        ASSERT_TRUE(tags && validation);
        EXPECT_EQ(tags->value(QStringLiteral("XMP-xmp:CreateDate")).toString(), QStringLiteral("2022:07:08 09:10:11Z"));
        EXPECT_EQ(validation->value(QStringLiteral("ExifTool:Validate")).toString(), QStringLiteral("0 0 0"));
    }
}

// --- Real sidecars and embedded packets ---------------------------------------------------------------------------

// The exiftool tag (with -G1) of each XMP date record.
QString oracleTagOf(const QString& recordKey) {
    static const QMap<QString, QString> kTags = {
        {QStringLiteral("ExifDateTimeOriginal"), QStringLiteral("XMP-exif:DateTimeOriginal")},
        {QStringLiteral("ExifDateTimeDigitized"), QStringLiteral("XMP-exif:DateTimeDigitized")},
        {QStringLiteral("XmpCreateDate"), QStringLiteral("XMP-xmp:CreateDate")},
        {QStringLiteral("XmpModifyDate"), QStringLiteral("XMP-xmp:ModifyDate")},
        {QStringLiteral("XmpMetadataDate"), QStringLiteral("XMP-xmp:MetadataDate")},
        {QStringLiteral("TiffDateTime"), QStringLiteral("XMP-tiff:DateTime")},
        {QStringLiteral("PhotoshopDateCreated"), QStringLiteral("XMP-photoshop:DateCreated")},
        {QStringLiteral("GPSTimeStamp"), QStringLiteral("XMP-exif:GPSDateTime")},
    };
    return kTags.value(recordKey);
}

// exiftool shows an XMP stamp with the date's hyphens and the T as in EXIF.
QString oracleForm(QString stamp) {
    stamp[4] = u':';
    stamp[7] = u':';
    stamp[10] = u' ';
    return stamp;
}

// Tags that may differ after an in-place write besides the dates written: the file system's dates and the
// composite tags exiftool derives from the dates.
bool mayDiffer(const QString& tag) {
    return tag.startsWith(QLatin1String("Composite:")) || tag == QLatin1String("System:FileModifyDate") ||
           tag == QLatin1String("System:FileAccessDate") || tag == QLatin1String("System:FileInodeChangeDate");
}

const char* const kRealXmpFiles[] = {
    "xmp/XMP.xmp",
    "xmp/digikam-example.xmp",
    "xmp/exifr_IMG_5910.xmp",
    "xmp/exiv2_BlueSquare.xmp",
    "xmp/jPhotoTagger-example.xmp",
    "jpeg/bep_mushroom_PanasonicG91.jpg",
    "jpeg/exifr_IMG_5910.jpg",
    "jpeg/mei_Canon_EOS_7D.jpg",
    "png/exifr_png_with_exif_and_gps.png",
    "png/exiv2_ReaganSmallPng.png",
    "png/mei_Issue_62.png",
    "png/photoshop-8x12-rgb24-all-metadata.png",
    "webp/mei_Issue_473_iPhoneX.webp",
    "webp/mei_Nikon_Coolpix_P7000.webp",
    "heic/mei_IMG_2927_iPhone11Pro.HEIC",
    "heic/mei_exif-at-eof_iPhone11Pro.heic",
    "tiff/exiv2_Reagan_NikonD1X.tiff",
    "raw/DNG.dng",
};

// exiftool skips the XMP of this WebP (its chunk is named "XMP\\0"); its bytes are still checked.
bool isOracleBlind(const QString& path) { return path.endsWith(QLatin1String("mei_Issue_473_iPhoneX.webp")); }

// Every XMP date record of real sidecars and packets rewritten in place: exiftool reads the new values, every other
// tag is unchanged, and only the stamps' bytes (and a PNG chunk's checksum) differ.
TEST_F(MySinglePicXmpWritingTest, RealPacketsTakeNewDatesInPlace) {
    HV_REQUIRE_REAL_FIXTURES(root);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool not found";
    }
    constexpr int kZoneOffset = -12600;   // -03:30
    MySingleFolder folder(m_hub, m_dir.path(), false);
    QStringList paths;
    std::vector<QVariantMap> recordsOfFile;
    std::vector<Bytes> bytesBefore;
    std::vector<MySinglePic*> pics;
    for (const char* fixture : kRealXmpFiles) {
        SCOPED_TRACE(fixture);
        const QString path = testing_support::copyRealFixture(QLatin1String(fixture), m_dir.path());
        ASSERT_FALSE(path.isEmpty());
        std::optional<QVariantMap> records;
        MySinglePic* pic = nullptr;
        if (path.endsWith(QLatin1String(".xmp"))) {
            records = Reader::savereadXMPDatesAtPath(path, FileFormat::kUnsupported, 0);
        } else {
            // The packet as the synchronisation finds it in the media file.
            pic = MediaFileImport::importFile(folder, QFileInfo(path).fileName());
            ASSERT_TRUE(pic);
            records = pic->xmpWriting().xmpDataDictForSync();
            if (!records) {
                // Without EXIF there is no packet start to synchronise from; the item's own records stand in.
                records = pic->record().picAttributeForKey(Key::kXmpDateInfos).toMap();
            }
        }
        ASSERT_TRUE(records && !records->isEmpty());
        paths << path;
        recordsOfFile.push_back(*records);
        bytesBefore.push_back(readXmpFileBytes(path));
        pics.push_back(pic);
    }
    const auto before = testing_support::exiftoolJsonForFiles(paths, {});
    ASSERT_TRUE(before);

    std::vector<std::map<QString, QString>> expectedOfFile(static_cast<size_t>(paths.size()));
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const auto f = static_cast<size_t>(i);
        SCOPED_TRACE(paths[i].toStdString());
        const auto writer = PositionedWriter::open(paths[i]);
        ASSERT_TRUE(writer);
        int n = 0;
        for (auto it = recordsOfFile[f].cbegin(); it != recordsOfFile[f].cend(); ++it, ++n) {
            const QVariantMap record = it->toMap();
            const QString old = QString::fromLatin1(record.value(QStringLiteral("data")).toByteArray());
            if (!isOracleBlind(paths[i])) {
                ASSERT_EQ(before->at(paths[i]).value(oracleTagOf(it.key())).toString(), oracleForm(old))
                    << it.key().toStdString();
            }
            const Date date = utcDate(2023, 4, 5, 6, 7, 8).addingTimeInterval(3661.0 * n);
            EXPECT_EQ(ItemXmpWriting::modifyXmpDateAtHandle(*writer, record, date, offsetZone(kZoneOffset)), 1);
            expectedOfFile[f][it.key()] = expectedStamp(record, date, kZoneOffset);
        }
        if (pics[f]) {
            EXPECT_TRUE(pics[f]->xmpWriting().fixPngOfType(PngChunk::Xmp, *writer));
        }
    }

    const auto after = testing_support::exiftoolJsonForFiles(paths, {});
    ASSERT_TRUE(after);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const auto f = static_cast<size_t>(i);
        SCOPED_TRACE(paths[i].toStdString());
        const QVariantMap& oldTags = before->at(paths[i]);
        const QVariantMap& newTags = after->at(paths[i]);
        std::set<QString> written;
        for (const auto& [key, stamp] : expectedOfFile[f]) {
            written.insert(oracleTagOf(key));
            if (!isOracleBlind(paths[i])) {
                EXPECT_EQ(newTags.value(oracleTagOf(key)).toString(), oracleForm(stamp)) << key.toStdString();
            }
        }
        for (auto it = oldTags.cbegin(); it != oldTags.cend(); ++it) {
            if (!written.count(it.key()) && !mayDiffer(it.key())) {
                EXPECT_EQ(newTags.value(it.key()), it.value()) << it.key().toStdString();
            }
        }
        EXPECT_EQ(newTags.size(), oldTags.size());

        // Byte by byte: the size is kept and only stamp bytes (and PNG checksums) differ.
        const Bytes now = readXmpFileBytes(paths[i]);
        ASSERT_EQ(now.size(), bytesBefore[f].size());
        Bytes expected = bytesBefore[f];
        for (auto it = recordsOfFile[f].cbegin(); it != recordsOfFile[f].cend(); ++it) {
            expected = withStamp(expected, it->toMap(), expectedOfFile[f][it.key()]);
        }
        if (paths[i].endsWith(QLatin1String(".png"))) {
            EXPECT_TRUE(pngChecksumsValid(now));
            const uint32_t xmpAt = Reader::xmpStartOffsetFromPNG(paths[i]);
            ASSERT_NE(xmpAt, 0u);
            // The XMP chunk's checksum follows its data; it is the only other place allowed to differ.
            const auto reader = PositionedReader::open(paths[i]);
            for (uint64_t chunk = 8; chunk + 12 <= uint64_t(now.size());) {
                const auto length = *reader->u32At(chunk, ByteOrder::Big);
                if (chunk < xmpAt && xmpAt < chunk + 12 + length) {
                    expected.replace(qsizetype(chunk + 8 + length), 4, now.mid(qsizetype(chunk + 8 + length), 4));
                }
                chunk += 12 + length;
            }
        }
        EXPECT_TRUE(now == expected);
    }
}

// --- Synchronisation ----------------------------------------------------------------------------------------------

struct SyncCase {
    const char* name;
    const char* media;
    const char* sidecar;   // copied next to the media file under its base name; null: none
};

// Saved EXIF dates go into the XMP copies of the sidecar, else of the packet in the media file; a media file keeps
// its bytes outside the stamps, its size and its modification date, and its item still verifies unchanged.
TEST_F(MySinglePicXmpWritingTest, SyncCopiesSavedDatesIntoXmp) {
    HV_REQUIRE_REAL_FIXTURES(root);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool not found";
    }
    const SyncCase cases[] = {
        {"EmbeddedInJpeg", "jpeg/mei_Canon_EOS_7D.jpg", nullptr},
        {"EmbeddedInWebP", "webp/mei_Nikon_Coolpix_P7000.webp", nullptr},
        {"EmbeddedInPngWithGpsStamp", "png/exifr_png_with_exif_and_gps.png", nullptr},
        {"JpegSidecar", "jpeg/exifr_IMG_5910.jpg", "xmp/exifr_IMG_5910.xmp"},
        // Renewing the checksum of a PNG whose packet was not written would give it a new modification date.
        {"PngSidecar", "png/exifr_png_with_exif_and_gps.png", "xmp/XMP.xmp"},
    };
    const int sourceOffset = 7200;   // Europe/Berlin in the summer dates below
    for (const SyncCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString media = testing_support::copyRealFixture(QLatin1String(c.media), dir.path());
        ASSERT_FALSE(media.isEmpty());
        QString sidecar;
        if (c.sidecar) {
            sidecar = QFileInfo(media).path() + u'/' + QFileInfo(media).completeBaseName() + QStringLiteral(".xmp");
            ASSERT_TRUE(QFile::copy(QDir(root).filePath(QLatin1String(c.sidecar)), sidecar));
            QFile::setPermissions(sidecar, QFile::ReadOwner | QFile::WriteOwner);
        }
        MySingleFolder folder(m_hub, dir.path(), false);
        MySinglePic* pic = MediaFileImport::importFile(folder, QFileInfo(media).fileName());
        ASSERT_TRUE(pic);
        if (c.sidecar) {
            pic->addSidecarExtension(QStringLiteral("xmp"));
        }
        // The dates a save has just written.
        pic->dates().setExifDateTimeOriginalOLD(utcDate(2022, 8, 1, 10, 11, 12));
        pic->dates().setExifDateTimeDigitizedOLD(utcDate(2022, 8, 1, 10, 11, 13));
        pic->dates().setTiffDateTimeOLD(utcDate(2022, 8, 1, 10, 11, 14));
        pic->dates().setSpGpsUTCDate(utcDate(2022, 8, 1, 8, 11, 15));
        const QString target = c.sidecar ? sidecar : media;
        const std::optional<QVariantMap> found = pic->xmpWriting().xmpDataDictForSync();
        ASSERT_TRUE(found);
        const QVariantMap records = *found;
        const Bytes mediaBefore = readXmpFileBytes(media);
        const auto timesBefore = platform::FileTimes::atPath(media);
        ASSERT_TRUE(timesBefore);

        pic->xmpWriting().syncXMPDates();

        const std::map<QString, Date> written = {
            {QStringLiteral("ExifDateTimeOriginal"), *pic->dates().exifDateTimeOriginalOLD()},
            {QStringLiteral("PhotoshopDateCreated"), *pic->dates().exifDateTimeOriginalOLD()},
            {QStringLiteral("ExifDateTimeDigitized"), *pic->dates().exifDateTimeDigitizedOLD()},
            {QStringLiteral("XmpCreateDate"), *pic->dates().exifDateTimeDigitizedOLD()},
            {QStringLiteral("TiffDateTime"), *pic->dates().tiffDateTimeOLD()},
            {QStringLiteral("XmpModifyDate"), *pic->dates().tiffDateTimeOLD()},
            {QStringLiteral("GPSTimeStamp"), *pic->dates().spGpsUTCDate()},
        };
        const auto tags = testing_support::exiftoolJson(target);
        ASSERT_TRUE(tags);
        int changed = 0;
        for (auto it = records.cbegin(); it != records.cend(); ++it) {
            const auto date = written.find(it.key());
            if (date == written.end()) {
                continue;
            }
            ++changed;
            EXPECT_EQ(tags->value(oracleTagOf(it.key())).toString(),
                      oracleForm(expectedStamp(it->toMap(), date->second, sourceOffset)))
                << it.key().toStdString();
        }
        EXPECT_GT(changed, 0);
        const auto timesAfter = platform::FileTimes::atPath(media);
        ASSERT_TRUE(timesAfter);
        EXPECT_EQ(timesAfter->modification, timesBefore->modification);
        EXPECT_EQ(timesAfter->size, timesBefore->size);
        if (c.sidecar) {
            EXPECT_TRUE(readXmpFileBytes(media) == mediaBefore);
        } else if (pic->fileFormatType() == FileFormat::kPng) {
            EXPECT_TRUE(pngChecksumsValid(readXmpFileBytes(media)));
        }
        pic->verification().setLastCheckedAt(std::nullopt);
        EXPECT_EQ(pic->verification().updatedUnchangedFileState(), MySinglePic::FileState::Unchanged);
        EXPECT_TRUE(m_hub.errorIds.empty());
    }
}

// A PNG item whose dates come from its own packet records those records; after the synchronisation wrote the packet
// (here: the item is treated as EXIF-dated) its recorded records still match the file.
TEST_F(MySinglePicXmpWritingTest, SyncKeepsRecordedRecordsOfTheWrittenPacket) {
    const Bytes xmp = packet("xmp:CreateDate=\"2021-06-01T08:20:31Z\" xmp:ModifyDate=\"2021-06-01T10:20:32\"");
    writeBytes(filePath(QStringLiteral("a.png")), PngBuilder().ihdr().xmp(xmp).idat().iend().build());
    MySingleFolder folder(m_hub, m_dir.path(), false);
    MySinglePic* pic = MediaFileImport::importFile(folder, QStringLiteral("a.png"));
    ASSERT_TRUE(pic);
    ASSERT_TRUE(pic->record().picAttributeForKey(Key::kXmpDateInfos).isValid());
    pic->setTiffHeaderStartOffset(0);   // any start: a PNG's packet is found through its chunk
    pic->dates().setTiffDateTimeOLD(utcDate(2022, 1, 2, 3, 4, 5));
    pic->xmpWriting().syncXMPDates();
    EXPECT_TRUE(readXmpFileBytes(filePath(QStringLiteral("a.png"))).contains("xmp:ModifyDate=\"2022-01-02T04:04:05\""));
    pic->verification().setLastCheckedAt(std::nullopt);
    EXPECT_EQ(pic->verification().updatedUnchangedFileState(), MySinglePic::FileState::Unchanged);
}

TEST_F(MySinglePicXmpWritingTest, SyncReportsFilesItCannotRead) {
    struct ErrorCase {
        const char* name;
        bool sidecarListed;
        bool sidecarIsFolder;
        bool mediaIsFolder;
        int64_t errorId;
    };
    const ErrorCase cases[] = {
        {"SidecarMissing", true, false, false, 15},
        {"SidecarUnreadable", true, true, false, 7},
        {"MediaFileUnreadable", false, false, true, 6},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString media = dir.filePath(QStringLiteral("a.jpg"));
        if (c.mediaIsFolder) {
            ASSERT_TRUE(QDir().mkpath(media));
        } else {
            jpegWithXmpDates(media);
        }
        if (c.sidecarIsFolder) {
            ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("a.xmp"))));
        }
        MySingleFolder folder(m_hub, dir.path(), false);
        MySinglePic* pic = folder_testing::addItem(folder, QStringLiteral("a.jpg"), utcDate(2021, 6, 1));
        pic->setFileFormatType(FileFormat::kJpeg);
        pic->setTiffHeaderStartOffset(0);
        pic->dates().setExifDateTimeOriginalOLD(utcDate(2021, 6, 1));
        if (c.sidecarListed) {
            pic->addSidecarExtension(QStringLiteral("xmp"));
        }
        m_hub.errorIds.clear();
        pic->xmpWriting().syncXMPDates();
        EXPECT_EQ(m_hub.errorIds, std::vector<int64_t>{c.errorId});
    }
}

}   // namespace
