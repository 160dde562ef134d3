#include "shell/AppController.h"
#include "shell/window/dimming/ControlDimming.h"
#include "shell/window/MainWindow.h"
#include "shell/window/status/StatusStrip.h"

#include "tests/shell/ShellTestDoubles.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QGraphicsOpacityEffect>

#include <gtest/gtest.h>

using namespace shell_testing;

// Dimming twice in a row keeps the opacities of the first time; undimming gives back what was kept, and full
// opacity to a control that was not dimmed.
TEST(ControlDimming, KeepsTheFirstOpacitiesUntilUndimmed) {
    ControlDimming dimming;
    EXPECT_EQ(dimming.verify(false), ControlDimming::Change::None);
    ASSERT_EQ(dimming.verify(true), ControlDimming::Change::Dim);
    EXPECT_EQ(dimming.dimmedOpacity(QStringLiteral("slider"), 0.8), ControlDimming::kDimmedOpacity);
    EXPECT_EQ(dimming.verify(true), ControlDimming::Change::None);
    EXPECT_EQ(dimming.dimmedOpacity(QStringLiteral("slider"), 0.45), ControlDimming::kDimmedOpacity);
    ASSERT_EQ(dimming.verify(false), ControlDimming::Change::Undim);
    EXPECT_EQ(dimming.restoredOpacity(QStringLiteral("slider")), 0.8);
    EXPECT_EQ(dimming.restoredOpacity(QStringLiteral("button")), 1.0);
    dimming.undimmed();
    EXPECT_EQ(dimming.restoredOpacity(QStringLiteral("slider")), 1.0);
}

// The status strip's controls dim when another window becomes active and come back when the main window does.
TEST(ControlDimming, StatusControlsFollowTheActiveWindow) {
    ShellEnvironment environment;
    AppController controller;
    controller.applicationDidFinishLaunching();
    MainWindow* window = controller.mainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(shownAndActive(window));
    const QList<QAbstractButton*> buttons =
        window->statusStrip()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(buttons.isEmpty());
    QAbstractButton* button = buttons.front();
    const auto opacity = [&] {
        const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(button->graphicsEffect());
        return effect ? effect->opacity() : 1.0;
    };
    EXPECT_FALSE(controller.isDimmed());

    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_TRUE(controller.isDimmed());
    EXPECT_DOUBLE_EQ(opacity(), 0.45);

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_FALSE(controller.isDimmed());
    EXPECT_DOUBLE_EQ(opacity(), 1.0);
}
