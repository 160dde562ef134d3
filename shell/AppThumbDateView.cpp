// The application's side of the thumb date view: what the window shows where (in global coordinates) for its
// placement, and the timelines, engines and views the view works with.

#include "shell/AppController.h"
#include "shell/grid/GridPlace.h"

#include "shell/grid/VQSController.h"
#include "shell/grid/VQSView.h"
#include "lists/MySelectionListController.h"
#include "map/MapDisplaySettings.h"
#include "platform/UserDefaults.h"
#include "previews/PreviewsBarController.h"
#include "shell/datetime/FolderShiftBarController.h"
#include "shell/datetime/ThumbDateView.h"
#include "shell/sidebar/MySearchBox.h"
#include "shell/sidebar/MySidebarController.h"
#include "shell/datetime/ThumbDateViewPlacing.h"
#include "shell/lists/SelectionListPlace.h"
#include "shell/lists/SelectionListTableView.h"
#include "shell/map/MapPaneController.h"
#include "shell/map/MapPlaceController.h"
#include "shell/map/MapPreviewStrip.h"
#include "shell/previews/AppPreviewsBar.h"
#include "shell/previews/PreviewsBarView.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/window/HubModeQueries.h"
#include "shell/window/Appearance.h"
#include "shell/window/MainWindow.h"
#include "shell/datetime/AppDateEngines.h"
#include "datetime/FolderDateShift.h"
#include "datetime/SingleDateChanges.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>

namespace {

// Gives the keyboard focus back to a view once the watched popover hides, then goes.
class FocusBackOnHide : public QObject {
public:
    FocusBackOnHide(QWidget* popover, QWidget* target) : QObject(popover), m_target(target) {
        popover->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && watched == parent()) {
            if (m_target && m_target->isVisible()) {
                m_target->setFocus(Qt::OtherFocusReason);
            }
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_target;
};

}   // namespace

struct AppController::AppThumbDateHost : ThumbDateViewPlacing::Host {
    explicit AppThumbDateHost(AppController& app) : m_app(app) {}

    ThumbDateViewAnchor::State placementState() const override {
        ThumbDateViewAnchor::State state;
        state.isTdvActivated = true;
        const HubModeQueries::PreviewState preview = m_app.previewState();
        // The grid's area also hosts the map and the list: the grid counts as shown only while its own view shows.
        const VQSView* gridView = m_app.m_grids->main() ? m_app.m_grids->main()->theView() : nullptr;
        state.isVqsSelectionModeVisible = HubModeQueries::isVqsSelectionModeVisible(preview) &&
                                          (!m_app.isMapVisible() || (gridView && gridView->isVisible()));
        state.splitType = preview.splitType;
        state.isSplitTypeVqs = HubModeQueries::isSplitTypeVqs(preview.splitType);
        state.isMapOpenOnMain = m_app.isMapVisible();
        if (const SelectionListPlace* list = m_app.selectionListPlace()) {
            state.isListOpenOnMain = list->isOpenInMainWindow();
            state.isListActive = list->isListVisible() && list->table() && list->table()->hasFocus();
        }
        state.arePreviewsVisible = m_app.userDefaults().boolForKey(QStringLiteral("vqsSelectionArePreviewsVisible"));
        return state;
    }

    std::optional<QPoint> listThumbAnchor(bool keysBackOnClose) override {
        SelectionListPlace* list = m_app.selectionListPlace();
        if (!list || !list->isOpenInMainWindow() || !list->isListVisible() || !list->table()) {
            return std::nullopt;
        }
        list->controller().synchronizeSelectionToTable();
        const QRect thumb = list->table()->activeThumbRect();
        if (thumb.isEmpty()) {
            return std::nullopt;
        }
        if (keysBackOnClose) {
            new FocusBackOnHide(m_app.m_thumbDateView.get(), list->table());
        }
        return QPoint(thumb.center().x(), thumb.top());
    }

    QRectF previewsBarCentreSquare() const override {
        AppPreviewsBar* previews = m_app.m_previewsBar.get();
        const PreviewsBarView* bar = previews ? previews->view() : nullptr;
        if (!bar || !bar->isVisible()) {
            return {};
        }
        const QRectF square = previews->controller().activePreviewSquare();
        return square.isEmpty() ? QRectF() : QRectF(bar->mapToGlobal(square.topLeft()), square.size());
    }

    std::optional<QPoint> mapStripAnchor() const override {
        MapPlaceController* map = m_app.m_mapPlace.get();
        if (!map || !map->pane()) {
            return std::nullopt;
        }
        const MapPreviewStrip* strip = map->pane()->strip();
        if (!strip || !strip->isVisible()) {
            return std::nullopt;
        }
        return strip->mapToGlobal(QPoint(strip->width() / 2, 0));
    }

    std::optional<QPoint> gridCellAnchor() override {
        const MyTimeline& origin = m_app.m_timelinesController->timeline_previewOrigin();
        for (VQSController* grid : {m_app.m_grids->main(), m_app.m_grids->second()}) {
            VQSView* view = grid ? grid->theView() : nullptr;
            if (!view || &view->theTimelineView() != &origin || !view->isVisible()) {
                continue;
            }
            view->revealPopover();
            const QRectF cell = view->selectedThumbRectCalculated();
            if (!cell.isEmpty()) {
                return view->viewport()->mapToGlobal(QPointF(cell.center().x(), cell.bottom())).toPoint();
            }
        }
        return std::nullopt;
    }

    std::optional<QPoint> stripAnchor() override {
        MyTimeline& origin = m_app.m_timelinesController->timeline_previewOrigin();
        (void)origin.scrollIfNecessaryThenRedraw();
        std::optional<QPoint> anchor;
        for (MyTimelineView* strip : m_app.timelineStrips()) {
            if (&strip->timeline() != &origin) {
                continue;
            }
            strip->layoutStrip();
            if (const std::optional<QRect> frame = strip->screenFrameOfPic(origin.picSelection())) {
                anchor = QPoint(frame->center().x(), frame->top());
            }
        }
        return anchor;
    }

    QPoint windowCentre() const override {
        const MainWindow* window = m_app.mainWindow();
        return window ? window->mapToGlobal(window->rect().center()) : QPoint();
    }

    bool isViewHidden() const override { return m_app.m_thumbDateView && !m_app.m_thumbDateView->isVisible(); }
    bool isViewShown() const override { return m_app.m_thumbDateView && m_app.m_thumbDateView->isVisible(); }
    void placeView(QPoint anchor, bool below) override {
        m_app.m_thumbDateView->placeAt(anchor, below ? ThumbDateView::Edge::Below : ThumbDateView::Edge::Above);
    }

private:
    AppController& m_app;
};

struct AppController::AppThumbDateViewHost : ThumbDateView::Host {
    explicit AppThumbDateViewHost(AppController& app) : m_app(app) {}

    MyTimelinesController& timelinesController() const override { return m_app.timelinesController(); }
    std::vector<MyTimelineView*> timelineStrips() const override { return m_app.timelineStrips(); }
    void redrawGrids() override {
        if (VQSController* grids = m_app.vqsController()) {
            grids->setNeedsDisplayOnGrids();
        }
    }
    FolderDateShift& folderShift() const override { return m_app.dateEngines().folderShift(); }
    SingleDateChanges& singleChanges() const override { return m_app.dateEngines().singleChanges(); }
    FolderShiftBarController* folderShiftBar() const override { return m_app.folderShiftBar(); }
    ThumbDateViewAnchor::Look look() const override {
        ThumbDateViewAnchor::Look look;
        look.isAppDark = appearance::isDarkMode();
        look.isGridDark = m_app.vqsController() && m_app.vqsController()->isDarkMode();
        const HubModeQueries::PreviewState state = m_app.previewState();
        look.splitType = state.splitType;
        look.isVqsSelectionModeVisible = HubModeQueries::isVqsSelectionModeVisible(state);
        look.isMapVisible = m_app.isMapVisible();
        look.arePreviewsVisible = m_app.userDefaults().boolForKey(QStringLiteral("vqsSelectionArePreviewsVisible"));
        look.isMapSatellite = mapdisplay::isSatellite(m_app.userDefaults().integerForKey(mapdisplay::kMapTypeKey));
        return look;
    }
    bool isInPreviewsBar() const override { return m_app.m_thumbDatePlacing->isInPreviewsBar(); }
    QWidget* windowUnderView() const override { return m_app.mainWindow(); }

private:
    AppController& m_app;
};

void AppController::setUpThumbDatePlacing() {
    m_thumbDateHost = std::make_shared<AppThumbDateHost>(*this);
    m_thumbDatePlacing = std::make_unique<ThumbDateViewPlacing>(*m_thumbDateHost);
    m_thumbDateViewHost = std::make_shared<AppThumbDateViewHost>(*this);
}

ThumbDateView& AppController::madeThumbDateView() {
    if (!m_thumbDateView) {
        m_thumbDateView = std::make_unique<ThumbDateView>(*m_thumbDateViewHost);
        connect(m_thumbDateView.get(), &ThumbDateView::shownChanged, this, &AppController::thumbDateViewShownChanged);
        connect(m_thumbDateView.get(), &ThumbDateView::shownChanged, this, [this](bool shown) {
            if (FolderShiftBarController* bar = folderShiftBar()) {
                bar->setIsDateViewActive(shown);
            }
            // An open search would move the selection under the edit: it waits until the view closes.
            if (m_sidebarController && (isSearchOpen() || !shown)) {
                m_sidebarController->searchBox()->setEnabled(!shown);
            }
        });
    }
    return *m_thumbDateView;
}

std::pair<QPoint, bool> AppController::thumbDateViewAnchor() { return m_thumbDatePlacing->anchor(); }
