#include "shell/map/MapPanePanels.h"

#include "platform/Localized.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

MapRoundedPanel::MapRoundedPanel(QWidget* parent) : QFrame(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFrameShape(QFrame::NoFrame);
}

void MapRoundedPanel::setDark(bool dark) {
    if (m_dark != dark) {
        m_dark = dark;
        update();
    }
}

void MapRoundedPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10.0, 10.0);
    QColor fill = palette().color(QPalette::Window);
    fill.setAlphaF(0.92f);
    painter.fillPath(path, fill);
    QColor border = m_dark ? QColor(Qt::lightGray) : QColor(Qt::gray);
    border.setAlphaF(0.4f);
    painter.setPen(QPen(border, 1.0));
    painter.drawPath(path);
}

MapLoadErrorPanel::MapLoadErrorPanel(QWidget* parent)
    : MapRoundedPanel(parent), m_text(new QLabel(this)), m_close(new QToolButton(this)) {
    setObjectName(QStringLiteral("mapLoadErrorPanel"));
    m_text->setObjectName(QStringLiteral("mapLoadErrorText"));
    m_text->setText(platform::localized(QStringLiteral("mapLoadError_text")));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setForegroundRole(QPalette::PlaceholderText);   // the secondary label colour
    m_close->setObjectName(QStringLiteral("mapLoadErrorClose"));
    m_close->setText(platform::localized(QStringLiteral("mapLoadError_close")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_close, 0, Qt::AlignHCenter);
    connect(m_close, &QToolButton::clicked, this, &MapLoadErrorPanel::closeClicked);
}

MapDropHighlight::MapDropHighlight(QWidget* map) : QWidget(map) {
    setObjectName(QStringLiteral("mapDropHighlight"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    map->installEventFilter(this);
    setGeometry(map->rect());
    hide();
}

bool MapDropHighlight::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    return false;
}

void MapDropHighlight::paintEvent(QPaintEvent*) {
    // As the grid draws files hovering over it: the accent colour at half opacity, three points wide.
    QPainter painter(this);
    QColor accent = palette().color(QPalette::Highlight);
    accent.setAlphaF(0.5f);
    painter.setPen(QPen(accent, 3.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
}
