#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "shell/AppController.h"
#include "shell/window/MainWindow.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/datetime/ThumbDateView.h"
#include "shell/preferences/PrefWindow.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "tests/shell/DragTestSupport.h"
#include "platform/NotificationNames.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

using namespace shell_testing;

namespace {

// Two screens side by side: A (1440 x 900, pixel ratio 1) and B (1920 x 1080, ratio 2) to its right. True when
// this process has them; otherwise the running test is run again in a child of this program whose offscreen
// platform has them, and it must pass there.
bool onTwoScreens() {
    if (QGuiApplication::screens().size() >= 2) {
        return true;
    }
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"screens": [{"name": "A", "x": 0, "y": 0, "width": 1440, "height": 900, "dpr": 1.0},
                              {"name": "B", "x": 1440, "y": 0, "width": 1920, "height": 1080, "dpr": 2.0}]})");
    file.close();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()))});
    EXPECT_TRUE(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << output.constData();
    return false;
}

// Counts a widget's hide and show events.
class ShowCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        hides += event->type() == QEvent::Hide;
        shows += event->type() == QEvent::Show;
        return false;
    }
    int hides = 0;
    int shows = 0;
};

void toggleFullScreen(AppController& controller) {
    controller.perform(CommandId::ToggleFullScreen);
    QCoreApplication::processEvents();
}

}   // namespace

// Leaving full screen on the screen it was entered on keeps the window up and saves its frame; leaving it after
// full screen was taken to the other screen brings the frame back to the first one, where the window is shown
// again, once.
TEST(TwoScreens, LeavingFullScreenOnAnotherScreenShowsTheWindowAgain) {
    if (!onTwoScreens()) {
        return;
    }
    ShellEnvironment environment;
    AppController controller;
    controller.applicationDidFinishLaunching();
    MainWindow* window = controller.mainWindow();
    ASSERT_NE(window, nullptr);
    QScreen* a = QGuiApplication::screens().at(0);
    QScreen* b = QGuiApplication::screens().at(1);
    window->show();
    const QRect onA(a->geometry().x() + 100, a->geometry().y() + 80, 1100, 720);
    window->setGeometry(onA);
    ASSERT_TRUE(waitUntil([&] { return window->screen() == a; }));
    ShowCounter counter;
    window->installEventFilter(&counter);
    const QString frameKey = QStringLiteral("NSWindow Frame horaVane7");
    controller.userDefaults().removeValue(frameKey);

    toggleFullScreen(controller);
    ASSERT_TRUE(window->isFullScreen());
    toggleFullScreen(controller);
    ASSERT_FALSE(window->isFullScreen());
    EXPECT_EQ(counter.hides, 0);
    EXPECT_TRUE(controller.userDefaults().hasStoredValue(frameKey));

    toggleFullScreen(controller);
    window->windowHandle()->setScreen(b);
    ASSERT_TRUE(waitUntil([&] { return window->screen() == b; }));
    toggleFullScreen(controller);
    ASSERT_FALSE(window->isFullScreen());
    EXPECT_EQ(counter.hides, 1);
    EXPECT_EQ(counter.shows, 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->geometry(), onA);
}

// Moving the main window to the screen of another pixel ratio tells the open thumb date view once; moving the
// preferences window to the other screen while the main window is in full screen raises it to the floating level
// (a tool window), and back to a normal window once full screen has been left.
TEST(TwoScreens, ScreenChangesFollowThePixelRatioAndTheLevels) {
    if (!onTwoScreens()) {
        return;
    }
    TwelvePicturesApp app;
    AppController& controller = app.controller;
    MyTimelineView* strip = openedOnStrip(controller, app.dir.path(), 12);
    ASSERT_NE(strip, nullptr);
    QScreen* a = QGuiApplication::screens().at(0);
    QScreen* b = QGuiApplication::screens().at(1);
    MainWindow* window = controller.mainWindow();
    window->show();
    window->setGeometry(a->geometry().x() + 50, a->geometry().y() + 50, 1200, 700);
    ASSERT_TRUE(waitUntil([&] { return window->screen() == a; }));
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    timeline.setPicSelection(timeline.source_filtered().at(3));
    controller.perform(CommandId::ChangeDates);
    ASSERT_NE(controller.thumbDateView(), nullptr);
    ASSERT_TRUE(controller.thumbDateView()->isVisible());
    int told = 0;
    const platform::ObserverToken token = platform::NotificationCenter::main().observe(
        notifications::kTDVShouldUpdateNotification, [&](const platform::Notification&) { ++told; });

    window->setGeometry(b->geometry().x() + 50, b->geometry().y() + 50, 1200, 700);
    ASSERT_TRUE(waitUntil([&] { return window->screen() == b; }));
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(waitUntil([&] { return strip->lastScene().scale == 2.0; }));
    window->setGeometry(b->geometry().x() + 80, b->geometry().y() + 60, 1200, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 1);
    controller.thumbDateView()->tdvAbortDateChange();

    controller.perform(CommandId::ShowPrefPanel);
    MyPrefWindow* prefs = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        prefs = prefs ? prefs : qobject_cast<MyPrefWindow*>(top);
    }
    ASSERT_NE(prefs, nullptr);
    prefs->move(a->geometry().topLeft() + QPoint(40, 40));
    ASSERT_TRUE(waitUntil([&] { return prefs->screen() == a; }));
    EXPECT_NE(prefs->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    toggleFullScreen(controller);
    ASSERT_TRUE(window->isFullScreen());
    prefs->move(b->geometry().topLeft() + QPoint(40, 40));
    ASSERT_TRUE(waitUntil([&] { return prefs->screen() == b; }));
    EXPECT_EQ(prefs->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(prefs->isVisible());
    toggleFullScreen(controller);
    prefs->move(a->geometry().topLeft() + QPoint(40, 40));
    ASSERT_TRUE(waitUntil([&] { return prefs->screen() == a; }));
    EXPECT_NE(prefs->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
}
