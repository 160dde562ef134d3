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
    };
    struct Hooks {
        std::function<sidebar::FolderItemContext()> itemContext;
        // The application's validation of an action it answers; none when it does not know the action.
        std::function<std::optional<Validation>(const QString& action, int tag)> hubValidation;
        std::function<sidebar::MoveMenuContent()> moveContent;
        std::function<QString(int position)> moveTitle;
        std::function<QIcon(int position)> moveIcon;
        std::function<void(const QString& action, int tag, const QVariant& represented)> run;
    };

    explicit FolderMenuPresenter(Hooks hooks) : m_hooks(std::make_shared<const Hooks>(std::move(hooks))) {}

    // A new menu (the caller owns it), validated once already. The menu keeps the hooks: it may outlive the presenter.
    [[nodiscard]] QMenu* menu(const sidebar::MenuSpec& menuData, bool forUnselectedFolder, QWidget* parent) const;

private:
    void fill(QMenu& menu, const std::vector<sidebar::MenuItemSpec>& items, bool forUnselectedFolder) const;
    void validate(QMenu& menu, bool forUnselectedFolder) const;
    static void fillMoveMenu(QMenu& menu, const std::shared_ptr<const Hooks>& hooks);

    std::shared_ptr<const Hooks> m_hooks;
};
