#pragma once

#include <QtCore/QString>

// The map's own toolbar as plain data: the zoom button, the selection control (segment 0 the radius around the main
// pin, segment 1 the rectangle), the filter switch, the move switch and the folder-filter menu button, enabled and
// checked by the moment. The main window's toolbar carries the same controls while the map shows there, its own
// window's bar while it shows in that window; both take this state.
namespace mapsub {

struct Inputs {
    bool mapEnabled = false;   // the map shows located media (or the search pin) and takes input
    bool appBlocked = false;   // a sheet or a run blocks the application: every control is off
    bool multiSelectionPossible = false;   // the active folder's media may be picked one by one
    bool movingPossible = false;   // pins may be dragged
    bool moveControlEnabled = false;   // the move switch may be used (decided by the location controller)
    bool hasMain = false;   // the main item has a pin
    bool radiusOn = false;
    bool rectOn = false;
    bool filterOn = false;   // "mapFilter_enabled"
    bool searchPinShown = false;   // a search result's pin stands on a map without located media
};

struct Segment {
    bool enabled = false;
    bool selected = false;
    QString toolTipKey;
    bool wrongMode = false;   // the tip adds why the segment cannot be used (the folder is not in multi mode)

    friend bool operator==(const Segment&, const Segment&) = default;
};

struct State {
    bool zoomEnabled = false;
    Segment radius;
    Segment rect;
    bool filterEnabled = false;
    bool filterChecked = false;
    bool moveEnabled = false;
    bool moveChecked = false;
    bool folderFilterEnabled = false;

    friend bool operator==(const State&, const State&) = default;
};

// The controls for the moment. A blocked application disables every control; once it is unblocked each control is
// decided again from the moment, so that it comes back as it would be without the block.
[[nodiscard]] State subToolbarState(const Inputs& in);

}   // namespace mapsub
