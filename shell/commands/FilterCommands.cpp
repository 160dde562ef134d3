#include "shell/commands/FilterCommands.h"

#include "shell/commands/CommandTable.h"
#include "shell/filters/FilterWindow.h"
#include "shell/window/MainWindow.h"

#include "filters/FilterSourceController.h"
#include "filters/QuickSelections.h"

#include <functional>

void FilterCommands::registerInto(CommandTable& c, Host& host) {
    // The filter commands wait while the application is held, and do nothing before the controller exists.
    const auto withFilters = [&host](std::function<void(FilterSourceController&, qint64)> action) {
        return [&host, action = std::move(action)](qint64 tag) {
            if (FilterSourceController* filters = host.filterSourceController(); filters && !host.isAppBlocked()) {
                action(*filters, tag);
            }
        };
    };
    c.add(CommandId::ToggleGeneralFilter,
          withFilters([](FilterSourceController& f, qint64) { f.toggleGeneralFilter(); }));
    c.add(CommandId::ClearFilter, withFilters([](FilterSourceController& f, qint64) { f.clearFilter(); }));
    c.add(CommandId::GeneralFilterSelectTemplate,
          withFilters([](FilterSourceController& f, qint64 tag) { f.generalFilterSelectTemplate(tag); }));
    c.add(CommandId::GeneralFilterNextTemplate,
          withFilters([](FilterSourceController& f, qint64) { f.generalFilterStepTemplate(true); }));
    c.add(CommandId::GeneralFilterPreviousTemplate,
          withFilters([](FilterSourceController& f, qint64) { f.generalFilterStepTemplate(false); }));
    c.add(CommandId::DeactivateExpressFilter, [&host](qint64) {
        // Only while a quick selection narrows the media (its key can come with the no-filter row selected).
        if (QuickSelections* quick = host.sidebarQuickSelections();
            quick && !host.isAppBlocked() && quick->canDisableFilters()) {
            quick->disableFilters();
        }
    });
    c.add(CommandId::CustomizeFilter, withFilters([&host](FilterSourceController& f, qint64) {
              if (f.isExtendedFilterAvailable()) {
                  FilterWindow::show(f, host.filterWindowHost(), host.mainWindow());
              }
          }));
}
