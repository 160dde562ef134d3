#pragma once

#include "platform/AtomicValue.h"
#include "platform/Date.h"
#include "platform/TimeZone.h"

#include <QtCore/QSet>

#include <atomic>
#include <cstdint>
#include <optional>

class MySinglePic;

// The date model of a media item: its item date, the new main date that the views show, the sorting uses and the
// save writes, the OLD and NEW value of every date field, its own shift with undo, the sort and live dates, the
// earlier alternative of an ambiguous local time, the undoable track link and the date-order bits. Part of a media
// item, which owns it and which it reads.
class ItemDates {
public:
    explicit ItemDates(MySinglePic& pic) : m_pic(pic) {}
    ItemDates(const ItemDates&) = delete;
    ItemDates& operator=(const ItemDates&) = delete;

    using DateInfo = std::optional<platform::OptionalDate>;   // none: unset; an empty date: the null marker
    // Calendar fields of the new main date, cached for the quick selections.
    struct DateComps {
        int era = 1;
        int year = 1970;
        int month = 1;
        int day = 1;
        int weekday = 1;
        bool operator==(const DateComps&) const = default;
    };

    // The new main date that the views show, the sorting uses and the save writes: the item date moved by the
    // folder-wide shift (edit mode 1) or by the item's own shift (edit mode 2), or a harmonised group master's.
    // A shift is a plain number of seconds added to the instant. The own shift of an item whose metadata is
    // ignored (spType 13, 22) never applies.

    // The item date plus the own shift; none while the own shift is 0.
    [[nodiscard]] platform::OptionalDate singlePicModeDate() const;
    [[nodiscard]] platform::OptionalDate spDateTimeModified() const;
    // Asked of a group master: its RAW+JPEG dependent takes the master's new date once the two item dates lie
    // further apart than the folder's harmonisation allows (option 1: 300 s, option 2: 1 s; 0: never).
    [[nodiscard]] bool isGroupHarmonized() const;
    // The item that stands for this one in date sorting: a Live Photo's movie while the folder sorts by it.
    [[nodiscard]] const MySinglePic& sortPic() const;
    // The dates of sortPic(); the grid, the timelines and the lists sort by spDateTimeModified_sort().
    [[nodiscard]] platform::OptionalDate spDateTimeOriginal_sort() const;
    [[nodiscard]] platform::OptionalDate spDateTimeModified_sort() const;

    // Adds the seconds to the own shift of the item and of its dependent (which takes the item's new value).
    // The folder counts the item while its own shift is not 0. Also called on the import thread.
    void updateSinglePicModificationBy(double seconds);
    // The same as an undo step on the application's undo manager, applied to the group master of a dependent;
    // undoing applies the opposite seconds and registers the redo the same way.
    void undoRedoUpdateSinglePicModeDate(double seconds, bool isSelection, int64_t mirrorFirstRespState);
    // A track-linked item is placed again by the tracks list (not while a state is restored).
    void requestTrackLocationRefresh();

    // The daylight-saving ambiguity at export of the item and its dependent, in the item's target zone.
    void validateDSTAmbiguityAtExportForBundle();
    // dstAmbiguityAtExportState: 0, or the date-kind bit of the date source (original for spType 1, 15 and 16,
    // digitized for 2, modify for every other type).
    void setDSTAmbiguityAtExportForDateSourceTo(bool ambiguous);

    // Live dates while a drag or a keyboard move shifts items before the change is made. tempTimeDuringLiveMod
    // is unset, a date, or the null marker (an empty date).
    // The live date when one is set, else spDateTimeModified_sort(): where the tracks list and the map place it.
    [[nodiscard]] platform::OptionalDate tempTimeDuringLiveModCompleted() const;
    // The live date; none when unset or the null marker.
    [[nodiscard]] platform::OptionalDate tempTimeDuringLiveModSave() const;
    // The live date becomes the sort date (a timeline starts a keyboard move), with no move yet.
    void cacheCurrentModDate();
    void clearModDateCache();

    // An ambiguous local time (the interval repeated when daylight-saving time ends) is read as the later instant;
    // with a reason other than 0 the item uses the alternative, the earlier instant of the same wall-clock time in
    // its source zone. Turning the alternative on moves each ambiguous OLD date back by its zone's step at that date
    // (repeatedLocalTimeInterval: 3600 s in most zones, 1800 s on Lord Howe Island; 3600 s where the time no longer
    // repeats), turning it off moves them forward again.
    void changeAmbiguityCorrectionStateTo(int64_t reason);
    // After the OLD dates were read again in the zone (none: the source zone): the alternative applies once more
    // while a reason is set.
    void reapplyAmbiguityCorrection(const std::optional<platform::TimeZone>& zone = std::nullopt);
    // Moves the OLD dates of the kinds in dstAmbiguityAtImportState and takes the item date (and the GPS
    // instant) from them again.
    void correctAmbiguousDatesBy(double seconds);
    // The undoable forms: the user's choice of the alternative time, and the time-zone correction sheet's.
    void changeAmbiguityCorrectionStateTo(int64_t reason, bool isSelection);
    void changeAmbiguityCorrectionStateFromTZCTo(int64_t reason);

    // Undoable link and unlink of the item to its folder's GPS tracks. multi: the items the tracks list changed
    // along (none for a single item), restored as the multi-selection after undo or redo.
    void changeTrackStateLinkIsSelection(bool isSelection, const std::optional<QSet<MySinglePic*>>& multi);
    void changeTrackStateUnlinkIsSelection(bool isSelection, const std::optional<QSet<MySinglePic*>>& multi);

    // Date order, bits of normalizationType: the metadata dates out of order (only ever added). The file
    // modification date before the file's birth time is no order here: Linux has no call that sets a birth time, so
    // no save could put them in order (a copy keeps its modification date and is born anew, and a save that dates a
    // file back makes the same order itself); the file-system check clears that bit wherever it finds it.
    void validateMetaNormalization();
    void validateFilesystemNormalization();
    [[nodiscard]] bool needsNormalization() const;
    // The item or its dependent.
    [[nodiscard]] bool needsBundleNormalization() const;

    // The item date (from its date source), the OLD value of each date field as read and the NEW value a save
    // writes, the GPS instant, the own shift (seconds) with the copy the save keeps, and the new main date.
    // tempTimeDuringLiveMod, tempMoveDateByDuringLiveMod and tempIdxFullDuringLiveMod belong to a live move;
    // cachedModifiedDateComps to the quick selections; the is...Xmp flags tell that a date came from XMP (the
    // digitized, modify and GPS dates; hasModiXmp: the file has an XMP modify date).
    [[nodiscard]] platform::OptionalDate spDateTimeOriginal() const { return m_spDateTimeOriginal.load(); }
    void setSpDateTimeOriginal(platform::OptionalDate value) { m_spDateTimeOriginal.store(value); }
    [[nodiscard]] platform::OptionalDate exifDateTimeOriginalOLD() const { return m_exifDateTimeOriginalOLD.load(); }
    void setExifDateTimeOriginalOLD(platform::OptionalDate value) { m_exifDateTimeOriginalOLD.store(value); }
    [[nodiscard]] platform::OptionalDate exifDateTimeOriginalNEW() const { return m_exifDateTimeOriginalNEW.load(); }
    void setExifDateTimeOriginalNEW(platform::OptionalDate value) { m_exifDateTimeOriginalNEW.store(value); }
    [[nodiscard]] platform::OptionalDate exifDateTimeDigitizedOLD() const { return m_exifDateTimeDigitizedOLD.load(); }
    void setExifDateTimeDigitizedOLD(platform::OptionalDate value) { m_exifDateTimeDigitizedOLD.store(value); }
    [[nodiscard]] platform::OptionalDate exifDateTimeDigitizedNEW() const { return m_exifDateTimeDigitizedNEW.load(); }
    void setExifDateTimeDigitizedNEW(platform::OptionalDate value) { m_exifDateTimeDigitizedNEW.store(value); }
    [[nodiscard]] platform::OptionalDate tiffDateTimeOLD() const { return m_tiffDateTimeOLD.load(); }
    void setTiffDateTimeOLD(platform::OptionalDate value) { m_tiffDateTimeOLD.store(value); }
    [[nodiscard]] platform::OptionalDate tiffDateTimeNEW() const { return m_tiffDateTimeNEW.load(); }
    void setTiffDateTimeNEW(platform::OptionalDate value) { m_tiffDateTimeNEW.store(value); }
    [[nodiscard]] platform::OptionalDate fileCreationDateOLD() const { return m_fileCreationDateOLD.load(); }
    void setFileCreationDateOLD(platform::OptionalDate value) { m_fileCreationDateOLD.store(value); }
    [[nodiscard]] platform::OptionalDate fileCreationDateNEW() const { return m_fileCreationDateNEW.load(); }
    void setFileCreationDateNEW(platform::OptionalDate value) { m_fileCreationDateNEW.store(value); }
    [[nodiscard]] platform::OptionalDate fileModificationDateOLD() const { return m_fileModificationDateOLD.load(); }
    void setFileModificationDateOLD(platform::OptionalDate value) { m_fileModificationDateOLD.store(value); }
    [[nodiscard]] platform::OptionalDate fileModificationDateNEW() const { return m_fileModificationDateNEW.load(); }
    void setFileModificationDateNEW(platform::OptionalDate value) { m_fileModificationDateNEW.store(value); }
    [[nodiscard]] platform::OptionalDate spGpsUTCDate() const { return m_spGpsUTCDate.load(); }
    void setSpGpsUTCDate(platform::OptionalDate value) { m_spGpsUTCDate.store(value); }
    [[nodiscard]] double singlePicModification() const {
        return m_singlePicModification.load(std::memory_order_relaxed);
    }
    void setSinglePicModification(double value) { m_singlePicModification.store(value, std::memory_order_relaxed); }
    [[nodiscard]] double singlePicModification_backup() const {
        return m_singlePicModification_backup.load(std::memory_order_relaxed);
    }
    void setSinglePicModification_backup(double value) {
        m_singlePicModification_backup.store(value, std::memory_order_relaxed);
    }
    [[nodiscard]] platform::OptionalDate spDateTimeNewMain() const { return m_spDateTimeNewMain.load(); }
    void setSpDateTimeNewMain(platform::OptionalDate value) { m_spDateTimeNewMain.store(value); }
    [[nodiscard]] DateInfo tempTimeDuringLiveMod() const { return m_tempTimeDuringLiveMod.load(); }
    void setTempTimeDuringLiveMod(DateInfo value) { m_tempTimeDuringLiveMod.store(std::move(value)); }
    [[nodiscard]] double tempMoveDateByDuringLiveMod() const {
        return m_tempMoveDateByDuringLiveMod.load(std::memory_order_relaxed);
    }
    void setTempMoveDateByDuringLiveMod(double value) {
        m_tempMoveDateByDuringLiveMod.store(value, std::memory_order_relaxed);
    }
    [[nodiscard]] int64_t tempIdxFullDuringLiveMod() const {
        return m_tempIdxFullDuringLiveMod.load(std::memory_order_relaxed);
    }
    void setTempIdxFullDuringLiveMod(int64_t value) {
        m_tempIdxFullDuringLiveMod.store(value, std::memory_order_relaxed);
    }
    [[nodiscard]] std::optional<DateComps> cachedModifiedDateComps() const { return m_cachedModifiedDateComps.load(); }
    void setCachedModifiedDateComps(std::optional<DateComps> value) {
        m_cachedModifiedDateComps.store(std::move(value));
    }
    [[nodiscard]] bool isCreaXmp() const { return m_isCreaXmp.load(std::memory_order_relaxed); }
    void setIsCreaXmp(bool value) { m_isCreaXmp.store(value, std::memory_order_relaxed); }
    [[nodiscard]] bool isDigiXmp() const { return m_isDigiXmp.load(std::memory_order_relaxed); }
    void setIsDigiXmp(bool value) { m_isDigiXmp.store(value, std::memory_order_relaxed); }
    [[nodiscard]] bool isModiXmp() const { return m_isModiXmp.load(std::memory_order_relaxed); }
    void setIsModiXmp(bool value) { m_isModiXmp.store(value, std::memory_order_relaxed); }
    [[nodiscard]] bool hasModiXmp() const { return m_hasModiXmp.load(std::memory_order_relaxed); }
    void setHasModiXmp(bool value) { m_hasModiXmp.store(value, std::memory_order_relaxed); }
    [[nodiscard]] bool isGpsXmp() const { return m_isGpsXmp.load(std::memory_order_relaxed); }
    void setIsGpsXmp(bool value) { m_isGpsXmp.store(value, std::memory_order_relaxed); }

private:
    friend class ItemChangeStates;   // fetches the fields its queries read ahead of a walk over many items
    MySinglePic& m_pic;
    platform::AtomicDate m_spDateTimeOriginal;
    platform::AtomicDate m_exifDateTimeOriginalOLD;
    platform::AtomicDate m_exifDateTimeOriginalNEW;
    platform::AtomicDate m_exifDateTimeDigitizedOLD;
    platform::AtomicDate m_exifDateTimeDigitizedNEW;
    platform::AtomicDate m_tiffDateTimeOLD;
    platform::AtomicDate m_tiffDateTimeNEW;
    platform::AtomicDate m_fileCreationDateOLD;
    platform::AtomicDate m_fileCreationDateNEW;
    platform::AtomicDate m_fileModificationDateOLD;
    platform::AtomicDate m_fileModificationDateNEW;
    platform::AtomicDate m_spGpsUTCDate;
    std::atomic<double> m_singlePicModification{0.0};
    std::atomic<double> m_singlePicModification_backup{0.0};
    platform::AtomicDate m_spDateTimeNewMain;
    platform::AtomicValue<DateInfo> m_tempTimeDuringLiveMod;
    std::atomic<double> m_tempMoveDateByDuringLiveMod{0.0};
    std::atomic<int64_t> m_tempIdxFullDuringLiveMod{0};
    platform::AtomicValue<std::optional<DateComps>> m_cachedModifiedDateComps;
    std::atomic<bool> m_isCreaXmp{false};
    std::atomic<bool> m_isDigiXmp{false};
    std::atomic<bool> m_isModiXmp{false};
    std::atomic<bool> m_hasModiXmp{false};
    std::atomic<bool> m_isGpsXmp{false};
};
