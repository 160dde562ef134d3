#include "sidebar/FolderMenuCatalog.h"

#include "platform/Localized.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>

#include <algorithm>
#include <cmath>

namespace sidebar {

MenuModel folderContextMenuMaster() {
    MenuModel menu;
    menu.items = {
        // The selection's summary, titled when the menu opens.
        MenuItemModel::item(18, QStringLiteral("folderMenu_selectionSummary")),
        MenuItemModel::separatorItem(),
        MenuItemModel::item(2, QStringLiteral("menu_revealFolder"), CommandId::RevealFolder),
        MenuItemModel::item(7, QStringLiteral("menu_revealFiles_single"), CommandId::RevealFiles),
        MenuItemModel::separatorItem(),
        MenuItemModel::item(8, QStringLiteral("menu_folderTimeZone"), CommandId::OpenFolderTimezonePicker),
        MenuItemModel::separatorItem(),
    };
    MenuItemModel move = MenuItemModel::item(200, QStringLiteral("menu_moveTo"));
    menu.items.push_back(move);
    menu.items.push_back(
        MenuItemModel::item(14, QStringLiteral("menu_movePicSelectionToTrash"), CommandId::MovePicSelectionToTrash));
    menu.items.push_back(MenuItemModel::item(16, QStringLiteral("menu_moveDependentsToTrash"),
                                             CommandId::MovePicSelectionsDependentFilesToTrash));
    menu.items.push_back(MenuItemModel::item(19, QStringLiteral("menu_removeDependentsFromView"),
                                             CommandId::RemovePicSelectionDependentFiles));
    menu.items.push_back(MenuItemModel::separatorItem());
    MenuItemModel options = MenuItemModel::item(222, QStringLiteral("folderMenu_typeSpecific"));
    options.submenu = typeSpecificOptions();
    menu.items.push_back(options);
    menu.items.push_back(MenuItemModel::separatorItem());
    menu.items.push_back(MenuItemModel::item(0, QStringLiteral("menu_removeCurrent"), CommandId::RemoveCurrentFolder));
    return menu;
}

MenuModel folderContextMenuInactiveMaster() {
    MenuModel menu;
    menu.items = {
        MenuItemModel::item(0, QStringLiteral("menu_selectFolder"), CommandId::SelectFolder),
        MenuItemModel::separatorItem(),
        MenuItemModel::item(2, QStringLiteral("menu_revealFolder"), CommandId::RevealFolder),
    };
    return menu;
}

MenuModel editModeMenuMaster() {
    MenuModel menu;
    for (const EditMode mode : {EditMode::Folder, EditMode::SingleItem}) {
        const int32_t tag = editMode::number(mode);
        menu.items.push_back(
            MenuItemModel::item(tag, QStringLiteral("editMode_menu_%1").arg(tag), CommandId::ChangeEditMode));
    }
    return menu;
}

std::optional<FolderItemState> validateFolderItem(const MenuItemModel& item, const FolderItemContext& c) {
    const std::optional<CommandId> command = item.command;
    const bool fullScreen = c.isFullScreenFront;
    if (command == CommandId::ChangeEditMode) {
        FolderItemState state;
        state.titleKey = QStringLiteral("editMode_menu_%1").arg(item.tag);
        state.checked = false;
        if (!c.modeFolder || (!c.isForUnselectedFolder && !c.outlineHasSelection)) {
            return state;
        }
        const FolderItemContext::ModeFolder& folder = *c.modeFolder;
        if (editMode::fromNumber(item.tag) == folder.editMode) {
            state.checked = true;
        } else if (folder.isUnsavedIgnoringErrorsAndFixedDates) {
            state.titleKey = QStringLiteral("editMode_impossibleChange");
            return state;
        } else if (folder.editMode == EditMode::SingleItem && folder.isPartlyOnShelf) {
            state.titleKey = QStringLiteral("editMode_impossibleShelf");
            return state;
        }
        state.enabled = !fullScreen && !c.isAppBlocked;
        return state;
    }
    FolderItemState state;
    if (command == CommandId::MoveFiles) {
        state.enabled = !c.isAppBlocked;
    } else if (command == CommandId::RevealFiles) {
        state.enabled = c.hasMainSelectedItem && !c.areSelectionFilesFullyMissing;
        state.titleKey = c.hasMultiSelection && !c.areSelectionFilesFullyMissing
                             ? QStringLiteral("menu_revealFiles_multi")
                             : QStringLiteral("menu_revealFiles_single");
    } else if (command == CommandId::OpenFolderTimezonePicker) {
        state.enabled = c.hasSelectedFolder && !c.isAppBlocked && !c.selectedFolderExifIgnored && !fullScreen;
    } else if (command == CommandId::RevealFolder) {
        // An unselected folder's item acts on that folder; the selected one must be connected.
        state.enabled =
            c.isForUnselectedFolder ? !fullScreen : c.hasSelectedFolder && !fullScreen && !c.selectedFolderDisconnected;
    } else if (command == CommandId::ReconnectSelectedFolder) {
        // The reconnecting sheet lists the disconnected folders: with none, there is nothing to reconnect.
        state.enabled = !c.isAppBlocked && c.openFolders > 0 && c.disconnectedFolders > 0 && !fullScreen;
    } else if (command == CommandId::SelectFolder) {
        state.enabled = true;
    } else {
        return std::nullopt;
    }
    return state;
}

bool doesUnsavedPreventMoving(EditMode editMode, double folderShiftSeconds) {
    return editMode == EditMode::Folder && (std::isnan(folderShiftSeconds) || folderShiftSeconds != 0.0);
}

MoveMenuContent moveMenuContent(const std::optional<MoveSource>& source, const std::vector<MoveCandidate>& folders) {
    MoveMenuContent content;
    if (source && !source->impossible) {
        for (const MoveCandidate& folder : folders) {
            if (folder.isExcluded || folder.isSource || !folder.isLoaded || folder.unsavedPreventsMoving ||
                !folder.isWritable || !sameDevice(source->path, folder.path)) {
                continue;
            }
            content.targets.push_back(folder.position);
            content.lines.push_back({folder.position, folder.name, moveTargetLocation(folder.path)});
        }
    }
    if (content.targets.empty()) {
        const bool allExcluded = std::all_of(folders.begin(), folders.end(),
                                             [](const MoveCandidate& f) { return f.isExcluded || f.isSource; });
        content.emptyTitleKey = folders.size() < 2 || allExcluded
                                    ? QStringLiteral("moveImagesMenuTitleImpossibleNoTarget")
                                    : QStringLiteral("moveImagesMenuTitleImpossibleOther");
        content.lines.push_back({-1, platform::localized(content.emptyTitleKey), QString()});
    }
    return content;
}

QString moveTargetLocation(const QString& folderPath) {
    QString parent = QFileInfo(QDir::cleanPath(folderPath)).path();
    if (!parent.endsWith(u'/')) {
        parent += u'/';
    }
    return QStringLiteral("   ") + parent;
}

bool isMoveParentEnabled(const FolderItemContext& context) {
    return context.openFolders > 0 && context.hasMainSelectedItem && !context.isAppBlocked &&
           !context.isFullScreenFront;
}

std::vector<MenuItemModel> typeSpecificOptions() {
    const auto header = [](int tag, const char* key) {
        MenuItemModel item = MenuItemModel::item(tag, QString::fromLatin1(key));
        item.enabled = false;
        return item;
    };
    const auto option = [](int tag, const char* key, CommandId command,
                           std::initializer_list<std::pair<int, const char*>> choices) {
        MenuItemModel item = MenuItemModel::item(tag, QString::fromLatin1(key));
        item.indentation = 1;
        for (const auto& [choiceTag, title] : choices) {
            item.submenu.push_back(MenuItemModel::item(choiceTag, QString::fromLatin1(title), command));
        }
        return item;
    };
    return {
        header(1, "folderMenu_typeSpecific_rawJpg"),
        option(11, "folderMenu_typeSpecific_harmonize", CommandId::ToggleGroupHarmonizationRawJpg,
               {{0, "pref_harmonizingRawJpgsTypeDefault_0"},
                {1, "pref_harmonizingRawJpgsTypeDefault_1"},
                {2, "pref_harmonizingRawJpgsTypeDefault_2"}}),
        option(12, "folderMenu_typeSpecific_rawJpgShown", CommandId::ToggleGroupDisplayRawJpgPreviewType,
               {{0, "pref_groupDisplayRawJpgPreviewDefault_0"}, {1, "pref_groupDisplayRawJpgPreviewDefault_1"}}),
        MenuItemModel::separatorItem(),
        header(2, "folderMenu_typeSpecific_livePhotos"),
        option(21, "folderMenu_typeSpecific_lpSort", CommandId::ToggleSortLPsByMovModifier,
               {{0, "timeCorrection_lpSort_photo"}, {1, "folderMenu_lpSort_photo"}, {2, "folderMenu_lpSort_movie"}}),
        MenuItemModel::separatorItem(),
        header(3, "folderMenu_typeSpecific_quickTime"),
        option(31, "folderMenu_typeSpecific_mvhd", CommandId::ToggleQtMvhdTimezoneCorrection,
               {{1, "pref_isMVHDTimezoneCorrectionEnabled_1"}, {0, "pref_isMVHDTimezoneCorrectionEnabled_0"}}),
    };
}

void validateTypeSpecifics(std::vector<MenuItemModel>& items, const TypeSpecificFacts& facts) {
    const struct {
        int header;
        std::vector<int> options;
        bool relevant;
    } sections[] = {
        {1, {11, 12}, facts.hasRawJpgPairs},
        {2, {21}, facts.hasLivePhotos},
        {3, {31}, facts.hasQuickTimeOptionRelevancy},
    };
    const auto has = [&items](int tag) {
        return std::any_of(items.begin(), items.end(),
                           [tag](const MenuItemModel& item) { return !item.separator && item.tag == tag; });
    };
    for (const auto& section : sections) {
        const bool headerPresent = has(section.header);
        std::erase_if(items, [&](const MenuItemModel& item) {
            if (item.separator || section.relevant || !headerPresent) {
                return false;
            }
            return item.tag == section.header ||
                   std::find(section.options.begin(), section.options.end(), item.tag) != section.options.end();
        });
        for (MenuItemModel& item : items) {
            if (!item.separator &&
                std::find(section.options.begin(), section.options.end(), item.tag) != section.options.end()) {
                item.enabled = section.relevant;
            }
        }
    }
    // No separator at either end nor two in a row once sections went.
    std::vector<MenuItemModel> tidy;
    for (MenuItemModel& item : items) {
        if (item.separator && (tidy.empty() || tidy.back().separator)) {
            continue;
        }
        tidy.push_back(std::move(item));
    }
    while (!tidy.empty() && tidy.back().separator) {
        tidy.pop_back();
    }
    items = std::move(tidy);
}

DependentItemTitles dependentItemTitles(int64_t stills, int64_t movies) {
    const auto text = [](const char* key) { return platform::localized(QString::fromLatin1(key)); };
    DependentItemTitles titles;
    if (stills == 0 && movies == 0) {
        titles.trashKey = QStringLiteral("trashDependentImagesMenuTitle");
        titles.removeKey = QStringLiteral("removeDependentImagesMenuTitle");
        return titles;
    }
    const QString stillWord = text(stills == 1 ? "imageBundleType_1" : "imageBundleType_1_multi");
    const QString movieWord = text(movies == 1 ? "imageBundleType_2" : "imageBundleType_2_multi");
    if (movies == 0) {
        titles.phrase = stillWord;
    } else if (stills == 0) {
        titles.phrase = movieWord;
    } else {
        const QLocale locale;
        titles.phrase = QStringLiteral("%1 %2, %3 %4")
                            .arg(locale.toString(static_cast<qlonglong>(stills)), stillWord,
                                 locale.toString(static_cast<qlonglong>(movies)), movieWord);
    }
    const bool single = stills + movies == 1;
    titles.trashKey = single ? QStringLiteral("trashDependentImagesMenuTitle_Single")
                             : QStringLiteral("trashDependentImagesMenuTitle_Multi");
    titles.removeKey = single ? QStringLiteral("removeDependentImagesMenuTitle_Single")
                              : QStringLiteral("removeDependentImagesMenuTitle_Multi");
    return titles;
}

}   // namespace sidebar
