#include "saving/stills/MovieStillRules.h"

#include <gtest/gtest.h>

namespace {

using namespace MovieStillRules;

TEST(MovieStillRules, StepsQualityByFivesAndByOneWithOption) {
    const QualityBounds jpeg = boundsForFormat(1);
    struct Row {
        int value;
        bool up;
        bool option;
        int expected;
    };
    const Row rows[] = {
        {75, true, false, 80}, {77, false, false, 75}, {5, false, false, 1},   // below 5 the minimum is 1
        {1, false, false, 1},  {1, true, false, 5},    {100, true, false, 100}, {75, true, true, 76},
        {75, false, true, 74}, {1, false, true, 1},    {100, true, true, 100},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(steppedQuality(row.value, row.up, row.option, jpeg), row.expected)
            << row.value << (row.up ? " up" : " down") << (row.option ? " with option" : "");
    }
    EXPECT_EQ(steppedQuality(0, true, false, boundsForFormat(0)), 0);   // TIFF has no quality
}

TEST(MovieStillRules, QualityPopupInsertsOneInBetweenItemNextToTheNearestPreset) {
    const QStringList presets = {QStringLiteral("Best"), QStringLiteral("High"), QStringLiteral("Medium"),
                                 QStringLiteral("Low")};
    const QualityBounds jpeg = boundsForFormat(1);
    struct Row {
        int value;
        QStringList titles;
        int selected;
    };
    const Row rows[] = {
        {75, presets, 1},
        {80, {"Best", "High +", "High", "Medium", "Low"}, 1},
        {62, {"Best", "High", "Medium +", "Medium", "Low"}, 2},
        // 10 from 50 and 10 from 30: the lower tag (50) wins.
        {40, {"Best", "High", "Medium", "Medium -", "Low"}, 3},
        {1, {"Best", "High", "Medium", "Low", "(Minimum)"}, 4},
        {100, {"(Maximum)", "Best", "High", "Medium", "Low"}, 0},
    };
    for (const Row& row : rows) {
        const QualityPopup popup = qualityPopup(row.value, jpeg, presets);
        EXPECT_EQ(popup.titles, row.titles) << row.value;
        EXPECT_EQ(popup.selectedIndex, row.selected) << row.value;
        EXPECT_EQ(popup.tags.count(0), row.titles.size() - presets.size()) << row.value;
    }
    EXPECT_EQ(qualityText(75), QStringLiteral("75 %"));
}

TEST(MovieStillRules, NamesStillsByTheirTimeToTheMillisecond) {
    EXPECT_EQ(chapterCoverNameFromSeconds(83.25), QStringLiteral("00_01_23.250"));
    EXPECT_EQ(chapterCoverNameFromSeconds(3725.5), QStringLiteral("01_02_05.500"));
    EXPECT_EQ(chapterCoverNameFromSeconds(0.5), QStringLiteral("00_00_00.500"));
    // Just below a whole second rounds up instead of naming the second before (and colliding with it).
    EXPECT_EQ(chapterCoverNameFromSeconds(75.9996), QStringLiteral("00_01_16.000"));
    EXPECT_EQ(stillsFolderPath(QStringLiteral("/m/IMG_1.MOV"), QStringLiteral("Stills")),
              QStringLiteral("/m/IMG_1 Stills"));
    EXPECT_EQ(stillsFolderPath(QStringLiteral("/m.d/clip"), QStringLiteral("a/b")), QStringLiteral("/m.d/clip ab"));
    EXPECT_EQ(normalizedFormat(-3), 0);
    EXPECT_EQ(normalizedFormat(7), 1);
    EXPECT_EQ(sheetHeight(false, true), 253);
    EXPECT_EQ(sheetHeight(true, false), 282);
    EXPECT_EQ(sheetHeight(true, true), 432);
}

}   // namespace
