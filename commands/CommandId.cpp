#include "commands/CommandId.h"

#include <QtCore/QString>

#include <algorithm>

namespace {

struct CommandEntry {
    QLatin1StringView name;
    CommandReach reach;
};

constexpr std::array<CommandEntry, kCommandCount> kEntries = {{
#define HV_COMMAND_ENTRY(id, name, reach) {QLatin1StringView(name), CommandReach::reach},
    HV_COMMANDS(HV_COMMAND_ENTRY)
#undef HV_COMMAND_ENTRY
}};

}   // namespace

QLatin1StringView commandName(CommandId id) { return kEntries[static_cast<std::size_t>(id)].name; }

CommandReach commandReach(CommandId id) { return kEntries[static_cast<std::size_t>(id)].reach; }

std::optional<CommandId> commandNamed(QStringView name) {
    // The ids by name, sorted once: a look-up compares a few names and makes no copy.
    static const std::array<CommandId, kCommandCount> sorted = [] {
        std::array<CommandId, kCommandCount> result = allCommands();
        std::sort(result.begin(), result.end(),
                  [](CommandId a, CommandId b) { return commandName(a).compare(commandName(b)) < 0; });
        return result;
    }();
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), name, [](CommandId id, QStringView wanted) {
        return commandName(id).compare(wanted) < 0;
    });
    if (it == sorted.end() || commandName(*it).compare(name) != 0) {
        return std::nullopt;
    }
    return *it;
}

const std::array<CommandId, kCommandCount>& allCommands() {
    static const std::array<CommandId, kCommandCount> all = [] {
        std::array<CommandId, kCommandCount> result{};
        for (std::size_t i = 0; i < kCommandCount; ++i) {
            result[i] = static_cast<CommandId>(i);
        }
        return result;
    }();
    return all;
}
