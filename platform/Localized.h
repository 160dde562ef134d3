#pragma once

#include <QtCore/QString>

namespace platform {

// The user-visible text for a key from the string tables under resources/strings (English for now).
// An unknown key answers the key itself, so a missing entry shows up rather than vanishing.
[[nodiscard]] QString localized(const QString& key);

// Loads a table (a JSON object of key to text) from a file instead of the built-in one; for tests.
bool loadStringTableForTesting(const QString& path);

}   // namespace platform
