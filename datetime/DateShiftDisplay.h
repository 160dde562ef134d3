#pragma once

#include "platform/DstCrossing.h"
#include "commands/CommandId.h"

#include "platform/Date.h"
#include "platform/TimeZone.h"

#include <QtCore/QMap>
#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// What the five date-shift controls (direction, days, hours, minutes, seconds) and the changes display show, decided
// without widgets: the split of a shift into the fields, the temporary display during a drag (the values the drop
// would give, marked where they differ from the stored shift), the direction title of a compound folder whose
// members differ, the daylight-saving warning of the day label, the stepping buttons of single mode and the
// selection count text.
namespace shiftdisplay {

struct ShiftSplit {
    QString direction;   // "+" or "-"
    int64_t days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    bool operator==(const ShiftSplit&) const = default;
};

// Whole days, hours, minutes and seconds of a shift; fractions of a second are dropped, 0 is "+".
[[nodiscard]] ShiftSplit splitShift(double seconds);

// A control's face in a temporary display: its title, whether it is drawn in the changed (orange) style, and whether
// the title is the difference text of a compound folder whose members differ.
struct ControlFace {
    QString title;
    bool changed = false;
    bool isDiffText = false;
    bool operator==(const ControlFace&) const = default;
};

// The controls as the stored shift left them: a selected tag, or none where the members of a compound folder differ
// (the day field then has no text).
struct StoredFields {
    std::optional<int> directionTag;   // 0 "+", 1 "-"
    QString daysText;
    std::optional<int> hoursTag;
    std::optional<int> minutesTag;
    std::optional<int> secondsTag;
    // The shift record of the dragged item's own folder ("dmDays", "dmHours" ...), read where the controls show the
    // difference text.
    QMap<QString, QString> ownRecord;
    // The stored shifts of the members of a compound folder and of the dragged item's own folder.
    std::vector<double> memberShifts;
    double ownShift = 0.0;
};

struct TemporaryFaces {
    ControlFace direction;
    ControlFace days;   // the text; when isDiffText, the placeholder
    ControlFace hours;
    ControlFace minutes;
    ControlFace seconds;
};

// The faces for a drag whose drop gives the folder shift `total`. `daysBackup` is the day text from before the
// display (the difference text when the field was empty).
[[nodiscard]] TemporaryFaces temporaryFaces(const StoredFields& stored, double total, const QString& daysBackup,
                                            const QString& diffText);

// The keyboard move of a folder: the five controls' values when the move began, in the order the timeline keeps
// them (seconds, minutes and hours tags, the day field's number, direction tag); -1 for a pop-up without a selected
// item.
struct CachedFolderFields {
    int secondsTag = -1;
    int minutesTag = -1;
    int hoursTag = -1;
    double days = 0.0;
    int directionTag = -1;
    [[nodiscard]] std::vector<double> toValues() const;
    // Values as kept by the timeline; none when there are not five.
    [[nodiscard]] static std::optional<CachedFolderFields> fromValues(const std::vector<double>& values);
};
[[nodiscard]] CachedFolderFields cachedFolderFields(const StoredFields& now);

// After a step of the keyboard move the controls show the stored shift; each is marked changed when it differs from
// its value at the start of the move.
[[nodiscard]] TemporaryFaces keyboardMoveFaces(const StoredFields& now, const CachedFolderFields& cached);

// The same for a compound folder: a control is changed when some member's shift record changed under its key since
// the move began ("dmDirection", "dmDays", ...). Controls whose members differ show the difference text.
[[nodiscard]] TemporaryFaces compoundKeyboardMoveFaces(const StoredFields& now,
                                                       const std::function<bool(const QString& key)>& hasChangesOfType,
                                                       const QString& diffText);

// The direction of a compound folder whose members differ, dragged by `delta`: "+" or "-" when some member changes
// sign and all results agree, else the difference text; changed when some member changes sign.
[[nodiscard]] ControlFace compoundDirectionFace(const std::vector<double>& memberShifts, double delta,
                                                const QString& diffText);

// Crossed when some item's next daylight-saving transition in the zone after its first date differs from the one
// after its second date (the shift carries it across a change), else None.
[[nodiscard]] DstCrossing dstJumperType(const std::vector<std::pair<platform::Date, platform::Date>>& datePairs,
                                        const platform::TimeZone& zone);

struct SteppingButtons {
    bool previousEnabled = false;
    bool nextEnabled = false;
    bool focusToPrevious = false;   // the next button had the focus and is disabled now
    bool operator==(const SteppingButtons&) const = default;
};

// The buttons that step to the previous and next changed item, from the first and last changed positions (-1 none)
// and the main item's position (-1 none).
[[nodiscard]] SteppingButtons steppingButtons(int64_t first, int64_t last, int64_t current, bool nextHasFocus);

// "3 of 120 photos", "1 photo"; with a filter text "(filter)   -   text". The media word comes from the folder's
// media kinds; lower case when the preferred locale is English.
[[nodiscard]] QString selectionCountText(int64_t selected, int64_t total, int64_t mediaTypesState,
                                         const QString& filterText = {});

// The single-mode reset menu: an entry for the folder's date changes, for its moved locations and for its date tags
// to add, each only when there is one, in that order.
struct ResetMenuItem {
    QString titleKey;
    CommandId command;
    bool operator==(const ResetMenuItem&) const = default;
};
[[nodiscard]] std::vector<ResetMenuItem> singleModeResetMenu(bool dateModified, int64_t locationsMoved,
                                                             int64_t tagAdditions);

// The alternative save (the save buttons save every item of the folder, changed or not), offered while Alt, Ctrl and
// Shift are held without the Super key. `altSaveToggles` says whether a change of the keys (`down`: the wanted
// state) switches it: never while the bar cannot be seen (sidebar collapsed or the bar hidden, unless the media
// information is shown) or a full-screen view is in front; on only for a reachable folder and not while the thumb
// date view is open; off as soon as it is no longer wanted.
struct AltSaveState {
    bool enabled = false;
    bool infoViewVisible = false;
    bool sidebarCollapsed = false;
    bool statusBarHidden = false;
    bool fullScreenInFront = false;
    bool folderDisconnected = false;
    bool thumbDateViewVisible = false;
};
[[nodiscard]] bool altSaveToggles(const AltSaveState& state, bool down);
[[nodiscard]] inline bool wantsAltSave(bool shift, bool alt, bool ctrl, bool super) {
    return shift && alt && ctrl && !super;
}

}   // namespace shiftdisplay
