#include "shell/fullscreen/FullScreenPreviewWidget.h"

#include "fullscreen/FspPainting.h"
#include "fullscreen/FspPreView.h"
#include "fullscreen/FullScreenPreviewController.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QToolButton>

#include <cstdlib>

namespace {

// How far a trackpad moves before a gesture swipes, in pixels; a classic wheel's notch is 120.
constexpr int kFspSwipeThreshold = 60;
constexpr int kFspWheelNotch = 120;
// A classic wheel's notches closer than this step once.
constexpr qint64 kFspWheelStepMilliseconds = 250;

// The toolbar's box: translucent, rounded, with a light border, as the other boxes over the preview.
class FspToolbarBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(128, 128, 128, 102), 2.0));
        painter.setBrush(QColor(30, 30, 30, 190));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    }
};

} // namespace

FullScreenPreviewWidget::FullScreenPreviewWidget(FullScreenPreviewController& controller, QWidget& covered)
    : QWidget(covered.window()), m_controller(controller), m_covered(&covered) {
    setObjectName(QStringLiteral("fullScreenPreview"));
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    covered.installEventFilter(this);
    followCovered();
    hide();
    buildToolbar();
    // About one frame of a 60 Hz display; the engine's clock decides where each animation stands.
    m_frames.setInterval(16);
    connect(&m_frames, &QTimer::timeout, this, [this] { m_controller.view().tick(); });
}

void FullScreenPreviewWidget::buildToolbar() {
    m_toolbar = new FspToolbarBox(this);
    m_toolbar->setObjectName(QStringLiteral("fullScreenToolbar"));
    m_toolbar->setAttribute(Qt::WA_Hover);
    m_toolbar->installEventFilter(this);
    auto* row = new QHBoxLayout(m_toolbar);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    const auto button = [this, row](const QString& name, const QString& text, auto action) {
        auto* tool = new QToolButton(m_toolbar);
        tool->setObjectName(name);
        tool->setText(text);
        tool->setAutoRaise(true);
        tool->setFocusPolicy(Qt::NoFocus);
        tool->setStyleSheet(QStringLiteral("QToolButton { color: #ebebeb; font-size: 22px; min-width: 44px; min-height: 40px; }"));
        connect(tool, &QToolButton::clicked, this, action);
        row->addWidget(tool);
    };
    button(QStringLiteral("fspPrevious"), QStringLiteral("\u25C0"), [this] { m_controller.prevThumb(); });
    button(QStringLiteral("fspNext"), QStringLiteral("\u25B6"), [this] { m_controller.nextThumb(); });
    button(QStringLiteral("fspGrid"), QStringLiteral("\u25A6"), [this] { m_controller.showVQSPreviewFspOnly(); });
    button(QStringLiteral("fspClose"), QStringLiteral("\u2715"), [this] { m_controller.fspCloseLoupeOrAll(); });
    m_toolbarOpacity = new QGraphicsOpacityEffect(m_toolbar);
    m_toolbarOpacity->setOpacity(0.0);
    m_toolbar->setGraphicsEffect(m_toolbarOpacity);
    m_toolbar->hide();
}

void FullScreenPreviewWidget::followToolbarLayer() {
    FspChrome& chrome = m_controller.chrome();
    const bool inView = chrome.isToolbarInView() && m_controller.view().isShowing() && !m_grid;
    if (inView) {
        m_toolbar->setGeometry(chrome.toolbarFrame().toRect());
        m_toolbarOpacity->setOpacity(m_controller.view().engine().presentationOpacity(*chrome.toolbarLayer()));
        if (m_toolbar->isHidden()) {
            m_toolbar->show();
        }
        m_toolbar->raise();
    } else if (!m_toolbar->isHidden()) {
        m_toolbar->hide();
    }
}

void FullScreenPreviewWidget::layersChanged() {
    const bool showing = m_controller.view().isShowing();
    if (showing && isHidden()) {
        followCovered();
        show();
        raise();
    } else if (!showing && !isHidden()) {
        hide();
    }
    followToolbarLayer();
    if (m_controller.view().engine().isAnimating()) {
        if (!m_frames.isActive()) {
            m_frames.start();
        }
    } else {
        m_frames.stop();
    }
    update();
}

void FullScreenPreviewWidget::setInFront(bool inFront) {
    if (inFront) {
        raise();
        setFocus(Qt::OtherFocusReason);
    } else if (hasFocus() || (m_grid && m_grid->isAncestorOf(focusWidget()))) {
        clearFocus();
    }
}

void FullScreenPreviewWidget::setGrid(QWidget* grid) {
    m_grid = grid;
    if (grid) {
        grid->setParent(this);
        grid->setGeometry(rect());
        grid->show();
        grid->setFocus(Qt::OtherFocusReason);
    } else {
        setFocus(Qt::OtherFocusReason);
    }
    followToolbarLayer();
    update();
}

void FullScreenPreviewWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    FspPainting::paintLayers(painter, m_controller.view().engine());
}

void FullScreenPreviewWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_grid) {
        m_grid->setGeometry(rect());
    }
    Q_EMIT resized();
    followToolbarLayer();
}

void FullScreenPreviewWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        Q_EMIT escapePressed();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FullScreenPreviewWidget::mouseMoveEvent(QMouseEvent* event) {
    m_controller.mouseMoved(event->position(), window()->isActiveWindow());
    QWidget::mouseMoveEvent(event);
}

int64_t FullScreenPreviewWidget::swipeDirectionFor(QPoint delta, bool precise) {
    const int threshold = precise ? kFspSwipeThreshold : kFspWheelNotch / 2;
    if (std::abs(delta.x()) >= std::abs(delta.y())) {
        if (std::abs(delta.x()) < threshold) {
            return 0;
        }
        return delta.x() < 0 ? 1 : 2;
    }
    if (std::abs(delta.y()) < threshold) {
        return 0;
    }
    return delta.y() < 0 ? 3 : 4;
}

void FullScreenPreviewWidget::wheelEvent(QWheelEvent* event) {
    event->accept();
    const bool precise = !event->pixelDelta().isNull();
    const QPoint delta = precise ? event->pixelDelta() : event->angleDelta();
    if (!precise || event->phase() == Qt::NoScrollPhase) {
        if (m_lastWheelStep.isValid() && m_lastWheelStep.elapsed() < kFspWheelStepMilliseconds) {
            return;
        }
        if (const int64_t direction = swipeDirectionFor(delta, false)) {
            m_lastWheelStep.start();
            m_controller.swipeStep(direction);
        }
        return;
    }
    if (event->phase() == Qt::ScrollBegin) {
        m_swipedInGesture = false;
        m_gestureDelta = {};
    }
    if (event->phase() == Qt::ScrollEnd || event->phase() == Qt::ScrollMomentum) {
        m_swipedInGesture = event->phase() == Qt::ScrollMomentum && m_swipedInGesture;
        return;
    }
    if (m_swipedInGesture) {
        return;
    }
    m_gestureDelta += delta;
    if (const int64_t direction = swipeDirectionFor(m_gestureDelta, true)) {
        m_swipedInGesture = true;
        m_controller.swipeStep(direction);
    }
}

void FullScreenPreviewWidget::followCovered() {
    if (!m_covered) {
        return;
    }
    setGeometry(QRect(m_covered->mapTo(parentWidget(), QPoint(0, 0)), m_covered->size()));
}

bool FullScreenPreviewWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_covered && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        followCovered();
    }
    if (watched == m_toolbar && (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverMove)) {
        // Over the toolbar: it stays while the mouse rests there.
        const auto* hover = static_cast<QHoverEvent*>(event);
        m_controller.mouseMoved(m_toolbar->mapToParent(hover->position()), window()->isActiveWindow());
    }
    return QWidget::eventFilter(watched, event);
}
