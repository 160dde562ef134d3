#include "folders/MediaTypeTexts.h"

#include "media/item/MySinglePic.h"
#include "tests/media/MediaTestDoubles.h"

#include <gtest/gtest.h>

TEST(MediaTypeTexts, ThePlaceholderTakesTheWordOfTheState) {
    const QString text = "Save <MediaType> now";
    EXPECT_EQ(MediaTypeTexts::stringByAddingMediaTypeTo(text, int64_t{2}, false, false), "Save Movies now");
    EXPECT_EQ(MediaTypeTexts::stringByAddingMediaTypeTo(text, int64_t{2}, true, false), "Save Movie now");
    // Inside an English sentence the word is written in lower case.
    EXPECT_EQ(MediaTypeTexts::stringByAddingMediaTypeTo(text, int64_t{4}, false, true), "Save live photos now");
    EXPECT_EQ(MediaTypeTexts::stringByAddingMediaTypeTo(QString("No placeholder"), int64_t{1}, false, true),
              "No placeholder");
    // Below 1 the open-folders collection names the media; it answers through the provider.
    MediaTypeTexts::setGlobalWordProvider([](bool singular) { return singular ? QString("Item") : QString("Items"); });
    EXPECT_EQ(MediaTypeTexts::stringByAddingMediaTypeTo(QString("<MediaType>|<MediaType>"), int64_t{0}, false, false),
              "Items|Items");
    MediaTypeTexts::setGlobalWordProvider({});
}

TEST(MediaTypeTexts, StateOfAnItemFollowsItsPartner) {
    MySinglePic still(media_testing::neutralHub(), "a.jpg", DateSource::ExifOriginal, std::nullopt);
    MySinglePic movie(media_testing::neutralHub(), "a.mov", DateSource::MovieHeaderCreation, std::nullopt);
    MySinglePic raw(media_testing::neutralHub(), "a.cr3", DateSource::ExifOriginal, std::nullopt);
    EXPECT_EQ(MediaTypeTexts::stateForPic(nullptr), -1);
    EXPECT_EQ(MediaTypeTexts::stateForPic(&still), 1);
    EXPECT_EQ(MediaTypeTexts::stateForPic(&movie), 2);
    still.setBundleDependentImage(&movie);
    EXPECT_EQ(MediaTypeTexts::stateForPic(&still), 4);
    still.setBundleDependentImage(&raw);
    EXPECT_EQ(MediaTypeTexts::stateForPic(&still), 5);
    still.setBundleDependentImage(nullptr);
    EXPECT_EQ(MediaTypeTexts::stateForFolder(nullptr), -1);
}
