// The QuickTime and ISO base media walks against real files, with the real exiftool as the oracle: every date
// and location that exiftool reports from the structures the walks read must be found, at exiftool's offset,
// holding exiftool's bytes; every value exiftool reports elsewhere is listed with the reason the walk leaves it.

#include "media/readers/MySingleFolderDataReader.h"

#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

#include <map>

namespace {

using platform::ByteOrder;
using platform::PositionedReader;
using testing_support::OracleTag;
using Reader = MySingleFolderDataReader;

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool isDateOrLocation(const OracleTag& tag) {
    static const QRegularExpression names(QStringLiteral("Date|GPS|Location|Coordinates|Accuracy|TimeStamp"));
    return names.match(tag.name).hasMatch();
}

// A movie value of exiftool that the walk reads: our data key, our offset key, and our offset minus exiftool's
// dump address.
struct Covered {
    QString dataKey;
    QString offsetKey;
    qint64 offsetFromAddress = 0;
};

// Either where our result holds the value, or why the walk does not read it.
struct Classified {
    std::optional<Covered> covered;
    QString notReadBecause;
};

Classified classify(const OracleTag& tag) {
    const QStringList& dirs = tag.directories;
    const QStringList movieHeader = {"Movie", "BinaryData"};
    const QStringList metadata = {"Movie", "Meta", "ItemList"};
    const QStringList userData = {"Movie", "UserData"};
    const QStringList userMetadata = {"Movie", "UserData", "Meta", "ItemList"};
    if (dirs == movieHeader && tag.name == "CreateDate") {
        return {Covered{"creaDateData", "creaDateDataOffset", 0}, {}};
    }
    if (dirs == movieHeader && tag.name == "ModifyDate") {
        return {Covered{"modDateData", "modDateDataOffset", 0}, {}};
    }
    if (dirs == metadata && tag.name == "CreationDate") {
        return {Covered{"QtCreationdateData", "QtCreationdateOffset", 0}, {}};
    }
    if (dirs == metadata && tag.name == "GPSCoordinates") {
        return {Covered{"locationISO6709Data", "locationISO6709Offset", 0}, {}};
    }
    if (dirs == metadata && tag.name == "LocationAccuracyHorizontal") {
        return {Covered{"locationHAccuracyData", "locationHAccuracyOffset", 0}, {}};
    }
    // exiftool's dump of the user-data location atom starts at the 2-byte text length and 2-byte language.
    if (dirs == userData && tag.tagId == "'\\xa9xyz'") {
        return {Covered{"locationISO6709Data_2", "locationISO6709Offset_2", 4}, {}};
    }
    if (dirs == userMetadata && tag.tagId == "'\\xa9xyz'") {
        return {Covered{"locationISO6709Data_3", "locationISO6709Offset_3", 0}, {}};
    }
    if (tag.name.startsWith("Track") || tag.name.startsWith("Media")) {
        return {std::nullopt, "track and media headers (tkhd, mdhd): the walk reads the movie header only"};
    }
    if (dirs.contains("XMP") || tag.tagId.startsWith("'x:xmpmeta")) {
        return {std::nullopt, "XMP packet: read by the XMP reader, not by the box walk"};
    }
    if (dirs == userData && tag.name == "DateTimeOriginal") {
        return {std::nullopt, "udta date text: the walk takes only locations from the user data"};
    }
    if (dirs == userData && tag.name == "LocationInformation") {
        return {std::nullopt, "3GPP loci location: a binary form the walk does not read"};
    }
    if (dirs == userMetadata && tag.name == "ContentCreateDate") {
        return {std::nullopt, "year text of the user-data item list: the walk takes only the location item there"};
    }
    return {};
}

// What each movie's result must hold: the date source type and the values (all confirmed by exiftool).
struct MovieExpectation {
    qint64 movieType = 0;
    QStringList dataKeys;
};
const QStringList kHeaderDates = {"creaDateData", "modDateData"};
const std::map<QString, MovieExpectation> kMovies = {
    {"mov/QuickTime.mov", {16, kHeaderDates}},
    {"mov/mei_with-gps_iPhone6.mov", {16, kHeaderDates + QStringList{"QtCreationdateData", "locationISO6709Data"}}},
    {"mov/xmp480qt.mov", {16, kHeaderDates}},
    {"mp4/exiv2_small_video.mp4", {19, kHeaderDates}},   // both header times are zero, no metadata date
    {"mp4/mei_Issue_515.mp4", {16, kHeaderDates}},
    {"mp4/mei_with-gps_Android.mp4", {16, kHeaderDates + QStringList{"locationISO6709Data_2"}}},
    {"mp4/sample_mpeg4.mp4", {16, kHeaderDates}},
    {"mp4/uuid540.mp4", {16, kHeaderDates}},
};

QStringList sorted(QStringList list) {
    list.removeDuplicates();
    list.sort();
    return list;
}

TEST(MovieReaderRealFiles, FindsEveryHeaderDateAndLocationThatExiftoolReports) {
    HV_REQUIRE_REAL_FIXTURES(root);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool not found";
    }
    const QStringList files = testing_support::realFixtureFiles("mov") + testing_support::realFixtureFiles("mp4");
    ASSERT_FALSE(files.isEmpty());
    for (const QString& relative : files) {
        SCOPED_TRACE(relative.toStdString());
        const QString path = QDir(root).filePath(relative);
        const QByteArray bytes = fileBytes(path);
        const bool startsWithFtyp = bytes.mid(4, 4) == "ftyp";
        if (!startsWithFtyp) {
            EXPECT_FALSE(Reader::quicktimeHeaderDataForMovieFileAtPath(path, false));
        }
        const auto result = Reader::quicktimeHeaderDataForMovieFileAtPath(path, !startsWithFtyp);
        ASSERT_TRUE(result);
        ASSERT_TRUE(kMovies.contains(relative)) << "add the file to the table of expected results";
        const MovieExpectation& expected = kMovies.at(relative);
        EXPECT_EQ(result->value("movieType").toLongLong(), expected.movieType);

        const auto tags = testing_support::exiftoolVerboseTags(path);
        ASSERT_TRUE(tags);
        QStringList confirmed;
        for (const OracleTag& tag : *tags) {
            if (!isDateOrLocation(tag)) {
                continue;
            }
            const Classified classified = classify(tag);
            if (!classified.covered) {
                EXPECT_FALSE(classified.notReadBecause.isEmpty())
                    << "exiftool reports " << tag.name.toStdString() << " in "
                    << tag.directories.join('/').toStdString() << " (" << tag.tagId.toStdString()
                    << "), which the test does not classify";
                continue;
            }
            const Covered& covered = *classified.covered;
            SCOPED_TRACE(covered.dataKey.toStdString());
            ASSERT_TRUE(tag.address) << "exiftool gave no address for " << tag.name.toStdString();
            ASSERT_TRUE(result->contains(covered.dataKey));
            const QByteArray data = result->value(covered.dataKey).toByteArray();
            const qint64 offset = result->value(covered.offsetKey).toLongLong();
            EXPECT_EQ(offset, *tag.address + covered.offsetFromAddress);
            EXPECT_EQ(bytes.mid(offset, data.size()), data);
            EXPECT_EQ(data, tag.dumped.mid(covered.offsetFromAddress));
            confirmed.append(covered.dataKey);
        }
        // Exactly the values of the table, each confirmed by exiftool above.
        QStringList dataKeys;
        for (const QString& key : result->keys()) {
            if (key.contains("Data") && !key.contains("Offset")) {
                dataKeys.append(key);
            }
        }
        EXPECT_EQ(sorted(dataKeys), sorted(expected.dataKeys));
        EXPECT_EQ(sorted(confirmed), sorted(expected.dataKeys));
    }
}

// ---- Stills: where the TIFF headers and XMP packets of HEIC, AVIF and CR3 files lie ----------------------------

// The hex-dump address exiftool prints on the line after the first match of `heading` in its verbose text.
std::optional<qint64> dumpAddressAfter(const QString& verboseText, const QString& heading) {
    const QRegularExpression pattern(heading + QStringLiteral(R"([^\n]*\n[ |]*([0-9a-f]+):)"));
    const auto match = pattern.match(verboseText);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return match.captured(match.lastCapturedIndex()).toLongLong(nullptr, 16);
}

// Checks that the first IFD of the TIFF header at `header` is the IFD exiftool printed first under `directory`:
// every tag of it that exiftool lists lies where our header says (in the entry when 4 bytes or fewer, else at
// header + value offset).
void expectIfdMatchesExiftool(const PositionedReader& file, uint64_t header, const std::vector<OracleTag>& tags,
                              const QString& directory) {
    const auto orderMark = file.bytesAt(header, 2);
    ASSERT_TRUE(orderMark);
    const ByteOrder order = *orderMark == "MM" ? ByteOrder::Big : ByteOrder::Little;
    const auto ifd = file.u32At(header + 4, order);
    const auto count = ifd ? file.u16At(header + *ifd, order) : std::nullopt;
    ASSERT_TRUE(count);
    std::map<uint16_t, uint64_t> valueAt;   // tag → absolute value position
    for (uint16_t i = 0; i < *count; ++i) {
        const uint64_t entry = header + *ifd + 2 + 12u * i;
        const auto tag = file.u16At(entry, order);
        const auto type = file.u16At(entry + 2, order);
        const auto items = file.u32At(entry + 4, order);
        const auto value = file.u32At(entry + 8, order);
        ASSERT_TRUE(tag && type && items && value);
        static const std::map<uint16_t, uint64_t> kTypeSizes = {{1, 1}, {2, 1}, {3, 2}, {4, 4},  {5, 8},  {6, 1},
                                                                {7, 1}, {8, 2}, {9, 4}, {10, 8}, {11, 4}, {12, 8}};
        const uint64_t size = kTypeSizes.contains(*type) ? kTypeSizes.at(*type) * *items : 0;
        valueAt[*tag] = size <= 4 ? entry + 8 : header + *value;
    }
    std::optional<QStringList> group;   // the directories of exiftool's first IFD of that name
    int checked = 0;
    for (const OracleTag& tag : tags) {
        if (tag.directory() != directory || !tag.address) {
            continue;
        }
        if (!group) {
            group = tag.directories;
        }
        if (tag.directories != *group) {
            continue;
        }
        const auto id = static_cast<uint16_t>(tag.tagId.toUInt(nullptr, 16));
        ASSERT_TRUE(valueAt.contains(id)) << "our " << directory.toStdString() << " lacks " << tag.tagId.toStdString();
        EXPECT_EQ(static_cast<qint64>(valueAt.at(id)), *tag.address) << tag.name.toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 0) << "exiftool listed no " << directory.toStdString() << " tag with an address";
}

TEST(MovieReaderRealFiles, HeifItemsAreWhereExiftoolFindsExifAndXmp) {
    HV_REQUIRE_REAL_FIXTURES(root);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool not found";
    }
    const QStringList files = testing_support::realFixtureFiles("heic") + testing_support::realFixtureFiles("avif");
    ASSERT_FALSE(files.isEmpty());
    for (const QString& relative : files) {
        SCOPED_TRACE(relative.toStdString());
        const QString path = QDir(root).filePath(relative);
        const auto file = PositionedReader::open(path);
        ASSERT_TRUE(file);
        const auto result = Reader::preparedBMFFOffsets(*file);
        const auto tags = testing_support::exiftoolVerboseTags(path);
        const auto text = testing_support::exiftoolVerboseText(path);
        ASSERT_TRUE(result && tags && text);

        // exiftool prints the Exif item as "Item N) 'Exif'" with its dump; IFD0 lies behind it.
        EXPECT_EQ(result->contains("exif"), text->contains(QRegularExpression(R"(Item \d+\) 'Exif')")));
        if (result->contains("exif")) {
            EXPECT_EQ(result->value("exif").metaType(), QMetaType::fromType<quint32>());
            expectIfdMatchesExiftool(*file, result->value("exif").toULongLong(), *tags, "IFD0");
        }
        // The XMP item's dump starts where its packet does.
        const auto xmpAddress = dumpAddressAfter(*text, QStringLiteral(R"(Item \d+\) 'application/rdf\+xml')"));
        EXPECT_EQ(result->contains("xmp"), xmpAddress.has_value());
        if (xmpAddress) {
            EXPECT_EQ(result->value("xmp").toLongLong(), *xmpAddress);
        }
    }
}

TEST(MovieReaderRealFiles, Cr3BoxesAreWhereExiftoolFindsTiffHeadersAndXmp) {
    HV_REQUIRE_REAL_FIXTURES(root);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool not found";
    }
    const QStringList files = testing_support::realFixtureFiles("cr3");
    ASSERT_FALSE(files.isEmpty());
    for (const QString& relative : files) {
        SCOPED_TRACE(relative.toStdString());
        const QString path = QDir(root).filePath(relative);
        const auto file = PositionedReader::open(path);
        ASSERT_TRUE(file);
        const auto result = Reader::preparedCF3Offsets(*file);
        const auto tags = testing_support::exiftoolVerboseTags(path);
        const auto text = testing_support::exiftoolVerboseText(path);
        ASSERT_TRUE(result && tags && text);

        // exiftool dumps each CMT box from its content: the TIFF header.
        const std::pair<const char*, const char*> headers[] = {{"CMT1", "IFD0"}, {"CMT2", "ExifIFD"}};
        for (const auto& [box, directory] : headers) {
            const auto address = dumpAddressAfter(*text, QStringLiteral("- Tag '%1'").arg(box));
            const QString offsetKey = QStringLiteral("%1Offset").arg(box);
            ASSERT_EQ(result->contains(offsetKey), address.has_value()) << box;
            if (address) {
                EXPECT_EQ(result->value(offsetKey).toLongLong(), *address) << box;
                expectIfdMatchesExiftool(*file, result->value(offsetKey).toULongLong(), *tags, directory);
            }
        }
        const QRegularExpression firstOrder(QStringLiteral(R"(ExifByteOrder = (II|MM))"));
        EXPECT_EQ(result->value("isHeaderIntel").toBool(), firstOrder.match(*text).captured(1) == "II");
        // exiftool's dump of the XMP box starts at its 16-byte identifier; the packet follows it.
        const auto xmpBox =
            dumpAddressAfter(*text, QStringLiteral(R"(XMP \(SubDirectory\) -->\s*\n[ |]*- Tag 'uuid')"));
        ASSERT_EQ(result->contains("xmpOffset"), xmpBox.has_value());
        if (xmpBox) {
            EXPECT_EQ(result->value("xmpOffset").toLongLong(), *xmpBox + 16);
            EXPECT_TRUE(file->matchesAt(result->value("xmpOffset").toULongLong(), "<?xpacket begin="));
        }
    }
}

}   // namespace
