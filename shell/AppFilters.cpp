// The hub's part of the filters: the filter controller and what it asks of the application, the names of the
// current filters for the status texts, and the Edit menu's "Filter" submenu (the commands are
// shell/commands/FilterCommands).

#include "shell/AppController.h"
#include "shell/window/status/StatusTexts.h"

#include "filters/FilterSourceController.h"
#include "filters/QuickSelections.h"
#include "folders/MyDroppedFolders.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemChangeStates.h"
#include "platform/Localized.h"
#include "platform/TimeZone.h"
#include "shell/AppLateLoading.h"
#include "shell/datetime/UserDateFormatter.h"
#include "shell/sidebar/MySidebarController.h"
#include "shell/window/MainWindow.h"
#include "shell/window/status/StatusStrip.h"
#include "timeline/controller/MyTimelinesController.h"

#include <QtCore/QLocale>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include <algorithm>

namespace {

QString filterKey(const char* text) { return QLatin1String(text); }

// A copy of a menu for a pop-up: no item keeps its shortcut, through every submenu.
void removeShortcutsFrom(QMenu& menu) {
    for (QAction* action : menu.actions()) {
        action->setShortcut(QKeySequence());
        if (QMenu* submenu = action->menu()) {
            removeShortcutsFrom(*submenu);
        }
    }
}

}   // namespace

void AppController::updateSinglePicSelectionUI() {
    platform::NotificationCenter::main().post(MyTimelinesController::kChangedPicSelectionCurrentIndex);
    refreshCurrentlyFilteredString();
}

void AppController::setUpFilterSourceController() {
    FilterSourceController::Hooks hooks;
    hooks.rebuildSource = [this](int option, bool optimized) {
        buildNewSourceWithNewSelectionOption(option, optimized);
    };
    hooks.updateSinglePicSelectionUI = [this] { updateSinglePicSelectionUI(); };
    hooks.disableQuickSelections = [this] {
        if (m_sidebarController && m_sidebarController->quickSelections().hasActiveFilterSelection()) {
            m_sidebarController->quickSelections().disableFilters();
        }
    };
    hooks.isVqsFspModeFront = [this] { return HubModeQueries::isVqsFspModeFront(previewState()); };
    hooks.hasQuickSelectionRows = [this] {
        return m_sidebarController && m_sidebarController->quickSelections().hasActiveFilterSelection();
    };
    hooks.zone = [] { return platform::TimeZone::system(); };
    hooks.localized = [](const QString& key) { return platform::localized(key); };
    hooks.isAnyDataMissing = [this] {
        const std::vector<MySinglePic*> all = m_timelinesController->source_full();
        return std::any_of(all.begin(), all.end(), [](const MySinglePic* pic) {
            return mediaItem::changeStates(*pic).isDataMissingAndCanBeLoaded();
        });
    };
    hooks.loadMissingValues = [this](std::function<void()> done) {
        return lateLoading().loadMissingImageValuesCheckOnlySelected(false, std::move(done));
    };
    hooks.loadMissingImageValuesAtMainCompleted = [this] { loadMissingImageValuesAtMainCompleted(); };
    m_filterSourceController = std::make_unique<FilterSourceController>(userDefaults(), std::move(hooks));
    // The application starts with the extended and the rating filter off.
    for (const QString& key : {filterKey("isFilterActive"), filterKey("isRatingFilterActive")}) {
        if (userDefaults().boolForKey(key)) {
            userDefaults().setValue(key, false);
        }
    }
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    m_tokens.push_back(
        center.observe(notifications::kFilterRelevantChangeWasMadeLater, [this](const platform::Notification& n) {
            m_filterSourceController->filterRelevantChangeWasMade(
                n.userInfo.value(QStringLiteral("object")).toString());
        }));
    m_tokens.push_back(
        center.observe(notifications::kFilterRelevantChangesApplyNow,
                       [this](const platform::Notification&) { m_filterSourceController->endFilterTimerNow(); }));
    m_tokens.push_back(center.observe(notifications::kDisableFilters, [this](const platform::Notification&) {
        m_filterSourceController->disableFilters();
    }));
}

bool AppController::isAnyFilterEnabled() const {
    return m_filterSourceController &&
           (m_filterSourceController->isFilterActive() || m_filterSourceController->isRatingFilterActiveAndRelevant());
}

bool AppController::isFilterEnabledOrHasActiveFilterSelection() const {
    return (m_filterSourceController && m_filterSourceController->isFilterActive()) ||
           (m_sidebarController && m_sidebarController->quickSelections().hasActiveFilterSelection());
}

QString AppController::currentFiltersNameOfType(int type) const {
    const QString quick =
        m_sidebarController ? m_sidebarController->quickSelections().currentFiltersNameOfType(type) : QString();
    // Without the extended filter the quick selections alone name the filters.
    if (!m_filterSourceController || !m_filterSourceController->isExtendedFilterAvailable() ||
        !m_filterSourceController->isFilterActive()) {
        return quick;
    }
    const std::optional<QString>& current = m_filterSourceController->currentFilterName();
    const QString name = !current             ? platform::localized(QStringLiteral("filter_templateEmpty"))
                         : current->isEmpty() ? platform::localized(QStringLiteral("filter_templateUnsaved"))
                                              : *current;
    if (quick.isEmpty()) {
        return name;
    }
    return (type == 0 ? QStringLiteral("%1, %2") : QStringLiteral("%1,\n%2")).arg(name, quick);
}

void AppController::refreshCurrentlyFilteredString() {
    const int64_t hidden = m_timelinesController ? m_timelinesController->filteredImagesCount() : 0;
    const QString text = hiddenItemsText(currentFiltersNameOfType(0), hidden);
    m_statusTexts->setFilteredText(text);
    filterStringChanged(text);
}

QString AppController::hiddenItemsText(const QString& filterNames, int64_t hidden) const {
    if (filterNames.isEmpty()) {
        return {};
    }
    if (hidden == 1) {
        return platform::localized(QStringLiteral("filter_hidden_single"))
            .arg(filterNames, m_dataSource->globalMediaTypeStringSingularRunningText());
    }
    return platform::localized(QStringLiteral("filter_hidden_multi"))
        .arg(filterNames, QLocale().toString(static_cast<qlonglong>(hidden)),
             m_dataSource->globalMediaTypeStringRunningText());
}

void AppController::filterStringChanged(const QString& text) {
    if (m_currentlyFilteredStringCompare && *m_currentlyFilteredStringCompare == text) {
        return;
    }
    m_currentlyFilteredStringCompare = text;
    platform::NotificationCenter::main().post(notifications::kFilterModeDidChange, {{QStringLiteral("object"), text}});
}

namespace {

// The filter menu's entry that a Ctrl+Alt click on the filter button performs.
constexpr qint64 kFilterMenuDirectTag = 100;

}   // namespace

QString AppController::userDateFormatPattern() const {
    return userDateFormatter() ? userDateFormatter()->patterns().full() : QString();
}

QMenu* AppController::filterMenuAsContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("filterContextMenu"));
    fillFilterMenu(*menu);
    removeShortcutsFrom(*menu);
    return menu;
}

void AppController::setUpFilterButton(StatusStrip& strip) {
    QToolButton* button = strip.filterButton();
    // The button opens the filter menu; it shows as pressed while a filter or a quick selection narrows the media.
    // With Ctrl and Alt held (while the extended filter is available) the click performs the menu's tag-100 entry,
    // the general filter's switch, without showing the menu.
    connect(button, &QToolButton::clicked, this, [this, button, &strip] {
        const Qt::KeyboardModifiers keys = strip.filterClickModifiers();
        if (keys.testFlag(Qt::ControlModifier) && keys.testFlag(Qt::AltModifier) && m_filterSourceController &&
            m_filterSourceController->isExtendedFilterAvailable()) {
            QMenu menu;
            fillFilterMenu(menu);
            for (QAction* entry : menu.actions()) {
                if (entry->property("hvTag").toLongLong() == kFilterMenuDirectTag && entry->isEnabled()) {
                    entry->trigger();
                    break;
                }
            }
            refreshFilterButton();
            return;
        }
        QMenu* menu = filterMenuAsContextMenu(button);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        connect(menu, &QMenu::aboutToHide, this, [this] { refreshFilterButton(); });
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    });
    m_tokens.push_back(platform::NotificationCenter::main().observe(
        notifications::kFilterModeDidChange, [this](const platform::Notification&) { refreshFilterButton(); }));
    refreshFilterButton();
}

void AppController::refreshFilterButton() {
    MainWindow* window = mainWindow();
    if (!window || !window->statusStrip()) {
        return;
    }
    window->statusStrip()->setFilterActive(isFilterEnabledOrHasActiveFilterSelection());
}

void AppController::fillFilterMenu(QMenu& menu) {
    menu.clear();
    FilterSourceController* filters = m_filterSourceController.get();
    if (!filters) {
        return;
    }
    // Each entry is enabled as the filter menu's rules answer for it.
    const auto enabling = [this](CommandId action, qint64 tag) {
        MenuItemInfo info;
        info.action = QString(commandName(action));
        info.tag = tag;
        return validateMenuItem(info).enabled;
    };
    const auto item = [this, &menu, &enabling](const QString& title, CommandId action, qint64 tag) {
        QAction* entry = menu.addAction(title);
        entry->setObjectName(QString(commandName(action)) + QString::number(tag));
        entry->setProperty("hvAction", QString(commandName(action)));
        entry->setProperty("hvTag", tag);
        entry->setEnabled(enabling(action, tag));
        connect(entry, &QAction::triggered, this, [this, action, tag] { perform(action, tag); });
        return entry;
    };
    // Offered also while nothing is selected (every item filtered out, before the countdown ends).
    item(platform::localized(QStringLiteral("filter_expressFilter_diable")), CommandId::DeactivateExpressFilter, 0);
    if (!filters->isExtendedFilterAvailable()) {
        return;   // the extended filter's entries only while it is available
    }
    menu.addSeparator();
    const bool on = filters->isFilterActive();
    const bool combined = filters->areFiltersCombined();
    const char* toggleTitle = on ? (combined ? "filter_menu_stdFilter_on" : "filter_menu_genFilter_on")
                                 : (combined ? "filter_menu_stdFilter_off" : "filter_menu_genFilter_off");
    QAction* toggle =
        item(platform::localized(QLatin1String(toggleTitle)), CommandId::ToggleGeneralFilter, kFilterMenuDirectTag);
    toggle->setCheckable(true);
    toggle->setChecked(on);
    item(platform::localized(QStringLiteral("filter_menu_customize")), CommandId::CustomizeFilter, 0);
    QMenu* templates = menu.addMenu(platform::localized(QStringLiteral("filter_menu_templates")));
    templates->setObjectName(QStringLiteral("filterTemplatesMenu"));
    for (const FilterTemplates::Listed& listed : filters->listedTemplates()) {
        QAction* entry = templates->addAction(listed.name);
        const qint64 tag = listed.key.toLongLong();
        entry->setObjectName(QStringLiteral("generalFilterSelectTemplate:%1").arg(tag));
        entry->setCheckable(true);
        entry->setChecked(tag == filters->selectedTag());
        entry->setEnabled(enabling(CommandId::GeneralFilterSelectTemplate, tag));
        connect(entry, &QAction::triggered, this,
                [this, tag] { perform(CommandId::GeneralFilterSelectTemplate, tag); });
    }
    templates->addSeparator();
    const bool any = !filters->listedTemplates().empty();
    QAction* next = templates->addAction(platform::localized(QStringLiteral("filter_menu_nextTemplate")));
    next->setObjectName(QStringLiteral("generalFilterNextTemplate:0"));
    next->setEnabled(any && enabling(CommandId::GeneralFilterNextTemplate, 0));
    connect(next, &QAction::triggered, this, [this] { perform(CommandId::GeneralFilterNextTemplate, 0); });
    QAction* previous = templates->addAction(platform::localized(QStringLiteral("filter_menu_previousTemplate")));
    previous->setObjectName(QStringLiteral("generalFilterPreviousTemplate:0"));
    previous->setEnabled(any && enabling(CommandId::GeneralFilterPreviousTemplate, 0));
    connect(previous, &QAction::triggered, this, [this] { perform(CommandId::GeneralFilterPreviousTemplate, 0); });
}
