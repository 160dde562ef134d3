#pragma once

#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include <vector>

// The shown source of several folders, for maintainers and tests (horavane-inspect --source): the folders are
// imported into one collection in the given order as the application does (FolderInspector), and the source is
// built as a rebuild of the application builds it, with no filter and no shelf.
//
// One report per full-source item, in its order: {"index" (indexInSource_full), "filteredIndex"
// (indexInSource_filtered), "name", "folder" (the folder's path), "folderOrder" (folderSortGeneral), "date" (the
// sort date; null without one)}. A folder that cannot be read gives {"path", "error"} before them.
class SourceInspector {
public:
    [[nodiscard]] static std::vector<QVariantMap> shownSource(const QStringList& folderPaths);
};
