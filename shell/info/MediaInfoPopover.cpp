#include "shell/info/MediaInfoPopover.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QWheelEvent>

namespace {

constexpr double kInfoPopoverRadius = 6.0;

}   // namespace

MediaInfoPopover::MediaInfoPopover(QWidget* window, QWidget* content, const char* name)
    : QWidget(window), m_content(content) {
    setObjectName(QLatin1String(name));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    m_content->setParent(this);
    m_content->installEventFilter(this);
    hide();
}

void MediaInfoPopover::reclaimContent() {
    if (m_content->parentWidget() != this) {
        m_content->setParent(this);
    }
    m_content->show();
}

void MediaInfoPopover::setLight(bool light) {
    if (m_light != light) {
        m_light = light;
        update();
    }
}

void MediaInfoPopover::showAt(const QRectF& anchor, media_info::Side preferred) {
    m_anchor = anchor;
    m_preferred = preferred;
    relayout();
    show();
    raise();
}

void MediaInfoPopover::relayout() {
    QWidget* window = parentWidget();
    if (!window) {
        return;
    }
    m_content->adjustSize();
    const QSize size = m_content->sizeHint().expandedTo(m_content->minimumSizeHint());
    m_placement = media_info::place(m_anchor, QSizeF(size), QRectF(window->rect()), m_preferred);
    const QRect frame = m_placement.frame.toAlignedRect();
    setGeometry(frame);
    const int arrow = int(media_info::kArrowSize);
    switch (m_placement.side) {
    case media_info::Side::Below:
        m_content->setGeometry(0, arrow, size.width(), size.height());
        break;
    case media_info::Side::Above:
        m_content->setGeometry(0, 0, size.width(), size.height());
        break;
    case media_info::Side::Right:
        m_content->setGeometry(arrow, 0, size.width(), size.height());
        break;
    case media_info::Side::Left:
        m_content->setGeometry(0, 0, size.width(), size.height());
        break;
    }
    update();
}

void MediaInfoPopover::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(m_content->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(body, kInfoPopoverRadius, kInfoPopoverRadius);
    const double a = media_info::kArrowSize;
    const double at = m_placement.arrowAt;
    QPainterPath arrow;
    switch (m_placement.side) {
    case media_info::Side::Below:
        arrow.moveTo(at - a, body.top() + 1);
        arrow.lineTo(at, body.top() - a + 1);
        arrow.lineTo(at + a, body.top() + 1);
        break;
    case media_info::Side::Above:
        arrow.moveTo(at - a, body.bottom() - 1);
        arrow.lineTo(at, body.bottom() + a - 1);
        arrow.lineTo(at + a, body.bottom() - 1);
        break;
    case media_info::Side::Right:
        arrow.moveTo(body.left() + 1, at - a);
        arrow.lineTo(body.left() - a + 1, at);
        arrow.lineTo(body.left() + 1, at + a);
        break;
    case media_info::Side::Left:
        arrow.moveTo(body.right() - 1, at - a);
        arrow.lineTo(body.right() + a - 1, at);
        arrow.lineTo(body.right() - 1, at + a);
        break;
    }
    arrow.closeSubpath();
    path = path.united(arrow);
    const QColor fill = m_light ? QColor(246, 246, 246, 250) : QColor(38, 38, 40, 242);
    const QColor edge = m_light ? QColor(0, 0, 0, 60) : QColor(255, 255, 255, 50);
    p.fillPath(path, fill);
    p.setPen(QPen(edge, 1.0));
    p.drawPath(path);
}

void MediaInfoPopover::wheelEvent(QWheelEvent* event) {
    // The wheel scrolls what lies under the popover, never the popover.
    QWidget* target = wheelTarget ? wheelTarget(event->globalPosition().toPoint()) : nullptr;
    if (target) {
        QWheelEvent forwarded(target->mapFromGlobal(event->globalPosition()), event->globalPosition(),
                              event->pixelDelta(), event->angleDelta(), event->buttons(), event->modifiers(),
                              event->phase(), event->inverted(), event->source());
        QCoreApplication::sendEvent(target, &forwarded);
    }
    event->accept();
}

void MediaInfoPopover::keyPressEvent(QKeyEvent* event) {
    if (keyTarget) {
        keyTarget(event);
        return;
    }
    QWidget::keyPressEvent(event);
}

void MediaInfoPopover::mousePressEvent(QMouseEvent* event) { event->accept(); }

bool MediaInfoPopover::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_content && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    if (watched == m_content && event->type() == QEvent::LayoutRequest && isVisible()) {
        QMetaObject::invokeMethod(
            this, [this] { relayout(); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}
