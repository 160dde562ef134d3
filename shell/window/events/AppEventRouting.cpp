#include "shell/window/events/AppEventRouting.h"

namespace app_events {

Decision route(const Input& input, const State& state) {
    Decision decision;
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
