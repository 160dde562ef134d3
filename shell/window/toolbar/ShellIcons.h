#pragma once

#include <QtGui/QIcon>
#include <QtCore/QString>

// Icons of the toolbars, the status bar and the menus, named by the symbols of the design ("sidebar.leading",
// "info.circle", "trash"...). The desktop's icon theme answers where it has a matching icon; otherwise a small
// drawing of our own stands in, so the toolbar never shows an empty button.
namespace ShellIcons {

[[nodiscard]] QIcon icon(const QString& symbolName);
// The application's own icon (the installed hicolor icon, else the one built in).
[[nodiscard]] QIcon applicationIcon();

}   // namespace ShellIcons
