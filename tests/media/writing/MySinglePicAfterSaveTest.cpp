// After a save: file-system dates set and recorded as the file reports them (Linux sets no birth time), field records
// read again after ExifTool rewrote a file, the re-read decision, and the times refreshed after a save by zones.

#include "folders/import/MediaFileImport.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemFileRefresh.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemIntake.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemZones.h"
#include "platform/FileTimes.h"
#include "platform/TimeZone.h"
#include "tests/folders/FolderTestDoubles.h"
#include "tests/folders/ImportTestSupport.h"
#include "tests/media/MediaTestDoubles.h"
#include "tests/media/StillFileBuilders.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Key = MySinglePic::AttributeKey;
using FileState = MySinglePic::FileState;
using import_testing::writeFile;
using platform::ByteOrder;
using platform::Bytes;
using platform::Date;
using platform::FileTimes;
using platform::OptionalDate;
using platform::TimeZone;
using still_testing::JpegBuilder;
using still_testing::text;
using still_testing::TiffBuilder;
using testing_support::utcDate;

class ErrorHub : public folder_testing::RecordingHub {
public:
    void addErrorID(int64_t errorId, MySinglePic&) override { errorIds.push_back(errorId); }
    std::vector<int64_t> errorIds;
};

OptionalDate recordedDate(const MySinglePic& pic, const QString& key) {
    const QVariant value = pic.record().picAttributeForKey(key);
    return value.canConvert<Date>() ? OptionalDate(value.value<Date>()) : std::nullopt;
}

void expectNear(OptionalDate actual, Date expected) {
    ASSERT_TRUE(actual);
    EXPECT_NEAR(actual->secondsSince1970(), expected.secondsSince1970(), 1e-6);
}

class MySinglePicAfterSaveTest : public testing::Test {
protected:
    ErrorHub m_hub;
    QTemporaryDir m_dir;
    MySingleFolder m_folder{m_hub, m_dir.path(), false};

    // An item of a small JPEG in the folder, with the file's dates recorded as the import records them.
    MySinglePic* addJpeg(const QString& name) {
        const QString path = writeFile(m_dir.filePath(name), still_testing::realJpeg(8, 8));
        MySinglePic* pic = folder_testing::addItem(m_folder, name, utcDate(2021, 6, 1));
        pic->intake().setImageAttributesFromFileAttributes(FileTimes::atPath(path));
        return pic;
    }
};

// --- File-system dates ---------------------------------------------------------------------------------------------

// The modification date is set with its nanoseconds; the creation date cannot be set on Linux, so the one recorded
// is the file's own as statx reports it (or none), never the requested one.
TEST_F(MySinglePicAfterSaveTest, UpdateFinderDatesRecordsWhatTheFileHas) {
    MySinglePic* pic = addJpeg(QStringLiteral("a.jpg"));
    const Date requestedModification = Date::fromSecondsSince1970(1012709106.123456789);   // 2002-02-03 04:05:06 UTC
    const Date requestedCreation = utcDate(2001, 1, 1);
    pic->dates().setFileCreationDateNEW(requestedCreation);
    pic->dates().setFileModificationDateNEW(requestedModification);

    EXPECT_TRUE(pic->fileRefresh().updateFinderDates());

    const auto times = FileTimes::atPath(pic->spPath());
    ASSERT_TRUE(times);
    expectNear(times->modification, requestedModification);
    expectNear(recordedDate(*pic, Key::kFileModificationDate), requestedModification);
    expectNear(pic->dates().fileModificationDateOLD(), requestedModification);
    EXPECT_EQ(recordedDate(*pic, Key::kFileCreationDate), times->creation);
    EXPECT_EQ(pic->dates().fileCreationDateOLD(), times->creation);
    EXPECT_NE(recordedDate(*pic, Key::kFileCreationDate), OptionalDate(requestedCreation));
    EXPECT_TRUE(m_hub.errorIds.empty());
    EXPECT_FALSE(pic->isInvalidDueToChangesAfterImport());
    pic->verification().setLastCheckedAt(std::nullopt);
    EXPECT_EQ(pic->verification().updatedUnchangedFileState(), FileState::Unchanged);
}

TEST_F(MySinglePicAfterSaveTest, UpdateFinderDatesWithoutNewModificationDate) {
    MySinglePic* pic = addJpeg(QStringLiteral("a.jpg"));
    const QVariant creationBefore = pic->record().picAttributeForKey(Key::kFileCreationDate);
    const auto timesBefore = FileTimes::atPath(pic->spPath());
    pic->dates().setFileCreationDateNEW(utcDate(2001, 1, 1));
    pic->dates().setFileModificationDateNEW(std::nullopt);

    EXPECT_TRUE(pic->fileRefresh().updateFinderDates());

    EXPECT_FALSE(pic->record().picAttributeForKey(Key::kFileModificationDate).isValid());
    EXPECT_FALSE(pic->dates().fileModificationDateOLD());
    EXPECT_EQ(pic->record().picAttributeForKey(Key::kFileCreationDate), creationBefore);
    EXPECT_EQ(FileTimes::atPath(pic->spPath())->modification, timesBefore->modification);
}

// Dates that cannot be set record nothing; the item is marked invalid (not a dependent) and error 0 is collected.
TEST_F(MySinglePicAfterSaveTest, UpdateFinderDatesFailureRecordsNothing) {
    for (const bool isDependent : {false, true}) {
        SCOPED_TRACE(isDependent ? "dependent" : "item");
        MySinglePic* master = addJpeg(QStringLiteral("m.jpg"));
        const QString gone = QStringLiteral("gone.jpg");
        MySinglePic* pic = isDependent ? folder_testing::addDependent(m_folder, *master, gone)
                                       : folder_testing::addItem(m_folder, gone, utcDate(2021, 6, 1));
        pic->record().setPicAttribute(QVariant::fromValue(utcDate(2020, 1, 1)), Key::kFileModificationDate);
        pic->dates().setFileModificationDateNEW(utcDate(2022, 1, 1));
        m_hub.errorIds.clear();

        EXPECT_FALSE(pic->fileRefresh().updateFinderDates());

        EXPECT_EQ(recordedDate(*pic, Key::kFileModificationDate), OptionalDate(utcDate(2020, 1, 1)));
        EXPECT_FALSE(pic->dates().fileModificationDateOLD());
        EXPECT_EQ(m_hub.errorIds, std::vector<int64_t>{0});
        EXPECT_EQ(pic->isInvalidDueToChangesAfterImport(), !isDependent);
    }
}

TEST_F(MySinglePicAfterSaveTest, ResetFinderDatesPutsTheRecordedModificationDateBack) {
    for (const bool modificationBeforeCreation : {false, true}) {
        SCOPED_TRACE(modificationBeforeCreation ? "modification before creation" : "plain");
        MySinglePic* pic = addJpeg(QStringLiteral("a.jpg"));
        const Date recordedModification = utcDate(2020, 5, 6, 7, 8, 9);
        const Date recordedCreation = utcDate(2020, 6, 7, 8, 9, 10);
        pic->record().setPicAttribute(QVariant::fromValue(recordedModification), Key::kFileModificationDate);
        pic->record().setPicAttribute(QVariant::fromValue(recordedCreation), Key::kFileCreationDate);
        using Normalization = MySinglePic::Normalization;
        pic->changeStates().setNormalizationType(
            modificationBeforeCreation ? Normalization::kFileModificationBeforeCreation : 0);
        pic->fileRefresh().resetFinderDates();
        const Date expected = modificationBeforeCreation ? recordedCreation : recordedModification;
        EXPECT_EQ(FileTimes::atPath(pic->spPath())->modification, expected);
        EXPECT_EQ(recordedDate(*pic, Key::kFileModificationDate), OptionalDate(expected));
        // The creation date recorded is the file's own.
        EXPECT_EQ(recordedDate(*pic, Key::kFileCreationDate), FileTimes::atPath(pic->spPath())->creation);
    }
}

// ExifTool rewrites a file into a new one (new size, new birth time). Refreshing the records and putting the
// recorded modification date back lets the item verify unchanged again; without the refresh it does not.
TEST_F(MySinglePicAfterSaveTest, ItemVerifiesAfterExifToolRewroteItsFile) {
    HV_REQUIRE_REAL_FIXTURES(root);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool not found";
    }
    const QString path = testing_support::copyRealFixture(QStringLiteral("jpeg/Canon.jpg"), m_dir.path());
    ASSERT_FALSE(path.isEmpty());
    MySinglePic* pic = MediaFileImport::importFile(m_folder, QStringLiteral("Canon.jpg"));
    ASSERT_TRUE(pic);
    const OptionalDate originalBefore = pic->dates().exifDateTimeOriginalOLD();
    // A file made long before the save: its new birth time after the rewrite lies far from the recorded one.
    if (const OptionalDate created = recordedDate(*pic, Key::kFileCreationDate)) {
        pic->record().setPicAttribute(QVariant::fromValue(created->addingTimeInterval(-86400)), Key::kFileCreationDate);
    }
    ASSERT_EQ(QProcess::execute(QStringLiteral("exiftool"),
                                {QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                                 QStringLiteral("-XMP-dc:Title=a title long enough to move things"), path}),
              0);
    pic->setNeedsInternalDataRefresh(true);
    EXPECT_FALSE(
        pic->fileRefresh().isWithoutErrorAfterRefreshingInternalData());   // the records still describe the old file

    pic->fileRefresh().refreshInternalData();
    pic->fileRefresh().resetFinderDates();
    pic->setNeedsInternalDataRefresh(true);
    EXPECT_TRUE(pic->fileRefresh().isWithoutErrorAfterRefreshingInternalData());
    EXPECT_FALSE(pic->needsInternalDataRefresh());
    EXPECT_EQ(pic->dates().exifDateTimeOriginalOLD(), originalBefore);
    EXPECT_EQ(pic->record().picAttributeForKey(Key::kFileSize).toULongLong(), FileTimes::atPath(path)->size);
}

// --- Would a new read help ------------------------------------------------------------------------------------------

// The still reader names the TIFF date "TIFFDateTime": a file whose only date is the TIFF date holds a date.
TEST_F(MySinglePicAfterSaveTest, WouldBenefitFromNullerRefreshWhenTheFileHoldsDates) {
    struct RefreshCase {
        const char* name;
        std::vector<std::pair<uint16_t, std::string_view>> dates;   // IFD0 0x0132, else Exif IFD
        bool withGps;
        bool expected;
    };
    const RefreshCase cases[] = {
        {"OriginalDate", {{0x9003, "2021:06:01 10:00:00"}}, false, true},
        {"DigitizedDate", {{0x9004, "2021:06:01 10:00:00"}}, false, true},
        {"TiffDateAlone", {{0x0132, "2021:06:01 10:00:00"}}, false, true},
        {"GpsAlone", {}, true, false},
        {"NoDates", {}, false, false},
    };
    for (const RefreshCase& c : cases) {
        SCOPED_TRACE(c.name);
        TiffBuilder tiff(ByteOrder::Big);
        const int exif = tiff.addIfd();
        tiff.pointer(0, 0x8769, exif);
        for (const auto& [tag, stamp] : c.dates) {
            tiff.ascii(tag == 0x0132 ? 0 : exif, tag, text(stamp) + Bytes(1, '\0'));
        }
        if (c.withGps) {
            const int gps = tiff.addIfd();
            tiff.pointer(0, 0x8825, gps);
            tiff.ascii(gps, 0x0001, text("N") + Bytes(1, '\0'));
            tiff.rationals(gps, 0x0002, {{51, 1}, {30, 1}, {0, 1}});
            tiff.ascii(gps, 0x0003, text("E") + Bytes(1, '\0'));
            tiff.rationals(gps, 0x0004, {{7, 1}, {15, 1}, {0, 1}});
        }
        const Bytes jpeg = JpegBuilder().exif(tiff.build()).append(still_testing::realJpeg(8, 8).mid(2)).build();
        const QString name = QLatin1String(c.name) + QStringLiteral(".jpg");
        writeFile(m_dir.filePath(name), jpeg);
        MySinglePic* pic = folder_testing::addItem(m_folder, name, utcDate(2021, 6, 1), DateSource::StillFileDate);
        EXPECT_EQ(pic->fileRefresh().wouldBenefitFromNullerRefresh(), c.expected);
        EXPECT_EQ(pic->fileFormatType(), FileFormat::kJpeg);   // taken from the image reader
    }
}

// --- Times after a save ---------------------------------------------------------------------------------------------

// A folder whose zone move answers as told and records what it was asked.
class ZoneMovingFolder : public media_testing::FakeFolder {
public:
    using FakeFolder::FakeFolder;
    bool updateSourceTimeZoneFromTargetTimeZoneForPic(const MySinglePic&, const TimeZone& source,
                                                      const TimeZone& target) override {
        asked.emplace_back(source, target);
        return moves;
    }
    bool moves = false;
    std::vector<std::pair<TimeZone, TimeZone>> asked;
};

struct RefreshAfterSaveCase {
    const char* name;
    int target;   // 0 none, 1 the system zone, 2 another zone
    bool folderMovesZones;
    bool fullUpdate;
    int readIn;   // the zone the dates are read again in: 0 not read again, 1 system, 2 the other
};

TEST(MySinglePicRefreshAfterSave, ReadsDatesAgainOrValidatesByTheTable) {
    folder_testing::RecordingHub hub;
    folder_testing::ScopedSystemZone systemZone("Asia/Karachi");   // +05:00 all year
    const TimeZone tokyo = *TimeZone::named(QStringLiteral("Asia/Tokyo"));
    const RefreshAfterSaveCase cases[] = {
        {"NoTargetValidates", 0, false, false, 0},
        {"NoTargetFullUpdateInTheSystemZone", 0, false, true, 1},
        {"MovedToTheSystemZoneValidates", 1, true, false, 0},
        {"MovedToTheSystemZoneFullUpdate", 1, true, true, 1},
        {"MovedToAnotherZoneReadsAgain", 2, true, false, 2},
        {"NotMovedValidates", 2, false, false, 0},
        {"NotMovedFullUpdate", 2, false, true, 2},
        {"NotMovedSystemZoneValidates", 1, false, false, 0},
    };
    const Date readInUtc = utcDate(2021, 6, 1, 10, 0, 0);   // "2021:06:01 10:00:00" read in UTC
    for (const RefreshAfterSaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        ZoneMovingFolder folder(hub, QStringLiteral("/nowhere"));
        folder.moves = c.folderMovesZones;
        MySinglePic pic(QStringLiteral("a.jpg"), folder, DateSource::ExifOriginal, readInUtc);
        pic.record().setPicAttribute(QVariant::fromValue<quint32>(100), Key::kExifDateTimeOriginalOffset);
        pic.record().setPicAttribute(text("2021:06:01 10:00:00") + Bytes(1, '\0'), Key::kExifDateTimeOriginalData);
        pic.dates().setExifDateTimeOriginalOLD(readInUtc);
        pic.zones().setIsUnsavedDueToTZC(true);
        const std::optional<TimeZone> target =
            c.target == 0 ? std::nullopt : std::optional<TimeZone>(c.target == 1 ? TimeZone::system() : tokyo);

        pic.fileRefresh().refreshAfterSaveWithSource(TimeZone::gmt(), target, c.fullUpdate);

        const Date expected = c.readIn == 0   ? readInUtc
                              : c.readIn == 1 ? utcDate(2021, 6, 1, 5, 0, 0)
                                              : utcDate(2021, 6, 1, 1, 0, 0);
        EXPECT_EQ(pic.dates().exifDateTimeOriginalOLD(), OptionalDate(expected));
        EXPECT_TRUE(pic.didRefreshTimesAfterSave());
        EXPECT_FALSE(pic.zones().isUnsavedDueToTZC());
        ASSERT_EQ(folder.asked.size(), target ? 1u : 0u);
        if (target) {
            EXPECT_EQ(folder.asked[0].first, TimeZone::gmt());
            EXPECT_EQ(folder.asked[0].second, *target);
        }
    }
}

// --- Sidecar information -----------------------------------------------------------------------------------------

TEST_F(MySinglePicAfterSaveTest, SidecarInformationIsReadAgain) {
    MySinglePic* pic = addJpeg(QStringLiteral("a.jpg"));
    pic->addSidecarExtension(QStringLiteral("xmp"));
    writeFile(m_dir.filePath(QStringLiteral("a.xmp")),
              text("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF><rdf:Description "
                   "exif:GPSLatitude=\"51,30.5N\" exif:GPSLongitude=\"7,15.25E\"/></rdf:RDF></x:xmpmeta>"));
    pic->setRelevantSidecarInfos({{QStringLiteral("gpsLat"), QStringLiteral("1,0N")}});
    pic->fileRefresh().refreshRelevantSidecarInfos();
    const QVariantMap infos = pic->relevantSidecarInfos();
    EXPECT_EQ(infos.value(QStringLiteral("gpsLat")).toString(), QStringLiteral("51,30.5N"));
    EXPECT_EQ(infos.value(QStringLiteral("gpsLon")).toString(), QStringLiteral("7,15.25E"));
    EXPECT_FALSE(infos.contains(QStringLiteral("extensions")));
}

}   // namespace
