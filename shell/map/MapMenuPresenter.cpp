#include "shell/map/MapMenuPresenter.h"

#include "shell/menus/MenuCommandHost.h"
#include "shell/menus/MenuItemValidation.h"

#include "platform/Localized.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

namespace map_menu_presenter {

namespace {

const char* const kMapCommandProperty = "mapMenuCommand";
const char* const kMapTagProperty = "mapMenuTag";
const char* const kMapPointProperty = "mapMenuPoint";
const char* const kPinIdProperty = "mapMenuPinId";
const char* const kAddsProperty = "mapMenuAdds";

QString mapTitle(const mapmenus::Item& item, const QString& placeWord) {
    if (item.titleKey.isEmpty()) {
        return {};
    }
    return mapmenus::titleWithPlace(platform::localized(item.titleKey), platform::localized(placeWord));
}

void validateMapItem(MenuCommandHost& commands, QAction& action, const mapmenus::Item& item, bool hasPoint) {
    if (!item.command || !commands.canPerform(*item.command)) {
        action.setEnabled(false);   // a command this build does not carry
        return;
    }
    MenuItemInfo info;
    info.action = commandName(*item.command);
    info.tag = item.tag;
    info.title = action.text();
    info.isInContextMenu = true;
    const MenuItemValidation result = commands.validateMenuItem(info);
    const bool pointOk = !item.carriesPoint || hasPoint;
    const bool needsPoint = item.tag == mapmenus::kMoveToPointerTag || item.tag == mapmenus::kMoveAllToPointerTag ||
                            item.tag == mapmenus::kAddToPointerTag;
    action.setEnabled(result.enabled && pointOk && (!needsPoint || item.carriesPoint));
    if (result.titleText) {
        action.setText(*result.titleText);
    } else if (result.titleKey) {
        action.setText(platform::localized(*result.titleKey));
    }
    if (result.state) {
        action.setCheckable(*result.state != MenuItemState::Mixed);
        action.setChecked(*result.state == MenuItemState::On);
        if (*result.state == MenuItemState::Mixed) {
            action.setText(QStringLiteral("\u2013 ") + action.text());
        }
    }
}

}   // namespace

void fill(MenuCommandHost& commands, QMenu& menu, const std::vector<mapmenus::Item>& items, const QString& placeWord,
          bool hasPoint) {
    for (const mapmenus::Item& item : items) {
        if (item.separator) {
            menu.addSeparator();
            continue;
        }
        if (!item.submenu.empty()) {
            QMenu* sub = menu.addMenu(mapTitle(item, placeWord));
            sub->menuAction()->setProperty(kMapTagProperty, item.tag);
            sub->menuAction()->setVisible(!item.hidden);
            fill(commands, *sub, item.submenu, placeWord, hasPoint);
            continue;
        }
        QAction* action = menu.addAction(mapTitle(item, placeWord));
        action->setProperty(kMapCommandProperty,
                            item.command ? QVariant::fromValue(*item.command) : QVariant::fromValue(QString()));
        action->setProperty(kMapTagProperty, item.tag);
        action->setProperty(kMapPointProperty, item.carriesPoint);
        if (item.hidden) {
            action->setVisible(false);
            continue;
        }
        if (!item.command) {
            action->setEnabled(false);
            continue;
        }
        validateMapItem(commands, *action, item, hasPoint);
    }
}

QMenu* build(MenuCommandHost& commands, const std::vector<mapmenus::Item>& items, const QString& placeWord,
             bool hasPoint, QWidget* parent) {
    auto* menu = new QMenu(parent);
    fill(commands, *menu, items, placeWord, hasPoint);
    return menu;
}

std::optional<Chosen> chosenOf(const QAction* action) {
    if (!action || !action->property(kMapCommandProperty).isValid()) {
        return std::nullopt;
    }
    Chosen chosen;
    if (const QVariant command = action->property(kMapCommandProperty);
        command.metaType() == QMetaType::fromType<CommandId>()) {
        chosen.command = command.value<CommandId>();
    }
    chosen.tag = action->property(kMapTagProperty).toInt();
    chosen.carriesPoint = action->property(kMapPointProperty).toBool();
    chosen.title = action->text();
    return chosen;
}

namespace {

void fillOverlap(QMenu& menu, const mapmenus::OverlapEntry& entry, const std::function<QIcon(uint64_t)>& icon,
                 bool adds) {
    menu.setObjectName(QStringLiteral("previewMenu"));
    for (const mapmenus::OverlapPin& pin : entry.pins) {
        QAction* action = menu.addAction(icon ? icon(pin.id) : QIcon(), pin.name);
        action->setProperty(kPinIdProperty, QVariant::fromValue<qulonglong>(pin.id));
        action->setProperty(kAddsProperty, adds);
        if (pin.id == entry.highlighted) {
            QFont bold = action->font();
            bold.setBold(true);
            action->setFont(bold);
        }
    }
}

}   // namespace

QMenu* overlapMenu(const mapmenus::OverlapEntry& entry, const std::function<QIcon(uint64_t)>& icon, QWidget* parent) {
    auto* menu = new QMenu(parent);
    fillOverlap(*menu, entry, icon, false);
    return menu;
}

QMenu* addOverlapSubmenu(QMenu& menu, const QString& title, const mapmenus::OverlapEntry& entry,
                         const std::function<QIcon(uint64_t)>& icon, bool adds) {
    QMenu* sub = menu.addMenu(QStringLiteral("    ") + title);
    fillOverlap(*sub, entry, icon, adds);
    return sub;
}

std::optional<uint64_t> pinIdOf(const QAction* action) {
    if (!action || !action->property(kPinIdProperty).isValid()) {
        return std::nullopt;
    }
    return action->property(kPinIdProperty).toULongLong();
}

bool addsToSelection(const QAction* action) { return action && action->property(kAddsProperty).toBool(); }

}   // namespace map_menu_presenter
