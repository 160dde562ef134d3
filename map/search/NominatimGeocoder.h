#pragma once

#include "map/search/GeocodingProvider.h"
#include "map/tiles/TileFetcher.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QUrl>

#include <deque>
#include <functional>
#include <memory>

class QTimer;

// The location search over a Nominatim-compatible service (its /search and /reverse), under the service's usage
// policy: one request at a time and at most one a second, the application's User-Agent (given to the fetcher), and
// answers cached for the session; it is asked only when a search is confirmed, never while typing. Requests are
// built with QUrlQuery; an answer must come within the timeout (10 s) and hold at most 1 MiB of JSON, and only
// places with finite positions on the globe and sane areas are taken: anything else is an error and moves nothing.
namespace geosearch {

class NominatimGeocoder : public QObject, public GeocodingProvider {
public:
    // `fetcher` does the HTTP requests (the map's fetcher library); `endpoint` like "https://nominatim.openstreetmap.org".
    NominatimGeocoder(std::unique_ptr<TileFetcher> fetcher, const QString& endpoint, QString language);
    ~NominatimGeocoder() override;

    // Seconds of a steady clock; tests give their own.
    void setClock(std::function<double()> clock) { m_clock = std::move(clock); }
    void setTimeoutMs(int ms);

    void search(const QString& text, SearchDone done) override;
    void reverse(const GeoCoordinate& c, ReverseDone done) override;
    void cancel() override;

    // Requests sent to the service (answers from the cache send none), and whether one waits for its turn.
    [[nodiscard]] int sentRequests() const { return m_sent; }
    [[nodiscard]] bool isWaitingForTurn() const { return !m_queue.empty() && !m_inFlight; }

    // The requests and the reading of answers, without a network.
    [[nodiscard]] static std::optional<QUrl> searchUrl(const QString& endpoint, const QString& text,
                                                       const QString& language);
    [[nodiscard]] static std::optional<QUrl> reverseUrl(const QString& endpoint, const GeoCoordinate& c,
                                                        const QString& language);
    [[nodiscard]] static std::optional<std::vector<Suggestion>> parseSearch(const QByteArray& body, QString* error);
    [[nodiscard]] static std::optional<Placemark> parseReverse(const QByteArray& body, QString* error);

    static constexpr double kMinimumSpacingSeconds = 1.0;
    static constexpr int kDefaultTimeoutMs = 10000;
    static constexpr qint64 kMaxAnswerBytes = 1024 * 1024;

private:
    struct Request {
        QUrl url;
        std::function<void(const QByteArray* body, const QString& error)> answer;
    };
    void enqueue(Request request);
    void pump();
    void finished(uint64_t ticket, const TileFetcher::Reply& reply);
    void fail(const QString& error);

    std::unique_ptr<TileFetcher> m_fetcher;
    QString m_endpoint;
    QString m_language;
    std::function<double()> m_clock;
    int m_timeoutMs = kDefaultTimeoutMs;
    std::deque<Request> m_queue;
    std::optional<uint64_t> m_inFlight;
    uint64_t m_nextTicket = 1;
    std::optional<double> m_lastSent;
    int m_sent = 0;
    QTimer* m_turnTimer;
    QTimer* m_timeout;
    QHash<QUrl, QByteArray> m_cache;
    std::deque<QUrl> m_cacheOrder;
};

}   // namespace geosearch
