// The media item's keyed archive: its keys in their fixed order, the upgrades of items written by older
// versions, the stored codes of the date source types, the conversion of format-4 items and the options a
// moved or re-imported file's new item takes over.
#include "media/AppHub.h"
#include "media/MediaFolder.h"
#include "media/item/ItemThumbs.h"
#include "media/item/ItemRenameState.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemIntake.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemZones.h"
#include "media/readers/TimestampCodecs.h"
#include "platform/ArchivedField.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

using platform::ArchivedField;
using platform::ArchivedKind;
using platform::Date;
using platform::KeyedArchiver;
using platform::KeyedUnarchiver;
using platform::MediaTime;
using platform::OptionalDate;
using Attribute = MySinglePic::AttributeKey;

// Date source types and the codes they are stored under. The codes date from an older numbering of the
// types and never change: stored states rely on them.
struct TypeCode {
    DateSource type;
    int32_t code;
};
constexpr std::array<TypeCode, 22> kTypeCodes = {{
    // type                                   code
    {DateSource::ExifOriginal, 1},
    {DateSource::ExifDigitized, 2},
    {DateSource::TiffModify, 3},
    {DateSource::TiffPreferringFileDate, 21},
    {DateSource::EmptyOriginalFileDate, 4},
    {DateSource::EmptyDigitizedFileDate, 5},
    {DateSource::EmptyModifyFileDate, 6},
    {DateSource::EmptyOriginalSequence, 7},
    {DateSource::EmptyDigitizedSequence, 8},
    {DateSource::EmptyModifySequence, 9},
    {DateSource::StillFileDate, 10},
    {DateSource::StillImportOption, 11},
    {DateSource::StillMetadataIgnored, 12},
    {DateSource::MovieFileDate, 13},
    {DateSource::AviDate, 14},
    {DateSource::MovieHeaderCreation, 15},
    {DateSource::MovieHeaderModification, 16},
    {DateSource::MoviePreferringFileDate, 22},
    {DateSource::EmptyMovieHeaderFileDate, 19},
    {DateSource::EmptyMovieHeaderSequence, 20},
    {DateSource::MovieMetadata, 17},
    {DateSource::MovieMetadataIgnored, 18},
}};

// State versions at which the stored form of the item changed.
namespace since {
constexpr int64_t kPixelSizeAndLocation = 45;   // pixel size, make and model, location, movie chapter time
constexpr int64_t kSidecarList = 46;   // "spSidecarExtensions" instead of "spXMPName"
constexpr int64_t kGroupsAndSearchFlag = 50;   // group keys, "wasLocationDataSearched"
constexpr int64_t kPositionThumbsApart = 52;   // movie position thumbnails kept apart from the positions
constexpr int64_t kFileFormat = 53;   // "format" always stored
constexpr int64_t kLivePhotoId = 64;   // "UUID"
constexpr int64_t kMovieDescriptionReset = 71;   // image descriptions before it are read again
constexpr int64_t kImageSizeRecheck = 73;   // "recheckImageSizeType"
constexpr int64_t kChangeBits = 80;   // save error, change and tag bits; old location; track flags
constexpr int64_t kTrackLocation = 81;   // added location and track keys, EXIF tag addition
constexpr int64_t kSaveErrorBits = 82;   // "hasSaveError" no longer read; movie locations as a list
constexpr int64_t kReSaveLocation = 85;   // "shouldReSaveLoc"
constexpr int64_t kNormalization = 90;   // "normalizationType"
constexpr int64_t kMajorDifferenceBits = 91;   // "majorDateDifferenceType" instead of two flags
}   // namespace since

QString pathExtension(const QString& name) {
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot <= slash + 1 ? QString() : name.mid(dot + 1);
}

// --- Values of the key table as they travel to and from the archive ---

QVariant dateValue(OptionalDate date) { return date ? QVariant::fromValue(*date) : QVariant(); }

OptionalDate dateFrom(const QVariant& value) {
    return value.metaType() == QMetaType::fromType<Date>() ? OptionalDate(value.value<Date>()) : std::nullopt;
}

QVariant numberValue(std::optional<double> number) { return number ? QVariant(*number) : QVariant(); }

std::optional<double> numberFrom(const QVariant& value) {
    return value.isValid() ? std::optional<double>(value.toDouble()) : std::nullopt;
}

// The stored keys of the item's location: the position with its new accuracy from one value, the position before
// the change from another, each read once, so that no stored latitude goes with another position's longitude.
QVariantMap locationFields(const MySinglePic::Location& now, const MySinglePic::LocationParts& before) {
    return {{QStringLiteral("gpsLong"), numberValue(now.position.longitude)},
            {QStringLiteral("gpsLat"), numberValue(now.position.latitude)},
            {QStringLiteral("newLocationHAccuracy"), QVariant(now.newHAccuracy)},
            {QStringLiteral("gpsLongOld"), numberValue(before.longitude)},
            {QStringLiteral("gpsLatOld"), numberValue(before.latitude)}};
}

// Bit sets and unsigned offsets are stored as signed integers of their width and read back bit for bit.
QVariant integer(int64_t value) { return QVariant::fromValue<qint64>(value); }

MediaTime mediaTimeFrom(const QVariant& value, MediaTime absent) {
    return value.metaType() == QMetaType::fromType<MediaTime>() ? value.value<MediaTime>() : absent;
}

bool isMovieItem(const MySinglePic& pic) { return pic.isMovie(); }

// Positions stored before version 52 carried their thumbnail inside; it moves to movPositionThumbs.
void separatePositionThumbs(MySinglePic& pic) {
    QVariantMap positions = pic.movPositions();
    MySinglePic::MovPositionThumbs thumbs = pic.movPositionThumbs();
    const QString thumbKey = QStringLiteral("thumb");
    for (auto it = positions.begin(); it != positions.end(); ++it) {
        QVariantMap position = it.value().toMap();
        if (!position.contains(thumbKey)) {
            continue;
        }
        thumbs.insert(it.key(), position.value(thumbKey).toByteArray());
        position.remove(thumbKey);
        it.value() = position;
    }
    pic.setMovPositions(positions);
    pic.setMovPositionThumbs(thumbs);
}

void moveAttribute(QVariantMap& attributes, const QString& from, const QString& to) {
    if (attributes.contains(from)) {
        attributes.insert(to, attributes.take(from));
    }
}

// Moves an offset and its data to new keys when the offset is there.
void moveAttributePair(QVariantMap& attributes, const QString& offsetFrom, const QString& dataFrom,
                       const QString& offsetTo, const QString& dataTo) {
    if (!attributes.contains(offsetFrom)) {
        return;
    }
    moveAttribute(attributes, offsetFrom, offsetTo);
    moveAttribute(attributes, dataFrom, dataTo);
}

}   // namespace

// --- Codes of the date source types ---------------------------------------------------------------------

int32_t MySinglePic::savedValueForActualValue(DateSource type) {
    const auto found =
        std::find_if(kTypeCodes.cbegin(), kTypeCodes.cend(), [type](TypeCode c) { return c.type == type; });
    return found == kTypeCodes.cend() ? dateSource::number(type) : found->code;
}

DateSource MySinglePic::actualValueFromSavedValue(int32_t code) {
    const auto found =
        std::find_if(kTypeCodes.cbegin(), kTypeCodes.cend(), [code](TypeCode c) { return c.code == code; });
    return found == kTypeCodes.cend() ? dateSource::fromNumber(code) : found->type;
}

// --- The key table ---------------------------------------------------------------------------------------

// Fields whose value is one accessor pair of the item; a table row names the key, the kind, the first state
// version that stores it and the accessors.
#define HV_ITEM_INT(key, since, getter, setter, Type)                                                       \
    ArchivedField<MySinglePic> {                                                                            \
        key, ArchivedKind::Int64, since, [](const MySinglePic& p) { return integer(int64_t(p.getter())); }, \
            [](MySinglePic& p, const QVariant& v) { p.setter(static_cast<Type>(v.toLongLong())); }          \
    }
#define HV_ITEM_INT32(key, since, getter, setter, Type)                                                     \
    ArchivedField<MySinglePic> {                                                                            \
        key, ArchivedKind::Int32, since,                                                                    \
            [](const MySinglePic& p) { return integer(static_cast<int32_t>(p.getter())); },                 \
            [](MySinglePic& p, const QVariant& v) { p.setter(static_cast<Type>(int32_t(v.toLongLong()))); } \
    }
#define HV_ITEM_BITS(key, since, getter, setter, Type)                                                      \
    ArchivedField<MySinglePic> {                                                                            \
        key, ArchivedKind::Int64, since,                                                                    \
            [](const MySinglePic& p) { return integer(static_cast<int64_t>(p.getter().number())); },        \
            [](MySinglePic& p, const QVariant& v) { p.setter(Type::fromNumber(uint64_t(v.toLongLong()))); } \
    }
#define HV_ITEM_BOOL(key, since, getter, setter)                                                         \
    ArchivedField<MySinglePic> {                                                                         \
        key, ArchivedKind::Bool, since, [](const MySinglePic& p) { return QVariant(bool(p.getter())); }, \
            [](MySinglePic& p, const QVariant& v) { p.setter(v.toBool()); }                              \
    }
#define HV_ITEM_DOUBLE(key, since, getter, setter)                                                           \
    ArchivedField<MySinglePic> {                                                                             \
        key, ArchivedKind::Double, since, [](const MySinglePic& p) { return QVariant(double(p.getter())); }, \
            [](MySinglePic& p, const QVariant& v) { p.setter(v.toDouble()); }                                \
    }
#define HV_ITEM_NUMBER(key, since, getter, setter)                                                      \
    ArchivedField<MySinglePic> {                                                                        \
        key, ArchivedKind::Number, since, [](const MySinglePic& p) { return numberValue(p.getter()); }, \
            [](MySinglePic& p, const QVariant& v) { p.setter(numberFrom(v)); }                          \
    }
#define HV_ITEM_TEXT(key, since, getter, setter)                                                   \
    ArchivedField<MySinglePic> {                                                                   \
        key, ArchivedKind::Text, since, [](const MySinglePic& p) { return QVariant(p.getter()); }, \
            [](MySinglePic& p, const QVariant& v) { p.setter(v.toString()); }                      \
    }
#define HV_ITEM_DATE(key, since, getter, setter)                                                    \
    ArchivedField<MySinglePic> {                                                                    \
        key, ArchivedKind::Date, since, [](const MySinglePic& p) { return dateValue(p.getter()); }, \
            [](MySinglePic& p, const QVariant& v) { p.setter(dateFrom(v)); }                        \
    }
#define HV_ITEM_MAP(key, since, getter, setter)                                                   \
    ArchivedField<MySinglePic> {                                                                  \
        key, ArchivedKind::Map, since, [](const MySinglePic& p) { return QVariant(p.getter()); }, \
            [](MySinglePic& p, const QVariant& v) { p.setter(v.toMap()); }                        \
    }

std::span<const ArchivedField<MySinglePic>> MySinglePic::archivedFields() {
    using Field = ArchivedField<MySinglePic>;
    // A location key's value as the coder writes it (see locationFields).
    static constexpr auto storedLocation = [](const MySinglePic& p, const char* key) {
        return locationFields(p.location().storedValue(), p.location().locationBeforeChange())
            .value(QString::fromLatin1(key));
    };
    static const std::vector<Field> kFields = [] {
        std::vector<Field> fields = {
            {"indexInSource", ArchivedKind::Int64, 0,
             [](const MySinglePic& p) { return integer(p.indexInSource_full()); },
             [](MySinglePic& p, const QVariant& v) {
                 p.setIndexInSource_full(v.toLongLong());
                 p.setIndexInSource_filtered(v.toLongLong());
             },
             nullptr, nullptr, integer(-1)},
            HV_ITEM_TEXT("spName", 0, spName, setSpName),
            {"spNameAtImport", ArchivedKind::Text, 0, [](const MySinglePic& p) { return QVariant(p.spNameAtImport()); },
             [](MySinglePic& p, const QVariant& v) { p.setSpNameAtImport(v.isValid() ? v.toString() : p.spName()); }},
            {"spSidecarExtensions", ArchivedKind::StringList, since::kSidecarList,
             [](const MySinglePic& p) { return QVariant(p.spSidecarExtensions()); },
             [](MySinglePic& p, const QVariant& v) { p.setSpSidecarExtensions(v.toStringList()); }},
            HV_ITEM_MAP("singlePicAttributes", 0, record().singlePicAttributes, record().setSinglePicAttributes),
            HV_ITEM_TEXT("cachedTargetName", 0, renameState().cachedTargetName, renameState().setCachedTargetName),
            HV_ITEM_BOOL("hasCTNAddonCounter", 0, renameState().hasCTNAddonCounter,
                         renameState().setHasCTNAddonCounter),
            HV_ITEM_DATE("spDateTimeOriginal", 0, dates().spDateTimeOriginal, dates().setSpDateTimeOriginal),
            HV_ITEM_DATE("exifDateTimeOriginalOLD", 0, dates().exifDateTimeOriginalOLD,
                         dates().setExifDateTimeOriginalOLD),
            HV_ITEM_DATE("exifDateTimeDigitizedOLD", 0, dates().exifDateTimeDigitizedOLD,
                         dates().setExifDateTimeDigitizedOLD),
            HV_ITEM_DATE("tiffDateTimeOLD", 0, dates().tiffDateTimeOLD, dates().setTiffDateTimeOLD),
            HV_ITEM_DATE("fileCreationDateOLD", 0, dates().fileCreationDateOLD, dates().setFileCreationDateOLD),
            HV_ITEM_DATE("fileModificationDateOLD", 0, dates().fileModificationDateOLD,
                         dates().setFileModificationDateOLD),
            // The item's folder: a reference to the folder object (a back reference when read).
            {"spSingleFolder", ArchivedKind::Custom},
            // Stored under its fixed code.
            {"spType", ArchivedKind::Int32, 0,
             [](const MySinglePic& p) { return integer(savedValueForActualValue(p.spType())); },
             [](MySinglePic& p, const QVariant& v) {
                 p.setSpType(actualValueFromSavedValue(int32_t(v.toLongLong())));
             }},
            HV_ITEM_INT("format", 0, fileFormatType, setFileFormatType, FileFormat),
            HV_ITEM_BOOL("isKeeper", 0, isKeeper, setIsKeeper),
            HV_ITEM_BOOL("isRejected", 0, isRejected, setIsRejected),
            HV_ITEM_INT("saveErrorType", since::kChangeBits, changeStates().saveErrorType,
                        changeStates().setSaveErrorType, uint64_t),
            HV_ITEM_INT("activeChangeType", since::kChangeBits, activeChangeType, setActiveChangeType, uint64_t),
            HV_ITEM_BITS("tagAddType", since::kChangeBits, changeStates().tagAddType, changeStates().setTagAddType,
                         TagAdds),
            HV_ITEM_INT("normalizationType", since::kNormalization, changeStates().normalizationType,
                        changeStates().setNormalizationType, uint64_t),
            HV_ITEM_INT32("hasRenameErrorType", 0, hasRenameError, setHasRenameError, int32_t),
            HV_ITEM_INT32("tiffHeaderStartOffset", 0, tiffHeaderStartOffset, setTiffHeaderStartOffset, uint32_t),
            HV_ITEM_BOOL("tiffHeaderType", 0, tiffHeaderType, setTiffHeaderType),
            HV_ITEM_INT32("previewSoiOffset", 0, previewSoiOffset, setPreviewSoiOffset, uint32_t),
            HV_ITEM_INT32("previewEoiOffset", 0, previewEoiOffset, setPreviewEoiOffset, uint32_t),
            HV_ITEM_BOOL("isExtensionHidden", 0, isExtensionHidden, setIsExtensionHidden),
            HV_ITEM_INT32("pivImageWidth", since::kPixelSizeAndLocation, pivImageWidth, setPivImageWidth, int32_t),
            HV_ITEM_INT32("pivImageHeight", since::kPixelSizeAndLocation, pivImageHeight, setPivImageHeight, int32_t),
            // As stored: nil stays nil (the getter answers a default for it).
            {"pivMakeModel", ArchivedKind::Text, since::kPixelSizeAndLocation,
             [](const MySinglePic& p) { return QVariant(p.m_pivMakeModel.load()); },
             [](MySinglePic& p, const QVariant& v) { p.setPivMakeModel(v.toString()); }},
            // The location as it stands: writing neither asks the tracks for a pending refresh nor ends it. The coder
            // writes these keys and newLocationHAccuracy from one read of each value (locationFields); read, the
            // parts are set one by one before the item is shared.
            {"gpsLong", ArchivedKind::Number, since::kPixelSizeAndLocation,
             [](const MySinglePic& p) { return storedLocation(p, "gpsLong"); },
             [](MySinglePic& p, const QVariant& v) { p.location().setGpsLong(numberFrom(v)); }},
            {"gpsLat", ArchivedKind::Number, since::kPixelSizeAndLocation,
             [](const MySinglePic& p) { return storedLocation(p, "gpsLat"); },
             [](MySinglePic& p, const QVariant& v) { p.location().setGpsLat(numberFrom(v)); }},
            {"gpsLongOld", ArchivedKind::Number, since::kChangeBits,
             [](const MySinglePic& p) { return storedLocation(p, "gpsLongOld"); },
             [](MySinglePic& p, const QVariant& v) { p.location().setGpsLongOld(numberFrom(v)); }},
            {"gpsLatOld", ArchivedKind::Number, since::kChangeBits,
             [](const MySinglePic& p) { return storedLocation(p, "gpsLatOld"); },
             [](MySinglePic& p, const QVariant& v) { p.location().setGpsLatOld(numberFrom(v)); }},
            HV_ITEM_INT("hasAddedLocation", since::kTrackLocation, location().hasAddedLocation,
                        location().setHasAddedLocation, AddedLocation),
            HV_ITEM_TEXT("locAddedByTrackKey", since::kTrackLocation, locAddedByTrackKey, setLocAddedByTrackKey),
            HV_ITEM_TEXT("lastSave_locAddedByTrackKey", since::kTrackLocation, lastSave_locAddedByTrackKey,
                         setLastSave_locAddedByTrackKey),
            HV_ITEM_DOUBLE("lastSave_trackTimeCorrection", since::kTrackLocation, lastSave_trackTimeCorrection,
                           setLastSave_trackTimeCorrection),
            {"linkedToFolderTracksType", ArchivedKind::Int64, since::kChangeBits,
             [](const MySinglePic& p) { return integer(trackLink::number(p.linkedToFolderTracksType())); },
             [](MySinglePic& p, const QVariant& v) {
                 p.setLinkedToFolderTracksType(trackLink::fromNumber(v.toLongLong()));
             }},
            HV_ITEM_BOOL("needsTrackLocationRefresh", since::kChangeBits, location().needsTrackLocationRefresh,
                         location().setNeedsTrackLocationRefresh),
            HV_ITEM_BOOL("isTrackLinkingPrevented", since::kChangeBits, isTrackLinkingPrevented,
                         setIsTrackLinkingPrevented),
            {"newLocationHAccuracy", ArchivedKind::Double, 0,
             [](const MySinglePic& p) { return storedLocation(p, "newLocationHAccuracy"); },
             [](MySinglePic& p, const QVariant& v) { p.location().setNewLocationHAccuracy(v.toDouble()); }, nullptr,
             nullptr, QVariant(kNoAccuracy)},
            HV_ITEM_TEXT("currentMovPosKey", 0, currentMovPosKey, setCurrentMovPosKey),
            HV_ITEM_TEXT("chapterMovPosKey", 0, chapterMovPosKey, setChapterMovPosKey),
            HV_ITEM_BOOL("wasLocationDataSearched", since::kGroupsAndSearchFlag, wasLocationDataSearched,
                         setWasLocationDataSearched),
            // YES gives the flag YES; NO leaves it unknown.
            {"isPossibleBundlePic", ArchivedKind::Bool, since::kGroupsAndSearchFlag,
             [](const MySinglePic& p) { return QVariant(p.isPossibleBundlePic().value_or(false)); },
             [](MySinglePic& p, const QVariant& v) {
                 if (v.toBool()) {
                     p.setIsPossibleBundlePic(true);
                 }
             }},
            HV_ITEM_BOOL("isBundleDependentImage", since::kGroupsAndSearchFlag, isBundleDependentImage,
                         setIsBundleDependentImage),
            HV_ITEM_BOOL("hasMinorDateDifference", 0, zones().hasMinorDateDifference,
                         zones().setHasMinorDateDifference),
            HV_ITEM_BITS("majorDateDifferenceType", since::kMajorDifferenceBits, zones().majorDateDifferenceType,
                         zones().setMajorDateDifferenceType, MajorDateDifferences),
            HV_ITEM_BITS("dstDivergenceState", 0, zones().dstDivergenceState, zones().setDstDivergenceState, DateKinds),
            HV_ITEM_BITS("dstDivergenceStateNew", 0, zones().dstAmbiguityAtExportState,
                         zones().setDstAmbiguityAtExportState, DateKinds),
            HV_ITEM_BITS("dstAmbiguityAtImportState", 0, zones().dstAmbiguityAtImportState,
                         zones().setDstAmbiguityAtImportState, DateKinds),
            HV_ITEM_INT("usesAltTimeAtAmbiguityReason", 0, zones().usesAltTimeAtAmbiguityReason,
                        zones().setUsesAltTimeAtAmbiguityReason, int64_t),
            HV_ITEM_BOOL("isUnsavedDueToTZC", 0, zones().isUnsavedDueToTZC, zones().setIsUnsavedDueToTZC),
            HV_ITEM_DATE("spGpsUTCDate", 0, dates().spGpsUTCDate, dates().setSpGpsUTCDate),
            HV_ITEM_DOUBLE("singlePicModification", 0, dates().singlePicModification, dates().setSinglePicModification),
            HV_ITEM_MAP("lastRenameAddOns", 0, renameState().lastRenameAddOns, renameState().setLastRenameAddOns),
            HV_ITEM_MAP("exifDict", 0, exifDict, setExifDict),
            HV_ITEM_MAP("exifAuxDict", 0, exifAuxDict, setExifAuxDict),
            HV_ITEM_MAP("tiffDict", 0, tiffDict, setTiffDict),
            {"recheckImageSizeType", ArchivedKind::Int64, since::kImageSizeRecheck,
             [](const MySinglePic& p) { return integer(imageSizeRecheck::number(p.recheckImageSizeType())); },
             [](MySinglePic& p, const QVariant& v) {
                 p.setRecheckImageSizeType(imageSizeRecheck::fromNumber(v.toLongLong()));
             }},
            {"metasReadOnSystem", ArchivedKind::IntList, 0,
             [](const MySinglePic& p) { return QVariant::fromValue(p.metasReadOnSystem()); },
             [](MySinglePic& p, const QVariant& v) { p.setMetasReadOnSystem(v.value<QList<int>>()); }},
            HV_ITEM_MAP("customDict", 0, customDict, setCustomDict),
            HV_ITEM_INT("metaDataIncludedState", 0, metaDataIncludedState, setMetaDataIncludedState,
                        MetadataIncludedState),
            HV_ITEM_TEXT("typeString", 0, typeString, setTypeString),
            HV_ITEM_MAP("relevantSidecarInfos", 0, relevantSidecarInfos, setRelevantSidecarInfos),
            HV_ITEM_BOOL("isCreaXmp", 0, dates().isCreaXmp, dates().setIsCreaXmp),
            HV_ITEM_BOOL("isDigiXmp", 0, dates().isDigiXmp, dates().setIsDigiXmp),
            HV_ITEM_BOOL("isModiXmp", 0, dates().isModiXmp, dates().setIsModiXmp),
            HV_ITEM_BOOL("hasModiXmp", 0, dates().hasModiXmp, dates().setHasModiXmp),
            HV_ITEM_BOOL("isGpsXmp", 0, dates().isGpsXmp, dates().setIsGpsXmp),
            HV_ITEM_BOOL("shouldAddExifDateTimeTags", since::kTrackLocation, changeStates().shouldAddExifDateTimeTags,
                         changeStates().setShouldAddExifDateTimeTags),
            // A dependent whose location save failed is saved again after a restore.
            HV_ITEM_BOOL("shouldReSaveLoc", since::kReSaveLocation, shouldReSaveLoc, setShouldReSaveLoc),
            HV_ITEM_INT("importedState", 0, importedState, setImportedState, ImportedState),
            // A disconnected folder's files could not be checked: they are checked again once it is back.
            {"fileUnchangedState", ArchivedKind::Int64, 0,
             [](const MySinglePic& p) {
                 const MediaFolder* folder = p.spSingleRealFolder();
                 return integer(fileState::number(folder && folder->isDisconnected()
                                                      ? FileState::Unchanged
                                                      : p.verification().fileUnchangedState()));
             },
             [](MySinglePic& p, const QVariant& v) {
                 p.verification().setFileUnchangedState(fileState::fromNumber(v.toLongLong()));
             }},
            HV_ITEM_INT("wouldBenefitFromReImport", 0, wouldBenefitFromReImport, setWouldBenefitFromReImport, int64_t),
            HV_ITEM_TEXT("UUID", since::kLivePhotoId, UUID, setUUID),
            // A master's dependent by its position in one of the folder's dependent lists.
            {"bundleDependentsRawAndJPGIndex", ArchivedKind::Custom},
            {"bundleDependentsLivePhotosIndex", ArchivedKind::Custom},
            {"movCurrentTime", ArchivedKind::MediaTime, since::kPixelSizeAndLocation,
             [](const MySinglePic& p) { return QVariant::fromValue(p.movCurrentTime()); },
             [](MySinglePic& p, const QVariant& v) { p.setMovCurrentTime(mediaTimeFrom(v, MediaTime::zero())); },
             isMovieItem},
            {"movChapterTime", ArchivedKind::MediaTime, since::kPixelSizeAndLocation,
             [](const MySinglePic& p) { return QVariant::fromValue(p.movChapterTime()); },
             [](MySinglePic& p, const QVariant& v) { p.setMovChapterTime(mediaTimeFrom(v, MediaTime::zero())); },
             isMovieItem},
            // Only the movie of a Live Photo (a dependent) has one.
            {"livePhotoStillImageTime", ArchivedKind::MediaTime, 0,
             [](const MySinglePic& p) { return QVariant::fromValue(p.livePhotoStillImageTime()); },
             [](MySinglePic& p, const QVariant& v) {
                 p.setLivePhotoStillImageTime(mediaTimeFrom(v, MediaTime::invalid()));
             },
             isMovieItem, [](const MySinglePic& p) { return p.bundleMasterImage() != nullptr; }},
            {"movDuration", ArchivedKind::Double, 0, [](const MySinglePic& p) { return QVariant(p.movDuration()); },
             [](MySinglePic& p, const QVariant& v) { p.setMovDuration(v.toDouble()); }, isMovieItem},
            {"movPositions", ArchivedKind::Map, 0, [](const MySinglePic& p) { return QVariant(p.movPositions()); },
             [](MySinglePic& p, const QVariant& v) { p.setMovPositions(v.toMap()); }, isMovieItem,
             [](const MySinglePic& p) { return !p.movPositions().isEmpty(); }},
        };
        return fields;
    }();
    return kFields;
}

#undef HV_ITEM_INT
#undef HV_ITEM_INT32
#undef HV_ITEM_BOOL
#undef HV_ITEM_DOUBLE
#undef HV_ITEM_NUMBER
#undef HV_ITEM_TEXT
#undef HV_ITEM_DATE
#undef HV_ITEM_MAP

// --- Writing ----------------------------------------------------------------------------------------------

void MySinglePic::encode(KeyedArchiver& out) const {
    if (importedState() == ImportedState::NeverSet) {
        // Writing marks the item itself as late-loaded, as every reader of it expects; the atomic field is
        // changed through the item, which is never a const object.
        const_cast<MySinglePic*>(this)->setImportedState(ImportedState::LateLoaded);
    }
    out.encodeInt64(kStateVersion, "stateVersion");
    platform::encodeArchivedFields(out, archivedFields(), *this,
                                   locationFields(m_location.storedValue(), m_location.locationBeforeChange()));

    MediaFolder* folder = spSingleRealFolder();
    // A folder that is not itself archivable (a test double) is stored as nil.
    out.encodeObject(dynamic_cast<const platform::Archivable*>(folder), "spSingleFolder");
    if (const MySinglePic* dependent = bundleDependentImage()) {
        const bool livePhoto = dateSource::isMovie(dependent->spType());
        const auto* archiving = dynamic_cast<const ArchivingFolder*>(folder);
        // A dependent that its folder does not list could not be found again on reading: no position then.
        if (const auto position =
                archiving ? archiving->archivedPositionOfDependent(*dependent, livePhoto) : std::nullopt) {
            out.encodeInt64(*position,
                            livePhoto ? "bundleDependentsLivePhotosIndex" : "bundleDependentsRawAndJPGIndex");
        }
    }
}

// --- Reading ----------------------------------------------------------------------------------------------

std::shared_ptr<MySinglePic> MySinglePic::decode(KeyedUnarchiver& in, AppHub& hub) {
    const int64_t version = in.decodeInt64ForKey("stateVersion");
    auto pic = std::make_shared<MySinglePic>(hub, QString(), DateSource::None, std::nullopt);
    pic->setMarker(0);
    // The folder is still being read (it published itself); the item points back at it, never owning it.
    const std::shared_ptr<MediaFolder> folder = in.decodeBackReferenceForKey<MediaFolder>("spSingleFolder").lock();
    pic->setSpSingleFolder(folder.get());
    platform::decodeArchivedFields(in, archivedFields(), *pic, version);
    pic->thumbs().setIsThumbSuppressed(true);   // the thumbnail comes from the state's thumbnails file

    // Upgrades of items written by older versions, and what reading derives from the fields.
    if (version < since::kSidecarList) {
        // Older items knew only their XMP sidecar, by name.
        QStringList extensions;
        const QString xmpName = in.decodeStringForKey("spXMPName");
        if (const QString extension = pathExtension(xmpName); !xmpName.isEmpty() && !extension.isEmpty()) {
            extensions.append(extension);
        }
        pic->setSpSidecarExtensions(extensions);
    }
    if (pic->fileFormatType() == FileFormat::kUnsupported && version < since::kFileFormat) {
        if (const auto* archiving = dynamic_cast<const ArchivingFolder*>(folder.get())) {
            pic->setFileFormatType(archiving->archivedFileFormatForPath(pic->spPath()));
        }
    }
    if (version < since::kSaveErrorBits && in.decodeBoolForKey("hasSaveError")) {
        pic->changeStates().setSaveErrorType(pic->changeStates().saveErrorType() | SaveError::kDateTime);
        pic->verification().setFileUnchangedState(FileState::Outdated);
    }
    if (in.containsValueForKey("hasRenameError")) {   // the older Boolean wins
        pic->setHasRenameError(in.decodeBoolForKey("hasRenameError") ? 1 : 0);
    }
    if (version < since::kMajorDifferenceBits) {
        pic->zones().setMajorDateDifferenceType(
            MajorDateDifferences()
                .with(MajorDateDifference::EmbeddedZoneDisagrees, in.decodeBoolForKey("hasMajorDateDifference"))
                .with(MajorDateDifference::GroupDivergence, in.decodeBoolForKey("hasGroupDivergence")));
    }
    if (version < since::kSaveErrorBits && pic->dates().singlePicModification() != 0.0) {
        // Older items kept no change bits; set directly, the sidebar is refreshed after the restore anyway.
        pic->m_activeChangeType.store(pic->activeChangeType() | ActiveChange::kOwnShift, std::memory_order_relaxed);
    }

    // The pixel size from the image properties.
    const std::optional<QVariantMap> exif = in.decodeMapForKey("exifDict");
    const std::optional<QVariantMap> tiff = in.decodeMapForKey("tiffDict");
    if (exif && tiff) {
        const QVariant orientation = tiff->value(QStringLiteral("Orientation"));
        QVariant x = exif->value(QStringLiteral("PixelXDimension"));
        QVariant y = exif->value(QStringLiteral("PixelYDimension"));
        if (x.isValid() && y.isValid()) {
            const int64_t o = orientation.isValid() ? orientation.toLongLong() : 0;
            if (o >= 5 && o <= 8) {   // rotated by a quarter turn: the stored width is the height
                std::swap(x, y);
            }
            pic->setPivExifWidth(platform::clampedInt32(x));
            pic->setPivExifHeight(platform::clampedInt32(y));
        }
        if (version < since::kImageSizeRecheck) {
            pic->setRecheckImageSizeType(ImageSizeRecheck::Due);
        }
    }

    // Location and group keys by version.
    if (version < since::kGroupsAndSearchFlag) {
        pic->setWasLocationDataSearched(!pic->isMovie() && !pic->m_pivMakeModel.load().isEmpty());
    } else {
        if (version >= since::kTrackLocation && version < since::kReSaveLocation) {
            // A track location saved before version 85 may lack the fields only a later save writes.
            pic->setShouldReSaveLoc(!pic->lastSave_locAddedByTrackKey().isNull() &&
                                    !pic->record().singlePicAttributes().contains(Attribute::kGPSLocation) &&
                                    pic->relevantSidecarInfos().isEmpty());
        }
        if (!pic->isBundleDependentImage()) {
            // The folder links the dependent once it has read its lists (MySingleFolder::decode).
            for (const auto& [key, livePhoto] : {std::pair{"bundleDependentsRawAndJPGIndex", false},
                                                 std::pair{"bundleDependentsLivePhotosIndex", true}}) {
                if (in.containsValueForKey(key)) {
                    pic->setArchivedDependentPosition(ArchivedDependentPosition{livePhoto, in.decodeInt64ForKey(key)});
                }
            }
        }
    }

    // Movies.
    if (pic->isMovie()) {
        if (version < since::kPositionThumbsApart) {
            separatePositionThumbs(*pic);
        }
        pic->setIsSpecDone(pic->pivImageWidth() != 0 && pic->pivImageHeight() != 0);
        if (version <= 60 && pic->fileFormatType() == FileFormat::kOtherMovie &&
            pic->spType() == DateSource::MovieMetadataIgnored) {
            pic->setWasLocationDataSearched(false);
            pic->setIsSpecDone(false);
        }
    } else {
        pic->setMovDuration(-1.0);
    }

    // Image descriptions of older versions are read again.
    if (version < since::kMovieDescriptionReset) {
        if (pic->isQtMovie()) {
            pic->setWasLocationDataSearched(false);
            pic->setIsSpecDone(false);
        }
        const bool noSize = pic->pivImageWidth() == 0 && pic->pivImageHeight() == 0;
        const bool describedPreview =
            (pic->previewSoiOffset() != 0 || noSize) && pic->m_pivMakeModel.load().size() >= 3;
        if (describedPreview || (pic->isMovie() && pic->bundleMasterImage())) {
            pic->setPivMakeModel(QStringLiteral("-"));
            pic->setPivImageWidth(0);
            pic->setPivImageHeight(0);
            pic->setWasLocationDataSearched(false);
            pic->setIsSpecDone(false);
        }
    }

    // The re-check state after import.
    if (pic->importedState() == ImportedState::NeverSet) {
        pic->setImportedState(ImportedState::ToRecheck);
    } else if (version < since::kChangeBits && !pic->isMovie() && pic->fileFormatType() < FileFormat::kPict &&
               pic->tiffHeaderStartOffset() != kNoTiffHeader) {
        // Items read before the offsets of these dates were recorded are checked again.
        const QVariantMap attributes = pic->record().singlePicAttributes();
        const QVariantMap exifDict = pic->exifDict();
        if ((exifDict.contains(QStringLiteral("DateTimeOriginal")) &&
             !attributes.contains(Attribute::kExifDateTimeOriginalData)) ||
            (exifDict.contains(QStringLiteral("DateTimeDigitized")) &&
             !attributes.contains(Attribute::kExifDateTimeDigitizedData))) {
            pic->setImportedState(ImportedState::ToRecheck);
        }
    }

    if (in.hasFailed()) {
        return nullptr;   // the unarchiver discards the item; nothing below need run on its defaults
    }
    if (version < since::kNormalization) {
        if (version < since::kSaveErrorBits && pic->location().gpsLat() &&
            fileFormat::hasMdtaDate(pic->fileFormatType())) {
            pic->intake().convertPre82MovLoc();
        }
        pic->dates().validateMetaNormalization();
    }
    pic->dates()
        .validateFilesystemNormalization();   // a state of an earlier version may carry an order no save repairs
    pic->thumbs().setupThumbCaches();
    return pic;
}

// --- Moved and re-imported files --------------------------------------------------------------------------

bool MySinglePic::processMoveOptions(const std::optional<QVariantMap>& options) {
    if (!options) {
        return false;
    }
    const QVariantMap& o = *options;
    MediaFolder* folder = spSingleRealFolder();
    const auto has = [&o](const char* key) { return o.contains(QString::fromLatin1(key)); };
    const auto value = [&o](const char* key) { return o.value(QString::fromLatin1(key)); };

    if (has("cachedTargetName")) {
        renameState().setCachedTargetName(value("cachedTargetName").toString());
        renameState().setHasCTNAddonCounter(value("hasCTNAddonCounter").toBool());
        setHasRenameError(value("hasRenameError").toInt());
        if (folder) {
            folder->addRenameError();
        }
    }
    if (has("spNameAtImport")) {
        setSpNameAtImport(value("spNameAtImport").toString());
    }
    if (has("marker")) {
        setMarker(value("marker").toLongLong());
        appHub().setMarkersNeedUpdate(true);
    }
    if (has("keeper")) {
        setIsKeeper(true);
    }
    if (has("rejected")) {
        setIsRejected(true);
    }
    if (const QVariant time = value("movCurrentTime"); time.metaType() == QMetaType::fromType<MediaTime>()) {
        setMovCurrentTime(time.value<MediaTime>());
    }
    if (has("movCurrentThumb_data")) {
        if (const QImage thumb = QImage::fromData(value("movCurrentThumb_data").toByteArray()); !thumb.isNull()) {
            thumbs().setSpThumb(thumb);
        }
    }
    if (const QVariant time = value("movChapterTime"); time.metaType() == QMetaType::fromType<MediaTime>()) {
        setMovChapterTime(time.value<MediaTime>());
    }
    if (has("movPositions")) {
        setMovPositions(value("movPositions").toMap());
        if (has("currentMovPosKey")) {
            setCurrentMovPosKey(value("currentMovPosKey").toString());
        }
        if (has("chapterMovPosKey")) {
            setChapterMovPosKey(value("chapterMovPosKey").toString());
        }
    }
    if (has("isPossibleBundlePicAtMove")) {
        setIsPossibleBundlePicTemp(value("isPossibleBundlePicAtMove").toBool());
    }
    QVariantMap carried = tempDataAtReimport();
    if (const QVariant modified = value("spDateTimeModified");
        modified.metaType() == QMetaType::fromType<Date>() && folder && folder->sfEditMode() == EditMode::SingleItem) {
        carried = QVariantMap{{QStringLiteral("spDateTimeModified"), modified}};
    }
    if (has("gpsLat")) {
        for (const char* key : {"hasAddedLocation", "gpsLat", "gpsLong"}) {
            carried.insert(QString::fromLatin1(key), value(key));
        }
    }
    if (has("shouldBundleAddExifDateTimeTags")) {
        carried.insert(QStringLiteral("shouldBundleAddExifDateTimeTags"), value("shouldBundleAddExifDateTimeTags"));
    }
    setTempDataAtReimport(carried);
    if (has("isTrackLinkingPrevented")) {
        setIsTrackLinkingPrevented(true);
    }
    setReimportId(value("currentReimportId").toLongLong());
    return has("wasOnShelf");
}

// --- Conversions ------------------------------------------------------------------------------------------

void MySinglePic::convertPre5stateInfos() {
    QVariantMap attributes = record().singlePicAttributes();
    const QString modeDateKey = QStringLiteral("singlePicModeDate");
    if (const QVariant modeDate = attributes.value(modeDateKey); modeDate.metaType() == QMetaType::fromType<Date>()) {
        if (const OptionalDate original = dates().spDateTimeOriginal()) {
            dates().setSinglePicModification(modeDate.value<Date>().timeIntervalSince(*original));
        }
        attributes.remove(modeDateKey);
    }
    const auto dateAttribute = [&attributes](const QString& key) -> OptionalDate {
        const QVariant date = attributes.value(key);
        return date.metaType() == QMetaType::fromType<Date>() ? OptionalDate(date.value<Date>()) : std::nullopt;
    };
    dates().setFileCreationDateOLD(dateAttribute(Attribute::kFileCreationDate));
    dates().setFileModificationDateOLD(dateAttribute(Attribute::kFileModificationDate));

    // Format 4 kept every movie and RIFF date under the EXIF and TIFF keys.
    const DateSource type = spType();
    if (dateSource::isMovieHeader(type)) {
        moveAttributePair(attributes, Attribute::kExifDateTimeOriginalOffset, Attribute::kExifDateTimeOriginalData,
                          Attribute::kQTMvhdCreaDateOffset, Attribute::kQTMvhdCreaDateData);
        moveAttributePair(attributes, Attribute::kTIFFDateTimeOffset, Attribute::kTIFFDateTimeData,
                          Attribute::kQTMvhdModDateOffset, Attribute::kQTMvhdModDateData);
    } else if (type == DateSource::MovieMetadata) {
        moveAttribute(attributes, Attribute::kExifDateTimeOriginalOffset, Attribute::kQTMetaDateOffset);
        moveAttribute(attributes, Attribute::kExifDateTimeOriginalData, Attribute::kQTMetaDateData);
        const OptionalDate metaDate =
            TimestampCodecs::dateFromMDTATimeStamp(TimestampCodecs::stringFromUnterminatedStringData(
                attributes.value(Attribute::kQTMetaDateData).toByteArray()));
        dates().setSpDateTimeOriginal(metaDate);
        dates().setExifDateTimeOriginalOLD(metaDate);
        if (attributes.contains(Attribute::kQTMvhdModDateOffset) &&
            attributes.contains(Attribute::kQTMvhdModDateData)) {
            dates().setTiffDateTimeOLD(TimestampCodecs::finalDateFromMVHDData(
                attributes.value(Attribute::kQTMvhdModDateData).toByteArray(), false, platform::TimeZone::system()));
        }
    } else if (type == DateSource::AviDate) {
        moveAttributePair(attributes, Attribute::kExifDateTimeOriginalOffset, Attribute::kExifDateTimeOriginalData,
                          Attribute::kRiffCreaDateOffset, Attribute::kRiffCreaDateData);
    }
    record().setSinglePicAttributes(attributes);

    // Format 4 stored the file date of these items as if it were a wall-clock time in GMT.
    if (type == DateSource::StillImportOption || isNullerFile()) {
        if (const OptionalDate date = dates().spDateTimeOriginal()) {
            dates().setSpDateTimeOriginal(
                date->addingTimeInterval(-platform::TimeZone::system().secondsFromGMT(*date)));
        }
    }
    intake().lateSetEmptyMetaModDateFromFileModDate();
    // Format 4 read local fields in the system zone without the time-zone checks: read them again and check them.
    zones().updateAllDatesAfterUpdatingTimezoneUsingTimeZone(platform::TimeZone::system());
}

void MySinglePic::cleanInternalAttributesWhenChangingToSlideshowMode() {
    const QVariantMap attributes = record().singlePicAttributes();
    QVariantMap kept;
    for (const QString& key : {Attribute::kFileCreationDate, Attribute::kFileModificationDate, Attribute::kFileSize}) {
        if (attributes.contains(key)) {
            kept.insert(key, attributes.value(key));
        }
    }
    record().setSinglePicAttributes(kept);
}
