#include "shell/commands/SearchCommands.h"

#include "shell/commands/CommandTable.h"

void SearchCommands::registerInto(CommandTable& c, Host& host) {
    c.add(CommandId::OpenSearch, [&host](qint64) { host.openSearch(); });
    c.add(CommandId::CloseSearch, [&host](qint64) { host.closeSearch(); });
    c.add(CommandId::SearchNext, [&host](qint64) { host.searchNext(SearchSender::Button); });
    c.add(CommandId::SearchPrevious, [&host](qint64) { host.searchPrevious(SearchSender::Button); });
    c.add(CommandId::ActivateSearchField, [](qint64) {});   // kept for its menu entry; the field takes focus on opening
}
