// Swapping the active pane: with two timelines shown, the other strip (or, while the grid shows them side by side,
// the other grid) becomes the one the previews, the menus and the keys follow. Turning the grid's split.
#include "shell/AppController.h"
#include "shell/grid/GridPlace.h"

#include "folders/MyCompoundFolder.h"
#include "folders/MySingleFolder.h"
#include "shell/grid/VQSController.h"
#include "shell/grid/VQSView.h"
#include "shell/lists/SelectionListPlace.h"
#include "shell/window/status/StatusStrip.h"
#include "grid/GridRules.h"
#include "shell/datetime/FolderShiftBarController.h"
#include "shell/map/MapPlaceController.h"
#include "shell/map/MyLocationController.h"
#include "shell/sidebar/MySidebarController.h"
#include "shell/window/toolbar/MainToolbarController.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"
#include "shell/window/navigation/PlaceholderNavigationViews.h"
#include "platform/UserDefaults.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include <QtCore/QTimer>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QWidget>

void AppController::swapMultiView(bool keepFocus) {
    MainWindow* window = mainWindow();
    MyTimelinesController& timelines = *m_timelinesController;
    if (!window || timelines.visibleTimelines().size() < 2) {
        return;
    }
    QWidget* before = keepFocus ? window->focusWidget() : nullptr;
    MyTimeline& origin = timelines.timeline_previewOrigin();
    MyTimeline* other = timelines.theOtherTimeline(origin);
    QWidget* originPane = nullptr;
    QWidget* otherPane = nullptr;
    const HubModeQueries::PreviewState state = previewState();
    const bool gridBesideGuest = HubModeQueries::isSplitTypeVqs(state.splitType);
    if (!isAnyPrevOpening()) {
        originPane = dynamic_cast<QWidget*>(origin.view());
        otherPane = other ? dynamic_cast<QWidget*>(other->view()) : nullptr;
    } else if (m_grids->main() &&
               ((state.splitType == SplitType::None && HubModeQueries::isVqsSelectionModeVisible(state)) ||
                gridBesideGuest)) {
        // The grids alone, or the grid beside the list or the map (the other one waits hidden there): the other
        // grid takes the previews and the keys.
        for (VQSController* grid : {m_grids->main(), m_grids->main()->splitDependentController()}) {
            VQSView* view = grid ? grid->theView() : nullptr;
            if (!view) {
                continue;
            }
            if (&view->theTimelineView() == &origin) {
                originPane = view;
            } else if (&view->theTimelineView() == other) {
                otherPane = view;
            }
        }
    }
    // The list beside the map shows no grid: there is no other pane to take.
    if (!other || !otherPane) {
        return;
    }
    timelines.setLastFirstResp(other);
    const bool besideGuest = isAnyPrevOpening() && state.splitType != SplitType::None;
    if (besideGuest && gridBesideGuest) {
        // The grid that leads now takes the place of the one that led.
        showOneGridBesideGuest();
    }
    otherPane->setFocus(Qt::OtherFocusReason);
    if (before && before != originPane && before != otherPane && before != window) {
        before->setFocus(Qt::OtherFocusReason);
        if (!besideGuest) {
            timelines.postSelectionChanged();
        }
    }
    // Beside the list or the map, these follow the grid that now leads; the map's pins are those of its timeline.
    if (besideGuest) {
        if (m_mapPlace && isMapVisible()) {
            m_mapPlace->locationController().activePaneChanged();
        }
        timelines.postSelectionChanged();
    }
    // The grid that comes into the place beside the list or the map opens with its animation on its selection.
    if (besideGuest && gridBesideGuest && other->picSelection()) {
        for (VQSController* grid : {m_grids->main(), m_grids->second()}) {
            if (grid && grid->theView() == otherPane) {
                grid->theView()->setIsStartAnim(true);
                grid->setupStartAnim();
            }
        }
    }
    // A folder changed item by item shows the new pane's selection in its bar.
    if (selectedFolderMode() == EditMode::SingleItem) {
        if (auto* single = singleFolderOf(m_selectedFolder)) {
            single->setLastChangedPicIndex(-2);
        } else if (auto* compound = compoundFolderOf(m_selectedFolder)) {
            compound->setLastChangedPicIndex(-2);
        }
        if (m_folderShiftBar) {
            m_folderShiftBar->updateSinglePicSelectionUI();
        }
    }
    // What the quick selections count follows the timeline that now leads (a shelf counts otherwise).
    if (m_sidebarController) {
        m_sidebarController->verifyRestrictedSourceAndRefresh();
    }
}

namespace {

const QString kSplitRotatedKey = QStringLiteral("isSplitRotated");

}   // namespace

bool AppController::doesSplitHorizontal() const { return userDefaults().boolForKey(kSplitRotatedKey); }

void AppController::rotateSplit() {
    userDefaults().setValue(kSplitRotatedKey, !doesSplitHorizontal());
    applySplitOrientation();
    // The shown halves share the turned area evenly (a hidden view keeps no room).
    if (MainWindow* window = mainWindow()) {
        QSplitter* area = window->gridArea();
        QList<int> sizes;
        for (int i = 0; i < area->count(); ++i) {
            sizes << (area->widget(i)->isVisibleTo(area) ? 1 : 0);
        }
        const int length = area->orientation() == Qt::Vertical ? area->height() : area->width();
        if (const int shown = static_cast<int>(sizes.count(1)); shown > 0) {
            for (int& size : sizes) {
                size *= length / shown;
            }
            area->setSizes(sizes);
        }
    }
}

void AppController::applySplitOrientation() {
    MainWindow* window = mainWindow();
    if (!window) {
        return;
    }
    // The grid answers the split the window shows (its visible grids, the sidebar's counts, the saved state).
    if (m_grids->main() && m_mainWindowController) {
        m_grids->main()->splitState().setSplitType(m_mainWindowController->navigationViews().splitType());
    }
    const bool stacked = doesSplitHorizontal();
    const Qt::Orientation orientation = stacked ? Qt::Vertical : Qt::Horizontal;
    // The area turns only while it shows two halves: a lone view keeps its place as it is.
    if (previewState().splitType != SplitType::None) {
        window->gridArea()->setOrientation(orientation);
    }
    if (m_grids->split()) {
        m_grids->split()->setOrientation(orientation);
    }
    showOneGridBesideGuest();
    if (m_mainWindowController && m_mainWindowController->toolbarController()) {
        m_mainWindowController->toolbarController()->refreshMultiModeButtonImage(
            window->currentPage() == MainWindow::Page::GridArea, stacked,
            m_timelinesController ? static_cast<qint64>(m_timelinesController->visibleTimelines().size()) : 1);
    }
}

void AppController::placeSizeSlider() {
    SelectionListPlace* list = selectionListPlace();
    MainWindow* window = mainWindow();
    if (!list || !window || !m_mainWindowController) {
        return;
    }
    // The list keeps a size for each situation of the window: alone or split, in full screen or not.
    list->applySizeSituation(m_mainWindowController->needsFullscreenSettings(),
                             m_mainWindowController->navigationViews().splitType() != SplitType::None);
    QSlider* slider = window->statusStrip()->sizeSlider();
    const bool gridShown = m_mainWindowController->navigationViews().isGridShown();
    if (!gridShown && list->isOpenInMainWindow()) {
        m_mainWindowController->setSizeSliderTaken(true);
        list->takeSizeSlider(slider);
        return;
    }
    if (!list->holdsSizeSlider()) {
        return;
    }
    list->releaseSizeSlider();
    if (!gridShown) {   // back to the timelines (the grid takes it on its own when it shows)
        const GridRules::SliderSetup setup = GridRules::freedSizeSlider(
            m_currentTimelineHeightTarget,
            userDefaults().doubleForKey(m_mainWindowController->completedKey(QStringLiteral("timelineHeight"))));
        const QSignalBlocker blocker(slider);
        slider->setRange(static_cast<int>(setup.minimum), static_cast<int>(setup.maximum));
        slider->setValue(static_cast<int>(setup.value));
        m_mainWindowController->setSizeSliderTaken(false);
    }
}

void AppController::showOneGridBesideGuest() {
    VQSController* dependent = m_grids->main() ? m_grids->main()->splitDependentController() : nullptr;
    if (!dependent || !m_grids->main()->theView() || !dependent->theView() || !m_timelinesController) {
        return;
    }
    VQSView* first = m_grids->main()->theView();
    VQSView* second = dependent->theView();
    if (!HubModeQueries::isSplitTypeVqs(previewState().splitType)) {
        first->setVisible(true);
        second->setVisible(true);
        return;
    }
    const MyTimeline& leading = m_timelinesController->timeline_previewOrigin();
    const bool secondLeads = &second->theTimelineView() == &leading;
    VQSView* shown = secondLeads ? second : first;
    VQSView* hidden = secondLeads ? first : second;
    const bool hadFocus = hidden->hasFocus();
    const bool comes = shown->isHidden();
    hidden->setVisible(false);
    shown->setVisible(true);
    if (hadFocus) {
        shown->setFocus(Qt::OtherFocusReason);
    }
    // The grid that comes into the place shows its main item once it is laid out there.
    if (comes) {
        QTimer::singleShot(0, shown, [shown] { shown->scrollMainVisibleLaidOut(); });
    }
}
