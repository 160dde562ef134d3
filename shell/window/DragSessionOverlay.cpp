#include "shell/window/DragSessionOverlay.h"

#include "timeline/drawing/CountBadge.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>

DragSessionOverlay::DragSessionOverlay(QWidget& window) : QWidget(&window) {
    setObjectName(QStringLiteral("dragSessionOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    m_clock.start();
    m_frames.setInterval(16);
    connect(&m_frames, &QTimer::timeout, this, [this] {
        if (!m_session || !m_session->isCollapsing(now())) {
            m_frames.stop();
        }
        refresh();
    });
}

DragSessionOverlay::~DragSessionOverlay() { setCopyCursor(false); }

DraggingSession& DragSessionOverlay::newSession() {
    if (m_session && m_session->isRunning()) {
        m_session->endDraggingSession();
    }
    DraggingSession::Hooks hooks;
    hooks.changed = [this] { sessionChanged(); };
    hooks.setCopyCursor = [this](bool copy) { setCopyCursor(copy); };
    hooks.now = [this] { return now(); };
    m_session = std::make_unique<DraggingSession>(std::move(hooks));
    return *m_session;
}

void DragSessionOverlay::sessionChanged() {
    if (!m_session || !m_session->isRunning()) {
        m_frames.stop();
        m_drawn = {};
        hide();
        return;
    }
    if (!isVisible()) {
        setGeometry(parentWidget()->rect());
        raise();
        show();
    }
    if (m_session->isCollapsing(now()) && !m_frames.isActive()) {
        m_frames.start();
    }
    refresh();
}

QRect DragSessionOverlay::drawnBounds() const {
    QRectF bounds;
    if (m_session) {
        for (const DraggingSession::Layer& layer : m_session->layersAt(now())) {
            bounds = bounds.united(layer.frame);
        }
    }
    if (bounds.isEmpty()) {
        return {};
    }
    // Room for the badge, which may stand out of the main picture.
    constexpr double kBadgeRoom = 60.0;
    return bounds.translated(-mapToGlobal(QPointF(0.0, 0.0)))
        .adjusted(-kBadgeRoom, -kBadgeRoom, kBadgeRoom, kBadgeRoom)
        .toAlignedRect();
}

void DragSessionOverlay::refresh() {
    const QRect bounds = drawnBounds();
    update(m_drawn.united(bounds));
    m_drawn = bounds;
}

void DragSessionOverlay::setCopyCursor(bool copy) {
    if (copy == m_copyCursor) {
        return;
    }
    m_copyCursor = copy;
    if (copy) {
        QGuiApplication::setOverrideCursor(Qt::DragCopyCursor);
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
}

void DragSessionOverlay::paintEvent(QPaintEvent*) {
    if (!m_session || !m_session->isRunning()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QPointF origin = mapToGlobal(QPointF(0.0, 0.0));
    const QColor accent = palette().color(QPalette::Highlight);
    const double scale = devicePixelRatioF();
    for (const DraggingSession::Layer& layer : m_session->layersAt(now())) {
        const QRectF frame = layer.frame.translated(-origin);
        painter.setOpacity(layer.opacity);
        if (layer.image && !layer.image->isNull()) {
            painter.drawImage(frame, *layer.image);
        } else {
            painter.fillRect(frame, QColor(128, 128, 128));
        }
        if (layer.isMain && m_session->hasPile()) {
            const QImage badge = CountBadge::image(m_session->selectionCount(), accent, scale);
            const QSizeF size = QSizeF(badge.size()) / scale;
            painter.setOpacity(1.0);
            painter.drawImage(QRectF(frame.topLeft() + m_session->badgeOrigin(size, frame.size()), size), badge);
        }
    }
}
