#pragma once

#include "platform/MediaTime.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>
#include <vector>

class MySinglePic;

// A movie's marked positions (the item's movPositions: "%.3f" of the seconds -> {"timeArray": [value, timescale,
// flags, epoch], "seconds", "isSaved"}), their thumbnails and the chapter, as the full-screen preview changes them.
// The record belongs to the item; these functions read and replace it whole. Main thread only.
namespace MoviePositions {

struct Entry {
    QString key;
    double seconds = 0;
};

// The entry a time is stored as; "isSaved" false (a position the user saved and nobody wrote out yet).
[[nodiscard]] QVariantMap entryFor(platform::MediaTime time, bool isSaved = false);
// The time an entry stores; the invalid time for an entry without a readable "timeArray".
[[nodiscard]] platform::MediaTime timeOf(const QVariantMap& entry);
// The entries sorted by their seconds, ascending.
[[nodiscard]] std::vector<Entry> sorted(const QVariantMap& positions);

// The key of the nearest position after (forwards) or before the time, more than 0.0001 s away; forwards falls back
// to the last position before the time, backwards to none.
[[nodiscard]] std::optional<QString> positionKeyFor(const QVariantMap& positions, double current, bool forwards);

// The position a move to the next (or previous) one loads: the first beyond the 0.0001 s threshold whose key is not
// the current position's, else the first of the list in that direction (a wrap, `looped`). None without positions.
struct Move {
    Entry entry;
    bool looped = false;
};
[[nodiscard]] std::optional<Move> moveTarget(const QVariantMap& positions, double current, const QString& currentKey,
                                             bool forwards);

// The order in which the thumbnails of the entries that need one are built: the highlighted entry's first when it
// needs one, then alternately the later and the earlier entries (+1, -1, +2, -2 ...); otherwise in list order.
// Indices into `needsThumb`.
[[nodiscard]] std::vector<size_t> thumbBuildOrder(const std::vector<bool>& needsThumb,
                                                  std::optional<size_t> highlighted);

// Saves the time as a position of the item with its thumbnail data (replacing an entry under the same key); the item
// then stands at it. Answers the key.
QString savePosition(MySinglePic& pic, platform::MediaTime time, const QByteArray& thumbnail);
// Removes a position (and the chapter, when it was the chapter's); the records become empty (none) with the last.
// Answers whether the chapter was taken off with it.
bool removePosition(MySinglePic& pic, const QString& key);
// What making a position the chapter did.
enum class Fixation { None, Fixed, Unfixed };
// The chapter goes to the position (or comes off it, when it is the chapter already). The position's time is its
// stored one, or the item's current time when the item stands at it.
Fixation fixatePosition(MySinglePic& pic, const QString& key);

}   // namespace MoviePositions
