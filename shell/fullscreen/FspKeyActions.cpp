#include "shell/fullscreen/FspKeyActions.h"

#include "shell/fullscreen/AppFullScreenPreview.h"
#include "shell/lists/SelectionListPlace.h"
#include "shell/lists/SelectionListTableView.h"

#include "lists/MySelectionListController.h"

#include "fullscreen/movie/MoviePlayback.h"

namespace FspKeyActions {

void fillModeState(const Host& host, event_routing::ModeState& state) {
    if (const AppFullScreenPreview* preview = host.existingFullScreenPreview()) {
        state.openCloseAnimRunning = preview->controller().isOpenCloseAnimRunning();
        const MoviePlayback* playback = preview->controller().moviePlayback();
        state.mainMoviePlaying = playback && preview->controller().showsMovie() && playback->isMainMoviePlaying();
        state.loupeOpen = preview->controller().isLoupeOpen();
        state.slideShowActive = preview->controller().isSlideShowActive();
        state.infoLayerVisible = preview->controller().isPicInfoLayerVisible();
    }
}

bool perform(Host& host, const event_routing::Decision& decision) {
    using event_routing::Action;
    if (decision.action == Action::HandleSpace) {
        // During a drag the space key belongs to the drag (it switches the drop between items).
        if (host.hasItemDrag()) {
            return false;
        }
        AppFullScreenPreview* preview = host.fullScreenPreview();
        if (!preview) {
            return false;
        }
        // On the list's table the list opens the preview from its own selection.
        SelectionListPlace* list = host.selectionListPlace();
        if (!preview->controller().isPrevOpening() && list && list->table() && list->table()->hasFocus()) {
            list->controller().spacedListTable(decision.value == 1);
            return true;
        }
        preview->handleFsp(decision.value == 1);
        return true;
    }
    AppFullScreenPreview* preview = host.existingFullScreenPreview();
    if (!preview || !preview->controller().isPrevOpening()) {
        return false;
    }
    FullScreenPreviewController& controller = preview->controller();
    switch (decision.action) {
    case Action::FspNextThumb:
        controller.nextThumb();
        return true;
    case Action::FspPrevThumb:
        controller.prevThumb();
        return true;
    case Action::FspNextThumbDisablingRandom:
        controller.nextThumbDisablingRandom();
        return true;
    case Action::FspPrevThumbDisablingRandom:
        controller.prevThumbDisablingRandom();
        return true;
    case Action::FspCloseLoupeOrAll:
    case Action::FspCloseLoupeOrAllAfterLoupe:
        controller.fspCloseLoupeOrAll();
        return true;
    case Action::FspRateUp:
        return controller.rateUp();
    case Action::FspRateDown:
        return controller.rateDown();
    case Action::FspToggleSlideshow:
        controller.toggleSlideshow();
        return true;
    case Action::FspDurationUp:
        controller.durationUp();
        return true;
    case Action::FspDurationDown:
        controller.durationDown();
        return true;
    case Action::FspSetSlideDuration:
        controller.setSlideDuration(decision.value);
        return true;
    case Action::FspShowInfo:
        controller.displayPicInfoLayer();
        return true;
    case Action::FspHideInfo:
        controller.hidePicInfoLayer();
        return true;
    case Action::FspSmartMagnify:
        controller.smartMagnify(preview->mouseLocation());
        return true;
    // The grid inside the preview: the information of its targeted item while "i" is held (a repeat keeps it).
    case Action::GridShowInfo:
        if (decision.value == 1) {
            controller.displayPicInfoLayer();
        }
        return true;
    case Action::GridHideInfo:
        controller.hidePicInfoLayer();
        return true;
    default:
        break;
    }
    // The shown movie's keys: positions, jumps and frame steps, playing from the start.
    MoviePlayback* playback = controller.moviePlayback();
    if (!playback || !controller.showsMovie()) {
        return false;
    }
    switch (decision.action) {
    case Action::FspPrevPosition:
        playback->prevPosition();
        return true;
    case Action::FspNextPosition:
        playback->nextPosition();
        return true;
    case Action::FspJumpBackwards:
    case Action::FspJumpForwards:
        playback->jumpDirection(decision.action == Action::FspJumpForwards ? 1 : 2,
                                decision.value == 2 ? MovieRules::JumpType::Step : MovieRules::JumpType::Jump);
        return true;
    case Action::FspPlayMovieFromStart:
        playback->playMovieFromTheStart(true);
        return true;
    default:
        return false;
    }
}

}   // namespace FspKeyActions
