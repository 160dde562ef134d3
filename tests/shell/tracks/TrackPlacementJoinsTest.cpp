// Media placed by a real GPX track in the running application, with the map shown: their pins follow each new
// position (the link, a track-time edit live and accepted, the thumb date view's previewed dates), the tracks bar
// shows the live correction greyed while the track's start is edited, and media moved to another folder leave the
// positions their old folder's track gave them.

#include "shell/AppController.h"
#include "shell/datetime/DateShiftWidgets.h"
#include "shell/datetime/HoraVaneDatePicker.h"
#include "shell/datetime/ThumbDateView.h"
#include "shell/map/MapPlaceController.h"
#include "shell/map/MyLocationController.h"
#include "shell/tracks/TracksListController.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/timeline/StripDragAndDrop.h"
#include "shell/tracks/TracksStatusBar.h"
#include "shell/window/MainWindow.h"
#include "shell/window/navigation/MainNavigation.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/MainWindowController.h"

#include "datetime/DateShiftDisplay.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "platform/TimeZone.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "tracks/LOTController.h"

#include "tests/shell/ShellTestDoubles.h"
#include "tests/shell/DragTestSupport.h"
#include "tests/shell/StripTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDateTimeEdit>

#include <gtest/gtest.h>

using namespace shell_testing;

namespace {

// Two copies of a located camera picture in a folder with a real track, the map shown; both pictures take their
// positions from the track, which is moved to start two minutes before them.
class TrackPlacementJoins : public testing::Test {
protected:
    void SetUp() override {
        HV_REQUIRE_REAL_FIXTURES(fixtures);
        platform::TimeZone::resetSystem();
        ASSERT_TRUE(m_dir.isValid());
        m_folder = QDir(m_dir.path()).filePath(QStringLiteral("trip"));
        m_other = QDir(m_dir.path()).filePath(QStringLiteral("other"));
        ASSERT_TRUE(QDir().mkpath(m_folder) && QDir().mkpath(m_other));
        for (const char* name : {"jpeg/Apple.jpg", "gpx/gpxpy_around-visnjan-with-car.gpx"}) {
            ASSERT_FALSE(testing_support::copyRealFixture(QLatin1String(name), m_folder).isEmpty()) << name;
        }
        ASSERT_TRUE(QFile::copy(QDir(m_folder).filePath("Apple.jpg"), QDir(m_folder).filePath("Apple2.jpg")));
        ASSERT_FALSE(testing_support::copyRealFixture(QStringLiteral("jpeg/Canon.jpg"), m_other).isEmpty());
        m_environment.defaults().setValue(QStringLiteral("preventCustomDatePicker"), true);
        m_controller = std::make_unique<AppController>();
        m_controller->applicationDidFinishLaunching();
        m_controller->mainWindow()->resize(1300, 800);
        ASSERT_NE(openedOnStrip(*m_controller, m_folder, 2), nullptr);
        ASSERT_TRUE(waitUntil([&] { return lot().allTracks().size() == 1 && m_controller->mapPlace(); }, 30000));
        if (!m_controller->isMapVisible()) {
            m_controller->perform(CommandId::ToggleMainNavi, 2);
        }
        ASSERT_TRUE(m_controller->isMapVisible());
        m_track = lot().allTracks().begin()->second;
        m_pics = m_controller->timelinesController().source_full();
        ASSERT_EQ(m_pics.size(), 2u);
        m_ownLatitude = m_pics.front()->location().gpsLat().value_or(-999.0);
        ASSERT_NE(m_ownLatitude, -999.0) << "the camera picture is located";
        ASSERT_TRUE(waitUntil([&] { return pinLatitude(m_pics.front()).has_value(); }));
        m_controller->timelinesController().timeline_previewOrigin().setPicSelection(m_pics.front());

        lot().updateStateLink(2, m_pics, m_pics.front());
        const double start = m_track->startTime()->secondsSince1970();
        const double taken = m_pics.front()->dates().spDateTimeModified_sort()->secondsSince1970();
        lot().trackDateValuesModify({m_track}, {.direction = taken - 120.0 < start ? -1 : 1,
                                                .days = 0,
                                                .hours = 0,
                                                .minutes = 0,
                                                .seconds = static_cast<int64_t>(std::abs(taken - 120.0 - start))});
        QCoreApplication::processEvents();
    }

    LOTController& lot() { return *m_controller->lotController(); }
    TracksListController& list() { return *m_controller->tracksList(); }
    double latitude(const MySinglePic* pic) const { return pic->location().gpsLat().value_or(-999.0); }
    std::optional<double> pinLatitude(const MySinglePic* pic) const {
        const MapPin* pin = m_controller->mapPlace()->locationController().pinFor(*pic);
        return pin ? std::optional(pin->coordinate().latitude) : std::nullopt;
    }
    // The item's pin stands where the item is.
    bool pinFollows(const MySinglePic* pic) const {
        const std::optional<double> pin = pinLatitude(pic);
        return pin && std::abs(*pin - latitude(pic)) < 1e-5;
    }

    testing_support::ScopedEnv m_zone{"TZ", "UTC"};
    ShellEnvironment m_environment;
    QTemporaryDir m_dir;
    QString m_folder;
    QString m_other;
    std::unique_ptr<AppController> m_controller;
    std::shared_ptr<MyGpxTrack> m_track;
    std::vector<MySinglePic*> m_pics;
    double m_ownLatitude = 0.0;
};

}   // namespace

// Linked, the pictures stand on the track and their pins with them; a minute added to the track's start moves them
// live (the tracks bar greyed, showing the live correction) and for good, the pins following each time.
TEST_F(TrackPlacementJoins, PinsFollowTheTrackThroughLinkAndTimeEdit) {
    m_environment.defaults().setValue(QStringLiteral("preventCustomDatePicker"), false);   // the application's picker
    MySinglePic* pic = m_pics.front();
    const double onTrack = latitude(pic);
    ASSERT_GT(std::abs(onTrack - m_ownLatitude), 0.01);
    EXPECT_TRUE(waitUntil([&] { return pinFollows(pic); })) << *pinLatitude(pic) << " vs " << onTrack;

    const double correction = m_track->timeCorrection();
    list().perform(CommandId::EditTrackTime, QStringList{m_track->key()});
    HoraVaneDatePicker* picker = list().picker();
    ASSERT_TRUE(picker && picker->isVisible());
    MyTracksStatusBarController& bar = *list().statusBar();
    for (int i = 0; i < picker->model().elementCount(); ++i) {
        if (picker->model().elements()[size_t(i)].letter == u'm') {
            picker->model().clickedCharacterAtIndex(picker->model().rangeInDateStringOfElement(i).first);
            break;
        }
    }
    QTest::keyClick(picker, Qt::Key_Up);
    ASSERT_TRUE(waitUntil([&] { return latitude(pic) != onTrack; }));
    EXPECT_TRUE(pinFollows(pic));
    const shiftdisplay::ShiftSplit live = shiftdisplay::splitShift(correction + 60.0);
    for (QWidget* control :
         std::initializer_list<QWidget*>{bar.direction(), bar.days(), bar.hours(), bar.minutes(), bar.seconds()}) {
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    }
    EXPECT_EQ(bar.minutes()->shownTitle(), QString::number(live.minutes));
    EXPECT_EQ(bar.seconds()->shownTitle(), QString::number(live.seconds));
    EXPECT_EQ(bar.days()->text(), QString::number(live.days));

    const double moved = latitude(pic);
    QTest::keyClick(list().picker(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return list().picker() == nullptr; }));
    EXPECT_EQ(latitude(pic), moved);
    EXPECT_TRUE(pinFollows(pic));
    EXPECT_EQ(bar.minutes()->shownTitle(), QString::number(live.minutes));   // stored now, no longer live
    EXPECT_FALSE(bar.minutes()->shownChanged());
}

// With "preventCustomDatePicker" the row edit uses the system's date-time field: a step of its minutes moves the
// pictures live; Tab out of its last element leaves the edit open with the focus back in the field; switching the
// setting during the edit puts the application's picker in its place at the live date, and Return accepts.
TEST_F(TrackPlacementJoins, TheSystemFieldEditsTheTrackTimeAndKeepsTheFocusOnTab) {
    MySinglePic* pic = m_pics.front();
    const double onTrack = latitude(pic);
    const double correction = m_track->timeCorrection();
    QWidget* window = m_controller->mainWindow();
    window->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window; }));
    list().perform(CommandId::EditTrackTime, QStringList{m_track->key()});
    QDateTimeEdit* field = list().systemPicker();
    ASSERT_TRUE(field && field->isVisible());
    EXPECT_EQ(list().picker(), nullptr);
    EXPECT_NEAR(field->dateTime().toMSecsSinceEpoch() / 1000.0, m_track->startTime()->secondsSince1970(), 0.001);
    ASSERT_TRUE(waitUntil([&] { return field->hasFocus(); }));

    field->setCurrentSection(QDateTimeEdit::MinuteSection);
    QTest::keyClick(field, Qt::Key_Up);
    ASSERT_TRUE(waitUntil([&] { return latitude(pic) != onTrack; }));
    EXPECT_TRUE(pinFollows(pic));
    EXPECT_EQ(m_track->tempCorrection(), 60.0);

    field->setCurrentSection(QDateTimeEdit::SecondSection);
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_TRUE(waitUntil([&] { return field->hasFocus(); }));
    EXPECT_TRUE(list().isPickerSet());
    EXPECT_EQ(list().systemPicker(), field);

    const double live = field->dateTime().toMSecsSinceEpoch() / 1000.0;
    m_environment.defaults().setValue(QStringLiteral("preventCustomDatePicker"), false);
    ASSERT_TRUE(waitUntil([&] { return list().picker() != nullptr && list().picker()->hasFocus(); }));
    EXPECT_EQ(list().systemPicker(), nullptr);
    ASSERT_TRUE(list().picker()->dateValue().has_value());
    EXPECT_NEAR(list().picker()->dateValue()->secondsSince1970(), live, 0.001);
    QTest::keyClick(list().picker(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !list().isPickerSet(); }));
    EXPECT_EQ(m_track->timeCorrection(), correction + 60.0);
    EXPECT_EQ(m_track->tempCorrection(), 0.0);
}

// Switching from the map to a view without it while the track's start is being edited keeps the edit: the live
// minute becomes the track's correction and the edit ends, whichever view the map gives way to.
TEST_F(TrackPlacementJoins, LeavingTheMapForAnotherViewAcceptsARunningTrackTimeEdit) {
    const double correction = m_track->timeCorrection();
    for (const int64_t view : {MainNavigation::kGrid, MainNavigation::kList}) {
        SCOPED_TRACE(view);
        if (!m_controller->isMapVisible()) {
            m_controller->mainWindowController()->navigator().toggleMainNavi(MainNavigation::kMap,
                                                                             MainNavigator::Source::Control);
        }
        ASSERT_TRUE(waitUntil([&] { return m_controller->mapPlace()->isMapActive(); }));
        const double before = m_track->timeCorrection();
        list().perform(CommandId::EditTrackTime, QStringList{m_track->key()});
        QDateTimeEdit* field = list().systemPicker();
        ASSERT_TRUE(field && field->isVisible());
        field->setCurrentSection(QDateTimeEdit::MinuteSection);
        QTest::keyClick(field, Qt::Key_Up);
        ASSERT_TRUE(waitUntil([&] { return m_track->tempCorrection() == 60.0; }));

        m_controller->mainWindowController()->navigator().toggleMainNavi(view, MainNavigator::Source::Control);
        ASSERT_TRUE(waitUntil([&] { return !m_controller->mapPlace()->isMapActive(); }));
        EXPECT_TRUE(waitUntil([&] { return !list().isPickerSet(); }));
        EXPECT_EQ(m_track->timeCorrection(), before + 60.0);
        EXPECT_EQ(m_track->tempCorrection(), 0.0);
    }
    EXPECT_EQ(m_track->timeCorrection(), correction + 120.0);
}

// The thumb date view's previewed date re-places the track-linked picture live and its pin follows; Cancel puts
// both back.
TEST_F(TrackPlacementJoins, ADatePreviewRePlacesTrackLinkedMedia) {
    MySinglePic* pic = m_pics.front();
    const double onTrack = latitude(pic);
    m_controller->perform(CommandId::ChangeDates);
    ThumbDateView* view = m_controller->thumbDateView();
    ASSERT_TRUE(view && view->isVisible());
    ASSERT_NE(view->systemPicker(), nullptr);
    const platform::Date shown = view->systemPickerDate();
    view->enterIntoSystemPicker(shown.addingTimeInterval(90.0));
    ASSERT_TRUE(waitUntil([&] { return latitude(pic) != onTrack; }));
    EXPECT_TRUE(pinFollows(pic));
    EXPECT_EQ(lot().gpxTrackForPic(*pic), m_track);
    // Two days later no track covers the previewed date: the map has no track for the item while the preview runs.
    view->enterIntoSystemPicker(shown.addingTimeInterval(2 * 86400.0));
    ASSERT_TRUE(waitUntil([&] { return pic->locAddedByTrackKey().isNull(); }));
    EXPECT_EQ(lot().gpxTrackForPic(*pic), nullptr);
    view->tdvAbortDateChange();
    ASSERT_TRUE(waitUntil([&] { return latitude(pic) == onTrack; }));
    EXPECT_TRUE(pinFollows(pic));
    EXPECT_EQ(lot().gpxTrackForPic(*pic), m_track);
}

// Dragged on the strip, a track-linked picture is placed by the track at the time the drag shows; Escape ends the
// drag and puts it back.
TEST_F(TrackPlacementJoins, AStripDragRePlacesTrackLinkedMedia) {
    m_controller->changeEditMode(EditMode::SingleItem);
    ASSERT_TRUE(shownAndActive(m_controller->mainWindow()));
    m_controller->mainWindowController()->navigator().toggleMainNavi(MainNavigation::kTimelines,
                                                                     MainNavigator::Source::Control);
    auto* strip = m_controller->mainWindow()->findChild<MyTimelineView*>(QStringLiteral("timelineStrip1"));
    ASSERT_TRUE(strip && strip->isVisible());
    MyTimeline& timeline = strip->timeline();
    // The two copies share their time: the second is dated three minutes later first, so the drag moves it far.
    timeline.selectThumb(m_pics.back());
    timeline.controller().postSelectionChanged();
    m_controller->perform(CommandId::ChangeDates);
    ThumbDateView* dates = m_controller->thumbDateView();
    ASSERT_TRUE(dates && dates->isVisible());
    dates->enterIntoSystemPicker(dates->systemPickerDate().addingTimeInterval(180.0));
    dates->tdvAcceptDateChange();
    ASSERT_TRUE(waitUntil([&] { return !dates->isVisible(); }));
    const std::vector<MySinglePic*> items = timeline.source_filtered();
    ASSERT_EQ(items.size(), 2u);
    MySinglePic* pic = items[1];
    ASSERT_EQ(pic, m_pics.back());
    const double onTrack = latitude(pic);
    timeline.selectThumb(pic);
    timeline.controller().postSelectionChanged();
    strip->repaint();
    const std::optional<QPointF> from = pointOver(*strip, 1);
    const std::optional<QPointF> over = pointOver(*strip, 0, 0.25);   // one second before the other copy
    ASSERT_TRUE(from && over);
    mouse(*strip, QEvent::MouseButtonPress, *from, Qt::LeftButton);
    mouse(*strip, QEvent::MouseMove, *from + QPointF(6, 0), Qt::LeftButton);
    ASSERT_TRUE(strip->dragAndDrop().isRunning());
    mouse(*strip, QEvent::MouseMove, *over, Qt::LeftButton);
    ASSERT_TRUE(strip->dragAndDrop().position().committed.isDrop());
    ASSERT_TRUE(waitUntil([&] { return latitude(pic) != onTrack; }));
    EXPECT_EQ(lot().gpxTrackForPic(*pic), m_track);

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(strip, &escape);
    EXPECT_FALSE(strip->dragAndDrop().isRunning());
    mouse(*strip, QEvent::MouseButtonRelease, *over, Qt::NoButton);
    EXPECT_TRUE(waitUntil([&] { return latitude(pic) == onTrack; }));
}

// A picture moved into a folder without tracks leaves its track position and stands at its own again.
TEST_F(TrackPlacementJoins, MediaMovedToAnotherFolderLeaveTheirTrackPositions) {
    MySinglePic* pic = m_pics.front();
    ASSERT_GT(std::abs(latitude(pic) - m_ownLatitude), 0.01);
    m_controller->openFolders({m_other});
    ASSERT_TRUE(
        waitUntil([&] { return m_controller->theDataSource().count() == 2 && !m_controller->isAppBlocked(); }, 20000));
    const std::vector<MySingleFolder*> open = m_controller->theDataSource().droppedFolders();
    const auto target =
        std::find_if(open.begin(), open.end(), [&](const MySingleFolder* f) { return f->sfFolderPath() == m_other; });
    ASSERT_NE(target, open.end());
    MyTimeline& timeline = m_controller->timelinesController().timeline_previewOrigin();
    timeline.setPicSelection(pic);
    ASSERT_EQ(m_controller->timelinesController().timeline_previewOrigin().picSelection(), pic);
    m_environment.defaults().setValue(QStringLiteral("movingPicAlertSuppressed"), true);
    m_controller->perform(CommandId::MoveFiles, target - open.begin());
    ASSERT_TRUE(
        waitUntil([&] { return pic->spSingleRealFolder() == *target && !m_controller->isAppBlocked(); }, 20000));
    EXPECT_TRUE(QFile::exists(QDir(m_other).filePath(QStringLiteral("Apple.jpg"))) ||
                QFile::exists(QDir(m_other).filePath(QStringLiteral("Apple2.jpg"))));
    EXPECT_NEAR(latitude(pic), m_ownLatitude, 1e-6);
}
