#include "shell/window/MainWindowFullScreen.h"

#include <gtest/gtest.h>

#include <QtCore/QStringList>

namespace {

// A window that changes only when the test says the window manager made the change; records the steps.
class FakeWindow : public MainWindowFullScreen::Host {
public:
    std::optional<bool> isWindowFullScreen() const override {
        return hasWindow ? std::optional(fullScreen) : std::nullopt;
    }
    void showWindowFullScreen(bool on) override { steps << (on ? "show full" : "show normal"); }
    bool closePopoverFirst(std::function<void()> then) override {
        if (!popoverUp) {
            return false;
        }
        afterPopover = std::move(then);
        return true;
    }
    std::pair<QRectF, QRectF> frameBeforeEntering() const override { return {frame, QRectF(0, 0, 1600, 1000)}; }
    void leavingBegins() override { steps << "leaving"; }
    void willChange(bool entering) override { steps << (entering ? "will enter" : "will leave"); }
    std::optional<QRect> restoreFrame(const QRectF& restored, const QRectF& areaBefore) override {
        steps << QStringLiteral("restore %1,%2 in %3").arg(restored.x()).arg(restored.y()).arg(areaBefore.width());
        return restored.toRect();
    }
    void didChange(bool entered) override { steps << (entered ? "did enter" : "did leave"); }
    void verifyAfterLeaving(bool hadRestoredFrame, const QRect& given) override {
        steps << QStringLiteral("verify %1 %2").arg(hadRestoredFrame).arg(given.x());
    }
    void closeWindowLater() override { steps << "close"; }
    void reopenPopoversLater() override { steps << "reopen"; }

    bool hasWindow = true;
    bool fullScreen = false;
    bool popoverUp = false;
    QRectF frame{40, 30, 800, 600};
    std::function<void()> afterPopover;
    QStringList steps;
};

TEST(MainWindowFullScreen, EnteringAndLeavingRunWillThenDidAndPutTheFrameBack) {
    FakeWindow window;
    MainWindowFullScreen fullScreen(window);
    fullScreen.setFullScreen(true);
    EXPECT_TRUE(fullScreen.isChanging());
    fullScreen.setFullScreen(false);   // ignored while the change runs
    window.fullScreen = true;
    fullScreen.didChange(true);
    EXPECT_FALSE(fullScreen.isChanging());
    fullScreen.setFullScreen(false);
    window.fullScreen = false;
    fullScreen.didChange(false);
    EXPECT_EQ(window.steps,
              (QStringList{"will enter", "show full", "did enter", "reopen", "leaving", "will leave", "show normal",
                           "restore 40,30 in 1600", "did leave", "verify 1 40", "reopen"}));
}

TEST(MainWindowFullScreen, AChangeTheWindowManagerMadeGetsItsWillStepFirst) {
    FakeWindow window;
    window.frame = QRectF();
    MainWindowFullScreen fullScreen(window);
    fullScreen.didChange(true);
    // Leaving without a kept frame: nothing to put back, the check is told so.
    fullScreen.didChange(false);
    EXPECT_EQ(window.steps, (QStringList{"will enter", "did enter", "reopen", "leaving", "will leave", "did leave",
                                         "verify 0 0", "reopen"}));
}

TEST(MainWindowFullScreen, NothingChangesWithoutAWindowOrWhenAlreadyThere) {
    struct Case {
        bool hasWindow;
        bool fullScreen;
        bool on;
    };
    for (const Case c : {Case{false, false, true}, Case{true, true, true}, Case{true, false, false}}) {
        FakeWindow window;
        window.hasWindow = c.hasWindow;
        window.fullScreen = c.fullScreen;
        MainWindowFullScreen fullScreen(window);
        fullScreen.setFullScreen(c.on);
        EXPECT_TRUE(window.steps.isEmpty()) << window.steps.join(", ").toStdString();
        EXPECT_FALSE(fullScreen.isChanging());
    }
}

TEST(MainWindowFullScreen, AnOpenPopoverClosesBeforeTheChange) {
    FakeWindow window;
    window.popoverUp = true;
    MainWindowFullScreen fullScreen(window);
    fullScreen.setFullScreen(true);
    EXPECT_TRUE(window.steps.isEmpty());
    ASSERT_TRUE(window.afterPopover);
    window.afterPopover();
    EXPECT_EQ(window.steps, (QStringList{"will enter", "show full"}));
}

TEST(MainWindowFullScreen, ACloseAskedForInFullScreenWaitsUntilTheWindowLeftIt) {
    FakeWindow window;
    window.fullScreen = true;
    MainWindowFullScreen fullScreen(window);
    fullScreen.setClosingSuspended(true);
    fullScreen.setFullScreen(false);
    window.fullScreen = false;
    fullScreen.didChange(false);
    EXPECT_TRUE(window.steps.contains("close"));
    EXPECT_FALSE(fullScreen.isClosingSuspended());
    window.steps.clear();
    fullScreen.didChange(true);
    EXPECT_FALSE(window.steps.contains("close"));
}

}   // namespace
