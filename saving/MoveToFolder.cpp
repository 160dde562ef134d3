#include "saving/MoveToFolder.h"
#include "platform/ExpertChange.h"

#include "folders/MySingleFolder.h"
#include "media/item/ItemRenameState.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemZones.h"
#include "platform/FileMoves.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "media/ActionErrorId.h"
#include "saving/ActionErrors.h"
#include "saving/ErrorAlert.h"
#include "saving/FileMovePlanner.h"
#include "saving/FolderAccess.h"
#include "saving/ProgressSheetModel.h"
#include "saving/SavingHub.h"
#include "saving/SelectionSummary.h"
#include "platform/NotificationNames.h"

#include <QtCore/QDir>
#include <QtCore/QLocale>
#include <QtCore/QSet>

#include <algorithm>

namespace {

const QString kMovingPicAlertSuppressed = QStringLiteral("movingPicAlertSuppressed");

QString text(const char* key) { return platform::localized(QString::fromLatin1(key)); }
QString number(int64_t n) { return QLocale().toString(static_cast<qlonglong>(n)); }
QString lastPathComponent(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }
QString extensionOf(const QString& path) {
    const QString name = lastPathComponent(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.mid(dot + 1) : QString();
}

// A movie dated by its movie header (date source types 16 to 20), or its movie partner.
bool isHeaderDatedMovie(const MySinglePic& pic) {
    const auto headerDated = [](const MySinglePic& item) { return dateSource::isMovieHeader(item.spType()); };
    const MySinglePic* partner = pic.bundleDependentImage();
    return headerDated(pic) || (partner && headerDated(*partner));
}

std::vector<const MySinglePic*> constItems(const std::vector<MySinglePic*>& pics) { return {pics.begin(), pics.end()}; }

QString numberedTargetName(const QString& name, int64_t counter) {
    return name + QStringLiteral("%1").arg(static_cast<int32_t>(counter), 6, 10, QLatin1Char('0'));
}

}   // namespace

MoveToFolder::MoveToFolder(Context context, Threading threading) : m_context(context), m_threading(threading) {}

MoveToFolder::~MoveToFolder() { joinThread(); }

void MoveToFolder::startThread(std::function<void()> work) {
    joinThread();
    if (m_threading == Threading::OnCaller) {
        work();
        return;
    }
    m_thread = std::thread(std::move(work));
}

void MoveToFolder::joinThread() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

MediaFolder* MoveToFolder::sourceFolder() const {
    const MySinglePic* main = m_context.hub.previewOriginMainItem();
    if (!main) {
        const std::vector<MySinglePic*> selection = m_context.hub.previewOriginSelection();
        main = selection.empty() ? nullptr : selection.front();
    }
    return main ? main->spSingleFolder() : nullptr;
}

void MoveToFolder::endWithoutMove() {
    m_context.hub.setIsStandardBlocked(false);
    m_context.hub.resumeImports();
}

// --- Entry and alerts ---------------------------------------------------------------------------------------------

void MoveToFolder::moveSelectionToFolder(MySingleFolder& target) {
    SavingHub& hub = m_context.hub;
    hub.silenceImports();
    const MediaFolder* source = sourceFolder();
    const std::vector<MySinglePic*> selection = hub.previewOriginSelection();
    if (!source || selection.empty()) {
        endWithoutMove();
        return;
    }
    const int64_t affected = hub.affectedFoldersInMultiSelection();
    const bool sameKind = source->isEXIFIgnored() == target.isEXIFIgnored();
    const bool quickTime =
        sameKind && !target.isEXIFIgnored() &&
        source->isQuicktimeMVHDTimezoneCorrectionEnabled() != target.isQuicktimeMVHDTimezoneCorrectionEnabled() &&
        std::any_of(selection.begin(), selection.end(),
                    [](const MySinglePic* pic) { return isHeaderDatedMovie(*pic); }) &&
        target.hasQTMvhd();
    int state = 0;
    if (quickTime) {
        state = 1;
    } else if (m_context.defaults.boolForKey(kMovingPicAlertSuppressed) && sameKind && affected <= 1) {
        verifiedMoveSelectionToFolder(target);
        return;
    }
    hub.setIsStandardBlocked(true);
    m_context.ui.showConfirmation(
        moveAlertForTargetFolder(target, state, affected),
        [this, &target](int returnCode, bool suppress) { verifyMoveAlertDidEnd(returnCode, suppress, target); });
}

ConfirmationAlert MoveToFolder::moveAlertForTargetFolder(const MySingleFolder& target, int state,
                                                         int64_t affected) const {
    const MediaFolder* source = sourceFolder();
    const QString summary = SelectionSummary::summaryStringFor(constItems(m_context.hub.previewOriginSelection()),
                                                               QStringLiteral("selectionMenuSummary"));
    ConfirmationAlert alert;
    const QString sourceName = source ? source->sfFolder() : QString();
    bool suppressionCandidate = affected < 2;
    if (affected < 2) {
        alert.message = text("confirmMoveImagesMessageTextSingle").arg(summary, sourceName, target.sfFolder());
    } else {
        const QString message = text("confirmMoveImagesMessageTextMulti").arg(summary, target.sfFolder());
        alert.message = text("confirmMoveImagesMultiFolder").arg(number(affected), message);
    }
    const QString informative = text("confirmMoveImagesInformativeText");
    const bool sourceIgnores = source && source->isEXIFIgnored();
    QString extra;
    if (sourceIgnores && !target.isEXIFIgnored()) {
        extra = text("confirmMoveImagesInformativeTextFromSlideshow");
    } else if (!sourceIgnores && target.isEXIFIgnored()) {
        extra = text("confirmMoveImagesInformativeTextToSlideshow");
    } else if (state == 1) {
        extra = text("confirmMoveImagesInformativeTextQTSettings");
    }
    if (extra.isEmpty()) {
        alert.informative = informative;
    } else {
        suppressionCandidate = false;
        alert.informative = m_context.defaults.boolForKey(kMovingPicAlertSuppressed) ? extra : informative + extra;
    }
    alert.showsSuppressionBox = suppressionCandidate;
    alert.buttons = {text("confirmMoveImagesDefaultButton"), text("confirmMoveImagesOtherButton")};
    return alert;
}

void MoveToFolder::verifyMoveAlertDidEnd(int returnCode, bool suppress, MySingleFolder& target) {
    m_context.hub.setIsStandardBlocked(false);
    if (suppress) {
        m_context.defaults.setValue(kMovingPicAlertSuppressed, true);
    }
    if (returnCode == RunUi::kFirstButton) {
        verifiedMoveSelectionToFolder(target);
    } else {
        endWithoutMove();
    }
}

bool MoveToFolder::hasNamingConflictWhenMovingToFolder(const MySingleFolder& target) {
    if (!FolderAccess::unlock(target)) {
        return false;
    }
    QSet<QString> names;
    for (const QString& entry :
         QDir(target.sfFolderPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        names.insert(entry);
    }
    for (const MySinglePic* pic : m_context.hub.previewOriginSelection()) {
        const QString name = pic->spName();
        if (names.contains(name)) {
            ConfirmationAlert alert;
            alert.message = text("workPanelMove_conflict_message");
            alert.informative = text("workPanelMove_conflict_informative");
            alert.buttons = {text("workPanelMove_conflict_confirm"), text("trayAlert_buttonCancel")};
            SavingHub& hub = m_context.hub;
            hub.setIsStandardBlocked(true);
            m_context.ui.showConfirmation(alert, [&hub](int, bool) { hub.setIsStandardBlocked(false); });
            return true;
        }
        names.insert(name);
    }
    return false;
}

std::vector<std::vector<MySinglePic*>> MoveToFolder::picsToMoveSortedBySubfolder(
    const std::vector<MySinglePic*>& pics) const {
    const QSet<const MySinglePic*> wanted(pics.begin(), pics.end());
    std::vector<MySingleFolder*> members;
    if (MediaFolder* selected = m_context.hub.selectedFolder()) {
        for (MediaFolder* member : selected->isCompound() ? selected->folders() : std::vector<MediaFolder*>{selected}) {
            if (auto* single = singleFolderOf(member)) {
                members.push_back(single);
            }
        }
    }
    std::vector<std::vector<MySinglePic*>> sets;
    for (MySingleFolder* member : members) {
        std::vector<MySinglePic*> set;
        for (MySinglePic* pic : member->sfPicDetails_fullArray()) {
            if (wanted.contains(pic)) {
                set.push_back(pic);
            }
        }
        if (!set.empty()) {
            sets.push_back(std::move(set));
        }
    }
    return sets;
}

// --- The move -----------------------------------------------------------------------------------------------------

void MoveToFolder::verifiedMoveSelectionToFolder(MySingleFolder& target) {
    if (hasNamingConflictWhenMovingToFolder(target)) {
        // The imports the entry silenced resume here: nothing else follows.
        endWithoutMove();
        return;
    }
    const std::vector<std::vector<MySinglePic*>> sets =
        picsToMoveSortedBySubfolder(m_context.hub.previewOriginSelection());
    int64_t total = 0;
    for (const auto& set : sets) {
        total += static_cast<int64_t>(set.size());
    }
    RunUi& ui = m_context.ui;
    m_context.hub.setIsStandardBlocked(true);
    ui.setUpSaveDatesPanel({});
    ui.setSaveDatesPanelStatus(text("workPanelMove"));
    ui.setProgressValue(0.0);
    ui.setProgressMaxValue(static_cast<double>(std::max<int64_t>(total, 1)));
    m_movedAny = false;
    ui.runProgressSheet(
        [this, &target, sets] { startThread([this, &target, sets] { moveSelectionToFolderThread(target, sets); }); });
    joinThread();
    if (m_movedAny) {
        expertChange::post(ExpertChange::Moved);
    }
    SavingHub& hub = m_context.hub;
    hub.setIsStandardBlocked(false);
    const bool shown = ErrorAlert::showActionErrorAlert(
        ui, hub, m_context.errors, nullptr, m_context.errors.actionErrorsToShow(), [&hub] { hub.resumeImports(); });
    if (!shown) {
        hub.resumeImports();
    }
}

void MoveToFolder::moveSelectionToFolderThread(MySingleFolder& target,
                                               const std::vector<std::vector<MySinglePic*>>& sets) {
    SavingHub& hub = m_context.hub;
    m_currentPicTempVar = 0;
    std::vector<Result> results;
    for (const std::vector<MySinglePic*>& set : sets) {
        auto* from = singleFolderOf(set.front()->spSingleRealFolder());
        if (!from) {
            continue;
        }
        const std::vector<MySingleFolder*> touched{&target, from};
        platform::runOnMainThread([&hub, &touched] { hub.willModifyFolders(touched); }, true);
        if (std::optional<Result> result = movePics(set, *from, target)) {
            results.push_back(std::move(*result));
        }
        platform::runOnMainThread([&hub, &touched] { hub.didModifyFolders(touched); }, true);
    }
    platform::runOnMainThread([this, &results] { endMoveSheet(results); }, true);
}

std::optional<MoveToFolder::Result> MoveToFolder::movePics(std::vector<MySinglePic*> pics, MySingleFolder& from,
                                                           MySingleFolder& to) {
    ActionErrors& errors = m_context.errors;
    if (!FolderAccess::unlock(from, &errors) || !FolderAccess::unlock(to, &errors)) {
        // A folder that cannot be written moves nothing, and says so for every item.
        for (MySinglePic* pic : pics) {
            errors.addErrorID(ActionErrorId::MoveFailed, *pic);
        }
        m_currentPicTempVar += static_cast<int64_t>(pics.size());
        return std::nullopt;
    }
    std::stable_sort(pics.begin(), pics.end(), [](const MySinglePic* a, const MySinglePic* b) {
        return a->indexInSource_full() < b->indexInSource_full();
    });
    const int64_t step = ProgressSheetModel::piValueForCount(static_cast<int64_t>(pics.size()));
    int64_t counter = m_currentPicTempVar;
    const int64_t last = counter + static_cast<int64_t>(pics.size());
    RunUi& ui = m_context.ui;
    std::vector<MySinglePic*> moved;
    for (MySinglePic* pic : pics) {
        ++counter;
        if (counter % step == 0 || counter == last) {
            platform::runOnMainThread([&ui, counter] { ui.setProgressValue(static_cast<double>(counter)); }, true);
        }
        if (moveOnePic(*pic, to)) {
            moved.push_back(pic);
        }
    }
    m_currentPicTempVar = counter;
    if (moved.empty()) {
        return std::nullopt;
    }
    m_movedAny = true;
    SavingHub& hub = m_context.hub;
    platform::runOnMainThread([&hub, &moved] { hub.removeTrackLocationsFromPics(moved); }, true);
    if (from.isEXIFIgnored() && !to.isEXIFIgnored()) {
        // Out of a folder that ignored the files' metadata: the target reads them anew.
        platform::runOnMainThread(
            [&hub, &moved, &from, &to] {
                hub.deselectAllTimelines();
                hub.reimportPics(moved, from, to);
            },
            true);
        return std::nullopt;
    }
    return Result{&from, &to, std::move(moved)};
}

bool MoveToFolder::moveOnePic(MySinglePic& pic, MySingleFolder& to) {
    ActionErrors& errors = m_context.errors;
    int64_t counter = 0;
    FileMoveList moves = FileMovePlanner::verifiedNamesForImage(
        pic, to.sfFolderPath() + u'/' + pic.renameState().spTargetName(), counter, false,
        FileNameBuilder::SuffixCase::Unchanged,
        [](const QString& path) { return platform::FileMoves::existsNoFollow(path); });
    if (moves.empty()) {
        errors.addErrorID(ActionErrorId::MoveFailed, pic);
        return false;
    }
    const bool numbered = moves.front().numbered;

    // Verified now, not from an earlier check: a changed or missing file is not moved.
    MySinglePic* partner = pic.bundleDependentImage();
    pic.verification().setLastCheckedAt(std::nullopt);
    if (partner) {
        partner->verification().setLastCheckedAt(std::nullopt);
    }
    if (pic.verification().updatedBundleUnchangedState() != MySinglePic::FileState::Unchanged) {
        const auto stateError = [&errors, &pic](const MySinglePic& member) {
            const auto state = member.verification().fileUnchangedState();
            if (state == MySinglePic::FileState::Missing) {
                errors.addErrorID(ActionErrorId::MoveMissing, pic);
            } else if (state > MySinglePic::FileState::Missing) {
                errors.addErrorID(ActionErrorId::MoveChanged, pic);
            }
        };
        stateError(pic);
        if (partner) {
            stateError(*partner);
        }
        return false;
    }

    // The companions: one that is there must be movable; a missing one is reported and left out.
    const QString partnerPath = partner ? partner->spPath() : QString();
    FileMoveList present{moves.front()};
    for (size_t k = 1; k < moves.size(); ++k) {
        const FileMove& move = moves[k];
        const QString extension = extensionOf(move.oldPath);
        if (platform::FileMoves::existsNoFollow(move.oldPath)) {
            if (!FolderAccess::canOpenForUpdating(move.oldPath)) {
                if (partner && move.oldPath == partnerPath) {
                    errors.addErrorID(ActionErrorId::MoveFailed, *partner);
                } else {
                    errors.addErrorID(ActionErrorId::MoveFailed, pic, extension);
                }
                return false;
            }
            present.push_back(move);
        } else {
            errors.addErrorID(
                move.oldPath == partnerPath ? ActionErrorId::MovePartnerMissing : ActionErrorId::MoveSidecarMissing,
                pic, extension);
        }
    }

    // The item's files together: never split, never over an existing file, copied where the folder lies on another
    // file system.
    std::vector<std::pair<QString, QString>> pairs;
    for (const FileMove& move : present) {
        pairs.emplace_back(move.oldPath, move.newPath);
    }
    const std::vector<platform::MoveStatus> statuses = platform::FileMoves::moveTogetherNoReplace(pairs);
    if (statuses.front() != platform::MoveStatus::Moved) {
        errors.addErrorID(platform::FileMoves::existsNoFollow(present.front().oldPath) ? ActionErrorId::MoveFailed
                                                                                       : ActionErrorId::MoveFileGone,
                          pic);
        return false;
    }
    for (size_t k = 1; k < present.size(); ++k) {
        if (statuses[k] != platform::MoveStatus::Moved) {
            // A companion left behind is reported, never silently separated from its item.
            errors.addErrorID(ActionErrorId::MoveFailed, pic, extensionOf(present[k].oldPath));
        }
    }

    const QString newName = lastPathComponent(present.front().newPath);
    if (numbered) {
        errors.addErrorID(ActionErrorId::MovedUnderNewName, pic);
        if (!pic.renameState().hasCachedTargetName()) {
            pic.renameState().setCachedTarget({numberedTargetName(pic.spName(), counter), true});
        } else if (pic.renameState().hasCTNAddonCounter()) {
            pic.renameState().setCachedTargetName(
                numberedTargetName(pic.renameState().cleanCachedTargetName(), counter));
        }
    } else if (pic.renameState().hasCachedTargetName()) {
        pic.renameState().setCachedTarget({});
        pic.setHasRenameError(0);
        if (MediaFolder* folder = pic.spSingleRealFolder()) {
            if (auto* single = singleFolderOf(folder)) {
                single->removeRenameError();
            }
        }
    }
    pic.setSpName(newName);
    if (partner) {
        for (size_t k = 1; k < present.size(); ++k) {
            if (present[k].oldPath == partnerPath && statuses[k] == platform::MoveStatus::Moved) {
                partner->setSpName(lastPathComponent(present[k].newPath));
            }
        }
    }
    return true;
}

// --- The ends on the main thread ----------------------------------------------------------------------------------

void MoveToFolder::endMoveSheet(const std::vector<Result>& results) {
    SavingHub& hub = m_context.hub;
    std::vector<MySinglePic*> all;
    MySingleFolder* target = results.empty() ? nullptr : results.front().to;
    for (const Result& result : results) {
        endMoveSheetSubObjects(result);
        all.insert(all.end(), result.moved.begin(), result.moved.end());
    }
    m_context.ui.setProgressValue(0.0);
    m_context.ui.setProgressMaxValue(1.0);
    hub.selectFolderWithCurrentImage();
    if (m_skipRefreshDueToMove) {
        m_skipRefreshDueToMove = false;
        if (target && target->sfEditMode() == EditMode::SingleItem) {
            hub.multiSelectionAddFromSet(all);
        }
        if (!hub.isAnyPrevOpening()) {
            hub.setNeedsDisplayOnTimelines();
        }
    }
    hub.picsChangedFolders(all);
    m_context.ui.endProgressSheet();
}

void MoveToFolder::endMoveSheetSubObjects(const Result& result) {
    MySingleFolder& from = *result.from;
    MySingleFolder& to = *result.to;
    SavingHub& hub = m_context.hub;

    // Movie-header dates: a target that holds such movies keeps its zone setting and the moved movies are dated
    // anew by it; a target without them takes the source's setting.
    bool recompute = false;
    if (from.isQuicktimeMVHDTimezoneCorrectionEnabled() != to.isQuicktimeMVHDTimezoneCorrectionEnabled() &&
        !to.isEXIFIgnored() && std::any_of(result.moved.begin(), result.moved.end(), [](const MySinglePic* pic) {
            return isHeaderDatedMovie(*pic);
        })) {
        if (to.hasQTMvhd()) {
            recompute = true;
        } else {
            to.setIsQuicktimeMVHDTimezoneCorrectionEnabled(from.isQuicktimeMVHDTimezoneCorrectionEnabled());
        }
    }
    if (result.moved.size() > 1 && (to.sfEditMode() == EditMode::SingleItem || hub.isVqsSelectionModeVisible())) {
        m_skipRefreshDueToMove = true;
    }
    const bool isFinal =
        hub.shelfHoldsAnyOf(result.moved) && (to.sfEditMode() == EditMode::Folder || to.isEXIFIgnored());
    bool hadMarker = false;
    for (MySinglePic* pic : result.moved) {
        from.removeMovedThumb(*pic);
        from.moveTimeZoneInfosForPic(*pic, to);
        hadMarker = hadMarker || pic->marker() > 0;
        MySingleFolder::TakenPic taken = from.takePic(pic);
        to.addMovedThumb(std::move(taken.pic), std::move(taken.dependent));
    }
    // The views learn of the move once the items changed folders: the folders' counts and ranges follow them.
    hub.movedFilesOutOfFolder(from, result.moved, isFinal);
    hub.movedFilesIntoFolder(to, result.moved, isFinal);
    if (recompute) {
        for (MySinglePic* pic : result.moved) {
            if (isHeaderDatedMovie(*pic)) {
                if (MySinglePic* partner = pic->bundleDependentImage()) {
                    partner->zones().updateAllDatesAfterUpdatingTimezone();
                }
                pic->zones().updateAllDatesAfterUpdatingTimezone();
            }
        }
        to.sfUpdatePicsFromAndTill();
    }
    if (hadMarker) {
        hub.setMarkersNeedUpdate(true);
    }
    from.updateFolderValuesOnPicMove();
    to.updateFolderValuesOnPicMove();
}
