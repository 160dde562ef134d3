#include "datetime/TimeZoneRowThumbs.h"

std::optional<TimeZoneRowThumbs::Request> TimeZoneRowThumbs::runThumbs(const View& view) {
    if (m_ignoredThumbsCount == 0) {
        return std::nullopt;
    }
    const std::pair<int64_t, int64_t> range{view.first, view.length};
    if (!view.autoBG && m_oldForced == view.forced && m_oldRange == range) {
        return std::nullopt;   // nothing new is shown and nothing new is forced
    }
    m_oldForced = view.forced;

    bool isAltDir = m_oldIsAltDir;
    if (view.scrollY < m_oldBoundsY) {
        isAltDir = true;
    } else if (view.scrollY > m_oldBoundsY) {
        isAltDir = false;
    }
    // At the top there is nothing above to build first; at the end of an unchanged view nothing below.
    const bool bothAtTop = m_oldRange && m_oldRange->first == 0 && view.first == 0;
    const bool unchangedAtEnd = m_oldRange == range && view.length > 0 && view.first + view.length >= view.rowCount;
    if (bothAtTop || unchangedAtEnd) {
        isAltDir = !isAltDir;
    }
    m_oldIsAltDir = isAltDir;
    m_oldRange = range;

    if (view.length <= 0) {
        return std::nullopt;
    }
    if (!view.autoBG && !view.visibleRowLacksThumb) {
        return std::nullopt;
    }
    m_oldBoundsY = view.scrollY;
    return Request{view.first, view.length, view.forced, isAltDir};
}
