#include "shell/commands/CommandTable.h"

bool CommandTable::run(CommandId id, qint64 tag) const {
    // A copy: a handler may assemble a part of the application that registers its commands anew.
    const Handler handler = this->handler(id);
    if (!handler) {
        return false;
    }
    handler(tag);
    return true;
}

std::vector<CommandId> CommandTable::handled() const {
    std::vector<CommandId> result;
    for (CommandId id : allCommands()) {
        if (contains(id)) {
            result.push_back(id);
        }
    }
    return result;
}
