// The end of a folder's load, on the main thread: the new items join the folder, subfolders are announced, the
// change is posted and the hub learns that the import ended.

#include "folders/MySingleFolder.h"
#include "platform/ExpertChange.h"

#include "folders/import/ImportDelayer.h"
#include "folders/import/ImportHub.h"
#include "folders/import/SubfolderAnnouncement.h"
#include "media/item/ItemQueries.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

namespace {

using notifications::kImportRemovesDelayer;
using notifications::kNewSubfoldersAdded;
using notifications::kShelfImportCompleted;

}   // namespace

void MySingleFolder::importCompletedWithSubfolders(const ImportHandOver& handOver, ImportHub& hub) {
    sendAdvanceProgressBarMessageHalf();

    if (!handOver.subfolders.empty()) {
        if (importDepth() < 0) {
            setImportDepth(0);
        }
        const SubfolderAnnouncement announcement{handOver.subfolders, this, importDepth() + 1};
        if (!hub.addSubfoldersDuringSilence(announcement)) {
            platform::NotificationCenter::main().post(kNewSubfoldersAdded, &announcement);
        }
    }
    setImportDepth(0);

    std::vector<MySinglePic*> arrived;
    std::optional<std::vector<MySinglePic*>> waiting;
    {
        std::lock_guard lock(m_mediaMutex);
        waiting = std::exchange(m_picsImportedAndTempStoredUntilAllReady, std::nullopt);
        if (waiting) {
            m_fullArray.insert(m_fullArray.end(), waiting->cbegin(), waiting->cend());
        }
    }
    if (waiting) {
        arrived = *waiting;
        if (hub.hasShelfTimeline()) {
            const std::vector<MySinglePic*> listed = sfPicDetails_fullArray();
            const MySinglePic* first = listed.empty() ? nullptr : listed.front();
            std::vector<MySinglePic*> chosen;
            for (MySinglePic* pic : arrived) {
                bool toShelf = false;
                if (!handOver.addToShelf) {
                    toShelf = (sfEditMode() == EditMode::Folder && first && hub.isOnShelf(*first)) ||
                              mediaItem::forceGroupInView(*pic) == 2;
                } else if (!(sfEditMode() == EditMode::Folder && first && hub.isInSourceWithoutShelfs(*first))) {
                    toShelf = mediaItem::forceGroupInView(*pic) != 1;
                }
                if (toShelf) {
                    chosen.push_back(pic);
                }
            }
            if (!chosen.empty()) {
                platform::NotificationCenter::main().post(kShelfImportCompleted, &chosen);
            }
        }
    }

    updateFolderValuesOnPicMove();

    if (!hub.addSilencedImportFolder(*this)) {
        const std::optional<ImportErrors> errors = importErrors();
        if (errors && !errors->isEmpty()) {
            hub.showImportErrorAlert(*this);
        } else {
            importCompletedSave(hub);
        }
    }

    if (picsDelayedAtImportDueToCombAction()) {
        platform::NotificationCenter::main().post(kImportRemovesDelayer, static_cast<MediaFolder*>(this));
    }

    refreshCompoundLivePhotosStates();
    hub.validateStaticAlertsForFolder(*this);
    hub.validateAlerts();

    const int64_t before = tempFullMediaCountBeforeImport();
    const bool newlyOpened = before == kNewFolderMediaCount;
    if (newlyOpened) {
        expertChange::post(ExpertChange::FolderAdded);
        setTempFullMediaCountBeforeImport(0);
    } else if (before != 0) {
        const int64_t now = fullMediaCount() == 0 ? -1 : fullMediaCount();
        if (now != before) {
            expertChange::post(ExpertChange::MediaAdded);
            setTempFullMediaCountBeforeImport(0);
        }
    }

    if (!handOver.isMoveImport) {
        hub.importDidEnd(*this, newlyOpened);
    } else if (!arrived.empty()) {
        hub.finishedReimport(*this, arrived);
    }
}

void MySingleFolder::importCompletedSave(ImportHub& hub) {
    sfUpdatePicsFromAndTill();
    sendClearProgressBarMessage();
    hub.importCompleted(*this);
    if (fixedDates() != 0) {
        hub.setDocumentEdited(true);
    }
    hub.refreshAfterImportOf(*this);
}

void MySingleFolder::importStoppedBeforeChanges(ImportHub& hub) {
    sfUpdatePicsFromAndTill();
    sendClearProgressBarMessage();
    hub.importStoppedBeforeChanges(*this);
}
