#include "media/item/ItemDates.h"
#include "tests/datetime/DateTestDoubles.h"
#include "tests/media/MediaTestDoubles.h"
#include "datetime/DateShiftControls.h"
#include "datetime/DateShiftDisplay.h"
#include "datetime/NavigationCommands.h"
#include "datetime/ThumbDateViewRange.h"

#include <array>
#include <cmath>

#include <gtest/gtest.h>

using namespace shiftdisplay;

namespace {
const QString kDiff = QStringLiteral("≠");
}

TEST(DateShiftDisplay, SplitsAShiftIntoTheFields) {
    struct Case {
        double seconds;
        ShiftSplit split;
    };
    const Case cases[] = {
        {-90061.5, {QStringLiteral("-"), 1, 1, 1, 1}},
        {86399.9, {QStringLiteral("+"), 0, 23, 59, 59}},
        {0.0, {QStringLiteral("+"), 0, 0, 0, 0}},
        {-0.4, {QStringLiteral("-"), 0, 0, 0, 0}},
        {125 * 86400.0 + 7200, {QStringLiteral("+"), 125, 2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(splitShift(c.seconds), c.split);
    }
}

TEST(DateShiftDisplay, CompoundDirectionFollowsSignChanges) {
    struct Case {
        const char* name;
        std::vector<double> members;
        double delta;
        ControlFace face;
    };
    const Case cases[] = {
        {"+2 h turns every member positive", {3600, -3600}, 7200, {QStringLiteral("+"), true, false}},
        {"-2 h turns every member negative", {3600, -3600}, -7200, {QStringLiteral("-"), true, false}},
        {"+30 min changes no sign", {3600, -3600}, 1800, {kDiff, false, true}},
        {"-2 h: one member changes sign, both signs remain", {3600, -3600, 10800}, -7200, {kDiff, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(compoundDirectionFace(c.members, c.delta, kDiff), c.face);
    }
}

TEST(DateShiftDisplay, TemporaryFacesMarkWhatTheDropWouldChange) {
    // Stored +1 day 2 h: a drag back to the start changes nothing, a drag to -1 day 2 h 5 s changes direction and
    // seconds.
    StoredFields stored{0, QStringLiteral("1"), 2, 0, 0, {}, {}, 93600};
    const TemporaryFaces same = temporaryFaces(stored, 93600, QStringLiteral("1"), kDiff);
    for (const ControlFace* face : {&same.direction, &same.days, &same.hours, &same.minutes, &same.seconds}) {
        EXPECT_FALSE(face->changed) << face->title.toStdString();
    }
    const TemporaryFaces moved = temporaryFaces(stored, -93605, QStringLiteral("1"), kDiff);
    EXPECT_EQ(moved.direction, (ControlFace{QStringLiteral("-"), true, false}));
    EXPECT_EQ(moved.days, (ControlFace{QStringLiteral("1"), false, false}));
    EXPECT_EQ(moved.seconds, (ControlFace{QStringLiteral("5"), true, false}));

    // Members differ in days and hours: the difference text stays, marked against the dragged item's own folder.
    StoredFields compound{
        0,
        QString(),
        std::nullopt,
        0,
        0,
        {{QStringLiteral("dmDays"), QStringLiteral("1")}, {QStringLiteral("dmHours"), QStringLiteral("2")}},
        {93600, 7200},
        93600};
    const TemporaryFaces faces = temporaryFaces(compound, 93600 + 3600, kDiff, kDiff);
    EXPECT_EQ(faces.days, (ControlFace{kDiff, false, true}));
    EXPECT_EQ(faces.hours, (ControlFace{kDiff, true, true}));
}

// The keyboard move of a folder: the fields show the stored shift, marked where it differs from the start of the
// move; a compound folder marks what changed in some member since then, keeping the difference text.
TEST(DateShiftDisplay, KeyboardMoveFacesMarkWhatChangedSinceTheStart) {
    // +1 day 2 h when the move began; the values travel through the timeline as five numbers.
    const StoredFields start{0, QStringLiteral("1"), 2, 0, 0, {}, {}, 93600};
    const std::optional<CachedFolderFields> cached =
        CachedFolderFields::fromValues(cachedFolderFields(start).toValues());
    ASSERT_TRUE(cached);
    EXPECT_FALSE(CachedFolderFields::fromValues({1.0, 2.0}));
    struct Case {
        const char* name;
        StoredFields now;
        std::array<bool, 5> changed;   // direction, days, hours, minutes, seconds
    };
    const Case cases[] = {
        {"unchanged", start, {false, false, false, false, false}},
        {"five seconds later", {0, QStringLiteral("1"), 2, 0, 5, {}, {}, 0}, {false, false, false, false, true}},
        {"back across zero", {1, QStringLiteral("0"), 0, 59, 0, {}, {}, 0}, {true, true, true, true, false}},
        {"the same days typed otherwise",
         {0, QStringLiteral("01"), 2, 0, 0, {}, {}, 0},
         {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TemporaryFaces faces = keyboardMoveFaces(c.now, *cached);
        const std::array<bool, 5> changed{faces.direction.changed, faces.days.changed, faces.hours.changed,
                                          faces.minutes.changed, faces.seconds.changed};
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(faces.direction.title, c.now.directionTag == 1 ? QStringLiteral("-") : QStringLiteral("+"));
        EXPECT_EQ(faces.days.title, c.now.daysText);
        EXPECT_EQ(faces.seconds.title, QString::number(*c.now.secondsTag));
    }

    // Compound: the members differ in hours and days; only the hours changed in some member.
    const StoredFields compound{0, QString(), std::nullopt, 0, 0, {}, {}, 0};
    const TemporaryFaces faces = compoundKeyboardMoveFaces(
        compound, [](const QString& key) { return key == QStringLiteral("dmHours"); }, kDiff);
    EXPECT_EQ(faces.hours, (ControlFace{kDiff, true, true}));
    EXPECT_EQ(faces.days, (ControlFace{kDiff, false, true}));
    EXPECT_EQ(faces.direction, (ControlFace{QStringLiteral("+"), false, false}));
    EXPECT_EQ(faces.minutes, (ControlFace{QStringLiteral("0"), false, false}));
}

TEST(DateShiftDisplay, DaylightSavingJumpAndSteppingButtons) {
    const platform::TimeZone berlin = *platform::TimeZone::named(QStringLiteral("Europe/Berlin"));
    const platform::Date before = berlin.dateFromLocal({2024, 3, 30, 12, 0, 0});
    const platform::Date summer = berlin.dateFromLocal({2024, 6, 1, 12, 0, 0});
    EXPECT_EQ(
        dstJumperType({{summer, summer.addingTimeInterval(3600)}, {before, before.addingTimeInterval(3600)}}, berlin),
        DstCrossing::None);
    EXPECT_EQ(
        dstJumperType({{summer, summer.addingTimeInterval(3600)}, {before, before.addingTimeInterval(86400)}}, berlin),
        DstCrossing::Crossed);

    struct Case {
        const char* name;
        int64_t first, last, current;
        bool nextHasFocus;
        SteppingButtons buttons;
    };
    const Case cases[] = {
        {"no changed item", -1, -1, 4, false, {false, false, false}},
        {"no main item", 3, 7, -1, false, {true, true, false}},
        {"inside", 3, 7, 5, false, {true, true, false}},
        {"on the first", 3, 7, 3, false, {false, true, false}},
        {"on the last with the focus", 3, 7, 7, true, {true, false, true}},
        {"the only changed item", 3, 3, 3, true, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(steppingButtons(c.first, c.last, c.current, c.nextHasFocus), c.buttons);
    }
}

TEST(DateShiftDisplay, SelectionCountText) {
    EXPECT_EQ(selectionCountText(5, 1, 1), QStringLiteral("1 photo"));
    EXPECT_EQ(selectionCountText(3, 1200, 3), QStringLiteral("3 of 1,200 photos and movies"));
    EXPECT_EQ(selectionCountText(2, 9, 2, QStringLiteral("Keepers")), QStringLiteral("(Keepers)   -   2 of 9 movies"));
}

TEST(DaysTextFieldModel, TypingIsAppliedOnceAfterThePause) {
    int timerStarts = 0;
    bool timerRunning = false;
    std::vector<int64_t> applied;
    QString shown;
    DaysTextFieldModel field({.startTimer =
                                  [&](int msecs) {
                                      EXPECT_EQ(msecs, 200);
                                      ++timerStarts;
                                      timerRunning = true;
                                  },
                              .stopTimer = [&] { timerRunning = false; },
                              .apply = [&](int64_t days) { applied.push_back(days); },
                              .showText = [&](const QString& text) { shown = text; }});
    field.setStringValue(QStringLiteral("0"));
    field.keyReleased(QStringLiteral("1"));
    field.keyReleased(QStringLiteral("12"));
    field.keyReleased(QStringLiteral("125"));
    EXPECT_EQ(timerStarts, 3);
    EXPECT_TRUE(applied.empty());
    field.timerFired();
    EXPECT_EQ(applied, std::vector<int64_t>{125});

    // An emptied field applies and shows 0; a program-set text cancels a pending edit.
    field.keyReleased(QString());
    EXPECT_FALSE(field.isStepperEnabled());
    field.timerFired();
    EXPECT_EQ(applied.back(), 0);
    EXPECT_EQ(shown, QStringLiteral("0"));
    field.keyReleased(QStringLiteral("7"));
    field.setStringValue(QStringLiteral("3"));
    EXPECT_FALSE(timerRunning);
    field.timerFired();
    EXPECT_EQ(applied.size(), 2u);

    // The stepper steps from the field's number and stays within its range.
    field.step(1);
    EXPECT_EQ(applied.back(), 4);
    field.setStringValue(QStringLiteral("0"));
    field.step(-1);
    EXPECT_EQ(applied.back(), 0);
    field.setStringValue(QString());
    field.step(1);
    EXPECT_EQ(applied.size(), 4u);   // an empty field (members differ) has no stepper
}

TEST(DateShiftBar, HeightsAndMargins) {
    EXPECT_EQ(shiftbar::containerHeight(shiftbar::Face::SingleMode, true), 70);
    EXPECT_EQ(shiftbar::containerHeight(shiftbar::Face::SingleMode, false), 56);
    EXPECT_EQ(shiftbar::containerHeight(shiftbar::Face::FolderMode, true), 90);
    EXPECT_EQ(shiftbar::containerHeight(shiftbar::Face::FolderMode, false), 76);
    EXPECT_EQ(shiftbar::containerHeight(shiftbar::Face::WithoutControls, true), 40);
    EXPECT_EQ(shiftbar::marginsForStyle(1), (shiftbar::Margins{1, 7, 3, 3, -4}));
    EXPECT_EQ(shiftbar::marginsForStyle(2), (shiftbar::Margins{8, 8, 10, 10, -10}));
}

TEST(ThumbDateViewRange, KeepsEveryCarriedItemWithinTheSupportedDates) {
    const platform::Date first = platform::Date::fromSecondsSince1970(1.0e9);
    const platform::Date main = first.addingTimeInterval(10 * 86400.0);
    const platform::Date last = main.addingTimeInterval(3600.0);
    const auto [low, high] = tdvrange::pickerRange(main, {first, main, last});
    EXPECT_EQ(low, date_engines::minDate().addingTimeInterval(10 * 86400.0));   // 0001-01-12 00:00:00
    EXPECT_EQ(high, date_engines::maxDate().addingTimeInterval(-3600.0));
    EXPECT_EQ(tdvrange::pickerRange(main, {}), std::make_pair(date_engines::minDate(), date_engines::maxDate()));
}

TEST(NavigationCommands, ScrollingARowIntoViewWithRoomAndSteppingRules) {
    using navigation::ExtraSpaceScroll;
    // 20 rows of 20 points, 100 points visible from the top.
    const auto geometry = [](int rows, double rowTop, double visibleTop) {
        navigation::OutlineGeometry g;
        g.rowCount = rows;
        g.rowTop = rowTop;
        g.rowHeight = 20;
        g.visibleTop = visibleTop;
        g.visibleHeight = 100;
        g.documentHeight = rows * 20.0;
        g.topOfRowAt = [](double y) { return std::floor(y / 20.0) * 20.0; };
        return g;
    };
    struct Case {
        const char* name;
        navigation::OutlineGeometry g;
        ExtraSpaceScroll result;
    };
    const Case cases[] = {
        {"8 rows are never scrolled", geometry(8, 140, 0), {}},
        {"10 points showing", geometry(20, 90, 0), {ExtraSpaceScroll::Kind::RowToVisible, 0}},
        {"9 points showing", geometry(20, 91, 0), {ExtraSpaceScroll::Kind::ToOffset, 60}},
        {"far below: centred on a row boundary", geometry(20, 200, 0), {ExtraSpaceScroll::Kind::ToOffset, 160}},
        {"in the last half view: to the end", geometry(20, 360, 0), {ExtraSpaceScroll::Kind::ToEnd, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(navigation::displayWithExtraSpaceRow(c.g), c.result);
    }
    // Changed items at 3 to 7.
    EXPECT_TRUE(navigation::isNextAllowed(5, 7));
    EXPECT_FALSE(navigation::isNextAllowed(7, 7));
    EXPECT_FALSE(navigation::isPrevAllowed(3, 3));
    EXPECT_TRUE(navigation::isPrevAllowed(-1, 3));
    EXPECT_TRUE(navigation::isNextAllowed(-1, 7));
}

TEST(DateShiftDisplay, AlternativeSaveAndTheSingleModeResetMenu) {
    using shiftdisplay::AltSaveState;
    struct Case {
        const char* name;
        AltSaveState state;
        bool down;
        bool toggles;
    };
    AltSaveState collapsed;
    collapsed.sidebarCollapsed = true;
    AltSaveState collapsedWithInfo = collapsed;
    collapsedWithInfo.infoViewVisible = true;
    AltSaveState fullScreen;
    fullScreen.fullScreenInFront = true;
    AltSaveState disconnected;
    disconnected.folderDisconnected = true;
    AltSaveState thumbDateView;
    thumbDateView.thumbDateViewVisible = true;
    AltSaveState on;
    on.enabled = true;
    AltSaveState onWithThumbDateView = on;
    onWithThumbDateView.thumbDateViewVisible = true;
    const Case cases[] = {
        {"keys held", {}, true, true},
        {"keys released while off", {}, false, false},
        {"sidebar collapsed", collapsed, true, false},
        {"collapsed but the info shows", collapsedWithInfo, true, true},
        {"full screen", fullScreen, true, false},
        {"disconnected folder", disconnected, true, false},
        {"thumb date view open", thumbDateView, true, false},
        {"still held", on, true, false},
        {"released", on, false, true},
        {"released with the thumb date view", onWithThumbDateView, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shiftdisplay::altSaveToggles(c.state, c.down), c.toggles) << c.name;
    }
    EXPECT_TRUE(shiftdisplay::wantsAltSave(true, true, true, false));
    EXPECT_FALSE(shiftdisplay::wantsAltSave(true, true, true, true));
    EXPECT_FALSE(shiftdisplay::wantsAltSave(true, true, false, false));

    using Item = shiftdisplay::ResetMenuItem;
    EXPECT_TRUE(shiftdisplay::singleModeResetMenu(false, 0, 0).empty());
    EXPECT_EQ(shiftdisplay::singleModeResetMenu(true, 0, 2),
              (std::vector<Item>{{"resetAllInSingleMode", CommandId::RemoveAllDates},
                                 {"completeDateTimeTags_remove_all", CommandId::RemoveAllExifDateTimeTagAdditions}}));
    EXPECT_EQ(shiftdisplay::singleModeResetMenu(false, 1, 0),
              (std::vector<Item>{{"removeLocationChange_all", CommandId::RemoveAllLocations}}));
}

// A Live Photo sorted by its movie: the date picked for it is the movie's, moved to the still by their distance;
// sorted by the still, or a pair of two stills, the date stays.
TEST(ThumbDateViewRange, APickedDateOfALivePhotoSortedByItsMovieCountsAsTheMovies) {
    MySingleFolder folder(media_testing::neutralHub(), QStringLiteral("/tmp/lp"), false);
    const platform::Date taken = platform::Date::fromSecondsSince1970(1.7e9);
    MySinglePic* still = folder_testing::addItem(folder, QStringLiteral("IMG_1.HEIC"), taken);
    MySinglePic* movie =
        folder_testing::addDependent(folder, *still, QStringLiteral("IMG_1.MOV"), DateSource::MovieHeaderCreation);
    movie->dates().setSpDateTimeOriginal(taken.addingTimeInterval(-1.5));
    MySinglePic* raw = folder_testing::addItem(folder, QStringLiteral("IMG_2.CR2"), taken);
    folder_testing::addDependent(folder, *raw, QStringLiteral("IMG_2.JPG"), DateSource::ExifOriginal);
    const platform::Date picked = taken.addingTimeInterval(3600.0);

    folder.setSortLPsByMovModifier(2);
    EXPECT_EQ(tdvrange::pickedDateForStill(picked, *still), picked.addingTimeInterval(1.5));
    EXPECT_EQ(tdvrange::pickedDateForStill(picked, *raw), picked);
    folder.setSortLPsByMovModifier(1);
    EXPECT_EQ(tdvrange::pickedDateForStill(picked, *still), picked);
}

// The date the view opens with (the shown date: a Live Photo sorted by its movie shows the movie's time), accepted
// unchanged, hands nothing on in single mode and the folder's own shift in folder mode; an hour later, an hour more.
TEST(ThumbDateViewRange, TheDateTheViewOpensWithAcceptedUnchangedMovesNothing) {
    MySingleFolder folder(media_testing::neutralHub(), QStringLiteral("/tmp/lp"), false);
    const platform::Date taken = platform::Date::fromSecondsSince1970(1.7e9);
    MySinglePic* still = folder_testing::addItem(folder, QStringLiteral("IMG_1.HEIC"), taken);
    MySinglePic* movie =
        folder_testing::addDependent(folder, *still, QStringLiteral("IMG_1.MOV"), DateSource::MovieHeaderCreation);
    movie->dates().setSpDateTimeOriginal(taken.addingTimeInterval(-1.5));
    MySinglePic* raw = folder_testing::addItem(folder, QStringLiteral("IMG_2.CR2"), taken);
    folder.setSfDateModificationsFromTimeInterval(600.0, false);
    for (const int64_t byMovie : {2, 1}) {
        folder.setSortLPsByMovModifier(byMovie);
        for (const EditMode mode : {EditMode::SingleItem, EditMode::Folder}) {
            folder.setSfEditMode(mode);
            const bool folderMode = mode == EditMode::Folder;
            for (MySinglePic* pic : {still, raw}) {
                SCOPED_TRACE(testing::Message() << "by movie " << byMovie << ", folder mode " << folderMode << ", "
                                                << pic->spName().toStdString());
                const platform::Date opened = *pic->dates().spDateTimeModified_sort();
                const double shift = folderMode ? 600.0 : 0.0;
                EXPECT_EQ(tdvrange::pickedDifference(opened, *pic, folderMode), shift);
                EXPECT_EQ(tdvrange::pickedDifference(opened.addingTimeInterval(3600.0), *pic, folderMode),
                          shift + 3600.0);
            }
        }
    }
}
