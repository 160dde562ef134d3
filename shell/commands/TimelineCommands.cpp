#include "shell/commands/TimelineCommands.h"

#include "shell/commands/CommandTable.h"

#include "media/item/ItemQueries.h"
#include "timeline/controller/MyTimelinesController.h"

void TimelineCommands::registerInto(CommandTable& c, Host& host) {
    // The second timeline as a mirror or a shelf (the add commands remove a shown one), moves to and from the shelf,
    // the selections mode by the item's tag.
    c.add(CommandId::AddTimelineMirror, [&host](qint64) { host.addOrRemoveSecondTimeline(SecondTimeline::Mirror); });
    c.add(CommandId::AddTimelineShelf, [&host](qint64) { host.addOrRemoveSecondTimeline(SecondTimeline::Shelf); });
    c.add(CommandId::RemoveTimeline, [&host](qint64) { host.removeSecondTimeline(); });
    c.add(CommandId::ShelfMoveSelection, [&host](qint64) {
        host.timelinesController().shelfMoveSelection();
        host.attachTimelineViews();
    });
    c.add(CommandId::ToggleTimelinesSelectionsMode, [&host](qint64 tag) {
        host.timelinesController().toggleTimelinesSelectionsMode(selectionsMode::fromNumber(tag));
    });
    // Rating, on the timeline that holds the application's selection.
    const auto origin = [&host]() -> MyTimeline& { return host.timelinesController().timeline_previewOrigin(); };
    c.add(CommandId::RateKeeper, [origin](qint64) { origin().setKeeper(); });
    c.add(CommandId::RateKeeperSelection, [origin](qint64) { origin().setKeeperSelection(); });
    c.add(CommandId::RateNeutral, [origin](qint64) { origin().setNeutral(); });
    c.add(CommandId::RateNeutralSelection, [origin](qint64) { origin().setNeutralSelection(); });
    c.add(CommandId::RateRejected, [origin](qint64) { origin().setRejected(); });
    c.add(CommandId::RateRejectedSelection, [origin](qint64) { origin().setRejectedSelection(); });
    // One step up or down: rejected, neutral, keeper.
    c.add(CommandId::RateUp, [origin](qint64) {
        if (MySinglePic* pic = origin().picSelection()) {
            mediaItem::isRejected(*pic) ? origin().setNeutral() : origin().setKeeper();
        }
    });
    c.add(CommandId::RateDown, [origin](qint64) {
        if (MySinglePic* pic = origin().picSelection()) {
            mediaItem::isKeeper(*pic) ? origin().setNeutral() : origin().setRejected();
        }
    });
    // Jump markers: set or clear one on the preview origin's main medium, jump to one.
    c.add(CommandId::MarkPhoto, [&host, origin](qint64 tag) { host.markPhotoWithTag(origin().picSelection(), tag); });
    c.add(CommandId::ShowMarkedPhoto, [&host](qint64 tag) { host.showMarkedPhoto(tag); });
}
