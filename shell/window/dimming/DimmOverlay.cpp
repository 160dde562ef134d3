#include "shell/window/dimming/DimmOverlay.h"

#include "shell/window/dimming/DimmOverlayLayout.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

namespace {

// Grey levels and opacities of the fill (dark, light) and of the panel behind progress content.
constexpr double kFillAlpha = 0.6;
constexpr double kDarkFill = 0.0;
constexpr double kLightFill = 0.5;
constexpr double kPanelAlpha = 0.8;
constexpr double kDarkPanel = 0.1;
constexpr double kLightPanel = 0.8;
// The spinner's height and the panel's margin around the content.
constexpr int kSpinnerHeight = 6;
constexpr int kPanelMargin = 16;

QColor grey(double white, double alpha) { return QColor::fromRgbF(white, white, white, alpha); }

}   // namespace

DimmOverlay::DimmOverlay(QWidget* covered)
    : QWidget(covered->isWindow() ? covered : covered->window()), m_covered(covered) {
    setObjectName(QStringLiteral("dimmView"));
    setAttribute(Qt::WA_NoSystemBackground);
    covered->installEventFilter(this);
    followCovered();
    m_spinner = new QProgressBar(this);
    m_spinner->setObjectName(QStringLiteral("dimmProgress"));
    m_spinner->setTextVisible(false);
    m_spinner->setFixedHeight(kSpinnerHeight);
    m_spinner->setRange(0, 1);
    m_spinner->hide();
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("dimmLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->hide();
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("dimmCancel"));
    m_cancel->hide();
    connect(m_cancel, &QPushButton::clicked, this, &DimmOverlay::cancelClicked);
}

void DimmOverlay::setIsEmpty(bool empty) {
    m_isEmpty = empty;
    update();
}

void DimmOverlay::setDark(bool dark) {
    m_isDark = dark;
    update();
}

void DimmOverlay::setContent(const Content& content) {
    m_spinner->setVisible(content.spinnerVisible);
    // A running spinner is a busy bar (no range); a stopped one stands still.
    m_spinner->setRange(0, content.spinnerRunning ? 0 : 1);
    m_label->setText(content.label);
    m_label->setVisible(content.labelVisible);
    m_cancel->setText(content.cancelTitle);
    m_cancel->setVisible(content.cancelVisible);
    layoutContent();
    update();
}

void DimmOverlay::setPositioningFrame(const QRect& frame) {
    m_positioning = frame;
    layoutContent();
    update();
}

void DimmOverlay::layoutContent() {
    const QRect p = m_positioning.isEmpty() ? rect() : m_positioning.intersected(rect());
    m_label->adjustSize();
    m_cancel->adjustSize();
    const double width = std::min(p.width() - 2 * kPanelMargin, std::max(300, m_label->width()));
    // The layout rule works upwards from the bottom: flip into it and back.
    const double h = height();
    const QRectF up(p.x() + (p.width() - width) / 2, h - p.bottom() - 1, width, p.height());
    const std::optional<DimmOverlayLayout::Frames> frames =
        DimmOverlayLayout::layout(up, QSizeF(m_label->size()), kSpinnerHeight, QSizeF(m_cancel->size()));
    if (!frames) {
        return;
    }
    const auto down = [h](const QRectF& r) {
        return QRectF(r.x(), h - r.y() - r.height(), r.width(), r.height()).toRect();
    };
    m_label->setGeometry(down(frames->label));
    m_spinner->setGeometry(down(frames->progress));
    m_cancel->setGeometry(down(frames->cancel));
}

void DimmOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), grey(m_isDark ? kDarkFill : kLightFill, kFillAlpha));
    if (!m_isEmpty) {
        QRect panel;
        for (QWidget* child :
             {static_cast<QWidget*>(m_label), static_cast<QWidget*>(m_spinner), static_cast<QWidget*>(m_cancel)}) {
            if (child->isVisible()) {
                panel = panel.united(child->geometry());
            }
        }
        if (!panel.isEmpty()) {
            painter.fillRect(panel.adjusted(-kPanelMargin, -kPanelMargin, kPanelMargin, kPanelMargin),
                             grey(m_isDark ? kDarkPanel : kLightPanel, kPanelAlpha));
        }
    }
}

void DimmOverlay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutContent();
}

void DimmOverlay::followCovered() {
    if (!m_covered) {
        return;
    }
    setGeometry(m_covered == parentWidget() ? m_covered->rect()
                                            : QRect(m_covered->mapTo(parentWidget(), QPoint(0, 0)), m_covered->size()));
}

bool DimmOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_covered && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        followCovered();
    }
    return QWidget::eventFilter(watched, event);
}

void DimmOverlay::mousePressEvent(QMouseEvent* event) { event->accept(); }

void DimmOverlay::keyPressEvent(QKeyEvent* event) { event->accept(); }

void DimmOverlay::wheelEvent(QWheelEvent* event) { event->accept(); }
