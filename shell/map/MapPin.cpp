#include "shell/map/MapPin.h"

#include "media/item/ItemQueries.h"

void MapPin::setRelatedPic(MySinglePic* pic) {
    m_pic = pic;
    m_originalCoordinate.reset();
    m_roundedCoordinate.reset();
    m_rounding = {};   // without an item there is nothing to round
    if (pic) {
        const QTMovLocDataMeasure2 r = mediaItem::needsLocRounding(*pic);
        m_rounding = {r.frac1, r.frac2};
    }
    m_hasRoundedPosition = false;
}

bool MapPin::showRounded(uint64_t roundingMode) const {
    return mappins::showsRoundedPosition(roundingMode, m_pic && mediaItem::isLinkedToFolderTracks(*m_pic));
}

void MapPin::setCoordinate(const GeoCoordinate& c, uint64_t roundingMode) {
    if (!isRoundingRelevant()) {
        m_coordinate = c;
        return;
    }
    m_originalCoordinate = c;
    if (showRounded(roundingMode)) {
        m_roundedCoordinate = mappins::roundedPosition(c, m_rounding);
        m_hasRoundedPosition = true;
        m_coordinate = *m_roundedCoordinate;
    } else {
        m_roundedCoordinate.reset();
        m_hasRoundedPosition = false;
        m_coordinate = c;
    }
}

bool MapPin::refreshRound(uint64_t roundingMode) {
    if (!isRoundingRelevant() || !m_originalCoordinate) {
        return false;
    }
    const bool rounded = showRounded(roundingMode);
    bool moved = false;
    if (rounded && !m_hasRoundedPosition) {
        if (!m_roundedCoordinate) {
            m_roundedCoordinate = mappins::roundedPosition(*m_originalCoordinate, m_rounding);
        }
        moved = !(m_coordinate == *m_roundedCoordinate);
        m_coordinate = *m_roundedCoordinate;
    } else if (!rounded && m_hasRoundedPosition) {
        moved = !(m_coordinate == *m_originalCoordinate);
        m_coordinate = *m_originalCoordinate;
    }
    m_hasRoundedPosition = rounded;
    return moved;
}

bool MapPin::isDeactivatedByMove(bool moveModeActive) const {
    return moveModeActive && m_pic && !mediaItem::isBundleLocationEditable(*m_pic);
}

bool MapPin::looksDeactivated(bool moveModeActive) const {
    if (deactivationStateDuringPreview == 0) {
        return isDeactivatedByMove(moveModeActive) || isDeactivatedByFolder;
    }
    return deactivationStateDuringPreview == 1;
}
