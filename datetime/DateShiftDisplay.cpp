#include "datetime/DateShiftDisplay.h"

#include "platform/Localized.h"

#include <QtCore/QLocale>

#include <cmath>

namespace shiftdisplay {

ShiftSplit splitShift(double seconds) {
    ShiftSplit out;
    if (!std::isfinite(seconds)) {
        out.direction = QStringLiteral("+");
        return out;
    }
    out.direction = seconds >= 0 ? QStringLiteral("+") : QStringLiteral("-");
    double a = std::fabs(seconds);
    out.days = static_cast<int64_t>(a / 86400.0);
    double r = a - static_cast<double>(out.days) * 86400.0;
    out.hours = static_cast<int>(r / 3600.0);
    r -= out.hours * 3600.0;
    out.minutes = static_cast<int>(r / 60.0);
    out.seconds = static_cast<int>(r - out.minutes * 60.0);
    return out;
}

ControlFace compoundDirectionFace(const std::vector<double>& memberShifts, double delta, const QString& diffText) {
    bool someChangesSign = false;
    bool someNonNegative = false;
    bool someNegative = false;
    for (double s : memberShifts) {
        const double n = s + delta;
        if ((s >= 0 && n < 0) || (s < 0 && n >= 0)) {
            someChangesSign = true;
        }
        (n >= 0 ? someNonNegative : someNegative) = true;
    }
    if (!someChangesSign) {
        return {diffText, false, true};
    }
    if (someNonNegative && !someNegative) {
        return {QStringLiteral("+"), true, false};
    }
    if (someNegative && !someNonNegative) {
        return {QStringLiteral("-"), true, false};
    }
    return {diffText, true, true};
}

TemporaryFaces temporaryFaces(const StoredFields& stored, double total, const QString& daysBackup,
                              const QString& diffText) {
    const ShiftSplit split = splitShift(total);
    TemporaryFaces faces;
    if (stored.directionTag) {
        const bool unchanged = (*stored.directionTag == 0 && split.direction == QStringLiteral("+"))
                               || (*stored.directionTag == 1 && split.direction == QStringLiteral("-"));
        faces.direction = {split.direction, !unchanged, false};
    } else {
        faces.direction = compoundDirectionFace(stored.memberShifts, total - stored.ownShift, diffText);
    }

    const QString daysText = QString::number(split.days);
    if (daysBackup != diffText) {
        faces.days = {daysText, daysBackup != daysText, false};
    } else {
        const bool same = stored.ownRecord.value(QStringLiteral("dmDays")).toLongLong() == split.days;
        faces.days = {diffText, !same, true};
    }

    const auto popUp = [&](const std::optional<int>& tag, int value, const QString& recordKey) -> ControlFace {
        if (tag) {
            return {QString::number(value), *tag != value, false};
        }
        return {diffText, stored.ownRecord.value(recordKey).toInt() != value, true};
    };
    faces.hours = popUp(stored.hoursTag, split.hours, QStringLiteral("dmHours"));
    faces.minutes = popUp(stored.minutesTag, split.minutes, QStringLiteral("dmMinutes"));
    faces.seconds = popUp(stored.secondsTag, split.seconds, QStringLiteral("dmSeconds"));
    return faces;
}

int dstJumperType(const std::vector<std::pair<platform::Date, platform::Date>>& datePairs,
                  const platform::TimeZone& zone) {
    for (const auto& [from, to] : datePairs) {
        if (zone.nextDaylightSavingTimeTransition(from) != zone.nextDaylightSavingTimeTransition(to)) {
            return 2;
        }
    }
    return 1;
}

SteppingButtons steppingButtons(int64_t first, int64_t last, int64_t current, bool nextHasFocus) {
    if (first < 0 && last < 0) {
        return {false, false, false};
    }
    if (current < 0) {
        return {true, true, false};
    }
    SteppingButtons out;
    out.previousEnabled = current > first;
    out.nextEnabled = current < last;
    out.focusToPrevious = !out.nextEnabled && first != last && nextHasFocus;
    return out;
}

QString selectionCountText(int64_t selected, int64_t total, int64_t mediaTypesState, const QString& filterText) {
    const QLocale locale;
    QString word = platform::localized(total == 1 ? QStringLiteral("importedMedia_type%1_single").arg(mediaTypesState)
                                                  : QStringLiteral("importedMedia_type%1").arg(mediaTypesState));
    if (platform::localized(QStringLiteral("tzc_ui_preferredLocale")) == QStringLiteral("EN")) {
        word = word.toLower();
    }
    QString text = total == 1 ? QStringLiteral("1 %1").arg(word)
                              : platform::localized(QStringLiteral("editMode_selectionCount"))
                                    .arg(locale.toString(static_cast<qlonglong>(selected)),
                                         locale.toString(static_cast<qlonglong>(total)), word);
    if (!filterText.isEmpty()) {
        text = QStringLiteral("(%1)   -   %2").arg(filterText, text);
    }
    return text;
}

std::vector<ResetMenuItem> singleModeResetMenu(bool dateModified, int64_t locationsMoved, int64_t tagAdditions) {
    std::vector<ResetMenuItem> items;
    if (dateModified) {
        items.push_back({QStringLiteral("resetAllInSingleMode"), QStringLiteral("removeAllDates:")});
    }
    if (locationsMoved > 0) {
        items.push_back({QStringLiteral("removeLocationChange_all"), QStringLiteral("removeAllLocations:")});
    }
    if (tagAdditions > 0) {
        items.push_back({QStringLiteral("completeDateTimeTags_remove_all"), QStringLiteral("removeAllExifDateTimeTagAdditions:")});
    }
    return items;
}

bool altSaveToggles(const AltSaveState& state, bool down) {
    if (!state.infoViewVisible && (state.sidebarCollapsed || state.statusBarHidden)) {
        return false;
    }
    if (state.fullScreenInFront) {
        return false;
    }
    const bool want = down && !state.folderDisconnected;
    if (!state.enabled) {
        return want && !state.thumbDateViewVisible;
    }
    return !want;
}

} // namespace shiftdisplay
