#pragma once

#include "commands/CommandId.h"

#include <QtCore/QtGlobal>

#include <array>
#include <functional>
#include <vector>

// The handlers of the application's commands, one slot per command id; a command runs with the tag of the item
// that sent it. The feature command groups fill it when the application assembles itself; a later handler for the
// same command replaces the earlier one (a group may wrap what it replaces, taken with handler()).
class CommandTable {
public:
    using Handler = std::function<void(qint64)>;

    void add(CommandId id, Handler handler) { m_handlers[static_cast<std::size_t>(id)] = std::move(handler); }
    // The command's handler; an empty function when it has none.
    [[nodiscard]] const Handler& handler(CommandId id) const { return m_handlers[static_cast<std::size_t>(id)]; }
    [[nodiscard]] bool contains(CommandId id) const { return static_cast<bool>(handler(id)); }
    // Runs the command's handler; false when it has none.
    bool run(CommandId id, qint64 tag) const;
    // The commands that have a handler, in the order of the list.
    [[nodiscard]] std::vector<CommandId> handled() const;

private:
    std::array<Handler, kCommandCount> m_handlers;
};
