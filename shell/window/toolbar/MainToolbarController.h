#pragma once

#include "commands/CommandId.h"
#include "shell/window/toolbar/ToolbarModel.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantMap>
#include <QtWidgets/QToolButton>

#include <functional>
#include <optional>

class MainWindow;
class NavigationControl;
class QAction;
class QMenu;
class QToolBar;
class QToolButton;

namespace platform {
class ObserverToken;
}

// The main window's two toolbars (standard and map), built from ToolbarModel: one item object per identifier
// shared by both, the map toolbar while the map is shown, and the items that follow the sidebar's state.
class MainToolbarController : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // Sends a command (by its selector name) with the item's tag.
        std::function<void(CommandId command, qint64 tag)> perform;
        // The map controller exists (the map items copy its controls).
        std::function<bool()> hasMapController;
        // The context menus of the multi-mode and the sidebar settings items.
        std::function<QMenu*()> timelineSplitContextMenu;
        std::function<QMenu*()> sidebarSettingsMenu;   // the sidebar gear's menu
        // Leaving the import-cancel mode: the folder control gives the edit-mode item its folder's look again.
        std::function<void()> updateToFolderImage;
    };

    MainToolbarController(MainWindow& window, NavigationControl& navigation, Hooks hooks, QObject* parent = nullptr);
    ~MainToolbarController() override;

    // Builds both toolbars and attaches the one for the map's state.
    void setupToolbar(bool mapVisible, bool sidebarCollapsed);

    // The item for an identifier: the same object for every request (either toolbar); none for identifiers the
    // factory does not make. Map items stay uncached while no map controller exists.
    QAction* itemForIdentifier(const QString& identifier);

    // The shown toolbar's items for the sidebar's state.
    void adaptConfigurationWithCollapsed(bool sidebarCollapsed);
    // The map came or went: the other toolbar is attached.
    void didChangeMapState(bool on);
    void refreshMultiModeButtonImage(bool gridIsMainContent, bool gridSplitsHorizontally, qint64 timelinesCount);
    // The items' "enabled" bindings: blocked application, media selected, folder selection possible.
    void refreshEnabled(bool appBlocked, bool mediaSelectionAvailable, bool folderSelectionPossible);
    // The map's selection control: each segment on or off; `reason` (when not empty) follows each segment's own
    // tool tip and says why both are off.
    void refreshMapSelectionControl(bool radius, bool rectangle, const QString& reason);
    // The folder pull-down of the folder group; none before the toolbar is built.
    [[nodiscard]] QToolButton* folderSelectionButton() const { return m_folderSelectionButton; }
    // The edit-mode item: the selected folder's icon and edit-mode menu, the close control while the folders
    // window is open, the import's cancel control while imports can be cancelled.
    [[nodiscard]] QToolButton* editModeButton() const { return m_editModeButton; }
    enum class EditModeRole { None, FolderButton, Closing };
    [[nodiscard]] EditModeRole editModeRole() const { return m_editModeRole; }

    [[nodiscard]] QToolBar* mainToolbar() const { return m_mainToolbar; }
    [[nodiscard]] QToolBar* mainToolbarMap() const { return m_mainToolbarMap; }
    [[nodiscard]] QToolBar* currentToolbar() const { return m_current; }
    [[nodiscard]] QStringList currentItemIdentifiers() const { return m_currentIdentifiers; }
    [[nodiscard]] const ToolbarModel::EditModeItemState& editModeState() const { return m_editMode; }

private:
    QAction* makeItem(const QString& identifier);
    QAction* makeButtonItem(const QString& identifier, const char* labelKey, const char* symbol,
                            std::optional<CommandId> command);
    void rebuild(QToolBar* toolbar, const QStringList& identifiers);
    void changeImportCancelMode(qint64 value);
    void refreshItemPic(const QVariantMap& info);
    void refreshItemBinding(const QVariantMap& info);
    void attach(QToolBar* toolbar);

    MainWindow& m_window;
    NavigationControl& m_navigation;
    Hooks m_hooks;
    QToolBar* m_mainToolbar = nullptr;
    QToolBar* m_mainToolbarMap = nullptr;
    QToolBar* m_current = nullptr;
    QHash<QString, QAction*> m_items;
    QHash<QToolBar*, QList<QAction*>> m_transient;   // spaces and separators made for one toolbar's layout
    QStringList m_currentIdentifiers;
    bool m_sidebarCollapsed = false;
    ToolbarModel::EditModeItemState m_editMode;
    QPointer<QToolButton> m_editModeButton;
    QPointer<QToolButton> m_folderSelectionButton;
    std::unique_ptr<platform::ObserverToken> m_cancelModeToken;
    EditModeRole m_editModeRole = EditModeRole::None;
    std::unique_ptr<platform::ObserverToken> m_editModeImageToken;
    std::unique_ptr<platform::ObserverToken> m_editModeEnableToken;
    std::unique_ptr<platform::ObserverToken> m_mapOnToken;
    std::unique_ptr<platform::ObserverToken> m_mapOffToken;
};
