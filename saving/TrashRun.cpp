#include "saving/TrashRun.h"
#include "platform/ExpertChange.h"

#include "folders/FreedesktopTrash.h"
#include "folders/MySingleFolder.h"
#include "media/item/ItemThumbs.h"
#include "media/item/FileState.h"
#include "media/item/ItemKeys.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemVerification.h"
#include "platform/FileMoves.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "media/ActionErrorId.h"
#include "saving/ActionErrors.h"
#include "saving/ErrorAlert.h"
#include "saving/FileNameRule.h"
#include "saving/FolderAccess.h"
#include "saving/SavingHub.h"
#include "saving/SelectionSummary.h"
#include "saving/TrashWording.h"
#include "platform/NotificationNames.h"

#include <QtCore/QDir>
#include <QtCore/QLocale>

#include <algorithm>

namespace {

const QString kTrashingPicAlertSuppressed = QStringLiteral("trashingPicAlertSuppressed");
const QString kRemoveChaptersAlertSuppressed = QStringLiteral("removeChaptersAlertSuppressed");
const QString kSubfolderInsteadOfTrash = QStringLiteral("insteadOfTrashingMoveFilesToASubfolderNamed");

QString text(const char* key) { return platform::localized(QString::fromLatin1(key)); }
QString trashText(const char* key) { return TrashWording::localizedTrashStringForKey(QString::fromLatin1(key)); }
QString number(int64_t n) { return QLocale().toString(static_cast<qlonglong>(n)); }

// The paths of the item's companion files (partner and sidecars), by its base name and their extensions.
QStringList companionPaths(const MySinglePic& pic) {
    const QString path = mediaItem::spPath(pic);
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    const QString base = dot > slash ? path.left(dot) : path;
    QStringList paths;
    for (const QString& extension : mediaItem::spSidecarExtensions(pic)) {
        if (extension != mediaItem::kXmpMasterMarker) {
            paths.append(base + u'.' + extension);
        }
    }
    return paths;
}

std::vector<const MySinglePic*> constItems(const std::vector<MySinglePic*>& pics) { return {pics.begin(), pics.end()}; }

// A trash alert with its message: wrapped in the folder count and without the suppression box when the selection
// spans several folders.
ConfirmationAlert trashAlertWithMessage(const QString& message, int64_t affected) {
    ConfirmationAlert alert;
    alert.message = message;
    alert.showsSuppressionBox = affected < 2;
    if (affected >= 2) {
        alert.message = text("confirmTrashImagesMultiFolder").arg(number(affected), message);
    }
    alert.informative = text("confirmTrashImagesInformativeText");
    alert.buttons = {trashText("confirmTrashImagesDefaultButton"), text("confirmTrashImagesOtherButton")};
    return alert;
}

// The folder's media (items and partners) that are not in the Trash: trashed items stay owned by their folder.
int64_t mediaInPlace(const MySingleFolder& folder) {
    int64_t count = 0;
    for (const auto& list :
         {folder.sfPicDetails_fullArray(), folder.bundleDependentsRawAndJPG(), folder.bundleDependentsLivePhotos()}) {
        count += std::count_if(list.begin(), list.end(),
                               [](const MySinglePic* pic) { return !mediaItem::isMovedToTrash(*pic); });
    }
    return count;
}

int64_t indexOf(const std::vector<MySinglePic*>& pics, const MySinglePic* pic) {
    const auto found = std::find(pics.begin(), pics.end(), pic);
    return found == pics.end() ? -1 : static_cast<int64_t>(found - pics.begin());
}

}   // namespace

TrashRun::TrashRun(Context context, Threading threading) : m_context(context), m_threading(threading) {}

TrashRun::~TrashRun() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

// --- Rules --------------------------------------------------------------------------------------------------------

std::vector<int64_t> TrashRun::batchSizes(int64_t count) {
    std::vector<int64_t> sizes;
    for (int64_t left = count; left > 0; left -= kBatchSize) {
        sizes.push_back(std::min(left, kBatchSize));
    }
    return sizes;
}

MySinglePic* TrashRun::nextNonTrashedIn(const std::vector<MySinglePic*>& pics, int64_t index) {
    return nextPartOfRestrictedNavSourceIn(pics, index, [](const MySinglePic&) { return true; });
}

MySinglePic* TrashRun::nextPartOfRestrictedNavSourceIn(const std::vector<MySinglePic*>& pics, int64_t index,
                                                       const std::function<bool(const MySinglePic&)>& admits) {
    const auto count = static_cast<int64_t>(pics.size());
    const auto usable = [&admits](const MySinglePic* pic) { return !mediaItem::isMovedToTrash(*pic) && admits(*pic); };
    for (int64_t k = std::max<int64_t>(index + 1, 0); k < count; ++k) {
        if (usable(pics[static_cast<size_t>(k)])) {
            return pics[static_cast<size_t>(k)];
        }
    }
    for (int64_t k = std::min(index, count) - 1; k >= 0; --k) {
        if (usable(pics[static_cast<size_t>(k)])) {
            return pics[static_cast<size_t>(k)];
        }
    }
    return nullptr;
}

bool TrashRun::hasSourceUndeletedFrom(const std::vector<MySinglePic*>& pics, int64_t index,
                                      const QSet<const MySinglePic*>& multiSelection) {
    for (int64_t k = std::max<int64_t>(index, 0); k < static_cast<int64_t>(pics.size()); ++k) {
        const MySinglePic* pic = pics[static_cast<size_t>(k)];
        const bool gone = multiSelection.isEmpty() ? mediaItem::isMovedToTrash(*pic) : multiSelection.contains(pic);
        if (!gone) {
            return true;
        }
    }
    return false;
}

TrashRun::NextChoice TrashRun::stopRule(const std::vector<MySinglePic*>& filtered, const MySinglePic& main,
                                        MySinglePic& next, const QSet<const MySinglePic*>& multiSelection) {
    const int64_t a = indexOf(filtered, &main);
    const int64_t b = indexOf(filtered, &next);
    if (a < 0 || b < 0) {
        return {&next, nullptr};
    }
    const MediaFolder* folder = mediaItem::spSingleFolder(main);
    const auto otherFolder = [&](int64_t k) {
        return mediaItem::spSingleFolder(*filtered[static_cast<size_t>(k)]) != folder;
    };
    if (b > a) {
        for (int64_t k = a + 1; k < b; ++k) {
            if (otherFolder(k)) {
                return {nullptr, filtered[static_cast<size_t>(k)]};
            }
        }
        return {&next, nullptr};
    }
    if (a + 1 < static_cast<int64_t>(filtered.size()) && hasSourceUndeletedFrom(filtered, a + 1, multiSelection)) {
        return {nullptr, filtered[static_cast<size_t>(a + 1)]};
    }
    for (int64_t k = a - 1; k > b; --k) {
        if (otherFolder(k)) {
            return {nullptr, filtered[static_cast<size_t>(k)]};
        }
    }
    return {&next, nullptr};
}

// --- Entry and alerts ---------------------------------------------------------------------------------------------

void TrashRun::movePicSelectionsOrDependentFilesToTrash(bool alternateKey) {
    if (!alternateKey) {
        movePicSelectionToTrash();
        return;
    }
    const std::vector<MySinglePic*> selection = m_context.hub.previewOriginSelection();
    const auto hasPartner = [](const MySinglePic* pic) { return mediaItem::bundleDependentImage(*pic) != nullptr; };
    if (std::any_of(selection.begin(), selection.end(), hasPartner)) {
        movePicSelectionsDependentFilesToTrash();
    }
}

void TrashRun::movePicSelectionToTrash() { startRun(true); }

void TrashRun::movePicSelectionsDependentFilesToTrash() { startRun(false); }

void TrashRun::startRun(bool wholeItems) {
    SavingHub& hub = m_context.hub;
    hub.silenceImports();
    m_isTrashingInProgress = true;
    if (m_context.defaults.boolForKey(kTrashingPicAlertSuppressed)) {
        wholeItems ? verifiedMovePicSelectionToTrash() : verifiedMovePicSelectionsDependentFilesToTrash();
        return;
    }
    hub.setIsStandardBlocked(true);
    const int64_t affected = hub.affectedFoldersInMultiSelection();
    m_context.ui.showConfirmation(
        wholeItems ? trashAlertForAffectedFolders(affected) : trashDependentsAlertForAffectedFolders(affected),
        [this, wholeItems](int returnCode, bool suppress) {
            verifyTrashAlertDidEnd(returnCode, suppress, wholeItems);
        });
}

ConfirmationAlert TrashRun::trashAlertForAffectedFolders(int64_t affected) const {
    SavingHub& hub = m_context.hub;
    QString summary;
    if (hub.isFspOrVqsFspInFront()) {
        const MySinglePic* shown = hub.fullScreenItem();
        summary = SelectionSummary::summaryStringFor(
            shown ? std::vector<const MySinglePic*>{shown} : std::vector<const MySinglePic*>{}, true);
    } else {
        summary = SelectionSummary::summaryStringFor(constItems(hub.previewOriginSelection()), false);
    }
    return trashAlertWithMessage(trashText("confirmTrashImagesMessageTextSingle").arg(summary), affected);
}

ConfirmationAlert TrashRun::trashDependentsAlertForAffectedFolders(int64_t affected) const {
    SavingHub& hub = m_context.hub;
    int64_t partners = 0;
    int64_t xmpOwners = 0;
    for (const MySinglePic* pic : hub.previewOriginSelection()) {
        if (const MySinglePic* partner = mediaItem::bundleDependentImage(*pic)) {
            ++partners;
            const QStringList sidecars = mediaItem::spSidecarExtensions(*partner);
            xmpOwners += !sidecars.isEmpty() && sidecars.first() == mediaItem::kXmpMasterMarker ? 1 : 0;
        }
    }
    if (hub.isFspInFront() || partners < 2) {
        // One partner: a plain message with the box, whatever the folders.
        const char* key = xmpOwners > 0 ? "confirmTrashImagesDependetFilesMessageTextSingle_sidecar"
                                        : "confirmTrashImagesDependetFilesMessageTextSingle";
        return trashAlertWithMessage(trashText(key), 0);
    }
    QString message;
    if (xmpOwners == 0) {
        message = trashText("confirmTrashImagesDependetFilesMessageTextMulti").arg(number(partners));
    } else if (xmpOwners == 1) {
        message = trashText("confirmTrashImagesDependetFilesMessageTextMulti_sidecarSingle").arg(number(partners));
    } else {
        message = trashText("confirmTrashImagesDependetFilesMessageTextMulti_sidecarMulti")
                      .arg(number(partners), number(xmpOwners));
    }
    return trashAlertWithMessage(message, affected);
}

void TrashRun::verifyTrashAlertDidEnd(int returnCode, bool suppress, bool wholeItems) {
    m_context.hub.setIsStandardBlocked(false);
    if (suppress) {
        m_context.defaults.setValue(kTrashingPicAlertSuppressed, true);
    }
    if (returnCode != RunUi::kFirstButton) {
        resumeAllAfterTrashing();
        return;
    }
    wholeItems ? verifiedMovePicSelectionToTrash() : verifiedMovePicSelectionsDependentFilesToTrash();
}

void TrashRun::groupIntoFolderSets(const std::vector<MySinglePic*>& pics, bool perFolder) {
    m_filesToTrashSortedByFolder.clear();
    m_forceTrashProgressSheet = perFolder;
    if (!perFolder) {
        m_filesToTrashSortedByFolder.push_back(pics);
        return;
    }
    std::vector<MediaFolder*> order;
    for (MySinglePic* pic : pics) {
        MediaFolder* folder = mediaItem::spSingleRealFolder(*pic);
        auto at = std::find(order.begin(), order.end(), folder);
        if (at == order.end()) {
            order.push_back(folder);
            m_filesToTrashSortedByFolder.emplace_back();
            at = order.end() - 1;
        }
        m_filesToTrashSortedByFolder[static_cast<size_t>(at - order.begin())].push_back(pic);
    }
}

void TrashRun::verifiedMovePicSelectionToTrash() {
    SavingHub& hub = m_context.hub;
    const std::vector<MySinglePic*> selection = hub.previewOriginSelection();
    if (selection.empty()) {
        resumeAllAfterTrashing();
        return;
    }
    m_trashSelection = QSet<MySinglePic*>(selection.begin(), selection.end());
    m_imagesToTrashAllCount = 0;
    for (const MySinglePic* pic : selection) {
        m_imagesToTrashAllCount += mediaItem::filesCount(*pic);
    }
    m_currentPicTempVar = 0;
    const MySinglePic* main = hub.previewOriginMainItem();
    const MediaFolder* folder = main ? mediaItem::spSingleFolder(*main) : nullptr;
    m_isTrashingOnlyDependents = false;
    groupIntoFolderSets(selection, folder && folder->isCompound() && selection.size() > 1);
    verifiedMovePicSelectionToTrashNextOne();
}

void TrashRun::verifiedMovePicSelectionsDependentFilesToTrash() {
    SavingHub& hub = m_context.hub;
    const std::vector<MySinglePic*> selection = hub.previewOriginSelection();
    if (selection.empty()) {
        resumeAllAfterTrashing();
        return;
    }
    std::vector<MySinglePic*> partners;
    for (MySinglePic* pic : selection) {
        if (MySinglePic* partner = mediaItem::bundleDependentImage(*pic)) {
            partners.push_back(partner);
        }
    }
    if (partners.empty()) {
        resumeAllAfterTrashing();
        return;
    }
    m_isTrashingOnlyDependents = true;
    m_imagesToTrashAllCount = static_cast<int64_t>(partners.size());
    m_currentPicTempVar = 0;
    const MySinglePic* main = hub.previewOriginMainItem();
    const MediaFolder* folder = main ? mediaItem::spSingleFolder(*main) : nullptr;
    groupIntoFolderSets(partners, folder && folder->isCompound() && selection.size() > 1);
    verifiedMovePicSelectionToTrashNextOne();
}

// --- The run ------------------------------------------------------------------------------------------------------

void TrashRun::verifiedMovePicSelectionToTrashNextOne() {
    if (m_filesToTrashSortedByFolder.empty()) {
        return;
    }
    SavingHub& hub = m_context.hub;
    hub.rememberMirrorMultiSelection();
    std::vector<MySinglePic*> set = std::move(m_filesToTrashSortedByFolder.front());
    m_filesToTrashSortedByFolder.erase(m_filesToTrashSortedByFolder.begin());
    if (set.empty()) {
        if (MySinglePic* main = hub.previewOriginMainItem()) {
            set.push_back(main);
        }
    }
    m_imagesToTrashCount = static_cast<int64_t>(set.size());
    auto* folder = set.empty() ? nullptr : singleFolderOf(mediaItem::spSingleRealFolder(*set.front()));
    if (!folder) {
        resumeAllAfterTrashing();
        return;
    }
    // The folder watcher takes the files leaving the folder for the run's own change (the closing bracket is in
    // picsTrashedWithUndeletedOnes).
    m_context.hub.willModifyFolders({folder});
    const std::vector<Undeleted> undeleted = movePicsToTrash(set, *folder);
    picsTrashedWithUndeletedOnes(undeleted, *folder);
}

QString TrashRun::subfolderInsteadOfTrash() const {
    const QString name = m_context.defaults.stringForKey(kSubfolderInsteadOfTrash);
    // A setting can be edited by hand: only a plain name of one visible folder inside the media's own folder is used
    // ("..", a path or a hidden name would put the files elsewhere, or out of sight); anything else counts as unset.
    if (name.isEmpty() || !FileNameRule::isValidFileName(name) || name.startsWith(u'.')) {
        return {};
    }
    return name;
}

bool TrashRun::recycle(const QString& path, const QString& subfolder) const {
    if (subfolder.isEmpty()) {
        return FreedesktopTrash::moveToTrash(path).has_value();
    }
    const QString folder = path.left(path.lastIndexOf(u'/')) + u'/' + subfolder;
    if (!QDir().mkpath(folder)) {
        return false;
    }
    return platform::FileMoves::renameNoReplace(path, folder + path.mid(path.lastIndexOf(u'/'))) ==
           platform::MoveStatus::Moved;
}

std::vector<TrashRun::Undeleted> TrashRun::movePicsToTrash(const std::vector<MySinglePic*>& pics,
                                                           MySingleFolder& folder) {
    m_cachedLastAffectedFolderFullMediaCount = mediaInPlace(folder);
    std::vector<Undeleted> undeleted;
    if (!FolderAccess::unlock(folder, &m_context.errors)) {
        for (MySinglePic* pic : pics) {
            undeleted.emplace_back(pic);
        }
        m_currentPicTempVar += static_cast<int64_t>(pics.size());
        return undeleted;
    }
    // An item with a file this user cannot write is not moved at all; those files are reported.
    std::vector<MySinglePic*> movable;
    for (MySinglePic* pic : pics) {
        const QStringList refused = MySingleFolder::verifyTrashRightsFor(*pic);
        for (const QString& path : refused) {
            undeleted.emplace_back(path);
        }
        if (refused.isEmpty()) {
            movable.push_back(pic);
        }
    }
    // Media files first, then the sidecars.
    QStringList media;
    QStringList sidecars;
    for (const MySinglePic* pic : movable) {
        media.append(mediaItem::spPath(*pic));
        if (m_isTrashingOnlyDependents) {
            // A partner that owns the pair's XMP sidecar takes it along.
            if (const QString xmp = mediaItem::spXMPPath(*pic);
                !xmp.isEmpty() && platform::FileMoves::existsNoFollow(xmp)) {
                sidecars.append(xmp);
            }
            continue;
        }
        const MySinglePic* partner = mediaItem::bundleDependentImage(*pic);
        const QString partnerPath = partner ? mediaItem::spPath(*partner) : QString();
        for (const QString& companion : companionPaths(*pic)) {
            if (companion == partnerPath) {
                media.append(companion);
            } else if (platform::FileMoves::existsNoFollow(companion)) {
                sidecars.append(companion);
            }
        }
    }
    const QString subfolder = subfolderInsteadOfTrash();
    if (m_forceTrashProgressSheet || media.size() + sidecars.size() > kBatchSize) {
        workaroundTrashURLs(media, 1);
        if (!sidecars.isEmpty()) {
            workaroundTrashURLs(sidecars, 2);
        }
    } else {
        for (const QString& path : media + sidecars) {
            (void)recycle(path, subfolder);
        }
    }

    // What stayed is found on disk: the item when its own file is still there, else each companion that stayed.
    std::vector<MySinglePic*> gone;   // items whose file went: they leave the folder's list
    for (MySinglePic* pic : movable) {
        if (platform::FileMoves::existsNoFollow(mediaItem::spPath(*pic))) {
            undeleted.emplace_back(pic);
            continue;
        }
        if (m_isTrashingOnlyDependents) {
            if (mediaItem::bundleMasterImage(*pic)) {
                const QString xmp = mediaItem::spXMPPath(*pic);
                if (!xmp.isEmpty() && platform::FileMoves::existsNoFollow(xmp)) {
                    undeleted.emplace_back(xmp);
                }
                // The pair is parted: the master keeps its own sidecars (the pair's XMP goes with a partner that
                // owned it), the partner's extension goes.
                folder.markThumbAsDeleted(*pic);
                folder.deletePossibleDependentForMaster(*pic);
                folder.setIsAdvanced(true);
            }
            continue;
        }
        for (const QString& companion : companionPaths(*pic)) {
            if (platform::FileMoves::existsNoFollow(companion)) {
                undeleted.emplace_back(companion);
            }
        }
        folder.markThumbAsDeleted(*pic);
        gone.push_back(pic);
    }
    // The trashed items leave the folder's list (and their pair's other file the folder's dependents), so that the
    // rebuilt source no longer shows them, and the quick selections forget their values.
    if (!gone.empty()) {
        SavingHub& hub = m_context.hub;
        hub.removeFixedValuesFor(gone, true);
        for (MySinglePic* pic : gone) {
            if (mediaItem::thumbs(*pic).isThumbSuppressed()) {
                hub.removeImageWithoutThumb(*pic);
            }
            folder.removeFromFullArray(pic);
            folder.deletePossibleDependentForMaster(*pic);
        }
    }
    if (!m_forceTrashProgressSheet && media.size() + sidecars.size() <= kBatchSize) {
        m_currentPicTempVar += static_cast<int64_t>(media.size() + sidecars.size());
    }
    return undeleted;
}

bool TrashRun::workaroundTrashURLs(QStringList& paths, int type) {
    RunUi& ui = m_context.ui;
    SavingHub& hub = m_context.hub;
    m_hadWATrashError = false;
    ui.setUpSaveDatesPanel({});
    ui.setSaveDatesPanelStatus(trashText(type == 1 ? "workPanelTrashMain" : "workPanelTrashDependent"));
    if (!m_sheetShown) {
        ui.setProgressValue(0.0);
        ui.setProgressMaxValue(static_cast<double>(m_imagesToTrashAllCount));
    }
    hub.setIsStandardBlocked(true);
    m_sheetShown = true;
    const QStringList work = std::move(paths);
    paths.clear();
    const QString subfolder = subfolderInsteadOfTrash();
    std::atomic<bool> failed{false};
    const auto thread = [this, &ui, work, subfolder, &failed] {
        int64_t counter = m_currentPicTempVar;
        for (qsizetype start = 0; start < work.size(); start += kBatchSize) {
            // One batch at a time; the next starts when the previous one went.
            const qsizetype end = std::min<qsizetype>(start + kBatchSize, work.size());
            counter += end - start;
            for (qsizetype k = start; k < end; ++k) {
                if (!recycle(work[k], subfolder)) {
                    failed = true;
                }
            }
            platform::runOnMainThread([&ui, counter] { ui.setProgressValue(static_cast<double>(counter)); }, false);
        }
        m_currentPicTempVar = counter;
        platform::runOnMainThread([&ui] { ui.endProgressSheet(); }, true);
    };
    ui.runProgressSheet([this, thread] {
        if (m_thread.joinable()) {
            m_thread.join();
        }
        if (m_threading == Threading::OnCaller) {
            thread();
        } else {
            m_thread = std::thread(thread);
        }
    });
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_hadWATrashError = failed;
    hub.validateAlerts();
    if (!m_filesToTrashSortedByFolder.empty()) {
        m_forceTrashProgressSheet = true;
    }
    hub.setIsStandardBlocked(false);
    return m_hadWATrashError;
}

void TrashRun::picsTrashedWithUndeletedOnes(const std::vector<Undeleted>& undeleted, MySingleFolder& folder) {
    m_context.hub.didModifyFolders({&folder});
    if (m_filesToTrashSortedByFolder.empty()) {
        if (!m_hasCollector) {
            picsTrashedWithUndeletedOnesCombined(undeleted, folder);
            return;
        }
        m_errorPicArrayCollector.insert(m_errorPicArrayCollector.end(), undeleted.begin(), undeleted.end());
        const std::vector<Undeleted> all = std::move(m_errorPicArrayCollector);
        m_errorPicArrayCollector.clear();
        m_hasCollector = false;
        picsTrashedWithUndeletedOnesCombined(all, folder);
        return;
    }
    m_hasCollector = true;
    m_errorPicArrayCollector.insert(m_errorPicArrayCollector.end(), undeleted.begin(), undeleted.end());
    verifiedMovePicSelectionToTrashNextOne();
}

void TrashRun::picsTrashedWithUndeletedOnesCombined(const std::vector<Undeleted>& undeleted, MySingleFolder& folder) {
    SavingHub& hub = m_context.hub;
    if (m_filesToTrashSortedByFolder.empty() && m_sheetShown) {
        m_sheetShown = false;
        m_context.ui.setProgressValue(0.0);
        m_context.ui.setProgressMaxValue(1.0);
    }
    if (m_isTrashingOnlyDependents) {
        hub.dependentFilesLeft();
    }
    if (m_cachedLastAffectedFolderFullMediaCount != mediaInPlace(folder)) {
        expertChange::post(ExpertChange::Trashed);
    }
    int64_t mediaUndeleted = 0;
    bool pathFailed = false;
    for (const Undeleted& entry : undeleted) {
        if (const auto* pic = std::get_if<MySinglePic*>(&entry)) {
            m_context.errors.addErrorID(ActionErrorId::TrashFailed, **pic);
            ++mediaUndeleted;
        } else {
            m_context.errors.addErrorID(ActionErrorId::TrashFailed, std::get<QString>(entry));
            pathFailed = true;
        }
    }
    folder.updateFolderValuesOnPicMove();
    folder.sfUpdatePicsFromAndTill();
    chooseNextAndFinish(folder, mediaUndeleted, pathFailed);
}

void TrashRun::showErrorsThen(std::function<void()> then) {
    SavingHub& hub = m_context.hub;
    auto shared = std::make_shared<std::function<void()>>(std::move(then));
    if (!ErrorAlert::showActionErrorAlert(m_context.ui, hub, m_context.errors, nullptr,
                                          m_context.errors.actionErrorsToShow(), [shared] { (*shared)(); })) {
        (*shared)();
    }
}

// The selection after the run: the main item when it stayed, else the next item by the rules of the view in front;
// survivors of a multi-selection stay selected.
void TrashRun::chooseNextAndFinish(MySingleFolder& folder, int64_t mediaUndeleted, bool pathFailed) {
    SavingHub& hub = m_context.hub;
    const std::vector<MySinglePic*> selected = hub.previewOriginSelection();
    MySinglePic* main = hub.previewOriginMainItem();
    MySinglePic* keep = main && !mediaItem::isMovedToTrash(*main) ? main : nullptr;
    std::vector<MySinglePic*> survivors;
    std::vector<MySinglePic*> trashed;
    if (selected.size() >= 2) {
        for (MySinglePic* pic : selected) {
            if (!mediaItem::isMovedToTrash(*pic)) {
                survivors.push_back(pic);
            }
        }
    }
    for (MySinglePic* pic : m_trashSelection) {
        if (mediaItem::isMovedToTrash(*pic)) {
            trashed.push_back(pic);
        }
    }
    m_trashSelection.clear();
    if (survivors.size() < 2) {
        if (survivors.size() == 1) {
            keep = survivors.front();
        }
        survivors.clear();
    }
    if (selected.size() >= 2) {
        survivors.empty() ? hub.multiSelectionRemoveAll() : hub.multiSelectionReplaceAll(survivors);
    }
    hub.removeThumbLayersFor(trashed);

    const std::vector<MySinglePic*> filtered = hub.filteredSource();
    MySinglePic* candidate = nullptr;
    MySinglePic* target = nullptr;
    if (keep) {
        hub.setPicSelectionSilent(*keep);
    } else if (main && hub.isFspOrVqsFspInFront() && hub.stepFullScreenPreviewAfterTrashing()) {
        // The preview chose its next item in its own order.
    } else if (main && hub.isMapActive()) {
        const auto admits = [&hub](const MySinglePic& pic) { return hub.isPicPartOfRestrictedNavSource(pic); };
        candidate = nextPartOfRestrictedNavSourceIn(filtered, indexOf(filtered, main), admits);
    } else if (main) {
        const bool gridMode = !hub.isSelectionListActive() && !hub.isFspInFront();
        std::vector<MySinglePic*> list;
        if (hub.isSelectionListActive()) {
            list = hub.sortedActivePics();
        } else if (hub.isFspInFront()) {
            list = filtered;
        } else {
            const MediaFolder* shown = hub.selectedFolder();
            for (MySinglePic* pic : filtered) {
                if (mediaItem::spSingleFolder(*pic) == shown || pic == main) {
                    list.push_back(pic);
                }
            }
        }
        const int64_t k = indexOf(list, main);
        MySinglePic* next = k >= 0 ? nextNonTrashedIn(list, k) : nullptr;
        if (gridMode && !next) {
            target = nextNonTrashedIn(filtered, indexOf(filtered, main));
        } else if (gridMode && next) {
            const NextChoice choice = stopRule(filtered, *main, *next, {});
            candidate = choice.select;
            target = choice.target;
        } else {
            candidate = next;
        }
        if (candidate) {
            hub.setPicSelectionSilent(*candidate);
        }
    }
    hub.buildNewSource();
    hub.refreshFolderSelectionUI();
    if (folder.sfEditMode() == EditMode::SingleItem) {
        hub.updateSinglePicSelectionUI();
    }
    hub.delayedValidateAlerts();

    // Finishing: errors shown by the rules of the kind of run; then the selection.
    const bool single = m_imagesToTrashCount <= 1;
    const auto finishSelection = [this, survivors, candidate, target] {
        SavingHub& runHub = m_context.hub;
        m_isTrashingInProgress = false;
        if (!survivors.empty()) {
            const bool candidateSurvived = std::find(survivors.begin(), survivors.end(), candidate) != survivors.end();
            runHub.selectThumbKeepingMultiSelection(candidateSurvived ? *candidate : *survivors.front());
        } else if (target) {
            runHub.setSelectionTarget(*target);
        } else if (candidate) {
            runHub.selectThumb(*candidate);
        }
        resumeAllAfterTrashing();
    };
    if (m_isTrashingOnlyDependents) {
        showErrorsThen([this] { resumeAllAfterTrashing(); });
        return;
    }
    const auto isTrashed = [](const MySinglePic* pic) { return mediaItem::isMovedToTrash(*pic); };
    if (std::all_of(filtered.begin(), filtered.end(), isTrashed)) {   // nothing left in the view
        if (pathFailed || mediaUndeleted > 0) {
            showErrorsThen([this] { resumeAllAfterTrashing(); });
        } else {
            resumeAllAfterTrashing();
        }
        if (hub.isBivActivated()) {
            hub.hidePicInfoPopup();
        }
        return;
    }
    if (mediaUndeleted > 0) {
        if (!single && mediaUndeleted == 1) {
            hub.multiSelectionRemoveAll();
        }
        if (single || (main && !mediaItem::isMovedToTrash(*main))) {
            showErrorsThen([this] { resumeAllAfterTrashing(); });
            return;
        }
        showErrorsThen(finishSelection);
        return;
    }
    if (pathFailed) {
        showErrorsThen(finishSelection);
        return;
    }
    finishSelection();
}

void TrashRun::resumeAllAfterTrashing() {
    SavingHub& hub = m_context.hub;
    hub.restoreMirrorMultiSelection();
    m_isTrashingInProgress = false;
    m_forceTrashProgressSheet = false;
    m_hasCollector = false;
    m_errorPicArrayCollector.clear();
    m_trashSelection.clear();
    m_filesToTrashSortedByFolder.clear();
    hub.resumeImports();
    hub.validateFolderName();
    hub.trashRunEnded();
}

// --- Removal from the view ----------------------------------------------------------------------------------------

void TrashRun::removePicSelection() {
    SavingHub& hub = m_context.hub;
    // The preview asks for the movie it shows; elsewhere every selected movie with chapters not saved yet counts.
    ConfirmationAlert alert;
    if (hub.isFspOrVqsFspInFront()) {
        if (const MySinglePic* shown = hub.fullScreenItem(); shown && mediaItem::hasUnsavedMovieChapter(*shown)) {
            alert = removeWithChaptersAlert();
        }
    } else {
        const std::vector<MySinglePic*> selected = hub.previewOriginSelection();
        const auto unsaved = std::count_if(selected.begin(), selected.end(), [](const MySinglePic* pic) {
            return mediaItem::hasUnsavedMovieChapter(*pic);
        });
        if (unsaved > 0) {
            alert = removeSelectionWithChaptersAlert(static_cast<int64_t>(unsaved));
        }
    }
    if (alert.message.isEmpty() || m_context.defaults.boolForKey(kRemoveChaptersAlertSuppressed)) {
        verifiedRemovePicSelection();
        hub.trashRunEnded();
        return;
    }
    // No import changes the view while the question is open; the slideshow waits for the answer.
    hub.silenceImports();
    m_isTrashingInProgress = true;
    hub.setIsStandardBlocked(true);
    m_context.ui.showConfirmation(
        alert, [this](int returnCode, bool suppress) { verifyRemovePicSelectionAlertDidEnd(returnCode, suppress); });
}

ConfirmationAlert TrashRun::removeWithChaptersAlert() {
    ConfirmationAlert alert;
    alert.message = text("confirmRemoveMediumWithChaptersMessageText");
    alert.informative = text("confirmRemoveMediumWithChaptersInformativeText_fsp");
    alert.showsSuppressionBox = true;
    alert.buttons = {text("confirmRemoveFolderWithChaptersDefaultButton"),
                     text("confirmRemoveFolderWithRatingsOtherButton")};
    return alert;
}

ConfirmationAlert TrashRun::removeSelectionWithChaptersAlert(int64_t movies) {
    ConfirmationAlert alert = removeWithChaptersAlert();
    alert.informative = movies == 1 ? text("confirmRemoveMediumWithChaptersInformativeText_single")
                                    : text("confirmRemoveMediumWithChaptersInformativeText_multi").arg(number(movies));
    return alert;
}

void TrashRun::verifyRemovePicSelectionAlertDidEnd(int returnCode, bool suppress) {
    m_context.hub.setIsStandardBlocked(false);
    if (suppress) {
        m_context.defaults.setValue(kRemoveChaptersAlertSuppressed, true);
    }
    if (returnCode == RunUi::kFirstButton) {
        verifiedRemovePicSelection();
    }
    m_isTrashingInProgress = false;
    m_context.hub.resumeImports();
    m_context.hub.trashRunEnded();
}

void TrashRun::removePicSelectionDependentFiles() {
    SavingHub& hub = m_context.hub;
    const std::vector<MySinglePic*> selected = hub.previewOriginSelection();
    std::vector<MySingleFolder*> folders;
    bool removed = false;
    hub.removeFixedValuesFor(selected, false);
    for (MySinglePic* pic : selected) {
        auto* folder = singleFolderOf(mediaItem::spSingleRealFolder(*pic));
        if (!folder) {
            continue;
        }
        if (std::find(folders.cbegin(), folders.cend(), folder) == folders.cend()) {
            folders.push_back(folder);
        }
        if (MySinglePic* partner = mediaItem::bundleDependentImage(*pic)) {
            folder->markThumbAsDeleted(*partner);
            folder->deletePossibleDependentForMaster(*partner);
            folder->setIsAdvanced(true);
            removed = true;
        }
    }
    if (!removed) {
        return;
    }
    for (MySingleFolder* folder : folders) {
        folder->sfUpdatePicsFromAndTill();
    }
    hub.buildNewSource();
    hub.delayedValidateAlerts();
    expertChange::post(ExpertChange::RemovedFromView);
    hub.refreshFolderSelectionUI();
    hub.dependentFilesLeft();
}

void TrashRun::verifiedRemovePicSelection() {
    SavingHub& hub = m_context.hub;
    MySinglePic* main = hub.previewOriginMainItem();
    const std::vector<MySinglePic*> selected = hub.previewOriginSelection();
    if (!main || selected.empty()) {
        return;
    }
    hub.rememberMirrorMultiSelection();
    // The candidates for the next item: the view in front without the other selected items.
    const std::vector<MySinglePic*> filtered = hub.filteredSource();
    std::vector<MySinglePic*> candidates;
    const bool gridMode = !hub.isSelectionListActive() && !hub.isFspInFront();
    if (hub.isSelectionListActive()) {
        candidates = hub.sortedActivePics();
    } else if (hub.isFspInFront()) {
        candidates = filtered;
    } else {
        candidates = hub.sortedVisibleThumbsFromSelectedFolder();
    }
    const QSet<const MySinglePic*> others = [&] {
        QSet<const MySinglePic*> set(selected.begin(), selected.end());
        set.remove(main);
        return set;
    }();
    std::erase_if(candidates, [&others](const MySinglePic* pic) { return others.contains(pic); });
    const int64_t at = indexOf(candidates, main);
    if (at < 0) {
        // Nothing is removed, so nothing is marked missing either.
        hub.restoreMirrorMultiSelection();
        return;
    }
    // The preview in front steps on in its own order, or closes when it has nothing left to show.
    const bool previewStepped = hub.isFspOrVqsFspInFront() && hub.stepFullScreenPreviewAfterTrashing();
    MySinglePic* next = nullptr;
    MySinglePic* target = nullptr;
    const auto pick = [](const std::vector<MySinglePic*>& list, int64_t index, const auto& admits) -> MySinglePic* {
        for (int64_t k = index + 1; k < static_cast<int64_t>(list.size()); ++k) {
            if (admits(*list[static_cast<size_t>(k)])) {
                return list[static_cast<size_t>(k)];
            }
        }
        for (int64_t k = index - 1; k >= 0; --k) {
            if (admits(*list[static_cast<size_t>(k)])) {
                return list[static_cast<size_t>(k)];
            }
        }
        return nullptr;
    };
    if (previewStepped) {
        // Taken again once the removal has let go of every selection.
        next = hub.previewOriginMainItem();
    } else if (hub.isMapActive()) {
        next = pick(candidates, at, [&hub](const MySinglePic& pic) { return hub.isPicPartOfRestrictedNavSource(pic); });
    } else if (!previewStepped) {
        next = pick(candidates, at, [](const MySinglePic&) { return true; });
        if (gridMode && !next) {
            std::vector<MySinglePic*> rest = filtered;
            std::erase_if(rest, [&others](const MySinglePic* pic) { return others.contains(pic); });
            target = pick(rest, indexOf(rest, main), [](const MySinglePic&) { return true; });
        }
    }
    if (gridMode && next) {
        const NextChoice choice = stopRule(filtered, *main, *next, {});
        next = choice.select;
        target = choice.target;
    }
    // Removal goes ahead: only now are the items marked as files that are gone from the view.
    for (MySinglePic* pic : selected) {
        mediaItem::verification(*pic).setFileUnchangedState(FileState::Missing);
        if (MySinglePic* partner = mediaItem::bundleDependentImage(*pic)) {
            mediaItem::verification(*partner).setFileUnchangedState(FileState::Missing);
        }
        if (auto* folder = singleFolderOf(mediaItem::spSingleRealFolder(*pic))) {
            folder->setIsAdvanced(true);
        }
    }
    hub.removeUnverified(selected);
    expertChange::post(ExpertChange::RemovedFromView);
    if (next) {
        hub.selectThumb(*next);
    } else if (target) {
        hub.multiSelectionRemoveAll();
        hub.setSelectionTarget(*target);
    }
    hub.restoreMirrorMultiSelection();
}
