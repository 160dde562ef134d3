// The location step on copies of real camera files, with exiftool as the judge: a moved location changes only
// the recorded bytes, a file without GPS fields gets them through ExifTool, and a RAW file gets its new location
// in an XMP sidecar only.

#include "folders/import/MediaFileImport.h"
#include "folders/MySingleFolder.h"
#include "media/writing/ExifToolDriver.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemLocationSave.h"
#include "media/item/ItemFileRefresh.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemChangeStates.h"
#include "platform/PositionedReader.h"
#include "tests/folders/FolderTestDoubles.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using FileState = MySinglePic::FileState;
using Key = MySinglePic::AttributeKey;

constexpr double kLatitude = -33.8688;
constexpr double kLongitude = 151.2093;

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Ends the run's ExifTool child when the test ends, as the save run does.
struct ExifToolRun {
    AppHub& hub;
    ~ExifToolRun() { hub.xtController().cleanup(); }
};

class LocationSaveRealFiles : public testing::Test {
protected:
    void SetUp() override {
        const auto root = testing_support::realFixturesDir();
        if (!root) {
            GTEST_SKIP() << "real fixtures not found at "
                         << testing_support::realFixturesDirAsConfigured().toStdString();
        }
        if (!testing_support::exiftoolAvailable()) {
            GTEST_SKIP() << "exiftool not found";
        }
        ASSERT_TRUE(m_copies.isValid());
        m_folder = std::make_unique<MySingleFolder>(m_hub, m_copies.path(), true);
    }
    MySinglePic* importCopy(const QString& fixture) {
        const QString copy = testing_support::copyRealFixture(fixture, m_copies.path());
        EXPECT_FALSE(copy.isEmpty());
        return copy.isEmpty() ? nullptr : MediaFileImport::importFile(*m_folder, QFileInfo(copy).fileName());
    }
    static bool save(MySinglePic& pic, bool& changed) {
        std::optional<platform::PositionedWriter> file = platform::PositionedWriter::open(pic.spPath());
        const bool ok = pic.locationSave().saveLocationChange(file, true, changed);
        EXPECT_FALSE(file.has_value());
        return ok;
    }
    static void moveTo(MySinglePic& pic, double latitude, double longitude) {
        pic.location().setGpsLatOld(pic.location().gpsLat().value_or(MySinglePic::kNoLocationBeforeChange));
        pic.location().setGpsLongOld(pic.location().gpsLong().value_or(MySinglePic::kNoLocationBeforeChange));
        if (!pic.location().gpsLat()) {
            pic.location().setHasAddedLocation(AddedLocation::ByUser);
        }
        pic.location().setGpsLat(latitude);
        pic.location().setGpsLong(longitude);
    }
    static FileState verify(MySinglePic& pic) {
        pic.verification().setLastCheckedAt(std::nullopt);
        return pic.verification().updatedUnchangedFileState();
    }

    folder_testing::RecordingHub m_hub;
    ExifToolRun m_run{m_hub};
    QTemporaryDir m_copies;
    std::unique_ptr<MySingleFolder> m_folder;
};

// The byte ranges [offset, offset + length) the item records for its location fields.
std::vector<std::pair<qsizetype, qsizetype>> recordedLocationRanges(const MySinglePic& pic) {
    std::vector<std::pair<qsizetype, qsizetype>> ranges;
    const QVariantMap location = pic.record().picAttributeForKey(Key::kGPSLocation).toMap();
    for (auto it = location.cbegin(); it != location.cend(); ++it) {
        if (it.key().endsWith(QLatin1String("_Offset"))) {
            const QString field = it.key().chopped(7);
            const qsizetype length = location.value(field + QStringLiteral("_Data")).toByteArray().size();
            ranges.emplace_back(it.value().toLongLong(), length);
        }
    }
    for (const QVariant& entry : pic.record().picAttributeForKey(Key::kQtLocations).toList()) {
        const QVariantMap record = entry.toMap();
        ranges.emplace_back(record.value(QStringLiteral("offset")).toLongLong(),
                            record.value(QStringLiteral("data")).toByteArray().size());
        if (record.contains(QStringLiteral("HAccuracyOffset"))) {
            ranges.emplace_back(record.value(QStringLiteral("HAccuracyOffset")).toLongLong(),
                                record.value(QStringLiteral("HAccuracyData")).toByteArray().size());
        }
    }
    return ranges;
}

TEST_F(LocationSaveRealFiles, MovedLocationChangesOnlyTheRecordedBytes) {
    const struct {
        const char* fixture;
        double precision;   // degrees: EXIF seconds are written in thousandths, movie texts with their own digits
    } cases[] = {
        {"jpeg/Apple.jpg", 1e-6},   // big-endian GPS with a positioning error
        {"heic/exifr_heic-iphone7.heic", 1e-6},
        {"mov/mei_with-gps_iPhone6.mov", 1e-4},   // ISO 6709 metadata text with altitude
        {"mp4/mei_with-gps_Android.mp4", 1e-4},   // user-data location atom
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        MySinglePic* pic = importCopy(QLatin1String(c.fixture));
        ASSERT_TRUE(pic);
        ASSERT_TRUE(pic->location().hasLocation());
        ASSERT_EQ(verify(*pic), FileState::Unchanged);
        const QByteArray before = readAll(pic->spPath());
        moveTo(*pic, kLatitude, kLongitude);
        const bool hasAccuracyField = pic->record()
                                          .picAttributeForKey(Key::kGPSLocation)
                                          .toMap()
                                          .contains(QStringLiteral("hPositioningError_Data"));
        if (hasAccuracyField) {
            pic->location().setNewLocationHAccuracy(4.236);
        }

        bool changed = false;
        EXPECT_TRUE(save(*pic, changed));
        EXPECT_TRUE(changed);
        const QByteArray after = readAll(pic->spPath());
        ASSERT_EQ(after.size(), before.size());
        QByteArray masked = after;
        for (const auto& [offset, length] : recordedLocationRanges(*pic)) {
            masked.replace(offset, length, before.mid(offset, length));
        }
        EXPECT_EQ(masked, before) << "bytes outside the recorded location fields changed";
        EXPECT_NE(after, before);

        const auto oracle = testing_support::exiftoolJson(pic->spPath());
        ASSERT_TRUE(oracle);
        EXPECT_NEAR(oracle->value(QStringLiteral("Composite:GPSLatitude")).toDouble(), kLatitude, c.precision);
        EXPECT_NEAR(oracle->value(QStringLiteral("Composite:GPSLongitude")).toDouble(), kLongitude, c.precision);
        if (hasAccuracyField) {
            EXPECT_DOUBLE_EQ(oracle->value(QStringLiteral("GPS:GPSHPositioningError")).toDouble(), 4.24);
        }
        EXPECT_FALSE(pic->location().gpsLatOld());
        EXPECT_EQ(pic->changeStates().saveErrorType(), 0u);
        EXPECT_EQ(verify(*pic), FileState::Unchanged);
    }
}

TEST_F(LocationSaveRealFiles, FileWithoutGpsFieldsGetsThemThroughExifTool) {
    MySinglePic* pic = importCopy(QStringLiteral("jpeg/Canon.jpg"));
    ASSERT_TRUE(pic);
    ASSERT_FALSE(pic->location().hasLocation());
    ASSERT_FALSE(pic->record().picAttributeForKey(Key::kGPSLocation).isValid());
    moveTo(*pic, kLatitude, kLongitude);
    ASSERT_TRUE(pic->location().willAddNewLocation());

    bool changed = false;
    EXPECT_TRUE(save(*pic, changed));
    EXPECT_TRUE(changed);
    const auto oracle = testing_support::exiftoolJson(pic->spPath());
    ASSERT_TRUE(oracle);
    // Added as EXIF GPS tags (location type 1), not into a sidecar.
    EXPECT_NEAR(oracle->value(QStringLiteral("GPS:GPSLatitude")).toDouble(), -kLatitude, 1e-9);
    EXPECT_EQ(oracle->value(QStringLiteral("GPS:GPSLatitudeRef")).toString(), QStringLiteral("S"));
    EXPECT_NEAR(oracle->value(QStringLiteral("Composite:GPSLongitude")).toDouble(), kLongitude, 1e-9);
    EXPECT_TRUE(pic->spXMPPath().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(m_copies.filePath(QStringLiteral("Canon.xmp"))));

    // The records were read again from the rewritten file: they hold its new GPS fields and verify.
    EXPECT_TRUE(pic->record().picAttributeForKey(Key::kGPSLocation).isValid());
    EXPECT_EQ(pic->location().hasAddedLocation(), AddedLocation::Own);
    EXPECT_FALSE(pic->location().gpsLatOld());
    EXPECT_TRUE(pic->fileRefresh().isWithoutErrorAfterRefreshingInternalData());
}

TEST_F(LocationSaveRealFiles, RawFileGetsANewLocationInItsSidecarOnly) {
    ASSERT_TRUE(m_hub.addRawLocationsOnlyInSidecars());
    MySinglePic* pic = importCopy(QStringLiteral("raw/CanonRaw.cr2"));
    ASSERT_TRUE(pic);
    ASSERT_TRUE(pic->isRaw());
    ASSERT_FALSE(pic->location().hasLocation());
    const QByteArray before = readAll(pic->spPath());
    moveTo(*pic, kLatitude, kLongitude);

    bool changed = false;
    EXPECT_TRUE(save(*pic, changed));
    EXPECT_FALSE(changed);   // the media file itself is not touched
    EXPECT_EQ(readAll(pic->spPath()), before);
    const QString sidecar = m_copies.filePath(QStringLiteral("CanonRaw.xmp"));
    ASSERT_TRUE(QFileInfo::exists(sidecar));
    EXPECT_EQ(pic->spXMPPath(), sidecar);
    const auto oracle = testing_support::exiftoolJson(sidecar);
    ASSERT_TRUE(oracle);
    EXPECT_NEAR(oracle->value(QStringLiteral("XMP-exif:GPSLatitude")).toDouble(), kLatitude, 1e-9);
    EXPECT_NEAR(oracle->value(QStringLiteral("XMP-exif:GPSLongitude")).toDouble(), kLongitude, 1e-9);
    EXPECT_FALSE(pic->relevantSidecarInfos().isEmpty());
    EXPECT_FALSE(pic->location().gpsLatOld());
    EXPECT_EQ(verify(*pic), FileState::Unchanged);
}

}   // namespace
