#include "saving/stills/MovieStillMetadata.h"

#include "media/item/MySinglePic.h"
#include "tests/media/MediaTestDoubles.h"
#include "tests/support/ExifToolOracle.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::Date;

// What the movie file tells about itself, by how the movie was dated at its import and what its folder prefers.
struct MovieFileCase {
    const char* name;
    const char* fixture;
    DateSource type;
    FileFormat format;
    bool mdtaPreferred;
    bool zoneCorrection;
    bool searchedWithoutCameraOrPlace;   // read at import, neither make, model nor latitude found
    bool recordExpected;
    std::optional<double> date;   // seconds since 1970, UTC
    std::optional<QString> make;
    std::optional<QString> model;
    bool location;
};

void PrintTo(const MovieFileCase& c, std::ostream* os) { *os << c.name; }

class MovieStillMetadataTest : public ::testing::TestWithParam<MovieFileCase> {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Header times hold UTC; with the correction they are read as wall-clock time of this zone (UTC+1 in November).
    media_testing::ScopedSystemZone m_zone{"Europe/Berlin"};
    media_testing::FakeHub m_hub;
    QTemporaryDir m_dir;
};

TEST_P(MovieStillMetadataTest, ReadsTheMoviesOwnCameraPlaceAndDate) {
    const MovieFileCase& c = GetParam();
    const QString copy = testing_support::copyRealFixture(QString::fromLatin1(c.fixture), m_dir.path());
    if (copy.isEmpty()) {
        GTEST_SKIP() << "real fixtures not found";
    }
    media_testing::FakeFolder folder(m_hub, m_dir.path());
    folder.exifIgnored = c.type == DateSource::MovieMetadataIgnored;
    folder.mdtaDate = c.mdtaPreferred;
    folder.mvhdCorrection = c.zoneCorrection;
    MySinglePic movie(QFileInfo(copy).fileName(), folder, c.type, Date::distantPast());
    movie.setFileFormatType(c.format);
    movie.setWasLocationDataSearched(c.searchedWithoutCameraOrPlace);

    const auto record = MovieStillMetadata::missingMetaDataForMovie(movie);
    ASSERT_EQ(record.has_value(), c.recordExpected);
    if (!record) {
        return;
    }
    ASSERT_EQ(record->slideshowDate.has_value(), c.date.has_value());
    if (c.date) {
        EXPECT_DOUBLE_EQ(record->slideshowDate->secondsSince1970(), *c.date);
    }
    EXPECT_EQ(record->make, c.make);
    EXPECT_EQ(record->model, c.model);
    EXPECT_EQ(record->location.has_value(), c.location);
}

const QString kApple = QStringLiteral("Apple");
const QString kIPhone = QStringLiteral("iPhone 6");
const QString kCanon = QStringLiteral("CanonMVI06");

INSTANTIATE_TEST_SUITE_P(
    MovieFiles, MovieStillMetadataTest,
    ::testing::Values(
        // Imported without metadata: the date comes from the file, chosen as the import would have chosen it.
        // An MP4 without a metadata date: its header's creation time, 2020-11-20 14:04:36 UTC.
        MovieFileCase{"Mp4HeaderCreation",
                      "mp4/mei_Issue_515.mp4",
                      DateSource::MovieMetadataIgnored,
                      FileFormat::kMpeg4Movie,
                      false,
                      false,
                      false,
                      true,
                      1605881076.0,
                      {},
                      {},
                      false},
        // The same time read as the zone's wall-clock time.
        MovieFileCase{"Mp4HeaderCreationCorrected",
                      "mp4/mei_Issue_515.mp4",
                      DateSource::MovieMetadataIgnored,
                      FileFormat::kMpeg4Movie,
                      false,
                      true,
                      false,
                      true,
                      1605877476.0,
                      {},
                      {},
                      false},
        // Both dates: the header's creation time (08:25:57 UTC) unless the folder prefers the metadata date
        // (11:25:40 +03:00).
        MovieFileCase{"QuickTimeHeaderOverMetadataDate", "mov/mei_with-gps_iPhone6.mov",
                      DateSource::MovieMetadataIgnored, FileFormat::kQuickTimeMovie, false, false, false, true,
                      1563956757.0, kApple, kIPhone, true},
        MovieFileCase{"QuickTimeMetadataDatePreferred", "mov/mei_with-gps_iPhone6.mov",
                      DateSource::MovieMetadataIgnored, FileFormat::kQuickTimeMovie, true, false, false, true,
                      1563956740.0, kApple, kIPhone, true},
        // An AVI: its RIFF date (local time, 13:15:45 CEST) and the software string as the model.
        MovieFileCase{"AviRiffDate",
                      "avi/me_CanonPowerShotSX30IS.avi",
                      DateSource::MovieMetadataIgnored,
                      FileFormat::kOtherMovie,
                      false,
                      false,
                      false,
                      true,
                      1469445345.0,
                      {},
                      kCanon,
                      false},
        // Dated at import: the date is the movie's own; only camera and place are read.
        MovieFileCase{"AviDatedAtImportGivesItsModelOnly",
                      "avi/me_CanonPowerShotSX30IS.avi",
                      DateSource::AviDate,
                      FileFormat::kOtherMovie,
                      false,
                      false,
                      false,
                      true,
                      {},
                      {},
                      kCanon,
                      false},
        MovieFileCase{"QuickTimeDatedAtImportGivesNoDate",
                      "mov/mei_with-gps_iPhone6.mov",
                      DateSource::MovieHeaderCreation,
                      FileFormat::kQuickTimeMovie,
                      false,
                      false,
                      false,
                      true,
                      {},
                      kApple,
                      kIPhone,
                      true},
        MovieFileCase{"Mp4DatedAtImportWithNothingElse",
                      "mp4/mei_Issue_515.mp4",
                      DateSource::MovieHeaderCreation,
                      FileFormat::kMpeg4Movie,
                      false,
                      false,
                      false,
                      false,
                      {},
                      {},
                      {},
                      false},
        // Its import already looked and found neither camera nor place: the file is not opened again.
        MovieFileCase{"AlreadySearchedWithoutCameraOrPlace",
                      "mov/mei_with-gps_iPhone6.mov",
                      DateSource::MovieHeaderCreation,
                      FileFormat::kQuickTimeMovie,
                      false,
                      false,
                      true,
                      false,
                      {},
                      {},
                      {},
                      false},
        // Imported without metadata, the same search does not count: the movie was never read.
        MovieFileCase{"IgnoredMovieIsReadDespiteTheSearchMark",
                      "mp4/mei_Issue_515.mp4",
                      DateSource::MovieMetadataIgnored,
                      FileFormat::kMpeg4Movie,
                      false,
                      false,
                      true,
                      true,
                      1605881076.0,
                      {},
                      {},
                      false}),
    [](const ::testing::TestParamInfo<MovieFileCase>& info) { return std::string(info.param.name); });

}   // namespace
