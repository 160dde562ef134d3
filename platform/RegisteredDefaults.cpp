#include "platform/RegisteredDefaults.h"

#include "platform/ArchivedPropertyTree.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"

#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

#include <algorithm>

namespace platform::RegisteredDefaults {

namespace {

constexpr Value text(std::string_view registered) { return {Kind::Text, registered, 0.0}; }
constexpr Value floating(double number) { return {Kind::Floating, {}, number}; }
constexpr Value boolean(bool on) { return {Kind::Boolean, {}, on ? 1.0 : 0.0}; }
constexpr Value archive() { return {Kind::Archive, {}, 0.0}; }

constexpr Entry kEntries[] = {
    // key                                   registered value   saved with a state
    // Settings version: 0 until the first launch has run; the launch migrations leave it at 810.
    {"prefVersion", text("0")},

    // Camera-specific display values.
    {"useCamSpecificDisplayValues", text("0")},
    {"specValues_7", archive()},
    {"specValues2", archive()},
    {"camSpecificMode", text("0")},

    // Folder colours.
    {"folderColors_7", archive()},
    {"useMonoFolderColors", text("1")},

    // Import options: the import and its options sheets.
    {"withEmptyExifFixDate", text("2")},
    {"fixFinderDateOnImport", boolean(false)},
    {"prefFixDateStepValue", text("10")},
    {"prefFixDateStepperKind", text("0")},
    {"skipEmptyTagImportOptions", text("0")},
    {"isSubFolderAutoImportEnabled", text("0")},
    {"subFolderAutoImportMaxDepth", text("3")},
    {"isAdvanced", text("0")},
    {"folderType", text("1")},
    {"folderMode", text("0")},
    {"useMovieOptionsQTValuesWithoutShowingSheet", text("0")},
    {"isMDTADateEnabled", text("1")},
    {"isMVHDTimezoneCorrectionEnabled", text("0")},
    {"tioFilterValues", text("")},
    {"tioFilterType", text("0")},
    {"createFileGroups", text("1")},
    {"createFileGroupsOnMovingFilesToo", text("0")},
    {"diffTimezoneImportOptionDefault", text("2")},
    {"advancedBookmarks_7", archive()},

    // Tabs last open in the preferences window.
    {"preViewTabIndexLastOpen", text("0")},
    {"prefAdvancedSubTabIndexLastOpen", text("0")},
    {"prefEXIFChangesTabIndexLastOpen", text("0")},
    {"prefNoEXIFChangesTabIndexLastOpen", text("0")},

    // Date-change options: which further dates a save or a correction changes besides the capture date.
    {"dateChangeEXIFEXIFDigiDate", text("1"), kExtendedSettings},
    {"dateChangeEXIFEXIFModDate", text("1"), kExtendedSettings},
    {"dateChangeEXIFEXIFDigiDateUnchangedOption", text("1"), kExtendedSettings},
    {"dateChangeEXIFEXIFModDateUnchangedOption", text("1"), kExtendedSettings},
    {"dateChangeEXIFFinderCreaDate2", text("0"), kExtendedSettings},
    {"dateChangeEXIFFinderModDate", text("0"), kExtendedSettings},
    {"dateChangeEXIFFinderModDateEXIFModDateOptions", text("1"), kExtendedSettings},
    {"dateChangeEXIFFinderModDateEXIFModDateUnchangedOption", text("1"), kExtendedSettings},
    {"dateChangeEXIFFinderModDateUnchangedOption", text("1"), kExtendedSettings},
    {"dateChangeEXIFChangeFinderWhenChangingEXIF", text("1"), kExtendedSettings},
    {"dateChangeNoEXIFFinderModDate", text("2"), kExtendedSettings},
    {"dateChangeNoEXIFFinderModDateUnchangedOption", text("1"), kExtendedSettings},
    {"dateChangeNoEXIFButTIFFMetaModDate", text("2"), kExtendedSettings},
    {"dateChangeNoEXIFButTIFFFinderModDate", text("2"), kExtendedSettings},
    {"dateChangeNoEXIFButTIFFFinderModDateUnchangedOption", text("1"), kExtendedSettings},
    {"dateCorrectionEXIFFinderCreaDate3", text("0"), kExtendedSettings},
    {"dateCorrectionEXIFFinderModDate", text("0"), kExtendedSettings},
    {"dateCorrectionEXIFFinderModDateEXIFModDateOptions", text("1"), kExtendedSettings},
    {"dateCorrectionEXIFFinderModDateEXIFModDateUnchangedOption", text("1"), kExtendedSettings},
    {"dateCorrectionEXIFFinderModDateUnchangedOption", text("1"), kExtendedSettings},

    // Saving, checking and alerts.
    {"dateComparisonThresold", text("3")},
    {"errorLogType", text("0")},
    {"syncXMPDataOnSave", text("0"), kExtendedSettings},
    {"syncGPSDataOnSave", text("1"), kExtendedSettings},
    {"syncGPSDataOnSaveType", text("1"), kExtendedSettings},
    {"setPositioningErrorsToZeroOnChange", text("1")},
    {"addRawLocationsOnlyInSidecars", text("1")},
    {"movingPicAlertSuppressed", text("0")},
    {"trashingPicAlertSuppressed", text("0")},
    {"removeKeepersAlertSuppressed", text("0")},
    {"removeChaptersAlertSuppressed", text("0")},
    {"autoShowAlertTextPopover", text("1")},

    // Renaming.
    {"renameAtSave", text("0"), kExtendedSettings},
    {"counterType", text("1"), kExtendedSettings},
    {"templateSelectedIndex", text("0")},
    {"sortedTemplatesSelectedIndex", text("0")},
    {"additionalText", text(""), kExtendedSettings},
    {"additionalText2", text(""), kExtendedSettings},
    {"additionalText3", text(""), kExtendedSettings},
    {"renameCounterStartOption", text("1"), kExtendedSettings},
    {"renameCounterStartValue", text("1"), kExtendedSettings},
    {"modAtRenameFolder", text("1"), kExtendedSettings},
    {"modAtRenameFile", text("1"), kExtendedSettings},
    {"useNameAtImportAsSourceName", text("1"), kExtendedSettings},
    {"frontDotHandlingMode", text("1"), kExtendedSettings},
    {"suffixVisibility", text("0"), kExtendedSettings},
    {"suffixChangeCase", text("0"), kExtendedSettings},
    {"renameTemplates_7", archive()},

    // Full-screen preview, slideshow and Live Photo playback.
    {"previewType", text("2"), kExtendedSettings},
    {"fspRawPreviewType", text("2"), kExtendedSettings},
    {"loupeSize", text("200"), kExtendedSettings},
    {"slideDuration", text("5"), kExtendedSettings},
    {"spaceKeyType", text("0")},
    {"isSlideshowOnlyAltMode", text("1"), kExtendedSettings},
    {"isFSPUpscalingEnabled", text("0"), kExtendedSettings},
    {"slideshowTransitionAnim", text("0")},
    {"fspMovieAutostartOnOpen", text("0")},
    {"fspHideAllMarkersOnPlayback", text("0"), kExtendedSettings},
    {"shouldEnterFullscreenForSlideshow", text("1"), kExtendedSettings},
    {"usesRawPlusJpgAlternativeDisplay", text("0"), kExtendedSettings},
    {"shouldShowTempMoviePreviews", text("1")},
    {"shouldShowTempTiffPreviews", text("1")},
    {"livePhotoPreviewType", text("3"), kExtendedSettings},
    {"livePhotoPreviewCompensationType", text("1"), kExtendedSettings},
    {"livePhotoPreviewDurationAndSpeedType", text("1"), kExtendedSettings},

    // The export of stills (and Live Photo pairs) at movie positions, registered here so that every reader finds
    // them, not only the export once it has been opened; a state carries them.
    {"movieStillsFormat", text("1"), kExtendedSettings},
    {"movieStillsQuality1", text(""), kExtendedSettings},
    {"movieStillsQuality2", text("75"), kExtendedSettings},
    {"movieStillsUsesDefaultLocation", text("1"), kExtendedSettings},
    {"movieStillsImportsResultingFolders", text("1"), kExtendedSettings},
    {"movieStillsDidViewHelp", text("0"), kExtendedSettings},
    {"livePhotoExportQuality", text("1"), kExtendedSettings},
    {"livePhotoExportDuration", text("2"), kExtendedSettings},

    // Thumbnails and preview caches.
    {"autoThumbMode", text("0"), kExtendedSettings},
    {"autoThumbModeMovies", text("3")},
    {"autoBGThumbGeneration", text("1"), kExtendedSettings},
    {"cachedThumbSizeMode", text("2"), kAdditionalData},
    {"isCachedThumbSizeOptionAllowed", text("1")},
    {"previewsCachedMegaPixels", text("15")},
    {"previewsCacheMinimumVisiblesMultiplier", text("2")},

    // Popover sizes of the media information and date views (the first launch sets the first two).
    {"usePopoverAltSize", text("0")},
    {"usePopoverAltSizeFullscreen", text("0")},
    {"usePopoverAltSizeVQS", text("1"), kWindowData},
    {"usePopoverAltSizeVQS_STD", text("0"), kWindowData},
    {"usePopoverAltSizePREV", text("1"), kWindowData},
    {"usePopoverAltSizePREV_STD", text("0"), kWindowData},
    {"preferredGroupVisibleInBiv", text("0"), kExtendedSettings},

    // State files and the state tray.
    {"savingStateIsDefaultOption", text("0")},
    {"includeThumbsInStateFiles", text("1")},
    {"includeThumbsInStateFilesTray", text("1")},
    {"stateTraySubfolderPath", text("/")},
    {"stateTrayIsExpertModeEnabled", text("0")},
    {"stateTraySortType", text("4")},
    {"stateTraySortDirection", text("1")},
    {"stateTraySortTypeSearch", text("1")},
    {"stateTraySortDirectionSearch", text("0")},
    {"subfolderTraySortType", text("1")},
    {"subfolderTraySortDirection", text("0")},
    {"stateTrayIgnoreWindowData", text("0")},
    {"stateTrayPrefersAlwaysDeletingDirectly", text("0")},
    {"stateTrayIsExpertModeHintSuppressed", text("0")},
    {"stateTrayUISizeMode", text("100"), kExtendedSettings},

    // Window layout: _STD the standard window, _FUS or _FS the full-screen window.
    {"wasFullScreenOnQuit", text("0")},
    {"isMLWindowOpenWorkaroundNecessary", text("0")},
    {"enableMainUITransparency", text("1"), kExtendedSettings},
    {"enableVQSPrevsTransparency", text("1"), kExtendedSettings},
    {"timelineHeight_STD", text("128"), kWindowData},
    {"timelineHeight_FUS", text("150"), kWindowData},
    {"timelineTargetHeight_STD", text("230"), kWindowData},
    {"timelineTargetHeight_FUS", text("250"), kWindowData},
    {"mainWindowDividerPos_STD", floating(373.0), kWindowData},
    {"mainWindowDividerPos_FUS", floating(373.0), kWindowData},
    {"mainWindowDividerPos9_STD", floating(286.0), kWindowData},
    {"mainWindowDividerPos9_FUS", floating(286.0), kWindowData},
    {"searchFilterBarCollapsed", text("0"), kWindowData},
    {"searchFilterBarWidth", text("300"), kWindowData},
    {"searchFilterBarWidth_FUS", text("330"), kWindowData},
    {"isSplitRotated", text("1"), kWindowData},
    {"tzcUISizeMode", text("15"), kExtendedSettings},
    {"psaUISizeMode", text("15"), kExtendedSettings},
    {"tzcUISizeMode_FS", text("15"), kExtendedSettings},
    {"psaUISizeMode_FS", text("15"), kExtendedSettings},

    // Timelines, grid and marker display.
    {"displayTimelineLabels", text("1"), kExtendedSettings},
    {"displayTimelineDstMarkers", text("1"), kExtendedSettings},
    {"displayVqsLabels", text("1"), kExtendedSettings},
    {"displayFspVqsLabels", text("0"), kExtendedSettings},
    {"shouldShowLocationIcons", text("1")},
    {"timelinesSelectionsMode", text("1")},
    {"timelinesSelectionsMode_mirrored", text("1")},
    {"jumpMarkerSize", text("1"), kWindowData},
    {"chapterThumbSize", text("1"), kWindowData},
    {"keepersSyncLabelValue", text("6")},
    {"vqsTheme", text("0")},
    {"vqsThumbSizeTargetValueSelection", floating(87.0), kWindowData},
    {"vqsThumbSizeTargetValueFSP", floating(126.0), kWindowData},
    {"vqsThumbSizeTargetValueSelection_STD", floating(87.0), kWindowData},
    {"vqsThumbSizeTargetValueFSP_STD", floating(126.0), kWindowData},
    {"vqsFspUsesAlternativeSelection", text("0"), kExtendedSettings},
    {"vqsFspDimsNonKeepers", text("0"), kExtendedSettings},
    {"vqsSelectionArePreviewsVisible", text("1"), kWindowData},
    {"vqsSelectionPreviewsHeight", text("400"), kWindowData},
    {"vqsSelectionPreviewsHeight_STD", text("300"), kWindowData},
    {"vqsSelectionPreviewsWidth", text("500"), kWindowData},
    {"vqsSelectionPreviewsWidth_STD", text("300"), kWindowData},
    {"vqsPreviewBarPosition", text("0"), kWindowData},
    {"vqsFspUsesHigherResScrollingAtTheCostOfMuchRam", text("0")},

    // Highlighting of media with warnings.
    {"highlightEmptyMetaTags", text("1"), kExtendedSettings},
    {"highlightMinorDateDifferences", text("1"), kExtendedSettings},
    {"highlightMediaWithoutEmbeddedMetas", text("1"), kExtendedSettings},
    {"highlightMediaPreferringFileDate", text("1"), kExtendedSettings},
    {"highlightUnsavedChangesInAltogetherMode", text("1"), kExtendedSettings},
    {"highlightLivePhotoComps", text("1"), kExtendedSettings},
    {"highlightGroupDivergence", text("1")},

    // Map and location ("mapFilter_value_type%lu" names the four filter values).
    {"locationFoldersFilter", text("1"), kWindowData},
    {"locationFoldersFilterSelection", text("10"), kExtendedSettings},
    {"locationPreviewWidth", text("250"), kWindowData},
    {"locationPreviewState", text("1"), kWindowData},
    {"locationShowPOI", text("0"), kExtendedSettings},
    {"locationShowBuildings", text("0"), kExtendedSettings},
    {"locationPinLimit", text("2"), kExtendedSettings},
    {"locationAutoCam", text("1"), kExtendedSettings},
    {"mapCursorKeysNavigateInsteadOfSelect", text("0"), kExtendedSettings},
    {"mapSelectMediaWithoutLocationDataToo", text("0"), kExtendedSettings},
    // The map's tile sources: an XYZ template for the standard map (OpenStreetMap's) and one for imagery (none).
    {"mapTileURLTemplate", text("https://tile.openstreetmap.org/{z}/{x}/{y}.png")},
    {"mapImageryURLTemplate", text("")},
    // The place search's service (Nominatim-compatible; empty: the offline places only).
    {"locationSearchEndpoint", text("https://nominatim.openstreetmap.org")},
    // Tracks: the list shows every imported track (1) or those linked to the shown folder (0); map pins snap to
    // tracks: 0 no, 1 to the track, 2 taking the track point's time.
    {"lotShowAllTracks", text("1")},
    {"snapToTrackType", text("0")},
    {"mapFilter_enabled", text("0"), kWindowData},
    {"mapFilter_UIVisible", text("0"), kWindowData | kAdditionalData},
    {"mapFilter_type", text("0"), kWindowData},
    {"mapFilter_value_type0", text("15"), kWindowData},
    {"mapFilter_value_type1", text("2"), kWindowData},
    {"mapFilter_value_type2", text("1"), kWindowData},
    {"mapFilter_value_type4", text("6"), kWindowData},
    {"mapFilter_hideOthers", text("1"), kWindowData},
    {"mapFilter_alwaysShowAllSelected", text("1"), kWindowData},

    // Search and filters.
    {"searchCategory", text("1"), kAdditionalData},
    {"filterTemplates", archive()},
};

QVariantMap map(std::initializer_list<std::pair<const char*, QVariant>> pairs) {
    QVariantMap result;
    for (const auto& [key, value] : pairs) {
        result.insert(QLatin1String(key), value);
    }
    return result;
}

// A camera whose files show a camera-specific value (the tag) in place of the standard one.
QVariant cameraValue(const char* cam, const char* extension, const char* tag) {
    return map({{"cam", QLatin1String(cam)}, {"extension", QLatin1String(extension)}, {"tag", QLatin1String(tag)}});
}

QVariant colour(double red, double green, double blue) {
    return map({{"red", red}, {"green", green}, {"blue", blue}, {"alpha", 1.0}});
}

// A part of a rename template: literal text, or the identifier of a name token ("graphic").
QVariant textPart(const char* literal) {
    return map({{"kind", QStringLiteral("text")}, {"textId", QLatin1String(literal)}});
}
QVariant tokenPart(const char* token) {
    return map({{"kind", QStringLiteral("graphic")}, {"textId", QLatin1String(token)}});
}

QVariant renameTemplate(qint64 option1, qint64 option2, qint64 option7, QVariantList parts) {
    return map(
        {{"options", map({{"1.tif", option1}, {"2.tif", option2}, {"7.tif", option7}})}, {"stringParts", parts}});
}

// A filter template whose predicate is an AND compound of the one predicate given (in predicate format text).
QVariant filterTemplate(const char* key, const char* nameKey, const char* predicate) {
    const QVariantMap compound =
        map({{"compound", QStringLiteral("AND")}, {"subpredicates", QVariantList{QLatin1String(predicate)}}});
    return map({{"key", QLatin1String(key)}, {"name", localized(QLatin1String(nameKey))}, {"predicate", compound}});
}

}   // namespace

std::span<const Entry> entries() { return kEntries; }

const Entry* entry(std::string_view key) {
    const auto found = std::find_if(std::begin(kEntries), std::end(kEntries),
                                    [key](const Entry& candidate) { return candidate.key == key; });
    return found == std::end(kEntries) ? nullptr : &*found;
}

QVariant archivedTree(std::string_view key) {
    if (key == "specValues_7") {
        return QVariantList{cameraValue("Apple iPhone 4S", "JPG", "2"),
                            cameraValue("Olympus Imaging Corp. E-510", "ORF", "0"),
                            cameraValue("Olympus Imaging Corp. XZ-1", "ORF", "0")};
    }
    if (key == "specValues2" || key == "advancedBookmarks_7") {
        return QVariantList();
    }
    if (key == "folderColors_7") {
        return QVariantList{colour(0.83, 0.193, 0.232), colour(0.178, 0.618, 0.241), colour(0.96, 0.52, 0.07),
                            colour(0, 0.049, 0.853),    colour(0.6, 0, 0.63),        colour(0.28, 0.47, 0.06),
                            colour(0.61, 0.52, 0.16),   colour(0.15, 0.51, 0.54)};
    }
    if (key == "renameTemplates_7") {
        return QVariantList{
            renameTemplate(1, 0, 3, {textPart("P"), tokenPart("2.tif"), tokenPart("3.tif"), tokenPart("7.tif")}),
            renameTemplate(1, 1, 4, {textPart("DSC"), tokenPart("7.tif")}),
            renameTemplate(1, 1, 3, {textPart("IMG"), textPart("_"), tokenPart("7.tif")}),
            renameTemplate(1, 1, 2, {tokenPart("9.tif"), textPart("_"), tokenPart("7.tif")}),
            renameTemplate(1, 1, 2,
                           {tokenPart("1.tif"), textPart("_"), tokenPart("2.tif"), textPart("_"), tokenPart("3.tif"),
                            textPart("_"), tokenPart("7.tif")}),
        };
    }
    if (key == "filterTemplates") {
        return QVariantList{filterTemplate("1", "filter_ratingDefault_0", "filter_rating !=[cd] -1"),
                            filterTemplate("2", "filter_ratingDefault_1", "filter_rating ==[cd] 1"),
                            filterTemplate("3", "filter_miscDefault_0", "filter_miscState ==[cd] 6"),
                            filterTemplate("4", "filter_miscDefault_1", "filter_mediaType ==[cd] 1")};
    }
    return {};
}

QVariant registeredValue(std::string_view key) {
    const Entry* found = entry(key);
    if (!found) {
        return {};
    }
    switch (found->value.kind) {
    case Kind::Text:
        return QString::fromLatin1(found->value.text.data(), static_cast<qsizetype>(found->value.text.size()));
    case Kind::Floating:
        return found->value.number;
    case Kind::Boolean:
        return found->value.number != 0.0;
    case Kind::Archive:
        // Every archived tree holds only maps, lists, texts and numbers, which an archive always takes.
        return QVariant(ArchivedPropertyTree::archivedData(archivedTree(key)).value());
    }
    return {};
}

void registerAll(UserDefaults& defaults) {
    QVariantMap registered;
    for (const Entry& row : kEntries) {
        const QString key = QString::fromLatin1(row.key.data(), static_cast<qsizetype>(row.key.size()));
        if (row.value.kind == Kind::Archive) {
            // Archived trees are built when first read: the filter templates' names load the whole text table.
            defaults.registerDefaultMadeOnFirstRead(key, [name = row.key] { return registeredValue(name); });
        } else {
            registered.insert(key, registeredValue(row.key));
        }
    }
    defaults.registerDefaults(registered);
}

}   // namespace platform::RegisteredDefaults
