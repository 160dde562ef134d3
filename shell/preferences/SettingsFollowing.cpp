#include "shell/preferences/SettingsFollowing.h"

#include "shell/controls/ValueTransformer.h"
#include "shell/preferences/SettingsMigrations.h"

#include "folders/FolderPalette.h"
#include "folders/MyDroppedFolders.h"
#include "shell/grid/VQSController.h"
#include "timeline/controller/MyTimelinesController.h"
#include "platform/Date.h"
#include "platform/NotificationNames.h"
#include "platform/RegisteredDefaults.h"
#include "platform/UserDefaults.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <cmath>

void SettingsFollowing::start() {
    platform::UserDefaults& defaults = m_host.userDefaults();
    platform::RegisteredDefaults::registerAll(defaults);
    // Construction-time migrations need the stored version before anything else changes the settings.
    SettingsMigrations(defaults, {}).atApplicationConstruction();
    if (!defaults.hasStoredValue(QStringLiteral("prefFixDateDate"))) {
        changePrefFixDateDateToNow();
    }
    SettingsMigrations::clampTimelineHeights(defaults);
    for (const char* name :
         {"BoolToNSColorTransformer", "BoolToWhiteColorTransformer", "SaveNegateBooleanTransformer"}) {
        ValueTransformer::setNamed(QLatin1String(name), ValueTransformer::makeOfClass(QLatin1String(name)));
    }
    const QString sortKey = QStringLiteral("sortLPsByMov");
    m_sortLPsByMov = defaults.boolForKey(sortKey);
    for (const QString& palette : {FolderPalette::kFolderColorsKey, FolderPalette::kUseMonoFolderColorsKey}) {
        m_tokens.push_back(defaults.observe(palette, [this](const QVariant&) { m_folderColorsCount = -1; }));
    }
    m_tokens.push_back(defaults.observe(sortKey, [this](const QVariant& value) { m_sortLPsByMov = value.toBool(); }));
    m_tokens.push_back(defaults.observe(QStringLiteral("preventCustomDatePicker"), [this](const QVariant& value) {
        // Only a real change counts: the same value posted again changes no picker.
        if (!m_datePickerGate.isValueChanged(value, QStringLiteral("preventCustomDatePicker"))) {
            return;
        }
        platform::NotificationCenter::main().post(notifications::kDatePickerTypeChanged);
    }));
}

int64_t SettingsFollowing::folderColorsCount() const {
    int64_t count = m_folderColorsCount.load();
    if (count < 0) {
        count = static_cast<int64_t>(FolderPalette::folderColors(m_host.userDefaults()).size());
        m_folderColorsCount = count;
    }
    return count;
}

void SettingsFollowing::changePrefFixDateDateToNow() {
    // Stored as seconds since 1970, without fractions of a second.
    m_host.userDefaults().setValue(QStringLiteral("prefFixDateDate"),
                                   std::floor(platform::Date::now().secondsSince1970()));
}

void SettingsFollowing::setURLForKey(const QString& path, const QString& name) {
    if (path.isEmpty() || !QFileInfo(path).isAbsolute()) {
        m_host.userDefaults().removeValue(name);
        return;
    }
    m_host.userDefaults().setValue(name, QDir::cleanPath(path));
}

QString SettingsFollowing::urlForKey(const QString& name) const {
    const QString path = m_host.userDefaults().stringForKey(name);
    return QFileInfo(path).isDir() ? path : QString();
}

void SettingsFollowing::invertSetting(const QString& name) {
    platform::UserDefaults& defaults = m_host.userDefaults();
    defaults.setValue(name, !defaults.boolForKey(name));
    m_host.revalidateMenus();
}

void SettingsFollowing::toggleHighlightingWithKey(const QString& name) {
    invertSetting(name);
    auto& center = platform::NotificationCenter::main();
    center.post(notifications::kRefreshSelectionListSourceIfStateColVisible);
    // Every highlighting except the unsaved-changes one changes which warnings the media carry.
    if (name != QLatin1String("highlightUnsavedChangesInAltogetherMode")) {
        center.post(notifications::kStaticAlertsNeedValidation);
    }
}

void SettingsFollowing::prefsChanged() {
    MyDroppedFolders* collection = m_host.collection();
    MyTimelinesController* timelines = m_host.timelines();
    if (!collection || !timelines) {
        return;   // before the set-up: the views take the colours when they are made
    }
    collection->prefsChanged();
    timelines->setNeedsDisplayOnTimelines();
    if (VQSController* grid = m_host.grid()) {
        grid->setNeedsDisplayOnGrids();
    }
    platform::NotificationCenter::main().post(notifications::kPrefsChangedColors);
    m_host.setMarkersNeedUpdate(true);
    collection->refreshFolderSelectionUI();
}
