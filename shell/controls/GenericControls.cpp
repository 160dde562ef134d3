#include "shell/controls/GenericControls.h"

#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <QtCore/QPropertyAnimation>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QAbstractButton>
#include <QtCore/QEvent>
#include <QtWidgets/QStyleOptionSlider>

#include <cmath>

bool ScrollerKnobFade::step(bool hovered, bool tracking) {
    const double target = hovered || tracking ? kActive : kRest;
    if (current == target) {
        return false;
    }
    current = current < target ? std::min(target, current + kStep) : std::max(target, current - kStep);
    return true;
}

MyScroller::MyScroller(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    m_fadeTimer.setSingleShot(true);
    m_fadeTimer.setInterval(10);
    connect(&m_fadeTimer, &QTimer::timeout, this, [this] { fadeStep(); });
}

void MyScroller::fadeStep() {
    if (m_fade.step(m_hovered, m_tracking)) {
        update();
        m_fadeTimer.start();
    }
}

void MyScroller::paintEvent(QPaintEvent*) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    QRectF knob = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    // Inset by 1 across and 3 along, then one point off the leading edge: a bar with round ends.
    knob = orientation() == Qt::Vertical ? knob.adjusted(1, 3, -1, -3).adjusted(0, 1, 0, 0)
                                         : knob.adjusted(3, 1, -3, -1).adjusted(0, 1, 0, 0);
    const double radius = std::min(knob.width(), knob.height()) / 2;
    QPainterPath path;
    path.addRoundedRect(knob, radius, radius);
    QColor fill = palette().color(QPalette::Window).lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
    fill.setAlphaF(static_cast<float>(m_fade.current));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, fill);
}

void MyScroller::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    fadeStep();
    QScrollBar::enterEvent(event);
}

void MyScroller::leaveEvent(QEvent* event) {
    m_hovered = false;
    fadeStep();
    QScrollBar::leaveEvent(event);
}

void MyScroller::mousePressEvent(QMouseEvent* event) {
    m_tracking = true;
    fadeStep();
    QScrollBar::mousePressEvent(event);
}

void MyScroller::mouseReleaseEvent(QMouseEvent* event) {
    QScrollBar::mouseReleaseEvent(event);
    m_tracking = false;
    fadeStep();
}

namespace disclosure {

QString unchangedTitle(const QString& title, const QString& offSuffix) {
    return title.left(std::max<qsizetype>(0, title.size() - offSuffix.size()));
}

QRect windowFrame(const QRect& frame, int groupHeight, bool showing) {
    const int change = (groupHeight + 12) * (showing ? 1 : -1);
    QRect result = frame;
    result.setHeight(frame.height() + change);
    if (frame.height() > groupHeight || showing) {
        const double shift = (frame.height() - result.height()) / 2.0;
        result.moveTop(frame.top() + static_cast<int>(std::round(shift)));
    }
    return result;
}

}   // namespace disclosure

MyTempSheetButtonWithSubviews::MyTempSheetButtonWithSubviews(QWidget* parent) : QToolButton(parent) {
    setCheckable(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAutoRaise(true);
    connect(this, &QToolButton::toggled, this, [this] {
        updateTitle();
        // Applied once the current event is done, as a burst of state changes settles.
        QTimer::singleShot(0, this, [this] { updateSuperViewWithSubviews(); });
    });
}

void MyTempSheetButtonWithSubviews::setRelatedSubviews(QWidget* group) {
    m_group = group;
    if (m_group) {
        m_group->setVisible(isChecked());
    }
}

void MyTempSheetButtonWithSubviews::setTitleWithOffSuffix(const QString& title) {
    m_unchangedTitle =
        disclosure::unchangedTitle(title, platform::localized(QStringLiteral("buttonWithSubviewsTitle_offSuffix")));
    updateTitle();
}

void MyTempSheetButtonWithSubviews::updateTitle() {
    setText(m_unchangedTitle + platform::localized(isChecked() ? QStringLiteral("buttonWithSubviewsTitle_onSuffix")
                                                               : QStringLiteral("buttonWithSubviewsTitle_offSuffix")));
}

void MyTempSheetButtonWithSubviews::updateSuperViewWithSubviews() {
    if (m_isAnimationRunning || !m_group || m_group->isVisibleTo(m_group->parentWidget()) == isChecked()) {
        return;
    }
    const bool showing = isChecked();
    QWidget* sheet = window();
    const int groupHeight = std::max(m_group->sizeHint().height(), m_group->minimumHeight());
    const QRect to = disclosure::windowFrame(sheet->geometry(), groupHeight, showing);
    m_group->setVisible(showing);
    const bool animated = !m_isAnimPrevented;
    m_isAnimPrevented = false;
    if (!animated) {
        sheet->setGeometry(to);
        return;
    }
    m_isAnimationRunning = true;
    auto* animation = new QPropertyAnimation(sheet, "geometry", this);
    animation->setDuration(200);
    animation->setEndValue(to);
    connect(animation, &QPropertyAnimation::finished, this, [this, showing] {
        m_isAnimationRunning = false;
        updateSuperViewWithSubviews();   // a change made during the animation
        if (showing && isChecked()) {
            platform::NotificationCenter::main().post(notifications::kTSBsubViewsAnimatedVisible, this);
        }
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

DisableableLabel::DisableableLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void DisableableLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (isEnabled() && m_target && event->button() == Qt::LeftButton) {
        m_target->click();
    }
    QLabel::mouseReleaseEvent(event);
}

namespace {

// Sets its button's icon at the button's first show, then goes.
class IconOnFirstShow final : public QObject {
public:
    IconOnFirstShow(QAbstractButton& button, QStyle::StandardPixmap icon) : QObject(&button), m_icon(icon) {
        button.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* button = static_cast<QAbstractButton*>(watched);
            button->removeEventFilter(this);
            button->setIcon(button->style()->standardIcon(m_icon, nullptr, button));
            deleteLater();
        }
        return false;
    }

private:
    QStyle::StandardPixmap m_icon;
};

}   // namespace

void setStandardIconWhenShown(QAbstractButton& button, QStyle::StandardPixmap icon) {
    new IconOnFirstShow(button, icon);
}
