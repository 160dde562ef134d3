#pragma once

#include <QtCore/QSet>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class MySinglePic;

// Reports of changed unsaved states and dates, from any thread, gathered into one refresh on the main thread: the
// first report queues the refresh on the main thread's event loop, later ones only add to what it will take. The
// refresh is always queued on the main thread, whatever thread reported, so a report from a thread without an event
// loop is never lost. Reports made while a working state is being restored are dropped.
class RefreshCoalescer {
public:
    enum Kind : unsigned { kUnsavedState = 1, kDateTime = 2 };
    // The refresh: the items whose dates changed (possibly none) and the kinds reported.
    using Refresh = std::function<void(const std::vector<MySinglePic*>& datesChanged, unsigned kinds)>;

    RefreshCoalescer(Refresh refresh, std::function<bool()> isRestoreInProgress);
    ~RefreshCoalescer();
    RefreshCoalescer(const RefreshCoalescer&) = delete;
    RefreshCoalescer& operator=(const RefreshCoalescer&) = delete;

    void markForUnsavedStateRefresh();
    void markForPicsDateTimeRefresh(const std::vector<MySinglePic*>& pics);
    // Items that go away leave the pending reports.
    void forget(const std::vector<MySinglePic*>& pics);

private:
    struct Pending {
        std::mutex mutex;
        unsigned kinds = 0;
        QSet<MySinglePic*> pics;
        bool queued = false;
    };
    void queueLocked();
    void handle();

    Refresh m_refresh;
    std::function<bool()> m_isRestoreInProgress;
    std::shared_ptr<Pending> m_pending = std::make_shared<Pending>();
    std::shared_ptr<RefreshCoalescer*> m_self;
};
