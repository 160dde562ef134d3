#include "shell/previews/PreviewsBarView.h"

#include "fullscreen/layers/FspMarkerImages.h"
#include "media/item/ItemThumbs.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "previews/PreviewsBarController.h"
#include "shell/previews/TileInfoPainter.h"
#include "platform/NotificationNames.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPixmap>
#include <QtGui/QTransform>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QStyleHints>
#include <QtGui/QWheelEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolTip>

#include <cmath>

namespace {

// A press this far from the last one starts a new series of clicks.
constexpr int kPreviewsClickSlop = 4;

bool previewsIsDark(const PreviewsBarView::Hooks& hooks) { return hooks.isDark && hooks.isDark(); }

// A resize cursor that points one way only: up (the bar can only grow) or down (it can only shrink).
QCursor previewsResizeCursor(bool up) {
    QPixmap pixmap(17, 17);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPolygonF arrow({{8.5, 1}, {15, 8}, {11, 8}, {11, 16}, {6, 16}, {6, 8}, {2, 8}});
    if (!up) {
        arrow = QTransform(1, 0, 0, -1, 0, 17).map(arrow);
    }
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(Qt::black);
    painter.drawPolygon(arrow);
    painter.end();
    return QCursor(pixmap, 8, 8);
}

}   // namespace

// --- Arrows ---------------------------------------------------------------------------------------------------------

PreviewsArrowButton::PreviewsArrowButton(int mode, QWidget* parent) : QAbstractButton(parent), m_mode(mode) {
    setFocusPolicy(Qt::NoFocus);
    setAutoRepeat(true);
    setObjectName(mode == 0 ? QStringLiteral("previewsTopArrow") : QStringLiteral("previewsBottomArrow"));
}

void PreviewsArrowButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    QColor color = dark ? Qt::white : Qt::black;
    color.setAlphaF(isDown() ? 0.2F : 0.085F);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(previewsArrowPolygon(QRectF(rect()), m_mode));
}

// --- The box behind the bar -----------------------------------------------------------------------------------------

PreviewsBackgroundBox::PreviewsBackgroundBox(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("previewsBackgroundBox"));
    setFrameShape(QFrame::NoFrame);
    setContentsMargins(0, 0, 0, 0);
    updateBGColor();
    // The application hears of every palette change, also while the box's window is not shown.
    QCoreApplication::instance()->installEventFilter(this);
}

bool PreviewsBackgroundBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange) {
        followAppearance();
    }
    return QFrame::eventFilter(watched, event);
}

void PreviewsBackgroundBox::followAppearance() {
    updateBGColor();
    platform::NotificationCenter::main().post(notifications::kMyPreviewsDidChangeEffectiveAppearance);
}

bool PreviewsBackgroundBox::isDarkMode() {
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

void PreviewsBackgroundBox::updateBGColor() {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, isDarkMode() ? QGuiApplication::palette().color(QPalette::Base)
                                                    : QColor::fromRgbF(0.9F, 0.9F, 0.9F, 0.0F));
    setPalette(colours);
    setAutoFillBackground(true);
}

void PreviewsBackgroundBox::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::ThemeChange) {
        followAppearance();
    }
}

// --- The bar --------------------------------------------------------------------------------------------------------

PreviewsBarView::PreviewsBarView(PreviewsBarController& controller, Hooks hooks, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_hooks(std::move(hooks)), m_info(QGuiApplication::font()),
      m_topArrow(new PreviewsArrowButton(0, this)), m_bottomArrow(new PreviewsArrowButton(1, this)) {
    setObjectName(QStringLiteral("previewsBarView"));
    m_info.setCaptions({platform::localized(QStringLiteral("previewLabel_filename")),
                        platform::localized(QStringLiteral("previewLabel_dateSource")),
                        platform::localized(QStringLiteral("previewLabel_dateOld")),
                        platform::localized(QStringLiteral("previewLabel_dateNew"))});
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_topArrow->hide();
    m_bottomArrow->hide();
    connect(m_topArrow, &QAbstractButton::clicked, this, [this] { m_controller.arrowStep(false); });
    connect(m_bottomArrow, &QAbstractButton::clicked, this, [this] { m_controller.arrowStep(true); });
    connect(&m_controller, &PreviewsBarController::changed, this, &PreviewsBarView::controllerChanged);
    if (m_hooks.pinDragHost) {
        m_pinDrag = std::make_unique<PreviewsPinDrag>(*m_hooks.pinDragHost);
    }
    m_resizeSettle.setSingleShot(true);
    m_resizeSettle.setInterval(kResizeSettleMs);
    connect(&m_resizeSettle, &QTimer::timeout, this, &PreviewsBarView::resizeEnded);
}

void PreviewsBarView::controllerChanged() {
    const auto place = [](PreviewsArrowButton* arrow, const std::optional<QRectF>& frame, bool enabled) {
        arrow->setVisible(frame.has_value() && frame->width() > 0 && frame->height() > 0);
        if (frame) {
            arrow->setGeometry(frame->toAlignedRect());
        }
        arrow->setEnabled(enabled);
    };
    const previews_fill::VisibleRange range = m_controller.visibleThumbsRange();
    place(m_topArrow, m_controller.topArrowFrame(), range.canStepBack);
    place(m_bottomArrow, m_controller.bottomArrowFrame(), range.canStepForward);
    placeGuest();
    update();
}

void PreviewsBarView::setGuestView(QWidget* guest) {
    m_guest = guest;
    if (guest) {
        guest->setParent(this);
        placeGuest();
    }
}

void PreviewsBarView::placeGuest() {
    if (!m_guest) {
        return;
    }
    const QRectF& frame = m_controller.guestFrame();
    m_guest->setVisible(!frame.isEmpty());
    if (!frame.isEmpty()) {
        m_guest->setGeometry(frame.toAlignedRect());
        m_guest->raise();
    }
}

QRect PreviewsBarView::resizeRect() const {
    if (!m_hooks.isGridBottomBar || !m_hooks.isGridBottomBar()) {
        return {};
    }
    return {0, 20, width(), 10};
}

void PreviewsBarView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_controller.setIsResizing(true);
    m_controller.setBarSize(QSizeF(size()));
    m_resizeSettle.start();
}

void PreviewsBarView::resizeEnded() {
    m_controller.setIsResizing(false);
    m_controller.cleanFileMissingLayers();
    // The cache's count and the images follow the new size.
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    center.post(notifications::kMainWindowZoomed);
    center.post(notifications::kPreviewTypeChanged);
}

void PreviewsBarView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const bool dark = previewsIsDark(m_hooks);
    const int mode = m_controller.displayMode();
    // Under the timelines the box behind the bar gives its background.
    if (mode == 1) {
        painter.fillRect(rect(), palette().color(QPalette::Base));
    } else {
        // The shadow along the bar's upper edge.
        QLinearGradient shadow(0, 0, 0, 6);
        shadow.setColorAt(0, QColor(0, 0, 0, dark ? 115 : 57));
        shadow.setColorAt(1, QColor(0, 0, 0, 0));
        painter.fillRect(QRectF(0, 0, width(), 6), shadow);
    }
    const tile_texts::Palette colours =
        tile_texts::palette(dark, mode == PreviewsBarGeometry::kModeGrid, palette().color(QPalette::WindowText),
                            palette().color(QPalette::PlaceholderText));
    for (const PreviewTile& tile : m_controller.tiles()) {
        if (!tile.hidden && !tile.frame.isEmpty()) {
            paintTile(painter, tile);
            m_info.paintBox(painter, tile, colours);
        }
    }
}

void PreviewsBarView::paintTile(QPainter& painter, const PreviewTile& tile) const {
    const bool dark = previewsIsDark(m_hooks);
    const std::shared_ptr<MySinglePic> pic = tile.held.lock();
    painter.save();
    painter.setOpacity(tile.texts.tileOpacity);
    // The frame: its shadow, the inner area in the folder's colour with the selection's tint, the border.
    preview_tile::FrameLook frame;
    frame.bounds = tile.frame;
    frame.borderWidth = tile.look.borderWidth;
    frame.borderColor = tile.look.borderColor;
    frame.innerColor = tile.look.innerColor;
    frame.selection = {tile.look.isSelection, tile.look.isMainSelection, tile.look.isMultiSelected};
    frame.values = m_controller.host().tileValues();
    frame.monoFolderColors = m_controller.geometry().monoFolderColors;
    frame.dark = dark;
    frame.altOpticType = tile.altOpticType;
    if (tile.look.shadowOpacity > 0) {
        const preview_tile::Radii radii = preview_tile::radiiFor(tile.frame.width(), frame.borderWidth);
        QPainterPath shadow;
        shadow.addRoundedRect(tile.frame.translated(1.5, 1.5), radii.layer, radii.layer);
        painter.fillPath(shadow, QColor::fromRgbF(0, 0, 0, static_cast<float>(tile.look.shadowOpacity * 0.5)));
    }
    preview_tile::paintFrame(painter, frame);
    if (!pic) {
        painter.restore();
        return;
    }
    QImage image = tile.image;
    if (image.isNull() && (tile.drawsThumb || tile.isMissing)) {
        image = tile.thumb.isNull() ? mediaItem::thumbs(*pic).spThumb() : tile.thumb;
    }
    const QRectF picture = tile.imageRect;
    if (!picture.isEmpty()) {
        if (!image.isNull()) {
            painter.save();
            if (tile.isMissing) {
                painter.setOpacity(painter.opacity() * 0.15);
            }
            painter.drawImage(picture, image);
            painter.restore();
        }
        // Not while the bar is being resized (the resize's end takes the veils away).
        if (tile.veil && !m_controller.isResizing()) {
            paintVeil(painter, tile.frame, dark);
        }
    }
    paintMovieBar(painter, tile, *pic);
    if (!tile.pinRect.isEmpty()) {
        paintPin(painter, tile.pinRect, *pic);
    }
    painter.restore();
}

void PreviewsBarView::paintVeil(QPainter& painter, const QRectF& frame, bool dark) {
    // A translucent material in the shape of the missing file's picture, light on the dark bar, dark on the light.
    const QRectF where = preview_tile::veilFrame(frame);
    if (where.isEmpty()) {
        return;
    }
    static QImage picture[2];
    QImage& shape = picture[dark ? 1 : 0];
    if (shape.isNull()) {
        shape = FspMarkerImages::fileMissing(dark);
    }
    painter.save();
    painter.setOpacity(1.0);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(where, shape);
    painter.restore();
}

// The images are drawn on movies' and pairs' tiles only: a bar that never shows one never makes them.
const PreviewsMediaIcons& PreviewsBarView::mediaIcons() const {
    if (!m_icons) {
        m_icons = PreviewsMediaIcons::build();
    }
    return *m_icons;
}

void PreviewsBarView::paintMovieBar(QPainter& painter, const PreviewTile& tile, const MySinglePic& pic) const {
    if (tile.movieBarRect.isEmpty() || tile.bar == preview_tile::Bar::None) {
        return;
    }
    const QRectF bar = tile.movieBarRect;
    painter.save();
    painter.setOpacity(tile.texts.movieBarOpacity);
    QPainterPath strip;
    strip.addRoundedRect(bar, 3, 3);
    painter.fillPath(strip, QColor(20, 20, 20, 165));
    const double scale = devicePixelRatioF();
    const QColor iconColor(255, 255, 255, 220);
    double x = bar.x() + 3;
    if (tile.bar == preview_tile::Bar::Full) {
        const MySinglePic* partner = mediaItem::bundleDependentImage(pic);
        const PreviewsMediaIcons& icons = mediaIcons();
        const PreviewsMediaIcon& icon = mediaItem::isMovie(pic)                   ? icons.movieIcon
                                        : partner && mediaItem::isMovie(*partner) ? icons.bundleIcon2
                                                                                  : icons.bundleIcon1;
        const QRectF where(x, bar.y() + (bar.height() - 14) / 2, 14, 14);
        painter.drawImage(where, icon.tinted(scale, iconColor));
        x += 14;
    }
    if (tile.locationMark != preview_tile::LocationMark::None) {
        const QRectF where(tile.bar == preview_tile::Bar::Full ? bar.x() + 17 : bar.x() + 3, bar.y() + 1.5, 14, 12);
        if (tile.locationMark == preview_tile::LocationMark::Pin) {
            paintLocationMark(painter, where, iconColor);
        } else {
            // Placed by its folder's tracks: their link, red when the location did not come from them.
            const PreviewsMediaIcons& icons = mediaIcons();
            const bool alert = tile.locationMark == preview_tile::LocationMark::TrackAlert;
            const PreviewsMediaIcon& link = alert ? icons.trackIconAlert : icons.trackIcon;
            painter.drawImage(QRectF(where.x() + 1, where.y(), 12, 12), link.tinted(scale, iconColor));
        }
        x = where.right();
    }
    if (tile.bar == preview_tile::Bar::Full && !tile.movieBarText.isEmpty()) {
        tile_texts::Field field;
        field.text = tile.movieBarText;
        field.tone = tile_texts::Tone::Normal;
        const tile_texts::Palette light =
            tile_texts::palette(true, false, QColor(255, 255, 255, 200), QColor(255, 255, 255, 140));
        const QRectF text(x + 3, bar.y(), bar.right() - x - 6, bar.height());
        TileInfoPainter::drawLine(painter, text, m_info.fontFor(1, false), field, field.text, light, false, true);
    }
    painter.restore();
}

void PreviewsBarView::paintLocationMark(QPainter& painter, const QRectF& where, const QColor& color) const {
    // A small map pin: a round head on a short needle.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double r = std::min(where.width(), where.height()) * 0.3;
    const QPointF head(where.center().x(), where.y() + r + 0.5);
    painter.setPen(QPen(color, 1.2));
    painter.drawLine(head, QPointF(head.x(), where.bottom()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(head, r, r);
    painter.restore();
}

void PreviewsBarView::paintPin(QPainter& painter, const QRectF& where, const MySinglePic& pic) const {
    painter.drawImage(where, pinPicture(pic, where.size()));
}

QImage PreviewsBarView::pinPicture(const MySinglePic& pic, QSizeF size) const {
    if (m_hooks.pinImage) {
        const QImage image = m_hooks.pinImage(pic);
        if (!image.isNull()) {
            return image;
        }
    }
    // The map's pin head: a red ball with a highlight and a shadow below it.
    const double scale = devicePixelRatioF();
    QImage image((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    const QRectF where(QPointF(0, 0), size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double r = std::min(where.width(), where.height()) / 2 - 1.5;
    const QPointF centre(where.center().x(), where.y() + r + 1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 90));
    painter.drawEllipse(centre + QPointF(1.5, 2), r, r);
    QRadialGradient ball(centre - QPointF(r / 3, r / 3), r * 1.4);
    ball.setColorAt(0, QColor(255, 140, 140));
    ball.setColorAt(1, QColor(200, 20, 20));
    painter.setBrush(ball);
    painter.setPen(QPen(QColor(120, 0, 0), 0.8));
    painter.drawEllipse(centre, r, r);
    painter.end();
    return image;
}

void PreviewsBarView::wheelEvent(QWheelEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (mods.testFlag(Qt::MetaModifier) || mods.testFlag(Qt::ControlModifier)) {
        PreviewsScrollStepper::Event e;
        const bool precise = !event->pixelDelta().isNull();
        e.precise = precise;
        if (precise) {
            e.deltaX = event->pixelDelta().x();
            e.deltaY = event->pixelDelta().y();
        } else {
            // A notch of a wheel is one line.
            e.deltaX = event->angleDelta().x() / 120.0;
            e.deltaY = event->angleDelta().y() / 120.0;
        }
        e.momentumEnded = event->phase() == Qt::ScrollMomentum && event->angleDelta().isNull();
        m_controller.scrollBy(e, m_hooks.scrollsAlongY && m_hooks.scrollsAlongY());
        event->accept();
        return;
    }
    if (m_hooks.isGridBottomBar && m_hooks.isGridBottomBar() && m_hooks.scrollTarget) {
        if (QWidget* target = m_hooks.scrollTarget()) {
            QWheelEvent copy(target->mapFromGlobal(event->globalPosition()), event->globalPosition(),
                             event->pixelDelta(), event->angleDelta(), event->buttons(), event->modifiers(),
                             event->phase(), event->inverted());
            QCoreApplication::sendEvent(target, &copy);
            event->accept();
            return;
        }
    }
    event->accept();
}

void PreviewsBarView::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    if (m_lastPress.isValid() && m_lastPress.elapsed() <= interval &&
        (point - m_lastPressPoint).manhattanLength() <= kPreviewsClickSlop) {
        ++m_clickCount;
    } else {
        m_clickCount = 1;
    }
    m_lastPress.restart();
    m_lastPressPoint = point;
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A press on a tile's pin prepares a pin drag; a press elsewhere clears one.
    if (m_pinDrag) {
        if (m_clickCount == 1 && m_controller.host().showsDragPins() &&
            m_controller.pinTileAt(event->position()) >= 0) {
            m_pinDrag->prepare(event->position());
            event->accept();
            return;
        }
        m_pinDrag->clear();
    }
    if (resizeRect().contains(point) && m_hooks.bottomBarHeight) {
        m_isResizing = true;
        m_resizeStartHeight = m_hooks.bottomBarHeight();
        m_resizeStartY = event->globalPosition().y();
        event->accept();
        return;
    }
    if (m_hooks.isGridBottomBar && m_hooks.isGridBottomBar() && m_clickCount == 1) {
        // The lower band of the bar moves the window, unless it is in full screen.
        const QRect band(10, height() - 94, width() - 20, 84);
        const bool fullScreen = m_hooks.isFullScreen && m_hooks.isFullScreen();
        if (band.contains(point) && m_controller.tileAt(event->position()) < 0 && !fullScreen &&
            window()->windowHandle()) {
            window()->windowHandle()->startSystemMove();
        }
    }
    event->accept();
}

void PreviewsBarView::mouseMoveEvent(QMouseEvent* event) {
    if (m_pinDrag && m_pinDrag->isPinDragging()) {
        const int under = m_controller.tileAt(event->position());
        PreviewsPinDrag::Span span;
        for (const PreviewTile& tile : m_controller.tiles()) {
            if (tile.hidden || !tile.pic) {
                continue;
            }
            span.tileItems.push_back(tile.pic);
            const int64_t index = mediaItem::indexInSource_filtered(*tile.pic);
            if (!span.first || index < span.firstIndex) {
                span.first = tile.pic;
                span.firstIndex = index;
            }
            if (!span.last || index > span.lastIndex) {
                span.last = tile.pic;
                span.lastIndex = index;
            }
        }
        const bool started = m_pinDrag->move(
            event->position(), event->globalPosition(), under >= 0 ? m_controller.tiles()[size_t(under)].pic : nullptr,
            span, [](const MySinglePic& pic) { return mediaItem::indexInSource_filtered(pic); });
        if (started) {
            pinDragChanged();
        }
        event->accept();
        return;
    }
    if (m_isResizing && m_hooks.resizeBottomBar) {
        // The band sits at the top: dragging it up grows the bar.
        m_hooks.resizeBottomBar(m_resizeStartHeight + (m_resizeStartY - event->globalPosition().y()));
        event->accept();
        return;
    }
    updateCursor(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

void PreviewsBarView::mouseReleaseEvent(QMouseEvent* event) {
    if (m_pinDrag && m_pinDrag->isPinDragging()) {
        const bool dragging = m_pinDrag->state() == PreviewsPinDrag::State::Dragging;
        m_pinDrag->release(event->globalPosition());
        if (dragging) {
            pinDragChanged();
        }
        event->accept();
        return;
    }
    if (m_isResizing) {
        m_isResizing = false;
        updateCursor(event->position().toPoint());
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && m_clickCount >= 2) {
        m_controller.multipleClick(event->position(), m_clickCount);
    }
    event->accept();
}

void PreviewsBarView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt's double click is the second press of the series; the count is kept by the presses.
    mousePressEvent(event);
}

PreviewsBarView::MenuChoice PreviewsBarView::menuForPoint(QPoint point) const {
    if (m_hooks.isFullScreenPreviewFront && m_hooks.isFullScreenPreviewFront()) {
        return {};
    }
    if (QMenu* menu = m_hooks.tileMenu ? m_hooks.tileMenu(point) : nullptr) {
        for (QAction* action : menu->actions()) {
            if (action->property(kMenuTagProperty).toLongLong() == kOpensAtTag) {
                return {menu, action, point - QPoint(0, 3)};
            }
        }
        return {menu, nullptr, point};
    }
    if (QMenu* menu = m_hooks.barMenu ? m_hooks.barMenu() : nullptr) {
        return {menu, nullptr, point};
    }
    return {};
}

void PreviewsBarView::pinDragChanged() {
    const bool dragging = m_pinDrag && m_pinDrag->state() == PreviewsPinDrag::State::Dragging;
    // While the drag runs every key goes to it first.
    if (dragging) {
        QCoreApplication::instance()->installEventFilter(this);
    } else {
        QCoreApplication::instance()->removeEventFilter(this);
    }
    m_controller.setPinDragging(dragging);
}

bool PreviewsBarView::eventFilter(QObject* watched, QEvent* event) {
    if (m_pinDrag && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers();
        const bool control = modifiers.testFlag(Qt::ControlModifier) || modifiers.testFlag(Qt::MetaModifier);
        if (m_pinDrag->key(key->key(), control)) {
            if (m_pinDrag->state() != PreviewsPinDrag::State::Dragging) {
                pinDragChanged();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool PreviewsBarView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        for (const PreviewTile& tile : m_controller.tiles()) {
            if (!tile.hidden) {
                const QString tip = m_info.toolTipAt(tile, help->pos());
                if (!tip.isEmpty()) {
                    QToolTip::showText(help->globalPos(), tip, this);
                    return true;
                }
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

void PreviewsBarView::contextMenuEvent(QContextMenuEvent* event) {
    const MenuChoice choice = menuForPoint(event->pos());
    event->accept();
    if (!choice.menu) {
        return;
    }
    choice.menu->setAttribute(Qt::WA_DeleteOnClose);
    choice.menu->popup(mapToGlobal(choice.position), choice.at);
}

void PreviewsBarView::updateCursor(QPoint point) {
    if (!resizeRect().contains(point) || !m_hooks.bottomBarHeight || !m_hooks.bottomBarLimits) {
        unsetCursor();
        return;
    }
    const double h = m_hooks.bottomBarHeight();
    const auto [minimum, maximum] = m_hooks.bottomBarLimits();
    // Only the ways the bar can still go.
    if (h <= minimum) {
        setCursor(previewsResizeCursor(true));
    } else if (h >= maximum) {
        setCursor(previewsResizeCursor(false));
    } else {
        setCursor(Qt::SizeVerCursor);
    }
}
