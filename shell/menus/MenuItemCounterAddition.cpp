#include "shell/menus/MenuItemCounterAddition.h"

#include "shell/menus/AppMenuValidator.h"

std::optional<QString> MenuItemCounterAddition::refreshTitle(int64_t compoundFoldersCount, bool isCompound) {
    if (compoundFoldersCount == m_lastFolderCount) {
        return std::nullopt;
    }
    m_lastFolderCount = compoundFoldersCount;
    return AppMenuValidator::folderCountifiedString(m_originalTitle, isCompound, compoundFoldersCount);
}
