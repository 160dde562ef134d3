#include "media/writing/SaveOptions.h"

#include "platform/UserDefaults.h"

#include <QtCore/QVariantMap>

#include <cmath>

namespace {

struct OptionRow {
    const char* key;
    const char* registered;
    int64_t SaveOptions::*member;
};
constexpr OptionRow kOptionRows[] = {
    // key (the member's name)                               registered  member
    {"dateChangeEXIFEXIFDigiDate", "1", &SaveOptions::dateChangeEXIFEXIFDigiDate},
    {"dateChangeEXIFEXIFDigiDateUnchangedOption", "1", &SaveOptions::dateChangeEXIFEXIFDigiDateUnchangedOption},
    {"dateChangeEXIFEXIFModDate", "1", &SaveOptions::dateChangeEXIFEXIFModDate},
    {"dateChangeEXIFEXIFModDateUnchangedOption", "1", &SaveOptions::dateChangeEXIFEXIFModDateUnchangedOption},
    {"dateChangeEXIFChangeFinderWhenChangingEXIF", "1", &SaveOptions::dateChangeEXIFChangeFinderWhenChangingEXIF},
    {"dateChangeEXIFFinderCreaDate2", "0", &SaveOptions::dateChangeEXIFFinderCreaDate2},
    {"dateChangeEXIFFinderModDate", "0", &SaveOptions::dateChangeEXIFFinderModDate},
    {"dateChangeEXIFFinderModDateEXIFModDateOptions", "1", &SaveOptions::dateChangeEXIFFinderModDateEXIFModDateOptions},
    {"dateChangeEXIFFinderModDateEXIFModDateUnchangedOption", "1",
     &SaveOptions::dateChangeEXIFFinderModDateEXIFModDateUnchangedOption},
    {"dateChangeEXIFFinderModDateUnchangedOption", "1", &SaveOptions::dateChangeEXIFFinderModDateUnchangedOption},
    {"dateChangeNoEXIFFinderModDate", "2", &SaveOptions::dateChangeNoEXIFFinderModDate},
    {"dateChangeNoEXIFFinderModDateUnchangedOption", "1", &SaveOptions::dateChangeNoEXIFFinderModDateUnchangedOption},
    {"dateChangeNoEXIFButTIFFMetaModDate", "2", &SaveOptions::dateChangeNoEXIFButTIFFMetaModDate},
    {"dateChangeNoEXIFButTIFFFinderModDate", "2", &SaveOptions::dateChangeNoEXIFButTIFFFinderModDate},
    {"dateChangeNoEXIFButTIFFFinderModDateUnchangedOption", "1",
     &SaveOptions::dateChangeNoEXIFButTIFFFinderModDateUnchangedOption},
};

} // namespace

void SaveOptions::registerDefaults(platform::UserDefaults& defaults) {
    QVariantMap registered = {
        {kDateComparisonThreshold, QStringLiteral("3")},
        {kSyncXMPDataOnSave, QStringLiteral("0")},
        {kSyncGPSDataOnSave, QStringLiteral("1")},
        {kSyncGPSDataOnSaveType, QStringLiteral("1")},
    };
    for (const OptionRow& row : kOptionRows) {
        registered.insert(QLatin1String(row.key), QLatin1String(row.registered));
    }
    defaults.registerDefaults(registered);
}

SaveOptions SaveOptions::fromDefaults(const platform::UserDefaults& defaults) {
    SaveOptions options;
    for (const OptionRow& row : kOptionRows) {
        options.*row.member = defaults.integerForKey(QLatin1String(row.key));
    }
    return options;
}

SaveOptions SaveOptions::cachedSaveOptions(const platform::UserDefaults& defaults, platform::Date nowDate,
                                           bool isSavingPhotosWithoutDateChangesEnabled) {
    SaveOptions options = fromDefaults(defaults);
    options.nowDate = nowDate;
    options.isSavingPhotosWithoutDateChangesEnabled = isSavingPhotosWithoutDateChangesEnabled;
    return options;
}

platform::Date SaveOptions::nowDateWithoutSubSeconds() {
    return platform::Date::fromSecondsSince1970(std::floor(platform::Date::now().secondsSince1970()));
}

int64_t SaveOptions::dateComparisonThreshold(const platform::UserDefaults& defaults) {
    const QVariant threshold = defaults.value(kDateComparisonThreshold);
    return threshold.isValid() ? defaults.integerForKey(kDateComparisonThreshold) : kDefaultDateComparisonThreshold;
}

bool SaveOptions::syncXMPDataOnSave(const platform::UserDefaults& defaults) {
    return defaults.boolForKey(kSyncXMPDataOnSave);
}

bool SaveOptions::syncGPSDataOnSave(const platform::UserDefaults& defaults) {
    return defaults.boolForKey(kSyncGPSDataOnSave);
}

bool SaveOptions::syncGPSDataOnSaveType(const platform::UserDefaults& defaults) {
    return defaults.boolForKey(kSyncGPSDataOnSaveType);
}
