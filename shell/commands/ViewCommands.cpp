#include "shell/commands/ViewCommands.h"

#include "shell/commands/CommandTable.h"
#include "shell/commands/SettingToggles.h"
#include "shell/info/InfoPopoverStates.h"
#include "shell/info/MyPicInfoController.h"
#include "shell/map/MapPlaceController.h"
#include "shell/menus/ViewMenuCommands.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/window/HubModeQueries.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"

#include "shell/grid/VQSController.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/UserDefaults.h"
#include "timeline/controller/MyTimelinesController.h"

#include <QtGui/QCursor>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>

namespace {

// The setting toggles run from their table.
void registerSettingToggles(CommandTable& c, ViewCommands::Host& host) {
    for (const SettingToggle& toggle : kSettingToggles) {
        const QString name = QLatin1String(toggle.setting);
        switch (toggle.kind) {
        case SettingToggleKind::Tag:
            c.add(toggle.command, [&host, name](qint64 tag) { host.userDefaults().setValue(name, QVariant(tag)); });
            break;
        case SettingToggleKind::Flag:
            c.add(toggle.command,
                  [&host, name](qint64 tag) { host.userDefaults().setValue(name, QVariant(tag != 0)); });
            break;
        case SettingToggleKind::Highlighting:
            c.add(toggle.command, [&host, name](qint64) { host.toggleHighlightingWithKey(name); });
            break;
        case SettingToggleKind::PreviewHighlighting:
            break;   // the source options run it: the folders link or unlink their Live Photos
        }
    }
}

}   // namespace

void ViewCommands::registerInto(CommandTable& c, Host& host) {
    // The toolbar's media button: the selected item's menu of the strip the previews follow, under the button.
    c.add(CommandId::ShowMediaContextMenu, [&host](qint64) {
        MyTimeline& origin = host.timelinesController().timeline_previewOrigin();
        if (host.isAppBlocked() || !origin.picSelection()) {
            QApplication::beep();
            return;
        }
        QPoint at = QCursor::pos();
        if (const auto* button = qobject_cast<QAbstractButton*>(QApplication::widgetAt(at))) {
            at = button->mapToGlobal(QPoint(0, button->height()));
        }
        for (MyTimelineView* strip : host.timelineStrips()) {
            if (&strip->timeline() == &origin) {
                strip->showSelectionMenu(at);
                return;
            }
        }
    });
    // Display settings carried by the item's tag; the timelines redraw with a new marker size.
    const view_menu::Settings viewSettings = host.viewMenuSettings();
    for (const CommandId action :
         {CommandId::ChangeJumpMarkerSize, CommandId::ChangeMovieChapterSize, CommandId::ChangeAlternativeSelection,
          CommandId::ToggleShouldEnterFullscreenForSlideshow, CommandId::ChangeShowAllSetting}) {
        c.add(action, [&host, action, viewSettings](qint64 tag) {
            if (view_menu::perform(action, tag, viewSettings) && action == CommandId::ChangeJumpMarkerSize) {
                host.timelinesController().setNeedsDisplayOnTimelines();
            }
        });
    }
    // The information popover's size: the grid's own while it shows its previews, else the main window's.
    c.add(CommandId::TogglePopoverSize, [&host](qint64 tag) {
        if (host.isAnyPrevOpening() && host.vqsController()) {
            host.vqsController()->togglePopoverSize(tag);
        } else {
            host.mainWindowController()->changePopoverCurrentSize(tag);
        }
    });
    c.add(CommandId::TogglePreviewsBar, [&host, viewSettings](qint64) {
        view_menu::togglePreviewsBar(viewSettings);
        host.refreshPreviewsBarPlace();
    });
    c.add(CommandId::TogglePreviewsBarPosition, [&host, viewSettings](qint64 tag) {
        if (view_menu::togglePreviewsBarPosition(tag, viewSettings)) {
            host.refreshPreviewsBarPlace();
        }
    });
    c.add(CommandId::ToggleNonKeepersDimming, [&host, viewSettings](qint64) {
        view_menu::toggleNonKeepersDimming(viewSettings);
        if (HubModeQueries::isVqsFspModeFront(host.previewState()) && host.vqsController()) {
            host.vqsController()->setNeedsDisplayOnGrids();
        }
    });
    c.add(CommandId::CancelOperation, [&host](qint64) {
        MyPicInfoController* info = host.existingPicInfoController();
        MapPlaceController* map = host.mapPlace();
        HubModeQueries::EscapeState state;
        state.mainWindowFullScreen = host.isFullscreen();
        state.infoPopoverVisible = info && info->isBivVisible();
        state.locationSearchShowsResults = map && map->isLocationSearchShowingResults();
        state.searchOpen = host.isSearchOpen();
        state.trayVisibleOverMainWindow = host.isTrayVisibleOverMainWindow();
        const bool mapShown = map && map->isMapActive();
        state.trackTimeEditing = mapShown && map->isEditingTrackTime();
        state.mapSelectionModeOn = mapShown && (map->selectionController().isRectSelectionEnabled() ||
                                                map->selectionController().isRadiusSelectionEnabled());
        switch (HubModeQueries::cancelOperation(state)) {
        case HubModeQueries::EscapeStep::AbortTrackTimeEdit:
            map->abortTrackTimeEdit();
            break;
        case HubModeQueries::EscapeStep::HideLocationSearchResults:
            map->hideLocationSearchResults();
            break;
        case HubModeQueries::EscapeStep::CloseSearch:
            host.closeSearch();
            break;
        case HubModeQueries::EscapeStep::EndMapSelection:
            map->selectionController().cancelOperation();
            break;
        case HubModeQueries::EscapeStep::CloseInfoPopover:
            info->closePicInfoPopup();
            break;
        case HubModeQueries::EscapeStep::CancelTray:
            host.cancelTrayOperation();
            break;
        case HubModeQueries::EscapeStep::LeaveFullScreen:
            host.mainWindow()->showNormal();
            break;
        default:
            break;
        }
    });
    c.add(CommandId::OpenMap, [&host](qint64) { host.openMap(); });
    // The media information popover of the selection, and the other member of its group.
    c.add(CommandId::ShowPicInfos, [&host](qint64) {
        if (HubModeQueries::isVqsSelectionModeFront(host.previewState()) || host.popoverStates().isBivGuest) {
            host.showPicInfosInVqsSelection();
        } else if (MyPicInfoController* info = host.picInfoController()) {
            info->showPicInfos();
        }
    });
    c.add(CommandId::ShowPicInfosNext, [&host](qint64) {
        if (MyPicInfoController* info = host.picInfoController()) {
            info->toggleBundleVisibility();
        }
    });

    registerSettingToggles(c, host);
    // The labels of what is in front: the grid's own (unless the strip's menu asks, tag 111, or the map has the
    // keyboard), else the map's place names while the map is open in the window, else the timelines'.
    c.add(CommandId::ToggleTimeLabels, [&host](qint64 tag) {
        const HubModeQueries::PreviewState state = host.previewState();
        const bool gridInFront =
            HubModeQueries::isVqsFspModeFront(state) || HubModeQueries::isVqsSelectionModeVisible(state);
        const bool mapActive = host.mapPlace() && host.mapPlace()->isMapActive();
        if (VQSController* grid = host.vqsController(); grid && gridInFront && tag != 111 && !mapActive) {
            grid->toggleVqsLabels();
        } else if (host.isMapVisible()) {
            host.invertSetting(QStringLiteral("displayLocationLabels"));
        } else {
            host.invertSetting(QStringLiteral("displayTimelineLabels"));
        }
    });
    c.add(CommandId::ToggleTimeGaps, [&host](qint64) { host.invertSetting(QStringLiteral("displayTimelineGaps")); });
    c.add(CommandId::ToggleDstMarkers,
          [&host](qint64) { host.invertSetting(QStringLiteral("displayTimelineDstMarkers")); });
    c.add(CommandId::ToggleLocationIcons, [&host](qint64) {
        host.invertSetting(QStringLiteral("shouldShowLocationIcons"));
        platform::NotificationCenter::main().post(notifications::kFullRefreshWithoutSelectionChange);
    });
}
