#include "sidebar/SidebarDrop.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace sidebar {

bool acceptsSidebarDrop(const QStringList& paths, const SidebarDropContext& context) {
    if (context.isAppBlocked && !context.isAddingImportPossible) {
        return false;
    }
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (!info.isDir()) {
            return true;
        }
        if (context.isPackage && context.isPackage(path)) {
            continue;
        }
        if (context.isOpenInFull && context.isOpenInFull(path)) {
            continue;
        }
        return true;
    }
    return false;
}

DropHighlightFrame dropHighlightFrame(const QRectF& bounds) {
    const QRectF r(bounds.x(), bounds.y() + 35, bounds.width() + 3, bounds.height() - 35);
    return {r.adjusted(3, 3, -3, -3), r.adjusted(7, 7, -7, -7)};
}

}   // namespace sidebar

namespace sidebar {

namespace {
QString canonical(const QString& path) {
    const QFileInfo info(path);
    const QString resolved = info.canonicalFilePath();
    return resolved.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : resolved;
}
}   // namespace

bool isOpenInFullByCanonicalPath(const QString& path, const std::vector<OpenFolderFacts>& openFolders) {
    const QString wanted = canonical(path);
    for (const OpenFolderFacts& folder : openFolders) {
        if (!folder.isAdvanced && canonical(folder.path) == wanted) {
            return true;
        }
    }
    return false;
}

}   // namespace sidebar
