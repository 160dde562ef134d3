// The media item's keyed archive: its keys in their fixed order, the upgrades of items written by older
// versions, the stored codes of the date source types, the conversion of format-4 items and the options a
// moved or re-imported file's new item takes over.
#include "media/AppHub.h"
#include "media/MediaFolder.h"
#include "media/item/MySinglePic.h"
#include "media/readers/TimestampCodecs.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace {

using platform::ArchiveError;
using platform::Date;
using platform::KeyedArchiver;
using platform::KeyedUnarchiver;
using platform::MediaTime;
using platform::OptionalDate;
using Attribute = MySinglePic::AttributeKey;

// Date source types and the codes they are stored under. The codes date from an older numbering of the
// types and never change: stored states rely on them.
struct TypeCode {
    int32_t type;
    int32_t code;
};
constexpr std::array<TypeCode, 22> kTypeCodes = {{
    // type  code
    {1, 1},   {2, 2},   {3, 3},   {4, 21},  {5, 4},   {6, 5},   {7, 6},   {8, 7},   {9, 8},   {10, 9},  {11, 10},
    {12, 11}, {13, 12}, {14, 13}, {15, 14}, {16, 15}, {17, 16}, {18, 22}, {19, 19}, {20, 20}, {21, 17}, {22, 18},
}};

// State versions at which the stored form of the item changed.
namespace since {
constexpr int64_t kPixelSizeAndLocation = 45;   // pixel size, make and model, location, movie chapter time
constexpr int64_t kSidecarList = 46;            // "spSidecarExtensions" instead of "spXMPName"
constexpr int64_t kGroupsAndSearchFlag = 50;    // group keys, "wasLocationDataSearched"
constexpr int64_t kPositionThumbsApart = 52;    // movie position thumbnails kept apart from the positions
constexpr int64_t kFileFormat = 53;             // "format" always stored
constexpr int64_t kLivePhotoId = 64;            // "UUID"
constexpr int64_t kMovieDescriptionReset = 71;  // image descriptions before it are read again
constexpr int64_t kImageSizeRecheck = 73;       // "recheckImageSizeType"
constexpr int64_t kChangeBits = 80;             // save error, change and tag bits; old location; track flags
constexpr int64_t kTrackLocation = 81;          // added location and track keys, EXIF tag addition
constexpr int64_t kSaveErrorBits = 82;          // "hasSaveError" no longer read; movie locations as a list
constexpr int64_t kReSaveLocation = 85;         // "shouldReSaveLoc"
constexpr int64_t kNormalization = 90;          // "normalizationType"
constexpr int64_t kMajorDifferenceBits = 91;    // "majorDateDifferenceType" instead of two flags
} // namespace since

QString pathExtension(const QString& name) {
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot <= slash + 1 ? QString() : name.mid(dot + 1);
}

bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

int32_t clampedInt32(const QVariant& number) {
    const double value = number.toDouble();
    if (!(value == value)) {   // NaN
        return 0;
    }
    return static_cast<int32_t>(std::clamp(value, double(std::numeric_limits<int32_t>::min()),
                                           double(std::numeric_limits<int32_t>::max())));
}

// --- Writing values that may be absent ---

void encodeOptionalDouble(KeyedArchiver& out, const std::optional<double>& value, const QString& key) {
    if (value) {
        out.encodeDouble(*value, key);
    } else {
        out.encodeValue(QVariant(), key);
    }
}

void encodeBits(KeyedArchiver& out, uint64_t bits, const QString& key) {
    out.encodeInt64(static_cast<int64_t>(bits), key);   // read back bit for bit
}

// --- Reading values whose stored kind is wider than the archive's own kinds ---

// A number object (a double, or an integer from an older writer); nil or absent: none. Anything else fails
// the item.
std::optional<double> decodeNumber(KeyedUnarchiver& in, const QString& key) {
    const QVariant value = in.decodeValueForKey(key);
    if (!value.isValid()) {
        return std::nullopt;
    }
    if (!isNumber(value)) {
        in.failDecoding(ArchiveError::TypeMismatch, key);
        return std::nullopt;
    }
    return value.toDouble();
}

QStringList decodeStringList(KeyedUnarchiver& in, const QString& key) {
    QStringList strings;
    for (const QVariant& element : in.decodeListForKey(key).value_or(QVariantList())) {
        if (element.typeId() != QMetaType::QString) {
            in.failDecoding(ArchiveError::TypeMismatch, key);
            return {};
        }
        strings.append(element.toString());
    }
    return strings;
}

QList<int> decodeIntList(KeyedUnarchiver& in, const QString& key) {
    QList<int> numbers;
    for (const QVariant& element : in.decodeListForKey(key).value_or(QVariantList())) {
        if (!isNumber(element)) {
            in.failDecoding(ArchiveError::TypeMismatch, key);
            return {};
        }
        numbers.append(clampedInt32(element));
    }
    return numbers;
}

QVariantMap decodeMap(KeyedUnarchiver& in, const QString& key) {
    return in.decodeMapForKey(key).value_or(QVariantMap());
}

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

} // namespace

// --- Codes of the date source types ---------------------------------------------------------------------

int32_t MySinglePic::savedValueForActualValue(int32_t type) {
    const auto found =
        std::find_if(kTypeCodes.cbegin(), kTypeCodes.cend(), [type](TypeCode c) { return c.type == type; });
    return found == kTypeCodes.cend() ? type : found->code;
}

int32_t MySinglePic::actualValueFromSavedValue(int32_t code) {
    const auto found =
        std::find_if(kTypeCodes.cbegin(), kTypeCodes.cend(), [code](TypeCode c) { return c.code == code; });
    return found == kTypeCodes.cend() ? code : found->type;
}

// --- Writing ----------------------------------------------------------------------------------------------

void MySinglePic::encode(KeyedArchiver& out) const {
    MediaFolder* folder = spSingleRealFolder();
    out.encodeInt64(kStateVersion, "stateVersion");
    out.encodeInt64(indexInSource_full(), "indexInSource");
    out.encodeString(spName(), "spName");
    out.encodeString(spNameAtImport(), "spNameAtImport");
    out.encodeValue(spSidecarExtensions(), "spSidecarExtensions");
    out.encodeValue(singlePicAttributes(), "singlePicAttributes");
    out.encodeString(cachedTargetName(), "cachedTargetName");
    out.encodeBool(hasCTNAddonCounter(), "hasCTNAddonCounter");
    out.encodeDate(spDateTimeOriginal(), "spDateTimeOriginal");
    out.encodeDate(exifDateTimeOriginalOLD(), "exifDateTimeOriginalOLD");
    out.encodeDate(exifDateTimeDigitizedOLD(), "exifDateTimeDigitizedOLD");
    out.encodeDate(tiffDateTimeOLD(), "tiffDateTimeOLD");
    out.encodeDate(fileCreationDateOLD(), "fileCreationDateOLD");
    out.encodeDate(fileModificationDateOLD(), "fileModificationDateOLD");
    // A folder that is not itself archivable (a test double) is stored as nil.
    out.encodeObject(dynamic_cast<const platform::Archivable*>(folder), "spSingleFolder");
    out.encodeInt64(savedValueForActualValue(spType()), "spType");
    out.encodeInt64(fileFormatType(), "format");
    out.encodeBool(isKeeper(), "isKeeper");
    out.encodeBool(isRejected(), "isRejected");
    encodeBits(out, saveErrorType(), "saveErrorType");
    encodeBits(out, activeChangeType(), "activeChangeType");
    encodeBits(out, tagAddType(), "tagAddType");
    encodeBits(out, normalizationType(), "normalizationType");
    out.encodeInt64(hasRenameError(), "hasRenameErrorType");
    // Offsets are unsigned 32-bit numbers stored as 32-bit integers; they read back bit for bit.
    out.encodeInt32(static_cast<int32_t>(tiffHeaderStartOffset()), "tiffHeaderStartOffset");
    out.encodeBool(tiffHeaderType(), "tiffHeaderType");
    out.encodeInt32(static_cast<int32_t>(previewSoiOffset()), "previewSoiOffset");
    out.encodeInt32(static_cast<int32_t>(previewEoiOffset()), "previewEoiOffset");
    out.encodeBool(isExtensionHidden(), "isExtensionHidden");
    out.encodeInt64(pivImageWidth(), "pivImageWidth");
    out.encodeInt64(pivImageHeight(), "pivImageHeight");
    out.encodeString(m_pivMakeModel.load(), "pivMakeModel");   // as stored: nil stays nil
    encodeOptionalDouble(out, gpsLong(), "gpsLong");
    encodeOptionalDouble(out, gpsLat(), "gpsLat");
    encodeOptionalDouble(out, gpsLongOld(), "gpsLongOld");
    encodeOptionalDouble(out, gpsLatOld(), "gpsLatOld");
    out.encodeInt64(hasAddedLocation(), "hasAddedLocation");
    out.encodeString(locAddedByTrackKey(), "locAddedByTrackKey");
    out.encodeString(lastSave_locAddedByTrackKey(), "lastSave_locAddedByTrackKey");
    out.encodeDouble(lastSave_trackTimeCorrection(), "lastSave_trackTimeCorrection");
    out.encodeInt64(linkedToFolderTracksType(), "linkedToFolderTracksType");
    out.encodeBool(needsTrackLocationRefresh(), "needsTrackLocationRefresh");
    out.encodeBool(isTrackLinkingPrevented(), "isTrackLinkingPrevented");
    out.encodeDouble(newLocationHAccuracy(), "newLocationHAccuracy");
    out.encodeString(currentMovPosKey(), "currentMovPosKey");
    out.encodeString(chapterMovPosKey(), "chapterMovPosKey");
    out.encodeBool(wasLocationDataSearched(), "wasLocationDataSearched");
    out.encodeBool(isPossibleBundlePic().value_or(false), "isPossibleBundlePic");
    out.encodeBool(isBundleDependentImage(), "isBundleDependentImage");
    out.encodeBool(hasMinorDateDifference(), "hasMinorDateDifference");
    encodeBits(out, majorDateDifferenceType(), "majorDateDifferenceType");
    encodeBits(out, dstDivergenceState(), "dstDivergenceState");
    encodeBits(out, dstAmbiguityAtExportState(), "dstDivergenceStateNew");
    encodeBits(out, dstAmbiguityAtImportState(), "dstAmbiguityAtImportState");
    out.encodeInt64(usesAltTimeAtAmbiguityReason(), "usesAltTimeAtAmbiguityReason");
    out.encodeBool(isUnsavedDueToTZC(), "isUnsavedDueToTZC");
    out.encodeDate(spGpsUTCDate(), "spGpsUTCDate");
    out.encodeDouble(singlePicModification(), "singlePicModification");
    out.encodeValue(lastRenameAddOns(), "lastRenameAddOns");
    out.encodeValue(exifDict(), "exifDict");
    out.encodeValue(exifAuxDict(), "exifAuxDict");
    out.encodeValue(tiffDict(), "tiffDict");
    out.encodeInt64(recheckImageSizeType(), "recheckImageSizeType");
    QVariantList metas;
    for (int number : metasReadOnSystem()) {
        metas.append(number);
    }
    out.encodeValue(metas, "metasReadOnSystem");
    out.encodeValue(customDict(), "customDict");
    out.encodeInt64(metaDataIncludedState(), "metaDataIncludedState");
    out.encodeString(typeString(), "typeString");
    out.encodeValue(relevantSidecarInfos(), "relevantSidecarInfos");
    out.encodeBool(isCreaXmp(), "isCreaXmp");
    out.encodeBool(isDigiXmp(), "isDigiXmp");
    out.encodeBool(isModiXmp(), "isModiXmp");
    out.encodeBool(hasModiXmp(), "hasModiXmp");
    out.encodeBool(isGpsXmp(), "isGpsXmp");
    out.encodeBool(shouldAddExifDateTimeTags(), "shouldAddExifDateTimeTags");
    if (importedState() == ImportedState::kNeverSet) {
        // Writing marks the item itself as late-loaded, as every reader of it expects; the atomic field is
        // changed through the item, which is never a const object.
        const_cast<MySinglePic*>(this)->setImportedState(ImportedState::kLateLoaded);
    }
    out.encodeInt64(importedState(), "importedState");
    // A disconnected folder's files could not be checked: they are checked again once it is back.
    const bool disconnected = folder && folder->isDisconnected();
    out.encodeInt64(disconnected ? FileState::kUnchanged : fileUnchangedState(), "fileUnchangedState");
    out.encodeInt64(wouldBenefitFromReImport(), "wouldBenefitFromReImport");
    out.encodeString(UUID(), "UUID");
    if (const MySinglePic* dependent = bundleDependentImage()) {
        const bool livePhoto = dependent->spType() >= 14;
        const auto* archiving = dynamic_cast<const ArchivingFolder*>(folder);
        // A dependent that its folder does not list could not be found again on reading: no position then.
        if (const auto position = archiving ? archiving->archivedPositionOfDependent(*dependent, livePhoto)
                                            : std::nullopt) {
            out.encodeInt64(*position,
                            livePhoto ? "bundleDependentsLivePhotosIndex" : "bundleDependentsRawAndJPGIndex");
        }
    }
    if (isMovie()) {
        out.encodeMediaTime(movCurrentTime(), "movCurrentTime");
        out.encodeMediaTime(movChapterTime(), "movChapterTime");
        if (bundleMasterImage()) {
            out.encodeMediaTime(livePhotoStillImageTime(), "livePhotoStillImageTime");
        }
        out.encodeDouble(movDuration(), "movDuration");
        if (const QVariantMap positions = movPositions(); !positions.isEmpty()) {
            out.encodeValue(positions, "movPositions");
        }
    }
}

// --- Reading ----------------------------------------------------------------------------------------------

std::shared_ptr<MySinglePic> MySinglePic::decode(KeyedUnarchiver& in) {
    const int64_t version = in.decodeInt64ForKey("stateVersion");
    const QString name = in.decodeStringForKey("spName");
    auto pic = std::make_shared<MySinglePic>(name, nullptr, 0, std::nullopt);
    pic->setMarker(0);
    const QString nameAtImport = in.decodeStringForKey("spNameAtImport");
    pic->setSpNameAtImport(nameAtImport.isNull() ? name : nameAtImport);

    // Sidecars: older items knew only their XMP sidecar, by name.
    if (version < since::kSidecarList) {
        QStringList extensions;
        const QString xmpName = in.decodeStringForKey("spXMPName");
        if (const QString extension = pathExtension(xmpName); !xmpName.isEmpty() && !extension.isEmpty()) {
            extensions.append(extension);
        }
        pic->setSpSidecarExtensions(extensions);
    } else {
        pic->setSpSidecarExtensions(decodeStringList(in, "spSidecarExtensions"));
    }

    // Place in the source, names, dates, folder, date source type and format.
    if (in.containsValueForKey("indexInSource")) {
        const int64_t index = in.decodeInt64ForKey("indexInSource", -1);
        pic->setIndexInSource_full(index);
        pic->setIndexInSource_filtered(index);
    }
    pic->setSinglePicAttributes(decodeMap(in, "singlePicAttributes"));
    pic->setCachedTargetName(in.decodeStringForKey("cachedTargetName"));
    pic->setHasCTNAddonCounter(in.decodeBoolForKey("hasCTNAddonCounter"));
    pic->setSpDateTimeOriginal(in.decodeDateForKey("spDateTimeOriginal"));
    pic->setExifDateTimeOriginalOLD(in.decodeDateForKey("exifDateTimeOriginalOLD"));
    pic->setExifDateTimeDigitizedOLD(in.decodeDateForKey("exifDateTimeDigitizedOLD"));
    pic->setTiffDateTimeOLD(in.decodeDateForKey("tiffDateTimeOLD"));
    pic->setFileCreationDateOLD(in.decodeDateForKey("fileCreationDateOLD"));
    pic->setFileModificationDateOLD(in.decodeDateForKey("fileModificationDateOLD"));
    // The folder is still being read (it published itself); the item points back at it, never owning it.
    const std::shared_ptr<MediaFolder> folder = in.decodeBackReferenceForKey<MediaFolder>("spSingleFolder").lock();
    pic->setSpSingleFolder(folder.get());
    pic->setSpType(actualValueFromSavedValue(in.decodeInt32ForKey("spType")));
    pic->setFileFormatType(in.decodeInt64ForKey("format"));
    if (pic->fileFormatType() == FileFormat::kUnsupported && version < since::kFileFormat) {
        if (const auto* archiving = dynamic_cast<const ArchivingFolder*>(folder.get())) {
            pic->setFileFormatType(archiving->archivedFileFormatForPath(pic->spPath()));
        }
    }

    // Rating and the file's state.
    pic->setIsKeeper(in.decodeBoolForKey("isKeeper"));
    pic->setIsRejected(in.decodeBoolForKey("isRejected"));
    pic->setFileUnchangedState(in.decodeInt64ForKey("fileUnchangedState"));

    // Save errors and change bits.
    const auto markOldSaveError = [&pic] {
        pic->setSaveErrorType(pic->saveErrorType() | SaveError::kDateTime);
        pic->setFileUnchangedState(FileState::kOutdated);
    };
    if (version < since::kChangeBits) {
        if (in.decodeBoolForKey("hasSaveError")) {
            markOldSaveError();
        }
    } else {
        pic->setSaveErrorType(static_cast<uint64_t>(in.decodeInt64ForKey("saveErrorType")));
        if (version < since::kSaveErrorBits && in.decodeBoolForKey("hasSaveError")) {
            markOldSaveError();
        }
        pic->setActiveChangeType(static_cast<uint64_t>(in.decodeInt64ForKey("activeChangeType")));
        pic->setTagAddType(static_cast<uint64_t>(in.decodeInt64ForKey("tagAddType")));
    }

    // Rename error (an older Boolean wins), offsets and names.
    if (in.containsValueForKey("hasRenameError")) {
        pic->setHasRenameError(in.decodeBoolForKey("hasRenameError") ? 1 : 0);
    } else {
        pic->setHasRenameError(in.decodeInt32ForKey("hasRenameErrorType"));
    }
    pic->setTiffHeaderStartOffset(static_cast<uint32_t>(in.decodeInt32ForKey("tiffHeaderStartOffset")));
    pic->setTiffHeaderType(in.decodeBoolForKey("tiffHeaderType"));
    pic->setPreviewSoiOffset(static_cast<uint32_t>(in.decodeInt32ForKey("previewSoiOffset")));
    pic->setPreviewEoiOffset(static_cast<uint32_t>(in.decodeInt32ForKey("previewEoiOffset")));
    pic->setIsThumbSuppressed(true);   // the thumbnail comes from the state's thumbnails file
    pic->setIsExtensionHidden(in.decodeBoolForKey("isExtensionHidden"));
    pic->setCurrentMovPosKey(in.decodeStringForKey("currentMovPosKey"));
    pic->setChapterMovPosKey(in.decodeStringForKey("chapterMovPosKey"));
    pic->setHasMinorDateDifference(in.decodeBoolForKey("hasMinorDateDifference"));

    // Date differences and zones, the own shift.
    if (version < since::kMajorDifferenceBits) {
        uint64_t major = 0;
        if (in.decodeBoolForKey("hasMajorDateDifference")) {
            major |= MajorDateDifference::kEmbeddedZoneDisagrees;
        }
        if (in.decodeBoolForKey("hasGroupDivergence")) {
            major |= MajorDateDifference::kGroupDivergence;
        }
        pic->setMajorDateDifferenceType(major);
    } else {
        pic->setMajorDateDifferenceType(static_cast<uint64_t>(in.decodeInt64ForKey("majorDateDifferenceType")));
    }
    pic->setDstDivergenceState(static_cast<uint64_t>(in.decodeInt64ForKey("dstDivergenceState")));
    pic->setDstAmbiguityAtExportState(static_cast<uint64_t>(in.decodeInt64ForKey("dstDivergenceStateNew")));
    pic->setDstAmbiguityAtImportState(static_cast<uint64_t>(in.decodeInt64ForKey("dstAmbiguityAtImportState")));
    pic->setUsesAltTimeAtAmbiguityReason(in.decodeInt64ForKey("usesAltTimeAtAmbiguityReason"));
    pic->setIsUnsavedDueToTZC(in.decodeBoolForKey("isUnsavedDueToTZC"));
    pic->setSpGpsUTCDate(in.decodeDateForKey("spGpsUTCDate"));
    pic->setSinglePicModification(in.decodeDoubleForKey("singlePicModification"));
    if (version < since::kSaveErrorBits && pic->singlePicModification() != 0.0) {
        // Older items kept no change bits; set directly, the sidebar is refreshed after the restore anyway.
        pic->m_activeChangeType.store(pic->activeChangeType() | ActiveChange::kOwnShift, std::memory_order_relaxed);
    }

    // Image description and its pixel size from the image properties.
    pic->setWouldBenefitFromReImport(in.decodeInt64ForKey("wouldBenefitFromReImport"));
    pic->setLastRenameAddOns(decodeMap(in, "lastRenameAddOns"));
    const std::optional<QVariantMap> exif = in.decodeMapForKey("exifDict");
    pic->setExifDict(exif.value_or(QVariantMap()));
    pic->setExifAuxDict(decodeMap(in, "exifAuxDict"));
    const std::optional<QVariantMap> tiff = in.decodeMapForKey("tiffDict");
    pic->setTiffDict(tiff.value_or(QVariantMap()));
    if (exif && tiff) {
        const QVariant orientation = tiff->value(QStringLiteral("Orientation"));
        QVariant x = exif->value(QStringLiteral("PixelXDimension"));
        QVariant y = exif->value(QStringLiteral("PixelYDimension"));
        if (x.isValid() && y.isValid()) {
            const int64_t o = orientation.isValid() ? orientation.toLongLong() : 0;
            if (o >= 5 && o <= 8) {   // rotated by a quarter turn: the stored width is the height
                std::swap(x, y);
            }
            pic->setPivExifWidth(clampedInt32(x));
            pic->setPivExifHeight(clampedInt32(y));
        }
        pic->setRecheckImageSizeType(version >= since::kImageSizeRecheck ? in.decodeInt64ForKey("recheckImageSizeType")
                                                                          : 1);
    }
    pic->setMetasReadOnSystem(decodeIntList(in, "metasReadOnSystem"));
    pic->setCustomDict(decodeMap(in, "customDict"));
    pic->setMetaDataIncludedState(in.decodeInt64ForKey("metaDataIncludedState"));
    pic->setTypeString(in.decodeStringForKey("typeString"));
    pic->setRelevantSidecarInfos(decodeMap(in, "relevantSidecarInfos"));
    pic->setIsCreaXmp(in.decodeBoolForKey("isCreaXmp"));
    pic->setIsDigiXmp(in.decodeBoolForKey("isDigiXmp"));
    pic->setIsModiXmp(in.decodeBoolForKey("isModiXmp"));
    pic->setHasModiXmp(in.decodeBoolForKey("hasModiXmp"));
    pic->setIsGpsXmp(in.decodeBoolForKey("isGpsXmp"));

    if (version >= since::kPixelSizeAndLocation) {
        pic->setPivImageWidth(in.decodeInt32ForKey("pivImageWidth"));
        pic->setPivImageHeight(in.decodeInt32ForKey("pivImageHeight"));
        pic->setPivMakeModel(in.decodeStringForKey("pivMakeModel"));
        pic->setGpsLong(decodeNumber(in, "gpsLong"));
        pic->setGpsLat(decodeNumber(in, "gpsLat"));
    }
    if (version >= since::kChangeBits) {
        pic->setGpsLongOld(decodeNumber(in, "gpsLongOld"));
        pic->setGpsLatOld(decodeNumber(in, "gpsLatOld"));
        pic->setLinkedToFolderTracksType(in.decodeInt64ForKey("linkedToFolderTracksType"));
        pic->setNeedsTrackLocationRefresh(in.decodeBoolForKey("needsTrackLocationRefresh"));
        pic->setIsTrackLinkingPrevented(in.decodeBoolForKey("isTrackLinkingPrevented"));
    }
    pic->setNewLocationHAccuracy(in.containsValueForKey("newLocationHAccuracy")
                                     ? in.decodeDoubleForKey("newLocationHAccuracy")
                                     : kNoAccuracy);

    // Location and group keys by version.
    if (version < since::kGroupsAndSearchFlag) {
        pic->setWasLocationDataSearched(!pic->isMovie() && !pic->m_pivMakeModel.load().isEmpty());
    } else {
        if (version >= since::kTrackLocation) {
            pic->setHasAddedLocation(in.decodeInt64ForKey("hasAddedLocation"));
            pic->setLocAddedByTrackKey(in.decodeStringForKey("locAddedByTrackKey"));
            pic->setLastSave_locAddedByTrackKey(in.decodeStringForKey("lastSave_locAddedByTrackKey"));
            pic->setLastSave_trackTimeCorrection(in.decodeDoubleForKey("lastSave_trackTimeCorrection"));
            pic->setShouldAddExifDateTimeTags(in.decodeBoolForKey("shouldAddExifDateTimeTags"));
            if (version >= since::kReSaveLocation) {
                pic->setShouldReSaveLoc(in.decodeBoolForKey("shouldReSaveLoc"));
            } else {
                // A track location saved before version 85 may lack the fields only a later save writes.
                pic->setShouldReSaveLoc(!pic->lastSave_locAddedByTrackKey().isNull() &&
                                        !pic->singlePicAttributes().contains(Attribute::kGPSLocation) &&
                                        pic->relevantSidecarInfos().isEmpty());
            }
        }
        pic->setWasLocationDataSearched(in.decodeBoolForKey("wasLocationDataSearched"));
        if (in.decodeBoolForKey("isPossibleBundlePic")) {
            pic->setIsPossibleBundlePic(true);
        }
        pic->setIsBundleDependentImage(in.decodeBoolForKey("isBundleDependentImage"));
        if (!pic->isBundleDependentImage()) {
            // The folder links the dependent once it has read its lists (MySingleFolder::decode).
            for (const auto& [key, livePhoto] : {std::pair{"bundleDependentsRawAndJPGIndex", false},
                                                 std::pair{"bundleDependentsLivePhotosIndex", true}}) {
                if (in.containsValueForKey(key)) {
                    pic->setArchivedDependentPosition(ArchivedDependentPosition{livePhoto, in.decodeInt64ForKey(key)});
                }
            }
        }
        if (version >= since::kLivePhotoId) {
            pic->setUUID(in.decodeStringForKey("UUID"));
        }
    }

    // Movies.
    if (pic->isMovie()) {
        if (version < since::kPixelSizeAndLocation) {
            pic->setMovCurrentTime(MediaTime::zero());
        } else {
            pic->setMovCurrentTime(in.decodeMediaTimeForKey("movCurrentTime").value_or(MediaTime::zero()));
            pic->setMovChapterTime(in.decodeMediaTimeForKey("movChapterTime").value_or(MediaTime::zero()));
        }
        pic->setLivePhotoStillImageTime(
            in.decodeMediaTimeForKey("livePhotoStillImageTime").value_or(MediaTime::invalid()));
        pic->setMovDuration(in.decodeDoubleForKey("movDuration"));
        pic->setMovPositions(decodeMap(in, "movPositions"));
        if (version < since::kPositionThumbsApart) {
            separatePositionThumbs(*pic);
        }
        pic->setIsSpecDone(pic->pivImageWidth() != 0 && pic->pivImageHeight() != 0);
        if (version <= 60 && pic->fileFormatType() == FileFormat::kOtherMovie && pic->spType() == 22) {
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
    const int64_t imported = in.decodeInt64ForKey("importedState");
    if (imported == ImportedState::kNeverSet) {
        pic->setImportedState(ImportedState::kToRecheck);
    } else {
        pic->setImportedState(imported);
        if (version < since::kChangeBits && !pic->isMovie() && pic->fileFormatType() < FileFormat::kPict &&
            pic->tiffHeaderStartOffset() != kNoTiffHeader) {
            // Items read before the offsets of these dates were recorded are checked again.
            const QVariantMap attributes = pic->singlePicAttributes();
            const QVariantMap exifDict = pic->exifDict();
            if ((exifDict.contains(QStringLiteral("DateTimeOriginal")) &&
                 !attributes.contains(Attribute::kExifDateTimeOriginalData)) ||
                (exifDict.contains(QStringLiteral("DateTimeDigitized")) &&
                 !attributes.contains(Attribute::kExifDateTimeDigitizedData))) {
                pic->setImportedState(ImportedState::kToRecheck);
            }
        }
    }

    if (in.hasFailed()) {
        return nullptr;   // the unarchiver discards the item; nothing below need run on its defaults
    }
    if (version >= since::kNormalization) {
        pic->setNormalizationType(static_cast<uint64_t>(in.decodeInt64ForKey("normalizationType")));
    } else {
        const int64_t format = pic->fileFormatType();
        if (version < since::kSaveErrorBits && pic->gpsLat() &&
            (format == FileFormat::kQuickTimeMovie || format == FileFormat::kMpeg4Movie)) {
            pic->convertPre82MovLoc();
        }
        pic->validateMetaNormalization();
        pic->validateFilesystemNormalization();
    }
    pic->setupThumbCaches();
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
        setCachedTargetName(value("cachedTargetName").toString());
        setHasCTNAddonCounter(value("hasCTNAddonCounter").toBool());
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
        AppHub::shared().setMarkersNeedUpdate(true);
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
            setSpThumb(thumb);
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
        modified.metaType() == QMetaType::fromType<Date>() && folder && folder->sfEditMode() == 2) {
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
    QVariantMap attributes = singlePicAttributes();
    const QString modeDateKey = QStringLiteral("singlePicModeDate");
    if (const QVariant modeDate = attributes.value(modeDateKey); modeDate.metaType() == QMetaType::fromType<Date>()) {
        if (const OptionalDate original = spDateTimeOriginal()) {
            setSinglePicModification(modeDate.value<Date>().timeIntervalSince(*original));
        }
        attributes.remove(modeDateKey);
    }
    const auto dateAttribute = [&attributes](const QString& key) -> OptionalDate {
        const QVariant date = attributes.value(key);
        return date.metaType() == QMetaType::fromType<Date>() ? OptionalDate(date.value<Date>()) : std::nullopt;
    };
    setFileCreationDateOLD(dateAttribute(Attribute::kFileCreationDate));
    setFileModificationDateOLD(dateAttribute(Attribute::kFileModificationDate));

    // Format 4 kept every movie and RIFF date under the EXIF and TIFF keys.
    const int32_t type = spType();
    if (type >= 16 && type <= 20) {
        moveAttributePair(attributes, Attribute::kExifDateTimeOriginalOffset, Attribute::kExifDateTimeOriginalData,
                          Attribute::kQTMvhdCreaDateOffset, Attribute::kQTMvhdCreaDateData);
        moveAttributePair(attributes, Attribute::kTIFFDateTimeOffset, Attribute::kTIFFDateTimeData,
                          Attribute::kQTMvhdModDateOffset, Attribute::kQTMvhdModDateData);
    } else if (type == 21) {
        moveAttribute(attributes, Attribute::kExifDateTimeOriginalOffset, Attribute::kQTMetaDateOffset);
        moveAttribute(attributes, Attribute::kExifDateTimeOriginalData, Attribute::kQTMetaDateData);
        const OptionalDate metaDate = TimestampCodecs::dateFromMDTATimeStamp(
            TimestampCodecs::stringFromUnterminatedStringData(
                attributes.value(Attribute::kQTMetaDateData).toByteArray()));
        setSpDateTimeOriginal(metaDate);
        setExifDateTimeOriginalOLD(metaDate);
        if (attributes.contains(Attribute::kQTMvhdModDateOffset) &&
            attributes.contains(Attribute::kQTMvhdModDateData)) {
            setTiffDateTimeOLD(TimestampCodecs::finalDateFromMVHDData(
                attributes.value(Attribute::kQTMvhdModDateData).toByteArray(), false, platform::TimeZone::system()));
        }
    } else if (type == 15) {
        moveAttributePair(attributes, Attribute::kExifDateTimeOriginalOffset, Attribute::kExifDateTimeOriginalData,
                          Attribute::kRiffCreaDateOffset, Attribute::kRiffCreaDateData);
    }
    setSinglePicAttributes(attributes);

    // Format 4 stored the file date of these items as if it were a wall-clock time in GMT.
    if (type == 12 || isNullerFile()) {
        if (const OptionalDate date = spDateTimeOriginal()) {
            setSpDateTimeOriginal(date->addingTimeInterval(-platform::TimeZone::system().secondsFromGMT(*date)));
        }
    }
    lateSetEmptyMetaModDateFromFileModDate();
    // Format 4 read local fields in the system zone without the time-zone checks: read them again and check them.
    updateAllDatesAfterUpdatingTimezoneUsingTimeZone(platform::TimeZone::system());
}

void MySinglePic::cleanInternalAttributesWhenChangingToSlideshowMode() {
    const QVariantMap attributes = singlePicAttributes();
    QVariantMap kept;
    for (const QString& key : {Attribute::kFileCreationDate, Attribute::kFileModificationDate, Attribute::kFileSize}) {
        if (attributes.contains(key)) {
            kept.insert(key, attributes.value(key));
        }
    }
    setSinglePicAttributes(kept);
}
