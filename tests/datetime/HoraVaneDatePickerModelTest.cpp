#include "datetime/HoraVaneDatePickerLayout.h"
#include "datetime/HoraVaneDatePickerModel.h"

#include <gtest/gtest.h>

using platform::CivilDateTime;
using platform::Date;
using platform::TimeZone;
using Key = HoraVaneDatePickerModel::Key;
using KeyResult = HoraVaneDatePickerModel::KeyResult;

namespace {

const TimeZone& berlin() {
    static const TimeZone zone = *TimeZone::named(QStringLiteral("Europe/Berlin"));
    return zone;
}

Date local(int y, int mo, int d, int h = 10, int mi = 20, int s = 30) {
    return berlin().dateFromLocal({y, mo, d, h, mi, s});
}

// A field over "yyyy:MM:dd' 'HH:mm:ss" in Berlin, focused, counting beeps and announced values; the typing timer is
// the test's: timeOut() is its firing.
struct Field {
    HoraVaneDatePickerModel model{berlin()};
    int beeps = 0;
    int actions = 0;
    bool timerRunning = false;

    explicit Field(Date value, const QString& pattern = QStringLiteral("yyyy:MM:dd' 'HH:mm:ss")) {
        model.setHooks({.beep = [this] { ++beeps; },
                        .action = [this] { ++actions; },
                        .accept = {},
                        .changed = {},
                        .startTypingTimer =
                            [this](int msecs) {
                                EXPECT_EQ(msecs, 1000);
                                timerRunning = true;
                            },
                        .stopTypingTimer = [this] { timerRunning = false; }});
        model.setDateFormat(pattern);
        model.setDateValue(value);
        model.becomeFirstResponder();
    }
    void select(int element) { model.clickedCharacterAtIndex(model.rangeInDateStringOfElement(element).first); }
    void type(const QString& digits) {
        for (QChar c : digits) {
            model.keyDown(Key::Text, QString(c));
        }
    }
    void timeOut() {
        ASSERT_TRUE(timerRunning);
        timerRunning = false;
        model.typingTimedOut();
    }
    [[nodiscard]] CivilDateTime value() const { return berlin().localFromDate(*model.dateValueInternal()); }
};

}   // namespace

TEST(HoraVaneDatePickerModel, ElementsOfPatterns) {
    struct Case {
        const char* pattern;
        int count;
        std::vector<int> units;
    };
    const Case cases[] = {
        {"yyyy:MM:dd' 'HH:mm:ss", 6, {4, 8, 16, 32, 64, 128}},
        {"yyyy-MM-dd'T'HH:mm:ss", 6, {4, 8, 16, 32, 64, 128}},
        {"yyyyMMdd", 3, {4, 8, 16}},
        {"G y MMM d, h:mm a", 7, {2, 4, 8, 16, 32, 64, -1}},
        {"'yy dd' QQQ", 0, {}},
        {"", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        const auto elements = datepattern::elements(QString::fromUtf8(c.pattern));
        ASSERT_EQ(static_cast<int>(elements.size()), c.count);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(datepattern::unitForLetter(elements[i].letter), c.units[i]);
        }
    }
    EXPECT_EQ(datepattern::indexOfElementWithUnit(datepattern::elements(QStringLiteral("h:mm a")), -1), 2);
    EXPECT_EQ(datepattern::indexOfElementWithUnit(datepattern::elements(QStringLiteral("h:mm a")), 0), -1);

    // Ranges in the shown text: below 0 is not found, past the end is the last element.
    Field field(local(2024, 3, 5, 7, 8, 9));
    EXPECT_EQ(field.model.display().text, QStringLiteral("2024:03:05 07:08:09"));
    EXPECT_EQ(field.model.rangeInDateStringOfElement(-1), std::make_pair(-1, 0));
    EXPECT_EQ(field.model.rangeInDateStringOfElement(3), std::make_pair(11, 2));
    EXPECT_EQ(field.model.rangeInDateStringOfElement(40), std::make_pair(17, 2));
}

TEST(HoraVaneDatePickerModel, TypingDigitsIntoElements) {
    {
        SCOPED_TRACE("day 3 then 1 in a 31-day month");
        Field field(local(2024, 1, 9));
        field.select(2);
        field.type(QStringLiteral("3"));
        EXPECT_TRUE(field.model.isTyping());
        EXPECT_EQ(field.actions, 0);   // held back while typing goes on
        field.type(QStringLiteral("1"));
        EXPECT_EQ(field.value().day, 31);
        EXPECT_FALSE(field.model.isTyping());   // the element is full
        EXPECT_FALSE(field.timerRunning);
        EXPECT_GE(field.actions, 1);
        EXPECT_EQ(*field.model.dateValue(), *field.model.dateValueInternal());
    }
    {
        SCOPED_TRACE("day 3 then 1 in a 30-day month");
        Field field(local(2024, 4, 9));
        field.select(2);
        field.type(QStringLiteral("31"));
        EXPECT_EQ(field.value().day, 3);
        EXPECT_FALSE(field.model.isTyping());
        EXPECT_EQ(*field.model.dateValue(), local(2024, 4, 3));   // the held-back action went out
    }
    {
        SCOPED_TRACE("month 0 then 7");
        Field field(local(2024, 4, 9));
        field.select(1);
        field.type(QStringLiteral("0"));
        const auto shown = field.model.display();
        EXPECT_EQ(shown.text.mid(shown.highlightStart, shown.highlightLength), QStringLiteral("00"));
        EXPECT_EQ(shown.hiddenLeading, 1);   // one visible digit
        EXPECT_TRUE(field.timerRunning);
        field.type(QStringLiteral("7"));
        EXPECT_EQ(field.value().month, 7);
    }
    {
        SCOPED_TRACE("month 0 and the timeout");
        Field field(local(2024, 4, 9));
        field.select(1);
        field.type(QStringLiteral("0"));
        field.timeOut();
        EXPECT_EQ(field.value().month, 4);
        EXPECT_EQ(field.model.display().hiddenLeading, 0);
    }
    {
        SCOPED_TRACE("year 2, 0, 2, 4");
        Field field(local(1999, 4, 9));
        field.type(QStringLiteral("202"));
        EXPECT_EQ(field.value().year, 1999);
        const auto shown = field.model.display();
        EXPECT_EQ(shown.text.left(4), QStringLiteral("0202"));
        EXPECT_EQ(shown.hiddenLeading, 1);
        field.type(QStringLiteral("4"));
        EXPECT_EQ(field.value().year, 2024);
        EXPECT_FALSE(field.model.isTyping());
    }
    {
        SCOPED_TRACE("a lone 2 is the year 2, refused below the lower limit");
        Field field(local(1999, 4, 9));
        field.type(QStringLiteral("2"));
        field.timeOut();
        EXPECT_EQ(field.value().year, 2);
        Field limited(local(1999, 4, 9));
        limited.model.setMinDate(local(1000, 1, 1));
        limited.type(QStringLiteral("2"));
        limited.timeOut();
        EXPECT_EQ(limited.value().year, 1999);
        EXPECT_EQ(limited.beeps, 1);
    }
    {
        SCOPED_TRACE("a minute of 75 is refused");
        Field field(local(2024, 4, 9, 10, 20));
        field.select(4);
        field.type(QStringLiteral("75"));
        EXPECT_EQ(field.value().minute, 7);
    }
}

TEST(HoraVaneDatePickerModel, SteppingWrapsOrCarriesAndAmPm) {
    Field field(local(2024, 4, 9, 10, 59, 0));
    field.select(4);
    field.model.keyDown(Key::Up);
    EXPECT_EQ(field.value(), (CivilDateTime{2024, 4, 9, 10, 0, 0}));
    field.model.setDateValue(local(2024, 4, 9, 10, 59, 0));
    field.model.keyDown(Key::Up, {}, /*alt*/ true);
    EXPECT_EQ(field.value(), (CivilDateTime{2024, 4, 9, 11, 0, 0}));
    EXPECT_EQ(*field.model.dateValue(), *field.model.dateValueInternal());   // steps announce at once

    Field twelveHour(local(2024, 4, 9, 9, 5, 0), QStringLiteral("h:mm a"));
    twelveHour.model.keyDown(Key::Text, QStringLiteral("p"));
    EXPECT_EQ(twelveHour.value().hour, 21);
    twelveHour.model.keyDown(Key::Text, QStringLiteral("p"));
    EXPECT_EQ(twelveHour.value().hour, 21);
    twelveHour.model.keyDown(Key::Text, QStringLiteral("a"));
    EXPECT_EQ(twelveHour.value().hour, 9);
    // An "h" element typed in the afternoon stays in the afternoon; 13 does not fit.
    twelveHour.model.setDateValue(local(2024, 4, 9, 15, 5, 0));
    twelveHour.select(0);
    twelveHour.type(QStringLiteral("4"));   // one digit fills "h" at 4
    EXPECT_EQ(twelveHour.value().hour, 16);
}

// Another zone's clock: the same instant shows Tokyo's wall-clock time, typed digits are read on that clock, and a
// day typed there is Tokyo's day.
TEST(HoraVaneDatePickerModel, ShowsAndEditsOnTheClockOfItsZone) {
    const TimeZone tokyo = *TimeZone::named(QStringLiteral("Asia/Tokyo"));
    Field field(local(2024, 4, 9, 20, 30, 0));   // 18:30 UTC, 03:30 the next day in Tokyo
    EXPECT_EQ(field.model.display().text, QStringLiteral("2024:04:09 20:30:00"));
    field.model.setZone(tokyo);
    EXPECT_EQ(field.model.display().text, QStringLiteral("2024:04:10 03:30:00"));
    EXPECT_EQ(*field.model.dateValueInternal(), local(2024, 4, 9, 20, 30, 0));   // the same instant
    field.select(3);
    field.type(QStringLiteral("05"));
    EXPECT_EQ(tokyo.localFromDate(*field.model.dateValueInternal()), (CivilDateTime{2024, 4, 10, 5, 30, 0}));
    field.select(2);
    field.type(QStringLiteral("12"));
    EXPECT_EQ(tokyo.localFromDate(*field.model.dateValueInternal()), (CivilDateTime{2024, 4, 12, 5, 30, 0}));
}

TEST(HoraVaneDatePickerModel, NavigationWrapsOrLeavesTheField) {
    Field field(local(2024, 4, 9));
    field.select(5);
    EXPECT_EQ(field.model.keyDown(Key::Right), KeyResult::Handled);
    EXPECT_EQ(field.model.highlightedIndex(), 0);
    EXPECT_EQ(field.model.keyDown(Key::Left), KeyResult::Handled);
    EXPECT_EQ(field.model.highlightedIndex(), 5);
    EXPECT_EQ(field.model.keyDown(Key::Tab, {}, false, /*next*/ true), KeyResult::FocusNext);
    field.model.resignFirstResponder();
    EXPECT_EQ(field.model.highlightedIndex(), -1);
    // A later stepper click comes back on the last element.
    field.model.stepperStepped(1);
    EXPECT_EQ(field.model.highlightedIndex(), 5);
    EXPECT_EQ(field.value().second, 31);
    // A click on a separator leaves the highlight; mode 1's Tab past the end highlights nothing.
    field.model.clickedCharacterAtIndex(4);
    EXPECT_EQ(field.model.highlightedIndex(), 5);
    field.model.setMode(1);
    field.model.keyDown(Key::Tab);
    EXPECT_EQ(field.model.highlightedIndex(), -1);
}

TEST(HoraVaneDatePickerModel, OwnUndoTakesOneStepPerElement) {
    Field field(local(2024, 4, 9, 10, 20, 30));
    EXPECT_FALSE(field.model.undoMenuState().enabled);
    field.select(4);
    for (int i = 0; i < 3; ++i) {
        field.model.keyDown(Key::Up);
    }
    EXPECT_EQ(field.value().minute, 23);
    const auto menu = field.model.undoMenuState();
    EXPECT_TRUE(menu.enabled);
    EXPECT_EQ(menu.title, QStringLiteral("Undo Minute Change"));
    field.select(3);
    field.model.keyDown(Key::Down);
    field.model.undo();
    EXPECT_EQ(field.value(), (CivilDateTime{2024, 4, 9, 10, 23, 30}));
    field.model.undo();
    EXPECT_EQ(field.value(), (CivilDateTime{2024, 4, 9, 10, 20, 30}));
    EXPECT_EQ(field.model.highlightedIndex(), 4);   // undo shows the element it changed
    EXPECT_EQ(*field.model.dateValue(), local(2024, 4, 9, 10, 20, 30));
    EXPECT_TRUE(field.model.redoMenuState().enabled);
    field.model.redo();
    EXPECT_EQ(field.value().minute, 23);
    // Losing the focus forgets every step.
    field.model.resignFirstResponder();
    field.model.becomeFirstResponder();
    EXPECT_FALSE(field.model.undoMenuState().enabled);
    EXPECT_EQ(field.model.undoMenuState().title, QStringLiteral("Undo"));

    // A value the owner sets while the field has the focus (or before it had one) is where undo stops.
    HoraVaneDatePickerModel early{berlin()};
    early.becomeFirstResponder();
    early.setDateValue(local(2024, 4, 9, 10, 20, 30));
    early.keyDown(Key::Up);
    early.undo();
    ASSERT_TRUE(early.dateValueInternal());
    EXPECT_EQ(*early.dateValueInternal(), local(2024, 4, 9, 10, 20, 30));
    EXPECT_FALSE(early.undoMenuState().enabled);
}

TEST(HoraVaneDatePickerModel, LimitsRefuseWithABeep) {
    Field field(local(2024, 4, 9, 10, 20, 30));
    field.model.setMaxDate(local(2024, 4, 9, 10, 20, 30));
    field.select(5);
    field.model.keyDown(Key::Up, {}, true);
    EXPECT_EQ(field.beeps, 1);
    EXPECT_EQ(field.value().second, 30);
    field.model.keyDown(Key::Down);
    EXPECT_EQ(field.value().second, 29);
}

TEST(HoraVaneDatePickerLayout, FramesMarginsAndWidthHysteresis) {
    const auto frames = HoraVaneDatePickerLayout::framesForSize(QSizeF(200, 22));
    EXPECT_EQ(frames.stepper, QRectF(175, 0, 25, 22));
    EXPECT_EQ(frames.textArea, QRectF(0, 0, 175, 22));

    HoraVaneDatePickerLayout layout;
    layout.setMySize(1);
    EXPECT_EQ(layout.textYMargin(), 8.0);
    EXPECT_EQ(layout.textHeight(), 14.0);
    layout.setMySize(0);
    EXPECT_EQ(layout.textYMargin(), 6.0);
    EXPECT_EQ(layout.textHeight(), 17.0);

    const double height = 6.0 + 17.0;
    EXPECT_TRUE(layout.updateForTextWidth(100, height));   // wider than anything since the refresh
    EXPECT_EQ(layout.takeFittingSize(), QSizeF(25 + 110, height));
    EXPECT_FALSE(layout.updateForTextWidth(97, height));   // 3 narrower: stays
    EXPECT_TRUE(layout.updateForTextWidth(94, height));   // 6 narrower: the text's own size
    EXPECT_EQ(layout.newTargetSize(), QSizeF(104, 17));
    EXPECT_EQ(layout.minWidth(), 110);
    EXPECT_TRUE(layout.updateForTextWidth(97, 30));   // another height always resizes
}
