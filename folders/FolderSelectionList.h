#pragma once

#include <QtCore/QVariant>

// The sortable selection list of the open folders' media, as the open-folders collection hosts it. The selection
// list implements it; the collection makes it when first needed.
class FolderSelectionList {
public:
    virtual ~FolderSelectionList() = default;

    // The list takes its columns and sorting from stored preferences, or refreshes its own settings.
    virtual void changeToPrefs(const QVariant& prefs) = 0;
    virtual void refreshSettings() = 0;
    [[nodiscard]] virtual bool isVisible() const = 0;
    // The list's table is a guest view of the main window's grid.
    [[nodiscard]] virtual bool isOpenInMainWindow() const = 0;
    virtual void showInMainWindow() = 0;
    virtual void removeFromMainWindow() = 0;
};
