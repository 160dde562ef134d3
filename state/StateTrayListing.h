#pragma once

#include "platform/Date.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>
#include <vector>

// The state tray's folders and rows without any drawing: which tray folder is shown, the rows of its packages
// and subfolders with the values they sort by, the sort orders (with a folder's own ".projectFolderSettings").
// Everything here reads the disk on the calling thread and touches no shared state, so the search's worker
// uses it too.
class StateTrayListing {
public:
    static inline const QString kFolderSettingsName = QStringLiteral(".projectFolderSettings");

    // One table row. State rows carry the package's summary data ("savedTrayPreviewData") when it could be read;
    // folder rows their display name.
    struct Row {
        enum class Type { State, Subfolder, Superfolder };
        Type type = Type::State;
        QString statePath;   // the package or folder; empty for the shown folder's own row
        QString displayName;   // folder rows; state rows without summary data: the package name
        std::optional<QVariantMap> previewData;
        QString sortName;   // "altFolderName", else "activeFolderName", else the package name
        platform::OptionalDate creation;
        platform::OptionalDate modification;
        platform::Date from = platform::Date::distantPast();
        platform::Date to = platform::Date::distantPast();
        qint64 folderCount = 0;
        QString additionalInfos;   // the user's note, when not empty
    };

    struct Listing {
        QString folder;
        std::vector<Row> states;   // sorted; empty when the folder holds no package
        std::vector<Row> subfolders;   // the shown folder's own row first, then its subfolders, sorted
        bool hasOtherContent = false;   // anything but ".DS_Store" and ".localized" was found
        platform::OptionalDate folderModification;
        bool removedEmptyStatesToVerify = false;   // the empty "statesToVerify" folder was deleted; show its parent
    };

    // A sort order: the type of the sort menu (1 to 4 for states, 1 to 3 for folders) and 1 for descending.
    struct SortOrder {
        int type = 0;
        int direction = 0;
    };
    enum class SortKind { States, Folders, Search };

    // The shown folder for the stored relative path ("/" is the root, "/a/b" two levels down): the deepest
    // existing directory along it. A path with ".." or "." components, or one that leads outside the root
    // through a symbolic link, shows the root. `storedPath` receives the relative path that now describes the
    // shown folder ("/" or "/a").
    [[nodiscard]] static QString shownFolder(const QString& trayRoot, const QString& subfolderPath,
                                             QString* storedPath = nullptr);
    // The shown folder's path relative to the root, without leading slash ("" at the root).
    [[nodiscard]] static QString relativePath(const QString& subfolderPath);

    // A folder's name as the tray shows it: the last component without ".localized".
    [[nodiscard]] static QString displayName(const QString& path);

    // The row of the package at the path. The summary data is read from the package's member unless given.
    [[nodiscard]] static Row stateRow(const QString& packagePath,
                                      const std::optional<QVariantMap>& previewData = std::nullopt);
    // Whether the entry is a state package: a real directory (not a link) named "*.vaneing".
    [[nodiscard]] static bool isStatePackage(const QString& path);

    // Lists the folder: its packages and subfolders (names beginning with "." never listed, symbolic links to
    // directories neither), sorted with the given orders. An empty "statesToVerify.localized" directly below the
    // root is deleted instead. A folder that cannot be read lists nothing.
    [[nodiscard]] static Listing list(const QString& folder, const QString& trayRoot, SortOrder stateOrder,
                                      SortOrder folderOrder);

    // The folder's own sort order from its ".projectFolderSettings" when that holds both state keys (the folder
    // keys taken from `fallback` when the file lacks them), else `fallback`.
    struct FolderSortSettings {
        SortOrder states{4, 1};
        SortOrder folders{1, 0};
        bool fromFolderFile = false;
    };
    [[nodiscard]] static FolderSortSettings folderSortSettings(const QString& folder,
                                                               const FolderSortSettings& fallback);

    // Sorts rows. Folders: their first row (the shown folder's own row) stays first.
    static void sort(std::vector<Row>& rows, SortKind kind, SortOrder order);
};
