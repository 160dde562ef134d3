#pragma once

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <functional>
#include <vector>

class MyDroppedFolders;

// Imports a folder as the application does, for maintainers and tests (horavane-inspect --folder): the open-folders
// collection takes the folder in like a drop, its one analysis thread loads it (classification, dates, pairs,
// sidecars), with the application's registered settings, never the user's, and nothing asked (sheets answered at
// once with those settings). Needs an application object on the calling (main) thread, whose events it processes
// until the import has ended.
//
// One report per item, in the folder's order, each group's dependent right after its master: {"path", "name",
// "fileFormatType", "typeString", "sidecars" (extensions), "item" (MediaInspector::itemReport)}, with "dependent"
// (the partner's name) and "group" ("rawJpg" or "livePhoto") on a master and "master" and "group" on a dependent.
// The folder's sidecar errors follow as one report {"path", "importErrors": {"16": [...], "17": [...]}}. A folder
// that cannot be read gives {"path", "error"}.
class FolderInspector {
public:
    [[nodiscard]] static std::vector<QVariantMap> importFolder(const QString& path);

    // Imports the folders into one collection, in the given order, as the application does, and hands the
    // collection (with the sidecar errors by folder name) to `use` before it goes. Answers {"path", "error"} for
    // each folder that cannot be read; the others are imported.
    static std::vector<QVariantMap> importFolders(
        const QStringList& paths, const std::function<void(MyDroppedFolders&, const QVariantMap& importErrors)>& use);
};
