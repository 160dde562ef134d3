#pragma once

#include "commands/CommandId.h"
#include "shell/menus/MenuItemValidation.h"

#include <QtCore/QString>

#include <functional>
#include <optional>

// The View menu's display settings: the ones carried by the item's tag (the jump marker and chapter thumbnail
// sizes, the grid's alternative selection in full screen, entering full screen for a slideshow, all GPS tracks), the
// information popover's size and the dimming of the items that are not keepers in the full-screen grid. Decided
// without a display.
namespace view_menu {

struct Settings {
    std::function<qint64(const QString&)> integerForKey;
    std::function<void(const QString&, qint64)> store;
    std::function<void(const QString&, bool)> storeBool;
};

// What the items read of the application besides the settings.
struct Views {
    bool isAppBlocked = false;
    bool isAnyPrevOpening = false;   // a grid or the full-screen preview shows its previews
    bool isVqsSelectionModeFront = false;   // the grid (not its full-screen mode) is in front
    bool isFullscreen = false;   // the main window is in full screen
    bool isFspOrVqsFspInFront = false;   // the full-screen preview or the full-screen grid
    bool isVqsFspModeFront = false;   // the full-screen grid
    bool isBivVisible = false;   // the information popover shows
    QString gridInfoSizeKey;   // the grid's own size setting while it shows its previews
};

// The setting behind a tag-carrying command; none for any other command.
[[nodiscard]] std::optional<QString> settingOf(std::optional<CommandId> action);

// The setting that holds the information popover's size where it shows now: the grid's while a grid shows its
// previews, else the main window's of its full-screen or standard family.
[[nodiscard]] QString popoverSizeKey(const Views& views);

// The first item of the information-size menu names what the size applies to: the previews bar (shown, beside the
// grid), the grid, or the timelines; in full screen the keys of the full-screen family.
[[nodiscard]] QString infoSizeMenuTitleKey(const Views& views, bool arePreviewsVisible, qint64 previewBarPosition);

// Checked when the tag is the stored value (the popover size: the value of `popoverSizeKey`; the dimming: on while
// it dims; the previews bar's position: the grid's bar mode while a preview shows, else the bottom). Enabled unless
// the application is blocked; the popover size only while the information popover shows outside the full-screen
// views, the dimming only while the full-screen grid is in front, the previews bar's items only while the grid is.
// None for other commands.
[[nodiscard]] std::optional<MenuItemValidation> validate(const MenuItemInfo& item, const Views& views,
                                                         const Settings& settings);

// Stores the tag; false when it was the stored value already (then nothing that depends on it needs refreshing).
bool perform(CommandId action, qint64 tag, const Settings& settings);

// Turns the dimming of the items that are not keepers in the full-screen grid on or off.
void toggleNonKeepersDimming(const Settings& settings);
// The grid's previews bar: shown or hidden ("vqsSelectionArePreviewsVisible"); moved to the bottom (tag 0) or the
// side (1) ("vqsPreviewBarPosition"), false when it stands there already.
void togglePreviewsBar(const Settings& settings);
bool togglePreviewsBarPosition(qint64 tag, const Settings& settings);

}   // namespace view_menu
