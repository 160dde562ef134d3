#include "shell/AppController.h"
#include "shell/grid/GridPlace.h"
#include "shell/window/AuxiliaryWindows.h"
#include "shell/AppHostAdapters.h"

#include "shell/fullscreen/AppFullScreenPreview.h"
#include "shell/datetime/ThumbDateView.h"
#include "shell/filters/FilterWindow.h"
#include "shell/saving/LogController.h"
#include "shell/info/MediaInfoView.h"
#include "shell/info/MyPicInfoController.h"
#include "shell/preferences/PrefWindow.h"
#include "shell/previews/AppPreviewsBar.h"
#include "shell/previews/PreviewsBarView.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/state/AppStateTray.h"
#include "shell/state/MyTrayWindow.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/MainWindowController.h"
#include "shell/grid/VQSController.h"
#include "shell/lists/SelectionListPlace.h"
#include "shell/lists/SelectionListTableView.h"
#include "shell/window/HubModeQueries.h"
#include "shell/window/MainWindow.h"

#include "fullscreen/FspOpening.h"
#include "lists/MySelectionListController.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <QtCore/QTimer>

#include <utility>

// The full-screen preview's place in the application controller: made on first use, the information popover
// around it (its commands are shell/commands/FullScreenCommands).

AppFullScreenPreview* AppController::fullScreenPreview() {
    if (!m_fullScreenPreview && mainWindow()) {
        m_fullScreenPreview = std::make_unique<AppFullScreenPreview>(*m_fullScreenPreviewHost, this);
    }
    return m_fullScreenPreview.get();
}

SelectionListPlace* AppController::selectionListPlace() const {
    return findChild<SelectionListPlace*>(QString(), Qt::FindDirectChildrenOnly);
}

MySinglePic* AppController::listFirstSelectablePic() const {
    SelectionListPlace* list = selectionListPlace();
    return list && list->isOpenInMainWindow() ? list->controller().firstSelectablePic() : nullptr;
}

info_popover::States AppController::popoverStates() const {
    info_popover::Facts facts;
    const bool tdvOpen = m_thumbDateView && (m_thumbDateView->isVisible() || m_thumbDateView->isOpening());
    // The thumb date view is a window of its own: it counts as active whether or not the information exists.
    facts.hasController = m_picInfoController != nullptr || tdvOpen;
    facts.thumbDateActive = tdvOpen;
    facts.thumbDatePopoverShown = m_thumbDateView && m_thumbDateView->isVisible();
    if (m_picInfoController) {
        facts.infoActive = m_picInfoController->isBivActivated();
        facts.reallyActivated = m_picInfoController->isBivActivated();
        facts.isHidden = m_picInfoController->isHidden();
        facts.infoPopoverShown = m_picInfoController->isBivVisible();
    }
    facts.controllerPopoverShown = facts.infoPopoverShown || facts.thumbDatePopoverShown;
    facts.vqsSelectionModeFront = HubModeQueries::isVqsSelectionModeFront(previewState());
    facts.sidePrevsBarVisible = m_grids->main() && m_grids->main()->isSidePrevsBarVisible();
    facts.centreTileHasGuest = m_picInfoController && m_picInfoController->isGuest();
    return info_popover::statesFor(facts);
}

int64_t AppController::visiblePreviewsCount() const {
    const auto* list = findChild<SelectionListPlace*>(QString(), Qt::FindDirectChildrenOnly);
    std::optional<int64_t> slots;
    if (m_previewsBar) {
        slots = m_previewsBar->controller().currentMinPreviews();
    }
    return info_popover::visiblePreviewsCount(list && list->isListVisible(),
                                              static_cast<int64_t>(m_timelinesController->source_full().size()), slots);
}

bool AppController::isBivClosingNecFor(std::function<void()> opening) {
    if (!m_picInfoController || !m_picInfoController->isBivVisible()) {
        return false;
    }
    if (m_fspWithBivOpenTimer) {
        return true;   // an opening waits already; it runs once
    }
    // The opening runs again as soon as the popover reports that it closed, at the latest after 0.75 s, once.
    auto pending = std::make_shared<std::function<void()>>(std::move(opening));
    auto closed = std::make_shared<QMetaObject::Connection>();
    m_fspWithBivOpenTimer = new QTimer(this);
    m_fspWithBivOpenTimer->setSingleShot(true);
    const auto fire = [this, pending, closed] {
        QObject::disconnect(*closed);
        if (m_fspWithBivOpenTimer) {
            m_fspWithBivOpenTimer->deleteLater();
            m_fspWithBivOpenTimer = nullptr;
        }
        if (std::function<void()> run = std::exchange(*pending, nullptr)) {
            run();
        }
    };
    connect(m_fspWithBivOpenTimer, &QTimer::timeout, this, fire);
    *closed =
        connect(m_picInfoController.get(), &MyPicInfoController::bivVisibilityChanged, this, [fire](bool visible) {
            if (!visible) {
                // After the close has been handled everywhere.
                QTimer::singleShot(0, fire);
            }
        });
    m_fspWithBivOpenTimer->start(m_fspWithBivOpenLimit);
    tempHidePicInfos();
    return true;
}

void AppController::tempHidePicInfos() {
    if (!m_picInfoController || !m_picInfoController->isBivActivated()) {
        return;
    }
    m_tempHiddenPicInfosAtIndex = m_timelinesController->timeline_previewOrigin().picSelectionCurrentIndex();
    m_picInfoController->closePicInfoPopup();
}

void AppController::redisplayPicInfos() {
    if (m_tempHiddenPicInfosAtIndex < 0) {
        return;
    }
    const int64_t hiddenAt = std::exchange(m_tempHiddenPicInfosAtIndex, -1);
    if (m_picInfoController && !m_picInfoController->isBivActivated()) {
        // Only a selection that changed meanwhile is scrolled into view; the main window stays where it is.
        const bool moved = m_timelinesController->timeline_previewOrigin().picSelectionCurrentIndex() != hiddenAt;
        m_isEnsureMainBlocked = true;
        m_picInfoController->showPicInfos(moved);
        m_isEnsureMainBlocked = false;
    }
}

void AppController::showPicInfosInVqsSelection() {
    const info_popover::States states = popoverStates();
    MyPicInfoController* info = picInfoController();
    if (!info) {
        return;
    }
    PreviewsBarView* bar = m_previewsBar ? m_previewsBar->view() : nullptr;
    if ((!states.willBivBeGuest && !states.isBivGuest) || !bar) {
        info->showPicInfos();
        return;
    }
    if (states.isBivGuest) {
        // Out of the tile, back to its popover (closed: the toggle ends the information).
        bar->setGuestView(nullptr);
        m_previewsBar->controller().setGuest(false, 0);
        info->endGuest();
        // A grid that closes the information as a step of its own change refreshes by itself.
        if (m_grids->main() && m_grids->main()->flags().bivNeedsClose != 0) {
            refreshInfoToolbarItem();
            revalidateMenus();
            return;
        }
    } else {
        info->becomeGuest();
        m_previewsBar->controller().setGuest(true, PreviewsBarGeometry::bivTargetHeightFor(info->bivTargetSize()));
        bar->setGuestView(info->view());
    }
    platform::NotificationCenter::main().post(notifications::kFullRefreshWithoutSelectionChange);
    refreshInfoToolbarItem();
    revalidateMenus();
}

void AppController::endPicInfosGuestIfNec() {
    if (!m_picInfoController || !m_picInfoController->isGuest() || popoverStates().willBivBeGuest) {
        return;
    }
    showPicInfosInVqsSelection();
}

void AppController::redisplayPicInfosIfGuestFor(int64_t goingTo) {
    if (goingTo == 1 || m_tempHiddenPicInfosAtIndex < 0 || !m_grids->main() ||
        !m_grids->main()->isSidePrevsBarVisible()) {
        return;
    }
    m_tempHiddenPicInfosAtIndex = -1;
    if (m_picInfoController && !m_picInfoController->isGuest() && !m_picInfoController->isBivActivated()) {
        m_isEnsureMainBlocked = true;
        m_picInfoController->showPicInfos(false);
        m_isEnsureMainBlocked = false;
    }
}

void AppController::selectFirstActiveThumb() {
    MyTimeline& timeline = m_timelinesController->timeline_previewOrigin();
    const auto* list = findChild<SelectionListPlace*>(QString(), Qt::FindDirectChildrenOnly);
    fsp_opening::FirstItemInputs in;
    in.blocked = isAppBlocked() || isFspOrVqsFspInFront();
    in.listVisible = list && list->isListVisible();
    in.split = m_mainWindowController && m_mainWindowController->navigator().lastSplitType() != SplitType::None;
    in.listActive = isListActive();
    in.listFirstSelectable = listFirstSelectablePic();
    if (const std::vector<MySinglePic*> visible = timeline.sortedVisibleThumbsFromSelectedFolder(); !visible.empty()) {
        in.firstVisibleOfSelectedFolder = visible.front();
    }
    in.mapVisible = isMapVisible();
    in.firstFiltered = timeline.source_filtered().empty() ? nullptr : timeline.source_filtered().front();
    const fsp_opening::FirstItem first = fsp_opening::firstActiveThumb(in);
    if (!first.pic) {
        return;
    }
    if (first.orTarget) {
        timeline.selectThumbOrTarget(first.pic);
    } else {
        m_timelinesController->changeMainSelectionTo(first.pic, true, timeline);
    }
}

void AppController::pausePicInfosRefresh() {
    if (m_picInfoController) {
        m_picInfoController->pauseRefresh();
    }
}

void AppController::resumePicInfosRefresh() {
    if (m_picInfoController) {
        m_picInfoController->resumeRefresh();
    }
}

void AppController::updateTimelineVisibility() {
    const bool covered = previewState().fspOpen;
    for (MyTimelineView* strip : timelineStrips()) {
        strip->setInvisible(covered);
    }
}

void AppController::closeFloatingWindowsForFullScreenPreview() {
    if (!isFullscreen()) {
        return;
    }
    if (m_stateTray && m_stateTray->isVisible() && m_stateTray->window()) {
        m_stateTray->window()->close();
    }
    if (m_auxWindows->preferences() && m_auxWindows->preferences()->isVisible()) {
        m_auxWindows->preferences()->close();
    }
    // The filter window and the error log float over the main window: in full screen they would stay over the preview.
    for (QWidget* floating :
         {static_cast<QWidget*>(FilterWindow::existing()), static_cast<QWidget*>(m_auxWindows->errorLog())}) {
        if (floating && floating->isVisible()) {
            floating->close();
        }
    }
}

void AppController::fullScreenGoTo(int64_t tag) {
    if (!m_fullScreenPreview || !m_fullScreenPreview->controller().isPrevOpening()) {
        return;
    }
    FullScreenPreviewController& preview = m_fullScreenPreview->controller();
    preview.setGoingTo(tag);
    if (preview.isVqsFspShowing()) {
        m_fullScreenPreview->closeGridInsidePreview();
    } else {
        preview.fspCloseAll();
    }
}
