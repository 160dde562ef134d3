#include "shell/previews/LocationTileView.h"

#include "shell/previews/AppPreviewsBar.h"
#include "shell/previews/PreviewsBarView.h"

#include "media/item/ItemQueries.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

LocationTileView::LocationTileView(AppPreviewsBar& bar, QWidget* parent)
    : QWidget(parent), m_bar(bar), m_pinDrag(std::make_unique<PreviewsPinDrag>(bar.pinDragHost())) {
    setObjectName(QStringLiteral("locationTileView"));
    setFocusPolicy(Qt::ClickFocus);
    m_bar.setLocationView(this);
    PreviewsBarController& controller = m_bar.controller();
    connect(&controller, &PreviewsBarController::locationChanged, this, qOverload<>(&QWidget::update));
    controller.addLocationPreview();
}

LocationTileView::~LocationTileView() {
    // A tile that a newer one replaced leaves the location preview to it.
    if (m_bar.locationView() == this || !m_bar.locationView()) {
        m_bar.controller().disableLocationPreview();
    }
}

void LocationTileView::setSatellite(bool satellite) {
    m_bar.controller().updateLocationPreviewType(locationPreviewType::forMap(satellite));
}

void LocationTileView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_bar.controller().setLocationStripWidth(width());
}

void LocationTileView::paintEvent(QPaintEvent*) {
    const PreviewTile& tile = m_bar.controller().locationPreview();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (!locationPreviewType::isOverStreetMap(m_bar.controller().locationPreviewType())) {
        // Over a satellite map: the grey translucent ground.
        painter.fillRect(rect(), QColor::fromRgbF(0.5F, 0.5F, 0.5F, 0.5F));
    }
    if (PreviewsBarView* view = m_bar.view()) {
        view->paintTile(painter, tile);
    }
}

void LocationTileView::mousePressEvent(QMouseEvent* event) {
    const PreviewTile& tile = m_bar.controller().locationPreview();
    const QPointF at = event->position();
    const bool inDragArea =
        !tile.pinRect.isEmpty() && (tile.pinRect.contains(at) || (m_startsPinDrag && m_startsPinDrag(at)));
    if (event->button() == Qt::LeftButton && tile.pic && m_bar.showsDragPins() && inDragArea) {
        m_pinDrag->prepare(event->position());
        event->accept();
        return;
    }
    m_pinDrag->clear();
    QWidget::mousePressEvent(event);
}

void LocationTileView::mouseMoveEvent(QMouseEvent* event) {
    MySinglePic* pic = m_bar.controller().locationPreview().pic;
    if (!m_pinDrag->isPinDragging() || !pic) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // The tile's item alone travels.
    PreviewsPinDrag::Span span;
    span.tileItems = {pic};
    span.first = span.last = pic;
    span.firstIndex = span.lastIndex = mediaItem::indexInSource_filtered(*pic);
    if (m_pinDrag->move(event->position(), event->globalPosition(), pic, span,
                        [](const MySinglePic& p) { return mediaItem::indexInSource_filtered(p); })) {
        setFocus(Qt::OtherFocusReason);   // Escape reaches the drag
        m_bar.controller().setPinDragging(true);
        m_bar.controller().updateJustLocation();
    }
    event->accept();
}

void LocationTileView::mouseReleaseEvent(QMouseEvent* event) {
    if (m_pinDrag->isPinDragging()) {
        m_pinDrag->release(event->globalPosition());
        m_bar.controller().setPinDragging(false);
        m_bar.controller().updateJustLocation();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void LocationTileView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The host opens the full-screen preview.
    event->ignore();
}

void LocationTileView::keyPressEvent(QKeyEvent* event) {
    const bool control =
        event->modifiers().testFlag(Qt::ControlModifier) || event->modifiers().testFlag(Qt::MetaModifier);
    if (m_pinDrag->key(event->key(), control)) {
        if (!m_pinDrag->isPinDragging()) {
            m_bar.controller().setPinDragging(false);
            m_bar.controller().updateJustLocation();
        }
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
