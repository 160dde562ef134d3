#pragma once

#include "folders/import/ImportSilenceHold.h"
#include "timeline/view/LiveMoveSearch.h"

#include "timeline/source/ShownSource.h"

#include <cstdint>
#include <memory>
#include <vector>

class MyTimeline;
class MySinglePic;

// The keyboard move of the selection in time: while Control and Option are held, Left and Right move the main item
// (the multi-selection, or in folder mode the whole folder) to the next place among the other items, each step a
// drop at a computed position whose date change the hub applies. The whole move stays one undo step: each step first
// takes back the step before, and a move that ends where it started leaves none. Only the move's own steps are ever
// taken back: a step the date correction refused registered nothing, so nothing is undone for it. Imports stay
// silenced from arming to the end; the move holds that silence, so it is given back also when the move goes while
// armed (its strip closed with the keys held).
class KeyboardLiveMove {
public:
    explicit KeyboardLiveMove(MyTimeline& timeline) : m_timeline(timeline) {}

    // A main item of the selected folder's row whose folder has its metadata.
    [[nodiscard]] bool isEligible() const;
    // Arms the move when eligible; true when armed.
    bool arm();
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    [[nodiscard]] bool isInProgress() const { return m_inProgress; }
    // One step to the right or left (with Command: to the next wide enough gap); false when nothing moved.
    bool step(bool right, bool command, int64_t extra = 0);
    // Ends the move.
    void end();
    // The move changes the item: a member of the multi-selection when there is one; else, with the selected folder
    // shifted as a whole, an item of that folder; else the main item.
    [[nodiscard]] bool isPicEffected(const MySinglePic& pic) const;

    [[nodiscard]] int dragType() const { return m_dragType; }
    [[nodiscard]] int64_t dragTargetIndex() const { return m_targetIndex; }
    [[nodiscard]] MySinglePic* keyMoveTempCacheA() const { return m_a; }
    [[nodiscard]] MySinglePic* keyMoveTempCacheB() const { return m_b; }

private:
    void takeBackOwnStep();
    // The items the move changes hold their date at its first step as their live date until it ends, so that the
    // views can mark where a date is only the move's so far.
    void cacheStartDates(MySinglePic* main, const PicSet& moving);
    void clearStartDates();

    MyTimeline& m_timeline;
    bool m_enabled = false;
    bool m_inProgress = false;
    bool m_ownStepOnTop = false;   // the last step registered an undo step that is still on top
    int m_dragType = 0;
    int64_t m_targetIndex = -1;
    MySinglePic* m_a = nullptr;
    MySinglePic* m_b = nullptr;
    MySinglePic* m_main = nullptr;
    std::vector<std::weak_ptr<MySinglePic>> m_cached;   // the items holding their start date
    double m_startDate = 0.0;
    ImportSilenceHold m_importsHeld;
};
