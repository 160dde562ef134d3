#include "grid/GridRubberBand.h"

GridRubberBand::Mode GridRubberBand::modeFor(const InputModifiers& modifiers) {
    if (modifiers.shift) {
        return Mode::Add;
    }
    return modifiers.command ? Mode::Toggle : Mode::Replace;
}

PicSet GridRubberBand::selectionFor(Mode mode, const PicSet& atStart, const std::vector<MySinglePic*>& covered) {
    PicSet result = mode == Mode::Replace ? PicSet() : atStart;
    for (MySinglePic* pic : covered) {
        if (mode == Mode::Toggle && atStart.count(pic) != 0) {
            result.erase(pic);
        } else {
            result.insert(pic);
        }
    }
    return result;
}

MySinglePic* GridRubberBand::mainFor(const PicSet& selection, MySinglePic* oldMain,
                                     const std::vector<MySinglePic*>& covered) {
    if (oldMain && selection.count(oldMain) != 0) {
        return oldMain;
    }
    for (auto it = covered.rbegin(); it != covered.rend(); ++it) {
        if (selection.count(*it) != 0) {
            return *it;
        }
    }
    return selection.empty() ? nullptr : *selection.begin();
}
