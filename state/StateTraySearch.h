#pragma once

#include "platform/OperationQueue.h"
#include "state/StateTrayListing.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

// What the tray has read of its folders since the application became active: per folder its state rows and
// its subfolders' paths. The listing and the search's worker share it; every access holds its lock.
class StateTrayFolderCache {
public:
    struct Entry {
        std::vector<StateTrayListing::Row> states;
        QStringList subfolders;
    };

    [[nodiscard]] std::optional<Entry> entry(const QString& folder) const;
    void store(const QString& folder, Entry entry);
    // The shown folder's listing as an entry (the folder's own row left out).
    void storeListing(const StateTrayListing::Listing& listing);
    // A package's row changed (or was added): the entry of its folder holds the new row. Nothing without an entry.
    void replaceState(const StateTrayListing::Row& row);
    // A package went away: its row leaves the entry of its folder.
    void removeState(const QString& statePath);
    // Forgets one folder, or every folder for an empty path (files may change while the application is inactive).
    void clear(const QString& folder = {});

private:
    mutable std::mutex m_mutex;
    std::map<QString, Entry> m_entries;
};

// The tray search: a state matches when its name or its note contains the text (a literal substring, case
// ignored). The folders beyond the shown one are read on one worker thread, depth first, in the listing's
// name order; their states arrive in batches, one per folder, while the scan goes on.
class StateTraySearch {
public:
    using Row = StateTrayListing::Row;

    // 0: the shown folder only; 1: also its subfolders at any depth; 2: also the whole tray.
    enum class Scope { ShownFolder = 0, Subfolders = 1, WholeTray = 2 };

    [[nodiscard]] static bool matches(const Row& row, const QString& text);
    // The matching state rows of the pool, in the pool's order; an empty text keeps every state row.
    [[nodiscard]] static std::vector<Row> filter(const std::vector<Row>& pool, const QString& text);
    // The status beside the search field: nothing without text, else the count of matches.
    [[nodiscard]] static QString statusText(const QString& searchText, qsizetype matches);

    // Called on the worker thread with the search's id; the receiver hands them to its own thread and drops
    // the batches of a search that is no longer the current one.
    using BatchHandler = std::function<void(quint64 searchId, std::vector<Row> states)>;
    using EndHandler = std::function<void(quint64 searchId)>;

    explicit StateTraySearch(StateTrayFolderCache& cache);
    // Stops the scan and waits for the worker.
    ~StateTraySearch();
    StateTraySearch(const StateTraySearch&) = delete;
    StateTraySearch& operator=(const StateTraySearch&) = delete;

    // Begins a search in the shown folder and answers its id. Its own states are not sent again (the table
    // holds them already); with the scope ShownFolder nothing is read and no handler is called. A search that
    // begins ends the previous one's scan. The end handler runs once the scan has finished or stopped.
    quint64 begin(const QString& shownFolder, const QString& trayRoot, Scope scope, BatchHandler onBatch,
                  EndHandler onEnd = {});
    // Ends the current search: its scan stops at the next folder entry and sends nothing more.
    void end();
    [[nodiscard]] quint64 currentSearchId() const { return m_searchId.load(); }
    [[nodiscard]] bool isScanning() const { return m_queue.operationCount() > 0; }
    void waitUntilIdle() { m_queue.waitUntilAllOperationsAreFinished(); }

    // The sort order of the results: the search order's keys, then the package path.
    static void sortResults(std::vector<Row>& rows, StateTrayListing::SortOrder order);

private:
    struct Scan;
    void scanFolder(const Scan& scan, const QString& folder, bool isStart);
    [[nodiscard]] bool isCurrent(quint64 id) const { return m_active.load() && m_searchId.load() == id; }

    StateTrayFolderCache& m_cache;
    std::atomic<quint64> m_searchId{0};
    std::atomic<bool> m_active{false};
    platform::OperationQueue m_queue{1, QStringLiteral("trayScan")};
};
