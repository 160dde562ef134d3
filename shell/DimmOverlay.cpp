#include "shell/DimmOverlay.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>

namespace {

// Grey levels and opacities of the fill (dark, light) and of the panel behind progress content.
constexpr double kFillAlpha = 0.6;
constexpr double kDarkFill = 0.0;
constexpr double kLightFill = 0.5;
constexpr double kPanelAlpha = 0.8;
constexpr double kDarkPanel = 0.1;
constexpr double kLightPanel = 0.8;

QColor grey(double white, double alpha) { return QColor::fromRgbF(white, white, white, alpha); }

} // namespace

DimmOverlay::DimmOverlay(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dimmView"));
    setAttribute(Qt::WA_NoSystemBackground);
    parent->installEventFilter(this);
    setGeometry(parent->rect());
}

void DimmOverlay::setIsEmpty(bool empty) {
    m_isEmpty = empty;
    update();
}

void DimmOverlay::setDark(bool dark) {
    m_isDark = dark;
    update();
}

void DimmOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), grey(m_isDark ? kDarkFill : kLightFill, kFillAlpha));
    if (!m_isEmpty) {
        painter.fillRect(childrenRect(), grey(m_isDark ? kDarkPanel : kLightPanel, kPanelAlpha));
    }
}

bool DimmOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    return QWidget::eventFilter(watched, event);
}

void DimmOverlay::mousePressEvent(QMouseEvent* event) { event->accept(); }

void DimmOverlay::keyPressEvent(QKeyEvent* event) { event->accept(); }

void DimmOverlay::wheelEvent(QWheelEvent* event) { event->accept(); }
