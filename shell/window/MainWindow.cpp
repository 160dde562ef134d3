#include "shell/window/MainWindow.h"

#include "shell/window/status/EmptyWindowHint.h"
#include "shell/window/navigation/SplitLayout.h"
#include "shell/window/status/StatusStrip.h"
#include "shell/window/navigation/ViewPlaceholder.h"

#include "platform/Localized.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace {

// Per place: the object name, the text key of its placeholder.
struct PlaceInfo {
    MainWindow::Place place;
    const char* name;
    const char* textKey;
};
constexpr PlaceInfo kPlaces[] = {
    {MainWindow::Place::Sidebar, "sidebar", "placeholder_sidebar"},
    {MainWindow::Place::Timelines, "timelines", "placeholder_timelines"},
    {MainWindow::Place::PreviewsBar, "previewsBar", "placeholder_previewsBar"},
    {MainWindow::Place::Grid, "grid", "placeholder_grid"},
    {MainWindow::Place::List, "list", "placeholder_list"},
    {MainWindow::Place::Map, "map", "placeholder_map"},
    {MainWindow::Place::SidePreviewsBar, "sidePreviewsBar", "placeholder_previewsBar"},
    {MainWindow::Place::GridPreviewsBar, "gridPreviewsBar", "placeholder_previewsBar"},
};

const PlaceInfo& infoOf(MainWindow::Place place) {
    for (const PlaceInfo& info : kPlaces) {
        if (info.place == place) {
            return info;
        }
    }
    return kPlaces[0];
}

}   // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), m_mainSplit(new QSplitter(Qt::Horizontal, this)), m_content(new QStackedWidget),
      m_timelineSplit(new QSplitter(Qt::Vertical)), m_timelinePane(new QWidget), m_gridPage(new QWidget),
      m_gridColumn(new QSplitter(Qt::Vertical)), m_gridArea(new QSplitter(Qt::Horizontal)),
      m_statusStrip(new StatusStrip) {
    setObjectName(QStringLiteral("mainWindow"));
    // "[*]" shows the edited mark while a folder has unsaved work.
    setWindowTitle(platform::localized(QStringLiteral("appName")) + QStringLiteral("[*]"));
    setMinimumSize(kMinWidth, kMinHeight);
    resize(1200, 800);

    // Main split: sidebar, main content, side previews bar (hidden until the grid adds it).
    m_mainSplit->setObjectName(QStringLiteral("mainSplit"));
    m_mainSplit->setChildrenCollapsible(false);
    m_content->setObjectName(QStringLiteral("mainContent"));
    m_content->setMinimumWidth(static_cast<int>(SplitLayout::kMainContentMinWidth));
    m_mainSplit->addWidget(makePlaceholder(Place::Sidebar));
    m_mainSplit->addWidget(m_content);
    m_mainSplit->addWidget(makePlaceholder(Place::SidePreviewsBar));
    m_mainSplit->setStretchFactor(0, 0);
    m_mainSplit->setStretchFactor(1, 1);
    m_mainSplit->setStretchFactor(2, 0);
    m_mainSplit->widget(2)->hide();
    m_views[Place::Sidebar] = m_mainSplit->widget(0);
    m_views[Place::SidePreviewsBar] = m_mainSplit->widget(2);
    m_views[Place::Sidebar]->setMinimumWidth(static_cast<int>(SplitLayout::kSidebarMinWidth));
    m_views[Place::Sidebar]->setMaximumWidth(static_cast<int>(SplitLayout::kSidebarMaxWidth));

    // Timelines page: the timelines with the status bar, above the previews bar.
    auto* paneLayout = new QVBoxLayout(m_timelinePane);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    paneLayout->setSpacing(0);
    m_views[Place::Timelines] = makePlaceholder(Place::Timelines);
    paneLayout->addWidget(m_views[Place::Timelines], 1);
    m_timelineSplit->setObjectName(QStringLiteral("timelineSplit"));
    m_timelineSplit->setChildrenCollapsible(false);
    m_timelineSplit->addWidget(m_timelinePane);
    m_views[Place::PreviewsBar] = makePlaceholder(Place::PreviewsBar);
    m_timelineSplit->addWidget(m_views[Place::PreviewsBar]);
    m_timelineSplit->setStretchFactor(0, 1);
    m_views[Place::PreviewsBar]->setMinimumHeight(static_cast<int>(SplitLayout::kTimelineBottomMinHeight));
    m_content->addWidget(m_timelineSplit);

    // Grid area: grid, list and map; the navigation shows one or two of them.
    auto* gridLayout = new QVBoxLayout(m_gridPage);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    m_gridArea->setObjectName(QStringLiteral("gridArea"));
    for (Place place : {Place::Grid, Place::List, Place::Map}) {
        m_views[place] = makePlaceholder(place);
        m_gridArea->addWidget(m_views[place]);
        m_views[place]->hide();
    }
    // The grid's bottom previews bar spans the whole area, under both halves of a split.
    m_gridColumn->setObjectName(QStringLiteral("gridColumn"));
    m_gridColumn->setChildrenCollapsible(false);
    // The area sits in a plain box: a splitter nested straight in another takes a maximum size of 0 while none of its
    // views shows (between a view hidden and the next shown), and the outer one keeps that limit.
    auto* areaBox = new QWidget;
    auto* areaLayout = new QVBoxLayout(areaBox);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->addWidget(m_gridArea);
    m_gridColumn->addWidget(areaBox);
    m_views[Place::GridPreviewsBar] = makePlaceholder(Place::GridPreviewsBar);
    m_gridColumn->addWidget(m_views[Place::GridPreviewsBar]);
    m_views[Place::GridPreviewsBar]->hide();
    m_gridColumn->setStretchFactor(0, 1);
    m_gridColumn->setStretchFactor(1, 0);
    gridLayout->addWidget(m_gridColumn, 1);
    m_content->addWidget(m_gridPage);
    // Shown until the first folder opens (the application says when), over the view of the page in front.
    m_emptyHint = new EmptyWindowHint(*m_content);

    setCentralWidget(m_mainSplit);
    placeStatusStrip(Page::Timelines);
    coverWithEmptyHint();
    m_mainSplit->setSizes({300, 900, 0});
    updateTimelinePaneMinimum();
}

QString MainWindow::placeName(Place place) { return QLatin1String(infoOf(place).name); }

QWidget* MainWindow::makePlaceholder(Place place) const {
    const PlaceInfo& info = infoOf(place);
    return new ViewPlaceholder(QLatin1String(info.name), platform::localized(QLatin1String(info.textKey)));
}

QWidget* MainWindow::view(Place place) const {
    const auto it = m_views.find(place);
    return it == m_views.end() ? nullptr : it->second;
}

void MainWindow::setView(Place place, QWidget* newView) {
    QWidget* old = view(place);
    if (!old || !newView || old == newView) {
        return;
    }
    newView->setObjectName(placeName(place));
    QWidget* parent = old->parentWidget();
    if (auto* splitter = qobject_cast<QSplitter*>(parent)) {
        const int index = splitter->indexOf(old);
        const bool visible = old->isVisibleTo(splitter);
        newView->setMinimumSize(old->minimumSize());
        newView->setMaximumSize(old->maximumSize());
        // In the splitter before it is shown: shown without a parent it would become a window of its own first.
        splitter->replaceWidget(index, newView);
        newView->setVisible(visible);
    } else if (parent && parent->layout()) {
        parent->layout()->replaceWidget(old, newView);
    }
    m_views[place] = newView;
    if (place == Place::Timelines) {
        coverWithEmptyHint();
    }
    // Out of sight at once: the old widget stays a child of the window until its deletion comes round.
    old->hide();
    old->deleteLater();
}

void MainWindow::showPage(Page page) {
    m_content->setCurrentIndex(static_cast<int>(page));
    placeStatusStrip(page);
    coverWithEmptyHint();
}

void MainWindow::coverWithEmptyHint() {
    // The timelines or the grid area: where a dropped folder is opened.
    m_emptyHint->cover(currentPage() == Page::Timelines ? view(Place::Timelines) : m_gridArea);
}

void MainWindow::setEmptyHintShown(bool shown) {
    m_emptyHint->setVisible(shown);
    if (shown) {
        m_emptyHint->raise();
    }
}

MainWindow::Page MainWindow::currentPage() const { return static_cast<Page>(m_content->currentIndex()); }

void MainWindow::placeStatusStrip(Page page) {
    QWidget* host = page == Page::Timelines ? m_timelinePane : m_gridPage;
    if (m_statusStrip->parentWidget() == host) {
        return;
    }
    static_cast<QVBoxLayout*>(host->layout())->addWidget(m_statusStrip);
    m_statusStrip->switchToMode(page == Page::Timelines ? 0 : 2);
    m_statusStrip->show();
}

void MainWindow::updateTimelinePaneMinimum() {
    // The top pane's minimum counts the area under the toolbar; here the toolbar sits above the panes.
    int toolbarHeight = 0;
    for (QToolBar* toolbar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
        if (toolbar->isVisible() || !isVisible()) {
            toolbarHeight = qMax(toolbarHeight, toolbar->sizeHint().height());
        }
    }
    m_timelinePane->setMinimumHeight(qMax(0, static_cast<int>(SplitLayout::kTimelineTopMinHeight) - toolbarHeight));
    if (QWidget* previews = view(Place::PreviewsBar)) {
        previews->setMinimumHeight(qMax(0, static_cast<int>(SplitLayout::kTimelineBottomMinHeight) - toolbarHeight));
    }
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape ||
        (event->key() == Qt::Key_Period && event->modifiers().testFlag(Qt::ControlModifier))) {
        event->accept();
        Q_EMIT cancelOperationRequested();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_allowClose) {
        event->accept();
        return;
    }
    event->ignore();
    Q_EMIT closeRequested();
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        Q_EMIT activationChanged(isActiveWindow());
    }
    QMainWindow::changeEvent(event);
}
