#pragma once

#include <QtCore/QString>

// The two wordings of the Trash and of the settings: where the desktop calls its Trash a "Bin" (set at start-up),
// the texts come from the alternative entries of the string table, "<key>_alt".
class TrashWording {
public:
    [[nodiscard]] static bool isTrashAlt();
    static void setIsTrashAlt(bool alt);
    [[nodiscard]] static bool isPrefsAlt();
    static void setIsPrefsAlt(bool alt);

    [[nodiscard]] static QString localizedTrashStringForKey(const QString& key);
    [[nodiscard]] static QString localizedPrefsStringForKey(const QString& key);
};
