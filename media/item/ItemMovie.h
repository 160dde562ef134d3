#pragma once

#include "platform/MediaTime.h"

#include <QtGui/QImage>

#include <vector>

class MovieAsset;
class MySinglePic;

// What a movie's container tells beyond the byte-level reader: duration and
// display size, a few metadata values, the chapter list, and frames at a time for thumbnails, previews and
// still export. Each operation opens its own asset; any thread.
// Part of a media item, which owns it and which it reads and writes.
class ItemMovie {
public:
    explicit ItemMovie(MySinglePic& pic) : m_pic(pic) {}
    ItemMovie(const ItemMovie&) = delete;
    ItemMovie& operator=(const ItemMovie&) = delete;

    // The frame shown at the time, turned by the track's display matrix (zero tolerance); none when the file cannot
    // be opened as a movie. A frame that cannot be decoded gives a black image of the movie's display size when one
    // is known. The first call also records duration and display size (isSpecDone), reads the metadata and loads
    // the chapters. needsLpFromLpWA asks for the encoded pixels, which every frame here is.
    QImage newMovieImageAtTime(platform::MediaTime time, bool needsLpFromLpWA);
    QImage newMovieImageAtTime(platform::MediaTime time) { return newMovieImageAtTime(time, false); }
    // At movChapterTime while chapterMovPosKey is set, else at movCurrentTime.
    QImage newMovieImageAtCurrentTime();
    // With the folder reached first; none when it cannot be.
    QImage newMovieImageAtTimeWithOpeningSecUrl(platform::MediaTime time);
    // The chapter list, read once (didTryToLoadChapters) for movies.
    void loadChapters();
    // Each chapter start becomes a saved movie position keyed by movPositionKey(); a list without chapters
    // leaves movPositions as it is.
    void loadChaptersForAsset(const MovieAsset& asset);
    // The file's chapter starts as positions, only into a movie without positions: positions the user saved (and
    // the keys of the chapter and the current position that name them) are never replaced.
    void applyFileChapters(const std::vector<platform::MediaTime>& starts);
    // The metadata reader, once (wasLocationDataSearched), with the folder held open by the caller.
    void readMovieMetaDataSecIsOpen();
    // Title, ISO 6709 location, make, model, Live Photo identifier and (for folders that ignore metadata) creation
    // date, then duration and display size; without an asset the duration is not a number and the size 0 by 0.
    void readMovieMetaDataForAsset(const MovieAsset* asset);

private:
    MySinglePic& m_pic;
};
