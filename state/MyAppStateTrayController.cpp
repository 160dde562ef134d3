#include "state/MyAppStateTrayController.h"

#include "platform/FileMoves.h"
#include "platform/FileNames.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/RegularFile.h"
#include "platform/UserDefaults.h"
#include "codecs/PropertyList.h"
#include "state/StagedFile.h"
#include "state/StateLocations.h"
#include "state/StateTraySearch.h"
#include "state/StateTrayStore.h"
#include "platform/NotificationNames.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QVariantList>

#include <unistd.h>

#include <algorithm>
#include <utility>
#include <cmath>

Q_LOGGING_CATEGORY(lcTray, "horavane.state.tray")

namespace {

QString key(const char* name) { return QString::fromLatin1(name); }

const QString kSubfolderPath = QStringLiteral("stateTraySubfolderPath");
const QString kSizeMode = QStringLiteral("stateTrayUISizeMode");
const QString kExpertMode = QStringLiteral("stateTrayIsExpertModeEnabled");
const QString kDeleteDirectly = QStringLiteral("stateTrayPrefersAlwaysDeletingDirectly");
const QString kAltFolderName = QStringLiteral("altFolderName");
const QString kActiveFolderName = QStringLiteral("activeFolderName");
const QString kAdditionalInfos = QStringLiteral("additionalInfos");
const QString kSearchScope = QStringLiteral("stateTraySearchSubfolderMode");
const QString kSearchHighlighting = QStringLiteral("stateTraySearchTermHighlighting");
const QString kFolderPopUps = QStringLiteral("stateTrayUseFolderPopUps");
const QString kExpertHintSuppressed = QStringLiteral("stateTrayIsExpertModeHintSuppressed");

QString parentFolder(const QString& path) { return QFileInfo(QDir::cleanPath(path)).path(); }

std::optional<QVariantMap> readPreview(const QString& packagePath) {
    const auto bytes =
        platform::readRegularFile(StateLocations::packageMembers(packagePath).trayPreviewData, PropertyList::kMaxBytes);
    if (!bytes) {
        return std::nullopt;
    }
    const auto data = PropertyList::fromXmlData(*bytes);
    if (!data || data->typeId() != QMetaType::QVariantMap) {
        return std::nullopt;
    }
    return data->toMap();
}

bool writePreview(const QString& packagePath, const QVariantMap& preview) {
    const auto bytes = PropertyList::xmlData(preview);
    if (!bytes) {
        return false;
    }
    const auto written = StagedFile::writeFile(StateLocations::packageMembers(packagePath).trayPreviewData, *bytes,
                                               StagedFile::Replace::Yes);
    if (!written) {
        qCWarning(lcTray).noquote() << "the summary of" << packagePath << "was not written:" << written.error();
        return false;
    }
    return true;
}

bool writable(const QString& path) {
    return !path.isEmpty() && ::access(platform::encodeFileName(path).constData(), W_OK) == 0;
}

}   // namespace

MyAppStateTrayController::MyAppStateTrayController(Peers peers) : m_peers(std::move(peers)) {
    if (m_peers.defaults) {
        m_peers.defaults->registerDefaults(
            {{kSearchScope, QStringLiteral("1")}, {kSearchHighlighting, QStringLiteral("1")}});
    }
}

MyAppStateTrayController::~MyAppStateTrayController() {
    if (m_search) {
        m_search->end();
    }
}

// --- Rows ------------------------------------------------------------------------------------------------------------

void MyAppStateTrayController::refreshData() {
    QString stored;
    const QString relative = m_peers.defaults ? m_peers.defaults->stringForKey(kSubfolderPath) : QString();
    m_currentFolder = StateTrayListing::shownFolder(m_peers.trayRoot, relative, &stored);
    if (m_peers.defaults && stored != relative) {
        m_peers.defaults->setValue(kSubfolderPath, stored);
    }
    const auto sorting = StateTrayListing::folderSortSettings(m_currentFolder, storedSortSettings());
    m_listing = StateTrayListing::list(m_currentFolder, m_peers.trayRoot, sorting.states, sorting.folders);
    if (m_listing.removedEmptyStatesToVerify) {
        setSubfolderPath(QStringLiteral("/"));
        refreshData();
        return;
    }
    m_folderCache.storeListing(m_listing);
    if (isSearchActive()) {
        refreshSearchPool();
    }
    rebuildKeepingSelection();
}

StateTrayListing::FolderSortSettings MyAppStateTrayController::storedSortSettings() const {
    StateTrayListing::FolderSortSettings fallback;
    if (m_peers.defaults) {
        const auto order = [this](const char* type, const char* direction, StateTrayListing::SortOrder standard) {
            const QString typeKey = QLatin1String(type);
            const QString directionKey = QLatin1String(direction);
            if (m_peers.defaults->hasStoredValue(typeKey)) {
                standard.type = static_cast<int>(m_peers.defaults->integerForKey(typeKey));
                standard.direction = static_cast<int>(m_peers.defaults->integerForKey(directionKey));
            }
            return standard;
        };
        fallback.states = order("stateTraySortType", "stateTraySortDirection", fallback.states);
        fallback.folders = order("subfolderTraySortType", "subfolderTraySortDirection", fallback.folders);
    }
    return fallback;
}

void MyAppStateTrayController::rebuildKeepingSelection() {
    const std::optional<QString> selected = selectedStatePath();
    buildRows();
    m_selectedRow = -1;
    if (selected) {
        selectStateAtPath(*selected);
    }
    notify();
}

void MyAppStateTrayController::buildRows() {
    m_rows.clear();
    if (isSearchActive()) {
        if (!m_listing.subfolders.empty()) {
            m_rows.push_back({RowKind::Superfolder, m_listing.subfolders.front()});
        }
        for (auto& row : StateTraySearch::filter(m_searchPool, m_searchText)) {
            m_rows.push_back({RowKind::State, std::move(row)});
        }
        m_isCurrentFolderEmpty = false;
        return;
    }
    if (useFolderPopUps() && m_listing.subfolders.size() > 2) {
        // The shown folder's row and one row for every subfolder: the one the user came from, else the first.
        m_rows.push_back({RowKind::Superfolder, m_listing.subfolders.front()});
        size_t shown = 1;
        for (size_t i = 1; i < m_listing.subfolders.size(); ++i) {
            if (m_listing.subfolders[i].displayName == m_popUpChoice) {
                shown = i;
                break;
            }
        }
        m_rows.push_back({RowKind::Subfolder, m_listing.subfolders[shown]});
    } else {
        for (size_t i = 0; i < m_listing.subfolders.size(); ++i) {
            m_rows.push_back({i == 0 ? RowKind::Superfolder : RowKind::Subfolder, m_listing.subfolders[i]});
        }
    }
    m_isCurrentFolderEmpty = m_listing.states.empty();
    if (m_isCurrentFolderEmpty) {
        m_rows.push_back({RowKind::Empty, {}});
    }
    for (const auto& row : m_listing.states) {
        m_rows.push_back({RowKind::State, row});
    }
}

void MyAppStateTrayController::notify() {
    if (m_peers.changed) {
        m_peers.changed();
    }
    // The animation belongs to this change only; a window that did not take it shows the rows at once.
    m_rowAnimation = {};
}

QString MyAppStateTrayController::subfolderPath() const {
    const QString relative = QDir(m_peers.trayRoot).relativeFilePath(m_currentFolder);
    return relative.isEmpty() || relative == u'.' ? QStringLiteral("/") : u'/' + relative;
}

bool MyAppStateTrayController::showsRootFolder() const {
    return QDir::cleanPath(m_currentFolder) == QDir::cleanPath(m_peers.trayRoot);
}

std::vector<std::pair<QString, QString>> MyAppStateTrayController::pathComponents() const {
    std::vector<std::pair<QString, QString>> components{
        {StateTrayListing::displayName(m_peers.trayRoot), QStringLiteral("/")}};
    QString relative;
    for (const QString& part : subfolderPath().split(u'/', Qt::SkipEmptyParts)) {
        relative += u'/' + part;
        components.emplace_back(StateTrayListing::displayName(part), relative);
    }
    return components;
}

int MyAppStateTrayController::stateRowHeight(int sizeMode) {
    return static_cast<int>(std::lround(sizeMode * 1.3)) + 20;
}

int MyAppStateTrayController::rowHeight(int row) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) {
        return 0;
    }
    switch (m_rows[static_cast<size_t>(row)].kind) {
    case RowKind::State:
    case RowKind::Empty:
        return stateRowHeight(sizeMode());
    case RowKind::Subfolder:
        return useFolderPopUps() ? 34 : 26;
    case RowKind::Superfolder:
        return 34;
    }
    return 34;
}

int MyAppStateTrayController::sizeMode() const {
    const qint64 stored = m_peers.defaults ? m_peers.defaults->integerForKey(kSizeMode) : kSizeMin;
    return static_cast<int>(std::clamp<qint64>(stored, kSizeMin, kSizeMax));
}

void MyAppStateTrayController::setSize(int size) {
    size = std::clamp(size, kSizeMin, kSizeMax);
    if (m_peers.defaults && size != sizeMode()) {
        m_peers.defaults->setValue(kSizeMode, QVariant::fromValue<qint64>(size));
        notify();
    }
}

void MyAppStateTrayController::increaseSize() { setSize(sizeMode() + kSizeStep); }
void MyAppStateTrayController::decreaseSize() { setSize(sizeMode() - kSizeStep); }

bool MyAppStateTrayController::isRowDimmed(int row) const {
    if (!isStateRow(row)) {
        return false;
    }
    const QString& path = m_rows[static_cast<size_t>(row)].data.statePath;
    const bool selectable = !isStateSelectionDisabled() || path == m_latestAddedPath;
    const bool notResuming = !m_inProgress || m_pathOfStateInProgress.isEmpty() || path == m_pathOfStateInProgress;
    const bool unchanged = m_changes.empty() || isLoadedStateRow(row);
    return !(selectable && notResuming && unchanged);
}

bool MyAppStateTrayController::isLoadedStateRow(int row) const {
    return isStateRow(row) && m_bookmark && m_bookmark->path() == m_rows[static_cast<size_t>(row)].data.statePath;
}

bool MyAppStateTrayController::isStateRow(int row) const {
    return row >= 0 && row < static_cast<int>(m_rows.size()) && m_rows[static_cast<size_t>(row)].kind == RowKind::State;
}

int64_t MyAppStateTrayController::folderCount() const {
    return m_peers.openFolderCount ? m_peers.openFolderCount() : 0;
}

// --- Selection -------------------------------------------------------------------------------------------------------

bool MyAppStateTrayController::shouldSelectRow(int row) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) {
        return false;
    }
    const RowKind kind = m_rows[static_cast<size_t>(row)].kind;
    if (kind == RowKind::Empty || (kind == RowKind::State && isStateSelectionDisabled())) {
        return false;
    }
    if (m_inProgress) {
        return false;
    }
    return !(row == 0 && showsRootFolder());
}

void MyAppStateTrayController::selectRow(int row) {
    if (row == 0 && showsRootFolder()) {
        row = shouldSelectRow(1) ? 1 : -1;
    }
    if (row >= 0 && !shouldSelectRow(row)) {
        return;
    }
    if (row != m_selectedRow) {
        m_selectedRow = row;
        notify();
    }
}

std::optional<QString> MyAppStateTrayController::selectedStatePath() const {
    if (!isStateRow(m_selectedRow)) {
        return std::nullopt;
    }
    return m_rows[static_cast<size_t>(m_selectedRow)].data.statePath;
}

bool MyAppStateTrayController::selectStateAtPath(const QString& path) {
    for (size_t i = 0; i < m_rows.size() && !path.isEmpty(); ++i) {
        if (m_rows[i].kind == RowKind::State && m_rows[i].data.statePath == path) {
            if (!shouldSelectRow(static_cast<int>(i))) {
                return false;
            }
            m_selectedRow = static_cast<int>(i);
            notify();
            return true;
        }
    }
    return false;
}

bool MyAppStateTrayController::selectStateAtPath(const QString& path, bool andRestoreIt) {
    if (!selectStateAtPath(path)) {
        return false;
    }
    if (andRestoreIt) {
        resumeSelectedState();
    }
    return true;
}

void MyAppStateTrayController::setStateTraySubfolderPath(const QString& relative) {
    m_popUpChoice.clear();
    setSubfolderPath(relative.isEmpty() ? QStringLiteral("/") : relative);
    m_searchText.clear();
    endSearchScan();
    refreshData();
}

// --- Modes and buttons -----------------------------------------------------------------------------------------------

bool MyAppStateTrayController::isExpertModeEnabled() const {
    return m_peers.defaults && m_peers.defaults->boolForKey(kExpertMode);
}

void MyAppStateTrayController::toggleExpertMode() {
    // The mode stays while a state is loaded: the loaded state belongs to manual mode.
    if (m_bookmark || !m_peers.defaults) {
        return;
    }
    m_peers.defaults->setValue(kExpertMode, !isExpertModeEnabled());
    if (isStateRow(m_selectedRow) && isStateSelectionDisabled()) {
        m_selectedRow = -1;
    }
    notify();
    if (isExpertModeEnabled() && !m_peers.defaults->boolForKey(kExpertHintSuppressed) && m_peers.showExpertModeHint) {
        platform::UserDefaults* defaults = m_peers.defaults;
        m_peers.showExpertModeHint([defaults](bool suppress) {
            if (suppress) {
                defaults->setValue(kExpertHintSuppressed, true);
            }
        });
    }
}

bool MyAppStateTrayController::isStateSelectionDisabled() const { return !isExpertModeEnabled() && folderCount() > 0; }

bool MyAppStateTrayController::isStateChangingProhibited() const {
    return m_inProgress || (m_peers.isStandardBlocked && m_peers.isStandardBlocked());
}

void MyAppStateTrayController::setOptionOnly(bool optionOnly) {
    if (optionOnly != m_optionOnly) {
        m_optionOnly = optionOnly;
        notify();
    }
}

bool MyAppStateTrayController::seemsCurrentFolderWriteable() const { return writable(m_currentFolder); }

bool MyAppStateTrayController::seemsStatePathWriteable(const QString& path) const {
    if (!writable(path) || !writable(QFileInfo(path).absolutePath())) {
        return false;
    }
    const QFileInfoList entries = QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    return std::all_of(entries.cbegin(), entries.cend(),
                       [](const QFileInfo& entry) { return writable(entry.absoluteFilePath()); });
}

MyAppStateTrayController::Buttons MyAppStateTrayController::buttons() const {
    Buttons b;
    const bool open = folderCount() > 0;
    const bool stateSelected = isStateRow(m_selectedRow);
    if (isExpertModeEnabled()) {
        b.discard = {true, open, false, key("trayButton_expert_discard")};
        const bool loaded = m_bookmark.has_value();
        b.store = {true, loaded ? !m_changes.empty() : open, false, {}};
        b.resume = {true, stateSelected, false, key("trayButton_expert_resume")};
    } else {
        b.discard = {open, open, false, key("trayButton_discard")};
        b.store = {open, open, false, key("trayButton_store")};
        b.resume = {!open, !open && stateSelected, false, key("trayButton_resume")};
    }
    if (!seemsCurrentFolderWriteable()) {
        b.store.enabled = false;
    }
    if (isStateChangingProhibited()) {
        b.discard.enabled = b.store.enabled = b.resume.enabled = false;
    }
    if (isExpertModeEnabled()) {
        // The title says what a store does with the loaded state's package.
        if (!b.store.enabled || !m_bookmark) {
            b.store.titleKey = key(b.store.enabled ? "trayButton_expert_storeAndNew" : "trayButton_expert_store");
        } else {
            const bool inShownFolder = QFileInfo(m_bookmark->path()).absolutePath() == QDir::cleanPath(m_currentFolder);
            b.store.titleKey = key(inShownFolder ? "trayButton_expert_store" : "trayButton_expert_storeAndMove");
        }
        if (m_optionOnly && b.store.enabled) {
            b.store.returnDefault = true;
        } else if (!open) {
            b.resume.returnDefault = b.resume.enabled;
        }
    } else {
        b.store.returnDefault = open && m_optionOnly && b.store.enabled;
        b.resume.returnDefault = b.resume.enabled;
    }
    return b;
}

// --- Navigation and keys ---------------------------------------------------------------------------------------------

void MyAppStateTrayController::setSubfolderPath(const QString& relative) {
    if (m_peers.defaults) {
        m_peers.defaults->setValue(kSubfolderPath, relative);
    }
}

void MyAppStateTrayController::enterSubfolderAtRow(int row) {
    if (row < 0 || row >= static_cast<int>(m_rows.size()) ||
        m_rows[static_cast<size_t>(row)].kind != RowKind::Subfolder) {
        return;
    }
    enterFolder(m_rows[static_cast<size_t>(row)].data.statePath);
}

void MyAppStateTrayController::enterFolder(const QString& statePath) {
    const QString name = QFileInfo(statePath).fileName();
    const QString current = subfolderPath();
    m_popUpChoice.clear();
    setSubfolderPath(current == u'/' ? u'/' + name : current + u'/' + name);
    m_searchText.clear();
    endSearchScan();
    refreshData();
    selectRow(0);
}

void MyAppStateTrayController::moveFolderUp() {
    const QString current = subfolderPath();
    if (current == u'/') {
        return;
    }
    moveUpTo(current.section(u'/', 0, -2).isEmpty() ? QStringLiteral("/") : current.section(u'/', 0, -2));
}

void MyAppStateTrayController::moveUpTo(const QString& relativePath) {
    const QString current = subfolderPath();
    if (relativePath == current) {
        return;
    }
    // The folder the user came from: the component of the old path right below the new one.
    const QString below = current.mid(relativePath == u'/' ? 1 : relativePath.size() + 1).section(u'/', 0, 0);
    setSubfolderPath(relativePath);
    m_searchText.clear();
    endSearchScan();
    // With folder pop-ups the pop-up row shows the folder the user came from.
    m_popUpChoice = StateTrayListing::displayName(below);
    refreshData();
    refreshAfterMovingUp(below);
}

void MyAppStateTrayController::refreshAfterMovingUp(const QString& cameFrom) {
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].kind == RowKind::State) {
            return;
        }
        if (m_rows[i].kind == RowKind::Subfolder && QFileInfo(m_rows[i].data.statePath).fileName() == cameFrom) {
            selectRow(static_cast<int>(i));
            return;
        }
    }
}

void MyAppStateTrayController::navigateFolderAtRow(int row) {
    if (row == 0 && !showsRootFolder()) {
        moveFolderUp();
    } else {
        enterSubfolderAtRow(row);
    }
}

void MyAppStateTrayController::pressedEnter() {
    if (m_selectedRow < 0 || m_selectedRow >= static_cast<int>(m_rows.size())) {
        return;
    }
    switch (m_rows[static_cast<size_t>(m_selectedRow)].kind) {
    case RowKind::State: {
        const Buttons b = buttons();
        if (!isStateChangingProhibited() && b.resume.returnDefault) {
            resumeSelectedState();
        }
        break;
    }
    case RowKind::Subfolder:
        enterSubfolderAtRow(m_selectedRow);
        break;
    case RowKind::Superfolder:
        moveFolderUp();
        break;
    case RowKind::Empty:
        break;
    }
}

bool MyAppStateTrayController::keyDown(Key key) {
    const bool hasRow = m_selectedRow >= 0 && m_selectedRow < static_cast<int>(m_rows.size());
    const RowKind kind = hasRow ? m_rows[static_cast<size_t>(m_selectedRow)].kind : RowKind::Empty;
    switch (key) {
    case Key::Return: {
        const Buttons b = buttons();
        if (b.store.returnDefault) {
            storeCurrentState();
            return true;
        }
        if (b.resume.returnDefault && hasRow) {
            pressedEnter();
            return true;
        }
        if (hasRow && kind != RowKind::State) {
            if (useFolderPopUps()) {
                return openFolderPopUpOfSelectedRow();
            }
            pressedEnter();
            return true;
        }
        return false;
    }
    case Key::Left:
        if (isSearchActive()) {
            return false;
        }
        if (!hasRow || kind == RowKind::Superfolder) {
            moveFolderUp();
            return true;
        }
        if (kind == RowKind::State || kind == RowKind::Subfolder) {
            if (showsRootFolder()) {
                return false;
            }
            selectRow(0);
            return true;
        }
        return false;
    case Key::Right:
        if (isSearchActive() || kind != RowKind::Subfolder) {
            return false;
        }
        enterSubfolderAtRow(m_selectedRow);
        return true;
    case Key::Space:
        if (isSearchActive()) {
            return false;
        }
        return openFolderPopUpOfSelectedRow();
    case Key::Other:
        return false;
    }
    return false;
}

bool MyAppStateTrayController::openFolderPopUpOfSelectedRow() {
    if (!useFolderPopUps() || m_selectedRow < 0 || m_selectedRow >= static_cast<int>(m_rows.size())) {
        return false;
    }
    const RowKind kind = m_rows[static_cast<size_t>(m_selectedRow)].kind;
    if (kind != RowKind::Subfolder && kind != RowKind::Superfolder) {
        return false;
    }
    if (m_peers.openFolderPopUp) {
        m_peers.openFolderPopUp(m_selectedRow);
    }
    return true;
}

// --- Folder pop-ups and the path control -------------------------------------------------------------------------

bool MyAppStateTrayController::useFolderPopUps() const {
    return m_peers.defaults && m_peers.defaults->boolForKey(kFolderPopUps);
}

std::vector<MyAppStateTrayController::FolderMenuEntry> MyAppStateTrayController::subfolderMenu() const {
    std::vector<FolderMenuEntry> entries;
    const QString shown =
        m_rows.size() > 1 && m_rows[1].kind == RowKind::Subfolder ? m_rows[1].data.statePath : QString();
    for (size_t i = 1; i < m_listing.subfolders.size(); ++i) {
        entries.push_back({m_listing.subfolders[i].displayName, m_listing.subfolders[i].statePath == shown});
    }
    return entries;
}

std::vector<MyAppStateTrayController::FolderMenuEntry> MyAppStateTrayController::superfolderMenu() const {
    std::vector<FolderMenuEntry> entries;
    if (showsRootFolder()) {
        return entries;
    }
    const QString parent = parentFolder(m_currentFolder);
    const auto sorting = StateTrayListing::folderSortSettings(parent, storedSortSettings());
    const auto siblings = StateTrayListing::list(parent, m_peers.trayRoot, sorting.states, sorting.folders).subfolders;
    for (size_t i = 1; i < siblings.size(); ++i) {
        entries.push_back(
            {siblings[i].displayName, QDir::cleanPath(siblings[i].statePath) == QDir::cleanPath(m_currentFolder)});
    }
    return entries;
}

void MyAppStateTrayController::navigateFolderFromMenu(int index) {
    if (index < 0 || static_cast<size_t>(index) + 1 >= m_listing.subfolders.size() || m_inProgress) {
        return;
    }
    enterFolder(m_listing.subfolders[static_cast<size_t>(index) + 1].statePath);
}

void MyAppStateTrayController::navigateSuperfolderFromMenu(int index) {
    if (showsRootFolder() || m_inProgress || index < 0) {
        return;
    }
    // The menu was made from the parent as it was then; read it again so the index names the same folder.
    const QString parent = parentFolder(m_currentFolder);
    const auto sorting = StateTrayListing::folderSortSettings(parent, storedSortSettings());
    const auto siblings = StateTrayListing::list(parent, m_peers.trayRoot, sorting.states, sorting.folders).subfolders;
    if (static_cast<size_t>(index) + 1 >= siblings.size()) {
        return;
    }
    const QString relative =
        QDir(m_peers.trayRoot).relativeFilePath(siblings[static_cast<size_t>(index) + 1].statePath);
    if (relative.startsWith(QStringLiteral(".."))) {
        return;
    }
    m_popUpChoice.clear();
    setSubfolderPath(u'/' + relative);
    m_searchText.clear();
    endSearchScan();
    refreshData();
    if (!showsRootFolder()) {
        selectRow(0);
    }
}

bool MyAppStateTrayController::isPathControlActive() const {
    return m_optionOnly && !showsRootFolder() && !m_rows.empty() && !isSearchActive();
}

std::vector<std::pair<QString, QString>> MyAppStateTrayController::pathControlItems() const {
    auto items = pathComponents();
    if (!items.empty()) {
        items.front().first = platform::localized(QStringLiteral("tray_pathRoot"));
    }
    return items;
}

// --- Search ----------------------------------------------------------------------------------------------------------

void MyAppStateTrayController::setSearchText(const QString& text) {
    if (text == m_searchText) {
        return;
    }
    const bool begins = m_searchText.isEmpty();
    if (text.isEmpty()) {
        // The search ends on the selected result: the tray opens the folder that holds it.
        const std::optional<QString> selected = selectedStatePath();
        m_searchText.clear();
        endSearchScan();
        if (selected && parentFolder(*selected) != QDir::cleanPath(m_currentFolder)) {
            const QString relative = QDir(m_peers.trayRoot).relativeFilePath(parentFolder(*selected));
            setSubfolderPath(relative == u'.' ? QStringLiteral("/") : u'/' + relative);
            refreshData();
            selectStateAtPath(*selected);
            return;
        }
        rebuildKeepingSelection();
        return;
    }
    m_searchText = text;
    if (begins) {
        m_searchPool = m_listing.states;
        sortSearchPool();
        beginSearchScan();
    }
    rebuildKeepingSelection();
}

StateTraySearch::Scope MyAppStateTrayController::searchScope() const {
    const int64_t stored = m_peers.defaults ? m_peers.defaults->integerForKey(kSearchScope) : 1;
    return static_cast<StateTraySearch::Scope>(std::clamp<int64_t>(stored, 0, 2));
}

void MyAppStateTrayController::setSearchScope(StateTraySearch::Scope scope) {
    const StateTraySearch::Scope old = searchScope();
    if (scope == old) {
        return;
    }
    if (m_peers.defaults) {
        m_peers.defaults->setValue(kSearchScope, static_cast<int>(scope));
    }
    if (!isSearchActive()) {
        notify();
        return;
    }
    const bool startedAtRoot = QDir::cleanPath(m_searchStart) == QDir::cleanPath(m_peers.trayRoot);
    if (old != StateTraySearch::Scope::ShownFolder && scope != StateTraySearch::Scope::ShownFolder && startedAtRoot) {
        notify();
        return;   // both cover the whole tray
    }
    m_searchPool = m_listing.states;
    sortSearchPool();
    beginSearchScan();
    rebuildKeepingSelection();
}

bool MyAppStateTrayController::isSearchTermHighlighting() const {
    return !m_peers.defaults || m_peers.defaults->boolForKey(kSearchHighlighting);
}

void MyAppStateTrayController::toggleSearchTermHighlighting() {
    if (m_peers.defaults) {
        m_peers.defaults->setValue(kSearchHighlighting, !isSearchTermHighlighting());
    }
    notify();
}

void MyAppStateTrayController::applicationDidResignActive() {
    m_folderCache.clear();
    if (isSearchActive()) {
        endSearchScan();
        m_searchInterrupted = true;
    }
}

void MyAppStateTrayController::applicationDidBecomeActive() {
    if (!m_searchInterrupted) {
        return;
    }
    m_searchInterrupted = false;
    if (!isSearchActive()) {
        return;
    }
    refreshData();
    m_searchPool = m_listing.states;
    sortSearchPool();
    beginSearchScan();
    rebuildKeepingSelection();
}

void MyAppStateTrayController::beginSearchScan() {
    if (!m_search) {
        m_search = std::make_unique<StateTraySearch>(m_folderCache);
    }
    m_searchStart = m_currentFolder;
    const StateTraySearch::Scope scope = searchScope();
    m_searchScanning = scope != StateTraySearch::Scope::ShownFolder;
    std::weak_ptr<MyAppStateTrayController*> self = m_self;
    // Batches and the end come on the scan's thread; they are handed to the main thread without waiting, so
    // that a controller going away never waits for a scan that waits for it.
    m_search->begin(
        m_currentFolder, m_peers.trayRoot, scope,
        [self](quint64 id, std::vector<StateTrayListing::Row> states) {
            platform::runOnMainThreadLater([self, id, states = std::move(states)]() mutable {
                if (const auto controller = self.lock()) {
                    (*controller)->addSearchResults(id, std::move(states));
                }
            });
        },
        [self](quint64 id) {
            platform::runOnMainThreadLater([self, id] {
                const auto controller = self.lock();
                if (controller && (*controller)->m_search && (*controller)->m_search->currentSearchId() == id) {
                    (*controller)->m_searchScanning = false;
                    (*controller)->notify();
                }
            });
        });
}

void MyAppStateTrayController::endSearchScan() {
    if (m_search) {
        m_search->end();
    }
    m_searchScanning = false;
    m_searchPool.clear();
    m_searchStart.clear();
}

void MyAppStateTrayController::addSearchResults(quint64 searchId, std::vector<StateTrayListing::Row> states) {
    if (!isSearchActive() || !m_search || m_search->currentSearchId() != searchId) {
        return;   // a batch of a search that ended or was begun again
    }
    for (auto& row : states) {
        m_searchPool.push_back(std::move(row));
    }
    sortSearchPool();
    rebuildKeepingSelection();
}

void MyAppStateTrayController::sortSearchPool() {
    StateTrayListing::SortOrder order{1, 0};
    if (m_peers.defaults) {
        order.type = static_cast<int>(m_peers.defaults->integerForKey(QStringLiteral("stateTraySortTypeSearch")));
        order.direction =
            static_cast<int>(m_peers.defaults->integerForKey(QStringLiteral("stateTraySortDirectionSearch")));
    }
    StateTraySearch::sortResults(m_searchPool, order);
}

void MyAppStateTrayController::refreshSearchPool() {
    const QString shown = QDir::cleanPath(m_currentFolder);
    std::vector<StateTrayListing::Row> pool = m_listing.states;
    for (auto& row : m_searchPool) {
        if (parentFolder(row.statePath) != shown) {
            pool.push_back(std::move(row));
        }
    }
    m_searchPool = std::move(pool);
    sortSearchPool();
}

QString MyAppStateTrayController::searchStatusText() const {
    const auto matches =
        std::count_if(m_rows.cbegin(), m_rows.cend(), [](const TrayRow& r) { return r.kind == RowKind::State; });
    return StateTraySearch::statusText(m_searchText, matches);
}

// --- Store -----------------------------------------------------------------------------------------------------------

QString MyAppStateTrayController::defaultTitle(const QVariantMap& preview) const {
    return preview.value(kActiveFolderName).toString();
}

void MyAppStateTrayController::storeCurrentState() {
    if (m_inProgress || isStateChangingProhibited()) {
        if (m_afterAlertContext) {
            continueAfterAlert(false);
        }
        return;
    }
    const bool expert = isExpertModeEnabled();
    std::optional<QString> replaced = expert ? expertBookmarkPath() : std::nullopt;
    // A loaded state that lies in another tray folder is stored beside its package.
    QString folder = m_currentFolder;
    if (m_afterAlertContext && replaced) {
        folder = QFileInfo(*replaced).absolutePath();
    }
    if (isSearchActive()) {
        setSearchText({});
    }
    if (!writable(folder)) {
        if (m_afterAlertContext) {
            stateWasSavedSuccessfully(false, {}, std::nullopt, {}, expert);
        } else {
            notify();
        }
        return;
    }
    const QDateTime now = m_peers.now ? m_peers.now() : QDateTime::currentDateTime();
    const QString newPath = StateTrayStore::newPackagePath(folder, now);
    QVariantMap oldPreview;
    if (replaced) {
        oldPreview = readPreview(*replaced).value_or(QVariantMap());
    }
    m_inProgress = true;
    notify();
    const bool started =
        m_peers.saveState && m_peers.saveState(newPath, [this, newPath, replaced, oldPreview, expert](bool ok) {
            stateWasSavedSuccessfully(ok, newPath, replaced, oldPreview, expert);
        });
    if (!started) {
        stateWasSavedSuccessfully(false, newPath, std::nullopt, {}, expert);
    }
}

void MyAppStateTrayController::stateWasSavedSuccessfully(bool ok, const QString& newPath,
                                                         std::optional<QString> replaced, const QVariantMap& oldPreview,
                                                         bool expert) {
    m_inProgress = false;
    QString loadedPath = newPath;
    if (!ok) {
        // The package is assembled aside and appears whole, so there is nothing half-written to remove here; a
        // package that did appear at the new path despite the failure was made by this store alone.
        if (!newPath.isEmpty() && QFileInfo(newPath).isDir()) {
            QDir(newPath).removeRecursively();
        }
        refreshData();
        if (m_peers.alert) {
            m_peers.alert(
                key(expert ? "trayAlert_saveUnsuccessful_message_expert" : "trayAlert_saveUnsuccessful_message"),
                key("trayAlert_saveUnsuccessful_informative"));
        }
        continueAfterAlert(false);
        return;
    }
    // The user's name and note go into the new version.
    if (auto preview = readPreview(newPath)) {
        if (const auto carried =
                StateTrayStore::carriedUserData(oldPreview, m_userDataCurrentState, defaultTitle(*preview))) {
            for (auto it = carried->cbegin(); it != carried->cend(); ++it) {
                preview->insert(it.key(), it.value());
            }
            writePreview(newPath, *preview);
        }
    }
    if (!expert) {
        m_latestAddedPath = newPath;
        if (m_peers.emptyWorkspace) {
            m_peers.emptyWorkspace();
        }
        m_userDataCurrentState.clear();
    } else if (replaced) {
        // The new version takes the place and the name of the loaded package.
        bool deleteFailed = true;
        if (seemsStatePathWriteable(*replaced) && QDir(*replaced).removeRecursively()) {
            deleteFailed = false;
            const QString target = QFileInfo(newPath).absolutePath() + u'/' + QFileInfo(*replaced).fileName();
            if (platform::FileMoves::renameNoReplace(newPath, target) == platform::MoveStatus::Moved) {
                loadedPath = target;
            }
        }
        createExpertBookmarkForPath(loadedPath);
        if (deleteFailed && m_peers.alert) {
            m_peers.alert(key("trayAlert_deletingImpossible_message"), key("trayAlert_deletingImpossible_informative"));
        }
    } else {
        createExpertBookmarkForPath(newPath);
    }
    // The new state slides in; a replaced one slides out to the right where its new version comes in.
    using StateTrayRowAnimation::Effect;
    m_rowAnimation = {};
    m_rowAnimation.inserted.emplace_back(loadedPath, Effect::SlideLeft);
    if (replaced) {
        m_rowAnimation.removed.emplace_back(*replaced, Effect::SlideRight);
    }
    refreshData();
    selectStateAtPath(loadedPath);
    continueAfterAlert(true);
}

// --- Resume ----------------------------------------------------------------------------------------------------------

void MyAppStateTrayController::resumeSelectedState() {
    if (m_inProgress || isStateChangingProhibited()) {
        return;
    }
    m_resumeWaitsForClosing = false;
    std::optional<QString> path = selectedStatePath();
    if (!path && !m_pathOfStateInProgress.isEmpty() && selectStateAtPath(m_pathOfStateInProgress)) {
        path = m_pathOfStateInProgress;
    }
    if (!path) {
        return;
    }
    const bool expert = isExpertModeEnabled();
    if (folderCount() > 0) {
        if (!expert) {
            return;   // in normal mode a state is resumed into an empty workspace only
        }
        m_pathOfStateInProgress = *path;
        if (!shouldProceed(StateTrayChanges::Context::ClosingWorkspace)) {
            return;   // the changes alert goes on with the waiting state
        }
        // The application's own questions come first. While they are up (or a save they started runs) the resume
        // waits for the closing's end (removeAllFoldersEnded); folders the user keeps drop it.
        if (m_peers.closeWorkspace) {
            m_peers.closeWorkspace();
        }
        if (folderCount() > 0) {
            m_resumeWaitsForClosing = true;
            notify();
            return;
        }
        removeExpertBookmark();
    }
    startResume(*path, expert);
}

void MyAppStateTrayController::removeAllFoldersEnded() {
    if (!std::exchange(m_resumeWaitsForClosing, false) || m_pathOfStateInProgress.isEmpty()) {
        return;
    }
    const QString path = std::exchange(m_pathOfStateInProgress, QString());
    if (folderCount() > 0) {
        notify();   // the user kept the folders
        return;
    }
    removeExpertBookmark();
    startResume(path, isExpertModeEnabled());
}

void MyAppStateTrayController::startResume(const QString& path, bool expert) {
    m_inProgress = true;
    m_pathOfStateInProgress = path;
    // The resumed state's name and note are carried into its next store.
    m_userDataCurrentState.clear();
    if (const auto preview = readPreview(path)) {
        for (const QString& name : {kAltFolderName, kAdditionalInfos}) {
            if (!preview->value(name).toString().isEmpty()) {
                m_userDataCurrentState.insert(name, preview->value(name));
            }
        }
    }
    notify();
    const bool started = m_peers.restoreState && m_peers.restoreState(path, [this, path, expert](int result) {
        stateWasRestoredWithState(result, path, expert);
    });
    if (!started) {
        stateWasRestoredWithState(0, path, expert);
    }
}

void MyAppStateTrayController::stateWasRestoredWithState(int result, const QString& path, bool expert) {
    m_inProgress = false;
    m_pathOfStateInProgress.clear();
    if (result != 2) {
        m_userDataCurrentState.clear();
        removeExpertBookmark();
        refreshData();
        selectStateAtPath(path);
        if (result == 0 && m_peers.alert) {
            m_peers.alert(
                key(expert ? "trayAlert_restoreUnsuccessful_message_expert" : "trayAlert_restoreUnsuccessful_message"),
                key("trayAlert_restoreUnsuccessful_informative"));
        }
        return;
    }
    if (expert) {
        createExpertBookmarkForPath(path);
        refreshData();
        selectStateAtPath(path);
        return;
    }
    // Normal mode consumes the package: it waits in the temporary state folder until the application quits. A
    // package consumed before is gone by then (its state is the one that was open), so it makes room.
    bool consumed = false;
    if (seemsStatePathWriteable(path) && !m_peers.tempStateFolder.isEmpty() && QDir().mkpath(m_peers.tempStateFolder)) {
        const QString target = QDir(m_peers.tempStateFolder).filePath(QStringLiteral("_tempDeletedState.vaneing"));
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
            QDir(target).removeRecursively();
            QFile::remove(target);
        }
        consumed = platform::FileMoves::moveNoReplace(path, target) == platform::MoveStatus::Moved;
    }
    // The consumed state slides out to the left.
    m_rowAnimation = {};
    if (consumed) {
        m_rowAnimation.removed.emplace_back(path, StateTrayRowAnimation::Effect::SlideLeft);
    }
    refreshData();
    if (!consumed && m_peers.alert) {
        m_peers.alert(key("trayAlert_deletingImpossible_message"), key("trayAlert_deletingImpossible_informative"));
    }
}

// --- Delete and discard ----------------------------------------------------------------------------------------------

void MyAppStateTrayController::deleteSelectedState() {
    const std::optional<QString> path = selectedStatePath();
    if (m_inProgress || !path || !seemsStatePathWriteable(*path)) {
        return;
    }
    const int row = m_selectedRow;
    if (!m_peers.moveToTrash || !m_peers.moveToTrash(*path)) {
        // The Trash refused: the package stays listed and selected, and the user learns why nothing happened.
        if (m_peers.alert) {
            m_peers.alert(key("trayAlert_deletingImpossible_message"), key("trayAlert_trashRefused_informative"));
        }
        return;
    }
    if (m_peers.deleteSound) {
        m_peers.deleteSound();
    }
    m_folderCache.removeState(*path);
    std::erase_if(m_searchPool, [&](const StateTrayListing::Row& r) { return r.statePath == *path; });
    m_rowAnimation = {{}, {{*path, StateTrayRowAnimation::Effect::Fade}}};
    refreshData();
    // The neighbour below takes the selection, else the one above.
    const int next = std::min(row, static_cast<int>(m_rows.size()) - 1);
    if (isStateRow(next)) {
        selectRow(next);
    }
}

void MyAppStateTrayController::discardCurrentState() {
    // Closing goes through the application's questions, so that unsaved changes are never dropped unasked; the
    // loaded state ends when the last folder has closed (folderCountDidChange).
    if (m_inProgress || !m_peers.closeWorkspace) {
        return;
    }
    m_peers.closeWorkspace();
    if (folderCount() == 0) {
        m_userDataCurrentState.clear();
    }
    notify();
}

// --- The loaded state ------------------------------------------------------------------------------------------------

void MyAppStateTrayController::createExpertBookmarkForPath(const QString& path) {
    removeExpertBookmark();
    m_bookmark = StateTrayBookmark::make(path);
    if (m_bookmark) {
        m_changeToken = platform::NotificationCenter::main().observe(
            notifications::kExpertRelevantChangeWasMade, [this](const platform::Notification& notification) {
                if (const std::optional<ExpertChange> kind = expertChange::of(notification)) {
                    expertRelevantChangeWasMade(*kind);
                }
            });
    }
    platform::NotificationCenter::main().post(notifications::kExpertModificationsChanged);
}

void MyAppStateTrayController::removeExpertBookmark() {
    if (!m_bookmark) {
        return;
    }
    m_changeToken.reset();
    m_bookmark.reset();
    m_changes.clear();
    platform::NotificationCenter::main().post(notifications::kExpertModificationsChanged);
    notify();
}

std::optional<QString> MyAppStateTrayController::expertBookmarkPath() {
    if (!m_bookmark) {
        return std::nullopt;
    }
    const std::optional<QString> path = m_bookmark->resolve(m_peers.trayRoot);
    if (!path) {
        removeExpertBookmark();
    }
    return path;
}

void MyAppStateTrayController::expertRelevantChangeWasMade(ExpertChange kind) {
    if (!m_bookmark) {
        return;
    }
    const bool first = m_changes.empty();
    m_changes.insert(kind);
    if (first) {
        platform::NotificationCenter::main().post(notifications::kExpertModificationsChanged);
        notify();
    }
}

int64_t MyAppStateTrayController::appClearState() {
    return StateTrayChanges::clearState(expertBookmarkPath().has_value(), m_changes);
}

bool MyAppStateTrayController::shouldProceed(StateTrayChanges::Context context) {
    const int64_t state = appClearState();
    if (state < 2 || !m_peers.askChanges) {
        return true;
    }
    const StateTrayChanges::Alert alert = StateTrayChanges::alert(state, m_changes);
    const std::vector<StateTrayChanges::Answer> answers = alert.answers;
    m_peers.askChanges(alert, [this, answers, context](int button) {
        const auto answer = button >= 0 && button < static_cast<int>(answers.size())
                                ? answers[static_cast<size_t>(button)]
                                : StateTrayChanges::Answer::Cancel;
        trayAlertDidEnd(answer, context);
    });
    return false;
}

void MyAppStateTrayController::trayAlertDidEnd(StateTrayChanges::Answer answer, StateTrayChanges::Context context) {
    using Answer = StateTrayChanges::Answer;
    const bool quitting = context == StateTrayChanges::Context::Quitting;
    switch (answer) {
    case Answer::Save:
        m_afterAlertContext = context;
        m_afterAlertLoadPath = m_pathOfStateInProgress;
        m_pathOfStateInProgress.clear();
        storeCurrentState();
        return;
    case Answer::Delete: {
        const std::optional<QString> path = expertBookmarkPath();
        bool ok = false;
        if (path && seemsStatePathWriteable(*path)) {
            const bool direct = m_peers.defaults && m_peers.defaults->boolForKey(kDeleteDirectly);
            ok = direct ? QDir(*path).removeRecursively() : (m_peers.moveToTrash && m_peers.moveToTrash(*path));
            if (ok && !direct && m_peers.deleteSound) {
                m_peers.deleteSound();
            }
        }
        if (!ok && m_peers.alert) {
            m_peers.alert(key("trayAlert_deletingImpossible_message"), key("trayAlert_deletingImpossible_informative"));
        }
        // The changes are dropped as after a deletion, also when the package had to stay.
        finishAfterDeleting(context, true);
        return;
    }
    case Answer::Discard:
        removeExpertBookmark();
        if (quitting) {
            if (m_peers.replyToQuit) {
                m_peers.replyToQuit(true);
            }
            return;
        }
        finishAfterDeleting(context, true);
        return;
    case Answer::Cancel:
        m_pathOfStateInProgress.clear();
        if (quitting && m_peers.replyToQuit) {
            m_peers.replyToQuit(false);
        }
        notify();
        return;
    }
}

void MyAppStateTrayController::finishAfterDeleting(StateTrayChanges::Context context, bool ok) {
    removeExpertBookmark();
    if (context == StateTrayChanges::Context::Quitting) {
        if (m_peers.replyToQuit) {
            m_peers.replyToQuit(ok);
        }
        return;
    }
    const QString waiting = m_pathOfStateInProgress;
    if (m_peers.emptyWorkspace) {
        m_peers.emptyWorkspace();
    }
    m_userDataCurrentState.clear();
    refreshData();
    if (!waiting.isEmpty() && folderCount() == 0) {
        m_pathOfStateInProgress.clear();
        startResume(waiting, isExpertModeEnabled());
    } else {
        m_pathOfStateInProgress.clear();
    }
}

void MyAppStateTrayController::continueAfterAlert(bool ok) {
    if (!m_afterAlertContext) {
        return;
    }
    const StateTrayChanges::Context context = *m_afterAlertContext;
    const QString loadPath = m_afterAlertLoadPath;
    m_afterAlertContext.reset();
    m_afterAlertLoadPath.clear();
    if (context == StateTrayChanges::Context::Quitting) {
        if (m_peers.replyToQuit) {
            m_peers.replyToQuit(ok);
        }
        return;
    }
    if (!ok) {
        return;   // the workspace stays open
    }
    removeExpertBookmark();
    if (m_peers.emptyWorkspace) {
        m_peers.emptyWorkspace();
    }
    m_userDataCurrentState.clear();
    refreshData();
    if (!loadPath.isEmpty() && folderCount() == 0) {
        startResume(loadPath, isExpertModeEnabled());
    }
}

QVariant MyAppStateTrayController::bookmarkAndChangesData() const {
    if (!m_bookmark) {
        return {};
    }
    QVariantList kinds;
    for (const ExpertChange kind : m_changes) {
        kinds.append(QVariant::fromValue<qint64>(expertChange::number(kind)));
    }
    return QVariantList{m_bookmark->toData(), kinds};
}

void MyAppStateTrayController::setNewExpertBookmarkFromData(const QVariant& data) {
    removeExpertBookmark();
    const QVariantList pair = data.toList();
    if (pair.size() != 2) {
        return;
    }
    auto bookmark = StateTrayBookmark::fromData(pair.at(0));
    if (!bookmark || !bookmark->resolve(m_peers.trayRoot)) {
        return;
    }
    createExpertBookmarkForPath(bookmark->path());
    for (const QVariant& kind : pair.at(1).toList()) {
        bool ok = false;
        // A number that names no kind has no line in the alert: it is no change.
        const std::optional<ExpertChange> change = expertChange::fromNumber(kind.toLongLong(&ok));
        if (ok && change) {
            m_changes.insert(*change);
        }
    }
    const QString folder = QFileInfo(bookmark->path()).absolutePath();
    setSubfolderPath(folder == QDir::cleanPath(m_peers.trayRoot)
                         ? QStringLiteral("/")
                         : u'/' + QDir(m_peers.trayRoot).relativeFilePath(folder));
    refreshData();
}

void MyAppStateTrayController::folderCountDidChange() {
    if (folderCount() == 0 && !m_inProgress) {
        removeExpertBookmark();
    }
    if (isStateRow(m_selectedRow) && isStateSelectionDisabled()) {
        m_selectedRow = -1;
    }
    m_latestAddedPath.clear();
    notify();
}

// --- Names and notes -------------------------------------------------------------------------------------------------

bool MyAppStateTrayController::writePreviewValue(int row, const QString& name, const QString& value) {
    if (!isStateRow(row) || m_inProgress) {
        return false;
    }
    TrayRow& tray = m_rows[static_cast<size_t>(row)];
    QVariantMap preview = tray.data.previewData.value_or(QVariantMap());
    const QString trimmed = value.trimmed();
    const bool removes = trimmed.isEmpty() || (name == kAltFolderName && trimmed == defaultTitle(preview));
    if (removes ? !preview.contains(name) : preview.value(name).toString() == trimmed) {
        return true;   // nothing changes
    }
    if (removes) {
        preview.remove(name);
    } else {
        preview.insert(name, trimmed);
    }
    if (!writePreview(tray.data.statePath, preview)) {
        return false;
    }
    const QString path = tray.data.statePath;
    // A result from another folder is read again here; the shown folder's states with the listing.
    const StateTrayListing::Row changed = StateTrayListing::stateRow(path, preview);
    m_folderCache.replaceState(changed);
    for (auto& r : m_searchPool) {
        if (r.statePath == path) {
            r = changed;
        }
    }
    // The row moves to its new sorted place, or fades out of a search it no longer matches.
    m_rowAnimation = {{{path, StateTrayRowAnimation::Effect::Grow}}, {{path, StateTrayRowAnimation::Effect::Fade}}};
    refreshData();
    selectStateAtPath(path);
    return true;
}

bool MyAppStateTrayController::setStateName(int row, const QString& name) {
    return writePreviewValue(row, kAltFolderName, name);
}
bool MyAppStateTrayController::setStateNote(int row, const QString& note) {
    return writePreviewValue(row, kAdditionalInfos, note);
}
