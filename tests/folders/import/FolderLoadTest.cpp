// A folder's load on its own thread: the date source chosen per file, the first-date sheet for empty date tags, the
// time-zone checks of the load, the progress it reports, sidecars, movies, and pairs.

#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemZones.h"
#include "platform/FileNames.h"
#include "platform/FileTimes.h"
#include "platform/TimeZone.h"
#include "tests/folders/ImportTestSupport.h"
#include "tests/media/BoxBuilder.h"
#include "tests/media/StillFileBuilders.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

using import_testing::loadFolder;
using import_testing::writeFile;
using platform::ByteOrder;
using platform::Bytes;
using platform::Date;
using platform::OptionalDate;
using testing_support::utcDate;

Bytes stampData(std::string_view stamp) { return still_testing::text(stamp) + Bytes(1, '\0'); }

// A JPEG whose EXIF holds the given date tags; a stamp of zeros is an empty tag.
Bytes jpegWithDates(const std::vector<std::pair<uint16_t, std::string_view>>& dates) {
    still_testing::TiffBuilder tiff(ByteOrder::Big);
    const int exif = tiff.addIfd();
    tiff.pointer(0, 0x8769, exif);
    for (const auto& [tag, stamp] : dates) {
        tiff.ascii(tag == 0x0132 ? 0 : exif, tag, stampData(stamp));
    }
    return still_testing::JpegBuilder().exif(tiff.build()).append(platform::bytesOf({0xFF, 0xD9})).build();
}

Bytes jpegTakenAt(std::string_view stamp) { return jpegWithDates({{0x9003, stamp}}); }

// A camera RAW file (a TIFF structure) taken at the stamp.
Bytes rawTaken(std::string_view stamp) {
    still_testing::TiffBuilder tiff(ByteOrder::Little);
    const int exif = tiff.addIfd();
    tiff.pointer(0, 0x8769, exif);
    tiff.ascii(exif, 0x9003, stampData(stamp));
    return tiff.build();
}

// A QuickTime movie whose header holds the two times (seconds since 1904).
Bytes quickTimeMovie(uint32_t creation, uint32_t modification) {
    using box_testing::Box;
    return box_testing::fileOf(
        {Box("ftyp").text("qt  ").u32(0).text("qt  "),
         Box("moov").add(Box("mvhd").fullBox(0).u32(creation).u32(modification).u32(600).u32(2401).zeros(80))});
}

// An XMP sidecar naming the extension of the file it belongs to; none: it names none.
Bytes sidecarNaming(std::optional<std::string_view> extension) {
    const Bytes naming = extension ? still_testing::text(" photoshop:SidecarForExtension=\"") +
                                         still_testing::text(*extension) + still_testing::text("\"")
                                   : still_testing::text(" photoshop:Headline=\"a day out\"");
    return still_testing::text(
               "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
               "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
               "xmlns:photoshop=\"http://ns.adobe.com/photoshop/1.0/\"") +
           naming + still_testing::text("/></rdf:RDF></x:xmpmeta>");
}

OptionalDate creationOf(const QString& path) {
    const auto times = platform::FileTimes::atPath(path);
    return times ? (times->creation ? times->creation : OptionalDate(times->modification)) : std::nullopt;
}

class FolderLoadTest : public testing::Test {
protected:
    QString put(const QString& name, const Bytes& bytes) { return writeFile(m_dir.filePath(name), bytes); }
    MySingleFolder& folder() {
        if (!m_folder) {
            m_folder = std::make_unique<MySingleFolder>(m_hub, m_dir.path(), false);
        }
        return *m_folder;
    }
    MySinglePic* item(const QString& name) {
        for (MySinglePic* pic : folder().allImportRelevantFiles()) {
            if (pic->spName() == name) {
                return pic;
            }
            if (MySinglePic* dependent = pic->bundleDependentImage(); dependent && dependent->spName() == name) {
                return dependent;
            }
        }
        return nullptr;
    }

    import_testing::SettingsHub m_hub;
    import_testing::TestBookkeeping m_bookkeeping{m_hub.defaults};
    import_testing::StandInItemWork m_work{m_bookkeeping};
    QTemporaryDir m_dir;
    std::unique_ptr<MySingleFolder> m_folder;
};

// Files with empty date tags are dated as the first-date sheet decides: the sheet is asked once per folder, and a
// fixed date advances by one step per file, continuing across the folder's later loads.
TEST_F(FolderLoadTest, EmptyDateTagsAreDatedAsTheFirstDateSheetDecides) {
    struct Case {
        const char* name;
        int option;   // the sheet's "withEmptyExifFixDate"; 0: the sheet is skipped by the setting
        int32_t type;
        bool fixedDates;   // dated D, D + 600 s, D + 1200 s
    };
    const Case cases[] = {{"FixedDateInMinuteSteps", 3, 8, true},
                          {"FileCreationDate", 2, 5, false},
                          {"SheetSkippedBySetting", 0, 5, false}};
    const Date start = utcDate(2020, 5, 1, 12, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
            writeFile(dir.filePath(QLatin1String(name)), jpegWithDates({{0x9003, "0000:00:00 00:00:00"}}));
        }
        m_hub.defaults.setValue("skipEmptyTagImportOptions", c.option == 0);
        m_bookkeeping.ui.firstDateSheets = 0;
        m_bookkeeping.ui.onSheet = [this, &c, start] {
            m_hub.defaults.setValue("withEmptyExifFixDate", c.option);
            m_hub.defaults.setValue("prefFixDateDate", start.secondsSince1970());
            m_hub.defaults.setValue("prefFixDateStepValue", 10);
            m_hub.defaults.setValue("prefFixDateStepperKind", 1);
        };
        MySingleFolder folder(m_hub, dir.path(), false);
        loadFolder(folder, m_bookkeeping);
        EXPECT_EQ(m_bookkeeping.ui.firstDateSheets, c.option == 0 ? 0 : 1);
        const std::vector<MySinglePic*> pics = folder.sfPicDetails_fullArray();
        ASSERT_EQ(pics.size(), 3u);
        for (size_t i = 0; i < pics.size(); ++i) {
            EXPECT_EQ(pics[i]->spType(), dateSource::fromNumber(c.type));
            const OptionalDate expected = c.fixedDates ? OptionalDate(start.addingTimeInterval(600.0 * double(i)))
                                                       : creationOf(pics[i]->spPath());
            EXPECT_EQ(pics[i]->dates().spDateTimeOriginal(), expected);
        }
        EXPECT_EQ(folder.fixedDates(), 3);
        if (c.fixedDates) {
            EXPECT_EQ(folder.perFolderImportOptions().value("intervalStepper").toDouble(), 1800.0);
        }
    }
}

// Only the user's answer to the first-date sheet dates files by an import option, which is a change to save. While
// the sheet waits the folder's load waits with it; when nobody answers (the application quits and cancels the sheet)
// nothing is decided for the folder: a still with empty date tags is no item, a movie with zero header dates is dated
// by its file like a movie without a usable header, and nothing is unsaved.
TEST_F(FolderLoadTest, OnlyAnAnsweredFirstDateSheetDatesByAnImportOption) {
    struct Case {
        const char* name;
        std::optional<int> answer;   // the sheet's "withEmptyExifFixDate"; none: cancelled unanswered
        std::optional<DateSource> still;
        DateSource movie;
    };
    const Case cases[] = {
        {"CreationDates", 2, DateSource::EmptyOriginalFileDate, DateSource::EmptyMovieHeaderFileDate},
        {"DateSequence", 3, DateSource::EmptyOriginalSequence, DateSource::EmptyMovieHeaderSequence},
        {"NobodyAnswered", std::nullopt, std::nullopt, DateSource::MovieFileDate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString movie = writeFile(dir.filePath("ZERO.MOV"), quickTimeMovie(0, 0));
        writeFile(dir.filePath("empty.jpg"), jpegWithDates({{0x9003, "0000:00:00 00:00:00"}}));
        m_hub.defaults.setValue("skipEmptyTagImportOptions", false);
        m_hub.defaults.setValue("withEmptyExifFixDate", 2);
        m_bookkeeping.ui.holdSheets = true;
        m_bookkeeping.ui.firstDateSheets = 0;
        MySingleFolder folder(m_hub, dir.path(), false);
        std::atomic<bool> done{false};
        std::thread load([this, &folder, &done] {
            folder.updatePicData(m_bookkeeping);
            done.store(true);
        });
        // The sheet is up and the load waits for it: nothing has reached the folder.
        ASSERT_TRUE(import_testing::runUntil([this] { return m_bookkeeping.ui.firstDateSheets == 1; }));
        EXPECT_FALSE(done.load());
        EXPECT_TRUE(folder.sfPicDetails_fullArray().empty());
        if (c.answer) {
            m_hub.defaults.setValue("withEmptyExifFixDate", *c.answer);
            m_bookkeeping.ui.closeHeldSheet();
        } else {
            m_bookkeeping.cancelImportSheets();
            m_bookkeeping.ui.heldSheet = {};
        }
        EXPECT_TRUE(import_testing::runUntil([&done] { return done.load(); }));
        load.join();
        QCoreApplication::processEvents();

        const std::vector<MySinglePic*> pics = folder.sfPicDetails_fullArray();
        const auto named = [&pics](const QString& name) -> MySinglePic* {
            const auto found =
                std::find_if(pics.begin(), pics.end(), [&](MySinglePic* p) { return p->spName() == name; });
            return found == pics.end() ? nullptr : *found;
        };
        ASSERT_NE(named("ZERO.MOV"), nullptr);
        EXPECT_EQ(named("ZERO.MOV")->spType(), c.movie);
        if (c.movie != DateSource::EmptyMovieHeaderSequence) {
            EXPECT_EQ(named("ZERO.MOV")->dates().spDateTimeOriginal(), creationOf(movie));
        }
        ASSERT_EQ(named("empty.jpg") != nullptr, c.still.has_value());
        if (c.still) {
            EXPECT_EQ(named("empty.jpg")->spType(), *c.still);
        }
        EXPECT_EQ(named("ZERO.MOV")->hasImportOptionChanges(), c.answer.has_value());
        EXPECT_EQ(folder.isImportSheetDone(), c.answer.has_value());
        EXPECT_EQ(folder.fixedDates(), c.answer ? 2 : 0);
        EXPECT_EQ(folder.isUnsavedFolder(), c.answer.has_value());
    }
    m_bookkeeping.ui.holdSheets = false;
}

// A local time in the hour repeated when daylight-saving time ends is read as the later instant and marked
// ambiguous; an hour later nothing is ambiguous.
TEST_F(FolderLoadTest, RepeatedLocalTimeTakesTheLaterInstantAndIsMarkedAmbiguous) {
    media_testing::ScopedSystemZone berlin("Europe/Berlin");
    put("repeated.jpg", jpegTakenAt("2021:10:31 02:30:00"));
    put("later.jpg", jpegTakenAt("2021:10:31 04:30:00"));
    loadFolder(folder(), m_bookkeeping);
    ASSERT_NE(item("repeated.jpg"), nullptr);
    ASSERT_NE(item("later.jpg"), nullptr);
    EXPECT_EQ(item("repeated.jpg")->dates().spDateTimeOriginal(), utcDate(2021, 10, 31, 1, 30, 0));
    EXPECT_TRUE(item("repeated.jpg")->zones().dstAmbiguityAtImportState().any());
    EXPECT_EQ(item("later.jpg")->dates().spDateTimeOriginal(), utcDate(2021, 10, 31, 3, 30, 0));
    EXPECT_TRUE(item("later.jpg")->zones().dstAmbiguityAtImportState().none());
}

// Every listed entry advances the bar by one full step, whatever becomes of it, and the completion by the last unit:
// the bar ends exactly at its maximum. Sidecars found only by the re-scan of a prepared list were never listed and
// move nothing.
TEST_F(FolderLoadTest, ProgressEndsExactlyAtItsMaximum) {
    put(".DS_Store", "x");
    put("track.gpx", "<gpx/>");
    put("notes.txt", "no medium");
    put("looks.jpg", "no image inside");
    put("lonely.xmp", sidecarNaming("jpg"));
    put("IMG_1.JPG", jpegTakenAt("2021:07:04 10:30:00"));
    put("IMG_1.AAE", "<plist/>");
    put("CLIP.MOV", quickTimeMovie(3700000000u, 3700000000u));
    QDir(m_dir.path()).mkdir("sub");
    import_testing::ProgressRecorder progress(folder());
    loadFolder(folder(), m_bookkeeping);
    EXPECT_EQ(progress.maximum, 2 * 9 + 1);
    EXPECT_EQ(progress.units, progress.maximum);
    EXPECT_EQ(progress.clears, 1);

    // A prepared list of one file whose sidecar lies beside it unlisted.
    put("IMG_2.JPG", jpegTakenAt("2021:07:04 11:30:00"));
    put("IMG_2.xmp", sidecarNaming("jpg"));
    folder().addImagesToImport({"IMG_2.JPG"}, QString(), 0);
    import_testing::ProgressRecorder second(folder());
    loadFolder(folder(), m_bookkeeping);
    EXPECT_EQ(second.maximum, 2 * 1 + 1);
    EXPECT_EQ(second.units, second.maximum);
    ASSERT_NE(item("IMG_2.JPG"), nullptr);
    EXPECT_EQ(item("IMG_2.JPG")->spSidecarExtensions(), QStringList{"xmp"});
}

// An XMP sidecar that names no extension goes to the RAW file of a pair; one naming an extension neither medium has is
// given to none (error 16); a sidecar without medium matches none (error 17).
TEST_F(FolderLoadTest, SidecarsGoToTheirMediaOrAreReported) {
    put("IMG_1.CR2", rawTaken("2021:07:04 10:30:00"));
    put("IMG_1.JPG", jpegTakenAt("2021:07:04 10:30:00"));
    put("IMG_1.xmp", sidecarNaming(std::nullopt));
    put("IMG_2.JPG", jpegTakenAt("2021:07:04 11:30:00"));
    put("IMG_2.xmp", sidecarNaming("cr2"));
    put("orphan.AAE", "<plist/>");
    loadFolder(folder(), m_bookkeeping);
    const MySinglePic* raw = item("IMG_1.CR2");
    ASSERT_NE(raw, nullptr);
    ASSERT_NE(raw->bundleDependentImage(), nullptr);
    EXPECT_EQ(raw->bundleDependentImage()->spName(), "IMG_1.JPG");
    EXPECT_TRUE(raw->spSidecarExtensions().contains("xmp"));
    EXPECT_TRUE(item("IMG_2.JPG")->spSidecarExtensions().isEmpty());
    EXPECT_EQ(m_bookkeeping.ui.unattachedSidecars, QStringList{folder().sfFolderPath() + "/IMG_2.xmp"});
    EXPECT_EQ(m_bookkeeping.ui.unmatchedSidecars, QStringList{folder().sfFolderPath() + "/orphan.AAE"});
    EXPECT_EQ(folder().sfPics(), 2);
}

// Asked to set the files' dates from their metadata, a load gives each file its medium's date as modification date
// and records the file's dates as they then are; without the option, and for files moved into the folder, the files
// keep their dates.
TEST_F(FolderLoadTest, FileDatesFollowTheMetadataOnlyWhenAskedAndNeverForMovedFiles) {
    struct Case {
        const char* name;
        bool asked;
        bool moved;
        bool datesSet;
    };
    const Case cases[] = {
        {"Asked", true, false, true}, {"NotAsked", false, false, false}, {"AskedButMovedIn", true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = writeFile(QDir(dir.path()).filePath("IMG_1.JPG"), jpegTakenAt("2021:07:04 10:30:00"));
        ASSERT_FALSE(path.isEmpty());
        const auto before = platform::FileTimes::atPath(path);
        ASSERT_TRUE(before.has_value());
        MySingleFolder folder(m_hub, dir.path(), false);
        folder.setKeyStatesAtImport({{QStringLiteral("fixFinderDateOnImport"), c.asked}});
        if (c.moved) {
            folder.addImportBatch({{{QStringLiteral("IMG_1.JPG"), std::nullopt}}, true});
        }
        loadFolder(folder, m_bookkeeping);
        const std::vector<MySinglePic*> items = folder.allImportRelevantFiles();
        ASSERT_EQ(items.size(), 1u);
        const MySinglePic& pic = *items.front();
        ASSERT_TRUE(pic.dates().spDateTimeOriginal().has_value());
        const auto after = platform::FileTimes::atPath(path);
        ASSERT_TRUE(after.has_value());
        if (c.datesSet) {
            EXPECT_EQ(after->modification, *pic.dates().spDateTimeOriginal());
        } else {
            EXPECT_EQ(after->modification, before->modification);
        }
        EXPECT_EQ(pic.dates().fileModificationDateOLD(), after->modification);
    }
}

// A movie is never left without a date: zero header times and a header of a kind no date is read from take the file's
// creation date.
TEST_F(FolderLoadTest, MoviesWithoutAUsableHeaderDateTakeTheFileCreationDate) {
    m_hub.defaults.setValue("skipEmptyTagImportOptions", true);
    const QString zero = put("ZERO.MOV", quickTimeMovie(0, 0));
    loadFolder(folder(), m_bookkeeping);
    ASSERT_NE(item("ZERO.MOV"), nullptr);
    EXPECT_EQ(item("ZERO.MOV")->spType(), DateSource::EmptyMovieHeaderFileDate);
    EXPECT_EQ(item("ZERO.MOV")->dates().spDateTimeOriginal(), creationOf(zero));

    // A QuickTime movie read quickly whose header is of no type a date is read from.
    MySinglePic* movie = item("ZERO.MOV");
    movie->setQTMovieLateReadingInfo(QVariantMap{{"movieType", 18}});
    folder().updateQTMovieImport(*movie, m_bookkeeping);
    EXPECT_EQ(movie->spType(), DateSource::MovieFileDate);
    EXPECT_EQ(movie->dates().spDateTimeOriginal(), creationOf(zero));
}

// A file whose name is not valid UTF-8 is imported like any other: its item keeps the name's bytes (the date is read
// through them, the name shows its undecodable byte as a replacement character). A medium that cannot be read (a
// FIFO in a file's place, a link that leads nowhere, a file the user may not read) is no item: the import reports
// each with what happened, never dating it by its file-system dates.
TEST_F(FolderLoadTest, NamesThatAreNotUtf8AreImportedAndUnreadableFilesReported) {
    const QByteArray folderBytes = QFile::encodeName(m_dir.path());
    const QByteArray jpeg = jpegTakenAt("2021:07:04 10:30:00");
    const QByteArray latin1 = folderBytes + "/caf\xE9.jpg";
    const int fd = ::open(latin1.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, jpeg.constData(), size_t(jpeg.size())), jpeg.size());
    ::close(fd);
    const testing_support::ScopedFifo fifo(m_dir.filePath("piped.jpg"));
    ASSERT_TRUE(fifo.isValid());
    ASSERT_TRUE(QFile::link(m_dir.filePath("gone.jpg"), m_dir.filePath("dangling.JPG")));
    const QString locked = put("locked.jpg", jpeg);
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    const bool lockedIsUnreadable = ::access(QFile::encodeName(locked).constData(), R_OK) != 0;   // not for root
    put("notes.txt", "a text");
    put("plain.jpg", jpeg);
    const testing_support::ScopedFifo otherFifo(m_dir.filePath("pipe"));   // no medium by its name

    loadFolder(folder(), m_bookkeeping);
    std::vector<MySinglePic*> items = folder().allImportRelevantFiles();
    ASSERT_EQ(items.size(), lockedIsUnreadable ? 2U : 3U);
    MySinglePic* cafe = nullptr;
    for (MySinglePic* pic : items) {
        if (pic->spName() != "locked.jpg" && pic->spName() != "plain.jpg") {
            cafe = pic;
        }
    }
    ASSERT_NE(cafe, nullptr);
    ASSERT_NE(item("plain.jpg"), nullptr);
    EXPECT_EQ(platform::encodeFileName(cafe->spPath()), latin1);
    EXPECT_EQ(cafe->spDisplayName(), QStringLiteral("caf\uFFFD.jpg"));
    EXPECT_EQ(cafe->spType(), DateSource::ExifOriginal);
    EXPECT_EQ(cafe->dates().spDateTimeOriginal(), item("plain.jpg")->dates().spDateTimeOriginal());
    EXPECT_TRUE(cafe->dates().spDateTimeOriginal());

    const QString path = folder().sfFolderPath();
    QStringList expected{path + "/dangling.JPG: is a link that leads to no file",
                         path + "/piped.jpg: is a FIFO, not a file"};
    if (lockedIsUnreadable) {
        expected.append(path + "/locked.jpg: cannot be read: permission denied");
    }
    QStringList reported = m_bookkeeping.ui.notImportedFiles;
    reported.sort();
    expected.sort();
    EXPECT_EQ(reported, expected);
}

}   // namespace
