#include "previews/MoviePositionMenu.h"

#include "fullscreen/FspTexts.h"
#include "fullscreen/movie/MoviePositions.h"
#include "media/item/ItemQueries.h"

#include <algorithm>
#include <cmath>

namespace movie_position_menu {

namespace {

MySinglePic* findById(const std::vector<MySinglePic*>& items, uint32_t id) {
    const auto it = std::find_if(items.begin(), items.end(),
                                 [id](const MySinglePic* p) { return p && mediaItem::sessionUniqueId(*p) == id; });
    return it == items.end() ? nullptr : *it;
}

Item itemOf(Kind kind, QString titleKey = {}) {
    Item item;
    item.kind = kind;
    item.titleKey = std::move(titleKey);
    return item;
}

}   // namespace

MySinglePic* resolve(const PicRef& ref, const std::vector<MySinglePic*>& source,
                     const std::vector<MySinglePic*>& elsewhere) {
    if (ref.indexHint >= 0 && ref.indexHint < static_cast<int64_t>(source.size())) {
        MySinglePic* hinted = source[static_cast<size_t>(ref.indexHint)];
        if (hinted && mediaItem::sessionUniqueId(*hinted) == ref.picId) {
            return hinted;
        }
    }
    if (MySinglePic* found = findById(source, ref.picId)) {
        return found;
    }
    return findById(elsewhere, ref.picId);
}

std::optional<Menu> menuFor(const MySinglePic& pic, int64_t indexHint,
                            const std::function<bool(const QString& key)>& hasUsableThumb) {
    const QVariantMap positions = mediaItem::movPositions(pic);
    if (positions.isEmpty()) {
        return std::nullopt;
    }
    Menu menu;
    const PicRef ref{mediaItem::sessionUniqueId(pic), indexHint};
    menu.items.push_back(itemOf(Kind::Heading, QStringLiteral("positions_info")));
    const std::vector<MoviePositions::Entry> entries = MoviePositions::sorted(positions);
    const QString currentKey = mediaItem::currentMovPosKey(pic);
    const QString chapterKey = mediaItem::chapterMovPosKey(pic);
    const bool hasChapter = !chapterKey.isEmpty();
    // Without a current position the next one after the current time decides where the menu opens.
    const QString openingKey = !currentKey.isEmpty() ? currentKey
                                                     : MoviePositions::positionKeyFor(
                                                           positions, mediaItem::movCurrentTime(pic).seconds(), true)
                                                           .value_or(QString());
    std::vector<bool> needsThumb;
    std::optional<size_t> current;
    for (const MoviePositions::Entry& entry : entries) {
        const auto index = static_cast<int64_t>(menu.keys.size());
        const bool isChapter = hasChapter && entry.key == chapterKey;
        const bool known = hasUsableThumb && hasUsableThumb(entry.key);
        if (entry.key == openingKey) {
            current = menu.keys.size();
        }
        menu.keys.push_back(entry.key);
        needsThumb.push_back(!known);
        const State state = entry.key != currentKey ? State::Off : hasChapter && !isChapter ? State::Mixed : State::On;

        Item position = itemOf(Kind::Position);
        position.title = QStringLiteral(" ") + FspTexts::stringFromQTTimeInterval(entry.seconds);
        if (isChapter) {
            position.title = QStringLiteral("%1 \U0001F512").arg(position.title);
        }
        if (!hasChapter || isChapter) {
            position.action = QStringLiteral("loadMoviePosition:");
        }
        if (isChapter || (!hasChapter && entry.key == openingKey)) {
            position.tag = kOpensAtTag;
        }
        position.state = state;
        position.pic = ref;
        position.seconds = entry.seconds;
        position.positionKey = entry.key;
        position.entry = index;
        position.thumbKnown = known;

        Item remove = position;
        remove.kind = Kind::Remove;
        remove.title.clear();
        remove.titleKey = QStringLiteral("marking_remove");
        remove.action = QStringLiteral("removeMoviePosition:");
        remove.alternate = Alternate::Option;
        remove.tag = 0;

        Item fix = remove;
        fix.kind = Kind::Fix;
        fix.titleKey = isChapter ? QStringLiteral("positions_unfix") : QStringLiteral("positions_fix");
        fix.action = QStringLiteral("fixateMoviePosition:");
        fix.alternate = Alternate::Shift;

        menu.items.push_back(position);
        menu.items.push_back(remove);
        menu.items.push_back(fix);
    }
    menu.items.push_back(itemOf(Kind::Separator));
    Item chapterText = itemOf(Kind::ChapterText, QStringLiteral("movie_chapter_export"));
    chapterText.action = QStringLiteral("saveChapterText:");
    chapterText.pic = ref;
    Item stills = itemOf(Kind::ExportStills, QStringLiteral("movie_stills_meuTitle"));
    stills.action = QStringLiteral("exportChapterCovers:");
    stills.pic = ref;
    menu.items.push_back(chapterText);
    menu.items.push_back(stills);
    menu.thumbBuildOrder = positionThumbOrder(needsThumb, current);
    return menu;
}

std::vector<size_t> positionThumbOrder(const std::vector<bool>& needsThumb, std::optional<size_t> current) {
    std::vector<size_t> queued;   // the positions that need one, in list order
    for (size_t i = 0; i < needsThumb.size(); ++i) {
        if (needsThumb[i]) {
            queued.push_back(i);
        }
    }
    const auto start =
        current ? std::find_if(queued.begin(), queued.end(), [&](size_t i) { return i >= *current; }) : queued.end();
    if (start == queued.end()) {
        return queued;
    }
    const auto s = static_cast<size_t>(start - queued.begin());
    std::vector<size_t> order{queued[s]};
    for (size_t step = 1; s + step < queued.size() || step <= s; ++step) {
        if (s + step < queued.size()) {
            order.push_back(queued[s + step]);
        }
        if (step <= s) {
            order.push_back(queued[s - step]);
        }
    }
    return order;
}

QSize thumbSizeFor(int64_t chapterThumbSize, int64_t pixelWidth, int64_t pixelHeight) {
    const int side = chapterThumbSize == 0 ? 126 : chapterThumbSize == 1 ? 190 : 252;
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        return {side, side};
    }
    if (pixelWidth > pixelHeight) {
        return {side, static_cast<int>(std::floor(double(pixelHeight) / (double(pixelWidth) / side)))};
    }
    return {static_cast<int>(std::floor(double(pixelWidth) / (double(pixelHeight) / side))), side};
}

QString chapterStringFromSeconds(double seconds, int64_t counter, const QString& title) {
    // Whole milliseconds first, so that 75.9996 s reads 00:01:16.000 and not a second early.
    const long long ms = std::max(0LL, std::llround(seconds * 1000.0));
    const long long hours = ms / 3'600'000;
    const long long minutes = ms / 60'000 % 60;
    const long long secs = ms / 1000 % 60;
    const long long millis = ms % 1000;
    const QString time = QStringLiteral("%1:%2:%3.%4")
                             .arg(hours, 2, 10, QLatin1Char('0'))
                             .arg(minutes, 2, 10, QLatin1Char('0'))
                             .arg(secs, 2, 10, QLatin1Char('0'))
                             .arg(millis, 3, 10, QLatin1Char('0'));
    return time + QLatin1Char(' ') + title + QLatin1Char(' ') + QString::number(counter) + QLatin1Char('\n');
}

QString chapterText(const QVariantMap& positions, const QString& title) {
    QString text;
    int64_t counter = 0;
    for (const MoviePositions::Entry& entry : MoviePositions::sorted(positions)) {
        text += chapterStringFromSeconds(entry.seconds, ++counter, title);
    }
    return text;
}

}   // namespace movie_position_menu
