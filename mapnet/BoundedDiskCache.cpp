#include "mapnet/BoundedDiskCache.h"

#include <QIODevice>

#include <algorithm>

namespace {

// Writes into the base cache's device until `limit` bytes are in it (its stored headers included), then refuses
// every further write and remembers that the answer was too large.
class CappedCacheDevice : public QIODevice {
public:
    CappedCacheDevice(QIODevice* inner, qint64 limit, QObject* parent)
        : QIODevice(parent), m_inner(inner), m_limit(limit), m_used(inner->size()) {
        open(QIODevice::WriteOnly);
    }
    [[nodiscard]] bool overflowed() const { return m_overflowed; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override {
        if (m_overflowed || !m_inner) {
            return -1;
        }
        if (length > m_limit - m_used) {
            m_overflowed = true;
            return -1;
        }
        m_used += length;
        return m_inner->write(data, length);
    }

private:
    QPointer<QIODevice> m_inner;
    qint64 m_limit;
    qint64 m_used;   // what the base cache's device holds: its headers and what went through here
    bool m_overflowed = false;
};

}   // namespace

void BoundedDiskCache::setLimits(qint64 folderBytes, qint64 entryBytes) {
    // An answer larger than a quarter of the folder is not worth keeping; the answers being written have their room.
    m_entryBytes = std::min(entryBytes, folderBytes / 4);
    setMaximumCacheSize(folderBytes - kPreparedAtOnce * m_entryBytes);
}

void BoundedDiskCache::forgetGone() {
    for (auto it = m_prepared.begin(); it != m_prepared.end();) {
        if (!it->inner) {
            delete it.key();
            it = m_prepared.erase(it);
        } else {
            ++it;
        }
    }
}

QIODevice* BoundedDiskCache::prepare(const QNetworkCacheMetaData& metaData) {
    forgetGone();
    if (m_entryBytes <= 0 || m_prepared.size() >= kPreparedAtOnce) {
        return nullptr;
    }
    QIODevice* inner = QNetworkDiskCache::prepare(metaData);
    if (!inner) {
        return nullptr;
    }
    if (inner->size() > m_entryBytes) {   // the headers alone are too large
        QNetworkDiskCache::remove(metaData.url());
        return nullptr;
    }
    auto* device = new CappedCacheDevice(inner, m_entryBytes, this);
    m_prepared.insert(device, {inner, metaData.url()});
    return device;
}

void BoundedDiskCache::insert(QIODevice* device) {
    const auto it = m_prepared.find(device);
    if (it == m_prepared.end()) {
        QNetworkDiskCache::insert(device);   // the base cache's own (it rewrites an entry's headers through itself)
    } else {
        const Prepared prepared = *it;
        const bool overflowed = static_cast<CappedCacheDevice*>(device)->overflowed();
        m_prepared.erase(it);
        delete device;
        if (!prepared.inner) {
            return;
        }
        if (overflowed) {
            QNetworkDiskCache::remove(prepared.url);
            return;
        }
        QNetworkDiskCache::insert(prepared.inner);
    }
    // The base cache makes room before it stores an answer, not after: past the limit, the oldest leave now.
    if (cacheSize() > maximumCacheSize()) {
        expire();
    }
}

bool BoundedDiskCache::remove(const QUrl& url) {
    for (auto it = m_prepared.begin(); it != m_prepared.end();) {
        if (it->url == url) {
            delete it.key();
            it = m_prepared.erase(it);
        } else {
            ++it;
        }
    }
    return QNetworkDiskCache::remove(url);
}
