#include "shell/saving/RenameSheetControls.h"
#include "shell/window/Appearance.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>

MyRenameButtonLabel::MyRenameButtonLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

bool MyRenameButtonLabel::isOverPair(const QPoint& inLabel) const {
    if (!m_button || !parentWidget()) {
        return false;
    }
    const QRect button(m_button->mapTo(parentWidget(), QPoint(0, 0)), m_button->size());
    return isOverPair(geometry(), button, mapToParent(inLabel));
}

void MyRenameButtonLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_button && m_button->isEnabled() && m_button->isVisible()) {
        m_tracking = true;
        m_button->setDown(true);
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void MyRenameButtonLabel::mouseMoveEvent(QMouseEvent* event) {
    if (m_tracking && m_button) {
        m_button->setDown(isOverPair(event->position().toPoint()));
        event->accept();
        return;
    }
    QLabel::mouseMoveEvent(event);
}

void MyRenameButtonLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (m_tracking && event->button() == Qt::LeftButton) {
        m_tracking = false;
        if (m_button) {
            const bool over = isOverPair(event->position().toPoint());
            m_button->setDown(false);
            if (over) {
                m_button->click();
            }
        }
        event->accept();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

MyAllDimmer::MyAllDimmer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("allDimmer"));
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void MyAllDimmer::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    QColor shade(Qt::black);
    shade.setAlphaF(static_cast<float>(opacityFor(appearance::isDarkMode())));
    painter.fillRect(event->rect(), shade);
}

void MyAllDimmer::mousePressEvent(QMouseEvent* event) { event->accept(); }

void MyAllDimmer::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void MyAllDimmer::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void MyAllDimmer::wheelEvent(QWheelEvent* event) { event->accept(); }
