#pragma once

#include "map/tiles/TileFetcher.h"
#include "map/tiles/TileSource.h"

#include <QtCore/QCache>
#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtGui/QImage>

#include <deque>
#include <memory>
#include <vector>

// Loads the tiles the map's consumers (the view, snapshots) want now, politely: at most two requests in flight,
// only tiles someone still wants (no prefetching; a tile that leaves every consumer's wish leaves the queue and its
// request is aborted), a failed tile not asked again for half a minute. Decoded tiles are kept in memory (least
// recently used leave first); the fetcher keeps them on disk.
class TileLoader : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxInFlight = 2;
    static constexpr int kMemoryTiles = 768;
    static constexpr qint64 kRetryAfterMs = 30000;
    // The largest tile taken (a map tile is tens of kilobytes; a larger answer fails while it streams) and how long
    // a transfer may stall.
    static constexpr qint64 kMaxTileBytes = 4LL * 1024 * 1024;
    static constexpr int kStallTimeoutMs = 20000;

    explicit TileLoader(std::unique_ptr<TileFetcher> fetcher, QObject* parent = nullptr);
    ~TileLoader() override;

    void setSource(const TileSource& source);
    [[nodiscard]] const TileSource& source() const { return m_source; }

    // The tiles one consumer wants, in the order they should come; replaces its earlier wish.
    void setWanted(int consumer, const std::vector<TileKey>& keys);
    void removeConsumer(int consumer) { setWanted(consumer, {}); }
    [[nodiscard]] const QImage* tile(const TileKey& key) const { return m_images.object(key); }
    [[nodiscard]] QList<TileKey> memoryKeys() const { return m_images.keys(); }
    // Counts the changes of the tiles in memory (a tile kept, the source changed): a drawing of the tiles made at
    // one count is still true at the same count.
    [[nodiscard]] uint64_t memoryGeneration() const { return m_memoryGeneration; }
    [[nodiscard]] bool hasFailed(const TileKey& key) const;
    [[nodiscard]] int inFlightCount() const { return static_cast<int>(m_inFlight.size()); }
    [[nodiscard]] bool isIdle() const { return m_inFlight.empty() && m_queue.empty(); }

Q_SIGNALS:
    void tileArrived(const TileKey& key);
    void tileFailed(const TileKey& key, const QString& error);
    // A burst of loading ended: all wanted tiles came, or some failed.
    void didFinishLoading();
    void didFailLoading(const QString& error);

private:
    void pump();
    void finished(uint64_t ticket, const TileFetcher::Reply& reply);
    void endBurstIfIdle();
    [[nodiscard]] bool isWanted(const TileKey& key) const;

    std::unique_ptr<TileFetcher> m_fetcher;
    TileSource m_source;
    QHash<int, std::vector<TileKey>> m_wanted;
    std::deque<TileKey> m_queue;
    QHash<uint64_t, TileKey> m_inFlight;
    uint64_t m_nextTicket = 1;
    mutable QCache<TileKey, QImage> m_images;
    uint64_t m_memoryGeneration = 0;
    QHash<TileKey, qint64> m_failedAt;
    QElapsedTimer m_clock;
    bool m_burst = false;
    QString m_burstError;
};
