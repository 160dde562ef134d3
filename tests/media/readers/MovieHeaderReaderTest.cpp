#include "media/readers/MySingleFolderDataReader.h"

#include "media/readers/TimestampCodecs.h"
#include "tests/media/BoxBuilder.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using box_testing::Box;
using box_testing::fileOf;
using platform::PositionedReader;
using Reader = MySingleFolderDataReader;

const char* const kXyz = "\xA9xyz";
const QByteArray kCreationKey = "com.apple.quicktime.creationdate";
const QByteArray kLocationKey = "com.apple.quicktime.location.ISO6709";
const QByteArray kAccuracyKey = "com.apple.quicktime.location.accuracy.horizontal";
const QByteArray kStamp = "2019-07-24T11:25:40+0300";
const QByteArray kLocation = "+32.0929+034.8620+028.516/";
constexpr uint32_t kCreation = 3646801557;   // 2019-07-24 08:25:57 UTC
constexpr uint32_t kModification = 3646801558;

std::optional<QVariantMap> readMovie(const QByteArray& file, bool unverifiedType = false) {
    return Reader::quicktimeHeaderDataForMovieFile(PositionedReader::fromMemory(file), unverifiedType);
}

QStringList sortedKeys(const QVariantMap& map) {
    QStringList keys = map.keys();
    keys.sort();
    return keys;
}

Box ftyp() { return Box("ftyp").text("qt  ").u32(0).text("qt  "); }
Box mvhd(uint32_t creation, uint32_t modification) {
    return Box("mvhd").fullBox(0).u32(creation).u32(modification).u32(600).u32(2401).zeros(80);
}
Box dataAtom(const QByteArray& value) { return Box("data").u32(1).u32(0).text(value); }

// A QuickTime metadata box: the keys in order and one ilst item (1-based key index, value) per value.
Box metadata(const std::vector<QByteArray>& keys, const std::vector<std::pair<uint32_t, QByteArray>>& values) {
    Box keysBox("keys");
    keysBox.fullBox(0).u32(static_cast<uint32_t>(keys.size()));
    for (const QByteArray& name : keys) {
        keysBox.u32(static_cast<uint32_t>(8 + name.size())).text("mdta").text(name);
    }
    Box ilst("ilst");
    for (const auto& [index, value] : values) {
        ilst.add(Box(index).add(dataAtom(value)));
    }
    return Box("meta").add(Box("hdlr").fullBox(0).u32(0).text("mdta").zeros(12).u8(0)).add(keysBox).add(ilst);
}

// Every pair of "...Data" and "...Offset" keys: the file holds the data at the offset, recorded as quint64.
void expectDataAtOffsets(const QByteArray& file, const QVariantMap& result) {
    const std::pair<const char*, const char*> pairs[] = {
        {"creaDateData", "creaDateDataOffset"},
        {"modDateData", "modDateDataOffset"},
        {"QtCreationdateData", "QtCreationdateOffset"},
        {"locationISO6709Data", "locationISO6709Offset"},
        {"locationHAccuracyData", "locationHAccuracyOffset"},
        {"locationISO6709Data_2", "locationISO6709Offset_2"},
        {"locationISO6709Data_3", "locationISO6709Offset_3"},
    };
    for (const auto& [dataKey, offsetKey] : pairs) {
        ASSERT_EQ(result.contains(dataKey), result.contains(offsetKey)) << dataKey;
        if (!result.contains(dataKey)) {
            continue;
        }
        const QVariant offset = result.value(offsetKey);
        EXPECT_EQ(offset.metaType(), QMetaType::fromType<quint64>()) << offsetKey;
        const QByteArray data = result.value(dataKey).toByteArray();
        EXPECT_EQ(file.mid(static_cast<qsizetype>(offset.toULongLong()), data.size()), data) << dataKey;
    }
}

const QStringList kHeaderKeys = {"creaDateData", "creaDateDataOffset", "modDateData", "modDateDataOffset"};
const QStringList kCreationKeys = {"creaDateData", "creaDateDataOffset"};
const QStringList kModificationKeys = {"modDateData", "modDateDataOffset"};
const QStringList kMetadataDateKeys = {"QtCreationdateData", "QtCreationdateOffset"};
const QStringList kLocationKeys = {"locationISO6709Data", "locationISO6709Offset"};

// ---- How the header and the metadata combine -------------------------------------------------------------

struct CombinationCase {
    const char* name;
    std::optional<std::pair<uint32_t, uint32_t>> times;   // mvhd creation and modification; none: no mvhd
    bool metadataDate;
    bool metadataLocation;
    std::optional<qint64> movieType;   // none: no result
    QStringList keys;   // without "movieType"
};

TEST(MovieHeaderReader, CombinesHeaderTimesAndMetadataByTheTable) {
    const std::vector<CombinationCase> cases = {
        {"BothTimes", std::pair{kCreation, kModification}, false, false, 16, kHeaderKeys},
        {"CreationOnly", std::pair{kCreation, 0u}, false, false, 16, kCreationKeys},
        {"ModificationOnly", std::pair{0u, kModification}, false, false, 17, kModificationKeys},
        {"ModificationOnlyAndMetadataDate", std::pair{0u, kModification}, true, false, 17,
         kModificationKeys + kMetadataDateKeys},
        // Zero header times give way to the metadata date: none of the header keys remain.
        {"ZeroTimesAndMetadataDate", std::pair{0u, 0u}, true, false, 16, kMetadataDateKeys},
        {"ZeroTimes", std::pair{0u, 0u}, false, false, 19, kHeaderKeys},
        {"ZeroTimesAndLocation", std::pair{0u, 0u}, false, true, 19, kHeaderKeys + kLocationKeys},
        {"BothTimesAndMetadata", std::pair{kCreation, kModification}, true, true, 16,
         kHeaderKeys + kMetadataDateKeys + kLocationKeys},
        {"MetadataDateOnly", std::nullopt, true, false, 16, kMetadataDateKeys},
        {"LocationOnly", std::nullopt, false, true, std::nullopt, {}},
        {"Nothing", std::nullopt, false, false, std::nullopt, {}},
    };
    for (const CombinationCase& c : cases) {
        SCOPED_TRACE(c.name);
        Box moov("moov");
        if (c.times) {
            moov.add(mvhd(c.times->first, c.times->second));
        }
        std::vector<QByteArray> keys;
        std::vector<std::pair<uint32_t, QByteArray>> values;
        if (c.metadataLocation) {
            keys.push_back(kLocationKey);
            values.emplace_back(static_cast<uint32_t>(keys.size()), kLocation);
        }
        if (c.metadataDate) {
            keys.push_back(kCreationKey);
            values.emplace_back(static_cast<uint32_t>(keys.size()), kStamp);
        }
        if (!keys.empty()) {
            moov.add(metadata(keys, values));
        }
        const QByteArray file = fileOf({ftyp(), Box("mdat").zeros(16), moov});
        const auto result = readMovie(file);
        ASSERT_EQ(result.has_value(), c.movieType.has_value());
        if (!result) {
            continue;
        }
        EXPECT_EQ(result->value("movieType"), QVariant::fromValue<qint64>(*c.movieType));
        QStringList expected = c.keys;
        expected.append("movieType");
        expected.sort();
        EXPECT_EQ(sortedKeys(*result), expected);
        expectDataAtOffsets(file, *result);
    }
}

TEST(MovieHeaderReader, ReportsValuesAtTheirAbsoluteOffsets) {
    const QByteArray file =
        fileOf({ftyp(), Box("wide"), Box("mdat").zeros(32),
                Box("moov")
                    .add(mvhd(kCreation, kModification))
                    .add(metadata({kLocationKey, "com.apple.quicktime.make", kCreationKey, kAccuracyKey},
                                  {{1, kLocation}, {2, "Apple"}, {3, kStamp}, {4, "4.7"}}))});
    const auto result = readMovie(file);
    ASSERT_TRUE(result);
    const qsizetype mvhdAt = file.indexOf("mvhd") - 4;
    EXPECT_EQ(result->value("creaDateDataOffset").toULongLong(), static_cast<quint64>(mvhdAt + 12));
    EXPECT_EQ(result->value("modDateDataOffset").toULongLong(), static_cast<quint64>(mvhdAt + 16));
    EXPECT_EQ(result->value("QtCreationdateData").toByteArray(), kStamp);
    EXPECT_EQ(result->value("locationHAccuracyData").toByteArray(), QByteArray("4.7"));
    // A value lies 16 bytes after its data atom: size, type, type indicator and locale come first.
    const auto stampAt = static_cast<qsizetype>(result->value("QtCreationdateOffset").toULongLong());
    EXPECT_EQ(file.mid(stampAt - 12, 4), QByteArray("data"));
    expectDataAtOffsets(file, *result);
}

TEST(MovieHeaderReader, TakesNoMetadataUnlessEveryKeyHasAValue) {
    const QByteArray file =
        fileOf({ftyp(), Box("moov")
                            .add(mvhd(kCreation, kModification))
                            .add(metadata({kLocationKey, kCreationKey, kAccuracyKey}, {{1, kLocation}, {2, kStamp}}))});
    const auto result = readMovie(file);
    ASSERT_TRUE(result);
    QStringList expected = kHeaderKeys + QStringList{"movieType"};
    expected.sort();
    EXPECT_EQ(sortedKeys(*result), expected);
}

TEST(MovieHeaderReader, ChecksLocationAndDateTexts) {
    struct TextCase {
        const char* name;
        QByteArray location;
        bool valid;
    };
    const std::vector<TextCase> locations = {
        {"LatitudeAndLongitude", "+52.5163+013.3777/", true},
        {"WithAltitude", "+32.0929+034.8620+028.516/", true},
        {"NoSlash", "-33.8688+151.2093", true},
        {"LatitudeOnly", "+52.5163/", false},
        {"Letter", "+52.5163+013.37E7/", false},
        {"MoreStopsThanSigns", "+52.51.63+013.3777/", false},
        {"NoLeadingSign", "52.5163+013.3777/", false},
    };
    for (const TextCase& c : locations) {
        SCOPED_TRACE(c.name);
        // The same text in the three places a movie keeps a location: keys, udta/xyz and udta/meta/ilst/xyz.
        const Box userData =
            Box("udta")
                .add(Box(kXyz).u16(static_cast<uint16_t>(c.location.size())).u16(0x15c7).text(c.location))
                .add(Box("meta")
                         .fullBox(0)
                         .add(Box("hdlr").fullBox(0).u32(0).text("mdir").zeros(13))
                         .add(Box("ilst").add(Box(kXyz).add(dataAtom(c.location)))));
        const QByteArray file = fileOf({ftyp(), Box("moov")
                                                    .add(mvhd(kCreation, kModification))
                                                    .add(metadata({kLocationKey}, {{1, c.location}}))
                                                    .add(userData)});
        const auto result = readMovie(file);
        ASSERT_TRUE(result);
        for (const char* dataKey : {"locationISO6709Data", "locationISO6709Data_2", "locationISO6709Data_3"}) {
            EXPECT_EQ(result->contains(dataKey), c.valid) << dataKey;
        }
        expectDataAtOffsets(file, *result);
    }

    const std::vector<std::pair<QByteArray, bool>> stamps = {
        {"2019-07-24T11:25:40Z", true}, {"2019-07-24T11:25:40+0300", true},  {"2019-07-24T11:25:40+03:00", true},
        {"2019-07-24T11:25:40", false}, {"2019-07-24 11:25:40+0300", false}, {"2019-07-24T11:25:40+03.00", false},
    };
    for (const auto& [stamp, valid] : stamps) {
        SCOPED_TRACE(stamp.toStdString());
        const auto result = readMovie(fileOf({ftyp(), Box("moov").add(metadata({kCreationKey}, {{1, stamp}}))}));
        EXPECT_EQ(result.has_value(), valid);
    }
}

TEST(MovieHeaderReader, RequiresFtypFirstUnlessTheTypeIsUnverified) {
    const QByteArray file = fileOf({Box("moov").add(mvhd(kCreation, kModification))});
    EXPECT_FALSE(readMovie(file, false));
    EXPECT_TRUE(readMovie(file, true));
    EXPECT_FALSE(readMovie(QByteArray(), true));
}

// A version 1 header holds 64-bit times. Reading it with version 0 offsets took the creation time's high half
// for the creation date and its low half for the modification date, so that a save overwrote half of a 64-bit
// date. The times must be read at their true offsets, and what is recorded must be safe to write back.
TEST(MovieHeaderReader, ReadsVersionOneTimesAndRecordsOnlyWhatFourBytesCanRewrite) {
    const uint64_t created = kCreation;
    const uint64_t modified = kModification;
    const Box header = Box("mvhd").fullBox(1).u64(created).u64(modified).u32(600).u64(2401).zeros(80);
    const QByteArray file = fileOf({ftyp(), Box("moov").add(header)});
    const auto result = readMovie(file);
    ASSERT_TRUE(result);
    const qsizetype mvhdAt = file.indexOf("mvhd") - 4;
    EXPECT_EQ(result->value("movieType").toLongLong(), 16);
    EXPECT_EQ(result->value("mvhdVersion").toLongLong(), 1);
    // The low halves of the two 8-byte fields at mvhd + 12 and mvhd + 20.
    EXPECT_EQ(result->value("creaDateDataOffset").toULongLong(), static_cast<quint64>(mvhdAt + 16));
    EXPECT_EQ(result->value("modDateDataOffset").toULongLong(), static_cast<quint64>(mvhdAt + 24));
    const auto creationDate = TimestampCodecs::dateFromMVHDData(result->value("creaDateData").toByteArray());
    EXPECT_EQ(creationDate, testing_support::utcDate(2019, 7, 24, 8, 25, 57));
    expectDataAtOffsets(file, *result);

    // What a save writes at the recorded offset gives a whole, correct 64-bit time.
    const platform::Date newDate = testing_support::utcDate(2021, 7, 4, 10, 30, 0);
    const auto encoded = TimestampCodecs::mvhdDataFromDate(newDate);
    ASSERT_TRUE(encoded);
    QByteArray saved = file;
    saved.replace(static_cast<qsizetype>(result->value("modDateDataOffset").toULongLong()), 4, *encoded);
    const auto reread = readMovie(saved);
    ASSERT_TRUE(reread);
    EXPECT_EQ(saved.mid(mvhdAt + 20, 4), QByteArray(4, '\0'));
    EXPECT_EQ(TimestampCodecs::dateFromMVHDData(reread->value("modDateData").toByteArray()), newDate);
    EXPECT_EQ(reread->value("creaDateData"), result->value("creaDateData"));

    // A time that needs the high half cannot be written back in 4 bytes: it is not recorded at all.
    const QByteArray farFuture = fileOf(
        {ftyp(),
         Box("moov").add(Box("mvhd").fullBox(1).u64(uint64_t{1} << 32 | 5).u64(modified).u32(600).u64(0).zeros(80))});
    const auto partial = readMovie(farFuture);
    ASSERT_TRUE(partial);
    QStringList expected = kModificationKeys + QStringList{"movieType", "mvhdVersion"};
    expected.sort();
    EXPECT_EQ(sortedKeys(*partial), expected);
    EXPECT_EQ(partial->value("movieType").toLongLong(), 17);

    // An unknown version has no known layout.
    EXPECT_FALSE(readMovie(fileOf({ftyp(), Box("moov").add(Box("mvhd").fullBox(2).u32(kCreation).u32(0).zeros(80))})));
}

TEST(MovieHeaderReader, TakesContentSixteenBytesInAfterA64BitSize) {
    const QByteArray file = fileOf({ftyp(), Box("mdat").withLargeSize().zeros(8),
                                    Box("moov")
                                        .withLargeSize()
                                        .add(mvhd(kCreation, kModification).withLargeSize())
                                        .add(metadata({kCreationKey}, {{1, kStamp}}).withLargeSize())});
    const auto result = readMovie(file);
    ASSERT_TRUE(result);
    const qsizetype mvhdAt = file.indexOf("mvhd") - 4;
    EXPECT_EQ(result->value("creaDateDataOffset").toULongLong(), static_cast<quint64>(mvhdAt + 16 + 4));
    EXPECT_EQ(result->value("QtCreationdateData").toByteArray(), kStamp);
    expectDataAtOffsets(file, *result);
}

TEST(MovieHeaderReader, SizeZeroMeansToTheEndOfTheParent) {
    const Box moov = Box("moov").add(mvhd(kCreation, kModification));
    // A moov after a top-level box of size 0 lies inside that box: there is no movie header.
    EXPECT_FALSE(readMovie(fileOf({ftyp(), Box("free").withSizeField(0).zeros(40), moov})));
    // The last box may run to the end of the file; so may the last child inside it.
    const auto lastMoov = readMovie(fileOf(
        {ftyp(),
         Box("moov").withSizeField(0).add(Box("trak").zeros(8)).add(mvhd(kCreation, kModification).withSizeField(0))}));
    ASSERT_TRUE(lastMoov);
    EXPECT_EQ(lastMoov->value("movieType").toLongLong(), 16);
}

// A top-level box of size 0 followed by gigabytes must end the walk at once, not advance byte by byte.
TEST(MovieHeaderReader, SizeZeroTopLevelBoxEndsTheWalkInALargeFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("large.mov");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(fileOf({ftyp(), Box("mdat").withSizeField(0)}));
        ASSERT_TRUE(file.resize(qint64{3} << 30));   // sparse: no disk space is used
    }
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(Reader::quicktimeHeaderDataForMovieFileAtPath(path, false));
    EXPECT_LT(timer.elapsed(), 2000);
}

TEST(MovieHeaderReader, BoxesThatClaimMoreThanTheirParentEndTheirWalk) {
    const Box goodMetadata = metadata({kCreationKey}, {{1, kStamp}});
    struct DamageCase {
        const char* name;
        QByteArray file;
        std::optional<qint64> movieType;
        QStringList keys;
    };
    Box keysTooLong("keys");
    keysTooLong.fullBox(0).u32(1).u32(4000).text("mdta").text(kCreationKey);
    const Box brokenKeys = Box("meta").add(keysTooLong).add(Box("ilst").add(Box(uint32_t{1}).add(dataAtom(kStamp))));
    const Box dataTooLong = Box("data").withSizeField(4000).u32(1).u32(0).text(kStamp);
    Box keysBox("keys");
    keysBox.fullBox(0).u32(1).u32(static_cast<uint32_t>(8 + kCreationKey.size())).text("mdta").text(kCreationKey);
    const Box brokenValue = Box("meta").add(keysBox).add(Box("ilst").add(Box(uint32_t{1}).add(dataTooLong)));
    const std::vector<DamageCase> cases = {
        // The metadata before it is still taken; the header it claims to hold is not read.
        {"HeaderBeyondMoov",
         fileOf({ftyp(), Box("moov").add(goodMetadata).add(mvhd(kCreation, kModification).withSizeField(4000))}), 16,
         kMetadataDateKeys},
        {"MoovBeyondFile",
         fileOf({ftyp(), Box("moov").withSizeField(4000).add(mvhd(kCreation, kModification))}),
         std::nullopt,
         {}},
        {"KeyBeyondKeys", fileOf({ftyp(), Box("moov").add(mvhd(kCreation, 0)).add(brokenKeys)}), 16, kCreationKeys},
        {"ValueBeyondItem", fileOf({ftyp(), Box("moov").add(mvhd(kCreation, 0)).add(brokenValue)}), 16, kCreationKeys},
        {"BoxShorterThanItsHeader",
         fileOf({ftyp(), Box("moov").add(Box("free").withSizeField(4)).add(mvhd(kCreation, kModification))}),
         std::nullopt,
         {}},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = readMovie(c.file);
        ASSERT_EQ(result.has_value(), c.movieType.has_value());
        if (!result) {
            continue;
        }
        EXPECT_EQ(result->value("movieType").toLongLong(), *c.movieType);
        QStringList expected = c.keys + QStringList{"movieType"};
        expected.sort();
        EXPECT_EQ(sortedKeys(*result), expected);
    }
}

TEST(MovieHeaderReader, ReadsMetaWithOrWithoutVersionAndFlags) {
    // moov/meta of QuickTime has no version and flags; MPEG-4 writers may add them.
    Box keysBox("keys");
    keysBox.fullBox(0).u32(1).u32(static_cast<uint32_t>(8 + kCreationKey.size())).text("mdta").text(kCreationKey);
    const Box fullMeta = Box("meta")
                             .fullBox(0)
                             .add(Box("hdlr").fullBox(0).u32(0).text("mdta").zeros(13))
                             .add(keysBox)
                             .add(Box("ilst").add(Box(uint32_t{1}).add(dataAtom(kStamp))));
    const auto result = readMovie(fileOf({ftyp(), Box("moov").add(fullMeta)}));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->value("QtCreationdateData").toByteArray(), kStamp);
}

}   // namespace
