#include "shell/window/frames/ScreenProvider.h"
#include "shell/window/frames/WindowFrameAutosave.h"
#include "shell/window/frames/WindowFrames.h"

#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Frames in the stored coordinates: origin at the main screen's bottom left, y upwards.
ScreenFrames screen(double x, double y, double w, double h) { return {QRectF(x, y, w, h), QRectF(x, y, w, h - 23)}; }

const ScreenFrames kMain = screen(0, 0, 1440, 900);

}   // namespace

// The screen a stored frame goes to: intersection among the screens in the stored direction, then a screen of
// the stored size there (its height may differ by the menu bar), then intersection among the others.
TEST(WindowFrames, StoredFrameFindsItsScreenInOrder) {
    struct Case {
        const char* name;
        std::vector<ScreenFrames> screens;
        QString stored;
        std::optional<QRectF> expected;
    };
    const ScreenFrames leftA = screen(-1920, 0, 1920, 1080);
    const ScreenFrames leftSmall = screen(-800, 100, 800, 600);
    const ScreenFrames right = screen(1440, 0, 1920, 1080);
    const std::vector<Case> cases = {
        // Stored on the screen to the left, which is still there.
        {"IntersectsInDirection", {kMain, leftA}, "-1800 100 800 600 -1920 0 1920 1080 ", QRectF(-1800, 100, 800, 600)},
        // The left screen is now smaller and does not meet the frame: a left screen of the stored width whose
        // height differs by the menu bar takes it, at the same offsets.
        {"SameSizeInDirection",
         {kMain, leftSmall, screen(-5000, 0, 1920, 1057)},
         "-1800 100 800 600 -1920 0 1920 1080 ",
         QRectF(-4880, 100, 800, 600)},
        // Nothing to the left: any other screen that meets the frame (the main screen), at the stored offsets.
        {"IntersectsElsewhere", {kMain, right}, "-100 100 800 600 -1920 0 1920 1080 ", QRectF(1820, 100, 800, 600)},
        // Stored on the main screen: only intersection counts.
        {"MainScreenIntersection", {kMain, right}, "1500 100 800 600 0 0 1440 900 ", QRectF(2940, 100, 800, 600)},
        {"MeetsNothing", {kMain, right}, "-5000 100 800 600 -1920 0 1920 1080 ", std::nullopt},
        {"FewerThanEightNumbers", {kMain}, "0 0 800 600 0 0 1440", std::nullopt},
        {"ZeroWidth", {kMain}, "0 0 0 600 0 0 1440 900 ", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WindowFrames::frameFromFrameString(c.stored, c.screens, std::nullopt), c.expected);
    }
}

TEST(WindowFrames, FinishedFrameKeepsTheDistanceFromTopOrBottom) {
    const QRectF stored(100, 200, 800, 600);
    const QRectF storedScreen(0, 0, 1920, 1200);
    const QRectF smaller(1920, 0, 1440, 900);
    EXPECT_EQ(WindowFrames::finishedFrame(stored, storedScreen, smaller, std::nullopt), QRectF(2020, 200, 800, 600));
    EXPECT_EQ(WindowFrames::finishedFrame(stored, storedScreen, smaller, 50.0), QRectF(2020, 900 - 600 - 50, 800, 600));

    EXPECT_EQ(WindowFrames::topLeftString(QRectF(100, 200, 800, 600), QRectF(0, 0, 1440, 900)), "{100, 100}");
    EXPECT_EQ(WindowFrames::pointFromString("{100, 100}"), QPointF(100, 100));
    EXPECT_EQ(WindowFrames::pointFromString("{-2.5, 7}"), QPointF(-2.5, 7));
    EXPECT_FALSE(WindowFrames::pointFromString("100 100"));
}

TEST(WindowFrames, DirectionCountsZeroForBothSides) {
    EXPECT_TRUE(
        WindowFrames::isDisplayFrameKindOfScreenFrame(QRectF(-1440, 0, 1440, 900), QRectF(-1920, 0, 1920, 1080)));
    EXPECT_TRUE(WindowFrames::isDisplayFrameKindOfScreenFrame(QRectF(-100, -100, 200, 200), QRectF(500, 500, 10, 10)));
    EXPECT_FALSE(
        WindowFrames::isDisplayFrameKindOfScreenFrame(QRectF(-1440, 0, 1440, 900), QRectF(1440, -900, 1440, 800)));
    EXPECT_FALSE(WindowFrames::optimizedScreens(QRectF(-1920, 0, 1920, 1080), std::vector{kMain}));
    EXPECT_FALSE(
        WindowFrames::optimizedScreens(QRectF(0, 0, 1440, 900), std::vector{kMain, screen(1440, 0, 800, 600)}));
    EXPECT_EQ(WindowFrames::optimizedScreens(QRectF(-1920, 0, 1920, 1080),
                                             std::vector{kMain, screen(1440, 0, 800, 600), screen(-800, 0, 800, 600)}),
              std::vector<size_t>{2});
}

// Kept on the screens: a frame wholly on one screen stays, also over its menu bar; a larger one is shrunk to the
// visible frame exactly. The exit frame of full screen is one point larger than the visible frame instead.
TEST(WindowFrames, ValidatedAndFullscreenExitFrames) {
    const std::vector<ScreenFrames> one{kMain};
    EXPECT_EQ(WindowFrames::validatedFrame(QRectF(10, 300, 800, 600), one), QRectF(10, 300, 800, 600));
    EXPECT_EQ(WindowFrames::validatedFrame(QRectF(0, 0, 2000, 1200), one), QRectF(0, 0, 1440, 877));
    EXPECT_EQ(WindowFrames::validatedFrame(QRectF(1000, -50, 800, 600), one), QRectF(640, 0, 800, 600));
    // Equal overlaps: the earlier screen wins.
    const std::vector<ScreenFrames> two{kMain, screen(1440, 0, 1440, 900)};
    EXPECT_EQ(WindowFrames::validatedFrame(QRectF(1040, 100, 800, 600), two), QRectF(640, 100, 800, 600));

    const QRectF exit = WindowFrames::preparedFullscreenExitFrame(QRectF(0, 0, 2000, 1200), one, 0,
                                                                  QRectF(0, 0, 1440, 877), QSizeF(930, 680));
    EXPECT_EQ(exit, QRectF(-1, -1, 1441, 878));
    const QRectF small = WindowFrames::preparedFullscreenExitFrame(QRectF(100, 100, 400, 300), one, 0,
                                                                   QRectF(0, 0, 1440, 877), QSizeF(930, 680));
    EXPECT_EQ(small, QRectF(100, 100, 930, 680));
}

TEST(WindowFrames, FrameCorrectedForTheRunningSplitAnimation) {
    const QRectF frame(0, 0, 600, 400);
    const QRectF content(250, 0, 700, 800);   // after a 249-point sidebar and a 1-point divider
    const QRectF window(0, 0, 1200, 800);
    using K = SplitLayout::AnimKind;
    const struct {
        K kind;
        double width;
    } rows[] = {{K::None, 600},
                {K::SidebarCollapses, 600 + 250},
                {K::SidebarExpands, 600 + 250 - 300},
                {K::PreviewsCollapse, 600 + 250},
                {K::PreviewsExpand, 600 + 250 - 300}};
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.kind));
        EXPECT_EQ(WindowFrames::animCorrectedFrame(frame, row.kind, content, 299, 1, window).width(), row.width);
    }
}

namespace {

class FakeScreens : public ScreenProvider {
public:
    std::vector<ScreenFrames> list;
    bool separateSpaces = false;
    [[nodiscard]] std::vector<ScreenFrames> screens() const override { return list; }
    [[nodiscard]] bool screensHaveSeparateSpaces() const override { return separateSpaces; }
};

}   // namespace

// A window saved on the screen to the left of the main screen: back there while it exists; when it was replaced
// by a smaller one in the same place, the window keeps its distance from the screen's top.
TEST(WindowFrameAutosave, SavedFramesComeBackOnTheMatchingScreen) {
    platform::UserDefaults defaults;
    FakeScreens screens;
    const ScreenFrames left = screen(-1920, 0, 1920, 1080);
    screens.list = {kMain, left};
    const WindowFrameAutosave autosave(defaults, screens);
    EXPECT_FALSE(autosave.restoredFrame("horaVane7"));

    autosave.saveFrame("horaVane7", QRectF(-1800, 300, 1200, 700));
    EXPECT_EQ(defaults.stringForKey("NSWindow Frame horaVane7"), "-1800 300 1200 700 -1920 0 1920 1080 ");
    EXPECT_EQ(defaults.stringForKey("WAScreen TopLeft horaVane7"), "{120, 80}");
    EXPECT_EQ(autosave.restoredFrame("horaVane7"), QRectF(-1800, 300, 1200, 700));

    screens.list = {kMain, screen(-1600, 0, 1600, 900)};
    EXPECT_EQ(autosave.restoredFrame("horaVane7"), QRectF(-1480, 900 - 700 - 80, 1200, 700));
    // Without the top-left record the distance from the screen's bottom stays.
    defaults.removeValue("WAScreen TopLeft horaVane7");
    EXPECT_EQ(autosave.restoredFrame("horaVane7"), QRectF(-1480, 300, 1200, 700));

    // One screen and a frame saved on it: as it was, even partly outside.
    screens.list = {kMain};
    autosave.saveFrame("AppStateTray", QRectF(1300, 100, 400, 300));
    EXPECT_EQ(autosave.restoredFrame("AppStateTray"), QRectF(1300, 100, 400, 300));
    // A record no screen fits leaves the window where it is.
    defaults.setValue("NSWindow Frame AppStateTray", "5000 5000 400 300 5000 0 1920 1080 ");
    EXPECT_FALSE(autosave.restoredFrame("AppStateTray"));
    defaults.setValue("NSWindow Frame AppStateTray", "10 10 400");
    EXPECT_FALSE(autosave.restoredFrame("AppStateTray"));
}
