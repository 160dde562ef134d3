#include "filters/RefreshCoalescer.h"

#include "platform/MainThread.h"

RefreshCoalescer::RefreshCoalescer(Refresh refresh, std::function<bool()> isRestoreInProgress)
    : m_refresh(std::move(refresh)), m_isRestoreInProgress(std::move(isRestoreInProgress)),
      m_self(std::make_shared<RefreshCoalescer*>(this)) {}

RefreshCoalescer::~RefreshCoalescer() {
    std::lock_guard lock(m_pending->mutex);
    *m_self = nullptr;   // a queued refresh finds nobody
}

void RefreshCoalescer::markForUnsavedStateRefresh() {
    if (m_isRestoreInProgress && m_isRestoreInProgress()) {
        return;
    }
    std::lock_guard lock(m_pending->mutex);
    m_pending->kinds |= kUnsavedState;
    queueLocked();
}

void RefreshCoalescer::markForPicsDateTimeRefresh(const std::vector<MySinglePic*>& pics) {
    if (m_isRestoreInProgress && m_isRestoreInProgress()) {
        return;
    }
    std::lock_guard lock(m_pending->mutex);
    for (MySinglePic* pic : pics) {
        m_pending->pics.insert(pic);
    }
    m_pending->kinds |= kDateTime | kUnsavedState;
    queueLocked();
}

void RefreshCoalescer::forget(const std::vector<MySinglePic*>& pics) {
    std::lock_guard lock(m_pending->mutex);
    for (MySinglePic* pic : pics) {
        m_pending->pics.remove(pic);
    }
}

void RefreshCoalescer::queueLocked() {
    if (m_pending->queued) {
        return;
    }
    m_pending->queued = true;
    std::weak_ptr<RefreshCoalescer*> self = m_self;
    platform::runOnMainThreadLater([self] {
        if (const std::shared_ptr<RefreshCoalescer*> alive = self.lock(); alive && *alive) {
            (*alive)->handle();
        }
    });
}

void RefreshCoalescer::handle() {
    std::vector<MySinglePic*> pics;
    unsigned kinds = 0;
    {
        std::lock_guard lock(m_pending->mutex);
        m_pending->queued = false;
        kinds = m_pending->kinds;
        pics.assign(m_pending->pics.begin(), m_pending->pics.end());
        m_pending->pics.clear();
        m_pending->kinds = 0;
    }
    if (kinds != 0 && m_refresh) {
        m_refresh(pics, kinds);
    }
}
