#include "filters/QuickSelectionMenuModel.h"

#include "filters/QuickSelectCommands.h"
#include "filters/QuickSelectionTexts.h"
#include "media/MediaFolder.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "platform/Localized.h"
#include "platform/LocalizedStandardCompare.h"

#include <QtCore/QLocale>

#include <algorithm>
#include <cmath>
#include <map>

namespace quick_selection_menu {
namespace {

QString menuText(const char* key) { return platform::localized(QLatin1String(key)); }

QString counted(const QString& title, int64_t count) { return QStringLiteral("%1 (%2)").arg(title, numString(count)); }

// The keys of a map in the standard (number-aware) order of the menus.
template <typename Map>
std::vector<QString> keysInStandardOrder(const Map& map) {
    std::vector<QString> keys;
    keys.reserve(map.size());
    for (const auto& entry : map) {
        keys.push_back(entry.first);
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const QString& a, const QString& b) { return platform::localizedStandardCompare(a, b) < 0; });
    return keys;
}

// The entry gets its action when a selection of `count` is possible as things are; else, when a switch of the
// folder's edit mode would allow it, a twin after it carries the action (the entry's own title then padded).
void placeAction(std::vector<QuickSelectionMenuEntry>& menu, QuickSelectionMenuEntry entry, const QString& action,
                 int64_t count, const QuickSelectionMenuFacts& facts, bool widthWorkaround) {
    if (isQuickSelectionPossibleForCount(facts, count)) {
        entry.action = action;
        menu.push_back(std::move(entry));
        return;
    }
    // Several media are selected only in a folder whose media are changed one by one; a blocked application says
    // nothing of its own.
    if (!facts.isAppBlocked) {
        entry.toolTip = menuText("menuReason_mediaOneByOne");
    }
    if (!isQuickSelectionWithModeChangePossible(facts)) {
        if (!facts.isAppBlocked && facts.hasUnsavedChanges) {
            entry.toolTip += u' ' + menuText("menuReason_saveFirstToSwitch");
        }
        menu.push_back(std::move(entry));
        return;
    }
    QuickSelectionMenuEntry alternate = entry;
    alternate.tag = 0;
    alternate.action = action;
    alternate.isAlternate = true;
    alternate.title = QStringLiteral("(*) %1").arg(entry.title);
    alternate.toolTip = menuText("menuReason_switchesToOneByOne");
    if (widthWorkaround) {
        entry.title += QStringLiteral("      ");
    }
    menu.push_back(std::move(entry));
    menu.push_back(std::move(alternate));
}

std::vector<QuickSelectionMenuEntry> valueSubmenu(const std::vector<MySinglePic*>& pics,
                                                  QString (ItemChangeStates::*value)() const, const char* action,
                                                  const char* emptyKey, const QString& emptyValue,
                                                  const QuickSelectionMenuFacts& facts) {
    std::map<QString, int64_t> counts;
    for (const MySinglePic* pic : pics) {
        ++counts[(mediaItem::changeStates(*pic).*value)()];
    }
    std::vector<QuickSelectionMenuEntry> menu;
    for (const QString& v : keysInStandardOrder(counts)) {
        QuickSelectionMenuEntry entry;
        entry.represented = v;
        entry.title = counted(v == emptyValue ? menuText(emptyKey) : v, counts[v]);
        placeAction(menu, entry, QLatin1String(action), counts[v], facts, false);
    }
    return menu;
}

std::vector<QuickSelectionMenuEntry> orientationSubmenu(const std::vector<MySinglePic*>& pics,
                                                        const QuickSelectionMenuFacts& facts) {
    int64_t counts[4] = {0, 0, 0, 0};
    for (const MySinglePic* pic : pics) {
        const int64_t type = mediaItem::changeStates(*pic).thumbOrientationType();
        if (type >= 0 && type <= 3) {
            ++counts[type];
        }
    }
    const char* const keys[] = {"quickSelections_orientationUnknown", "quickSelections_orientationLandscape",
                                "quickSelections_orientationPortrait", "quickSelections_orientationAlmostSquare"};
    std::vector<QuickSelectionMenuEntry> menu;
    for (int type = 0; type < 4; ++type) {
        if (counts[type] == 0) {
            continue;
        }
        QuickSelectionMenuEntry entry;
        entry.represented = type;
        entry.title = counted(menuText(keys[type]), counts[type]);
        placeAction(menu, entry, QStringLiteral("quickSelectOrientationType:"), counts[type], facts, false);
    }
    return menu;
}

// The date sources of the shown media: each sort item by the field its date came from (metadata ignored counts as one),
// marked "x" when the date was read from the field's XMP counterpart and "_add" when the missing EXIF date tags are to
// be added. A group is selected through its head.
std::vector<QuickSelectionMenuEntry> dateSourceSubmenu(const std::vector<MySinglePic*>& pics,
                                                       const QuickSelectionMenuFacts& facts) {
    struct Group {
        std::shared_ptr<PicSet> pics = std::make_shared<PicSet>();
        bool metadataIgnored = false;
    };
    std::map<QString, Group> groups;
    for (MySinglePic* pic : pics) {
        const MySinglePic& q = mediaItem::dates(*pic).sortPic();
        DateSource type = mediaItem::spType(q);
        if (type == DateSource::MovieMetadataIgnored) {
            type = DateSource::StillMetadataIgnored;
        }
        const bool fromXmp = (type == DateSource::TiffModify && mediaItem::dates(q).isModiXmp()) ||
                             (type == DateSource::ExifDigitized && mediaItem::dates(q).isDigiXmp()) ||
                             (type == DateSource::ExifOriginal && mediaItem::dates(q).isCreaXmp());
        const bool adds = mediaItem::changeStates(q).shouldAddExifDateTimeTags();
        QString key = QString::number(dateSource::number(type));
        if (fromXmp) {
            key += adds ? QStringLiteral("x_add") : QStringLiteral("x");
        } else if (adds && (mediaItem::changeStates(q).tagAddType().has(TagAdd::CreateDate) ||
                            !mediaItem::dates(q).exifDateTimeOriginalOLD())) {
            key += QStringLiteral("_add");
        }
        Group& group = groups[key];
        group.metadataIgnored = type == DateSource::StillMetadataIgnored;
        MySinglePic* head = mediaItem::bundleMasterImage(q);
        group.pics->insert(head ? head : const_cast<MySinglePic*>(&q));
    }
    std::vector<QuickSelectionMenuEntry> menu;
    for (const QString& key : keysInStandardOrder(groups)) {
        const Group& group = groups.at(key);
        const auto count = static_cast<int64_t>(group.pics->size());
        QuickSelectionMenuEntry entry;
        entry.title = counted(group.metadataIgnored ? menuText("quickSelections_noDateSource")
                                                    : platform::localized(QStringLiteral("imageType_%1").arg(key)),
                              count);
        entry.pics = group.pics;
        placeAction(menu, entry, QStringLiteral("quickSelectPicsFromRepresentedHash:"), count, facts, false);
    }
    return menu;
}

// Selecting every located medium, and the media within a radius of the main item when it has a location.
std::vector<QuickSelectionMenuEntry> locationSubmenu(int64_t located, const QuickSelectionMenuFacts& facts) {
    std::vector<QuickSelectionMenuEntry> menu;
    QuickSelectionMenuEntry all;
    all.tag = 1;
    all.title = counted(menuText("quickSelections_gps"), located);
    placeAction(menu, all, QStringLiteral("quickSelectionsSelectGPS"), located, facts, true);
    QuickSelectionMenuEntry separator;
    separator.isSeparator = true;
    menu.push_back(separator);
    const bool radii = facts.isMainItemLocatedInSelectedFolder && located >= 2;
    QuickSelectionMenuEntry info;
    info.tag = 3;
    info.title = menuText(radii         ? "quickSelections_gps_radius"
                          : located < 2 ? "quickSelections_gps_notEnoughResults"
                                        : "quickSelections_gps_missingSelection");
    menu.push_back(info);
    for (int64_t tag = 10; tag <= 14; ++tag) {
        QuickSelectionMenuEntry radius;
        radius.tag = tag;
        radius.title = distanceTitleForTag(tag, facts.usesMetricSystem);
        radius.indentation = 1;
        if (!radii) {
            radius.hidden = true;
            menu.push_back(radius);
            continue;
        }
        // A radius selects at least the main item and one more.
        placeAction(menu, radius, QStringLiteral("quickSelectByLocationRadius:"), 2, facts, false);
    }
    return menu;
}

struct QuickRadius {
    double metricMeters;
    double imperialValue;
    bool imperialInMiles;
};
// Tags 10 to 14.
constexpr QuickRadius kQuickRadii[] = {
    {100.0, 500.0, false}, {500.0, 0.5, true}, {1000.0, 1.0, true}, {10000.0, 10.0, true}, {100000.0, 100.0, true},
};
constexpr double kMetersPerFoot = 0.3048;
constexpr double kMetersPerMile = 1609.344;

const QuickRadius* quickRadius(int64_t tag) { return tag >= 10 && tag <= 14 ? &kQuickRadii[tag - 10] : nullptr; }

std::vector<QuickSelectionMenuEntry> typeSubmenu(const std::vector<MySinglePic*>& pics,
                                                 const QuickSelectionMenuFacts& facts) {
    std::map<QString, PicSet> groups[3];   // photos, movies, sidecars
    for (MySinglePic* pic : pics) {
        groups[mediaItem::isMovie(*pic) ? 1 : 0][quick_selection_texts::typeStringForPic(*pic)].insert(pic);
        for (const QString& extension : mediaItem::spSidecarExtensions(*pic)) {
            if (quick_selection_texts::isExtensionRealSidecar(extension)) {
                groups[2][extension].insert(pic);
            }
        }
    }
    const char* const titles[] = {"quickSelections_typePic", "quickSelections_typeMov", "quickSelections_typeCar"};
    const QString action = QStringLiteral("quickSelectPicsFromRepresentedHash:");
    std::vector<QuickSelectionMenuEntry> menu;
    for (int g = 0; g < 3; ++g) {
        if (groups[g].empty()) {
            continue;
        }
        if (!menu.empty()) {
            QuickSelectionMenuEntry separator;
            separator.isSeparator = true;
            menu.push_back(separator);
        }
        auto all = std::make_shared<PicSet>();
        for (const auto& [key, set] : groups[g]) {
            all->insert(set.begin(), set.end());
        }
        const std::vector<QString> keys = keysInStandardOrder(groups[g]);
        QuickSelectionMenuEntry head;
        head.title = counted(menuText(titles[g]), static_cast<int64_t>(all->size()));
        head.pics = all;
        const bool headPossible = isQuickSelectionPossibleForCount(facts, static_cast<int64_t>(all->size()));
        placeAction(menu, head, action, static_cast<int64_t>(all->size()), facts, false);
        for (const QString& key : keys) {
            const PicSet& set = groups[g][key];
            QuickSelectionMenuEntry entry;
            entry.title = counted(key, static_cast<int64_t>(set.size()));
            entry.pics = std::make_shared<const PicSet>(set);
            entry.indentation = 1;
            if (headPossible) {
                entry.action = action;
                menu.push_back(entry);
            } else {
                placeAction(menu, entry, action, static_cast<int64_t>(set.size()), facts, false);
            }
        }
    }
    return menu;
}

}   // namespace

bool isQuickSelectionPossibleForCount(const QuickSelectionMenuFacts& facts, int64_t count) {
    return !facts.isAppBlocked && (count < 2 || facts.editMode != EditMode::Folder);
}

bool isQuickSelectionWithModeChangePossible(const QuickSelectionMenuFacts& facts) {
    return !facts.isAppBlocked && facts.editMode != EditMode::SingleItem && !facts.hasUnsavedChanges;
}

double distanceForTag(int64_t tag, bool metric) {
    const QuickRadius* r = quickRadius(tag);
    if (!r) {
        return 0.0;
    }
    if (metric) {
        return r->metricMeters;
    }
    return r->imperialValue * (r->imperialInMiles ? kMetersPerMile : kMetersPerFoot);
}

QString distanceTitleForTag(int64_t tag, bool metric) {
    const QuickRadius* r = quickRadius(tag);
    if (!r) {
        return {};
    }
    const QLocale locale;
    const auto number = [&locale](double value) {
        return locale.toString(value, 'f', value == std::floor(value) ? 0 : 1);
    };
    if (metric) {
        return r->metricMeters < 1000.0 ? QStringLiteral("%1 m").arg(number(r->metricMeters))
                                        : QStringLiteral("%1 km").arg(number(r->metricMeters / 1000.0));
    }
    return QStringLiteral("%1 %2").arg(number(r->imperialValue),
                                       r->imperialInMiles ? QStringLiteral("mi") : QStringLiteral("ft"));
}

QString numString(int64_t count) { return QLocale().toString(static_cast<qint64>(count)); }

QString removeHighlight(const QString& title) {
    const QString mark = QStringLiteral(" (*)");
    return title.endsWith(mark) ? title.left(title.size() - mark.size()) : title;
}

QString addHighlight(const QString& title) { return QStringLiteral("%1 (*)").arg(title); }

std::vector<QuickSelectionMenuEntry> build(const std::vector<MySinglePic*>& pics, const MediaFolder* folder,
                                           const QuickSelectionMenuFacts& facts) {
    struct Counted {
        int64_t tag;
        const char* titleKey;
        const char* action;
    };
    // In the menu's order; the criteria are those of the selection commands.
    static const Counted kCounted[] = {
        {103, "quickSelections_changes", "quickSelectionsSelectChanges"},
        {134, "quickSelections_locationChanges", "quickSelectionsSelectLocationChanges"},
        {130, "quickSelections_moreChanges", "quickSelectionsSelectOtherUnsavedModifications"},
        {104, "quickSelections_keepers", "quickSelectionsSelectKeepers"},
        {138, "quickSelections_neutrals", "quickSelectionsSelectNeutrals"},
        {127, "quickSelections_rejects", "quickSelectionsSelectRejects"},
        {139, "quickSelections_normalization", "quickSelectionsSelectHasBundleNormalizationType"},
        {128, "quickSelections_externalDeleted", "quickSelectionsSelectExternalDeleted"},
        {129, "quickSelections_externalChanged", "quickSelectionsSelectExternalChanged"},
        {133, "quickSelections_outdatedData", "quickSelectionsSelectOutdatedData"},
        {124, "quickSelections_unsavedChapters", "quickSelectionsSelectUnsavedChapters"},
        {107, "quickSelections_errorsRename", "quickSelectionsSelectRenameErrors"},
        {108, "quickSelections_errorsSave", "quickSelectionsSelectSaveErrors"},
        {120, "quickSelections_majorDateDifference", "quickSelectionsSelectMajorDateDifferences"},
        {121, "quickSelections_minorDateDifference", "quickSelectionsSelectMinorDateDifferences"},
        {137, "quickSelections_groupDivergence", "quickSelectionsSelectGroupDivergence"},
        {122, "quickSelections_affectedByTZC", "quickSelectionsSelectAffectedByTZC"},
        {123, "quickSelections_dstDivergence", "quickSelectionsSelectDSTDivergences"},
        {125, "quickSelections_dstAmbiguityAtExport", "quickSelectionsSelectDSTAmbiguityAtExport"},
        {126, "quickSelections_dstAmbiguityAtImport", "quickSelectionsSelectDSTAmbiguityAtImport"},
        {119, "quickSelections_invalidTargetDates", "quickSelectionsSelectInvalidTargetDates"},
    };
    std::vector<QuickSelectionMenuEntry> menu;
    // The media whose names hold the search text; those with a location; those with values still to load.
    auto hits = std::make_shared<PicSet>();
    int64_t located = 0;
    int64_t missing = 0;
    for (MySinglePic* pic : pics) {
        if (!facts.searchText.isEmpty() &&
            mediaItem::spDisplayName(*pic).contains(facts.searchText, Qt::CaseInsensitive)) {
            hits->insert(pic);
        }
        located += mediaItem::hasBundleLocation(*pic) ? 1 : 0;
        missing += mediaItem::changeStates(*pic).isDataMissingAndCanBeLoaded() ? 1 : 0;
    }
    bool anyShown = false;
    QuickSelectionMenuEntry search;
    search.tag = 106;
    if (hits->empty()) {
        search.hidden = true;
        menu.push_back(search);
    } else {
        anyShown = true;
        const auto n = static_cast<int64_t>(hits->size());
        search.title = menuText("quickSelections_search").arg(facts.searchText, numString(n));
        search.pics = hits;
        placeAction(menu, search, QStringLiteral("quickSelectPicsFromRepresentedHash:"), n, facts, true);
    }
    std::map<int64_t, int64_t> counts;
    for (const Counted& c : kCounted) {
        int64_t n = 0;
        for (const MySinglePic* pic : pics) {
            n += QuickSelectCommands::meets(QLatin1String(c.action), *pic, folder) ? 1 : 0;
        }
        counts[c.tag] = n;
    }
    const bool anyRated = counts[104] > 0 || counts[127] > 0;
    for (const Counted& c : kCounted) {
        const int64_t n = counts[c.tag];
        QuickSelectionMenuEntry entry;
        entry.tag = c.tag;
        if (n == 0 || (c.tag == 138 && !anyRated)) {
            entry.hidden = true;
            menu.push_back(entry);
            continue;
        }
        anyShown = true;
        const char* key = c.tag == 130 && counts[103] > 0 ? "quickSelections_moreChanges2" : c.titleKey;
        entry.title = counted(menuText(key), n);
        placeAction(menu, entry, QLatin1String(c.action), n, facts, true);
    }
    QuickSelectionMenuEntry none;
    none.tag = 112;
    none.title = menuText("quickSelections_nothing");
    none.hidden = anyShown;
    menu.push_back(none);

    QuickSelectionMenuEntry separator;
    separator.isSeparator = true;
    menu.push_back(separator);
    const auto submenu = [&](int64_t tag, const char* titleKey, std::vector<QuickSelectionMenuEntry> entries,
                             bool hidden = false) {
        QuickSelectionMenuEntry entry;
        entry.tag = tag;
        entry.title = menuText(titleKey);
        entry.hasSubmenu = true;
        entry.submenu = std::move(entries);
        entry.hidden = hidden || entry.submenu.empty();
        menu.push_back(std::move(entry));
    };
    // Cameras, lenses and locations wait for the values still to load.
    const bool isDataMissing = missing > 0;
    submenu(100, facts.shouldDiffCamerasBySerialNumber ? "quickSelections_camera" : "quickSelections_cameraType",
            valueSubmenu(pics, &ItemChangeStates::pivMakeModelWithSn,
                         "quickSelectCameraType:", "quickSelections_noCamera", QStringLiteral("-"), facts),
            isDataMissing);
    submenu(135, facts.shouldDiffLensesBySerialNumber ? "quickSelections_lens" : "quickSelections_lensType",
            valueSubmenu(pics, &ItemChangeStates::pivMakeModelLensWithSn,
                         "quickSelectLensType:", "quickSelections_noLens", QString(QLatin1String("")), facts),
            isDataMissing);
    submenu(101, "quickSelections_fileType", typeSubmenu(pics, facts));
    submenu(102, "quickSelections_datesource", dateSourceSubmenu(pics, facts));
    submenu(105, "quickSelections_location", locationSubmenu(located, facts), located == 0 || isDataMissing);
    menu.back().represented = QVariant::fromValue(static_cast<qint64>(located));
    submenu(131, "quickSelections_orientation", orientationSubmenu(pics, facts));

    // What waits for the missing values, and the command that loads them.
    menu.push_back(separator);
    const auto line = [&](int64_t tag, const char* key, int indentation) {
        QuickSelectionMenuEntry entry;
        entry.tag = tag;
        entry.title = menuText(key);
        entry.indentation = indentation;
        entry.hidden = !isDataMissing;
        menu.push_back(std::move(entry));
    };
    line(113, "quickSelections_missingData", 0);
    line(115, "quickSelections_missingData_cameras", 1);
    line(136, "quickSelections_missingData_lenses", 1);
    line(116, "quickSelections_missingData_locations", 1);
    line(114, "quickSelections_loadMissingData", 0);
    if (isDataMissing) {
        menu.back().title = QStringLiteral("%1 (%2)").arg(menu.back().title).arg(missing);
        if (!facts.isAppBlocked) {
            menu.back().action = QStringLiteral("loadMissingImageValues");
        }
    }

    menu.push_back(separator);
    const bool compound = facts.isCompound;
    const char* saveKey = compound ? "quickSelections_customSave_compound" : "quickSelections_customSave";
    const char* replaceKey = compound ? "quickSelections_customReplace_compound" : "quickSelections_customReplace";
    const char* loadKey = compound ? "quickSelections_customLoad_compound" : "quickSelections_customLoad";
    QuickSelectionMenuEntry save, replace, load;
    save.tag = 109;
    replace.tag = 110;
    load.tag = 111;
    if (facts.multiSelectionCount < 2) {
        save.title = menuText(saveKey);
        replace.title = menuText(replaceKey);
    } else {
        save.title = counted(menuText(saveKey), facts.multiSelectionCount);
        replace.title = counted(menuText(replaceKey), facts.multiSelectionCount);
        if (isQuickSelectionPossibleForCount(facts, facts.multiSelectionCount)) {
            save.action = replace.action = QStringLiteral("quickSelectionSaveCustomSelection");
        }
    }
    const int64_t m = facts.customSelectionCount;
    save.hidden = m > 0;
    replace.hidden = m == 0;
    load.hidden = m == 0;
    menu.push_back(save);
    menu.push_back(replace);
    if (m > 0) {
        load.title = counted(menuText(loadKey), m);
        placeAction(menu, load, QStringLiteral("quickSelectionLoadCustomSelection"), m, facts, true);
    } else {
        load.title = menuText(loadKey);
        menu.push_back(load);
    }
    return menu;
}

bool areThereIdenticalTimesIn(const std::vector<MySinglePic*>& sorted) {
    for (size_t i = 1; i < sorted.size(); ++i) {
        const platform::OptionalDate a = mediaItem::dates(*(sorted[i - 1])).spDateTimeModified_sort();
        const platform::OptionalDate b = mediaItem::dates(*sorted[i]).spDateTimeModified_sort();
        if (a && b && std::floor(a->secondsSince1970()) == std::floor(b->secondsSince1970())) {
            return true;
        }
    }
    return false;
}

}   // namespace quick_selection_menu
