#include "shell/previews/PreviewsBarView.h"

#include "media/item/MySinglePic.h"
#include "platform/NotificationCenter.h"
#include "previews/PreviewsBarController.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtGui/QPixmap>
#include <QtGui/QTransform>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QStyleHints>
#include <QtGui/QWheelEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QMenu>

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

} // namespace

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
    platform::NotificationCenter::main().post(QStringLiteral("myPreviewsDidChangeEffectiveAppearance"));
}

bool PreviewsBackgroundBox::isDarkMode() { return QGuiApplication::palette().color(QPalette::Window).lightness() < 128; }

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
    : QWidget(parent), m_controller(controller), m_hooks(std::move(hooks)), m_icons(PreviewsMediaIcons::build()),
      m_topArrow(new PreviewsArrowButton(0, this)), m_bottomArrow(new PreviewsArrowButton(1, this)) {
    setObjectName(QStringLiteral("previewsBarView"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_topArrow->hide();
    m_bottomArrow->hide();
    connect(m_topArrow, &QAbstractButton::clicked, this, [this] { m_controller.arrowStep(false); });
    connect(m_bottomArrow, &QAbstractButton::clicked, this, [this] { m_controller.arrowStep(true); });
    connect(&m_controller, &PreviewsBarController::changed, this, &PreviewsBarView::controllerChanged);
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
    update();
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
    // The cache's count and the images follow the new size.
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    center.post(QStringLiteral("mainWindowZoomed"));
    center.post(QStringLiteral("previewTypeChanged"));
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
    for (const PreviewTile& tile : m_controller.tiles()) {
        if (!tile.hidden && !tile.frame.isEmpty()) {
            paintTile(painter, tile);
        }
    }
}

void PreviewsBarView::paintTile(QPainter& painter, const PreviewTile& tile) const {
    const bool dark = previewsIsDark(m_hooks);
    const QColor line = dark ? QColor(255, 255, 255, 26) : QColor(0, 0, 0, 33);
    const QRectF square = tile.frame;
    const std::shared_ptr<MySinglePic> pic = tile.held.lock();
    if (!pic) {
        painter.setPen(QPen(line, tile.borderWidth));
        painter.setBrush(Qt::NoBrush);
        const double half = tile.borderWidth / 2;
        painter.drawRoundedRect(square.adjusted(half, half, -half, -half), 8, 8);
        return;
    }
    QImage image = tile.image;
    if (image.isNull() && tile.drawsThumb) {
        image = pic->spThumb();
    }
    const double border = tile.borderWidth;
    const QRectF inner = square.adjusted(border, border, -border, -border);
    QRectF picture = inner;
    if (!image.isNull() && image.width() > 0 && image.height() > 0) {
        const QSizeF fitted = QSizeF(image.size()).scaled(inner.size(), Qt::KeepAspectRatio);
        picture = QRectF(inner.center().x() - fitted.width() / 2, inner.center().y() - fitted.height() / 2,
                         fitted.width(), fitted.height());
    }
    // The frame around the picture: the selection colour for the active tiles.
    const QColor frameColor = tile.usesActiveBorder || tile.isActive ? palette().color(QPalette::Highlight) : line;
    QPainterPath outline;
    outline.addRoundedRect(picture.adjusted(-border, -border, border, border), 4, 4);
    painter.fillPath(outline, frameColor);
    if (!image.isNull()) {
        painter.drawImage(picture, image);
    } else {
        painter.fillRect(picture, dark ? QColor(60, 60, 60) : QColor(225, 225, 225));
        if (tile.isMissing) {
            painter.setPen(dark ? QColor(200, 200, 200) : QColor(90, 90, 90));
            QFont font = painter.font();
            font.setPointSizeF(std::max(8.0, picture.height() / 6));
            painter.setFont(font);
            painter.drawText(picture, Qt::AlignCenter, QStringLiteral("?"));
        }
    }
    // The media type at the picture's lower left.
    const PreviewsMediaIcon* icon = pic->isMovie() ? &m_icons.movieIcon : nullptr;
    if (icon) {
        const double scale = devicePixelRatioF();
        const QImage tinted = icon->tinted(scale, QColor(255, 255, 255, 230));
        const QRectF where(picture.left() + 5, picture.bottom() - 5 - icon->pointSize.height(),
                           icon->pointSize.width(), icon->pointSize.height());
        painter.fillRect(where.adjusted(-2, -2, 2, 2), QColor(0, 0, 0, 90));
        painter.drawImage(where, tinted);
    }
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
        if (band.contains(point) && m_controller.tileAt(event->position()) < 0 && !fullScreen && window()->windowHandle()) {
            window()->windowHandle()->startSystemMove();
        }
    }
    event->accept();
}

void PreviewsBarView::mouseMoveEvent(QMouseEvent* event) {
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
