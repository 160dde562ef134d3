// The folder menus of the sidebar's outline: which menu a right click gets, what its items find in the application,
// and what they do.
#include "shell/AppController.h"
#include "shell/sidebar/FolderOutlinePlace.h"

#include "folders/FolderPalette.h"
#include "platform/Localized.h"
#include "shell/menus/AppMenuValidator.h"
#include "shell/menus/MenuValidation.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "folders/import/ImportBookkeeping.h"
#include "media/item/ItemQueries.h"
#include "shell/sidebar/FolderMenuPresenter.h"
#include "shell/sidebar/MoveSubmenu.h"
#include "shell/sidebar/FolderOutlineDelegate.h"
#include "shell/state/AppStateTray.h"
#include "shell/state/MyStateErrorController.h"
#include "platform/TimeZone.h"
#include "platform/UserDefaults.h"
#include "sidebar/FolderIcons.h"
#include "timeline/drawing/TimelineColors.h"
#include "shell/window/MainWindow.h"
#include "shell/window/DayClock.h"
#include "shell/sheets/SheetManager.h"
#include "sidebar/FolderMenuCatalog.h"
#include "sidebar/FolderMenus.h"
#include "saving/SelectionSummary.h"
#include "saving/TrashWording.h"
#include "sidebar/FolderOutlineModel.h"
#include "sidebar/FolderSelectionModel.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "platform/NotificationNames.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QTreeView>

#include <cmath>
#include <map>
#include <memory>
#include <set>

namespace {

sidebar::FolderMenuFacts folderMenuFacts(const MySingleFolder& folder) {
    sidebar::FolderMenuFacts facts;
    facts.exifIgnored = folder.isEXIFIgnored();
    facts.editMode = folder.sfEditMode();
    facts.hasQuickTimeOptionRelevancy = folder.hasQTOptionRelevancy();
    facts.hasLivePhotos = folder.hasLivePhotos();
    facts.hasRawJpgPairs = folder.hasRawJpgs();
    return facts;
}

// The type-specific options answer for every selected folder: a section applies when one of them has its kind.
sidebar::TypeSpecificFacts typeSpecificFacts(const std::vector<MySingleFolder*>& folders) {
    sidebar::TypeSpecificFacts facts;
    for (const MySingleFolder* folder : folders) {
        facts.hasRawJpgPairs = facts.hasRawJpgPairs || folder->hasRawJpgs();
        facts.hasLivePhotos = facts.hasLivePhotos || folder->hasLivePhotos();
        facts.hasQuickTimeOptionRelevancy = facts.hasQuickTimeOptionRelevancy || folder->hasQTOptionRelevancy();
    }
    return facts;
}

void trimTypeSpecifics(sidebar::MenuModel& menu, const sidebar::TypeSpecificFacts& facts) {
    for (sidebar::MenuItemModel& item : menu.items) {
        if (item.tag == 222 && !item.separator) {
            sidebar::validateTypeSpecifics(item.submenu, facts);
        }
    }
}

}   // namespace

sidebar::FolderItemContext AppController::folderItemContext() const {
    sidebar::FolderItemContext c;
    const MenuValidationContext menu = m_menuValidation->context();
    c.isAppBlocked = menu.isAppBlocked;
    c.isFullScreenFront = menu.isFspOrVqsFspInFront;
    c.hasMainSelectedItem = menu.hasPic;
    c.hasMultiSelection = menu.multiCount > 0;
    c.areSelectionFilesFullyMissing = menu.areCurrentSelectionFilesFullyMissing;
    c.hasSelectedFolder = m_selectedFolder != nullptr;
    c.selectedFolderExifIgnored = m_selectedFolder && m_selectedFolder->isEXIFIgnored();
    c.selectedFolderDisconnected = m_selectedFolder && m_selectedFolder->isDisconnected();
    c.openFolders = static_cast<int>(m_dataSource->count());
    for (const MySingleFolder* folder : m_dataSource->droppedFolders()) {
        c.disconnectedFolders += folder->isDisconnected() ? 1 : 0;
    }
    c.outlineHasSelection = m_selectedFolder != nullptr;
    if (MySingleFolder* selected = selectedSingleFolder()) {
        c.modeFolder = modeFolderFacts(*selected);
    }
    return c;
}

sidebar::MoveMenuContent AppController::moveMenuContent() const {
    const std::vector<MySingleFolder*> open = m_dataSource->droppedFolders();
    const MyTimeline& origin = m_timelinesController->timeline_previewOrigin();
    const MySinglePic* pic = origin.picSelection();
    const auto* source = pic ? singleFolderOf(mediaItem::spSingleRealFolder(*pic)) : nullptr;
    // A selection in several selected folders comes from each of its items' own folders: none of them is a target,
    // each must be writable, and all must lie on one file system.
    std::set<const MySingleFolder*> members;
    if (source && mediaItem::spSingleFolder(*pic) && mediaItem::spSingleFolder(*pic)->isCompound()) {
        members.insert(source);
        if (const std::optional<PicSet> all = origin.allSelectedThumbs()) {
            for (const MySinglePic* selected : *all) {
                if (const auto* real = singleFolderOf(mediaItem::spSingleRealFolder(*selected))) {
                    members.insert(real);
                }
            }
        }
    }
    std::optional<sidebar::MoveSource> from;
    if (source) {
        from = sidebar::MoveSource{source->sfFolderPath(), false};
        from->impossible =
            sidebar::doesUnsavedPreventMoving(source->sfEditMode(), source->sfDateModificationsTimeInterval()) ||
            open.size() < 2 || !source->isWriteableCheckingTrashed(false);
        for (const MySingleFolder* member : members) {
            from->impossible =
                from->impossible || !member->isWriteableCheckingTrashed(false) ||
                sidebar::doesUnsavedPreventMoving(member->sfEditMode(), member->sfDateModificationsTimeInterval()) ||
                !sidebar::sameDevice(source->sfFolderPath(), member->sfFolderPath());
        }
    }
    std::vector<sidebar::MoveCandidate> candidates;
    for (size_t i = 0; i < open.size(); ++i) {
        const MySingleFolder& folder = *open[i];
        sidebar::MoveCandidate candidate;
        candidate.position = static_cast<int>(i);
        candidate.path = folder.sfFolderPath();
        candidate.name = folder.sfFolder();
        candidate.isLoaded = folder.sfPics() >= 0;
        candidate.unsavedPreventsMoving =
            sidebar::doesUnsavedPreventMoving(folder.sfEditMode(), folder.sfDateModificationsTimeInterval());
        candidate.isSource = &folder == source;
        candidate.isExcluded = members.count(&folder) != 0;
        candidate.isWritable = !candidate.isSource && folder.isWriteableCheckingTrashed(true);
        candidates.push_back(std::move(candidate));
    }
    return sidebar::moveMenuContent(from, candidates);
}

QIcon AppController::moveTargetIcon(int position) const {
    const std::vector<MySingleFolder*> folders = m_dataSource->droppedFolders();
    if (position < 0 || static_cast<size_t>(position) >= folders.size()) {
        return QIcon();
    }
    // The dark form on a light menu unless colours are mono.
    const bool mono = userDefaults().boolForKey(FolderPalette::kUseMonoFolderColorsKey);
    const bool light = isDarkMode() == mono;
    return folderIcon(*folders[static_cast<size_t>(position)],
                      light ? sidebar::FolderIconType::Light : sidebar::FolderIconType::Dark);
}

void AppController::moveSelectionToFolderWithPath(const QString& path) {
    const std::vector<MySingleFolder*> folders = m_dataSource->droppedFolders();
    const auto found = std::find_if(folders.begin(), folders.end(),
                                    [&path](const MySingleFolder* folder) { return folder->sfFolderPath() == path; });
    if (found == folders.end()) {
        showFolderGoneAlert(path);
        return;
    }
    perform(CommandId::MoveFiles, static_cast<int>(found - folders.begin()));
}

void AppController::fillMoveMenu(QMenu& menu) {
    if (QAction* parent = menu.menuAction()) {
        parent->setEnabled(sidebar::isMoveParentEnabled(folderItemContext()));
    }
    const sidebar::MoveMenuContent content = moveMenuContent();
    // The targets by their paths: the list may change while the menu is open.
    std::map<int, QString> paths;
    const std::vector<MySingleFolder*> folders = m_dataSource->droppedFolders();
    for (int position : content.targets) {
        paths[position] = folders[static_cast<size_t>(position)]->sfFolderPath();
    }
    MenuItemInfo info;
    info.action = commandName(CommandId::MoveFiles);
    info.isInContextMenu = true;
    const bool movable = !isAppBlocked() && validateMenuItem(info).enabled;
    move_submenu::fill(
        menu, content.lines, [this](int position) { return moveTargetIcon(position); },
        [this, paths](int position) {
            if (isAppBlocked()) {
                return;
            }
            moveSelectionToFolderWithPath(paths.at(position));
        },
        movable);
}

QIcon AppController::folderIcon(const MySingleFolder& folder, sidebar::FolderIconType type) const {
    platform::UserDefaults& defaults = userDefaults();
    const std::vector<QColor> palette = FolderPalette::folderColors(defaults);
    sidebar::FolderIconFacts facts;
    facts.colorIndex = folder.colorIndex();
    facts.colorCount = static_cast<int>(palette.size());
    facts.monoColors = defaults.boolForKey(FolderPalette::kUseMonoFolderColorsKey);
    facts.editMode = folder.sfEditMode();
    facts.isAdvanced = folder.isAdvanced();
    facts.isDisconnected = folder.isDisconnected();
    if (facts.monoColors && facts.isDisconnected) {
        type = sidebar::FolderIconType::MonoAlert;
    }
    const QString cacheKey = sidebar::folderIconCacheKey(facts, type);
    auto& cache = m_dataSource->moveFolderIconCache();
    if (std::optional<QIcon> cached = cache.objectForUniqueString(cacheKey)) {
        return *cached;
    }
    const bool dark = isDarkMode();
    const TimelineColors colors(palette, facts.monoColors, m_selectedFolder);
    auto* media = const_cast<MySingleFolder*>(&folder);
    const QColor colour =
        type == sidebar::FolderIconType::Light ? colors.colorForFolder(media) : colors.lightColorForFolder(media);
    const QColor dots = type == sidebar::FolderIconType::Light && !dark ? QColor(Qt::black) : QColor(Qt::lightGray);
    std::vector<double> scales;
    for (const QScreen* screen : QGuiApplication::screens()) {
        scales.push_back(screen->devicePixelRatio());
    }
    if (scales.empty()) {
        scales.push_back(1.0);
    }
    QIcon icon = sidebar::folderIcon(facts, colour, dots, scales, type, dark);
    cache.setObject(icon, cacheKey);
    return icon;
}

void AppController::setUpFolderRowLooks(QTreeView& view) {
    auto* rows = new FolderOutlineDelegate(&view);
    rows->setSearchText([this] { return activeSearchStringFolders(); });
    view.setItemDelegateForColumn(0, rows);
    m_outlinePlace->model()->setIconProvider([this](const sidebar::FolderRow& row) {
        const std::vector<MySingleFolder*> folders = m_dataSource->droppedFolders();
        if (row.idx < 0 || static_cast<size_t>(row.idx) >= folders.size()) {
            return QIcon();
        }
        return folderIcon(*folders[static_cast<size_t>(row.idx)],
                          isDarkMode() ? sidebar::FolderIconType::Dark : sidebar::FolderIconType::Light);
    });
    // A press on a folder's icon selects the folder and opens its edit-mode menu there.
    view.viewport()->installEventFilter(this);
    // Ages count whole days from the application's clock (the sidebar redraws them when a new day begins).
    m_outlinePlace->model()->setClock([this] { return m_dayClock->now(); }, nullptr);
}

sidebar::FolderItemContext::ModeFolder AppController::modeFolderFacts(const MySingleFolder& folder) const {
    sidebar::FolderItemContext::ModeFolder facts;
    facts.editMode = folder.sfEditMode();
    facts.isUnsavedIgnoringErrorsAndFixedDates = folder.isUnsavedFolderIgnoringErrorsAndFixedDates();
    if (const PicSet* shelf = m_timelinesController->source_allShelfs();
        shelf && facts.editMode == EditMode::SingleItem) {
        size_t onShelf = 0;
        const std::vector<MySinglePic*> pics = folder.sfPicDetails_fullArray();
        for (MySinglePic* pic : pics) {
            onShelf += shelf->count(pic) != 0 ? 1 : 0;
        }
        facts.isPartlyOnShelf = onShelf > 0 && onShelf < pics.size();
    }
    return facts;
}

std::optional<sidebar::MenuModel> AppController::disconnectedFolderMenuForSelectedFolder() const {
    const std::vector<MySingleFolder*> selected = selectedFolders();
    const auto disconnected = std::count_if(selected.begin(), selected.end(),
                                            [](const MySingleFolder* folder) { return folder->isDisconnected(); });
    if (disconnected == 0) {
        return std::nullopt;
    }
    return sidebar::disconnectedFoldersMenu(static_cast<int>(disconnected));
}

void AppController::reconnectSelectedFolder() {
    // The interface waits while the sheet is up, and imports hold their sheets back until it is done. The sheet's
    // silence is a hold of its own: its end gives back that hold and the thumbnail block it raised, and leaves a
    // silence that another party started (a save run, an import alert) to that party.
    if (MyStateErrorController* sheet =
            appStateTray().showStateErrorSheetIfNeeded(MyStateErrorController::Kind::Reconnect)) {
        ImportBookkeeping& imports = importBookkeeping();
        auto hold = std::make_shared<ImportSilenceHold>(imports.holdSilenceWithoutBlockingThumbs());
        imports.increaseLiveThumbBlock(false);
        setIsStandardBlocked(true);
        connect(
            sheet, &QDialog::finished, this,
            [this, hold] {
                setIsStandardBlocked(false);
                hold->release();
                importBookkeeping().decreaseLiveThumbBlock(false);
            },
            Qt::SingleShotConnection);
    }
}

void AppController::showEditModeMenu(MySingleFolder& folder, const QPoint& globalPos) {
    const bool unselected = !isSelectedMember(&folder);
    if (!unselected) {
        if (std::optional<sidebar::MenuModel> disconnected = disconnectedFolderMenuForSelectedFolder()) {
            popUpFolderMenu(*disconnected, false, globalPos);
            return;
        }
    }
    sidebar::MenuModel menuData = sidebar::editModeMenuMaster();
    if (unselected) {
        sidebar::setRepresentedFolder(menuData.items, folder.sfFolderPath());
    }
    popUpFolderMenu(menuData, unselected, globalPos);
}

bool AppController::eventFilter(QObject* watched, QEvent* event) {
    return handleOutlineIconPress(watched, event) || QObject::eventFilter(watched, event);
}

bool AppController::handleOutlineIconPress(QObject* watched, QEvent* event) {
    // The type first: the filter also sees the events of the outline's own destruction, when the view is no longer one.
    if (event->type() != QEvent::MouseButtonPress || !m_outlinePlace->view() ||
        watched != m_outlinePlace->view()->viewport() || !m_outlinePlace->view()->isEnabled()) {
        return false;
    }
    const auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() != Qt::LeftButton) {
        return false;
    }
    const QPoint at = press->position().toPoint();
    const QModelIndex index = m_outlinePlace->view()->indexAt(at).siblingAtColumn(0);
    const sidebar::FolderRow* row = index.isValid() ? m_outlinePlace->model()->folderAt(index) : nullptr;
    const std::vector<MySingleFolder*> folders = m_dataSource->droppedFolders();
    if (!row || !row->isLoaded() || row->idx < 0 || static_cast<size_t>(row->idx) >= folders.size()) {
        return false;
    }
    const bool twoLines = !index.data(sidebar::FolderOutlineModel::SecondLineRole).toString().isEmpty();
    const QRect icon = FolderOutlineDelegate::iconRect(m_outlinePlace->view()->visualRect(index), twoLines);
    if (!icon.contains(at)) {
        return false;
    }
    MySingleFolder* folder = folders[static_cast<size_t>(row->idx)];
    if (!isSelectedMember(folder)) {
        m_outlinePlace->view()->setCurrentIndex(index);
    }
    showEditModeMenu(*folder, m_outlinePlace->view()->viewport()->mapToGlobal(icon.bottomLeft()));
    return true;
}

void AppController::changeEditMode(EditMode mode, MySingleFolder* represented) {
    MySingleFolder* folder = represented ? represented : selectedSingleFolder();
    if (!folder || (mode != EditMode::Folder && mode != EditMode::SingleItem) || folder->sfEditMode() == mode) {
        return;
    }
    folder->setSfEditMode(mode);
    refreshFolderOutline();
    if (represented) {
        return;   // another folder than the selected one: only its look changes
    }
    if (mode == EditMode::Folder) {
        for (MyTimeline* timeline : m_timelinesController->visibleTimelines()) {
            m_timelinesController->multiSelectionRemoveAll(*timeline, true);
        }
    }
    auto& center = platform::NotificationCenter::main();
    center.post(notifications::kChangedFolderEditMode);
    if (mode == EditMode::Folder) {
        center.post(notifications::kChangedPicSelectionCurrentIndex);
    }
}

void AppController::showFolderMenu(const QPoint& at) {
    if (!m_outlinePlace->view() || !m_outlinePlace->model() || isAppBlocked() ||
        m_menuValidation->context().isFSPFront) {
        return;
    }
    const QModelIndex index = m_outlinePlace->view()->indexAt(at);
    const sidebar::FolderRow* row = index.isValid() ? m_outlinePlace->model()->folderAt(index) : nullptr;
    if (index.isValid() && !row) {
        return;   // a group title
    }
    const std::vector<MySingleFolder*> open = m_dataSource->droppedFolders();
    MySingleFolder* clicked = row && row->idx >= 0 && static_cast<size_t>(row->idx) < open.size()
                                  ? open[static_cast<size_t>(row->idx)]
                                  : nullptr;
    const int openCount = static_cast<int>(open.size());
    std::optional<sidebar::MenuModel> menuData;
    const bool unselected = clicked && !isSelectedMember(clicked);
    if (!clicked) {
        menuData = sidebar::folderMenuFor(sidebar::folderContextMenuMaster(), std::nullopt, openCount);
    } else if (!unselected) {
        if (std::optional<sidebar::MenuModel> disconnected = disconnectedFolderMenuForSelectedFolder()) {
            popUpFolderMenu(*disconnected, false, m_outlinePlace->view()->viewport()->mapToGlobal(at));
            return;
        }
        menuData = sidebar::folderMenuFor(sidebar::folderContextMenuMaster(), folderMenuFacts(*clicked), openCount);
    } else {
        menuData =
            sidebar::folderMenuForUnselected(sidebar::folderContextMenuInactiveMaster(), clicked->sfFolderPath());
    }
    if (!menuData) {
        return;
    }
    if (unselected) {
        MySingleFolder* first = selectedSingleFolder();
        sidebar::addSelectAllToInactive(*menuData, first ? std::optional(folderMenuFacts(*first)) : std::nullopt,
                                        folderMenuFacts(*clicked), clicked->sfFolderPath());
    } else {
        sidebar::addSelectAllToActive(*menuData);
        trimTypeSpecifics(*menuData, typeSpecificFacts(selectedFolders()));
    }
    popUpFolderMenu(*menuData, unselected, m_outlinePlace->view()->viewport()->mapToGlobal(at));
}

void AppController::selectAllFolders(MySingleFolder* clicked) {
    if (!m_outlinePlace->view() || !m_outlinePlace->model()) {
        return;
    }
    auto* selection = static_cast<sidebar::FolderSelectionModel*>(m_outlinePlace->view()->selectionModel());
    const std::vector<MySingleFolder*> open = m_dataSource->droppedFolders();
    const auto found = std::find(open.begin(), open.end(), clicked);
    if (selection->selectedFlatRows().empty() && found != open.end()) {
        selection->selectFlatRows(
            {m_outlinePlace->model()->tree().rowOfFolderIndex(static_cast<int>(found - open.begin()))});
    }
    // Every row proposed: the rules keep those of the selection's kind.
    std::vector<int> all(m_outlinePlace->model()->tree().flatRows().size());
    for (size_t i = 0; i < all.size(); ++i) {
        all[i] = static_cast<int>(i);
    }
    QItemSelection rows;
    for (int row : all) {
        const QModelIndex index = m_outlinePlace->model()->indexOfFlatRow(row);
        rows.select(index, index.siblingAtColumn(1));
    }
    selection->select(rows, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void AppController::showFolderContextMenu() {
    if (isAppBlocked()) {
        return;
    }
    // The selected folder's menu (the empty area's without one), under the pointer.
    if (std::optional<sidebar::MenuModel> disconnected = disconnectedFolderMenuForSelectedFolder()) {
        popUpFolderMenu(*disconnected, false, QCursor::pos());
        return;
    }
    auto menuData = sidebar::folderMenuFor(
        sidebar::folderContextMenuMaster(),
        selectedSingleFolder() ? std::optional(folderMenuFacts(*selectedSingleFolder())) : std::nullopt,
        static_cast<int>(m_dataSource->count()));
    if (menuData) {
        trimTypeSpecifics(*menuData, typeSpecificFacts(selectedFolders()));
        popUpFolderMenu(*menuData, false, QCursor::pos());
    }
}

void AppController::popUpFolderMenu(const sidebar::MenuModel& menuData, bool unselected, const QPoint& globalPos) {
    FolderMenuPresenter::Hooks hooks;
    const QString representedPath =
        unselected && !menuData.items.empty() ? menuData.items.front().represented.toString() : QString();
    hooks.itemContext = [this, representedPath] {
        sidebar::FolderItemContext context = folderItemContext();
        if (MySingleFolder* other =
                representedPath.isEmpty() ? nullptr : m_dataSource->folderWithPath(representedPath)) {
            context.modeFolder = modeFolderFacts(*other);
        }
        return context;
    };
    hooks.hubValidation = [this](CommandId command, int tag) {
        MenuItemInfo info;
        info.action = commandName(command);
        info.tag = tag;
        info.isInContextMenu = true;
        const MenuItemValidation v = validateMenuItem(info);
        FolderMenuPresenter::Validation result;
        result.enabled = v.enabled;
        result.title = v.titleText ? *v.titleText : v.titleKey ? platform::localized(*v.titleKey) : QString();
        if (v.state) {
            result.state = static_cast<int>(*v.state);
        }
        return std::optional<FolderMenuPresenter::Validation>(result);
    };
    hooks.itemTitle = [this](int tag) { return folderMenuItemTitle(tag); };
    hooks.moveContent = [this] { return moveMenuContent(); };
    hooks.moveIcon = [this](int position) { return moveTargetIcon(position); };
    hooks.moveIdentity = [this](int position) {
        const std::vector<MySingleFolder*> folders = m_dataSource->droppedFolders();
        return position >= 0 && static_cast<size_t>(position) < folders.size()
                   ? folders[static_cast<size_t>(position)]->sfFolderPath()
                   : QString();
    };
    hooks.run = [this](CommandId command, int tag, const QVariant& represented) {
        MySingleFolder* folder = represented.isValid() ? m_dataSource->folderWithPath(represented.toString()) : nullptr;
        if (represented.isValid() && !folder) {
            // The folder the item names was closed while the menu was open: nothing acts on another one instead.
            showFolderGoneAlert(represented.toString());
            return;
        }
        if (command == CommandId::MoveFiles) {
            // The target by its identity; its position may have changed since the menu was built.
            const std::vector<MySingleFolder*> folders = m_dataSource->droppedFolders();
            const auto found = std::find(folders.begin(), folders.end(), folder);
            if (found != folders.end()) {
                perform(command, static_cast<int>(found - folders.begin()));
            }
            return;
        }
        if (command == CommandId::RevealFolder) {
            m_dataSource->revealFolder(folder ? folder : m_selectedFolder);
        } else if (command == CommandId::RevealFiles) {
            m_dataSource->revealFiles();
        } else if (command == CommandId::ChangeEditMode) {
            changeEditMode(editMode::fromNumber(tag), folder);
        } else if (command == CommandId::OpenFolderTimezonePicker) {
            m_dataSource->openFolderTimezonePicker();
        } else if (command == CommandId::SelectAllFolders) {
            selectAllFolders(folder);
        } else if (command == CommandId::SelectFolder) {
            const std::vector<MySingleFolder*> folders = m_dataSource->droppedFolders();
            const auto found = std::find(folders.begin(), folders.end(), folder);
            if (found != folders.end() && m_outlinePlace->view()) {
                m_outlinePlace->view()->setCurrentIndex(
                    m_outlinePlace->model()->indexOfFolder(static_cast<int>(found - folders.begin())));
            }
        } else {
            perform(command, tag);
        }
    };
    FolderMenuPresenter presenter(std::move(hooks));
    QMenu* menu = presenter.menu(menuData, unselected, mainWindow());
    // The selected folder's menu offers the quick selections of its shown media, as the Edit menu does.
    QMenu* move = menu->findChild<QMenu*>(QStringLiteral("moveMenu"));
    if (!unselected && move && selectedFolder()) {
        auto* quick = new QMenu(platform::localized(QStringLiteral("menu_quickSelections")), menu);
        quick->setObjectName(QStringLiteral("folderQuickSelectionsMenu"));
        connect(quick, &QMenu::aboutToShow, this, [this, quick] { fillQuickSelectionMenu(*quick); });
        menu->insertMenu(move->menuAction(), quick);
        menu->insertSeparator(move->menuAction());
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_openFolderMenu = menu;
    menu->popup(globalPos);
}

void AppController::showFolderGoneAlert(const QString& path) {
    if (!mainWindow() || !m_sheetManager) {
        QApplication::beep();
        return;
    }
    auto* box = new QMessageBox(
        QMessageBox::Warning, platform::localized(QStringLiteral("appName")),
        platform::localized(QStringLiteral("folderMenu_folderGone_message")).arg(QFileInfo(path).fileName()),
        QMessageBox::Ok, mainWindow());
    box->setObjectName(QStringLiteral("folderGoneAlert"));
    box->setInformativeText(platform::localized(QStringLiteral("folderMenu_folderGone_informative")));
    m_sheetManager->beginSheet(box);
}

std::optional<QString> AppController::folderMenuItemTitle(int tag) const {
    if (tag != 16 && tag != 18 && tag != 19) {
        return std::nullopt;
    }
    // The main item alone in front of a full-screen view, else the whole selection of the preview-origin timeline.
    const MyTimeline& origin = m_timelinesController->timeline_previewOrigin();
    const bool mainOnly = m_menuValidation->context().isFspOrVqsFspInFront;
    std::vector<const MySinglePic*> pics;
    if (mainOnly) {
        if (const MySinglePic* main = origin.picSelection()) {
            pics.push_back(main);
        }
    } else if (const std::optional<PicSet> all = origin.allSelectedThumbs()) {
        pics.assign(all->cbegin(), all->cend());
    }
    if (tag == 18) {
        return QStringLiteral("%1:").arg(SelectionSummary::summaryStringFor(pics, mainOnly));
    }
    int64_t stills = 0;
    int64_t movies = 0;
    for (const MySinglePic* pic : pics) {
        if (const MySinglePic* partner = mediaItem::bundleDependentImage(*pic)) {
            (mediaItem::isMovie(*partner) ? movies : stills) += 1;
        }
    }
    const sidebar::DependentItemTitles titles = sidebar::dependentItemTitles(stills, movies);
    const QString text =
        tag == 16 ? TrashWording::localizedTrashStringForKey(titles.trashKey) : platform::localized(titles.removeKey);
    return titles.phrase.isEmpty() ? text : text.arg(titles.phrase);
}
