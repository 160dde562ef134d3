#include "media/readers/MySingleFolderDataReader.h"

#include "tests/media/RiffBuilder.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

using Bytes = platform::Bytes;
using Pad = RiffBuilder::Pad;
using Reader = MySingleFolderDataReader;

std::optional<QVariantMap> webpResult(const Bytes& file) {
    return Reader::riffHeaderDataForWebPFile(platform::PositionedReader::fromMemory(file));
}
std::optional<QVariantMap> aviResult(const Bytes& file) {
    return Reader::riffHeaderDataForMovieFile(platform::PositionedReader::fromMemory(file));
}

// ---- WebP --------------------------------------------------------------------------------------------

struct WebPCase {
    const char* name;
    Bytes file;
    std::optional<uint64_t> exifOffset;
    std::optional<uint64_t> xmpOffset;
};

std::vector<WebPCase> webpCases() {
    const Bytes exif = Bytes("Exif\0\0MM\0*\0\0\0\x08", 14);
    const Bytes xmp = "<?xpacket begin=''?><x:xmpmeta/>";
    std::vector<WebPCase> cases;
    {
        RiffBuilder b("WEBP");
        b.chunk("VP8X", Bytes(10, '\0')).chunk("ICCP", Bytes(20, 'c')).chunk("VP8 ", Bytes(30, 'v'));
        const uint64_t exifAt = b.nextOffset();
        b.chunk("EXIF", exif);
        const uint64_t xmpAt = b.nextOffset();
        b.chunk("XMP ", xmp);
        cases.push_back({"AllChunks", b.build(), exifAt, xmpAt});
    }
    {
        RiffBuilder b("WEBP");
        b.chunk("VP8X", Bytes(10, '\0')).chunk("VP8 ", Bytes(30, 'v'));
        const uint64_t xmpAt = b.nextOffset();
        b.chunk("XMP ", xmp);
        cases.push_back({"OnlyXmp", b.build(), std::nullopt, xmpAt});
    }
    {
        RiffBuilder b("WAVE");
        b.chunk("EXIF", exif).chunk("XMP ", xmp);
        cases.push_back({"FormTypeNotWebP", b.build(), std::nullopt, std::nullopt});
    }
    {
        RiffBuilder b("WEBP");
        b.chunk("VP8X", Bytes(10, '\0')).chunk("VP8 ", Bytes(31, 'v'));
        const uint64_t exifAt = b.nextOffset();   // one byte after the unpadded end of the odd chunk
        b.chunk("EXIF", exif);
        cases.push_back({"ExifAfterOddChunk", b.build(), exifAt, std::nullopt});
    }
    {
        // Odd-sized chunks before chunks other than EXIF and XMP: a walk that ignores the pad loses its way.
        RiffBuilder b("WEBP");
        b.chunk("VP8X", Bytes(10, '\0')).chunk("ICCP", Bytes(21, 'c')).chunk("ALPH", Bytes(7, 'a'));
        b.chunk("VP8 ", Bytes(31, 'v'));
        const uint64_t exifAt = b.nextOffset();
        b.chunk("EXIF", Bytes(exif + "x"));
        const uint64_t xmpAt = b.nextOffset();
        b.chunk("XMP ", xmp);
        cases.push_back({"OddChunksBeforeOthers", b.build(), exifAt, xmpAt});
    }
    {
        // A writer that left out the pad byte after an odd chunk, right before the EXIF chunk.
        RiffBuilder b("WEBP");
        b.chunk("VP8X", Bytes(10, '\0')).chunk("VP8 ", Bytes(31, 'v'), Pad::None);
        const uint64_t exifAt = b.nextOffset();
        b.chunk("EXIF", exif);
        cases.push_back({"PadLeftOutBeforeExif", b.build(), exifAt, std::nullopt});
    }
    {
        // A stray zero byte after an even chunk, before the XMP chunk.
        RiffBuilder b("WEBP");
        b.chunk("VP8X", Bytes(10, '\0')).chunk("VP8 ", Bytes(30, 'v')).raw(Bytes(1, '\0'));
        const uint64_t xmpAt = b.nextOffset();
        b.chunk("XMP ", xmp);
        cases.push_back({"StrayPadBeforeXmp", b.build(), std::nullopt, xmpAt});
    }
    {
        RiffBuilder b("WEBP");
        b.chunk("VP8X", Bytes(10, '\0')).chunk("VP8 ", Bytes(30, 'v'));
        cases.push_back({"NoMetadataChunks", b.build(), std::nullopt, std::nullopt});
    }
    {
        // A size field far beyond the file ends the walk after what was found before it.
        RiffBuilder b("WEBP");
        const uint64_t exifAt = b.nextOffset();
        b.chunk("EXIF", exif).raw(RiffBuilder::chunkBytesWithSize("VP8 ", 0xFFFFFFFF, Bytes(8, 'v')));
        cases.push_back({"HugeSizeEndsWalk", b.build(), exifAt, std::nullopt});
    }
    return cases;
}

TEST(RiffWebPReader, FindsExifAndXmpChunks) {
    for (const WebPCase& c : webpCases()) {
        SCOPED_TRACE(c.name);
        const auto result = webpResult(c.file);
        if (!c.exifOffset && !c.xmpOffset) {
            EXPECT_FALSE(result.has_value());
            continue;
        }
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->size(), int(c.exifOffset.has_value()) + int(c.xmpOffset.has_value()));
        if (c.exifOffset) {
            const QVariant value = result->value(QStringLiteral("exifOffset"));
            EXPECT_EQ(value.metaType(), QMetaType::fromType<quint64>());
            EXPECT_EQ(value.toULongLong(), *c.exifOffset);
        }
        if (c.xmpOffset) {
            const QVariant value = result->value(QStringLiteral("xmpOffset"));
            EXPECT_EQ(value.metaType(), QMetaType::fromType<quint64>());
            EXPECT_EQ(value.toULongLong(), *c.xmpOffset);
        }
    }
}

// ---- AVI ---------------------------------------------------------------------------------------------

const Bytes kIditText("Mon Mar 10 15:04:43 2003\n\0", 26);

Bytes headerList(const Bytes& idit) {
    const Bytes streamList = RiffBuilder::listBytes("strl", RiffBuilder::chunkBytes("strh", Bytes(56, '\0')));
    return RiffBuilder::listBytes("hdrl", RiffBuilder::chunkBytes("avih", Bytes(56, '\0')) + streamList + idit);
}
// Where the IDIT content of headerList() lies when that list is the file's first chunk.
constexpr uint64_t kIditContentOffset = 12 + 12 + 64 + 76 + 8;

struct AviCase {
    const char* name;
    Bytes file;
    std::optional<QString> infoString;   // none: no answer expected
};

std::vector<AviCase> aviCases() {
    const Bytes idit = RiffBuilder::chunkBytes("IDIT", kIditText);
    const Bytes software = RiffBuilder::chunkBytes("ISFT", Bytes("CanonMVI01\0\0", 12));
    const Bytes created = RiffBuilder::chunkBytes("ICRD", Bytes("2003-03-10\0\0", 12));
    const Bytes movies = RiffBuilder::listBytes("movi", RiffBuilder::chunkBytes("00dc", Bytes(100, 'm')));
    const Bytes index = RiffBuilder::chunkBytes("idx1", Bytes(16, '\0'));
    const auto avi = [](std::initializer_list<Bytes> chunks) {
        RiffBuilder b("AVI ");
        for (const Bytes& c : chunks) {
            b.raw(c);
        }
        return b.build();
    };
    return {
        {"IditAndSoftware", avi({headerList(idit), RiffBuilder::listBytes("INFO", software), movies, index}),
         QStringLiteral("CanonMVI01")},
        {"SoftwareNotFirstInInfo",
         avi({headerList(idit), RiffBuilder::listBytes("INFO", created + software), movies, index}), QString()},
        {"NoInfoList", avi({headerList(idit), movies, index}), QString()},
        // The ISFT size claims more bytes than its list holds: no text is taken from beyond the list.
        {"SoftwareLongerThanList",
         avi({headerList(idit),
              RiffBuilder::listBytes("INFO", RiffBuilder::chunkBytesWithSize("ISFT", 200, Bytes("Canon\0", 6))), movies,
              index}),
         QString()},
        {"IditOf24Bytes", avi({headerList(RiffBuilder::chunkBytes("IDIT", kIditText.first(24))), movies, index}),
         std::nullopt},
        {"NoIditButInfo", avi({headerList({}), RiffBuilder::listBytes("INFO", software), movies, index}), std::nullopt},
        {"FormTypeNotAvi",
         [&] {
             RiffBuilder b("WAVE");
             b.raw(headerList(idit)).raw(movies);
             return b.build();
         }(),
         std::nullopt},
        // The movie list claims more bytes than the file holds.
        {"ListRunsPastEnd", avi({headerList(idit), RiffBuilder::chunkBytesWithSize("LIST", 5000, Bytes("movi", 4))}),
         std::nullopt},
        {"TooShortForHeader", Bytes("RIFF\0\0\0\0AVI LIST", 16), std::nullopt},
    };
}

TEST(RiffMovieReader, ReadsIditDateAndSoftware) {
    for (const AviCase& c : aviCases()) {
        SCOPED_TRACE(c.name);
        const auto result = aviResult(c.file);
        if (!c.infoString) {
            EXPECT_FALSE(result.has_value());
            continue;
        }
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->size(), 5);
        EXPECT_EQ(result->value(QStringLiteral("creaDateData")).toByteArray(), kIditText);
        EXPECT_EQ(result->value(QStringLiteral("creaDateDataString")).toString(),
                  QStringLiteral("Mon Mar 10 15:04:43 2003\n"));
        const QVariant offset = result->value(QStringLiteral("creaDateDataOffset"));
        EXPECT_EQ(offset.metaType(), QMetaType::fromType<quint64>());
        EXPECT_EQ(offset.toULongLong(), kIditContentOffset);
        EXPECT_EQ(c.file.mid(static_cast<qsizetype>(kIditContentOffset), 26), kIditText);
        const QVariant info = result->value(QStringLiteral("infoString"));
        EXPECT_EQ(info.metaType(), QMetaType::fromType<QString>());
        EXPECT_EQ(info.toString(), *c.infoString);
        EXPECT_EQ(result->value(QStringLiteral("movieType")), QVariant::fromValue<qint64>(15));
    }
}

// Bytes this process has read through system calls so far, or none where the kernel does not say.
std::optional<qint64> bytesReadByProcess() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:")) {
            return line.mid(6).trimmed().toLongLong();
        }
    }
    return std::nullopt;
}

// The movie data list of a long recording holds gigabytes: the walk must step over it, not read it.
TEST(RiffMovieReader, StepsOverAHugeMovieListWithoutReadingIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    constexpr uint32_t kMovieListSize = 3u << 30;   // 3 GiB, a sparse hole on disk
    const Bytes idit = RiffBuilder::chunkBytes("IDIT", kIditText);
    const Bytes headers = headerList(idit) + RiffBuilder::listBytes("INFO", RiffBuilder::chunkBytes("ISFT", "Cam1"));
    const Bytes index = RiffBuilder::chunkBytes("idx1", Bytes(16, '\0'));
    const uint64_t movieListAt = 12 + static_cast<uint64_t>(headers.size());
    const uint64_t indexAt = movieListAt + 8 + kMovieListSize;
    const Bytes head = Bytes("RIFF") + RiffBuilder::le32(static_cast<uint32_t>(indexAt + index.size() - 8)) + "AVI " +
                       headers + "LIST" + RiffBuilder::le32(kMovieListSize) + "movi";

    QFile file(dir.filePath(QStringLiteral("long.avi")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(head), head.size());
    if (!file.resize(static_cast<qint64>(indexAt)) || !file.seek(static_cast<qint64>(indexAt))) {
        GTEST_SKIP() << "cannot make a sparse file of 3 GiB here";
    }
    ASSERT_EQ(file.write(index), index.size());
    file.close();

    const auto readBefore = bytesReadByProcess();
    const auto result = Reader::riffHeaderDataForMovieFileAtPath(file.fileName());
    const auto readAfter = bytesReadByProcess();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->value(QStringLiteral("creaDateDataOffset")).toULongLong(), kIditContentOffset);
    EXPECT_EQ(result->value(QStringLiteral("infoString")).toString(), QStringLiteral("Cam1"));
    if (readBefore && readAfter) {
        EXPECT_LT(*readAfter - *readBefore, 64 * 1024);
    }
}

TEST(RiffReaders, MissingFileGivesNoAnswer) {
    const QString missing = QDir::temp().filePath(QStringLiteral("horavane-no-such-file.avi"));
    EXPECT_FALSE(Reader::riffHeaderDataForMovieFileAtPath(missing).has_value());
    EXPECT_FALSE(Reader::riffHeaderDataForWebPFileAtPath(missing).has_value());
}

// ---- Real files against exiftool ---------------------------------------------------------------------

TEST(RiffMovieReader, RealAviDatesAreTheBytesExiftoolReads) {
    HV_REQUIRE_REAL_FIXTURES(root);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool not installed";
    }
    const QStringList files = testing_support::realFixtureFiles(QStringLiteral("avi"));
    ASSERT_FALSE(files.isEmpty());
    for (const QString& relative : files) {
        SCOPED_TRACE(relative.toStdString());
        const QString path = QDir(root).filePath(relative);
        const auto tags = testing_support::exiftoolVerboseTags(path);
        ASSERT_TRUE(tags.has_value());
        const auto result = Reader::riffHeaderDataForMovieFileAtPath(path);
        const auto idit = std::find_if(tags->begin(), tags->end(), [](const auto& t) { return t.tagId == "'IDIT'"; });
        if (idit == tags->end()) {
            EXPECT_FALSE(result.has_value());
            continue;
        }
        ASSERT_TRUE(result.has_value());
        ASSERT_TRUE(idit->address.has_value());
        EXPECT_EQ(result->value(QStringLiteral("creaDateDataOffset")).toULongLong(), quint64(*idit->address));
        EXPECT_EQ(result->value(QStringLiteral("creaDateData")).toByteArray(), idit->dumped);
        // exiftool prints the stamp with its line feed shown as a full stop.
        EXPECT_EQ(result->value(QStringLiteral("creaDateDataString")).toString().trimmed() + u'.', idit->printedValue);
        const auto software =
            std::find_if(tags->begin(), tags->end(), [](const auto& t) { return t.tagId == "'ISFT'"; });
        if (software != tags->end()) {
            EXPECT_EQ(result->value(QStringLiteral("infoString")).toString(), software->printedValue);
        }
    }
}

// The top-level chunks `exiftool -v3` lists, by identifier, with the absolute offset of each chunk's
// identifier (exiftool dumps a chunk's data, which starts 8 bytes after it).
std::optional<std::multimap<QString, qint64>> exiftoolRiffChunks(const QString& path) {
    QProcess process;
    process.start(testing_support::requiredProgram(QStringLiteral("exiftool")), {QStringLiteral("-v3"), path});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        return std::nullopt;
    }
    static const QRegularExpression chunkLine(QStringLiteral(R"(^RIFF '(.{4})' chunk)"));
    static const QRegularExpression tagLine(QStringLiteral(R"(^\s+- Tag '[^']*' \(\d+ bytes\):$)"));
    static const QRegularExpression dumpLine(QStringLiteral(R"(^\s+([0-9a-f]+): )"));
    std::multimap<QString, qint64> chunks;
    const QStringList lines = QString::fromLatin1(process.readAllStandardOutput()).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto chunk = chunkLine.match(lines[i]);
        if (!chunk.hasMatch()) {
            continue;
        }
        // The chunk's tag line (after a warning or a value line, perhaps) and its first dump line.
        for (qsizetype j = i + 1; j + 1 < lines.size() && !chunkLine.match(lines[j]).hasMatch(); ++j) {
            const auto dump = dumpLine.match(lines[j + 1]);
            if (tagLine.match(lines[j]).hasMatch() && dump.hasMatch()) {
                chunks.emplace(chunk.captured(1), dump.captured(1).toLongLong(nullptr, 16) - 8);
                break;
            }
        }
    }
    return chunks;
}

TEST(RiffWebPReader, RealWebPChunksLieWhereExiftoolFindsThem) {
    HV_REQUIRE_REAL_FIXTURES(root);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool not installed";
    }
    const QStringList files = testing_support::realFixtureFiles(QStringLiteral("webp"));
    ASSERT_FALSE(files.isEmpty());
    int found = 0;
    for (const QString& relative : files) {
        SCOPED_TRACE(relative.toStdString());
        const QString path = QDir(root).filePath(relative);
        const auto chunks = exiftoolRiffChunks(path);
        ASSERT_TRUE(chunks.has_value());
        const auto result = Reader::riffHeaderDataForWebPFileAtPath(path);
        // exiftool lists an "XMP" chunk with a zero byte for its fourth letter but does not parse it.
        for (const auto& [key, id] : {std::pair{"exifOffset", "EXIF"}, std::pair{"xmpOffset", "XMP"}}) {
            const auto chunk = std::find_if(chunks->begin(), chunks->end(),
                                            [id = id](const auto& c) { return c.first.startsWith(QLatin1String(id)); });
            if (chunk == chunks->end()) {
                EXPECT_FALSE(result && result->contains(QLatin1String(key))) << key;
                continue;
            }
            ASSERT_TRUE(result.has_value());
            EXPECT_EQ(result->value(QLatin1String(key)).toULongLong(), quint64(chunk->second)) << key;
            ++found;
        }
    }
    EXPECT_GT(found, 0);
}

}   // namespace
