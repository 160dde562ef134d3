#pragma once

#include "timeline/source/ShownSource.h"
#include "timeline/view/StripInput.h"

#include <vector>

class MySinglePic;

// What a rectangle drawn over the grid selects: the items it covers replace the selection, join it (Shift) or
// toggle in it (Command), starting from the selection at the rectangle's start. Pure.
class GridRubberBand {
public:
    enum class Mode { Replace, Add, Toggle };
    [[nodiscard]] static Mode modeFor(const InputModifiers& modifiers);
    // The selection (main item included) the rectangle makes of `covered` from `atStart`.
    [[nodiscard]] static PicSet selectionFor(Mode mode, const PicSet& atStart,
                                             const std::vector<MySinglePic*>& covered);
    // Its main item: the old main item while it stays selected, else the covered item last in list order (the one
    // nearest the moving corner of a band drawn downwards), else any member; none for an empty selection.
    [[nodiscard]] static MySinglePic* mainFor(const PicSet& selection, MySinglePic* oldMain,
                                              const std::vector<MySinglePic*>& covered);

    // The rectangle's selection while it is drawn, posted with "gridRectSelectionChanged" for the views that show
    // it before the timeline announces it: the items it selects, and the covered item at its moving corner.
    struct Preview {
        MySinglePic* nearPointer = nullptr;
        PicSet selection;
        bool operator==(const Preview&) const = default;
    };
};
