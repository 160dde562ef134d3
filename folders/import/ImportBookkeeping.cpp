#include "folders/import/ImportBookkeeping.h"

#include "folders/import/ImportSheetHandover.h"
#include "folders/import/ImportUi.h"
#include "folders/MySingleFolder.h"
#include "platform/FileNames.h"
#include "platform/LocalizedStandardCompare.h"
#include "platform/MainThread.h"
#include "platform/UserDefaults.h"
#include "platform/NotificationNames.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <algorithm>

#include <sys/stat.h>

namespace {

const QString kAdvancedBookmarks = QStringLiteral("advancedBookmarks_7");
using notifications::kDeletedFolders;
using notifications::kNewSubfoldersAdded;

// A folder reference as the settings keep it: {"path", "device", "inode"}.
QVariantMap referenceRecord(const FolderReference& reference) {
    return {{QStringLiteral("path"), reference.path()},
            {QStringLiteral("device"), QVariant::fromValue<quint64>(reference.device())},
            {QStringLiteral("inode"), QVariant::fromValue<quint64>(reference.inode())}};
}

std::optional<FolderReference> referenceOf(const QVariant& stored) {
    const QVariantMap record = stored.toMap();
    const QVariant path = record.value(QStringLiteral("path"));
    bool deviceOk = false;
    bool inodeOk = false;
    const quint64 device = record.value(QStringLiteral("device")).toULongLong(&deviceOk);
    const quint64 inode = record.value(QStringLiteral("inode")).toULongLong(&inodeOk);
    if (path.typeId() != QMetaType::QString || !deviceOk || !inodeOk) {
        return std::nullopt;
    }
    return FolderReference(path.toString(), device, inode);
}

std::optional<uint64_t> deviceOf(const QString& path) {
    struct stat info {};
    if (::stat(platform::encodeFileName(path).constData(), &info) != 0) {
        return std::nullopt;
    }
    return static_cast<uint64_t>(info.st_dev);
}

}   // namespace

ImportBookkeeping::ImportBookkeeping(platform::UserDefaults& defaults, ImportUi& ui, Peers peers)
    : m_defaults(defaults), m_ui(ui), m_peers(std::move(peers)) {
    // A closed folder no longer waits for its completion.
    m_deletedFolders =
        platform::NotificationCenter::main().observe(kDeletedFolders, [this](const platform::Notification& n) {
            const auto* closed = n.objectAs<const std::vector<MySingleFolder*>>();
            if (!closed || !m_silencedImportFolders) {
                return;
            }
            std::erase_if(*m_silencedImportFolders, [closed](MySingleFolder* folder) {
                return std::find(closed->cbegin(), closed->cend(), folder) != closed->cend();
            });
        });
}

ImportBookkeeping::~ImportBookkeeping() { cancelImportSheets(); }

// --- Folders in import ---------------------------------------------------------------------------------------------

void ImportBookkeeping::setStandardBlocked(bool blocked) {
    m_isStandardBlocked = blocked;
    if (m_peers.setStandardBlocked) {
        m_peers.setStandardBlocked(blocked);
    }
}

void ImportBookkeeping::setIsStandardBlocked(bool blocked) { setStandardBlocked(blocked); }

void ImportBookkeeping::increaseFoldersInImportProgress() {
    const int32_t before = m_foldersInImportProgress;
    if (before == 0) {
        ++m_importSession;   // wraps at 16 bits
        m_foldersInImportProgress = 1;
    } else {
        m_foldersInImportProgress = before + 1;
    }
    if (m_foldersInImportProgress == 0) {
        return;
    }
    m_isImporting = true;
    setStandardBlocked(true);
    if (before <= 0 && m_peers.importStateChanged) {
        m_peers.importStateChanged();
    }
}

void ImportBookkeeping::increaseFoldersInReImportProgress() {
    m_isReImporting = true;
    increaseFoldersInImportProgress();
}

void ImportBookkeeping::decreaseFoldersInImportProgress() {
    const int32_t before = m_foldersInImportProgress--;
    if (before > 1) {
        return;
    }
    m_isImporting = false;
    m_isReImporting = false;
    setStandardBlocked(false);
    if (m_peers.importStateChanged) {
        m_peers.importStateChanged();
    }
    if (m_peers.didAddTrack && m_peers.didAddTrack() && m_peers.openMap) {
        m_peers.openMap();
    }
    if (m_foldersInImportProgress < 0) {
        m_foldersInImportProgress = 0;
    }
}

void ImportBookkeeping::decreaseFoldersInImportProgressBy(int64_t count) {
    if (count < 1) {
        return;
    }
    if (count >= 2) {
        m_foldersInImportProgress -= static_cast<int32_t>(count - 1);
    }
    decreaseFoldersInImportProgress();
}

void ImportBookkeeping::importStarted() {
    m_isImportInProgress = true;
    m_isMovieImportInProgress = true;
}

void ImportBookkeeping::importEnded() {
    m_isImportInProgress = false;
    m_isMovieImportInProgress = false;
    if (m_peers.importStateChanged) {
        m_peers.importStateChanged();
    }
    runGpxAfterOtherImports();
    disableThumbBlockingWhenIdle();
}

void ImportBookkeeping::validateImportProgressUI(int64_t remaining, bool abortable) {
    m_foldersLeftToImport = remaining;
    m_isAbortEnabled = abortable;
}

// --- Thumbnails -------------------------------------------------------------------------------------------------------

void ImportBookkeeping::increaseLiveThumbBlock(bool express) {
    ++m_liveThumbBlock;
    if (m_peers.increaseLiveThumbBlock) {
        m_peers.increaseLiveThumbBlock(express);
    }
}

void ImportBookkeeping::decreaseLiveThumbBlock(bool express) {
    m_liveThumbBlock = std::max(0, m_liveThumbBlock - 1);
    if (m_peers.decreaseLiveThumbBlock) {
        m_peers.decreaseLiveThumbBlock(express);
    }
}

void ImportBookkeeping::checkThumbs() {
    if (m_peers.checkThumbs) {
        m_peers.checkThumbs();
    }
}

void ImportBookkeeping::addImageWithoutThumb(MySinglePic& pic) {
    if (m_peers.addImageWithoutThumb) {
        m_peers.addImageWithoutThumb(pic);
    }
}

bool ImportBookkeeping::isThumbCachePurged() const {
    return m_peers.isThumbCachePurged && m_peers.isThumbCachePurged();
}

void ImportBookkeeping::setIsThumbCachePurged(bool purged) {
    if (m_peers.setIsThumbCachePurged) {
        m_peers.setIsThumbCachePurged(purged);
    }
}

void ImportBookkeeping::disableThumbBlockingWhenIdle() {
    // A block left by an import whose folders went another way is lifted once nothing holds it any more.
    if (m_isImportInProgress || m_liveThumbBlock == 0 || areImportsSilenced() || m_isStandardBlocked) {
        return;
    }
    m_liveThumbBlock = 1;
    decreaseLiveThumbBlock(false);
}

// --- Silence ---------------------------------------------------------------------------------------------------------

ImportHub::DropKeys ImportBookkeeping::currentDropKeys() const {
    return m_peers.currentDropKeys ? m_peers.currentDropKeys() : DropKeys{};
}

void ImportBookkeeping::silenceImportsWithoutBlockingThumbs() {
    if (!m_silencedImportFolders) {
        m_silencedImportFolders.emplace();
    }
}

void ImportBookkeeping::silenceImports() {
    m_isPlainlySilenced = true;
    silenceImportsWithoutBlockingThumbs();
    increaseLiveThumbBlock(false);
}

ImportSilenceHold ImportBookkeeping::holdSilenceWithoutBlockingThumbs() {
    ++m_silenceHolds;
    silenceImportsWithoutBlockingThumbs();
    return ImportSilenceHold([this, alive = std::weak_ptr<bool>(m_alive)] {
        if (alive.lock()) {
            giveBackSilenceHold();
        }
    });
}

void ImportBookkeeping::giveBackSilenceHold() {
    if (m_silenceHolds > 0 && --m_silenceHolds == 0 && !m_isPlainlySilenced) {
        endSilence(false);
    }
}

bool ImportBookkeeping::addSilencedImportFolder(MySingleFolder& folder) {
    if (!m_silencedImportFolders) {
        return false;
    }
    if (std::find(m_silencedImportFolders->cbegin(), m_silencedImportFolders->cend(), &folder) ==
        m_silencedImportFolders->cend()) {
        m_silencedImportFolders->push_back(&folder);
    }
    return true;
}

bool ImportBookkeeping::addSubfoldersDuringSilence(const SubfolderAnnouncement& announcement) {
    if (!m_silencedImportFolders) {
        return false;
    }
    m_addedSubfolderDuringSilence.push_back(announcement);
    return true;
}

void ImportBookkeeping::showImportErrorAlert(MySingleFolder& folder) {
    silenceImports();
    addSilencedImportFolder(folder);
    const std::optional<MySingleFolder::ImportErrors> errors = folder.importErrors();
    // The errors are shown once; the folder's completion waits in the silence until the alert is dismissed.
    folder.clearImportErrors();
    m_ui.showImportErrors(folder.sfFolder(), errors ? errors->errorOne : QStringList(),
                          errors ? errors->unattachedSidecars : QStringList(),
                          errors ? errors->unmatchedSidecars : QStringList(),
                          [this, alive = std::weak_ptr<bool>(m_alive)] {
                              if (alive.lock()) {
                                  resumeImports();
                              }
                          });
}

void ImportBookkeeping::resumeImportWithUnblocking(bool unblock) {
    m_isPlainlySilenced = false;
    if (m_silenceHolds > 0) {
        if (unblock) {
            decreaseLiveThumbBlock(false);
        }
        return;
    }
    endSilence(unblock);
}

void ImportBookkeeping::endSilence(bool unblock) {
    if (m_silencedImportFolders) {
        for (MySingleFolder* folder : *m_silencedImportFolders) {
            const std::optional<MySingleFolder::ImportErrors> errors = folder->importErrors();
            if (errors && !errors->isEmpty()) {
                showImportErrorAlert(*folder);
                return;
            }
        }
    }
    const std::vector<MySingleFolder*> held = m_silencedImportFolders.value_or(std::vector<MySingleFolder*>());
    m_silencedImportFolders.reset();
    for (MySingleFolder* folder : held) {
        folder->importCompletedSave(*this);
    }
    if (unblock) {
        decreaseLiveThumbBlock(false);
    }
    const std::vector<SubfolderAnnouncement> announcements = std::exchange(m_addedSubfolderDuringSilence, {});
    for (const SubfolderAnnouncement& announcement : announcements) {
        platform::NotificationCenter::main().post(kNewSubfoldersAdded, &announcement);
    }
    if (m_isTimezoneRefreshPaused) {
        m_isTimezoneRefreshPaused = false;
        if (m_peers.systemTimeZoneDidChange) {
            m_peers.systemTimeZoneDidChange();
        }
    }
    if (m_isImportSheetPaused) {
        m_isImportSheetPaused = false;
        resumeImportSheet();
    } else if (m_isMovieImportSheetPaused) {
        m_isMovieImportSheetPaused = false;
        resumeMovieImportSheet();
    }
}

void ImportBookkeeping::systemTimeZoneDidChange() {
    if (areImportsSilenced()) {
        m_isTimezoneRefreshPaused = true;
    } else if (m_peers.systemTimeZoneDidChange) {
        m_peers.systemTimeZoneDidChange();
    }
}

// --- Import sheets ----------------------------------------------------------------------------------------------------

std::shared_ptr<ImportSheetHandover> ImportBookkeeping::showImportSheet(MySingleFolder& folder) {
    auto handover = std::make_shared<ImportSheetHandover>();
    const bool dateSequence = folder.keyStatesAtImport().value(QStringLiteral("tioDateSequenceEnabled")).toBool();
    m_importSheet = PendingSheet{handover, folder.sfFolder(), dateSequence};
    if (areImportsSilenced()) {
        m_isImportSheetPaused = true;
    } else {
        // Shown in the next pass of the event loop, after what this pass is doing.
        platform::runOnMainThreadLater([this, alive = std::weak_ptr<bool>(m_alive)] {
            if (alive.lock()) {
                resumeImportSheet();
            }
        });
    }
    return handover;
}

void ImportBookkeeping::resumeImportSheet() {
    if (!m_importSheet) {
        return;
    }
    m_isImportSheetOpen = true;
    setStandardBlocked(true);
    m_ui.showFirstDateSheet(m_importSheet->folderName, m_importSheet->dateSequence,
                            [this, alive = std::weak_ptr<bool>(m_alive)] {
                                if (alive.lock()) {
                                    closeImportSheet();
                                }
                            });
}

void ImportBookkeeping::closeImportSheet() {
    if (m_importSheet) {
        m_importSheet->handover->close();
        m_importSheet.reset();
    }
    setStandardBlocked(false);
    m_isImportSheetOpen = false;
}

std::shared_ptr<ImportSheetHandover> ImportBookkeeping::showMovieImportSheet(const QString& folderName) {
    auto handover = std::make_shared<ImportSheetHandover>();
    m_movieImportSheet = PendingSheet{handover, folderName, false};
    if (areImportsSilenced()) {
        m_isMovieImportSheetPaused = true;
    } else {
        resumeMovieImportSheet();
    }
    return handover;
}

void ImportBookkeeping::resumeMovieImportSheet() {
    if (!m_movieImportSheet) {
        return;
    }
    m_isImportSheetOpen = true;
    setStandardBlocked(true);
    m_ui.showMovieSheet(m_movieImportSheet->folderName, [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (alive.lock()) {
            closeMovieImportSheet();
        }
    });
}

void ImportBookkeeping::closeMovieImportSheet() {
    if (m_movieImportSheet) {
        m_movieImportSheet->handover->close();
        m_movieImportSheet.reset();
    }
    setStandardBlocked(false);
    m_isImportSheetOpen = false;
}

void ImportBookkeeping::cancelImportSheets() {
    for (std::optional<PendingSheet>* sheet : {&m_importSheet, &m_movieImportSheet}) {
        if (*sheet) {
            (*sheet)->handover->cancel();
            sheet->reset();
        }
    }
    m_isImportSheetPaused = false;
    m_isMovieImportSheetPaused = false;
}

// --- Granted folders -----------------------------------------------------------------------------------------------

std::optional<FolderReference> ImportBookkeeping::storedReference(const QVariant& record) {
    return referenceOf(record);
}

QVariant ImportBookkeeping::storedEntry(const FolderReference& reference, const QString& displayPath) {
    return QVariantList{referenceRecord(reference), displayPath};
}

bool ImportBookkeeping::hasAdvancedBookmarks() const {
    return !m_defaults.value(kAdvancedBookmarks).toList().isEmpty();
}

void ImportBookkeeping::updateAdvancedBookmarks() {
    std::vector<AdvancedBookmark> resolved;
    for (const QVariant& stored : m_defaults.value(kAdvancedBookmarks).toList()) {
        const QVariantList entry = stored.toList();
        if (entry.isEmpty()) {
            continue;
        }
        const std::optional<FolderReference> reference = referenceOf(entry.first());
        if (!reference) {
            continue;
        }
        if (const QString path = reference->resolvedPath(); !path.isEmpty()) {
            resolved.push_back({*reference, displayPathForPath(path), true});
        } else if (entry.size() >= 2) {
            resolved.push_back({*reference, entry.at(1).toString(), false});
        }
    }
    if (resolved.size() >= 2) {
        std::stable_sort(resolved.begin(), resolved.end(), [](const AdvancedBookmark& a, const AdvancedBookmark& b) {
            return platform::localizedStandardCompare(a.displayPath, b.displayPath) < 0;
        });
    }
    m_advancedBookmarks = std::move(resolved);
}

std::optional<QString> ImportBookkeeping::advancedBookmarkForFolderPath(const QString& path) const {
    const QString clean = QDir::cleanPath(path);
    for (const AdvancedBookmark& bookmark : m_advancedBookmarks) {
        if (!bookmark.resolves) {
            continue;
        }
        const QString granted = bookmark.reference.resolvedPath();
        if (granted.isEmpty()) {
            continue;
        }
        const QString base = QDir::cleanPath(granted);
        const bool covers = clean == base || clean.startsWith(base == QLatin1String("/") ? base : base + u'/');
        // A grant covers its own file system only: a removable volume mounted below it is not granted with it.
        if (covers && deviceOf(base) && deviceOf(base) == deviceOf(clean)) {
            return base;
        }
    }
    return std::nullopt;
}

QString ImportBookkeeping::displayPathForPath(const QString& path) {
    QString display = QStringLiteral("/");
    for (const QString& component : path.split(u'/', Qt::SkipEmptyParts)) {
        display += component + u'/';
    }
    return display;
}

// --- Tracks and state packages ----------------------------------------------------------------------------------------

void ImportBookkeeping::addSingleTrackInImport(const DroppedItem& track) {
    m_singleTrackInImport.insert(track.path, track);
}

void ImportBookkeeping::removeSingleTrackInImport(const QString& path) { m_singleTrackInImport.remove(path); }

void ImportBookkeeping::runGpxAfterOtherImports() {
    const int64_t open = m_peers.openFolderCount ? m_peers.openFolderCount() : 0;
    if (!m_singleTrackInImport.isEmpty() && open > 0) {
        const QList<DroppedItem> tracks = m_singleTrackInImport.values();
        processSingleImportedGpxs(std::vector<DroppedItem>(tracks.cbegin(), tracks.cend()));
    }
    m_singleTrackInImport.clear();
}

void ImportBookkeeping::processSingleImportedGpxs(const std::vector<DroppedItem>& tracks) {
    if (m_peers.processSingleImportedGpxs) {
        m_peers.processSingleImportedGpxs(tracks);
    }
}

void ImportBookkeeping::processProjects(const QStringList& paths, int64_t type) {
    if (m_peers.processProjects) {
        m_peers.processProjects(paths, type);
    }
}

// --- A folder's import ended -----------------------------------------------------------------------------------------

void ImportBookkeeping::importCompleted(MySingleFolder& folder) {
    decreaseLiveThumbBlock(folder.isEXIFIgnored());
    checkThumbs();
}

void ImportBookkeeping::importStoppedBeforeChanges(MySingleFolder& folder) {
    decreaseLiveThumbBlock(folder.isEXIFIgnored());
    checkThumbs();
}

void ImportBookkeeping::importDidEnd(MySingleFolder& folder, bool newlyOpened) {
    const bool bringsTracks = !folder.gpxAddedPaths().isEmpty() && !folder.isEXIFIgnored();
    if (!folder.gpxAddedPaths().isEmpty()) {
        if (folder.isEXIFIgnored()) {
            folder.setGpxAddedPaths({});
        }
        if (m_peers.processImportedGpxs) {
            m_peers.processImportedGpxs(folder);
        }
    }
    // The one open folder becomes the selected folder while none is; a further folder leaves the user's choice as
    // it is, unless the user opened it and its tracks are what the map now shows: then the map and the views show
    // that folder's pins beside its tracks, not those of the folder selected before. A subfolder found by the
    // import, or a folder loaded again, never moves the selection.
    const int64_t open = m_peers.openFolderCount ? m_peers.openFolderCount() : 0;
    const bool selected = m_peers.hasSelectedFolder && m_peers.hasSelectedFolder();
    const bool openedWithTracks = newlyOpened && folder.importDepth() <= 0 && bringsTracks;
    if ((openedWithTracks || (open == 1 && !selected)) && m_peers.selectFolder) {
        m_peers.selectFolder(folder);
    }
}
