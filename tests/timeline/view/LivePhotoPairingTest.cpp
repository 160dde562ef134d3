#include "timeline/view/LivePhotoPairing.h"

#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "tests/folders/FolderTestDoubles.h"
#include "tests/support/TestSupport.h"
#include "tests/timeline/TimelineTestSupport.h"

#include <gtest/gtest.h>

using testing_support::utcDate;

namespace {

// A still and its movie paired as a Live Photo, with an unrelated item between or after them.
struct Pair {
    explicit Pair(bool singleMode) {
        folder = &folders.add(QStringLiteral("LP"), 1, singleMode);
        still = folder_testing::addItem(*folder, QStringLiteral("IMG_1.HEIC"), utcDate(2024, 6, 1, 10));
        movie = folder_testing::addItem(*folder, QStringLiteral("IMG_1.MOV"), utcDate(2024, 6, 1, 10),
                                        DateSource::MovieHeaderCreation);
        other = folder_testing::addItem(*folder, QStringLiteral("IMG_2.JPG"), utcDate(2024, 6, 1, 10));
        still->setCompoundLivePhotoNext(movie);
        movie->setCompoundLivePhotoPrev(still);
    }
    void show(std::vector<MySinglePic*> order) {
        source = std::move(order);
        for (size_t i = 0; i < source.size(); ++i) {
            source[i]->setIndexInSource_filtered(static_cast<int64_t>(i));
        }
    }
    folder_testing::RecordingHub hub;
    timeline_testing::Folders folders;
    MySingleFolder* folder = nullptr;
    MySinglePic* still = nullptr;
    MySinglePic* movie = nullptr;
    MySinglePic* other = nullptr;
    std::vector<MySinglePic*> source;
};

}   // namespace

TEST(LivePhotoPairing, NeighboursSeparatedAndDriftingApart) {
    Pair pair(true);
    pair.show({pair.still, pair.movie, pair.other});
    EXPECT_EQ(LivePhotoPairing::compoundLivePhotoStateNextFor(*pair.still, pair.source), 0);
    EXPECT_EQ(LivePhotoPairing::compoundLivePhotoStatePrevFor(*pair.movie, pair.source), 0);
    // No partner on that side.
    EXPECT_EQ(LivePhotoPairing::compoundLivePhotoStatePrevFor(*pair.still, pair.source), -1);
    EXPECT_EQ(LivePhotoPairing::compoundLivePhotoStateNextFor(*pair.other, pair.source), -1);
    // Another item between the halves: 1 on both sides.
    pair.show({pair.still, pair.other, pair.movie});
    EXPECT_EQ(LivePhotoPairing::compoundLivePhotoStateNextFor(*pair.still, pair.source), 1);
    EXPECT_EQ(LivePhotoPairing::compoundLivePhotoStatePrevFor(*pair.movie, pair.source), 1);
    // Items changed one by one with different shifts: the pair's dates drift apart.
    pair.show({pair.still, pair.movie, pair.other});
    pair.movie->dates().setSinglePicModification(5.0);
    EXPECT_EQ(LivePhotoPairing::compoundLivePhotoStateNextFor(*pair.still, pair.source), 2);
    EXPECT_EQ(LivePhotoPairing::compoundLivePhotoStatePrevFor(*pair.movie, pair.source), 2);
}

TEST(LivePhotoPairing, AFolderShiftedAsAWholeNeverDrifts) {
    Pair pair(false);
    pair.show({pair.still, pair.movie, pair.other});
    pair.movie->dates().setSinglePicModification(5.0);
    EXPECT_EQ(LivePhotoPairing::compoundLivePhotoStateNextFor(*pair.still, pair.source), 0);
}
