#include "state/StateTrayChanges.h"

#include "platform/Localized.h"

#include <algorithm>
#include <utility>

namespace {

// The kinds in the order of the summary with their lines; a folder's shift shares the line of the item dates.
constexpr std::pair<ExpertChange, const char*> kLines[] = {
    {ExpertChange::Saved, "tray_changesSummary_remediable_saved"},
    {ExpertChange::Renamed, "tray_changesSummary_invalid_renamed"},
    {ExpertChange::Converted, "tray_changesSummary_converted_project"},
    {ExpertChange::FolderAdded, "tray_changesSummary_folder_added"},
    {ExpertChange::MediaAdded, "tray_changesSummary_file_added"},
    {ExpertChange::FoldersClosed, "tray_changesSummary_folder_removed"},
    {ExpertChange::FolderDiscarded, "tray_changesSummary_folder_discarded"},
    {ExpertChange::FolderReconnected, "tray_changesSummary_folder_reconnected"},
    {ExpertChange::Trashed, "tray_changesSummary_remediable_trashed"},
    {ExpertChange::Moved, "tray_changesSummary_invalid_moved"},
    {ExpertChange::ReimportedChanged, "tray_changesSummary_remediable_reimported_external"},
    {ExpertChange::ReimportedOther, "tray_changesSummary_remediable_reimported_oldData"},
    {ExpertChange::RemovedFromView, "tray_changesSummary_remediable_unimported"},
    {ExpertChange::Removed, "tray_changesSummary_remediable_removed"},
    {ExpertChange::ItemDates, "tray_changesSummary_datetime"},
    {ExpertChange::TracksImported, "tray_changesSummary_track_added"},
    {ExpertChange::TracksRemoved, "tray_changesSummary_track_removed"},
    {ExpertChange::TrackTimes, "tray_changesSummary_track_datetime"},
    {ExpertChange::TrackLinks, "tray_changesSummary_track_relinked"},
    {ExpertChange::TrackPreviews, "tray_changesSummary_track_previewed"},
    {ExpertChange::Locations, "tray_changesSummary_location"},
    {ExpertChange::MovieOption, "tray_changesSummary_movie_option"},
    {ExpertChange::GroupOption, "tray_changesSummary_group_option"},
    {ExpertChange::TimeZones, "tray_changesSummary_timezone"},
    {ExpertChange::Ratings, "tray_changesSummary_rating"},
    {ExpertChange::MovieChapters, "tray_changesSummary_movie_chapter"},
    {ExpertChange::CachesCleared, "tray_changesSummary_caches_clear"},
};

}   // namespace

int64_t StateTrayChanges::clearState(bool hasLoadedState, const Kinds& kinds) {
    if (!hasLoadedState) {
        return 0;
    }
    if (kinds.empty()) {
        return 1;
    }
    return std::any_of(kinds.begin(), kinds.end(), expertChange::writesFiles) ? 3 : 2;
}

QString StateTrayChanges::summary(const Kinds& kinds, QString (*trashWording)(const QString& key)) {
    QString text;
    for (const auto& [kind, key] : kLines) {
        const bool held = kind == ExpertChange::ItemDates
                              ? (kinds.count(ExpertChange::ItemDates) || kinds.count(ExpertChange::FolderShift))
                              : kinds.count(kind) > 0;
        if (!held) {
            continue;
        }
        const QString name = QLatin1String(key);
        text += kind == ExpertChange::Trashed && trashWording ? trashWording(name) : platform::localized(name);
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
