#pragma once

#include <QtCore/QVariant>
#include <QtGui/QColor>

#include <optional>
#include <vector>

namespace platform {
class UserDefaults;
}

// The user's palette of folder colours: the setting "folderColors_7", a keyed archive of a list of colours, each
// a map of "red", "green", "blue" and "alpha" from 0 to 1. Folders hold positions in it (colorIndex).
class FolderPalette {
public:
    static inline const QString kFolderColorsKey = QStringLiteral("folderColors_7");
    static inline const QString kUseMonoFolderColorsKey = QStringLiteral("useMonoFolderColors");

    // The colours of a stored value; none when it is not an archive of such a list.
    [[nodiscard]] static std::optional<std::vector<QColor>> colorsFromValue(const QVariant& value);
    // The stored form of colours (what the preferences write).
    [[nodiscard]] static QVariant valueForColors(const std::vector<QColor>& colors);
    // The palette's highest position: its colour count minus 1; -1 when the setting is absent or unreadable.
    [[nodiscard]] static int64_t maxColorIndex(const platform::UserDefaults& defaults);
    // The colours the views draw with: one 50 % grey with "useMonoFolderColors"; else the stored palette, or, when
    // it cannot be read, the registered one (the unreadable value is removed).
    [[nodiscard]] static std::vector<QColor> folderColors(platform::UserDefaults& defaults);
};
