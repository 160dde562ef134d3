#pragma once

#include "map/tiles/TileFetcher.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QUrl>

#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>

class BoundedDiskCache;
class HttpAnswerReader;
class QAbstractSocket;
class QTimer;

// The tile fetcher: GET requests over HTTP/1.1 of its own on QTcpSocket / QSslSocket, with a disk cache. A fresh
// cached tile (max-age, Expires) is answered from the disk without a request; a stale one is revalidated
// (If-None-Match / If-Modified-Since, a 304 answers from the disk); when the server cannot be reached, a cached tile
// of any age is answered.
//
// Whatever the server sends, an answer is bounded while it streams: each socket reads at most kReadAheadBytes ahead
// of us, so a server that sends without end finds the connection full and waits; the header block has its limit, and
// an answer that declares more bytes than the limit, or sends more, is dropped there and then with its connection,
// nothing of it cached (an answer reaches the disk cache only once complete). A redirect is followed only to the same
// host and port (or from http to https on the same host); one to another server ends the request.
//
// At most kMaxConnections connections are open; a request waits for one. A connection the answer leaves usable is
// kept for the next request to the same server for kIdleMs.
class HttpTileFetcher : public QObject, public TileFetcher {
public:
    // The largest answer until setLimits() says otherwise: far more than any map tile.
    static constexpr qint64 kDefaultMaxBytes = 4LL * 1024 * 1024;
    // The largest header block of an answer (with its interim answers and a chunked body's trailers).
    static constexpr qint64 kMaxHeadBytes = 64LL * 1024;
    // How far a socket reads ahead of us: the bytes of an answer in memory beyond what we counted.
    static constexpr qint64 kReadAheadBytes = 64LL * 1024;
    static constexpr int kMaxRedirects = 5;
    static constexpr int kMaxConnections = 2;
    static constexpr int kIdleMs = 30000;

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
        QUrl url;   // as started: the server every redirect must stay on
        QUrl current;   // this request's, after the redirects so far
        int redirects = 0;
        qint64 maxBytes = 0;
        QAbstractSocket* socket = nullptr;   // while the request has a connection
        bool reusedConnection = false;   // the connection had carried an answer before
        bool redialled = false;
        bool revalidating = false;   // the request asks whether the cached answer still holds
        std::unique_ptr<HttpAnswerReader> answer;   // from the moment the request is sent
        QTimer* stall = nullptr;
    };
    struct Connection {
        QString server;   // scheme://host:port
        std::optional<uint64_t> ticket;   // the transfer on it; none while idle
        QTimer* idle = nullptr;
    };

    void beginLater(uint64_t ticket);
    void begin(uint64_t ticket);
    // Puts the transfer on a connection to its server (kept or new); false when all are busy.
    bool takeConnection(uint64_t ticket);
    QAbstractSocket* openConnection(const QUrl& url, const QString& server);
    void send(uint64_t ticket);
    void readAnswer(QAbstractSocket* socket);
    void connectionLost(QAbstractSocket* socket);
    void answered(uint64_t ticket, bool keepConnection);
    void refuseAnswer(uint64_t ticket);
    void store(const QUrl& url, const HttpAnswerReader& answer, const QByteArray& body);
    // Ends the transfer with `error`; one that never reached the server is answered from the cache if it can be.
    void fail(uint64_t ticket, const QString& error, bool reachedServer);
    // Ends the transfer's hold on its connection: kept for the next request when `keep`, else closed.
    void release(Transfer& transfer, bool keep);
    void closeConnection(QAbstractSocket* socket);
    void serveWaitingLater();
    void serveWaiting();
    // The cached body of `url` within `maxBytes`, if there is one.
    [[nodiscard]] std::optional<QByteArray> cachedBody(const QUrl& url, qint64 maxBytes) const;
    // Ends the transfer and hands its reply over.
    void complete(uint64_t ticket, const Reply& reply);

    QByteArray m_userAgent;
    BoundedDiskCache* m_cache = nullptr;
    int m_timeoutMs = 20000;
    qint64 m_maxBytes = kDefaultMaxBytes;
    qint64 m_cacheBytes = 0;
    Finished m_finished;
    std::unordered_map<uint64_t, Transfer> m_transfers;
    QHash<QAbstractSocket*, Connection> m_connections;
    std::deque<uint64_t> m_waiting;   // transfers waiting for a connection, in order
    bool m_serveQueued = false;
};
