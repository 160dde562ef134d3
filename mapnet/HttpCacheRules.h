#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtNetwork/QNetworkCacheMetaData>

#include <utility>

// How the fetcher's disk cache entries are written and judged: what an answer's headers store, whether a stored
// answer is fresh (Cache-Control max-age, Expires, or a tenth of its age at Last-Modified), and the conditional
// headers that revalidate a stale one (If-None-Match, If-Modified-Since).
namespace httpcache {

using Header = std::pair<QByteArray, QByteArray>;

// An HTTP date (IMF-fixdate, RFC 850 or asctime) in UTC; invalid when it is none.
[[nodiscard]] QDateTime parseHttpDate(QByteArrayView text);
[[nodiscard]] QByteArray formatHttpDate(const QDateTime& time);

// The entry for an answer of `status` with `headers` received at `now`, over `stored` (the entry a 304 revalidated,
// or a new one with only its URL): the answer's headers replace the stored ones of the same name, except those that
// describe the stored body and those of the connection.
[[nodiscard]] QNetworkCacheMetaData answerMetaData(const QNetworkCacheMetaData& stored, const QList<Header>& headers,
                                                   int status, const QByteArray& reason, const QDateTime& now);

// Whether a stored answer may be answered at `now` without asking the server.
[[nodiscard]] bool isFresh(const QNetworkCacheMetaData& entry, const QDateTime& now);

// The headers that ask the server whether a stored answer still holds.
[[nodiscard]] QList<Header> revalidationHeaders(const QNetworkCacheMetaData& entry);

}   // namespace httpcache
