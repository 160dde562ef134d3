#pragma once

#include "platform/ExpertChange.h"

#include <QtCore/QString>

#include <cstdint>
#include <optional>

class MySinglePic;

// The commands of a movie's positions menu on the item's positions record (movPositions, movPositionThumbs, the
// current position and the chapter): showing a position, removing it, making it the chapter or releasing the
// chapter, marking the positions as saved. What the views do about it goes through the host. Main thread only.
class MoviePositionCommands {
public:
    class Host {
    public:
        virtual ~Host() = default;
        // The full-screen preview in front shows the item: it loads the position itself (answers true) and nothing
        // else happens here.
        virtual bool loadInFullScreenPreview(MySinglePic& pic, double seconds) = 0;
        // The item's thumbnail is made again from the frame at its current time (off the main thread).
        virtual void rebuildThumbAtCurrentTime(MySinglePic& pic) = 0;
        // The previews bar forgets the item's previews and builds what it shows again.
        virtual void clearCachesForImage(const MySinglePic& pic) = 0;
        virtual void refreshJustImages() = 0;
        // A notification, with the kind of change it announces or none.
        virtual void post(QLatin1StringView name, std::optional<ExpertChange> change) = 0;
    };

    explicit MoviePositionCommands(Host& host) : m_host(host) {}

    // The item shows the position at `seconds`: its current time goes there, its thumbnail becomes the stored
    // position thumbnail (`thumbUsable`: the menu showed it, or it was built while the menu was open) or is made
    // again, and the bar rebuilds its previews. Answers false when nothing changed (no such position, or it is the
    // current one already).
    bool loadMoviePosition(MySinglePic& pic, double seconds, bool thumbUsable);
    // The item's thumbnail and previews are made again at its current time.
    void jumpToCurrentTime(MySinglePic& pic);
    // Removes the position (releasing the chapter first when it is the chapter); the records become none with the
    // last. Posts "expertRelevantChangeWasMade" (movie chapters) and "didRemoveMoviePosition".
    void removeMoviePosition(MySinglePic& pic, double seconds);
    // Makes the position the chapter, or releases it when it is the chapter. A position that is not shown is loaded
    // first, unless the menu is the submenu of a checked item (`inCheckedSubmenu`). Posts
    // "expertRelevantChangeWasMade" (movie chapters) before anything else.
    void fixateMoviePosition(MySinglePic& pic, double seconds, bool thumbUsable, bool inCheckedSubmenu = false);
    // Every position of the item counts as saved (its chapter text was written).
    static void markChaptersAsSavedForPic(MySinglePic& pic);

private:
    Host& m_host;
};
