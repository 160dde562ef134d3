#include "folders/import/MediaReimport.h"
#include "platform/ExpertChange.h"

#include "media/item/ItemRenameState.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemInPlaceSave.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <QtCore/QFileInfo>

#include <algorithm>

namespace {

using FileState = MySinglePic::FileState;

bool isInQuickSelection(const MySingleFolder& folder, const MySinglePic& pic) {
    const std::optional<QSet<MySinglePic*>> selection = folder.quickSelection();
    return selection && selection->contains(const_cast<MySinglePic*>(&pic));
}

// The rename state a record carries.
void addRenameState(QVariantMap& record, const QString& targetName, const MySinglePic& from) {
    record.insert(QStringLiteral("cachedTargetName"), targetName);
    record.insert(QStringLiteral("hasCTNAddonCounter"), from.renameState().hasCTNAddonCounter());
    record.insert(QStringLiteral("hasRenameError"), from.hasRenameError());
}

}   // namespace

void MediaReimport::startReimport(Type type) {
    m_type = type;
    ++m_currentReimportId;
}

std::vector<std::pair<MySingleFolder*, std::vector<MySinglePic*>>> MediaReimport::splitByRealFolder(
    const std::vector<MySinglePic*>& pics) {
    std::vector<std::pair<MySingleFolder*, std::vector<MySinglePic*>>> parts;
    for (MySinglePic* pic : pics) {
        auto* folder = pic ? singleFolderOf(pic->spSingleRealFolder()) : nullptr;
        if (!folder) {
            continue;
        }
        auto part = std::find_if(parts.begin(), parts.end(), [folder](const auto& p) { return p.first == folder; });
        if (part == parts.end()) {
            parts.emplace_back(folder, std::vector<MySinglePic*>{});
            part = parts.end() - 1;
        }
        if (std::find(part->second.begin(), part->second.end(), pic) == part->second.end()) {
            part->second.push_back(pic);
        }
    }
    return parts;
}

bool MediaReimport::matchesType(const MySinglePic& pic) const {
    const auto state = pic.verification().bundleUnchangedState();
    switch (m_type) {
    case Type::ChangedOnDisk:
        return fileState::isChangedOnDisk(state);
    case Type::OlderState:
        return state == FileState::Outdated;
    case Type::LastLateLoad:
        return state == FileState::Outdated && pic.importStateRefreshId() == m_lateLoadSessionId;
    }
    return false;
}

bool MediaReimport::removeUnverified(const std::vector<MySinglePic*>& pics) {
    std::vector<MySinglePic*> missing;
    for (MySinglePic* pic : pics) {
        if (pic && pic->verification().bundleUnchangedState() == FileState::Missing) {
            missing.push_back(pic);
        }
    }
    if (missing.empty()) {
        return false;
    }
    m_hub.removeFromSelections(missing);
    for (MySinglePic* pic : missing) {
        pic->setIsMovedToTrash(true);
    }
    // Each medium leaves its own folder's lists, whichever folders the set spans.
    for (const auto& [folder, part] : splitByRealFolder(missing)) {
        folder->movedFilesOutOfFolderAndDeletingThem(part);
        folder->updateFolderValuesOnPicMove();
    }
    m_hub.refreshAfterRemoval();
    return true;
}

bool MediaReimport::removeData(const std::vector<MySinglePic*>& pics) {
    const bool removed = removeUnverified(pics);
    expertChange::post(ExpertChange::Removed);
    return removed;
}

bool MediaReimport::reimportUnverified(const std::vector<MySinglePic*>& pics) {
    bool queued = false;
    // Every medium goes back into its own folder.
    for (const auto& [folder, part] : splitByRealFolder(pics)) {
        std::vector<MySinglePic*> kept;
        std::copy_if(part.begin(), part.end(), std::back_inserter(kept),
                     [this](const MySinglePic* pic) { return matchesType(*pic); });
        if (kept.empty()) {
            continue;
        }
        reimportPics(kept, *folder, *folder);
        queued = true;
    }
    if (queued) {
        expertChange::post(m_type != Type::ChangedOnDisk ? ExpertChange::ReimportedOther
                                                         : ExpertChange::ReimportedChanged);
    }
    return queued;
}

bool MediaReimport::reimportLastLateLoadSession(const std::vector<MySingleFolder*>& openFolders) {
    startReimport(Type::LastLateLoad);
    m_hub.deselectAllTimelines();
    std::vector<MySinglePic*> marked;
    for (MySingleFolder* folder : openFolders) {
        if (folder->isDisconnected()) {
            continue;
        }
        for (MySinglePic* pic : folder->sfPicDetails_fullArray()) {
            if (pic->importStateRefreshId() == m_lateLoadSessionId) {
                marked.push_back(pic);
            }
        }
    }
    if (!m_hub.isSecondTimelineShelf()) {
        return reimportUnverified(marked);
    }
    std::vector<MySinglePic*> onShelf;
    std::vector<MySinglePic*> others;
    for (MySinglePic* pic : marked) {
        (m_hub.isOnShelf(*pic) ? onShelf : others).push_back(pic);
    }
    const bool shelfQueued = reimportUnverified(onShelf);
    return reimportUnverified(others) || shelfQueued;
}

void MediaReimport::reimportPics(const std::vector<MySinglePic*>& pics, MySingleFolder& from, MySingleFolder& to) {
    MySingleFolder::ImportBatch batch = reimportBatch(pics, from, to);
    to.addImportBatch(std::move(batch));
    m_hub.setIsReImporting(true);
    platform::runOnMainThread([this] { m_hub.disableImportAbortButton(); }, true);
    platform::runOnMainThread([&from, &pics] { from.movedFilesOutOfFolderAndDeletingThem(pics); }, true);
    m_hub.reimportMovedFiles(to);
}

MySingleFolder::ImportBatch MediaReimport::reimportBatch(const std::vector<MySinglePic*>& pics,
                                                         const MySingleFolder& from, const MySingleFolder& to) const {
    const bool sameFolder = &from == &to;
    // The load takes the batch as a move import: the items' records restore what the old items carried.
    MySingleFolder::ImportBatch batch;
    batch.isMoveImport = true;
    const auto add = [&batch](const QString& name, QVariantMap record) {
        batch.entries.push_back(
            {name, record.isEmpty() ? std::nullopt : std::optional<QVariantMap>(std::move(record))});
    };
    for (const MySinglePic* pic : pics) {
        if (const MySinglePic* dependent = pic->bundleDependentImage()) {
            add(dependent->spName(), dependentRecord(*dependent, *pic, sameFolder, from));
        }
        add(pic->spName(), masterRecord(*pic, sameFolder, from));
        const QString base = QFileInfo(pic->spName()).completeBaseName();
        for (const QString& extension : pic->spSidecarExtensions()) {
            if (isRealSidecarExtension(extension)) {
                add(base + u'.' + extension, {});
            }
        }
    }
    return batch;
}

QVariantMap MediaReimport::masterRecord(const MySinglePic& pic, bool sameFolder, const MySingleFolder& from) const {
    QVariantMap record;
    const auto yes = [&record](const char* key) { record.insert(QString::fromLatin1(key), true); };
    if (m_hub.isOnShelf(pic)) {
        yes("wasOnShelf");
    }
    if (pic.renameState().hasCachedTargetName()) {
        addRenameState(record, pic.renameState().cachedTargetName(), pic);
    }
    if (!pic.spNameAtImport().isEmpty()) {
        record.insert(QStringLiteral("spNameAtImport"), pic.spNameAtImport());
    }
    if (pic.marker() > 0) {
        record.insert(QStringLiteral("marker"), QVariant::fromValue<qint64>(pic.marker()));
    }
    if (pic.isKeeper()) {
        yes("keeper");
    }
    if (pic.isRejected()) {
        yes("rejected");
    }
    if (!sameFolder || pic.verification().bundleUnchangedState() == FileState::Outdated) {
        if (const std::optional<QByteArray> thumb = m_hub.cachedThumbData(pic)) {
            record.insert(QStringLiteral("movCurrentThumb_data"), *thumb);
        }
    }
    if (pic.isMovie() && pic.movCurrentTime().seconds() != 0.0) {
        record.insert(QStringLiteral("movCurrentTime"), QVariant::fromValue(pic.movCurrentTime()));
    }
    // The chapter position too, which the user may have moved and not saved yet.
    if (pic.isMovie() && pic.movChapterTime().seconds() != 0.0) {
        record.insert(QStringLiteral("movChapterTime"), QVariant::fromValue(pic.movChapterTime()));
    }
    if (!pic.movPositions().isEmpty()) {
        record.insert(QStringLiteral("movPositions"), pic.movPositions());
        if (!pic.currentMovPosKey().isEmpty()) {
            record.insert(QStringLiteral("currentMovPosKey"), pic.currentMovPosKey());
        }
        if (!pic.chapterMovPosKey().isEmpty()) {
            record.insert(QStringLiteral("chapterMovPosKey"), pic.chapterMovPosKey());
        }
    }
    record.insert(QStringLiteral("currentReimportId"), QVariant::fromValue<qint64>(m_currentReimportId));
    if (sameFolder) {
        if (isInQuickSelection(from, pic)) {
            yes("isPartOfCustomQuickSelection");
        }
        if (const platform::OptionalDate modified = pic.dates().spDateTimeModified()) {
            record.insert(QStringLiteral("spDateTimeModified"), QVariant::fromValue(*modified));
        }
        if (const MySinglePic::LocationParts location = pic.location().locationParts(); location.latitude) {
            record.insert(QStringLiteral("gpsLat"), *location.latitude);
            record.insert(QStringLiteral("gpsLong"), location.longitude.value_or(0.0));
            record.insert(QStringLiteral("hasAddedLocation"),
                          QVariant::fromValue<qint64>(addedLocation::number(pic.location().hasAddedLocation())));
        }
        if (pic.isTrackLinkingPrevented()) {
            yes("isTrackLinkingPrevented");
        }
        if (pic.inPlaceSave().shouldBundleAddExifDateTimeTags()) {
            yes("shouldBundleAddExifDateTimeTags");
        }
    }
    if (const MySinglePic* dependent = pic.bundleDependentImage(); dependent && !dependent->isMovie()) {
        yes("isPossibleBundlePicAtMove");
    }
    return record;
}

QVariantMap MediaReimport::dependentRecord(const MySinglePic& dependent, const MySinglePic& master, bool sameFolder,
                                           const MySingleFolder& from) const {
    QVariantMap record;
    const auto yes = [&record](const char* key) { record.insert(QString::fromLatin1(key), true); };
    if (dependent.isMovie()) {
        yes("isPossibleBundlePicAtMove");
    }
    if (master.renameState().hasCachedTargetName()) {
        addRenameState(record,
                       from.adaptedTargetName(master.renameState().cachedTargetName(), dependent,
                                              master.renameState().hasCTNAddonCounter()),
                       master);
    }
    if (!dependent.spNameAtImport().isEmpty()) {
        record.insert(QStringLiteral("spNameAtImport"), dependent.spNameAtImport());
    }
    if (master.isKeeper()) {
        yes("keeper");
    }
    if (master.isRejected()) {
        yes("rejected");
    }
    if (sameFolder) {
        if (isInQuickSelection(from, master)) {
            yes("isPartOfCustomQuickSelection");
        }
        if (const platform::OptionalDate modified = dependent.dates().spDateTimeModified()) {
            record.insert(QStringLiteral("spDateTimeModified"), QVariant::fromValue(*modified));
        }
        if (master.changeStates().hasLocationChange() || master.changeStates().hasSaveErrorLocation()) {
            record.insert(QStringLiteral("hasAddedLocation"),
                          QVariant::fromValue<qint64>(addedLocation::number(dependent.location().hasAddedLocation())));
            if (const MySinglePic::LocationParts location = dependent.location().locationParts(); location.latitude) {
                record.insert(QStringLiteral("gpsLat"), *location.latitude);
                record.insert(QStringLiteral("gpsLong"), location.longitude.value_or(0.0));
            }
        }
    }
    return record;
}

bool MediaReimport::isRealSidecarExtension(const QString& extension) {
    return extension.compare(QStringLiteral("xmp"), Qt::CaseInsensitive) == 0 ||
           extension.compare(QStringLiteral("aae"), Qt::CaseInsensitive) == 0;
}
