#include "shell/AppController.h"

#include "shell/fullscreen/AppFullScreenPreview.h"
#include "shell/dates/ThumbDateView.h"
#include "shell/info/MediaInfoView.h"
#include "shell/info/MyPicInfoController.h"
#include "shell/preferences/PrefWindow.h"
#include "shell/previews/AppPreviewsBar.h"
#include "shell/previews/PreviewsBarView.h"
#include "shell/strips/MyTimelineView.h"
#include "shell/tray/AppStateTray.h"
#include "shell/tray/MyTrayWindow.h"
#include "shell/window/MainNavigator.h"
#include "shell/window/MainWindowController.h"
#include "grid/VQSController.h"
#include "shell/list/SelectionListPlace.h"
#include "shell/list/SelectionListTableView.h"
#include "shell/window/HubModeQueries.h"
#include "shell/window/MainWindow.h"

#include "fullscreen/FspMenuValidation.h"
#include "fullscreen/FspOpening.h"
#include "fullscreen/MoviePlayback.h"
#include "lists/MySelectionListController.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/NotificationNames.h"

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>

#include <utility>

// The full-screen preview's place in the application controller: made on first use, its commands.

AppFullScreenPreview* AppController::fullScreenPreview() {
    if (!m_fullScreenPreview && mainWindow()) {
        m_fullScreenPreview = std::make_unique<AppFullScreenPreview>(*this);
    }
    return m_fullScreenPreview.get();
}

MySinglePic* AppController::listFirstSelectablePic() const {
    auto* list = findChild<SelectionListPlace*>(QString(), Qt::FindDirectChildrenOnly);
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
    facts.sidePrevsBarVisible = m_vqsController && m_vqsController->isSidePrevsBarVisible();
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
    *closed = connect(m_picInfoController.get(), &MyPicInfoController::bivVisibilityChanged, this, [fire](bool visible) {
        if (!visible) {
            // After the close has been handled everywhere.
            QTimer::singleShot(0, fire);
        }
    });
    m_fspWithBivOpenTimer->start(kFspWithBivOpenMilliseconds);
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
    m_tempHiddenPicInfosAtIndex = -1;
    if (m_picInfoController && !m_picInfoController->isBivActivated()) {
        m_picInfoController->showPicInfos();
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
    if (goingTo == 1 || m_tempHiddenPicInfosAtIndex < 0 || !m_vqsController ||
        !m_vqsController->isSidePrevsBarVisible()) {
        return;
    }
    m_tempHiddenPicInfosAtIndex = -1;
    if (m_picInfoController && !m_picInfoController->isGuest() && !m_picInfoController->isBivActivated()) {
        m_picInfoController->showPicInfos();
    }
}

void AppController::selectFirstActiveThumb() {
    MyTimeline& timeline = m_timelinesController->timeline_previewOrigin();
    const auto* list = findChild<SelectionListPlace*>(QString(), Qt::FindDirectChildrenOnly);
    fsp_opening::FirstItemInputs in;
    in.blocked = isAppBlocked() || isFspOrVqsFspInFront();
    in.listVisible = list && list->isListVisible();
    in.split = m_mainWindowController && m_mainWindowController->navigator().lastSplitType() != 0;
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
    if (m_prefWindow && m_prefWindow->isVisible()) {
        m_prefWindow->close();
    }
}

void AppController::registerFullScreenPreviewCommands() {
    // The information popover closed for the preview comes back when the preview has closed.
    m_tokens.push_back(platform::NotificationCenter::main().observe(notifications::kFspDidClose,
                                                                   [this](const platform::Notification& n) {
                                                                       redisplayPicInfosIfGuestFor(
                                                                           n.userInfo.value(QStringLiteral("goingTo"), 1).toLongLong());
                                                                       redisplayPicInfos();
                                                                   }));
    const auto openOrClose = [this](bool fromFront) {
        if (AppFullScreenPreview* preview = fullScreenPreview()) {
            preview->handleFsp(fromFront);
        }
    };
    m_commands.add(CommandId::ShowFullScreenPreview, [openOrClose](qint64) { openOrClose(false); });
    m_commands.add(CommandId::ShowFullScreenPreviewAltMode, [openOrClose](qint64) { openOrClose(true); });
    // The toolbar's button starts from the front with Alt held.
    m_commands.add(CommandId::ShowFspFromToolbar, [openOrClose](qint64) {
        openOrClose(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier));
    });
    // The preview types of RAW files in the previews and in the full-screen preview.
    m_commands.add(CommandId::ChangePreviewType, [this](qint64 tag) {
        if (userDefaults().integerForKey(QStringLiteral("previewType")) == tag) {
            return;
        }
        userDefaults().setValue(QStringLiteral("previewType"), QString::number(tag));
        platform::NotificationCenter::main().post(notifications::kPreviewTypeChanged);
    });
    m_commands.add(CommandId::ChangePreviewTypeSlideshow, [this](qint64 tag) {
        userDefaults().setValue(QStringLiteral("fspRawPreviewType"), QString::number(tag));
        platform::NotificationCenter::main().post(notifications::kFspPreviewTypeChanged);
    });
    // The loupe of the preview: open and close it, its size (the grid inside the preview: its thumbnails' size) and
    // its magnification.
    m_commands.add(CommandId::ToggleLoupe, [this](qint64) {
        if (m_fullScreenPreview) {
            m_fullScreenPreview->controller().toggleLoupe();
        }
    });
    const auto sizeCommand = [this](double amount, bool magnification) {
        return [this, amount, magnification](qint64) {
            if (!m_fullScreenPreview || !m_fullScreenPreview->controller().isPrevOpening()) {
                // The selection list's own window with the keyboard: its row size.
                auto* list = findChild<SelectionListPlace*>(QString(), Qt::FindDirectChildrenOnly);
                if (list && list->isPanelActive() && !magnification) {
                    amount > 0 ? list->controller().increaseSize() : list->controller().decreaseSize();
                }
                return;
            }
            FullScreenPreviewController& preview = m_fullScreenPreview->controller();
            if (preview.isVqsFspShowing()) {
                if (VQSController* grid = m_fullScreenPreview->gridInside(); grid && !magnification) {
                    amount > 0 ? grid->increaseSize() : grid->decreaseSize();
                }
                return;
            }
            magnification ? preview.changeLoupeMagnificationByKeys(amount) : preview.changeLoupeSizeByKeys(amount);
        };
    };
    // The slideshow and its order and duration.
    using Command = void (FullScreenPreviewController::*)();
    const std::pair<CommandId, Command> slideshowCommands[] = {
        {CommandId::ToggleSlideshow, &FullScreenPreviewController::toggleSlideshow},
        {CommandId::ToggleRandomPlay, &FullScreenPreviewController::toggleRandomPlay},
        {CommandId::ClearRandomSource, &FullScreenPreviewController::clearRandomSource},
        {CommandId::DurationUp, &FullScreenPreviewController::durationUp},
        {CommandId::DurationDown, &FullScreenPreviewController::durationDown},
    };
    for (const auto& [action, command] : slideshowCommands) {
        m_commands.add(action, [this, command](qint64) {
            if (m_fullScreenPreview && m_fullScreenPreview->controller().isPrevOpening()) {
                (m_fullScreenPreview->controller().*command)();
            }
        });
    }
    // The shown movie's navigation from the menus: frame steps, jumps, its positions, its speed, from the start (a
    // still starts or stops the slideshow instead).
    using MovieCommand = void (MoviePlayback::*)();
    const std::pair<CommandId, MovieCommand> movieCommands[] = {
        {CommandId::StepForward, &MoviePlayback::stepForward},         {CommandId::StepBackward, &MoviePlayback::stepBackward},
        {CommandId::JumpForward, &MoviePlayback::jumpForward},         {CommandId::JumpBackward, &MoviePlayback::jumpBackward},
        {CommandId::PositionForward, &MoviePlayback::nextPosition},    {CommandId::PositionBackward, &MoviePlayback::prevPosition},
    };
    for (const auto& [action, command] : movieCommands) {
        m_commands.add(action, [this, command](qint64) {
            if (!m_fullScreenPreview || !m_fullScreenPreview->controller().isPrevOpening()) {
                return;
            }
            FullScreenPreviewController& preview = m_fullScreenPreview->controller();
            if (MoviePlayback* playback = preview.moviePlayback(); playback && preview.showsMovie()) {
                (playback->*command)();
            }
        });
    }
    // The speed: a menu of the menu bar pauses a playing movie while it is open; the speed chosen is the one it plays
    // on at.
    for (const bool faster : {true, false}) {
        m_commands.add(faster ? CommandId::PlaybackSpeedUp : CommandId::PlaybackSlowDown, [this, faster](qint64) {
            if (m_fullScreenPreview && m_fullScreenPreview->controller().isPrevOpening()) {
                m_fullScreenPreview->controller().stepMovieRate(faster);
            }
        });
    }
    m_commands.add(CommandId::PlayMovieFromTheStartIfPossible, [this](qint64) {
        if (!m_fullScreenPreview || !m_fullScreenPreview->controller().isPrevOpening()) {
            return;
        }
        FullScreenPreviewController& preview = m_fullScreenPreview->controller();
        if (MoviePlayback* playback = preview.moviePlayback(); playback && preview.showsMovie()) {
            playback->playMovieFromTheStart(true);
        } else {
            preview.toggleSlideshow();
        }
    });
    m_commands.add(CommandId::IncreaseSize, sizeCommand(100.0, false));
    m_commands.add(CommandId::DecreaseSize, sizeCommand(-100.0, false));
    m_commands.add(CommandId::AltIncreaseSize, sizeCommand(1.0, true));
    m_commands.add(CommandId::AltDecreaseSize, sizeCommand(-1.0, true));
    // The markers during playback: tag 410 hides them while something plays (1), 411 always (2); again, never (0).
    m_commands.add(CommandId::ToggleHideAllMarkersOnPlayback, [this](qint64 tag) {
        const QString key = QStringLiteral("fspHideAllMarkersOnPlayback");
        const int64_t wanted = tag == 411 ? 2 : 1;
        userDefaults().setValue(key, QString::number(userDefaults().integerForKey(key) == wanted ? 0 : wanted));
        if (m_fullScreenPreview) {
            m_fullScreenPreview->controller().hideMarkersSettingChanged();
        }
    });
    m_commands.add(CommandId::ShowVQSPreviewFspOnly, [this](qint64) {
        if (m_fullScreenPreview) {
            m_fullScreenPreview->controller().showVQSPreviewFspOnly();
        }
    });
    m_commands.add(CommandId::EndMultiSelection, [this](qint64) {
        if (m_fullScreenPreview) {
            m_fullScreenPreview->controller().endMultiSelection();
        }
    });
    // What the type icon does for the shown item (tag 10), or a movie played from its start (tag 13).
    m_commands.add(CommandId::ClickedTypeIcon, [this](qint64 tag) {
        if (!m_fullScreenPreview || !m_fullScreenPreview->controller().isPrevOpening()) {
            return;
        }
        FullScreenPreviewController& preview = m_fullScreenPreview->controller();
        if (tag == FspMenuValidation::kTypeIconFromStartItemTag) {
            if (MoviePlayback* playback = preview.moviePlayback(); playback && !preview.isOpenCloseAnimRunning()) {
                playback->playMovieFromTheStart(true);
            }
            return;
        }
        preview.clickedTypeIcon();
    });
    // Small pictures enlarged to the preview's size; the shown one follows at once.
    m_commands.add(CommandId::ToggleUpscaling, [this](qint64) {
        const QString key = QStringLiteral("isFSPUpscalingEnabled");
        userDefaults().setValue(key, userDefaults().boolForKey(key) ? QStringLiteral("0") : QStringLiteral("1"));
        if (m_fullScreenPreview) {
            m_fullScreenPreview->controller().enableLayerUpscaling();
        }
    });
}

void AppController::routeRatingsThroughFullScreenPreview() {
    // While the preview is in front the ratings are its own (badges, the flash of hidden markers); the grid inside
    // it and every other view rate as before.
    using Rate = bool (FullScreenPreviewController::*)();
    const std::pair<CommandId, Rate> routed[] = {{CommandId::RateKeeper, &FullScreenPreviewController::rateKeeper},
                                                 {CommandId::RateNeutral, &FullScreenPreviewController::rateNeutral},
                                                 {CommandId::RateRejected, &FullScreenPreviewController::rateRejected},
                                                 {CommandId::RateUp, &FullScreenPreviewController::rateUp},
                                                 {CommandId::RateDown, &FullScreenPreviewController::rateDown}};
    for (const auto& [action, rate] : routed) {
        CommandTable::Handler before = m_commands.handler(action);
        m_commands.add(action, [this, before, rate](qint64 tag) {
            if (m_fullScreenPreview && m_fullScreenPreview->controller().isPrevOpening() &&
                (m_fullScreenPreview->controller().*rate)()) {
                return;
            }
            if (before) {
                before(tag);
            }
        });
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

void AppController::routeTrashThroughFullScreenPreview() {
    for (const CommandId action :
         {CommandId::MovePicSelectionToTrash, CommandId::MovePicSelectionsDependentFilesToTrash, CommandId::RemovePicSelection}) {
        CommandTable::Handler before = m_commands.handler(action);
        m_commands.add(action, [this, before](qint64 tag) {
            if (m_fullScreenPreview && HubModeQueries::isFspOrVqsFspInFront(previewState())) {
                FullScreenPreviewController& preview = m_fullScreenPreview->controller();
                if (preview.isOpenCloseAnimRunning() || preview.isTrashingBlockedForSafety()) {
                    return;
                }
                // The slideshow waits for the confirmation and the run; their end lets it go on.
                preview.pauseSlideShow();
            }
            if (before) {
                before(tag);
            }
        });
    }
}
