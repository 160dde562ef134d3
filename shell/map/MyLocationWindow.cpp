#include "shell/map/MyLocationWindow.h"

#include "shell/window/frames/FrameAutosaveWatcher.h"
#include "shell/window/toolbar/ShellIcons.h"

#include "platform/Localized.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWindow>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

MapSubToolbarView::MapSubToolbarView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mapSubToolbar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(2);
    add(Control::Zoom, "mapSubZoom", "arrow.up.backward.and.arrow.down.forward", "toolbar_13_label", false);
    layout->addSpacing(8);
    add(Control::SelectRadius, "mapSubSelectRadius", "circle.dashed", "location_selectionRadius_tooltip", true);
    add(Control::SelectRect, "mapSubSelectRect", "square.dashed", "location_selectionRect_tooltip", true);
    layout->addSpacing(8);
    add(Control::Filter, "mapSubFilter", "line.3.horizontal.decrease.circle", "location_filter_tooltip", true);
    add(Control::Move, "mapSubMove", "mappin.and.ellipse", "location_moveLocation_tooltip", true);
    layout->addStretch(1);
    add(Control::FolderFilter, "mapSubFolderFilter", "map", "toolbar_16_label", false);
    apply(m_state);
}

QToolButton* MapSubToolbarView::add(Control control, const char* name, const char* symbol, const char* toolTipKey,
                                    bool checkable) {
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setIcon(ShellIcons::icon(QLatin1String(symbol)));
    button->setToolTip(platform::localized(QLatin1String(toolTipKey)));
    button->setCheckable(checkable);
    layout()->addWidget(button);
    // The state comes from the map: a click asks, it does not toggle the button by itself.
    connect(button, &QToolButton::clicked, this, [this, control, button] {
        apply(m_state);
        Q_EMIT clicked(control, button->mapToGlobal(QPoint(0, button->height())));
    });
    m_buttons.emplace_back(control, button);
    return button;
}

QToolButton* MapSubToolbarView::button(Control control) const {
    for (const auto& [c, b] : m_buttons) {
        if (c == control) {
            return b;
        }
    }
    return nullptr;
}

void MapSubToolbarView::apply(const mapsub::State& state) {
    m_state = state;
    const auto segment = [this](Control control, const mapsub::Segment& s) {
        QToolButton* b = button(control);
        b->setEnabled(s.enabled);
        b->setChecked(s.selected);
        QString tip = platform::localized(s.toolTipKey);
        if (s.wrongMode) {
            tip += platform::localized(QStringLiteral("location_selectionWrongMode_tooltip"));
        }
        b->setToolTip(tip);
    };
    button(Control::Zoom)->setEnabled(state.zoomEnabled);
    segment(Control::SelectRadius, state.radius);
    segment(Control::SelectRect, state.rect);
    button(Control::Filter)->setEnabled(state.filterEnabled);
    button(Control::Filter)->setChecked(state.filterChecked);
    button(Control::Move)->setEnabled(state.moveEnabled);
    button(Control::Move)->setChecked(state.moveChecked);
    button(Control::FolderFilter)->setEnabled(state.folderFilterEnabled);
}

MyLocationWindow::MyLocationWindow(QWidget* parent, platform::UserDefaults& defaults, Hooks hooks)
    : QWidget(parent, Qt::Window), m_hooks(std::move(hooks)), m_toolbar(new MapSubToolbarView(this)),
      m_slot(new QWidget(this)), m_status(new QLabel(this)) {
    setObjectName(QStringLiteral("locationWindow"));
    setWindowTitle(platform::localized(QStringLiteral("locationWindow_title")));
    setMinimumSize(420, 300);
    resize(900, 650);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolbar->setFixedHeight(kToolbarHeight);
    layout->addWidget(m_toolbar);
    m_slot->setObjectName(QStringLiteral("locationWindowMapSlot"));
    auto* slotLayout = new QVBoxLayout(m_slot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_slot, 1);
    m_status->setObjectName(QStringLiteral("locationWindowStatus"));
    m_status->setFixedHeight(kBottomBarHeight);
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setContentsMargins(8, 1, 8, 0);
    layout->addWidget(m_status);
    new FrameAutosaveWatcher(*this, defaults, kFrameAutosaveName, &FrameAutosaveWatcher::placeOverParentWindow);
}

void MyLocationWindow::setStatusText(const QString& text, const QString& toolTip) {
    m_status->setText(text);
    m_status->setToolTip(toolTip);
}

QString MyLocationWindow::statusText() const { return m_status->text(); }

void MyLocationWindow::setDark(bool dark) {
    if (m_dark != dark) {
        m_dark = dark;
        update();
    }
}

bool MyLocationWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if ((event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) &&
        m_hooks.activeChanged) {
        m_hooks.activeChanged(event->type() == QEvent::WindowActivate);
    }
    return handled;
}

void MyLocationWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous() && m_hooks.closed) {
        m_hooks.closed();
    }
}

void MyLocationWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_hooks.cancelOperation) {
        m_hooks.cancelOperation();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MyLocationWindow::mousePressEvent(QMouseEvent* event) {
    // The bottom bar moves the window, as a title bar would.
    if (event->button() == Qt::LeftButton && event->position().y() >= height() - (kBottomBarHeight + 1) &&
        !isFullScreen() && windowHandle() && windowHandle()->startSystemMove()) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void MyLocationWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // The line between the map and the bottom bar.
    QPainter painter(this);
    QColor line(Qt::black);
    line.setAlphaF(m_dark ? 0.75f : 0.2f);
    painter.fillRect(QRectF(0.0, height() - kBottomBarHeight - 1.0, width(), 1.0), line);
}
