#include "lists/MySelectionListController.h"

#include "lists/ListFormats.h"
#include "lists/ListSorting.h"

#include "media/MediaFolder.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemDates.h"

#include "platform/Localized.h"
#include "platform/UserDefaults.h"

#include <QtCore/QMimeDatabase>
#include <QtCore/QTimer>
#include <QtCore/QVariantList>

#include <algorithm>
#include <cmath>

namespace {

using list_columns::Col;

const char* const kShowAllKey = "listView_shouldShowAllFilesFromSelectedFolders";
const char* const kTwoRowsKey = "listView_shouldShowGroupsAsTwoRows";
const char* const kMediaSizeAltKey = "listView_shouldShowMediaSizeAlternative";
const char* const kHideExtensionsKey = "listView_shouldHideFileExtensions";
const char* const kCustomMinWidthKey = "listView_autoColCustomMinWidth";
const char* const kRowHeightKey = "listView_rowHeight";
const char* const kRowHeightSplitKey = "listView_rowHeight_split";
const char* const kRowHeightFullKey = "listView_rowHeight_FUS";
const char* const kRowHeightSplitFullKey = "listView_rowHeight_split_FUS";
// The size value while none was stored (the first settings' value).
constexpr int kFirstSizeValue = 60;

QString listKey(const char* key) { return QString::fromLatin1(key); }

PicSet listPicSet(const std::vector<MySinglePic*>& pics) { return PicSet(pics.begin(), pics.end()); }

}   // namespace

MySinglePic* SelectionListHub::nextAfter(MySinglePic* pic, const std::vector<MySinglePic*>& order, bool down) const {
    const auto found = std::find(order.cbegin(), order.cend(), pic);
    if (found == order.cend()) {
        return nullptr;
    }
    const PicSet visible = visibleItemsOfSelectedFolder();
    const auto start = found - order.cbegin();
    for (auto i = down ? start + 1 : start - 1; i >= 0 && i < static_cast<decltype(i)>(order.size());
         i += down ? 1 : -1) {
        if (visible.contains(order[static_cast<size_t>(i)])) {
            return order[static_cast<size_t>(i)];
        }
    }
    return nullptr;
}

MySelectionListController::MySelectionListController(SelectionListHub& hub) : m_hub(hub) {}

MySelectionListController::~MySelectionListController() = default;

void MySelectionListController::setVisible(bool visible) {
    if (m_visible == visible) {
        return;
    }
    m_visible = visible;
    refreshSourceIfVisible();
}

void MySelectionListController::setPaused(bool paused) {
    const bool wasPaused = m_paused;
    m_paused = paused;
    if (wasPaused && !paused && isVisible()) {
        refreshSource();
    }
}

bool MySelectionListController::pausesUnderPreview(int screenCount, const std::optional<QRect>& panel,
                                                   const QRect& preview) {
    return screenCount < 2 || !panel || panel->intersected(preview) == *panel;
}

void MySelectionListController::fixScrollPosition(bool lock) {
    if (m_table) {
        m_lockedScrollPos = m_table->verticalScrollPosition();
        m_heightAtLockingScrollPos = m_table->contentHeight();
    }
    m_scrollLocked = lock;
}

std::optional<double> MySelectionListController::lockedScrollPosition(double contentHeight) const {
    if (!m_scrollLocked || contentHeight != m_heightAtLockingScrollPos) {
        return std::nullopt;
    }
    return m_lockedScrollPos;
}

void MySelectionListController::fspDidOpen(bool pause) {
    if (m_table) {
        m_table->setTableEnabled(false);
    }
    setPaused(pause);
}

void MySelectionListController::fspWillClose() {
    if (m_paused) {
        setPaused(false);
    }
    if (m_table) {
        m_table->setTableEnabled(true);
    }
}

void MySelectionListController::showFspStartingFromFront(bool fromFront, bool fromThumb) {
    if (!isShown(list_columns::Col::Thumb) || !m_table) {
        return;
    }
    if (m_table->selectedRows().empty()) {
        if (!isShowFspPossible()) {
            return;
        }
        m_table->selectRows({0});
        synchronizeTableToSelection();
    }
    m_hub.showFsp(fromFront, fromThumb);
}

void MySelectionListController::spacedListTable(bool fromFront) {
    synchronizeSelectionToTable();
    showFspStartingFromFront(fromFront, false);
}

// --- Rows --------------------------------------------------------------------------------------------------------

bool MySelectionListController::boolDefault(const char* key) const { return m_hub.defaults().boolForKey(listKey(key)); }

void MySelectionListController::flipDefault(const char* key) {
    m_hub.defaults().setValue(listKey(key), !boolDefault(key));
}

bool MySelectionListController::showSourceType() const { return boolDefault(kShowAllKey); }
bool MySelectionListController::shouldShowGroupsAsTwoRows() const { return boolDefault(kTwoRowsKey); }
bool MySelectionListController::shouldShowMediaSizeAlternative() const { return boolDefault(kMediaSizeAltKey); }
bool MySelectionListController::shouldHideFileExtensions() const { return boolDefault(kHideExtensionsKey); }

MySelectionListController::RowSets MySelectionListController::rowSets() const {
    RowSets sets;
    if (!m_hub.selectedFolder()) {
        return sets;
    }
    sets.all = m_hub.allItemsOfSelectedFolder();
    PicSet visible = m_hub.visibleItemsOfSelectedFolder();
    if (!m_tempSource.empty()) {
        const PicSet temp = listPicSet(m_tempSource);
        std::erase_if(visible, [&temp](MySinglePic* pic) { return !temp.contains(pic); });
    }
    // The folder's items hold no item twice: the sets are equal when they are as large and every item is visible.
    const bool equal =
        visible.size() == sets.all.size() &&
        std::all_of(sets.all.begin(), sets.all.end(), [&visible](MySinglePic* pic) { return visible.contains(pic); });
    if (!equal) {
        (showSourceType() ? sets.deactivation : sets.filtered) = std::move(visible);
    }
    return sets;
}

ListRowContext MySelectionListController::rowContext() const {
    ListRowContext c;
    for (int i = 0; i < m_columns.count(); ++i) {
        c.shown.set(static_cast<size_t>(m_columns.at(i).col), !m_columns.at(i).hidden);
    }
    c.twoRows = shouldShowGroupsAsTwoRows();
    c.hideExtensions = shouldHideFileExtensions();
    c.diffLensesBySerial = m_hub.diffLensesBySerial();
    c.diffCamerasBySerial = m_hub.diffCamerasBySerial();
    const MediaFolder* folder = m_hub.selectedFolder();
    c.selectedFolderIsCompound = folder && folder->isCompound();
    c.main = m_hub.mainItem();
    c.multiSelectionCount = m_hub.multiSelection().size();
    c.liveDrag = !m_tempSource.empty() && !m_addingToEmptyShelf;
    c.arrowsLiveMoveEnabled = m_hub.arrowsLiveMoveEnabled();
    c.isPicEffectedByLiveMove = [this](const MySinglePic& pic) { return m_hub.isPicEffectedByLiveMove(pic); };
    c.unsavedDot = [this](const MySinglePic& pic) { return m_hub.unsavedDot(pic); };
    c.hasStaticAlert = [this](const MySinglePic& pic) { return m_hub.hasStaticAlert(pic); };
    c.dragWithoutTimelineTempSource = !m_tempSource.empty() && !m_hub.timelineHasTempSource();
    c.typeDescription = [this](const QString& mime) -> std::optional<QString> {
        QString description = localizedDescriptionForType(mime);
        return description.isEmpty() ? std::nullopt : std::optional(std::move(description));
    };
    return c;
}

bool MySelectionListController::allowsMultipleSelection() const {
    const MediaFolder* selected = m_hub.selectedFolder();
    return selected && selected->sfEditMode() == EditMode::SingleItem;
}

void MySelectionListController::changedFolderEditMode() {
    if (m_table) {
        m_table->setAllowsMultipleSelection(allowsMultipleSelection());
    }
}

void MySelectionListController::refreshSource() {
    m_hub.refreshWindowTitle();
    needsFullDataLateLoad();
    const RowSets sets = rowSets();
    changedFolderEditMode();
    const CurrentAction action = m_hub.currentActionAffectedType();
    if (m_hasRows && currentAction::isFollowedInPlace(action)) {
        partialUpdate(action, sets);
        return;
    }
    fullBuild(sets);
}

int64_t MySelectionListController::metasStateForLateLoadNecessary() const {
    return isShown(list_columns::Col::MediaSize) || isShown(list_columns::Col::Duration) ? 1 : 2;
}

bool MySelectionListController::needsFullDataLateLoad() {
    if (m_hub.isLateLoadRunning()) {
        return true;
    }
    const std::vector<MySingleFolder*> folders = m_hub.selectedFoldersMissingAtLeast(metasStateForLateLoadNecessary());
    if (folders.empty()) {
        return false;
    }
    // After the current event: the rows are built first, and the loading's sheet does not open inside a refresh.
    QTimer::singleShot(0, [this, alive = std::weak_ptr<bool>(m_alive), folders] {
        if (alive.expired() || m_hub.isRestoreInProgress()) {
            return;
        }
        m_hub.loadMissingAllValues(folders, [this, alive] {
            if (!alive.expired()) {
                fullDataWasLoaded();
            }
        });
    });
    return true;
}

void MySelectionListController::fullDataWasLoaded() {
    // Values still missing (the loading was stopped or failed): the grid takes the list's place, and the list is not
    // built again, which would only ask for the same loading once more.
    const bool stillMissing = !m_hub.selectedFoldersMissingAtLeast(metasStateForLateLoadNecessary()).empty();
    if (stillMissing) {
        m_hub.showGridInsteadOfList();
    }
    m_hub.loadMissingImageValuesAtMainCompleted();
    if (!stillMissing) {
        refreshSourceIfVisible();
    }
}

void MySelectionListController::fullBuild(const RowSets& sets) {
    m_mirrored = m_hub.mirroredTimeline();
    m_lastRange = {0, 0};
    m_liveRows.clear();
    m_deactivatedCount = 0;
    const ListRowContext context = rowContext();
    // One block for every row: their addresses hold until the next build replaces them all.
    m_listSource.clear();
    m_listSourceFull.clear();
    m_perId.clear();
    m_rows.clear();
    if (m_rows.capacity() > 2 * sets.all.size() + 1024) {
        decltype(m_rows)().swap(m_rows);   // a much smaller folder does not keep the large block
    }
    m_rows.reserve(sets.all.size());
    m_listSourceFull.reserve(sets.all.size());
    m_perId.reserve(sets.all.size());
    for (MySinglePic* pic : sets.all) {
        ListRowRecord& row = m_rows.emplace_back(list_rows::buildRow(*pic, context));
        if (sets.deactivation && !sets.deactivation->contains(pic)) {
            row.isDeactivated = true;
            ++m_deactivatedCount;
        }
        m_perId.emplace_back(mediaItem::sessionUniqueId(*pic), &row);
        m_listSourceFull.push_back(&row);
    }
    std::sort(m_perId.begin(), m_perId.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    m_filtered = sets.filtered;
    m_hasRows = true;
    sortDescriptorsDidChange();
}

void MySelectionListController::refreshSourceIfVisible() {
    if (isVisible()) {
        refreshSource();
    } else if (m_hasRows) {
        clearAll();
        if (m_table) {
            m_table->reloadData();
        }
    }
}

void MySelectionListController::refreshSourceIfStateColVisible() {
    if (isShown(Col::State)) {
        refreshSourceIfVisible();
    }
}

void MySelectionListController::refreshSourceIfLocationColVisible() {
    if (isShown(Col::Location)) {
        refreshSourceIfVisible();
    }
}

void MySelectionListController::clearAll() {
    m_liveRows.clear();
    m_listSource.clear();
    m_listSourceFull.clear();
    m_perId.clear();
    decltype(m_rows)().swap(m_rows);
    m_filtered.reset();
    m_activeCache.reset();
    m_deactivatedCount = 0;
    m_hasRows = false;
}

const ListRowRecord* MySelectionListController::rowAt(int row) const {
    return row >= 0 && row < rowCount() ? m_listSource[static_cast<size_t>(row)] : nullptr;
}

namespace {
// The entry of the item's row in a table of rows by session id, none when the item has no row.
template <typename PerId>
auto listRowSlot(PerId& perId, const MySinglePic* pic) -> decltype(&perId.begin()->second) {
    if (!pic) {
        return nullptr;
    }
    const uint32_t id = mediaItem::sessionUniqueId(*pic);
    const auto found = std::lower_bound(perId.begin(), perId.end(), id,
                                        [](const auto& entry, uint32_t key) { return entry.first < key; });
    return found == perId.end() || found->first != id || !found->second || found->second->pic != pic ? nullptr
                                                                                                     : &found->second;
}
}   // namespace

ListRowRecord** MySelectionListController::perIdSlot(const MySinglePic* pic) { return listRowSlot(m_perId, pic); }

ListRowRecord* MySelectionListController::mutableRowFor(const MySinglePic* pic) const {
    ListRowRecord* const* slot = listRowSlot(m_perId, pic);
    return slot ? *slot : nullptr;
}

const ListRowRecord* MySelectionListController::rowForPic(const MySinglePic* pic) const { return mutableRowFor(pic); }

int MySelectionListController::rowIndexOf(const MySinglePic* pic) const {
    const ListRowRecord* row = rowForPic(pic);
    if (!row) {
        return -1;
    }
    return row->shownIndex;
}

bool MySelectionListController::isRowSelectable(int row) const {
    const ListRowRecord* record = rowAt(row);
    return record && !record->isDeactivated;
}

QString MySelectionListController::localizedDescriptionForType(const QString& mime) const {
    if (mime.isEmpty()) {
        return {};
    }
    if (const auto cached = m_typeStrings.constFind(mime); cached != m_typeStrings.cend()) {
        return cached->value_or(QString());
    }
    const QMimeType type = QMimeDatabase().mimeTypeForName(mime);
    std::optional<QString> description;
    if (type.isValid() && !type.comment().isEmpty()) {
        description = type.comment();
        if (platform::localized(QStringLiteral("tzc_ui_preferredLocale")) == QLatin1String("DE")) {
            description = list_rows::germanTypeDescription(*description);
        }
    }
    m_typeStrings.insert(mime, description);
    return description.value_or(QString());
}

// --- Sorting -----------------------------------------------------------------------------------------------------

void MySelectionListController::setSortDescriptors(std::vector<ListSortDescriptor> descriptors) {
    m_sort = std::move(descriptors);
    sortDescriptorsDidChange();
}

void MySelectionListController::headerClicked(Col col) {
    setSortDescriptors(sortDescriptorsAfterHeaderClick(m_sort, col));
}

void MySelectionListController::sortDescriptorsDidChange() {
    const std::optional<ListSortDescriptor> first = m_sort.empty() ? std::nullopt : std::optional(m_sort.front());
    list_sorting::sortRows(m_listSourceFull, list_sorting::effectiveSteps(first));
    fillListSource();
    if (m_table) {
        m_table->reloadData();
    }
    synchronizeSelectionToTable();
}

void MySelectionListController::fillListSource() {
    std::vector<ListRowRecord*> shown;
    if (m_filtered) {
        shown.reserve(m_filtered->size());
        for (ListRowRecord* row : m_listSourceFull) {
            if (m_filtered->contains(row->pic)) {
                shown.push_back(row);
            }
        }
    } else {
        shown = m_listSourceFull;
    }
    setListSource(std::move(shown));
}

void MySelectionListController::setListSource(std::vector<ListRowRecord*> rows) {
    for (ListRowRecord* row : m_listSource) {
        row->shownIndex = -1;
    }
    m_listSource = std::move(rows);
    for (size_t i = 0; i < m_listSource.size(); ++i) {
        m_listSource[i]->shownIndex = static_cast<int>(i);
    }
    m_activeCache.reset();
}

bool MySelectionListController::needsSpecialListViewOrder() const {
    return list_sorting::needsSpecialOrder(m_sort.empty() ? std::nullopt : std::optional(m_sort.front()));
}

std::vector<MySinglePic*> MySelectionListController::sortedFullPicsArray() const {
    std::vector<MySinglePic*> pics;
    pics.reserve(m_listSourceFull.size());
    for (const ListRowRecord* row : m_listSourceFull) {
        pics.push_back(row->pic);
    }
    return pics;
}

std::vector<MySinglePic*> MySelectionListController::sortedPics() const {
    std::vector<MySinglePic*> pics;
    pics.reserve(m_listSource.size());
    for (const ListRowRecord* row : m_listSource) {
        pics.push_back(row->pic);
    }
    return pics;
}

const std::vector<MySinglePic*>& MySelectionListController::sortedActivePics() {
    if (!m_activeCache) {
        std::vector<MySinglePic*> pics;
        for (const ListRowRecord* row : m_listSource) {
            if (!row->isDeactivated) {
                pics.push_back(row->pic);
            }
        }
        m_activeCache = std::move(pics);
    }
    return *m_activeCache;
}

void MySelectionListController::changedColumn(Col col) {
    if (m_listSource.empty()) {
        return;
    }
    if (col != Col::MediaSize && !m_sort.empty() && m_sort.front().key == list_columns::sortKeyOf(col)) {
        sortDescriptorsDidChange();
    } else if (m_table) {
        m_table->reloadColumn(col, {});
    }
}

// --- Columns and settings ----------------------------------------------------------------------------------------

void MySelectionListController::toggleColumnVisibility(int position, bool show) {
    if (position < 0 || position >= m_columns.count()) {
        return;
    }
    const Col col = m_columns.at(position).col;
    if (!show && list_columns::isAlwaysShown(col)) {
        return;
    }
    if (m_columns.at(position).hidden == !show) {
        return;
    }
    m_columns.setHidden(position, !show);
    if (m_table) {
        m_table->columnsChanged();
    }
    if (!show) {
        if (m_table && col == Col::Thumb) {
            m_table->reloadData();
        }
        synchronizeSelectionToTable();
        return;
    }
    if (col == Col::Thumb) {
        if (m_table) {
            m_table->reloadData();
        }
    } else if (isVisible()) {
        refreshSource();   // hidden columns have no values in the rows
    }
    if (!m_sort.empty() && m_sort.front().key == list_columns::sortKeyOf(col)) {
        std::erase_if(m_sort, [](const ListSortDescriptor& d) { return d.key == QLatin1String("idx"); });
        m_sort.insert(m_sort.begin(), ListSortDescriptor{QStringLiteral("idx"), true});
        sortDescriptorsDidChange();
    } else {
        synchronizeSelectionToTable();
    }
}

void MySelectionListController::moveColumn(int from, int to) {
    m_columns.move(from, to);
    if (m_table) {
        m_table->columnsChanged();
    }
}

void MySelectionListController::setColumnWidth(int position, double width) {
    m_columns.setWidth(position, width);
    if (position >= 0 && position < m_columns.count() && m_columns.at(position).col == Col::Name) {
        m_hub.defaults().setValue(listKey(kCustomMinWidthKey), m_columns.at(position).width);
    }
}

QVariantMap MySelectionListController::prefsObject(double nameColumnExtra) const {
    QVariantMap record;
    QVariantList cols;
    for (int i = 0; i < m_columns.count(); ++i) {
        const ListColumnModel::Column& c = m_columns.at(i);
        const double width = c.col == Col::Name ? c.width + nameColumnExtra : c.width;
        cols.append(QVariantMap{{QStringLiteral("id"), list_columns::idOf(c.col)},
                                {QStringLiteral("isHidden"), c.hidden},
                                {QStringLiteral("width"), width}});
    }
    record.insert(QStringLiteral("colsArray"), cols);
    if (!m_sort.empty()) {
        record.insert(QStringLiteral("sortKey"), m_sort.front().key);
        record.insert(QStringLiteral("sortAscending"), m_sort.front().ascending);
    }
    const platform::UserDefaults& d = m_hub.defaults();
    for (const char* key : {kRowHeightKey, kRowHeightSplitKey, kRowHeightFullKey, kRowHeightSplitFullKey}) {
        record.insert(listKey(key), d.integerForKey(listKey(key)));
    }
    for (const char* key : {kShowAllKey, kTwoRowsKey, kMediaSizeAltKey, kHideExtensionsKey}) {
        record.insert(listKey(key), d.boolForKey(listKey(key)));
    }
    record.insert(listKey(kCustomMinWidthKey), d.doubleForKey(listKey(kCustomMinWidthKey)));
    return record;
}

void MySelectionListController::changeToPrefs(const QVariantMap& r) {
    platform::UserDefaults& d = m_hub.defaults();
    // Size values: each only when given, the full-screen ones falling back to their window values; all within
    // the slider's range.
    const auto sizeOf = [&r](const char* key) { return r.value(listKey(key)).toLongLong(); };
    const auto storeSize = [&d](const char* key, int64_t value) {
        if (value != 0) {
            d.setValue(listKey(key), list_formats::clampedSizeValue(value));
        }
    };
    storeSize(kRowHeightKey, sizeOf(kRowHeightKey));
    storeSize(kRowHeightFullKey, sizeOf(kRowHeightFullKey) != 0 ? sizeOf(kRowHeightFullKey) : sizeOf(kRowHeightKey));
    storeSize(kRowHeightSplitKey, sizeOf(kRowHeightSplitKey));
    storeSize(kRowHeightSplitFullKey,
              sizeOf(kRowHeightSplitFullKey) != 0 ? sizeOf(kRowHeightSplitFullKey) : sizeOf(kRowHeightSplitKey));
    const double minWidth = r.value(listKey(kCustomMinWidthKey)).toDouble();
    d.setValue(listKey(kCustomMinWidthKey), static_cast<qlonglong>(std::isfinite(minWidth) ? std::trunc(minWidth) : 0));
    for (const char* key : {kShowAllKey, kTwoRowsKey, kMediaSizeAltKey, kHideExtensionsKey}) {
        if (r.contains(listKey(key))) {
            d.setValue(listKey(key), r.value(listKey(key)).toBool());
        }
    }
    // The columns in the record's order; an entry naming no column moves nothing, columns no entry names hide.
    const QVariantList cols = r.value(QStringLiteral("colsArray")).toList();
    if (!cols.isEmpty()) {
        std::vector<bool> named(list_columns::kColumnCount, false);
        int place = 0;
        for (const QVariant& entry : cols) {
            const QVariantMap e = entry.toMap();
            const std::optional<Col> col = list_columns::colForId(e.value(QStringLiteral("id")).toString());
            if (!col || named[static_cast<size_t>(*col)]) {
                continue;
            }
            named[static_cast<size_t>(*col)] = true;
            m_columns.move(m_columns.positionOf(*col), place);
            m_columns.setHidden(place, e.value(QStringLiteral("isHidden")).toBool());
            if (e.contains(QStringLiteral("width"))) {
                m_columns.setWidth(place, e.value(QStringLiteral("width")).toDouble());
            }
            ++place;
        }
        for (int i = 0; i < m_columns.count(); ++i) {
            if (!named[static_cast<size_t>(m_columns.at(i).col)]) {
                m_columns.setHidden(i, true);
            }
        }
    }
    if (!r.contains(rowHeightKey())) {
        d.setValue(rowHeightKey(), sizeValue());
    }
    // The saved first sort descriptor goes first, turned to its saved direction.
    const QString sortKey = r.value(QStringLiteral("sortKey")).toString();
    if (!sortKey.isEmpty()) {
        std::vector<ListSortDescriptor> sort = m_sort;
        ListSortDescriptor first{sortKey, true};
        const auto found = std::find_if(sort.begin(), sort.end(), [&](const auto& s) { return s.key == sortKey; });
        const auto proto =
            std::find_if(list_columns::allColumnTraits().cbegin(), list_columns::allColumnTraits().cend(),
                         [&](const auto& s) { return sortKey == QLatin1String(s.sortKey); });
        bool known = true;
        if (found != sort.end()) {
            first = *found;
            sort.erase(found);
        } else if (proto != list_columns::allColumnTraits().cend()) {
            first.ascending = proto->sortAscending;
        } else {
            known = false;
        }
        if (known) {
            if (r.contains(QStringLiteral("sortAscending"))) {
                first.ascending = r.value(QStringLiteral("sortAscending")).toBool();
            }
            sort.insert(sort.begin(), first);
            m_sort = std::move(sort);
        }
    }
    refreshSettings();
    if (m_table) {
        m_table->columnsChanged();
        m_table->rowHeightChanged();
    }
    if (m_hasRows) {
        refreshSource();
    }
}

void MySelectionListController::refreshSettings() {
    // The thumbnail column never stays hidden across a settings change.
    m_columns.setHidden(m_columns.positionOf(Col::Thumb), false);
}

void MySelectionListController::toggleShowsAllFilesFromSelectedFolders() {
    flipDefault(kShowAllKey);
    refreshSource();
}

void MySelectionListController::toggleShouldShowGroupsAsTwoRows() {
    flipDefault(kTwoRowsKey);
    refreshSource();
    if (m_table) {
        m_table->rowHeightChanged();
    }
}

void MySelectionListController::toggleShouldShowMediaSizeAlternative() {
    flipDefault(kMediaSizeAltKey);
    if (isShown(Col::MediaSize)) {
        changedColumn(Col::MediaSize);
    }
}

void MySelectionListController::toggleShouldHideFileExtensions() {
    flipDefault(kHideExtensionsKey);
    if (isShown(Col::Name)) {
        // The search names follow the option.
        for (ListRowRecord* row : m_listSourceFull) {
            const qsizetype dot = row->name.lastIndexOf(QLatin1Char('.'));
            row->nameSearch = shouldHideFileExtensions() && dot > 0 ? row->name.left(dot) : row->name;
        }
        changedColumn(Col::Name);
    }
}

QString MySelectionListController::windowTitleKey() const {
    const MediaFolder* folder = m_hub.selectedFolder();
    const QString count = folder && folder->isCompound() ? QStringLiteral("multi") : QStringLiteral("single");
    if (showSourceType()) {
        return QStringLiteral("selectionList_winTitle_all_") + count;
    }
    return (m_hub.hasShelf() ? QStringLiteral("selectionList_winTitle_visibleInView_")
                             : QStringLiteral("selectionList_winTitle_visible_")) +
           count;
}

// --- Row size ----------------------------------------------------------------------------------------------------

void MySelectionListController::setSizeSituation(bool fullScreen, bool split) {
    if (m_fullScreenSizes == fullScreen && m_splitSizes == split) {
        return;
    }
    m_fullScreenSizes = fullScreen;
    m_splitSizes = split;
    // The size stored for the new situation applies; the rows keep their selection.
    setThumbColumnWidth(sizeValue());
    if (m_table) {
        m_table->columnsChanged();
        m_table->rowHeightChanged();
    }
}

void MySelectionListController::setThumbColumnWidth(int width) {
    const int thumb = m_columns.positionOf(Col::Thumb);
    const double oldWidth = m_columns.at(thumb).width;
    m_columns.setWidth(thumb, width);
    // The name column gives or takes what the thumbnails take or give, so that the other columns keep their places.
    if (!m_columns.at(thumb).hidden) {
        const int name = m_columns.positionOf(Col::Name);
        m_columns.setWidth(name, std::max(m_columns.at(name).width + oldWidth - m_columns.at(thumb).width,
                                          list_columns::traitsOf(Col::Name).minWidth));
    }
}

QString MySelectionListController::rowHeightKey() const {
    if (m_fullScreenSizes) {
        return listKey(m_splitSizes ? kRowHeightSplitFullKey : kRowHeightFullKey);
    }
    return listKey(m_splitSizes ? kRowHeightSplitKey : kRowHeightKey);
}

int MySelectionListController::sizeValue() const {
    const int64_t stored = m_hub.defaults().integerForKey(rowHeightKey());
    return list_formats::clampedSizeValue(stored == 0 ? kFirstSizeValue : stored);
}

void MySelectionListController::setSizeValue(int value) {
    const int clamped = list_formats::clampedSizeValue(value);
    if (clamped == sizeValue() && m_hub.defaults().integerForKey(rowHeightKey()) != 0) {
        return;
    }
    // The row to keep in the middle: the main row while any of it shows, else the middle one of the rows in view.
    int anchor = -1;
    std::vector<int> selected;
    if (m_table && rowCount() > 0) {
        const ListSpan visible = m_table->visibleSpan();
        const int main = mainIdx();
        if (main >= 0 && m_table->rowSpan(main).meets(visible)) {
            anchor = main;
        } else if (visible.height > 0.0) {
            const int first = std::max(0, m_table->rowAtContentY(visible.y));
            int last = m_table->rowAtContentY(std::nextafter(visible.bottom(), visible.y));
            last = last < 0 ? rowCount() - 1 : std::min(last, rowCount() - 1);
            anchor = first + (last - first + 1) / 2;
        }
        selected = m_table->selectedRows();
    }
    m_hub.defaults().setValue(rowHeightKey(), clamped);
    setThumbColumnWidth(clamped);
    if (!m_table) {
        return;
    }
    const int lastActivated = m_lastActivatedRow;
    m_resizing = true;
    m_table->columnsChanged();
    m_table->rowHeightChanged();
    if (anchor >= 0) {
        scrollRowToCenter(anchor);
    }
    if (m_table->selectedRows() != selected) {
        m_internalChange = true;
        m_table->selectRows(selected);
        m_internalChange = false;
    }
    m_lastActivatedRow = lastActivated;
    m_resizing = false;
}

int MySelectionListController::steppedSize(bool increase) const {
    return list_formats::steppedSizeValue(sizeValue(), increase);
}

int MySelectionListController::defaultRowHeight() const { return list_formats::rowHeightForThumbWidth(sizeValue()); }

int MySelectionListController::heightOfRow(int row) const {
    const ListRowRecord* record = rowAt(row);
    const bool hasDependent = record && record->pic && mediaItem::bundleDependentImage(*record->pic);
    return list_formats::heightOfRow(defaultRowHeight(), shouldShowGroupsAsTwoRows(), hasDependent);
}

// --- Selection ---------------------------------------------------------------------------------------------------

void MySelectionListController::synchronizeTableToSelection() {
    if (!m_table) {
        return;
    }
    const std::vector<int> rows = m_table->selectedRows();
    PicSet selected;
    for (int row : rows) {
        if (const ListRowRecord* record = rowAt(row)) {
            selected.insert(record->pic);
        }
    }
    MySinglePic* main = nullptr;
    if (const ListRowRecord* activated = rowAt(m_lastActivatedRow); activated && selected.contains(activated->pic)) {
        main = activated->pic;
    }
    bool hadMainMarker = false;
    if (selected.size() == 1) {
        MySinglePic* only = *selected.begin();
        hadMainMarker = rowForPic(only) && rowForPic(only)->isMainRow;
        if (!main) {
            main = only;   // a single selected row is the main item whatever row was activated last
        }
        selected.clear();
    }
    m_internalChange = true;
    m_hub.pushSelection(selected, main);
    m_internalChange = false;
    if (hadMainMarker) {
        refreshMainState();
    }
}

void MySelectionListController::synchronizeSelectionToTable() {
    if (!isVisible() || m_internalChange || !m_table) {
        return;
    }
    // While the navigation swaps the views around the list, the item it keeps in view comes first.
    MySinglePic* focus =
        m_hub.isNavigationChanging() || m_hub.isFullscreenChanging() ? m_hub.mainNaviScrollFocus() : nullptr;
    const int focusRow = focus ? rowIndexOf(focus) : -1;
    MySinglePic* main = m_tempMulti ? m_tempMain : m_hub.mainItem();
    PicSet wanted;
    if (m_tempMulti) {
        wanted = *m_tempMulti;
    } else if (main) {
        wanted = m_hub.multiSelection();
        wanted.insert(main);
    }
    std::vector<int> rows;
    int mainRow = -1;
    if (wanted.size() != 1) {
        for (size_t i = 0; i < m_listSource.size() && rows.size() < wanted.size(); ++i) {
            MySinglePic* pic = m_listSource[i]->pic;
            if (wanted.contains(pic)) {
                rows.push_back(static_cast<int>(i));
                if (pic == main) {
                    mainRow = static_cast<int>(i);
                }
            }
        }
    } else if (const int row = rowIndexOf(*wanted.begin()); row >= 0) {
        rows.push_back(row);
        if (*wanted.begin() == main) {
            mainRow = row;
        }
    }
    m_table->selectRows(rows);
    if (focusRow >= 0) {
        scrollRowToCenter(focusRow);
    } else if (!rows.empty() && mainRow >= 0) {
        scrollRowToCenter(mainRow);
    }
    m_lastActivatedRow = rows.empty() ? -1 : mainRow;
}

void MySelectionListController::scrollRowToCenter(int row) {
    if (!m_table || row < 0 || row >= rowCount()) {
        return;
    }
    // A date drag without an order to preview leaves the rows where they are.
    if (currentAction::isDateDrag(m_hub.currentActionAffectedType()) && m_tempSource.size() <= 1) {
        return;
    }
    const ListSpan r = m_table->rowSpan(row);
    const ListSpan v = m_table->visibleSpan();
    if (!m_centerAlways && !m_resizing && !m_hub.isRestoreInProgress() && !m_hub.isFullscreenChanging() &&
        r.within(v) && m_listSource[static_cast<size_t>(row)]->pic == m_hub.mainItem()) {
        // The row stands where it should: a centring the table still owes an earlier request is void.
        m_table->rowStaysInView(row);
        return;
    }
    // The previews bar's arrows step row by row: a row next to those in view only comes into view.
    if (m_hub.isVirtualArrow() && r.meets(ListSpan{v.y - r.height, v.height + 2.0 * r.height})) {
        m_table->scrollRowToVisible(row);
        return;
    }
    // A rectangle growing over the grid pulls the rows only as far as its corner's row.
    if (m_wasFirstTempMainSelected && m_tempMain) {
        m_table->scrollRowToVisible(row);
        return;
    }
    m_table->scrollRowToCenter(row);
}

double MySelectionListController::centredScrollPosition(const ListSpan& row, double viewHeight, double covered,
                                                        double contentHeight) {
    const double y = row.y - std::round((viewHeight - covered) / 2.0 - row.height / 2.0);
    return std::clamp(y, 0.0, std::max(0.0, contentHeight - viewHeight));
}

void MySelectionListController::centerMain() { centerPic(m_hub.mainItem(), true); }

void MySelectionListController::centerMainIfNeeded() { centerPic(m_hub.mainItem(), false); }

void MySelectionListController::centerPic(MySinglePic* pic, bool always) {
    const int row = pic ? rowIndexOf(pic) : -1;
    if (row < 0) {
        return;
    }
    m_centerAlways = always;
    scrollRowToCenter(row);
    m_centerAlways = false;
    m_lastActivatedRow = row;
}

MySinglePic* MySelectionListController::picToKeepFocusedDuringMainNavi() const {
    if (m_listSource.empty()) {
        return m_hub.currentSelectionTarget();
    }
    if (!m_table) {
        return nullptr;
    }
    const ListSpan band = m_table->visibleSpan();
    MySinglePic* main = m_hub.mainItem();
    if (const int row = main ? rowIndexOf(main) : -1; row >= 0 && m_table->rowSpan(row).meets(band)) {
        return main;
    }
    const int middle = m_table->rowAtContentY(band.y + band.height / 2.0);
    return middle >= 0 && middle < rowCount() ? m_listSource[static_cast<size_t>(middle)]->pic : nullptr;
}

void MySelectionListController::showRectSelection(MySinglePic* nearPointer, const PicSet& selection) {
    // The rectangle's notice takes the place of one the grid asked the list to skip.
    m_ignoreNextNotice = false;
    m_tempMain = nearPointer;
    m_tempMulti = selection;
    changedPicSelectionCurrentIndex();
    m_tempMain = nullptr;
    m_tempMulti.reset();
}

void MySelectionListController::changedPicSelectionCurrentIndex() {
    if (m_internalChange) {
        refreshMainState();
        return;
    }
    if (m_ignoreNextNotice) {
        m_ignoreNextNotice = false;
        m_wasFirstTempMainSelected = false;
        return;
    }
    if (!m_tempMain) {
        m_wasFirstTempMainSelected = false;
    } else if (m_table && !m_table->selectedRows().empty()) {
        m_wasFirstTempMainSelected = true;
    }
    if (isVisible()) {
        // The previews follow another timeline now: a shelf's list shows other items, else the list follows it.
        if (m_hub.mirroredTimeline() != m_mirrored) {
            if (m_hub.hasShelf()) {
                refreshSource();
                return;
            }
            m_mirrored = m_hub.mirroredTimeline();
        }
        synchronizeSelectionToTable();
        refreshMainState();
    }
}

void MySelectionListController::changedPicViewAtCurrentIndex() {
    if (isVisible() && m_hub.mirroredTimeline() != m_mirrored && m_hub.hasShelf()) {
        refreshSource();
    }
}

void MySelectionListController::refreshMainState() {
    const int mainRow = mainIdx();
    const int oldRow = oldMainIdx();
    const size_t n = m_hub.multiSelection().size();
    if (mainRow >= 0 && m_listSource[static_cast<size_t>(mainRow)]->isMainRow && n > 1) {
        return;
    }
    std::vector<int> touched;
    if (oldRow >= 0 && oldRow != mainRow) {
        m_listSource[static_cast<size_t>(oldRow)]->isMainRow = false;
        touched.push_back(oldRow);
    }
    if (mainRow >= 0) {
        m_listSource[static_cast<size_t>(mainRow)]->isMainRow = n >= 2;
        touched.push_back(mainRow);
    }
    if (m_table && !touched.empty()) {
        m_table->reloadColumn(Col::Idx, touched);
    }
}

int MySelectionListController::mainIdx() const { return rowIndexOf(m_hub.mainItem()); }

int MySelectionListController::oldMainIdx() const {
    const auto found =
        std::find_if(m_listSource.cbegin(), m_listSource.cend(), [](const ListRowRecord* r) { return r->isMainRow; });
    return found == m_listSource.cend() ? -1 : static_cast<int>(found - m_listSource.cbegin());
}

int MySelectionListController::nextSelectableIdx(bool down, int from) const {
    const int last = rowCount() - 1;
    if (m_deactivatedCount == 0) {
        if (down) {
            return from < last ? from + 1 : from;
        }
        return from > 0 ? from - 1 : 0;
    }
    for (int r = down ? from + 1 : from - 1; r >= 0 && r <= last; r += down ? 1 : -1) {
        if (!m_listSource[static_cast<size_t>(r)]->isDeactivated) {
            return r;
        }
    }
    return from;
}

void MySelectionListController::selectFirstOrLastBy(bool down) {
    if (MySinglePic* remembered = m_hub.rememberedMain()) {
        if (MySinglePic* next = m_hub.nextAfter(remembered, sortedFullPicsArray(), down)) {
            m_hub.selectOnly(next);
            return;
        }
    }
    if (MySinglePic* pic = down ? firstSelectablePic() : lastSelectablePic()) {
        m_hub.selectOnly(pic);
    }
}

MySinglePic* MySelectionListController::firstSelectablePic() const {
    const auto found = std::find_if(m_listSource.cbegin(), m_listSource.cend(),
                                    [](const ListRowRecord* r) { return !r->isDeactivated; });
    return found == m_listSource.cend() ? nullptr : (*found)->pic;
}

MySinglePic* MySelectionListController::lastSelectablePic() const {
    const auto found = std::find_if(m_listSource.crbegin(), m_listSource.crend(),
                                    [](const ListRowRecord* r) { return !r->isDeactivated; });
    return found == m_listSource.crend() ? nullptr : (*found)->pic;
}

bool MySelectionListController::isShowFspPossible() const { return firstSelectablePic() != nullptr; }

std::vector<MySinglePic*> MySelectionListController::fspSource() {
    if (!m_hasRows) {
        refreshSource();
    }
    const PicSet multi = m_hub.multiSelection();
    std::vector<MySinglePic*> pics;
    for (const ListRowRecord* row : m_listSource) {
        if (multi.empty() ? !row->isDeactivated : multi.contains(row->pic)) {
            pics.push_back(row->pic);
        }
    }
    return pics;
}

bool MySelectionListController::isContentLimitedForFsp() const {
    return m_hub.multiSelection().empty() && !m_hub.areAllOpenFoldersSelected();
}

// --- Live updates ------------------------------------------------------------------------------------------------

bool MySelectionListController::verifySource(const PicSet& shown, const std::optional<PicSet>& deactivation) {
    bool changed = false;
    bool removed = false;
    for (MySinglePic* pic : m_hub.currentActionAffectedObjects()) {
        ListRowRecord** slot = perIdSlot(pic);
        ListRowRecord* row = slot ? *slot : nullptr;
        if (shown.contains(pic)) {
            if (!row || !deactivation || deactivation->contains(pic) || row->isDeactivated) {
                continue;
            }
            row->isDeactivated = true;
            ++m_deactivatedCount;
            changed = true;
            continue;
        }
        if (row) {
            if (row->isDeactivated) {
                --m_deactivatedCount;
            }
            *slot = nullptr;
            row->isRemoved = true;
            removed = true;
        }
        changed = true;   // an affected item outside the shown set is a change even without a row
    }
    if (removed) {
        std::vector<ListRowRecord*> rows = m_listSource;
        std::erase_if(rows, [](const ListRowRecord* r) { return r->isRemoved; });
        setListSource(std::move(rows));
    }
    return changed;
}

void MySelectionListController::partialUpdate(CurrentAction action, const RowSets& sets) {
    if (currentAction::isRating(action)) {
        m_filtered = sets.filtered;
        const PicSet shown = sets.filtered ? *sets.filtered : listPicSet(sets.all);
        if (verifySource(shown, sets.deactivation) && m_table) {
            m_table->reloadData();
            synchronizeSelectionToTable();
        }
        return;
    }
    if (currentAction::isKeyboardMove(action)) {
        const size_t count = m_listSource.size();
        if (count != sets.all.size() && (!m_filtered || count != m_filtered->size())) {
            fullBuild(sets);
            return;
        }
        refreshDatesOn(m_hub.keyboardMoveAffectedItems());
        sortDescriptorsDidChange();
        return;
    }
    // A date drag: the rows between the first and the last affected item, and the rows the previous step touched.
    const std::vector<MySinglePic*> affected = m_hub.dragAffectedItems();
    const bool temp = !m_tempSource.empty();
    const std::vector<MySinglePic*> source = temp ? m_tempSource : m_hub.filteredSource();
    const auto positionOf = [&](MySinglePic* pic) -> int64_t {
        if (!temp) {
            return mediaItem::indexInSource_filtered(*pic);
        }
        const auto found = std::find(source.cbegin(), source.cend(), pic);
        return found == source.cend() ? -1 : found - source.cbegin();
    };
    if (!affected.empty()) {
        const int64_t first = positionOf(affected.front());
        const int64_t last = positionOf(affected.back());
        if (first >= 0 && last >= first) {
            const std::pair<int64_t, int64_t> current{first, last - first + 1};
            const int64_t from = std::min(m_lastRange.first, current.first);
            const int64_t to = std::max(m_lastRange.first + m_lastRange.second, current.first + current.second);
            // The range is kept inside the source it counts in.
            const int64_t end = std::min<int64_t>(to, static_cast<int64_t>(source.size()));
            std::vector<MySinglePic*> pics;
            for (int64_t i = std::max<int64_t>(from, 0); i < end; ++i) {
                pics.push_back(source[static_cast<size_t>(i)]);
            }
            m_lastRange = current;
            if (temp) {
                refreshLiveDatesOn(pics);
                m_liveRows.insert(pics.begin(), pics.end());
            } else {
                // Back to the stored order: every row a step gave would-be places and dates gets its own again, also
                // those beyond this range (the steps before counted their ranges in the would-be order).
                for (MySinglePic* pic : m_liveRows) {
                    if (std::find(pics.begin(), pics.end(), pic) == pics.end()) {
                        pics.push_back(pic);
                    }
                }
                m_liveRows.clear();
                refreshDatesOn(pics);
            }
        }
    }
    sortDescriptorsDidChange();
}

void MySelectionListController::refreshDatesOn(const std::vector<MySinglePic*>& pics) { refreshDates(pics, false); }

void MySelectionListController::refreshLiveDatesOn(const std::vector<MySinglePic*>& pics) { refreshDates(pics, true); }

void MySelectionListController::refreshDates(const std::vector<MySinglePic*>& pics, bool live) {
    const ListRowContext context = rowContext();
    const auto idxOf = [live](const MySinglePic& pic) {
        return 1 + (live ? mediaItem::dates(pic).tempIdxFullDuringLiveMod() : mediaItem::indexInSource_full(pic));
    };
    for (MySinglePic* pic : pics) {
        auto* row = mutableRowFor(pic);
        if (!row) {
            continue;
        }
        row->idx = idxOf(*pic);
        if (isShown(Col::New)) {
            const ItemDates::DateInfo t = mediaItem::dates(*pic).tempTimeDuringLiveMod();
            const bool set = t.has_value() && t->has_value();
            row->newDate = mediaItem::dates(*pic).spDateTimeModified();
            row->new_sort = mediaItem::dates(*pic).spDateTimeModified_sort();
            row->hasTempNew = false;
            if (live && set) {
                row->new_sort = **t;
                row->newDate = list_rows::liveDateShown(*pic, **t);
                row->hasTempNew = row->newDate != mediaItem::dates(*pic).spDateTimeModified();
            } else if (!live && set && context.arrowsLiveMoveEnabled && m_hub.isPicEffectedByLiveMove(*pic)) {
                row->hasTempNew = row->newDate != std::optional(list_rows::liveDateShown(*pic, **t));
            }
        }
        if (isShown(Col::State)) {
            list_rows::refreshStateValues(*row, *pic, context);
        }
        if (isShown(Col::Location)) {
            row->location = mediaItem::hasBundleLocation(*pic);
        }
    }
    if (m_deactivatedCount != 0) {
        for (ListRowRecord* row : m_listSource) {
            if (row->isDeactivated) {
                row->idx = idxOf(*row->pic);
            }
        }
    }
}

void MySelectionListController::thumbDragWillStart() {
    m_liveRows.clear();
    if (isVisible()) {
        m_hub.setCurrentActionAffectedType(CurrentAction::DateDrag);
    }
}

void MySelectionListController::thumbDragUpdated(const std::vector<MySinglePic*>& tempSource,
                                                 std::optional<bool> thirdElement) {
    if (!isVisible()) {
        return;
    }
    if (thirdElement && !*thirdElement) {
        m_tempSource.clear();
        m_addingToEmptyShelf = false;
    } else {
        m_tempSource = tempSource;
        m_addingToEmptyShelf = thirdElement.value_or(false);
    }
    refreshSource();
}

void MySelectionListController::thumbDragWillEnd(bool datesChanged) {
    if (!isVisible()) {
        return;
    }
    m_tempSource.clear();
    m_addingToEmptyShelf = false;
    m_liveRows.clear();
    m_hub.setCurrentActionAffectedType(CurrentAction::None);
    if (datesChanged) {
        refreshSource();
    }
    for (MySinglePic* pic : m_hub.fullSource()) {
        mediaItem::dates(*pic).setTempTimeDuringLiveMod(std::nullopt);
        mediaItem::dates(*pic).setTempMoveDateByDuringLiveMod(0.0);
    }
}

void MySelectionListController::thumbDragDidEndWithoutChange() {
    if (!isVisible()) {
        return;
    }
    m_hub.setCurrentActionAffectedType(CurrentAction::None);
    refreshSource();
}

void MySelectionListController::ratingsChanged() {
    if (!isVisible() || !isShown(Col::Rating)) {
        return;
    }
    for (MySinglePic* pic : m_hub.currentActionAffectedObjects()) {
        if (auto* row = mutableRowFor(pic)) {
            row->rating = mediaItem::isKeeper(*pic) ? 2 : mediaItem::isRejected(*pic) ? 0 : 1;
        }
    }
    changedColumn(Col::Rating);
}

void MySelectionListController::ranAutoBGThumb(MySinglePic* pic) {
    if (!isVisible()) {
        return;
    }
    auto* row = mutableRowFor(pic);
    if (!row) {
        return;
    }
    row->isThumbSuppressed = false;
    if (const int index = rowIndexOf(pic); index >= 0 && m_table && isShown(Col::Thumb)) {
        m_table->reloadColumn(Col::Thumb, {index});
    }
}
