#include "mapnet/HttpTileFetcher.h"

#include "mapnet/BoundedDiskCache.h"
#include "mapnet/HttpAnswerReader.h"
#include "mapnet/HttpCacheRules.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtNetwork/QNetworkRequest>
#include <QtNetwork/QSslSocket>
#include <QtNetwork/QTcpSocket>

#include <algorithm>
#include <memory>

namespace {

// What a stored answer's headers and address may add to its body in the disk cache.
constexpr qint64 kCacheHeaderBytes = 64LL * 1024;

const QString kTooLarge = QStringLiteral("The answer is too large.");

bool isHttps(const QUrl& url) { return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0; }

int portOf(const QUrl& url) { return url.port(isHttps(url) ? 443 : 80); }

QString serverOf(const QUrl& url) {
    return url.scheme().toLower() + QStringLiteral("://") + url.host().toLower() + QLatin1Char(':') +
           QString::number(portOf(url));
}

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The request line and headers of a GET of `url`.
QByteArray requestFor(const QUrl& url, const QByteArray& userAgent, const QList<httpcache::Header>& extra) {
    QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (target.isEmpty()) {
        target = "/";
    }
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':')) {
        host = '[' + host + ']';
    }
    if (url.port() != -1 && url.port() != (isHttps(url) ? 443 : 80)) {
        host += ':' + QByteArray::number(url.port());
    }
    QByteArray request = "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    if (!userAgent.isEmpty()) {
        request += "User-Agent: " + userAgent + "\r\n";
    }
    // The bytes counted against the limit are the bytes held: no compressed answer is unpacked on the way (a tile is
    // a compressed image already), so a few kilobytes cannot unpack into gigabytes.
    request += "Accept-Encoding: identity\r\n";
    for (const httpcache::Header& header : extra) {
        request += header.first + ": " + header.second + "\r\n";
    }
    return request + "Connection: keep-alive\r\n\r\n";
}

}   // namespace

HttpTileFetcher::HttpTileFetcher() = default;

HttpTileFetcher::~HttpTileFetcher() {
    m_finished = nullptr;
    std::vector<uint64_t> tickets;
    for (const auto& [ticket, transfer] : m_transfers) {
        tickets.push_back(ticket);
    }
    for (const uint64_t ticket : tickets) {
        abort(ticket);
    }
    const QList<QAbstractSocket*> sockets = m_connections.keys();
    for (QAbstractSocket* socket : sockets) {
        closeConnection(socket);
    }
}

void HttpTileFetcher::configure(const QByteArray& userAgent, const QString& cacheFolder, qint64 cacheBytes) {
    // One line of its own in every request.
    m_userAgent = QByteArray(userAgent).replace('\r', ' ').replace('\n', ' ');
    if (!cacheFolder.isEmpty() && cacheBytes > 0) {
        QDir().mkpath(cacheFolder);
        m_cache = new BoundedDiskCache(this);
        m_cache->setCacheDirectory(cacheFolder);
        m_cacheBytes = cacheBytes;
        m_cache->setLimits(m_cacheBytes, m_maxBytes + kCacheHeaderBytes);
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
    Transfer transfer;
    transfer.url = url;
    transfer.current = url;
    transfer.maxBytes = m_maxBytes;
    transfer.stall = new QTimer(this);
    transfer.stall->setSingleShot(true);
    transfer.stall->setInterval(m_timeoutMs);
    connect(transfer.stall, &QTimer::timeout, this, [this, ticket] {
        const auto it = m_transfers.find(ticket);
        if (it != m_transfers.end()) {
            fail(ticket, QStringLiteral("The server did not answer in time."),
                 it->second.answer && it->second.answer->status() != 0);
        }
    });
    m_transfers.insert_or_assign(ticket, std::move(transfer));
    beginLater(ticket);
}

void HttpTileFetcher::beginLater(uint64_t ticket) {
    // Results never come before start() has returned.
    QMetaObject::invokeMethod(
        this,
        [this, ticket] {
            if (m_transfers.count(ticket) != 0) {
                begin(ticket);
            }
        },
        Qt::QueuedConnection);
}

void HttpTileFetcher::begin(uint64_t ticket) {
    Transfer& transfer = m_transfers.at(ticket);
    const QUrl& url = transfer.current;
    const QString scheme = url.scheme().toLower();
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()) {
        Reply reply;
        reply.error = QStringLiteral("Only http and https addresses are fetched (%1).").arg(url.toDisplayString());
        complete(ticket, reply);
        return;
    }
    transfer.revalidating = false;
    if (m_cache) {
        const QNetworkCacheMetaData entry = m_cache->metaData(url);
        if (httpcache::isFresh(entry, QDateTime::currentDateTimeUtc())) {
            if (std::optional<QByteArray> body = cachedBody(url, transfer.maxBytes)) {
                Reply reply;
                reply.ok = true;
                reply.fromCache = true;
                reply.httpStatus = entry.attributes().value(QNetworkRequest::HttpStatusCodeAttribute, 200).toInt();
                reply.body = std::move(*body);
                complete(ticket, reply);
                return;
            }
        }
        transfer.revalidating = entry.isValid() && entry.saveToDisk();
    }
    if (!m_waiting.empty() || !takeConnection(ticket)) {
        m_waiting.push_back(ticket);
    }
}

bool HttpTileFetcher::takeConnection(uint64_t ticket) {
    Transfer& transfer = m_transfers.at(ticket);
    const QString server = serverOf(transfer.current);
    QAbstractSocket* otherIdle = nullptr;
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        if (it->ticket) {
            continue;
        }
        if (it->server == server && it.key()->state() == QAbstractSocket::ConnectedState) {
            QAbstractSocket* socket = it.key();
            it->ticket = ticket;
            it->idle->stop();
            transfer.socket = socket;
            transfer.reusedConnection = true;
            transfer.stall->start();
            send(ticket);
            return true;
        }
        otherIdle = it.key();
    }
    if (m_connections.size() >= kMaxConnections) {
        if (!otherIdle) {
            return false;
        }
        closeConnection(otherIdle);
    }
    transfer.socket = openConnection(transfer.current, server);
    transfer.reusedConnection = false;
    m_connections[transfer.socket].ticket = ticket;
    transfer.stall->start();
    return true;
}

QAbstractSocket* HttpTileFetcher::openConnection(const QUrl& url, const QString& server) {
    QAbstractSocket* socket = nullptr;
    QSslSocket* ssl = nullptr;
    if (isHttps(url)) {
        ssl = new QSslSocket(this);
        socket = ssl;
    } else {
        socket = new QTcpSocket(this);
    }
    // The socket takes no more than this from the system: a server that sends faster than we read fills the
    // connection's window and waits, whatever the main thread is doing.
    socket->setReadBufferSize(kReadAheadBytes);
    Connection connection;
    connection.server = server;
    connection.idle = new QTimer(socket);
    connection.idle->setSingleShot(true);
    connection.idle->setInterval(kIdleMs);
    connect(connection.idle, &QTimer::timeout, this, [this, socket] {
        if (!m_connections.value(socket).ticket) {
            closeConnection(socket);
        }
    });
    m_connections.insert(socket, connection);
    const auto ready = [this, socket] {
        if (const std::optional<uint64_t> ticket = m_connections.value(socket).ticket) {
            send(*ticket);
        }
    };
    if (ssl) {
        connect(ssl, &QSslSocket::encrypted, this, ready);
    } else {
        connect(socket, &QAbstractSocket::connected, this, ready);
    }
    connect(socket, &QAbstractSocket::readyRead, this, [this, socket] { readAnswer(socket); });
    connect(socket, &QAbstractSocket::disconnected, this, [this, socket] { connectionLost(socket); });
    connect(socket, &QAbstractSocket::errorOccurred, this, [this, socket] { connectionLost(socket); });
    const QString host = url.host();
    if (ssl) {
        ssl->connectToHostEncrypted(host, static_cast<quint16>(portOf(url)));
    } else {
        socket->connectToHost(host, static_cast<quint16>(portOf(url)));
    }
    return socket;
}

void HttpTileFetcher::send(uint64_t ticket) {
    Transfer& transfer = m_transfers.at(ticket);
    QList<httpcache::Header> extra;
    if (transfer.revalidating && m_cache) {
        extra = httpcache::revalidationHeaders(m_cache->metaData(transfer.current));
    }
    transfer.answer = std::make_unique<HttpAnswerReader>(kMaxHeadBytes, transfer.maxBytes);
    transfer.stall->start();
    transfer.socket->write(requestFor(transfer.current, m_userAgent, extra));
}

void HttpTileFetcher::readAnswer(QAbstractSocket* socket) {
    const auto connection = m_connections.constFind(socket);
    if (connection == m_connections.cend()) {
        return;
    }
    if (!connection->ticket) {
        closeConnection(socket);   // bytes nobody asked for: the connection cannot be trusted with a request
        return;
    }
    const uint64_t ticket = *connection->ticket;
    const auto it = m_transfers.find(ticket);
    if (it == m_transfers.end()) {
        return;
    }
    if (!it->second.answer) {
        if (socket->bytesAvailable() > 0) {
            fail(ticket, QStringLiteral("The server answered before it was asked."), true);
        }
        return;
    }
    Transfer& transfer = it->second;
    while (socket->bytesAvailable() > 0) {
        const QByteArray bytes = socket->read(kReadAheadBytes);
        transfer.stall->start();
        const qsizetype taken = transfer.answer->feed(bytes);
        switch (transfer.answer->state()) {
        case HttpAnswerReader::State::Failed:
            refuseAnswer(ticket);
            return;
        case HttpAnswerReader::State::Done:
            // Bytes past the answer belong to no request of ours.
            answered(ticket, taken == bytes.size() && socket->bytesAvailable() == 0);
            return;
        case HttpAnswerReader::State::Head:
        case HttpAnswerReader::State::Body:
            break;
        }
    }
}

void HttpTileFetcher::connectionLost(QAbstractSocket* socket) {
    const auto connection = m_connections.constFind(socket);
    if (connection == m_connections.cend()) {
        return;
    }
    if (!connection->ticket) {
        closeConnection(socket);   // a kept connection the server closed
        serveWaitingLater();
        return;
    }
    const uint64_t ticket = *connection->ticket;
    // What came before the end is read first.
    readAnswer(socket);
    const auto it = m_transfers.find(ticket);
    if (it == m_transfers.end() || it->second.socket != socket) {
        return;   // the answer was complete
    }
    Transfer& transfer = it->second;
    const QString why = socket->error() == QAbstractSocket::UnknownSocketError
                            ? QStringLiteral("The server closed the connection.")
                            : socket->errorString();
    if (!transfer.answer) {
        fail(ticket, why, false);   // never connected
        return;
    }
    transfer.answer->endOfStream();
    if (transfer.answer->state() == HttpAnswerReader::State::Done) {
        answered(ticket, false);
        return;
    }
    if (!transfer.answer->hasStarted() && transfer.reusedConnection && !transfer.redialled) {
        // A kept connection may be closed by the server just as we send on it: the request is asked once more on
        // a new connection.
        transfer.redialled = true;
        transfer.answer.reset();
        release(transfer, false);
        if (!m_waiting.empty() || !takeConnection(ticket)) {
            m_waiting.push_front(ticket);
        }
        return;
    }
    fail(ticket, why, transfer.answer->status() != 0);
}

void HttpTileFetcher::refuseAnswer(uint64_t ticket) {
    const HttpAnswerReader& answer = *m_transfers.at(ticket).answer;
    switch (answer.failure()) {
    case HttpAnswerReader::Failure::BodyTooLarge:
        fail(ticket, kTooLarge, true);
        return;
    case HttpAnswerReader::Failure::HeadTooLarge:
        fail(ticket, QStringLiteral("The answer's headers are too large."), true);
        return;
    case HttpAnswerReader::Failure::Malformed:
    case HttpAnswerReader::Failure::Truncated:
    case HttpAnswerReader::Failure::None:
        fail(ticket, QStringLiteral("The server's answer could not be read."), true);
        return;
    }
}

void HttpTileFetcher::answered(uint64_t ticket, bool keepConnection) {
    Transfer& transfer = m_transfers.at(ticket);
    HttpAnswerReader& answer = *transfer.answer;
    const int status = answer.status();
    keepConnection = keepConnection && answer.keepsConnection();
    const QByteArray location = answer.header("Location");
    if (isRedirect(status) && !location.isEmpty()) {
        release(transfer, keepConnection);
        const QUrl target = transfer.current.resolved(QUrl::fromEncoded(location));
        if (transfer.redirects >= kMaxRedirects) {
            fail(ticket, QStringLiteral("The server redirected the request too often."), true);
        } else if (!isSameServer(transfer.url, target)) {
            fail(ticket, QStringLiteral("The server sent the request to another host (%1).").arg(target.host()), true);
        } else {
            ++transfer.redirects;
            transfer.current = target;
            transfer.answer.reset();
            transfer.redialled = false;
            beginLater(ticket);
        }
        return;
    }
    Reply reply;
    reply.httpStatus = status;
    if (status == 304 && transfer.revalidating && m_cache) {
        // The cached answer still holds: its entry takes the new headers (a new expiry).
        const QNetworkCacheMetaData stored = m_cache->metaData(transfer.current);
        const QNetworkCacheMetaData updated = httpcache::answerMetaData(
            stored, answer.headers(), status, answer.reason(), QDateTime::currentDateTimeUtc());
        if (updated != stored) {
            m_cache->updateMetaData(updated);
        }
        release(transfer, keepConnection);
        if (std::optional<QByteArray> body = cachedBody(transfer.current, transfer.maxBytes)) {
            reply.ok = true;
            reply.fromCache = true;
            reply.httpStatus = stored.attributes().value(QNetworkRequest::HttpStatusCodeAttribute, 200).toInt();
            reply.body = std::move(*body);
        } else {
            reply.error = QStringLiteral("The cached answer is gone.");
        }
        complete(ticket, reply);
        return;
    }
    if (status >= 400) {
        release(transfer, keepConnection);
        if (m_cache) {
            m_cache->remove(transfer.current);
        }
        reply.error = QStringLiteral("Error transferring %1 - server replied: %2")
                          .arg(transfer.current.toDisplayString(), QString::fromLatin1(answer.reason()));
        complete(ticket, reply);
        return;
    }
    const QByteArray body = answer.takeBody();
    release(transfer, keepConnection);
    // Complete and within the limit: only now may it reach the disk.
    if (m_cache && status != 206 && status != 304) {
        store(transfer.current, answer, body);
    }
    reply.ok = true;
    reply.body = body;
    complete(ticket, reply);
}

void HttpTileFetcher::store(const QUrl& url, const HttpAnswerReader& answer, const QByteArray& body) {
    QNetworkCacheMetaData fresh;
    fresh.setUrl(url);
    const QNetworkCacheMetaData entry = httpcache::answerMetaData(fresh, answer.headers(), answer.status(),
                                                                  answer.reason(), QDateTime::currentDateTimeUtc());
    if (!entry.saveToDisk()) {
        return;
    }
    if (QIODevice* device = m_cache->prepare(entry)) {
        device->write(body);
        m_cache->insert(device);
    }
}

std::optional<QByteArray> HttpTileFetcher::cachedBody(const QUrl& url, qint64 maxBytes) const {
    const std::unique_ptr<QIODevice> cached{m_cache ? m_cache->data(url) : nullptr};
    if (!cached) {
        return std::nullopt;
    }
    QByteArray body = cached->read(maxBytes + 1);
    if (body.size() > maxBytes) {
        return std::nullopt;
    }
    return body;
}

void HttpTileFetcher::fail(uint64_t ticket, const QString& error, bool reachedServer) {
    Transfer& transfer = m_transfers.at(ticket);
    release(transfer, false);
    Reply reply;
    reply.error = error;
    reply.httpStatus = transfer.answer ? transfer.answer->status() : 0;
    // Without the server, a cached tile of any age is better than none.
    if (!reachedServer) {
        if (std::optional<QByteArray> body = cachedBody(transfer.current, transfer.maxBytes)) {
            reply.ok = true;
            reply.fromCache = true;
            reply.body = std::move(*body);
        }
    }
    complete(ticket, reply);
}

void HttpTileFetcher::release(Transfer& transfer, bool keep) {
    transfer.stall->stop();
    QAbstractSocket* socket = std::exchange(transfer.socket, nullptr);
    if (!socket) {
        return;
    }
    const auto connection = m_connections.find(socket);
    if (keep && connection != m_connections.end() && socket->state() == QAbstractSocket::ConnectedState) {
        connection->ticket.reset();
        connection->idle->start();
    } else {
        closeConnection(socket);
    }
    serveWaitingLater();
}

void HttpTileFetcher::closeConnection(QAbstractSocket* socket) {
    if (m_connections.remove(socket) == 0) {
        return;
    }
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void HttpTileFetcher::serveWaitingLater() {
    if (m_waiting.empty() || m_serveQueued) {
        return;
    }
    m_serveQueued = true;
    QMetaObject::invokeMethod(
        this, [this] { serveWaiting(); }, Qt::QueuedConnection);
}

void HttpTileFetcher::serveWaiting() {
    m_serveQueued = false;
    while (!m_waiting.empty() && takeConnection(m_waiting.front())) {
        m_waiting.pop_front();
    }
}

void HttpTileFetcher::abort(uint64_t ticket) {
    const auto it = m_transfers.find(ticket);
    if (it == m_transfers.end()) {
        return;
    }
    Transfer transfer = std::move(it->second);
    m_transfers.erase(it);
    m_waiting.erase(std::remove(m_waiting.begin(), m_waiting.end(), ticket), m_waiting.end());
    if (transfer.socket) {
        closeConnection(transfer.socket);   // an answer under way: the connection cannot carry another
        serveWaitingLater();
    }
    transfer.stall->deleteLater();
}

void HttpTileFetcher::complete(uint64_t ticket, const Reply& reply) {
    const auto it = m_transfers.find(ticket);
    if (it == m_transfers.end()) {
        return;
    }
    Transfer transfer = std::move(it->second);
    m_transfers.erase(it);
    if (transfer.socket) {
        closeConnection(transfer.socket);
        serveWaitingLater();
    }
    transfer.stall->deleteLater();
    if (m_finished) {
        m_finished(ticket, reply);
    }
}

extern "C" Q_DECL_EXPORT TileFetcher* horavaneMakeTileFetcher() { return new HttpTileFetcher; }
