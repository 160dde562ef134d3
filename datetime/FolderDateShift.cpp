#include "media/item/ItemDates.h"
#include "datetime/FolderDateShift.h"

#include "datetime/DateEngineSupport.h"
#include "datetime/DateViews.h"
#include "folders/MyCompoundFolder.h"
#include "folders/MySingleFolder.h"
#include "media/item/ItemParts.h"
#include "platform/Localized.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSecondsPerDay = 86400.0;

double totalOf(double days, int hours, int minutes, int seconds) {
    return days * kSecondsPerDay + hours * 3600.0 + minutes * 60.0 + seconds;
}

QString actionNameFor(FolderDateShift::Sender sender) {
    return platform::localized(sender == FolderDateShift::Sender::Reset ? QStringLiteral("resetAllInFolderMode")
                                                                        : QStringLiteral("undoDateChangeText"));
}

// A text field's whole number, as the pop-ups' titles are read.
int intOf(const QString& text) { return text.trimmed().toInt(); }

}   // namespace

FolderDateShift::FolderDateShift(DateEngineHost& app, DateTimeline& timeline, DateViewsRefresh& views)
    : m_app(app), m_timeline(timeline), m_views(views) {}

bool FolderDateShift::hasTimeline() const { return m_timeline.hasPreviewOrigin(); }

void FolderDateShift::dateValuesModify(const Fields& fields) {
    MediaFolder* selected = m_app.selectedFolder();
    if (auto* compound = compoundFolderOf(selected)) {
        dateCompoundValuesModify(fields, *compound);
        return;
    }
    auto* folder = singleFolderOf(selected);
    if (folder && fields.daysFieldText &&
        folder->sfDateModifications().value(MySingleFolder::kDmDays) == *fields.daysFieldText) {
        return;
    }
    double total = totalOf(fields.days.value_or(0.0), fields.hours.value_or(0), fields.minutes.value_or(0),
                           fields.seconds.value_or(0));
    const bool backwards = fields.direction.value_or(QStringLiteral("+")) == QStringLiteral("-");
    if (backwards) {
        total = -total;
    }
    if (folder) {
        folder->setTempHasChangedDirection(backwards);
    }
    const double before = folder ? folder->sfDateModificationsTimeInterval() : 0.0;
    dragChangedDates(total, Sender::Hub);
    const double after = folder ? folder->sfDateModificationsTimeInterval() : 0.0;
    redrawGridsIfShiftAppearedOrWent(before == 0.0 || after == 0.0);
}

void FolderDateShift::dateCompoundValuesModify(const Fields& fields, MyCompoundFolder& compound) {
    const bool daysGiven = fields.days.has_value();
    const double days = daysGiven ? std::trunc(*fields.days) : 0.0;   // whole days only
    platform::UndoManager* undo = m_app.uManager();
    if (undo) {
        undo->beginUndoGrouping();
    }
    Result largest = Result::Nothing;
    bool appearedOrWent = false;
    for (MySingleFolder* member : compound.members()) {
        const MySingleFolder::DateModifications own = member->sfDateModifications();
        double total = totalOf(daysGiven ? days : own.value(MySingleFolder::kDmDays).toDouble(),
                               fields.hours.value_or(intOf(own.value(MySingleFolder::kDmHours))),
                               fields.minutes.value_or(intOf(own.value(MySingleFolder::kDmMinutes))),
                               fields.seconds.value_or(intOf(own.value(MySingleFolder::kDmSeconds))));
        const bool forcedMinus = fields.direction && *fields.direction == QStringLiteral("-");
        const bool forcedPlus = fields.direction && !forcedMinus;
        if (forcedMinus || (!fields.direction && own.value(MySingleFolder::kDmDirection) == QStringLiteral("-"))) {
            total = -total;
            member->setTempHasChangedDirection(true);
        } else if (forcedPlus) {
            member->setTempHasChangedDirection(false);
        }
        const double before = member->sfDateModificationsTimeInterval();
        largest = std::max(largest, dragChangedDatesForSubfolder(total, *member, Sender::Hub));
        const double after = member->sfDateModificationsTimeInterval();
        appearedOrWent = appearedOrWent || before == 0.0 || after == 0.0;
    }
    if (undo) {
        undo->endUndoGrouping();
    }
    refreshByResult(largest);
    redrawGridsIfShiftAppearedOrWent(appearedOrWent);
}

void FolderDateShift::redrawGridsIfShiftAppearedOrWent(bool appearedOrWent) {
    if (appearedOrWent && m_views.isVqsSelectionModeVisible() &&
        m_app.userDefaults().boolForKey(QStringLiteral("highlightUnsavedChangesInAltogetherMode"))) {
        m_views.setNeedsDisplayOnGrids();
    }
}

void FolderDateShift::dragChangedDates(double total, Sender sender) {
    MediaFolder* selected = m_app.selectedFolder();
    if (auto* compound = compoundFolderOf(selected)) {
        dragChangedDates(total, compound->members(), sender);
        return;
    }
    dragChangedDates(total, singleFolderOf(selected), sender);
}

void FolderDateShift::dragChangedDates(double total, MySingleFolder* folder, Sender sender) {
    if (!hasTimeline()) {
        return;
    }
    if (!folder) {
        refreshAfterFolderDateChange();
        return;
    }
    refreshByResult(shiftFolder(total, *folder, sender));
}

void FolderDateShift::dateValuesReset(Sender sender) {
    MediaFolder* selected = m_app.selectedFolder();
    auto* const compound = compoundFolderOf(selected);
    std::vector<MySingleFolder*> folders;
    if (compound) {
        folders = compound->members();
    } else if (auto* single = singleFolderOf(selected)) {
        folders.push_back(single);
    }
    for (MySingleFolder* folder : folders) {
        folder->setTempHasChangedDirection(false);
        folder->setHasDSTJumperType(DstCrossing::NotComputed);
    }
    if (compound) {
        dragChangedDates(0.0, folders, sender);
    } else if (!folders.empty()) {
        dragChangedDates(0.0, folders.front(), sender);
    }
}

FolderDateShift::Result FolderDateShift::dragChangedDatesForSubfolder(double total, MySingleFolder& folder,
                                                                      Sender sender) {
    if (!hasTimeline() || folder.sfPics() <= 0) {
        return Result::Nothing;
    }
    return shiftFolder(total, folder, sender);
}

FolderDateShift::Result FolderDateShift::shiftFolder(double total, MySingleFolder& folder, Sender sender) {
    if (sender == Sender::None && total == 0.0) {
        folder.setTempHasChangedDirection(false);   // a drop back to zero clears a "-" direction
    }
    if (folder.sfDateModificationsTimeInterval() == total &&
        folder.tempHasChangedDirection() == folder.hasChangedDirection() && !m_timeline.isArrowsLiveMoveInProgress()) {
        return Result::NoChange;
    }
    const std::vector<MySinglePic*> pics = folder.sortedSfPicDetails_Full();
    if (!pics.empty()) {
        const platform::OptionalDate first = mediaItem::dates(*pics.front()).spDateTimeOriginal();
        const platform::OptionalDate last = mediaItem::dates(*pics.back()).spDateTimeOriginal();
        if ((first && first->addingTimeInterval(total) < date_engines::minDate()) ||
            (last && last->addingTimeInterval(total) > date_engines::maxDate())) {
            m_views.beep();
            return Result::NoChange;
        }
    }
    MySinglePic* selection = m_timeline.picSelection();
    const double oldSeconds = folder.sfDateModificationsTimeInterval();
    const bool oldDirection = folder.hasChangedDirection();
    const int64_t state = m_timeline.mirrorFirstRespState();
    folder.setSfDateModificationsFromTimeInterval(total, folder.tempHasChangedDirection());
    if (platform::UndoManager* undo = m_app.uManager()) {
        undo->registerUndo(&folder, [folder = &folder, oldSeconds, selection, state, oldDirection] {
            folder->undoRedoUpdateFolderModeDateModifications(oldSeconds, selection, state, oldDirection);
        });
        undo->setActionName(actionNameFor(sender));
    }
    return Result::Changed;
}

void FolderDateShift::dragChangedDates(double total, const std::vector<MySingleFolder*>& folders, Sender sender) {
    shiftFolders(folders, sender, [total](const MySingleFolder&) { return total; });
}

void FolderDateShift::dragChangedDatesWithDiff(double increment, const std::vector<MySingleFolder*>& folders,
                                               Sender sender) {
    shiftFolders(folders, sender, [increment](const MySingleFolder& folder) {
        return folder.sfDateModificationsTimeInterval() + increment;
    });
}

void FolderDateShift::shiftFolders(const std::vector<MySingleFolder*>& folders, Sender sender,
                                   const std::function<double(const MySingleFolder&)>& totalFor) {
    if (!hasTimeline()) {
        return;
    }
    platform::UndoManager* undo = m_app.uManager();
    if (undo) {
        undo->beginUndoGrouping();
    }
    Result largest = Result::Nothing;
    for (MySingleFolder* folder : folders) {
        largest = std::max(largest, dragChangedDatesForSubfolder(totalFor(*folder), *folder, sender));
    }
    if (undo) {
        undo->endUndoGrouping();
    }
    refreshByResult(largest);
}

void FolderDateShift::refreshByResult(Result result) {
    if (result == Result::Changed) {
        updateSeveralThingsAfterDragInFolderMode();
    } else if (result == Result::NoChange) {
        refreshAfterFolderDateChange();
    }
}

void FolderDateShift::updateSeveralThingsWasRealDragInFolderMode(bool wasReal) {
    m_views.refreshFolderSelectionUIOptimizeOnlyDatesChanged();
    m_views.buildNewSource();
    if (m_app.selectedFolder()) {
        m_views.updateChangesUI();
    }
    if (wasReal) {
        expertChange::post(ExpertChange::FolderShift);
    }
    m_views.validateAlerts();
}
