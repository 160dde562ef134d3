#pragma once

#include "media/SplitType.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <vector>

// The rules of quitting: whether a quit request goes through now, is refused, or waits (for the state save or
// an alert); what the quit commands ask for; the unsaved-changes alert; and the navigation record that the
// next launch decodes. Pure.
namespace QuitDecision {

// The answer to a quit request.
enum class Reply : uint8_t { Cancel = 0, Now = 1, Later = 2 };

// customQuitState: 0 follow the setting "savingStateIsDefaultOption", 1 quit without saving the state, 2 save it.
inline constexpr int64_t kFollowSetting = 0;
inline constexpr int64_t kWithoutState = 1;
inline constexpr int64_t kWithState = 2;

// The quit command's choice: the plain item (tag 0) follows the setting's opposite of its alternate; the
// alternate item (any other tag, or a request without a menu item) does the other thing.
[[nodiscard]] int64_t customQuitStateForTag(int64_t tag, bool savingStateIsDefault);

struct Request {
    bool forceQuitAllowed = false;   // the final quit after a state save
    int64_t customQuitState = kFollowSetting;
    bool isStandardBlocked = false;   // a sheet or modal alert is up
    bool savingStateIsDefault = false;   // the setting "savingStateIsDefaultOption"
    bool hasStateSavingFailed = false;
    int64_t openFoldersCount = 0;
};

struct Decision {
    Reply reply = Reply::Now;
    bool beep = false;   // refused: beep and bring the application forward
    bool saveStateThisQuit = false;
    bool startStateSave = false;   // start saving the state; the save ends the quit
    bool normalPath = false;   // clear the preview settings, hold the imports, then the tray's and the warnings' checks
};

// The first steps of a quit request; with normalPath the caller continues with the tray's check and the warnings.
[[nodiscard]] Decision shouldTerminate(const Request& request);

// The unsaved-changes alert for the folders named: texts are string-table keys, the message formatted with the
// folder's name or the count.
struct AlertFolder {
    QString name;
    bool isDisconnected = false;
};
struct UnsavedAlert {
    QString messageKey;
    QString messageArgument;   // the folder's name, or the number of folders
    QStringList informativeKeys;   // shown one after the other
    QStringList buttonKeys;   // responses 1000, 1001, 1002; the last is destructive
    bool defaultButtonEnabled = true;
};
[[nodiscard]] UnsavedAlert unsavedChangesAlert(const std::vector<AlertFolder>& folders);

// Folders named by the ratings warning: some but not all of the media are keepers, or some but not all are
// rejects. Counts per folder.
struct RatingCounts {
    int64_t media = 0;
    int64_t keepers = 0;
    int64_t rejects = 0;
};
[[nodiscard]] bool needsRatingsWarning(const RatingCounts& counts);

// The navigation record saved at quit: the navigation tag, plus 100 with the full-screen preview in front, else
// plus 200 with the grid's full-screen mode in front.
[[nodiscard]] int64_t stateAtQuitType(int64_t navigationTag, bool fullScreenPreviewFront, bool gridFullScreenFront);

struct QuitNavigation {
    int64_t tag = 0;   // 0 or less: select the first segment
    bool fullScreenPreviewFront = false;
    bool gridFullScreenFront = false;
    friend bool operator==(const QuitNavigation&, const QuitNavigation&) = default;
};
[[nodiscard]] QuitNavigation decodeStateAtQuit(int64_t stateAtQuitType);

// The kind of view a saved working state had in front when neither full-screen mode was ("UIState"): 1 the main
// window without the grid or the full-screen preview open; with one open by the grid's split type: 0 gives 3 with
// the list shown, else 4 with the map shown, else 2; 1 gives 5; 3 gives 6; any other 7.
[[nodiscard]] int64_t uiStateType(bool anyPrevOpening, SplitType gridSplitType, bool listVisible, bool mapVisible);

}   // namespace QuitDecision
