#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "filters/QuickSelectionValueSets.h"

#include "filters/QuickSelectionTexts.h"
#include "media/MediaFolder.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "platform/CivilTime.h"
#include "platform/Localized.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <cstring>
#include <span>
#include <map>
#include <unordered_map>
#include <utility>

namespace {

const QString kKeepers = QStringLiteral("keepers");
const QString kNeutrals = QStringLiteral("neutrals");
const QString kRejects = QStringLiteral("rejects");

QString valueSetText(const char* key) { return platform::localized(QLatin1String(key)); }

using NodeKind = QuickSelectionValueNode::Kind;

// The item leaves the leaf at the end of the path; nodes left empty go, from the leaf up.
void leavePath(QuickSelectionValueTree& tree, std::initializer_list<QString> path, MySinglePic* pic) {
    auto it = path.begin();
    auto top = tree.find(*it);
    if (top == tree.end()) {
        return;
    }
    std::vector<std::pair<QuickSelectionValueNode*, QuickSelectionValueTree::iterator>> walked;   // parent, entry
    QuickSelectionValueNode* node = top->second.get();
    for (++it; it != path.end(); ++it) {
        auto next = node->entries.find(*it);
        if (next == node->entries.end()) {
            return;
        }
        walked.emplace_back(node, next);
        node = next->second.get();
    }
    if (!node->entries.empty() || node->pics->isUnion()) {
        return;   // the path ends above the leaves
    }
    node->pics->own().erase(pic);
    for (auto step = walked.rbegin(); step != walked.rend(); ++step) {
        if (!step->second->second->pics->empty()) {
            return;
        }
        step->first->eraseEntry(step->second);
    }
    if (top->second->pics->empty()) {
        tree.erase(top);
    }
}

// The item leaves every leaf below the node; nodes left empty go.
void leaveAllBelow(QuickSelectionValueNode& node, MySinglePic* pic) {
    if (!node.pics->isUnion()) {
        node.pics->own().erase(pic);
        return;
    }
    for (auto entry = node.entries.begin(); entry != node.entries.end();) {
        leaveAllBelow(*entry->second, pic);
        entry = entry->second->pics->empty() ? node.eraseEntry(entry) : std::next(entry);
    }
}

// The item leaves the node under the key, whatever entries below it hold it; nodes left empty go.
void leaveNodeAndLeaves(QuickSelectionValueTree& tree, const QString& key, MySinglePic* pic) {
    auto top = tree.find(key);
    if (top == tree.end()) {
        return;
    }
    leaveAllBelow(*top->second, pic);
    if (top->second->pics->empty()) {
        tree.erase(top);
    }
}

// The leaf at the end of a path, its nodes made where missing (the top one of the given kind): the set the item
// joins.
template <typename Path>
void pathSets(QuickSelectionValueTree& tree, const Path& path, std::vector<FlatPicSet*>& into,
              NodeKind topKind = NodeKind::Union) {
    auto it = path.begin();
    const auto last = std::prev(path.end());
    std::unique_ptr<QuickSelectionValueNode>& top = tree[*it];
    if (!top) {
        top = std::make_unique<QuickSelectionValueNode>(it == last ? NodeKind::Leaf : topKind);
    }
    QuickSelectionValueNode* node = top.get();
    for (++it; it != path.end(); ++it) {
        node = &node->entry(*it, it == last ? NodeKind::Leaf : NodeKind::Union);
    }
    into.push_back(&node->pics->own());
}

// The item joins the leaf at the end of the path.
template <typename Path>
void joinPath(QuickSelectionValueTree& tree, const Path& path, MySinglePic* pic) {
    std::vector<FlatPicSet*> sets;
    pathSets(tree, path, sets);
    for (FlatPicSet* set : sets) {
        set->insert(pic);
    }
}

// The sets one registration files its items in. First every item's combinations of values are looked up, in the
// order the items came (the nodes of each distinct combination only once); then every set grows once to its new size
// and takes its new members in the order of their places in its table, so each table fills from its start to its end.
// Texts that key a combination of values, hashed once.
template <size_t N>
struct TextsKey {
    explicit TextsKey(std::array<QString, N> values) : texts(std::move(values)) {
        for (const QString& text : texts) {
            hash = hash * 31 + qHash(text);
        }
    }
    bool operator==(const TextsKey& other) const { return hash == other.hash && texts == other.texts; }

    std::array<QString, N> texts;
    size_t hash = 0;
};

struct TextsKeyHash {
    template <size_t N>
    size_t operator()(const TextsKey<N>& key) const noexcept {
        return key.hash;
    }
};

// Combinations keyed by a number (a setting's bits, a day): few distinct keys, looked up for every item, so they
// sit in one small open-addressing table (linear probing, at most half full).
class NumberCombinations {
public:
    // The combination filed under this key, or null.
    [[nodiscard]] const uint32_t* find(uint64_t key) const {
        if (m_slots.empty()) {
            return nullptr;
        }
        for (size_t i = home(key);; i = (i + 1) & (m_slots.size() - 1)) {
            const Slot& slot = m_slots[i];
            if (!slot.used) {
                return nullptr;
            }
            if (slot.key == key) {
                return &slot.combination;
            }
        }
    }
    // Files a key that find() does not know.
    void insert(uint64_t key, uint32_t combination) {
        if ((m_size + 1) * 2 > m_slots.size()) {
            std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(std::max<size_t>(64, m_slots.size() * 2)));
            m_bits = std::countr_zero(m_slots.size());
            for (const Slot& slot : old) {
                if (slot.used) {
                    place(slot);
                }
            }
        }
        place({key, combination, true});
        ++m_size;
    }

private:
    struct Slot {
        uint64_t key = 0;
        uint32_t combination = 0;
        bool used = false;
    };
    [[nodiscard]] size_t home(uint64_t key) const {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - m_bits));
    }
    void place(const Slot& slot) {
        size_t i = home(slot.key);
        while (m_slots[i].used) {
            i = (i + 1) & (m_slots.size() - 1);
        }
        m_slots[i] = slot;
    }

    std::vector<Slot> m_slots;
    size_t m_size = 0;
    int m_bits = 0;
};

class SetFiling {
public:
    explicit SetFiling(size_t items) {
        m_items.reserve(items);
        m_filed.reserve(items * 9);
    }

    // A combination of values: the sets its items join (a set shared by two trees counts once).
    uint32_t combinationOf(std::vector<FlatPicSet*> sets) {
        std::sort(sets.begin(), sets.end());
        sets.erase(std::unique(sets.begin(), sets.end()), sets.end());
        m_combinations.push_back({std::move(sets), 0});
        return static_cast<uint32_t>(m_combinations.size() - 1);
    }
    void beginItem(MySinglePic* pic) { m_items.push_back({pic, static_cast<uint32_t>(m_filed.size())}); }
    void file(uint32_t combination) {
        m_filed.push_back(combination);
        ++m_combinations[combination].items;
    }
    void finish() {
        std::unordered_map<FlatPicSet*, size_t> added;
        for (const Combination& combination : m_combinations) {
            for (FlatPicSet* set : combination.sets) {
                added[set] += combination.items;
            }
        }
        for (const auto& [set, count] : added) {
            set->reserve(set->size() + count);
        }
        // The items in the order of their places, by the leading bits of that order only (a counting sort): items
        // that share those bits land within a few slots of each other in any table, so each table still fills
        // from its start to its end.
        int bits = 4;
        while (bits < 16 && (size_t{1} << (bits + 3)) < m_items.size()) {
            ++bits;
        }
        const auto bucketOf = [bits](const MySinglePic* pic) {
            return static_cast<size_t>(FlatPicSet::placeOrder(pic) >> (64 - bits));
        };
        std::vector<uint32_t> starts((size_t{1} << bits) + 1, 0);
        for (const Item& item : m_items) {
            ++starts[bucketOf(item.pic) + 1];
        }
        for (size_t b = 1; b < starts.size(); ++b) {
            starts[b] += starts[b - 1];
        }
        std::vector<uint32_t> order(m_items.size());
        for (uint32_t i = 0; i < order.size(); ++i) {
            order[starts[bucketOf(m_items[i].pic)]++] = i;
        }
        m_items.push_back({nullptr, static_cast<uint32_t>(m_filed.size())});   // the end of the last item
        // The items are met at random places of the lists: each is fetched a few items ahead.
        constexpr size_t kAhead = 8;
        for (size_t j = 0; j < order.size(); ++j) {
            if (j + 2 * kAhead < order.size()) {
                __builtin_prefetch(&m_items[order[j + 2 * kAhead]]);
            }
            if (j + kAhead < order.size()) {
                __builtin_prefetch(&m_filed[m_items[order[j + kAhead]].firstFiled]);
            }
            const uint32_t i = order[j];
            for (size_t k = m_items[i].firstFiled; k < m_items[i + 1].firstFiled; ++k) {
                for (FlatPicSet* set : m_combinations[m_filed[k]].sets) {
                    set->insertInPlaceOrder(m_items[i].pic);
                }
            }
        }
    }

    // The combinations met so far, by their values.
    std::unordered_map<QString, uint32_t> ratings;
    std::unordered_map<TextsKey<2>, uint32_t, TextsKeyHash> types;
    std::unordered_map<TextsKey<4>, uint32_t, TextsKeyHash> cameras;
    NumberCombinations settings[5];
    NumberCombinations days;

private:
    struct Combination {
        std::vector<FlatPicSet*> sets;
        size_t items = 0;
    };
    struct Item {
        MySinglePic* pic;
        uint32_t firstFiled;
    };
    std::vector<Combination> m_combinations;
    std::vector<Item> m_items;
    std::vector<uint32_t> m_filed;
};

std::optional<double> numberOf(const QVariant& value) {
    bool ok = false;
    const double n = value.toDouble(&ok);
    return ok && std::isfinite(n) ? std::optional<double>(n) : std::nullopt;
}

}   // namespace

QuickSelectionValueNode::QuickSelectionValueNode(Kind kind)
    : pics(kind == Kind::Leaf ? std::make_shared<QuickSelectionPics>()
                              : QuickSelectionPics::makeUnion(kind == Kind::Union)) {}

QuickSelectionValueNode& QuickSelectionValueNode::entry(const QString& value, Kind kind) {
    std::unique_ptr<QuickSelectionValueNode>& node = entries[value];
    if (!node) {
        node = std::make_unique<QuickSelectionValueNode>(kind);
        pics->addPart(node->pics);
    }
    return *node;
}

std::map<QString, std::unique_ptr<QuickSelectionValueNode>>::iterator QuickSelectionValueNode::eraseEntry(
    std::map<QString, std::unique_ptr<QuickSelectionValueNode>>::iterator entry) {
    pics->removePart(entry->second->pics.get());
    return entries.erase(entry);
}

QuickSelectionValueSets::QuickSelectionValueSets()
    : m_titles{valueSetText("quickSelections_typePic"), valueSetText("quickSelections_typeGrp"),
               valueSetText("quickSelections_typeMov"), valueSetText("quickSelections_typeCar"),
               valueSetText("sidebar_settings_type_1"), valueSetText("sidebar_settings_type_2"),
               valueSetText("sidebar_settings_type_3"), valueSetText("sidebar_settings_type_4"),
               valueSetText("sidebar_settings_type_5")},
      m_zone(platform::TimeZone::system()) {
    for (const QString& key : {kKeepers, kNeutrals, kRejects}) {
        m_ratings[key] = std::make_shared<QuickSelectionPics>();
    }
}

// --- The values of one item ------------------------------------------------------------------------------------------

QString QuickSelectionValueSets::ratingKey(const MySinglePic& pic) {
    return mediaItem::isKeeper(pic) ? kKeepers : mediaItem::isRejected(pic) ? kRejects : kNeutrals;
}

QString QuickSelectionValueSets::typeCategory(const MySinglePic& pic) const {
    if (mediaItem::bundleDependentImage(pic)) {
        return m_titles.groups;
    }
    return mediaItem::isMovie(pic) ? m_titles.movies : m_titles.photos;
}

QString QuickSelectionValueSets::cameraKey(const MySinglePic& pic) {
    const QString key = mediaItem::pivMakeModel(pic);
    return key.isEmpty() ? QStringLiteral("-") : key;
}

QString QuickSelectionValueSets::bodySerial(const MySinglePic& pic) {
    return bodySerialOf(mediaItem::changeStates(pic).pivBodySn());
}

QString QuickSelectionValueSets::bodySerialOf(const QString& serial) {
    return serial.isEmpty() ? QStringLiteral("-") : serial;
}

QString QuickSelectionValueSets::lensKey(const MySinglePic& pic) {
    return lensKeyOf(mediaItem::changeStates(pic).lensInfos());
}

QString QuickSelectionValueSets::lensKeyOf(const std::optional<LensRecord>& lens) {
    const QString key = lens ? lens->makeModel() : QString();
    return key.isNull() ? QStringLiteral("") : key;
}

QString QuickSelectionValueSets::lensSerial(const MySinglePic& pic) {
    return lensSerialOf(mediaItem::changeStates(pic).lensInfos());
}

QString QuickSelectionValueSets::lensSerialOf(const std::optional<LensRecord>& lens) {
    const QString sn = lens ? lens->sn : QString();
    return sn.isEmpty() ? QStringLiteral("-") : sn;
}

std::optional<double> QuickSelectionValueSets::keyForDigitalZoom(double ratio) {
    if (!(ratio > 1.01)) {
        return std::nullopt;
    }
    return std::floor(ratio * 100.0 + 0.5) / 100.0;
}

QString QuickSelectionValueSets::valueKey(double value) { return QString::number(value, 'g', 15); }

std::vector<std::pair<QString, QString>> QuickSelectionValueSets::settingValues(const MySinglePic& pic) const {
    std::vector<std::pair<QString, QString>> values;
    const std::vector<SettingNumber> numbers = settingNumbers(pic);
    values.reserve(numbers.size());
    for (const SettingNumber& number : numbers) {
        values.emplace_back(settingTitle(number.setting), cachedValueKey(number.value));
    }
    return values;
}

const QString& QuickSelectionValueSets::settingTitle(Setting setting) const {
    switch (setting) {
    case Setting::Aperture:
        return m_titles.aperture;
    case Setting::FocalLength:
        return m_titles.focalLength;
    case Setting::ExposureTime:
        return m_titles.exposureTime;
    case Setting::DigitalZoom:
        return m_titles.digitalZoom;
    case Setting::Iso:
        break;
    }
    return m_titles.iso;
}

std::vector<QuickSelectionValueSets::SettingNumber> QuickSelectionValueSets::settingNumbers(const MySinglePic& pic) {
    std::array<SettingNumber, 5> numbers{};
    const size_t count = settingNumbersIn(mediaItem::exifDict(pic), numbers);
    return {numbers.begin(), numbers.begin() + static_cast<std::ptrdiff_t>(count)};
}

size_t QuickSelectionValueSets::settingNumbersIn(const QVariantMap& exif, std::array<SettingNumber, 5>& numbers) {
    size_t count = 0;
    if (exif.isEmpty()) {
        return count;
    }
    // The field names made once: a lookup by a Latin-1 text would build a string for every item and field.
    static const QString kFNumber = QStringLiteral("FNumber"), kFocalLength = QStringLiteral("FocalLength"),
                         kExposureTime = QStringLiteral("ExposureTime"),
                         kDigitalZoom = QStringLiteral("DigitalZoomRatio"),
                         kIsoRatings = QStringLiteral("ISOSpeedRatings"), kIsoSpeed = QStringLiteral("ISOSpeed");
    const auto field = [&exif](const QString& name) -> const QVariant* {
        const auto it = exif.constFind(name);
        return it == exif.constEnd() ? nullptr : &it.value();
    };
    const auto push = [&numbers, &count](Setting setting, double value) { numbers[count++] = {setting, value}; };
    const auto plain = [&](const QString& name, Setting setting) {
        if (const QVariant* value = field(name)) {
            if (const std::optional<double> n = numberOf(*value)) {
                push(setting, *n);
            }
        }
    };
    plain(kFNumber, Setting::Aperture);
    plain(kFocalLength, Setting::FocalLength);
    plain(kExposureTime, Setting::ExposureTime);
    if (const QVariant* zoomRatio = field(kDigitalZoom)) {
        if (const std::optional<double> ratio = numberOf(*zoomRatio)) {
            if (const std::optional<double> zoom = keyForDigitalZoom(*ratio)) {
                push(Setting::DigitalZoom, *zoom);
            }
        }
    }
    // ISO: the first rating when the list is there (an empty list names none), else "ISOSpeed"; never 0.
    std::optional<double> iso;
    if (const QVariant* ratings = field(kIsoRatings)) {
        if (ratings->typeId() == QMetaType::QVariantList) {
            const QVariantList& list = *static_cast<const QVariantList*>(ratings->constData());
            if (!list.isEmpty()) {
                iso = numberOf(list.front());
            }
        } else {
            const QVariantList list = ratings->toList();
            if (!list.isEmpty()) {
                iso = numberOf(list.front());
            } else if (ratings->typeId() != QMetaType::QStringList) {
                iso = numberOf(*ratings);
            }
        }
    } else if (const QVariant* speed = field(kIsoSpeed)) {
        iso = numberOf(*speed);
    }
    if (iso && static_cast<int64_t>(*iso) != 0) {
        push(Setting::Iso, static_cast<double>(static_cast<int64_t>(*iso)));
    }
    return count;
}

QString QuickSelectionValueSets::cachedValueKey(double value) const {
    // Items share few distinct values: each is written once (keyed by its bits, so -0 and 0 stay apart as before).
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    auto it = m_valueKeys.find(bits);
    if (it == m_valueKeys.end()) {
        if (m_valueKeys.size() > 4096) {
            m_valueKeys.clear();
        }
        it = m_valueKeys.emplace(bits, valueKey(value)).first;
    }
    return it->second;
}

ItemDates::DateComps QuickSelectionValueSets::dateComps(platform::Date date, const platform::TimeZone& zone) {
    const platform::CivilDateTime local = zone.localFromDate(date);
    ItemDates::DateComps comps;
    comps.era = local.year > 0 ? 1 : 0;
    comps.year = local.year > 0 ? local.year : 1 - local.year;
    comps.month = local.month;
    comps.day = local.day;
    comps.weekday =
        platform::civil::weekdayFromDays(platform::civil::daysFromCivil(local.year, local.month, local.day)) + 1;
    return comps;
}

QString QuickSelectionValueSets::yearKey(const ItemDates::DateComps& comps) {
    return QStringLiteral("%1 - %2").arg(comps.era).arg(comps.year);
}

std::array<QString, 3> QuickSelectionValueSets::timePath(const ItemDates::DateComps& comps) const {
    static const std::array<QString, 32> kNumbers = [] {
        std::array<QString, 32> numbers;
        for (int i = 0; i < 32; ++i) {
            numbers[static_cast<size_t>(i)] = QString::number(i);
        }
        return numbers;
    }();
    const auto number = [](int n) { return n >= 0 && n < 32 ? kNumbers[static_cast<size_t>(n)] : QString::number(n); };
    auto year = m_yearKeys.find({comps.era, comps.year});
    if (year == m_yearKeys.end()) {
        year = m_yearKeys.emplace(std::pair{comps.era, comps.year}, yearKey(comps)).first;
    }
    return {year->second, number(comps.month), number(comps.day)};
}

bool QuickSelectionValueSets::isIgnoringMetadata(const MySinglePic& pic) {
    const MediaFolder* folder = mediaItem::spSingleRealFolder(pic);
    return folder && folder->isEXIFIgnored();
}

std::shared_ptr<QuickSelectionPics> QuickSelectionValueSets::ratingSet(const QString& key) const {
    const auto it = m_ratings.find(key);
    return it == m_ratings.end() ? nullptr : it->second;
}

bool QuickSelectionValueSets::hasAnyCameraOrLensOrRating() const {
    if (!m_cameras.empty() || !m_lenses.empty()) {
        return true;
    }
    for (const auto& [key, set] : m_ratings) {
        if (!set->empty()) {
            return true;
        }
    }
    return false;
}

// --- Registering -----------------------------------------------------------------------------------------------------

bool QuickSelectionValueSets::add(const std::vector<MySinglePic*>& pics) {
    bool any = false;
    m_allAddedMedia.reserve(m_allAddedMedia.size() + pics.size());
    m_addedInOrder.reserve(m_addedInOrder.size() + pics.size());
    SetFiling filing(pics.size());
    std::vector<FlatPicSet*> sets;
    const auto lookUp = [&](auto& cache, const auto& key, const auto& makeSets) {
        auto it = cache.find(key);
        if (it == cache.end()) {
            sets.clear();
            makeSets();
            it = cache.emplace(key, filing.combinationOf(sets)).first;
        }
        return it->second;
    };
    const auto lookUpNumber = [&](NumberCombinations& cache, uint64_t key, const auto& makeSets) {
        if (const uint32_t* found = cache.find(key)) {
            return *found;
        }
        sets.clear();
        makeSets();
        const uint32_t combination = filing.combinationOf(sets);
        cache.insert(key, combination);
        return combination;
    };
    constexpr size_t kAhead = 4;   // items whose values are fetched while one is filed (their links twice as far)
    for (size_t i = 0; i < pics.size(); ++i) {
        if (i + 2 * kAhead < pics.size() && pics[i + 2 * kAhead]) {
            ItemChangeStates::prefetchPartLinks(*pics[i + 2 * kAhead]);
        }
        if (i + kAhead < pics.size() && pics[i + kAhead]) {
            ItemChangeStates::prefetchFilingValues(*pics[i + kAhead]);
            m_allAddedMedia.prefetch(pics[i + kAhead]);
        }
        MySinglePic* pic = pics[i];
        if (!pic) {
            continue;
        }
        filing.beginItem(pic);
        if (m_allAddedMedia.insert(pic)) {
            m_addedInOrder.push_back(pic);
            any = true;
            const QString rating = ratingKey(*pic);
            filing.file(lookUp(filing.ratings, rating, [&] { sets.push_back(&m_ratings[rating]->own()); }));
            const TextsKey<2> type({typeCategory(*pic), quick_selection_texts::typeStringForPic(*pic)});
            filing.file(lookUp(filing.types, type, [&] { pathSets(m_types, type.texts, sets); }));
            for (const QString& extension : mediaItem::spSidecarExtensions(*pic)) {
                if (quick_selection_texts::isExtensionRealSidecar(extension)) {
                    sets.clear();
                    pathSets(m_types, std::array{m_titles.sidecars, extension}, sets, NodeKind::OverlappingUnion);
                    filing.file(filing.combinationOf(sets));
                }
            }
            if (isIgnoringMetadata(*pic)) {
                m_ignored.insert(pic);
                continue;
            }
            // The EXIF dictionary is fetched once for the body serial and the settings, the lens record once
            // for the lens and its serial.
            const QVariantMap exif = mediaItem::exifDict(*pic);
            const std::optional<LensRecord> lens = mediaItem::changeStates(*pic).lensInfos();
            const TextsKey<4> cameraPath({cameraKey(*pic),
                                          bodySerialOf(ItemChangeStates::bodySnIn(exif, mediaItem::exifAuxDict(*pic))),
                                          lensKeyOf(lens), lensSerialOf(lens)});
            const std::array<QString, 4>& camera = cameraPath.texts;
            filing.file(lookUp(filing.cameras, cameraPath, [&] {
                pathSets(m_cameras, std::array{camera[0], camera[1]}, sets);
                pathSets(m_lenses, std::array{camera[2], camera[3]}, sets);
                pathSets(m_camerasWithLenses, camera, sets);
            }));
            std::array<SettingNumber, 5> numbers;
            const size_t settings = settingNumbersIn(exif, numbers);
            for (const SettingNumber& number : std::span(numbers.data(), settings)) {
                uint64_t bits = 0;
                std::memcpy(&bits, &number.value, sizeof bits);
                filing.file(lookUpNumber(filing.settings[static_cast<size_t>(number.setting)], bits, [&] {
                    pathSets(m_camSettings, std::array{settingTitle(number.setting), cachedValueKey(number.value)},
                             sets);
                }));
            }
        } else if (isIgnoringMetadata(*pic)) {
            continue;
        }
        // Date entries for every given item, as addTimes() makes them.
        const platform::OptionalDate date = mediaItem::dates(*pic).spDateTimeModified();
        if (!date) {
            continue;
        }
        const ItemDates::DateComps comps = dateComps(*date, m_zone);
        mediaItem::dates(*pic).setCachedModifiedDateComps(comps);
        const uint64_t day = (static_cast<uint64_t>(static_cast<uint32_t>(comps.era)) << 48) ^
                             (static_cast<uint64_t>(static_cast<uint32_t>(comps.year)) << 16) ^
                             (static_cast<uint64_t>(static_cast<uint32_t>(comps.month)) << 8) ^
                             static_cast<uint64_t>(static_cast<uint32_t>(comps.day) & 0xff);
        filing.file(lookUpNumber(filing.days, day, [&] { pathSets(m_times, timePath(comps), sets); }));
    }
    filing.finish();
    QuickSelectionPics::noteChange();
    return any;
}

std::vector<MySinglePic*> QuickSelectionValueSets::remove(const std::vector<MySinglePic*>& pics) {
    std::vector<MySinglePic*> removed;
    for (MySinglePic* given : pics) {
        MySinglePic* pic = given && mediaItem::bundleMasterImage(*given) ? mediaItem::bundleMasterImage(*given) : given;
        if (!pic) {
            continue;
        }
        m_ignored.erase(pic);
        if (m_allAddedMedia.erase(pic) == 0) {
            continue;
        }
        removed.push_back(pic);
        const QString camera = cameraKey(*pic);
        leaveNodeAndLeaves(m_cameras, camera, pic);
        leaveNodeAndLeaves(m_lenses, lensKey(*pic), pic);
        // Under its camera, whatever body, lens and serial number it had when it came.
        leaveNodeAndLeaves(m_camerasWithLenses, camera, pic);
        leavePath(m_types, {typeCategory(*pic), quick_selection_texts::typeStringForPic(*pic)}, pic);
        if (m_types.contains(m_titles.sidecars)) {
            leaveNodeAndLeaves(m_types, m_titles.sidecars, pic);
        }
        for (const auto& [key, set] : m_ratings) {   // whatever rating it had when it came
            set->own().erase(pic);
        }
        for (const auto& [title, value] : settingValues(*pic)) {
            leavePath(m_camSettings, {title, value}, pic);
        }
    }
    if (!removed.empty()) {
        std::erase_if(m_addedInOrder, [this](MySinglePic* pic) { return !m_allAddedMedia.contains(pic); });
    }
    // The date entries go with the items that left (a dependent's master too, whose entries would otherwise stay
    // behind with an item no longer registered), and with the given items.
    removeTimes(removed);
    removeTimes(pics);
    return removed;
}

void QuickSelectionValueSets::refreshRatings(const std::vector<MySinglePic*>& pics) {
    for (MySinglePic* pic : pics) {
        const QString key = ratingKey(*pic);
        for (const auto& [rating, set] : m_ratings) {
            if (rating == key) {
                set->own().insert(pic);
            } else {
                set->own().erase(pic);
            }
        }
    }
}

// --- Dates -----------------------------------------------------------------------------------------------------------

void QuickSelectionValueSets::addTimes(const std::vector<MySinglePic*>& pics) {
    for (MySinglePic* pic : pics) {
        if (!pic || isIgnoringMetadata(*pic)) {
            continue;
        }
        const platform::OptionalDate date = mediaItem::dates(*pic).spDateTimeModified();
        if (!date) {
            continue;
        }
        mediaItem::dates(*pic).setCachedModifiedDateComps(dateComps(*date, m_zone));
        addTimesForPic(*pic);
    }
}

void QuickSelectionValueSets::addTimesForPic(MySinglePic& pic) {
    const std::optional<ItemDates::DateComps> comps = mediaItem::dates(pic).cachedModifiedDateComps();
    if (comps) {
        joinPath(m_times, timePath(*comps), &pic);
    }
}

bool QuickSelectionValueSets::refreshTimes(const std::vector<MySinglePic*>& pics) {
    bool moved = false;
    for (MySinglePic* pic : pics) {
        const platform::OptionalDate date = mediaItem::dates(*pic).spDateTimeModified();
        const std::optional<ItemDates::DateComps> now =
            date ? std::optional<ItemDates::DateComps>(dateComps(*date, m_zone)) : std::nullopt;
        if (now == mediaItem::dates(*pic).cachedModifiedDateComps()) {
            continue;
        }
        removeTimesForPic(*pic);
        mediaItem::dates(*pic).setCachedModifiedDateComps(now);
        addTimesForPic(*pic);
        moved = true;
    }
    return moved;
}

void QuickSelectionValueSets::removeTimes(const std::vector<MySinglePic*>& pics) {
    for (MySinglePic* pic : pics) {
        if (pic) {
            removeTimesForPic(*pic);
        }
    }
}

void QuickSelectionValueSets::removeTimesForPic(MySinglePic& pic) {
    const std::optional<ItemDates::DateComps> comps = mediaItem::dates(pic).cachedModifiedDateComps();
    if (!comps) {
        return;
    }
    const std::array<QString, 3> path = timePath(*comps);
    leavePath(m_times, {path[0], path[1], path[2]}, &pic);
    mediaItem::dates(pic).setCachedModifiedDateComps(std::nullopt);
}

void QuickSelectionValueSets::rebuildTimes(const platform::TimeZone& zone) {
    m_zone = zone;
    m_times.clear();
    for (MySinglePic* pic : m_addedInOrder) {
        mediaItem::dates(*pic).setCachedModifiedDateComps(std::nullopt);
    }
    addTimes(m_addedInOrder);
}
