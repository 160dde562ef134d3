#include "folders/MyDroppedFolders.h"
#include "platform/ExpertChange.h"

#include "folders/FileBrowser.h"
#include "folders/FolderGrids.h"
#include "folders/FolderSelectionList.h"
#include "folders/FolderSidebar.h"
#include "folders/FolderTimeZonePicker.h"
#include "folders/FolderTimelines.h"
#include "folders/watch/FolderWatching.h"
#include "folders/import/ImportDelayer.h"
#include "folders/MyCompoundFolder.h"
#include "folders/MySingleFolder.h"
#include "folders/OpenFoldersHub.h"
#include "media/AppHub.h"
#include "media/thumbs/ThumbsController.h"
#include "media/item/ItemQueries.h"
#include "platform/Localized.h"
#include "platform/LocalizedStandardCompare.h"
#include "platform/MainThread.h"
#include "platform/NotificationNames.h"

#include <QtCore/QLocale>

#include <algorithm>

namespace {

using platform::NotificationCenter;

using notifications::kAddedFolder;
using notifications::kAddFolderToFolderSelectionIfPossible;
using notifications::kDeletedFolders;
using notifications::kDisableFilters;
using notifications::kFolderDataChanged;
using notifications::kFolderMediaTypesStateChanged;
using notifications::kManualSelectionChanged;
using notifications::kMinimizePreviewCache;
using notifications::kReloadThumbs;
using notifications::kResetFolderSelectionUI;

std::vector<MySingleFolder*> rawPointers(const std::vector<std::shared_ptr<MySingleFolder>>& folders) {
    std::vector<MySingleFolder*> raw;
    raw.reserve(folders.size());
    for (const auto& folder : folders) {
        raw.push_back(folder.get());
    }
    return raw;
}

template <typename T>
int compareValues(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compareByKey(MySingleFolder& a, MySingleFolder& b, MyDroppedFolders::SortKey key) {
    using Key = MyDroppedFolders::SortKey;
    switch (key) {
    case Key::Name:
        return platform::localizedStandardCompare(a.sfFolder(), b.sfFolder());
    case Key::FirstDate:
        return compareValues(a.sfFrom(), b.sfFrom());   // a folder without a first date sorts first
    case Key::MediaCount:
        return compareValues(a.sfPics(), b.sfPics());
    case Key::FromIndexInSource:
        return compareValues(a.sfFromIndexInSource(), b.sfFromIndexInSource());
    case Key::TillIndexInSource:
        return compareValues(a.sfTillIndexInSource(), b.sfTillIndexInSource());
    }
    return 0;
}

// The digits of a number in the locale: its zero digit, its group separator unless the locale leaves it out;
// at least minDigits digits, padded with zeros.
QString localizedDigits(int64_t value, int minDigits, const QLocale& locale) {
    const QString plain = QString::number(value).rightJustified(minDigits, u'0');
    const bool grouped = !(locale.numberOptions() & QLocale::OmitGroupSeparator);
    const QString zero = locale.zeroDigit();
    QString text;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const qsizetype fromRight = plain.size() - i;
        if (grouped && i > 0 && fromRight % 3 == 0) {
            text += locale.groupSeparator();
        }
        text += zero == QStringLiteral("0") ? QString(plain[i]) : locale.toString(plain[i].digitValue());
    }
    return text;
}

}   // namespace

MyDroppedFolders::MyDroppedFolders(AppHub& app, ImportHub& imports, Peers peers)
    : m_app(app), m_imports(imports), m_peers(peers), m_fileBrowser(peers.fileBrowser) {
    NotificationCenter& center = NotificationCenter::main();
    m_observers.push_back(center.observe(kFolderDataChanged, [this](const platform::Notification&) {
        updateFolderWidthUILimit();
        refreshFolderSelectionUI();
    }));
    m_observers.push_back(center.observe(kFolderMediaTypesStateChanged, [this](const platform::Notification& n) {
        folderMediaTypesStateChanged(static_cast<const MediaFolder*>(n.objectAs<MediaFolder>()));
    }));
    m_observers.push_back(
        center.observe(kAddFolderToFolderSelectionIfPossible, [this](const platform::Notification& n) {
            if (MySingleFolder* folder = openFolder(n.object)) {
                addFolderToFolderSelection(*folder);
            }
        }));
    m_observers.push_back(center.observe(notifications::kNewSubfoldersAdded,
                                         [this](const platform::Notification& n) { newSubfoldersAdded(n); }));
    m_observers.push_back(center.observe(notifications::kImportRemovesDelayer, [this](const platform::Notification& n) {
        if (MySingleFolder* folder = openFolder(n.object)) {
            removeDelayer(folder->picsDelayedAtImportDueToCombAction(), *folder);
        }
    }));
}

MyDroppedFolders::~MyDroppedFolders() { shutDownImports(); }

platform::UserDefaults& MyDroppedFolders::defaults() const { return m_app.userDefaults(); }

// --- The list ---------------------------------------------------------------------------------------------------

std::vector<MySingleFolder*> MyDroppedFolders::droppedFolders() const { return rawPointers(m_folders); }

MySingleFolder* MyDroppedFolders::openFolder(const void* folder) const {
    if (!folder) {
        return nullptr;
    }
    for (const auto& open : m_folders) {
        // A member is also reached through its MediaFolder base, whose address may differ.
        if (open.get() == folder || static_cast<const MediaFolder*>(open.get()) == folder) {
            return open.get();
        }
    }
    return nullptr;
}

std::optional<size_t> MyDroppedFolders::positionOf(const MySingleFolder* folder) const {
    const auto found =
        std::find_if(m_folders.cbegin(), m_folders.cend(), [folder](const auto& open) { return open.get() == folder; });
    return found == m_folders.cend() ? std::nullopt : std::optional(size_t(found - m_folders.cbegin()));
}

std::vector<MySingleFolder*> MyDroppedFolders::unsavedFolders() const {
    std::vector<MySingleFolder*> unsaved;
    for (const auto& folder : m_folders) {
        if (folder->isUnsavedFolder()) {
            unsaved.push_back(folder.get());
        }
    }
    return unsaved;
}

// --- Opening ----------------------------------------------------------------------------------------------------

std::shared_ptr<MySingleFolder> MyDroppedFolders::newFolderRecord(const QString& path, bool singleMode) {
    auto folder = std::make_shared<MySingleFolder>(m_app, path, singleMode);
    folder->setFolderSortGeneral(m_folderOrderCounter++);
    folder->setColorIndex(indexOfNextColor());
    return folder;
}

MySingleFolder* MyDroppedFolders::appendFolder(std::shared_ptr<MySingleFolder> folder) {
    if (!folder || positionOf(folder.get())) {
        return folder.get();
    }
    m_folders.push_back(std::move(folder));
    MySingleFolder* added = m_folders.back().get();
    NotificationCenter::main().post(kAddedFolder);
    return added;
}

void MyDroppedFolders::insertFoldersAfter(const MySingleFolder* parent,
                                          std::vector<std::shared_ptr<MySingleFolder>> folders) {
    const std::optional<size_t> parentAt = positionOf(parent);
    auto at = parentAt ? m_folders.begin() + static_cast<std::ptrdiff_t>(*parentAt + 1) : m_folders.end();
    for (auto& folder : folders) {
        if (folder && !positionOf(folder.get())) {
            at = m_folders.insert(at, std::move(folder)) + 1;
        }
    }
    if (parentAt) {
        // The list is resorted by opening order: the folders are renumbered in list order, so that the subfolders
        // keep their place after the parent.
        m_folderOrderCounter = 0;
        for (const auto& folder : m_folders) {
            folder->setFolderSortGeneral(m_folderOrderCounter++);
        }
    }
}

void MyDroppedFolders::setDroppedFolders(std::vector<std::shared_ptr<MySingleFolder>> folders) {
    std::vector<std::shared_ptr<MySingleFolder>> old = std::exchange(m_folders, {});
    for (const auto& folder : old) {
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            m_app.thumbsController().clearMissingThumbsFromFolder(*folder);
        }
    }
    for (auto& folder : folders) {
        if (folder && !positionOf(folder.get())) {
            m_folders.push_back(std::move(folder));
        }
    }
    if (!m_availableColorIndexes) {
        setColorIndexes();
    }
    m_folderOrderCounter = 0;
    for (const auto& folder : m_folders) {
        m_availableColorIndexes->erase(folder->colorIndex());
        folder->setFolderSortGeneral(m_folderOrderCounter++);
    }
    releaseInNextPass(std::move(old));
    NotificationCenter::main().post(kAddedFolder);
}

// --- Closing ----------------------------------------------------------------------------------------------------

std::optional<size_t> MyDroppedFolders::neighbourToSelectAfterClosing(const std::vector<MySingleFolder*>& folders,
                                                                      size_t index) {
    if (index >= folders.size()) {
        return std::nullopt;
    }
    const int64_t mode = folders[index]->folderSortMode();
    const bool hasNext = index + 1 < folders.size();
    if (hasNext && folders[index + 1]->folderSortMode() == mode) {
        return index + 1;
    }
    if (index > 0 && (folders[index - 1]->folderSortMode() == mode || !hasNext)) {
        return index - 1;
    }
    return hasNext ? std::optional(index + 1) : std::nullopt;
}

void MyDroppedFolders::removeFromList(const std::vector<MySingleFolder*>& folders) {
    std::vector<std::shared_ptr<MySingleFolder>> removed;
    for (MySingleFolder* folder : folders) {
        if (const std::optional<size_t> at = positionOf(folder)) {
            // Its items leave the thumbnail service, and their builds end before the folder can go.
            m_app.thumbsController().clearMissingThumbsFromFolder(*folder);
            removed.push_back(std::move(m_folders[*at]));
            m_folders.erase(m_folders.begin() + static_cast<std::ptrdiff_t>(*at));
        }
    }
    // The views learn of the closing by notification in this pass and may still point at the folders meanwhile.
    releaseInNextPass(std::move(removed));
}

void MyDroppedFolders::releaseInNextPass(std::vector<std::shared_ptr<MySingleFolder>> folders) {
    if (folders.empty()) {
        return;
    }
    // Kept by the collection, not by the queued work: a collection that ends first takes the folders along while the
    // hub they ask is still there.
    const auto batch = m_releasing.insert(m_releasing.end(), std::move(folders));
    platform::runOnMainThreadLater([this, batch, alive = std::weak_ptr<bool>(m_alive)] {
        if (alive.lock()) {
            m_releasing.erase(batch);
        }
    });
}

void MyDroppedFolders::willModifyFolders(const std::vector<MySingleFolder*>& folders) {
    m_peers.watcher.willModifyFolders(folders);
}

void MyDroppedFolders::didModifyFolders(const std::vector<MySingleFolder*>& folders) {
    m_peers.watcher.didModifyFolders(folders);
}

void MyDroppedFolders::stopWatching(MySingleFolder& folder) {
    if (folder.folderFileDescriptor() >= 0) {
        m_peers.watcher.stopWatching(folder);
        folder.setFolderFileDescriptor(-1);
    }
}

void MyDroppedFolders::postDeletedFolders(const std::vector<MySingleFolder*>& folders) {
    NotificationCenter::main().post(kDeletedFolders, &folders);
}

void MyDroppedFolders::postFoldersClosedChange() { expertChange::post(ExpertChange::FoldersClosed); }

void MyDroppedFolders::deleteFolder(MySingleFolder& folder) {
    const std::optional<size_t> index = positionOf(&folder);
    if (!index) {
        return;
    }
    const std::vector<MySingleFolder*> before = droppedFolders();
    const std::optional<size_t> neighbourAt = neighbourToSelectAfterClosing(before, *index);
    MySingleFolder* neighbour = neighbourAt ? before[*neighbourAt] : nullptr;

    stopWatching(folder);
    m_peers.hub.deleteFolder(folder);
    recycleColorIndexFromFolder(folder);
    folder.emptyFolder();
    removeFromList({&folder});
    refreshFolderSelectionUI();
    updateFolderWidthUILimit();

    NotificationCenter& center = NotificationCenter::main();
    center.post(kReloadThumbs);
    postDeletedFolders({&folder});
    center.post(kManualSelectionChanged);
    if (neighbour) {
        m_peers.sidebar.selectFolder(neighbour);
    } else {
        m_peers.sidebar.deselectAllFolderRows();
    }
    checkClearStates();
    m_peers.hub.delayedValidateAlerts();
    m_app.setMarkersNeedUpdate(true);
    m_peers.hub.resumeImports();
    postFoldersClosedChange();
}

void MyDroppedFolders::deleteFolders(const std::vector<MySingleFolder*>& requested, bool quick) {
    std::vector<MySingleFolder*> folders;
    for (MySingleFolder* folder : requested) {
        if (positionOf(folder) && std::find(folders.cbegin(), folders.cend(), folder) == folders.cend()) {
            folders.push_back(folder);
        }
    }
    for (MySingleFolder* folder : folders) {
        stopWatching(*folder);
        m_peers.grids.removeFolderFromGrids(*folder);
        m_peers.timelines.removeFolder(*folder);
        m_peers.hub.clearUndoRedoFromFolder(*folder);
        m_peers.hub.removeFolderFromStaticAlerts(*folder);
        folder->emptyFolderWithoutRefresh();
    }
    if (!quick) {
        m_peers.sidebar.refreshAfterRemovingWithout();
        m_peers.sidebar.deselectAllFolderRows();
    }
    removeFromList(folders);
    refreshFolderSelectionUI();
    recycleColorIndexFromDeletedFolders(folders);
    updateFolderWidthUILimit();

    NotificationCenter& center = NotificationCenter::main();
    center.post(kReloadThumbs);
    postDeletedFolders(folders);
    center.post(kManualSelectionChanged);
    checkClearStates();
    m_peers.hub.delayedValidateAlerts();
    m_app.setMarkersNeedUpdate(true);
    if (!quick) {
        postFoldersClosedChange();
        m_peers.hub.resumeImports();
    }
}

void MyDroppedFolders::deleteAllFromCompoundFolder() {
    MediaFolder* selected = m_app.selectedFolder();
    if (!selected || !selected->isCompound()) {
        return;
    }
    std::vector<MySingleFolder*> members;
    for (MediaFolder* member : selected->folders()) {
        if (MySingleFolder* open = openFolder(member)) {
            members.push_back(open);
        }
    }
    deleteFolders(members, false);
    if (m_peers.timelines.hasRandomSource()) {
        m_peers.timelines.dropTrashedItemsFromRandomSource();
    }
}

void MyDroppedFolders::deleteAllRows() {
    OpenFoldersHub& hub = m_peers.hub;
    if (hub.isThumbDateViewActive()) {
        hub.tdvAbortDateChange();
    }
    if (hub.isStateChangingInProgress()) {
        hub.closeSearch();
        if (hub.isMediaInfoPopoverOpen()) {
            hub.closeMediaInfoPopover();
        } else if (hub.isThumbDateViewActive()) {
            hub.tdvAbortDateChange();
        }
        continueDeleteAllRows();
        return;
    }
    if (hub.closeSearch()) {
        // The search's own clean-up runs in this pass; the folders go in the next one.
        platform::runOnMainThreadLater([this, alive = std::weak_ptr<bool>(m_alive)] {
            if (alive.lock()) {
                continueDeleteAllRows();
            }
        });
        return;
    }
    continueDeleteAllRows();
}

void MyDroppedFolders::continueDeleteAllRows() {
    m_peers.timelines.clearVisibleTimelines();
    if (m_peers.sidebar.hasSelectedFolderRow()) {
        m_peers.sidebar.deselectAllFolderRows();
    } else {
        refreshFolderSelectionUI();
    }
    resetColorIndexes();
    m_peers.hub.clearAllFromAllFolders();

    const std::vector<MySingleFolder*> closing = droppedFolders();
    for (auto it = closing.rbegin(); it != closing.rend(); ++it) {
        m_peers.grids.removeFolderFromGrids(**it);
        stopWatching(**it);
        (*it)->emptyFolderWithoutRefresh();
    }
    removeFromList(closing);

    m_peers.sidebar.refreshAfterRemovingWithout();
    m_peers.timelines.removeAllFolders();
    updateFolderWidthUILimit();
    refreshFolderSelectionUI();
    postDeletedFolders(closing);
    NotificationCenter& center = NotificationCenter::main();
    center.post(kReloadThumbs);
    center.post(kManualSelectionChanged);
    checkClearStates();
    m_peers.hub.delayedValidateAlerts();
    m_app.setMarkersNeedUpdate(true);
}

void MyDroppedFolders::deleteAllEmptyRows() {
    std::vector<MySingleFolder*> empty;
    for (const auto& folder : m_folders) {
        if (folder->sfPics() == 0) {   // loaded and empty; -1 is still loading
            empty.push_back(folder.get());
        }
    }
    if (empty.empty()) {
        return;
    }
    m_peers.sidebar.deselectAllFolderRows();
    for (MySingleFolder* folder : empty) {
        stopWatching(*folder);
        recycleColorIndexFromFolder(*folder);
        folder->emptyFolderWithoutRefresh();
        removeFromList({folder});
    }
    m_peers.sidebar.refreshAfterRemovingWithout();
    updateFolderWidthUILimit();
    refreshFolderSelectionUI();
    NotificationCenter& center = NotificationCenter::main();
    postDeletedFolders(empty);
    center.post(kReloadThumbs);
    center.post(kManualSelectionChanged);
    checkClearStates();
    m_peers.hub.delayedValidateAlerts();
    m_app.setMarkersNeedUpdate(true);
    m_peers.hub.resumeImports();
    postFoldersClosedChange();
}

void MyDroppedFolders::checkClearStates() {
    NotificationCenter& center = NotificationCenter::main();
    if (m_peers.timelines.fullSourceCount() == 0) {
        m_peers.timelines.clearPreFilterStates();
        center.post(kMinimizePreviewCache, {{QStringLiteral("value"), 0}});
    }
    if (m_folders.empty()) {
        center.post(kDisableFilters);
    }
}

// --- Save and rename runs -----------------------------------------------------------------------------------------

void MyDroppedFolders::startSaveRename(bool renamesEveryFolder) {
    MediaFolder* selected = m_app.selectedFolder();
    if (m_peers.hub.isSavingLimitedToCompound() && selected && selected->isCompound()) {
        m_tempFix.clear();
        for (MediaFolder* member : selected->folders()) {
            if (const std::optional<size_t> at = positionOf(openFolder(member))) {
                m_tempFix.push_back(m_folders[*at]);
            }
        }
        if (renamesEveryFolder) {
            m_tempFixJustRename = m_folders;
        }
    } else {
        m_tempFix = m_folders;
    }
}

void MyDroppedFolders::startSpecialRename() {
    startSaveRename();
    std::vector<std::shared_ptr<MySingleFolder>> unsaved;
    for (const auto& folder : m_tempFix) {
        if (folder->isUnsavedFolder()) {
            unsaved.push_back(folder);
        }
    }
    m_tempFixJustRename = unsaved.empty() ? std::nullopt : std::optional(std::move(unsaved));
}

std::vector<MySingleFolder*> MyDroppedFolders::droppedFoldersTempFix() const { return rawPointers(m_tempFix); }

std::vector<MySingleFolder*> MyDroppedFolders::droppedFoldersTempFixJustRename() const {
    return m_tempFixJustRename ? rawPointers(*m_tempFixJustRename) : std::vector<MySingleFolder*>{};
}

std::vector<MySingleFolder*> MyDroppedFolders::droppedFoldersTempFixRename() const {
    return m_tempFixJustRename ? droppedFoldersTempFixJustRename() : droppedFoldersTempFix();
}

void MyDroppedFolders::endSaveRename() {
    for (const auto& folder : m_tempFix) {
        m_peers.hub.validateStaticAlertsForFolder(*folder);
    }
    m_tempFix.clear();
    m_tempFixJustRename.reset();
    m_peers.hub.validateAlerts();
}

// --- Rows of the sidebar ------------------------------------------------------------------------------------------

MyDroppedFolders::RowText MyDroppedFolders::fromStringFor(const MySingleFolder& folder) const {
    if (folder.isEXIFIgnored()) {
        return {simpleNumberInSourceStringForIndex(folder.sfFromIndexInSource())};
    }
    return fromObjectFor(const_cast<MySingleFolder&>(folder));
}

MyDroppedFolders::RowText MyDroppedFolders::tillStringFor(const MySingleFolder& folder) const {
    if (folder.isEXIFIgnored()) {
        return {simpleNumberInSourceStringForIndex(folder.sfTillIndexInSource())};
    }
    return tillObjectFor(const_cast<MySingleFolder&>(folder));
}

MyDroppedFolders::RowText MyDroppedFolders::fromObjectFor(MySingleFolder& folder) const {
    return dateRowText(folder, true);
}

MyDroppedFolders::RowText MyDroppedFolders::tillObjectFor(MySingleFolder& folder) const {
    return dateRowText(folder, false);
}

MyDroppedFolders::RowText MyDroppedFolders::dateRowText(MySingleFolder& folder, bool first) const {
    const platform::OptionalDate date = first ? folder.sfFrom() : folder.sfTill();
    if (!date) {
        return {QStringLiteral("")};
    }
    if (*date == platform::Date::distantPast()) {
        return numberInSourceStringForIndex(first ? folder.sfFromIndexInSource() : folder.sfTillIndexInSource())
            .value_or(RowText{});
    }
    const QString text = m_peers.hub.userDateText(*date);
    // The star: the dates shown are not the files' own readings.
    const bool marked = (folder.isQuicktimeMVHDTimezoneCorrectionEnabled() && folder.hasQTMvhd()) ||
                        folder.isFolderAffectedByTZC() || folder.isFolderAffectedByLPSortModifier();
    return {marked ? text + QStringLiteral(" *") : text};
}

QString MyDroppedFolders::simpleNumberInSourceStringForIndex(int64_t index) const {
    return QStringLiteral("( # %1 )").arg(QLocale().toString(static_cast<qlonglong>(index + 1)));
}

std::optional<MyDroppedFolders::RowText> MyDroppedFolders::numberInSourceStringForIndex(int64_t index) const {
    if (index < 0) {
        return std::nullopt;
    }
    const int64_t count = m_peers.timelines.fullSourceCount();
    const int digits = static_cast<int>(QString::number(count).size());
    const int64_t ignoringFolders =
        std::count_if(m_folders.cbegin(), m_folders.cend(), [](const auto& folder) { return folder->isEXIFIgnored(); });
    const MySinglePic* last = m_peers.timelines.lastFullSourceItem();
    const MediaFolder* lastFolder = last ? mediaItem::spSingleRealFolder(*last) : nullptr;
    const bool indented = lastFolder && lastFolder->isEXIFIgnored();
    const QString prefix = indented ? QStringLiteral("  ( # ") : QStringLiteral("( # ");
    const QLocale locale;
    if (ignoringFolders == 1) {
        return RowText{prefix + localizedDigits(index + 1, 1, locale) + QStringLiteral(" )"), RowText::Colour::Grey};
    }
    const QString number = localizedDigits(index + 1, digits, locale);
    const QString zero = localizedDigits(0, digits, locale);
    qsizetype shared = 0;
    while (shared < number.size() && shared < zero.size() && number[shared] == zero[shared]) {
        ++shared;
    }
    return RowText{prefix + number + QStringLiteral(" )"), RowText::Colour::SecondaryLabel, prefix.size(), shared};
}

bool MyDroppedFolders::shouldSelectRow(int64_t row) const {
    return row >= 0 && row < count() && m_folders[static_cast<size_t>(row)]->sfPics() >= 0;
}

bool MyDroppedFolders::selectionShouldChange() const { return !m_peers.hub.isAppBlocked(); }

void MyDroppedFolders::addFolderToFolderSelection(MySingleFolder& folder) {
    m_peers.sidebar.addFolderToFolderSelection(folder);
}

void MyDroppedFolders::showDelayedDidPreventAtLeastARowMessage() {
    m_peers.hub.showTempStatus(
        platform::localized(QStringLiteral("tempStatusMessage_folderMultiSelectionRequirements")));
}

// --- Sorting --------------------------------------------------------------------------------------------------------

void MyDroppedFolders::resortTableView(int64_t tag, bool alternate) {
    using Key = SortKey;
    static const std::vector<Key> kKeysOfTag[] = {
        // tag: the keys in order
        {Key::Name, Key::FirstDate},
        {Key::MediaCount, Key::Name, Key::FirstDate},
        {Key::FromIndexInSource, Key::Name},
        {Key::TillIndexInSource, Key::Name},
    };
    if (tag < 0 || tag >= static_cast<int64_t>(std::size(kKeysOfTag))) {
        return;
    }
    std::vector<SortDescriptor> descriptors;
    for (const Key key : kKeysOfTag[tag]) {
        descriptors.push_back({key, !alternate});
    }
    manualSortWithSortDescriptors(descriptors);
    m_peers.timelines.endSlideshowOnlyMode();
}

void MyDroppedFolders::manualSortWithSortDescriptors(const std::vector<SortDescriptor>& descriptors) {
    MediaFolder* selected = m_app.selectedFolder();
    std::stable_sort(m_folders.begin(), m_folders.end(), [&descriptors](const auto& a, const auto& b) {
        for (const SortDescriptor& d : descriptors) {
            const int order = compareByKey(*a, *b, d.key);
            if (order != 0) {
                return d.ascending ? order < 0 : order > 0;
            }
        }
        return false;
    });
    m_folderOrderCounter = 0;
    for (const auto& folder : m_folders) {
        folder->setFolderSortGeneral(m_folderOrderCounter++);
    }
    refreshFolderSelectionUI();
    if (selected && selected->isCompound()) {
        m_peers.timelines.updateIndexValuesForFolder(*selected);
    }
}

void MyDroppedFolders::resortFolders() {
    std::stable_sort(m_folders.begin(), m_folders.end(), [](const auto& a, const auto& b) {
        if (a->folderSortMode() != b->folderSortMode()) {
            return a->folderSortMode() < b->folderSortMode();
        }
        return a->folderSortGeneral() < b->folderSortGeneral();
    });
}

void MyDroppedFolders::refreshFolderSelectionUI() {
    if (!m_app.isRestoreInProgress()) {
        resortFolders();
    }
    m_peers.sidebar.rebuildAllFolders();
    NotificationCenter::main().post(kResetFolderSelectionUI);
}

void MyDroppedFolders::refreshFolderSelectionUIOptimizeOnlyDatesChanged() { m_peers.sidebar.reloadAllFoldersInfos(); }
