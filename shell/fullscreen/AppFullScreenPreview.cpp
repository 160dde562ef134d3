#include "shell/fullscreen/AppFullScreenPreview.h"

#include "shell/window/Appearance.h"
#include "shell/fullscreen/DisplaySleepInhibitor.h"
#include "shell/fullscreen/FfmpegMovieEngine.h"
#include "shell/fullscreen/FspInfoCopy.h"
#include "shell/fullscreen/FspInfoView.h"
#include "shell/fullscreen/FspImageLoader.h"
#include "shell/fullscreen/FullScreenPreviewWidget.h"
#include "shell/lists/SelectionListPlace.h"
#include "shell/lists/SelectionListTableView.h"
#include "shell/map/MapPaneController.h"
#include "shell/map/MapPlaceController.h"
#include "shell/previews/AppPreviewsBar.h"
#include "shell/saving/SavingController.h"
#include "shell/previews/PreviewsBarView.h"
#include "shell/sidebar/MySidebarController.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/state/AppStateTray.h"
#include "shell/state/MyTrayWindow.h"
#include "shell/window/navigation/MainNavigation.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"
#include "shell/window/navigation/MainSplitController.h"
#include "shell/window/navigation/PlaceholderNavigationViews.h"

#include "filters/QuickSelections.h"
#include "folders/MyDroppedFolders.h"
#include "fullscreen/FspOpening.h"
#include "fullscreen/FspGeometry.h"
#include "fullscreen/FspMenuValidation.h"
#include "folders/MySingleFolder.h"
#include "fullscreen/movie/MoviePlayback.h"
#include "shell/grid/VQSController.h"
#include "shell/grid/VQSView.h"
#include "lists/MySelectionListController.h"
#include "shell/map/widget/MapView.h"
#include "media/MediaFolder.h"
#include "media/item/ItemThumbs.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/FileState.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemChangeStates.h"
#include "media/thumbs/ThumbsController.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/UserDefaults.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QFocusEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTreeView>

#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcFullScreenPreview, "horavane.fullscreen")

// The grid inside the preview draws in the main grid's layer slot: the main grid is covered while it shows.
constexpr int64_t kGridInsideSlot = 3;

}   // namespace

AppFullScreenPreview::AppFullScreenPreview(Host& hub, QObject* parent)
    : QObject(parent), m_hub(hub), m_loader(new FspImageLoader(this)),
      m_sleepInhibitor(std::make_unique<DisplaySleepInhibitor>()) {
    m_controller = std::make_unique<FullScreenPreviewController>(*this, hub.timelinesController(), m_clock);
    m_movieEngine = new FfmpegMovieEngine(this);
    m_controller->setMovieEngine(*m_movieEngine);
    connect(m_movieEngine, &FfmpegMovieEngine::pictureChanged, this,
            [this] { m_controller->setMoviePicture(m_movieEngine->picture()); });
    m_livePhotoPreviewEngine = new FfmpegMovieEngine(this);
    m_livePhotoEngine = new FfmpegMovieEngine(this);
    m_controller->setLivePhotoEngines(*m_livePhotoPreviewEngine, *m_livePhotoEngine);
    connect(m_livePhotoPreviewEngine, &FfmpegMovieEngine::pictureChanged, this,
            [this] { m_controller->setLivePhotoPreviewPicture(m_livePhotoPreviewEngine->picture()); });
    connect(m_livePhotoEngine, &FfmpegMovieEngine::pictureChanged, this,
            [this] { m_controller->setLivePhotoPlayerPicture(m_livePhotoEngine->picture()); });
    m_movieTimeObserver = new QTimer(this);
    m_movieTimeObserver->setInterval(100);
    connect(m_movieTimeObserver, &QTimer::timeout, this, [this] {
        if (MoviePlayback* playback = m_controller->moviePlayback()) {
            playback->timeObserverTick();
        }
    });
    if (QWidget* covered = content()) {
        m_widget = new FullScreenPreviewWidget(*m_controller, *covered,
                                               [this](CommandId command) { m_hub.perform(command, 0); });
        m_controller->view().setNeedsDisplayHandler([this] {
            if (m_widget) {
                m_widget->layersChanged();
            }
        });
        connect(m_widget, &FullScreenPreviewWidget::resized, this, [this] { m_controller->windowDidResize(); });
        m_controller->setInfoContentHandler([this] { return infoPicture(); });
        // The information overlay goes when the preview loses the keyboard: a menu opens, the window deactivates.
        qApp->installEventFilter(this);
        m_controller->setLoupeChangedHandler([this] {
            if (m_widget) {
                m_widget->loupeChanged();
            }
        });
        m_controller->setMovieChangedHandler([this] {
            const MoviePlayback* playback = m_controller->moviePlayback();
            const bool observing = playback && playback->isActivated();
            if (observing != m_movieTimeObserver->isActive()) {
                observing ? m_movieTimeObserver->start() : m_movieTimeObserver->stop();
            }
            if (m_widget) {
                m_widget->movieChanged();
            }
        });
        connect(m_widget, &FullScreenPreviewWidget::contextMenuRequested, this,
                [this](QPoint at) { showContextMenu(at); });
        connect(m_widget, &FullScreenPreviewWidget::trashKeyPressed, this, [this](bool dependentFile) {
            // As the File menu's item would: validated first (a run under way, missing files), then performed.
            const CommandId command =
                dependentFile ? CommandId::MovePicSelectionsDependentFilesToTrash : CommandId::MovePicSelectionToTrash;
            MenuItemInfo item;
            item.action = commandName(command);
            if (m_hub.validateMenuItem(item).enabled) {
                m_hub.perform(command, 0);
            }
        });
        connect(m_widget, &FullScreenPreviewWidget::upscalingToggled, this, [this] {
            toggleUpscaling();
            if (m_widget) {
                m_widget->loupeChanged();
            }
        });
        connect(m_widget, &FullScreenPreviewWidget::escapePressed, this, [this] {
            // The state tray's window over the main window takes Escape first.
            AppStateTray* tray = m_hub.stateTray();
            MainWindow* main = m_hub.mainWindow();
            if (tray && tray->isVisible() && tray->window() && main &&
                tray->window()->frameGeometry().intersects(main->frameGeometry())) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(tray->window(), &escape);
                return;
            }
            if (!m_controller->isOpenCloseAnimRunning()) {
                m_controller->cancelOperation();
            }
        });
    }
}

AppFullScreenPreview::~AppFullScreenPreview() {
    qApp->removeEventFilter(this);
    setLiveThumbsBlocked(false);
    m_grid.reset();
    setCursorHidden(false);
    // The controller (and its playback) goes before the engine and the widget that paints its view.
    m_controller.reset();
    delete m_movieEngine;
    delete m_livePhotoPreviewEngine;
    delete m_livePhotoEngine;
    delete m_widget.data();
}

FullScreenPreviewWidget* AppFullScreenPreview::widget() const { return m_widget; }

void AppFullScreenPreview::showContextMenu(QPoint at) {
    // The preview's commands, validated as the menus validate them.
    QMenu menu(m_widget);
    menu.setObjectName(QStringLiteral("fspContextMenu"));
    const int64_t hideMode = m_hub.userDefaults().integerForKey(QStringLiteral("fspHideAllMarkersOnPlayback"));
    const auto item = [this, &menu](CommandId action, qint64 tag, const char* titleKey,
                                    std::optional<bool> checked = {}) {
        MenuItemInfo info;
        info.action = commandName(action);
        info.tag = tag;
        info.isInContextMenu = true;
        const MenuItemValidation valid = m_hub.validateMenuItem(info);
        // The title the item takes now (the order item names the list's order in force), else its own.
        QAction* added = menu.addAction(
            valid.titleText ? *valid.titleText
                            : platform::localized(valid.titleKey ? *valid.titleKey : QString::fromLatin1(titleKey)));
        added->setEnabled(valid.enabled);
        if (!checked && valid.state) {
            checked = *valid.state == MenuItemState::On;
        }
        if (checked) {
            added->setCheckable(true);
            added->setChecked(*checked);
        }
        added->setProperty("hvAction", info.action);
        added->setProperty("hvTag", tag);
        connect(added, &QAction::triggered, this, [this, action, tag] { m_hub.perform(action, tag); });
    };
    item(CommandId::ToggleSlideshow, 0, "menu_slideshowPlay");
    // With the rating filter on its own, the filter menu's first two entries (the quick selections' switch and
    // what follows it) come second, so that a filter hiding items can be switched off from here.
    if (!m_hub.areFiltersCombined()) {
        QMenu* filters = m_hub.filterMenuAsContextMenu(&menu);
        const QList<QAction*> head = filters->actions().mid(0, 2);
        for (QAction* entry : head) {
            menu.addAction(entry);
        }
    }
    item(CommandId::ToggleRandomPlay, 0, "slideshowMenu_order_random");
    item(CommandId::ToggleLoupe, 0, "menu_loupe");
    item(CommandId::ToggleUpscaling, 0, "menu_fspUpscaling");
    item(CommandId::ShowVQSPreviewFspOnly, 0, "menu_fspGrid");
    menu.addSeparator();
    // Markers hidden always: that item comes first, checked, and choosing it shows them again.
    if (hideMode == 2) {
        item(CommandId::ToggleHideAllMarkersOnPlayback, 411, "menu_fspHideMarkers_always", true);
        item(CommandId::ToggleHideAllMarkersOnPlayback, 410, "menu_fspHideMarkers_play", false);
    } else {
        item(CommandId::ToggleHideAllMarkersOnPlayback, 410, "menu_fspHideMarkers_play", hideMode == 1);
        item(CommandId::ToggleHideAllMarkersOnPlayback, 411, "menu_fspHideMarkers_always", false);
    }
    if (m_controller->theTimelineView() && !m_controller->theTimelineView()->multiSelectionNEW().empty()) {
        menu.addSeparator();
        item(CommandId::EndMultiSelection, 0, "menu_fspEndMultiSelection");
    }
    m_widget->addMoviePositionsMenuTo(menu);
    // The information overlay gives way to the menu.
    m_controller->hidePicInfoLayer();
    m_controller->menuWillOpen();
    menu.exec(at);
    m_controller->menuDidClose();
}

QImage AppFullScreenPreview::infoPicture() {
    MySinglePic* pic = m_controller->picInfoItem();
    if (!pic) {
        return {};
    }
    FspInfoText::Findings found;
    const FspInfoText::Overlay overlay =
        FspInfoText::overlay(FspInfoCopy::inputsFor(*pic, m_hub.userDateFormatter()), found);
    FspInfoCopy::applyFindings(*pic, found);
    return FspInfoView::render(
        overlay,
        FspInfoText::counterLine(m_controller->currentSlideshowStateString(), m_controller->currentSlideCountString()),
        m_controller->view().viewSize(), devicePixelRatio());
}

bool AppFullScreenPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusOut || !m_widget || !m_controller || !m_controller->isPicInfoLayerVisible()) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != m_widget && !m_widget->isAncestorOf(widget))) {
        return false;
    }
    // A popup or another window takes the keys, or the focus moves out of the preview.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    const QWidget* now = QApplication::focusWidget();
    const bool staysInside = reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && now &&
                             (now == m_widget || m_widget->isAncestorOf(now));
    if (!staysInside) {
        m_controller->hidePicInfoLayer();
    }
    return false;
}

QWidget* AppFullScreenPreview::content() const {
    MainWindow* window = m_hub.mainWindow();
    return window ? window->centralWidget() : nullptr;
}

void AppFullScreenPreview::fillPreviewState(HubModeQueries::PreviewState& state) const {
    if (!m_controller->isPrevOpening() && !m_controller->keepIsAnyPrevOpeningAlive()) {
        return;
    }
    state.fspOpen = m_controller->isPrevOpening();
    state.fspKeepsAnyPrevOpeningAlive = m_controller->keepIsAnyPrevOpeningAlive();
    // The main window's grid is covered by the preview; the grid inside the preview may show over it.
    state.gridOpen = m_controller->isVqsFspShowing();
    state.gridType = m_controller->isVqsFspShowing() ? 2 : 1;
}

std::optional<MenuItemValidation> AppFullScreenPreview::validateMenuItem(const AppFullScreenPreview* preview,
                                                                         const MenuItemInfo& item) {
    FspMenuValidation::State state;
    const FullScreenPreviewController* controller = preview ? &preview->controller() : nullptr;
    if (controller && controller->isPrevOpening() && !controller->isOpeneningOrClosing()) {
        Host& hub = preview->m_hub;
        state.gridFront = controller->isVqsFspShowing();
        state.fspFront = !state.gridFront;
        MyTimeline* timeline = controller->theTimelineView();
        MySinglePic* current = controller->itemActedOn();
        state.hasCurrentItem = current != nullptr;
        if (current) {
            state.currentIsKeeper = mediaItem::isKeeper(*current);
            state.currentIsRejected = mediaItem::isRejected(*current);
            state.currentHasDependent = mediaItem::bundleDependentImage(*current) != nullptr;
            state.currentFilesMissing = mediaItem::verification(*current).fileUnchangedState() == FileState::Missing;
            state.actedOnUnsavedOrHarmonized =
                mediaItem::changeStates(*current).isUnsavedOrHarmonizedIgnoringImportOptionChanges();
            state.actedOnHasDependent = state.currentHasDependent;
        }
        state.isTrashingInProgress = hub.isTrashingInProgress();
        state.loupeable = controller->isStdOrAltLoupeable();
        state.loupeOpen = controller->isLoupeOpen();
        state.hasMultiSelection = timeline && !timeline->multiSelectionNEW().empty();
        state.visibleSelectionEmpty = controller->isVisibleSelectionEmpty();
        state.randomMode = timeline ? timeline->isRandomModeEnabled() : 0;
        state.listOrder = controller->needsSpecialListViewOrder();
        state.slideShowActive = controller->isSlideShowActive();
        state.slideDuration = controller->slideDuration();
        state.mainKind =
            static_cast<FspMenuValidation::State::MainKind>(static_cast<uint8_t>(controller->typeIconKind()));
        state.mainPlaying = controller->isMainItemPlaying();
        state.independentMoviePlaybackPossible =
            controller->moviePlayback() && controller->moviePlayback()->isIndependentMoviePlaybackPossible();
        state.rawPlusJpgAlternative = hub.userDefaults().boolForKey(QStringLiteral("usesRawPlusJpgAlternativeDisplay"));
        if (const MoviePlayback* playback = controller->moviePlayback(); playback && playback->isValidAnimation()) {
            state.movieShown = true;
            state.scrubAtStart = playback->scrubValue() <= 0;
            state.scrubAtEnd = playback->scrubValue() >= playback->scrubMaximum();
            if (MySinglePic* shown = controller->oldSelection()) {
                state.moviePositionCount = static_cast<int64_t>(mediaItem::movPositions(*shown).size());
                state.movieAtPosition = !mediaItem::currentMovPosKey(*shown).isEmpty();
            }
            state.movieRate = controller->movieRateForMenus();
        }
    }
    const std::optional<FspMenuValidation::Answer> answer =
        FspMenuValidation::validate(item.command(), state, item.tag);
    if (!answer) {
        return std::nullopt;
    }
    MenuItemValidation result;
    result.enabled = answer->enabled;
    if (answer->checked) {
        result.state = *answer->checked ? MenuItemState::On : MenuItemState::Off;
    }
    if (answer->titleKey) {
        result.titleKey = *answer->titleKey;
    }
    result.visible = answer->visible;
    return result;
}

int64_t AppFullScreenPreview::originForOpening() const {
    MainWindowController* main = m_hub.mainWindowController();
    if (!main) {
        return FullScreenPreviewController::kTimelines;
    }
    const SplitType split = main->navigator().lastSplitType();
    const int64_t tag = main->navigator().selectedSegmentTag();
    const bool mapActive = m_hub.mapPlace() && m_hub.mapPlace()->isMapActive();
    const int64_t origin = fsp_opening::originFor(tag, split, m_hub.isListActive(), mapActive);
    // The preview zooms out of the timelines, the grid, the list or the map; nothing selected counts as the timelines.
    return origin == 0 ? FullScreenPreviewController::kTimelines : origin;
}

void AppFullScreenPreview::handleFsp(bool fromFront) {
    MyTimelinesController& timelines = m_hub.timelinesController();
    if (m_controller->isVqsFspShowing()) {
        if (fromFront && m_grid && !m_grid->theSource().empty()) {
            timelines.changeMainSelectionTo(m_grid->theSource().front(), true, m_grid->theTimelineView());
        }
        closeGridInsidePreview();
        return;
    }
    if (m_controller->isPrevOpening()) {
        MyTimeline* shown = m_controller->theTimelineView();
        if (!fromFront) {
            m_controller->fspCloseAll();
        } else if (shown && !shown->source_currentFsp().empty() && !m_controller->isOpenCloseAnimRunning()) {
            timelines.changeMainSelectionTo(shown->source_currentFsp().front(), true, *shown);
        }
        return;
    }
    if (m_controller->originatingFrom() != FullScreenPreviewController::kNone || m_hub.isAppBlocked()) {
        return;
    }
    MyTimeline& timeline = timelines.timeline_previewOrigin();
    if (timeline.source_filtered().empty()) {
        return;
    }
    const int64_t origin = originForOpening();
    // From the list nothing opens while the list has nothing to show.
    if (origin == FullScreenPreviewController::kList && !m_hub.listFirstSelectablePic()) {
        return;
    }
    // The information popover closes first; the opening comes back once it has.
    if (m_hub.isBivClosingNecFor([this, fromFront] { handleFsp(fromFront); })) {
        return;
    }
    fsp_opening::StartInputs start;
    start.fromFront = fromFront;
    start.hasMainSelection = timeline.picSelection() != nullptr;
    start.origin = origin;
    start.listFirstSelectable = origin == FullScreenPreviewController::kList ? m_hub.listFirstSelectablePic() : nullptr;
    if (!timeline.multiSelectionNEW().empty()) {
        start.sortedMultiSelection = timeline.sortedSelectedThumbsArray();
    }
    start.firstFiltered = timeline.source_filtered().front();
    start.selectionTarget = timeline.currentSelectionTarget();
    start.isAnyPrevOpening = m_hub.isAnyPrevOpening();
    const fsp_opening::Start chosen = fsp_opening::chooseStartItem(start);
    if (chosen.stop) {
        return;
    }
    if (chosen.pic) {
        timelines.changeMainSelectionTo(chosen.pic, true, timeline);
    }
    m_hub.closeFloatingWindowsForFullScreenPreview();
    m_focusBefore = QApplication::focusWidget();
    // From the timelines the picture grows out of the previews bar's large preview; from the other views out of the
    // item's thumbnail, unless the grid shows its previews bar.
    m_startsFromThumb = origin != FullScreenPreviewController::kTimelines &&
                        !m_hub.userDefaults().boolForKey(QStringLiteral("vqsSelectionArePreviewsVisible"));
    m_controller->togglePreviewOriginatingFrom(origin, timeline);
}

void AppFullScreenPreview::reopenAfterRestore(const QVariantMap& settings, bool withGridInside) {
    const FspSettingsRecord record = FspSettingsRecord::fromRecord(settings);
    m_controller->applyRestoreSettings(record);
    m_controller->setShowsGridWhenOpened(withGridInside || record.isVqsFspShowing);
    if (!m_controller->isPrevOpening()) {
        handleFsp();
    }
}

void AppFullScreenPreview::windowWillChangeFullScreen(bool entering) {
    if (!m_controller->isPrevOpening() && !m_controller->isOpeneningOrClosing()) {
        return;
    }
    m_fullScreenChangeInPreview = true;
    if (MySidebarController* sidebar = m_hub.sidebarController(); sidebar && entering) {
        sidebar->saveScrollPositions();
    }
    entering ? m_controller->windowWillEnterFullScreen() : m_controller->windowWillExitFullScreen();
}

void AppFullScreenPreview::windowActivationChanged(bool active) {
    active ? m_controller->windowDidBecomeKey() : m_controller->windowDidResignMain();
}

void AppFullScreenPreview::windowDidChangeFullScreen(bool entered) {
    if (!std::exchange(m_fullScreenChangeInPreview, false)) {
        return;
    }
    if (MySidebarController* sidebar = m_hub.sidebarController(); sidebar && !entered) {
        sidebar->restoreScrollPositions();
    }
    entered ? m_controller->windowDidEnterFullScreen() : m_controller->windowDidExitFullScreen();
}

// --- FspHost.

QSizeF AppFullScreenPreview::contentSize() const {
    const QWidget* covered = content();
    return covered ? QSizeF(covered->size()) : QSizeF();
}

double AppFullScreenPreview::devicePixelRatio() const {
    const QWidget* covered = content();
    return covered ? covered->devicePixelRatioF() : 1.0;
}

QRectF AppFullScreenPreview::thumbRectForOrigin(int64_t origin, const MyTimeline& timeline, MySinglePic* pic) const {
    QWidget* covered = content();
    if (!covered || !pic) {
        return {};
    }
    if (origin == FullScreenPreviewController::kTimelines) {
        for (MyTimelineView* strip : m_hub.timelineStrips()) {
            if (&strip->timeline() == &timeline && strip->isVisible()) {
                if (const std::optional<QRect> frame = strip->screenFrameOfPic(pic)) {
                    return QRectF(QRect(covered->mapFromGlobal(frame->topLeft()), frame->size()));
                }
            }
        }
        return {};
    }
    if (origin == FullScreenPreviewController::kGrid) {
        VQSController* grid = m_hub.vqsController();
        for (VQSController* candidate : {grid, grid ? grid->splitDependentController() : nullptr}) {
            VQSView* view = candidate ? candidate->theView() : nullptr;
            if (view && view->isVisible() && &view->theTimelineView() == &timeline) {
                const QRectF square = view->selectedThumbRectCalculated();
                if (square.isEmpty()) {
                    return {};
                }
                const QPoint topLeft =
                    covered->mapFromGlobal(view->viewport()->mapToGlobal(square.topLeft().toPoint()));
                return {QPointF(topLeft), square.size()};
            }
        }
    }
    if (origin == FullScreenPreviewController::kList) {
        // The picture in the main item's row of the selection list.
        auto* list = m_hub.selectionListPlace();
        if (list && list->isListVisible() && list->table() && list->table()->isVisible()) {
            list->controller().synchronizeSelectionToTable();
            if (const QRect thumb = list->table()->activeThumbRect(); !thumb.isEmpty()) {
                return {QPointF(covered->mapFromGlobal(thumb.topLeft())), QSizeF(thumb.size())};
            }
        }
    }
    return {};
}

QRectF AppFullScreenPreview::previewsBarActiveRect() const {
    QWidget* covered = content();
    AppPreviewsBar* bar = m_hub.previewsBar();
    PreviewsBarView* view = bar ? bar->view() : nullptr;
    if (covered && (!view || !view->isVisible())) {
        // The map's preview strip shows the item in place of the hidden bar.
        MapPlaceController* map = m_hub.mapPlace();
        MapPaneController* pane = map && map->isMapActive() ? map->pane() : nullptr;
        const QRectF strip = pane ? pane->activePreviewRect() : QRectF();
        if (strip.isEmpty() || !map->mapView()) {
            return {};
        }
        const QPoint topLeft = covered->mapFromGlobal(map->mapView()->mapToGlobal(strip.topLeft().toPoint()));
        return {QPointF(topLeft), strip.size()};
    }
    if (!covered || !view || !view->isVisible() || view->width() <= 0 || view->height() <= 0) {
        return {};
    }
    const MySinglePic* active = bar->controller().picInActivePreview();
    for (const PreviewTile& tile : bar->controller().tiles()) {
        if (tile.pic != active || !active || tile.hidden || tile.frame.isEmpty()) {
            continue;
        }
        // The picture inside the tile's border, as the bar draws it.
        const QRectF inner =
            tile.frame.adjusted(tile.borderWidth, tile.borderWidth, -tile.borderWidth, -tile.borderWidth);
        const QImage image = !tile.image.isNull()   ? tile.image
                             : !tile.thumb.isNull() ? tile.thumb
                                                    : mediaItem::thumbs(*active).spThumb();
        const QRectF picture = image.isNull() || image.size().isEmpty()
                                   ? inner
                                   : FspGeometry::fittedAndCentred(QSizeF(image.size()), inner);
        const QPoint topLeft = covered->mapFromGlobal(view->mapToGlobal(picture.topLeft().toPoint()));
        return {QPointF(topLeft), picture.size()};
    }
    return {};
}

MySinglePic* AppFullScreenPreview::picInActivePreview() const {
    AppPreviewsBar* bar = m_hub.previewsBar();
    PreviewsBarView* view = bar ? bar->view() : nullptr;
    if (!view || !view->isVisible() || bar->controller().tiles().empty()) {
        return nullptr;
    }
    // Only a bar centred on the main item speaks for its active tile: one that has not caught up with a new
    // selection yet would open the preview on the former item.
    const MySinglePic* centre = bar->controller().tiles().front().pic;
    return centre && centre == m_hub.timelinesController().timeline_previewOrigin().picSelection()
               ? bar->controller().picInActivePreview()
               : nullptr;
}

void AppFullScreenPreview::handOverClosingPicture(const MySinglePic& pic, const QImage& picture) {
    if (AppPreviewsBar* bar = m_hub.previewsBar()) {
        bar->controller().setTempBetterImage(pic, picture);
    }
}

bool AppFullScreenPreview::isSheetShownOnPreview() const { return QApplication::activeModalWidget() != nullptr; }

bool AppFullScreenPreview::isVqsFspModeFront() const { return m_controller && m_controller->isVqsFspShowing(); }

bool AppFullScreenPreview::isVqsSelectionModeFront() const {
    return HubModeQueries::isVqsSelectionModeFront(m_hub.previewState());
}

SplitType AppFullScreenPreview::splitType() const {
    // The split the grid shows now: a split chosen while the preview is in front is set before the preview closes.
    MainWindowController* main = m_hub.mainWindowController();
    return main ? main->navigationViews().splitType() : SplitType::None;
}

int64_t AppFullScreenPreview::timelinesCount() const {
    return static_cast<int64_t>(m_hub.timelinesController().visibleTimelines().size());
}

bool AppFullScreenPreview::isMainWindowFullScreen() const { return m_hub.isFullscreen(); }

void AppFullScreenPreview::setMainWindowFullScreen(bool on) { m_hub.setMainWindowFullScreen(on); }

void AppFullScreenPreview::runLater(int milliseconds, std::function<void()> work) {
    QTimer::singleShot(milliseconds, this, std::move(work));
}

void AppFullScreenPreview::postNotification(QLatin1StringView name, int64_t number) {
    QVariantMap info;
    if (number >= 0) {
        info.insert(QStringLiteral("number"), static_cast<qlonglong>(number));
    }
    platform::NotificationCenter::main().post(name, info);
}

void AppFullScreenPreview::presentPreview(bool inFront) {
    if (!m_widget) {
        return;
    }
    m_widget->setInFront(inFront);
    if (!inFront && m_focusBefore) {
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    }
}

// The sidebar and the bars stay in their places under the preview, which covers them; the sidebar leaves its editing
// to the preview meanwhile.
bool AppFullScreenPreview::collapseBarsForPreview() {
    if (MySidebarController* sidebar = m_hub.sidebarController()) {
        sidebar->enableFspMode();
    }
    return false;
}

void AppFullScreenPreview::restoreBarsAfterPreview(bool) {
    if (MySidebarController* sidebar = m_hub.sidebarController()) {
        sidebar->disableFspMode();
    }
}

void AppFullScreenPreview::showDestination(const std::vector<FspDestination::Step>& steps, int64_t navigationTag) {
    MainWindowController* main = m_hub.mainWindowController();
    if (!main) {
        return;
    }
    PlaceholderNavigationViews& views = main->navigationViews();
    qCDebug(lcFullScreenPreview) << "closing into" << steps.size() << "view steps, segment" << navigationTag;
    using Step = FspDestination::Step;
    // The views the preview closes into keep its item in view (the list centres its row, the grid its cell), not
    // what they kept at an earlier change.
    if (MyTimeline* timeline = m_controller ? m_controller->theTimelineView() : nullptr) {
        timeline->setMainNaviScrollFocus(timeline->picSelection());
    }
    views.gridSetJustTempState(true);
    for (const Step step : steps) {
        switch (step) {
        case Step::ShowList:
            views.showSelectionList();
            break;
        case Step::ShowGrid:
            views.showVQSPreview();
            break;
        case Step::ShowMap:
            views.openMap();
            break;
        case Step::RemoveGuestView:
            views.removeGuestView();
            break;
        case Step::RemoveGuestView2:
            views.removeGuestView2();
            break;
        case Step::EnableMapIfPossible:
            if (MapPlaceController* map = m_hub.mapPlace(); map && map->isMapActive()) {
                map->locationController().enableMapIfPossible();
            }
            break;
        case Step::HideMainGridBeforeGuest:
            views.gridSetShouldShowRightFocusRing(false);
            break;
        case Step::RefreshList:
            platform::NotificationCenter::main().post(notifications::kRefreshSelectionListSourceIfVisible);
            break;
        }
    }
    views.gridSetJustTempState(false);
    if (navigationTag != 0) {
        main->navigator().adoptShownMode(navigationTag);
    }
    if (!steps.empty()) {
        views.didChangeMode();
    }
}

void AppFullScreenPreview::itemThumbChanged(const MySinglePic& pic) {
    if (AppPreviewsBar* bar = m_hub.previewsBar()) {
        bar->controller().clearCachesForImage(pic, true);
    }
}

bool AppFullScreenPreview::guestViewShown() const {
    MainWindowController* main = m_hub.mainWindowController();
    return main && main->navigationViews().isListOpenOnMain();
}

void AppFullScreenPreview::previewStateChanged() {
    m_hub.updateTimelineVisibility();
    m_hub.revalidateMenus();
}

void AppFullScreenPreview::selectFolderWithCurrentImage() {
    if (const MediaFolder* selected = m_hub.selectedFolder(); !selected || !selected->isCompound()) {
        m_hub.perform(CommandId::SelectFolderWithCurrentImage, 0);
    }
}

void AppFullScreenPreview::showGridInsidePreview(MyTimeline& timeline) {
    if (!m_widget) {
        return;
    }
    // Escape in the grid closes it after the key's handling: the grid goes with the view that handles it.
    m_grid = m_hub.newGridController(timeline, 2, kGridInsideSlot, m_widget,
                                     [this] { QTimer::singleShot(0, this, [this] { closeGridInsidePreview(); }); });
    m_grid->theView()->setObjectName(QStringLiteral("fullScreenGrid"));
    // The items that are not keepers dim as the View menu says, also when it changes while the grid shows.
    const QString dimKey = QStringLiteral("vqsFspDimsNonKeepers");
    m_grid->theView()->setDimsNonKeepers(m_hub.userDefaults().boolForKey(dimKey));
    m_dimsObserver = m_hub.userDefaults().observe(dimKey, [this](const QVariant& value) {
        if (m_grid && m_grid->theView()) {
            m_grid->theView()->setDimsNonKeepers(value.toBool());
        }
    });
    m_widget->setGrid(m_grid->theView());
    m_grid->setIsPrevOpening(true);
    m_hub.thumbsController().checkThumbs();
}

void AppFullScreenPreview::closeGridInsidePreview() {
    if (!m_grid) {
        return;
    }
    MyTimeline& timeline = m_grid->theTimelineView();
    QPointer<VQSView> view = m_grid->theView();
    m_grid->setIsPrevOpening(false);
    m_grid.reset();
    delete view.data();
    if (m_widget) {
        m_widget->setGrid(nullptr);
    }
    // The main window's grid presents its timeline again when it did before.
    if (VQSController* main = m_hub.vqsController();
        main && main->isPrevOpening() && main->theView() && &main->theTimelineView() == &timeline) {
        timeline.setGridView(main->theView());
        timeline.setShouldSendMultiSelectionChangeNotifications(true);
    }
    m_controller->vqsDidEnd();
}

void AppFullScreenPreview::requestImage(const FspImageRequest& request, std::function<void(FspImageResult)> done) {
    m_loader->load(request, std::move(done));
}

void AppFullScreenPreview::cancelImageRequests() { m_loader->cancelAll(); }

void AppFullScreenPreview::requestLoupeImage(const FspImageRequest& request, std::function<void(FspImageResult)> done) {
    m_loader->load(request, std::move(done), true);
}

void AppFullScreenPreview::setLiveThumbsBlocked(bool blocked) {
    if (blocked == m_holdsLiveThumbBlock) {
        return;
    }
    m_holdsLiveThumbBlock = blocked;
    ThumbsController& thumbs = m_hub.thumbsController();
    if (blocked) {
        thumbs.increaseLiveThumbBlock(false);
    } else {
        thumbs.decreaseLiveThumbBlock(false);
        thumbs.checkThumbs();
    }
}

void AppFullScreenPreview::storeRawPlusJpgAlternativeDisplay(bool raw) {
    m_hub.userDefaults().setValue(QStringLiteral("usesRawPlusJpgAlternativeDisplay"),
                                  raw ? QStringLiteral("1") : QStringLiteral("0"));
}

void AppFullScreenPreview::storeLoupeSize(double side) {
    m_hub.userDefaults().setValue(QStringLiteral("loupeSize"), side);
}

void AppFullScreenPreview::toggleUpscaling() { m_hub.perform(CommandId::ToggleUpscaling, 0); }

QImage AppFullScreenPreview::placeholderImage(MySinglePic& pic) const { return mediaItem::thumbs(pic).spThumb(); }

bool AppFullScreenPreview::listIsContentLimitedForFsp() const {
    const SelectionListPlace* list = m_hub.selectionListPlace();
    return list && list->controller().isContentLimitedForFsp();
}

bool AppFullScreenPreview::listNeedsSpecialListViewOrder() const {
    const SelectionListPlace* list = m_hub.selectionListPlace();
    return list && list->controller().needsSpecialListViewOrder();
}

std::vector<MySinglePic*> AppFullScreenPreview::listFspSource() const {
    SelectionListPlace* list = m_hub.selectionListPlace();
    return list ? list->controller().fspSource() : std::vector<MySinglePic*>();
}

bool AppFullScreenPreview::isDarkMode() const { return appearance::isDarkMode(); }

QString AppFullScreenPreview::currentFiltersName() const {
    MySidebarController* sidebar = m_hub.sidebarController();
    return sidebar && sidebar->quickSelections().hasActiveFilterSelection()
               ? sidebar->quickSelections().currentFiltersNameOfType(1)
               : QString();
}

bool AppFullScreenPreview::isSidebarOutOfSight() const {
    // The preview (and the grid inside it) covers the window's content, the sidebar with it.
    if (m_controller->isPrevOpening()) {
        return true;
    }
    const MainWindowController* main = m_hub.mainWindowController();
    return !main || main->splitController().isSidebarCollapsed();
}

bool AppFullScreenPreview::isFilterEnabledOrHasActiveFilterSelection() const {
    MySidebarController* sidebar = m_hub.sidebarController();
    return m_hub.hasFilterPredicate() || (sidebar && sidebar->quickSelections().hasActiveFilterSelection());
}

QString AppFullScreenPreview::openFoldersMediaWord() const { return m_hub.theDataSource().globalMediaTypeString(); }

FspSettings AppFullScreenPreview::settings() const {
    const platform::UserDefaults& defaults = m_hub.userDefaults();
    FspSettings settings;
    settings.isUpscalingEnabled = defaults.boolForKey(QStringLiteral("isFSPUpscalingEnabled"));
    settings.fspRawPreviewType = defaults.integerForKey(QStringLiteral("fspRawPreviewType"));
    settings.useCamSpecificValues = defaults.boolForKey(QStringLiteral("useCamSpecificDisplayValues"));
    settings.camTable = defaults.value(QStringLiteral("specValues2")).toList();
    settings.hideMarkersMode = defaults.integerForKey(QStringLiteral("fspHideAllMarkersOnPlayback"));
    settings.showsLocationIcons = defaults.boolForKey(QStringLiteral("shouldShowLocationIcons"));
    settings.visualizeOverlaps = defaults.boolForKey(QStringLiteral("highlightLivePhotoComps"));
    settings.rawPlusJpgAlternative = defaults.boolForKey(QStringLiteral("usesRawPlusJpgAlternativeDisplay"));
    settings.shouldLoopIndependentMoviePlay = defaults.integerForKey(QStringLiteral("shouldLoopIndependentMoviePlay"));
    settings.livePhotoPreviewType = defaults.integerForKey(QStringLiteral("livePhotoPreviewType"));
    settings.livePhotoPreviewCompensationType =
        defaults.integerForKey(QStringLiteral("livePhotoPreviewCompensationType"));
    settings.livePhotoPreviewDurationAndSpeedType =
        defaults.integerForKey(QStringLiteral("livePhotoPreviewDurationAndSpeedType"));
    settings.enterFullscreenForSlideshow = defaults.integerForKey(QStringLiteral("shouldEnterFullscreenForSlideshow"));
    settings.loupeSize = defaults.doubleForKey(QStringLiteral("loupeSize"));
    settings.slideDuration = defaults.integerForKey(QStringLiteral("slideDuration"));
    settings.slideshowPlaybackDefaultType = defaults.boolForKey(QStringLiteral("slideshowPlaybackDefaultType"));
    settings.movieAutostartOnOpen = defaults.boolForKey(QStringLiteral("fspMovieAutostartOnOpen"));
    settings.slideshowSwipes = defaults.integerForKey(QStringLiteral("useAnimatedTransitionDuringSlideshow")) != 0;
    settings.slideshowMovieFromStart = defaults.integerForKey(QStringLiteral("slideshowPlaybackMovieStartType")) != 0;
    return settings;
}

QPointF AppFullScreenPreview::mouseLocation() const {
    return m_widget ? QPointF(m_widget->mapFromGlobal(QCursor::pos())) : QPointF();
}

bool AppFullScreenPreview::mayHideCursor() const {
    const MainWindow* window = m_hub.mainWindow();
    if (!window || !window->isActiveWindow()) {
        return false;
    }
    return window->isFullScreen() || window->frameGeometry().contains(QCursor::pos());
}

void AppFullScreenPreview::beep() { QApplication::beep(); }

bool AppFullScreenPreview::isShiftKeyHeld() const {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool AppFullScreenPreview::setDisplaySleepInhibited(bool inhibited) {
    return inhibited ? m_sleepInhibitor->inhibit(QStringLiteral("horaVane Slideshow Playback"))
                     : m_sleepInhibitor->release();
}

void AppFullScreenPreview::storeSlideDuration(int64_t seconds) {
    m_hub.userDefaults().setValue(QStringLiteral("slideDuration"), static_cast<qlonglong>(seconds));
}

bool AppFullScreenPreview::isOptionKeyHeld() const {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

void AppFullScreenPreview::setCursorHidden(bool hidden) {
    if (hidden == m_cursorHidden) {
        return;
    }
    m_cursorHidden = hidden;
    if (hidden) {
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
}

void AppFullScreenPreview::refreshLivePhotoOverlaps() {
    for (MySingleFolder* folder : m_hub.theDataSource().droppedFolders()) {
        if (folder->hasLivePhotos()) {
            folder->refreshCompoundLivePhotosStates(true);
        }
    }
}
