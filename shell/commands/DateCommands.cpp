#include "shell/commands/DateCommands.h"

#include "shell/commands/CommandTable.h"
#include "shell/map/MapPlaceController.h"
#include "shell/menus/MenuItemValidation.h"

#include "datetime/DateAligner.h"
#include "datetime/DateClipboard.h"
#include "platform/Localized.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

void DateCommands::registerInto(CommandTable& c, Host& host) {
    // Tag 1, the menu's alternate: the information texts of every selected item.
    c.add(CommandId::Copy, [&host](qint64 tag) { host.dateClipboard().copy(tag == 1); });
    c.add(CommandId::Paste, [&host](qint64) { host.dateClipboard().paste(); });
    c.add(CommandId::PasteToSelection, [&host](qint64) { host.dateClipboard().pasteToSelection(); });
    c.add(CommandId::RemoveDate, [&host](qint64) { host.dateClipboard().removeDate(); });
    c.add(CommandId::RemoveSelectedDates, [&host](qint64) { host.dateClipboard().removeSelectedDates(); });
    c.add(CommandId::RemoveAllDates, [&host](qint64) { host.dateClipboard().removeAllDates(); });
    c.add(CommandId::RemoveLocation, [](qint64) {});   // the menu's placeholder row
    c.add(CommandId::RemoveSelectedLocations, [&host](qint64) { host.dateClipboard().removeSelectedLocations(); });
    c.add(CommandId::RemoveAllLocations, [&host](qint64) { host.dateClipboard().removeAllLocations(); });

    c.add(CommandId::RealignSelection, [&host](qint64 tag) {
        // 20 and 21 reposition runs of the selection, 22 and 23 the whole selection, on the map (by time or evenly).
        if (tag >= 20 && tag <= 23) {
            if (MapPlaceController* map = host.mapPlace()) {
                map->realignSelection(tag);
            }
            return;
        }
        host.dateAligner().realignSelection(tag);
    });
    // The undo step takes the menu item's title, as the menu shows it for this selection.
    const auto tags = [&c, &host](CommandId action, DateAligner::TagChange type) {
        c.add(action, [&host, action, type](qint64 tag) {
            const MenuItemValidation shown = host.validateMenuItem({QString(commandName(action)), tag});
            std::optional<QString> title = shown.titleText;
            if (!title && shown.titleKey) {
                title = platform::localized(*shown.titleKey);
            }
            host.dateAligner().changeExifDateTimeTags(type, title);
        });
    };
    tags(CommandId::CompleteExifDateTimeTags, DateAligner::TagChange::Complete);
    tags(CommandId::RemoveSelectedExifDateTimeTagAdditions, DateAligner::TagChange::RemoveSelected);
    tags(CommandId::RemoveAllExifDateTimeTagAdditions, DateAligner::TagChange::RemoveAll);

    c.add(CommandId::InvertSelection, [&host](qint64) {
        MyTimeline& timeline = host.timelinesController().timeline_previewOrigin();
        timeline.invertSelection();
        timeline.scrollIfNecessaryThenRedraw();
    });
}
