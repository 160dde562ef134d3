#pragma once

#include "folders/FolderZoneMap.h"
#include "folders/MySingleFolder.h"
#include "media/MediaFolder.h"
#include "platform/Date.h"
#include "platform/TimeZone.h"

#include <QtCore/QSet>
#include <QtCore/QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

class MySinglePic;

// Two or more folders selected together, acting as one folder: it combines its members' answers (sums,
// earliest and latest dates, flags that hold for any or for all members, "|" for shift fields that differ,
// merged zone maps), passes commands on to every member, and answers everything else with its first member's
// answer. Callers reach single-folder operations it does not combine through firstMember().
//
// It owns neither its members nor their media: the open-folders collection owns the folders, and the
// selection that made the compound replaces it before a member is closed. Only the merged media list, its
// count, the cached shift records and three index fields are its own. Callable from any thread, like its
// members; the members are visited in their order each time an answer is asked.
class MyCompoundFolder final : public MediaFolder {
public:
    // A colour index beyond every palette: the compound has no folder colour.
    static constexpr uint16_t kColorIndex = 16960;
    using DateModifications = MySingleFolder::DateModifications;

    // The members in the order of the selected rows; the hub is the application's (the members').
    MyCompoundFolder(AppHub& hub, std::vector<MySingleFolder*> members);
    MyCompoundFolder(const MyCompoundFolder&) = delete;
    MyCompoundFolder& operator=(const MyCompoundFolder&) = delete;

    // --- Identity and caches ---------------------------------------------------------------------------------

    [[nodiscard]] AppHub& appHub() const override { return m_hub; }
    [[nodiscard]] bool isCompound() const override { return true; }
    [[nodiscard]] MySingleFolder* asSingleFolder() override { return nullptr; }
    [[nodiscard]] const MySingleFolder* asSingleFolder() const override { return nullptr; }
    [[nodiscard]] MyCompoundFolder* asCompoundFolder() override { return this; }
    [[nodiscard]] const MyCompoundFolder* asCompoundFolder() const override { return this; }
    [[nodiscard]] int64_t compoundFoldersCount() const override { return static_cast<int64_t>(m_members.size()); }
    [[nodiscard]] std::vector<MediaFolder*> folders() override;
    [[nodiscard]] const std::vector<MySingleFolder*>& members() const { return m_members; }
    // The member that answers whatever the compound does not combine; null only for a compound without members.
    [[nodiscard]] MySingleFolder* firstMember() const { return m_members.empty() ? nullptr : m_members.front(); }
    // "Compound folder with <n> "subfolders"" (not localized).
    [[nodiscard]] QString sfFolder() const override;
    [[nodiscard]] uint16_t colorIndex() const { return kColorIndex; }
    [[nodiscard]] int64_t cacheableColorIndex() const override;

    // The members' media (members in order, each in its own order) sorted by their place in the full source;
    // kept until clearCaches().
    [[nodiscard]] std::vector<MySinglePic*> sfPicDetails_fullArray();
    [[nodiscard]] std::vector<MySinglePic*> sortedSfPicDetails_Full() { return sfPicDetails_fullArray(); }
    // The number of media: the cached list's, else the members' sum; kept until clearCaches().
    [[nodiscard]] int64_t count();
    [[nodiscard]] int64_t sfPics() { return count(); }
    void clearCaches();

    // The compound's own values, not its members'.
    [[nodiscard]] int64_t firstChangedPicIndex() const { return m_firstChangedPicIndex.load(); }
    void setFirstChangedPicIndex(int64_t index) { m_firstChangedPicIndex.store(index); }
    [[nodiscard]] int64_t lastChangedPicIndex() const { return m_lastChangedPicIndex.load(); }
    void setLastChangedPicIndex(int64_t index) { m_lastChangedPicIndex.store(index); }
    [[nodiscard]] int64_t imageCounter() const override { return m_imageCounter.load(); }
    void setImageCounter(int64_t counter) override { m_imageCounter.store(counter); }

    // --- The first member's answers -------------------------------------------------------------------------

    [[nodiscard]] QString sfFolderPath() const override;
    [[nodiscard]] int64_t folderSortGeneral() const override;
    [[nodiscard]] EditMode sfEditMode() const override;
    [[nodiscard]] bool isEXIFIgnored() const override;
    [[nodiscard]] double sfDateModificationsTimeInterval() const override;
    [[nodiscard]] bool isQuicktimeMDTADateEnabled() const override;
    [[nodiscard]] RawJpgHarmonizing rawJpgHarmonizing() override;
    [[nodiscard]] RawJpgDisplay rawJpgDisplay() override;
    [[nodiscard]] bool sortFolderLPsByMov() override;
    [[nodiscard]] platform::OptionalDate lastLocalChange() const override;
    // The first member's path while it can be reached; none without members.
    [[nodiscard]] std::optional<QString> unlockedSecUrl() const override;
    // The item's file read again as its folder reads it; empty without members.
    [[nodiscard]] QVariantMap datesDataForPic(MySinglePic& pic) const override;
    [[nodiscard]] QVariantMap movieDictForMov(const MySinglePic& pic) const override;
    [[nodiscard]] int32_t fixedDates() const;
    [[nodiscard]] int32_t saveErrors() const;
    [[nodiscard]] int32_t renameErrors() const;
    void addRenameError() override;
    void addSinglePicModeImage(MySinglePic& pic) override;
    void removeSinglePicModeImage(MySinglePic& pic) override;
    [[nodiscard]] platform::TimeZone sourceTimeZoneForPic(const MySinglePic& pic) const override;
    [[nodiscard]] platform::TimeZone targetTimeZoneForPic(const MySinglePic& pic) const override;
    [[nodiscard]] platform::TimeZone targetTimeZoneForPic(
        const MySinglePic& pic, const std::optional<platform::TimeZone>& knownSourceZone) const override;
    [[nodiscard]] std::optional<platform::TimeZone> changedSourceTimeZoneForAllPics() const override;
    void validateTZCUnsavedForPic(MySinglePic& pic) const override;
    void validateTZCUnsavedForPic(MySinglePic& pic, const ZoneProvider* provider) const override;
    bool updateSourceTimeZoneFromTargetTimeZoneForPic(const MySinglePic& pic, const platform::TimeZone& sourceZone,
                                                      const platform::TimeZone& targetZone) override;

    // --- Combined answers -----------------------------------------------------------------------------------

    // 3 when the metadata is ignored, else 0.
    [[nodiscard]] int32_t modifyImportBecauseOfCommand() const override { return isEXIFIgnored() ? 3 : 0; }
    // The answer of the item's own folder.
    [[nodiscard]] bool hasAnyTimeZoneChangeForPic(const MySinglePic& pic) const override;

    // Sums over the members.
    [[nodiscard]] int64_t fullMediaCount() const;
    [[nodiscard]] int32_t keepers() const;
    [[nodiscard]] int32_t rejects() const;
    [[nodiscard]] int64_t singlePicModeImages() const;
    [[nodiscard]] int64_t locationMovedImages() const;
    [[nodiscard]] int64_t ofWhichAddedByTrack() const;
    [[nodiscard]] int64_t locationManuallyChangedImages() const;
    [[nodiscard]] int64_t exifDateTimeAddedImages() const;
    [[nodiscard]] int64_t uiRelevantChangesCount() const;
    // Members with unsaved changes.
    [[nodiscard]] int64_t unsavedSubfolders() const;

    // True as soon as one member answers true.
    [[nodiscard]] bool isUnsavedFolder() const;
    [[nodiscard]] bool isUnsavedFolderIgnoringErrorsAndFixedDates() const;
    [[nodiscard]] bool isDisconnected() const override;
    [[nodiscard]] bool isAdvanced() const;
    [[nodiscard]] bool isDateModified() const;
    [[nodiscard]] bool isTogetherDateUIModified() const;
    [[nodiscard]] bool hasUiRelevantChanges() const;
    [[nodiscard]] bool isQuicktimeMVHDTimezoneCorrectionEnabled() const override;
    [[nodiscard]] bool hasQTMvhd() const;
    [[nodiscard]] bool hasQTOptionRelevancy() const;
    [[nodiscard]] bool isFolderAffectedByTZC() const;
    [[nodiscard]] bool hasMoviesWithUnsavedMovieChapter() const;
    [[nodiscard]] bool hasGroupHarmonizationRelevancy() const;
    [[nodiscard]] bool hasLivePhotos() const;
    [[nodiscard]] bool hasRawJpgs() const;
    // False as soon as one member answers false.
    [[nodiscard]] bool isWriteableCheckingTrashed(bool checkTrash) const;
    // One member corrects movie header times and another does not.
    [[nodiscard]] bool isQuicktimeMVHDTimezoneCorrectionMixed() const;

    // The earliest first date of the members (from the distant future: members without one are skipped), and
    // the latest last date (from the distant past).
    [[nodiscard]] platform::OptionalDate sfFrom() const;
    [[nodiscard]] platform::OptionalDate sfTill() const;
    // 0 none, 1 stills only, 2 movies only, 3 both.
    [[nodiscard]] int64_t mediaTypesState() const;
    // 0 as soon as one member has not computed it, else the largest value.
    [[nodiscard]] DstCrossing hasDSTJumperType() const;
    // The first member's value that is not 0, else 0.
    [[nodiscard]] int64_t sortLPsByMovModifier();
    // Bits of the members' modifiers (1 gives 2, 2 gives 4, any other 1) when they hold two or more, else 0.
    [[nodiscard]] int64_t sortLPsByMovModifierMixedState();
    // Whether some member with RAW+JPEG pairs harmonises them with option 0, 1, 2; displays them with 0, 1.
    [[nodiscard]] std::array<bool, 3> availableHarmonizingRawJpgsTypes();
    [[nodiscard]] std::array<bool, 2> availableRawJpgDisplayTypes();
    // The union of the members' quick selections (never none).
    [[nodiscard]] std::optional<QSet<MySinglePic*>> quickSelection() const;
    // The union of the members' linked tracks; none when it is empty.
    [[nodiscard]] std::optional<QSet<QString>> linkedTracksKeys() const;
    // That union is not empty: some member has linked tracks.
    [[nodiscard]] bool hasLinkedTracks() const override;

    // --- Commands passed to every member, in order ----------------------------------------------------------

    void refreshLocationMovedImages();
    void refreshExifDateTimeAddedImages();
    // Every member recomputes its values silently; "folderMediaTypesStateChanged" (the compound as object) when the
    // combined media types changed. Main thread.
    void updateFolderValuesOnPicMove();
    void setDirection(const QString& direction, const QString& days, const QString& hours, const QString& minutes,
                      const QString& seconds);
    void setSfDateModificationsFromTimeInterval(double seconds, bool backwards);
    void setHasDSTJumperType(DstCrossing type);
    void sfUpdatePicsFromAndTillMain();
    // The same on the main thread; waits for it.
    void sfUpdatePicsFromAndTill();
    // The argument is ignored: every member counts its own keepers (rejects) again.
    void setKeepers(int32_t ignored);
    void setRejects(int32_t ignored);

    // --- Shift fields ---------------------------------------------------------------------------------------

    // The first member with media (a member not yet counted has media) gives the record; a field in which a
    // later such member differs shows "|". None when no member has media.
    [[nodiscard]] std::optional<DateModifications> sfDateModifications() const;
    // Keeps every member's record, in member order, for hasChangesOfType().
    void cacheOldDateModifications();
    // Some member with media holds another value under the key ("dmDays" ...) than it held when cached.
    [[nodiscard]] bool hasChangesOfType(const QString& key) const;

    // --- Zone maps ------------------------------------------------------------------------------------------

    // The members' maps merged: "_DEFAULT" is the first member's ("_SYSTEM" for a member without one, which a
    // member's own map then holds too), or "_MULTIPLE" once another member differs; every other name holds the
    // union of the members' sets. The members' sets do not change.
    [[nodiscard]] FolderZoneMap sourceTimeZones() { return timeZonesOfType(false); }
    [[nodiscard]] FolderZoneMap targetTimeZones() { return timeZonesOfType(true); }
    // Each item of a set joins that set in its own folder's map; a "_DEFAULT" other than "_MULTIPLE" becomes
    // every member's default. Maps are made where missing; nothing is taken out of a set.
    void setSourceTimeZones(const FolderZoneMap& map) { setTimeZonesOfType(map, false); }
    void setTargetTimeZones(const FolderZoneMap& map) { setTimeZonesOfType(map, true); }

private:
    FolderZoneMap timeZonesOfType(bool target);
    void setTimeZonesOfType(const FolderZoneMap& map, bool target);
    template <typename Predicate>
    bool anyMember(Predicate&& predicate) const;
    template <typename Value>
    auto sumOver(Value&& value) const;

    AppHub& m_hub;
    const std::vector<MySingleFolder*> m_members;

    mutable std::mutex m_cacheMutex;
    int64_t m_count = -1;
    std::optional<std::vector<MySinglePic*>> m_picsCache;
    std::vector<DateModifications> m_oldDateModifications;

    std::atomic<int64_t> m_firstChangedPicIndex{0};
    std::atomic<int64_t> m_lastChangedPicIndex{-2};
    std::atomic<int64_t> m_imageCounter{0};
};
