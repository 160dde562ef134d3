#include "fullscreen/FspPreView.h"

#include <utility>

namespace {

// Above everything of the main window while a zoom runs: the photo over the background box.
constexpr double kFspPhotoZ = 10050.0;
constexpr double kFspBackgroundZ = 10040.0;

}   // namespace

FspPreView::FspPreView(const FspClock& clock, Delegate delegate) : m_engine(clock), m_delegate(std::move(delegate)) {}

FspPreView::~FspPreView() = default;

void FspPreView::display() const {
    if (m_delegate.needsDisplay) {
        m_delegate.needsDisplay();
    }
}

void FspPreView::setViewSize(QSizeF size) {
    m_viewSize = size;
    if (m_background) {
        m_background->setFrame(QRectF(QPointF(0, 0), m_viewSize));
        display();
    }
}

void FspPreView::ensureBackground() {
    if (!m_background) {
        m_background = m_engine.addLayer(QStringLiteral("background"), kFspBackgroundZ);
        m_background->backgroundColor = QColor(Qt::black);
    }
    m_background->setFrame(QRectF(QPointF(0, 0), m_viewSize));
}

void FspPreView::addPhotoLayer(const QImage& contents, const QRectF& start, const QRectF& target, bool animated,
                               const QRectF& contentsRect) {
    ensureBackground();
    m_isClosed = false;
    if (contents.isNull()) {
        removePhotoLayer();
        endedZoom();
        return;
    }
    if (!m_photoLayer) {
        m_photoLayer = m_engine.addLayer(QStringLiteral("photo"), kFspPhotoZ);
    }
    m_photoLayer->contents = contents;
    m_photoLayer->contentsRect = contentsRect;
    m_photoLayer->hidden = false;
    const QRectF from = start.isEmpty() ? target : start;
    m_photoLayer->setFrame(from);
    m_isZoomRunning = true;
    if (animated) {
        FspAnimation bounds{QStringLiteral("bounds"),
                            from.size(),
                            target.size(),
                            kZoomDuration,
                            FspTiming::EaseOut,
                            QStringLiteral("zoom"),
                            [this](bool) { endedZoom(); }};
        m_engine.addAnimation(*m_photoLayer, QStringLiteral("boundsAnimation"), std::move(bounds));
        m_engine.addAnimation(
            *m_photoLayer, QStringLiteral("positionAnimation"),
            {QStringLiteral("position"), from.center(), target.center(), kZoomDuration, FspTiming::EaseOut, {}, {}});
        m_engine.addAnimation(
            *m_background, QStringLiteral("opacity"),
            {QStringLiteral("opacity"), 0.0, 1.0, kBackgroundFadeInDuration, FspTiming::EaseOut, {}, {}});
    }
    m_photoLayer->setFrame(target);
    m_background->opacity = 1.0;
    display();
    if (!animated) {
        endedZoom();
    }
}

void FspPreView::replacePhotoLayer(const QImage& contents, const QRectF& target) {
    if (!m_photoLayer) {
        m_photoLayer = m_engine.addLayer(QStringLiteral("photo"), kFspPhotoZ);
    }
    m_engine.removeAllAnimations(*m_photoLayer);
    m_photoLayer->contents = contents;
    m_photoLayer->setFrame(target);
    display();
}

void FspPreView::showPhotoLayer(const QImage& contents, const QRectF& target, int64_t direction, MySinglePic* item) {
    if (direction == 0 && m_isSwipeAnimRunning) {
        // Only the last one waits.
        m_swipeDelayData = ParkedReplacement{contents, target, item};
        return;
    }
    if (direction == 0 || !m_photoLayer) {
        plainExchange(contents, target);
        return;
    }
    swipe(contents, target, direction, item);
}

void FspPreView::plainExchange(const QImage& contents, const QRectF& target) {
    if (m_photoLayerInOutAnim) {
        m_engine.removeAllAnimations(*m_photoLayerInOutAnim);
    }
    const bool hidden = m_photoLayer && m_photoLayer->hidden;
    if (m_photoLayer) {
        m_engine.removeLayer(m_photoLayer);
    }
    m_photoLayer = m_engine.addLayer(QStringLiteral("photo"), kFspPhotoZ);
    m_photoLayer->contents = contents;
    m_photoLayer->hidden = hidden;
    m_photoLayer->setFrame(target);
    display();
}

void FspPreView::swipe(const QImage& contents, const QRectF& target, int64_t direction, MySinglePic* item) {
    // A swipe still running is cut short: its picture leaves at once.
    m_swipeDelayData.reset();
    if (m_photoLayerInOutAnim) {
        m_engine.removeAllAnimations(*m_photoLayerInOutAnim);
    }
    const std::shared_ptr<FspLayer> old = m_photoLayer;
    const QRectF f = old ? old->frame() : QRectF();
    const QSizeF v = m_viewSize;
    // The view's y grows downwards: leaving "upwards" moves towards smaller y.
    QPointF leave;
    switch (direction) {
    case 1:
        leave = {-(f.width() / 2.0 + v.width() / 2.0) - kSwipeOvershoot, 0.0};
        break;
    case 2:
        leave = {f.width() / 2.0 + v.width() / 2.0 + kSwipeOvershoot, 0.0};
        break;
    case 3:
        leave = {0.0, -(f.height() / 2.0 + v.height() / 2.0 + kSwipeOvershoot)};
        break;
    case 4:
        leave = {0.0, f.height() / 2.0 + v.height() / 2.0 + kSwipeOvershoot};
        break;
    default:
        break;
    }
    const QPointF rest = target.center();
    const QSizeF g = target.size();
    QPointF enter = rest;
    switch (direction) {
    case 1:
        enter.rx() += g.width() / 2.0 + v.width() / 2.0;
        break;
    case 2:
        enter.rx() -= g.width() / 2.0 + v.width() / 2.0;
        break;
    case 3:
        enter.ry() += g.height() / 2.0 + v.height() / 2.0;
        break;
    case 4:
        enter.ry() -= g.height() / 2.0 + v.height() / 2.0;
        break;
    default:
        break;
    }
    const QPointF from = f.center();
    const QPointF to = from + leave;
    const std::weak_ptr<FspLayer> weakOld = old;
    FspAnimation out{QStringLiteral("position"),
                     from,
                     to,
                     kSwipeDuration,
                     FspTiming::EaseOut,
                     QStringLiteral("swipe"),
                     [this, weakOld, item](bool finished) { swipeDidStop(finished, weakOld.lock(), item); }};
    m_engine.addAnimation(*old, QStringLiteral("positionAnimation"), std::move(out));

    const std::shared_ptr<FspLayer> incoming = m_engine.addLayer(QStringLiteral("photo"), kFspPhotoZ);
    incoming->contents = contents;
    incoming->hidden = old->hidden;
    incoming->bounds = g;
    m_engine.addAnimation(*incoming, QStringLiteral("positionAnimation2"),
                          {QStringLiteral("position"), enter, rest, kSwipeDuration, FspTiming::EaseOut, {}, {}});
    // The model values are final at once; the two animations carry the movement.
    old->position = to;
    incoming->position = rest;
    m_photoLayerInOutAnim = old;
    m_photoLayer = incoming;
    m_isSwipeAnimRunning = true;
    display();
}

void FspPreView::swipeDidStop(bool finished, const std::shared_ptr<FspLayer>& layer, MySinglePic* item) {
    if (layer && layer != m_photoLayer) {
        m_engine.removeLayer(layer);
    }
    m_isSwipeAnimRunning = false;
    if (m_delegate.swipeEnded) {
        m_delegate.swipeEnded(finished, item);
    }
    if (std::optional<ParkedReplacement> parked = std::exchange(m_swipeDelayData, std::nullopt)) {
        if (!m_delegate.isSelected || m_delegate.isSelected(parked->item)) {
            showPhotoLayer(parked->contents, parked->target, 0, parked->item);
        }
    }
    display();
}

void FspPreView::endSwipeAnims() {
    if (!m_isSwipeAnimRunning) {
        return;
    }
    if (m_photoLayer) {
        m_engine.removeAllAnimations(*m_photoLayer);
    }
    if (const std::shared_ptr<FspLayer> leaving = m_photoLayerInOutAnim) {
        m_engine.removeAllAnimations(*leaving);
    }
    display();
}

void FspPreView::useFullImage(const QImage& contents) {
    if (!m_photoLayer || contents.isNull()) {
        return;
    }
    if (m_isZoomRunning) {
        m_zoomRunningWait = contents;
        return;
    }
    m_photoLayer->contents = contents;
    display();
}

void FspPreView::removePhotoLayer() {
    m_swipeDelayData.reset();
    if (m_photoLayerInOutAnim) {
        m_engine.removeLayer(m_photoLayerInOutAnim);
        m_photoLayerInOutAnim.reset();
    }
    if (m_photoLayer) {
        m_engine.removeLayer(m_photoLayer);
        m_photoLayer.reset();
    }
    m_zoomRunningWait.reset();
    display();
}

void FspPreView::setPhotoLayerHidden(bool hidden) {
    if (m_photoLayer) {
        m_photoLayer->hidden = hidden;
        display();
    }
}

void FspPreView::clearLayerShrinkingToRect(const QRectF& target, bool animated) {
    ensureBackground();
    m_isClosed = true;
    m_isZoomRunning = false;
    m_zoomRunningWait.reset();
    m_swipeDelayData.reset();
    if (m_photoLayerInOutAnim) {
        m_engine.removeLayer(m_photoLayerInOutAnim);
        m_photoLayerInOutAnim.reset();
    }
    if (m_photoLayer) {
        m_engine.removeAllAnimations(*m_photoLayer);
        m_photoLayer->hidden = false;
        if (animated && !target.isEmpty()) {
            const QRectF from = m_photoLayer->frame();
            m_engine.addAnimation(
                *m_photoLayer, QStringLiteral("bounds"),
                {QStringLiteral("bounds"), from.size(), target.size(), kZoomDuration, FspTiming::Default, {}, {}});
            m_engine.addAnimation(*m_photoLayer, QStringLiteral("position"),
                                  {QStringLiteral("position"),
                                   from.center(),
                                   target.center(),
                                   kZoomDuration,
                                   FspTiming::Default,
                                   {},
                                   {}});
            m_photoLayer->setFrame(target);
        } else if (animated) {
            m_photoLayer->hidden = true;
        }
    }
    m_background->opacity = 0.0;
    if (!animated) {
        display();
        endedZoom();
        return;
    }
    m_engine.addAnimation(*m_background, QStringLiteral("opacity"),
                          {QStringLiteral("opacity"), 1.0, 0.0, kBackgroundFadeOutDuration, FspTiming::EaseOut,
                           QStringLiteral("zoom"), [this](bool) { endedZoom(); }});
    display();
}

void FspPreView::tick() {
    m_engine.tick();
    display();
}

void FspPreView::endedZoom() {
    m_isZoomRunning = false;
    if (m_isClosed) {
        // The picture and the background go; the main window shows again.
        removePhotoLayer();
        if (m_background) {
            m_engine.removeLayer(m_background);
            m_background.reset();
        }
    } else if (m_zoomRunningWait) {
        if (m_photoLayer) {
            m_photoLayer->contents = *m_zoomRunningWait;
        }
        m_zoomRunningWait.reset();
    }
    display();
    if (m_delegate.endedZoom) {
        m_delegate.endedZoom(m_isClosed);
    }
}
