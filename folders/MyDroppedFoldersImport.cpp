// The import pipeline of the open-folders collection: drop items, the triage and the expansion of a drop, the folder
// records of its entries, the queue and its one analysis thread, cancelling, and the drop's date sequence.

#include "folders/MyDroppedFolders.h"

#include "folders/FolderSidebar.h"
#include "folders/watch/FolderWatching.h"
#include "folders/import/ImportDelayer.h"
#include "folders/import/ImportHub.h"
#include "folders/import/ImportRequest.h"
#include "folders/import/ImportUi.h"
#include "folders/MySingleFolder.h"
#include "folders/import/SubfolderAnnouncement.h"
#include "media/AppHub.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemDates.h"
#include "platform/FileNames.h"
#include "platform/Localized.h"
#include "platform/LocalizedStandardCompare.h"
#include "platform/MainThread.h"
#include "platform/TimeZone.h"
#include "platform/UserDefaults.h"
#include "platform/NotificationNames.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>

#include <algorithm>
#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcImport, "horavane.folders.import")

using platform::Date;

using notifications::kChangedFolderEditMode;
const QString kPhotosLibraryMarker = QStringLiteral(".photoslibrary/");
const QString kAdvancedBookmarks = QStringLiteral("advancedBookmarks_7");
// lastConnectedState of a record the import made: the state version it was connected in.
constexpr int64_t kConnectedStateVersion = 90;

QString extensionOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot <= slash + 1 ? QString() : path.mid(dot + 1);
}

bool isGpxPath(const QString& path) { return extensionOf(path).toLower() == QLatin1String("gpx"); }

QString parentPathOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString lastComponentOf(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

ImportAlert alertOf(const char* messageKey, const QString& message, const QString& informative,
                    std::initializer_list<const char*> buttons, int defaultCode) {
    ImportAlert alert;
    alert.messageKey = QLatin1String(messageKey);
    alert.messageText = message;
    alert.informativeText = informative;
    for (const char* button : buttons) {
        alert.buttonKeys.append(QLatin1String(button));
        alert.buttonTitles.append(platform::localized(QLatin1String(button)));
    }
    alert.defaultReturnCode = defaultCode;
    return alert;
}

}   // namespace

// --- Drop items ----------------------------------------------------------------------------------------------------

std::optional<DroppedItem> MyDroppedFolders::pathAndBookmarkFromAccessable(const QString& path) {
    const QFileInfo info(path);
    const bool isDirectory = info.isDir();
    if (isDirectory && MySingleFolder::isFilePackage(path)) {
        if (info.suffix() == QLatin1String("vaneing")) {
            return DroppedItem{path, std::nullopt, std::nullopt, true};
        }
        return std::nullopt;
    }
    const QString clean = QDir::cleanPath(path);
    if (isDirectory || isGpxPath(path)) {
        std::optional<FolderReference> reference = FolderReference::forPath(clean);
        if (!reference) {
            return std::nullopt;
        }
        return isDirectory ? DroppedItem{clean, std::move(reference), std::nullopt, false}
                           : DroppedItem{clean, std::nullopt, std::move(reference), false};
    }
    return DroppedItem{path, std::nullopt, std::nullopt, false};
}

// --- Triage --------------------------------------------------------------------------------------------------------

void MyDroppedFolders::processDroppedFolders(const std::vector<DroppedItem>& items) {
    ImportHub& hub = m_imports;
    hub.leaveFullScreenViews();
    processDroppedFoldersAddingToShelf(items, hub.isPreviewOriginTimelineShelf());
}

void MyDroppedFolders::processDroppedFoldersAddingToShelf(const std::vector<DroppedItem>& items, bool addingToShelf) {
    m_tioAddToShelf = addingToShelf;
    processFolders(items);
}

bool MyDroppedFolders::hasNONFolderTypeInFilesAndBookmarks(const std::vector<DroppedItem>& items) {
    return std::any_of(items.cbegin(), items.cend(),
                       [](const DroppedItem& item) { return !item.bookmarkData && !item.gpxBookmark; });
}

bool MyDroppedFolders::isSingleImportOptionEnabled() const {
    return defaults().boolForKey(QStringLiteral("isAdvanced")) && m_imports.hasAdvancedBookmarks();
}

void MyDroppedFolders::processFolders(const std::vector<DroppedItem>& items) {
    ImportHub& hub = m_imports;
    if (hub.isAppBlocked() && !hub.isAddingImportPossible()) {
        hub.ui().beep();
        return;
    }
    const bool onlyTracks = std::all_of(items.cbegin(), items.cend(), [](const DroppedItem& item) {
        return !item.bookmarkData && isGpxPath(item.path);
    });
    if (onlyTracks) {
        if (m_folders.empty()) {
            hub.ui().beep();
        } else {
            hub.processSingleImportedGpxs(items);
        }
        return;
    }
    std::vector<DroppedItem> rest;
    QStringList projects;
    for (const DroppedItem& item : items) {
        if (item.isProject) {
            projects.append(item.path);
        } else {
            rest.push_back(item);
        }
    }
    if (!projects.isEmpty()) {
        hub.processProjects(projects, rest.empty() ? 1 : 0);
    }
    if (rest.empty()) {
        return;
    }
    hub.setIsThumbCachePurged(false);

    m_needsSingleImportAlert = false;
    m_needsTempImportOptions = false;
    m_tioHasCurrentImportPartialsState = 0;
    if (!defaults().boolForKey(QStringLiteral("isAdvanced"))) {
        if (hasNONFolderTypeInFilesAndBookmarks(rest)) {
            m_needsSingleImportAlert = true;
            m_tioHasCurrentImportPartialsState = 2;
        } else {
            m_tioHasCurrentImportPartialsState = 1;
        }
    }
    const ImportHub::DropKeys keys = hub.currentDropKeys();
    if (hub.ui().hasImportOptionsSheet() &&
        (!defaults().boolForKey(QStringLiteral("isAlwaysShowOptionsDisabled")) || keys.option)) {
        if (!m_tempImportOptionsLoaded) {
            m_tempImportOptions = ImportOptions::initial(defaults(), keys.shift, keys.command, keys.control);
            ImportOptions::prepareFilterDefault(defaults());
        }
        m_needsTempImportOptions = true;
    }
    if (!m_needsSingleImportAlert && !m_needsTempImportOptions) {
        processDroppedFolders(rest, nullptr, std::nullopt, std::nullopt);
        return;
    }
    m_tempFilesDuringAlert = rest;
    hub.silenceImports();
    hub.setIsImportSheetOpen(true);
    hub.setIsStandardBlocked(true);
    if (m_needsSingleImportAlert) {
        showSingleImportAlert();
    } else {
        showTempImportOptions();
    }
}

void MyDroppedFolders::showTempImportOptions() {
    m_tempImportOptionsLoaded = true;
    m_tioZoneNameAtOpen = platform::TimeZone::hostZoneName();
    m_imports.ui().showImportOptions(*this);
}

ImportOptionsWarnings MyDroppedFolders::tempImportOptionsWarnings() {
    if (m_tempImportOptions.dateSequenceEnabled && m_tioHasCurrentImportPartialsState == 0) {
        const auto* waiting = std::get_if<std::vector<DroppedItem>>(&m_tempFilesDuringAlert);
        m_tioHasCurrentImportPartialsState = waiting && hasNONFolderTypeInFilesAndBookmarks(*waiting) ? 2 : 1;
    }
    const bool singleFiles = m_tempImportOptions.dateSequenceEnabled && m_tioHasCurrentImportPartialsState == 2;
    bool inFolderMode = false;
    bool ignoresMetadata = false;
    if (singleFiles) {
        for (const auto& folder : m_folders) {
            if (!folder->isAdvanced()) {
                continue;
            }
            inFolderMode = inFolderMode || folder->sfEditMode() == EditMode::Folder;
            ignoresMetadata = ignoresMetadata || folder->isEXIFIgnored();
            if (inFolderMode && ignoresMetadata) {
                break;
            }
        }
    }
    return ImportOptionsWarnings::of(m_tempImportOptions, singleFiles, inFolderMode, ignoresMetadata);
}

void MyDroppedFolders::closeTemporaryImportOptions() {
    const auto* waiting = std::get_if<std::vector<DroppedItem>>(&m_tempFilesDuringAlert);
    const std::vector<DroppedItem> items = waiting ? *waiting : std::vector<DroppedItem>();
    const QVariantMap request = m_tempImportOptions.request(defaults(), m_tioAddToShelf);
    // A zone change while the sheet was up waits for the imports to go on; with the zone as it was there is nothing
    // to refresh.
    if (platform::TimeZone::hostZoneName() == m_tioZoneNameAtOpen) {
        m_imports.setIsTimezoneRefreshPaused(false);
    }
    m_tioZoneNameAtOpen.clear();
    processDroppedFolders(items, nullptr, std::nullopt, request);
}

void MyDroppedFolders::updateWithEmptyExifFixDate(int64_t tag) {
    m_emptyTagImportOptions.updateWithEmptyExifFixDate(defaults(), tag);
}

void MyDroppedFolders::updateEmptyTagImportOptions() {
    m_emptyTagImportOptions.updateEmptyTagImportOptions(defaults());
}

void MyDroppedFolders::showSingleImportAlert() {
    ImportAlert alert = alertOf("singleImportError2MessageTextSingle",
                                platform::localized(QStringLiteral("singleImportError2MessageTextSingle")),
                                platform::localized(QStringLiteral("singleImportError2InformativeTextSingle")),
                                {"importErrorRetryButton", "importErrorContinueButton"}, ImportAlert::kSecondButton);
    m_imports.ui().runAlert(alert, [this, alive = std::weak_ptr<bool>(m_alive)](int code, bool) {
        if (alive.lock()) {
            singleImportAlertOptionDisabledAlertDidEnd(code);
        }
    });
}

void MyDroppedFolders::singleImportAlertOptionDisabledAlertDidEnd(int returnCode) {
    if (returnCode == ImportAlert::kFirstButton && !isSingleImportOptionEnabled()) {
        showSingleImportAlert();
        return;
    }
    const auto* waiting = std::get_if<std::vector<DroppedItem>>(&m_tempFilesDuringAlert);
    const std::vector<DroppedItem> items = waiting ? *waiting : std::vector<DroppedItem>();
    const bool anyFolder = std::any_of(items.cbegin(), items.cend(),
                                       [](const DroppedItem& item) { return item.bookmarkData.has_value(); });
    if (!defaults().boolForKey(QStringLiteral("isAdvanced")) && !anyFolder) {
        leaveWaitingDrop();   // nothing but single files: the drop is given up
        return;
    }
    if (m_needsTempImportOptions) {
        m_needsSingleImportAlert = false;
        showTempImportOptions();
        return;
    }
    processDroppedFolders(items, nullptr, std::nullopt, std::nullopt);
}

void MyDroppedFolders::leaveWaitingDrop() {
    ImportHub& hub = m_imports;
    m_needsSingleImportAlert = false;
    m_needsTempImportOptions = false;
    m_tempFilesDuringAlert = std::monostate();
    hub.setIsImportSheetOpen(false);
    hub.setIsStandardBlocked(false);
    hub.resumeImports();
}

// --- Expansion -----------------------------------------------------------------------------------------------------

void MyDroppedFolders::processDroppedFolders(const std::vector<DroppedItem>& items, MySingleFolder* parent,
                                             std::optional<int64_t> depth, std::optional<QVariantMap> keyStates) {
    ImportHub& hub = m_imports;
    if (m_needsSingleImportAlert || m_needsTempImportOptions) {
        leaveWaitingDrop();
    }
    if (hub.isAppBlocked() && !hub.isAddingImportPossible()) {
        hub.ui().beep();
        return;
    }
    QVariantMap request;
    if (keyStates) {
        request = *keyStates;
    } else if (parent) {
        request = parent->keyStatesAtImport();
    } else {
        hub.bringMainWindowToFront();
        const ImportHub::DropKeys keys = hub.currentDropKeys();
        request = ImportRequest::fromKeys(defaults().integerForKey(QStringLiteral("folderType")),
                                          defaults().integerForKey(QStringLiteral("folderMode")), keys.shift,
                                          keys.command, keys.control, m_tioAddToShelf);
    }

    const bool advancedSetting = defaults().boolForKey(QStringLiteral("isAdvanced"));
    std::vector<FolderImportEntry> entries;
    QStringList singlePaths;
    for (const DroppedItem& item : items) {
        if (!item.bookmarkData) {
            if (isGpxPath(item.path)) {
                hub.addSingleTrackInImport(item);
                singlePaths.append(item.path);
            } else if (advancedSetting) {
                singlePaths.append(item.path);
            }
            continue;
        }
        if (MySingleFolder* open = folderWithPath(item.path)) {
            if (open->isAdvanced()) {
                // Opened from single files: the whole folder is taken in now.
                open->setIsAdvancedOver(true);
                const QString reachable = open->unlockedSecUrl().value_or(QString());
                if (reachable.isEmpty()) {
                    open->setIsAdvancedOver(false);
                    continue;
                }
                QStringList names = platform::folderEntryNames(reachable).value_or(QStringList());
                names.sort();
                for (const QString& name : names) {
                    singlePaths.append(reachable + u'/' + name);
                }
            }
            continue;
        }
        FolderImportEntry entry;
        entry.path = item.path;
        entry.displayName = MySingleFolder::displayNameOfPath(item.path);
        entry.keyStatesAtImport = request;
        entry.bookmarkData = item.bookmarkData;
        if (parent) {
            entry.parent = parent;
            entry.depth = depth;
        }
        entries.push_back(std::move(entry));
    }

    if (!singlePaths.isEmpty()) {
        platform::sortInLocalizedStandardOrder(singlePaths);
        for (const QString& path : std::as_const(singlePaths)) {
            const QString folderPath = parentPathOf(path);
            const QString name = lastComponentOf(path);
            const auto sameFolder = std::find_if(entries.begin(), entries.end(),
                                                 [&folderPath](const auto& entry) { return entry.path == folderPath; });
            if (sameFolder != entries.end()) {
                if (sameFolder->images) {
                    sameFolder->images->append(name);
                }
                continue;
            }
            FolderImportEntry entry;
            entry.path = folderPath;
            entry.displayName = MySingleFolder::displayNameOfPath(folderPath);
            entry.keyStatesAtImport = request;
            entry.images = QStringList{name};
            entry.oldFolder = folderWithPath(folderPath);
            entries.push_back(std::move(entry));
        }
    }
    if (entries.empty()) {
        return;
    }
    std::stable_sort(entries.begin(), entries.end(), [](const FolderImportEntry& a, const FolderImportEntry& b) {
        return platform::localizedStandardCompare(a.displayName, b.displayName) < 0;
    });
    newFoldersDropped(std::move(entries));
}

void MyDroppedFolders::newSubfoldersAdded(const platform::Notification& notification) {
    const auto* announcement = notification.objectAs<const SubfolderAnnouncement>();
    if (!announcement || !openFolder(announcement->parent)) {
        return;
    }
    processDroppedFolders(announcement->subfolders, announcement->parent, announcement->depth, std::nullopt);
}

// --- Folder records and the queue ------------------------------------------------------------------------------------

QStringList MyDroppedFolders::doublesRemovedFrom(const QStringList& names, const MySingleFolder& folder) {
    QSet<QString> held;
    for (const MySinglePic* pic : folder.allImportRelevantFiles()) {
        held.insert(mediaItem::spName(*pic));
        for (const QString& sidecar : mediaItem::spSidecarFiles(*pic)) {
            held.insert(sidecar);
        }
        if (const MySinglePic* dependent = mediaItem::bundleDependentImage(*pic)) {
            held.insert(mediaItem::spName(*dependent));
        }
    }
    QStringList rest;
    for (const QString& name : names) {
        if (!held.contains(name)) {
            rest.append(name);
        }
    }
    return rest;
}

bool MyDroppedFolders::isPathPartOfPhotosLibrary(const QString& path) {
    return (path + u'/').contains(kPhotosLibraryMarker);
}

void MyDroppedFolders::newFoldersDropped(std::vector<FolderImportEntry> entries) {
    if (entries.empty()) {
        return;
    }
    ImportHub& hub = m_imports;
    const FolderImportEntry& first = entries.front();
    const bool isRetry = first.isErrorDone;
    MySingleFolder* parent = openFolder(first.parent);
    const std::optional<int64_t> depth = first.depth;
    const QVariantMap request = first.keyStatesAtImport;
    const int32_t modifier = ImportRequest::importModifier(request);
    const bool control = request.value(ImportRequest::kIsControlKeyDown).toBool();
    const QString filter = request.value(ImportRequest::kFilterValues).toString();
    const int64_t filterType = request.value(ImportRequest::kFilterType).toLongLong();
    std::shared_ptr<ImportDelayer> delayer;
    if (request.value(ImportRequest::kDateSequenceEnabled).toBool()) {
        delayer = parent ? parent->picsDelayedAtImportDueToCombAction() : std::make_shared<ImportDelayer>();
    }

    std::vector<std::shared_ptr<MySingleFolder>> top;
    std::vector<std::shared_ptr<MySingleFolder>> sub;
    int64_t errorCount = 0;
    std::vector<FolderImportEntry> failed;
    bool photosLibraryAlertShown = false;
    bool bookmarksUpdated = false;
    for (FolderImportEntry& entry : entries) {
        if (isPathPartOfPhotosLibrary(entry.path)) {
            qCInfo(lcImport) << "not imported, inside a Photos library:" << entry.path;
            if (!photosLibraryAlertShown) {
                photosLibraryAlertShown = true;
                ImportAlert alert = alertOf("photosLibraryAlert_messageText",
                                            platform::localized(QStringLiteral("photosLibraryAlert_messageText")),
                                            platform::localized(QStringLiteral("photosLibraryAlert_informativeText")),
                                            {"trayAlert_buttonConfirm"}, ImportAlert::kFirstButton);
                alert.isApplicationModal = true;
                hub.ui().runAlert(alert, [](int, bool) {});
            }
            continue;
        }
        std::shared_ptr<MySingleFolder> folder;
        MySingleFolder* receiving = entry.oldFolder ? openFolder(entry.oldFolder) : nullptr;
        if (receiving) {
            if (receiving->tempFullMediaCountBeforeImport() == 0) {
                const int64_t count = receiving->fullMediaCount();
                receiving->setTempFullMediaCountBeforeImport(count == 0 ? -1 : count);
            }
            receiving->setKeyStatesAtImport(request);
            if (!receiving->isAdvanced() && entry.images) {
                entry.images = doublesRemovedFrom(*entry.images, *receiving);
                if (entry.images->isEmpty()) {
                    continue;
                }
            }
            addDelayer(delayer, *receiving);
            receiving->cachePerImportImportOptions();
            hub.increaseFoldersInImportProgress();
            hub.increaseLiveThumbBlock(receiving->isEXIFIgnored());
        } else {
            if (entry.images) {
                const bool onlyTracks = std::all_of(entry.images->cbegin(), entry.images->cend(), isGpxPath);
                if (hub.hasSingleTracksInImport() && onlyTracks) {
                    continue;   // the tracks are imported on their own once the imports have ended
                }
                for (const QString& name : std::as_const(*entry.images)) {
                    if (isGpxPath(name)) {
                        hub.removeSingleTrackInImport(entry.path + u'/' + name);
                    }
                }
                if (!bookmarksUpdated) {
                    hub.updateAdvancedBookmarks();
                    bookmarksUpdated = true;
                }
                if (!hub.advancedBookmarkForFolderPath(entry.path)) {
                    if (!isRetry) {
                        errorCount += entry.images->size();
                        failed.push_back(entry);
                    }
                    continue;
                }
            }
            folder = newFolderRecord(entry.path, control);
            folder->setLastConnectedState(kConnectedStateVersion);
            folder->setTempFullMediaCountBeforeImport(MySingleFolder::kNewFolderMediaCount);
            const QVariantMap adapted = request.value(ImportRequest::kAdaptedTZ).toMap();
            if (!adapted.isEmpty()) {
                folder->setTZDefaultsSource(adapted.value(ImportRequest::kAdaptedValue).toString(),
                                            adapted.value(ImportRequest::kIsAltTargetMode).toBool());
            }
            folder->setKeyStatesAtImport(request);
            addDelayer(delayer, *folder);
            hub.increaseFoldersInImportProgress();
            if (entry.bookmarkData) {
                folder->setSfFolderReference(entry.bookmarkData);
            }
            folder->setModifyImportBecauseOfCommand(modifier);
            if (depth) {
                folder->setImportDepth(*depth);
            }
            folder->cachePerImportImportOptions();
            hub.increaseLiveThumbBlock(ImportRequest::isExpress(modifier));
            receiving = folder.get();
        }
        if (entry.images && !entry.images->isEmpty()) {
            receiving->addImagesToImport(*entry.images, filter, filterType);
        }
        if (folder && !parent) {
            appendFolder(folder);
            top.push_back(folder);
        } else if (folder) {
            sub.push_back(folder);
        } else {
            const auto open = std::find_if(m_folders.cbegin(), m_folders.cend(),
                                           [receiving](const auto& candidate) { return candidate.get() == receiving; });
            if (open != m_folders.cend()) {
                top.push_back(*open);
            }
        }
        if (receiving->folderFileDescriptor() < 0) {
            receiving->setFolderFileDescriptor(m_peers.watcher.watchDirectory(*receiving));
        }
    }

    if (top.empty() && sub.empty()) {
        if (!hub.isImportInProgress()) {
            hub.runGpxAfterOtherImports();
        }
    } else {
        queueFolders(std::move(top), std::move(sub), parent);
    }
    updateFolderWidthUILimit();
    refreshFolderSelectionUI();
    if (errorCount == 0) {
        return;
    }
    hub.setIsImportSheetOpen(true);
    hub.setIsStandardBlocked(true);
    hub.silenceImports();
    m_tempFilesDuringAlert = FailedEntries{std::move(failed), defaults().value(kAdvancedBookmarks)};
    showUnreachableFilesAlert(errorCount);
}

void MyDroppedFolders::queueFolders(std::vector<std::shared_ptr<MySingleFolder>> top,
                                    std::vector<std::shared_ptr<MySingleFolder>> sub, const MySingleFolder* parent) {
    std::optional<std::pair<int64_t, bool>> progress;
    bool start = false;
    {
        std::lock_guard lock(m_analyseLock);
        for (const auto* list : {&top, &sub}) {
            for (const auto& folder : *list) {
                if (folder->hasImagesToImport()) {
                    folder->setIsAdvanced(true);
                }
            }
        }
        m_dropQueue.insert(m_dropQueue.end(), top.begin(), top.end());
        if (!sub.empty()) {
            insertFoldersAfter(parent, sub);
            m_dropQueue.insert(m_dropQueue.end(), sub.begin(), sub.end());
        }
        if (m_analyseThreadIsRunning) {
            progress.emplace(static_cast<int64_t>(m_dropQueue.size()) + 1,
                             m_canCurrentlyImportingFolderBeAborted.load());
        } else {
            m_analyseThreadIsRunning = true;
            start = true;
        }
    }
    if (progress) {
        m_imports.validateImportProgressUI(progress->first, progress->second);
    }
    if (start) {
        startAnalyseThread();
    }
}

void MyDroppedFolders::reimportMovedFiles(MySingleFolder& folder) {
    platform::runOnMainThread([this] { m_imports.increaseFoldersInReImportProgress(); }, true);
    std::shared_ptr<MySingleFolder> owned;
    platform::runOnMainThread(
        [this, &folder, &owned] {
            const auto open = std::find_if(m_folders.cbegin(), m_folders.cend(),
                                           [&folder](const auto& candidate) { return candidate.get() == &folder; });
            if (open != m_folders.cend()) {
                owned = *open;
            }
        },
        true);
    if (!owned) {
        return;
    }
    std::optional<std::pair<int64_t, bool>> progress;
    bool start = false;
    {
        std::lock_guard lock(m_analyseLock);
        m_dropQueue.push_back(std::move(owned));
        if (m_analyseThreadIsRunning) {
            progress.emplace(static_cast<int64_t>(m_dropQueue.size()) + 1,
                             m_canCurrentlyImportingFolderBeAborted.load());
        } else {
            m_analyseThreadIsRunning = true;
            start = true;
        }
    }
    platform::runOnMainThread(
        [this, progress, start] {
            if (progress) {
                m_imports.validateImportProgressUI(progress->first, progress->second);
            }
            if (start) {
                startAnalyseThread();
            }
        },
        true);
}

// --- The analysis thread ---------------------------------------------------------------------------------------------

void MyDroppedFolders::joinEndedThreads() {
    std::erase_if(m_analyseThreads, [](AnalyseThread& ended) {
        if (!ended.done->load()) {
            return false;
        }
        ended.thread.join();
        return true;
    });
}

void MyDroppedFolders::startAnalyseThread() {
    joinEndedThreads();
    auto done = std::make_shared<std::atomic<bool>>(false);
    auto started = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<platform::MainThreadCalls> calls = platform::MainThreadCalls::create();
    std::thread thread([this, done, started, calls] {
        const platform::MainThreadCalls::Scope bound(calls);
        if (platform::runOnMainThread(
                [this, started] {
                    m_imports.importStarted();
                    started->store(true);
                },
                true)) {
            continueAnalyseThread();   // ends the run on the main thread
        }
        done->store(true);
    });
    m_analyseThreads.push_back({std::move(thread), std::move(done), std::move(calls), std::move(started)});
}

void MyDroppedFolders::continueAnalyseThread() {
    for (;;) {
        std::shared_ptr<MySingleFolder> folder;
        int64_t remaining = 0;
        bool abortable = false;
        {
            std::lock_guard lock(m_analyseLock);
            if (!m_dropQueue.empty()) {
                folder = std::move(m_dropQueue.front());
                m_dropQueue.pop_front();
                m_currentlyImportingFolder.store(folder.get());
                folder->setShouldStopImport(false);
                abortable = folder->modifyImportBecauseOfCommand() == 0;
                m_canCurrentlyImportingFolderBeAborted.store(abortable);
                remaining = static_cast<int64_t>(m_dropQueue.size()) + 1;
            }
        }
        if (!folder) {
            // The run ends on the main thread, where drops queue their folders: a drop is either still taken by this
            // run, or it comes after the run's end and starts the next run, whose start follows this end.
            bool ended = false;
            const bool served = platform::runOnMainThread(
                [this, &ended] {
                    {
                        std::lock_guard lock(m_analyseLock);
                        ended = m_dropQueue.empty();
                        if (ended) {
                            m_analyseThreadIsRunning = false;
                        }
                    }
                    if (ended) {
                        m_imports.validateImportProgressUI(0, false);
                        m_imports.importEnded();
                    }
                },
                true);
            if (ended || !served) {
                return;   // the run ended, or imports are shutting down (which ends the run)
            }
            continue;
        }
        if (platform::runOnMainThread(
                [this, remaining, abortable] { m_imports.validateImportProgressUI(remaining, abortable); }, true)) {
            folder->updatePicData(m_imports);
        }
        platform::runOnMainThread([this] { m_imports.decreaseFoldersInImportProgress(); }, false);
        // The folder may have been closed meanwhile: it is let go on the main thread, where folders end.
        platform::runOnMainThread([folder = std::move(folder)] {}, false);
        std::lock_guard lock(m_analyseLock);
        m_currentlyImportingFolder.store(nullptr);
    }
}

bool MyDroppedFolders::analyseThreadIsRunning() const {
    std::lock_guard lock(m_analyseLock);
    return m_analyseThreadIsRunning;
}

std::vector<MySingleFolder*> MyDroppedFolders::dropQueue() const {
    std::lock_guard lock(m_analyseLock);
    std::vector<MySingleFolder*> queued;
    for (const auto& folder : m_dropQueue) {
        queued.push_back(folder.get());
    }
    return queued;
}

// --- Cancelling and quitting ---------------------------------------------------------------------------------------

void MyDroppedFolders::cancelImports() {
    ImportHub& hub = m_imports;
    hub.disableImportAbortButton();
    hub.validateImportProgressUI(1, false);
    std::deque<std::shared_ptr<MySingleFolder>> taken;
    MySingleFolder* current = nullptr;
    {
        std::lock_guard lock(m_analyseLock);
        taken.swap(m_dropQueue);
        current = m_currentlyImportingFolder.load();
        if (current) {
            current->setShouldStopImport(true);
        }
    }
    std::vector<MySingleFolder*> neverLoaded;
    for (const auto& folder : taken) {
        folder->clearImagesToImport();
        if (folder->sfPics() < 0 && folder.get() != current) {
            neverLoaded.push_back(folder.get());
            if (folder->folderFileDescriptor() >= 0) {
                m_peers.watcher.stopWatching(*folder);
                folder->setFolderFileDescriptor(-1);
            }
        }
        hub.decreaseLiveThumbBlock(ImportRequest::isExpress(folder->modifyImportBecauseOfCommand()));
    }
    hub.decreaseFoldersInImportProgressBy(static_cast<int64_t>(taken.size()));
    if (!neverLoaded.empty()) {
        removeFromList(neverLoaded);
        recycleColorIndexFromDeletedFolders(neverLoaded);
    }
    m_peers.sidebar.rebuildAllFolders();
    hub.checkThumbs();
}

void MyDroppedFolders::shutDownImports() {
    {
        std::lock_guard lock(m_analyseLock);
        m_dropQueue.clear();
        if (MySingleFolder* current = m_currentlyImportingFolder.load()) {
            current->setShouldStopImport(true);
            current->setIsImportAbandoned(true);
        }
    }
    // The threads' waits for the main thread end at once, and nothing they queued there runs any more: a sheet can no
    // longer be asked for, and one already asked for is cancelled. Then the threads are joined.
    for (AnalyseThread& running : m_analyseThreads) {
        running.calls->stop();
    }
    m_imports.cancelImportSheets();
    for (AnalyseThread& running : m_analyseThreads) {
        running.thread.join();
    }
    // A run whose end could not reach the main thread ends here (runs follow each other: a run still going is the
    // newest thread's, and its start was told when that thread's first call was served).
    const bool runStarted = !m_analyseThreads.empty() && m_analyseThreads.back().started->load();
    m_analyseThreads.clear();
    bool wasRunning = false;
    {
        std::lock_guard lock(m_analyseLock);
        wasRunning = std::exchange(m_analyseThreadIsRunning, false);
        m_currentlyImportingFolder.store(nullptr);
    }
    if (wasRunning && runStarted) {
        m_imports.validateImportProgressUI(0, false);
        m_imports.importEnded();
    }
}

// --- The unreachable-files alert ---------------------------------------------------------------------------------

void MyDroppedFolders::showUnreachableFilesAlert(int64_t errorCount) {
    const bool advanced = defaults().boolForKey(QStringLiteral("isAdvanced"));
    ImportAlert alert;
    if (!advanced) {
        alert = alertOf("singleImportError2MessageTextSingle",
                        platform::localized(QStringLiteral("singleImportError2MessageTextSingle")),
                        platform::localized(QStringLiteral("singleImportError2InformativeTextSingle")),
                        {"importErrorRetryButton", "importErrorContinueButton"}, ImportAlert::kSecondButton);
    } else if (errorCount > 1) {
        alert = alertOf("singleImportErrorMessageTextMulti",
                        platform::localized(QStringLiteral("singleImportErrorMessageTextMulti")).arg(errorCount),
                        platform::localized(QStringLiteral("singleImportErrorInformativeTextMulti")),
                        {"importErrorRetryButton", "importErrorContinueButton"}, ImportAlert::kSecondButton);
    } else {
        alert = alertOf("singleImportErrorMessageTextSingle",
                        platform::localized(QStringLiteral("singleImportErrorMessageTextSingle")),
                        platform::localized(QStringLiteral("singleImportErrorInformativeTextSingle")),
                        {"importErrorRetryButton", "importErrorContinueButton"}, ImportAlert::kSecondButton);
    }
    m_imports.ui().runAlert(alert, [this, alive = std::weak_ptr<bool>(m_alive)](int code, bool) {
        if (alive.lock()) {
            verifyingSingleImportAlertDidEnd(code);
        }
    });
}

void MyDroppedFolders::verifyingSingleImportAlertDidEnd(int returnCode) {
    ImportHub& hub = m_imports;
    hub.setIsImportSheetOpen(false);
    hub.setIsStandardBlocked(false);
    hub.resumeImports();
    FailedEntries failed;
    if (auto* waiting = std::get_if<FailedEntries>(&m_tempFilesDuringAlert)) {
        failed = std::move(*waiting);
    }
    m_tempFilesDuringAlert = std::monostate();
    if (failed.entries.empty()) {
        return;
    }
    if (returnCode == ImportAlert::kFirstButton) {
        newFoldersDropped(std::move(failed.entries));   // tried again as they are
        return;
    }
    const QVariant grants = defaults().value(kAdvancedBookmarks);
    if (grants.isValid() && grants == failed.grantsBefore) {
        return;   // nothing was granted meanwhile: the files are given up
    }
    for (FolderImportEntry& entry : failed.entries) {
        entry.isErrorDone = true;
    }
    newFoldersDropped(std::move(failed.entries));
}

// --- The drop's date sequence ------------------------------------------------------------------------------------

void MyDroppedFolders::addDelayer(const std::shared_ptr<ImportDelayer>& delayer, MySingleFolder& folder) {
    if (!delayer) {
        return;
    }
    folder.setPicsDelayedAtImportDueToCombAction(delayer);
    ++m_delayedImports[delayer.get()];
}

void MyDroppedFolders::removeDelayer(const std::shared_ptr<ImportDelayer>& delayer, MySingleFolder& folder) {
    if (!delayer) {
        return;
    }
    const auto counted = m_delayedImports.find(delayer.get());
    if (counted != m_delayedImports.end() && counted->second == 1) {
        finishDelayedImport(delayer);
    }
    if (counted != m_delayedImports.end() && --counted->second <= 0) {
        m_delayedImports.erase(counted);
    }
    folder.setPicsDelayedAtImportDueToCombAction(nullptr);
}

void MyDroppedFolders::finishDelayedImport(const std::shared_ptr<ImportDelayer>& delayer) {
    std::vector<MySinglePic*> pics = delayer ? delayer->pics() : std::vector<MySinglePic*>();
    if (pics.empty()) {
        return;
    }
    auto* firstFolder = singleFolderOf(mediaItem::spSingleRealFolder(*pics.front()));
    const QVariantMap request = firstFolder ? firstFolder->keyStatesAtImport() : QVariantMap();
    const Date start = Date::fromSecondsSince1970(request.value(ImportRequest::kDateSequenceDate).toDouble());
    const double step =
        ImportRequest::dateSequenceStepSeconds(request.value(ImportRequest::kDateSequenceStepValue).toLongLong(),
                                               request.value(ImportRequest::kDateSequenceStepperKind).toLongLong());

    struct Keyed {
        QString folderPath;
        QString name;
        MySinglePic* pic;
    };
    std::vector<Keyed> sorted;
    for (MySinglePic* pic : pics) {
        const MediaFolder* folder = mediaItem::spSingleRealFolder(*pic);
        sorted.push_back({folder ? folder->sfFolderPath() : QString(), mediaItem::spDisplayName(*pic), pic});
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const Keyed& a, const Keyed& b) {
        if (const int byFolder = platform::localizedStandardCompare(a.folderPath, b.folderPath); byFolder != 0) {
            return byFolder < 0;
        }
        return platform::localizedStandardCompare(a.name, b.name) < 0;
    });

    const auto withoutMetadataDate = [](DateSource type) { return dateSource::isSequenceDated(type); };
    std::vector<MySingleFolder*> folders;
    bool modeChanged = false;
    double offset = 0.0;
    for (const Keyed& entry : sorted) {
        MySinglePic& pic = *entry.pic;
        auto* folder = singleFolderOf(mediaItem::spSingleRealFolder(pic));
        if (!folder || !openFolder(folder)) {
            continue;
        }
        if (std::find(folders.cbegin(), folders.cend(), folder) == folders.cend()) {
            folders.push_back(folder);
        }
        folder->appendToFullArray(&pic);
        const DateSource type = mediaItem::spType(pic);
        if (folder->isEXIFIgnored() ||
            (folder->sfEditMode() != EditMode::SingleItem && !withoutMetadataDate(type) && folder->isUnsavedFolder())) {
            continue;   // not dated, and the sequence does not advance
        }
        if (folder->sfEditMode() == EditMode::Folder && !withoutMetadataDate(type)) {
            folder->setSfEditMode(EditMode::SingleItem);
            modeChanged = true;
        }
        const Date date = start.addingTimeInterval(offset);
        if (withoutMetadataDate(type)) {
            mediaItem::dates(pic).setSpDateTimeOriginal(date);
        } else if (const platform::OptionalDate original = mediaItem::dates(pic).spDateTimeOriginal()) {
            mediaItem::dates(pic).updateSinglePicModificationBy(date.timeIntervalSince(*original));
        }
        offset += step;
    }
    delayer->remove(pics);
    for (MySingleFolder* folder : folders) {
        folder->updateFolderValuesOnPicMove();
        folder->importCompletedSave(m_imports);
    }
    if (modeChanged) {
        platform::NotificationCenter::main().post(kChangedFolderEditMode);
    }
}
