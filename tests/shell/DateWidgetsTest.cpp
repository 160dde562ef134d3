#include "shell/HoraVaneDatePicker.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

namespace {

void press(QWidget* widget, int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &event);
}

void click(QWidget* widget, QPointF at, QEvent::Type type = QEvent::MouseButtonPress) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

TEST(HoraVaneDatePickerWidget, KeysAndClicksEditTheHighlightedElement) {
    const platform::TimeZone zone = platform::TimeZone::system();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* picker = new HoraVaneDatePicker(0);
    auto* after = new QLineEdit;
    layout->addWidget(picker);
    layout->addWidget(after);
    window.show();
    QApplication::setActiveWindow(&window);

    picker->setDateValue(zone.dateFromLocal({2024, 4, 9, 10, 59, 0}));
    int actions = 0;
    QObject::connect(picker, &HoraVaneDatePicker::dateAction, [&] { ++actions; });
    picker->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(picker->hasFocus());
    EXPECT_EQ(picker->model().highlightedIndex(), 0);

    // A click on the "4" of the minutes highlights them; Alt+Up carries into the hour.
    const QString text = picker->model().display().text;   // "2024:04:09 10:59:00"
    QPointF minute;
    for (double x = 0; x < picker->width(); x += 1.0) {
        if (picker->characterIndexAt(QPointF(x, picker->height() / 2.0)) == 15) {
            minute = QPointF(x + 1.0, picker->height() / 2.0);
            break;
        }
    }
    ASSERT_FALSE(minute.isNull());
    click(picker, minute);
    EXPECT_EQ(picker->model().highlightedIndex(), 4);
    press(picker, Qt::Key_Up, {}, Qt::AltModifier);
    EXPECT_EQ(zone.localFromDate(*picker->dateValue()), (platform::CivilDateTime{2024, 4, 9, 11, 0, 0}));
    EXPECT_EQ(actions, 1);

    // Typed digits; Ctrl+Z is the field's own undo.
    press(picker, Qt::Key_Left);
    press(picker, Qt::Key_1, QStringLiteral("1"));
    press(picker, Qt::Key_5, QStringLiteral("5"));
    EXPECT_EQ(zone.localFromDate(*picker->dateValue()).hour, 15);
    press(picker, Qt::Key_Z, QStringLiteral("z"), Qt::ControlModifier);
    EXPECT_EQ(zone.localFromDate(*picker->dateValue()).hour, 11);

    // Tab on the last element leaves the field for the next one.
    EXPECT_EQ(picker->model().highlightedIndex(), 3);
    press(picker, Qt::Key_Right);
    press(picker, Qt::Key_Right);
    EXPECT_EQ(picker->model().highlightedIndex(), 5);
    press(picker, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(after->hasFocus());
    EXPECT_EQ(picker->model().highlightedIndex(), -1);
}
