#include "state/StateTraySearch.h"

#include "platform/Localized.h"
#include "platform/LocalizedStandardCompare.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>

#include <algorithm>

namespace {

QString parentOf(const QString& path) { return QFileInfo(QDir::cleanPath(path)).path(); }

}   // namespace

std::optional<StateTrayFolderCache::Entry> StateTrayFolderCache::entry(const QString& folder) const {
    const std::lock_guard lock(m_mutex);
    const auto it = m_entries.find(QDir::cleanPath(folder));
    return it == m_entries.end() ? std::nullopt : std::optional<Entry>(it->second);
}

void StateTrayFolderCache::store(const QString& folder, Entry entry) {
    const std::lock_guard lock(m_mutex);
    m_entries[QDir::cleanPath(folder)] = std::move(entry);
}

void StateTrayFolderCache::storeListing(const StateTrayListing::Listing& listing) {
    Entry entry;
    entry.states = listing.states;
    for (const auto& row : listing.subfolders) {
        if (!row.statePath.isEmpty()) {
            entry.subfolders.append(row.statePath);
        }
    }
    // The worker walks subfolders in name order, whatever order the table shows them in.
    platform::sortInLocalizedStandardOrder(entry.subfolders);
    store(listing.folder, std::move(entry));
}

void StateTrayFolderCache::replaceState(const StateTrayListing::Row& row) {
    const std::lock_guard lock(m_mutex);
    const auto it = m_entries.find(parentOf(row.statePath));
    if (it == m_entries.end()) {
        return;
    }
    auto& states = it->second.states;
    const auto old = std::find_if(states.begin(), states.end(),
                                  [&](const StateTrayListing::Row& r) { return r.statePath == row.statePath; });
    if (old != states.end()) {
        states.erase(old);
    }
    states.push_back(row);
}

void StateTrayFolderCache::removeState(const QString& statePath) {
    const std::lock_guard lock(m_mutex);
    const auto it = m_entries.find(parentOf(statePath));
    if (it == m_entries.end()) {
        return;
    }
    auto& states = it->second.states;
    const auto old = std::find_if(states.begin(), states.end(),
                                  [&](const StateTrayListing::Row& r) { return r.statePath == statePath; });
    if (old != states.end()) {
        states.erase(old);
    }
}

void StateTrayFolderCache::clear(const QString& folder) {
    const std::lock_guard lock(m_mutex);
    if (folder.isEmpty()) {
        m_entries.clear();
    } else {
        m_entries.erase(QDir::cleanPath(folder));
    }
}

bool StateTraySearch::matches(const Row& row, const QString& text) {
    if (row.type != Row::Type::State || row.statePath.isEmpty()) {
        return false;   // folder rows and the empty folder's row
    }
    // A plain substring, compared with Unicode case folding: quotes and wildcards are ordinary characters.
    return row.sortName.contains(text, Qt::CaseInsensitive) || row.additionalInfos.contains(text, Qt::CaseInsensitive);
}

std::vector<StateTraySearch::Row> StateTraySearch::filter(const std::vector<Row>& pool, const QString& text) {
    std::vector<Row> found;
    for (const Row& row : pool) {
        if (matches(row, text)) {
            found.push_back(row);
        }
    }
    return found;
}

QString StateTraySearch::statusText(const QString& searchText, qsizetype matches) {
    if (searchText.isEmpty()) {
        return {};
    }
    if (matches == 1) {
        return platform::localized(QStringLiteral("selectionList_searchMatch_single"));
    }
    return platform::localized(QStringLiteral("selectionList_searchMatch_multi"))
        .arg(QLocale().toString(qint64(matches)));
}

void StateTraySearch::sortResults(std::vector<Row>& rows, StateTrayListing::SortOrder order) {
    StateTrayListing::sort(rows, StateTrayListing::SortKind::Search, order);
}

struct StateTraySearch::Scan {
    quint64 id = 0;
    QString start;
    BatchHandler onBatch;
};

StateTraySearch::StateTraySearch(StateTrayFolderCache& cache) : m_cache(cache) {}

StateTraySearch::~StateTraySearch() {
    end();
    m_queue.cancelAllOperations();
    m_queue.waitUntilAllOperationsAreFinished();
}

quint64 StateTraySearch::begin(const QString& shownFolder, const QString& trayRoot, Scope scope, BatchHandler onBatch,
                               EndHandler onEnd) {
    const quint64 id = m_searchId.fetch_add(1) + 1;
    m_active.store(true);
    if (scope == Scope::ShownFolder) {
        return id;
    }
    auto scan = std::make_shared<Scan>(Scan{id, QDir::cleanPath(shownFolder), std::move(onBatch)});
    const QString root = QDir::cleanPath(trayRoot);
    m_queue.addOperation([this, scan, root, scope, onEnd = std::move(onEnd)] {
        scanFolder(*scan, scan->start, true);
        if (scope == Scope::WholeTray && scan->start != root && isCurrent(scan->id)) {
            scanFolder(*scan, root, false);   // passes over the start folder's subtree, read already
        }
        if (onEnd) {
            onEnd(scan->id);
        }
    });
    return id;
}

void StateTraySearch::end() {
    m_active.store(false);
    m_searchId.fetch_add(1);
}

void StateTraySearch::scanFolder(const Scan& scan, const QString& folder, bool isStart) {
    if (!isStart && folder == scan.start) {
        return;
    }
    StateTrayFolderCache::Entry entry;
    if (auto cached = m_cache.entry(folder)) {
        entry = std::move(*cached);
    } else {
        QStringList names =
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        platform::sortInLocalizedStandardOrder(names);
        for (const QString& name : names) {
            if (!isCurrent(scan.id)) {
                return;
            }
            if (name.startsWith(u'.')) {
                continue;
            }
            const QString path = folder + u'/' + name;
            const QFileInfo info(path);
            // Links are not followed: a link to a folder above would make the walk endless.
            if (info.isSymLink() || !info.isDir()) {
                continue;
            }
            if (StateTrayListing::isStatePackage(path)) {
                if (!isStart) {
                    entry.states.push_back(StateTrayListing::stateRow(path));
                }
            } else {
                entry.subfolders.append(path);
            }
        }
        if (!isStart) {
            m_cache.store(folder, entry);
        }
    }
    if (!isStart && !entry.states.empty() && isCurrent(scan.id) && scan.onBatch) {
        scan.onBatch(scan.id, std::move(entry.states));
    }
    for (const QString& subfolder : entry.subfolders) {
        if (!isCurrent(scan.id)) {
            return;
        }
        scanFolder(scan, QDir::cleanPath(subfolder), false);
    }
}
