#include "previews/MoviePositionCommands.h"

#include "fullscreen/movie/MoviePositions.h"
#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "media/thumbs/MyThumbLayerCache.h"
#include "platform/NotificationNames.h"
#include "media/item/ItemKeys.h"

bool MoviePositionCommands::loadMoviePosition(MySinglePic& pic, double seconds, bool thumbUsable) {
    if (m_host.loadInFullScreenPreview(pic, seconds)) {
        return false;
    }
    const QVariantMap positions = pic.movPositions();
    const QString key = mediaItem::movPositionKey(seconds);
    if (positions.isEmpty() || !positions.contains(key) || key == pic.currentMovPosKey()) {
        return false;
    }
    const platform::MediaTime time = MoviePositions::timeOf(positions.value(key).toMap());
    if (!time.isValid()) {
        return false;
    }
    pic.setMovCurrentTime(time);
    const QByteArray thumb = pic.movPositionThumbs().value(key);
    if (thumbUsable && !thumb.isEmpty()) {
        pic.thumbs().setSpThumbFromCompressedDataWithRefresh(thumb);
        for (const auto& cache : pic.thumbs().thumbLayerCaches()) {
            if (cache && cache->cacheLayer()) {
                cache->setShowsCachePrev(true);
            }
        }
    } else {
        m_host.rebuildThumbAtCurrentTime(pic);
    }
    pic.setDidMoviePositionChange(true);
    pic.setCurrentMovPosKey(key);
    m_host.clearCachesForImage(pic);
    m_host.refreshJustImages();
    return true;
}

void MoviePositionCommands::jumpToCurrentTime(MySinglePic& pic) {
    m_host.rebuildThumbAtCurrentTime(pic);
    pic.setDidMoviePositionChange(true);
    m_host.clearCachesForImage(pic);
    m_host.refreshJustImages();
}

void MoviePositionCommands::removeMoviePosition(MySinglePic& pic, double seconds) {
    if (pic.movPositions().isEmpty()) {
        return;
    }
    const QString key = mediaItem::movPositionKey(seconds);
    if (!pic.chapterMovPosKey().isEmpty() && pic.chapterMovPosKey() == key) {
        fixateMoviePosition(pic, seconds, false);
    }
    // The records become none with their last entry, the current position with its entry.
    (void)MoviePositions::removePosition(pic, key);
    m_host.post(notifications::kExpertRelevantChangeWasMade, ExpertChange::MovieChapters);
    m_host.post(notifications::kDidRemoveMoviePosition, std::nullopt);
}

void MoviePositionCommands::fixateMoviePosition(MySinglePic& pic, double seconds, bool thumbUsable,
                                                bool inCheckedSubmenu) {
    m_host.post(notifications::kExpertRelevantChangeWasMade, ExpertChange::MovieChapters);
    if (pic.movPositions().isEmpty()) {
        return;
    }
    const QString key = mediaItem::movPositionKey(seconds);
    if (!pic.chapterMovPosKey().isEmpty() && pic.chapterMovPosKey() == key) {
        (void)MoviePositions::fixatePosition(pic, key);
        // The item shows where it stands instead of the chapter's frame.
        if (key != pic.currentMovPosKey()) {
            jumpToCurrentTime(pic);
        }
        return;
    }
    if (!inCheckedSubmenu) {
        (void)loadMoviePosition(pic, seconds, thumbUsable);
    }
    (void)MoviePositions::fixatePosition(pic, key);
}

void MoviePositionCommands::markChaptersAsSavedForPic(MySinglePic& pic) {
    const QVariantMap positions = pic.movPositions();
    if (positions.isEmpty()) {
        return;
    }
    QVariantMap saved;
    for (auto it = positions.begin(); it != positions.end(); ++it) {
        QVariantMap entry = it.value().toMap();
        entry.insert(QStringLiteral("isSaved"), true);
        saved.insert(it.key(), entry);
    }
    pic.setMovPositions(saved);
}
