#include "tools/MediaInspector.h"

#include "folders/import/MediaFileImport.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "tools/InspectJson.h"

#include "media/readers/MySingleFolderDataReader.h"
#include "media/readers/TimestampCodecs.h"
#include "state/StateSaver.h"
#include "tests/folders/FolderTestDoubles.h"
#include "tests/media/BoxBuilder.h"
#include "tests/media/RiffBuilder.h"
#include "tests/media/StillFileBuilders.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using Bytes = platform::Bytes;

TEST(MediaInspector, FormatComesFromTheExtension) {
    const std::vector<std::pair<const char*, int64_t>> cases{
        {"a/IMG_1.JPG", 1}, {"b.jpeg", 1}, {"c.HEIC", 2},       {"d.hif", 2},     {"e.CR3", 3},  {"f.nef", 3},
        {"g.dng", 3},       {"h.tif", 4},  {"i.webp", 5},       {"j.pct", 6},     {"k.gif", 7},  {"l.png", 8},
        {"m.avif", 9},      {"n.MOV", 20}, {"o.mp4", 21},       {"p.m4v", 21},    {"q.AVI", 50}, {"r.3gp", 50},
        {"s.xmp", 0},       {"t.gpx", 0},  {"no-extension", 0}, {"u.jpg.txt", 0},
    };
    for (const auto& [path, format] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(fileFormat::number(MediaInspector::fileFormatTypeForPath(QString::fromLatin1(path))), format);
    }
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const Bytes& bytes) {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return {};
    }
    return file.fileName();
}

TEST(MediaInspector, ReportsTheReadersOfTheFormatOrWhyTheFileCannotBeRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    RiffBuilder webp("WEBP");
    webp.chunk("VP8X", Bytes(10, '\0'));
    const uint64_t exifAt = webp.nextOffset();
    webp.chunk("EXIF", Bytes("II*\0\x08\0\0\0\0\0", 10));
    const QString webpPath = writeFile(dir, QStringLiteral("still.webp"), webp.build());
    RiffBuilder avi("AVI ");
    avi.list("hdrl", RiffBuilder::chunkBytes("IDIT", Bytes("Mon Mar 10 15:04:43 2003\n\0", 26)));
    avi.chunk("idx1", Bytes(16, '\0'));
    const QString aviPath = writeFile(dir, QStringLiteral("movie.avi"), avi.build());
    const QString otherPath = writeFile(dir, QStringLiteral("notes.txt"), "RIFF");
    ASSERT_FALSE(webpPath.isEmpty() || aviPath.isEmpty() || otherPath.isEmpty());

    const QVariantMap stillReport = MediaInspector::inspect(webpPath);
    EXPECT_EQ(stillReport.value(QStringLiteral("format")).toLongLong(), 5);
    EXPECT_EQ(stillReport.value(QStringLiteral("riff")).toMap().value(QStringLiteral("exifOffset")).toULongLong(),
              exifAt);
    EXPECT_FALSE(stillReport.contains(QStringLiteral("movie")));

    const QVariantMap movieReport = MediaInspector::inspect(aviPath);
    EXPECT_EQ(movieReport.value(QStringLiteral("format")).toLongLong(), 50);
    EXPECT_EQ(
        movieReport.value(QStringLiteral("riff")).toMap().value(QStringLiteral("creaDateDataOffset")).toULongLong(),
        32u);
    EXPECT_FALSE(movieReport.contains(QStringLiteral("still")));

    const QVariantMap otherReport = MediaInspector::inspect(otherPath);
    EXPECT_EQ(otherReport.keys(), (QStringList{QStringLiteral("format"), QStringLiteral("path")}));

    for (const QString& bad : {dir.filePath(QStringLiteral("missing.jpg")), dir.path()}) {
        SCOPED_TRACE(bad.toStdString());
        const QVariantMap report = MediaInspector::inspect(bad);
        EXPECT_TRUE(MediaInspector::isError(report));
        EXPECT_EQ(report.keys(), (QStringList{QStringLiteral("error"), QStringLiteral("path")}));
    }
}

struct ToolRun {
    int exitCode = -1;
    QList<QJsonObject> lines;
    bool allLinesAreJson = true;
};

ToolRun runProgram(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                   const QString& workingDirectory = {}) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        return run;
    }
    run.exitCode = process.exitCode();
    const QByteArray output = process.readAllStandardOutput();
    for (const QByteArray& line : output.split('\n')) {
        if (line.isEmpty()) {
            continue;
        }
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        run.allLinesAreJson = run.allLinesAreJson && error.error == QJsonParseError::NoError && document.isObject();
        run.lines.append(document.object());
    }
    return run;
}

ToolRun runTool(const QStringList& arguments,
                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                const QString& workingDirectory = {}) {
    return runProgram(QStringLiteral(HORAVANE_INSPECT_PROGRAM), arguments, environment, workingDirectory);
}

// A file that cannot be opened is reported on its own line and the tool goes on with the next.
TEST(HoravaneInspect, ReportsEachFileOnAJsonLineAndFailsForMissingFiles) {
    const QString missing = QDir::temp().filePath(QStringLiteral("horavane-inspect-missing.jpg"));
    const ToolRun usage = runTool({});
    EXPECT_EQ(usage.exitCode, 2);

    const auto root = testing_support::realFixturesDir();
    const QString real = root ? QDir(*root).filePath(QStringLiteral("webp/mei_Nikon_Coolpix_P7000.webp")) : QString();
    const ToolRun both = runTool(real.isEmpty() ? QStringList{missing} : QStringList{missing, real});
    EXPECT_EQ(both.exitCode, 1);
    EXPECT_TRUE(both.allLinesAreJson);
    ASSERT_EQ(both.lines.size(), real.isEmpty() ? 1 : 2);
    EXPECT_EQ(both.lines[0].value(QStringLiteral("path")).toString(), missing);
    EXPECT_TRUE(both.lines[0].contains(QStringLiteral("error")));
    if (real.isEmpty()) {
        GTEST_SKIP() << "real fixtures not found at " << testing_support::realFixturesDirAsConfigured().toStdString();
    }
    EXPECT_FALSE(both.lines[1].contains(QStringLiteral("error")));

    const ToolRun one = runTool({real});
    EXPECT_EQ(one.exitCode, 0);
    EXPECT_TRUE(one.allLinesAreJson);
    ASSERT_EQ(one.lines.size(), 1);
    const QJsonObject riff = one.lines[0].value(QStringLiteral("riff")).toObject();
    EXPECT_EQ(riff.value(QStringLiteral("exifOffset")).toInteger(), 410634);
    EXPECT_EQ(riff.value(QStringLiteral("xmpOffset")).toInteger(), 470608);
}

// The item member: the file taken into a media item, its local stamps read in the host's zone (TZ), and the
// verification right after the intake.
TEST(HoravaneInspect, ReportsTheItemTakenInAndItsVerification) {
    using still_testing::text;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    still_testing::TiffBuilder tiff(platform::ByteOrder::Little);
    const int exif = tiff.addIfd();
    const int gps = tiff.addIfd();
    tiff.pointer(0, 0x8769, exif).pointer(0, 0x8825, gps);
    tiff.ascii(exif, 0x9003, text(std::string_view("2021:07:04 10:30:00\0", 20)));
    tiff.ascii(gps, 1, text(std::string_view("S\0", 2))).rationals(gps, 2, {{33, 1}, {52, 1}, {7680, 1000}});
    tiff.ascii(gps, 3, text(std::string_view("E\0", 2))).rationals(gps, 4, {{151, 1}, {12, 1}, {33480, 1000}});
    const Bytes jpeg = still_testing::JpegBuilder().exif(tiff.build()).append(platform::bytesOf({0xFF, 0xD9})).build();
    const QString jpegPath = writeFile(dir, QStringLiteral("sydney.jpg"), jpeg);
    const QString otherPath = writeFile(dir, QStringLiteral("notes.txt"), "text");
    ASSERT_FALSE(jpegPath.isEmpty() || otherPath.isEmpty());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
    const ToolRun run = runTool({jpegPath, otherPath}, environment);
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.allLinesAreJson);
    ASSERT_EQ(run.lines.size(), 2);
    const QJsonObject item = run.lines[0].value(QStringLiteral("item")).toObject();
    EXPECT_EQ(item.value(QStringLiteral("spType")).toInteger(), 1);
    EXPECT_EQ(item.value(QStringLiteral("exifDateTimeOriginalOLD")).toString(), QStringLiteral("2021-07-04T08:30:00Z"));
    EXPECT_EQ(item.value(QStringLiteral("spDateTimeOriginal")).toString(), QStringLiteral("2021-07-04T08:30:00Z"));
    EXPECT_FALSE(item.contains(QStringLiteral("tiffDateTimeOLD")));
    EXPECT_NEAR(item.value(QStringLiteral("gpsLat")).toDouble(), -33.8688, 1e-9);
    EXPECT_NEAR(item.value(QStringLiteral("gpsLong")).toDouble(), 151.2093, 1e-9);
    EXPECT_EQ(item.value(QStringLiteral("locationHAccuracy")).toDouble(), 0.0);
    EXPECT_EQ(item.value(QStringLiteral("normalizationType")).toInteger(), 0);
    const QJsonObject attributes = item.value(QStringLiteral("singlePicAttributes")).toObject();
    EXPECT_EQ(attributes.value(QStringLiteral("ExifDateTimeOriginalData")).toString(),
              QStringLiteral("323032313a30373a30342031303a33303a303000"));
    EXPECT_GT(attributes.value(QStringLiteral("ExifDateTimeOriginalOffset")).toInteger(), 0);
    EXPECT_EQ(attributes.value(QStringLiteral("NSFileSize")).toInteger(), jpeg.size());
    EXPECT_TRUE(attributes.value(QStringLiteral("NSFileModificationDate")).toString().endsWith(u'Z'));
    EXPECT_EQ(run.lines[0].value(QStringLiteral("unchanged")).toInteger(-1), 0);
    EXPECT_FALSE(run.lines[1].contains(QStringLiteral("item")));
    EXPECT_FALSE(run.lines[1].contains(QStringLiteral("unchanged")));

    const ToolRun readers = runTool({QStringLiteral("--readers-only"), jpegPath}, environment);
    EXPECT_EQ(readers.exitCode, 0);
    ASSERT_EQ(readers.lines.size(), 1);
    EXPECT_TRUE(readers.lines[0].contains(QStringLiteral("still")));
    EXPECT_FALSE(readers.lines[0].contains(QStringLiteral("item")));
    EXPECT_EQ(runTool({QStringLiteral("--readers-only")}).exitCode, 2);

    // The readers' own program answers as the readers do in the tool, line for line, without the item.
    const QString readProgram = QStringLiteral(HORAVANE_READ_PROGRAM);
    const ToolRun read = runProgram(readProgram, {jpegPath, otherPath}, environment);
    EXPECT_EQ(read.exitCode, 0);
    ASSERT_EQ(read.lines.size(), 2);
    QJsonObject readersPart = run.lines[0];
    readersPart.remove(QStringLiteral("item"));
    readersPart.remove(QStringLiteral("unchanged"));
    EXPECT_EQ(read.lines[0], readersPart);
    EXPECT_EQ(read.lines[1], run.lines[1]);
    EXPECT_EQ(runProgram(readProgram, {}).exitCode, 2);
    EXPECT_EQ(runProgram(readProgram, {dir.filePath(QStringLiteral("gone.jpg"))}).exitCode, 1);
}

// The item's JSON written without a map is the text of its map, byte for byte: for a byte-built JPEG with a location
// (the optional members present) and for every real medium.
TEST(MediaInspector, ItemJsonIsTheTextOfTheItemReport) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    still_testing::TiffBuilder tiff(platform::ByteOrder::Little);
    const int exif = tiff.addIfd();
    const int gps = tiff.addIfd();
    tiff.pointer(0, 0x8769, exif).pointer(0, 0x8825, gps);
    tiff.ascii(0, 0x0132, still_testing::text(std::string_view("2021:07:04 11:00:00\0", 20)));
    tiff.ascii(exif, 0x9003, still_testing::text(std::string_view("2021:07:04 10:30:00\0", 20)));
    tiff.ascii(gps, 1, still_testing::text(std::string_view("N\0", 2))).rationals(gps, 2, {{48, 1}, {8, 1}, {0, 1}});
    tiff.ascii(gps, 3, still_testing::text(std::string_view("E\0", 2))).rationals(gps, 4, {{11, 1}, {34, 1}, {0, 1}});
    const QString built =
        writeFile(dir, QStringLiteral("munich.jpg"),
                  still_testing::JpegBuilder().exif(tiff.build()).append(platform::bytesOf({0xFF, 0xD9})).build());
    ASSERT_FALSE(built.isEmpty());
    QStringList paths{built};
    if (const auto root = testing_support::realFixturesDir()) {
        QDirIterator files(*root, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            if (!path.endsWith(QLatin1String(".md")) && !path.contains(QLatin1String("/gpx/"))) {
                paths.append(path);
            }
        }
    }
    const MediaInspector inspector;   // the registered settings the import reads
    std::map<QString, std::unique_ptr<MySingleFolder>> folders;
    int items = 0;
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const QFileInfo info(path);
        auto& folder = folders[info.absolutePath()];
        if (!folder) {
            folder = std::make_unique<MySingleFolder>(inspector.appHub(), info.absolutePath(), true);
        }
        const MySinglePic* pic = MediaFileImport::importFile(*folder, info.fileName());
        if (!pic) {
            continue;
        }
        ++items;
        const QByteArray json = MediaInspector::itemJson(*pic);
        EXPECT_EQ(json, InspectJson::fromMap(MediaInspector::itemReport(*pic)));
        if (path == built) {
            EXPECT_TRUE(json.contains("\"gpsLat\":") && json.contains("\"tiffDateTimeOLD\":")) << json.toStdString();
        }
    }
    EXPECT_GE(items, 1);
    if (paths.size() == 1) {
        GTEST_SKIP() << "real fixtures not found at " << testing_support::realFixturesDirAsConfigured().toStdString();
    }
}

// A JPEG whose EXIF holds DateTimeOriginal 2021:07:04 10:30:00, with a scan segment: ExifTool refuses a JPEG
// without one, so the file is one that every step of the save accepts.
Bytes jpegWithOriginalDate() {
    still_testing::TiffBuilder tiff(platform::ByteOrder::Little);
    const int exif = tiff.addIfd();
    tiff.pointer(0, 0x8769, exif);
    tiff.ascii(exif, 0x9003, still_testing::text(std::string_view("2021:07:04 10:30:00\0", 20)));
    const Bytes scanAndEnd =
        platform::bytesOf({0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x00, 0xFF, 0xD9});
    return still_testing::JpegBuilder().exif(tiff.build()).append(scanAndEnd).build();
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// --shift changes files, so without --save the tool refuses to run and the file stays as it was.
TEST(HoravaneInspect, ShiftWithoutSaveIsRefusedAndChangesNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Bytes jpeg = jpegWithOriginalDate();
    const QString path = writeFile(dir, QStringLiteral("kept.jpg"), jpeg);
    ASSERT_FALSE(path.isEmpty());
    const ToolRun run = runTool({QStringLiteral("--shift"), QStringLiteral("3600"), path});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.lines.isEmpty());
    EXPECT_EQ(readAll(path), jpeg);
}

// `horavane-inspect *` in a folder holding a file named "--save": whatever the shell's order, no file changes. Options
// are read only before the first name, "--" ends them, and --save without its --shift is refused.
TEST(HoravaneInspect, FileNamesThatLookLikeOptionsChangeNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Bytes jpeg = jpegWithOriginalDate();
    const QString first = writeFile(dir, QStringLiteral("a.jpg"), jpeg);
    const QString second = writeFile(dir, QStringLiteral("b.jpg"), jpeg);
    const QString optionNamed = writeFile(dir, QStringLiteral("--save"), jpeg);
    ASSERT_FALSE(first.isEmpty() || second.isEmpty() || optionNamed.isEmpty());
    const QString save = QStringLiteral("--save");
    const QString a = QStringLiteral("a.jpg");
    const QString b = QStringLiteral("b.jpg");
    const struct {
        QStringList arguments;
        int exitCode;
        qsizetype lines;
    } cases[] = {
        {{save, a, b}, 2, 0},   // the glob's order in the C locale
        {{a, save, b}, 0, 3},   // sorted among the names: a file
        {{QStringLiteral("--"), save, a, b}, 0, 3},   // "--" ends the options
        {{QStringLiteral("--readers-only"), QStringLiteral("--"), save}, 0, 1},
        {{QStringLiteral("--readers-only"), save, a}, 2, 0},   // an option after --readers-only is read, not a file
    };
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    for (const auto& [arguments, exitCode, lines] : cases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const ToolRun run = runTool(arguments, environment, dir.path());
        EXPECT_EQ(run.exitCode, exitCode);
        EXPECT_TRUE(run.allLinesAreJson);
        EXPECT_EQ(run.lines.size(), lines);
        for (const QJsonObject& line : run.lines) {
            EXPECT_FALSE(line.contains(QStringLiteral("saveErrors")));
        }
        for (const QString& path : {first, second, optionNamed}) {
            EXPECT_EQ(readAll(path), jpeg) << path.toStdString();
        }
    }
}

// The program alone, without the readers' module and the modes program beside it, fails each mode with the name of
// what it could not find, and prints nothing for the file.
TEST(HoravaneInspect, WithoutItsCompanionsEachModeFailsNamingTheMissingOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = dir.filePath(QStringLiteral("horavane-inspect"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(HORAVANE_INSPECT_PROGRAM), program));
    const QString file = writeFile(dir, QStringLiteral("a.jpg"), jpegWithOriginalDate());
    ASSERT_FALSE(file.isEmpty());
    const struct {
        QStringList arguments;
        const char* missing;
    } cases[] = {
        {{QStringLiteral("--readers-only"), file}, "horavane-inspect-readers.so"},
        {{file}, "horavane-inspect-modes"},
    };
    for (const auto& [arguments, missing] : cases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        QProcess process;
        process.start(program, arguments);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 127);
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
        EXPECT_TRUE(process.readAllStandardError().contains(missing));
    }
}

// --shift 3600 --save moves the file's DateTimeOriginal by one hour in place; a fresh read of the file agrees.
TEST(HoravaneInspect, SaveWritesTheShiftIntoTheFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Bytes jpeg = jpegWithOriginalDate();
    const QString path = writeFile(dir, QStringLiteral("moved.jpg"), jpeg);
    ASSERT_FALSE(path.isEmpty());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));

    const ToolRun save =
        runTool({QStringLiteral("--shift"), QStringLiteral("3600"), QStringLiteral("--save"), path}, environment);
    EXPECT_EQ(save.exitCode, 0);
    ASSERT_TRUE(save.allLinesAreJson);
    ASSERT_EQ(save.lines.size(), 1);
    EXPECT_EQ(save.lines[0].value(QStringLiteral("path")).toString(), path);
    ASSERT_TRUE(save.lines[0].value(QStringLiteral("saveErrors")).isArray());
    EXPECT_TRUE(save.lines[0].value(QStringLiteral("saveErrors")).toArray().isEmpty());
    const QJsonObject saved = save.lines[0].value(QStringLiteral("item")).toObject();
    EXPECT_EQ(saved.value(QStringLiteral("exifDateTimeOriginalOLD")).toString(),
              QStringLiteral("2021-07-04T09:30:00Z"));

    const QByteArray after = readAll(path);
    EXPECT_EQ(after.size(), jpeg.size());
    EXPECT_EQ(after.indexOf("2021:07:04 10:30:00"), -1);
    const ToolRun read = runTool({path}, environment);
    ASSERT_EQ(read.lines.size(), 1);
    const QJsonObject item = read.lines[0].value(QStringLiteral("item")).toObject();
    EXPECT_EQ(item.value(QStringLiteral("exifDateTimeOriginalOLD")).toString(), QStringLiteral("2021-07-04T09:30:00Z"));
    const QJsonObject attributes = item.value(QStringLiteral("singlePicAttributes")).toObject();
    EXPECT_EQ(attributes.value(QStringLiteral("ExifDateTimeOriginalData")).toString(),
              QString::fromLatin1(QByteArray("2021:07:04 11:30:00\0", 20).toHex()));
}

}   // namespace

namespace {

// A JPEG (or, as a TIFF structure, a RAW file) whose EXIF says when it was taken.
Bytes takenAt(bool jpeg, std::string_view stamp) {
    still_testing::TiffBuilder tiff(platform::ByteOrder::Big);
    const int exif = tiff.addIfd();
    tiff.pointer(0, 0x8769, exif);
    tiff.ascii(exif, 0x9003, still_testing::text(stamp) + Bytes(1, '\0'));
    return jpeg ? still_testing::JpegBuilder().exif(tiff.build()).append(platform::bytesOf({0xFF, 0xD9})).build()
                : tiff.build();
}

// The folder is imported as the application does: a RAW+JPEG pair is one group, its JPEG right after the RAW file,
// each naming the other; a sidecar without medium is reported; a folder that cannot be read fails the run.
TEST(HoravaneInspect, FolderPrintsItsItemsWithTheirGroupLinks) {
    QTemporaryDir dir;
    const auto put = [&dir](const char* name, const Bytes& bytes) {
        QFile file(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    put("IMG_1.CR2", takenAt(false, "2021:07:04 10:30:00"));
    put("IMG_1.JPG", takenAt(true, "2021:07:04 10:30:00"));
    put("IMG_2.JPG", takenAt(true, "2021:07:04 11:00:00"));
    put("lonely.AAE", "<plist/>");

    const ToolRun run = runTool({QStringLiteral("--folder"), dir.path()});
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.allLinesAreJson);
    ASSERT_EQ(run.lines.size(), 4);
    EXPECT_EQ(run.lines[0].value("name").toString(), "IMG_1.CR2");
    EXPECT_EQ(run.lines[0].value("fileFormatType").toInt(), 3);
    EXPECT_EQ(run.lines[0].value("dependent").toString(), "IMG_1.JPG");
    EXPECT_EQ(run.lines[0].value("group").toString(), "rawJpg");
    EXPECT_EQ(run.lines[1].value("name").toString(), "IMG_1.JPG");
    EXPECT_EQ(run.lines[1].value("master").toString(), "IMG_1.CR2");
    EXPECT_EQ(run.lines[2].value("name").toString(), "IMG_2.JPG");
    EXPECT_FALSE(run.lines[2].contains("group"));
    EXPECT_EQ(run.lines[3].value("importErrors").toObject().value("17").toArray().size(), 1);

    const ToolRun missing = runTool({QStringLiteral("--folder"), dir.filePath("gone")});
    EXPECT_EQ(missing.exitCode, 1);
    ASSERT_EQ(missing.lines.size(), 1);
    EXPECT_TRUE(missing.lines[0].contains("error"));
}

// A saved state's folders and items, as a restore reads them; a state that cannot be read fails the run.
TEST(HoravaneInspect, StatePrintsTheFoldersAndItemsOfASavedState) {
    folder_testing::RecordingHub hub;
    QTemporaryDir dir;
    const QString photos = dir.filePath(QStringLiteral("Trip"));
    ASSERT_TRUE(QDir().mkpath(photos));
    MySingleFolder folder(hub, photos, false);
    MySinglePic* raw =
        folder_testing::addItem(folder, QStringLiteral("IMG_1.CR2"), testing_support::utcDate(2021, 7, 4, 10, 30));
    folder_testing::addDependent(folder, *raw, QStringLiteral("IMG_1.JPG"));
    folder_testing::addItem(folder, QStringLiteral("IMG_2.JPG"), testing_support::utcDate(2021, 7, 4, 11));
    folder.sfUpdatePicsFromAndTill();
    folder.setSfDateModificationsFromTimeInterval(3600.0, false);
    StateSaver::Request request;
    request.kind = StateSaver::Kind::Package;
    request.destination = dir.filePath(QStringLiteral("state.vaneing"));
    request.folders = {&folder};
    ASSERT_TRUE(StateSaver::save(request));

    const ToolRun run = runTool({QStringLiteral("--state"), request.destination});
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.allLinesAreJson);
    ASSERT_EQ(run.lines.size(), 4);
    EXPECT_EQ(run.lines[0].value("name").toString(), "Trip");
    EXPECT_EQ(run.lines[0].value("items").toInt(), 2);
    EXPECT_EQ(run.lines[0].value("shift").toDouble(), 3600.0);
    EXPECT_FALSE(run.lines[0].value("disconnected").toBool());
    EXPECT_EQ(run.lines[1].value("name").toString(), "IMG_1.CR2");
    EXPECT_EQ(run.lines[1].value("dependent").toString(), "IMG_1.JPG");
    EXPECT_EQ(run.lines[2].value("master").toString(), "IMG_1.CR2");
    EXPECT_EQ(run.lines[3].value("name").toString(), "IMG_2.JPG");
    EXPECT_TRUE(run.lines[3].value("item").isObject());

    QFile damaged(QDir(request.destination).filePath(QStringLiteral("savedFolders")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not an archive");
    damaged.close();
    const ToolRun refused = runTool({QStringLiteral("--state"), request.destination});
    EXPECT_EQ(refused.exitCode, 1);
    ASSERT_EQ(refused.lines.size(), 1);
    EXPECT_TRUE(refused.lines[0].value("error").toString().contains("savedFolders"));
}

// An iPhone movie whose header was rewritten years after the capture: header 2024-02-02 08:09:57 Z, metadata creation
// date 2019-02-12T15:27:12+0800. With the registered settings the metadata date dates it (type 21), and a save of +1 h
// moves that capture date; the later header date never takes its place.
Bytes iphoneLikeMovie() {
    using box_testing::Box;
    constexpr uint32_t kHeaderSeconds = 3789706197;   // 2024-02-02 08:09:57 UTC, seconds since 1904
    const QByteArray key = "com.apple.quicktime.creationdate";
    const Box meta =
        Box("meta")
            .add(Box("hdlr").fullBox(0).u32(0).text("mdta").zeros(12).u8(0))
            .add(Box("keys").fullBox(0).u32(1).u32(static_cast<uint32_t>(8 + key.size())).text("mdta").text(key))
            .add(Box("ilst").add(Box(1u).add(Box("data").u32(1).u32(0).text("2019-02-12T15:27:12+0800"))));
    const Box mvhd = Box("mvhd").fullBox(0).u32(kHeaderSeconds).u32(kHeaderSeconds).u32(600).u32(2401).zeros(80);
    return box_testing::fileOf(
        {Box("ftyp").text("qt  ").u32(0).text("qt  "), Box("moov").add(mvhd).add(meta), Box("mdat").zeros(16)});
}

TEST(HoravaneInspect, MovieIsDatedAndSavedByItsMetadataDateUnderTheRegisteredSettings) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = writeFile(dir, QStringLiteral("IMG_0001.MOV"), iphoneLikeMovie());
    ASSERT_FALSE(path.isEmpty());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));

    const ToolRun inspected = runTool({path}, environment);
    ASSERT_EQ(inspected.lines.size(), 1);
    const QJsonObject item = inspected.lines[0].value(QStringLiteral("item")).toObject();
    EXPECT_EQ(item.value(QStringLiteral("spType")).toInteger(), 21);
    EXPECT_EQ(item.value(QStringLiteral("spDateTimeOriginal")).toString(), QStringLiteral("2019-02-12T07:27:12Z"));

    const ToolRun saved =
        runTool({QStringLiteral("--shift"), QStringLiteral("3600"), QStringLiteral("--save"), path}, environment);
    EXPECT_EQ(saved.exitCode, 0);
    ASSERT_EQ(saved.lines.size(), 1);
    EXPECT_TRUE(saved.lines[0].value(QStringLiteral("saveErrors")).toArray().isEmpty());
    const QVariantMap header =
        MySingleFolderDataReader::quicktimeHeaderDataForMovieFileAtPath(path, true).value_or(QVariantMap());
    const QString stamp = TimestampCodecs::stringFromUnterminatedStringData(
        header.value(QStringLiteral("QtCreationdateData")).toByteArray());
    const platform::OptionalDate metadataDate = TimestampCodecs::dateFromMDTATimeStamp(stamp);
    ASSERT_TRUE(metadataDate) << stamp.toStdString();
    EXPECT_EQ(metadataDate->secondsSince1970(), 1549960032.0) << stamp.toStdString();   // 2019-02-12 08:27:12 Z
}

}   // namespace
