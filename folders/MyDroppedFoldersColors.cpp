// The open-folders collection's colour bookkeeping, the kinds of media open, and its folder utilities: showing
// folders and files in the file browser, the folders of menu items, the time-zone sheet and the selection list it
// hosts, and finding and repairing folders by path.

#include "folders/MyDroppedFolders.h"

#include "folders/FileBrowser.h"
#include "folders/FolderPalette.h"
#include "folders/FolderSelectionList.h"
#include "folders/FolderSidebar.h"
#include "folders/FolderTimeZonePicker.h"
#include "folders/watch/FolderWatching.h"
#include "folders/MySingleFolder.h"
#include "folders/OpenFoldersHub.h"
#include "media/AppHub.h"
#include "media/item/ItemQueries.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "platform/NotificationNames.h"

#include <QtCore/QTimer>

namespace {

using notifications::kPrefsChanged;
const QString kUnusedSelectionListPrefs = QStringLiteral("unusedSelectionListPrefs");
// The sheet's controller is made in one pass and opened in a later one, once its window exists.
constexpr int kPickerOpenDelayMs = 10;

bool hasNoColor(const MySingleFolder& folder, int64_t maxColorIndex) { return folder.colorIndex() > maxColorIndex; }

}   // namespace

// --- Colours --------------------------------------------------------------------------------------------------------

int64_t MyDroppedFolders::newMaxColorIndex() const { return FolderPalette::maxColorIndex(defaults()); }

void MyDroppedFolders::setColorIndexes() {
    // Reading the palette first puts the registered one in place of a setting that cannot be read.
    (void)FolderPalette::folderColors(defaults());
    m_maxColorIndex = newMaxColorIndex();
    m_availableColorIndexes.emplace();
    for (int64_t index = 0; index <= m_maxColorIndex && index < kNoColor; ++index) {
        m_availableColorIndexes->insert(static_cast<uint16_t>(index));
    }
}

void MyDroppedFolders::resetColorIndexes() {
    m_availableColorIndexes.reset();
    setColorIndexes();
}

uint16_t MyDroppedFolders::indexOfNextColor() {
    if (!m_availableColorIndexes) {
        setColorIndexes();
    }
    if (m_availableColorIndexes->empty()) {
        return kNoColor;
    }
    const uint16_t lowest = *m_availableColorIndexes->begin();
    m_availableColorIndexes->erase(m_availableColorIndexes->begin());
    return lowest;
}

void MyDroppedFolders::recycleColorIndexFromFolder(const MySingleFolder& folder) {
    const uint16_t index = folder.colorIndex();
    if (hasNoColor(folder, m_maxColorIndex)) {
        return;
    }
    if (!m_availableColorIndexes) {
        setColorIndexes();
    }
    const int64_t others = count() - (positionOf(&folder) ? 1 : 0);
    if (others > m_maxColorIndex) {
        // More folders than colours: the first one without a colour takes this one at once.
        for (const auto& open : m_folders) {
            if (open.get() != &folder && hasNoColor(*open, m_maxColorIndex)) {
                open->setColorIndex(index);
                return;
            }
        }
    }
    m_availableColorIndexes->insert(index);
}

void MyDroppedFolders::recycleColorIndexFromDeletedFolders(const std::vector<MySingleFolder*>& folders) {
    if (!m_availableColorIndexes) {
        setColorIndexes();
    }
    for (const MySingleFolder* folder : folders) {
        if (!hasNoColor(*folder, m_maxColorIndex)) {
            m_availableColorIndexes->insert(folder->colorIndex());
        }
    }
    for (const auto& open : m_folders) {
        if (m_availableColorIndexes->empty()) {
            break;
        }
        if (hasNoColor(*open, m_maxColorIndex)) {
            open->setColorIndex(indexOfNextColor());
        }
    }
}

void MyDroppedFolders::prefsChanged() {
    (void)FolderPalette::folderColors(defaults());
    const int64_t newMax = newMaxColorIndex();
    if (newMax > m_maxColorIndex && m_availableColorIndexes) {
        for (int64_t index = m_maxColorIndex + 1; index <= newMax && index < kNoColor; ++index) {
            m_availableColorIndexes->insert(static_cast<uint16_t>(index));
        }
        for (const auto& open : m_folders) {
            if (m_availableColorIndexes->empty()) {
                break;
            }
            if (hasNoColor(*open, newMax)) {
                open->setColorIndex(indexOfNextColor());
            }
        }
    } else if (newMax < m_maxColorIndex) {
        for (const auto& open : m_folders) {
            if (hasNoColor(*open, newMax)) {
                open->setColorIndex(kNoColor);
            }
        }
    }
    m_maxColorIndex = newMax;
    m_moveFolderIconCache.removeAllObjects();
}

void MyDroppedFolders::possiblyUseNewlyAddedColors() {
    prefsChanged();
    for (const auto& open : m_folders) {
        if (!hasNoColor(*open, m_maxColorIndex)) {
            continue;
        }
        const uint16_t next = indexOfNextColor();
        if (next == kNoColor) {
            break;
        }
        open->setColorIndex(next);
    }
}

bool MyDroppedFolders::canReDistributeColors() const {
    for (size_t position = 0; position < m_folders.size(); ++position) {
        if (static_cast<int64_t>(position) > m_maxColorIndex) {
            return false;
        }
        if (m_folders[position]->colorIndex() != position) {
            return true;
        }
    }
    return false;
}

void MyDroppedFolders::reDistributeColors() {
    resetColorIndexes();
    for (const auto& open : m_folders) {
        open->setColorIndex(indexOfNextColor());
    }
    platform::NotificationCenter::main().post(kPrefsChanged);
}

// --- Kinds of media open ------------------------------------------------------------------------------------------

int64_t MyDroppedFolders::mediaStateForFolders(const std::vector<MySingleFolder*>& folders) {
    bool photos = false;
    bool movies = false;
    for (const MySingleFolder* folder : folders) {
        const int64_t state = folder->mediaTypesState();
        photos = photos || state == 1 || state == 3;
        movies = movies || state == 2 || state == 3;
        if (photos && movies) {
            return 3;
        }
    }
    return photos ? 1 : movies ? 2 : 0;
}

void MyDroppedFolders::folderMediaTypesStateChanged(const MediaFolder* folder) {
    m_globalMediaState = mediaStateForFolders(droppedFolders());
    const MediaFolder* selected = m_app.selectedFolder();
    if (folder && folder == selected && selected->sfEditMode() == EditMode::SingleItem) {
        m_peers.hub.updateSinglePicSelectionUI();
    }
}

QString MyDroppedFolders::titleForMediaState(int64_t state) {
    return state >= 1 && state <= 3 ? platform::localized(QStringLiteral("importedMedia_type%1").arg(state))
                                    : QStringLiteral("#");
}

QString MyDroppedFolders::title_singleForMediaState(int64_t state) {
    return state >= 1 && state <= 3 ? platform::localized(QStringLiteral("importedMedia_type%1_single").arg(state))
                                    : QStringLiteral("#");
}

QString MyDroppedFolders::mediaStringForFolders(const std::vector<MySingleFolder*>& folders) {
    int64_t media = 0;
    for (const MySingleFolder* folder : folders) {
        media += std::max<int64_t>(folder->sfPics(), 0);   // a folder still loading has none yet
    }
    const int64_t state = mediaStateForFolders(folders);
    return media == 1 ? title_singleForMediaState(state) : titleForMediaState(state);
}

QString MyDroppedFolders::globalMediaTypeString() const {
    return titleForMediaState(m_globalMediaState == 0 ? 3 : m_globalMediaState);
}

QString MyDroppedFolders::globalMediaTypeStringSingular() const {
    return m_globalMediaState == 0 ? QString() : title_singleForMediaState(m_globalMediaState);
}

QString MyDroppedFolders::globalMediaTypeStringRunningText() const {
    const bool english = platform::localized(QStringLiteral("tzc_ui_preferredLocale")) == QStringLiteral("EN");
    return english ? globalMediaTypeString().toLower() : globalMediaTypeString();
}

QString MyDroppedFolders::globalMediaTypeStringSingularRunningText() const {
    const bool english = platform::localized(QStringLiteral("tzc_ui_preferredLocale")) == QStringLiteral("EN");
    return english ? globalMediaTypeStringSingular().toLower() : globalMediaTypeStringSingular();
}

// --- File browser ---------------------------------------------------------------------------------------------------

void MyDroppedFolders::revealFolder(MediaFolder* folder) {
    MediaFolder* shown = folder ? folder : m_app.selectedFolder();
    if (!shown) {
        return;
    }
    QStringList paths;
    for (MediaFolder* member : shown->folders()) {
        paths.append(member->sfFolderPath());
    }
    revealPaths(paths);
}

void MyDroppedFolders::revealPaths(const QStringList& paths) {
    QList<QUrl> urls;
    for (const QString& path : paths) {
        if (!path.isEmpty()) {
            urls.append(QUrl::fromLocalFile(path));
        }
    }
    revealURLs(urls);
}

void MyDroppedFolders::revealURLs(const QList<QUrl>& urls) {
    if (!urls.isEmpty()) {
        m_fileBrowser.revealUrls(urls);
    }
}

void MyDroppedFolders::revealFiles() {
    const MySinglePic* pic = m_peers.hub.revealTargetPic();
    if (!pic) {
        return;
    }
    QStringList paths{mediaItem::spPath(*pic)};
    paths.append(mediaItem::spSidecarPaths(*pic));
    revealPaths(paths);
}

// --- Folders of menu items ----------------------------------------------------------------------------------------

MySingleFolder* MyDroppedFolders::unselectedFolderRepresendedBy(std::optional<int64_t> representedPosition) const {
    if (!representedPosition || *representedPosition < 0 || *representedPosition >= count()) {
        return nullptr;
    }
    return m_folders[static_cast<size_t>(*representedPosition)].get();
}

void MyDroppedFolders::selectFolder(std::optional<int64_t> representedPosition) {
    m_peers.hub.selectFolder(unselectedFolderRepresendedBy(representedPosition));
}

void MyDroppedFolders::addFolderToSelection(std::optional<int64_t> representedPosition) {
    if (MySingleFolder* folder = unselectedFolderRepresendedBy(representedPosition)) {
        addFolderToFolderSelection(*folder);
    }
}

// --- Time-zone sheet and selection list ---------------------------------------------------------------------------

void MyDroppedFolders::openFolderTimezonePicker() {
    if (!m_folderTimeZonePicker) {
        if (!m_timeZonePickerFactory || !(m_folderTimeZonePicker = m_timeZonePickerFactory())) {
            return;
        }
        QTimer::singleShot(kPickerOpenDelayMs, [this, alive = std::weak_ptr<bool>(m_alive)] {
            if (alive.lock()) {
                openFolderTimezonePicker();
            }
        });
        return;
    }
    m_folderTimeZonePicker->openPickerForFolder(m_app.selectedFolder());
}

void MyDroppedFolders::specialWAEscDown() {
    if (m_folderTimeZonePicker && m_folderTimeZonePicker->hasTargetedComboButton()) {
        m_folderTimeZonePicker->specialWAEscDown();
    }
}

void MyDroppedFolders::localeDidChange() {
    if (m_folderTimeZonePicker && m_folderTimeZonePicker->hasTargetFolder()) {
        m_folderTimeZonePicker->localeDidChange();
    }
}

void MyDroppedFolders::preloadListController() {
    if (!m_selectionList && m_selectionListFactory) {
        m_selectionList = m_selectionListFactory(*this);
    }
}

void MyDroppedFolders::showSelectionList(bool fromStateTray) {
    preloadListController();
    if (!m_selectionList) {
        return;
    }
    if (!m_selectionListPrefsApplied) {
        m_selectionListPrefsApplied = true;
        if (const QVariant prefs = unusedSelectionListPrefs(); prefs.isValid()) {
            m_selectionList->changeToPrefs(prefs);
            setUnusedSelectionListPrefs({});
        } else {
            m_selectionList->refreshSettings();
        }
    }
    if (fromStateTray && m_selectionList->isVisible()) {
        return;
    }
    if (m_selectionList->isOpenInMainWindow()) {
        m_selectionList->removeFromMainWindow();
    } else {
        m_selectionList->showInMainWindow();
    }
}

QVariant MyDroppedFolders::unusedSelectionListPrefs() const { return defaults().value(kUnusedSelectionListPrefs); }

void MyDroppedFolders::setUnusedSelectionListPrefs(const QVariant& prefs) {
    platform::UserDefaults& settings = defaults();
    if (prefs.isValid()) {
        settings.setValue(kUnusedSelectionListPrefs, prefs);
    } else {
        settings.removeValue(kUnusedSelectionListPrefs);
    }
}

// --- Finding and repairing folders ------------------------------------------------------------------------------------

MySingleFolder* MyDroppedFolders::folderWithPath(const QString& path) const {
    for (const auto& folder : m_folders) {
        if (folder->sfFolderPath() == path) {
            return folder.get();
        }
    }
    return nullptr;
}

MySingleFolder* MyDroppedFolders::connectedFolderWithPath(const QString& path, const MySingleFolder* ignoring) const {
    for (const auto& folder : m_folders) {
        if (folder.get() != ignoring && !folder->isDisconnected() && folder->sfFolderPath() == path) {
            return folder.get();
        }
    }
    return nullptr;
}

void MyDroppedFolders::repairFolder(MySingleFolder& folder, const QString& path) {
    const MySingleFolder* owner = connectedFolderWithPath(path, &folder);
    const std::optional<FolderReference> ownerReference = owner ? owner->sfFolderReference() : std::nullopt;
    if (ownerReference && !ownerReference->resolvedPath().isEmpty()) {
        // Another open folder is that directory: this record has lost its own for good. The zero-width space
        // keeps the marked name from ever equalling a real path.
        folder.setSfFolderReference(std::nullopt);
        folder.setSfLastKnownFolderPath(QStringLiteral("%1 (!\u200B)").arg(folder.sfLastKnownFolderPath()));
        m_peers.watcher.processDeletionOfFolder(folder);
        return;
    }
    if (folder.isReconnectionHandled()) {
        return;
    }
    folder.setIsReconnectionHandled(true);
    m_peers.watcher.processRenamingOfFolder(folder);
    m_peers.watcher.forceRevalidateFolder(folder);
}
