#pragma once

#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <vector>

namespace sidebar {

// What a drag onto the sidebar is judged by.
struct SidebarDropContext {
    bool isAppBlocked = false;   // a sheet, modal alert or the thumb date view is up
    bool isAddingImportPossible = true;   // media can be added right now all the same
    // An open folder with this path holds the whole folder (not just chosen files of it).
    std::function<bool(const QString& path)> isOpenInFull;
    // A folder that counts as one document (a state package), never opened as a folder.
    std::function<bool(const QString& path)> isPackage;
};

// Whether the dragged paths hold anything worth opening: a file, or a folder that is not a package and not already
// open in full. A blocked application takes nothing unless an import can be added.
[[nodiscard]] bool acceptsSidebarDrop(const QStringList& paths, const SidebarDropContext& context);

// The highlight frame drawn while an accepted drag hovers: a rounded frame 4 points wide inside the pane, leaving
// the top 35 points free and reaching 3 points further right. `outer` has corner radii 5; `inner` is plain.
struct DropHighlightFrame {
    QRectF outer;
    QRectF inner;
};
[[nodiscard]] DropHighlightFrame dropHighlightFrame(const QRectF& bounds);

}   // namespace sidebar

namespace sidebar {

// An open folder as the drop rule sees it.
struct OpenFolderFacts {
    QString path;
    bool isAdvanced = false;   // opened from chosen files, not as a whole
};

// Whether an open folder holds the directory at `path` in full. Paths are compared canonically (links resolved,
// "." and ".." and trailing separators removed), so a link to an open folder or a spelling of its path with a
// trailing "/" is the same folder.
[[nodiscard]] bool isOpenInFullByCanonicalPath(const QString& path, const std::vector<OpenFolderFacts>& openFolders);

}   // namespace sidebar
