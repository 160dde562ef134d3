#include "fullscreen/layers/FspLayers.h"

#include <QtCore/QEasingCurve>

#include <algorithm>

namespace {

// Clock readings that differ by less than this are the same moment (sums of frame intervals are not exact).
constexpr double kFspTimeTolerance = 1e-9;

// The system's curves: ease-out (0, 0, 0.58, 1) and the default (0.25, 0.1, 0.25, 1).
double fspTimedProgress(FspTiming timing, double progress) {
    static const QEasingCurve easeOut = [] {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.0, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
        return curve;
    }();
    static const QEasingCurve easeIn = [] {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(1.0, 1.0), QPointF(1.0, 1.0));
        return curve;
    }();
    static const QEasingCurve standard = [] {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
        return curve;
    }();
    switch (timing) {
    case FspTiming::Linear:
        return progress;
    case FspTiming::EaseOut:
        return easeOut.valueForProgress(progress);
    case FspTiming::EaseIn:
        return easeIn.valueForProgress(progress);
    case FspTiming::Default:
        return standard.valueForProgress(progress);
    }
    return progress;
}

QVariant fspInterpolated(const QVariant& from, const QVariant& to, double t) {
    const auto mix = [t](double a, double b) { return a + (b - a) * t; };
    if (to.typeId() == QMetaType::QSizeF) {
        const QSizeF a = from.toSizeF();
        const QSizeF b = to.toSizeF();
        return QSizeF(mix(a.width(), b.width()), mix(a.height(), b.height()));
    }
    if (to.typeId() == QMetaType::QPointF) {
        const QPointF a = from.toPointF();
        const QPointF b = to.toPointF();
        return QPointF(mix(a.x(), b.x()), mix(a.y(), b.y()));
    }
    if (to.typeId() == QMetaType::QRectF) {
        const QRectF a = from.toRectF();
        const QRectF b = to.toRectF();
        return QRectF(mix(a.x(), b.x()), mix(a.y(), b.y()), mix(a.width(), b.width()), mix(a.height(), b.height()));
    }
    return mix(from.toDouble(), to.toDouble());
}

}   // namespace

FspLayerEngine::~FspLayerEngine() {
    // Handlers are not called from here: whoever they would reach may be gone already.
    for (const auto& layer : m_layers) {
        layer->m_animations.clear();
    }
}

std::shared_ptr<FspLayer> FspLayerEngine::addLayer(const QString& name, double zPosition) {
    auto layer = std::make_shared<FspLayer>();
    layer->name = name;
    layer->zPosition = zPosition;
    m_layers.push_back(layer);
    return layer;
}

void FspLayerEngine::removeLayer(const std::shared_ptr<FspLayer>& layer) {
    if (!layer) {
        return;
    }
    const auto found = std::find(m_layers.begin(), m_layers.end(), layer);
    if (found == m_layers.end()) {
        return;
    }
    m_layers.erase(found);
    removeAllAnimations(*layer);
}

std::vector<std::shared_ptr<FspLayer>> FspLayerEngine::layers() const {
    std::vector<std::shared_ptr<FspLayer>> sorted = m_layers;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a->zPosition < b->zPosition; });
    return sorted;
}

bool FspLayerEngine::contains(const std::shared_ptr<FspLayer>& layer) const {
    return std::find(m_layers.begin(), m_layers.end(), layer) != m_layers.end();
}

void FspLayerEngine::addAnimation(FspLayer& layer, const QString& key, FspAnimation animation) {
    animation.beginTime = m_clock.now() + std::max(0.0, animation.delay);
    const auto running = layer.m_animations.find(key);
    if (running != layer.m_animations.end()) {
        const auto stopped = std::move(running->second.didStop);
        layer.m_animations.erase(running);
        if (stopped) {
            stopped(false);
        }
    }
    layer.m_animations.emplace(key, std::move(animation));
}

void FspLayerEngine::removeAllAnimations(FspLayer& layer) {
    std::map<QString, FspAnimation> removed;
    removed.swap(layer.m_animations);
    for (auto& [key, animation] : removed) {
        if (animation.didStop) {
            animation.didStop(false);
        }
    }
}

QVariant FspLayerEngine::presentation(const FspLayer& layer, const QString& keyPath, const QVariant& model) const {
    for (const auto& [key, animation] : layer.m_animations) {
        if (animation.keyPath != keyPath) {
            continue;
        }
        const double elapsed = m_clock.now() - animation.beginTime;
        if (elapsed < 0.0) {
            return animation.from;
        }
        if (animation.duration <= 0.0 || elapsed >= animation.duration - kFspTimeTolerance) {
            return model;
        }
        const double t = fspTimedProgress(animation.timing, std::max(0.0, elapsed / animation.duration));
        return fspInterpolated(animation.from, animation.to, t);
    }
    return model;
}

QSizeF FspLayerEngine::presentationBounds(const FspLayer& layer) const {
    return presentation(layer, QStringLiteral("bounds"), layer.bounds).toSizeF();
}

QPointF FspLayerEngine::presentationPosition(const FspLayer& layer) const {
    return presentation(layer, QStringLiteral("position"), layer.position).toPointF();
}

double FspLayerEngine::presentationOpacity(const FspLayer& layer) const {
    return presentation(layer, QStringLiteral("opacity"), layer.opacity).toDouble();
}

QRectF FspLayerEngine::presentationContentsRect(const FspLayer& layer) const {
    return presentation(layer, QStringLiteral("contentsRect"), layer.contentsRect).toRectF();
}

QRectF FspLayerEngine::presentationFrame(const FspLayer& layer) const {
    const QSizeF size = presentationBounds(layer);
    const QPointF centre = presentationPosition(layer);
    return {centre.x() - size.width() / 2.0, centre.y() - size.height() / 2.0, size.width(), size.height()};
}

bool FspLayerEngine::tick() {
    const double now = m_clock.now();
    std::vector<std::function<void(bool)>> finished;
    for (const auto& layer : m_layers) {
        for (auto it = layer->m_animations.begin(); it != layer->m_animations.end();) {
            if (now - it->second.beginTime >= it->second.duration - kFspTimeTolerance) {
                if (it->second.didStop) {
                    finished.push_back(std::move(it->second.didStop));
                }
                it = layer->m_animations.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Handlers run once the layers are consistent: they may add or remove layers and animations.
    for (const auto& handler : finished) {
        handler(true);
    }
    return isAnimating();
}

bool FspLayerEngine::isAnimating() const {
    return std::any_of(m_layers.begin(), m_layers.end(), [](const auto& layer) { return layer->hasAnimations(); });
}
