#include "map/pane/MapSubToolbar.h"

namespace mapsub {

State subToolbarState(const Inputs& in) {
    State s;
    s.radius.toolTipKey = QStringLiteral("location_selectionRadius_tooltip");
    s.rect.toolTipKey = QStringLiteral("location_selectionRect_tooltip");
    s.filterChecked = in.filterOn;
    s.moveChecked = in.movingPossible;
    if (in.appBlocked) {
        return s;
    }
    s.folderFilterEnabled = true;
    s.moveEnabled = in.moveControlEnabled;
    // A search result's pin on a map without located media can still be zoomed onto.
    s.zoomEnabled = in.mapEnabled || in.searchPinShown;
    s.filterEnabled = in.mapEnabled;
    if (!in.mapEnabled) {
        return s;
    }
    if (in.radiusOn) {
        s.radius.enabled = true;
        s.radius.selected = true;
        return s;
    }
    if (in.rectOn) {
        s.rect.enabled = true;
        s.rect.selected = true;
        return s;
    }
    if (in.multiSelectionPossible) {
        s.radius.enabled = !in.movingPossible && in.hasMain;
        s.rect.enabled = true;
    } else {
        s.radius.wrongMode = true;
        s.rect.wrongMode = true;
    }
    return s;
}

}   // namespace mapsub
