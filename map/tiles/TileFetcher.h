#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <cstdint>
#include <functional>

// One HTTP fetcher of map tiles (and of the location search's answers), behind which the network library lives: the application loads it when the map
// first shows (TileFetcherLibrary), so a start without the map never loads the network code. Main thread only;
// results arrive on the main thread, one per started ticket (none after abort()).
class TileFetcher {
public:
    struct Reply {
        bool ok = false;
        bool fromCache = false;   // served from the disk cache (fresh, revalidated, or offline)
        int httpStatus = 0;   // the server's status (0 when nothing came)
        QByteArray body;
        QString error;
    };
    using Finished = std::function<void(uint64_t ticket, const Reply& reply)>;

    virtual ~TileFetcher() = default;
    // The identifying User-Agent, and the disk cache (honouring Cache-Control, Expires and ETag) in `cacheFolder`.
    virtual void configure(const QByteArray& userAgent, const QString& cacheFolder, qint64 cacheBytes) = 0;
    virtual void setFinishedHandler(Finished handler) = 0;
    // Limits of the requests that follow: how long a transfer may stall, and the largest answer. An answer that
    // declares or sends more fails while it streams: it is aborted there, and nothing of it is kept or cached.
    virtual void setLimits(int timeoutMs, qint64 maxBytes) = 0;
    virtual void start(uint64_t ticket, const QUrl& url) = 0;
    virtual void abort(uint64_t ticket) = 0;
};

// The entry point of the fetcher's library.
extern "C" {
using MakeTileFetcherFunction = TileFetcher* (*)();
}
inline constexpr const char* kMakeTileFetcherSymbol = "horavaneMakeTileFetcher";
