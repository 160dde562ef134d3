#include "media/stills/LivePhotoClip.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace LivePhotoClip;

TEST(LivePhotoClip, LimitsSizesKeepingEvenSidesAndUprightLimits) {
    const QSizeF limit(1920, 1080);
    EXPECT_EQ(limitSize({4032, 3024}, limit), QSizeF(1440, 1080));
    EXPECT_EQ(limitSize({3000, 2000}, limit), QSizeF(1620, 1080));
    EXPECT_EQ(limitSize({1080, 1920}, limit), QSizeF(1080, 1920));   // upright: the limit turns too
    EXPECT_EQ(limitSize({1000, 500}, limit), QSizeF(1000, 500));
    EXPECT_EQ(clipOutputSize({1920, 1080}, 1), QSize(1440, 810));
    EXPECT_EQ(clipOutputSize({1920, 1080}, 2), QSize(960, 540));
    EXPECT_EQ(clipOutputSize({3840, 2160}, 4), QSize(1280, 720));
    EXPECT_EQ(clipOutputSize({1920, 1080}, 9), QSize(1920, 1080));
}

TEST(LivePhotoClip, RangeRateAndFrames) {
    // Registered defaults (duration 2: 3 s) around 10 s of a long movie.
    EXPECT_DOUBLE_EQ(clipRange(10.0, 2, 60.0).start, 8.5);
    EXPECT_DOUBLE_EQ(clipRange(10.0, 2, 60.0).duration, 3.0);
    EXPECT_DOUBLE_EQ(clipRange(10.0, 0, 60.0).start, 9.4);   // 1 s: 0.6 s before, 0.4 s after
    // Kept inside the movie by shifting it.
    EXPECT_DOUBLE_EQ(clipRange(0.5, 2, 60.0).start, 0.0);
    EXPECT_DOUBLE_EQ(clipRange(59.5, 2, 60.0).start, 57.0);
    EXPECT_DOUBLE_EQ(clipRange(1.0, 2, 2.0).duration, 2.0);

    EXPECT_EQ(clipBitRate(30, {1920, 1080}, 1), 7'500'000);
    EXPECT_EQ(clipBitRate(60, {1920, 1080}, 1), 15'000'000);
    EXPECT_EQ(clipBitRate(30, {1920, 1080}, 0), 10'000'000);
    EXPECT_EQ(clipBitRate(30, {1920, 1080}, 2), 5'000'000);
    EXPECT_EQ(clipBitRate(10, {1920, 1080}, 1), 7'500'000);   // slow movies are not asked for 0 bit/s
    EXPECT_EQ(roundedFrameRate(0.0), 30);
    EXPECT_EQ(roundedFrameRate(29.97), 30);

    std::vector<int> kept;
    for (int frame = 1; frame <= 8; ++frame) {
        if (keepsFrame(frame, frameStep(60), true)) {
            kept.push_back(frame);
        }
    }
    EXPECT_EQ(kept, (std::vector<int>{1, 2, 4, 6, 8}));
    EXPECT_TRUE(keepsFrame(3, frameStep(60), false));
}

}   // namespace
