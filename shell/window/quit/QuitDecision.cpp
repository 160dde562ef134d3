#include "shell/window/quit/QuitDecision.h"

namespace QuitDecision {

int64_t customQuitStateForTag(int64_t tag, bool savingStateIsDefault) {
    if (tag == 0) {
        return savingStateIsDefault ? kWithState : kWithoutState;
    }
    return savingStateIsDefault ? kWithoutState : kWithState;
}

Decision shouldTerminate(const Request& request) {
    Decision decision;
    if (request.forceQuitAllowed) {
        return decision;
    }
    if (request.isStandardBlocked) {
        decision.reply = Reply::Cancel;
        decision.beep = true;
        return decision;
    }
    const bool saveState = request.customQuitState == kWithState ||
                           (request.customQuitState == kFollowSetting && request.savingStateIsDefault);
    if (saveState) {
        decision.saveStateThisQuit = true;
        if (!request.hasStateSavingFailed) {
            if (request.openFoldersCount == 0) {
                return decision;   // nothing to save: quit now, no state files
            }
            decision.startStateSave = true;
            decision.reply = Reply::Later;
            return decision;
        }
        // A failed save takes the normal path with its warnings; the state is still meant to be saved.
    }
    decision.normalPath = true;
    return decision;
}

UnsavedAlert unsavedChangesAlert(const std::vector<AlertFolder>& folders) {
    UnsavedAlert alert;
    const bool single = folders.size() < 2;
    if (single) {
        alert.messageKey = QStringLiteral("appQuitMessageText_single");
        alert.messageArgument = folders.empty() ? QString() : folders.front().name;
        alert.buttonKeys = {QStringLiteral("appQuitDefaultButton_single"), QStringLiteral("appQuitOtherButton"),
                            QStringLiteral("appQuitAlternateButton_single")};
    } else {
        alert.messageKey = QStringLiteral("appQuitMessageText_multi");
        alert.messageArgument = QString::number(folders.size());
        alert.buttonKeys = {QStringLiteral("appQuitDefaultButton_multi"), QStringLiteral("appQuitOtherButton"),
                            QStringLiteral("appQuitAlternateButton_multi")};
    }
    alert.informativeKeys = {QStringLiteral("appQuitInformativeText")};
    bool allDisconnected = !folders.empty();
    for (const AlertFolder& folder : folders) {
        allDisconnected = allDisconnected && folder.isDisconnected;
    }
    if (allDisconnected) {
        // Nothing can be saved: the save button is off and the text says why.
        alert.informativeKeys << (single ? QStringLiteral("appQuitInformativeTextImpossibleAddOn")
                                         : QStringLiteral("appQuitInformativeTextImpossibleAddOn_multi"));
        alert.defaultButtonEnabled = false;
    }
    return alert;
}

bool needsRatingsWarning(const RatingCounts& c) {
    return (c.keepers > 0 && c.keepers < c.media) || (c.rejects > 0 && c.rejects < c.media);
}

int64_t stateAtQuitType(int64_t navigationTag, bool fullScreenPreviewFront, bool gridFullScreenFront) {
    if (fullScreenPreviewFront) {
        return navigationTag + 100;
    }
    return gridFullScreenFront ? navigationTag + 200 : navigationTag;
}

int64_t uiStateType(bool anyPrevOpening, SplitType gridSplitType, bool listVisible, bool mapVisible) {
    if (!anyPrevOpening) {
        return 1;
    }
    switch (gridSplitType) {
    case SplitType::None:
        return listVisible ? 3 : mapVisible ? 4 : 2;
    case SplitType::GridAndList:
        return 5;
    case SplitType::GridAndMap:
        return 6;
    default:
        return 7;
    }
}

QuitNavigation decodeStateAtQuit(int64_t q) {
    QuitNavigation navigation;
    if (q >= 201) {
        navigation.gridFullScreenFront = true;
        q -= 200;
    }
    if (q >= 101) {
        navigation.fullScreenPreviewFront = true;
        q -= 100;
    }
    navigation.tag = q;
    return navigation;
}

}   // namespace QuitDecision
