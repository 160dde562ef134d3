#include "folders/import/ImportItemWork.h"

#include "media/item/MySinglePic.h"
#include "tests/media/MediaTestDoubles.h"
#include "tests/media/stills/WrittenQuickTimeMovie.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// The item work with the movie's own metadata reading counted instead of done.
class CountingItemWork : public ImportItemWork {
public:
    void readMovieMetaDataSecIsOpen(MySinglePic&) override { ++metadataReads; }
    int metadataReads = 0;
};

}   // namespace

// A Live Photo's movie read late takes its still's moment from the file and settles whether it is a phone's own
// Live Photo movie (a type already known stays); any other movie gets the plain framing, and the still counts as
// completely imported. The metadata is read unless the location was searched with the metadata in.
TEST(ImportItemWorkLateMovie, TakesTheStillMomentAndTheLivePhotoTypeFromTheMovie) {
    struct Case {
        const char* name;
        std::optional<double> stillAt;   // none: the movie has no still-image-time track
        bool livePhotoInfo;
        int64_t typeBefore;
        bool metadataIn;   // the location was searched and the metadata is included
        double moment;
        int64_t type;
        int64_t framing;   // from 2
        int metadataReads;
    };
    const Case cases[] = {
        {"PHONE.MOV", 1.5, true, 0, false, 1.5, 2, 2, 1},           {"PLAIN.MOV", 1.25, false, 0, false, 1.25, 1, 1, 1},
        {"NOSTILL.MOV", std::nullopt, true, 0, true, 0.0, 2, 2, 0}, {"KNOWN.MOV", 0.5, false, 2, true, 0.5, 2, 2, 0},
        {"MISSING.MOV", 0.5, false, 0, false, 0.0, 1, 1, 1},
    };
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString path = movie_testing::writtenMovie(dir, c.name, c.stillAt, c.livePhotoInfo);
        ASSERT_FALSE(path.isEmpty());
        if (QLatin1String(c.name) == QLatin1String("MISSING.MOV")) {
            ASSERT_TRUE(QFile::remove(path));   // a file that cannot be read
        }
        auto still = std::make_shared<MySinglePic>(media_testing::neutralHub(), path + QStringLiteral(".HEIC"),
                                                   DateSource::ExifOriginal, platform::OptionalDate());
        auto movie = std::make_shared<MySinglePic>(media_testing::neutralHub(), path, DateSource::MovieHeaderCreation,
                                                   platform::OptionalDate());
        still->setBundleDependentImage(movie.get());
        movie->setBundleMasterImage(still.get());
        still->setImportedState(ImportedState::ToRecheck);
        movie->setSeemsRealLivePhotoType(livePhotoMovieType::fromNumber(c.typeBefore));
        movie->setLivePhotoPreviewDisplayWAType(2);
        movie->setWasLocationDataSearched(c.metadataIn);
        movie->setMetaDataIncludedState(c.metadataIn ? MetadataIncludedState::Read : MetadataIncludedState::NotRead);

        CountingItemWork work;
        work.lateloadInfosForMov(*movie);
        ASSERT_TRUE(movie->livePhotoStillImageTime().isValid());
        EXPECT_NEAR(movie->livePhotoStillImageTime().seconds(), c.moment, 1e-3);
        EXPECT_EQ(livePhotoMovieType::number(movie->seemsRealLivePhotoType()), c.type);
        EXPECT_EQ(movie->livePhotoPreviewDisplayWAType(), c.framing);
        EXPECT_EQ(still->importedState(), ImportedState::LateLoaded);
        EXPECT_EQ(work.metadataReads, c.metadataReads);
    }
}
