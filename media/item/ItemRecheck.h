#pragma once

#include "media/item/XmpDateType.h"
#include "platform/Date.h"
#include "platform/TimeZone.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <cstdint>
#include <optional>

class MySinglePic;

// Items restored from an older working state were read by older parsers. The folder's re-check asks the cases in
// order and applies the first that answers true: 1 EXIF or TIFF dates whose bytes were never recorded, 2 offset times
// that may be missing, 3 a movie's missing QuickTime metadata date. Data that agrees with the recorded dates is
// added; data that would change them (or a date source only an import can set) marks the item for a new import
// instead. Also where and how the item's dates came from XMP, and a location taken from XMP values. Runs on the
// thread of the folder's re-check or of the late loading. Part of a media item, which owns it and which it reads.
class ItemRecheck {
public:
    explicit ItemRecheck(MySinglePic& pic) : m_pic(pic) {}
    ItemRecheck(const ItemRecheck&) = delete;
    ItemRecheck& operator=(const ItemRecheck&) = delete;

    // Record of singlePicAttributes: the embedded XMP location values that gave the item its location.
    static inline const QString kRelevantXmpInfosKey = QStringLiteral("relevantXmpInfos");
    // Where XMP location values come from.
    enum class XmpInfos : uint8_t { FromSidecar, Embedded };

    // Case 1, 2, or (any other value) 3.
    [[nodiscard]] bool shouldRecheck(int64_t recheckCase) const;
    [[nodiscard]] bool shouldRecheckCaseOne() const;
    [[nodiscard]] bool shouldRecheckCaseTwo() const;
    // Opens the movie file with FFmpeg's QuickTime demuxer and looks for "com.apple.quicktime.creationdate".
    [[nodiscard]] bool shouldRecheckCaseThree() const;
    // The reader's result for the case (still reader for 1 and 2, movie reader for 3); true when data was added.
    bool applyData(const QVariantMap& data, int64_t recheckCase);
    // Marks the item for a new import when the result holds dates whose bytes are not recorded; always false.
    bool applyDataForCaseOne(const QVariantMap& data);
    // Adds the offset times that agree with the OLD dates, then a lone GPS date stamp.
    bool applyDataForCaseTwo(const QVariantMap& data);
    // Adds the movie's metadata date unless the folder dates movies by it (then only an import can).
    bool applyDataForCaseThree(const QVariantMap& data);
    // wouldBenefitFromReImport = the case; the file state is verified anew, or becomes kOutdated from kUnchanged.
    void markForReimport(int64_t recheckCase);
    // A result with a GPS date stamp and no GPS time stamp: the stamp is recorded and the GPS instant updated.
    void verifyGPSDataIn(const QVariantMap& data);

    // The date source value came from XMP (isCreaXmp and type 1, isDigiXmp and type 2, isModiXmp and type 3 or 4).
    [[nodiscard]] bool isDataSourceXmp() const;
    // The XMP date record of the date source, and its "type" (1 UTC, 2 with zone, 3 local; 0 without a record).
    [[nodiscard]] std::optional<QVariantMap> sourceXmpDateInfos() const;
    [[nodiscard]] XmpDateType sourceXmpDateType() const;
    [[nodiscard]] bool isSourceDateXmpOfType(XmpDateType type) const;
    [[nodiscard]] bool isDigiDateXmpOfType(XmpDateType type) const;
    [[nodiscard]] bool isModDateXmpOfType(XmpDateType type) const;
    [[nodiscard]] bool isGpsDateXmpOfType(XmpDateType type) const;
    [[nodiscard]] bool isSourceDateXmpUTC() const { return isSourceDateXmpOfType(XmpDateType::Utc); }
    [[nodiscard]] bool isDigiDateXmpUTC() const { return isDigiDateXmpOfType(XmpDateType::Utc); }
    [[nodiscard]] bool isModDateXmpUTC() const { return isModDateXmpOfType(XmpDateType::Utc); }
    [[nodiscard]] bool isGpsDateXmpUTC() const { return isGpsDateXmpOfType(XmpDateType::Utc); }
    [[nodiscard]] bool isSourceDateXmpTZ() const { return isSourceDateXmpOfType(XmpDateType::WithZone); }
    [[nodiscard]] bool isDigiDateXmpTZ() const { return isDigiDateXmpOfType(XmpDateType::WithZone); }
    [[nodiscard]] bool isModDateXmpTZ() const { return isModDateXmpOfType(XmpDateType::WithZone); }
    [[nodiscard]] bool isGpsDateXmpTZ() const { return isGpsDateXmpOfType(XmpDateType::WithZone); }
    [[nodiscard]] bool isSourceDateXmpLocal() const { return isSourceDateXmpOfType(XmpDateType::Local); }
    [[nodiscard]] bool isDigiDateXmpLocal() const { return isDigiDateXmpOfType(XmpDateType::Local); }
    [[nodiscard]] bool isModDateXmpLocal() const { return isModDateXmpOfType(XmpDateType::Local); }
    [[nodiscard]] bool isGpsDateXmpLocal() const { return isGpsDateXmpOfType(XmpDateType::Local); }
    // Dates of the XMP records in the zone; none without the record (or its flag).
    [[nodiscard]] platform::OptionalDate sourceXmpDateUsingTimeZone(const platform::TimeZone& zone) const;
    [[nodiscard]] platform::OptionalDate sourceXmpLocalDateUsingTimeZone(const platform::TimeZone& zone) const;
    [[nodiscard]] platform::OptionalDate xmpDigiDateUsingTimeZone(const platform::TimeZone& zone) const;
    [[nodiscard]] platform::OptionalDate xmpModDateUsingTimeZone(const platform::TimeZone& zone) const;

    // XMP location values ("gpsLat", "gpsLon", "gpsLatRef", "gpsLonRef", "gpsPosError") of the item's sidecar
    // (kind 1) or of the XMP in its file (kind 2). The location is taken only when both coordinates read and lie in
    // range, and not both are 0; the values are then kept (relevantSidecarInfos, or "relevantXmpInfos") and an
    // accuracy "n" or "n/d" is recorded under "GPSLocationXmp".
    void addRelevantSidecarInfos(QVariantMap values);
    void addRelevantXmpInfos(QVariantMap values);
    void addRelevantInfos(QVariantMap values, XmpInfos kind);

private:
    MySinglePic& m_pic;
};
