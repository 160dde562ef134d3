#include "shell/commands/QuickSelectionCommands.h"

#include "shell/commands/CommandTable.h"

#include "filters/QuickSelectCommands.h"
#include "filters/QuickSelections.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include <optional>

void QuickSelectionCommands::registerInto(CommandTable& c, Host& host) {
    // The criteria keep their command names in the quick selections' own table; each is a command of the list.
    for (const QString& command : QuickSelectCommands::criteriaCommands()) {
        const std::optional<CommandId> id = commandNamed(command);
        Q_ASSERT_X(id, "QuickSelectionCommands::registerInto",
                   "a quick selection criterion missing from the command list");
        if (!id) {
            continue;
        }
        c.add(*id, [&host, command](qint64) {
            if (!host.isAppBlocked()) {
                host.quickSelectCommands().performCriterion(command);
            }
        });
    }
    c.add(CommandId::QuickSelectionSaveCustomSelection,
          [&host](qint64) { host.quickSelectCommands().saveCustomSelection(); });
    c.add(CommandId::QuickSelectionLoadCustomSelection,
          [&host](qint64) { host.quickSelectCommands().loadCustomSelection(); });
    c.add(CommandId::QuickSelectByLocationRadius, [&host](qint64 tag) {
        if (!host.isAppBlocked()) {
            host.quickSelectByLocationRadius(tag);
        }
    });
    c.add(CommandId::LoadMissingImageValues, [&host](qint64) { host.loadMissingImageValues(); });
    c.add(CommandId::QuickSelectOrientationType,
          [&host](qint64 tag) { host.quickSelectCommands().selectOrientationType(tag); });
    // The shown items of the selected folder that were not selected become the selection.
    c.add(CommandId::InvertSelection, [&host](qint64) {
        MyTimeline& timeline = host.timelinesController().timeline_previewOrigin();
        timeline.invertSelection();
        timeline.scrollIfNecessaryThenRedraw();
    });
    // The rating filter: on and off, its two templates (1 keepers only, 0 no rejects), the next template.
    c.add(CommandId::ToggleRatingFilter, [&host](qint64) {
        if (QuickSelections* qs = host.sidebarQuickSelections()) {
            qs->toggleRatingFilter();
        }
    });
    c.add(CommandId::RatingFilterSelectTemplate, [&host](qint64 tag) {
        if (QuickSelections* qs = host.sidebarQuickSelections()) {
            const bool checked = tag == 1 ? qs->isKeepersOnlyActive() : qs->isNoRejectsActive();
            qs->ratingFilterSelectTemplate(tag, checked);
        }
    });
    c.add(CommandId::RatingFilterNextTemplate, [&host](qint64) {
        if (QuickSelections* qs = host.sidebarQuickSelections()) {
            qs->ratingFilterNextTemplate();
        }
    });
    c.add(CommandId::DisableQuickSelections, [&host](qint64) {
        if (QuickSelections* qs = host.sidebarQuickSelections()) {
            qs->disableFilters();
        }
    });
}
