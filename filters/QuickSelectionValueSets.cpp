#include "filters/QuickSelectionValueSets.h"

#include "filters/QuickSelectionTexts.h"
#include "media/MediaFolder.h"
#include "platform/CivilTime.h"
#include "platform/Localized.h"

#include <cmath>
#include <cstring>
#include <unordered_map>

// Items for many sets, taken into each set at once: the set grows once to its new size instead of step by step.
class QuickSelectionSetBatch {
public:
    void add(PicSet& set, MySinglePic* pic) {
        if (&set != m_lastSet) {
            m_last = &m_pending[&set];
            m_lastSet = &set;
        }
        m_last->push_back(pic);
    }
    ~QuickSelectionSetBatch() {
        for (auto& [set, pics] : m_pending) {
            set->reserve(set->size() + pics.size());
            set->insert(pics.begin(), pics.end());
        }
    }

private:
    std::unordered_map<PicSet*, std::vector<MySinglePic*>> m_pending;
    PicSet* m_lastSet = nullptr;
    std::vector<MySinglePic*>* m_last = nullptr;
};

namespace {

const QString kKeepers = QStringLiteral("keepers");
const QString kNeutrals = QStringLiteral("neutrals");
const QString kRejects = QStringLiteral("rejects");

QString valueSetText(const char* key) { return platform::localized(QLatin1String(key)); }

// The item joins every node along the path; the last value is its leaf. With a batch, the sets take it when the
// batch ends.
void joinPath(QuickSelectionValueTree& tree, std::initializer_list<QString> path, MySinglePic* pic,
              QuickSelectionSetBatch* batch = nullptr) {
    const auto join = [batch, pic](PicSet& set) { batch ? batch->add(set, pic) : void(set.insert(pic)); };
    auto it = path.begin();
    std::unique_ptr<QuickSelectionValueNode>& top = tree[*it];
    if (!top) {
        top = std::make_unique<QuickSelectionValueNode>();
    }
    QuickSelectionValueNode* node = top.get();
    join(*node->pics);
    for (++it; it != path.end(); ++it) {
        node = &node->entry(*it);
        join(*node->pics);
    }
}

// The item leaves the nodes along the path; the first node that became empty goes, and the walk ends there.
void leavePath(QuickSelectionValueTree& tree, std::initializer_list<QString> path, MySinglePic* pic) {
    auto it = path.begin();
    auto top = tree.find(*it);
    if (top == tree.end()) {
        return;
    }
    top->second->pics->erase(pic);
    if (top->second->pics->empty()) {
        tree.erase(top);
        return;
    }
    QuickSelectionValueNode* node = top->second.get();
    for (++it; it != path.end(); ++it) {
        auto next = node->entries.find(*it);
        if (next == node->entries.end()) {
            return;
        }
        next->second->pics->erase(pic);
        if (next->second->pics->empty()) {
            node->entries.erase(next);
            return;
        }
        node = next->second.get();
    }
}

// The item leaves the node under the key and, when the node stays, every one of its leaves (empty ones go).
void leaveNodeAndLeaves(QuickSelectionValueTree& tree, const QString& key, MySinglePic* pic) {
    auto top = tree.find(key);
    if (top == tree.end()) {
        return;
    }
    QuickSelectionValueNode& node = *top->second;
    node.pics->erase(pic);
    if (node.pics->empty()) {
        tree.erase(top);
        return;
    }
    for (auto leaf = node.entries.begin(); leaf != node.entries.end();) {
        leaf->second->pics->erase(pic);
        leaf = leaf->second->pics->empty() ? node.entries.erase(leaf) : std::next(leaf);
    }
}

std::optional<double> numberOf(const QVariant& value) {
    bool ok = false;
    const double n = value.toDouble(&ok);
    return ok && std::isfinite(n) ? std::optional<double>(n) : std::nullopt;
}

} // namespace

QuickSelectionValueNode& QuickSelectionValueNode::entry(const QString& value) {
    std::unique_ptr<QuickSelectionValueNode>& node = entries[value];
    if (!node) {
        node = std::make_unique<QuickSelectionValueNode>();
    }
    return *node;
}

QuickSelectionValueSets::QuickSelectionValueSets()
    : m_titles{valueSetText("quickSelections_typePic"),      valueSetText("quickSelections_typeGrp"),      valueSetText("quickSelections_typeMov"),
               valueSetText("quickSelections_typeCar"),      valueSetText("sidebar_settings_type_1"),      valueSetText("sidebar_settings_type_2"),
               valueSetText("sidebar_settings_type_3"),      valueSetText("sidebar_settings_type_4"),      valueSetText("sidebar_settings_type_5")},
      m_zone(platform::TimeZone::system()) {
    for (const QString& key : {kKeepers, kNeutrals, kRejects}) {
        m_ratings[key] = std::make_shared<PicSet>();
    }
}

// --- The values of one item ------------------------------------------------------------------------------------------

QString QuickSelectionValueSets::ratingKey(const MySinglePic& pic) {
    return pic.isKeeper() ? kKeepers : pic.isRejected() ? kRejects : kNeutrals;
}

QString QuickSelectionValueSets::typeCategory(const MySinglePic& pic) const {
    if (pic.bundleDependentImage()) {
        return m_titles.groups;
    }
    return pic.isMovie() ? m_titles.movies : m_titles.photos;
}

QString QuickSelectionValueSets::cameraKey(const MySinglePic& pic) {
    const QString key = pic.pivMakeModel();
    return key.isEmpty() ? QStringLiteral("-") : key;
}

QString QuickSelectionValueSets::bodySerial(const MySinglePic& pic) {
    const QString sn = pic.pivBodySn();
    return sn.isEmpty() ? QStringLiteral("-") : sn;
}

QString QuickSelectionValueSets::lensKey(const MySinglePic& pic) {
    const QString key = pic.pivMakeModelLens();
    return key.isNull() ? QStringLiteral("") : key;
}

QString QuickSelectionValueSets::lensSerial(const MySinglePic& pic) {
    const std::optional<QVariantMap> infos = pic.lensInfos();
    const QString sn = infos ? infos->value(QStringLiteral("sn")).toString() : QString();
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
    const QVariantMap exif = pic.exifDict();
    if (exif.isEmpty()) {
        return values;
    }
    // The field names made once: a lookup by a Latin-1 text would build a string for every item and field.
    static const QString kFNumber = QStringLiteral("FNumber"), kFocalLength = QStringLiteral("FocalLength"),
                         kExposureTime = QStringLiteral("ExposureTime"), kDigitalZoom = QStringLiteral("DigitalZoomRatio"),
                         kIsoRatings = QStringLiteral("ISOSpeedRatings"), kIsoSpeed = QStringLiteral("ISOSpeed");
    const auto field = [&exif](const QString& name) -> const QVariant* {
        const auto it = exif.constFind(name);
        return it == exif.constEnd() ? nullptr : &it.value();
    };
    values.reserve(5);
    const auto plain = [&](const QString& name, const QString& title) {
        if (const QVariant* value = field(name)) {
            if (const std::optional<double> n = numberOf(*value)) {
                values.emplace_back(title, cachedValueKey(*n));
            }
        }
    };
    plain(kFNumber, m_titles.aperture);
    plain(kFocalLength, m_titles.focalLength);
    plain(kExposureTime, m_titles.exposureTime);
    if (const QVariant* zoomRatio = field(kDigitalZoom)) {
        if (const std::optional<double> ratio = numberOf(*zoomRatio)) {
            if (const std::optional<double> zoom = keyForDigitalZoom(*ratio)) {
                values.emplace_back(m_titles.digitalZoom, cachedValueKey(*zoom));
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
        values.emplace_back(m_titles.iso, cachedValueKey(static_cast<double>(static_cast<int64_t>(*iso))));
    }
    return values;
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

MySinglePic::DateComps QuickSelectionValueSets::dateComps(platform::Date date, const platform::TimeZone& zone) {
    const platform::CivilDateTime local = zone.localFromDate(date);
    MySinglePic::DateComps comps;
    comps.era = local.year > 0 ? 1 : 0;
    comps.year = local.year > 0 ? local.year : 1 - local.year;
    comps.month = local.month;
    comps.day = local.day;
    comps.weekday = platform::civil::weekdayFromDays(platform::civil::daysFromCivil(local.year, local.month, local.day)) + 1;
    return comps;
}

QString QuickSelectionValueSets::yearKey(const MySinglePic::DateComps& comps) {
    return QStringLiteral("%1 - %2").arg(comps.era).arg(comps.year);
}

std::array<QString, 3> QuickSelectionValueSets::timePath(const MySinglePic::DateComps& comps) const {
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
    const MediaFolder* folder = pic.spSingleRealFolder();
    return folder && folder->isEXIFIgnored();
}

std::shared_ptr<PicSet> QuickSelectionValueSets::ratingSet(const QString& key) const {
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
    QuickSelectionSetBatch batch;
    for (MySinglePic* pic : pics) {
        if (!pic || !m_allAddedMedia.insert(pic).second) {
            continue;
        }
        m_addedInOrder.push_back(pic);
        any = true;
        batch.add(*m_ratings[ratingKey(*pic)], pic);
        joinPath(m_types, {typeCategory(*pic), quick_selection_texts::typeStringForPic(*pic)}, pic, &batch);
        for (const QString& extension : pic->spSidecarExtensions()) {
            if (quick_selection_texts::isExtensionRealSidecar(extension)) {
                joinPath(m_types, {m_titles.sidecars, extension}, pic, &batch);
            }
        }
        if (isIgnoringMetadata(*pic)) {
            m_ignored.insert(pic);
            continue;
        }
        const QString camera = cameraKey(*pic);
        const QString body = bodySerial(*pic);
        const QString lens = lensKey(*pic);
        const QString lensSn = lensSerial(*pic);
        joinPath(m_cameras, {camera, body}, pic, &batch);
        joinPath(m_lenses, {lens, lensSn}, pic, &batch);
        joinPath(m_camerasWithLenses, {camera, body, lens, lensSn}, pic, &batch);
        for (const auto& [title, value] : settingValues(*pic)) {
            joinPath(m_camSettings, {title, value}, pic, &batch);
        }
    }
    addTimes(pics, &batch);
    return any;
}

std::vector<MySinglePic*> QuickSelectionValueSets::remove(const std::vector<MySinglePic*>& pics) {
    std::vector<MySinglePic*> removed;
    for (MySinglePic* given : pics) {
        MySinglePic* pic = given && given->bundleMasterImage() ? given->bundleMasterImage() : given;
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
        leavePath(m_camerasWithLenses, {camera, bodySerial(*pic), lensKey(*pic), lensSerial(*pic)}, pic);
        leavePath(m_types, {typeCategory(*pic), quick_selection_texts::typeStringForPic(*pic)}, pic);
        if (const auto sidecars = m_types.find(m_titles.sidecars);
            sidecars != m_types.end() && sidecars->second->pics->contains(pic)) {
            leaveNodeAndLeaves(m_types, m_titles.sidecars, pic);
        }
        for (const auto& [key, set] : m_ratings) {   // whatever rating it had when it came
            set->erase(pic);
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
                set->insert(pic);
            } else {
                set->erase(pic);
            }
        }
    }
}

// --- Dates -----------------------------------------------------------------------------------------------------------

void QuickSelectionValueSets::addTimes(const std::vector<MySinglePic*>& pics, QuickSelectionSetBatch* batch) {
    for (MySinglePic* pic : pics) {
        if (!pic || isIgnoringMetadata(*pic)) {
            continue;
        }
        const platform::OptionalDate date = pic->spDateTimeModified();
        if (!date) {
            continue;
        }
        pic->setCachedModifiedDateComps(dateComps(*date, m_zone));
        addTimesForPic(*pic, batch);
    }
}

void QuickSelectionValueSets::addTimesForPic(MySinglePic& pic, QuickSelectionSetBatch* batch) {
    const std::optional<MySinglePic::DateComps> comps = pic.cachedModifiedDateComps();
    if (comps) {
        const std::array<QString, 3> path = timePath(*comps);
        joinPath(m_times, {path[0], path[1], path[2]}, &pic, batch);
    }
}

bool QuickSelectionValueSets::refreshTimes(const std::vector<MySinglePic*>& pics) {
    bool moved = false;
    for (MySinglePic* pic : pics) {
        const platform::OptionalDate date = pic->spDateTimeModified();
        const std::optional<MySinglePic::DateComps> now =
            date ? std::optional<MySinglePic::DateComps>(dateComps(*date, m_zone)) : std::nullopt;
        if (now == pic->cachedModifiedDateComps()) {
            continue;
        }
        removeTimesForPic(*pic);
        pic->setCachedModifiedDateComps(now);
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
    const std::optional<MySinglePic::DateComps> comps = pic.cachedModifiedDateComps();
    if (!comps) {
        return;
    }
    const std::array<QString, 3> path = timePath(*comps);
    leavePath(m_times, {path[0], path[1], path[2]}, &pic);
    pic.setCachedModifiedDateComps(std::nullopt);
}

void QuickSelectionValueSets::rebuildTimes(const platform::TimeZone& zone) {
    m_zone = zone;
    m_times.clear();
    for (MySinglePic* pic : m_addedInOrder) {
        pic->setCachedModifiedDateComps(std::nullopt);
    }
    addTimes(m_addedInOrder);
}
