#include "timeline/controller/MyTimeline.h"

#include "timeline/controller/MyTimelinesController.h"
#include "timeline/controller/TimelineView.h"

#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"

namespace {

// The counters of the folder that holds the item (a compound folder counts its members').
MySingleFolder* countingFolder(const MySinglePic* pic) {
    return pic ? singleFolderOf(pic->spSingleRealFolder()) : nullptr;
}

void addToCounters(const MySinglePic* pic, int32_t keepers, int32_t rejects) {
    if (MySingleFolder* folder = countingFolder(pic)) {
        folder->setRejects(folder->rejects() + rejects);
        folder->setKeepers(folder->keepers() + keepers);
    }
}

}   // namespace

bool MyTimeline::toggleRating(MySinglePic* pic, Rating rating) {
    if (!pic) {
        return false;
    }
    const bool keeper = rating == Rating::Keeper;
    const bool isOn = keeper ? pic->isKeeper() : pic->isRejected();
    if (!isOn) {
        if (keeper) {
            pic->setIsKeeper(true);
            const bool wasRejected = pic->isRejected();
            pic->setIsRejected(false);
            addToCounters(pic, 1, wasRejected ? -1 : 0);
        } else {
            pic->setIsRejected(true);
            const bool wasKeeper = pic->isKeeper();
            pic->setIsKeeper(false);
            addToCounters(pic, wasKeeper ? -1 : 0, 1);
        }
    } else if (keeper) {
        pic->setIsKeeper(false);
        addToCounters(pic, -1, 0);
    } else {
        pic->setIsRejected(false);
        addToCounters(pic, 0, -1);
    }
    const std::vector<MySinglePic*> changed{pic};
    m_controller.announceRatingChange(changed);
    m_controller.multiTL_redraw(changed, *this);
    notifyJustRelatedGrid(changed);
    return !isOn;
}

bool MyTimeline::toggleKeeper(MySinglePic* pic) { return toggleRating(pic, Rating::Keeper); }
bool MyTimeline::toggleRejected(MySinglePic* pic) { return toggleRating(pic, Rating::Rejected); }

bool MyTimeline::setKeeper(MySinglePic* pic) {
    if (pic && !pic->isKeeper()) {
        toggleKeeper(pic);
    }
    return true;
}

bool MyTimeline::setRejected(MySinglePic* pic) {
    if (pic && !pic->isRejected()) {
        toggleRejected(pic);
    }
    return true;
}

bool MyTimeline::setNeutral(MySinglePic* pic) {
    if (pic && pic->isKeeper()) {
        toggleKeeper(pic);
    } else if (pic && pic->isRejected()) {
        toggleRejected(pic);
    }
    return true;
}

void MyTimeline::setRatingSelection(Rating rating) {
    if (m_multi->size() < 2) {
        switch (rating) {
        case Rating::Keeper:
            setKeeper(m_main);
            break;
        case Rating::Rejected:
            setRejected(m_main);
            break;
        case Rating::Neutral:
            setNeutral(m_main);
            break;
        }
        return;
    }
    std::vector<MySinglePic*> changed;
    for (MySinglePic* pic : sortedSelectedThumbsArray()) {
        int32_t keepers = 0;
        int32_t rejects = 0;
        if (rating == Rating::Keeper && !pic->isKeeper()) {
            rejects -= pic->isRejected() ? 1 : 0;
            keepers += 1;
            pic->setIsRejected(false);
            pic->setIsKeeper(true);
        } else if (rating == Rating::Rejected && !pic->isRejected()) {
            keepers -= pic->isKeeper() ? 1 : 0;
            rejects += 1;
            pic->setIsKeeper(false);
            pic->setIsRejected(true);
        } else if (rating == Rating::Neutral && (pic->isKeeper() || pic->isRejected())) {
            if (pic->isRejected()) {
                pic->setIsRejected(false);
                rejects -= 1;
            } else {
                pic->setIsKeeper(false);
                keepers -= 1;
            }
        } else {
            continue;
        }
        addToCounters(pic, keepers, rejects);
        changed.push_back(pic);
    }
    // Announced and redrawn even when nothing changed.
    m_controller.announceRatingChange(changed);
    m_controller.multiTL_redraw(changed, *this);
    if (m_view) {
        m_view->notifyJustRelatedGrid(changed);
    }
    if (m_gridView) {
        m_gridView->notifyJustRelatedGrid(changed);
    }
}
