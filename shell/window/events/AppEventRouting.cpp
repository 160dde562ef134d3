#include "shell/window/events/AppEventRouting.h"
#include "shell/window/events/EventRouting.h"

namespace app_events {
namespace {

bool isArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

}   // namespace

Decision route(const Input& input, const State& state) {
    Decision decision;
    // A keyboard move that has moved ends with a click (but one on the previews bar's arrows, which step the
    // previews beside it) and with any key but an arrow: what follows acts on the moved items where they stand.
    if (state.arrowsLiveMoveInProgress) {
        const bool isKey = input.kind == Kind::KeyPress || input.kind == Kind::KeyRelease;
        decision.endArrowsLiveMove = (input.kind == Kind::MousePress && !input.onPreviewsArrow) ||
                                     (isKey && !isArrow(input.key) && !event_routing::isModifierKey(input.key));
    }
    switch (input.kind) {
    case Kind::KeyRelease:
        // Ctrl stands for the design's Command key.
        if (input.modifiers.testFlag(Qt::ControlModifier) && state.isMainWindowKey &&
            (input.key == Qt::Key_Left || input.key == Qt::Key_Right)) {
            decision.endFastRedraw = true;
        }
        break;
    case Kind::KeyPress:
        if ((state.hasTimelineDrag || state.hasGridDrag) && input.key >= Qt::Key_1 && input.key <= Qt::Key_5 &&
            !input.modifiers.testFlag(Qt::ControlModifier)) {
            decision.markerJump = input.key - Qt::Key_0;
            decision.consume = true;
        } else if (state.hasTimelineDrag) {
            const bool option = input.modifiers.testFlag(Qt::AltModifier);
            switch (input.key) {
            case Qt::Key_Home:
                decision.timelineDragKey = 1;
                break;
            case Qt::Key_End:
                decision.timelineDragKey = 2;
                break;
            case Qt::Key_PageUp:
                decision.timelineDragKey = option ? 5 : 3;
                break;
            case Qt::Key_PageDown:
                decision.timelineDragKey = option ? 6 : 4;
                break;
            default:
                break;
            }
            decision.consume = decision.timelineDragKey != 0;
        } else if (input.key == Qt::Key_Escape) {
            decision.escapeDown = true;
        }
        break;
    case Kind::MousePress:
    case Kind::Other:
        break;
    }
    return decision;
}

}   // namespace app_events
