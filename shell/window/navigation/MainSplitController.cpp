#include "shell/window/navigation/MainSplitController.h"
#include "sidebar/SidebarLayoutRules.h"

#include "shell/window/MainWindow.h"
#include "shell/window/navigation/MySplitViewAnimation.h"

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/NotificationNames.h"

#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QSplitterHandle>

#include <algorithm>

namespace {

// Indexes of the main split's items.
constexpr int kSidebar = 0;
constexpr int kMainContent = 1;
constexpr int kSidePreviews = 2;

int itemIndexForType(int type) { return type == 1 ? kSidebar : kSidePreviews; }

}   // namespace

MainSplitController::MainSplitController(MainWindow& window, platform::UserDefaults& defaults, Hooks hooks,
                                         QObject* parent)
    : QObject(parent), m_window(window), m_defaults(defaults), m_hooks(std::move(hooks)) {
    connect(m_window.mainSplit(), &QSplitter::splitterMoved, this, &MainSplitController::splitViewDidResizeSubviews);
    // The sidebar's edge is the handle after it.
    if (QSplitterHandle* edge = m_window.mainSplit()->handle(kSidebar + 1)) {
        edge->installEventFilter(this);
    }
}

bool MainSplitController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        watched == m_window.mainSplit()->handle(kSidebar + 1)) {
        sidebarEdgeDoubleClicked();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void MainSplitController::sidebarEdgeDoubleClicked() {
    if (isSidebarCollapsed() || !m_hooks.sidebarContentWidth) {
        return;
    }
    const double current = item(kSidebar)->width();
    const double minimum = std::max<double>(SplitLayout::kSidebarMinWidth, item(kSidebar)->minimumWidth());
    const sidebar::fit_width::DividerDoubleClick click = sidebar::fit_width::dividerDoubleClick(
        m_hooks.sidebarContentWidth(), minimum, item(kSidebar)->maximumWidth(), current, m_oldWidthBeforeDoubleClick);
    m_oldWidthBeforeDoubleClick = click.oldWidthBeforeDoubleClick;
    const int target = static_cast<int>(click.target);
    QTimer::singleShot(100, this, [this, target] {
        if (!isSidebarCollapsed()) {
            setItemWidth(kSidebar, target);
            splitViewDidResizeSubviews();
        }
    });
}

QWidget* MainSplitController::item(int index) const { return m_window.mainSplit()->widget(index); }

bool MainSplitController::isItemCollapsed(int index) const {
    QWidget* widget = item(index);
    return !widget || widget->isHidden();
}

bool MainSplitController::isSidebarCollapsed() const { return isItemCollapsed(kSidebar); }

bool MainSplitController::isPrevsBarCollapsed() const { return isItemCollapsed(kSidePreviews); }

void MainSplitController::setItemWidth(int index, int width) {
    QSplitter* split = m_window.mainSplit();
    QList<int> sizes = split->sizes();
    if (index >= sizes.size()) {
        return;
    }
    const int delta = width - sizes[index];
    sizes[index] = width;
    sizes[kMainContent] = qMax(0, sizes[kMainContent] - delta);
    split->setSizes(sizes);
}

void MainSplitController::setItemCollapsed(int index, bool collapsed) {
    QWidget* widget = item(index);
    if (!widget) {
        return;
    }
    const bool was = widget->isHidden();
    widget->setVisible(!collapsed);
    if (index != kSidebar) {
        return;
    }
    if (was != collapsed) {
        platform::NotificationCenter::main().post(notifications::kSplitViewItemDidChangeCollapsed, widget,
                                                  {{QStringLiteral("isCollapsed"), collapsed}});
        Q_EMIT sidebarCollapsedChanged(collapsed);
    }
    if (!(m_hooks.isFspOrVqsFspInFront && m_hooks.isFspOrVqsFspInFront())) {
        m_defaults.setValue(QStringLiteral("searchFilterBarCollapsed"), collapsed);
    }
}

bool MainSplitController::collapseSidebar() {
    if (isSidebarCollapsed()) {
        return false;
    }
    setItemCollapsed(kSidebar, true);
    return true;
}

void MainSplitController::uncollapseSidebar() {
    setItemCollapsed(kSidebar, false);
    applyRememberedSidebarWidth();
}

bool MainSplitController::collapsePrevsBar() {
    if (isPrevsBarCollapsed()) {
        return false;
    }
    setItemCollapsed(kSidePreviews, true);
    return true;
}

void MainSplitController::uncollapsePrevsBar() {
    setItemCollapsed(kSidePreviews, false);
    setItemWidth(kSidePreviews, static_cast<int>(rememberedWidth(2)));
}

double MainSplitController::rememberedWidth(int type) const {
    const QString key = type == 1 ? (m_hooks.sidebarWidthKey ? m_hooks.sidebarWidthKey() : QString())
                                  : (m_hooks.previewsWidthKey ? m_hooks.previewsWidthKey() : QString());
    const double minimum = type == 1 ? SplitLayout::kSidebarMinWidth : SplitLayout::kSidePreviewsMinWidth;
    return key.isEmpty() ? minimum : qMax(minimum, m_defaults.doubleForKey(key));
}

void MainSplitController::applyRememberedSidebarWidth() {
    if (isSidebarCollapsed()) {
        return;
    }
    const bool wasStopped = m_isRememberingStopped;
    m_isRememberingStopped = true;
    setItemWidth(kSidebar, static_cast<int>(rememberedWidth(1)));
    m_isRememberingStopped = wasStopped;
}

void MainSplitController::toggleSidebar() { toggle(1); }

void MainSplitController::togglePreviewsBarAnimated() { toggle(2); }

void MainSplitController::toggle(int type) {
    const SplitLayout::AnimKind running =
        m_hooks.activeSidebarAnimType ? m_hooks.activeSidebarAnimType() : SplitLayout::AnimKind::None;
    if (running != SplitLayout::AnimKind::None || m_isTogglingSidebar) {
        m_didTryToggleSidebar = type;   // replayed when the running animation ends; the last request wins
        return;
    }
    const int index = itemIndexForType(type);
    if (!item(index)) {
        return;
    }
    const bool collapsed = isItemCollapsed(index);
    SplitLayout::ToggleWidths widths;
    widths.windowWidth = m_window.width();
    widths.sidebarCollapsed = isSidebarCollapsed();
    widths.sidebarWidth = isSidebarCollapsed() ? 0 : item(kSidebar)->width();
    widths.rememberedSidebarWidth = rememberedWidth(1);
    widths.previewsCollapsed = isPrevsBarCollapsed();
    widths.previewsWidth = isPrevsBarCollapsed() ? 0 : item(kSidePreviews)->width();
    widths.rememberedPreviewsWidth = rememberedWidth(2);
    const SplitLayout::AnimKind kind =
        SplitLayout::animKindForToggle(type, collapsed, SplitLayout::canUseCustomAnimation(type, widths));
    m_isTogglingSidebar = true;
    if (m_hooks.setActiveSidebarAnimType) {
        m_hooks.setActiveSidebarAnimType(kind);
    }
    QWidget* widget = item(index);
    const int from = collapsed ? 0 : widget->width();
    const int to = collapsed ? static_cast<int>(rememberedWidth(type)) : 0;
    if (kind == SplitLayout::AnimKind::None) {
        // No room for the animation: the item appears at once.
        setItemCollapsed(index, !collapsed);
        setItemWidth(index, to);
        endToggle();
        return;
    }
    // While animating the item may pass below its minimum width.
    widget->setMinimumWidth(0);
    if (collapsed) {
        setItemCollapsed(index, false);
        setItemWidth(index, 0);
    }
    m_animation = new MySplitViewAnimation(
        from, to, [this, index](int width) { setItemWidth(index, width); },
        [this, type, index, collapsed, widget] {
            widget->setMinimumWidth(
                static_cast<int>(type == 1 ? SplitLayout::kSidebarMinWidth : SplitLayout::kSidePreviewsMinWidth));
            if (!collapsed) {
                setItemCollapsed(index, true);
            }
            endToggle();
        },
        this);
    m_animation->start();
}

void MainSplitController::endToggle() {
    if (m_animation) {
        m_animation->deleteLater();
        m_animation = nullptr;
    }
    if (m_hooks.setActiveSidebarAnimType) {
        m_hooks.setActiveSidebarAnimType(SplitLayout::AnimKind::None);
    }
    m_isTogglingSidebar = false;
    splitViewDidResizeSubviews();
    Q_EMIT animationEnded();
    if (m_didTryToggleSidebar != 0) {
        const int queued = m_didTryToggleSidebar;
        m_didTryToggleSidebar = 0;
        toggle(queued);
    }
}

void MainSplitController::finishAnimation() {
    if (m_animation) {
        m_animation->stop();
    }
}

void MainSplitController::splitViewDidResizeSubviews() {
    if (m_isTogglingSidebar || m_isRememberingStopped ||
        (m_hooks.isWidthMemoryPaused && m_hooks.isWidthMemoryPaused())) {
        return;
    }
    if (!isSidebarCollapsed() && m_hooks.sidebarWidthKey) {
        const int width = item(kSidebar)->width();
        if (width > 0) {
            m_defaults.setValue(m_hooks.sidebarWidthKey(), qMax<double>(width, SplitLayout::kSidebarMinWidth));
        }
    }
    if (!isPrevsBarCollapsed() && m_hooks.previewsWidthKey) {
        const int width = item(kSidePreviews)->width();
        if (width > 0) {
            m_defaults.setValue(m_hooks.previewsWidthKey(), qMax<double>(width, SplitLayout::kSidePreviewsMinWidth));
        }
    }
}
