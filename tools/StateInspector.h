#pragma once

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <vector>

// The folders and items of a saved working state, for maintainers and tests (horavane-inspect --state): a state
// package (a "*.vaneing" folder), a support folder with quit-time files, or a folders file itself. The state is
// read as a restore reads it, with the application's registered settings, without opening anything.
//
// One report per folder, in the state's order: {"folder" (its number), "name", "path", "disconnected", "items",
// "shift" (seconds)}, each followed by one report per item, each group's dependent right after its master:
// {"folder", "path", "name", "item" (MediaInspector::itemReport)}, with "dependent" or "master" (the partner's name).
// A folder record that could not be read gives {"folder", "error"}, damage worked around {"problem"}; a state
// that cannot be read at all {"path", "error"}.
class StateInspector {
public:
    [[nodiscard]] static std::vector<QVariantMap> inspect(const QString& path);
};
