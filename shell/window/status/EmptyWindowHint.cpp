#include "shell/window/status/EmptyWindowHint.h"

#include "platform/Localized.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtGui/QPalette>

#include <algorithm>

EmptyWindowHint::EmptyWindowHint(QWidget& host) : QLabel(&host) {
    setObjectName(QStringLiteral("emptyWindowHint"));
    setText(platform::localized(QStringLiteral("emptyWindow_hint")));
    setAlignment(Qt::AlignCenter);
    setMargin(20);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont larger = font();
    larger.setPointSizeF(larger.pointSizeF() * 1.25);
    setFont(larger);
    // The secondary text colour of the light and the dark appearance alike.
    setForegroundRole(QPalette::PlaceholderText);
}

void EmptyWindowHint::cover(QWidget* area) {
    if (m_area == area) {
        followArea();
        return;
    }
    if (m_area) {
        m_area->removeEventFilter(this);
    }
    m_area = area;
    if (m_area) {
        m_area->installEventFilter(this);
    }
    followArea();
}

bool EmptyWindowHint::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_area) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
            followArea();
            break;
        default:
            break;
        }
    }
    return QLabel::eventFilter(watched, event);
}

void EmptyWindowHint::followArea() {
    if (!m_area) {
        return;
    }
    // The text's own size in the middle of the area, its lines wrapped only where the area is narrower.
    const QRect area(m_area->mapTo(parentWidget(), QPoint(0, 0)), m_area->size());
    const QSize natural = fontMetrics().size(0, text()) + QSize(2 * margin(), 2 * margin());
    setWordWrap(natural.width() > area.width());
    const int width = std::min(area.width(), natural.width());
    const int height = std::min(area.height(), wordWrap() ? heightForWidth(width) : natural.height());
    QRect panel(0, 0, width, height);
    panel.moveCenter(area.center());
    setGeometry(panel);
    raise();
}

void EmptyWindowHint::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Mid), 1));
        painter.setBrush(palette().color(QPalette::Window));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
    QLabel::paintEvent(event);
}
