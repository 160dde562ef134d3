#include "shell/datetime/DateShiftWidgets.h"

#include "sidebar/SidebarLayoutRules.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

#include <QtCore/QTimer>
#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QStyleOptionComboBox>
#include <QtWidgets/QStylePainter>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
const QColor kOrange(255, 149, 0);
}

DaysTextField::DaysTextField(QWidget* parent) : QLineEdit(parent), m_timer(new QTimer(this)) {
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), this));
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] { m_model.timerFired(); });
    m_model.setHooks({.startTimer = [this](int msecs) { m_timer->start(msecs); },
                      .stopTimer = [this] { m_timer->stop(); },
                      .apply = [this](int64_t days) { Q_EMIT daysApplied(days); },
                      .showText =
                          [this](const QString& text) {
                              QLineEdit::setText(text);
                              enableStepperIfPossible();
                          }});
    m_model.setStringValue(QStringLiteral("0"));
    connect(this, &QLineEdit::textChanged, this, &DaysTextField::fitWidthToText);
    QLineEdit::setText(QStringLiteral("0"));
}

void DaysTextField::setPlaceholderText(const QString& text) {
    QLineEdit::setPlaceholderText(text);
    fitWidthToText();
}

void DaysTextField::fitWidthToText() {
    const double measured = fontMetrics().horizontalAdvance(sidebar::daysFieldSample(text(), placeholderText()));
    // The style's frame and the field's own text margins, where they take more than the usual 8 points.
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QMargins margins = textMargins();
    const int frame = style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(0, 0), this).width() + 4 +
                      margins.left() + margins.right();
    setFixedWidth(static_cast<int>(std::ceil(std::max(sidebar::daysFieldWidth(measured), measured + frame))));
}

void DaysTextField::setStringValue(const QString& text) {
    m_model.setStringValue(text);
    QLineEdit::setText(text);
    enableStepperIfPossible();
}

void DaysTextField::setStepper(DaysStepper* stepper) {
    m_stepper = stepper;
    enableStepperIfPossible();
}

void DaysTextField::enableStepperIfPossible() {
    m_model.setEnabled(isEnabled());
    if (m_stepper) {
        m_stepper->setEnabled(m_model.isStepperEnabled());
    }
}

bool DaysTextField::event(QEvent* event) {
    // The field's number is part of the shift the application's Undo and Redo restore; the field keeps no undo of
    // its own, so those keys reach the application's menu.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
            event->ignore();
            return false;
        }
    }
    return QLineEdit::event(event);
}

void DaysTextField::keyReleaseEvent(QKeyEvent* event) {
    if (!event->text().isEmpty() || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        m_model.keyReleased(text());
        enableStepperIfPossible();
    }
    QLineEdit::keyReleaseEvent(event);
}

void DaysTextField::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        enableStepperIfPossible();
    }
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        fitWidthToText();
    }
}

DaysStepper::DaysStepper(DaysTextField& field, QWidget* parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* button : {m_up, m_down}) {
        button->setAutoRepeat(true);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(14, 10);
        layout->addWidget(button);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    // Stepping abandons an edit in progress and starts from the number the field holds.
    connect(m_up, &QToolButton::clicked, &field, [&field] { field.model().step(1); });
    connect(m_down, &QToolButton::clicked, &field, [&field] { field.model().step(-1); });
    field.setStepper(this);
}

MyDateTimeUIPopUpButton::MyDateTimeUIPopUpButton(int from, int to, QWidget* parent) : QComboBox(parent) {
    for (int value = from; value <= to; ++value) {
        addItem(QString::number(value), value);
    }
}

MyDateTimeUIPopUpButton::MyDateTimeUIPopUpButton(const QStringList& titles, QWidget* parent) : QComboBox(parent) {
    for (int i = 0; i < titles.size(); ++i) {
        addItem(titles[i], i);
    }
}

QSize CompactPushButton::sizeHint() const {
    // The style's least button width (80 points) would push the bar's pop-ups out of a narrow sidebar.
    const QSize standard = QPushButton::sizeHint();
    return {std::min(standard.width(), fontMetrics().horizontalAdvance(text()) + 16), standard.height()};
}

namespace {
// The pop-up's own drawing: the title with a small margin, and a narrow arrow at the right.
constexpr int kTitleMargin = 3;
constexpr int kArrowWidth = 7;
}   // namespace

QSize MyDateTimeUIPopUpButton::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    int widest = metrics.horizontalAdvance(shownTitle());
    for (int i = 0; i < count(); ++i) {
        widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
    }
    const int height = std::max(metrics.height() + 6, QComboBox::minimumSizeHint().height());
    return {widest + 2 * kTitleMargin + kArrowWidth + 2, height};
}

void MyDateTimeUIPopUpButton::selectTag(int tag) {
    m_diffText.clear();
    const QSignalBlocker blocker(this);
    setCurrentIndex(findData(tag));
    update();
}

std::optional<int> MyDateTimeUIPopUpButton::selectedTag() const {
    if (currentIndex() < 0 || !m_diffText.isEmpty()) {
        return std::nullopt;
    }
    return currentData().toInt();
}

void MyDateTimeUIPopUpButton::showDifference(const QString& diffText) {
    m_diffText = diffText;
    const QSignalBlocker blocker(this);
    setCurrentIndex(-1);
    updateGeometry();
    update();
}

void MyDateTimeUIPopUpButton::setTemporaryTitle(const QString& title, bool changed) {
    m_tempTitle = title;
    m_tempChanged = changed && !title.isEmpty();
    if (!isEnabled()) {
        setShouldBeWAHighlighted(m_tempChanged);
    }
    updateGeometry();
    update();
}

QString MyDateTimeUIPopUpButton::shownTitle() const {
    if (!m_tempTitle.isEmpty()) {
        return m_tempTitle;
    }
    return m_diffText.isEmpty() ? currentText() : m_diffText;
}

void MyDateTimeUIPopUpButton::setShouldBeWAHighlighted(bool on) {
    m_waHighlighted = on;
    update();
}

void MyDateTimeUIPopUpButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && isEnabled()) {
        m_waHighlighted = false;
    }
    QComboBox::changeEvent(event);
}

void MyDateTimeUIPopUpButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton panel;
    panel.initFrom(this);
    panel.state |= QStyle::State_Raised;
    if (view() && view()->isVisible()) {
        panel.state |= QStyle::State_Sunken;
    }
    painter.drawPrimitive(QStyle::PE_PanelButtonCommand, panel);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(2, 2, -2, -2);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
    QColor color = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    const bool orange = (isEnabled() && m_tempChanged) || (!isEnabled() && m_waHighlighted);
    if (orange) {
        color = kOrange;
        if (!isEnabled()) {
            color.setAlphaF(0.6);
        }
    }
    const QRect arrowRect(width() - kArrowWidth - 2, 0, kArrowWidth, height());
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = arrowRect.adjusted(0, height() / 2 - 4, 0, -(height() / 2 - 4));
    painter.drawPrimitive(QStyle::PE_IndicatorArrowDown, arrow);
    painter.setPen(color);
    painter.drawText(QRect(kTitleMargin, 0, arrowRect.left() - kTitleMargin, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, shownTitle());
}

DateShiftFields DateShiftFields::addTo(QHBoxLayout& row, QWidget* owner, const QString& objectPrefix,
                                       const QString& daysText) {
    DateShiftFields f;
    f.direction = new MyDateTimeUIPopUpButton(QStringList{QStringLiteral("+"), QStringLiteral("-")}, owner);
    f.direction->setObjectName(objectPrefix + QStringLiteral("Direction"));
    f.days = new DaysTextField(owner);
    f.days->setObjectName(objectPrefix + QStringLiteral("Days"));
    f.daysStepper = new DaysStepper(*f.days, owner);
    f.daysLabel = new QLabel(daysText, owner);
    f.hours = new MyDateTimeUIPopUpButton(0, 23, owner);
    f.hours->setObjectName(objectPrefix + QStringLiteral("Hours"));
    f.minutes = new MyDateTimeUIPopUpButton(0, 59, owner);
    f.minutes->setObjectName(objectPrefix + QStringLiteral("Minutes"));
    f.seconds = new MyDateTimeUIPopUpButton(0, 59, owner);
    f.seconds->setObjectName(objectPrefix + QStringLiteral("Seconds"));
    row.addWidget(f.direction);
    row.addWidget(f.days);
    row.addWidget(f.daysStepper);
    row.addWidget(f.daysLabel);
    row.addWidget(f.hours);
    row.addWidget(new QLabel(QStringLiteral(":"), owner));
    row.addWidget(f.minutes);
    row.addWidget(new QLabel(QStringLiteral(":"), owner));
    row.addWidget(f.seconds);
    return f;
}
