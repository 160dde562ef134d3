#pragma once

#include "platform/TimeZone.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <vector>

class MySinglePic;

// One of a folder's two time-zone maps ("sourceTimeZones" or "targetTimeZones"): a default zone name
// ("_DEFAULT") and, for media with a zone of their own, the zone name of each medium.
//
// A medium stands in at most one set of a map: it is kept as a key of its own, so giving it a zone
// replaces its old one. (Stored maps list, per zone name, the set of media with that name.) A group has
// one entry, normally held for the master; a lookup takes the medium's own entry before its dependent's.
//
// The media are non-owning identity keys, never dereferenced here; the folder that owns them removes a
// medium from its maps before the medium goes. A value type: copies are cheap (implicitly shared) and
// independent, which is how working copies and thread snapshots are made. Not thread-safe by itself.
class FolderZoneMap {
public:
    // The key of the default and the special zone names.
    static inline const QString kDefault = QStringLiteral("_DEFAULT");
    static inline const QString kSystem = QStringLiteral("_SYSTEM");
    static inline const QString kUnchangedLeftFolder = QStringLiteral("_UNCHANGED_LEFT_FOLDER");
    static inline const QString kUnchangedLeft = QStringLiteral("_UNCHANGED_LEFT");
    static inline const QString kUnchanged = QStringLiteral("_UNCHANGED");
    static inline const QString kMultiple = QStringLiteral("_MULTIPLE");
    static inline const QString kNull = QStringLiteral("_NULL");

    FolderZoneMap() = default;
    // A map holding only a default.
    explicit FolderZoneMap(const QString& defaultName) { setDefaultName(defaultName); }

    // Neither a default nor an own entry.
    [[nodiscard]] bool isEmpty() const { return m_defaultName.isNull() && m_nameOfPic.isEmpty(); }

    // The "_DEFAULT" value; null when the map has none.
    [[nodiscard]] QString defaultName() const { return m_defaultName; }
    // A null or empty name removes the default.
    void setDefaultName(const QString& name);

    // The medium's own name: its entry, else its dependent's; null when neither has one.
    [[nodiscard]] QString ownNameForPic(const MySinglePic& pic) const;
    // The own name, else the default; null when there is neither.
    [[nodiscard]] QString nameForPic(const MySinglePic& pic) const;

    // Gives the medium (itself, not its dependent) the zone name, leaving any set it was in.
    // A null or empty name stores nothing: an entry always has a name.
    void addPic(const MySinglePic& pic, const QString& name);
    // Removes the medium's own entry, else its dependent's. True when an entry was removed.
    bool removePic(const MySinglePic& pic);
    // Removes exactly this medium's entry (a medium that is about to be destroyed or handed over).
    void forgetPic(const MySinglePic* pic) { m_nameOfPic.remove(pic); }
    [[nodiscard]] bool containsPic(const MySinglePic* pic) const { return m_nameOfPic.contains(pic); }

    // The names of the sets (every key but "_DEFAULT"), sorted; a set never stands empty.
    [[nodiscard]] QStringList zoneNames() const;
    // The members of one set, in no particular order.
    [[nodiscard]] std::vector<const MySinglePic*> picsWithZoneName(const QString& name) const;

    bool operator==(const FolderZoneMap&) const = default;

private:
    QString m_defaultName;
    QHash<const MySinglePic*, QString> m_nameOfPic;
};

// What the zone resolutions read: the two maps of a folder, or working copies of them (the time-zone
// sheet's). A missing map and an empty one mean the same to every reader.
struct ZoneProvider {
    std::optional<FolderZoneMap> sourceTimeZones;
    std::optional<FolderZoneMap> targetTimeZones;
};

namespace folder_zones {

// The zone of an identifier of the time-zone database, shared across threads; none for an unknown name.
[[nodiscard]] std::optional<platform::TimeZone> zoneNamed(const QString& name);

// True for a missing map and for one without entries.
[[nodiscard]] inline bool isMissingOrEmpty(const std::optional<FolderZoneMap>& map) { return !map || map->isEmpty(); }

}   // namespace folder_zones
