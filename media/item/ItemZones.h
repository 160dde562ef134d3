#pragma once

#include "media/item/DstChecks.h"
#include "media/item/MajorDateDifference.h"
#include "platform/Date.h"
#include "platform/TimeZone.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <atomic>
#include <cstdint>
#include <optional>

class MySinglePic;
struct ZoneProvider;

// Most date fields hold a local wall-clock time without a zone; the instant it stands for depends on the zone the
// photo was taken in (the source zone). When that zone changes the item reads its local fields again and
// re-validates the checks that mark doubtful dates: an embedded offset, zoned XMP or metadata stamp that disagrees
// with the source zone, group members apart, a GPS time apart, a stored stamp that does not come back when written
// again in its zone, and a local time that occurs twice in a zone (at import: the later instant was taken; at
// export: the new date would be read back as another one). Runs on the main, import, restoring and save threads,
// one thread per item; a dependent is updated from within its master's update. Zones come only through the folder's
// accessors, which read its maps under their lock. Part of a media item, which owns it and which it reads.
class ItemZones {
public:
    explicit ItemZones(MySinglePic& pic) : m_pic(pic) {}
    ItemZones(const ItemZones&) = delete;
    ItemZones& operator=(const ItemZones&) = delete;

    // The daylight-saving checks' results (media/item/DstChecks.h).
    using DstSpecialCase = ::DstSpecialCase;
    using DstCheck = ::DstCheck;

    // Reads the local fields again in the folder's source zone for the item, with the folder's own zone maps.
    bool updateAllDatesAfterUpdatingTimezone();
    // Reads the local fields again in the zone (EXIF and TIFF stamps without offset time, local XMP stamps,
    // corrected movie header times, the AVI date), takes the item date and date source from them, updates the
    // dependent, the GPS instant and (with the provider's maps, the folder's own for none) the unsaved-by-zone
    // flag, and validates the date differences; an alternative-time choice is applied again while the date stays
    // ambiguous. True when a date may have changed or a difference warning changed.
    bool updateAllDatesAfterUpdatingTimezoneUsingTimeZone(const platform::TimeZone& zone,
                                                          const ZoneProvider* provider = nullptr);
    // The difference checks in the zone: bit 1 of majorDateDifferenceType (embedded zone), bits 2 and 4 (group),
    // hasMinorDateDifference (GPS), the divergence and import ambiguity, the export ambiguity. True when the major
    // or the minor warning changed. validateDateDifferences() uses the folder's source zone for the item.
    bool validateDateDifferencesUsingTimeZone(const platform::TimeZone& zone);
    // Bit 4 of majorDateDifferenceType: the item and its dependent 301 s or more apart, or RAW+JPEG harmonisation
    // in force. True (bit 2) when they are that far apart and exactly one of them has a local date source.
    bool validateGroupDeviations();
    // The date source holds local time: a movie header read with the folder's correction (types 16, 17, 19, 20);
    // for stills (not type 4) the first OLD date decides: a local XMP stamp, or an EXIF field without offset time.
    [[nodiscard]] bool isDataSourceLocal() const;
    // Types 16 to 20 in a folder that reads movie header times as local time.
    [[nodiscard]] bool isAffectedByQtTimezoneCorrection() const;
    // The GPS instant minus the date, when the date source holds local time and they are 1800 s or more apart;
    // else 0 (also without either date). The ...ToDate form takes spGpsUTCDate.
    [[nodiscard]] double differenceFromGPSDate(platform::OptionalDate gpsDate, platform::OptionalDate date) const;
    [[nodiscard]] double differenceFromGPSDateToDate(platform::OptionalDate date) const;

    // dstDivergenceState and, unless an alternative-time reason is set, dstAmbiguityAtImportState from the OLD
    // dates in the zone (none: the system zone).
    void checkImportDivergencyAndAmbiguityUsingZone(const std::optional<platform::TimeZone>& zone);
    // The check with the OLD dates, and with given dates (the time-zone sheet's): per date kind whose stamp can be
    // tested (a local XMP stamp, an EXIF field without offset time, a corrected movie header time, the AVI date).
    [[nodiscard]] DstCheck checkDSTDivergence(const std::optional<platform::TimeZone>& zone) const;
    [[nodiscard]] DstCheck checkDSTDivergence(const std::optional<platform::TimeZone>& zone,
                                              platform::OptionalDate creaDate, platform::OptionalDate digiDate,
                                              platform::OptionalDate modeDate) const;
    // The import ambiguity bit of the first OLD date that is set.
    [[nodiscard]] bool isDateSourceAmbiguousAtImport() const;
    // The date is the later instant of a repeated local time in the zone (none: the system zone), for a date source
    // that holds local time; false without a date.
    [[nodiscard]] bool hasImportAmbiguityForDate(platform::OptionalDate date,
                                                 const std::optional<platform::TimeZone>& zone) const;
    // At a movie's import: bit 1 when its metadata date disagrees with the source zone, then the divergence check.
    void validateMovieDatesOnImport();

    // The embedded zone minus the source zone, in seconds, for the QuickTime metadata date, the EXIF offset time
    // (or a zoned XMP date source) and a zoned XMP date source; 0 without such a stamp. A difference that is only
    // the daylight-saving step answers 0 and reports the special case through specialCase.
    [[nodiscard]] double checkMDTADateWithTimeZone(const platform::TimeZone& zone,
                                                   DstSpecialCase* specialCase = nullptr) const;
    [[nodiscard]] double checkEXOFTimeWithTimeZone(const platform::TimeZone& zone,
                                                   DstSpecialCase* specialCase = nullptr) const;
    [[nodiscard]] double checkXmpTZTimeWithTimeZone(const platform::TimeZone& zone,
                                                    DstSpecialCase* specialCase = nullptr) const;
    // The stored local XMP stamp of each kind without zone (16 or 19 characters); null when the kind's record is
    // missing or not local. The ...Subtype forms give the record's subtype as well.
    [[nodiscard]] QString xmpCreaStampIfLocal() const;
    [[nodiscard]] QString xmpDigiStampIfLocal() const;
    [[nodiscard]] QString xmpModStampIfLocal() const;
    [[nodiscard]] QString xmpCreaStampIfLocalSubtype(int64_t& subtype) const;
    [[nodiscard]] QString xmpDigiStampIfLocalSubtype(int64_t& subtype) const;
    [[nodiscard]] QString xmpModStampIfLocalSubtype(int64_t& subtype) const;
    [[nodiscard]] static QString xmpStampIfLocalFrom(const std::optional<QVariantMap>& record);

    // The seconds between the two instants of the date's wall-clock time in the zone: the zone's daylight-saving step
    // where the clocks go back (3600, or 1800 on Lord Howe Island); 0 where the time occurs once.
    [[nodiscard]] static double repeatedLocalTimeInterval(platform::Date date, const platform::TimeZone& zone);
    // A daylight-saving transition of the zone lies within two hours before or after the date.
    [[nodiscard]] static bool isDSTAmbiguityAtExportPossibleForDate(platform::Date date,
                                                                    const platform::TimeZone& zone);
    // The date written as local time in the zone into the field of the kind (0 the date source, 1 original,
    // 2 digitized, other: modify) would be read back more than 10 s away. preFilter: only near a transition.
    [[nodiscard]] bool hasDSTAmbiguityForDate(platform::OptionalDate date, int64_t kind, const platform::TimeZone& zone,
                                              bool preFilter = true) const;

    // Whether the new date written as local time in the target zone (none: the folder's for the item) would be
    // read back as another instant; false while no shift is pending.
    [[nodiscard]] bool hasDSTAmbiguityAtExportDatesourceUsingTARGETZone(
        const std::optional<platform::TimeZone>& targetZone,
        const std::optional<platform::TimeZone>& knownSourceZone) const;
    // True when the major or minor date-difference warning changed: validateDateDifferencesUsingTimeZone() with
    // the folder's source zone for the item.
    bool validateDateDifferences();

    // The checks' results. majorDateDifferenceType holds the checks that found a difference, the three daylight-saving
    // states the date kinds they found; usesAltTimeAtAmbiguityReason is the reason the
    // alternative time of an ambiguous date is used (0: none); dstOffsetState the state against the next item
    // (validatedDSTOffsetStateWithNext); isUnsavedDueToTZC a zone change the save has not written yet.
    [[nodiscard]] MajorDateDifferences majorDateDifferenceType() const {
        return m_majorDateDifferenceType.load(std::memory_order_relaxed);
    }
    void setMajorDateDifferenceType(MajorDateDifferences value) {
        m_majorDateDifferenceType.store(value, std::memory_order_relaxed);
    }
    [[nodiscard]] bool hasMinorDateDifference() const {
        return m_hasMinorDateDifference.load(std::memory_order_relaxed);
    }
    void setHasMinorDateDifference(bool value) { m_hasMinorDateDifference.store(value, std::memory_order_relaxed); }
    [[nodiscard]] DateKinds dstDivergenceState() const { return m_dstDivergenceState.load(std::memory_order_relaxed); }
    void setDstDivergenceState(DateKinds value) { m_dstDivergenceState.store(value, std::memory_order_relaxed); }
    [[nodiscard]] DateKinds dstAmbiguityAtImportState() const {
        return m_dstAmbiguityAtImportState.load(std::memory_order_relaxed);
    }
    void setDstAmbiguityAtImportState(DateKinds value) {
        m_dstAmbiguityAtImportState.store(value, std::memory_order_relaxed);
    }
    [[nodiscard]] DateKinds dstAmbiguityAtExportState() const {
        return m_dstAmbiguityAtExportState.load(std::memory_order_relaxed);
    }
    void setDstAmbiguityAtExportState(DateKinds value) {
        m_dstAmbiguityAtExportState.store(value, std::memory_order_relaxed);
    }
    [[nodiscard]] int64_t usesAltTimeAtAmbiguityReason() const {
        return m_usesAltTimeAtAmbiguityReason.load(std::memory_order_relaxed);
    }
    void setUsesAltTimeAtAmbiguityReason(int64_t value) {
        m_usesAltTimeAtAmbiguityReason.store(value, std::memory_order_relaxed);
    }
    [[nodiscard]] int64_t dstOffsetState() const { return m_dstOffsetState.load(std::memory_order_relaxed); }
    void setDstOffsetState(int64_t value) { m_dstOffsetState.store(value, std::memory_order_relaxed); }
    [[nodiscard]] bool isUnsavedDueToTZC() const { return m_isUnsavedDueToTZC.load(std::memory_order_relaxed); }
    void setIsUnsavedDueToTZC(bool value) { m_isUnsavedDueToTZC.store(value, std::memory_order_relaxed); }

private:
    friend class ItemChangeStates;   // fetches the fields its queries read ahead of a walk over many items
    MySinglePic& m_pic;
    std::atomic<MajorDateDifferences> m_majorDateDifferenceType{};
    std::atomic<bool> m_hasMinorDateDifference{false};
    std::atomic<DateKinds> m_dstDivergenceState{};
    std::atomic<DateKinds> m_dstAmbiguityAtImportState{};
    std::atomic<DateKinds> m_dstAmbiguityAtExportState{};
    std::atomic<int64_t> m_usesAltTimeAtAmbiguityReason{0};
    std::atomic<int64_t> m_dstOffsetState{0};
    std::atomic<bool> m_isUnsavedDueToTZC{false};
};
