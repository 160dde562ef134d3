#include "fullscreen/FspMenuValidation.h"

#include "fullscreen/FspSlideshow.h"

#include <QtCore/QSet>

namespace FspMenuValidation {

namespace {

// Commands of the preview alone: disabled whenever it is not in front.
const QSet<QString>& previewOnlyActions() {
    static const QSet<QString> actions{
        QStringLiteral("toggleLoupe:"),      QStringLiteral("increaseSize:"),       QStringLiteral("decreaseSize:"),
        QStringLiteral("altIncreaseSize:"),  QStringLiteral("altDecreaseSize:"),    QStringLiteral("toggleSlideshow:"),
        QStringLiteral("durationUp:"),       QStringLiteral("durationDown:"),       QStringLiteral("toggleRandomPlay:"),
        QStringLiteral("clearRandomSource:"), QStringLiteral("endMultiSelection:"), QStringLiteral("showVQSPreviewFspOnly:"),
        QStringLiteral("toggleHideAllMarkersOnPlayback:"),
    };
    return actions;
}

// Commands the preview answers while it is in front; the application answers them otherwise.
const QSet<QString>& frontActions() {
    static const QSet<QString> actions{
        QStringLiteral("movePicSelectionToTrash:"), QStringLiteral("movePicSelectionsDependentFilesToTrash:"),
        QStringLiteral("removePicSelection:"),      QStringLiteral("removePicSelectionDependentFiles:"),
        QStringLiteral("rateKeeper:"),              QStringLiteral("rateNeutral:"),
        QStringLiteral("rateRejected:"),            QStringLiteral("rateUp:"),
        QStringLiteral("rateDown:"),
    };
    return actions;
}

} // namespace

std::optional<Answer> validate(const QString& a, const State& s) {
    const bool front = s.fspFront || s.gridFront;
    if (!previewOnlyActions().contains(a) && !(front && frontActions().contains(a))) {
        return std::nullopt;
    }
    Answer answer;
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
    } else if (is("movePicSelectionToTrash:")) {
        ok = s.hasCurrentItem && !s.currentFilesMissing && !s.isTrashingInProgress;
    } else if (is("movePicSelectionsDependentFilesToTrash:")) {
        ok = s.currentHasDependent && !s.currentFilesMissing && !s.isTrashingInProgress;
    } else if (is("removePicSelection:") || is("removePicSelectionDependentFiles:")) {
        ok = s.hasCurrentItem && !s.actedOnUnsavedOrHarmonized && !s.isTrashingInProgress &&
             (is("removePicSelection:") || s.actedOnHasDependent);
    } else if (is("rateUp:")) {
        ok = s.hasCurrentItem && !s.currentIsKeeper;
    } else if (is("rateDown:")) {
        ok = s.hasCurrentItem && !s.currentIsRejected;
    } else {
        ok = s.hasCurrentItem;   // the other ratings
    }
    answer.enabled = ok;
    return answer;
}

} // namespace FspMenuValidation
