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
        const bool unchanged = (*stored.directionTag == 0 && split.direction == QStringLiteral("+")) ||
                               (*stored.directionTag == 1 && split.direction == QStringLiteral("-"));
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

std::vector<double> CachedFolderFields::toValues() const {
    return {static_cast<double>(secondsTag), static_cast<double>(minutesTag), static_cast<double>(hoursTag), days,
            static_cast<double>(directionTag)};
}

std::optional<CachedFolderFields> CachedFolderFields::fromValues(const std::vector<double>& values) {
    if (values.size() != 5) {
        return std::nullopt;
    }
    CachedFolderFields out;
    out.secondsTag = static_cast<int>(values[0]);
    out.minutesTag = static_cast<int>(values[1]);
    out.hoursTag = static_cast<int>(values[2]);
    out.days = values[3];
    out.directionTag = static_cast<int>(values[4]);
    return out;
}

CachedFolderFields cachedFolderFields(const StoredFields& now) {
    CachedFolderFields out;
    out.secondsTag = now.secondsTag.value_or(-1);
    out.minutesTag = now.minutesTag.value_or(-1);
    out.hoursTag = now.hoursTag.value_or(-1);
    out.days = now.daysText.toDouble();
    out.directionTag = now.directionTag.value_or(-1);
    return out;
}

namespace {

QString directionTitle(int tag) { return tag == 1 ? QStringLiteral("-") : QStringLiteral("+"); }

}   // namespace

TemporaryFaces keyboardMoveFaces(const StoredFields& now, const CachedFolderFields& cached) {
    const auto popUp = [](const std::optional<int>& tag, int cachedTag) -> ControlFace {
        const int shown = tag.value_or(-1);
        return {QString::number(shown), shown != cachedTag, false};
    };
    TemporaryFaces faces;
    const int direction = now.directionTag.value_or(-1);
    faces.direction = {directionTitle(direction), direction != cached.directionTag, false};
    faces.days = {now.daysText, now.daysText.toDouble() != cached.days, false};
    faces.hours = popUp(now.hoursTag, cached.hoursTag);
    faces.minutes = popUp(now.minutesTag, cached.minutesTag);
    faces.seconds = popUp(now.secondsTag, cached.secondsTag);
    return faces;
}

TemporaryFaces compoundKeyboardMoveFaces(const StoredFields& now,
                                         const std::function<bool(const QString& key)>& hasChangesOfType,
                                         const QString& diffText) {
    const auto changed = [&](const char* key) { return hasChangesOfType && hasChangesOfType(QLatin1String(key)); };
    const auto popUp = [&](const std::optional<int>& tag, const char* key) -> ControlFace {
        if (!tag) {
            return {diffText, changed(key), true};
        }
        return {QString::number(*tag), changed(key), false};
    };
    TemporaryFaces faces;
    faces.direction = now.directionTag ? ControlFace{directionTitle(*now.directionTag), changed("dmDirection"), false}
                                       : ControlFace{diffText, changed("dmDirection"), true};
    faces.days = now.daysText.isEmpty() ? ControlFace{diffText, changed("dmDays"), true}
                                        : ControlFace{now.daysText, changed("dmDays"), false};
    faces.hours = popUp(now.hoursTag, "dmHours");
    faces.minutes = popUp(now.minutesTag, "dmMinutes");
    faces.seconds = popUp(now.secondsTag, "dmSeconds");
    return faces;
}

DstCrossing dstJumperType(const std::vector<std::pair<platform::Date, platform::Date>>& datePairs,
                          const platform::TimeZone& zone) {
    for (const auto& [from, to] : datePairs) {
        if (zone.nextDaylightSavingTimeTransition(from) != zone.nextDaylightSavingTimeTransition(to)) {
            return DstCrossing::Crossed;
        }
    }
    return DstCrossing::None;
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
        items.push_back({QStringLiteral("resetAllInSingleMode"), CommandId::RemoveAllDates});
    }
    if (locationsMoved > 0) {
        items.push_back({QStringLiteral("removeLocationChange_all"), CommandId::RemoveAllLocations});
    }
    if (tagAdditions > 0) {
        items.push_back(
            {QStringLiteral("completeDateTimeTags_remove_all"), CommandId::RemoveAllExifDateTimeTagAdditions});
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

}   // namespace shiftdisplay
