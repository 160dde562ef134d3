#pragma once

#include "map/tiles/TileFetcher.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>

class QNetworkAccessManager;
class QNetworkDiskCache;
class QNetworkReply;

// The tile fetcher over Qt Network: one access manager with a disk cache. A fresh cached tile (max-age, Expires) is
// answered from the disk without a request; a stale one is revalidated (If-None-Match / If-Modified-Since, a 304
// answers from the disk); when the server cannot be reached, a cached tile of any age is answered.
class HttpTileFetcher : public QObject, public TileFetcher {
public:
    HttpTileFetcher();
    ~HttpTileFetcher() override;

    void configure(const QByteArray& userAgent, const QString& cacheFolder, qint64 cacheBytes) override;
    void setFinishedHandler(Finished handler) override { m_finished = std::move(handler); }
    void setLimits(int timeoutMs, qint64 maxBytes) override {
        m_timeoutMs = timeoutMs;
        m_maxBytes = maxBytes;
    }
    void start(uint64_t ticket, const QUrl& url) override;
    void abort(uint64_t ticket) override;

private:
    void finished(uint64_t ticket, QNetworkReply* reply);
    void deliver(uint64_t ticket, const Reply& reply);

    QNetworkAccessManager* m_manager;
    QNetworkDiskCache* m_cache = nullptr;
    QByteArray m_userAgent;
    int m_timeoutMs = 20000;
    qint64 m_maxBytes = 0;   // none
    Finished m_finished;
    QHash<uint64_t, QPointer<QNetworkReply>> m_replies;
};
