// The outline's rows built from the value sets: category sources, the camera-with-lens tree, dates, unsaved changes
// and the top level, each row's expansion carried over from the previous build by its key.

#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "filters/QuickSelections.h"

#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "platform/Localized.h"
#include "platform/LocalizedStandardCompare.h"
#include "platform/UserDefaults.h"

#include <QtCore/QLocale>

#include <algorithm>

namespace {

QString rowText(const char* key) { return platform::localized(QLatin1String(key)); }

// The value nodes of a tree (or of a node's entries) by shown name. Keys whose names collide make one row: the
// smallest key names it and the nodes are merged, so no key's media go missing from the rows.
struct NamedNode {
    QString name;
    QString key;
    const QuickSelectionValueNode* node = nullptr;
};

// A node standing for nodes whose names collide: its set, and that of each of its entries, is the union of theirs.
// Its unions count their items one by one, so an item that two of the nodes share is counted once.
void mergeInto(QuickSelectionValueNode& into, const QuickSelectionValueNode& from) {
    into.pics->addPart(from.pics);
    for (const auto& [value, child] : from.entries) {
        std::unique_ptr<QuickSelectionValueNode>& entry = into.entries[value];
        if (!entry) {
            entry = std::make_unique<QuickSelectionValueNode>(QuickSelectionValueNode::Kind::OverlappingUnion);
        }
        mergeInto(*entry, *child);
    }
}

std::vector<NamedNode> namedNodes(const QuickSelectionValueTree& entries,
                                  const std::function<QString(const QString&)>& nameOf,
                                  std::vector<std::unique_ptr<QuickSelectionValueNode>>& merged) {
    std::map<QString, std::vector<std::pair<QString, const QuickSelectionValueNode*>>> byName;
    for (const auto& [key, node] : entries) {
        byName[nameOf(key)].emplace_back(key, node.get());   // keys arrive in ascending order
    }
    std::vector<NamedNode> named;
    for (const auto& [name, keys] : byName) {
        if (keys.size() == 1) {
            named.push_back({name, keys.front().first, keys.front().second});
            continue;
        }
        auto node = std::make_unique<QuickSelectionValueNode>(QuickSelectionValueNode::Kind::OverlappingUnion);
        for (const auto& [key, part] : keys) {
            mergeInto(*node, *part);
        }
        named.push_back({name, keys.front().first, node.get()});
        merged.push_back(std::move(node));
    }
    std::stable_sort(named.begin(), named.end(), [](const NamedNode& a, const NamedNode& b) {
        return platform::localizedStandardCompare(a.name, b.name) < 0;
    });
    return named;
}

QString formatted(double value) { return QLocale().toString(value, 'g', 10); }

}   // namespace

FiltersItemPtr QuickSelections::makeRow(const QString& key, const QString& title, QuickSelectionRowType type,
                                        const QString& symbol, std::shared_ptr<const QuickSelectionPics> pics) {
    auto row = std::make_shared<MyFiltersItem>();
    row->key = key;
    row->title = title;
    row->type = type;
    row->symbolName = symbol;
    row->pics = std::move(pics);
    m_itemsAtKeys.insert(key, row);
    return row;
}

bool QuickSelections::isExpandedForKey(const QString& key, bool fallback) const {
    if (m_oldItemsForExpansion) {
        const auto it = m_oldItemsForExpansion->constFind(key);
        if (it != m_oldItemsForExpansion->constEnd() && (*it)->isExpanded) {
            return *(*it)->isExpanded;
        }
    }
    return fallback;
}

MyFiltersItem* QuickSelections::itemForKey(const QString& key) const {
    const auto it = m_itemsAtKeys.constFind(key);
    return it == m_itemsAtKeys.constEnd() ? nullptr : it->get();
}

// --- Category sources ------------------------------------------------------------------------------------------------

void QuickSelections::prepareFullRefresh() {
    rememberItemsStates();
    m_oldItemsForExpansion = m_itemsAtKeys;
    m_itemsAtKeys.clear();
    buildAlerts();
    buildRatings();
    buildCamerasAndLenses();
    buildTypes();
    buildSettings();
    rebuildTimesSource();
    fullRefresh();
}

void QuickSelections::buildAlerts() {
    m_alerts = m_hooks.staticAlerts ? m_hooks.staticAlerts() : std::map<int, PicSet>();
    m_alertsSource.clear();
    for (const auto& [type, pics] : m_alerts) {
        if (pics.empty()) {
            continue;
        }
        FiltersItemPtr row = makeRow(QStringLiteral("alert/%1").arg(type),
                                     platform::localized(QStringLiteral("sidebar_alertTypes_%1").arg(type)),
                                     QuickSelectionRowType::Alert, QStringLiteral("exclamationmark.triangle.fill"),
                                     std::make_shared<const QuickSelectionPics>(pics));
        m_alertsSource.push_back(row);
    }
}

void QuickSelections::buildRatings() {
    m_ratingsSource.clear();
    const std::shared_ptr<QuickSelectionPics> keepers = m_sets.ratingSet(QStringLiteral("keepers"));
    const std::shared_ptr<QuickSelectionPics> rejects = m_sets.ratingSet(QStringLiteral("rejects"));
    if (keepers->empty() && rejects->empty()) {
        return;
    }
    const struct {
        const char* set;
        const char* key;
        const char* title;
        const char* symbol;
    } rows[] = {{"keepers", "rating/keepers", "sidebar_rating_1", "checkmark"},
                {"neutrals", "rating/neutrals", "sidebar_rating_2", "square"},
                {"rejects", "rating/rejects", "sidebar_rating_3", "xmark"}};
    for (const auto& r : rows) {
        m_ratingsSource.push_back(makeRow(QLatin1String(r.key), rowText(r.title), QuickSelectionRowType::Rating,
                                          QLatin1String(r.symbol), m_sets.ratingSet(QLatin1String(r.set))));
    }
}

void QuickSelections::buildCamerasAndLenses() {
    std::vector<std::unique_ptr<QuickSelectionValueNode>> merged;
    const auto displayName = [this](const QString& key) {
        return m_hooks.displayName ? m_hooks.displayName(key) : key;
    };
    const auto serialRows = [this](FiltersItemPtr& row, const QuickSelectionValueNode& node,
                                   QuickSelectionRowType type) {
        if (node.entryCount() <= 2) {
            return;
        }
        std::vector<std::unique_ptr<QuickSelectionValueNode>> none;
        std::vector<FiltersItemPtr> children;
        for (const NamedNode& serial : namedNodes(
                 node.entries, [](const QString& k) { return k; }, none)) {
            const QString title = serial.key == QLatin1String("-") ? rowText("quickSelections_noSN") : serial.key;
            children.push_back(makeRow(row->key + QLatin1Char('/') + serial.key, title, type, QStringLiteral("number"),
                                       serial.node->pics));
        }
        row->children = std::move(children);
        row->isExpanded = isExpandedForKey(row->key);
    };

    m_camerasSource.clear();
    for (const NamedNode& camera : namedNodes(m_sets.cameras(), displayName, merged)) {
        const QString title = camera.name == QLatin1String("-") || camera.name.isEmpty()
                                  ? rowText("quickSelections_noCamera")
                                  : camera.name;
        FiltersItemPtr row = makeRow(QStringLiteral("camera/") + camera.key, title, QuickSelectionRowType::Camera,
                                     QStringLiteral("camera"), camera.node->pics);
        serialRows(row, *camera.node, QuickSelectionRowType::Camera);
        m_camerasSource.push_back(row);
    }

    m_lensesSource.clear();
    std::vector<std::unique_ptr<QuickSelectionValueNode>> none;
    for (const NamedNode& lens : namedNodes(
             m_sets.lenses(), [](const QString& k) { return k; }, none)) {
        const QString title = lens.key.size() < 2 ? rowText("quickSelections_noLens") : lens.key;
        FiltersItemPtr row = makeRow(QStringLiteral("lens/") + lens.key, title, QuickSelectionRowType::Lens,
                                     QStringLiteral("record.circle"), lens.node->pics);
        serialRows(row, *lens.node, QuickSelectionRowType::Lens);
        m_lensesSource.push_back(row);
    }

    m_camerasWithLensesSource.clear();
    addCamerasAndLensesFrom(nullptr, &m_sets.camerasWithLenses(), m_camerasWithLensesSource,
                            QStringLiteral("cameraWithLenses"), 1);
}

// One level of the camera-with-lens tree: 1 cameras, 2 body serial numbers, 3 lenses, 4 lens serial numbers. A camera
// with one body shows its lenses directly; lens names lose the words they share with the camera's name.
void QuickSelections::addCamerasAndLensesFrom(const QuickSelectionValueNode* node, const QuickSelectionValueTree* top,
                                              std::vector<FiltersItemPtr>& into, const QString& category, int level) {
    const QuickSelectionValueTree& entries = node ? node->entries : *top;
    std::function<QString(const QString&)> nameOf = [](const QString& k) { return k; };
    if (level == 1) {
        nameOf = [this](const QString& k) { return m_hooks.displayName ? m_hooks.displayName(k) : k; };
    } else if (level == 3) {
        const QString camera = m_lastLevel1;
        nameOf = [this, camera](const QString& k) {
            return m_hooks.cleanedFromDuplicatePrefix ? m_hooks.cleanedFromDuplicatePrefix(k, camera) : k;
        };
    }
    const QString symbol = level == 1   ? QStringLiteral("camera")
                           : level == 3 ? QStringLiteral("record.circle")
                                        : QStringLiteral("number");
    std::vector<std::unique_ptr<QuickSelectionValueNode>> merged;
    for (const NamedNode& named : namedNodes(entries, nameOf, merged)) {
        if (level == 1) {
            m_lastLevel1 = named.name;
        }
        const QString title =
            named.name == QLatin1String("-") || named.name.isEmpty() ? rowText("quickSelections_noCamera") : named.name;
        FiltersItemPtr row = makeRow(category + QLatin1Char('/') + named.key, title,
                                     QuickSelectionRowType::CameraWithLens, symbol, named.node->pics);
        into.push_back(row);

        const QuickSelectionValueNode* sub = named.node;
        int childLevel = level;
        bool children = true;
        int test = level;
        if (level == 1) {
            if (sub->entryCount() == 2) {   // a single body: its lenses hang under the camera
                sub = sub->entries.begin()->second.get();
                test = 2;
            }
        }
        if (test == 2) {
            if (sub->entryCount() == 2 && sub->entries.begin()->first.size() < 2) {
                children = false;   // no lens data
            } else {
                childLevel = 2;
            }
        } else if (level == 3) {
            children = sub->entryCount() >= 3;
        } else if (level == 4) {
            childLevel = 4;
        }
        if (children && sub->entryCount() >= 2) {
            std::vector<FiltersItemPtr> below;
            addCamerasAndLensesFrom(sub, nullptr, below, row->key, childLevel + 1);
            row->children = std::move(below);
            row->isExpanded = isExpandedForKey(row->key);
        }
    }
}

void QuickSelections::buildTypes() {
    m_typesSource.clear();
    const QuickSelectionValueSets::Titles& t = m_sets.titles();
    const struct {
        QString title;
        const char* symbol;
        int comp;
    } categories[] = {{t.photos, "photo", 0},
                      {t.groups, "photo.stack", 13},
                      {t.movies, "video", 0},
                      {t.sidecars, "photo.on.rectangle.angled", 0}};
    const QString livePhoto = rowText("importedMedia_type4_single");
    for (const auto& category : categories) {
        const auto it = m_sets.types().find(category.title);
        if (it == m_sets.types().end()) {
            continue;
        }
        const QuickSelectionValueNode& node = *it->second;
        FiltersItemPtr row = makeRow(QStringLiteral("type/") + category.title, category.title,
                                     QuickSelectionRowType::FileType, QLatin1String(category.symbol), node.pics);
        row->symbolComp = category.comp;
        if (node.entryCount() >= 2) {
            std::vector<std::unique_ptr<QuickSelectionValueNode>> none;
            std::vector<FiltersItemPtr> children;
            for (const NamedNode& entry : namedNodes(
                     node.entries, [](const QString& k) { return k; }, none)) {
                QString symbol = QStringLiteral("doc");
                if (category.title == t.groups) {
                    symbol = entry.key.endsWith(livePhoto) ? QStringLiteral("livephoto")
                                                           : QStringLiteral("rectangle.on.rectangle");
                } else if (category.title == t.movies) {
                    symbol = QStringLiteral("film");
                }
                children.push_back(makeRow(row->key + QLatin1Char('/') + entry.key, entry.key,
                                           QuickSelectionRowType::FileType, symbol, entry.node->pics));
            }
            row->children = std::move(children);
            row->isExpanded = isExpandedForKey(row->key);
        }
        m_typesSource.push_back(row);
    }
}

void QuickSelections::buildSettings() {
    m_camSettingsSource.clear();
    const QuickSelectionValueSets::Titles& t = m_sets.titles();
    enum class Kind { Aperture, Focal, Exposure, Iso, Zoom };
    const struct {
        QString title;
        Kind kind;
        const char* symbol;
        int comp;
    } settings[] = {{t.aperture, Kind::Aperture, "camera.aperture", 0},
                    {t.focalLength, Kind::Focal, "ruler", 0},
                    {t.exposureTime, Kind::Exposure, "timer", 0},
                    {t.iso, Kind::Iso, "iso", 99999},
                    {t.digitalZoom, Kind::Zoom, "square.resize.up", 14}};
    for (const auto& setting : settings) {
        const auto it = m_sets.camSettings().find(setting.title);
        if (it == m_sets.camSettings().end()) {
            continue;
        }
        const QuickSelectionValueNode& node = *it->second;
        FiltersItemPtr row = makeRow(QStringLiteral("type/") + setting.title, setting.title,
                                     QuickSelectionRowType::Setting, QLatin1String(setting.symbol), node.pics);
        row->symbolComp = setting.comp;
        if (node.entryCount() >= 2) {
            std::vector<std::pair<double, const std::pair<const QString, std::unique_ptr<QuickSelectionValueNode>>*>>
                values;
            for (const auto& entry : node.entries) {
                values.emplace_back(entry.first.toDouble(), &entry);
            }
            std::stable_sort(values.begin(), values.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            std::vector<FiltersItemPtr> children;
            for (const auto& [v, entry] : values) {
                QString title;
                switch (setting.kind) {
                case Kind::Aperture:
                    title = QStringLiteral("ƒ/%1").arg(formatted(v));
                    break;
                case Kind::Focal:
                    title = QStringLiteral("%1 mm").arg(formatted(v));
                    break;
                case Kind::Exposure:
                    title = v > 0.0 && v < 0.50001 ? QStringLiteral("1/%1").arg(formatted(
                                                         static_cast<double>(static_cast<int64_t>(1.0 / v + 0.5))))
                                                   : formatted(v);
                    break;
                case Kind::Zoom:
                    title = formatted(v);
                    break;
                case Kind::Iso:
                    title = QLocale().toString(static_cast<qint64>(v));
                    break;
                }
                FiltersItemPtr child =
                    makeRow(row->key + QLatin1Char('/') + entry->first, title, QuickSelectionRowType::Setting,
                            QLatin1String(setting.symbol), entry->second->pics);
                child->symbolComp = setting.comp;
                children.push_back(child);
            }
            row->children = std::move(children);
            row->isExpanded = isExpandedForKey(row->key, false);
        }
        m_camSettingsSource.push_back(row);
    }
}

// --- Dates -----------------------------------------------------------------------------------------------------------

void QuickSelections::rebuildTimesSource() {
    m_timesSource.clear();
    const QLocale locale;
    std::vector<QString> years;
    for (const auto& [key, node] : m_sets.times()) {
        years.push_back(key);
    }
    std::stable_sort(years.begin(), years.end(),
                     [](const QString& a, const QString& b) { return platform::localizedStandardCompare(a, b) < 0; });
    const QString symbol = QStringLiteral("calendar.badge.clock");
    const auto numeric = [](const QuickSelectionValueTree& entries) {
        std::vector<std::pair<int, const QuickSelectionValueNode*>> sorted;
        for (const auto& [key, node] : entries) {
            sorted.emplace_back(key.toInt(), node.get());
        }
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return sorted;
    };
    for (const QString& yearKey : years) {
        const QuickSelectionValueNode& year = *m_sets.times().at(yearKey);
        if (year.pics->empty()) {
            continue;
        }
        const std::optional<ItemDates::DateComps> comps =
            mediaItem::dates(*year.pics->anyMember()).cachedModifiedDateComps();
        const QString yearTitle = comps ? QString::number(comps->year) : yearKey.section(QStringLiteral(" - "), 1);
        FiltersItemPtr yearRow =
            makeRow(QStringLiteral("time/") + yearKey, yearTitle, QuickSelectionRowType::Date, symbol, year.pics);
        if (year.entryCount() >= 2) {
            std::vector<FiltersItemPtr> months;
            for (const auto& [m, month] : numeric(year.entries)) {
                FiltersItemPtr monthRow = makeRow(yearRow->key + QLatin1Char('/') + QString::number(m),
                                                  locale.standaloneMonthName(m, QLocale::LongFormat),
                                                  QuickSelectionRowType::Date, symbol, month->pics);
                if (month->entryCount() >= 2) {
                    std::vector<FiltersItemPtr> days;
                    for (const auto& [d, day] : numeric(month->entries)) {
                        FiltersItemPtr dayRow =
                            makeRow(monthRow->key + QLatin1Char('/') + QString::number(d), QString::number(d),
                                    QuickSelectionRowType::Date, symbol, day->pics);
                        if (!day->pics->empty()) {
                            if (const auto dayComps =
                                    mediaItem::dates(*day->pics->anyMember()).cachedModifiedDateComps()) {
                                // Sunday 1 ... Saturday 7 as Qt's Monday 1 ... Sunday 7.
                                const int qtDay = dayComps->weekday == 1 ? 7 : dayComps->weekday - 1;
                                dayRow->secondaryTitle = locale.standaloneDayName(qtDay, QLocale::LongFormat);
                            }
                        }
                        days.push_back(dayRow);
                    }
                    monthRow->children = std::move(days);
                    monthRow->isExpanded = isExpandedForKey(monthRow->key, false);
                }
                months.push_back(monthRow);
            }
            yearRow->children = std::move(months);
            yearRow->isExpanded = isExpandedForKey(yearRow->key);
        }
        m_timesSource.push_back(yearRow);
    }
}

void QuickSelections::rebuildDates(const platform::TimeZone& zone) {
    rememberItemsStates();
    m_sets.rebuildTimes(zone);
    m_oldItemsForExpansion = m_itemsAtKeys;
    rebuildTimesSource();
    fullRefresh();
}

// --- Unsaved changes and the top level -------------------------------------------------------------------------------

void QuickSelections::refreshUnsavedChanges() {
    FlatPicSet dates;
    FlatPicSet locations;
    const std::vector<MySinglePic*>& all = m_sets.allAddedMediaInOrder();
    constexpr size_t kAhead = 6;   // items whose states are fetched while one is asked (their links twice as far)
    for (size_t i = 0; i < all.size(); ++i) {
        if (i + 2 * kAhead < all.size()) {
            ItemChangeStates::prefetchPartLinks(*all[i + 2 * kAhead]);
        }
        if (i + kAhead < all.size()) {
            ItemChangeStates::prefetchChangeStates(*all[i + kAhead]);
        }
        MySinglePic* pic = all[i];
        const MySinglePic* partner = mediaItem::bundleDependentImage(*pic);
        if (mediaItem::changeStates(*pic).isThisTimeUnsaved() ||
            (partner && mediaItem::changeStates(*partner).isThisTimeUnsaved())) {
            dates.insert(pic);
        }
        if (mediaItem::changeStates(*pic).hasLocationChange() ||
            (partner && mediaItem::changeStates(*partner).hasLocationChange())) {
            locations.insert(pic);
        }
    }
    m_unsavedDateTime = std::make_shared<QuickSelectionPics>(std::move(dates));
    m_unsavedLoc = std::make_shared<QuickSelectionPics>(std::move(locations));
    m_unsavedSource.clear();
    if (!m_unsavedDateTime->empty()) {
        m_unsavedSource.push_back(makeRow(QStringLiteral("unsavedDateTime"), rowText("sidebar_category_time"),
                                          QuickSelectionRowType::Unsaved, QStringLiteral("calendar.badge.clock"),
                                          m_unsavedDateTime));
    }
    if (!m_unsavedLoc->empty()) {
        m_unsavedSource.push_back(makeRow(QStringLiteral("unsavedLocation"), rowText("sidebar_category_place"),
                                          QuickSelectionRowType::Unsaved, QStringLiteral("mappin.and.ellipse"),
                                          m_unsavedLoc));
    }
}

void QuickSelections::fullRefresh() {
    rememberItemsStates();
    std::vector<FiltersItemPtr> top;
    FiltersItemPtr all =
        makeRow(QStringLiteral("noFilter"),
                rowText(m_sets.allAddedMedia().empty() ? "quickSelections_none" : "quickSelections_all"),
                QuickSelectionRowType::None, QStringLiteral("line.3.horizontal.decrease.circle"), nullptr);
    all->symbolComp = 12;
    top.push_back(all);
    if (!m_sets.mediaWithTempIgnoredInfos().empty()) {
        top.push_back(
            makeRow(QStringLiteral("slideshowOnly"), rowText("sidebar_category_slideshow"),
                    QuickSelectionRowType::SlideshowOnly, QStringLiteral("play.rectangle"),
                    std::make_shared<const QuickSelectionPics>(FlatPicSet(m_sets.mediaWithTempIgnoredInfos()))));
    }
    FlatPicSet withAlerts;
    for (const auto& [type, pics] : m_alerts) {
        withAlerts.insert(pics.begin(), pics.end());
    }
    if (!withAlerts.empty()) {
        FiltersItemPtr row = makeRow(QStringLiteral("withAlert"), rowText("sidebar_category_warning"),
                                     QuickSelectionRowType::Alert, QStringLiteral("exclamationmark.triangle.fill"),
                                     std::make_shared<const QuickSelectionPics>(std::move(withAlerts)));
        row->children = m_alertsSource;
        row->isExpanded = isExpandedForKey(row->key, false);
        top.push_back(row);
    }
    const auto group = [&](const char* key, const char* title, const std::vector<FiltersItemPtr>& children) {
        FiltersItemPtr row =
            makeRow(QLatin1String(key), rowText(title), QuickSelectionRowType::None, QString(), nullptr);
        row->isGroupItem = true;
        row->children = children;
        row->isExpanded = isExpandedForKey(row->key);
        top.push_back(row);
    };
    refreshUnsavedChanges();
    if (!m_unsavedSource.empty()) {
        group("unsaved", "sidebar_category_unsaved", m_unsavedSource);
    }
    if (!m_ratingsSource.empty()) {
        group("rating", "quickSelections_rating", m_ratingsSource);
    }
    if (!m_timesSource.empty()) {
        group("times", "sidebar_category_dates", m_timesSource);
    }
    const QString noCamera = rowText("quickSelections_noCamera");
    const QString noLens = rowText("quickSelections_noLens");
    if (m_defaults.boolForKey(QStringLiteral("camLensDisplayType"))) {
        if (!m_camerasWithLensesSource.empty() &&
            !(m_camerasWithLensesSource.size() == 1 && m_camerasWithLensesSource.front()->title == noCamera)) {
            group("cameraLens", "quickSelections_cameraAndLens", m_camerasWithLensesSource);
        }
    } else {
        if (m_camerasSource.size() > 1 || (m_camerasSource.size() == 1 && m_camerasSource.front()->title != noCamera)) {
            group("camera", "quickSelections_camera", m_camerasSource);
        }
        if (!m_lensesSource.empty() && !(m_lensesSource.size() == 1 && m_lensesSource.front()->title == noLens)) {
            group("lens", "quickSelections_lens", m_lensesSource);
        }
    }
    if (!m_typesSource.empty()) {
        group("type", "quickSelections_fileType", m_typesSource);
    }
    if (!m_camSettingsSource.empty()) {
        group("settings", "sidebar_settings_title", m_camSettingsSource);
    }

    m_theData = std::move(top);
    const auto n = static_cast<int64_t>(m_theData.size());
    if (n < m_lastFiltersCount) {
        m_isEmptyFilterAllowed = n != 1;
    }
    m_lastFiltersCount = n;
    m_selectionAtLastRefresh.reset();
    reloadDataKeepingSelection();
    m_oldItemsForExpansion.reset();
}

void QuickSelections::flattenRows() {
    m_rows.clear();
    m_rowOfKey.clear();
    std::function<void(const std::vector<FiltersItemPtr>&, int, MyFiltersItem*)> walk =
        [&](const std::vector<FiltersItemPtr>& items, int level, MyFiltersItem* parent) {
            for (const FiltersItemPtr& item : items) {
                m_rowOfKey.insert(item->key, static_cast<int>(m_rows.size()));
                m_rows.push_back({item.get(), level, parent});
                if (item->children && item->isExpanded.value_or(false)) {
                    walk(*item->children, level + 1, item.get());
                }
            }
        };
    walk(m_theData, 0, nullptr);
}

int QuickSelections::rowForKey(const QString& key) const { return m_rowOfKey.value(key, -1); }

int QuickSelections::rowOf(const MyFiltersItem* item) const { return item ? rowForKey(item->key) : -1; }

void QuickSelections::verifyTimeLayersType() {
    TimeLayers layers;
    const auto take = [](std::optional<int>& field, int value) {
        if (!field) {
            field = value;
        } else if (*field != value) {
            field = -1;
        }
    };
    for (int row : selectedRows()) {
        const QString& key = m_rows[static_cast<size_t>(row)].item->key;
        if (!key.startsWith(QLatin1String("time/"))) {
            continue;
        }
        const QStringList parts = key.split(QLatin1Char('/'));
        if (parts.size() >= 2) {
            take(layers.year, parts[1].section(QStringLiteral(" - "), 1).toInt());
        }
        if (parts.size() >= 3) {
            take(layers.month, parts[2].toInt());
        }
        if (parts.size() >= 4) {
            take(layers.day, parts[3].toInt());
        }
    }
    m_timeLayers = layers;
}
