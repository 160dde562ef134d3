#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

// The outline of the state-error sheet without its widgets: the last known paths of the folders that cannot be
// reached, as a tree of path components in which a chain of components without a folder of its own is one row
// ("Users/me/Pictures/"), and the matching that reconnects every folder below a row to a new parent folder.
class StateErrorTree {
public:
    struct Node {
        QString key;   // one component or a compacted chain, each with a final "/"
        std::optional<int> folder;   // the folder this node stands for (its position in the list given)
        std::vector<Node> children;   // in the order the folders were given
    };

    // The tree of the folders' last known paths (the position in `paths` names the folder). Mounted volumes
    // ("/media/USER/NAME/", "/run/media/USER/NAME/", "/mnt/NAME/") begin with the volume's name. Paths with fewer
    // than two components have no row.
    [[nodiscard]] static std::vector<Node> build(const QStringList& paths);

    // The text of a path row: its components joined by " ﹥ ", ending with one.
    [[nodiscard]] static QString pathRowText(const QString& key);

    // Folder and new path for every folder at or below the node, the node standing for `chosenPath`. A folder
    // is reconnected only where a directory exists at its new path, and never to a path that another open
    // folder already has (`isOpenFolderPath`).
    [[nodiscard]] static std::vector<std::pair<int, QString>> match(
        const Node& node, const QString& chosenPath, const std::function<bool(const QString&)>& isOpenFolderPath);
};
