#include "map/pane/MapMenus.h"

#include <algorithm>

namespace mapmenus {

Item Item::of(int tag, QString titleKey, std::optional<CommandId> command) {
    Item item;
    item.tag = tag;
    item.titleKey = std::move(titleKey);
    item.command = command;
    return item;
}

Item Item::line() {
    Item item;
    item.separator = true;
    return item;
}

const Item* Menu::itemWithTag(int tag) const {
    const auto at =
        std::find_if(items.begin(), items.end(), [tag](const Item& i) { return !i.separator && i.tag == tag; });
    return at == items.end() ? nullptr : &*at;
}

Item* Menu::itemWithTag(int tag) { return const_cast<Item*>(std::as_const(*this).itemWithTag(tag)); }

std::vector<LocationItem> locationItems(const std::optional<LocationFacts>& main,
                                        const std::vector<LocationFacts>& others) {
    const bool mainHas = main && main->editable && main->located;
    const bool mainLacks = main && main->editable && !main->located;
    int count = mainHas ? 1 : 0;
    bool otherHas = false;
    bool otherLacks = false;
    for (const LocationFacts& other : others) {
        if (!other.editable) {
            continue;
        }
        if (other.located) {
            ++count;
            otherHas = true;
        } else {
            otherLacks = true;
        }
        if (count >= 2 && otherLacks) {
            break;
        }
    }
    const bool anyLacks = mainLacks || otherLacks;
    std::vector<LocationItem> items{{kMoveToPointerTag, false, {}, true},
                                    {kMoveAllToPointerTag, false, {}, true},
                                    {kAddToPointerTag, false, {}, true}};
    const auto show = [&items](size_t i, const char* key) {
        items[i].shown = true;
        items[i].titleKey = QLatin1String(key);
    };
    if (!mainHas && !anyLacks) {
        show(0, "moveLocationToPointer");
        items[0].carriesPoint = false;
    } else if (mainHas && !anyLacks) {
        if (otherHas) {
            show(0, "moveLocationToPointer_selection");
            show(1, "moveLocationToPointer_selection_alt");
        } else {
            show(0, "moveLocationToPointer");
        }
    } else if (mainHas) {
        if (otherHas) {
            show(0, "addLocationToPointer_selection");
            show(1, "addLocationToPointer_selection_alt");
            show(2, "addLocationToPointer_multi_noMove");
        } else {
            show(1, "addLocationToPointer_main");
        }
    } else if (count == 0) {
        show(1, "addLocationToPointer");
    } else {
        show(1, count == 1 ? "addLocationToPointer_main" : "addLocationToPointer_selection_alt");
        show(2, "addLocationToPointer_multi_noMove");
    }
    return items;
}

Menu contextMenu(const ContextInput& in) {
    Menu menu;
    std::vector<Item>& items = menu.items;
    const std::vector<LocationItem> location = locationItems(in.main, in.others);
    const bool locationShown = !in.forStripOrButton && in.movingPossible;
    const CommandId commands[] = {CommandId::MoveToPointerPosition, CommandId::MoveAllToPointerPosition,
                                  CommandId::AddToPointerPosition};
    for (size_t i = 0; i < location.size(); ++i) {
        Item item = Item::of(location[i].tag, location[i].titleKey, commands[i]);
        item.hidden = !locationShown || !location[i].shown;
        item.carriesPoint = location[i].carriesPoint;
        items.push_back(std::move(item));
    }
    items.push_back(Item::line());

    Item snap = Item::of(kSnapToTrackTag, QStringLiteral("menu_snapToTrack"), {});
    for (int tag = 0; tag <= 2; ++tag) {
        snap.submenu.push_back(
            Item::of(tag, QStringLiteral("menu_snapToTrack_%1").arg(tag), CommandId::ChangeSnapToTrackType));
    }
    snap.hidden = !(in.movingPossible && in.trackVisible);
    items.push_back(std::move(snap));

    // The previews: the map in its own window always offers them; in the main window only the strip's or the
    // button's menu does, while the previews bar is hidden.
    const bool previewsShown = !in.mapOpenOnMain || (in.forStripOrButton && !in.previewsBarVisible);
    Item bar = Item::of(kPreviewsBarTag, {}, CommandId::TogglePreviewsBar);
    bar.hidden = !previewsShown;
    items.push_back(std::move(bar));
    Item strip = Item::of(kPreviewStateTag, QStringLiteral("menu_mapPreview"), {});
    strip.submenu = {Item::of(1, QStringLiteral("menu_mapPreview_left"), CommandId::ChangeMapPreviewState),
                     Item::of(2, QStringLiteral("menu_mapPreview_right"), CommandId::ChangeMapPreviewState),
                     Item::of(0, QStringLiteral("menu_mapPreview_none"), CommandId::ChangeMapPreviewState)};
    strip.hidden = !previewsShown;
    items.push_back(std::move(strip));
    // Where the map shows: its own window, or back in the main window.
    items.push_back(Item::of(
        kOwnWindowTag,
        in.inOwnWindow ? QStringLiteral("location_showInMainWindow") : QStringLiteral("location_openOwnWindow"),
        CommandId::ToggleMapWindow));
    items.push_back(Item::line());

    Item camera = Item::of(kCameraTag, QStringLiteral("menu_mapCamera"), {});
    for (int mode = -1; mode <= 2; ++mode) {
        camera.submenu.push_back(Item::of(
            mode, QStringLiteral("menu_mapCamera_%1").arg(mode < 0 ? QStringLiteral("off") : QString::number(mode)),
            CommandId::ChangeAutoCamState));
    }
    items.push_back(std::move(camera));

    Item settings = Item::of(kSettingsTag, QStringLiteral("menu_mapSettings"), {});
    Item folders = Item::of(kFolderFilterTag, QStringLiteral("menu_mapSelectionFolders"), {});
    const CommandId range = CommandId::ChangeFolderFilterSelection;
    folders.submenu = {Item::of(10, QStringLiteral("location_contextMenu_navTypeFilter"), range),
                       Item::of(0, QStringLiteral("location_contextMenu_navTypeActive"), range),
                       Item::of(1, QStringLiteral("location_contextMenu_navTypePrevious"), range),
                       Item::of(2, QStringLiteral("location_contextMenu_navTypeAll"), range),
                       Item::line(),
                       Item::of(kWithoutLocationOffTag, QStringLiteral("location_contextMenu_locatedOnly"),
                                CommandId::ChangeSelectMediaWithoutLocationDataState),
                       Item::of(kWithoutLocationOnTag, QStringLiteral("location_contextMenu_withoutLocationToo"),
                                CommandId::ChangeSelectMediaWithoutLocationDataState)};
    Item keys = Item::of(kCursorKeysTag, QStringLiteral("menu_mapCursorKeys"), {});
    keys.submenu = {
        Item::of(0, QStringLiteral("menu_mapCursorKeysSelect"),
                 CommandId::ChangeCursorKeysNavigateInsteadOfSelectState),
        Item::of(1, QStringLiteral("menu_mapCursorKeysPan"), CommandId::ChangeCursorKeysNavigateInsteadOfSelectState)};
    settings.submenu = {std::move(folders), std::move(keys)};
    items.push_back(std::move(settings));
    return menu;
}

std::vector<Item> dropMenuItems(const Menu& context) {
    std::vector<Item> items;
    for (const int tag : {kAddToPointerTag, kMoveToPointerTag, kMoveAllToPointerTag}) {
        if (const Item* item = context.itemWithTag(tag); item && !item->hidden) {
            items.push_back(*item);
        }
    }
    return items;
}

QString titleWithPlace(const QString& title, const QString& placeWord) {
    QString result = title;
    return result.replace(QLatin1Char('*'), placeWord);
}

ItemCheck folderFilterItem(int64_t tag, int64_t stored, bool compound) {
    ItemCheck check;
    if (!compound) {
        check.state = tag == stored ? 1 : 0;
        if (tag == 0) {
            check.titleKey = QStringLiteral("location_contextMenu_navTypeActive");
        }
        return check;
    }
    if (tag == 0) {
        check.state = 1;
        check.titleKey = QStringLiteral("location_contextMenu_navTypeSelected");
        return check;
    }
    check.enabled = false;
    check.state = tag == stored ? -1 : 0;
    return check;
}

MapPreviewState mapPreviewState(bool mapOpenOnMain, bool previewsBarVisible, int64_t stored) {
    if (mapOpenOnMain && previewsBarVisible) {
        return MapPreviewState::None;
    }
    // A stored 0 is the user's "no preview strip".
    return mapPreviewState::fromNumber(stored);
}

ItemCheck previewStateItem(int64_t tag, bool mapShown, bool previewsBarVisible, int64_t stored) {
    ItemCheck check;
    check.enabled = mapShown && !previewsBarVisible;
    check.state = tag == mapPreviewState::number(mapPreviewState(false, false, stored)) ? 1 : 0;
    return check;
}

int headImageType(const std::vector<OverlapPin>& pins) {
    bool rated = false;
    bool marked = false;
    for (const OverlapPin& pin : pins) {
        rated = rated || pin.rated;
        marked = marked || pin.marked;
        if (rated && marked) {
            return 3;
        }
    }
    return marked ? 2 : rated ? 1 : 0;
}

std::optional<OverlapEntry> overlapEntry(std::vector<OverlapPin> pins, uint64_t highlighted) {
    if (pins.empty()) {
        return std::nullopt;
    }
    std::stable_sort(pins.begin(), pins.end(),
                     [](const OverlapPin& a, const OverlapPin& b) { return a.indexFull < b.indexFull; });
    OverlapEntry entry;
    entry.headImageType = headImageType(pins);
    std::erase_if(pins, [](const OverlapPin& p) { return p.mainGroup; });
    entry.pins = std::move(pins);
    entry.highlighted = highlighted;
    return entry;
}

ContextSections contextSections(const std::vector<ContextHit>& hits, bool validMain, bool mainFolderWhole) {
    ContextSections sections;
    if (hits.size() < 2) {
        return sections;
    }
    for (const ContextHit& hit : hits) {
        if (hit.isMainOrPartner) {
            continue;
        }
        if (hit.multiSelected) {
            sections.selected.push_back(hit.pin);
            continue;
        }
        sections.unselected.push_back(hit.pin);
        if (hit.inMainFolder && validMain && !mainFolderWhole) {
            sections.addable.push_back(hit.pin);
        }
    }
    return sections;
}

}   // namespace mapmenus
