#include "shell/map/MapPreviewStrip.h"

#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <QtCore/QPropertyAnimation>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QGraphicsOpacityEffect>

#include <cmath>
#include <utility>

namespace {
constexpr int kStripFadeMs = 250;
}

MapPreviewStrip::MapPreviewStrip(QWidget* map) : QWidget(map) {
    setObjectName(QStringLiteral("mapPreviewStrip"));
    setMouseTracking(true);
    m_opacity = new QGraphicsOpacityEffect(this);
    m_opacity->setOpacity(0.0);
    setGraphicsEffect(m_opacity);
    m_fade = new QPropertyAnimation(m_opacity, "opacity", this);
    m_fade->setDuration(kStripFadeMs);
    connect(m_fade, &QPropertyAnimation::finished, this, [this] { fadeEnded(); });
    hide();
}

void MapPreviewStrip::fadeEnded() {
    // Drawn without the effect while fully shown; hidden once faded out.
    if (m_opacity->opacity() >= 1.0) {
        m_opacity->setEnabled(false);
    } else if (m_fadingOut) {
        m_fadingOut = false;
        hide();
        if (auto done = std::exchange(m_fadedOut, {})) {
            done();
        }
    }
}

double MapPreviewStrip::opacity() const {
    return isHidden() ? 0.0 : m_opacity->isEnabled() ? m_opacity->opacity() : 1.0;
}

void MapPreviewStrip::fadeTo(double target, bool animated) {
    m_fade->stop();
    m_opacity->setEnabled(true);
    if (!animated) {
        m_opacity->setOpacity(target);
        fadeEnded();
        return;
    }
    m_fade->setStartValue(m_opacity->opacity());
    m_fade->setEndValue(target);
    m_fade->start();
}

void MapPreviewStrip::fadeIn(bool animated) {
    m_fadingOut = false;
    m_fadedOut = {};
    if (isHidden()) {
        m_opacity->setEnabled(true);
        m_opacity->setOpacity(0.0);
        show();
    }
    raise();
    fadeTo(1.0, animated);
}

void MapPreviewStrip::fadeOut(bool animated, std::function<void()> fadedOut) {
    if (isHidden()) {
        m_fade->stop();
        if (fadedOut) {
            fadedOut();
        }
        return;
    }
    m_fadingOut = true;
    m_fadedOut = std::move(fadedOut);
    fadeTo(0.0, animated);
}

void MapPreviewStrip::setTile(QWidget* tile) {
    if (m_tile == tile) {
        return;
    }
    if (m_tile) {
        m_tile->deleteLater();
    }
    m_tile = tile;
    if (tile) {
        tile->setParent(this);
        tile->setGeometry(rect());
        tile->show();
    }
    update();
}

void MapPreviewStrip::updateSize() {
    if (!m_hooks.input) {
        return;
    }
    const mapstrip::Input in = m_hooks.input();
    const double s = mapstrip::side(m_hooks.storedWidth ? m_hooks.storedWidth() : 0, in);
    const QRectF frame = mapstrip::frame(s, in);
    const QSize before = size();
    setGeometry(frame.toAlignedRect());
    if (size() != before) {
        platform::NotificationCenter::main().post(notifications::kPrevFastRedrawTurnedOff);
        if (m_hooks.resized) {
            m_hooks.resized();
        }
    }
}

void MapPreviewStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_tile) {
        m_tile->setGeometry(rect());
    }
}

void MapPreviewStrip::paintEvent(QPaintEvent*) {
    if (m_tile) {
        return;
    }
    QPainter painter(this);
    painter.setPen(QPen(QColor(255, 255, 255, 90), 1.0));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

mapstrip::Bands MapPreviewStrip::currentBands(const mapstrip::Input& in) const {
    return mapstrip::bands(in.state, side(), m_hooks.pinRect ? m_hooks.pinRect() : std::nullopt);
}

bool MapPreviewStrip::resizesAt(QPointF p) const {
    if (!m_hooks.input) {
        return false;
    }
    const mapstrip::Input in = m_hooks.input();
    return mapstrip::resizes(mapstrip::resizeAt(p, in.state, currentBands(in)));
}

void MapPreviewStrip::updateCursor(QPointF p) {
    if (!m_hooks.input) {
        return;
    }
    const mapstrip::Input in = m_hooks.input();
    const double s = side();
    const double hi = mapstrip::maxSide(in);
    if (!mapPreviewState::isShown(in.state) || static_cast<float>(s) > static_cast<float>(hi)) {
        unsetCursor();
        return;
    }
    // The desktops have no one-way resize cursors: the two-way ones stand for them.
    const mapstrip::Bands bands = currentBands(in);
    const mapstrip::Resize resize = mapstrip::resizes(m_resize) ? m_resize : mapstrip::resizeAt(p, in.state, bands);
    if (mapstrip::resizesVertically(resize)) {
        setCursor(Qt::SizeVerCursor);
    } else if (mapstrip::resizesHorizontally(resize)) {
        setCursor(Qt::SizeHorCursor);
    } else {
        unsetCursor();
    }
}

void MapPreviewStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_hooks.input) {
        QWidget::mousePressEvent(event);
        return;
    }
    const mapstrip::Input in = m_hooks.input();
    m_oldSide = width();
    m_initial = event->scenePosition();
    m_didDrag = false;
    m_resize = mapstrip::resizeAt(event->position(), in.state, currentBands(in));
    event->accept();
}

void MapPreviewStrip::mouseMoveEvent(QMouseEvent* event) {
    if (!mapstrip::resizes(m_resize) || !(event->buttons() & Qt::LeftButton) || !m_hooks.input) {
        updateCursor(event->position());
        return;
    }
    const mapstrip::Input in = m_hooks.input();
    const double s =
        mapstrip::resizedSide(m_resize, m_oldSide, m_initial, event->scenePosition(), mapstrip::maxSide(in));
    if (m_hooks.storeWidth) {
        m_hooks.storeWidth(static_cast<int64_t>(s));
    }
    m_didDrag = true;
    updateSize();
    updateCursor(event->position());
}

void MapPreviewStrip::mouseReleaseEvent(QMouseEvent* event) {
    m_resize = mapstrip::Resize::None;
    if (m_didDrag) {
        m_didDrag = false;
        platform::NotificationCenter::main().post(notifications::kPrevFastRedrawTurnedOff);
    }
    updateCursor(event->position());
}

void MapPreviewStrip::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_hooks.openFullScreen) {
        m_hooks.openFullScreen();
    }
}

void MapPreviewStrip::wheelEvent(QWheelEvent* event) {
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    // A wheel notch is 120 eighths of a degree: one step; a trackpad gives points.
    const bool precise = !event->pixelDelta().isNull();
    const QPointF delta = precise ? QPointF(event->pixelDelta()) : QPointF(event->angleDelta()) / 120.0;
    const int step = m_stepper.step(delta.x(), delta.y(), precise, event->phase() == Qt::ScrollEnd);
    if (step != 0 && m_hooks.step) {
        m_hooks.step(step);
    }
    event->accept();
}

void MapPreviewStrip::contextMenuEvent(QContextMenuEvent* event) {
    if (m_hooks.contextMenu) {
        m_hooks.contextMenu(event->pos());
    }
    event->accept();
}
