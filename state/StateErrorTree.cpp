#include "state/StateErrorTree.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

namespace {

using Node = StateErrorTree::Node;

// The path from the volume's name on, for the places where removable volumes are mounted.
QString withoutMountPrefix(const QString& path) {
    static const QRegularExpression mounts(QStringLiteral("^/(?:media/[^/]+|run/media/[^/]+|mnt)/(?=[^/])"));
    const QRegularExpressionMatch found = mounts.match(path);
    return found.hasMatch() ? u'/' + path.mid(found.capturedLength()) : path;
}

Node& childFor(Node& node, const QString& key) {
    for (Node& child : node.children) {
        if (child.key == key) {
            return child;
        }
    }
    node.children.push_back(Node{key, std::nullopt, {}});
    return node.children.back();
}

// Merges a node with its only child while neither stands for a folder.
void compact(Node& node) {
    while (!node.folder && node.children.size() == 1 && !node.children.front().folder) {
        Node only = std::move(node.children.front());
        node.key += only.key;
        node.children = std::move(only.children);
    }
    for (Node& child : node.children) {
        compact(child);
    }
}

}   // namespace

std::vector<Node> StateErrorTree::build(const QStringList& paths) {
    Node root;
    for (int index = 0; index < paths.size(); ++index) {
        const QStringList parts = withoutMountPrefix(paths.at(index)).split(u'/');
        if (parts.size() < 2) {
            continue;
        }
        Node* node = &root;
        for (qsizetype i = 1; i < parts.size(); ++i) {
            if (!parts.at(i).isEmpty()) {
                node = &childFor(*node, parts.at(i) + u'/');
            }
        }
        if (node != &root) {
            node->folder = index;   // a later folder with the same path replaces an earlier one
        }
    }
    for (Node& child : root.children) {
        compact(child);
    }
    return std::move(root.children);
}

QString StateErrorTree::pathRowText(const QString& key) {
    QString text = key.endsWith(u'/') ? key : key + u'/';
    return text.replace(u'/', QStringLiteral(" \uFE65 ")).trimmed();
}

std::vector<std::pair<int, QString>> StateErrorTree::match(
    const Node& node, const QString& chosenPath, const std::function<bool(const QString&)>& isOpenFolderPath) {
    std::vector<std::pair<int, QString>> found;
    const QString path = QDir::cleanPath(chosenPath);
    if (node.folder && !(isOpenFolderPath && isOpenFolderPath(path)) && QFileInfo(path).isDir()) {
        found.emplace_back(*node.folder, path);
    }
    for (const Node& child : node.children) {
        QString key = child.key;
        while (key.endsWith(u'/')) {
            key.chop(1);
        }
        const auto below = match(child, path + u'/' + key, isOpenFolderPath);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}
