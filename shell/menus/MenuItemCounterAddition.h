#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <optional>

// A menu item whose title names how many folders the selection holds: its title as the menu was built carries "(*)",
// which becomes "(3 folders)" for a compound of three folders, else "(folder)". The menus that show such items
// refresh them before they open; the title is rebuilt only when the count changed since the last refresh.
class MenuItemCounterAddition {
public:
    explicit MenuItemCounterAddition(QString originalTitle) : m_originalTitle(std::move(originalTitle)) {}

    // The new title for the selected folder's count of compound members (0 for a single folder or none); none
    // while the count is the one of the last refresh.
    [[nodiscard]] std::optional<QString> refreshTitle(int64_t compoundFoldersCount, bool isCompound);

    [[nodiscard]] int64_t lastFolderCount() const { return m_lastFolderCount; }
    [[nodiscard]] const QString& originalTitle() const { return m_originalTitle; }

private:
    int64_t m_lastFolderCount = -1;
    QString m_originalTitle;
};
