#pragma once

#include "media/item/LensRecord.h"
#include "media/item/RecordedStamp.h"
#include "media/item/TagAdd.h"
#include "platform/Bytes.h"
#include "platform/Date.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <atomic>
#include <cstdint>
#include <optional>

class MySinglePic;

// What the views, the save run, the pre-save check, the quick selections and the filters ask of a media item. The
// name tells the strength: with This or without a group word the item alone; with Bundle or Group the item or its
// dependent (a missing partner answers no); ending in AndThatsImportant only while the warning's highlight setting is
// on. The queries read the item, its partner and its folder and change nothing but two caches
// (makeModelSnLensDictCached, dstOffsetState). The save thread asks isUnsaved(), isThisTimeUnsaved(),
// hasLocationChange() and the stored-bytes accessors. Part of a media item, which owns it and which it reads.
class ItemChangeStates {
public:
    explicit ItemChangeStates(MySinglePic& pic) : m_pic(pic) {}
    ItemChangeStates(const ItemChangeStates&) = delete;
    ItemChangeStates& operator=(const ItemChangeStates&) = delete;

    // Stored field bytes (singlePicAttributes); null where the date source type has no such field. The source's
    // are those of spType 1 to 4 (EXIF original, digitized, TIFF date twice) and 16 to 18 (movie header).
    [[nodiscard]] platform::Bytes sourceDateExifData() const;
    [[nodiscard]] platform::Bytes sourceOffsetExifData() const;
    // The source's stamp with its offset time, and the TIFF date's, each read in one step.
    [[nodiscard]] RecordedStamp sourceExifStamp() const;
    [[nodiscard]] RecordedStamp modExifStamp() const;
    [[nodiscard]] platform::Bytes digiDateExifData() const;
    [[nodiscard]] platform::Bytes modDateExifData() const;
    // The offset times the digitized and modify stamps are read with (`offsetTimeDataForStamp`), as is the source's.
    [[nodiscard]] platform::Bytes digiOffsetExifData() const;
    [[nodiscard]] platform::Bytes modOffsetExifData() const;
    [[nodiscard]] platform::Bytes sourceDateMvhdData() const;
    [[nodiscard]] platform::Bytes creaDateMvhdData() const;
    [[nodiscard]] platform::Bytes modDateMvhdData() const;
    // The QuickTime metadata date is the 20-byte UTC form ending in "Z".
    [[nodiscard]] bool isMdtaUtc() const;

    // Unsaved changes. isThisUnsaved, first rule that answers: a save error (unless ignored), a time-zone change,
    // an import-option date (unless ignored), a shift in force (the own one in edit mode 2, the folder's in edit
    // mode 1), a location change, EXIF date-time tags to add.
    [[nodiscard]] bool isThisUnsaved(bool ignoreSaveErrors, bool ignoreImportOptions) const;
    // isThisUnsaved of the item, its dependent or its master.
    [[nodiscard]] bool isUnsavedIgnoringSaveError(bool ignoreSaveErrors, bool ignoreImportOptions) const;
    [[nodiscard]] bool isUnsaved() const;
    [[nodiscard]] bool isUnsavedIgnoringSaveError() const;
    [[nodiscard]] bool isUnsavedOrHarmonizedIgnoringImportOptionChanges() const;
    [[nodiscard]] bool isUnsavedOrGroupHarmonized() const;
    // Date changes of this item: a date or tag-addition save error, a zone change, an import-option date, a
    // shift in force, a harmonised dependent, tags to add or added by the last save.
    [[nodiscard]] bool isThisTimeUnsaved() const;
    // The same without errors and tags.
    [[nodiscard]] bool isThisPureTimeUnsaved() const;
    // The quick selection of unsaved media; an item with an own shift in edit mode 2 belongs to the quick
    // selection of changed dates instead.
    [[nodiscard]] bool isUnsavedQS() const;
    // A harmonised dependent: its master is group-harmonised.
    [[nodiscard]] bool isThisHarmonizationChanged() const;
    [[nodiscard]] bool isBundleMasterAffectedByHarmonization() const { return false; }

    // Location changes: a location to write again, an old position, a new accuracy alone, or a master's change
    // that the item follows; a track position saved with the same track and correction changes only with the
    // item's time.
    [[nodiscard]] bool hasLocationChange() const;
    // Except a track position that the dependent holds the backup of, and a RAW file's added location, which
    // goes into its sidecar alone.
    [[nodiscard]] bool hasLocationChangeIgnoringSpecialCases() const;
    // Ahead of a walk over many items, the processor is asked to fetch what the walk reads of an item (no effect on
    // any value), in two steps a few items apart: the item's links to its parts first, then the fields, those of
    // the parts read through the links, which the first step has brought near by then.
    static void prefetchPartLinks(const MySinglePic& pic);
    // What isThisTimeUnsaved() and hasLocationChange() read.
    static void prefetchChangeStates(const MySinglePic& pic);
    // What the quick selections file an item by (rating, type, camera and lens, settings, date).
    static void prefetchFilingValues(const MySinglePic& pic);
    // The master (or the item) or its dependent.
    [[nodiscard]] bool hasGroupLocationChange() const;
    [[nodiscard]] bool hasGroupLocationChangeExcludingTrackLink() const;

    // Errors and warnings. A tag-addition error counts as a date error.
    [[nodiscard]] bool hasSaveErrorLocation() const;
    [[nodiscard]] bool hasSaveErrorTagAdd() const;
    [[nodiscard]] bool hasSaveErrorTime() const;
    [[nodiscard]] bool hasSaveError() const;
    [[nodiscard]] bool hasBundleSaveError() const;
    // Bits 1 or 2 of majorDateDifferenceType; bit 4.
    [[nodiscard]] bool hasMajorDateDifference() const;
    [[nodiscard]] bool hasGroupDivergence() const;
    [[nodiscard]] bool hasBundleMajorDateDifference() const;
    [[nodiscard]] bool hasBundleDiffTimezone() const;
    [[nodiscard]] bool hasBundlePossWrongTZ() const;
    [[nodiscard]] bool hasBundleMinorDateDifference() const;
    [[nodiscard]] bool hasBundleDstDivergence() const;
    [[nodiscard]] bool hasBundleDstAmbiguityAtExport() const;
    [[nodiscard]] bool hasBundleDstAmbiguityAtImport() const;
    // Empty date tags (spType 5 to 10, 19, 20) while "highlightEmptyMetaTags" is on.
    [[nodiscard]] bool hasEmptyMetaTags() const;
    [[nodiscard]] bool hasEmptyMetaTagsAndThatsImportant() const;
    // "highlightMinorDateDifferences", and no major difference in the group.
    [[nodiscard]] bool hasBundleMinorDateDifferencesAndThatsImportant() const;
    // Dated without embedded metadata (spType 11, 12, 14) and no tags to add.
    [[nodiscard]] bool hasIgnoredEmbeddedMetas() const;
    [[nodiscard]] bool hasIgnoredEmbeddedMetasAndThatsImportant() const;   // "highlightMediaWithoutEmbeddedMetas"
    [[nodiscard]] bool isPreferringFileDateAndThatsImportant() const;   // "highlightMediaPreferringFileDate"
    [[nodiscard]] bool hasGroupDivergenceAndThatsImportant() const;   // "highlightGroupDivergence"
    // A file-dated item (spType 4, 11, 12, 14, 18) whose new date lies before 1970; else the dependent's answer.
    [[nodiscard]] bool isMetaLessWith70Problem() const;

    // Filter values, read by the filter predicates and the quick selections.
    // -1 rejected, 1 keeper, 0 neutral.
    [[nodiscard]] int64_t filter_rating() const;
    // With a dependent 2 (Live Photo pair) or 3 (RAW+JPEG pair); alone 1 movie, 0 still.
    [[nodiscard]] int64_t filter_mediaType() const;
    // 1 when the Live Photo movie overlaps a neighbour's.
    [[nodiscard]] int64_t filter_mediaType_2() const;
    // The date source of sortPic(): 0 EXIF, 1 TIFF, 2 movie header, 3 QuickTime metadata, 4 AVI, 5 no metadata
    // date (spType 11), 6 metadata ignored, 7 file date or import option, 8 an EXIF or TIFF source read from XMP.
    [[nodiscard]] int64_t filter_dataSource() const;
    // Unsaved or harmonised; a location in the group; a zone change; a save or rename error; a file changed
    // (bundleUnchangedState 2 to 4); missing (1); any warning; outdated (5).
    [[nodiscard]] bool filter_miscState_0() const;
    [[nodiscard]] bool filter_miscState_1() const;
    [[nodiscard]] bool filter_miscState_2() const;
    [[nodiscard]] bool filter_miscState_3() const;
    [[nodiscard]] bool filter_miscState_4() const;
    [[nodiscard]] bool filter_miscState_5() const;
    [[nodiscard]] bool filter_miscState_6() const;
    [[nodiscard]] bool filter_miscState_7() const;
    // sortPic()'s new date; none when its metadata is ignored.
    [[nodiscard]] platform::OptionalDate filter_dateTimeModified() const;
    // pivMakeModelWithSn(), null when shorter than 2 characters; pivMakeModelLensWithSn(), null when empty.
    [[nodiscard]] QString filter_pivMakeModel() const;
    [[nodiscard]] QString filter_pivMakeModelLens() const;

    // Camera and lens texts. The lens record from exifDict, each empty value taken from exifAuxDict. Computed
    // once and cached in makeModelSnLensDictCached; none while neither dictionary holds anything.
    [[nodiscard]] std::optional<LensRecord> lensInfos() const;
    // "make model", the one that exists, or empty.
    [[nodiscard]] QString pivMakeModelLens() const;
    // "<lens>  [<serial>]" (two spaces) while lenses are told apart by serial number.
    [[nodiscard]] QString pivMakeModelLensWithSn() const;
    // The body serial number: "BodySerialNumber", else "SerialNumber", of exifDict, then of exifAuxDict; trimmed.
    [[nodiscard]] QString pivBodySn() const;
    // pivBodySn() from an item's exifDict and exifAuxDict, for a caller that holds them already.
    [[nodiscard]] static QString bodySnIn(const QVariantMap& exif, const QVariantMap& aux);
    // "<make model>  [<serial>]" while cameras are told apart by serial number and the make and model say more
    // than "-"; else pivMakeModel().
    [[nodiscard]] QString pivMakeModelWithSn() const;

    // The thumbnail's shape: 0 none (or suppressed), 1 landscape, 2 portrait, 3 square (sides less than 10 %
    // apart).
    [[nodiscard]] int64_t thumbOrientationType() const;
    // Values a late load would complete: the location was not searched yet (and the file is there), or it was
    // searched on an item imported for a re-check (importedState 1 to 7) with a location, not loaded this run.
    [[nodiscard]] bool isDataMissingAndCanBeLoaded() const;
    // dstOffsetState against the next item in date order: -1 the same daylight-saving offset of the system zone
    // at both new sort dates, 2 this one's larger, 1 smaller. Computed once until the shown source is rebuilt
    // (which resets the state to 0).
    int64_t validatedDSTOffsetStateWithNext(const MySinglePic& next);

    // Bits of the last save's failures (MySinglePic::SaveError), of the EXIF date-time tags to add
    // (MySinglePic::TagAdd) and of the date-order problems (MySinglePic::Normalization); the tags are to be added,
    // were added by the last save; the save run will write the item.
    [[nodiscard]] uint64_t saveErrorType() const { return m_saveErrorType.load(std::memory_order_relaxed); }
    void setSaveErrorType(uint64_t value) { m_saveErrorType.store(value, std::memory_order_relaxed); }
    [[nodiscard]] TagAdds tagAddType() const { return m_tagAddType.load(std::memory_order_relaxed); }
    void setTagAddType(TagAdds value) { m_tagAddType.store(value, std::memory_order_relaxed); }
    [[nodiscard]] uint64_t normalizationType() const { return m_normalizationType.load(std::memory_order_relaxed); }
    void setNormalizationType(uint64_t value) { m_normalizationType.store(value, std::memory_order_relaxed); }
    [[nodiscard]] bool shouldAddExifDateTimeTags() const {
        return m_shouldAddExifDateTimeTags.load(std::memory_order_relaxed);
    }
    void setShouldAddExifDateTimeTags(bool value) {
        m_shouldAddExifDateTimeTags.store(value, std::memory_order_relaxed);
    }
    [[nodiscard]] bool didAddExifDateTimeTags() const {
        return m_didAddExifDateTimeTags.load(std::memory_order_relaxed);
    }
    void setDidAddExifDateTimeTags(bool value) { m_didAddExifDateTimeTags.store(value, std::memory_order_relaxed); }
    [[nodiscard]] bool isAffectedBySave() const { return m_isAffectedBySave.load(std::memory_order_relaxed); }
    void setIsAffectedBySave(bool value) { m_isAffectedBySave.store(value, std::memory_order_relaxed); }

private:
    MySinglePic& m_pic;
    std::atomic<uint64_t> m_saveErrorType{0};
    std::atomic<TagAdds> m_tagAddType{};
    std::atomic<uint64_t> m_normalizationType{0};
    std::atomic<bool> m_shouldAddExifDateTimeTags{false};
    std::atomic<bool> m_didAddExifDateTimeTags{false};
    std::atomic<bool> m_isAffectedBySave{false};
};
