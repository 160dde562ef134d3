#include "fullscreen/FspMenuValidation.h"

#include "fullscreen/FspSlideshow.h"

#include <QtCore/QSet>

namespace FspMenuValidation {

namespace {

// Commands of the preview alone: disabled whenever it is not in front.
const QSet<QString>& previewOnlyActions() {
    static const QSet<QString> actions{
        QStringLiteral("toggleLoupe:"),
        QStringLiteral("increaseSize:"),
        QStringLiteral("decreaseSize:"),
        QStringLiteral("altIncreaseSize:"),
        QStringLiteral("altDecreaseSize:"),
        QStringLiteral("toggleSlideshow:"),
        QStringLiteral("durationUp:"),
        QStringLiteral("durationDown:"),
        QStringLiteral("toggleRandomPlay:"),
        QStringLiteral("clearRandomSource:"),
        QStringLiteral("endMultiSelection:"),
        QStringLiteral("showVQSPreviewFspOnly:"),
        QStringLiteral("toggleHideAllMarkersOnPlayback:"),
        QStringLiteral("clickedTypeIcon:"),
        // The shown movie's navigation.
        QStringLiteral("stepForward:"),
        QStringLiteral("stepBackward:"),
        QStringLiteral("jumpForward:"),
        QStringLiteral("jumpBackward:"),
        QStringLiteral("positionForward:"),
        QStringLiteral("positionBackward:"),
        QStringLiteral("playbackSpeedUp:"),
        QStringLiteral("playbackSlowDown:"),
        QStringLiteral("playMovieFromTheStartIfPossible:"),
    };
    return actions;
}

// Commands the preview answers while it is in front; the application answers them otherwise.
const QSet<QString>& frontActions() {
    static const QSet<QString> actions{
        QStringLiteral("movePicSelectionToTrash:"),
        QStringLiteral("movePicSelectionsDependentFilesToTrash:"),
        QStringLiteral("removePicSelection:"),
        QStringLiteral("removePicSelectionDependentFiles:"),
        QStringLiteral("rateKeeper:"),
        QStringLiteral("rateNeutral:"),
        QStringLiteral("rateRejected:"),
        QStringLiteral("rateUp:"),
        QStringLiteral("rateDown:"),
    };
    return actions;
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

std::optional<Answer> validate(const QString& a, const State& s, int64_t tag) {
    const bool front = s.fspFront || s.gridFront;
    if (!previewOnlyActions().contains(a) && !(front && frontActions().contains(a))) {
        return std::nullopt;
    }
    Answer answer;
    if (a == QLatin1String("clickedTypeIcon:")) {
        typeIconItem(s, tag, answer);
    }
    if (!front) {
        return answer;
    }
    const auto is = [&a](const char* name) { return a == QLatin1String(name); };
    bool ok = true;
    if (is("toggleLoupe:")) {
        ok = s.loupeable && !s.gridFront;
        answer.checked = s.loupeOpen;
    } else if (is("increaseSize:") || is("decreaseSize:")) {
        ok = s.gridFront || s.loupeOpen;
    } else if (is("altIncreaseSize:") || is("altDecreaseSize:")) {
        ok = s.fspFront && s.loupeOpen;
    } else if (is("durationUp:")) {
        ok = s.fspFront && FspSlideshow::canStepDurationUp(s.slideDuration);
    } else if (is("durationDown:")) {
        ok = s.fspFront && FspSlideshow::canStepDurationDown(s.slideDuration);
    } else if (is("toggleSlideshow:")) {
        ok = s.hasCurrentItem;
        answer.checked = s.slideShowActive;
    } else if (is("toggleRandomPlay:")) {
        ok = !s.visibleSelectionEmpty;
        answer.checked = s.randomMode != 0;
    } else if (is("clearRandomSource:")) {
        ok = !s.visibleSelectionEmpty && s.randomMode != 2;
    } else if (is("endMultiSelection:")) {
        ok = s.hasMultiSelection;
    } else if (is("showVQSPreviewFspOnly:")) {
        answer.checked = s.gridFront;
    } else if (is("toggleHideAllMarkersOnPlayback:")) {
        ok = s.fspFront;
    } else if (is("stepForward:") || is("jumpForward:")) {
        ok = s.fspFront && s.movieShown && !s.scrubAtEnd;
    } else if (is("stepBackward:") || is("jumpBackward:")) {
        ok = s.fspFront && s.movieShown && !s.scrubAtStart;
    } else if (is("positionForward:") || is("positionBackward:")) {
        // With a single position only while the movie does not stand at it.
        ok = s.fspFront && s.movieShown && s.moviePositionCount > 0 && (s.moviePositionCount > 1 || !s.movieAtPosition);
    } else if (is("playbackSpeedUp:")) {
        ok = s.fspFront && s.movieRate != 0 && s.movieRate <= 59.0;
    } else if (is("playbackSlowDown:")) {
        ok = s.fspFront && s.movieRate != 0 && s.movieRate >= 0.4;
    } else if (is("playMovieFromTheStartIfPossible:")) {
        ok = s.fspFront && s.hasCurrentItem;
    } else if (is("movePicSelectionToTrash:")) {
        ok = s.hasCurrentItem && !s.currentFilesMissing && !s.isTrashingInProgress;
    } else if (is("movePicSelectionsDependentFilesToTrash:")) {
        ok = s.currentHasDependent && !s.currentFilesMissing && !s.isTrashingInProgress;
    } else if (is("removePicSelection:") || is("removePicSelectionDependentFiles:")) {
        ok = s.hasCurrentItem && !s.actedOnUnsavedOrHarmonized && !s.isTrashingInProgress &&
             (is("removePicSelection:") || s.actedOnHasDependent);
    } else if (is("clickedTypeIcon:")) {
        // Never over the grid; a movie that can play on its own, or an item with a file of its pair.
        using Kind = State::MainKind;
        ok = s.fspFront && (s.mainKind == Kind::Movie ? s.independentMoviePlaybackPossible : s.mainKind != Kind::Still);
        if (tag == kTypeIconFromStartItemTag) {
            ok = ok && s.mainKind == Kind::Movie;
        }
    } else if (is("rateUp:")) {
        ok = s.hasCurrentItem && !s.currentIsKeeper;
    } else if (is("rateDown:")) {
        ok = s.hasCurrentItem && !s.currentIsRejected;
    } else {
        ok = s.hasCurrentItem;   // the other ratings, checked as the current item is rated
        if (is("rateKeeper:")) {
            answer.checked = s.hasCurrentItem && s.currentIsKeeper;
        } else if (is("rateRejected:")) {
            answer.checked = s.hasCurrentItem && s.currentIsRejected;
        } else if (is("rateNeutral:")) {
            answer.checked = s.hasCurrentItem && !s.currentIsKeeper && !s.currentIsRejected;
        }
    }
    answer.enabled = ok;
    return answer;
}

}   // namespace FspMenuValidation
