#pragma once

#include "filters/FlatPicSet.h"
#include "filters/QuickSelectionPics.h"
#include "media/item/ItemDates.h"
#include "media/item/LensRecord.h"
#include "platform/TimeZone.h"
#include "timeline/source/ShownSource.h"

#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <memory>
#include <optional>
#include <vector>

class MySinglePic;

// One node of a value tree: the set of every item below it, and per value either a leaf (a node without entries of
// its own) or a further node. Only leaves keep items; a node above them stands for the union of its entries' sets.
// A node exists only while its set is not empty.
struct QuickSelectionValueNode {
    enum class Kind {
        Leaf,   // keeps its items
        Union,   // its entries' sets, which no item shares
        OverlappingUnion,   // its entries' sets, which items may share (sidecars of several kinds)
    };
    explicit QuickSelectionValueNode(Kind kind = Kind::Leaf);

    std::shared_ptr<QuickSelectionPics> pics;
    std::map<QString, std::unique_ptr<QuickSelectionValueNode>> entries;

    // The entry for the value, made as a node of this kind when missing; its set joins this node's union.
    QuickSelectionValueNode& entry(const QString& value, Kind kind);
    // The entry goes, and its set leaves this node's union. Answers the next entry.
    std::map<QString, std::unique_ptr<QuickSelectionValueNode>>::iterator eraseEntry(
        std::map<QString, std::unique_ptr<QuickSelectionValueNode>>::iterator entry);
    // The number of entries counting the set itself, as the outline's rules count them ("pics" and one a value).
    [[nodiscard]] size_t entryCount() const { return entries.size() + 1; }
};
using QuickSelectionValueTree = std::map<QString, std::unique_ptr<QuickSelectionValueNode>>;

// The values by which the quick selections pick the media of the open folders: rating, file type and sidecars,
// camera body, lens, camera settings and the year, month and day of the new date (in the host's zone), one tree per
// category, kept item by item as media come, change and go. The outline's rows share these sets. Main thread.
class QuickSelectionValueSets {
public:
    QuickSelectionValueSets();

    // The localized titles that key the file-type categories and the settings.
    struct Titles {
        QString photos, groups, movies, sidecars;
        QString aperture, focalLength, exposureTime, digitalZoom, iso;
    };
    [[nodiscard]] const Titles& titles() const { return m_titles; }

    // Registers the items (each once); false when none was new. Date entries are made for all given items.
    bool add(const std::vector<MySinglePic*>& pics);
    // Unregisters the items (a group's dependent stands for its master); answers the items that were registered.
    std::vector<MySinglePic*> remove(const std::vector<MySinglePic*>& pics);
    // The rating sets follow the items' current ratings (registration is not checked).
    void refreshRatings(const std::vector<MySinglePic*>& pics);
    // Date entries: made, moved when an item's year, month or day changed (true when any moved), removed.
    void addTimes(const std::vector<MySinglePic*>& pics);
    bool refreshTimes(const std::vector<MySinglePic*>& pics);
    void removeTimes(const std::vector<MySinglePic*>& pics);
    // Every registered item entered again under its date in this zone (a locale or host zone change).
    void rebuildTimes(const platform::TimeZone& zone);

    [[nodiscard]] const FlatPicSet& allAddedMedia() const { return m_allAddedMedia; }
    // The same items in the order they came: a walk over every item reads them from one array.
    [[nodiscard]] const std::vector<MySinglePic*>& allAddedMediaInOrder() const { return m_addedInOrder; }
    [[nodiscard]] const FlatPicSet& mediaWithTempIgnoredInfos() const { return m_ignored; }
    // "keepers", "neutrals", "rejects"; the sets stay when emptied.
    [[nodiscard]] std::shared_ptr<QuickSelectionPics> ratingSet(const QString& key) const;
    [[nodiscard]] bool hasAnyCameraOrLensOrRating() const;
    [[nodiscard]] const QuickSelectionValueTree& types() const { return m_types; }
    [[nodiscard]] const QuickSelectionValueTree& cameras() const { return m_cameras; }
    [[nodiscard]] const QuickSelectionValueTree& lenses() const { return m_lenses; }
    [[nodiscard]] const QuickSelectionValueTree& camerasWithLenses() const { return m_camerasWithLenses; }
    [[nodiscard]] const QuickSelectionValueTree& camSettings() const { return m_camSettings; }
    [[nodiscard]] const QuickSelectionValueTree& times() const { return m_times; }
    [[nodiscard]] const platform::TimeZone& zone() const { return m_zone; }

    // --- The values of one item.
    [[nodiscard]] static QString ratingKey(const MySinglePic& pic);
    [[nodiscard]] QString typeCategory(const MySinglePic& pic) const;
    [[nodiscard]] static QString cameraKey(const MySinglePic& pic);
    [[nodiscard]] static QString bodySerial(const MySinglePic& pic);
    [[nodiscard]] static QString lensKey(const MySinglePic& pic);
    [[nodiscard]] static QString lensSerial(const MySinglePic& pic);
    // Per setting title the value's key; empty for an item without camera settings.
    [[nodiscard]] std::vector<std::pair<QString, QString>> settingValues(const MySinglePic& pic) const;
    // The digital zoom's key: none at a ratio of 1.01 or less, else the ratio rounded to two decimals.
    [[nodiscard]] static std::optional<double> keyForDigitalZoom(double ratio);
    // The text a setting value is keyed by (and found again by the outline).
    [[nodiscard]] static QString valueKey(double value);
    // Era, year, month, day and weekday (1 Sunday) of a date in a zone (Gregorian calendar).
    [[nodiscard]] static ItemDates::DateComps dateComps(platform::Date date, const platform::TimeZone& zone);
    [[nodiscard]] static QString yearKey(const ItemDates::DateComps& comps);

private:
    enum class Setting : uint8_t { Aperture, FocalLength, ExposureTime, DigitalZoom, Iso };
    struct SettingNumber {
        Setting setting;
        double value;
    };
    // The settings an item has, by the number its value key is written from, in the order settingValues() answers.
    [[nodiscard]] static std::vector<SettingNumber> settingNumbers(const MySinglePic& pic);
    // The same from the item's EXIF dictionary, into room for every setting; answers how many there are.
    static size_t settingNumbersIn(const QVariantMap& exif, std::array<SettingNumber, 5>& values);
    // bodySerial(), lensKey() and lensSerial() from values the caller has fetched already.
    [[nodiscard]] static QString bodySerialOf(const QString& serial);
    [[nodiscard]] static QString lensKeyOf(const std::optional<LensRecord>& lens);
    [[nodiscard]] static QString lensSerialOf(const std::optional<LensRecord>& lens);
    [[nodiscard]] const QString& settingTitle(Setting setting) const;

    void addTimesForPic(MySinglePic& pic);
    void removeTimesForPic(MySinglePic& pic);
    // valueKey() remembered by the value; the date path's texts (year key, month and day numbers) made once.
    [[nodiscard]] QString cachedValueKey(double value) const;
    [[nodiscard]] std::array<QString, 3> timePath(const ItemDates::DateComps& comps) const;
    [[nodiscard]] static bool isIgnoringMetadata(const MySinglePic& pic);

    Titles m_titles;
    platform::TimeZone m_zone;
    FlatPicSet m_allAddedMedia;
    std::vector<MySinglePic*> m_addedInOrder;
    FlatPicSet m_ignored;
    std::map<QString, std::shared_ptr<QuickSelectionPics>> m_ratings;
    QuickSelectionValueTree m_types;
    QuickSelectionValueTree m_cameras;
    QuickSelectionValueTree m_lenses;
    QuickSelectionValueTree m_camerasWithLenses;
    QuickSelectionValueTree m_camSettings;
    QuickSelectionValueTree m_times;
    mutable std::unordered_map<quint64, QString> m_valueKeys;
    mutable std::map<std::pair<int, int>, QString> m_yearKeys;
};
