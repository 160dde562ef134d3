#pragma once

#include <functional>

class MyTimelinesController;

// Keeps every shown timeline's selection and on-screen place across a rebuild of the shown source: each timeline's
// selection and anchor item are captured, the source is built, and the selection is given back where its items
// are still shown (else the nearest member of the multi-selection, or with option 2 the next shown item). Filter
// edits (option 1) remember the selection from before the first edit, so that taking the filter back restores it.
//
// Options: 0 a plain rebuild (folders, drops, trash), 1 a filter edit, 2 a delayed filter refresh. A timeline whose
// focusX is -3.0 had its anchor chosen by the end of a drag or a shelf move: it is left to that anchor.
class SelectionKeeping {
public:
    static void rebuild(MyTimelinesController& timelines, int option, const std::function<void()>& build);
};
