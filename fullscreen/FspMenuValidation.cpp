#include "fullscreen/FspMenuValidation.h"

#include "fullscreen/FspSlideshow.h"

namespace FspMenuValidation {

namespace {

// Commands of the preview alone: disabled whenever it is not in front.
const CommandSet& previewOnlyCommands() {
    static const CommandSet commands{
        CommandId::ToggleLoupe,
        CommandId::IncreaseSize,
        CommandId::DecreaseSize,
        CommandId::AltIncreaseSize,
        CommandId::AltDecreaseSize,
        CommandId::ToggleSlideshow,
        CommandId::DurationUp,
        CommandId::DurationDown,
        CommandId::ToggleRandomPlay,
        CommandId::ClearRandomSource,
        CommandId::EndMultiSelection,
        CommandId::ShowVQSPreviewFspOnly,
        CommandId::ToggleHideAllMarkersOnPlayback,
        CommandId::ClickedTypeIcon,
        // The shown movie's navigation.
        CommandId::StepForward,
        CommandId::StepBackward,
        CommandId::JumpForward,
        CommandId::JumpBackward,
        CommandId::PositionForward,
        CommandId::PositionBackward,
        CommandId::PlaybackSpeedUp,
        CommandId::PlaybackSlowDown,
        CommandId::PlayMovieFromTheStartIfPossible,
    };
    return commands;
}

// Commands the preview answers while it is in front; the application answers them otherwise.
const CommandSet& frontCommands() {
    static const CommandSet commands{
        CommandId::MovePicSelectionToTrash,
        CommandId::MovePicSelectionsDependentFilesToTrash,
        CommandId::RemovePicSelection,
        CommandId::RemovePicSelectionDependentFiles,
        CommandId::RateKeeper,
        CommandId::RateNeutral,
        CommandId::RateRejected,
        CommandId::RateUp,
        CommandId::RateDown,
    };
    return commands;
}

// The type icon's item: its title says what it does for the main item; the alternative shows only for a movie at
// rest.
void typeIconItem(const State& s, int64_t tag, Answer& answer) {
    using Kind = State::MainKind;
    if (tag == kTypeIconFromStartItemTag) {
        answer.visible = s.mainKind == Kind::Movie && !s.mainPlaying;
        answer.titleKey = QStringLiteral("menu_slideshow_movie_playFront");
        return;
    }
    switch (s.mainKind) {
    case Kind::LivePhoto:
        answer.titleKey = s.mainPlaying ? QStringLiteral("menu_slideshow_livePhoto_stop")
                                        : QStringLiteral("menu_slideshow_livePhoto_play");
        break;
    case Kind::RawPlusJpg:
        answer.titleKey = s.rawPlusJpgAlternative ? QStringLiteral("menu_slideshow_RawJpg_raw")
                                                  : QStringLiteral("menu_slideshow_RawJpg_jpg");
        break;
    case Kind::Movie:
        answer.titleKey =
            s.mainPlaying ? QStringLiteral("menu_slideshow_movie_stop") : QStringLiteral("menu_slideshow_movie_play");
        break;
    case Kind::Still:
        answer.titleKey = QStringLiteral("menu_slideshow_movie_play");
        break;
    }
}

}   // namespace

std::optional<Answer> validate(std::optional<CommandId> command, const State& s, int64_t tag) {
    const bool front = s.fspFront || s.gridFront;
    if (!previewOnlyCommands().contains(command) && !(front && frontCommands().contains(command))) {
        return std::nullopt;
    }
    Answer answer;
    if (command == CommandId::ClickedTypeIcon) {
        typeIconItem(s, tag, answer);
    }
    if (command == CommandId::ToggleRandomPlay) {
        // With the list's own order the item names the order in force unless that is the random one.
        answer.titleKey = !s.listOrder || s.randomMode == 1 ? QStringLiteral("slideshowMenu_order_random")
                          : s.randomMode == 2               ? QStringLiteral("slideshowMenu_order_sorted")
                                                            : QStringLiteral("slideshowMenu_order_chrono");
    }
    if (!front) {
        return answer;
    }
    const auto is = [command](CommandId wanted) { return command == wanted; };
    bool ok = true;
    if (is(CommandId::ToggleLoupe)) {
        ok = s.loupeable && !s.gridFront;
        answer.checked = s.loupeOpen;
    } else if (is(CommandId::IncreaseSize) || is(CommandId::DecreaseSize)) {
        ok = s.gridFront || s.loupeOpen;
    } else if (is(CommandId::AltIncreaseSize) || is(CommandId::AltDecreaseSize)) {
        ok = s.fspFront && s.loupeOpen;
    } else if (is(CommandId::DurationUp)) {
        ok = s.fspFront && FspSlideshow::canStepDurationUp(s.slideDuration);
    } else if (is(CommandId::DurationDown)) {
        ok = s.fspFront && FspSlideshow::canStepDurationDown(s.slideDuration);
    } else if (is(CommandId::ToggleSlideshow)) {
        ok = s.hasCurrentItem;
        answer.checked = s.slideShowActive;
    } else if (is(CommandId::ToggleRandomPlay)) {
        ok = !s.visibleSelectionEmpty;
        answer.checked = s.randomMode != 0 || s.listOrder;
    } else if (is(CommandId::ClearRandomSource)) {
        ok = !s.visibleSelectionEmpty && s.randomMode != 2;
    } else if (is(CommandId::EndMultiSelection)) {
        ok = s.hasMultiSelection;
    } else if (is(CommandId::ShowVQSPreviewFspOnly)) {
        answer.checked = s.gridFront;
    } else if (is(CommandId::ToggleHideAllMarkersOnPlayback)) {
        ok = s.fspFront;
    } else if (is(CommandId::StepForward) || is(CommandId::JumpForward)) {
        ok = s.fspFront && s.movieShown && !s.scrubAtEnd;
    } else if (is(CommandId::StepBackward) || is(CommandId::JumpBackward)) {
        ok = s.fspFront && s.movieShown && !s.scrubAtStart;
    } else if (is(CommandId::PositionForward) || is(CommandId::PositionBackward)) {
        // With a single position only while the movie does not stand at it.
        ok = s.fspFront && s.movieShown && s.moviePositionCount > 0 && (s.moviePositionCount > 1 || !s.movieAtPosition);
    } else if (is(CommandId::PlaybackSpeedUp)) {
        ok = s.fspFront && s.movieRate != 0 && s.movieRate <= 59.0;
    } else if (is(CommandId::PlaybackSlowDown)) {
        ok = s.fspFront && s.movieRate != 0 && s.movieRate >= 0.4;
    } else if (is(CommandId::PlayMovieFromTheStartIfPossible)) {
        ok = s.fspFront && s.hasCurrentItem;
    } else if (is(CommandId::MovePicSelectionToTrash)) {
        ok = s.hasCurrentItem && !s.currentFilesMissing && !s.isTrashingInProgress;
    } else if (is(CommandId::MovePicSelectionsDependentFilesToTrash)) {
        ok = s.currentHasDependent && !s.currentFilesMissing && !s.isTrashingInProgress;
    } else if (is(CommandId::RemovePicSelection) || is(CommandId::RemovePicSelectionDependentFiles)) {
        ok = s.hasCurrentItem && !s.actedOnUnsavedOrHarmonized && !s.isTrashingInProgress &&
             (is(CommandId::RemovePicSelection) || s.actedOnHasDependent);
    } else if (is(CommandId::ClickedTypeIcon)) {
        // Never over the grid; a movie that can play on its own, or an item with a file of its pair.
        using Kind = State::MainKind;
        ok = s.fspFront && (s.mainKind == Kind::Movie ? s.independentMoviePlaybackPossible : s.mainKind != Kind::Still);
        if (tag == kTypeIconFromStartItemTag) {
            ok = ok && s.mainKind == Kind::Movie;
        }
    } else if (is(CommandId::RateUp)) {
        ok = s.hasCurrentItem && !s.currentIsKeeper;
    } else if (is(CommandId::RateDown)) {
        ok = s.hasCurrentItem && !s.currentIsRejected;
    } else {
        ok = s.hasCurrentItem;   // the other ratings, checked as the current item is rated
        if (is(CommandId::RateKeeper)) {
            answer.checked = s.hasCurrentItem && s.currentIsKeeper;
        } else if (is(CommandId::RateRejected)) {
            answer.checked = s.hasCurrentItem && s.currentIsRejected;
        } else if (is(CommandId::RateNeutral)) {
            answer.checked = s.hasCurrentItem && !s.currentIsKeeper && !s.currentIsRejected;
        }
    }
    answer.enabled = ok;
    return answer;
}

}   // namespace FspMenuValidation
