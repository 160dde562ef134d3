#include "fullscreen/movie/MoviePositions.h"

#include "media/item/MySinglePic.h"
#include "media/item/ItemKeys.h"

#include <QtCore/QVariantList>

#include <algorithm>

namespace MoviePositions {

namespace {

constexpr double kPositionThreshold = 0.0001;

const QString kTimeArray = QStringLiteral("timeArray");
const QString kSeconds = QStringLiteral("seconds");
const QString kIsSaved = QStringLiteral("isSaved");

// The entries in the order a search goes (ascending forwards, descending backwards) and the threshold past the time.
std::pair<std::vector<Entry>, double> searchOrder(const QVariantMap& positions, double current, bool forwards) {
    std::vector<Entry> entries = sorted(positions);
    if (!forwards) {
        std::reverse(entries.begin(), entries.end());
    }
    return {std::move(entries), forwards ? current + kPositionThreshold : current - kPositionThreshold};
}

bool isBeyond(const Entry& entry, double threshold, bool forwards) {
    return forwards ? entry.seconds > threshold : entry.seconds < threshold;
}

}   // namespace

QVariantMap entryFor(platform::MediaTime time, bool isSaved) {
    return {
        {kTimeArray, QVariantList{qint64(time.value), qint64(time.timeScale), quint32(time.flags), qint64(time.epoch)}},
        {kSeconds, time.seconds()},
        {kIsSaved, isSaved}};
}

platform::MediaTime timeOf(const QVariantMap& entry) {
    const QVariantList parts = entry.value(kTimeArray).toList();
    if (parts.size() != 4) {
        return platform::MediaTime::invalid();
    }
    return {parts[0].toLongLong(), static_cast<int32_t>(parts[1].toLongLong()), parts[2].toUInt(),
            parts[3].toLongLong()};
}

std::vector<Entry> sorted(const QVariantMap& positions) {
    std::vector<Entry> entries;
    entries.reserve(static_cast<size_t>(positions.size()));
    for (auto it = positions.begin(); it != positions.end(); ++it) {
        entries.push_back({it.key(), it.value().toMap().value(kSeconds).toDouble()});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.seconds < b.seconds; });
    return entries;
}

std::optional<QString> positionKeyFor(const QVariantMap& positions, double current, bool forwards) {
    if (positions.isEmpty()) {
        return std::nullopt;
    }
    const auto [entries, threshold] = searchOrder(positions, current, forwards);
    for (const Entry& entry : entries) {
        if (isBeyond(entry, threshold, forwards)) {
            return mediaItem::movPositionKey(entry.seconds);
        }
    }
    return forwards ? positionKeyFor(positions, current, false) : std::nullopt;
}

std::optional<Move> moveTarget(const QVariantMap& positions, double current, const QString& currentKey, bool forwards) {
    if (positions.isEmpty()) {
        return std::nullopt;
    }
    const auto [entries, threshold] = searchOrder(positions, current, forwards);
    for (const Entry& entry : entries) {
        if (isBeyond(entry, threshold, forwards) && entry.key != currentKey) {
            return Move{entry, false};
        }
    }
    return Move{entries.front(), true};
}

std::vector<size_t> thumbBuildOrder(const std::vector<bool>& needsThumb, std::optional<size_t> highlighted) {
    std::vector<size_t> order;
    const size_t count = needsThumb.size();
    if (!highlighted || *highlighted >= count || !needsThumb[*highlighted]) {
        for (size_t i = 0; i < count; ++i) {
            if (needsThumb[i]) {
                order.push_back(i);
            }
        }
        return order;
    }
    const size_t h = *highlighted;
    order.push_back(h);
    for (size_t step = 1; h + step < count || step <= h; ++step) {
        if (h + step < count && needsThumb[h + step]) {
            order.push_back(h + step);
        }
        if (step <= h && needsThumb[h - step]) {
            order.push_back(h - step);
        }
    }
    return order;
}

QString savePosition(MySinglePic& pic, platform::MediaTime time, const QByteArray& thumbnail) {
    const QString key = mediaItem::movPositionKey(time.seconds());
    QVariantMap positions = pic.movPositions();
    MySinglePic::MovPositionThumbs thumbs = pic.movPositionThumbs();
    positions.insert(key, entryFor(time));
    thumbs.insert(key, thumbnail);
    pic.setMovPositions(positions);
    pic.setMovPositionThumbs(thumbs);
    pic.setCurrentMovPosKey(key);
    pic.setMovCurrentTime(time);
    return key;
}

bool removePosition(MySinglePic& pic, const QString& key) {
    QVariantMap positions = pic.movPositions();
    if (positions.isEmpty()) {
        return false;
    }
    bool unfixed = false;
    if (!pic.chapterMovPosKey().isEmpty() && pic.chapterMovPosKey() == key) {
        pic.setChapterMovPosKey(QString());
        pic.setMovChapterTime(platform::MediaTime::zero());
        unfixed = true;
    }
    positions.remove(key);
    MySinglePic::MovPositionThumbs thumbs = pic.movPositionThumbs();
    thumbs.remove(key);
    pic.setMovPositions(positions);
    pic.setMovPositionThumbs(thumbs);
    if (pic.currentMovPosKey() == key) {
        pic.setCurrentMovPosKey(QString());
    }
    return unfixed;
}

Fixation fixatePosition(MySinglePic& pic, const QString& key) {
    const QVariantMap positions = pic.movPositions();
    if (positions.isEmpty() || key.isEmpty()) {
        return Fixation::None;
    }
    if (!pic.chapterMovPosKey().isEmpty() && pic.chapterMovPosKey() == key) {
        pic.setChapterMovPosKey(QString());
        pic.setMovChapterTime(platform::MediaTime::zero());
        return Fixation::Unfixed;
    }
    const platform::MediaTime time =
        key == pic.currentMovPosKey() ? pic.movCurrentTime() : timeOf(positions.value(key).toMap());
    pic.setChapterMovPosKey(key);
    pic.setMovChapterTime(time);
    return Fixation::Fixed;
}

}   // namespace MoviePositions
