#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <vector>

// What the shell reads of the open-folders collection: the folders and their media counts, for the status bar,
// the menus and the quit warnings. The collection implements it; its notifications "addedFolder" and
// "deletedFolders" tell the shell to read again.
class OpenFoldersInfo {
public:
    virtual ~OpenFoldersInfo() = default;

    struct Folder {
        QString path;
        QString name;
        int64_t mediaCount = 0;
        bool isUnsaved = false;
        bool isDisconnected = false;
    };
    [[nodiscard]] virtual std::vector<Folder> openFolders() const = 0;
};
