#include "state/WindowDataSettings.h"

#include "platform/UserDefaults.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QString kVersionKey = QStringLiteral("uiDataStateFileVersion");
const QString kExtendedSettingsKey = QStringLiteral("extendedSettings");

constexpr std::pair<int, const char*> kExtendedSettings[] = {
    {48, "renameSheetSizeStd"}, {49, "renameSheetSizeFS"}, {50, "tzcSheetSizeStd"}, {51, "tzcSheetSizeFS"},
    {52, "tzcUISizeMode"},      {53, "tzcUISizeMode_FS"},  {54, "psaSheetSizeStd"}, {55, "psaSheetSizeFS"},
    {56, "psaUISizeMode"},      {57, "psaUISizeMode_FS"},  {58, "seaSheetSizeStd"}, {59, "seaSheetSizeFS"},
};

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
    default: return std::nullopt;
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
    case QMetaType::QVariantMap: return true;
    default: return false;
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
            fullScreen = double((screen + 99) / 100 * 100) - numberOf(in.value("mainWindowDividerPos_FUS")).value_or(0.0);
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
    for (const char* key : {"usePopoverAltSizeVQS", "usePopoverAltSizeVQS_STD", "usePopoverAltSizePREV",
                            "usePopoverAltSizePREV_STD"}) {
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

} // namespace

const QStringList& WindowDataSettings::settingKeys() {
    static const QStringList kKeys = {
        "timelineHeight_STD", "timelineHeight_FUS", "timelineTargetHeight_STD", "timelineTargetHeight_FUS",
        "mainWindowDividerPos_STD", "mainWindowDividerPos_FUS", "mainWindowDividerPos9_STD",
        "mainWindowDividerPos9_FUS", "folderTableHeightVqs_STD", "folderTableHeightVqs_FUS", "locationFoldersFilter",
        "locationPreviewWidth", "locationPreviewState", "vqsSelectionPreviewsHeight", "vqsSelectionPreviewsHeight_STD",
        "vqsSelectionPreviewsWidth", "vqsSelectionPreviewsWidth_STD", "vqsPreviewBarPosition", "usePopoverAltSizeVQS",
        "usePopoverAltSizeVQS_STD", "usePopoverAltSizePREV", "usePopoverAltSizePREV_STD",
        "vqsSelectionArePreviewsVisible", "vqsThumbSizeTargetValueSelection", "vqsThumbSizeTargetValueFSP",
        "vqsThumbSizeTargetValueSelection_STD", "vqsThumbSizeTargetValueFSP_STD", "searchFilterBarWidth",
        "searchFilterBarWidth_FUS", "searchFilterBarCollapsed", "jumpMarkerSize", "chapterThumbSize",
        "mapFilter_enabled", "mapFilter_useTrackInterval", "mapFilter_trackIntervalScope", "mapFilter_UIVisible",
        "mapFilter_type", "mapFilter_value_type0", "mapFilter_value_type1", "mapFilter_value_type2",
        "mapFilter_value_type4", "mapFilter_hideOthers", "mapFilter_alwaysShowAllSelected", "isTrackUiMinimized",
        "isSplitRotated", "isFolderUIClosed_STD"};
    return kKeys;
}

QString WindowDataSettings::extendedSettingKey(int id) {
    for (const auto& [number, key] : kExtendedSettings) {
        if (number == id) {
            return QLatin1StringView(key);
        }
    }
    return {};
}

QVariantMap WindowDataSettings::capture(const platform::UserDefaults& defaults) {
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
