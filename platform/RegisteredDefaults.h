#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

class UserDefaults;

// The application's registered settings: every key whose default value the application registers at start-up,
// with that value, in one table. Everything that reads a setting with a registered default (the shell, the folder
// import, the save, the tools) gets its value from here, through the user defaults that registerAll() filled.
//
// Values are mostly texts that spell numbers ("0", "1", "128"), read through the typed accessors of the user
// defaults; a few are floating-point numbers, one is a Boolean, and six are keyed archives of property trees
// (ArchivedPropertyTree), built when they are registered.
namespace RegisteredDefaults {

enum class Kind : uint8_t { Text, Floating, Boolean, Archive };

// Where a setting travels when a working state is saved (bits; none for most).
enum StateMember : uint8_t {
    kNotSaved = 0,
    kExtendedSettings = 1 << 0,   // the tray's numbered settings
    kWindowData = 1 << 1,   // the window and interface data
    kAdditionalData = 1 << 2,   // the additional data
};

struct Value {
    Kind kind = Kind::Text;
    std::string_view text;   // Text: the registered text
    double number = 0.0;   // Floating: the number; Boolean: 0 or 1
};

struct Entry {
    std::string_view key;
    Value value;
    uint8_t savedWith = kNotSaved;   // StateMember bits
};

// Every registered setting, in the order of its family.
[[nodiscard]] std::span<const Entry> entries();
// The entry of `key`; null for a key without a registered default.
[[nodiscard]] const Entry* entry(std::string_view key);
// The value registered for `key`, as registerAll() registers it (archives built); invalid for an unknown key.
[[nodiscard]] QVariant registeredValue(std::string_view key);
// The property tree that an archived setting holds before archiving; invalid for other keys.
[[nodiscard]] QVariant archivedTree(std::string_view key);

// Registers every entry on the defaults. Start-up calls it before anything reads a setting; tools and tests that
// need the application's settings without the user's stored ones register them on an in-memory instance.
void registerAll(UserDefaults& defaults);

}   // namespace RegisteredDefaults

}   // namespace platform
