#include "mapnet/HttpTileFetcher.h"

#include "mapnet/BoundedDiskCache.h"

#include <QtCore/QDir>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <memory>

namespace {

// What a stored answer's headers and address may add to its body in the disk cache.
constexpr qint64 kCacheHeaderBytes = 64LL * 1024;

int portOf(const QUrl& url) { return url.port(url.scheme() == QLatin1String("https") ? 443 : 80); }

} // namespace

HttpTileFetcher::HttpTileFetcher() : m_manager(new QNetworkAccessManager(this)) {
    // Every redirect comes to us first (isSameServer).
    m_manager->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

HttpTileFetcher::~HttpTileFetcher() {
    m_finished = nullptr;
    const QList<uint64_t> tickets = m_transfers.keys();
    for (const uint64_t ticket : tickets) {
        abort(ticket);
    }
}

void HttpTileFetcher::configure(const QByteArray& userAgent, const QString& cacheFolder, qint64 cacheBytes) {
    m_userAgent = userAgent;
    if (!cacheFolder.isEmpty() && cacheBytes > 0) {
        QDir().mkpath(cacheFolder);
        m_cache = new BoundedDiskCache(m_manager);
        m_cache->setCacheDirectory(cacheFolder);
        m_cacheBytes = cacheBytes;
        m_cache->setLimits(m_cacheBytes, m_maxBytes + kCacheHeaderBytes);
        m_manager->setCache(m_cache);   // the manager owns it
    }
}

void HttpTileFetcher::setLimits(int timeoutMs, qint64 maxBytes) {
    m_timeoutMs = timeoutMs;
    m_maxBytes = maxBytes > 0 ? maxBytes : kDefaultMaxBytes;
    if (m_cache) {
        m_cache->setLimits(m_cacheBytes, m_maxBytes + kCacheHeaderBytes);
    }
}

bool HttpTileFetcher::isSameServer(const QUrl& from, const QUrl& to) {
    if (!to.isValid() || to.host().isEmpty() || to.host().compare(from.host(), Qt::CaseInsensitive) != 0) {
        return false;
    }
    const QString fromScheme = from.scheme().toLower();
    const QString toScheme = to.scheme().toLower();
    if (fromScheme == toScheme) {
        return portOf(from) == portOf(to);
    }
    return fromScheme == QLatin1String("http") && toScheme == QLatin1String("https") && portOf(from) == 80 &&
           portOf(to) == 443;
}

void HttpTileFetcher::start(uint64_t ticket, const QUrl& url) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, m_userAgent);
    // The bytes counted against the limit are the bytes held: no compressed answer is unpacked on the way (a tile is
    // a compressed image already), so a few kilobytes cannot unpack into gigabytes.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, true);
    request.setTransferTimeout(m_timeoutMs);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    QNetworkReply* reply = m_manager->get(request);
    // The network thread waits for us once this much is unread, so an endless answer cannot pile up in memory.
    reply->setReadBufferSize(kReadAheadBytes);
    m_transfers.insert(ticket, {reply, url, {}, {}});
    const qint64 limit = m_maxBytes;
    connect(reply, &QNetworkReply::redirected, this, [this, ticket, reply](const QUrl& target) {
        const auto it = m_transfers.constFind(ticket);
        if (it == m_transfers.cend()) {
            return;
        }
        const QUrl resolved = reply->url().resolved(target);
        if (isSameServer(it->url, resolved)) {
            Q_EMIT reply->redirectAllowed();
        } else {
            refuse(ticket, QStringLiteral("The server sent the request to another host (%1).").arg(resolved.host()));
        }
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, ticket, reply, limit] {
        bool known = false;
        const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && declared > limit) {
            refuse(ticket, QStringLiteral("The answer is too large."));
        }
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, ticket, reply, limit] {
        const auto it = m_transfers.find(ticket);
        if (it == m_transfers.end()) {
            return;
        }
        // Never more than the limit (and one read) in our hands.
        const QByteArray bytes = reply->read(limit + 1 - it->body.size());
        it->body += bytes;
        if (it->body.size() > limit) {
            refuse(ticket, QStringLiteral("The answer is too large."));
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, ticket] { finished(ticket); });
}

void HttpTileFetcher::refuse(uint64_t ticket, const QString& why) {
    const auto it = m_transfers.find(ticket);
    if (it == m_transfers.end() || !it->refusal.isEmpty()) {
        return;
    }
    it->refusal = why;
    it->body.clear();
    it->body.squeeze();
    if (QNetworkReply* reply = it->reply) {
        reply->abort();   // finishes it (here or soon): finished() delivers the refusal
    }
}

void HttpTileFetcher::take(uint64_t ticket) {
    const Transfer transfer = m_transfers.take(ticket);
    if (QNetworkReply* reply = transfer.reply) {
        reply->disconnect(this);
        reply->deleteLater();
    }
}

void HttpTileFetcher::abort(uint64_t ticket) {
    const auto it = m_transfers.constFind(ticket);
    if (it == m_transfers.cend()) {
        return;
    }
    const QPointer<QNetworkReply> reply = it->reply;
    take(ticket);
    if (reply) {
        reply->abort();
    }
}

void HttpTileFetcher::finished(uint64_t ticket) {
    const auto it = m_transfers.find(ticket);
    if (it == m_transfers.end() || !it->reply) {
        return;
    }
    QNetworkReply* reply = it->reply;
    Reply result;
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.fromCache = reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool();
    const QString refusal = it->refusal;
    if (refusal.isEmpty() && reply->error() == QNetworkReply::NoError) {
        QByteArray body = std::move(it->body);
        body += reply->read(m_maxBytes + 1 - body.size());
        if (body.size() <= m_maxBytes && reply->bytesAvailable() == 0) {
            result.ok = true;
            result.body = std::move(body);
        } else {
            result.error = QStringLiteral("The answer is too large.");
        }
        take(ticket);
        deliver(ticket, result);
        return;
    }
    result.error = refusal.isEmpty() ? reply->errorString() : refusal;
    // Without the server, a cached tile of any age is better than none.
    const bool unreachable = refusal.isEmpty() && result.httpStatus == 0;
    if (unreachable && m_cache) {
        if (std::unique_ptr<QIODevice> cached{m_cache->data(reply->request().url())}) {
            const QByteArray body = cached->read(m_maxBytes + 1);
            if (body.size() <= m_maxBytes) {
                result.ok = true;
                result.fromCache = true;
                result.body = body;
            }
        }
    }
    take(ticket);
    deliver(ticket, result);
}

void HttpTileFetcher::deliver(uint64_t ticket, const Reply& reply) {
    if (m_finished) {
        m_finished(ticket, reply);
    }
}

extern "C" Q_DECL_EXPORT TileFetcher* horavaneMakeTileFetcher() { return new HttpTileFetcher; }
