#include "shell/preferences/SettingsMigrations.h"

#include "shell/window/frames/FrameStrings.h"

#include "platform/ArchivedPropertyTree.h"
#include "platform/UserDefaults.h"

#include <QtCore/QVariantList>

#include <cmath>

namespace {

// Migration ranges: the stored versions (both ends included) for which each migration runs.
struct Range {
    int64_t from;
    int64_t to;
};
constexpr Range kArchivedSettings{1, 700};
constexpr Range kMirroredSelectionsMode{1, 809};
constexpr Range kMainWindowFrame{1, 699};
constexpr Range kSheetSizes{1, 799};
constexpr Range kRenameTemplate{1, 24};
constexpr Range kBookmarkCheck{1, 36};
constexpr Range kOlderSizes{1, 49};
constexpr Range kFixDateRounding{1, 500};

// The older archived settings that have a "_7" form.
constexpr const char* kArchivedKeys[] = {"renameTemplates",       "folderColors",          "specValues",
                                         "modAtRenameSettings_1", "modAtRenameSettings_2", "textModTemplates",
                                         "advancedBookmarks"};

// A sheet's size was once taken from its frame; now the standard and the full-screen size are stored apart.
struct SheetSize {
    const char* frameKey;
    const char* standardKey;
    const char* fullScreenKey;
};
constexpr SheetSize kSheetSizeKeys[] = {
    {"NSWindow Frame ZonePicker", "tzcSheetSizeStd", "tzcSheetSizeFS"},
    {"NSWindow Frame PreSaveAlert", "psaSheetSizeStd", "psaSheetSizeFS"},
    {"NSWindow Frame StateErrorAlert", "seaSheetSizeStd", "seaSheetSizeFS"},
};

// Older size settings and where their value lives now.
constexpr std::pair<const char*, const char*> kOlderSizeKeys[] = {
    {"timelineViewHeight", "timelineHeight_STD"},
    {"timelineViewHeightFullscreen", "timelineHeight_FUS"},
    {"mainSplitViewHeightTop", "mainWindowDividerPos_STD"},
    {"topFrameInFullscreenMode", "mainWindowDividerPos_FUS"},
};

// The main screen must be at least this high (points) for the larger popovers to fit.
constexpr double kPopoverAltSizeMinScreenHeight = 1000;

QString key(const char* name) { return QString::fromLatin1(name); }

}   // namespace

SettingsMigrations::SettingsMigrations(platform::UserDefaults& defaults, Environment environment)
    : m_defaults(defaults), m_environment(std::move(environment)) {}

int64_t SettingsMigrations::storedVersion() const {
    return m_defaults.hasStoredValue(QStringLiteral("prefVersion"))
               ? m_defaults.integerForKey(QStringLiteral("prefVersion"))
               : 0;
}

bool SettingsMigrations::inRange(int64_t from, int64_t to) const {
    const int64_t v = storedVersion();
    return v >= from && v <= to;
}

void SettingsMigrations::atApplicationConstruction() {
    if (!inRange(kArchivedSettings.from, kArchivedSettings.to)) {
        return;
    }
    for (const char* name : kArchivedKeys) {
        convertArchivedPrefsDataForKey(key(name));
    }
}

void SettingsMigrations::convertArchivedPrefsDataForKey(const QString& oldKey) {
    const QString newKey = oldKey + kArchivedSuffix;
    if (m_defaults.hasStoredValue(newKey) || !m_defaults.hasStoredValue(oldKey) || !m_environment.decodeOldArchive) {
        return;
    }
    const std::optional<QVariant> value = m_environment.decodeOldArchive(m_defaults.value(oldKey));
    if (!value) {
        return;   // the registered "_7" value applies
    }
    if (auto archived = platform::ArchivedPropertyTree::archivedData(*value)) {
        m_defaults.setValue(newKey, QVariant(archived.value()));
    }
}

void SettingsMigrations::beforeLaunchFinishes() {
    if (inRange(kMirroredSelectionsMode.from, kMirroredSelectionsMode.to)) {
        m_defaults.setValue(key("timelinesSelectionsMode_mirrored"),
                            QVariant::fromValue<qint64>(m_defaults.integerForKey(key("timelinesSelectionsMode"))));
    }
    if (inRange(kMainWindowFrame.from, kMainWindowFrame.to) &&
        !m_defaults.hasStoredValue(key("NSWindow Frame horaVane7")) &&
        m_defaults.hasStoredValue(key("motherOfWorkaroundsNewMainWindowFrame")) &&
        m_defaults.hasStoredValue(key("motherOfWorkaroundsNewMainWindowScreenFrame"))) {
        const QRectF frame =
            FrameStrings::rectFromString(m_defaults.stringForKey(key("motherOfWorkaroundsNewMainWindowFrame")))
                .value_or(QRectF());
        const QRectF screen =
            FrameStrings::rectFromString(m_defaults.stringForKey(key("motherOfWorkaroundsNewMainWindowScreenFrame")))
                .value_or(QRectF());
        if (frame != QRectF() && screen != QRectF()) {
            m_defaults.setValue(key("NSWindow Frame horaVane7"), FrameStrings::simpleFrameString(frame, screen));
        }
    }
    if (inRange(kSheetSizes.from, kSheetSizes.to)) {
        for (const SheetSize& sheet : kSheetSizeKeys) {
            if (!m_defaults.hasStoredValue(key(sheet.frameKey))) {
                continue;
            }
            const QRectF frame =
                FrameStrings::rectFromString(m_defaults.stringForKey(key(sheet.frameKey))).value_or(QRectF());
            const QString size = FrameStrings::stringFromSize(frame.size());
            m_defaults.setValue(key(sheet.standardKey), size);
            m_defaults.setValue(key(sheet.fullScreenKey), size);
        }
    }
}

void SettingsMigrations::afterLaunchFinished() {
    const int64_t v = storedVersion();
    if (v >= kCurrentVersion) {
        // Current settings run no migration; only a bookmark check asked for at the last launch.
        if (m_defaults.boolForKey(kBookmarkCheckPendingKey)) {
            runBookmarkCheck();
        }
        return;
    }
    if (v == 0) {
        if (m_environment.setAppDefaults) {
            m_environment.setAppDefaults();
        }
        const bool large =
            m_environment.mainScreenHeight && *m_environment.mainScreenHeight >= kPopoverAltSizeMinScreenHeight;
        m_defaults.setValue(key("usePopoverAltSize"), large);
        m_defaults.setValue(key("usePopoverAltSizeFullscreen"), large);
        m_defaults.setValue(key("prefVersion"), QVariant::fromValue<qint64>(kCurrentVersion));
        return;
    }
    if (inRange(kRenameTemplate.from, kRenameTemplate.to) && m_environment.reselectRenameTemplate) {
        m_environment.reselectRenameTemplate();
    }
    if (inRange(kBookmarkCheck.from, kBookmarkCheck.to) || m_defaults.boolForKey(kBookmarkCheckPendingKey)) {
        runBookmarkCheck();
    }
    if (inRange(kOlderSizes.from, kOlderSizes.to)) {
        for (const auto& [oldName, newName] : kOlderSizeKeys) {
            const double value = m_defaults.doubleForKey(key(oldName));
            if (value > 0) {
                m_defaults.setValue(key(newName), std::round(value));   // halves away from zero
            }
        }
    }
    if (inRange(kFixDateRounding.from, kFixDateRounding.to) && m_defaults.hasStoredValue(key("prefFixDateDate"))) {
        m_defaults.setValue(key("prefFixDateDate"), std::round(m_defaults.doubleForKey(key("prefFixDateDate"))));
    }
    m_defaults.setValue(key("prefVersion"), QVariant::fromValue<qint64>(kCurrentVersion));
}

void SettingsMigrations::runBookmarkCheck() {
    m_defaults.removeValue(kBookmarkCheckPendingKey);
    const auto entries =
        platform::ArchivedPropertyTree::valueFromArchive(m_defaults.value(key("advancedBookmarks_7")).toByteArray());
    if (!entries) {
        return;
    }
    // A bookmark entry is [path, bookmark, state]; an entry written by an early version lacks parts of it.
    constexpr qsizetype kBookmarkEntryParts = 3;
    bool incomplete = false;
    for (const QVariant& entry : entries->toList()) {
        if (entry.toList().size() < kBookmarkEntryParts) {
            incomplete = true;
            break;
        }
    }
    if (!incomplete || !m_environment.showBookmarkAlert) {
        return;
    }
    platform::UserDefaults* defaults = &m_defaults;
    m_environment.showBookmarkAlert([defaults](bool checkAgain) {
        if (checkAgain) {
            defaults->setValue(kBookmarkCheckPendingKey, true);
        }
    });
}

void SettingsMigrations::clampTimelineHeights(platform::UserDefaults& defaults) {
    const auto clamped = [](double height) {
        return height < kMinTimelineHeight ? kMinTimelineHeight
                                           : (height > kMaxTimelineHeight ? kMaxTimelineHeight : height);
    };
    const QString standard = key("timelineHeight_STD");
    const double standardHeight = defaults.doubleForKey(standard);
    if (clamped(standardHeight) != standardHeight) {
        defaults.setValue(standard, clamped(standardHeight));
    }
    const QString fullScreen = key("timelineHeight_FUS");
    const double fus = defaults.doubleForKey(fullScreen);
    if (fus != 0 && clamped(fus) != fus) {
        defaults.setValue(fullScreen, clamped(fus));
    }
}
