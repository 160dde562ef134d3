#include "folders/import/LateLoading.h"

#include "folders/MySingleFolder.h"
#include "media/MediaFolder.h"
#include "media/item/ItemThumbs.h"
#include "media/item/ItemImageValues.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemFileRefresh.h"
#include "media/item/ItemIntake.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemRecheck.h"
#include "media/item/ItemLivePhotoTimes.h"
#include "media/readers/MySingleFolderDataReader.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/ProgressStep.h"

#include <QtCore/QLocale>

#include <algorithm>

namespace {

using FileState = MySinglePic::FileState;

// The last folder record version whose items may hold values an older reading left out.
constexpr int64_t kLastOlderFolderVersion = 81;

}   // namespace

LateLoading::LateLoading(Hub& hub) : m_hub(hub) {}

LateLoading::~LateLoading() {
    m_isLoadMissingAllValuesAborted = true;
    {
        std::lock_guard lock(m_handover->mutex);
        m_handover->stopping = true;
    }
    m_handover->served.notify_all();
    m_guard.end();
    waitUntilDone();
}

bool LateLoading::loadMissingImageValuesCheckOnlySelected(bool onlySelected, std::function<void()> done) {
    if (m_hub.isAppBlocked() || m_isLateLoadRunning) {
        if (m_isLateLoadRunning) {
            m_hub.beep();
        }
        return false;
    }
    std::vector<MySingleFolder*> folders;
    if (onlySelected) {
        if (MediaFolder* selected = m_hub.selectedFolder()) {
            for (MediaFolder* member : selected->folders()) {
                if (auto* folder = singleFolderOf(member)) {
                    folders.push_back(folder);
                }
            }
        }
    } else {
        for (MySingleFolder* folder : m_hub.openFolders()) {
            const std::vector<MySinglePic*> pics = folder->sfPicDetails_fullArray();
            if (std::any_of(pics.begin(), pics.end(),
                            [](const MySinglePic* pic) { return pic->changeStates().isDataMissingAndCanBeLoaded(); })) {
                folders.push_back(folder);
            }
        }
    }
    // Nothing to load (no selected folder, or nothing missing): no sheet, and nothing stays silenced.
    if (folders.empty()) {
        m_hub.beep();
        return false;
    }
    return loadMissingAllValues(folders, std::move(done));
}

bool LateLoading::loadMissingAllValues(const std::vector<MySingleFolder*>& folders, std::function<void()> done) {
    if (m_isLateLoadRunning || (m_hub.isAppBlocked() && !m_hub.isRestoreInProgress())) {
        if (!m_hub.isRestoreInProgress()) {
            m_hub.beep();
        }
        return false;
    }
    if (folders.empty()) {
        return false;   // the progress text names the folder at the current index: an empty list is no request
    }
    m_isLateLoadRunning = true;
    m_done = std::move(done);
    m_hub.increaseLiveThumbBlock();
    m_hub.setIsStandardBlocked(true);
    m_hub.silenceImports();
    m_silenced = true;
    m_hub.showProgressSheet(!m_hub.isRestoreInProgress());
    updateProgressUIForFolder(folders, 0, static_cast<int64_t>(folders.front()->sfPicDetails_fullArray().size()));
    if (folders.size() >= 2) {
        m_hub.setSecondaryProgress(0, static_cast<int64_t>(folders.size()));
    }
    m_isLoadMissingAllValuesAborted = false;
    ++m_lateLoadSessionId;
    waitUntilDone();
    m_worker = std::thread([this, folders, restoring = m_hub.isRestoreInProgress()] { run(folders, restoring); });
    return true;
}

void LateLoading::abortLoadingMissingAllValues() { m_isLoadMissingAllValuesAborted = true; }

void LateLoading::waitUntilDone() {
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

bool LateLoading::runOnMainThreadAndWait(std::function<void()> work) {
    const uint64_t ticket = ++m_lastPosted;
    platform::runOnMainThread(
        [handover = m_handover, alive = m_guard.watcher(), work = std::move(work), ticket] {
            alive.runIfAlive(work);
            {
                std::lock_guard lock(handover->mutex);
                handover->lastServed = std::max(handover->lastServed, ticket);
            }
            handover->served.notify_all();
        },
        false);
    std::unique_lock lock(m_handover->mutex);
    m_handover->served.wait(lock, [&] { return m_handover->lastServed >= ticket || m_handover->stopping; });
    return !m_handover->stopping;
}

void LateLoading::updateProgressUIForFolder(const std::vector<MySingleFolder*>& folders, size_t index,
                                            int64_t maximum) {
    m_hub.setProgress(0, maximum);
    if (folders[index]->count() > 1 && folders.size() >= 2) {
        m_hub.setSecondaryProgress(static_cast<int64_t>(index) + 1, static_cast<int64_t>(folders.size()));
    }
    const QString text = platform::localized(QStringLiteral("quickSelections_loadingMissingData"));
    if (folders.size() == 1) {
        m_hub.setProgressText(text);
    } else {
        const QLocale locale;
        m_hub.setProgressText(
            QStringLiteral("%1 ( %2 / %3 )")
                .arg(text, locale.toString(qint64(index) + 1), locale.toString(qint64(folders.size()))));
    }
}

void LateLoading::run(std::vector<MySingleFolder*> folders, bool restoring) {
    const int64_t session = m_lateLoadSessionId;
    for (size_t index = 0; index < folders.size(); ++index) {
        MySingleFolder& folder = *folders[index];
        std::vector<MySinglePic*> items = folder.sfPicDetails_fullArray();
        for (MySinglePic* dependent : folder.bundleDependentsLivePhotos()) {
            items.push_back(dependent);
        }
        for (MySinglePic* dependent : folder.bundleDependentsRawAndJPG()) {
            items.push_back(dependent);
        }
        const auto count = static_cast<int64_t>(items.size());
        if (!runOnMainThreadAndWait(
                [this, &folders, index, count] { updateProgressUIForFolder(folders, index, count); })) {
            return;   // the loading is going
        }
        if (!folder.unlockedSecUrl()) {
            continue;   // not reachable: the next folder
        }
        const int64_t step = platform::progressStepForCount(count);
        bool aborted = false;
        for (int64_t k = 0; k < count; ++k) {
            if (((k + 1) % step == 0 || k + 1 == count) &&
                !runOnMainThreadAndWait([this, k, count] { m_hub.setProgress(k + 1, count); })) {
                return;
            }
            loadMissingValuesOfItem(*items[static_cast<size_t>(k)], folder, session, m_hub, restoring);
            if (m_isLoadMissingAllValuesAborted) {
                aborted = true;
                break;
            }
        }
        if (aborted) {
            break;
        }
    }
    const platform::LifetimeGuard::Watcher alive = m_guard.watcher();
    platform::runOnMainThread([this, alive] { alive.runIfAlive([this] { loadImageValuesOperationIsDone(); }); }, false);
}

void LateLoading::loadImageValuesOperationIsDone() {
    m_hub.endProgressSheet();
    m_isLateLoadRunning = false;
    m_hub.setIsStandardBlocked(false);
    m_hub.decreaseLiveThumbBlock();
    // Before anything reads the links (the restore's source rebuild and warnings) and before paused imports go on.
    relinkLivePhotos();
    if (m_silenced) {
        m_silenced = false;
        m_hub.resumeImports();
    }
    if (std::function<void()> done = std::move(m_done)) {
        m_done = nullptr;
        done();
    }
    m_hub.redrawAfterLateLoad();
}

void LateLoading::relinkLivePhotos() {
    // Movie values the load brought (still times, durations) move the stills' exact times: the overlapping Live
    // Photos are found again from scratch.
    for (MySingleFolder* folder : m_hub.openFolders()) {
        for (MySinglePic* pic : folder->sfPicDetails_fullArray()) {
            pic->setCompoundLivePhotoPrev(nullptr);
            pic->setCompoundLivePhotoNext(nullptr);
            pic->livePhotoTimes().setLivePhotoExactTimeCached(std::nullopt);
        }
        folder->refreshCompoundLivePhotosStates();
    }
}

bool LateLoading::restoreOnlyStep(MySinglePic& pic, MySingleFolder& folder, int64_t session) {
    if (pic.thumbs().isThumbSuppressed() && folder.isEXIFIgnored()) {
        pic.setImportedState(MySinglePic::ImportedState::NothingToAdd);
        return true;
    }
    if (folder.lastConnectedState() > kLastOlderFolderVersion) {
        return false;
    }
    // What only a new import can take: the item counts as one of an older state until it is imported again.
    const auto markForReImport = [&pic, session] {
        pic.setWouldBenefitFromReImport(1);
        pic.setImportStateRefreshId(session);
        pic.verification().setFileUnchangedState(FileState::Outdated);
        pic.setDidLateLoadThisSession(true);
    };
    const FileFormat format = pic.fileFormatType();
    if (pic.spType() == DateSource::StillFileDate && (format == FileFormat::kJpeg || format == FileFormat::kPng) &&
        pic.fileRefresh().wouldBenefitFromNullerRefresh()) {
        markForReImport();
        return true;
    }
    if (fileFormat::hasMdtaDate(format) && !folder.isDisconnected() &&
        pic.verification().updatedUnchangedFileState() == FileState::Unchanged) {
        const QVariantMap header = folder.movieDictForMov(pic);
        const bool hasDates = header.contains(QStringLiteral("QtCreationdateData")) ||
                              header.contains(QStringLiteral("creaDateData")) ||
                              header.contains(QStringLiteral("modDateData"));
        if (pic.spType() == DateSource::MovieFileDate && hasDates) {
            markForReImport();
            return true;
        }
        if (!pic.location().hasLocationEditableData()) {
            pic.intake().setMovieLocationAttributesFromMVHDData(header);
        }
    }
    if (!metadataIncludedState::isIncluded(pic.metaDataIncludedState()) ||
        !importedState::isCompleted(pic.importedState())) {
        return false;
    }
    // A completed item of an older reading: only its location may be missing, in the file's XMP or the sidecar.
    if (!pic.location().hasLocation() && pic.importedState() == ImportedState::Completed) {
        if (pic.wouldBenefitFromReImport() == 0) {
            pic.fileRefresh().refreshFileFormatType();
        }
        pic.imageValues().lateSearchXmpLocation(true);
        pic.setDidLateLoadThisSession(true);
    }
    if (const QString sidecar = pic.spXMPPath(); !pic.location().hasLocation() && !sidecar.isEmpty()) {
        pic.recheck().addRelevantSidecarInfos(
            MySingleFolderDataReader::metadataFromXMPSidecarAtPath(sidecar).value_or(QVariantMap()));
        pic.setDidLateLoadThisSession(true);
    }
    return true;
}

void LateLoading::loadMissingValuesOfItem(MySinglePic& pic, MySingleFolder& folder, int64_t session, Hub& hub,
                                          bool restoring) {
    if (restoring && restoreOnlyStep(pic, folder, session)) {
        pic.setDidLateLoadThisSession(true);
        return;
    }
    if (!folder.isDisconnected() && pic.verification().updatedUnchangedFileState() == FileState::Unchanged) {
        if (pic.isMovie()) {
            if (!metadataIncludedState::isIncluded(pic.metaDataIncludedState()) &&
                !importedState::isRechecked(pic.importedState())) {
                hub.lateloadInfosForMov(pic);
            }
        } else if (!metadataIncludedState::isIncluded(pic.metaDataIncludedState()) ||
                   !importedState::isCompleted(pic.importedState())) {
            pic.imageValues().completeImageValuesLater();
        }
        pic.location().lateLoadEditableLocationData();
        if (importedState::isRechecked(pic.importedState())) {
            pic.setImportStateRefreshId(session);
        } else {
            refreshImportedStateFor(folder, pic, session);
        }
    }
    pic.setDidLateLoadThisSession(true);
}

void LateLoading::refreshImportedStateFor(MySingleFolder& folder, MySinglePic& pic, int64_t session) {
    using Imported = MySinglePic::ImportedState;
    pic.setImportStateRefreshId(session);
    if (folder.isEXIFIgnored()) {
        pic.setImportedState(Imported::NothingToAdd);
        return;
    }
    const bool benefits = pic.wouldBenefitFromReImport() != 0;
    Imported state = Imported::NothingToAdd;
    if (pic.recheck().shouldRecheck(1)) {
        const QVariantMap data = folder.datesDataForPic(pic);
        if (!data.isEmpty()) {
            pic.recheck().applyData(data, 1);
        }
        state = benefits ? Imported::WouldBenefitFromReImport : Imported::NothingToAdd;
    } else if (pic.recheck().shouldRecheck(2)) {
        const QVariantMap data = folder.datesDataForPic(pic);
        const bool applied = !data.isEmpty() && pic.recheck().applyData(data, 2);
        state = benefits  ? Imported::WouldBenefitFromReImport
                : applied ? Imported::RecheckAddedOffsetTimes
                          : Imported::NothingToAdd;
    } else if (pic.recheck().shouldRecheck(3)) {
        const QVariantMap data = folder.movieDictForMov(pic);
        const bool applied = !data.isEmpty() && pic.recheck().applyData(data, 3);
        state = benefits  ? Imported::WouldBenefitFromReImport
                : applied ? Imported::RecheckAddedMovieMetadataDate
                          : Imported::NothingToAdd;
    }
    pic.setImportedState(state);
}
