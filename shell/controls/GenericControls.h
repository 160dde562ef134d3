#pragma once

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QTimer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

#include <QtWidgets/QStyle>

class QAbstractButton;

// The button gets the style's standard icon when it first shows: decoding the icon is left to controls that are
// used, not paid at start-up by those that stay hidden.
void setStandardIconWhenShown(QAbstractButton& button, QStyle::StandardPixmap icon);

// The fading scroll knob's opacity: 0.5 while the pointer is over the scroller or the knob is dragged, else 0.23,
// approached in steps of 0.04.
struct ScrollerKnobFade {
    static constexpr double kRest = 0.23;
    static constexpr double kActive = 0.5;
    static constexpr double kStep = 0.04;
    double current = kRest;
    // One step towards the target; true when the knob must be drawn again (another step follows).
    bool step(bool hovered, bool tracking);
};

// A scroll bar whose knob is a rounded bar that fades in while the pointer is over it.
class MyScroller : public QScrollBar {
    Q_OBJECT
public:
    explicit MyScroller(Qt::Orientation orientation, QWidget* parent = nullptr);
    [[nodiscard]] double knobAlpha() const { return m_fade.current; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void fadeStep();

    ScrollerKnobFade m_fade;
    QTimer m_fadeTimer;
    bool m_hovered = false;
    bool m_tracking = false;
};

// The disclosure button of a sheet: on, it shows a group of controls under it and the sheet grows by the group's
// height plus 12 points around its vertical centre; off, the group goes and the sheet shrinks back.
namespace disclosure {
// The title without the off suffix the title ends with (as many last characters as the suffix is long).
[[nodiscard]] QString unchangedTitle(const QString& title, const QString& offSuffix);
// The sheet's frame after the group shows or hides: the height changes by group + 12 and the vertical centre stays
// (halves rounded away from zero) when the sheet was taller than the group or when it grows; else the top stays.
[[nodiscard]] QRect windowFrame(const QRect& frame, int groupHeight, bool showing);
}   // namespace disclosure

class MyTempSheetButtonWithSubviews : public QToolButton {
    Q_OBJECT
public:
    explicit MyTempSheetButtonWithSubviews(QWidget* parent = nullptr);
    // The group the button shows and hides (hidden until the button is on) and the title from the interface text.
    void setRelatedSubviews(QWidget* group);
    void setTitleWithOffSuffix(const QString& title);
    // The next change happens without animation.
    void setAnimPrevented(bool prevented) { m_isAnimPrevented = prevented; }
    [[nodiscard]] bool isAnimationRunning() const { return m_isAnimationRunning; }

private:
    void updateTitle();
    void updateSuperViewWithSubviews();

    QPointer<QWidget> m_group;
    QString m_unchangedTitle;
    bool m_isAnimPrevented = false;
    bool m_isAnimationRunning = false;
};

// A label whose click clicks its control (a check box's text); it greys with its enabled state as labels do.
class DisableableLabel : public QLabel {
    Q_OBJECT
public:
    explicit DisableableLabel(const QString& text, QWidget* parent = nullptr);
    void setTarget(QAbstractButton* target) { m_target = target; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointer<QAbstractButton> m_target;
};
