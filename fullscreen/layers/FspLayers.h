#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// The preview's own small layer engine: layers with a model value and, while an animation runs on one of their
// properties, a presentation value computed from a clock; animations with a timing curve, a kind ("animType") and
// an end handler told whether the animation finished or was removed. A widget paints the presentation values; tests
// drive a manual clock. Main thread only.

// Seconds on a monotonic clock.
class FspClock {
public:
    virtual ~FspClock() = default;
    [[nodiscard]] virtual double now() const = 0;
};

class FspSteadyClock final : public FspClock {
public:
    FspSteadyClock() { m_timer.start(); }
    [[nodiscard]] double now() const override { return static_cast<double>(m_timer.nsecsElapsed()) / 1e9; }

private:
    QElapsedTimer m_timer;
};

class FspManualClock final : public FspClock {
public:
    [[nodiscard]] double now() const override { return m_now; }
    void advance(double seconds) { m_now += seconds; }

private:
    double m_now = 0.0;
};

enum class FspTiming : uint8_t { Linear, EaseOut, EaseIn, Default };

struct FspAnimation {
    QString keyPath;   // "bounds" (QSizeF), "position" (QPointF), "opacity" (double), "contentsRect" (QRectF)
    QVariant from;
    QVariant to;
    double duration = 0.25;
    FspTiming timing = FspTiming::Default;
    QString animType;   // what the end handler does: "zoom", "swipe" ...
    std::function<void(bool finished)> didStop;
    double delay = 0.0;   // the animation begins this long after it is added, showing `from` until then
    double beginTime = 0.0;   // set when added
};

class FspLayer {
public:
    // Model values.
    QSizeF bounds;
    QPointF position;   // the centre
    double opacity = 1.0;
    double zPosition = 0.0;
    QImage contents;
    // The part of the contents shown over the frame, in unit coordinates of the image (the whole by default): a
    // smaller part shows the picture enlarged and cut at the frame's edges.
    QRectF contentsRect{0.0, 0.0, 1.0, 1.0};
    QColor backgroundColor;   // filled under the contents when valid
    bool hidden = false;
    QString name;

    [[nodiscard]] QRectF frame() const {
        return {position.x() - bounds.width() / 2.0, position.y() - bounds.height() / 2.0, bounds.width(),
                bounds.height()};
    }
    void setFrame(const QRectF& frame) {
        bounds = frame.size();
        position = frame.center();
    }
    [[nodiscard]] bool hasAnimation(const QString& key) const { return m_animations.contains(key); }
    [[nodiscard]] bool hasAnimations() const { return !m_animations.empty(); }

private:
    friend class FspLayerEngine;
    std::map<QString, FspAnimation> m_animations;
};

class FspLayerEngine {
public:
    explicit FspLayerEngine(const FspClock& clock) : m_clock(clock) {}
    ~FspLayerEngine();
    FspLayerEngine(const FspLayerEngine&) = delete;
    FspLayerEngine& operator=(const FspLayerEngine&) = delete;

    std::shared_ptr<FspLayer> addLayer(const QString& name, double zPosition);
    // Takes the layer out (its animations are removed, their handlers told they did not finish).
    void removeLayer(const std::shared_ptr<FspLayer>& layer);
    [[nodiscard]] std::vector<std::shared_ptr<FspLayer>> layers() const;   // back to front
    [[nodiscard]] bool contains(const std::shared_ptr<FspLayer>& layer) const;

    // Starts now; a running animation under the same key is replaced (its handler told it did not finish).
    void addAnimation(FspLayer& layer, const QString& key, FspAnimation animation);
    void removeAllAnimations(FspLayer& layer);

    [[nodiscard]] QSizeF presentationBounds(const FspLayer& layer) const;
    [[nodiscard]] QPointF presentationPosition(const FspLayer& layer) const;
    [[nodiscard]] double presentationOpacity(const FspLayer& layer) const;
    [[nodiscard]] QRectF presentationFrame(const FspLayer& layer) const;
    [[nodiscard]] QRectF presentationContentsRect(const FspLayer& layer) const;

    // Ends the animations whose time is over (their handlers told they finished); answers whether any still runs.
    bool tick();
    [[nodiscard]] bool isAnimating() const;
    [[nodiscard]] const FspClock& clock() const { return m_clock; }

private:
    [[nodiscard]] QVariant presentation(const FspLayer& layer, const QString& keyPath, const QVariant& model) const;

    const FspClock& m_clock;
    std::vector<std::shared_ptr<FspLayer>> m_layers;
};
