#include "shell/window/toolbar/MainToolbarController.h"

#include "shell/sidebar/FolderSelectionPullDown.h"

#include "shell/window/MainWindow.h"
#include "shell/window/navigation/NavigationControl.h"
#include "shell/window/toolbar/ShellIcons.h"

#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidgetAction>

#include <tuple>

using namespace ToolbarModel;

namespace {

// Width of a fixed space between items (points).
constexpr int kSpaceWidth = 8;

QAction* spacerAction(QToolBar* toolbar, bool flexible) {
    auto* action = new QWidgetAction(toolbar);
    auto* spacer = new QWidget;
    spacer->setSizePolicy(flexible ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Preferred);
    if (!flexible) {
        spacer->setFixedWidth(kSpaceWidth);
    }
    action->setDefaultWidget(spacer);
    return action;
}

}   // namespace

MainToolbarController::MainToolbarController(MainWindow& window, NavigationControl& navigation, Hooks hooks,
                                             QObject* parent)
    : QObject(parent), m_window(window), m_navigation(navigation), m_hooks(std::move(hooks)) {}

MainToolbarController::~MainToolbarController() = default;

void MainToolbarController::setupToolbar(bool mapVisible, bool sidebarCollapsed) {
    m_sidebarCollapsed = sidebarCollapsed;
    for (QToolBar** toolbar : {&m_mainToolbar, &m_mainToolbarMap}) {
        *toolbar = new QToolBar(&m_window);
        (*toolbar)->setObjectName(toolbar == &m_mainToolbar ? kMainToolbar : kMainToolbarMap);
        (*toolbar)->setMovable(false);
        (*toolbar)->setFloatable(false);
        (*toolbar)->setToolButtonStyle(Qt::ToolButtonIconOnly);
        (*toolbar)->setContextMenuPolicy(Qt::PreventContextMenu);   // not customisable
        (*toolbar)->hide();
    }
    auto& center = platform::NotificationCenter::main();
    m_cancelModeToken = std::make_unique<platform::ObserverToken>(
        center.observe(notifications::kChangeImportCancelMode, [this](const platform::Notification& note) {
            changeImportCancelMode(note.userInfo.value(QStringLiteral("mode")).toLongLong());
        }));
    // The folder control tells the edit-mode item what to show: the selected folder's icon, and whether it acts as
    // the folder's edit-mode button or closes the folders window.
    m_editModeImageToken = std::make_unique<platform::ObserverToken>(
        center.observe(notifications::kRefreshEditModeToolbarItemImage,
                       [this](const platform::Notification& note) { refreshItemPic(note.userInfo); }));
    m_editModeEnableToken = std::make_unique<platform::ObserverToken>(
        center.observe(notifications::kRefreshEditModeToolbarItemEnable,
                       [this](const platform::Notification& note) { refreshItemBinding(note.userInfo); }));
    m_mapOnToken = std::make_unique<platform::ObserverToken>(
        center.observe(notifications::kEnableMap, [this](const platform::Notification&) { didChangeMapState(true); }));
    m_mapOffToken = std::make_unique<platform::ObserverToken>(center.observe(
        notifications::kDisableMap, [this](const platform::Notification&) { didChangeMapState(false); }));
    // The folder controls are made before anything is shown.
    itemForIdentifier(kFolderUIGroup);
    attach(mapVisible ? m_mainToolbarMap : m_mainToolbar);
}

void MainToolbarController::attach(QToolBar* toolbar) {
    if (m_current && m_current != toolbar) {
        m_window.removeToolBar(m_current);
        m_current->hide();
    }
    m_current = toolbar;
    m_window.addToolBar(Qt::TopToolBarArea, toolbar);
    toolbar->show();
    adaptConfigurationWithCollapsed(m_sidebarCollapsed);
    m_window.updateTimelinePaneMinimum();
}

void MainToolbarController::didChangeMapState(bool on) {
    if (!m_current) {
        return;
    }
    attach(on ? m_mainToolbarMap : m_mainToolbar);
}

void MainToolbarController::adaptConfigurationWithCollapsed(bool sidebarCollapsed) {
    m_sidebarCollapsed = sidebarCollapsed;
    if (!m_current) {
        return;
    }
    rebuild(m_current, itemIdentifiersForSidebar(m_current == m_mainToolbarMap, sidebarCollapsed));
}

void MainToolbarController::rebuild(QToolBar* toolbar, const QStringList& identifiers) {
    for (QAction* action : toolbar->actions()) {
        toolbar->removeAction(action);
    }
    qDeleteAll(m_transient.take(toolbar));
    QList<QAction*> transient;
    for (const QString& identifier : identifiers) {
        QAction* action = nullptr;
        if (identifier == kSpace || identifier == kFlexibleSpace) {
            action = spacerAction(toolbar, identifier == kFlexibleSpace);
            transient << action;
        } else if (identifier == kSidebarTrackingSeparator) {
            action = new QAction(toolbar);
            action->setSeparator(true);
            transient << action;
        } else {
            action = itemForIdentifier(identifier);
        }
        if (action) {
            toolbar->addAction(action);
        }
    }
    m_transient.insert(toolbar, transient);
    m_currentIdentifiers = identifiers;
}

QAction* MainToolbarController::itemForIdentifier(const QString& identifier) {
    if (QAction* cached = m_items.value(identifier)) {
        return cached;
    }
    if (!isKnownItem(identifier)) {
        return nullptr;
    }
    QAction* item = makeItem(identifier);
    if (isMapItem(identifier) && !(m_hooks.hasMapController && m_hooks.hasMapController())) {
        // Built from empty values, unconnected and uncached: the next request builds it again.
        item->setEnabled(false);
        return item;
    }
    m_items.insert(identifier, item);
    return item;
}

QAction* MainToolbarController::makeButtonItem(const QString& identifier, const char* labelKey, const char* symbol,
                                               std::optional<CommandId> command) {
    auto* item =
        new QAction(ShellIcons::icon(QLatin1String(symbol)), platform::localized(QLatin1String(labelKey)), this);
    item->setObjectName(identifier);
    item->setToolTip(item->text());
    if (command) {
        // The command's name, as menu items carry theirs: what the command walk reads.
        item->setProperty("hvAction", QString(commandName(*command)));
        connect(item, &QAction::triggered, this, [this, command = *command] {
            if (m_hooks.perform) {
                m_hooks.perform(command, 0);
            }
        });
    }
    return item;
}

QAction* MainToolbarController::makeItem(const QString& id) {
    if (id == kSidebarToggle) {
        QAction* item = makeButtonItem(id, "toolbar_01_label", "sidebar.leading", CommandId::ToggleSidebar);
        item->setToolTip(platform::localized(QStringLiteral("toolbar_01_totip")));
        return item;
    }
    if (id == kMainNavigation) {
        auto* item = new QWidgetAction(this);
        item->setObjectName(id);
        item->setText(platform::localized(QStringLiteral("toolbar_02_label")));
        item->setToolTip(platform::localized(QStringLiteral("toolbar_02_totip")));
        item->setDefaultWidget(&m_navigation);
        return item;
    }
    if (id == kMultiMode) {
        QAction* item = makeButtonItem(id, "toolbar_03_label", "rectangle.split.1x2", std::nullopt);
        if (m_hooks.timelineSplitContextMenu) {
            item->setMenu(m_hooks.timelineSplitContextMenu());
        }
        return item;
    }
    if (id == kFolderUIGroup) {
        // The folder pop-up and the edit-mode button side by side; the folder controls of the sidebar fill them.
        auto* item = new QWidgetAction(this);
        item->setObjectName(id);
        item->setText(platform::localized(QStringLiteral("toolbar_05_label")));
        auto* group = new QWidget;
        auto* layout = new QHBoxLayout(group);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* folderButton = new FolderSelectionPullDown(group);
        folderButton->setObjectName(kFolderUI);
        folderButton->setText(platform::localized(QStringLiteral("toolbar_05_label")));
        folderButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
        folderButton->setEnabled(false);
        m_folderSelectionButton = folderButton;
        m_editModeButton = new QToolButton(group);
        m_editModeButton->setObjectName(kEditMode);
        m_editModeButton->setAutoRaise(true);
        m_editModeButton->setFixedWidth(54);
        m_editModeButton->setIcon(ShellIcons::icon(QStringLiteral("square.dotted")));
        m_editModeButton->setToolTip(platform::localized(QStringLiteral("toolbar_04_totip")));
        m_editModeButton->setEnabled(false);
        connect(m_editModeButton, &QToolButton::clicked, this, [this] {
            if (!m_hooks.perform) {
                return;
            }
            if (m_editMode.isCancelMode()) {
                m_hooks.perform(CommandId::CancelImports, 0);
            } else if (m_editModeRole == EditModeRole::FolderButton) {
                m_hooks.perform(CommandId::ShowEditModeMenu, 0);
            }
        });
        layout->addWidget(folderButton);
        layout->addWidget(m_editModeButton);
        item->setDefaultWidget(group);
        return item;
    }
    if (id == kMediaCM) {
        return makeButtonItem(id, "toolbar_09_label", "photo", CommandId::ShowMediaContextMenu);
    }
    if (id == kFolderCM) {
        return makeButtonItem(id, "toolbar_10_label", "folder", CommandId::ShowFolderContextMenu);
    }
    if (id == kInfo) {
        QAction* item = makeButtonItem(id, "toolbar_06_label", "info.circle", CommandId::ShowPicInfos);
        item->setCheckable(true);
        return item;
    }
    if (id == kTrash) {
        return makeButtonItem(id, "toolbar_07_label", "trash", CommandId::MovePicSelectionsOrDependentFilesToTrash);
    }
    if (id == kReveal) {
        return makeButtonItem(id, "toolbar_08_label", "doc.viewfinder", CommandId::RevealFiles);
    }
    if (id == kSlideshow) {
        return makeButtonItem(id, "toolbar_11_label", "eye", CommandId::ShowFspFromToolbar);
    }
    if (id == kTray) {
        return makeButtonItem(id, "toolbar_12_label", "tray", CommandId::ShowAppStateTray);
    }
    if (id == kSidebarCM) {
        QAction* item = makeButtonItem(id, "toolbar_17_label", "gearshape", std::nullopt);
        if (m_hooks.sidebarSettingsMenu) {
            item->setMenu(m_hooks.sidebarSettingsMenu());
        }
        return item;
    }
    if (id == kMapZoom) {
        return makeButtonItem(id, "toolbar_13_label", "arrow.up.backward.and.arrow.down.forward", CommandId::ZoomOut);
    }
    if (id == kMapSelect) {
        // The selection control: a radius around the selected location, a rectangle dragged over the map.
        auto* item = new QWidgetAction(this);
        item->setObjectName(id);
        item->setText(platform::localized(QStringLiteral("toolbar_14_label")));
        auto* group = new QWidget;
        auto* layout = new QHBoxLayout(group);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        const std::pair<const char*, const char*> segments[] = {{"circle.dashed", "location_selectionRadius_tooltip"},
                                                                {"square.dashed", "location_selectionRect_tooltip"}};
        for (qint64 tag = 0; tag < 2; ++tag) {
            auto* button = new QToolButton(group);
            button->setObjectName(tag == 0 ? QStringLiteral("mapSelectRadius") : QStringLiteral("mapSelectRect"));
            button->setAutoRaise(true);
            button->setIcon(ShellIcons::icon(QLatin1String(segments[tag].first)));
            button->setToolTip(platform::localized(QLatin1String(segments[tag].second)));
            connect(button, &QToolButton::clicked, this, [this, tag] {
                if (m_hooks.perform) {
                    m_hooks.perform(CommandId::SegmentedSelectionClicked, tag);
                }
            });
            layout->addWidget(button);
        }
        item->setDefaultWidget(group);
        return item;
    }
    if (id == kMapMove) {
        return makeButtonItem(id, "toolbar_15_label", "mappin.and.ellipse", std::nullopt);
    }
    if (id == kMapCM) {
        return makeButtonItem(id, "toolbar_16_label", "map", CommandId::ShowFolderFilterContextMenu);
    }
    // The previews-bar tracking separator.
    auto* item = new QAction(this);
    item->setObjectName(id);
    item->setSeparator(true);
    return item;
}

void MainToolbarController::refreshMultiModeButtonImage(bool gridIsMainContent, bool gridSplitsHorizontally,
                                                        qint64 timelinesCount) {
    if (QAction* item = m_items.value(kMultiMode)) {
        item->setIcon(ShellIcons::icon(multiModeSymbol(gridIsMainContent, gridSplitsHorizontally, timelinesCount)));
    }
}

void MainToolbarController::refreshEnabled(bool appBlocked, bool mediaSelectionAvailable,
                                           bool folderSelectionPossible) {
    const auto set = [this](const QString& id, bool on) {
        if (QAction* item = m_items.value(id)) {
            item->setEnabled(on);
        }
    };
    set(kSidebarToggle, !appBlocked);
    for (const QString& id : {kInfo, kTrash, kReveal, kMediaCM, kSlideshow}) {
        set(id, !appBlocked && mediaSelectionAvailable);
    }
    set(kFolderCM, !appBlocked && folderSelectionPossible);
}

void MainToolbarController::refreshMapSelectionControl(bool radius, bool rectangle, const QString& reason) {
    const QAction* item = m_items.value(kMapSelect);
    const auto* control = item ? qobject_cast<const QWidgetAction*>(item) : nullptr;
    QWidget* group = control ? control->defaultWidget() : nullptr;
    if (!group) {
        return;
    }
    const std::tuple<const char*, const char*, bool> segments[] = {
        {"mapSelectRadius", "location_selectionRadius_tooltip", radius},
        {"mapSelectRect", "location_selectionRect_tooltip", rectangle}};
    for (const auto& [name, tipKey, on] : segments) {
        if (auto* button = group->findChild<QToolButton*>(QLatin1String(name))) {
            button->setEnabled(on);
            button->setToolTip(platform::localized(QLatin1String(tipKey)) + reason);
        }
    }
}

void MainToolbarController::changeImportCancelMode(qint64 value) {
    const EditModeItemState::Effect effect = m_editMode.changeMode(value);
    if (!m_editModeButton) {
        return;
    }
    switch (effect) {
    case EditModeItemState::Effect::None:
        break;
    case EditModeItemState::Effect::EnterCancelMode:
        m_editModeButton->setEnabled(true);
        m_editModeButton->setIcon(ShellIcons::icon(QStringLiteral("xmark.circle")));
        m_editModeButton->setToolTip(platform::localized(QStringLiteral("importCancel_tooltip")));
        break;
    case EditModeItemState::Effect::Show:
        m_editModeButton->show();
        break;
    case EditModeItemState::Effect::Enable:
        m_editModeButton->setEnabled(true);
        break;
    case EditModeItemState::Effect::Disable:
        m_editModeButton->setEnabled(false);
        break;
    case EditModeItemState::Effect::Hide:
        m_editModeButton->hide();
        break;
    case EditModeItemState::Effect::LeaveCancelMode:
        m_editModeButton->show();
        m_editModeButton->setEnabled(false);
        m_editModeButton->setIcon(ShellIcons::icon(QStringLiteral("square.dotted")));
        m_editModeButton->setToolTip(platform::localized(QStringLiteral("toolbar_04_totip")));
        // The folder control gives the item back its folder's look.
        if (m_hooks.updateToFolderImage) {
            m_hooks.updateToFolderImage();
        }
        break;
    }
}

void MainToolbarController::refreshItemPic(const QVariantMap& info) {
    if (m_editMode.isCancelMode() || !m_editModeButton) {
        return;
    }
    const QIcon icon = info.value(QStringLiteral("image")).value<QIcon>();
    m_editModeButton->setIcon(icon.isNull() ? ShellIcons::icon(QStringLiteral("square.dotted")) : icon);
    m_editModeButton->setToolTip(platform::localized(info.value(QStringLiteral("disconnected")).toBool()
                                                         ? QStringLiteral("disconnectedFolder_tooltip")
                                                         : QStringLiteral("toolbar_04_totip")));
}

void MainToolbarController::refreshItemBinding(const QVariantMap& info) {
    if (m_editMode.isCancelMode() || !m_editModeButton) {
        return;
    }
    const QVariant enabled = info.value(QStringLiteral("enabled"));
    if (enabled.isValid()) {
        // The folder's edit-mode button: its enabled state, and its menu on a press.
        m_editModeRole = EditModeRole::FolderButton;
        m_editModeButton->setEnabled(enabled.toBool());
        return;
    }
    // While the folders window is open the item closes it: any press outside the window does.
    m_editModeRole = EditModeRole::Closing;
    m_editModeButton->setEnabled(true);
    m_editModeButton->setIcon(ShellIcons::icon(QStringLiteral("xmark.circle")));
}
