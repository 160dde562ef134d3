#pragma once

#include "sidebar/FolderMenuCatalog.h"

#include <QtCore/QVariant>
#include <QtGui/QIcon>

#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QWidget;

// Turns a folder menu description into a QMenu: titles from the string tables, each item validated when the menu
// opens (the collection's folder items first, then the application's own), the move-to-folder submenu filled at its
// opening, and a chosen item handed back with its tag and represented folder.
class FolderMenuPresenter {
public:
    struct Validation {
        bool enabled = false;
        QString title;   // empty: the title stays
        std::optional<int> state;   // a check mark: -1 mixed, 0 off, 1 on; none: not checkable
    };
    struct Hooks {
        std::function<sidebar::FolderItemContext()> itemContext;
        // The application's validation of a command it answers; none when it does not know the command.
        std::function<std::optional<Validation>(CommandId command, int tag)> hubValidation;
        std::function<sidebar::MoveMenuContent()> moveContent;
        std::function<QIcon(int position)> moveIcon;
        // What names the target folder when the item runs (its path): the list may change while the menu is open.
        std::function<QString(int position)> moveIdentity;
        // The title the menu's own item with this tag takes when the menu opens (the selection's summary, the items
        // for group partners); none: the title stays.
        std::function<std::optional<QString>(int tag)> itemTitle;
        std::function<void(CommandId command, int tag, const QVariant& represented)> run;
    };

    explicit FolderMenuPresenter(Hooks hooks) : m_hooks(std::make_shared<const Hooks>(std::move(hooks))) {}

    // A new menu (the caller owns it), validated once already. The menu keeps the hooks: it may outlive the presenter.
    [[nodiscard]] QMenu* menu(const sidebar::MenuModel& menuData, bool forUnselectedFolder, QWidget* parent) const;

private:
    explicit FolderMenuPresenter(std::shared_ptr<const Hooks> hooks) : m_hooks(std::move(hooks)) {}
    void fill(QMenu& menu, const std::vector<sidebar::MenuItemModel>& items, bool forUnselectedFolder) const;
    void validate(QMenu& menu, bool forUnselectedFolder, bool topLevel) const;
    static void fillMoveMenu(QMenu& menu, const std::shared_ptr<const Hooks>& hooks);

    std::shared_ptr<const Hooks> m_hooks;
};
