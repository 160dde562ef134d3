#include "shell/sidebar/FolderMenuPresenter.h"

#include "platform/Localized.h"
#include "commands/CommandId.h"
#include "shell/sidebar/MoveSubmenu.h"
#include "shell/window/toolbar/ShellIcons.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

#include <map>

namespace {

const char* const kCommandProperty = "folderMenuCommand";
const char* const kTagProperty = "folderMenuTag";

}   // namespace

QMenu* FolderMenuPresenter::menu(const sidebar::MenuModel& menuData, bool forUnselectedFolder, QWidget* parent) const {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("folderMenu"));
    fill(*menu, menuData.items, forUnselectedFolder);
    validate(*menu, forUnselectedFolder, true);
    return menu;
}

void FolderMenuPresenter::fill(QMenu& menu, const std::vector<sidebar::MenuItemModel>& items,
                               bool forUnselectedFolder) const {
    for (const sidebar::MenuItemModel& item : items) {
        if (item.separator) {
            menu.addSeparator();
            continue;
        }
        const QString title = platform::localized(item.title);
        if (item.tag == 200) {
            QMenu* move = menu.addMenu(title);
            move->setObjectName(QStringLiteral("moveMenu"));
            QObject::connect(move, &QMenu::aboutToShow, move, [hooks = m_hooks, move] { fillMoveMenu(*move, hooks); });
            fillMoveMenu(*move, m_hooks);
            continue;
        }
        if (!item.submenu.empty()) {
            QMenu* sub = menu.addMenu(title);
            sub->menuAction()->setProperty(kTagProperty, item.tag);
            sub->menuAction()->setEnabled(item.enabled);
            fill(*sub, item.submenu, forUnselectedFolder);
            // Its items' states are those of the moment it opens.
            QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, forUnselectedFolder, hooks = m_hooks] {
                FolderMenuPresenter(hooks).validate(*sub, forUnselectedFolder, false);
            });
            continue;
        }
        QAction* action = menu.addAction(title);
        action->setProperty(kTagProperty, item.tag);
        action->setEnabled(item.enabled && item.command);
        if (!item.command) {
            continue;
        }
        action->setProperty(kCommandProperty, QVariant::fromValue(*item.command));
        QObject::connect(action, &QAction::triggered, action, [hooks = m_hooks, item] {
            if (hooks->run) {
                hooks->run(*item.command, item.tag, item.represented);
            }
        });
    }
}

void FolderMenuPresenter::validate(QMenu& menu, bool forUnselectedFolder, bool topLevel) const {
    sidebar::FolderItemContext context = m_hooks->itemContext ? m_hooks->itemContext() : sidebar::FolderItemContext{};
    context.isForUnselectedFolder = forUnselectedFolder;
    for (QAction* action : menu.actions()) {
        if (action->menu() && action->menu()->objectName() == QLatin1String("moveMenu")) {
            action->setEnabled(sidebar::isMoveParentEnabled(context));
        }
        if (topLevel && m_hooks->itemTitle && !action->isSeparator()) {
            if (const std::optional<QString> title = m_hooks->itemTitle(action->property(kTagProperty).toInt())) {
                action->setText(*title);
            }
        }
        const QVariant command = action->property(kCommandProperty);
        if (!command.isValid()) {
            continue;
        }
        sidebar::MenuItemModel item;
        item.command = command.value<CommandId>();
        item.tag = action->property(kTagProperty).toInt();
        if (const auto state = sidebar::validateFolderItem(item, context)) {
            action->setEnabled(state->enabled);
            action->setCheckable(state->checked.has_value());
            action->setChecked(state->checked.value_or(false));
            if (!state->titleKey.isEmpty()) {
                action->setText(platform::localized(state->titleKey));
            }
            continue;
        }
        const std::optional<Validation> hub =
            m_hooks->hubValidation ? m_hooks->hubValidation(*item.command, item.tag) : std::nullopt;
        action->setEnabled(hub && hub->enabled);
        if (hub && hub->state) {
            // No mixed check mark in Qt: a mixed choice shows a dash instead.
            action->setCheckable(*hub->state >= 0);
            action->setChecked(*hub->state > 0);
            action->setIcon(*hub->state < 0 ? ShellIcons::icon(QStringLiteral("minus")) : QIcon());
        }
        if (hub && !hub->title.isEmpty()) {
            action->setText(hub->title);
        }
    }
}

void FolderMenuPresenter::fillMoveMenu(QMenu& menu, const std::shared_ptr<const Hooks>& hooks) {
    const sidebar::MoveMenuContent content = hooks->moveContent ? hooks->moveContent() : sidebar::MoveMenuContent{};
    // Each target is named by its identity as the menu opens: the list may change while it is open.
    std::map<int, QVariant> identities;
    for (int position : content.targets) {
        identities[position] = hooks->moveIdentity ? QVariant(hooks->moveIdentity(position)) : QVariant();
    }
    const std::optional<Validation> validation =
        hooks->hubValidation ? hooks->hubValidation(CommandId::MoveFiles, 0) : std::nullopt;
    const bool blocked = hooks->itemContext && hooks->itemContext().isAppBlocked;
    move_submenu::fill(
        menu, content.lines, hooks->moveIcon,
        [hooks, identities](int position) {
            if (hooks->run) {
                hooks->run(CommandId::MoveFiles, position, identities.at(position));
            }
        },
        !blocked && (!validation || validation->enabled));
}
