#include "timeline/view/StripMenus.h"

#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "timeline/controller/TimelinesHub.h"

#include "media/MediaFolder.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemInPlaceSave.h"
#include "media/item/ItemIntake.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"

#include <algorithm>

namespace strip_menus {

Item Item::of(int tag, QString titleKey, std::optional<CommandId> command, Target target) {
    Item item;
    item.tag = tag;
    item.titleKey = std::move(titleKey);
    item.command = command;
    item.target = target;
    return item;
}

Item Item::line() {
    Item item;
    item.separator = true;
    item.enabled = false;
    return item;
}

const Item* Menu::itemWithTag(int tag) const {
    const auto it =
        std::find_if(items.begin(), items.end(), [tag](const Item& i) { return !i.separator && i.tag == tag; });
    return it == items.end() ? nullptr : &*it;
}

const Item* Menu::itemWithCommand(CommandId command) const {
    const auto it = std::find_if(items.begin(), items.end(), [&](const Item& i) { return i.command == command; });
    return it == items.end() ? nullptr : &*it;
}

// --- Templates --------------------------------------------------------------------------------------------------------

Menu activeTemplate() {
    Menu menu;
    Item rating;
    rating.titleKey = QStringLiteral("menu_rating");
    rating.submenuName = QStringLiteral("rating");
    Item track = Item::of(30, QStringLiteral("thumbCM_setTrackLinkState_single"), {});
    track.submenuName = QStringLiteral("trackLink");
    Item ambiguity = Item::of(21, QStringLiteral("ambiguityCorrection_mainMenu_single"), {});
    ambiguity.submenuName = QStringLiteral("ambiguity");
    Item align = Item::of(151, QStringLiteral("thumbCM_alignByCopyingOtherFileDate"), {});
    align.submenuName = QStringLiteral("alignByCopying");
    // Aligning the selection's dates, with the Edit menu's choices.
    Item alignSelection = Item::of(15, QStringLiteral("thumbCM_alignSelection"), {});
    const char* const alignTitles[] = {"alignByMatchingGaps", "alignByMinimizingGaps", "alignByFileName",
                                       "alignByReversing", "alignByReversingAlt"};
    for (int tag = 1; tag <= 5; ++tag) {
        alignSelection.submenu.push_back(
            Item::of(tag, QLatin1String(alignTitles[tag - 1]), CommandId::RealignSelection));
    }
    // Names the clicked item's kind of media.
    Item resetDates = Item::of(5, QStringLiteral("thumbCM_resetItemDates"), CommandId::RemoveSelectedDates);
    resetDates.addsMediaType = true;
    // What the selection is (titled as the menu opens), then the other open folders it can move to.
    Item summary = Item::of(kSelectionSummaryTag, QStringLiteral("folderMenu_selectionSummary"), {});
    summary.enabled = false;
    Item move = Item::of(kMoveParentTag, QStringLiteral("menu_moveTo"), {});
    move.submenuName = QStringLiteral("move");
    menu.items = {
        Item::of(1, QStringLiteral("menu_changeDates"), CommandId::ChangeDates),
        Item::of(3, QStringLiteral("menu_timeZoneCorrection"), CommandId::OpenFolderTimezonePicker),
        ambiguity,
        resetDates,
        alignSelection,
        align,
        Item::line(),
        Item::of(6, QStringLiteral("menu_copy"), CommandId::Copy),
        Item::of(40, QStringLiteral("default_paste"), CommandId::Paste),
        Item::of(33, QStringLiteral("thumbCM_addExifDateTags"), CommandId::CompleteExifDateTimeTags),
        Item::of(24, QStringLiteral("thumbCM_keepExifDateTags"), CommandId::RemoveSelectedExifDateTimeTagAdditions),
        Item::line(),
        Item::of(25, QStringLiteral("thumbCM_placeOnMap"), CommandId::PlaceSelectionOnMap),
        Item::of(116, QStringLiteral("thumbCM_repositionOnMap"), CommandId::RepositionSelectionOnMap),
        Item::of(23, QStringLiteral("thumbCM_removeLocationChanges"), CommandId::RemoveSelectedLocations),
        track,
        Item::line(),
        rating,
        Item::of(0, QStringLiteral("menu_revealFiles_single"), CommandId::RevealFiles),
        Item::line(),
        summary,
        move,
        Item::of(0, QStringLiteral("menu_removeFromView"), CommandId::RemovePicSelection),
        Item::of(0, QStringLiteral("menu_moveToTrash"), CommandId::MovePicSelectionToTrash),
    };
    return menu;
}

Menu inactiveTemplate() {
    Menu menu;
    menu.items = {
        Item::of(1, QStringLiteral("loaction_previewMenu_select"), {}),
        Item::of(2, QStringLiteral("loaction_previewMenu_selectAdd"), {}),
        Item::of(3, QStringLiteral("loaction_previewMenu_reveal"), CommandId::RevealFiles),
    };
    return menu;
}

std::vector<Item> highlightingSubmenu() {
    return {
        Item::of(0, QStringLiteral("menu_highlight_noMetas"), CommandId::ToggleNoMetasHighlighting),
        Item::of(0, QStringLiteral("menu_highlight_fileDate"), CommandId::ToggleJustMetaModificationHighlighting),
        Item::of(0, QStringLiteral("menu_highlight_altogether"), CommandId::ToggleAltogetherChangesHighlighting),
        Item::of(0, QStringLiteral("menu_highlight_minorDiff"), CommandId::ToggleMinorDateDiffHighlighting),
        Item::of(0, QStringLiteral("menu_highlight_emptyTags"), CommandId::ToggleEmptyMetaTagsHighlighting),
        Item::of(0, QStringLiteral("menu_highlight_livePhotos"), CommandId::ToggleLivePhotoCompHighlighting),
        Item::of(0, QStringLiteral("menu_highlight_groups"), CommandId::ToggleGroupDivergenceHighlighting),
    };
}

Menu viewOptions() {
    Menu menu;
    menu.title = QStringLiteral("tlPassive");
    menu.delegateIsTimeline = true;
    Item labels = Item::of(0, {}, CommandId::ToggleTimeLabels);
    Item gaps = Item::of(0, {}, CommandId::ToggleTimeGaps);
    gaps.alternate = true;
    Item highlighting;
    highlighting.titleKey = QStringLiteral("menu_thumb_highlighting");
    highlighting.submenuName = QStringLiteral("highlighting");
    highlighting.submenu = highlightingSubmenu();
    menu.items = {labels, gaps, Item::line(), highlighting};
    return menu;
}

// --- The item menu ----------------------------------------------------------------------------------------------------

int ambiguityCount(const std::vector<PicFacts>& selected) {
    int count = 0;
    for (const PicFacts& pic : selected) {
        count += (pic.ambiguous ? 1 : 0) + (pic.dependentAmbiguous ? 1 : 0);
        if (count >= 2) {
            return 2;
        }
    }
    return count;
}

namespace {

void removeTag(Menu& menu, int tag) {
    std::erase_if(menu.items, [tag](const Item& item) { return !item.separator && item.tag == tag; });
}

Item* itemWithTag(Menu& menu, int tag) { return const_cast<Item*>(menu.itemWithTag(tag)); }

// Separators at the ends, or next to each other, go.
void tidySeparators(Menu& menu) {
    std::vector<Item> kept;
    for (Item& item : menu.items) {
        if (item.separator && (kept.empty() || kept.back().separator)) {
            continue;
        }
        kept.push_back(std::move(item));
    }
    while (!kept.empty() && kept.back().separator) {
        kept.pop_back();
    }
    menu.items = std::move(kept);
}

// One group of the file-state items: restored from an older state, changed on disk, or missing.
struct StateGroup {
    int count = 0;
    bool hasPairs = false;
    bool hasFiles = false;
    bool holdsMain = false;
};

void appendStateGroup(Menu& menu, const StateGroup& group, const char* number, CommandId command, int tag, bool header,
                      bool& headerAdded) {
    if (group.count == 0) {
        return;
    }
    if (header && !headerAdded) {
        Item warning = Item::of(0, QStringLiteral("menuItem_error_changed_warning"), {});
        warning.enabled = false;
        warning.indentation = 1;
        menu.items.push_back(warning);
        headerAdded = true;
    }
    QString kind;
    Item item;
    if (group.count == 1) {
        kind = group.hasPairs ? QStringLiteral("bundle") : QStringLiteral("file");
        item = Item::of(tag, QStringLiteral("menuItem_error_changed_%1_%2_single").arg(QLatin1String(number), kind),
                        command);
        item.countOfOne = !group.holdsMain;
    } else {
        kind = group.hasPairs && group.hasFiles ? QStringLiteral("mix")
               : group.hasFiles                 ? QStringLiteral("file")
                                                : QStringLiteral("bundle");
        item = Item::of(tag, QStringLiteral("menuItem_error_changed_%1_%2_multi").arg(QLatin1String(number), kind),
                        command);
        item.count = group.count;
    }
    item.indentation = 1;
    menu.items.push_back(item);
}

Menu activeMenu(const ItemMenuInput& in) {
    Menu menu = activeTemplate();
    const bool ignored = in.folderIgnored;
    const bool folderMode = in.folderMode;
    bool a = false;
    bool b = false;
    bool c = false;
    bool d = false;
    for (const PicFacts& pic : in.selected) {
        a = a || pic.hasSinglePicModeDate;
        b = b || pic.hasGroupLocationChange;
        c = c || pic.exifTagsAddable;
        d = d || pic.shouldAddExifTags;
    }
    if (ignored) {
        c = d = false;
    } else if (folderMode) {
        c = in.clicked.exifTagsAddable;
        d = in.clicked.shouldAddExifTags;
    }
    const bool gridAndMap = in.gridSplitTypeZero && in.mapVisible;
    if (ignored || !in.changeDatesAllowed) {
        removeTag(menu, 1);
    }
    for (int tag : {3, 6, 40}) {
        if (ignored) {
            removeTag(menu, tag);
        }
    }
    if (ignored || folderMode || !a) {
        removeTag(menu, 5);
    }
    if (ignored || folderMode || gridAndMap) {
        removeTag(menu, 15);
    } else if (Item* align = itemWithTag(menu, 15)) {
        align->enabled = !in.multiEmpty;
    }
    if (ignored || folderMode || !b) {
        removeTag(menu, 23);
    }
    if (ignored || folderMode || !d) {
        removeTag(menu, 24);
    }
    if (ignored || !in.mapVisible || in.tdvVisible) {
        removeTag(menu, 25);
    }
    if (ignored || !c) {
        removeTag(menu, 33);
    }
    if (!in.mapVisible) {
        removeTag(menu, 116);
    } else if (Item* reposition = itemWithTag(menu, 116)) {
        reposition->enabled = in.repositionPossible;
    }
    if (ignored || folderMode || gridAndMap || !in.alignByCopyingAllowed) {
        removeTag(menu, 151);
    }
    // The track link.
    const bool linked = std::any_of(in.selected.begin(), in.selected.end(),
                                    [](const PicFacts& pic) { return pic.linkedToTracksWithLocation; });
    if (ignored || !(linked || in.anyTracks)) {
        removeTag(menu, 30);
    } else if (Item* track = itemWithTag(menu, 30)) {
        track->titleKey = in.multiEmpty ? QStringLiteral("thumbCM_setTrackLinkState_single")
                                        : QStringLiteral("thumbCM_setTrackLinkState_multi");
    }
    // The ambiguity correction.
    const int ambiguities = ignored ? 0 : ambiguityCount(in.selected);
    if (ambiguities == 0) {
        removeTag(menu, 21);
    } else if (Item* ambiguity = itemWithTag(menu, 21)) {
        ambiguity->titleKey = !in.multiEmpty     ? QStringLiteral("ambiguityCorrection_mainMenu_selection")
                              : ambiguities == 1 ? QStringLiteral("ambiguityCorrection_mainMenu_single")
                                                 : QStringLiteral("ambiguityCorrection_mainMenu_multi");
    }
    menu.delegateIsTimeline = in.origin == 1;
    tidySeparators(menu);
    // The shelf.
    if (in.shelfShown && !folderMode && !ignored) {
        menu.items.push_back(Item::line());
        Item shelf = Item::of(0, {}, CommandId::ShelfMoveSelection);
        shelf.indentation = 1;
        menu.items.push_back(shelf);
    }
    // The file states.
    StateGroup restored;
    StateGroup changed;
    StateGroup missing;
    for (const PicFacts& pic : in.selected) {
        StateGroup* group = pic.unchangedState == FileState::Outdated        ? &restored
                            : fileState::isChangedOnDisk(pic.unchangedState) ? &changed
                            : pic.unchangedState == FileState::Missing       ? &missing
                                                                             : nullptr;
        if (!group) {
            continue;
        }
        ++group->count;
        (pic.isPair ? group->hasPairs : group->hasFiles) = true;
        group->holdsMain = group->holdsMain || pic.isMain;
    }
    if (restored.count + changed.count + missing.count > 0) {
        menu.items.push_back(Item::line());
        const bool header = !in.mainFolderSingleMode;
        bool headerAdded = false;
        appendStateGroup(menu, restored, "5", CommandId::ReimportSelection, 8883, header, headerAdded);
        appendStateGroup(menu, changed, "3", CommandId::ReimportSelection, 0, header, headerAdded);
        appendStateGroup(menu, missing, "1", CommandId::RemoveSelectionData, 0, false, headerAdded);
    }
    return menu;
}

Menu inactiveMenu(const ItemMenuInput& in) {
    Menu menu = inactiveTemplate();
    const Target target = Target::Timeline;
    if (Item* select = itemWithTag(menu, 1)) {
        select->titleKey = in.inSelectedRow || in.origin == 2 || in.origin == 4
                               ? QStringLiteral("loaction_previewMenu_select")
                               : QStringLiteral("loaction_previewMenu_selectBoth");
        select->addsMediaType = true;
        select->command = CommandId::ContextMenuThumbSelection;
        select->target = target;
    }
    if (in.inSelectedRow && !in.folderMode) {
        if (Item* add = itemWithTag(menu, 2)) {
            add->titleKey = QStringLiteral("loaction_previewMenu_selectAdd");
            add->addsMediaType = true;
            if (!in.multiEmpty || in.mainInSameRow) {
                add->command = CommandId::ContextMenuExtendThumbSelection;
                add->target = target;
            } else {
                add->enabled = false;
            }
        }
    } else {
        removeTag(menu, 2);
    }
    removeTag(menu, 3);
    if (in.origin == 1) {
        menu.delegateIsTimeline = true;
        if (!in.livePreviewOn) {
            menu.items.push_back(Item::line());
            for (Item& option : viewOptions().items) {
                menu.items.push_back(std::move(option));
            }
        }
    }
    return menu;
}

}   // namespace

Menu itemMenu(const ItemMenuInput& in) { return in.active ? activeMenu(in) : inactiveMenu(in); }

std::array<int, 6> ratingStates(const std::optional<RatingFacts>& main, const std::vector<RatingFacts>& multi) {
    std::array<int, 6> states{};
    if (!main && multi.empty()) {
        return states;
    }
    const auto all = [&](auto is) -> int {
        const auto n = std::count_if(multi.begin(), multi.end(), is);
        return n == 0 ? 0 : n == static_cast<std::ptrdiff_t>(multi.size()) ? 1 : -1;
    };
    const auto keeper = [](const RatingFacts& r) { return r.keeper; };
    const auto rejected = [](const RatingFacts& r) { return r.rejected; };
    const auto neutral = [](const RatingFacts& r) { return !r.keeper && !r.rejected; };
    states[0] = main && keeper(*main) ? 1 : 0;
    states[2] = main && neutral(*main) ? 1 : 0;
    states[4] = main && rejected(*main) ? 1 : 0;
    if (multi.empty()) {
        states[1] = states[0];
        states[3] = states[2];
        states[5] = states[4];
    } else {
        states[1] = all(keeper);
        states[3] = all(neutral);
        states[5] = all(rejected);
    }
    return states;
}

bool isCommandEnabled(std::optional<CommandId> command, const CommandContext& context) {
    if (command == CommandId::ContextMenuThumbSelection || command == CommandId::ContextMenuExtendThumbSelection) {
        return !context.fullScreenFront && !context.appBlocked;
    }
    if (command == CommandId::IncreaseSize) {
        return context.timelineHeight < 222.0;
    }
    if (command == CommandId::DecreaseSize) {
        return context.timelineHeight > 82.0;
    }
    return true;
}

// --- Reading the model ------------------------------------------------------------------------------------------------

PicFacts factsOf(const MySinglePic& pic, const MySinglePic* main) {
    PicFacts facts;
    facts.hasSinglePicModeDate = mediaItem::dates(pic).singlePicModeDate().has_value();
    facts.hasGroupLocationChange = mediaItem::changeStates(pic).hasGroupLocationChangeExcludingTrackLink();
    facts.exifTagsAddable = mediaItem::inPlaceSave(pic).areBundleExifDateTimeTagsAddable();
    facts.shouldAddExifTags = mediaItem::inPlaceSave(pic).shouldBundleAddExifDateTimeTags();
    facts.ambiguous = mediaItem::intake(pic).hasImportAmbiguityForMainDate();
    const MySinglePic* dependent = mediaItem::bundleDependentImage(pic);
    facts.dependentAmbiguous = dependent && mediaItem::intake(*dependent).hasImportAmbiguityForMainDate();
    facts.linkedToTracksWithLocation = mediaItem::isLinkedToFolderTracks(pic) && mediaItem::hasBundleLocation(pic);
    facts.unchangedState = mediaItem::verification(pic).bundleUnchangedState();
    facts.isPair = dependent != nullptr;
    facts.isMain = &pic == main;
    return facts;
}

ItemMenuInput itemMenuInput(const MyTimeline& timeline, const MySinglePic& pic) {
    ItemMenuInput in;
    TimelinesHub& hub = timeline.controller().hub();
    MySinglePic* main = timeline.picSelection();
    const PicSet& multi = timeline.multiSelectionNEW();
    MediaFolder* selected = hub.selectedFolder();
    const auto inRow = [&](const MySinglePic* item) { return item && selected && selected->holdsPic(item); };
    in.active = &pic == main || multi.contains(const_cast<MySinglePic*>(&pic));
    in.inSelectedRow = inRow(&pic);
    const MediaFolder* folder = mediaItem::spSingleFolder(pic);
    in.folderIgnored = folder && folder->isEXIFIgnored();
    in.folderMode = folder && folder->sfEditMode() == EditMode::Folder;
    const MediaFolder* mainFolder = main ? mediaItem::spSingleFolder(*main) : nullptr;
    in.mainFolderSingleMode = mainFolder && mainFolder->sfEditMode() == EditMode::SingleItem;
    in.multiEmpty = multi.empty();
    in.mainInSameRow = inRow(main);
    in.clicked = factsOf(pic, main);
    if (std::optional<PicSet> all = timeline.allSelectedThumbs()) {
        for (MySinglePic* item : MyTimelinesController::sortedThumbsArray({all->begin(), all->end()})) {
            in.selected.push_back(factsOf(*item, main));
        }
    }
    in.shelfShown = timeline.controller().isShelfed();
    return in;
}

// --- Commands ---------------------------------------------------------------------------------------------------------

void selectFromMenu(MyTimeline& timeline, MySinglePic& pic) {
    MyTimelinesController& controller = timeline.controller();
    controller.multiSelectionRemoveAll(timeline, true);
    controller.changeMainSelectionTo(&pic, false, timeline);
}

void extendFromMenu(MyTimeline& timeline, MySinglePic& pic) {
    MyTimelinesController& controller = timeline.controller();
    if (timeline.multiSelectionNEW().empty() && timeline.picSelection()) {
        timeline.multiSelectionAddRaw(timeline.picSelection());
    }
    timeline.multiSelectionAddRaw(&pic);
    controller.changeMainSelectionTo(&pic, false, timeline);
    controller.redraw({timeline.multiSelectionNEW().begin(), timeline.multiSelectionNEW().end()}, timeline);
}

bool makeMainForMenu(MyTimeline& timeline, MySinglePic& pic) {
    if (timeline.controller().hub().isAppBlocked() || timeline.picSelection() == &pic ||
        !timeline.multiSelectionNEW().contains(&pic)) {
        return false;
    }
    timeline.setPicSelectionSilent(&pic);
    timeline.redrawAll();
    timeline.controller().postSelectionChanged();
    return true;
}

}   // namespace strip_menus
