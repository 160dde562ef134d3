#pragma once

#include "map/pins/MapPinRounding.h"

#include <cstdint>
#include <optional>

class MySinglePic;

// One located item on the map: the item, the marks that decide its pin's look (main, multi-selected, deactivated,
// rating, jump marker) and where it stands: at the item's position, or, when the item's file stores its location
// with only a few digits after the point, on the grid of that precision while the map's rounding mode shows it.
class MapPin {
public:
    explicit MapPin(uint64_t id) : m_id(id) {}

    [[nodiscard]] uint64_t id() const { return m_id; }
    // The item (none for the group partner's pin while it is not shown); takes the item's rounding and forgets the
    // positions of the item before.
    void setRelatedPic(MySinglePic* pic);
    [[nodiscard]] MySinglePic* relatedPic() const { return m_pic; }

    // Places the pin, on the rounding grid when it is relevant and the mode shows it there.
    void setCoordinate(const GeoCoordinate& c, uint64_t roundingMode);
    [[nodiscard]] const GeoCoordinate& coordinate() const { return m_coordinate; }
    // Moves the pin between its given and its rounded position after the rounding mode changed; true when it moved.
    bool refreshRound(uint64_t roundingMode);
    [[nodiscard]] bool isRoundingRelevant() const { return m_rounding.isRelevant(); }
    [[nodiscard]] bool showRounded(uint64_t roundingMode) const;
    [[nodiscard]] bool hasRoundedPosition() const { return m_hasRoundedPosition; }
    [[nodiscard]] const mappins::PinRounding& rounding() const { return m_rounding; }

    // Deactivated by the preview state (-1 forced active, 1 forced inactive), else by folder or, while moving is on,
    // because the item's location cannot be moved.
    [[nodiscard]] bool looksDeactivated(bool moveModeActive) const;
    [[nodiscard]] bool isDeactivatedByMove(bool moveModeActive) const;

    bool isMultiSelected = false;
    bool isMainSelection = false;
    bool hasRating = false;
    bool isDeactivatedByFolder = false;
    bool reallyLooksDeactivated = false;   // as its image was last drawn
    int64_t marker = 0;
    int64_t deactivationStateDuringPreview = 0;

private:
    uint64_t m_id;
    MySinglePic* m_pic = nullptr;
    GeoCoordinate m_coordinate{0.0, 0.0};
    std::optional<GeoCoordinate> m_originalCoordinate;
    std::optional<GeoCoordinate> m_roundedCoordinate;
    mappins::PinRounding m_rounding;
    bool m_hasRoundedPosition = false;
};
