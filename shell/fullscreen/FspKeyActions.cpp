#include "shell/fullscreen/FspKeyActions.h"

#include "shell/AppController.h"
#include "shell/fullscreen/AppFullScreenPreview.h"

#include "grid/VQSController.h"
#include "timeline/controller/MyTimelinesController.h"

namespace FspKeyActions {

void fillModeState(const AppController& hub, event_routing::ModeState& state) {
    if (const AppFullScreenPreview* preview = hub.existingFullScreenPreview()) {
        state.openCloseAnimRunning = preview->controller().isOpenCloseAnimRunning();
    }
}

bool perform(AppController& hub, const event_routing::Decision& decision) {
    using event_routing::Action;
    if (decision.action == Action::HandleSpace) {
        // During a drag the space key belongs to the drag (it switches the drop between items).
        const VQSController* grid = hub.vqsController();
        if (hub.timelinesController().hasAnyDrag() || (grid && grid->hasAnyDrag())) {
            return false;
        }
        AppFullScreenPreview* preview = hub.fullScreenPreview();
        if (!preview) {
            return false;
        }
        preview->handleFsp(decision.value == 1);
        return true;
    }
    AppFullScreenPreview* preview = hub.existingFullScreenPreview();
    if (!preview || !preview->controller().isPrevOpening()) {
        return false;
    }
    FullScreenPreviewController& controller = preview->controller();
    switch (decision.action) {
    case Action::FspNextThumb: controller.nextThumb(); return true;
    case Action::FspPrevThumb: controller.prevThumb(); return true;
    case Action::FspNextThumbDisablingRandom: controller.nextThumbDisablingRandom(); return true;
    case Action::FspPrevThumbDisablingRandom: controller.prevThumbDisablingRandom(); return true;
    case Action::FspCloseLoupeOrAll:
    case Action::FspCloseLoupeOrAllAfterLoupe: controller.fspCloseLoupeOrAll(); return true;
    case Action::FspRateUp: return controller.rateUp();
    case Action::FspRateDown: return controller.rateDown();
    default:
        // Movies, the slideshow, the loupe and the information layer are not part of this preview yet.
        return false;
    }
}

} // namespace FspKeyActions
