#pragma once

#include "map/tiles/TileFetcher.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QUrl>

class BoundedDiskCache;
class QNetworkAccessManager;
class QNetworkReply;

// The tile fetcher over Qt Network: one access manager with a disk cache. A fresh cached tile (max-age, Expires) is
// answered from the disk without a request; a stale one is revalidated (If-None-Match / If-Modified-Since, a 304
// answers from the disk); when the server cannot be reached, a cached tile of any age is answered.
//
// Whatever the server sends, an answer is bounded while it streams: one that declares more bytes than the limit, or
// sends more, is aborted there and then, the bytes taken so far dropped and nothing of it cached (the disk cache
// takes at most the limit of one answer and keeps its folder within its size). A redirect is followed only to the
// same host and port (or from http to https on the same host); one to another server ends the request.
class HttpTileFetcher : public QObject, public TileFetcher {
public:
    // The largest answer until setLimits() says otherwise: far more than any map tile.
    static constexpr qint64 kDefaultMaxBytes = 4LL * 1024 * 1024;
    // How far the network thread may read ahead of us: the bytes of an answer in memory beyond what we counted.
    static constexpr qint64 kReadAheadBytes = 256LL * 1024;
    static constexpr int kMaxRedirects = 5;

    HttpTileFetcher();
    ~HttpTileFetcher() override;

    void configure(const QByteArray& userAgent, const QString& cacheFolder, qint64 cacheBytes) override;
    void setFinishedHandler(Finished handler) override { m_finished = std::move(handler); }
    void setLimits(int timeoutMs, qint64 maxBytes) override;
    void start(uint64_t ticket, const QUrl& url) override;
    void abort(uint64_t ticket) override;

    // Whether a redirect from `from` to `to` stays on the same server: the same host, and the same scheme and port
    // or the step from http on its port to https on its port.
    [[nodiscard]] static bool isSameServer(const QUrl& from, const QUrl& to);

private:
    struct Transfer {
        QPointer<QNetworkReply> reply;
        QUrl url;
        QByteArray body;
        QString refusal;   // why we ended it ourselves
    };
    void take(uint64_t ticket);
    void refuse(uint64_t ticket, const QString& why);
    void finished(uint64_t ticket);
    void deliver(uint64_t ticket, const Reply& reply);

    QNetworkAccessManager* m_manager;
    BoundedDiskCache* m_cache = nullptr;
    QByteArray m_userAgent;
    int m_timeoutMs = 20000;
    qint64 m_maxBytes = kDefaultMaxBytes;
    qint64 m_cacheBytes = 0;
    Finished m_finished;
    QHash<uint64_t, Transfer> m_transfers;
};
