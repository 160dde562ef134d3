#include "map/tiles/TileLoader.h"

#include <algorithm>

TileLoader::TileLoader(std::unique_ptr<TileFetcher> fetcher, QObject* parent)
    : QObject(parent), m_fetcher(std::move(fetcher)), m_images(kMemoryTiles) {
    m_clock.start();
    if (m_fetcher) {
        m_fetcher->setLimits(kStallTimeoutMs, kMaxTileBytes);
        m_fetcher->setFinishedHandler(
            [this](uint64_t ticket, const TileFetcher::Reply& reply) { finished(ticket, reply); });
    }
}

TileLoader::~TileLoader() {
    if (m_fetcher) {
        m_fetcher->setFinishedHandler(nullptr);
        for (auto it = m_inFlight.cbegin(); it != m_inFlight.cend(); ++it) {
            m_fetcher->abort(it.key());
        }
    }
}

void TileLoader::setSource(const TileSource& source) {
    if (source == m_source) {
        return;
    }
    if (m_fetcher) {
        for (auto it = m_inFlight.cbegin(); it != m_inFlight.cend(); ++it) {
            m_fetcher->abort(it.key());
        }
    }
    m_inFlight.clear();
    m_queue.clear();
    m_images.clear();
    ++m_memoryGeneration;
    m_failedAt.clear();
    m_source = source;
    pump();
}

bool TileLoader::hasFailed(const TileKey& key) const {
    const auto it = m_failedAt.constFind(key);
    return it != m_failedAt.cend() && m_clock.elapsed() - *it < kRetryAfterMs;
}

bool TileLoader::isWanted(const TileKey& key) const {
    for (auto it = m_wanted.cbegin(); it != m_wanted.cend(); ++it) {
        if (std::find(it->begin(), it->end(), key) != it->end()) {
            return true;
        }
    }
    return false;
}

void TileLoader::setWanted(int consumer, const std::vector<TileKey>& keys) {
    if (keys.empty()) {
        m_wanted.remove(consumer);
    } else {
        m_wanted.insert(consumer, keys);
    }
    // The queue in the consumers' order, without what is loaded, loading, failed lately or no longer wanted.
    std::vector<TileKey> queue;
    for (auto it = m_wanted.cbegin(); it != m_wanted.cend(); ++it) {
        for (const TileKey& key : *it) {
            if (m_images.contains(key) || hasFailed(key) || std::find(queue.begin(), queue.end(), key) != queue.end()) {
                continue;
            }
            const bool loading =
                std::any_of(m_inFlight.cbegin(), m_inFlight.cend(), [&key](const TileKey& k) { return k == key; });
            if (!loading) {
                queue.push_back(key);
            }
        }
    }
    m_queue.assign(queue.begin(), queue.end());
    // Requests for tiles nobody wants any more are aborted.
    for (auto it = m_inFlight.begin(); it != m_inFlight.end();) {
        if (!isWanted(it.value())) {
            if (m_fetcher) {
                m_fetcher->abort(it.key());
            }
            it = m_inFlight.erase(it);
        } else {
            ++it;
        }
    }
    pump();
    endBurstIfIdle();
}

void TileLoader::pump() {
    if (!m_source.isUsable()) {
        m_queue.clear();
    }
    while (m_inFlight.size() < kMaxInFlight && !m_queue.empty()) {
        const TileKey key = m_queue.front();
        m_queue.pop_front();
        if (!m_fetcher) {
            m_failedAt.insert(key, m_clock.elapsed());
            m_burstError = QStringLiteral("no fetcher");
            m_burst = true;
            Q_EMIT tileFailed(key, m_burstError);
            continue;
        }
        const uint64_t ticket = m_nextTicket++;
        m_inFlight.insert(ticket, key);
        m_burst = true;
        m_fetcher->start(ticket, m_source.urlFor(key));
    }
}

void TileLoader::finished(uint64_t ticket, const TileFetcher::Reply& reply) {
    const auto it = m_inFlight.constFind(ticket);
    if (it == m_inFlight.cend()) {
        return;
    }
    const TileKey key = *it;
    m_inFlight.erase(it);
    QImage image;
    if (reply.ok) {
        image.loadFromData(reply.body);
    }
    if (!image.isNull()) {
        m_failedAt.remove(key);
        m_images.insert(key, new QImage(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)));
        ++m_memoryGeneration;
        Q_EMIT tileArrived(key);
    } else {
        m_failedAt.insert(key, m_clock.elapsed());
        m_burstError = reply.ok ? QStringLiteral("undecodable tile") : reply.error;
        Q_EMIT tileFailed(key, m_burstError);
    }
    pump();
    endBurstIfIdle();
}

void TileLoader::endBurstIfIdle() {
    if (!m_burst || !isIdle()) {
        return;
    }
    m_burst = false;
    const QString error = std::exchange(m_burstError, QString());
    if (error.isEmpty()) {
        Q_EMIT didFinishLoading();
    } else {
        Q_EMIT didFailLoading(error);
    }
}
