#include "mapnet/HttpTileFetcher.h"

#include <QtCore/QDir>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkDiskCache>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <memory>

HttpTileFetcher::HttpTileFetcher() : m_manager(new QNetworkAccessManager(this)) {
    m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

HttpTileFetcher::~HttpTileFetcher() {
    m_finished = nullptr;
    for (const QPointer<QNetworkReply>& reply : std::as_const(m_replies)) {
        if (reply) {
            reply->disconnect(this);
            reply->abort();
        }
    }
}

void HttpTileFetcher::configure(const QByteArray& userAgent, const QString& cacheFolder, qint64 cacheBytes) {
    m_userAgent = userAgent;
    if (!cacheFolder.isEmpty()) {
        QDir().mkpath(cacheFolder);
        m_cache = new QNetworkDiskCache(m_manager);
        m_cache->setCacheDirectory(cacheFolder);
        m_cache->setMaximumCacheSize(cacheBytes);
        m_manager->setCache(m_cache);   // the manager owns it
    }
}

void HttpTileFetcher::start(uint64_t ticket, const QUrl& url) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, m_userAgent);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, true);
    request.setTransferTimeout(m_timeoutMs);
    QNetworkReply* reply = m_manager->get(request);
    m_replies.insert(ticket, reply);
    if (m_maxBytes > 0) {
        const qint64 limit = m_maxBytes;
        connect(reply, &QNetworkReply::downloadProgress, this, [reply, limit](qint64 received, qint64 total) {
            if (received > limit || total > limit) {
                reply->setProperty("horavaneTooLarge", true);
                reply->abort();
            }
        });
    }
    connect(reply, &QNetworkReply::finished, this, [this, ticket, reply] { finished(ticket, reply); });
}

void HttpTileFetcher::abort(uint64_t ticket) {
    const QPointer<QNetworkReply> reply = m_replies.take(ticket);
    if (reply) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void HttpTileFetcher::finished(uint64_t ticket, QNetworkReply* reply) {
    m_replies.remove(ticket);
    reply->deleteLater();
    Reply result;
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.fromCache = reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool();
    if (reply->error() == QNetworkReply::NoError) {
        result.ok = true;
        result.body = reply->readAll();
        deliver(ticket, result);
        return;
    }
    result.error = reply->property("horavaneTooLarge").toBool() ? QStringLiteral("The answer is too large.") : reply->errorString();
    // Without the server, a cached tile of any age is better than none.
    const bool unreachable = result.httpStatus == 0;
    if (unreachable && m_cache) {
        if (std::unique_ptr<QIODevice> cached{m_cache->data(reply->request().url())}) {
            result.ok = true;
            result.fromCache = true;
            result.body = cached->readAll();
        }
    }
    deliver(ticket, result);
}

void HttpTileFetcher::deliver(uint64_t ticket, const Reply& reply) {
    if (m_finished) {
        m_finished(ticket, reply);
    }
}

extern "C" Q_DECL_EXPORT TileFetcher* horavaneMakeTileFetcher() { return new HttpTileFetcher; }
