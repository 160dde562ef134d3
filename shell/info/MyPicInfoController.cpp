#include "shell/info/MyPicInfoController.h"

#include "shell/window/Appearance.h"
#include "shell/window/status/StatusTexts.h"
#include "shell/window/status/StatusTexts.h"
#include "shell/datetime/UserDateFormatter.h"
#include "shell/info/MediaInfoPopover.h"
#include "shell/info/MediaInfoView.h"
#include "shell/info/InfoPopoverStates.h"
#include "shell/info/MyAlertTextController.h"
#include "shell/lists/SelectionListPlace.h"
#include "shell/lists/SelectionListTableView.h"
#include "shell/map/MapPaneController.h"
#include "shell/previews/AppPreviewsBar.h"
#include "shell/previews/PreviewsBarView.h"
#include "shell/map/MapPlaceController.h"
#include "shell/map/MapPreviewStrip.h"
#include "shell/menus/ViewMenuCommands.h"
#include "shell/preferences/CameraNames.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/window/HubModeQueries.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"

#include "shell/grid/VQSController.h"
#include "shell/grid/VQSView.h"
#include "media/images/MovieAsset.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemNewDates.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "saving/PreSaveAlertModel.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "platform/NotificationNames.h"

#include <QtCore/QThreadPool>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QFontMetricsF>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

#include <cmath>
#include <utility>

namespace {

const QString kPreferredGroupVisibleInBiv = QStringLiteral("preferredGroupVisibleInBiv");
const QString kAutoShowAlertTextPopover = QStringLiteral("autoShowAlertTextPopover");

}   // namespace

MyPicInfoController::MyPicInfoController(Host& hub) : m_hub(hub) {
    QCoreApplication::instance()->installEventFilter(this);
    QWidget* window = hub.mainWindow();
    m_view = new MediaInfoView;
    m_popover = new MediaInfoPopover(window, m_view, "mediaInfoPopover");
    m_popover->wheelTarget = [this](const QPoint& at) { return wheelTargetAt(at); };
    m_popover->keyTarget = [this](QKeyEvent* event) {
        if (event->key() == Qt::Key_Escape) {
            m_hub.perform(CommandId::CancelOperation, 0);
            return;
        }
        if (MyTimelineView* strip = m_hub.mainTimelineStrip()) {
            QCoreApplication::sendEvent(strip, event);
        }
    };
    m_alertText = std::make_unique<MyAlertTextController>(
        window, MyAlertTextController::Hooks{[this] { return m_active; }, [this] { return m_alertListText; }});
    m_view->alertButton()->setProperty("tag", 0);

    connect(m_view, &MediaInfoView::alertClicked, this, [this] { toggleAlertTextPopover(); });
    connect(m_view, &MediaInfoView::nextClicked, this, [this] { toggleBundleVisibility(); });
    connect(m_view, &MediaInfoView::prevClicked, this, [this] { toggleBundleVisibility(); });
    connect(m_view, &MediaInfoView::locationClicked, this, [this] { m_hub.perform(CommandId::OpenMap, 0); });
    if (MainWindowController* windowController = hub.mainWindowController()) {
        // Another view in front (the map, the list): the thumbnail the popover points at may be gone from sight.
        connect(
            &windowController->navigator(), &MainNavigator::segmentsChanged, this,
            [this] { refreshBivPosition(false); }, Qt::QueuedConnection);
    }
    connect(m_view, &MediaInfoView::contextMenuRequested, this, [this](const QPoint& at) {
        if (QMenu* menu = infoSizeContextMenu()) {
            menu->popup(at);
        }
    });

    platform::NotificationCenter& center = platform::NotificationCenter::main();
    for (const QLatin1StringView name :
         {notifications::kChangedPicSelectionCurrentIndex, notifications::kThumbDragWillEnd}) {
        m_observers.push_back(
            center.observe(name, [this](const platform::Notification&) { refreshBivPosition(true); }));
    }
    if (AppPreviewsBar* bar = hub.previewsBar()) {
        // Over the map the popover stands at the previews bar's tile of the main item: it follows the bar's layout.
        connect(&bar->controller(), &PreviewsBarController::changed, this, [this] {
            if (!m_active || m_followQueued) {
                return;
            }
            m_followQueued = true;
            QTimer::singleShot(0, this, [this] {
                m_followQueued = false;
                refreshBivPosition(false);
            });
        });
    }
    m_observers.push_back(center.observe(notifications::kChangedPopoverSize, [this](const platform::Notification&) {
        if (m_active && isBivVisible()) {
            changePopoverSizeAndUpdate();
        }
    }));
    changePopoverSize();
}

MyPicInfoController::~MyPicInfoController() {
    *m_alive = false;
    m_observers.clear();
    m_alertText.reset();
    delete m_popover.data();
}

// --- States ----------------------------------------------------------------------------------------------------------

MediaInfoPopover* MyPicInfoController::popover() const { return m_popover.data(); }

bool MyPicInfoController::isBivVisible() const {
    return m_active && !m_hidden && !m_beingClosed && m_popover->isVisible();
}

bool MyPicInfoController::hasUnclosedBiv() const { return !m_popover->isVisible() && !m_hidden && m_active; }

void MyPicInfoController::setActive(bool active) {
    if (m_active == active) {
        return;
    }
    m_active = active;
    syncToolbarItem();
    m_hub.revalidateMenus();
}

void MyPicInfoController::syncToolbarItem() { m_hub.refreshInfoToolbarItem(); }

void MyPicInfoController::showPicInfos(bool reveal) {
    if (m_active) {
        closePicInfoPopup();
        return;
    }
    MySinglePic* pic = m_hub.timelinesController().timeline_previewOrigin().picSelection();
    if (!pic) {
        return;
    }
    setActive(true);
    m_hidden = false;
    if (MainWindow* window = m_hub.mainWindow(); window && !m_hub.isEnsureMainBlocked()) {
        window->raise();
        window->activateWindow();
    }
    if (reveal) {
        revealTarget();
    }
    refreshBivPosition(true);
    if (m_active && !m_popover->isVisible() && !m_beingClosed) {
        // The item is out of sight: the information waits for it, and the user is told why nothing opened.
        m_hidden = true;
        m_hub.statusTexts().showTempStatusObject(platform::localized(QStringLiteral("picInfo_waitsForThumb")), 2500);
    }
}

void MyPicInfoController::becomeGuest() {
    if (m_guest) {
        return;
    }
    if (m_active) {
        setActive(false);
        m_hidden = false;
        m_parked.reset();
        closePopover(false);
    }
    m_guest = true;
    m_view->setHostedInTile(true);
    // The guest takes the plain look on the previews bar, light or dark as the appearance is.
    m_view->setDisplayMode(InfoDisplayMode::Plain, true, appearance::isDarkMode());
    changePopoverSize();
    pivUpdateSelectionForcingUpdate(true);
}

void MyPicInfoController::endGuest() {
    if (!m_guest) {
        return;
    }
    m_guest = false;
    m_view->setHostedInTile(false);
    const bool dark = appearance::isDarkMode();
    const InfoDisplayMode mode = infoDisplayMode::forAppearance(dark);
    m_view->setDisplayMode(mode, false, dark);
    m_popover->setLight(infoDisplayMode::hasLightPopover(mode));
    m_popover->reclaimContent();
    syncToolbarItem();
}

void MyPicInfoController::closePicInfoPopup() {
    setActive(false);
    m_hidden = false;
    m_parked.reset();
    closePopover(true);
}

void MyPicInfoController::hidePicInfoPopup() {
    closePopover(true);
    m_hidden = true;
}

void MyPicInfoController::disableBiv() {
    m_disabled = true;
    if (m_active) {
        closePopover(false);
        m_hidden = true;
    }
}

void MyPicInfoController::reenableBiv() {
    m_disabled = false;
    if (m_active && (!m_popover->isVisible() || m_hidden)) {
        refreshBivPosition(false);
    }
}

void MyPicInfoController::closePopoverBeforeFullscreenToggle(std::function<void()> toggle) {
    m_fullscreenToggle = std::move(toggle);
    m_reopenAfterFullscreen = m_active;
    if (m_hidden || !m_popover->isVisible()) {
        // Nothing to close: the close handling runs at once, so the toggle goes on.
        m_hidden = false;
        popoverDidClose();
        return;
    }
    closePopover(false);
}

void MyPicInfoController::reopenAfterFullscreenToggle() {
    if (!m_reopenAfterFullscreen) {
        return;
    }
    m_reopenAfterFullscreen = false;
    if (m_active) {
        m_hidden = true;
        changePopoverSize();
        refreshBivPosition(true);
    }
}

void MyPicInfoController::closePopover(bool animated) {
    if (!m_popover->isVisible() && !m_beingClosed) {
        return;
    }
    if (m_beingClosed) {
        return;
    }
    popoverWillClose();
    m_popover->hide();
    if (animated) {
        // The close ends in the next pass of the event loop; a reopen asked meanwhile is parked until then.
        QTimer::singleShot(0, this, [this] { popoverDidClose(); });
    } else {
        popoverDidClose();
    }
}

void MyPicInfoController::popoverWillClose() {
    m_parked.reset();
    m_beingClosed = true;
    m_reallyShown = false;
    m_alertText->close();
}

void MyPicInfoController::popoverDidShow() {
    m_hidden = false;
    m_reallyShown = true;
    Q_EMIT bivVisibilityChanged(true);
    platform::NotificationCenter::main().post(notifications::kUpdatedBivVisibility, {{QStringLiteral("object"), true}});
    m_hub.refreshLineTop();
    if (m_view->alertButton()->isVisible() && autoShowAlertTextPopover()) {
        showAlertTextPopover();
    }
}

void MyPicInfoController::popoverDidClose() {
    if (!m_beingClosed && !m_fullscreenToggle) {
        return;
    }
    m_beingClosed = false;
    if (m_parked) {
        QTimer::singleShot(0, this, [this] { reshowParked(); });
    }
    Q_EMIT bivVisibilityChanged(false);
    platform::NotificationCenter::main().post(notifications::kUpdatedBivVisibility,
                                              {{QStringLiteral("object"), false}});
    m_hub.refreshLineTop();
    if (m_fullscreenToggle) {
        std::function<void()> toggle = std::move(m_fullscreenToggle);
        m_fullscreenToggle = nullptr;
        toggle();
    }
}

void MyPicInfoController::reshowParked() {
    if (!m_parked) {
        return;
    }
    const Target target = *m_parked;
    m_parked.reset();
    if (m_active) {
        openAt(target);
    }
}

void MyPicInfoController::reshowAt(const Target& target) {
    if (m_beingClosed) {
        m_parked = target;
        return;
    }
    openAt(target);
}

void MyPicInfoController::openAt(const Target& target) {
    if (m_disabled || !m_active) {
        return;
    }
    updateDisplayMode(target.onTimeline);
    if (m_view->controlSize() != bivTargetSize()) {
        changePopoverSize();
    }
    const bool wasVisible = m_popover->isVisible();
    m_popover->showAt(target.rect, target.side);
    m_hidden = false;
    if (!wasVisible) {
        popoverDidShow();
    } else if (m_alertText->isPopoverUsed()) {
        showAlertTextPopover();
    }
}

bool MyPicInfoController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange) {
        // After the palette has reached every widget.
        QTimer::singleShot(0, this, [this] { swapPopoverMode(); });
    }
    return QObject::eventFilter(watched, event);
}

void MyPicInfoController::swapPopoverMode() {
    if (!m_active) {
        return;
    }
    updateDisplayMode(m_lastOnTimeline);
    pivUpdateSelectionForcingUpdate(true);
}

void MyPicInfoController::updateDisplayMode(bool onTimeline) {
    m_lastOnTimeline = onTimeline;
    InfoDisplayMode wanted = InfoDisplayMode::DarkPanel;
    if (onTimeline) {
        wanted = infoDisplayMode::forAppearance(appearance::isDarkMode());
    } else if (VQSController* grid = m_hub.vqsController()) {
        wanted = infoDisplayMode::forAppearance(grid->isDarkMode());
    }
    if (m_view->displayMode() != wanted) {
        m_view->setDisplayMode(wanted, false, appearance::isDarkMode());
        m_popover->setLight(infoDisplayMode::hasLightPopover(wanted));
        m_needsLabelUpdate = true;
        pivUpdateSelectionForcingUpdate(true);
    }
}

// --- Following the selection -----------------------------------------------------------------------------------------

void MyPicInfoController::revealTarget() {
    if (targetForTests) {
        return;
    }
    MyTimeline& origin = m_hub.timelinesController().timeline_previewOrigin();
    // The list in front (or beside the map without a grid): its main row comes to the middle unless it shows whole.
    const SplitType split =
        m_hub.mainWindowController() ? m_hub.mainWindowController()->navigator().lastSplitType() : SplitType::None;
    if (m_hub.isListActive() || split == SplitType::ListAndMap) {
        if (SelectionListPlace* list = m_hub.selectionListPlace();
            list && list->table() && list->table()->isVisible()) {
            list->controller().centerMainIfNeeded();
        }
        return;
    }
    if (m_hub.isAnyPrevOpening()) {
        VQSController* grid = m_hub.vqsController();
        if (VQSView* view = grid ? grid->theView() : nullptr; view && view->isVisible()) {
            view->revealPopover();
        }
        return;
    }
    for (MyTimelineView* strip : m_hub.timelineStrips()) {
        if (&strip->timeline() == &origin && strip->isVisible()) {
            strip->scrollIfNecessary();
            return;
        }
    }
}

std::optional<MyPicInfoController::Target> MyPicInfoController::currentTarget() const {
    if (targetForTests) {
        return targetForTests();
    }
    MainWindow* window = m_hub.mainWindow();
    if (!window) {
        return std::nullopt;
    }
    MyTimeline& origin = m_hub.timelinesController().timeline_previewOrigin();
    MySinglePic* pic = origin.picSelection();
    if (!pic) {
        return std::nullopt;
    }
    const SplitType split =
        m_hub.mainWindowController() ? m_hub.mainWindowController()->navigator().lastSplitType() : SplitType::None;
    const MapPlaceController* map = m_hub.mapPlace();
    // The grid's area also hosts the map and the list: the grid counts as shown only while its own view shows.
    const VQSController* grid = m_hub.vqsController();
    const bool gridShows = HubModeQueries::isVqsSelectionModeFront(m_hub.previewState()) && grid && grid->theView() &&
                           grid->theView()->isVisible();
    const info_popover::AttachTo attach =
        info_popover::attachTargetFor(m_hub.isListActive(), split, map && map->isMapActive(), gridShows);
    if (attach == info_popover::AttachTo::MapPreview) {
        // Above the previews bar's tile of the main item while the bar shows under the map;
        if (AppPreviewsBar* bar = m_hub.previewsBar(); bar && bar->view() && bar->view()->isVisible()) {
            const std::vector<PreviewTile>& tiles = bar->controller().tiles();
            const auto active = std::find_if(
                tiles.begin(), tiles.end(), [pic](const PreviewTile& tile) { return !tile.hidden && tile.pic == pic; });
            if (active == tiles.end()) {
                return std::nullopt;
            }
            const QRectF frame = active->frame.intersected(QRectF(bar->view()->rect()));
            if (frame.isEmpty()) {
                return std::nullopt;
            }
            const QPoint topLeft = window->mapFromGlobal(bar->view()->mapToGlobal(frame.topLeft().toPoint()));
            return Target{QRectF(QPointF(topLeft), frame.size()), media_info::Side::Above, frame.width(), true};
        }
        // else beside the square of the location tile in the map's preview strip, on the map's side; none while the
        // strip shows no item.
        const MapPaneController* pane = map->pane();
        const MapPreviewStrip* strip = pane ? pane->strip() : nullptr;
        const QRectF square = pane ? pane->activePreviewSquare() : QRectF();
        if (!strip || !strip->parentWidget() || square.isEmpty()) {
            return std::nullopt;
        }
        const QPoint topLeft = window->mapFromGlobal(strip->parentWidget()->mapToGlobal(square.topLeft().toPoint()));
        const media_info::Side side =
            mapPreviewState::isTopRight(pane->mapPreviewState()) ? media_info::Side::Left : media_info::Side::Right;
        return Target{QRectF(QPointF(topLeft), square.size()), side, square.width(), true};
    }
    if (attach == info_popover::AttachTo::ListRow) {
        // The selection list's main row.
        auto* list = m_hub.selectionListPlace();
        SelectionListTableView* table = list ? list->table() : nullptr;
        const int row = table ? list->controller().mainIdx() : -1;
        if (!table || row < 0 || row >= table->model()->rowCount() || !table->isVisible()) {
            return std::nullopt;
        }
        const QRectF whole(0, table->rowViewportPosition(row), table->viewport()->width(), table->rowHeight(row));
        const QRectF anchor = info_popover::listRowAnchor(whole, split).intersected(QRectF(table->viewport()->rect()));
        if (anchor.isEmpty()) {
            return std::nullopt;
        }
        const QPoint topLeft = window->mapFromGlobal(table->viewport()->mapToGlobal(anchor.topLeft().toPoint()));
        return Target{QRectF(QPointF(topLeft), anchor.size()), media_info::Side::Below, anchor.width(), false};
    }
    if (m_hub.isAnyPrevOpening()) {
        VQSController* grid = m_hub.vqsController();
        VQSView* view = grid ? grid->theView() : nullptr;
        if (!view || !view->isVisible()) {
            return std::nullopt;
        }
        const QRectF cell = view->selectedThumbRectCalculated().intersected(QRectF(view->viewport()->rect()));
        if (cell.isEmpty()) {
            return std::nullopt;
        }
        const QPoint topLeft = window->mapFromGlobal(view->viewport()->mapToGlobal(cell.topLeft().toPoint()));
        return Target{QRectF(QPointF(topLeft), cell.size()), media_info::Side::Below, cell.width(), false};
    }
    for (MyTimelineView* strip : m_hub.timelineStrips()) {
        if (&strip->timeline() != &origin || !strip->isVisible()) {
            continue;
        }
        const std::optional<QRect> frame = strip->screenFrameOfPic(pic);
        if (!frame) {
            return std::nullopt;
        }
        QWidget* viewport = strip->scrollArea() ? strip->scrollArea()->viewport() : strip;
        const QRect visible(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
        const QRect shown = frame->intersected(visible);
        if (shown.isEmpty()) {
            return std::nullopt;
        }
        const QRect local(window->mapFromGlobal(shown.topLeft()), shown.size());
        return Target{QRectF(local), media_info::Side::Below, double(shown.width()), true};
    }
    return std::nullopt;
}

void MyPicInfoController::pauseRefresh() { ++m_refreshPauses; }

void MyPicInfoController::resumeRefresh() {
    if (m_refreshPauses == 0 || --m_refreshPauses > 0) {
        return;
    }
    if (std::exchange(m_refreshMissed, false) && m_active) {
        refreshBivPosition(true);
        pivUpdateSelectionForcingUpdate(true);
    }
}

media_info::FollowFacts MyPicInfoController::followFacts(const std::optional<Target>& target) const {
    media_info::FollowFacts facts;
    facts.hasSelection = target.has_value();
    facts.visibleWidth = target ? target->visibleWidth : 0;
    facts.fullscreen = m_hub.isFullscreen();
    facts.shown = m_popover->isVisible() && !m_beingClosed;
    facts.hidden = m_hidden;
    const MainWindowController* windowController = m_hub.mainWindowController();
    facts.thumbsSizing = windowController && windowController->isThumbsSizing();
    return facts;
}

void MyPicInfoController::refreshBivPosition(bool fromNotification) {
    if (m_guest) {
        // In place: only the content follows, not while the grid passes through a change of the preview's views.
        const VQSController* grid = m_hub.vqsController();
        if (grid && grid->flags().isJustTempState && m_hub.fspOriginatingFrom() != 0) {
            return;
        }
        pivUpdateSelectionForcingUpdate(true);
        if (bivSizeNeedsChange()) {
            changePopoverSizeAndUpdate();
        }
        return;
    }
    if (!m_active) {
        return;
    }
    if (m_refreshPauses > 0) {
        m_refreshMissed = true;
        return;
    }
    if (m_disabled) {
        closePopover(false);
        return;
    }
    const std::optional<Target> target = currentTarget();
    switch (media_info::follow(followFacts(target))) {
    case media_info::Follow::Reopen:
        reshowAt(*target);
        pivUpdateSelectionForcingUpdate(true);
        break;
    case media_info::Follow::Move:
        if (target->rect.toAlignedRect() != m_popover->anchor().toAlignedRect() ||
            target->side != m_popover->preferredSide()) {
            m_popover->showAt(target->rect, target->side);
        }
        if (fromNotification) {
            pivUpdateSelectionForcingUpdate(true);
        }
        if (m_alertText->isPopoverUsed()) {
            showAlertTextPopover();
        }
        break;
    case media_info::Follow::Hide:
        // On the next pass of the event loop, once the views have settled: a view laid out meanwhile may show the
        // item again (the previews bar under the map that has just opened), and the popover then follows it instead.
        QTimer::singleShot(0, this, [this] {
            if (!m_active || m_hidden) {
                return;
            }
            if (media_info::follow(followFacts(currentTarget())) == media_info::Follow::Hide) {
                hidePicInfoPopup();
            } else {
                refreshBivPosition(false);
            }
        });
        break;
    case media_info::Follow::Nothing:
        if (m_beingClosed && target) {
            m_parked = *target;
        }
        break;
    }
}

QWidget* MyPicInfoController::wheelTargetAt(const QPoint& globalPos) const {
    // The wheel over the popover scrolls the view beneath it: the grid while it shows the previews, else a strip.
    std::vector<QWidget*> candidates;
    if (m_hub.isAnyPrevOpening()) {
        if (VQSController* grid = m_hub.vqsController(); grid && grid->theView()) {
            candidates.push_back(grid->theView()->viewport());
        }
    } else {
        for (MyTimelineView* strip : m_hub.timelineStrips()) {
            candidates.push_back(strip);
        }
    }
    for (QWidget* candidate : candidates) {
        if (candidate && candidate->isVisible() &&
            QRect(candidate->mapToGlobal(QPoint(0, 0)), candidate->size()).contains(globalPos)) {
            return candidate;
        }
    }
    return nullptr;
}

// --- Content ---------------------------------------------------------------------------------------------------------

MySinglePic* MyPicInfoController::shownPic() const {
    const std::shared_ptr<MySinglePic> pic = m_lastThumb.lock();
    return pic.get();
}

bool MyPicInfoController::autoShowAlertTextPopover() const {
    return m_hub.userDefaults().boolForKey(kAutoShowAlertTextPopover);
}

void MyPicInfoController::updateBivFor(MySinglePic* pic, bool force) {
    if (pic) {
        pivUpdateSelectionForcingUpdate(force, pic);
        return;
    }
    m_view->clear();
    m_view->setAlerts(false, {});
    m_view->setGroupButtons(false, false);
    m_lastThumb.reset();
    m_lastThumbRaw = nullptr;
}

void MyPicInfoController::refreshAfterLivePreview() {
    if (m_guest) {
        refreshBivPosition(false);
    } else if (m_active) {
        pivUpdateSelectionForcingUpdate(true);
    }
}

void MyPicInfoController::pivUpdateSelectionForcingUpdate(bool force, MySinglePic* pic) {
    if (m_refreshPauses > 0) {
        m_refreshMissed = true;
        return;
    }
    if (!pic) {
        pic = m_hub.timelinesController().timeline_previewOrigin().picSelection();
    }
    if (!m_guest && ((!m_active && !m_needsLabelUpdate) || (m_beingClosed && !m_active))) {
        return;
    }
    m_view->setDimmed(!pic || pic->isMovedToTrash());
    if (pic && pic->isMovedToTrash()) {
        return;
    }

    // Warnings of the item as selected.
    media_info::Alerts alerts;
    if (pic) {
        alerts = media_info::alerts(media_info::alertFactsOf(*pic), media_info::stringTable(), [](const QString& key) {
            return PreSaveAlertModel::completedHelpStringForKey(key);
        });
    }
    m_alertListText = media_info::alertListText(alerts.texts);
    const bool autoShow = autoShowAlertTextPopover();
    m_view->setAlerts(alerts.any, autoShow ? QString() : media_info::alertToolTip(m_alertListText));

    // The member of a group shown: the item, or its partner as the user last chose.
    MySinglePic* shown = pic;
    if (MySinglePic* dep = pic ? pic->bundleDependentImage() : nullptr) {
        const bool main = m_hub.userDefaults().integerForKey(kPreferredGroupVisibleInBiv) == 0;
        m_view->setGroupButtons(true, main);
        shown = main ? pic : dep;
    } else {
        m_view->setGroupButtons(false, false);
    }

    // The alert text popover follows.
    if (!m_alertText->isPopoverUsed()) {
        if (alerts.any && m_reallyShown && autoShow && m_popover->isVisible()) {
            showAlertTextPopover();
        }
    } else if (!alerts.any) {
        m_alertText->close();
    } else {
        m_alertText->refreshWithSender(m_view->alertButton());
    }

    if (!shown) {
        return;
    }
    if (!force && shown == m_lastThumbRaw && !m_lastThumb.expired()) {
        return;
    }
    m_lastThumb = shown->weak_from_this();
    m_lastThumbRaw = shown;
    // The new column shows what the next save would write: the shown item's new values as the change pending now
    // makes them.
    shown->newDates().calculateNewDatesWithCachedPrefSettings(nullptr);

    const int controlSize = m_view->controlSize();
    const media_info::SizeMetrics metrics = media_info::sizeMetrics(controlSize);
    QFont dateFont = QApplication::font();
    dateFont.setPixelSize(int(std::lround(metrics.fontPoints * 1.25)));
    const QFontMetricsF dateMetrics(dateFont);
    media_info::ContentContext context;
    if (const UserDateFormatter* formatter = m_hub.userDateFormatter()) {
        context.dates = media_info::DateTexts::of(
            *formatter, [dateMetrics](const QString& text) { return dateMetrics.horizontalAdvance(text); });
    } else {
        return;
    }
    context.text = media_info::stringTable();
    context.helpText = [](const QString& key) { return PreSaveAlertModel::completedHelpStringForKey(key); };
    context.displayMode = m_view->displayMode();
    context.locationDark = infoDisplayMode::isOnDarkGround(m_view->displayMode(), m_guest, appearance::isDarkMode());
    context.cameraName = [](const QString& stored) { return CameraNames::displayOptimizedModelMake(stored); };
    context.liveMoveShown = true;
    context.guest = m_guest;
    context.imageSearch = m_hub.activeSearchStringImages();
    if (const MapPlaceController* map = m_hub.mapPlace()) {
        // A group whose members lie apart on the map shows the location in red.
        context.needsOwnGroupPin = [map](const MySinglePic& ref) {
            return map->locationController().shouldShowMainGroupAnnoFor(ref);
        };
    }
    m_view->showContent(media_info::content(*shown, context));
    m_needsLabelUpdate = false;
    if (m_popover->isVisible()) {
        m_popover->relayout();
    }
    if (shown->isMovie() && !(shown->movDuration() > 0)) {
        requestLateMovieValues(*shown);
    }
}

void MyPicInfoController::toggleBundleVisibility() {
    platform::UserDefaults& defaults = m_hub.userDefaults();
    defaults.setValue(kPreferredGroupVisibleInBiv, defaults.integerForKey(kPreferredGroupVisibleInBiv) == 0 ? 1 : 0);
    pivUpdateSelectionForcingUpdate(true);
}

// --- Late movie values -----------------------------------------------------------------------------------------------

std::optional<MyPicInfoController::MovieValues> MyPicInfoController::readMovieValues(const QString& path) {
    const std::unique_ptr<MovieAsset> asset = MovieAsset::open(path);
    if (!asset) {
        return std::nullopt;
    }
    MovieValues values;
    values.duration = asset->duration().value_or(std::numeric_limits<double>::quiet_NaN());
    const QSize size = asset->displaySize();
    values.width = size.width();
    values.height = size.height();
    const MovieAsset::Metadata& m = asset->metadata();
    if (m.make && m.model) {
        values.makeModel = QStringLiteral("%1 %2").arg(*m.make, *m.model);
    } else if (m.make || m.model) {
        values.makeModel = m.make ? *m.make : *m.model;
    }
    return values;
}

void MyPicInfoController::applyMovieValues(MySinglePic& pic, const MovieValues& values) {
    pic.setMovDuration(values.duration);
    if (values.width > 0 && values.height > 0) {
        pic.setPivImageWidth(values.width);
        pic.setPivImageHeight(values.height);
    }
    if (pic.pivMakeModel().isEmpty() && !values.makeModel.isEmpty()) {
        pic.setPivMakeModel(values.makeModel);
    }
}

void MyPicInfoController::requestLateMovieValues(MySinglePic& pic) {
    if (!m_lateMovieRequests.insert(&pic).second) {
        return;
    }
    // The worker reads into a value of its own; only the main thread writes the item.
    std::weak_ptr<MySinglePic> item = pic.weak_from_this();
    std::weak_ptr<bool> alive = m_alive;
    QPointer<MyPicInfoController> self(this);
    const QString path = pic.spPath();
    QThreadPool::globalInstance()->start([item, alive, self, path] {
        std::optional<MovieValues> values = readMovieValues(path);
        if (!values) {
            return;
        }
        QMetaObject::invokeMethod(
            qApp,
            [item, alive, self, values = *values] {
                const std::shared_ptr<bool> living = alive.lock();
                const std::shared_ptr<MySinglePic> target = item.lock();
                if (!living || !*living || !target || !self) {
                    return;
                }
                applyMovieValues(*target, values);
                if (self->shownPic() == target.get()) {
                    self->pivUpdateSelectionForcingUpdate(true, nullptr);
                }
                Q_EMIT self->movieValuesApplied();
            },
            Qt::QueuedConnection);
    });
}

// --- Sizes -----------------------------------------------------------------------------------------------------------

int MyPicInfoController::bivTargetSize() const {
    view_menu::Views views = m_hub.viewMenuViews();
    return media_info::controlSizeForSetting(m_hub.userDefaults().integerForKey(view_menu::popoverSizeKey(views)));
}

bool MyPicInfoController::bivSizeNeedsChange() const { return m_view->controlSize() != bivTargetSize(); }

void MyPicInfoController::changePopoverSize() {
    const int size = bivTargetSize();
    double dateWidth = 0;
    if (const UserDateFormatter* formatter = m_hub.userDateFormatter()) {
        dateWidth = formatter->dateStringWidthForSize(size);
    }
    m_view->setControlSize(size, dateWidth);
    m_needsLabelUpdate = true;
}

void MyPicInfoController::changePopoverSizeAndUpdate() {
    changePopoverSize();
    pivUpdateSelectionForcingUpdate(true);
    if (m_popover->isVisible()) {
        m_popover->relayout();
    }
    if (m_alertText->isPopoverUsed()) {
        QTimer::singleShot(100, this, [this] { showAlertTextPopover(); });
    }
}

QMenu* MyPicInfoController::infoSizeContextMenu() {
    delete m_contextMenu;
    auto* menu = new QMenu(m_popover);
    m_contextMenu = menu;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    MySinglePic* pic = m_hub.timelinesController().timeline_previewOrigin().picSelection();
    if (pic && pic->bundleDependentImage()) {
        menu->addAction(platform::localized(QStringLiteral("menu_picInfo_next")), this,
                        [this] { toggleBundleVisibility(); });
        menu->addSeparator();
    }
    // Shown as a popover or as the previews bar's guest: the item closes it.
    menu->addAction(platform::localized(m_active || m_guest ? QStringLiteral("menu_picInfo_close")
                                                            : QStringLiteral("menu_picInfo_open")),
                    this, [this] { m_hub.perform(CommandId::ShowPicInfos, 0); });
    QMenu* sizes = menu->addMenu(platform::localized(QStringLiteral("menu_infoSize")));
    const int64_t current = m_hub.userDefaults().integerForKey(view_menu::popoverSizeKey(m_hub.viewMenuViews()));
    const char* const titles[] = {"menu_thumb_sizeSmall", "menu_thumb_sizeMedium", "menu_thumb_sizeLarge"};
    for (int64_t tag = 0; tag <= 2; ++tag) {
        QAction* item = sizes->addAction(platform::localized(QLatin1String(titles[tag])), this,
                                         [this, tag] { m_hub.perform(CommandId::TogglePopoverSize, tag); });
        item->setCheckable(true);
        item->setChecked(tag == current);
    }
    // In the grid's previews bar the guest's menu also carries the grid's whole context menu for the main item.
    const VQSController* grid = m_hub.vqsController();
    VQSView* gridView = grid ? grid->theView() : nullptr;
    if (m_guest && gridView && HubModeQueries::isVqsSelectionModeFront(m_hub.previewState())) {
        if (QMenu* items = gridView->mainItemMenu(menu)) {   // kept as the menu's child: its actions live in it
            menu->addSeparator();
            menu->addActions(items->actions());
        }
    }
    return menu;
}

// --- The alert text popover ------------------------------------------------------------------------------------------

void MyPicInfoController::showAlertTextPopover() {
    if (m_hub.isAppBlocked() && !m_hub.isRestoreInProgress()) {
        return;
    }
    m_alertText->showHelpPopover(m_view->alertButton());
}

void MyPicInfoController::toggleAlertTextPopover() {
    platform::UserDefaults& defaults = m_hub.userDefaults();
    QToolButton* icon = m_view->alertButton();
    if (autoShowAlertTextPopover()) {
        defaults.setValue(kAutoShowAlertTextPopover, false);
        m_alertText->close();
        if (!m_alertListText.isEmpty()) {
            icon->setToolTip(media_info::alertToolTip(m_alertListText));
        }
    } else {
        defaults.setValue(kAutoShowAlertTextPopover, true);
        showAlertTextPopover();
        icon->setToolTip({});
    }
}
