#include "state/StateTrayChanges.h"

#include "platform/Localized.h"

#include <utility>

namespace {

// The kinds in the order of the summary with their lines; 1 and 2 share the date and time line.
constexpr std::pair<int64_t, const char*> kLines[] = {
    {55, "tray_changesSummary_remediable_saved"},
    {101, "tray_changesSummary_invalid_renamed"},
    {34, "tray_changesSummary_converted_project"},
    {31, "tray_changesSummary_folder_added"},
    {33, "tray_changesSummary_file_added"},
    {32, "tray_changesSummary_folder_removed"},
    {41, "tray_changesSummary_folder_discarded"},
    {42, "tray_changesSummary_folder_reconnected"},
    {54, "tray_changesSummary_remediable_trashed"},
    {102, "tray_changesSummary_invalid_moved"},
    {51, "tray_changesSummary_remediable_reimported_external"},
    {52, "tray_changesSummary_remediable_reimported_oldData"},
    {50, "tray_changesSummary_remediable_unimported"},
    {53, "tray_changesSummary_remediable_removed"},
    {1, "tray_changesSummary_datetime"},
    {21, "tray_changesSummary_track_added"},
    {22, "tray_changesSummary_track_removed"},
    {23, "tray_changesSummary_track_datetime"},
    {24, "tray_changesSummary_track_relinked"},
    {25, "tray_changesSummary_track_previewed"},
    {4, "tray_changesSummary_location"},
    {7, "tray_changesSummary_movie_option"},
    {8, "tray_changesSummary_group_option"},
    {3, "tray_changesSummary_timezone"},
    {5, "tray_changesSummary_rating"},
    {6, "tray_changesSummary_movie_chapter"},
    {12, "tray_changesSummary_caches_clear"},
};

constexpr int64_t kFirstDiskKind = 54;
constexpr int64_t kDiskKindCount = 102;

}   // namespace

int64_t StateTrayChanges::clearState(bool hasLoadedState, const Kinds& kinds) {
    if (!hasLoadedState) {
        return 0;
    }
    if (kinds.empty()) {
        return 1;
    }
    const auto first = kinds.lower_bound(kFirstDiskKind);
    return first != kinds.end() && *first < kFirstDiskKind + kDiskKindCount ? 3 : 2;
}

QString StateTrayChanges::summary(const Kinds& kinds, QString (*trashWording)(const QString& key)) {
    QString text;
    for (const auto& [kind, key] : kLines) {
        const bool held = kind == 1 ? (kinds.count(1) || kinds.count(2)) : kinds.count(kind) > 0;
        if (!held) {
            continue;
        }
        const QString name = QLatin1String(key);
        text += kind == 54 && trashWording ? trashWording(name) : platform::localized(name);
    }
    return text + u'\n';
}

StateTrayChanges::Alert StateTrayChanges::alert(int64_t clearState, const Kinds& kinds) {
    Alert alert;
    alert.messageKey = QStringLiteral("trayAlert_changes_message");
    alert.summary = summary(kinds);
    if (clearState >= 3) {
        alert.informativeKey = QStringLiteral("trayAlert_changes_informative_major");
        alert.buttonKeys = {QStringLiteral("trayAlert_buttonSave"), QStringLiteral("trayAlert_buttonDelete"),
                            QStringLiteral("trayAlert_buttonCancel")};
        alert.answers = {Answer::Save, Answer::Delete, Answer::Cancel};
    } else {
        alert.informativeKey = QStringLiteral("trayAlert_changes_informative");
        alert.buttonKeys = {QStringLiteral("trayAlert_buttonSave"), QStringLiteral("trayAlert_buttonDelete"),
                            QStringLiteral("trayAlert_buttonDiscard"), QStringLiteral("trayAlert_buttonCancel")};
        alert.answers = {Answer::Save, Answer::Delete, Answer::Discard, Answer::Cancel};
        alert.destructiveButton = 2;
    }
    return alert;
}
