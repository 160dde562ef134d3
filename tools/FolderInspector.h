#pragma once

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <vector>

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
};
