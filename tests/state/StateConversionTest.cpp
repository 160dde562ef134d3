#include "state/StateConversion.h"

#include "tests/state/StateTestSupport.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using folder_testing::addItem;

TEST(StateConversionTest, OnlyStatesBeforeVersionFiveAreConverted) {
    EXPECT_FALSE(StateConversion::needsConversion(std::nullopt));
    EXPECT_TRUE(StateConversion::needsConversion(QVariantMap{}));
    EXPECT_TRUE(StateConversion::needsConversion(QVariantMap{{QStringLiteral("stateVersion"), qint64(450)}}));
    EXPECT_FALSE(StateConversion::needsConversion(QVariantMap{{QStringLiteral("stateVersion"), qint64(903)}}));
    // A stored version of another kind is no version.
    EXPECT_TRUE(StateConversion::needsConversion(QVariantMap{{QStringLiteral("stateVersion"), QStringLiteral("903")}}));
}

TEST(StateConversionTest, ProgressMovesByTheFoldersStep) {
    const struct {
        int64_t count;
        int64_t step;
    } steps[] = {{1, 1}, {9, 1}, {10, 1}, {100, 10}, {249, 24}, {1000, 25}};
    for (const auto& s : steps) {
        EXPECT_EQ(StateConversion::progressStep(s.count), s.step) << s.count;
    }
    folder_testing::RecordingHub hub;
    QTemporaryDir dir;
    for (const auto& [count, expected] : {std::pair{9, std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}},
                                          std::pair{30, std::vector<int64_t>{3, 6, 9, 12, 15, 18, 21, 24, 27, 30}},
                                          std::pair{1003, std::vector<int64_t>{}}}) {
        MySingleFolder folder(hub, dir.path(), false);
        for (int i = 0; i < count; ++i) {
            addItem(folder, QStringLiteral("IMG_%1.JPG").arg(i), testing_support::utcDate(2020, 1, 1, 0, i % 60));
        }
        std::vector<int64_t> reported;
        StateConversion::convertFolder(folder, [&reported](int64_t n) { reported.push_back(n); });
        if (count == 1003) {
            ASSERT_EQ(reported.size(), 41U);   // every 25th and the last
            EXPECT_EQ(reported[39], 1000);
            EXPECT_EQ(reported.back(), 1003);
        } else {
            EXPECT_EQ(reported, expected) << count;
        }
    }
}

TEST(StateConversionTest, MoviesDatedFromTheirHeaderMayFormGroups) {
    folder_testing::RecordingHub hub;
    QTemporaryDir dir;
    MySingleFolder folder(hub, dir.path(), false);
    folder.setIsMovieImportSheetDone(true);
    folder.setIsQuicktimeMVHDTimezoneCorrectionEnabled(false);
    const auto date = testing_support::utcDate(2020, 1, 1);
    MySinglePic* metadataDated = addItem(folder, QStringLiteral("a.MOV"), date, DateSource::MovieMetadata);
    MySinglePic* headerDated = addItem(folder, QStringLiteral("b.MOV"), date, DateSource::MovieHeaderModification);
    MySinglePic* zeroHeader = addItem(folder, QStringLiteral("c.MOV"), date, DateSource::EmptyMovieHeaderFileDate);
    StateConversion::convertFolder(folder);
    EXPECT_EQ(metadataDated->isPossibleBundlePic(), std::optional<bool>(true));
    EXPECT_EQ(headerDated->isPossibleBundlePic(), std::optional<bool>(true));
    EXPECT_NE(zeroHeader->isPossibleBundlePic(), std::optional<bool>(true));
    EXPECT_TRUE(folder.isQuicktimeMVHDTimezoneCorrectionEnabled());

    // Without the movie import options the flag stays; slideshow folders are not converted at all.
    MySingleFolder plain(hub, dir.path(), false);
    StateConversion::convertFolder(plain);
    EXPECT_FALSE(plain.isQuicktimeMVHDTimezoneCorrectionEnabled());
    MySingleFolder slideshow(hub, dir.path(), false);
    slideshow.setIsEXIFIgnored(true);
    EXPECT_EQ(StateConversion::foldersToConvert({&folder, &slideshow, &plain}),
              (std::vector<MySingleFolder*>{&folder, &plain}));
}

}   // namespace
