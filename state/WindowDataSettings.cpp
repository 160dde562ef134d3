#include "state/WindowDataSettings.h"

#include "platform/UserDefaults.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QString kVersionKey = QStringLiteral("uiDataStateFileVersion");
const QString kExtendedSettingsKey = QStringLiteral("extendedSettings");

// The numbered settings that travel with a package ("extendedSettings"): display, slideshow and export (1 to 32),
// timelines, map and markers (33 to 47, 60 to 70), the sheets' sizes (48 to 59, the only ones a restore applies),
// date options (71 to 90) and renaming (91 to 116). The numbers are part of the stored format.
constexpr std::pair<int, const char*> kExtendedSettings[] = {
    {1, "displayLocationLabels"},
    {2, "displayTimelineLabels"},
    {3, "displayVqsLabels"},
    {4, "displayFspVqsLabels"},
    {5, "isFSPUpscalingEnabled"},
    {6, "livePhotoPreviewType"},
    {7, "livePhotoPreviewCompensationType"},
    {8, "livePhotoPreviewDurationAndSpeedType"},
    {9, "slideshowPlaybackDefaultType"},
    {10, "slideshowPlaybackMovieStartType"},
    {11, "useAnimatedTransitionDuringSlideshow"},
    {12, "shouldEnterFullscreenForSlideshow"},
    {13, "fspHideAllMarkersOnPlayback"},
    {14, "vqsFspDimsNonKeepers"},
    {15, "vqsFspUsesAlternativeSelection"},
    {16, "loupeSize"},
    {17, "isSlideshowOnlyAltMode"},
    {18, "fspRawPreviewType"},
    {19, "slideDuration"},
    {20, "usesRawPlusJpgAlternativeDisplay"},
    {21, "livePhotoExportQuality"},
    {22, "livePhotoExportDuration"},
    {23, "livePhotoExportAudio"},
    {24, "livePhotoExportSize"},
    {25, "livePhotoExportRate"},
    {26, "movieStillsQuality1"},
    {27, "movieStillsQuality2"},
    {28, "movieStillsFormat"},
    {29, "movieStillsExportAsLivePhotos"},
    {30, "movieStillsUsesDefaultLocation"},
    {31, "movieStillsDidViewHelp"},
    {32, "movieStillsImportsResultingFolders"},
    {33, "extraTLsScrollArea"},
    {34, "sortLPsByMov"},
    {35, "preferredGroupVisibleInBiv"},
    {36, "stateTrayUISizeMode"},
    {37, "locationPinLimit"},
    {38, "displayTimelineDstMarkers"},
    {39, "displayTimelineGaps"},
    {40, "highlightEmptyMetaTags"},
    {41, "highlightMinorDateDifferences"},
    {42, "highlightMediaWithoutEmbeddedMetas"},
    {43, "highlightMediaPreferringFileDate"},
    {44, "highlightUnsavedChangesInAltogetherMode"},
    {45, "highlightLivePhotoComps"},
    {46, "enableVQSPrevsTransparency"},
    {47, "enableMainUITransparency"},
    {48, "renameSheetSizeStd"},
    {49, "renameSheetSizeFS"},
    {50, "tzcSheetSizeStd"},
    {51, "tzcSheetSizeFS"},
    {52, "tzcUISizeMode"},
    {53, "tzcUISizeMode_FS"},
    {54, "psaSheetSizeStd"},
    {55, "psaSheetSizeFS"},
    {56, "psaUISizeMode"},
    {57, "psaUISizeMode_FS"},
    {58, "seaSheetSizeStd"},
    {59, "seaSheetSizeFS"},
    {60, "previewType"},
    {61, "autoBGThumbGeneration"},
    {62, "autoThumbMode"},
    {63, "locationMapType"},
    {64, "locationAutoCam"},
    {65, "locationShowBuildings"},
    {66, "locationShowPOI"},
    {67, "locationFoldersFilterSelection"},
    {68, "mapCursorKeysNavigateInsteadOfSelect"},
    {69, "mapSelectMediaWithoutLocationDataToo"},
    {70, "useAltKeyNav_TL"},
    {71, "dateCorrectionEXIFFinderCreaDate3"},
    {72, "dateCorrectionEXIFFinderModDate"},
    {73, "dateCorrectionEXIFFinderModDateUnchangedOption"},
    {74, "dateCorrectionEXIFFinderModDateEXIFModDateOptions"},
    {75, "dateCorrectionEXIFFinderModDateEXIFModDateUnchangedOption"},
    {76, "dateChangeEXIFEXIFDigiDate"},
    {77, "dateChangeEXIFEXIFDigiDateUnchangedOption"},
    {78, "dateChangeEXIFEXIFModDate"},
    {79, "dateChangeEXIFEXIFModDateUnchangedOption"},
    {80, "dateChangeEXIFChangeFinderWhenChangingEXIF"},
    {81, "dateChangeEXIFFinderCreaDate2"},
    {82, "dateChangeEXIFFinderModDate"},
    {83, "dateChangeEXIFFinderModDateUnchangedOption"},
    {84, "dateChangeEXIFFinderModDateEXIFModDateOptions"},
    {85, "dateChangeEXIFFinderModDateEXIFModDateUnchangedOption"},
    {86, "dateChangeNoEXIFFinderModDate"},
    {87, "dateChangeNoEXIFFinderModDateUnchangedOption"},
    {88, "dateChangeNoEXIFButTIFFMetaModDate"},
    {89, "dateChangeNoEXIFButTIFFFinderModDate"},
    {90, "dateChangeNoEXIFButTIFFFinderModDateUnchangedOption"},
    {91, "renameAtSave"},
    {92, "renameAtSave_prefersCompoundAltOption"},
    {93, "counterType"},
    {94, "counterType_prefersCompoundAltOption"},
    {95, "renameCounterStartOption"},
    {96, "renameCounterStartValue"},
    {97, "additionalText"},
    {98, "additionalText2"},
    {99, "additionalText3"},
    {100, "modAtRenameFolder"},
    {101, "modAtRenameFile"},
    {102, "useNameAtImportAsSourceName"},
    {103, "frontDotHandlingMode"},
    {104, "suffixVisibility"},
    {105, "suffixChangeCase"},
    {106, "syncXMPDataOnSave"},
    {107, "syncGPSDataOnSave"},
    {108, "syncGPSDataOnSaveType"},
    {109, "rename_restrictCounter"},
    {110, "rename_keepAddOn1"},
    {111, "rename_keepAddOn2"},
    {112, "rename_keepAddOn3"},
    {113, "rename_hideElementHighlighting"},
    {114, "rename_dontHideFilteredMedia"},
    {115, "modAtRenameSettings_1_7"},
    {116, "modAtRenameSettings_2_7"},
};
constexpr int kFirstAppliedSetting = 48;
constexpr int kLastAppliedSetting = 59;
// The rename sheet's restriction of the items to rename, computed by the sheet; 0 without one.
constexpr int kRenameTemplateId = 117;
constexpr int kRestrictRenameTypeId = 118;

// A number as settings hold them: an integer, a real, or a text that spells one.
std::optional<double> numberOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::Double:
        return std::isfinite(value.toDouble()) ? std::optional(value.toDouble()) : std::nullopt;
    case QMetaType::QString: {
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        return ok && std::isfinite(number) ? std::optional(number) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<bool> booleanOf(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool();
    }
    if (const std::optional<double> number = numberOf(value)) {
        return *number != 0.0;
    }
    return std::nullopt;
}

// A setting's value as a package may hold it: a number, a Boolean, a text or a dictionary of such (sheet sizes).
bool isSettingValue(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
    case QMetaType::QString:
    case QMetaType::QVariantMap:
        return true;
    default:
        return false;
    }
}

class Applier {
public:
    Applier(const QVariantMap& data, platform::UserDefaults& defaults) : m_data(data), m_defaults(defaults) {}

    [[nodiscard]] bool has(const char* key) const { return m_data.contains(QLatin1StringView(key)); }
    [[nodiscard]] QVariant value(const char* key) const { return m_data.value(QLatin1StringView(key)); }

    // The package's value under the setting; a missing value removes the setting; one of another kind is not taken.
    void copy(const char* key) {
        const QString name = QLatin1StringView(key);
        if (!m_data.contains(name)) {
            m_defaults.removeValue(name);
        } else if (isSettingValue(m_data.value(name))) {
            m_defaults.setValue(name, m_data.value(name));
        }
    }
    void store(const char* key, const QVariant& value) { m_defaults.setValue(QLatin1StringView(key), value); }
    void remove(const char* key) { m_defaults.removeValue(QLatin1StringView(key)); }
    // A size: stored as a real when present and a finite number not below 0.
    void storeSize(const char* key) {
        if (const std::optional<double> number = numberOf(value(key)); number && *number >= 0) {
            store(key, *number);
        }
    }
    void storeInteger(const char* key) {
        if (const std::optional<double> number = numberOf(value(key))) {
            store(key, QVariant::fromValue<qint64>(qint64(*number)));
        }
    }
    void storeBoolean(const char* key) {
        if (const std::optional<bool> on = booleanOf(value(key))) {
            store(key, *on);
        }
    }

private:
    const QVariantMap& m_data;
    platform::UserDefaults& m_defaults;
};

double clampedHeight(double height) {
    return std::clamp(height, WindowDataSettings::kMinTimelineHeight, WindowDataSettings::kMaxTimelineHeight);
}

void applySizes(Applier& in, const QVariantMap& data, int64_t version) {
    in.has("isSplitRotated") ? in.storeBoolean("isSplitRotated") : in.store("isSplitRotated", false);
    for (const char* key : {"timelineHeight_STD", "timelineHeight_FUS"}) {
        if (!in.has(key)) {
            in.remove(key);
        } else if (const std::optional<double> height = numberOf(in.value(key))) {
            in.store(key, clampedHeight(version < 4 ? std::max(*height - 10.0, WindowDataSettings::kMinTimelineHeight)
                                                    : *height));
        }
    }
    in.copy("mainWindowDividerPos_STD");
    in.copy("mainWindowDividerPos_FUS");
    if (version >= 5) {
        in.copy("mainWindowDividerPos9_STD");
        in.copy("mainWindowDividerPos9_FUS");
    } else {
        // The window height and the screen's visible height (rounded up to whole hundreds) less the divider.
        const QStringList parts = data.value(QStringLiteral("mainWindowStringWithSavedFrame")).toString().split(u' ');
        double standard = 0.0;
        double fullScreen = 0.0;
        const std::optional<double> windowHeight = parts.size() >= 8 ? numberOf(parts[3]) : std::nullopt;
        const std::optional<double> screenHeight = parts.size() >= 8 ? numberOf(parts[7]) : std::nullopt;
        if (windowHeight && screenHeight) {
            const auto screen = int64_t(*screenHeight);
            standard = *windowHeight - numberOf(in.value("mainWindowDividerPos_STD")).value_or(0.0);
            fullScreen =
                double((screen + 99) / 100 * 100) - numberOf(in.value("mainWindowDividerPos_FUS")).value_or(0.0);
        }
        in.store("mainWindowDividerPos9_STD", standard);
        in.store("mainWindowDividerPos9_FUS", fullScreen);
    }
    in.copy("timelineTargetHeight_STD");
    in.copy("timelineTargetHeight_FUS");
    in.copy("folderTableHeightVqs_STD");
    in.copy("folderTableHeightVqs_FUS");
    const double height = numberOf(in.value("vqsSelectionPreviewsHeight")).value_or(0.0);
    in.store("vqsSelectionPreviewsHeight", height >= 280.0 ? height : 400.0);
    if (const double width = numberOf(in.value("vqsSelectionPreviewsWidth")).value_or(0.0); width > 0.0) {
        in.store("vqsSelectionPreviewsWidth", width >= 280.0 ? width : 500.0);
    }
    for (const char* key : {"vqsSelectionPreviewsHeight_STD", "vqsSelectionPreviewsWidth_STD", "searchFilterBarWidth",
                            "searchFilterBarWidth_FUS"}) {
        in.storeSize(key);
    }
    for (const char* key :
         {"usePopoverAltSizeVQS", "usePopoverAltSizeVQS_STD", "usePopoverAltSizePREV", "usePopoverAltSizePREV_STD"}) {
        in.storeInteger(key);
    }
    in.storeBoolean("searchFilterBarCollapsed");
    if (in.has("vqsPreviewBarPosition")) {
        in.storeInteger("vqsPreviewBarPosition");
    } else if (booleanOf(in.value("vqsSelectionArePreviewsVisible")).value_or(false)) {
        in.store("vqsPreviewBarPosition", QVariant::fromValue<qint64>(0));
    }
}

void applyGridSizes(Applier& in, int64_t version) {
    if (version == 0) {
        in.store("jumpMarkerSize", QVariant::fromValue<qint64>(2));
        in.store("chapterThumbSize", QVariant::fromValue<qint64>(2));
        return;
    }
    in.copy("vqsSelectionArePreviewsVisible");
    for (const auto& [target, columns, fallback] :
         {std::tuple{"vqsThumbSizeTargetValueSelection", "vqsColumnCountSelection", 87.0},
          std::tuple{"vqsThumbSizeTargetValueFSP", "vqsColumnCountFSP", 126.0}}) {
        if (int64_t(numberOf(in.value(target)).value_or(0.0)) != 0) {
            in.copy(target);
        } else if (numberOf(in.value(columns)) == 123456.0) {
            in.store(target, 0.0);
            in.copy(columns);
        } else {
            in.store(target, fallback);
            in.remove(columns);
        }
    }
    for (const char* key : {"vqsThumbSizeTargetValueSelection_STD", "vqsThumbSizeTargetValueFSP_STD"}) {
        if (int64_t(numberOf(in.value(key)).value_or(0.0)) != 0) {
            in.copy(key);
        }
    }
    if (version < 2) {
        in.store("jumpMarkerSize", QVariant::fromValue<qint64>(2));
        in.store("chapterThumbSize", QVariant::fromValue<qint64>(2));
    } else {
        in.copy("jumpMarkerSize");
        in.copy("chapterThumbSize");
    }
}

}   // namespace

const QStringList& WindowDataSettings::settingKeys() {
    static const QStringList kKeys = {"timelineHeight_STD",
                                      "timelineHeight_FUS",
                                      "timelineTargetHeight_STD",
                                      "timelineTargetHeight_FUS",
                                      "mainWindowDividerPos_STD",
                                      "mainWindowDividerPos_FUS",
                                      "mainWindowDividerPos9_STD",
                                      "mainWindowDividerPos9_FUS",
                                      "folderTableHeightVqs_STD",
                                      "folderTableHeightVqs_FUS",
                                      "locationFoldersFilter",
                                      "locationPreviewWidth",
                                      "locationPreviewState",
                                      "vqsSelectionPreviewsHeight",
                                      "vqsSelectionPreviewsHeight_STD",
                                      "vqsSelectionPreviewsWidth",
                                      "vqsSelectionPreviewsWidth_STD",
                                      "vqsPreviewBarPosition",
                                      "usePopoverAltSizeVQS",
                                      "usePopoverAltSizeVQS_STD",
                                      "usePopoverAltSizePREV",
                                      "usePopoverAltSizePREV_STD",
                                      "vqsSelectionArePreviewsVisible",
                                      "vqsThumbSizeTargetValueSelection",
                                      "vqsThumbSizeTargetValueFSP",
                                      "vqsThumbSizeTargetValueSelection_STD",
                                      "vqsThumbSizeTargetValueFSP_STD",
                                      "searchFilterBarWidth",
                                      "searchFilterBarWidth_FUS",
                                      "searchFilterBarCollapsed",
                                      "jumpMarkerSize",
                                      "chapterThumbSize",
                                      "mapFilter_enabled",
                                      "mapFilter_useTrackInterval",
                                      "mapFilter_trackIntervalScope",
                                      "mapFilter_UIVisible",
                                      "mapFilter_type",
                                      "mapFilter_value_type0",
                                      "mapFilter_value_type1",
                                      "mapFilter_value_type2",
                                      "mapFilter_value_type4",
                                      "mapFilter_hideOthers",
                                      "mapFilter_alwaysShowAllSelected",
                                      "isTrackUiMinimized",
                                      "isSplitRotated",
                                      "isFolderUIClosed_STD"};
    return kKeys;
}

QString WindowDataSettings::extendedSettingKey(int id) {
    for (const auto& [number, key] : kExtendedSettings) {
        if (number == id && id >= kFirstAppliedSetting && id <= kLastAppliedSetting) {
            return QLatin1StringView(key);
        }
    }
    return {};
}

QVariantMap WindowDataSettings::capture(const platform::UserDefaults& defaults, int64_t restrictRenameType,
                                        const QByteArray& renameTemplateData) {
    QVariantMap data{{kVersionKey, QVariant::fromValue<qint64>(kVersion)}};
    for (const QString& key : settingKeys()) {
        if (const QVariant value = defaults.value(key); value.isValid()) {
            data.insert(key, value);
        }
    }
    QVariantMap extended;
    for (const auto& [id, key] : kExtendedSettings) {
        if (const QVariant value = defaults.value(QLatin1StringView(key)); value.isValid()) {
            extended.insert(QString::number(id), value);
        }
    }
    if (!renameTemplateData.isEmpty()) {
        extended.insert(QString::number(kRenameTemplateId), renameTemplateData);
    }
    extended.insert(QString::number(kRestrictRenameTypeId), QVariant::fromValue<qint64>(restrictRenameType));
    data.insert(kExtendedSettingsKey, extended);
    return data;
}

void WindowDataSettings::apply(const QVariantMap& data, platform::UserDefaults& defaults) {
    if (data.isEmpty()) {
        return;
    }
    const int64_t version = int64_t(numberOf(data.value(kVersionKey)).value_or(0.0));
    const bool ignoreLayout = defaults.boolForKey(QStringLiteral("stateTrayIgnoreWindowData"));
    Applier in(data, defaults);
    if (!ignoreLayout) {
        applySizes(in, data, version);
        applyGridSizes(in, version);
        in.copy("locationPreviewState");
        in.copy("locationPreviewWidth");
        const QVariantMap extended = data.value(kExtendedSettingsKey).toMap();
        for (const auto& [id, key] : kExtendedSettings) {
            if (id < kFirstAppliedSetting || id > kLastAppliedSetting) {
                continue;   // the others travel with the package and are read by nothing
            }
            const QVariant value = extended.value(QString::number(id));
            if (value.isValid() && isSettingValue(value)) {
                defaults.setValue(QLatin1StringView(key), value);
            }
        }
    }
    // The map filter: its switch and folders always; the rest when the package had it on or the layout is taken.
    const bool filterOn = booleanOf(in.value("mapFilter_enabled")).value_or(false);
    in.copy("locationFoldersFilter");
    in.copy("mapFilter_enabled");
    if (!filterOn && ignoreLayout) {
        return;
    }
    in.copy("mapFilter_type");
    in.copy("mapFilter_useTrackInterval");
    in.copy("mapFilter_trackIntervalScope");
    if (const std::optional<bool> minimized = booleanOf(in.value("isTrackUiMinimized"));
        minimized && *minimized != defaults.boolForKey(QStringLiteral("isTrackUiMinimized"))) {
        in.store("isTrackUiMinimized", *minimized);
    }
    const auto type = int64_t(numberOf(in.value("mapFilter_type")).value_or(0.0));
    if (type >= 0 && type <= 4) {
        const QByteArray key = QByteArray("mapFilter_value_type") + QByteArray::number(type);
        in.copy(key.constData());
    }
    in.copy("mapFilter_hideOthers");
    in.store("mapFilter_alwaysShowAllSelected", booleanOf(in.value("mapFilter_alwaysShowAllSelected")).value_or(false));
    if (in.has("mapFilter_UIVisible") && !ignoreLayout) {
        in.copy("mapFilter_UIVisible");
    }
}
