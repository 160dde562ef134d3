#include "folders/FolderZoneMap.h"

#include "media/item/ItemQueries.h"

#include <algorithm>
#include <mutex>

void FolderZoneMap::setDefaultName(const QString& name) { m_defaultName = name.isEmpty() ? QString() : name; }

QString FolderZoneMap::ownNameForPic(const MySinglePic& pic) const {
    if (m_nameOfPic.isEmpty()) {
        return {};
    }
    // The medium's own entry wins over its dependent's, whatever the order of the keys.
    if (const auto own = m_nameOfPic.constFind(&pic); own != m_nameOfPic.cend()) {
        return *own;
    }
    if (const MySinglePic* dependent = mediaItem::bundleDependentImage(pic)) {
        if (const auto found = m_nameOfPic.constFind(dependent); found != m_nameOfPic.cend()) {
            return *found;
        }
    }
    return {};
}

QString FolderZoneMap::nameForPic(const MySinglePic& pic) const {
    const QString own = ownNameForPic(pic);
    return own.isNull() ? m_defaultName : own;
}

void FolderZoneMap::addPic(const MySinglePic& pic, const QString& name) {
    if (name.isEmpty()) {
        return;
    }
    m_nameOfPic.insert(&pic, name);
}

bool FolderZoneMap::removePic(const MySinglePic& pic) {
    if (m_nameOfPic.remove(&pic)) {
        return true;
    }
    const MySinglePic* dependent = mediaItem::bundleDependentImage(pic);
    return dependent && m_nameOfPic.remove(dependent);
}

QStringList FolderZoneMap::zoneNames() const {
    QStringList names;
    for (const QString& name : m_nameOfPic) {
        if (!names.contains(name)) {
            names.append(name);
        }
    }
    names.sort();
    return names;
}

std::vector<const MySinglePic*> FolderZoneMap::picsWithZoneName(const QString& name) const {
    std::vector<const MySinglePic*> pics;
    for (auto it = m_nameOfPic.cbegin(); it != m_nameOfPic.cend(); ++it) {
        if (it.value() == name) {
            pics.push_back(it.key());
        }
    }
    return pics;
}

namespace folder_zones {

std::optional<platform::TimeZone> zoneNamed(const QString& name) {
    if (name.isEmpty()) {
        return std::nullopt;
    }
    // Media ask for their zones whenever they compute a date; building an ICU zone each time is costly.
    // The names come from the zone database and the maps, so the cache stays small.
    static std::mutex mutex;
    static QHash<QString, std::optional<platform::TimeZone>> cache;
    {
        std::lock_guard lock(mutex);
        if (const auto found = cache.constFind(name); found != cache.cend()) {
            return *found;
        }
    }
    std::optional<platform::TimeZone> zone = platform::TimeZone::named(name);
    std::lock_guard lock(mutex);
    cache.insert(name, zone);
    return zone;
}

}   // namespace folder_zones
