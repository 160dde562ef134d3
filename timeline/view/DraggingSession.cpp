#include "timeline/view/DraggingSession.h"

#include "platform/Easing.h"

#include <QtCore/QEasingCurve>

#include <algorithm>
#include <cmath>

namespace {

// Half of a length, rounded in single precision with halves away from zero.
double roundedHalf(double length) { return std::round(static_cast<float>(length * 0.5)); }

}   // namespace

void DraggingSession::begin(Start start) {
    m_start = std::move(start);
    if (m_hooks.now) {
        m_start.time = m_hooks.now();
    }
    m_pointer = m_start.pointer;
    m_snap = {};
    m_running = !m_start.items.empty();
    if (m_hooks.changed) {
        m_hooks.changed();
    }
}

void DraggingSession::refreshPosition(const QPointF& pointer, const QPointF& snapCorrection) {
    if (!m_running) {
        return;
    }
    m_pointer = pointer;
    m_snap = snapCorrection;
    if (m_hooks.changed) {
        m_hooks.changed();
    }
}

void DraggingSession::setDragOperation(uint64_t operation) {
    const uint64_t previous = m_operation;
    m_operation = operation;
    if (!m_hooks.setCopyCursor) {
        return;
    }
    if (operation == 1) {
        if (previous != 1) {
            m_hooks.setCopyCursor(true);
        }
    } else if (operation != previous) {
        m_hooks.setCopyCursor(false);
    }
}

void DraggingSession::endDraggingSession() {
    if (m_operation != 0) {
        setDragOperation(0);
    }
    const bool wasRunning = m_running;
    m_running = false;
    m_start.items.clear();
    m_active = false;
    m_activeImage = {};
    m_singleImage = {};
    if (wasRunning && m_hooks.changed) {
        m_hooks.changed();
    }
}

double DraggingSession::xTraPadding() const {
    if (m_start.type != Type::Grid || m_start.gridRowBottomPadding == 0.0) {
        return 0.0;
    }
    return m_start.gridRowBottomPadding - 6.0;
}

QPointF DraggingSession::collapseTarget() const {
    const QPointF start = m_start.pointer;
    if (m_start.type != Type::Grid || m_start.items.empty()) {
        return start;
    }
    const QSizeF size = m_start.items.front().frame.size();
    return {start.x() + (roundedHalf(size.width()) + 10.0),
            start.y() + (roundedHalf(size.height()) + 10.0) - xTraPadding()};
}

double DraggingSession::collapseDuration() const { return m_start.items.size() == 1 ? 0.21 : 0.18; }

bool DraggingSession::isCollapsing(double time) const { return m_running && time - m_start.time < collapseDuration(); }

QPointF DraggingSession::badgeOrigin(Type type, QSizeF badge, QSizeF image, double xTraPadding) {
    QPointF origin;
    switch (type) {
    case Type::Other:
        origin = {14.0, image.height() - 9.0 - badge.height()};
        break;
    case Type::Timeline:
        origin = {0.0, -1.0};
        break;   // its top one point above the picture's top edge
    case Type::Grid:
        origin = {3.0, 34.0 + xTraPadding - badge.height()};
        break;
    }
    if (image.width() > image.height()) {
        origin.rx() += std::round(static_cast<float>((image.width() - image.height()) * 0.5));
    }
    return origin;
}

std::vector<DraggingSession::Layer> DraggingSession::layersAt(double time) const {
    std::vector<Layer> layers;
    if (!m_running) {
        return layers;
    }
    if (m_active && !isCollapsing(time)) {
        Layer single;
        single.frame = dragImageLayerFrame();
        single.image = m_singleImage.isNull() ? &m_start.items.front().image : &m_singleImage;
        single.isMain = true;
        layers.push_back(single);
        if (const QRectF pin = activeLayerFrame(); !pin.isNull()) {
            Layer foot;
            foot.frame = pin;
            foot.image = &m_activeImage;
            foot.isPin = true;
            layers.push_back(foot);
        }
        return layers;
    }
    const double progress = std::clamp((time - m_start.time) / collapseDuration(), 0.0, 1.0);
    const double eased = platform::easeInCurve().valueForProgress(progress);
    const QPointF target = collapseTarget();
    // The whole pile keeps its place relative to the pointer.
    const QPointF follow = m_pointer - m_start.pointer;
    const double pileOpacity = m_start.type == Type::Other ? 1.0 : 0.5;
    for (size_t i = m_start.items.size(); i-- > 0;) {
        const Item& item = m_start.items[i];
        const QPointF from = item.frame.center();
        const QPointF centre = from + (target - from) * eased + follow;
        Layer layer;
        layer.frame = QRectF(centre - QPointF(item.frame.width() / 2.0, item.frame.height() / 2.0), item.frame.size());
        layer.image = &item.image;
        layer.isMain = i == 0;
        layer.opacity = i != 0 && hasPile() ? pileOpacity : 1.0;
        layers.push_back(layer);
    }
    return layers;
}

void DraggingSession::setActiveImage(QImage image, QPointF tip) {
    m_activeImage = std::move(image);
    m_activeTip = tip;
    if (m_running && m_active && m_hooks.changed) {
        m_hooks.changed();
    }
}

void DraggingSession::setIsActive(bool active) { setIsActive(active, m_singleImage); }

void DraggingSession::setIsActive(bool active, QImage singleImage) {
    if (!active) {
        singleImage = {};
    }
    if (active == m_active && singleImage.cacheKey() == m_singleImage.cacheKey()) {
        return;
    }
    m_active = active;
    m_singleImage = std::move(singleImage);
    if (m_running && m_hooks.changed) {
        m_hooks.changed();
    }
}

QRectF DraggingSession::dragImageLayerFrame() const {
    if (!m_running || m_start.items.empty()) {
        return {};
    }
    const QSizeF size =
        m_singleImage.isNull() ? m_start.items.front().frame.size() : m_singleImage.deviceIndependentSize();
    const double w = size.width();
    const double h = size.height();
    const QPointF m = m_pointer;
    if (!m_singleImage.isNull()) {
        // Thumbnails over the map: the pin's tip on the pointer.
        const double pinHeight = m_activeImage.deviceIndependentSize().height();
        const double bottom = m.y() - m_activeTip.y() + pinHeight - 22.0 + m_start.pinShadowExtension;
        return {QPointF(m.x() - m_activeTip.x(), bottom - h), size};
    }
    QPointF topLeft;
    switch (m_start.type) {
    case Type::Grid:
        // 10 points right of and below the pointer, raised by the grid's padding.
        topLeft = {m.x() + 10.0, m.y() + 10.0 - xTraPadding()};
        break;
    case Type::Timeline:
        topLeft = {m.x() - roundedHalf(w), m.y() - (h - roundedHalf(h))};
        break;
    case Type::Other: {
        // Centred on the pointer, a point to the right and four up, moved by half the shadow's room; then onto the
        // track the pin snaps to.
        const double e = m_start.pinShadowExtension * 0.5;
        topLeft = QPointF(m.x() - (roundedHalf(w) - 1.0) + e, m.y() - (h - roundedHalf(h) + 4.0) + e) + m_snap;
        break;
    }
    }
    return {topLeft, size};
}

QRectF DraggingSession::activeLayerFrame() const {
    const QRectF single = dragImageLayerFrame();
    if (!m_active || m_activeImage.isNull() || single.isNull()) {
        return {};
    }
    const QSizeF size = m_activeImage.deviceIndependentSize();
    const double bottom = single.bottom() + 22.0 - m_start.pinShadowExtension;
    return {QPointF(single.left(), bottom - size.height()), size};
}

std::optional<QPointF> DraggingSession::activePinTip() const {
    const QRectF pin = activeLayerFrame();
    if (pin.isNull()) {
        return std::nullopt;
    }
    return pin.topLeft() + m_activeTip;
}
