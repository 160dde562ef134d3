// The in-place save of a media item on files built byte by byte: exactly the date bytes change, each failure has its
// error id and leaves records that match the file, fields too short for their bytes are never written in place, and
// a dependent's written location stays pending when a later step of its save fails.

#include "media/item/ItemInPlaceSave.h"
#include "media/item/ItemNewDates.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "folders/FolderZoneMap.h"
#include "tests/media/MediaTestDoubles.h"
#include "tests/folders/InPlaceSaveTestSupport.h"

#include "platform/FileTimes.h"
#include "platform/PositionedReader.h"
#include "tests/media/BoxBuilder.h"
#include "tests/media/RiffBuilder.h"
#include "tests/media/StillFileBuilders.h"

#include <QtCore/QDir>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace {

using namespace save_testing;
using platform::ByteOrder;
using platform::Bytes;
using still_testing::text;
using SaveError = MySinglePic::SaveError;

// The stamps of the still fixture before and after a shift of one hour (Europe/Berlin, summer: +02:00).
constexpr std::string_view kStamp = "2021:07:04 10:30:00";
constexpr std::string_view kStampLater = "2021:07:04 11:30:00";

struct StillDates {
    std::string_view stamp = kStamp;
    uint32_t gpsHour = 8;   // the GPS time stamp is UTC
    uint32_t originalCount = 20;   // the count of DateTimeOriginal's ASCII field
    bool gpsAsText = false;   // latitude, longitude and time stamp as ASCII text, as some phones store them
    std::string_view offsetTime = "+02:00";   // DateTimeOriginal's offset time
    std::string_view gpsDate = "2021:07:04";
};

// A JPEG whose EXIF holds the TIFF date, DateTimeOriginal with its offset time, DateTimeDigitized, GPS time and date
// stamps and a location. Every value keeps its place whatever the dates, so the file built with the later dates is
// the file a save of one hour must give.
Bytes stillTiff(ByteOrder order, const StillDates& dates) {
    still_testing::TiffBuilder tiff(order);
    const int exif = tiff.addIfd();
    const int gps = tiff.addIfd();
    const Bytes stamp = text(dates.stamp) + '\0';
    tiff.ascii(0, 0x0132, stamp).pointer(0, 0x8769, exif).pointer(0, 0x8825, gps);
    tiff.entry(exif, 0x9003, still_testing::kAscii, dates.originalCount, stamp.left(dates.originalCount));
    tiff.ascii(exif, 0x9004, stamp).ascii(exif, 0x9011, text(dates.offsetTime) + '\0');
    tiff.ascii(gps, 1, text(std::string_view("N\0", 2))).ascii(gps, 3, text(std::string_view("E\0", 2)));
    if (dates.gpsAsText) {
        tiff.ascii(gps, 2, text(std::string_view("48,51,30\0", 9)))
            .ascii(gps, 4, text(std::string_view("2,17,40\0", 8)));
        tiff.ascii(gps, 7, text(std::string_view("08,00000,30,00000,00,00000\0", 27)));
    } else {
        tiff.rationals(gps, 2, {{48, 1}, {51, 1}, {30240, 1000}}).rationals(gps, 4, {{2, 1}, {17, 1}, {40200, 1000}});
        tiff.rationals(gps, 7, {{dates.gpsHour, 1}, {30, 1}, {0, 1}});
    }
    tiff.ascii(gps, 0x1D, text(dates.gpsDate) + '\0');
    return tiff.build();
}

// A scan header, one byte of scan data and the end marker: without a scan ExifTool refuses to rewrite a JPEG.
Bytes scanAndEnd() {
    return platform::bytesOf({0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x00, 0xFF, 0xD9});
}

Bytes stillFile(ByteOrder order, const StillDates& dates) {
    return still_testing::JpegBuilder().exif(stillTiff(order, dates)).append(scanAndEnd()).build();
}

// The same EXIF in a PNG's eXIf chunk, whose checksum covers the dates.
Bytes pngFile(const StillDates& dates) {
    return still_testing::PngBuilder().ihdr().idat().exif(stillTiff(ByteOrder::Big, dates)).iend().build();
}
constexpr size_t kPngExifChunkIndex = 2;

// A QuickTime movie dated by its header (2021-07-04 08:30:00 UTC, seconds since 1904) with a metadata creation stamp.
Bytes movieFile(uint32_t seconds, const QByteArray& stamp) {
    using box_testing::Box;
    const auto dataAtom = [](const QByteArray& value) { return Box("data").u32(1).u32(0).text(value); };
    const QByteArray key = "com.apple.quicktime.creationdate";
    const Box meta =
        Box("meta")
            .add(Box("hdlr").fullBox(0).u32(0).text("mdta").zeros(12).u8(0))
            .add(Box("keys").fullBox(0).u32(1).u32(static_cast<uint32_t>(8 + key.size())).text("mdta").text(key))
            .add(Box("ilst").add(Box(1u).add(dataAtom(stamp))));
    const Box mvhd = Box("mvhd").fullBox(0).u32(seconds).u32(seconds).u32(600).u32(2401).zeros(80);
    return box_testing::fileOf(
        {Box("ftyp").text("qt  ").u32(0).text("qt  "), Box("moov").add(mvhd).add(meta), Box("mdat").zeros(16)});
}
constexpr uint32_t kMovieSeconds = 3708232200;   // 2021-07-04 08:30:00 UTC

Bytes aviFile(const QByteArray& stamp) {
    RiffBuilder avi("AVI ");
    avi.list("hdrl", RiffBuilder::chunkBytes("IDIT", stamp + QByteArray("\n\0", 2)));
    avi.chunk("idx1", Bytes(16, '\0'));
    return avi.build();
}

class InPlaceSave : public SaveFixture {
protected:
    MySinglePic* importWritten(const QString& name, const Bytes& bytes, MySingleFolder* folder = nullptr) {
        EXPECT_FALSE(writeFile(name, bytes).isEmpty());
        return importFile(name, folder);
    }
    // The ids the run recorded for `pic` from its `from`-th error on: an item freed earlier may have had the same
    // address, so a test that makes items one after another counts only what came after it made this one.
    std::vector<int64_t> errorIdsOf(const MySinglePic& pic, size_t from = 0) const {
        std::vector<int64_t> ids;
        const auto errors = m_run->errors();
        for (size_t i = from; i < errors.size(); ++i) {
            if (errors[i].second == &pic) {
                ids.push_back(errors[i].first);
            }
        }
        return ids;
    }
    static platform::Date recordedModification(const MySinglePic& pic) {
        return pic.record().picAttributeForKey(Key::kFileModificationDate).value<platform::Date>();
    }
    // The options of the run calculated, then the save with every field write going through `writer`.
    bool saveThrough(MySinglePic& pic, const LocationFieldWriter& writer) {
        pic.newDates().calculateNewDatesWithCachedPrefSettings(&m_run->options());
        return pic.inPlaceSave().verifyFileAndSaveChanges(true, ItemInPlaceSave::SaveFilesOfType::ItemAndDependent,
                                                          true, writer);
    }
};

struct ExactCase {
    const char* name;
    const char* file;
    Bytes before;
    Bytes after;   // the same file built with every date one hour later
    int32_t type;   // the date source type the import gives
};

// After a shift of one hour the file is the one built with the later dates, byte for byte: each stamp, offset time,
// GPS stamp, movie time and RIFF date was rewritten in place with its own length, and nothing else changed.
TEST_F(InPlaceSave, ChangesExactlyTheDateBytes) {
    const ExactCase cases[] = {
        {"JpegLittleEndian", "little.jpg", stillFile(ByteOrder::Little, {}),
         stillFile(ByteOrder::Little, {kStampLater, 9}), 1},
        {"JpegBigEndian", "big.jpg", stillFile(ByteOrder::Big, {}), stillFile(ByteOrder::Big, {kStampLater, 9}), 1},
        // The eXIf chunk's checksum is renewed over the new dates.
        {"Png", "still.png", pngFile({}), pngFile({kStampLater, 9}), 1},
        {"Movie", "movie.mov", movieFile(kMovieSeconds, "2021-07-04T10:30:00+0200"),
         movieFile(kMovieSeconds + 3600, "2021-07-04T11:30:00+0200"), 16},
        {"Avi", "movie.avi", aviFile("Mon Mar 10 15:04:43 2003"), aviFile("Mon Mar 10 16:04:43 2003"), 15},
    };
    for (const ExactCase& c : cases) {
        SCOPED_TRACE(c.name);
        MySinglePic* pic = importWritten(QLatin1String(c.file), c.before);
        ASSERT_TRUE(pic);
        ASSERT_EQ(pic->spType(), dateSource::fromNumber(c.type));
        ASSERT_EQ(verify(*pic), FileState::Unchanged);
        const platform::OptionalDate original = pic->dates().exifDateTimeOriginalOLD();

        const SingleItemSaveRun::Outcome outcome = shiftAndSave(*pic);
        EXPECT_TRUE(outcome.saved);
        EXPECT_TRUE(outcome.errorIds.empty());
        EXPECT_EQ(readAll(pic->spPath()), c.after);
        EXPECT_EQ(pic->dates().exifDateTimeOriginalOLD(), original->addingTimeInterval(kHour));
        EXPECT_EQ(pic->dates().spDateTimeOriginal(), pic->dates().exifDateTimeOriginalOLD());
        EXPECT_EQ(pic->changeStates().saveErrorType(), 0u);
        EXPECT_EQ(pic->dates().singlePicModification(), 0.0);   // the shift was written
        EXPECT_EQ(verify(*pic), FileState::Unchanged);
    }
}

// Latitude, longitude and GPS time stored as text are no GPS fields of the item: it has no position and no GPS time
// from them, and a save leaves the text as it is. Read as rationals, the text gave a position near 1°N 1°E, and the
// save wrote 24 binary bytes over the time stamp.
TEST_F(InPlaceSave, KeepsGpsFieldsStoredAsText) {
    StillDates dates;
    dates.gpsAsText = true;
    MySinglePic* pic = importWritten(QStringLiteral("text-gps.jpg"), stillFile(ByteOrder::Little, dates));
    ASSERT_TRUE(pic);
    EXPECT_FALSE(pic->location().gpsLat());
    EXPECT_FALSE(pic->location().gpsLong());
    EXPECT_FALSE(pic->record().picAttributeForKey(Key::kGPSLocation).isValid());
    EXPECT_FALSE(pic->record().picAttributeForKey(Key::kGPSTimeStamp).isValid());

    const SingleItemSaveRun::Outcome outcome = shiftAndSave(*pic);
    EXPECT_TRUE(outcome.saved);
    EXPECT_TRUE(outcome.errorIds.empty());
    dates.stamp = kStampLater;
    EXPECT_EQ(readAll(pic->spPath()), stillFile(ByteOrder::Little, dates));   // the dates moved, the text did not
    EXPECT_EQ(verify(*pic), FileState::Unchanged);
    EXPECT_EQ(m_run->xtController().processId(), 0);   // written in place: no ExifTool was started for it
}

struct ErrorCase {
    const char* name;
    std::function<void(MySinglePic& pic, const QString& path)> damage;
    int64_t savingId;
    FileState stateAfterVerifying;
};

// Each failure of the road has its id, 8 apart between the save and the verification before a rename; the file is
// not written, and the verification stores what it found.
TEST_F(InPlaceSave, ReportsEachFailureWithItsErrorId) {
    const auto shiftModificationDate = [](MySinglePic& pic, double seconds) {
        ASSERT_TRUE(platform::FileTimes::setModificationTime(pic.spPath(),
                                                             recordedModification(pic).addingTimeInterval(seconds)));
    };
    const std::vector<ErrorCase> cases = {
        {"FileGone", [](MySinglePic&, const QString& path) { QFile::remove(path); }, 4, FileState::Missing},
        {"CannotBeOpened",   // a directory where the file was: it exists but opens for nothing
         [](MySinglePic&, const QString& path) {
             QFile::remove(path);
             QDir().mkdir(path);
         },
         2, FileState::Unchanged},
        {"ModificationDateChanged", [&](MySinglePic& pic, const QString&) { shiftModificationDate(pic, 10.0); }, 3,
         FileState::SizeOrFileDatesChanged},
        {"DateBytesChanged",   // size and dates as recorded, one digit of DateTimeOriginal not
         [&](MySinglePic& pic, const QString& path) {
             auto file = platform::PositionedWriter::open(path);
             ASSERT_TRUE(file);
             ASSERT_TRUE(
                 file->writeAt(pic.record().picAttributeForKey(Key::kExifDateTimeOriginalOffset).toULongLong(), "9"));
             file.reset();
             shiftModificationDate(pic, 0.0);
         },
         3, FileState::ContentChanged},
        {"Outdated",
         [](MySinglePic& pic, const QString&) { pic.verification().setFileUnchangedState(FileState::Outdated); }, 3,
         FileState::Outdated},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QLatin1String(c.name) + QStringLiteral(".jpg");
        const Bytes bytes = stillFile(ByteOrder::Little, {});
        MySingleFolder verifyingFolder(media_testing::neutralHub(), m_dir.path(), true);
        MySinglePic* saved = importWritten(name, bytes);
        MySinglePic* verified = importFile(name, &verifyingFolder);
        ASSERT_TRUE(saved && verified);
        c.damage(*saved, saved->spPath());
        if (c.stateAfterVerifying == FileState::Outdated) {
            c.damage(*verified, verified->spPath());
        }
        const QByteArray damaged = readAll(saved->spPath());
        const size_t errorsBefore = m_run->errors().size();

        const SingleItemSaveRun::Outcome outcome = shiftAndSave(*saved);
        EXPECT_FALSE(outcome.saved);
        EXPECT_EQ(outcome.errorIds, std::vector<int64_t>{c.savingId});
        EXPECT_EQ(saved->changeStates().saveErrorType(), SaveError::kDateTime);
        EXPECT_NE(saved->dates().singlePicModification(), 0.0);   // still pending

        EXPECT_FALSE(verified->inPlaceSave().verifyFileAndSaveChanges(false));
        EXPECT_EQ(errorIdsOf(*verified, errorsBefore), std::vector<int64_t>{c.savingId + 8});
        EXPECT_EQ(verified->verification().fileUnchangedState(), c.stateAfterVerifying);
        EXPECT_EQ(readAll(saved->spPath()), damaged);   // nothing was written
    }
}

// Location work needs the item's XMP sidecar: a missing one is error 15, one that cannot be opened for updating 7.
TEST_F(InPlaceSave, LocationWorkNeedsAnUpdatableSidecar) {
    const std::pair<const char*, int64_t> cases[] = {{"missing", 15}, {"directory", 7}};
    for (const auto& [sidecar, id] : cases) {
        SCOPED_TRACE(sidecar);
        const QString base = QString::fromLatin1(sidecar);
        const Bytes bytes = stillFile(ByteOrder::Little, {});
        MySinglePic* pic = importWritten(base + QStringLiteral(".jpg"), bytes);
        ASSERT_TRUE(pic);
        pic->addSidecarExtension(QStringLiteral("xmp"));
        if (id == 7) {
            ASSERT_TRUE(QDir().mkdir(m_dir.filePath(base + QStringLiteral(".xmp"))));
        }
        pic->location().setGpsLatOld(pic->location().gpsLat());
        pic->location().setGpsLongOld(pic->location().gpsLong());
        pic->location().setGpsLat(-33.8688);
        pic->location().setGpsLong(151.2093);

        const SingleItemSaveRun::Outcome outcome = m_run->saveItem(*pic);
        EXPECT_FALSE(outcome.saved);
        EXPECT_EQ(outcome.errorIds, std::vector<int64_t>{id});
        EXPECT_EQ(pic->changeStates().saveErrorType(), SaveError::kLocation);
        EXPECT_TRUE(pic->location().gpsLatOld());   // the change stays pending
        EXPECT_EQ(readAll(pic->spPath()), bytes);
    }
}

// A DateTimeOriginal field of 19 bytes has no room for the zero byte after a stamp: it is never written in place.
// ExifTool rewrites it at full length; without ExifTool no date is written and the save fails with the date error.
TEST_F(InPlaceSave, WritesAShortDateFieldOnlyThroughExifTool) {
    for (const bool withExifTool : {false, true}) {
        SCOPED_TRACE(withExifTool ? "with ExifTool" : "without ExifTool");
        if (withExifTool && !testing_support::exiftoolAvailable()) {
            GTEST_SKIP() << "exiftool not found";
        }
        std::optional<ScopedEnv> noPath;
        if (!withExifTool) {
            noPath.emplace("PATH", QFile::encodeName(m_dir.path()));
        }
        const QString name = withExifTool ? QStringLiteral("rewritten.jpg") : QStringLiteral("refused.jpg");
        const Bytes bytes = stillFile(ByteOrder::Little, {kStamp, 8, 19});
        MySinglePic* pic = importWritten(name, bytes);
        ASSERT_TRUE(pic);
        ASSERT_EQ(pic->record().picAttributeForKey(Key::fieldCountKey(Key::kExifDateTimeOriginalOffset)).toLongLong(),
                  19);
        const platform::OptionalDate original = pic->dates().exifDateTimeOriginalOLD();
        const platform::OptionalDate digitized = pic->dates().exifDateTimeDigitizedOLD();

        const SingleItemSaveRun::Outcome outcome = shiftAndSave(*pic);
        EXPECT_EQ(verify(*pic), FileState::Unchanged);
        if (!withExifTool) {
            EXPECT_FALSE(outcome.saved);
            EXPECT_EQ(outcome.errorIds, std::vector<int64_t>{2});
            EXPECT_EQ(pic->changeStates().saveErrorType() & SaveError::kDateTime, SaveError::kDateTime);
            EXPECT_EQ(readAll(pic->spPath()), bytes);   // all or nothing: no other date either
            EXPECT_EQ(pic->dates().exifDateTimeOriginalOLD(), original);
            EXPECT_EQ(pic->dates().exifDateTimeDigitizedOLD(), digitized);
            continue;
        }
        EXPECT_TRUE(outcome.saved);
        EXPECT_TRUE(outcome.errorIds.empty());
        MySingleFolder reading(media_testing::neutralHub(), m_dir.path(), true);
        MySinglePic* reread = importFile(name, &reading);
        ASSERT_TRUE(reread);
        EXPECT_EQ(
            reread->record().picAttributeForKey(Key::fieldCountKey(Key::kExifDateTimeOriginalOffset)).toLongLong(), 20);
        EXPECT_EQ(reread->dates().exifDateTimeOriginalOLD(), original->addingTimeInterval(kHour));
        EXPECT_EQ(reread->dates().exifDateTimeDigitizedOLD(), digitized->addingTimeInterval(kHour));
    }
}

// A value no field can hold (a year after 9999) stops every date write: nothing is marked as written, and the item
// keeps its change with the date error.
TEST_F(InPlaceSave, WritesNoDateWhenOneCannotBeHeld) {
    const Bytes bytes = stillFile(ByteOrder::Little, {});
    MySinglePic* pic = importWritten(QStringLiteral("far.jpg"), bytes);
    ASSERT_TRUE(pic);
    const platform::OptionalDate original = pic->dates().exifDateTimeOriginalOLD();
    const SingleItemSaveRun::Outcome outcome = shiftAndSave(*pic, 8000.0 * 365.25 * 86400.0);
    EXPECT_FALSE(outcome.saved);
    EXPECT_TRUE(outcome.preSaveErrors.contains(ItemNewDates::PreSaveErrorKey::kOutOfRange));
    EXPECT_EQ(outcome.errorIds, std::vector<int64_t>{2});
    EXPECT_EQ(pic->changeStates().saveErrorType(), SaveError::kDateTime);
    EXPECT_EQ(pic->dates().exifDateTimeOriginalOLD(), original);
    EXPECT_EQ(pic->dates().spDateTimeOriginal(), original);
    EXPECT_EQ(readAll(pic->spPath()), bytes);
    EXPECT_EQ(verify(*pic), FileState::Unchanged);
}

// A write that fails after some bytes went in: what was written goes back, the records match the file (a field that
// cannot be put back records what it holds), the file keeps its verified modification date, and the next save gives
// exactly the file of a single shift, not of two.
TEST_F(InPlaceSave, FailedWriteLeavesRecordsOfTheFileAndTheNextSaveSucceeds) {
    for (const bool failsAgain : {false, true}) {
        SCOPED_TRACE(failsAgain ? "the field cannot be put back" : "the field is put back");
        const QString name = failsAgain ? QStringLiteral("stuck.jpg") : QStringLiteral("back.jpg");
        const Bytes bytes = stillFile(ByteOrder::Little, {});
        MySinglePic* pic = importWritten(name, bytes);
        ASSERT_TRUE(pic);
        const uint64_t digitizedAt = pic->record().picAttributeForKey(Key::kExifDateTimeDigitizedOffset).toULongLong();
        const platform::Date modification = recordedModification(*pic);
        int failures = 0;
        // The digitized date's field takes 15 bytes (its new hour among them) and fails; with failsAgain the write that
        // puts its old bytes back fails as well.
        const LocationFieldWriter writer = [&](const platform::PositionedWriter& file, uint64_t offset,
                                               platform::ByteView data) {
            if (offset != digitizedAt) {
                return file.writeAt(offset, data);
            }
            if (failures++ == 0) {
                return file.writeAt(offset, data.first(15)) && false;
            }
            return !failsAgain && file.writeAt(offset, data);
        };
        pic->dates().updateSinglePicModificationBy(kHour);
        EXPECT_FALSE(saveThrough(*pic, writer));
        EXPECT_EQ(errorIdsOf(*pic), std::vector<int64_t>{2});
        EXPECT_EQ(pic->changeStates().saveErrorType(), SaveError::kDateTime);
        const Bytes now = readAll(pic->spPath());
        EXPECT_EQ(pic->record().picAttributeForKey(Key::kExifDateTimeDigitizedData).toByteArray(),
                  now.mid(static_cast<qsizetype>(digitizedAt), 19) + '\0');
        EXPECT_EQ(now == bytes, !failsAgain);
        EXPECT_EQ(platform::FileTimes::atPath(pic->spPath())->modification, modification);
        EXPECT_EQ(verify(*pic), FileState::Unchanged);

        const SingleItemSaveRun::Outcome retry = m_run->saveItem(*pic);
        EXPECT_TRUE(retry.saved);
        EXPECT_TRUE(retry.errorIds.empty());
        EXPECT_EQ(readAll(pic->spPath()), stillFile(ByteOrder::Little, {kStampLater, 9}));
        EXPECT_EQ(pic->changeStates().saveErrorType(), 0u);
        EXPECT_EQ(verify(*pic), FileState::Unchanged);
    }
}

// A written stamp and its offset time are one value: while saves move a date back and forth over the start of summer
// time (01:30 +01:00 and 03:30 +02:00, one hour apart, the folder converted to Paris time), a reader on another thread
// sees each stamp with the offset time written with it, never the new stamp with the old offset time (which would
// name another instant).
TEST_F(InPlaceSave, AWrittenStampIsReadWithItsOwnOffsetTime) {
    StillDates winter;
    winter.stamp = "2021:03:28 01:30:00";
    winter.offsetTime = "+01:00";
    winter.gpsHour = 0;
    winter.gpsDate = "2021:03:28";
    MySinglePic* pic = importWritten(QStringLiteral("spring.jpg"), stillFile(ByteOrder::Little, winter));
    ASSERT_TRUE(pic);
    // Without a zone of the folder's the stamps stay on the camera's clock (+01:00); converted, they take Paris time.
    m_folder->setZoneMaps({std::nullopt, FolderZoneMap(QStringLiteral("Europe/Paris"))});
    const auto recorded = [pic] {
        return pic->record().recordedStamp(Key::kExifDateTimeOriginalData, Key::kExifOffsetTimeOriginalData);
    };
    const MySinglePic::RecordedStamp before = recorded();
    ASSERT_TRUE(shiftAndSave(*pic, kHour).saved);
    const MySinglePic::RecordedStamp after = recorded();
    ASSERT_EQ(after.date, text(std::string_view("2021:03:28 03:30:00\0", 20)));
    ASSERT_EQ(after.offsetTime, text(std::string_view("+02:00\0", 7)));
    ASSERT_NE(before.offsetTime, after.offsetTime);

    constexpr int kSaves = 300;
    std::atomic<bool> saving{true};
    std::atomic<int64_t> reads{0};
    std::atomic<int64_t> torn{0};
    std::thread reader([&] {
        while (saving || reads == 0) {
            const MySinglePic::RecordedStamp read = recorded();
            ++reads;
            const bool whole = (read.date == before.date && read.offsetTime == before.offsetTime) ||
                               (read.date == after.date && read.offsetTime == after.offsetTime);
            torn += whole ? 0 : 1;
        }
    });
    int saved = 0;
    for (int i = 0; i < kSaves; ++i) {
        saved += shiftAndSave(*pic, i % 2 == 0 ? -kHour : kHour).saved ? 1 : 0;
    }
    saving = false;
    reader.join();
    EXPECT_EQ(saved, kSaves);
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    // An even number of saves after the first: the file holds the summer time.
    StillDates summer = winter;
    summer.stamp = "2021:03:28 03:30:00";
    summer.offsetTime = "+02:00";
    summer.gpsHour = 1;
    EXPECT_EQ(recorded().date, after.date);
    EXPECT_EQ(readAll(pic->spPath()), stillFile(ByteOrder::Little, summer));
    EXPECT_EQ(verify(*pic), FileState::Unchanged);
}

// A PNG's eXIf chunk checksum is written with the dates, through the handle the save verified; when it cannot be, the
// save fails with error 2 and the dates go back, so that the file keeps a chunk whose checksum matches, and the next
// save writes them.
TEST_F(InPlaceSave, PngChecksumThatCannotBeWrittenFailsTheSaveAndTheDatesGoBack) {
    const Bytes bytes = pngFile({});
    MySinglePic* pic = importWritten(QStringLiteral("checksum.png"), bytes);
    ASSERT_TRUE(pic);
    const auto crcAt = still_testing::PngBuilder()
                           .ihdr()
                           .idat()
                           .exif(stillTiff(ByteOrder::Big, {}))
                           .iend()
                           .chunkOffset(kPngExifChunkIndex + 1) -
                       4;
    const LocationFieldWriter writer = [crcAt](const platform::PositionedWriter& file, uint64_t offset,
                                               platform::ByteView data) {
        return offset != crcAt && file.writeAt(offset, data);
    };
    const platform::Date modification = recordedModification(*pic);
    pic->dates().updateSinglePicModificationBy(kHour);
    EXPECT_FALSE(saveThrough(*pic, writer));
    EXPECT_EQ(errorIdsOf(*pic), std::vector<int64_t>{2});
    EXPECT_EQ(pic->changeStates().saveErrorType(), SaveError::kDateTime);
    EXPECT_EQ(readAll(pic->spPath()), bytes);
    EXPECT_EQ(platform::FileTimes::atPath(pic->spPath())->modification, modification);
    EXPECT_EQ(verify(*pic), FileState::Unchanged);

    const SingleItemSaveRun::Outcome retry = m_run->saveItem(*pic);
    EXPECT_TRUE(retry.saved);
    EXPECT_EQ(readAll(pic->spPath()), pngFile({kStampLater, 9}));
    EXPECT_TRUE(m_run->finish());   // on disk before the run reports success
}

// The location step writes a dependent's new position in place and clears its Old values; when a later ExifTool step
// of the same save fails, the dependent must still re-save its location next time instead of failing for ever.
TEST_F(InPlaceSave, DependentKeepsItsWrittenLocationPendingWhenALaterStepFails) {
    // The dependent lacks the TIFF date, which ExifTool is to add in the location step.
    still_testing::TiffBuilder tiff(ByteOrder::Little);
    const int exif = tiff.addIfd();
    const int gps = tiff.addIfd();
    tiff.pointer(0, 0x8769, exif).pointer(0, 0x8825, gps);
    tiff.ascii(exif, 0x9003, text(kStamp) + '\0').ascii(exif, 0x9004, text(kStamp) + '\0');
    tiff.ascii(gps, 1, text(std::string_view("N\0", 2))).rationals(gps, 2, {{48, 1}, {51, 1}, {30240, 1000}});
    tiff.ascii(gps, 3, text(std::string_view("E\0", 2))).rationals(gps, 4, {{2, 1}, {17, 1}, {40200, 1000}});
    const Bytes dependentBytes = still_testing::JpegBuilder().exif(tiff.build()).append(scanAndEnd()).build();
    MySinglePic* master = importWritten(QStringLiteral("pair.tif"), stillTiff(ByteOrder::Little, {}));
    MySinglePic* dependent = importWritten(QStringLiteral("pair.jpg"), dependentBytes);
    ASSERT_TRUE(master && dependent);
    master->setBundleDependentImage(dependent);
    dependent->setBundleMasterImage(master);
    dependent->setIsBundleDependentImage(true);
    ASSERT_TRUE(dependent->inPlaceSave().areExifDateTimeTagsAddable());
    dependent->inPlaceSave().completeExifDateTimeTags(true, true);
    ASSERT_TRUE(dependent->changeStates().shouldAddExifDateTimeTags());
    dependent->location().setGpsLatOld(dependent->location().gpsLat());
    dependent->location().setGpsLongOld(dependent->location().gpsLong());
    dependent->location().setGpsLat(-33.8688);
    dependent->location().setGpsLong(151.2093);

    {
        const ScopedEnv noExifTool("PATH", QFile::encodeName(m_dir.path()));
        EXPECT_FALSE(m_run->saveItem(*master).saved);
    }
    // The position is in the file and in the records; the change stays pending.
    EXPECT_FALSE(dependent->location().gpsLatOld());
    EXPECT_TRUE(dependent->shouldReSaveLoc());
    EXPECT_TRUE(dependent->changeStates().hasLocationChange());
    EXPECT_EQ(dependent->changeStates().saveErrorType() & SaveError::kLocation, SaveError::kLocation);
    EXPECT_EQ(verify(*dependent), FileState::Unchanged);
    MySingleFolder reading(media_testing::neutralHub(), m_dir.path(), true);
    MySinglePic* reread = importFile(QStringLiteral("pair.jpg"), &reading);
    ASSERT_TRUE(reread && reread->location().gpsLat());
    EXPECT_NEAR(*reread->location().gpsLat(), -33.8688, 1e-6);

    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool not found: the second save, which adds the tags, is not run";
    }
    const SingleItemSaveRun::Outcome retry = m_run->saveItem(*master);
    EXPECT_TRUE(retry.saved);
    EXPECT_TRUE(retry.errorIds.empty());
    EXPECT_FALSE(dependent->shouldReSaveLoc());
    EXPECT_FALSE(dependent->changeStates().shouldAddExifDateTimeTags());
    EXPECT_EQ(dependent->changeStates().saveErrorType(), 0u);
    EXPECT_TRUE(dependent->record().picAttributeForKey(Key::kTIFFDateTimeOffset).isValid());
    EXPECT_EQ(verify(*dependent), FileState::Unchanged);
}

}   // namespace
