#include "shell/sidebar/FoldersWindow.h"

#include "platform/Localized.h"
#include "sidebar/FoldersWindowLayout.h"

#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// How long the chosen row blinks off and on again before the window closes.
constexpr int kBlinkMs = 100;
// How long a temporary status stays in the tooltip.
constexpr int kStatusMs = 4000;
constexpr int kStripHeight = 20;

// The check mark and the folder icon side by side, as one icon of the row.
QIcon rowIcon(const QIcon& folder, bool checked) {
    QPixmap pixmap(48, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    if (checked) {
        painter.setPen(QPen(QApplication::palette().color(QPalette::Text), 2.0));
        painter.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(6, 12), QPointF(12, 3)}));
    }
    folder.paint(&painter, QRect(16, 0, 30, 15));
    painter.end();
    return QIcon(pixmap);
}

sidebar::FoldersWindowEvent::Key keyOf(const QKeyEvent& key) {
    using Key = sidebar::FoldersWindowEvent::Key;
    switch (key.key()) {
    case Qt::Key_Tab:
        return Key::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return Key::Choose;
    case Qt::Key_Up:
        return Key::Up;
    case Qt::Key_Down:
        return Key::Down;
    case Qt::Key_Escape:
        return Key::Escape;
    case Qt::Key_A:
        return Key::A;
    default:
        return key.text().isEmpty() && key.key() == 0 ? Key::None : Key::Other;
    }
}

}   // namespace

FoldersWindow::FoldersWindow(Hooks hooks, platform::UserDefaults& defaults)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      m_hooks(std::move(hooks)), m_input(*this), m_help(defaults) {
    setObjectName(QStringLiteral("foldersWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_closeButton = new QToolButton(this);
    m_closeButton->setObjectName(QStringLiteral("foldersWindowCloseButton"));
    m_closeButton->setText(QStringLiteral("×"));
    m_closeButton->setAutoRaise(true);
    m_closeButton->setToolTip(platform::localized(QStringLiteral("folderSelect_closeButton_tooltip")));
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("foldersTable"));
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setUniformItemSizes(true);
    m_list->setIconSize(QSize(48, 16));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);   // the selection is the highlight
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_closeButton, 0, Qt::AlignRight);
    layout->addWidget(m_list, 1);
    for (QLabel** strip : {&m_topStrip, &m_bottomStrip}) {
        *strip = new QLabel(strip == &m_topStrip ? QStringLiteral("▲") : QStringLiteral("▼"), this);
        (*strip)->setAlignment(Qt::AlignCenter);
        (*strip)->setAutoFillBackground(true);
        (*strip)->hide();
    }
    m_topStrip->setObjectName(QStringLiteral("scrollAreaTop"));
    m_bottomStrip->setObjectName(QStringLiteral("scrollAreaBottom"));
    m_tooltip = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    m_tooltip->setObjectName(QStringLiteral("foldersTooltip"));
    m_tooltip->setTextFormat(Qt::RichText);
    m_tooltip->setMargin(5);
    m_tooltip->setAttribute(Qt::WA_ShowWithoutActivating);
    m_scrollTimer.setSingleShot(true);
    m_topDelay.setSingleShot(true);
    m_statusTimer.setSingleShot(true);
    connect(m_closeButton, &QToolButton::clicked, this, [this] { closeWindow(); });
    connect(&m_topDelay, &QTimer::timeout, this, [this] {
        if (m_topStrip->isVisible() && !m_scrollTimer.isActive()) {
            m_input.setDidEnter(true);
            scrollToTop();
        }
    });
    connect(&m_statusTimer, &QTimer::timeout, this, [this] {
        clearTempStatus();
        presentTooltip();   // the folder's own tooltip comes back
    });
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { verifyScrollAreas(); });
}

FoldersWindow::~FoldersWindow() {
    if (m_open) {
        qApp->removeEventFilter(this);
    }
    delete m_tooltip;
}

void FoldersWindow::refreshRows() {
    const int highlighted = highlightedRow();
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    if (!m_open && !m_closing) {
        return;   // a closed window has no rows
    }
    for (const Row& row : m_hooks.rows()) {
        auto* item = new QListWidgetItem(rowIcon(row.icon, row.selected), row.title, m_list);
        item->setSizeHint(QSize(0, static_cast<int>(sidebar::kFoldersWindowRowHeight)));
        item->setData(Qt::UserRole, row.selected);
        item->setData(Qt::UserRole + 1, row.tooltip);
    }
    highlightRow(highlighted);
}

void FoldersWindow::open(const QRect& pullDown, QWidget* pullDownWidget, double widestTitle) {
    if (m_open) {
        return;
    }
    m_open = true;
    m_closing = false;
    m_pullDown = pullDownWidget;
    m_currentTooltipRow = -1;
    m_input.reset();
    std::vector<sidebar::FoldersHelpTexts::LoadedFolder> loaded;
    if (m_hooks.loadedFolders) {
        loaded = m_hooks.loadedFolders();
    }
    m_help.refreshCanUseValues(loaded, m_hooks.focusScrollingHelps);
    m_openedAt.start();
    qApp->installEventFilter(this);
    m_list->clearSelection();
    refreshRows();

    sidebar::FoldersWindowPlacement placement;
    placement.pullDown = QRectF(pullDown);
    placement.rows = m_list->count();
    placement.widestTitle = widestTitle;
    placement.screen = QRectF(m_hooks.fullScreen ? m_hooks.fullScreen() : QRect(0, 0, 1920, 1080));
    placement.visibleScreen =
        QRectF(m_hooks.screenOfMainWindow ? m_hooks.screenOfMainWindow() : placement.screen.toRect());
    placement.fullScreen = m_hooks.isFullScreen && m_hooks.isFullScreen();
    setGeometry(sidebar::foldersWindowFrame(placement).toAlignedRect());

    // The single selected folder is highlighted; a compound selection shows its first folder.
    const std::set<int> selected = selectedRows();
    if (selected.size() == 1) {
        highlightRow(*selected.begin());
        m_list->scrollToItem(m_list->item(*selected.begin()));
    } else if (selected.empty() && m_list->count() == 1) {
        highlightRow(0);
    } else if (!selected.empty()) {
        m_list->scrollToItem(m_list->item(*selected.begin()));
    }
    show();
    raise();
    verifyScrollAreas();
    presentTooltip();
}

void FoldersWindow::closeWindow() {
    if (!m_open) {
        return;
    }
    m_scrollTimer.stop();
    clearTempStatus();
    finishClose(std::nullopt);
}

void FoldersWindow::chooseRow(int row) {
    if (!m_open) {
        return;
    }
    // The window counts as closed from here on; the row blinks off and on, then the window goes.
    m_scrollTimer.stop();
    qApp->removeEventFilter(this);
    m_open = false;
    m_closing = true;
    m_alternate = (QGuiApplication::keyboardModifiers() & Qt::AltModifier) != 0;
    m_list->clearSelection();
    QTimer::singleShot(kBlinkMs, this, [this, row] {
        highlightRow(std::max(row, 0));
        QTimer::singleShot(kBlinkMs, this, [this, row] { finishClose(row); });
    });
}

void FoldersWindow::finishClose(std::optional<int> row) {
    clearTempStatus();
    if (m_open) {
        qApp->removeEventFilter(this);
    }
    m_open = false;
    m_closing = false;
    m_tooltip->hide();
    hide();
    m_topStrip->hide();
    m_bottomStrip->hide();
    m_list->clear();
    if (m_hooks.closed) {
        m_hooks.closed();
    }
    if (row) {
        // The folder is selected once the window has gone.
        const bool alternate = m_alternate;
        m_alternate = false;
        QTimer::singleShot(0, this, [this, chosen = *row, alternate] {
            if (m_hooks.choose) {
                m_hooks.choose(chosen, alternate);
            }
            if (alternate) {
                usedOption(2);
            }
        });
    }
    m_input.setWasScrolledByKey(false);
}

int FoldersWindow::rowCount() const { return m_list->count(); }

int FoldersWindow::highlightedRow() const {
    const QList<QListWidgetItem*> items = m_list->selectedItems();
    return items.isEmpty() ? -1 : m_list->row(items.front());
}

void FoldersWindow::highlightRow(int row) {
    if (row < 0 || row >= m_list->count()) {
        m_list->clearSelection();
        return;
    }
    m_list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

void FoldersWindow::moveHighlight(int by) {
    const int row = highlightedRow();
    const int next = row < 0 ? (by > 0 ? 0 : m_list->count() - 1) : std::clamp(row + by, 0, m_list->count() - 1);
    highlightRow(next);
    if (QListWidgetItem* item = m_list->item(next)) {
        m_list->scrollToItem(item);
    }
}

void FoldersWindow::scrollBy(double step) {
    QScrollBar* bar = m_list->verticalScrollBar();
    const double listHeight = bar->maximum() + m_list->viewport()->height();
    bar->setValue(
        static_cast<int>(sidebar::clampedListScroll(bar->value(), step, listHeight, m_list->viewport()->height())));
    if (step != 0.0) {
        m_input.setWasScrolledByKey(false);
    }
    presentTooltip();
}

void FoldersWindow::scrollToTop() {
    m_scrollTimer.stop();
    if (!m_topStrip->isVisible()) {
        return;
    }
    const QPoint at = m_topStrip->mapFromGlobal(QCursor::pos());
    const bool onStrip = m_topStrip->rect().contains(at);
    const bool beyond = at.y() < 0 && at.x() >= 0 && at.x() < m_topStrip->width();
    if (!onStrip && !(m_input.didEnter() && beyond)) {
        return;
    }
    scrollBy(onStrip ? -sidebar::kStripScrollStep : -sidebar::kBeyondWindowScrollStep);
    m_scrollTimer.disconnect();
    connect(&m_scrollTimer, &QTimer::timeout, this, [this] { scrollToTop(); });
    m_scrollTimer.start(sidebar::kStripScrollIntervalMs);
}

void FoldersWindow::scrollToBottom() {
    m_scrollTimer.stop();
    if (!m_bottomStrip->isVisible()) {
        return;
    }
    const QPoint at = m_bottomStrip->mapFromGlobal(QCursor::pos());
    const bool onStrip = m_bottomStrip->rect().contains(at);
    const bool beyond = at.y() >= m_bottomStrip->height() && at.x() >= 0 && at.x() < m_bottomStrip->width();
    if (!onStrip && !beyond) {
        return;
    }
    scrollBy(onStrip ? sidebar::kStripScrollStep : sidebar::kBeyondWindowScrollStep);
    m_scrollTimer.disconnect();
    connect(&m_scrollTimer, &QTimer::timeout, this, [this] { scrollToBottom(); });
    m_scrollTimer.start(sidebar::kStripScrollIntervalMs);
}

void FoldersWindow::verifyScrollAreas() {
    const QScrollBar* bar = m_list->verticalScrollBar();
    const QRect list = m_list->geometry();
    m_topStrip->setGeometry(list.x(), list.y(), list.width(), kStripHeight);
    m_bottomStrip->setGeometry(list.x(), list.bottom() - kStripHeight + 1, list.width(), kStripHeight);
    m_topStrip->setVisible(m_open && bar->value() > bar->minimum());
    m_bottomStrip->setVisible(m_open && bar->value() < bar->maximum());
    m_topStrip->raise();
    m_bottomStrip->raise();
}

std::set<int> FoldersWindow::selectedRows() const {
    return m_hooks.selectedRows ? m_hooks.selectedRows() : std::set<int>{};
}

bool FoldersWindow::selectRowsIfAllowed(const std::set<int>& rows) {
    const bool changed = m_hooks.selectRows && m_hooks.selectRows(rows);
    if (changed) {
        refreshRows();
    }
    return changed;
}

void FoldersWindow::selectAll() {
    if (m_hooks.selectAll) {
        m_hooks.selectAll();
    }
    refreshRows();
}

void FoldersWindow::deselectAll() {
    if (m_hooks.deselectAll) {
        m_hooks.deselectAll();
    }
    refreshRows();
}

void FoldersWindow::focusFirstMediumOfHighlightedFolder() {
    if (m_hooks.focusFirstMedium && highlightedRow() >= 0) {
        m_hooks.focusFirstMedium(highlightedRow());
    }
}

void FoldersWindow::usedOption(int option) {
    if (m_help.usedOption(option)) {
        m_currentTooltipRow = -1;
        presentTooltip();
    }
}

void FoldersWindow::showTempStatus(const QString& status) {
    if (!m_open || status.isEmpty()) {
        return;
    }
    m_status = status;
    m_currentTooltipRow = -1;
    presentTooltip();
}

void FoldersWindow::clearTempStatus() {
    m_statusTimer.stop();
    m_status.clear();
    m_currentTooltipRow = -1;
}

void FoldersWindow::presentTooltip() {
    const int row = highlightedRow();
    QListWidgetItem* item = row >= 0 ? m_list->item(row) : nullptr;
    const QRect rowRect = item ? m_list->visualItemRect(item) : QRect();
    if (!item || !isVisible() || !rowRect.intersects(m_list->viewport()->rect())) {
        clearTempStatus();
        m_tooltip->hide();
        return;
    }
    if (m_currentTooltipRow != row) {
        m_currentTooltipRow = row;
        QString text;
        if (!m_status.isEmpty()) {
            if (!m_statusTimer.isActive()) {
                text = QStringLiteral("<span style=\"color:#bf0000\">%1</span>").arg(m_status.toHtmlEscaped());
                m_statusTimer.start(kStatusMs);
            }
        } else {
            text = item->data(Qt::UserRole + 1).toString().toHtmlEscaped();
        }
        if (!text.isEmpty()) {
            if (m_help.applies()) {
                text += QStringLiteral("<br><span style=\"color:#d26b00\">%1</span>")
                            .arg(m_help.hintText().toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
            }
            m_tooltip->setText(text.replace(QLatin1Char('\n'), QStringLiteral("<br>")));
            m_tooltip->adjustSize();
        }
    }
    const QRect onScreen(m_list->viewport()->mapToGlobal(rowRect.topLeft()), rowRect.size());
    const QRect bounds = m_hooks.screenOfMainWindow ? m_hooks.screenOfMainWindow() : QRect(0, 0, 1920, 1080);
    const QSizeF text(std::max(0, m_tooltip->sizeHint().width() - 15),
                      std::max(0, m_tooltip->sizeHint().height() - 10));
    m_tooltip->setGeometry(sidebar::foldersTooltipFrame(QRectF(onScreen), text, QRectF(bounds)).toAlignedRect());
    m_tooltip->show();
}

sidebar::FoldersWindowEvent FoldersWindow::describe(QEvent* event) const {
    using Kind = sidebar::FoldersWindowEvent::Kind;
    sidebar::FoldersWindowEvent e;
    e.secondsSinceOpening = static_cast<double>(m_openedAt.elapsed()) / 1000.0;
    QPoint global = QCursor::pos();
    Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        e.kind = Kind::KeyDown;
        e.key = keyOf(*key);
        modifiers = key->modifiers();
        break;
    }
    case QEvent::Wheel:
        e.kind = Kind::ScrollWheel;
        global = static_cast<QWheelEvent*>(event)->globalPosition().toPoint();
        break;
    default: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        global = mouse->globalPosition().toPoint();
        modifiers = mouse->modifiers();
        e.clickCount = event->type() == QEvent::MouseButtonDblClick ? 2 : 1;
        if (event->type() == QEvent::MouseMove) {
            e.kind = (mouse->buttons() & Qt::LeftButton) ? Kind::Dragged : Kind::Moved;
        } else if (mouse->button() == Qt::RightButton) {
            e.kind = Kind::RightDown;
        } else {
            e.kind = event->type() == QEvent::MouseButtonRelease ? Kind::LeftUp : Kind::LeftDown;
        }
        break;
    }
    }
    e.command = (modifiers & Qt::ControlModifier) != 0;
    e.option = (modifiers & Qt::AltModifier) != 0;
    e.shift = (modifiers & Qt::ShiftModifier) != 0;
    e.control = (modifiers & Qt::MetaModifier) != 0;
    e.inWindow = geometry().contains(global);
    const QPoint inViewport = m_list->viewport()->mapFromGlobal(global);
    e.inList = e.inWindow && m_list->viewport()->rect().contains(inViewport);
    e.inScrollView = e.inList;
    if (e.inList) {
        const QModelIndex index = m_list->indexAt(inViewport);
        e.rowUnder = index.isValid() ? index.row() : -1;
    }
    const QPoint top = m_topStrip->mapFromGlobal(global);
    const QPoint bottom = m_bottomStrip->mapFromGlobal(global);
    const bool withinColumns = top.x() >= 0 && top.x() < m_topStrip->width();
    e.inTopStrip = m_topStrip->isVisible() && m_topStrip->rect().contains(top);
    e.inBottomStrip = m_bottomStrip->isVisible() && m_bottomStrip->rect().contains(bottom);
    e.inTopExtended = m_topStrip->isVisible() && withinColumns && top.y() < m_topStrip->height();
    e.inBottomExtended = m_bottomStrip->isVisible() && withinColumns && bottom.y() >= 0;
    if (e.inTopStrip || e.inBottomStrip) {
        e.inList = false;
        e.rowUnder = -1;
    }
    e.aboveCloseControl = m_pullDown && m_pullDown->rect().contains(m_pullDown->mapFromGlobal(global));
    return e;
}

bool FoldersWindow::eventFilter(QObject* watched, QEvent* event) {
    // Input reaches the application's windows first: that is where the window looks at it, once.
    if (!m_open || !qobject_cast<QWindow*>(watched)) {
        return false;
    }
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        break;
    default:
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) {
        m_help.clearPreventFlags();
    }
    m_wheel = event->type() == QEvent::Wheel ? static_cast<const QWheelEvent*>(event) : nullptr;
    const bool taken = m_input.handle(describe(event));
    m_wheel = nullptr;
    return taken;
}

void FoldersWindow::scrollByWheel() {
    // The window takes every event before its widgets: the list scrolls with the wheel as its own view would.
    if (!m_wheel) {
        return;
    }
    QWidget* viewport = m_list->viewport();
    const QPointF global = m_wheel->globalPosition();
    QWheelEvent wheel(viewport->mapFromGlobal(global), global, m_wheel->pixelDelta(), m_wheel->angleDelta(),
                      m_wheel->buttons(), m_wheel->modifiers(), m_wheel->phase(), m_wheel->inverted(),
                      m_wheel->source());
    QCoreApplication::sendEvent(viewport, &wheel);
}
