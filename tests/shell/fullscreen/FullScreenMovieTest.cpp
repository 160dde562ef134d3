// Movies in the full-screen preview of the running application: the toolbar's movie controls, an exact jump with
// the moving picture over the still, playing to the end, positions by key.

#include "shell/AppController.h"
#include "shell/fullscreen/AppFullScreenPreview.h"
#include "shell/fullscreen/FullScreenPreviewWidget.h"
#include "shell/menus/MenuItemValidation.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/window/MainWindow.h"

#include "fullscreen/FullScreenPreviewController.h"
#include "fullscreen/FspTexts.h"
#include "fullscreen/movie/LivePhotoPlayback.h"
#include "fullscreen/movie/MoviePlayback.h"
#include "fullscreen/movie/MoviePositions.h"
#include "shell/grid/VQSController.h"
#include "media/item/ItemKeys.h"
#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "media/stills/LivePhotoMovieWriter.h"
#include "timeline/controller/MyTimeline.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"

#include "tests/shell/ShellTestDoubles.h"
#include "tests/shell/StripTestSupport.h"
#include "tests/shell/fullscreen/ContextMenuProbe.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSlider>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace shell_testing;

namespace {

// Copies of two real movies open on the main timeline of a shown, active window.
class MovieFolderWindow {
public:
    bool open(const QString& fixtures) {
        const QString folder = m_copies.filePath(QStringLiteral("movies"));
        if (!QDir().mkpath(folder)) {
            return false;
        }
        for (const char* file : {"mp4/mei_Issue_515.mp4", "mov/mei_with-gps_iPhone6.mov"}) {
            const QString copy = QDir(folder).filePath(QFileInfo(QLatin1String(file)).fileName());
            if (!QFile::copy(QDir(fixtures).filePath(QLatin1String(file)), copy) ||
                !QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner)) {
                return false;
            }
        }
        controller.applicationDidFinishLaunching();
        window = controller.mainWindow();
        window->resize(1300, 850);
        if (!shownAndActive(window)) {
            return false;
        }
        strip = openedOnStrip(controller, folder, 2);
        return strip != nullptr;
    }
    FullScreenPreviewController& preview() { return controller.fullScreenPreview()->controller(); }
    MoviePlayback& playback() { return *preview().moviePlayback(); }
    FullScreenPreviewWidget* widget() { return controller.fullScreenPreview()->widget(); }
    bool isOpen() { return preview().isPrevOpening() && !preview().isOpeneningOrClosing(); }
    MySinglePic* item(const char* name) {
        const std::vector<MySinglePic*>& items = strip->timeline().source_filtered();
        const auto found = std::find_if(items.begin(), items.end(),
                                        [name](MySinglePic* pic) { return pic->spName() == QLatin1String(name); });
        return found == items.end() ? nullptr : *found;
    }
    bool openOn(MySinglePic* pic) {
        strip->timeline().selectThumb(pic);
        controller.perform(CommandId::ShowFullScreenPreview, 0);
        return waitUntil([&] { return isOpen() && preview().oldSelection() == pic; }, 10000) &&
               waitUntil([&] { return playback().isValidAnimation(); }, 20000);
    }

    ShellEnvironment environment;
    AppController controller;
    MainWindow* window = nullptr;
    MyTimelineView* strip = nullptr;

private:
    QTemporaryDir m_copies;
};

// A Live Photo pair made of real files: a phone's HEIC still (it carries its pair's content identifier) and, as its
// movie, a Live Photo clip cut by our own writer out of a real phone movie with that identifier and a still moment
// 1.5 s into the clip; and two real JPEG pictures beside it, open on the main timeline of a shown, active window.
class LivePhotoFolderWindow {
public:
    static constexpr const char* kStill = "IMG_2927.HEIC";

    bool open(const QString& fixtures) {
        const QDir folder(m_copies.filePath(QStringLiteral("livephoto")));
        if (!QDir().mkpath(folder.path())) {
            return false;
        }
        const QString source = m_copies.filePath(QStringLiteral("source.mov"));
        const std::pair<const char*, QString> copies[] = {
            {"heic/mei_IMG_2927_iPhone11Pro.HEIC", folder.filePath(QLatin1String(kStill))},
            {"jpeg/DSCN0010.jpg", folder.filePath(QStringLiteral("DSCN0010.jpg"))},
            {"jpeg/mei_Canon_EOS_7D.jpg", folder.filePath(QStringLiteral("mei_Canon_EOS_7D.jpg"))},
            {"mov/mei_with-gps_iPhone6.mov", source},
        };
        for (const auto& [file, copy] : copies) {
            if (!QFile::copy(QDir(fixtures).filePath(QLatin1String(file)), copy) ||
                !QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner)) {
                return false;
            }
        }
        // The still's capture (2020-05-04 18:39:11.644 -04:00) is the movie's start plus the still's time in it.
        const QDateTime captured(QDate(2020, 5, 4), QTime(22, 39, 11, 644), Qt::UTC);
        LivePhotoMovieWriter::Request request;
        request.sourcePath = source;
        request.outputPath = folder.filePath(QStringLiteral("IMG_2927.MOV"));
        request.contentIdentifier = QStringLiteral("1745E022-9712-43C7-B024-F308EC6413CB");   // the still's own
        request.stillSeconds = 2.0;
        request.make = QStringLiteral("Apple");
        request.model = QStringLiteral("iPhone 11 Pro");
        request.movieDates = [captured](double stillTimeInClip) {
            const QDateTime start = captured.addMSecs(-std::llround(stillTimeInClip * 1000));
            const QDateTime epoch(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC);
            return std::pair<uint32_t, QString>{static_cast<uint32_t>(epoch.secsTo(start)),
                                                start.toOffsetFromUtc(-4 * 3600).toString(Qt::ISODate)};
        };
        const LivePhotoMovieWriter::Outcome written = LivePhotoMovieWriter::write(request);
        if (!written.written || std::abs(written.stillTimeInClip - 1.5) > 0.02) {
            return false;
        }
        controller.applicationDidFinishLaunching();
        window = controller.mainWindow();
        window->resize(1300, 850);
        if (!shownAndActive(window)) {
            return false;
        }
        // The movie joins its still: three items.
        strip = openedOnStrip(controller, folder.path(), 3);
        return strip != nullptr;
    }
    FullScreenPreviewController& preview() { return controller.fullScreenPreview()->controller(); }
    bool isOpen() { return preview().isPrevOpening() && !preview().isOpeneningOrClosing(); }
    MySinglePic* item(const char* name) {
        const std::vector<MySinglePic*>& items = strip->timeline().source_filtered();
        const auto found = std::find_if(items.begin(), items.end(),
                                        [name](MySinglePic* pic) { return pic->spName() == QLatin1String(name); });
        return found == items.end() ? nullptr : *found;
    }
    // The item the timeline's order shows before the given one (the last one before the first).
    MySinglePic* itemBefore(MySinglePic* pic) {
        const std::vector<MySinglePic*>& items = strip->timeline().source_filtered();
        const auto at = std::find(items.begin(), items.end(), pic);
        if (at == items.end()) {
            return nullptr;
        }
        return at == items.begin() ? items.back() : *(at - 1);
    }

    ShellEnvironment environment;
    AppController controller;
    MainWindow* window = nullptr;
    MyTimelineView* strip = nullptr;

private:
    QTemporaryDir m_copies;
};

}   // namespace

// A jump to 1.5 s activates the movie there: the moving picture lies over the still, the scrubber and the times
// follow. The picture, paused with the scrubber showing, is kept as screenshot-fullscreen-movie.png in the build
// folder.
TEST(FullScreenMovieShell, PausedAtAnExactTimeWithTheScrubber) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    MovieFolderWindow shell;
    ASSERT_TRUE(shell.open(fixtures));
    MySinglePic* movie = shell.item("mei_Issue_515.mp4");
    ASSERT_NE(movie, nullptr);
    ASSERT_TRUE(shell.openOn(movie));
    EXPECT_TRUE(shell.preview().showsMovie());
    auto* scrubber = shell.widget()->toolbar()->findChild<QSlider*>(QStringLiteral("fspScrubber"));
    ASSERT_NE(scrubber, nullptr);
    EXPECT_EQ(scrubber->maximum(), static_cast<int>(movie->movDuration() * 1000));

    shell.playback().jumpToTime(platform::MediaTime::fromSeconds(1.5, 600));
    ASSERT_TRUE(waitUntil(
        [&] { return shell.playback().isActivatedAndPlayable() && !shell.playback().isSeekingInProgress(); }, 20000));
    EXPECT_FALSE(shell.playback().isMainMoviePlaying());
    const platform::MediaTime shown = shell.playback().currentTime();
    EXPECT_LE(shown.seconds(), 1.5);
    EXPECT_GT(shown.seconds(), 1.3);
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto& layer = shell.preview().playerLayer();
            return layer && !layer->contents.isNull();
        },
        10000));
    EXPECT_EQ(shell.preview().playerLayer()->frame(), shell.preview().view().photoLayer()->frame());
    shell.playback().updateUIWithoutTimer();
    EXPECT_EQ(scrubber->value(), static_cast<int>(std::lround(shown.seconds() * 1000)));
    auto* elapsed = shell.widget()->toolbar()->findChild<QLabel*>(QStringLiteral("fspElapsed"));
    ASSERT_NE(elapsed, nullptr);
    EXPECT_EQ(elapsed->text(), QStringLiteral("00:00:01"));

    // The toolbar shows with the mouse: the movie row below the buttons.
    const QPoint inside = shell.widget()->rect().center() - QPoint(150, 100);
    QCursor::setPos(shell.widget()->mapToGlobal(inside));
    QTest::mouseMove(shell.widget(), inside);
    ASSERT_TRUE(waitUntil([&] { return shell.widget()->toolbar()->isVisible(); }, 5000));
    EXPECT_TRUE(scrubber->isVisible());
    QTest::qWait(400);
    const QImage shot = shell.widget()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QString path = QStringLiteral(HORAVANE_BUILD_DIR "/screenshot-fullscreen-movie.png");
    ASSERT_TRUE(shot.save(path));
    EXPECT_GT(QFileInfo(path).size(), 0);
}

// A movie moved to another time in the preview keeps that frame as its thumbnail when the grid opens inside the
// preview, and the item remembers the time, so that the grid shows the movie where it was left.
TEST(FullScreenMovieShell, TheGridInsideShowsTheMovieWhereItWasLeft) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    MovieFolderWindow shell;
    ASSERT_TRUE(shell.open(fixtures));
    MySinglePic* movie = shell.item("mei_Issue_515.mp4");
    ASSERT_NE(movie, nullptr);
    ASSERT_TRUE(shell.openOn(movie));
    ASSERT_TRUE(waitUntil([&] { return !movie->thumbs().spThumb().isNull(); }, 20000));
    const QImage before = movie->thumbs().spThumb();
    shell.playback().jumpDirection(1, MovieRules::JumpType::Jump);   // the user's jump forwards
    ASSERT_TRUE(waitUntil(
        [&] {
            return shell.playback().isActivatedAndPlayable() && !shell.playback().isSeekingInProgress() &&
                   shell.playback().currentTime().seconds() > 0.5;
        },
        20000));
    ASSERT_TRUE(shell.playback().didChangeMainMoviePosition());
    const double shown = shell.playback().currentTime().seconds();

    shell.preview().showVQSPreviewFspOnly();
    ASSERT_NE(shell.controller.fullScreenPreview()->gridInside(), nullptr);
    EXPECT_NEAR(movie->movCurrentTime().seconds(), shown, 0.1);
    EXPECT_TRUE(movie->didMoviePositionChange());
    EXPECT_NE(movie->thumbs().spThumb(), before);
    EXPECT_FALSE(shell.playback().didChangeMainMoviePosition());
}

// Played fast to its end, the movie stops there and stays the shown item; stepping on takes its picture away and
// leaves the item at the start for the next time.
TEST(FullScreenMovieShell, PlayingToTheEndEndsOnlyItsOwnItem) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    MovieFolderWindow shell;
    ASSERT_TRUE(shell.open(fixtures));
    MySinglePic* movie = shell.item("mei_with-gps_iPhone6.mov");
    ASSERT_NE(movie, nullptr);
    ASSERT_TRUE(shell.openOn(movie));
    shell.playback().playMovie();
    ASSERT_TRUE(waitUntil([&] { return shell.playback().isMainMoviePlaying(); }, 20000));
    shell.playback().playbackSpeedUp();
    ASSERT_TRUE(waitUntil([&] { return shell.playback().didIndependentMoviePlayToTheEnd(); }, 60000));
    EXPECT_FALSE(shell.playback().isMainMoviePlaying());
    EXPECT_EQ(shell.preview().oldSelection(), movie);
    EXPECT_TRUE(shell.playback().isSubPlayUIEnabled());

    // Option-less Shift+Left jumps back from the end; the movie is still the one shown.
    QTest::keyClick(shell.window->windowHandle(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_TRUE(waitUntil([&] { return !shell.playback().isSeekingInProgress(); }, 10000));
    EXPECT_LT(shell.playback().currentTime().seconds(), movie->movDuration());
    EXPECT_EQ(shell.preview().oldSelection(), movie);

    QTest::keyClick(shell.window->windowHandle(), Qt::Key_Right);
    EXPECT_NE(shell.preview().oldSelection(), movie);
    EXPECT_FALSE(shell.playback().isActivated());
    EXPECT_FALSE(shell.preview().playerLayer());
}

// View ▸ Slideshow's first item plays the shown movie and, while it plays, offers to stop it; a menu of the menu bar
// opened meanwhile pauses the movie until the menu closes.
TEST(FullScreenMovieShell, TheSlideshowMenuPlaysTheMovieAndAnOpenMenuPausesIt) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    MovieFolderWindow shell;
    ASSERT_TRUE(shell.open(fixtures));
    MySinglePic* movie = shell.item("mei_with-gps_iPhone6.mov");
    ASSERT_NE(movie, nullptr);
    ASSERT_TRUE(shell.openOn(movie));
    MenuItemInfo item;
    item.action = QStringLiteral("clickedTypeIcon:");
    item.tag = 10;
    EXPECT_EQ(shell.controller.validateMenuItem(item).titleKey, QStringLiteral("menu_slideshow_movie_play"));
    ASSERT_TRUE(shell.controller.validateMenuItem(item).enabled);
    shell.controller.perform(CommandId::ClickedTypeIcon, item.tag);
    ASSERT_TRUE(waitUntil([&] { return shell.playback().isMainMoviePlaying(); }, 30000));
    EXPECT_EQ(shell.controller.validateMenuItem(item).titleKey, QStringLiteral("menu_slideshow_movie_stop"));

    QMenu* view = shell.window->findChild<QMenu*>(QStringLiteral("viewMenu"));
    ASSERT_NE(view, nullptr);
    view->popup(shell.window->mapToGlobal(QPoint(40, 40)));
    ASSERT_TRUE(waitUntil([&] { return view->isVisible(); }, 5000));
    EXPECT_FALSE(shell.playback().isMainMoviePlaying());
    view->hide();
    EXPECT_TRUE(waitUntil([&] { return shell.playback().isMainMoviePlaying(); }, 20000));
    shell.controller.perform(CommandId::ClickedTypeIcon, item.tag);
    EXPECT_TRUE(waitUntil([&] { return !shell.playback().isMainMoviePlaying(); }, 10000));
}

// With "fspMovieAutostartOnOpen" the movie opened on plays when the opening ends, as the slideshow plays it; the View
// menu's movie commands then follow the movie: faster while it plays, a frame step once it is paused.
TEST(FullScreenMovieShell, AutostartAndTheMovieMenu) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    MovieFolderWindow shell;
    ASSERT_TRUE(shell.open(fixtures));
    MySinglePic* movie = shell.item("mei_Issue_515.mp4");
    ASSERT_NE(movie, nullptr);
    shell.controller.userDefaults().setValue(QStringLiteral("fspMovieAutostartOnOpen"), QStringLiteral("1"));
    // The slideshow stays in the window.
    shell.controller.userDefaults().setValue(QStringLiteral("shouldEnterFullscreenForSlideshow"), QStringLiteral("0"));
    ASSERT_TRUE(shell.openOn(movie));
    ASSERT_TRUE(waitUntil([&] { return shell.playback().isMainMoviePlaying(); }, 20000));
    const auto enabled = [&](const char* action) {
        return shell.controller.validateMenuItem({QLatin1String(action), 0}).enabled;
    };
    EXPECT_TRUE(enabled("playbackSpeedUp:"));
    EXPECT_TRUE(enabled("playbackSlowDown:"));
    EXPECT_FALSE(enabled("positionForward:"));   // no positions yet
    // With the View menu open the movie waits; Faster chosen there is the speed it plays on at.
    QMenu* view = shell.window->findChild<QMenu*>(QStringLiteral("viewMenu"));
    ASSERT_NE(view, nullptr);
    view->popup(shell.window->mapToGlobal(QPoint(40, 40)));
    ASSERT_TRUE(waitUntil([&] { return view->isVisible(); }, 5000));
    EXPECT_TRUE(enabled("playbackSpeedUp:"));
    shell.controller.perform(CommandId::PlaybackSpeedUp, 0);
    view->hide();
    EXPECT_TRUE(waitUntil([&] { return shell.playback().rate() == 2.0; }, 10000));

    EXPECT_TRUE(shell.preview().isSlideShowActive());
    shell.controller.perform(CommandId::ToggleSlideshow, 0);
    EXPECT_FALSE(shell.preview().isSlideShowActive());
    ASSERT_TRUE(waitUntil(
        [&] { return !shell.playback().isMainMoviePlaying() && !shell.playback().isSeekingInProgress(); }, 10000));
    EXPECT_FALSE(enabled("playbackSpeedUp:"));
    shell.playback().updateUIWithoutTimer();
    ASSERT_TRUE(enabled("stepForward:"));
    const double before = shell.playback().currentTime().seconds();
    shell.controller.perform(CommandId::StepForward, 0);
    ASSERT_TRUE(waitUntil([&] { return shell.playback().currentTime().seconds() > before; }, 10000));
    // One frame of a 30 frames a second movie.
    EXPECT_NEAR(shell.playback().currentTime().seconds() - before, 1.0 / 30.0, 0.01);
}

// A right click on a shown movie offers its positions with the preview's own commands: the save item, and once a
// position is saved, the position itself (choosing it jumps there).
TEST(FullScreenMovieShell, TheContextMenuOffersTheMoviesPositions) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    MovieFolderWindow shell;
    ASSERT_TRUE(shell.open(fixtures));
    MySinglePic* movie = shell.item("mei_Issue_515.mp4");
    ASSERT_NE(movie, nullptr);
    ASSERT_TRUE(shell.openOn(movie));
    const QString save = platform::localized(QStringLiteral("positions_save"));
    const QPoint centre = shell.widget()->rect().center();
    // The menu's titles; a chosen title is triggered before the menu closes.
    const auto titles = [&](const QString& choose = {}) {
        QStringList found;
        EXPECT_TRUE(readContextMenu(*shell.widget(), centre, [&](QMenu& menu) {
            for (QAction* action : menu.actions()) {
                found << action->text();
                if (!choose.isEmpty() && action->text() == choose) {
                    action->trigger();
                }
            }
        }));
        return found;
    };
    QStringList offered = titles(save);
    EXPECT_TRUE(offered.contains(save));
    ASSERT_TRUE(waitUntil([&] { return !movie->movPositions().isEmpty(); }, 10000));
    const std::vector<MoviePositions::Entry> saved = MoviePositions::sorted(movie->movPositions());
    ASSERT_EQ(saved.size(), 1u);
    offered = titles();
    EXPECT_TRUE(offered.contains(platform::localized(QStringLiteral("positions_info"))));
    EXPECT_TRUE(std::any_of(offered.begin(), offered.end(), [&](const QString& title) {
        return title.startsWith(QStringLiteral(" ") + FspTexts::stringFromQTTimeInterval(saved.front().seconds));
    })) << offered.join(QLatin1Char('|')).toStdString();
}

// The toolbar's positions menu of a movie not started, with a chapter (whose frame is shown): the chapter opens
// under the mouse, and the position the movie stands at is only half marked, so choosing it starts the movie there.
// While the menu is up, Alt shows each position as its removal and Shift as its chapter choice.
TEST(FullScreenMovieShell, ThePositionsMenuPlacesTheChapterUnderTheMouseAndJumpsToAHalfMarkedPosition) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    MovieFolderWindow shell;
    ASSERT_TRUE(shell.open(fixtures));
    MySinglePic* movie = shell.item("mei_Issue_515.mp4");
    ASSERT_NE(movie, nullptr);
    ASSERT_TRUE(shell.openOn(movie));
    ASSERT_FALSE(shell.playback().isActivated());
    const auto at = [](double seconds) { return platform::MediaTime::fromSeconds(seconds, 600); };
    QVariantMap positions;
    for (const double seconds : {1.0, 2.0, 3.0}) {
        positions.insert(mediaItem::movPositionKey(seconds), MoviePositions::entryFor(at(seconds)));
    }
    movie->setMovPositions(positions);
    movie->setMovCurrentTime(at(1.0));
    movie->setCurrentMovPosKey(mediaItem::movPositionKey(1.0));
    movie->setChapterMovPosKey(mediaItem::movPositionKey(3.0));
    movie->setMovChapterTime(at(3.0));
    const QString standing = FspTexts::stringFromQTTimeInterval(1.0);
    const QString chapter = FspTexts::stringFromQTTimeInterval(3.0);

    QCursor::setPos(shell.widget()->mapToGlobal(shell.widget()->rect().center()));
    const QPoint mouse = QCursor::pos();
    struct Seen {
        QString underMouse;
        QStringList positions;   // the position items' titles, plain, with Alt held, with Shift held
        QStringList withAlt;
        QStringList withShift;
        bool standingChecked = true;
    } seen;
    bool shown = false;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible() || shown) {
            return;
        }
        shown = true;
        std::vector<QAction*> items;
        for (QAction* action : menu->actions()) {
            if (action->text().contains(standing) || action->text().contains(chapter) ||
                action->text().contains(FspTexts::stringFromQTTimeInterval(2.0))) {
                items.push_back(action);
                seen.positions << action->text();
            }
            if (menu->actionGeometry(action).translated(menu->pos()).contains(mouse)) {
                seen.underMouse = action->text();
            }
        }
        for (QAction* action : items) {
            if (action->text().contains(standing)) {
                seen.standingChecked = action->isChecked();
                action->trigger();
            }
        }
        // A modifier key's press and release, as the window system sends them: with the state before the event.
        const auto titlesWith = [&](Qt::Key key, Qt::KeyboardModifier modifier) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(menu, &press);
            QStringList titles;
            for (QAction* action : items) {
                titles << action->text();
            }
            QKeyEvent release(QEvent::KeyRelease, key, modifier);
            QApplication::sendEvent(menu, &release);
            return titles;
        };
        seen.withAlt = titlesWith(Qt::Key_Alt, Qt::AltModifier);
        seen.withShift = titlesWith(Qt::Key_Shift, Qt::ShiftModifier);
        // No modifier is left held.
        QKeyEvent plain(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
        QApplication::sendEvent(menu, &plain);
        menu->close();
    });
    look.start();
    shell.widget()->openMoviePositionsMenu();
    look.stop();
    ASSERT_TRUE(shown);
    ASSERT_EQ(seen.positions.size(), 3) << seen.positions.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(seen.underMouse.contains(chapter)) << seen.underMouse.toStdString();
    EXPECT_TRUE(seen.positions.back().endsWith(QStringLiteral("\U0001F512")));
    EXPECT_FALSE(seen.standingChecked) << "the position the movie stands at is only half marked";
    const QString remove = platform::localized(QStringLiteral("positions_delete"));
    EXPECT_EQ(seen.withAlt, QStringList({remove, remove, remove}));
    EXPECT_EQ(seen.withShift, QStringList({platform::localized(QStringLiteral("positions_fix")),
                                           platform::localized(QStringLiteral("positions_fix")),
                                           platform::localized(QStringLiteral("positions_unfix"))}));
    // Choosing the half-marked position starts the movie there.
    ASSERT_TRUE(waitUntil(
        [&] { return shell.playback().isActivatedAndPlayable() && !shell.playback().isSeekingInProgress(); }, 20000));
    EXPECT_NEAR(shell.playback().currentTime().seconds(), 1.0, 0.2);
    EXPECT_EQ(movie->currentMovPosKey(), mediaItem::movPositionKey(1.0));

    // Started and moved on from its position, the movie's next position (under the mouse) counts from where the
    // player stands. Paused there: a movie playing on would pass the next position before a slow machine opens the
    // menu.
    if (shell.playback().rate() != 0.0) {
        shell.playback().togglePlay();
    }
    ASSERT_TRUE(waitUntil([&] { return shell.playback().rate() == 0.0; }, 20000));
    movie->setCurrentMovPosKey(QString());
    shell.playback().jumpToTime(at(2.5));
    ASSERT_TRUE(waitUntil(
        [&] {
            return !shell.playback().isSeekingInProgress() &&
                   std::abs(shell.playback().currentTime().seconds() - 2.5) < 0.2;
        },
        20000));
    QString underMouse;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()); menu && menu->isVisible()) {
            // The key events sent above can leave the application's own modifier state with Shift, which the menu
            // reads as a key held at its opening; a window system's events would not: the plain titles, as no key
            // is held.
            QKeyEvent plain(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
            QApplication::sendEvent(menu, &plain);
            for (QAction* action : menu->actions()) {
                if (menu->actionGeometry(action).translated(menu->pos()).contains(mouse)) {
                    underMouse = action->text();
                }
            }
            menu->close();
        }
    });
    look.start();
    shell.widget()->openMoviePositionsMenu();
    look.stop();
    EXPECT_TRUE(underMouse.contains(chapter)) << underMouse.toStdString();
}

// A jump to a position of a movie not yet started starts it there; until it plays there, steps in either direction
// hold (the movie stays the shown item, its start goes on); once it is ready, a step moves on.
TEST(FullScreenMovieShell, StepsHoldWhileAJumpIsStartingTheMovie) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    MovieFolderWindow shell;
    ASSERT_TRUE(shell.open(fixtures));
    MySinglePic* movie = shell.item("mei_Issue_515.mp4");
    ASSERT_NE(movie, nullptr);
    ASSERT_TRUE(shell.openOn(movie));
    ASSERT_FALSE(shell.playback().isActivated());

    shell.playback().jumpToTime(platform::MediaTime::fromSeconds(1.5, 600));
    ASSERT_TRUE(shell.playback().isBookmarkEnabling());
    ASSERT_TRUE(shell.playback().isActivatedButNotPlayableYet());
    shell.preview().nextThumb();
    shell.preview().prevThumb();
    EXPECT_EQ(shell.preview().oldSelection(), movie);
    EXPECT_EQ(shell.strip->timeline().picSelection(), movie);
    ASSERT_TRUE(waitUntil(
        [&] { return shell.playback().isActivatedAndPlayable() && !shell.playback().isSeekingInProgress(); }, 20000));
    EXPECT_NEAR(shell.playback().currentTime().seconds(), 1.5, 0.2);

    shell.preview().nextThumb();
    EXPECT_NE(shell.preview().oldSelection(), movie);
    EXPECT_FALSE(shell.playback().isActivated());
}

// With the Live Photo preview chosen for slideshows only, the slideshow reaching a Live Photo plays its movie over the
// still up to the still's moment; the slide waits for it (the preview outlasts the slide's 1 s) and then stays a
// whole slide. Stopped, the slideshow's rule no longer holds: arriving on the Live Photo shows its still alone, while
// the choice of a preview outside slideshows plays it.
TEST(FullScreenMovieShell, ALivePhotosMoviePreviewsDuringASlideshowWhenChosenSo) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    LivePhotoFolderWindow shell;
    ASSERT_TRUE(shell.open(fixtures));
    MySinglePic* live = shell.item(LivePhotoFolderWindow::kStill);
    ASSERT_NE(live, nullptr);
    ASSERT_NE(live->bundleDependentImage(), nullptr);
    ASSERT_TRUE(live->bundleDependentImage()->isMovie());
    MySinglePic* before = shell.itemBefore(live);
    ASSERT_NE(before, nullptr);
    platform::UserDefaults& defaults = shell.controller.userDefaults();
    defaults.setValue(QStringLiteral("livePhotoPreviewType"), QStringLiteral("2"));
    // In a slideshow the preview starts with the movie (at the latest at the still's moment) and plays at rate 1.
    defaults.setValue(QStringLiteral("livePhotoPreviewDurationAndSpeedType"), QStringLiteral("4"));
    defaults.setValue(QStringLiteral("shouldEnterFullscreenForSlideshow"), QStringLiteral("0"));
    shell.strip->timeline().selectThumb(before);
    shell.controller.perform(CommandId::ShowFullScreenPreview, 0);
    ASSERT_TRUE(waitUntil([&] { return shell.isOpen() && shell.preview().oldSelection() == before; }, 10000));
    LivePhotoPlayback* playback = shell.preview().livePhotoPlayback();
    ASSERT_NE(playback, nullptr);

    shell.preview().setSlideDuration(1);
    shell.controller.perform(CommandId::ToggleSlideshow, 0);
    ASSERT_TRUE(shell.preview().isSlideShowActive());
    ASSERT_TRUE(waitUntil([&] { return shell.preview().oldSelection() == live; }, 20000));
    EXPECT_TRUE(playback->isPreviewRunning());
    bool pictured = false;
    bool steppedOn = false;
    QElapsedTimer played;
    played.start();
    ASSERT_TRUE(waitUntil(
        [&] {
            const std::shared_ptr<FspLayer>& layer = shell.preview().livePhotoPreviewLayer();
            pictured =
                pictured || (playback->isPreviewPlaying() && layer && !layer->hidden && !layer->contents.isNull());
            steppedOn = steppedOn || shell.preview().oldSelection() != live;
            return !playback->isPreviewRunning();
        },
        30000));
    EXPECT_TRUE(pictured) << "the movie's frames showed over the still";
    EXPECT_FALSE(steppedOn) << "the slideshow stepped on while the preview played";
    EXPECT_GT(played.elapsed(), 1000) << "the preview outlasts a slide";
    // After the preview the item stays a slide long, then the show goes on.
    EXPECT_EQ(shell.preview().oldSelection(), live);
    EXPECT_TRUE(waitUntil([&] { return shell.preview().oldSelection() != live; }, 10000));

    shell.controller.perform(CommandId::ToggleSlideshow, 0);
    ASSERT_FALSE(shell.preview().isSlideShowActive());
    struct Case {
        const char* type;
        bool previews;
    };
    for (const Case& c : {Case{"2", false}, Case{"1", true}}) {
        SCOPED_TRACE(c.type);
        defaults.setValue(QStringLiteral("livePhotoPreviewType"), QLatin1String(c.type));
        for (int step = 0; step < 3 && shell.preview().oldSelection() != before; ++step) {
            shell.preview().prevThumb();
        }
        ASSERT_EQ(shell.preview().oldSelection(), before);
        shell.preview().nextThumb();
        ASSERT_EQ(shell.preview().oldSelection(), live);
        EXPECT_EQ(playback->isPreviewRunning(), c.previews);
        if (c.previews) {
            EXPECT_TRUE(waitUntil([&] { return playback->isPreviewPlaying(); }, 20000));
        }
    }
}
