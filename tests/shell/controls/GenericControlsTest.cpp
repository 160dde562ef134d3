#include "shell/controls/GenericControls.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

TEST(GenericControls, TheScrollKnobFadesInStepsAndRestsAtItsTarget) {
    ScrollerKnobFade fade;
    EXPECT_FALSE(fade.step(false, false));   // already at rest: no redraw
    int steps = 0;
    while (fade.step(true, false)) {
        ++steps;
    }
    EXPECT_EQ(steps, 7);   // 0.23 to 0.5 by 0.04, the last step clipped
    EXPECT_DOUBLE_EQ(fade.current, ScrollerKnobFade::kActive);
    EXPECT_FALSE(fade.step(false, true));   // dragging the knob keeps it
    EXPECT_TRUE(fade.step(false, false));
    EXPECT_NEAR(fade.current, 0.46, 1e-9);
}

TEST(GenericControls, DisclosureTitlesAndSheetFrames) {
    EXPECT_EQ(disclosure::unchangedTitle(QStringLiteral("Options ▸"), QStringLiteral(" ▸")), QStringLiteral("Options"));
    EXPECT_EQ(disclosure::unchangedTitle(QStringLiteral("Options"), QStringLiteral(" ▸")), QStringLiteral("Optio"));
    EXPECT_EQ(disclosure::unchangedTitle(QStringLiteral("x"), QStringLiteral(" ▸")), QString());
    // Showing a 100-point group grows a 301-point sheet by 112 around its centre: 56 up.
    EXPECT_EQ(disclosure::windowFrame(QRect(10, 200, 400, 301), 100, true), QRect(10, 144, 400, 413));
    EXPECT_EQ(disclosure::windowFrame(QRect(10, 144, 400, 413), 100, false), QRect(10, 200, 400, 301));
    // Half a point of shift goes away from zero.
    EXPECT_EQ(disclosure::windowFrame(QRect(0, 100, 300, 200), 101, true), QRect(0, 43, 300, 313));
}

TEST(GenericControls, TheDisclosureButtonShowsItsGroupAndTheLabelClicksItsBox) {
    QDialog sheet;
    auto* layout = new QVBoxLayout(&sheet);
    auto* button = new MyTempSheetButtonWithSubviews(&sheet);
    auto* group = new QWidget(&sheet);
    group->setFixedHeight(60);
    layout->addWidget(button);
    layout->addWidget(group);
    button->setRelatedSubviews(group);
    button->setTitleWithOffSuffix(QStringLiteral("More ▸"));
    sheet.setGeometry(100, 100, 300, 200);
    sheet.show();
    EXPECT_FALSE(group->isVisible());
    EXPECT_EQ(button->text(), QStringLiteral("More ▸"));
    const int before = sheet.geometry().height();
    button->setAnimPrevented(true);
    button->click();
    QApplication::processEvents();
    EXPECT_TRUE(group->isVisible());
    EXPECT_EQ(button->text(), QStringLiteral("More ▾"));
    EXPECT_EQ(sheet.geometry().height(), before + 60 + 12);

    QCheckBox box;
    DisableableLabel label(QStringLiteral("Keep"));
    label.setTarget(&box);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&label, &release);
    EXPECT_TRUE(box.isChecked());
    label.setEnabled(false);
    QApplication::sendEvent(&label, &release);
    EXPECT_TRUE(box.isChecked());
}

// A button hidden at first gets its icon when it first shows, with its window or on its own, and keeps it.
TEST(GenericControls, AStandardIconComesWhenTheButtonFirstShows) {
    QWidget window;
    auto* withWindow = new QToolButton(&window);
    auto* hidden = new QToolButton(&window);
    hidden->setVisible(false);
    setStandardIconWhenShown(*withWindow, QStyle::SP_ArrowUp);
    setStandardIconWhenShown(*hidden, QStyle::SP_DialogCloseButton);
    EXPECT_TRUE(withWindow->icon().isNull());
    window.show();
    EXPECT_FALSE(withWindow->icon().isNull());
    EXPECT_TRUE(hidden->icon().isNull());
    hidden->setVisible(true);
    EXPECT_FALSE(hidden->icon().isNull());
    withWindow->setIcon(QIcon());   // a later show sets nothing again
    window.hide();
    window.show();
    EXPECT_TRUE(withWindow->icon().isNull());
}
