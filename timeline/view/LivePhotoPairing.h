#pragma once

#include <cstdint>
#include <vector>

class MySinglePic;

// How a Live Photo half stands to its partner on the strip: -1 no partner on that side, 0 the partner is its neighbour
// and their dates are in step, 1 the partner is not its neighbour in the shown list, 2 the pair's dates drift apart
// (different per-item shifts, or a time-zone correction that moves one half's exact time against the other's).
class LivePhotoPairing {
public:
    // The partner before the item (compoundLivePhotoPrev) and after it (compoundLivePhotoNext), in the list the
    // item's indexInSource_filtered refers to.
    static int compoundLivePhotoStatePrevFor(MySinglePic& pic, const std::vector<MySinglePic*>& source);
    static int compoundLivePhotoStateNextFor(MySinglePic& pic, const std::vector<MySinglePic*>& source);

private:
    static bool datesDriftApart(MySinglePic& pic, MySinglePic& partner);
};
