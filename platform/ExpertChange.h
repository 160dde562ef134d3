#pragma once

#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <cstdint>
#include <optional>

// The kind of change "expertRelevantChangeWasMade" announces: the state tray gathers the kinds made to a loaded state
// for the alert that asks what becomes of them. The notification carries the number ("changeType" of its user info);
// posters and observers go through the functions below, and a number that names no kind is no change of a kind the
// tray knows.
enum class ExpertChange : int64_t {
    ItemDates = 1,   // dates changed item by item (or EXIF date tags added or removed)
    FolderShift = 2,   // a folder shifted as a whole
    TimeZones = 3,
    Locations = 4,
    Ratings = 5,
    MovieChapters = 6,
    MovieOption = 7,   // a folder's movie option
    GroupOption = 8,   // a folder's option for its RAW+JPEG pairs or Live Photos
    CachesCleared = 12,
    TracksImported = 21,
    TracksRemoved = 22,
    TrackTimes = 23,
    TrackLinks = 24,
    TrackPreviews = 25,
    FolderAdded = 31,
    FoldersClosed = 32,
    MediaAdded = 33,
    Converted = 34,   // a folder or a state read from an older version
    FolderDiscarded = 41,
    FolderReconnected = 42,
    RemovedFromView = 50,
    ReimportedChanged = 51,
    ReimportedOther = 52,
    Removed = 53,
    Trashed = 54,
    Saved = 55,
    Renamed = 101,
    Moved = 102,
};

namespace expertChange {

[[nodiscard]] constexpr int64_t number(ExpertChange c) { return static_cast<int64_t>(c); }
[[nodiscard]] constexpr std::optional<ExpertChange> fromNumber(int64_t n) {
    switch (static_cast<ExpertChange>(n)) {
    case ExpertChange::ItemDates:
    case ExpertChange::FolderShift:
    case ExpertChange::TimeZones:
    case ExpertChange::Locations:
    case ExpertChange::Ratings:
    case ExpertChange::MovieChapters:
    case ExpertChange::MovieOption:
    case ExpertChange::GroupOption:
    case ExpertChange::CachesCleared:
    case ExpertChange::TracksImported:
    case ExpertChange::TracksRemoved:
    case ExpertChange::TrackTimes:
    case ExpertChange::TrackLinks:
    case ExpertChange::TrackPreviews:
    case ExpertChange::FolderAdded:
    case ExpertChange::FoldersClosed:
    case ExpertChange::MediaAdded:
    case ExpertChange::Converted:
    case ExpertChange::FolderDiscarded:
    case ExpertChange::FolderReconnected:
    case ExpertChange::RemovedFromView:
    case ExpertChange::ReimportedChanged:
    case ExpertChange::ReimportedOther:
    case ExpertChange::Removed:
    case ExpertChange::Trashed:
    case ExpertChange::Saved:
    case ExpertChange::Renamed:
    case ExpertChange::Moved:
        return static_cast<ExpertChange>(n);
    }
    return std::nullopt;
}

// A change to files on disk (saved, trashed, renamed, moved), which dropping the loaded state cannot undo.
[[nodiscard]] constexpr bool writesFiles(ExpertChange c) {
    return c == ExpertChange::Trashed || c == ExpertChange::Saved || c == ExpertChange::Renamed ||
           c == ExpertChange::Moved;
}

// The user info that carries the kind.
[[nodiscard]] inline QVariantMap userInfo(ExpertChange c) {
    return {{QStringLiteral("changeType"), QVariant::fromValue<qint64>(number(c))}};
}
// The kind a notification carries; none when it names none.
[[nodiscard]] inline std::optional<ExpertChange> of(const platform::Notification& n) {
    const QVariant value = n.userInfo.value(QStringLiteral("changeType"));
    return value.isValid() ? fromNumber(value.toLongLong()) : std::nullopt;
}
// Posts the change on the main thread's centre.
inline void post(ExpertChange c) {
    platform::NotificationCenter::main().post(notifications::kExpertRelevantChangeWasMade, userInfo(c));
}

}   // namespace expertChange
