#include "media/writing/SaveOptions.h"

#include "platform/RegisteredDefaults.h"
#include "platform/UserDefaults.h"

#include <QtCore/QVariantMap>

#include <cmath>

namespace {

struct OptionRow {
    const char* key;
    int64_t SaveOptions::*member;
};
constexpr OptionRow kOptionRows[] = {
    // key (the member's name); the registered value is in the application's one table of settings
    {"dateChangeEXIFEXIFDigiDate", &SaveOptions::dateChangeEXIFEXIFDigiDate},
    {"dateChangeEXIFEXIFDigiDateUnchangedOption", &SaveOptions::dateChangeEXIFEXIFDigiDateUnchangedOption},
    {"dateChangeEXIFEXIFModDate", &SaveOptions::dateChangeEXIFEXIFModDate},
    {"dateChangeEXIFEXIFModDateUnchangedOption", &SaveOptions::dateChangeEXIFEXIFModDateUnchangedOption},
    {"dateChangeEXIFChangeFinderWhenChangingEXIF", &SaveOptions::dateChangeEXIFChangeFinderWhenChangingEXIF},
    {"dateChangeEXIFFinderCreaDate2", &SaveOptions::dateChangeEXIFFinderCreaDate2},
    {"dateChangeEXIFFinderModDate", &SaveOptions::dateChangeEXIFFinderModDate},
    {"dateChangeEXIFFinderModDateEXIFModDateOptions", &SaveOptions::dateChangeEXIFFinderModDateEXIFModDateOptions},
    {"dateChangeEXIFFinderModDateEXIFModDateUnchangedOption",
     &SaveOptions::dateChangeEXIFFinderModDateEXIFModDateUnchangedOption},
    {"dateChangeEXIFFinderModDateUnchangedOption", &SaveOptions::dateChangeEXIFFinderModDateUnchangedOption},
    {"dateChangeNoEXIFFinderModDate", &SaveOptions::dateChangeNoEXIFFinderModDate},
    {"dateChangeNoEXIFFinderModDateUnchangedOption", &SaveOptions::dateChangeNoEXIFFinderModDateUnchangedOption},
    {"dateChangeNoEXIFButTIFFMetaModDate", &SaveOptions::dateChangeNoEXIFButTIFFMetaModDate},
    {"dateChangeNoEXIFButTIFFFinderModDate", &SaveOptions::dateChangeNoEXIFButTIFFFinderModDate},
    {"dateChangeNoEXIFButTIFFFinderModDateUnchangedOption",
     &SaveOptions::dateChangeNoEXIFButTIFFFinderModDateUnchangedOption},
};

}   // namespace

void SaveOptions::registerDefaults(platform::UserDefaults& defaults) {
    QVariantMap registered;
    const auto add = [&registered](std::string_view key) {
        registered.insert(QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size())),
                          platform::RegisteredDefaults::registeredValue(key));
    };
    for (const QString* key :
         {&kDateComparisonThreshold, &kSyncXMPDataOnSave, &kSyncGPSDataOnSave, &kSyncGPSDataOnSaveType}) {
        const QByteArray latin = key->toLatin1();
        add(std::string_view(latin.constData(), static_cast<size_t>(latin.size())));
    }
    for (const OptionRow& row : kOptionRows) {
        add(row.key);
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
