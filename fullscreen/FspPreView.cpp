#include "fullscreen/FspPreView.h"

namespace {

// Above everything of the main window while a zoom runs: the photo over the background box.
constexpr double kFspPhotoZ = 10050.0;
constexpr double kFspBackgroundZ = 10040.0;

} // namespace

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

void FspPreView::addPhotoLayer(const QImage& contents, const QRectF& start, const QRectF& target, bool animated) {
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
    m_photoLayer->hidden = false;
    const QRectF from = start.isEmpty() ? target : start;
    m_photoLayer->setFrame(from);
    m_isZoomRunning = true;
    if (animated) {
        FspAnimation bounds{QStringLiteral("bounds"), from.size(), target.size(), kZoomDuration, FspTiming::EaseOut,
                            QStringLiteral("zoom"), [this](bool) { endedZoom(); }};
        m_engine.addAnimation(*m_photoLayer, QStringLiteral("boundsAnimation"), std::move(bounds));
        m_engine.addAnimation(*m_photoLayer, QStringLiteral("positionAnimation"),
                              {QStringLiteral("position"), from.center(), target.center(), kZoomDuration,
                               FspTiming::EaseOut, {}, {}});
        m_engine.addAnimation(*m_background, QStringLiteral("opacity"),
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
    if (m_photoLayer) {
        m_engine.removeAllAnimations(*m_photoLayer);
        m_photoLayer->hidden = false;
        if (animated && !target.isEmpty()) {
            const QRectF from = m_photoLayer->frame();
            m_engine.addAnimation(*m_photoLayer, QStringLiteral("bounds"),
                                  {QStringLiteral("bounds"), from.size(), target.size(), kZoomDuration,
                                   FspTiming::Default, {}, {}});
            m_engine.addAnimation(*m_photoLayer, QStringLiteral("position"),
                                  {QStringLiteral("position"), from.center(), target.center(), kZoomDuration,
                                   FspTiming::Default, {}, {}});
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
