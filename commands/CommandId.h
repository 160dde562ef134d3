#pragma once

#include "commands/CommandList.h"

#include <QtCore/QLatin1StringView>
#include <QtCore/QStringView>

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>

// How the user reaches a command (see CommandList.h).
enum class CommandReach : uint8_t { Menu, Control, Own, Awaited };

// A command of the application, typed. Menus, toolbar items, settings and saved states keep the command's name;
// the name is turned into an id once, where it comes in (commandNamed), and everything behind works with the id.
enum class CommandId : uint16_t {
#define HV_COMMAND_ID(id, name, reach) id,
    HV_COMMANDS(HV_COMMAND_ID)
#undef HV_COMMAND_ID
};

inline constexpr std::size_t kCommandCount = 0
#define HV_COMMAND_COUNT(id, name, reach) +1
    HV_COMMANDS(HV_COMMAND_COUNT)
#undef HV_COMMAND_COUNT
    ;

// The name the command is stored and sent under ("openFolders:").
[[nodiscard]] QLatin1StringView commandName(CommandId id);
[[nodiscard]] CommandReach commandReach(CommandId id);
// The command stored under `name`; none for a name that is no command of this build.
[[nodiscard]] std::optional<CommandId> commandNamed(QStringView name);
// Every command, in the order of the list.
[[nodiscard]] const std::array<CommandId, kCommandCount>& allCommands();

// A fixed set of commands, for the validation's groups of commands that share a rule.
class CommandSet {
public:
    constexpr CommandSet() = default;
    CommandSet(std::initializer_list<CommandId> ids) {
        for (CommandId id : ids) {
            m_bits.set(static_cast<std::size_t>(id));
        }
    }
    [[nodiscard]] bool contains(CommandId id) const { return m_bits.test(static_cast<std::size_t>(id)); }
    [[nodiscard]] bool contains(std::optional<CommandId> id) const { return id && contains(*id); }
    CommandSet& unite(const CommandSet& other) {
        m_bits |= other.m_bits;
        return *this;
    }

private:
    std::bitset<kCommandCount> m_bits;
};
