#include "shell/commands/FullScreenCommands.h"

#include "shell/commands/CommandTable.h"
#include "shell/fullscreen/AppFullScreenPreview.h"
#include "shell/lists/SelectionListPlace.h"
#include "shell/lists/SelectionListTableView.h"
#include "shell/map/MapPlaceController.h"
#include "shell/window/HubModeQueries.h"

#include "fullscreen/FspMenuValidation.h"
#include "fullscreen/movie/MoviePlayback.h"
#include "shell/grid/VQSController.h"
#include "lists/MySelectionListController.h"

#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/UserDefaults.h"

#include <QtGui/QGuiApplication>

#include <utility>

namespace {

// The preview's controller while the preview is open or opening; none otherwise.
FullScreenPreviewController* openPreviewOf(FullScreenCommands::Host& host) {
    AppFullScreenPreview* preview = host.existingFullScreenPreview();
    return preview && preview->controller().isPrevOpening() ? &preview->controller() : nullptr;
}

}   // namespace

void FullScreenCommands::registerInto(CommandTable& c, Host& host) {
    // The information popover closed for the preview comes back when the preview has closed.
    host.keepObserver(platform::NotificationCenter::main().observe(
        notifications::kFspDidClose, [&host](const platform::Notification& n) {
            host.redisplayPicInfosIfGuestFor(n.userInfo.value(QStringLiteral("goingTo"), 1).toLongLong());
            host.redisplayPicInfos();
        }));
    const auto openOrClose = [&host](bool fromFront) {
        if (AppFullScreenPreview* preview = host.fullScreenPreview()) {
            preview->handleFsp(fromFront);
        }
    };
    c.add(CommandId::ShowFullScreenPreview, [openOrClose](qint64) { openOrClose(false); });
    c.add(CommandId::ShowFullScreenPreviewAltMode, [openOrClose](qint64) { openOrClose(true); });
    // The toolbar's button starts from the front with Alt held.
    c.add(CommandId::ShowFspFromToolbar,
          [openOrClose](qint64) { openOrClose(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier)); });
    // The preview types of RAW files in the previews and in the full-screen preview.
    c.add(CommandId::ChangePreviewType, [&host](qint64 tag) {
        if (host.userDefaults().integerForKey(QStringLiteral("previewType")) == tag) {
            return;
        }
        host.userDefaults().setValue(QStringLiteral("previewType"), QString::number(tag));
        platform::NotificationCenter::main().post(notifications::kPreviewTypeChanged);
    });
    c.add(CommandId::ChangePreviewTypeSlideshow, [&host](qint64 tag) {
        host.userDefaults().setValue(QStringLiteral("fspRawPreviewType"), QString::number(tag));
        platform::NotificationCenter::main().post(notifications::kFspPreviewTypeChanged);
    });
    // The loupe of the preview: open and close it, its size (the grid inside the preview: its thumbnails' size) and
    // its magnification.
    c.add(CommandId::ToggleLoupe, [&host](qint64) {
        if (AppFullScreenPreview* preview = host.existingFullScreenPreview()) {
            preview->controller().toggleLoupe();
        }
    });
    const auto sizeCommand = [&host](double amount, bool magnification) {
        return [&host, amount, magnification](qint64) {
            FullScreenPreviewController* preview = openPreviewOf(host);
            if (!preview) {
                // The selection list's own window with the keyboard: its row size.
                SelectionListPlace* list = host.selectionListPlace();
                if (list && list->isPanelActive() && !magnification) {
                    amount > 0 ? list->controller().increaseSize() : list->controller().decreaseSize();
                } else if (MapPlaceController* map = host.mapPlace(); map && !magnification) {
                    // The map in front: one zoom step, as its own + and - keys.
                    map->zoomByStep(amount > 0);
                }
                return;
            }
            if (preview->isVqsFspShowing()) {
                if (VQSController* grid = host.existingFullScreenPreview()->gridInside(); grid && !magnification) {
                    amount > 0 ? grid->increaseSize() : grid->decreaseSize();
                }
                return;
            }
            magnification ? preview->changeLoupeMagnificationByKeys(amount) : preview->changeLoupeSizeByKeys(amount);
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
        c.add(action, [&host, command](qint64) {
            if (FullScreenPreviewController* preview = openPreviewOf(host)) {
                (preview->*command)();
            }
        });
    }
    // The shown movie's navigation from the menus: frame steps, jumps, its positions, its speed, from the start (a
    // still starts or stops the slideshow instead).
    using MovieCommand = void (MoviePlayback::*)();
    const std::pair<CommandId, MovieCommand> movieCommands[] = {
        {CommandId::StepForward, &MoviePlayback::stepForward},
        {CommandId::StepBackward, &MoviePlayback::stepBackward},
        {CommandId::JumpForward, &MoviePlayback::jumpForward},
        {CommandId::JumpBackward, &MoviePlayback::jumpBackward},
        {CommandId::PositionForward, &MoviePlayback::nextPosition},
        {CommandId::PositionBackward, &MoviePlayback::prevPosition},
    };
    for (const auto& [action, command] : movieCommands) {
        c.add(action, [&host, command](qint64) {
            FullScreenPreviewController* preview = openPreviewOf(host);
            if (!preview) {
                return;
            }
            if (MoviePlayback* playback = preview->moviePlayback(); playback && preview->showsMovie()) {
                (playback->*command)();
            }
        });
    }
    // The speed: a menu of the menu bar pauses a playing movie while it is open; the speed chosen is the one it plays
    // on at.
    for (const bool faster : {true, false}) {
        c.add(faster ? CommandId::PlaybackSpeedUp : CommandId::PlaybackSlowDown, [&host, faster](qint64) {
            if (FullScreenPreviewController* preview = openPreviewOf(host)) {
                preview->stepMovieRate(faster);
            }
        });
    }
    c.add(CommandId::PlayMovieFromTheStartIfPossible, [&host](qint64) {
        FullScreenPreviewController* preview = openPreviewOf(host);
        if (!preview) {
            return;
        }
        if (MoviePlayback* playback = preview->moviePlayback(); playback && preview->showsMovie()) {
            playback->playMovieFromTheStart(true);
        } else {
            preview->toggleSlideshow();
        }
    });
    c.add(CommandId::IncreaseSize, sizeCommand(100.0, false));
    c.add(CommandId::DecreaseSize, sizeCommand(-100.0, false));
    c.add(CommandId::AltIncreaseSize, sizeCommand(1.0, true));
    c.add(CommandId::AltDecreaseSize, sizeCommand(-1.0, true));
    // The markers during playback: tag 410 hides them while something plays (1), 411 always (2); again, never (0).
    c.add(CommandId::ToggleHideAllMarkersOnPlayback, [&host](qint64 tag) {
        const QString key = QStringLiteral("fspHideAllMarkersOnPlayback");
        const int64_t wanted = tag == 411 ? 2 : 1;
        platform::UserDefaults& defaults = host.userDefaults();
        defaults.setValue(key, QString::number(defaults.integerForKey(key) == wanted ? 0 : wanted));
        if (AppFullScreenPreview* preview = host.existingFullScreenPreview()) {
            preview->controller().hideMarkersSettingChanged();
        }
    });
    c.add(CommandId::ShowVQSPreviewFspOnly, [&host](qint64) {
        if (AppFullScreenPreview* preview = host.existingFullScreenPreview()) {
            preview->controller().showVQSPreviewFspOnly();
        }
    });
    c.add(CommandId::EndMultiSelection, [&host](qint64) {
        if (AppFullScreenPreview* preview = host.existingFullScreenPreview()) {
            preview->controller().endMultiSelection();
        }
    });
    // What the type icon does for the shown item (tag 10), or a movie played from its start (tag 13).
    c.add(CommandId::ClickedTypeIcon, [&host](qint64 tag) {
        FullScreenPreviewController* preview = openPreviewOf(host);
        if (!preview) {
            return;
        }
        if (tag == FspMenuValidation::kTypeIconFromStartItemTag) {
            if (MoviePlayback* playback = preview->moviePlayback(); playback && !preview->isOpenCloseAnimRunning()) {
                playback->playMovieFromTheStart(true);
            }
            return;
        }
        preview->clickedTypeIcon();
    });
    // Small pictures enlarged to the preview's size; the shown one follows at once.
    c.add(CommandId::ToggleUpscaling, [&host](qint64) {
        const QString key = QStringLiteral("isFSPUpscalingEnabled");
        platform::UserDefaults& defaults = host.userDefaults();
        defaults.setValue(key, defaults.boolForKey(key) ? QStringLiteral("0") : QStringLiteral("1"));
        if (AppFullScreenPreview* preview = host.existingFullScreenPreview()) {
            preview->controller().enableLayerUpscaling();
        }
    });
}

void FullScreenCommands::routeRatingsInto(CommandTable& c, Host& host) {
    // While the preview is in front the ratings are its own (badges, the flash of hidden markers); the grid inside
    // it and every other view rate as before.
    using Rate = bool (FullScreenPreviewController::*)();
    const std::pair<CommandId, Rate> routed[] = {{CommandId::RateKeeper, &FullScreenPreviewController::rateKeeper},
                                                 {CommandId::RateNeutral, &FullScreenPreviewController::rateNeutral},
                                                 {CommandId::RateRejected, &FullScreenPreviewController::rateRejected},
                                                 {CommandId::RateUp, &FullScreenPreviewController::rateUp},
                                                 {CommandId::RateDown, &FullScreenPreviewController::rateDown}};
    for (const auto& [action, rate] : routed) {
        CommandTable::Handler before = c.handler(action);
        c.add(action, [&host, before, rate](qint64 tag) {
            if (FullScreenPreviewController* preview = openPreviewOf(host); preview && (preview->*rate)()) {
                return;
            }
            if (before) {
                before(tag);
            }
        });
    }
}

void FullScreenCommands::routeLivePhotoCompensationInto(CommandTable& c, Host& host) {
    CommandTable::Handler store = c.handler(CommandId::ToggleLivePhotoPreviewCompensation);
    c.add(CommandId::ToggleLivePhotoPreviewCompensation, [&host, store](qint64 tag) {
        if (store) {
            store(tag);
        }
        if (FullScreenPreviewController* preview = openPreviewOf(host)) {
            preview->livePhotoCompensationChanged();
        }
    });
}

void FullScreenCommands::routeTrashInto(CommandTable& c, Host& host) {
    for (const CommandId action : {CommandId::MovePicSelectionToTrash,
                                   CommandId::MovePicSelectionsDependentFilesToTrash, CommandId::RemovePicSelection}) {
        CommandTable::Handler before = c.handler(action);
        c.add(action, [&host, before](qint64 tag) {
            AppFullScreenPreview* shown = host.existingFullScreenPreview();
            if (shown && HubModeQueries::isFspOrVqsFspInFront(host.previewState())) {
                FullScreenPreviewController& preview = shown->controller();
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
