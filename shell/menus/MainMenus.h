#pragma once

#include "commands/CommandId.h"
#include "shell/menus/MenuCommandHost.h"
#include "shell/menus/MenuItemCounterAddition.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <optional>
#include <utility>

class AppFullScreenPreview;
class MediaFolder;
class MoviePositionMenus;
class MySinglePic;
class MyTimelinesController;
class QAction;
class QKeySequence;
class QMenu;
class QMenuBar;
class QTimer;

// The menu bar of the main window. Every item names the command it sends (the selector of the design,
// "toggleMainNavi:") and a tag; the hub validates each item when its menu opens and again before its shortcut
// runs, and performs the command. Shortcuts use Ctrl where the design has Command.
class MainMenus : public QObject {
    Q_OBJECT
public:
    // The commands behind the items, and what the menus show as they open.
    class Host : public MenuCommandHost {
    public:
        // Runs `validate` with every item validated against one reading of the application's state.
        virtual void inOneValidationPass(const std::function<void()>& validate) const = 0;
        [[nodiscard]] virtual bool isAppBlocked() const = 0;
        [[nodiscard]] virtual MyTimelinesController& timelinesController() const = 0;
        // None until first shown.
        [[nodiscard]] virtual AppFullScreenPreview* existingFullScreenPreview() const = 0;
        [[nodiscard]] virtual MediaFolder* selectedFolder() const = 0;
        // The number of folders the selected folder stands for, and whether it is a compound.
        [[nodiscard]] virtual std::pair<int64_t, bool> selectedFolderCount() const = 0;
        // The item the movie commands act on: the full-screen preview's in front, else the main item.
        [[nodiscard]] virtual MySinglePic* currentSelectionOrFspTarget() const = 0;
        [[nodiscard]] virtual QString infoSizeMenuTitleKey() const = 0;
        [[nodiscard]] virtual MoviePositionMenus& moviePositionMenus() = 0;
        // The menus filled as they open.
        virtual void fillQuickSelectionMenu(QMenu& menu) = 0;
        // The selected media's link to the tracks, as their context menu has it (the tracks list made when needed).
        virtual void fillMediaLinkMenu(QMenu& menu) = 0;
        virtual void fillRatingFilterMenu(QMenu& menu) = 0;
        virtual void fillFilterMenu(QMenu& menu) = 0;
        // The extended filter can be used (a setting); without it the quick selections' switch takes the key "a".
        [[nodiscard]] virtual bool isExtendedFilterAvailable() const = 0;
        virtual void updateMarkerMenuImages(QMenu& menu) const = 0;
        // The titles the selection's items take as the menu opens: the summary line (18), the items for the
        // selection's group partners (16 to the Trash, 19 out of the view); none for other tags.
        [[nodiscard]] virtual std::optional<QString> selectionItemTitle(int tag) const = 0;
        // The move-to-folder submenu, filled (and its parent enabled) as it opens.
        virtual void fillMoveMenu(QMenu& menu) = 0;

    protected:
        ~Host() = default;
    };

    MainMenus(Host& host, QMenuBar& menuBar, QObject* parent = nullptr);

    // The item that sends `action` with `tag`; null when there is none.
    [[nodiscard]] QAction* item(CommandId action, qint64 tag = 0) const;
    [[nodiscard]] QAction* item(const QString& action, qint64 tag = 0) const;
    [[nodiscard]] const QList<QAction*>& items() const { return m_items; }
    [[nodiscard]] QMenu* menu(const QString& objectName) const;

    // Validates the items of a menu (all menus when null) and applies titles, check states and enabling.
    void validate(QMenu* menu = nullptr);
    // A key is about to be looked up as a shortcut: the items it would run are validated first, so that an item
    // enabled since its menu last opened (Undo after a change made in a control) runs.
    void validateShortcut(const QKeySequence& pressed);
    // The switch's key follows the extended filter's availability.
    void refreshExpressFilterKey();
    // The quick selections' switch of the filter menu (its key is "a" while the extended filter is unavailable).
    [[nodiscard]] QAction* expressFilterSwitch() const { return m_expressFilterSwitch; }
    // A menu is about to open: the items that count the selected folders name their count, the information-size
    // menu names what the size applies to, then the items are validated.
    void menuWillOpen(QMenu* menu);
    // While a camera, file-type or date-source submenu of the Edit menu's quick selections is open and the selected
    // folder is shifted as a whole, a timer redraws it every half second; any menu closing stops it.
    [[nodiscard]] const QTimer* menuTimer() const { return m_menuTimer; }
    [[nodiscard]] QMenu* menuTimerMenu() const;

private:
    QAction* add(QMenu* menu, CommandId action, qint64 tag, const char* titleKey, const QKeySequence& shortcut = {});
    void apply(QAction* item);
    // The item's title carries "(*)", which names the selected folders' count when its menu opens.
    void addCounter(QAction* item);
    // The current item's positions, as the submenu opens.
    void fillPositionsSubmenu();
    // The align submenu warns when neighbours of the selection share a whole second: the entry that separates them
    // says so and the entries that would keep them together are marked.
    void prepareAlignMenu(QMenu& menu);
    void watchQuickSelectionSubmenus(QMenu& quickSelections);
    void startMenuTimer(QMenu& menu);
    void stopMenuTimer();
    void refreshSubmenuItemsWorkaround();
    // "Show Folder in File Manager" for a connected selected folder, with Reconnect… as its Alt alternate; for a
    // disconnected one Reconnect… alone.
    void showFolderItems(bool altHeld);
    // The File menu's summary line, the titles of its items for group partners and its move parent.
    void updateSelectionItems();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Host& m_hub;
    QMenuBar& m_menuBar;
    QList<QAction*> m_items;
    QHash<QAction*, MenuItemCounterAddition> m_counters;
    QMenu* m_infosSizeSubmenu = nullptr;
    QMenu* m_positionsSubmenu = nullptr;
    // The menus of the menu bar open now.
    int m_openBarMenus = 0;
    QMenu* m_movieSubmenu = nullptr;   // the shown movie's navigation
    QMenu* m_fileMenu = nullptr;
    QMenu* m_mapMenu = nullptr;
    QAction* m_revealFolderItem = nullptr;
    // The filter menu's first item, switching the quick selections off: kept over the menu's refills so that its
    // key works before the menu was ever opened.
    QAction* m_expressFilterSwitch = nullptr;
    QAction* m_reconnectFolderItem = nullptr;
    QAction* m_selectionSummaryItem = nullptr;
    QMenu* m_moveMenu = nullptr;
    QTimer* m_menuTimer = nullptr;
    QPointer<QMenu> m_timerMenu;
};
