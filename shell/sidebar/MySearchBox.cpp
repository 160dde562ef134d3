#include "shell/sidebar/MySearchBox.h"

#include "platform/Localized.h"
#include "shell/controls/GenericControls.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <cmath>

namespace {

const char* const kCategoryTitles[] = {"search_category_0", "search_category_1", "search_category_2"};
const char* const kPlaceholders[] = {"search_placeholder_0", "search_placeholder_1", "search_placeholder_2"};

QToolButton* toolButton(QWidget* parent, const QString& name, QStyle::StandardPixmap icon, const char* toolTipKey) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    setStandardIconWhenShown(*button, icon);   // the bar is hidden until a search begins
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(platform::localized(QLatin1String(toolTipKey)));
    return button;
}

}   // namespace

MySearchBox::MySearchBox(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("searchBox"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    m_category = new QToolButton(this);
    m_category->setObjectName(QStringLiteral("searchCategoryButton"));
    m_category->setPopupMode(QToolButton::InstantPopup);
    m_category->setFocusPolicy(Qt::NoFocus);
    auto* menu = new QMenu(m_category);
    for (int category : {1, 0, 2}) {   // the arrow keys' order: media, folders, places
        QAction* item = menu->addAction(platform::localized(QLatin1String(kCategoryTitles[category])));
        item->setData(category);
        connect(item, &QAction::triggered, this, [this, category] { Q_EMIT categoryChosen(category); });
    }
    m_category->setMenu(menu);
    layout->addWidget(m_category);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("searchField"));
    m_field->setClearButtonEnabled(true);
    layout->addWidget(m_field, 1);
    m_previous = toolButton(this, QStringLiteral("searchPreviousButton"), QStyle::SP_ArrowUp, "menu_searchPrevious");
    m_next = toolButton(this, QStringLiteral("searchNextButton"), QStyle::SP_ArrowDown, "menu_searchNext");
    QToolButton* previous = m_previous;
    QToolButton* next = m_next;
    setSearchStringPresent(false);
    m_close = toolButton(this, QStringLiteral("searchCloseButton"), QStyle::SP_DialogCloseButton, "menu_closeSearch");
    QToolButton* close = m_close;
    layout->addWidget(previous);
    layout->addWidget(next);
    layout->addWidget(close);
    connect(m_field, &QLineEdit::textEdited, this, &MySearchBox::textEdited);
    // The clear button changes the text without an edit signal.
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty()) {
            Q_EMIT textEdited(text);
        }
    });
    connect(m_field, &QLineEdit::returnPressed, this, &MySearchBox::returnPressed);
    connect(previous, &QToolButton::clicked, this, &MySearchBox::previousRequested);
    connect(next, &QToolButton::clicked, this, &MySearchBox::nextRequested);
    connect(close, &QToolButton::clicked, this, &MySearchBox::closeRequested);
}

void MySearchBox::setCategory(int category) {
    const int index = category >= 0 && category <= 2 ? category : 0;
    m_category->setText(platform::localized(QLatin1String(kCategoryTitles[index])));
    m_field->setPlaceholderText(platform::localized(QLatin1String(kPlaceholders[index])));
    for (QAction* item : m_category->menu()->actions()) {
        item->setCheckable(true);
        item->setChecked(item->data().toInt() == index);
    }
}

void MySearchBox::setSearchStringPresent(bool present) {
    m_previous->setEnabled(present);
    m_next->setEnabled(present);
}

void MySearchBox::setSmallControls(bool small) {
    if (small == m_small) {
        return;
    }
    m_small = small;
    // The small size is the regular one's 11 in 13, its icons 12 in 16.
    const double scale = small ? 11.0 / 13.0 : 13.0 / 11.0;
    for (QWidget* control : std::initializer_list<QWidget*>{m_category, m_field, m_previous, m_next, m_close}) {
        QFont font = control->font();
        if (font.pointSizeF() > 0) {
            font.setPointSizeF(font.pointSizeF() * scale);
        } else {
            font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * scale))));
        }
        control->setFont(font);
    }
    for (QToolButton* button : {m_previous, m_next, m_close}) {
        button->setIconSize(small ? QSize(12, 12) : QSize(16, 16));
    }
}

void MySearchBox::setSpecialBottomBorderNeeded(bool needed) {
    m_isSpecialBottomBorderNeeded = needed;
    update();
}

void MySearchBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    QColor lift(128, 128, 128);
    lift.setAlphaF(0.1f);
    painter.fillRect(rect().adjusted(1, 1, -1, -1), lift);
    if (m_isSpecialBottomBorderNeeded) {
        const bool dark = palette().color(QPalette::Window).lightnessF() < 0.5;
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setPen(QColor::fromRgbF(dark ? 0.2f : 0.6f, dark ? 0.2f : 0.6f, dark ? 0.2f : 0.6f));
        painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
    }
}
