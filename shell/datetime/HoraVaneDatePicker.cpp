#include "shell/datetime/HoraVaneDatePicker.h"

#include <QtCore/QMetaMethod>
#include <QtCore/QTimer>
#include <QtGui/QFontDatabase>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolButton>

#include <cmath>

using Key = HoraVaneDatePickerModel::Key;
using KeyResult = HoraVaneDatePickerModel::KeyResult;

HoraVaneDatePicker::HoraVaneDatePicker(int mode, QWidget* parent)
    : QWidget(parent), m_typingTimer(new QTimer(this)), m_up(new QToolButton(this)), m_down(new QToolButton(this)),
      m_mode(mode) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    m_typingTimer->setSingleShot(true);
    connect(m_typingTimer, &QTimer::timeout, this, [this] { m_model.typingTimedOut(); });
    m_model.setMode(mode);
    m_model.setHooks({.beep = [] { QApplication::beep(); },
                      .action = [this] { Q_EMIT dateAction(); },
                      .accept = [this] { Q_EMIT accepted(); },
                      .changed = [this] { textChanged(); },
                      .startTypingTimer = [this](int msecs) { m_typingTimer->start(msecs); },
                      .stopTypingTimer = [this] { m_typingTimer->stop(); }});
    for (QToolButton* button : {m_up, m_down}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        button->setAutoRaise(true);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, [this] {
        setFocus(Qt::OtherFocusReason);
        m_model.stepperStepped(1);
    });
    connect(m_down, &QToolButton::clicked, this, [this] {
        setFocus(Qt::OtherFocusReason);
        m_model.stepperStepped(-1);
    });
    m_textColor = palette().color(QPalette::WindowText);
    resize(sizeHint());
}

HoraVaneDatePicker::~HoraVaneDatePicker() = default;

void HoraVaneDatePicker::connectNotify(const QMetaMethod& signal) {
    if (signal == QMetaMethod::fromSignal(&HoraVaneDatePicker::accepted)) {
        m_model.setHasAcceptReceiver(true);
    }
}

void HoraVaneDatePicker::setDateValue(platform::Date date) { m_model.setDateValue(date, isVisible()); }

void HoraVaneDatePicker::setDateFormat(const QString& pattern) {
    m_model.rememberElementCalUnit();
    m_layout.fullRefresh();
    m_model.setDateFormat(pattern);
}

void HoraVaneDatePicker::setMySize(int size) {
    m_layout.setMySize(size);
    textChanged();
}

void HoraVaneDatePicker::setTextColor(const QColor& color) {
    m_textColor = color;
    update();
}

QFont HoraVaneDatePicker::textFont() const {
    // Digits of one width keep the field steady while values change.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(m_layout.mySize() == 0 ? 10.0 : 8.5);
    if (m_mode == 1) {
        font.setWeight(QFont::Medium);
    }
    return font;
}

QRectF HoraVaneDatePicker::textRect() const {
    return {1.0, m_layout.textYMargin() * 0.5, width() - HoraVaneDatePickerLayout::kStepperDistance - 1.0,
            m_layout.textHeight()};
}

void HoraVaneDatePicker::textChanged() {
    const QFontMetricsF metrics(textFont());
    if (m_layout.updateForTextWidth(metrics.horizontalAdvance(m_model.display().text), height())) {
        Q_EMIT wouldPreferLargerSize();
    }
    update();
}

QSize HoraVaneDatePicker::sizeHint() const {
    const QFontMetricsF metrics(textFont());
    const double textWidth = std::ceil(metrics.horizontalAdvance(m_model.display().text) + 10.0);
    return QSize(static_cast<int>(HoraVaneDatePickerLayout::kStepperDistance + std::max(textWidth, 60.0)),
                 static_cast<int>(m_layout.textYMargin() + m_layout.textHeight()));
}

void HoraVaneDatePicker::sizeToFit() {
    if (m_layout.newTargetSize().isEmpty()) {
        textChanged();
        if (m_layout.newTargetSize().isEmpty()) {
            return;
        }
    }
    resize(m_layout.takeFittingSize().toSize());
}

void HoraVaneDatePicker::resizeEvent(QResizeEvent*) {
    const auto frames = HoraVaneDatePickerLayout::framesForSize(size());
    const QRect stepper = frames.stepper.toRect();
    m_up->setGeometry(stepper.x(), stepper.y(), stepper.width(), stepper.height() / 2);
    m_down->setGeometry(stepper.x(), stepper.y() + stepper.height() / 2, stepper.width(),
                        stepper.height() - stepper.height() / 2);
}

int HoraVaneDatePicker::characterIndexAt(QPointF point) const {
    const QString text = m_model.display().text;
    const QRectF area = textRect().adjusted(-1, -m_layout.textYMargin(), 0, m_layout.textYMargin());
    if (!area.contains(point)) {
        return -1;
    }
    const QFontMetricsF metrics(textFont());
    const double x = point.x() - textRect().x() - 5.0;
    for (int i = 0; i < text.size(); ++i) {
        if (x < metrics.horizontalAdvance(text.left(i + 1))) {
            return i;
        }
    }
    return -1;
}

bool HoraVaneDatePicker::event(QEvent* event) {
    // The field's own undo wins over the application's while it has the focus.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
            event->accept();
            return true;
        }
        // Typed characters are the field's (a plain letter may be an item's key elsewhere, as "a" is).
        const Qt::KeyboardModifiers commandKeys = Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier;
        if (!key->text().isEmpty() && key->text().front().isPrint() && !(key->modifiers() & commandKeys)) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void HoraVaneDatePicker::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Undo)) {
        m_model.undo();
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        m_model.redo();
        return;
    }
    Key key = Key::Text;
    switch (event->key()) {
    case Qt::Key_Left:
        key = Key::Left;
        break;
    case Qt::Key_Right:
        key = Key::Right;
        break;
    case Qt::Key_Tab:
        key = Key::Tab;
        break;
    case Qt::Key_Backtab:
        key = Key::BackTab;
        break;
    case Qt::Key_Up:
        key = Key::Up;
        break;
    case Qt::Key_Down:
        key = Key::Down;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key = Key::Return;
        break;
    default:
        break;
    }
    if (key == Key::Text && event->text().isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    QWidget* next = nextInFocusChain();
    QWidget* previous = previousInFocusChain();
    const bool hasNext = next && next != this && next->focusPolicy() & Qt::TabFocus;
    const bool hasPrevious = previous && previous != this && previous->focusPolicy() & Qt::TabFocus;
    const KeyResult result =
        m_model.keyDown(key, event->text(), event->modifiers() & Qt::AltModifier, hasNext, hasPrevious);
    switch (result) {
    case KeyResult::Ignored:
        QWidget::keyPressEvent(event);
        break;
    case KeyResult::FocusNext:
        focusNextPrevChild(true);
        break;
    case KeyResult::FocusPrevious:
        focusNextPrevChild(false);
        break;
    case KeyResult::Handled:
        break;
    }
}

void HoraVaneDatePicker::mousePressEvent(QMouseEvent* event) {
    if (!isEnabled()) {
        return;
    }
    const int index = characterIndexAt(event->position());
    setFocus(Qt::MouseFocusReason);
    if (index >= 0) {
        m_model.clickedCharacterAtIndex(index);
    }
    m_lastClickedIndex = index;
}

void HoraVaneDatePicker::mouseMoveEvent(QMouseEvent* event) {
    if (!isEnabled() || !(event->buttons() & Qt::LeftButton)) {
        return;
    }
    const int index = characterIndexAt(event->position());
    if (index >= 0 && index != m_lastClickedIndex) {
        m_lastClickedIndex = index;
        m_model.clickedCharacterAtIndex(index);
    }
}

void HoraVaneDatePicker::focusInEvent(QFocusEvent* event) {
    if (!m_model.hasFocus()) {
        m_model.becomeFirstResponder(event->reason() == Qt::BacktabFocusReason);
    }
    QWidget::focusInEvent(event);
}

void HoraVaneDatePicker::focusOutEvent(QFocusEvent* event) {
    if (m_model.hasFocus()) {
        m_model.resignFirstResponder();
    }
    QWidget::focusOutEvent(event);
}

void HoraVaneDatePicker::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        m_model.setEnabled(isEnabled());
        m_up->setEnabled(isEnabled());
        m_down->setEnabled(isEnabled());
        textChanged();
    }
    QWidget::changeEvent(event);
}

void HoraVaneDatePicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF text = textRect();
    const double textAreaWidth = width() - HoraVaneDatePickerLayout::kStepperDistance;
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    const bool active = isActiveWindow();
    if (m_mode == 0) {
        const QRectF frame = QRectF(0, 0, textAreaWidth + 2.0, height()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.fillRect(frame, dark ? QColor(255, 255, 255, 20) : QColor(Qt::white));
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(frame);
        if (hasFocus()) {
            painter.setPen(QPen(palette().color(QPalette::Highlight), 2.0));
            painter.drawRect(frame.adjusted(1, 1, -1, -1));
        }
    }

    const HoraVaneDatePickerModel::Display shown = m_model.display();
    painter.setFont(textFont());
    const QFontMetricsF metrics(painter.font());
    if (shown.highlightLength > 0 && hasFocus()) {
        const double x0 = text.x() + 5.0 + metrics.horizontalAdvance(shown.text.left(shown.highlightStart));
        const double w = metrics.horizontalAdvance(shown.text.mid(shown.highlightStart, shown.highlightLength));
        const double inset = m_mode == 0 ? 2.0 : 3.0;
        QPainterPath box;
        box.addRoundedRect(QRectF(x0 - 1.0, inset, w + 2.0, height() - 2.0 * inset), 4.0, 4.0);
        QColor fill = active ? palette().color(QPalette::Highlight) : QColor::fromRgbF(0.83, 0.83, 0.83);
        if (active && m_mode == 0) {
            fill = fill.lighter(dark ? 100 : 160);
        }
        painter.fillPath(box, fill);
    }
    const QColor normal = isEnabled() ? m_textColor : palette().color(QPalette::Disabled, QPalette::WindowText);
    double x = text.x() + 5.0;
    const double baseline = (height() + metrics.ascent() - metrics.descent()) / 2.0;
    for (int i = 0; i < shown.text.size(); ++i) {
        const bool inElement = i >= shown.highlightStart && i < shown.highlightStart + shown.highlightLength;
        const bool hidden = inElement && i < shown.highlightStart + shown.hiddenLeading;
        if (!hidden) {
            painter.setPen(inElement && hasFocus() ? palette().color(QPalette::HighlightedText) : normal);
            painter.drawText(QPointF(x, baseline), QString(shown.text[i]));
        }
        x += metrics.horizontalAdvance(shown.text.left(i + 1)) - metrics.horizontalAdvance(shown.text.left(i));
    }
}
