#include "folders/SingleItemSaveRun.h"

#include "media/AppHub.h"
#include "media/MediaFolder.h"
#include "media/SaveErrorId.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemInPlaceSave.h"
#include "media/item/ItemNewDates.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "media/writing/SaveUndoRecords.h"
#include "platform/SharedFileUpdate.h"
#include "platform/UserDefaults.h"

#include <optional>

namespace {

using FilesOfType = ItemInPlaceSave::SaveFilesOfType;

}   // namespace

SingleItemSaveRun::SingleItemSaveRun(const SaveContext& tracks, platform::UserDefaults& defaults,
                                     bool isSavingPhotosWithoutDateChangesEnabled, const QString& journalFolder)
    : m_tracks(tracks), m_defaults(defaults),
      m_options(SaveOptions::cachedSaveOptions(defaults, SaveOptions::nowDateWithoutSubSeconds(),
                                               isSavingPhotosWithoutDateChangesEnabled)),
      m_rolledBack(platform::InPlaceUndoJournal::rollBackLeftovers(journalFolder)), m_journal(journalFolder) {}

SingleItemSaveRun::~SingleItemSaveRun() { finish(); }

std::optional<GPXPointInfos> SingleItemSaveRun::infosForPic(const MySinglePic& pic) const {
    return m_tracks.infosForPic(pic);
}

double SingleItemSaveRun::timeCorrectionForTrackKey(const QString& trackKey) const {
    return m_tracks.timeCorrectionForTrackKey(trackKey);
}

bool SingleItemSaveRun::finish() {
    const Scope scope(*this);
    m_xtController.cleanup();
    const std::vector<MySinglePic*> unsynced = m_written.sync();
    for (MySinglePic* pic : unsynced) {
        addErrorID(errorListId(SaveErrorId::CannotWrite), *pic);
    }
    m_journal.finish();
    return unsynced.empty();
}

void SingleItemSaveRun::prepare(const std::vector<MySinglePic*>& pics) {
    m_journal.prepare(SaveUndoRecords::forItems(pics));
}

SingleItemSaveRun::Outcome SingleItemSaveRun::saveItem(MySinglePic& pic) {
    const Scope scope(*this);
    size_t firstError = 0;
    {
        std::lock_guard lock(m_errorsMutex);
        firstError = m_errors.size();
    }
    Outcome outcome;
    MySinglePic* dependent = mediaItem::bundleDependentImage(pic);

    // The pre-save check verifies every file afresh, whatever was checked before; each file's check and writes go
    // through one open.
    const platform::SharedFileUpdate picOpen(mediaItem::spPath(pic));
    std::optional<platform::SharedFileUpdate> dependentOpen;
    if (dependent) {
        dependentOpen.emplace(mediaItem::spPath(*dependent));
    }
    mediaItem::verification(pic).setLastCheckedAt(std::nullopt);
    if (dependent) {
        mediaItem::verification(*dependent).setLastCheckedAt(std::nullopt);
    }
    mediaItem::verification(pic).updatedBundleUnchangedState();
    outcome.preSaveErrors = mediaItem::verification(pic).checkFileUnchangedStateForSaveRenameErrors();

    // The new dates with the run's options (the dependent's along), and what the pre-save check finds in them.
    mediaItem::newDates(pic).calculateNewDatesWithCachedPrefSettings(&m_options);
    PreSaveErrors found;
    for (MySinglePic* member : {&pic, dependent}) {
        if (!member) {
            continue;
        }
        for (const QString& key : mediaItem::newDates(*member).checkCalculatedValuesForSaveErrors()) {
            found[key].insert(member);
            outcome.preSaveErrors.insert(key);
        }
    }
    m_preSaveErrors = found;

    // A master here only for its group's harmonisation writes its dependent alone, unless it failed before.
    const bool onlyDependent = dependent && !m_options.isSavingPhotosWithoutDateChangesEnabled &&
                               !mediaItem::changeStates(pic).isUnsavedIgnoringSaveError() &&
                               !mediaItem::changeStates(pic).hasSaveError();
    {
        const platform::WriteGuard::Scope journaled(m_journal);
        outcome.saved =
            onlyDependent
                ? mediaItem::inPlaceSave(*dependent).verifyFileAndSaveChanges(true, FilesOfType::DependentAlone)
                : mediaItem::inPlaceSave(pic).verifyFileAndSaveChanges(true);
    }
    m_journal.markDone(SaveUndoRecords::filesOf(onlyDependent ? *dependent : pic));
    m_written.add(pic);
    m_preSaveErrors.clear();

    const MediaFolder* folder = mediaItem::spSingleRealFolder(pic);
    if (outcome.saved && folder && folder->sfEditMode() == EditMode::SingleItem &&
        mediaItem::dates(pic).singlePicModification() != 0.0) {
        mediaItem::dates(pic).updateSinglePicModificationBy(-mediaItem::dates(pic).singlePicModification());
    }

    std::lock_guard lock(m_errorsMutex);
    for (size_t i = firstError; i < m_errors.size(); ++i) {
        outcome.errorIds.push_back(m_errors[i].first);
    }
    return outcome;
}

std::vector<std::pair<int64_t, const MySinglePic*>> SingleItemSaveRun::errors() const {
    std::lock_guard lock(m_errorsMutex);
    return m_errors;
}

void SingleItemSaveRun::addErrorID(int64_t errorId, MySinglePic& pic) {
    std::lock_guard lock(m_errorsMutex);
    m_errors.emplace_back(errorId, &pic);
}
