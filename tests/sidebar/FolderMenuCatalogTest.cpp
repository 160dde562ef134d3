#include "sidebar/FolderMenuCatalog.h"

#include "platform/Localized.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using sidebar::FolderItemContext;
using sidebar::MenuItemModel;

TEST(FolderMenuCatalog, FolderItemsFollowTheSelectionAndTheBlockedStates) {
    const auto state = [](CommandId command, const FolderItemContext& c) {
        MenuItemModel item = MenuItemModel::item(0, QStringLiteral("x"), command);
        return sidebar::validateFolderItem(item, c);
    };
    FolderItemContext c;
    c.hasSelectedFolder = true;
    c.openFolders = 2;
    c.hasMainSelectedItem = true;
    EXPECT_TRUE(state(CommandId::RevealFolder, c)->enabled);
    EXPECT_TRUE(state(CommandId::OpenFolderTimezonePicker, c)->enabled);
    EXPECT_FALSE(state(CommandId::ReconnectSelectedFolder, c)->enabled);   // every folder is reachable
    c.disconnectedFolders = 1;
    EXPECT_TRUE(state(CommandId::ReconnectSelectedFolder, c)->enabled);
    EXPECT_EQ(state(CommandId::RevealFiles, c)->titleKey, "menu_revealFiles_single");
    c.hasMultiSelection = true;
    EXPECT_EQ(state(CommandId::RevealFiles, c)->titleKey, "menu_revealFiles_multi");
    c.areSelectionFilesFullyMissing = true;   // the single title, disabled
    EXPECT_EQ(state(CommandId::RevealFiles, c)->titleKey, "menu_revealFiles_single");
    EXPECT_FALSE(state(CommandId::RevealFiles, c)->enabled);

    c.selectedFolderExifIgnored = true;
    EXPECT_FALSE(state(CommandId::OpenFolderTimezonePicker, c)->enabled);
    c.selectedFolderDisconnected = true;
    EXPECT_FALSE(state(CommandId::RevealFolder, c)->enabled);
    c.isForUnselectedFolder = true;   // acts on the folder the menu was made for
    EXPECT_TRUE(state(CommandId::RevealFolder, c)->enabled);
    c.isFullScreenFront = true;
    EXPECT_FALSE(state(CommandId::RevealFolder, c)->enabled);
    c.isAppBlocked = true;
    EXPECT_FALSE(state(CommandId::MoveFiles, c)->enabled);
    EXPECT_TRUE(state(CommandId::SelectFolder, c)->enabled);
    EXPECT_FALSE(state(CommandId::RemoveCurrentFolder, c).has_value());   // the application's own
}

TEST(FolderMenuCatalog, MoveTargetsShareTheSourcesFileSystemAndCanTakeTheFiles) {
    EXPECT_TRUE(sidebar::doesUnsavedPreventMoving(EditMode::Folder, 3600));
    EXPECT_TRUE(sidebar::doesUnsavedPreventMoving(EditMode::Folder, std::nan("")));
    EXPECT_FALSE(sidebar::doesUnsavedPreventMoving(EditMode::Folder, 0));
    EXPECT_FALSE(sidebar::doesUnsavedPreventMoving(EditMode::SingleItem, 3600));

    QTemporaryDir dir;
    const QString a = dir.filePath("a");
    const QString b = dir.filePath("b");
    const QString c = dir.filePath("c");
    for (const QString& path : {a, b, c}) {
        ASSERT_TRUE(QDir().mkpath(path));
    }
    const auto folder = [](int position, const QString& path) {
        sidebar::MoveCandidate candidate;
        candidate.position = position;
        candidate.path = path;
        return candidate;
    };
    std::vector<sidebar::MoveCandidate> open = {folder(0, a), folder(1, b), folder(2, c),
                                                folder(3, QStringLiteral("/proc"))};
    open[0].isSource = true;
    open[2].isWritable = false;
    const sidebar::MoveSource source{a, false};
    EXPECT_EQ(sidebar::moveMenuContent(source, open).targets, std::vector<int>{1});   // c is read-only, /proc elsewhere
    open[1].unsavedPreventsMoving = true;
    EXPECT_EQ(sidebar::moveMenuContent(source, open).emptyTitleKey, "moveImagesMenuTitleImpossibleOther");
    EXPECT_EQ(sidebar::moveMenuContent(sidebar::MoveSource{a, true}, open).targets.size(), 0U);
    // One open folder, or a selection from every open folder: no target at all.
    EXPECT_EQ(sidebar::moveMenuContent(source, {open[0]}).emptyTitleKey, "moveImagesMenuTitleImpossibleNoTarget");
    for (auto& candidate : open) {
        candidate.isExcluded = true;
    }
    EXPECT_EQ(sidebar::moveMenuContent(source, open).emptyTitleKey, "moveImagesMenuTitleImpossibleNoTarget");
}

// The submenu's lines: each target by its name and, apart, the directory it lies in; without a target one line that
// says why.
TEST(FolderMenuCatalog, MoveLinesNameEachTargetWithItsPlaceOrSayWhyThereIsNone) {
    QTemporaryDir dir;
    const QString root = QDir::cleanPath(dir.path());
    for (const char* name : {"trip", "trip/day one", "home"}) {
        ASSERT_TRUE(QDir(root).mkpath(QLatin1String(name)));
    }
    const auto folder = [&root](int position, const char* relative, const char* name) {
        sidebar::MoveCandidate candidate;
        candidate.position = position;
        candidate.path = root + u'/' + QLatin1String(relative);
        candidate.name = QString::fromUtf8(name);
        return candidate;
    };
    const std::vector<sidebar::MoveCandidate> open = {folder(0, "trip", "Trip"), folder(1, "trip/day one", "Day One"),
                                                      folder(2, "home", "Home & Garden")};
    const struct {
        const char* name;
        int source;   // the position the selection comes from
        std::vector<int> unwritable;
        std::vector<sidebar::MoveMenuLine> expected;
    } cases[] = {
        {"two targets, in list order",
         0,
         {},
         {{1, QStringLiteral("Day One"), QStringLiteral("   ") + root + QStringLiteral("/trip/")},
          {2, QStringLiteral("Home & Garden"), QStringLiteral("   ") + root + u'/'}}},
        {"a nested source", 1, {2}, {{0, QStringLiteral("Trip"), QStringLiteral("   ") + root + u'/'}}},
        {"nothing can take it",
         2,
         {0, 1},
         {{-1, platform::localized(QStringLiteral("moveImagesMenuTitleImpossibleOther")), QString()}}},
    };
    for (const auto& c : cases) {
        std::vector<sidebar::MoveCandidate> candidates = open;
        candidates[static_cast<size_t>(c.source)].isSource = true;
        for (int position : c.unwritable) {
            candidates[static_cast<size_t>(position)].isWritable = false;
        }
        const sidebar::MoveSource source{candidates[static_cast<size_t>(c.source)].path, false};
        const sidebar::MoveMenuContent content = sidebar::moveMenuContent(source, candidates);
        EXPECT_EQ(content.lines, c.expected) << c.name;
    }
    const sidebar::MoveMenuLine line{1, QStringLiteral("Day One"), QStringLiteral("   /a/")};
    EXPECT_EQ(line.title(), QStringLiteral("Day One   /a/"));
    EXPECT_EQ(sidebar::moveTargetLocation(QStringLiteral("/photos/2024/")), QStringLiteral("   /photos/"));
    EXPECT_EQ(sidebar::moveTargetLocation(QStringLiteral("/photos")), QStringLiteral("   /"));
}

// The move parent opens for a main item while a folder is open, nothing blocks and no full-screen view is in front.
TEST(FolderMenuCatalog, TheMoveParentNeedsAMainItemAndAFreeApplication) {
    FolderItemContext ready;
    ready.openFolders = 1;
    ready.hasMainSelectedItem = true;
    const struct {
        const char* name;
        std::function<void(FolderItemContext&)> change;
        bool enabled;
    } cases[] = {
        {"ready", [](FolderItemContext&) {}, true},
        {"no folder open", [](FolderItemContext& c) { c.openFolders = 0; }, false},
        {"no main item", [](FolderItemContext& c) { c.hasMainSelectedItem = false; }, false},
        {"blocked", [](FolderItemContext& c) { c.isAppBlocked = true; }, false},
        {"full-screen view in front", [](FolderItemContext& c) { c.isFullScreenFront = true; }, false},
    };
    for (const auto& c : cases) {
        FolderItemContext context = ready;
        c.change(context);
        EXPECT_EQ(sidebar::isMoveParentEnabled(context), c.enabled) << c.name;
    }
}

TEST(FolderMenuCatalog, EditModeItemsShowTheModeAndRefuseSwitchesThatWouldLoseWork) {
    const auto mode = [](int tag, const FolderItemContext& c) {
        return *sidebar::validateFolderItem(MenuItemModel::item(tag, QString(), CommandId::ChangeEditMode), c);
    };
    FolderItemContext c;
    EXPECT_FALSE(mode(1, c).enabled);   // no folder
    EXPECT_EQ(mode(1, c).checked, false);
    c.outlineHasSelection = true;
    c.modeFolder = FolderItemContext::ModeFolder{EditMode::Folder, false, false};
    EXPECT_EQ(mode(1, c), (sidebar::FolderItemState{true, true, "editMode_menu_1"}));
    EXPECT_EQ(mode(2, c), (sidebar::FolderItemState{true, false, "editMode_menu_2"}));
    c.modeFolder->isUnsavedIgnoringErrorsAndFixedDates = true;
    EXPECT_EQ(mode(2, c), (sidebar::FolderItemState{false, false, "editMode_impossibleChange"}));
    c.modeFolder = FolderItemContext::ModeFolder{EditMode::SingleItem, false, true};
    EXPECT_EQ(mode(1, c), (sidebar::FolderItemState{false, false, "editMode_impossibleShelf"}));
    EXPECT_TRUE(mode(2, c).enabled);
    c.isAppBlocked = true;
    EXPECT_FALSE(mode(2, c).enabled);
}

// The type-specific options keep the sections of the kinds the folders have; a copy whose headers already went only
// enables or disables what is left.
TEST(FolderMenuCatalog, TypeSpecificOptionsKeepTheSectionsThatApply) {
    const auto tags = [](const std::vector<MenuItemModel>& items) {
        std::vector<int> shown;
        for (const MenuItemModel& item : items) {
            shown.push_back(item.separator ? -1 : item.tag);
        }
        return shown;
    };
    std::vector<MenuItemModel> items = sidebar::typeSpecificOptions();
    EXPECT_EQ(tags(items), (std::vector<int>{1, 11, 12, -1, 2, 21, -1, 3, 31}));
    sidebar::validateTypeSpecifics(items, {.hasRawJpgPairs = false, .hasLivePhotos = true});
    EXPECT_EQ(tags(items), (std::vector<int>{2, 21}));
    EXPECT_TRUE(items[1].enabled);
    ASSERT_EQ(items[1].submenu.size(), 3u);
    EXPECT_EQ(items[1].submenu[2].command, CommandId::ToggleSortLPsByMovModifier);
    // Opened again after the folder lost its Live Photos: the option stays, disabled.
    std::vector<MenuItemModel> optionOnly = {items[1]};
    sidebar::validateTypeSpecifics(optionOnly, {});
    ASSERT_EQ(optionOnly.size(), 1u);
    EXPECT_FALSE(optionOnly[0].enabled);
    // A folder without pairs and without movie headers keeps nothing.
    items = sidebar::typeSpecificOptions();
    sidebar::validateTypeSpecifics(items, {});
    EXPECT_TRUE(items.empty());
}

// The items for the selection's group partners name what they act on.
TEST(FolderMenuCatalog, GroupPartnerItemsNameTheirFiles) {
    const auto word = [](const char* key) { return platform::localized(QString::fromLatin1(key)); };
    const struct {
        int64_t stills;
        int64_t movies;
        const char* trashKey;
        QString phrase;
    } cases[] = {
        {0, 0, "trashDependentImagesMenuTitle", QString()},
        {1, 0, "trashDependentImagesMenuTitle_Single", word("imageBundleType_1")},
        {0, 3, "trashDependentImagesMenuTitle_Multi", word("imageBundleType_2_multi")},
        {1, 1, "trashDependentImagesMenuTitle_Multi",
         QStringLiteral("1 %1, 1 %2").arg(word("imageBundleType_1"), word("imageBundleType_2"))},
    };
    for (const auto& c : cases) {
        const sidebar::DependentItemTitles titles = sidebar::dependentItemTitles(c.stills, c.movies);
        EXPECT_EQ(titles.trashKey, QLatin1String(c.trashKey)) << c.stills << " " << c.movies;
        EXPECT_EQ(titles.phrase, c.phrase);
        EXPECT_EQ(titles.removeKey.startsWith(QLatin1String("removeDependentImagesMenuTitle")), true);
    }
}
