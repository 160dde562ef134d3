#pragma once

#include "media/thumbs/ThumbViewLayer.h"

// A badge on a media item's picture (media type, rating, keyboard drag). Views give badges an opacity of 2 or more as
// a code: 2 shows the badge at 0.6, more than 2 at 0.4. Badges have no implicit animations. Main thread only.
class MyThumbSublayer : public ThumbViewLayer {
public:
    static constexpr double kDimmedOpacity = 0.6;   // the code 2
    static constexpr double kMoreDimmedOpacity = 0.4;   // codes above 2

    // The badge was made for a keyboard drag rather than as a rating badge.
    [[nodiscard]] bool isKeyboardDragBadge() const { return m_isKeyboardDragBadge; }
    void setIsKeyboardDragBadge(bool on) { m_isKeyboardDragBadge = on; }

protected:
    [[nodiscard]] double shownOpacity(double requested) const override {
        if (requested == 2.0) {
            return kDimmedOpacity;
        }
        return requested > 2.0 ? kMoreDimmedOpacity : requested;
    }

private:
    bool m_isKeyboardDragBadge = false;
};
