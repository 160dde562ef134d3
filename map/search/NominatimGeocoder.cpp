#include "map/search/NominatimGeocoder.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTimer>
#include <QtCore/QUrlQuery>

#include <cmath>

namespace geosearch {

namespace {

constexpr size_t kCacheEntries = 200;
constexpr qsizetype kMaxTextLength = 300;

double steadySeconds() {
    static QElapsedTimer clock;
    if (!clock.isValid()) {
        clock.start();
    }
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

std::optional<double> finiteNumber(const QJsonValue& v) {
    bool ok = false;
    const double d = v.isString() ? v.toString().toDouble(&ok) : (v.isDouble() ? (ok = true, v.toDouble()) : 0.0);
    return ok && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

QString shortText(const QJsonValue& v) {
    return v.isString() ? v.toString().left(kMaxTextLength).trimmed() : QString();
}

// The answer's JSON, at most 1 MiB; none (with the reason) otherwise.
std::optional<QJsonDocument> readAnswer(const QByteArray& body, QString* error) {
    QString why;
    std::optional<QJsonDocument> doc;
    if (body.size() > NominatimGeocoder::kMaxAnswerBytes) {
        why = QStringLiteral("The search service's answer is too large.");
    } else {
        QJsonParseError parse;
        doc = QJsonDocument::fromJson(body, &parse);
        if (parse.error != QJsonParseError::NoError) {
            doc.reset();
            why = QStringLiteral("The search service's answer could not be read.");
        }
    }
    if (!doc && error) {
        *error = why;
    }
    return doc;
}

std::optional<QUrl> endpointUrl(const QString& endpoint, const QString& path) {
    QUrl url(endpoint.trimmed());
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
        return std::nullopt;
    }
    QString base = url.path();
    while (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    url.setPath(base + path);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

}   // namespace

NominatimGeocoder::NominatimGeocoder(std::unique_ptr<TileFetcher> fetcher, const QString& endpoint, QString language)
    : m_fetcher(std::move(fetcher)), m_endpoint(endpoint), m_language(std::move(language)), m_clock(steadySeconds),
      m_turnTimer(new QTimer(this)), m_timeout(new QTimer(this)) {
    m_turnTimer->setSingleShot(true);
    connect(m_turnTimer, &QTimer::timeout, this, [this] { pump(); });
    m_timeout->setSingleShot(true);
    connect(m_timeout, &QTimer::timeout, this, [this] {
        if (m_inFlight) {
            m_fetcher->abort(*m_inFlight);
            fail(QStringLiteral("The search service did not answer in time."));
        }
    });
    if (m_fetcher) {
        m_fetcher->setLimits(m_timeoutMs, kMaxAnswerBytes);
        m_fetcher->setFinishedHandler(
            [this](uint64_t ticket, const TileFetcher::Reply& reply) { finished(ticket, reply); });
    }
}

NominatimGeocoder::~NominatimGeocoder() {
    if (m_fetcher) {
        m_fetcher->setFinishedHandler(nullptr);
        if (m_inFlight) {
            m_fetcher->abort(*m_inFlight);
        }
    }
}

void NominatimGeocoder::setTimeoutMs(int ms) {
    m_timeoutMs = ms;
    if (m_fetcher) {
        m_fetcher->setLimits(ms, kMaxAnswerBytes);
    }
}

std::optional<QUrl> NominatimGeocoder::searchUrl(const QString& endpoint, const QString& text,
                                                 const QString& language) {
    std::optional<QUrl> url = endpointUrl(endpoint, QStringLiteral("/search"));
    const QString q = text.trimmed().left(kMaxTextLength);
    if (!url || q.isEmpty()) {
        return std::nullopt;
    }
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("q"), q);
    query.addQueryItem(QStringLiteral("format"), QStringLiteral("jsonv2"));
    query.addQueryItem(QStringLiteral("limit"), QStringLiteral("10"));
    if (!language.isEmpty()) {
        query.addQueryItem(QStringLiteral("accept-language"), language);
    }
    // Every character that has a meaning in a query ("&", "=", "#", "+") is percent-encoded in the value.
    url->setQuery(query.query(QUrl::FullyEncoded).replace(QLatin1Char('+'), QLatin1String("%2B")), QUrl::StrictMode);
    return url;
}

std::optional<QUrl> NominatimGeocoder::reverseUrl(const QString& endpoint, const GeoCoordinate& c,
                                                  const QString& language) {
    std::optional<QUrl> url = endpointUrl(endpoint, QStringLiteral("/reverse"));
    if (!url || !c.isValid()) {
        return std::nullopt;
    }
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("lat"), QString::number(c.latitude, 'f', 6));
    query.addQueryItem(QStringLiteral("lon"), QString::number(c.longitude, 'f', 6));
    query.addQueryItem(QStringLiteral("format"), QStringLiteral("jsonv2"));
    query.addQueryItem(QStringLiteral("zoom"), QStringLiteral("14"));
    if (!language.isEmpty()) {
        query.addQueryItem(QStringLiteral("accept-language"), language);
    }
    url->setQuery(query);
    return url;
}

std::optional<std::vector<Suggestion>> NominatimGeocoder::parseSearch(const QByteArray& body, QString* error) {
    const std::optional<QJsonDocument> doc = readAnswer(body, error);
    if (!doc || !doc->isArray()) {
        if (doc && error) {
            *error = QStringLiteral("The search service's answer could not be read.");
        }
        return std::nullopt;
    }
    std::vector<Suggestion> out;
    for (const QJsonValue& entry : doc->array()) {
        const QJsonObject o = entry.toObject();
        const std::optional<double> lat = finiteNumber(o.value(QStringLiteral("lat")));
        const std::optional<double> lon = finiteNumber(o.value(QStringLiteral("lon")));
        if (!lat || !lon || !GeoCoordinate{*lat, *lon}.isValid()) {
            continue;
        }
        Suggestion s;
        s.coordinate = {*lat, *lon};
        const QString display = shortText(o.value(QStringLiteral("display_name")));
        s.title = shortText(o.value(QStringLiteral("name")));
        if (s.title.isEmpty()) {
            s.title = display.section(QLatin1Char(','), 0, 0).trimmed();
        }
        if (s.title.isEmpty()) {
            continue;
        }
        s.subtitle =
            display.startsWith(s.title) ? display.mid(s.title.size()).section(QLatin1Char(','), 1).trimmed() : display;
        // The area: [south, north, west, east], on the globe and not inverted.
        const QJsonArray box = o.value(QStringLiteral("boundingbox")).toArray();
        if (box.size() == 4) {
            const std::optional<double> south = finiteNumber(box[0]);
            const std::optional<double> north = finiteNumber(box[1]);
            const std::optional<double> west = finiteNumber(box[2]);
            const std::optional<double> east = finiteNumber(box[3]);
            if (south && north && west && east && *south <= *north && *west <= *east && std::abs(*south) <= 90 &&
                std::abs(*north) <= 90 && std::abs(*west) <= 180 && std::abs(*east) <= 180) {
                GeoRegion region;
                region.center = {(*south + *north) / 2.0, (*west + *east) / 2.0};
                region.latitudeDelta = std::max(*north - *south, 0.002);
                region.longitudeDelta = std::max(*east - *west, 0.002);
                s.region = region;
            }
        }
        out.push_back(std::move(s));
    }
    return out;
}

std::optional<Placemark> NominatimGeocoder::parseReverse(const QByteArray& body, QString* error) {
    const std::optional<QJsonDocument> doc = readAnswer(body, error);
    if (!doc || !doc->isObject()) {
        if (doc && error) {
            *error = QStringLiteral("The search service's answer could not be read.");
        }
        return std::nullopt;
    }
    const QJsonObject o = doc->object();
    if (o.contains(QStringLiteral("error"))) {
        if (error) {
            *error = shortText(o.value(QStringLiteral("error")));
        }
        return std::nullopt;
    }
    const QJsonObject address = o.value(QStringLiteral("address")).toObject();
    const auto first = [&address](std::initializer_list<const char*> keys) {
        for (const char* key : keys) {
            if (const QString v = shortText(address.value(QLatin1String(key))); !v.isEmpty()) {
                return v;
            }
        }
        return QString();
    };
    Placemark p;
    p.name = shortText(o.value(QStringLiteral("name")));
    if (p.name.isEmpty()) {
        p.name = first({"road", "neighbourhood", "suburb"});
    }
    p.locality = first({"city", "town", "village", "hamlet", "municipality"});
    p.administrativeArea = first({"state", "county", "region"});
    p.country = first({"country"});
    return p;
}

void NominatimGeocoder::search(const QString& text, SearchDone done) {
    const std::optional<QUrl> url = searchUrl(m_endpoint, text, m_language);
    if (!url) {
        done({}, QStringLiteral("No search service is set."));
        return;
    }
    enqueue({*url, [done = std::move(done)](const QByteArray* body, const QString& error) {
                 if (!body) {
                     done({}, error);
                     return;
                 }
                 QString why;
                 std::optional<std::vector<Suggestion>> results = parseSearch(*body, &why);
                 done(results ? std::move(*results) : std::vector<Suggestion>{}, results ? QString() : why);
             }});
}

void NominatimGeocoder::reverse(const GeoCoordinate& c, ReverseDone done) {
    const std::optional<QUrl> url = reverseUrl(m_endpoint, c, m_language);
    if (!url) {
        done(std::nullopt, QStringLiteral("No search service is set."));
        return;
    }
    enqueue({*url, [done = std::move(done)](const QByteArray* body, const QString& error) {
                 if (!body) {
                     done(std::nullopt, error);
                     return;
                 }
                 QString why;
                 std::optional<Placemark> placemark = parseReverse(*body, &why);
                 done(std::move(placemark), placemark ? QString() : why);
             }});
}

void NominatimGeocoder::cancel() {
    m_queue.clear();
    m_turnTimer->stop();
    m_timeout->stop();
    if (m_inFlight) {
        m_fetcher->abort(*m_inFlight);
        m_inFlight.reset();
    }
}

void NominatimGeocoder::enqueue(Request request) {
    if (const auto it = m_cache.constFind(request.url); it != m_cache.constEnd()) {
        const QByteArray body = it.value();
        request.answer(&body, QString());
        return;
    }
    if (!m_fetcher) {
        request.answer(nullptr, QStringLiteral("The search service cannot be reached."));
        return;
    }
    m_queue.push_back(std::move(request));
    pump();
}

void NominatimGeocoder::pump() {
    if (m_inFlight || m_queue.empty()) {
        return;
    }
    const double now = m_clock();
    if (m_lastSent && now - *m_lastSent < kMinimumSpacingSeconds) {
        const double wait = kMinimumSpacingSeconds - (now - *m_lastSent);
        m_turnTimer->start(std::clamp(static_cast<int>(std::ceil(wait * 1000.0)), 10, 1000));
        return;
    }
    // A request answered from the cache meanwhile is not sent again.
    const QUrl url = m_queue.front().url;
    if (const auto it = m_cache.constFind(url); it != m_cache.constEnd()) {
        Request request = std::move(m_queue.front());
        m_queue.pop_front();
        const QByteArray body = it.value();
        request.answer(&body, QString());
        pump();
        return;
    }
    m_lastSent = now;
    ++m_sent;
    m_inFlight = m_nextTicket++;
    m_timeout->start(m_timeoutMs);
    m_fetcher->start(*m_inFlight, url);
}

void NominatimGeocoder::fail(const QString& error) {
    m_timeout->stop();
    m_inFlight.reset();
    if (!m_queue.empty()) {
        Request request = std::move(m_queue.front());
        m_queue.pop_front();
        request.answer(nullptr, error);
    }
    pump();
}

void NominatimGeocoder::finished(uint64_t ticket, const TileFetcher::Reply& reply) {
    if (!m_inFlight || ticket != *m_inFlight) {
        return;
    }
    if (!reply.ok || reply.httpStatus < 200 || reply.httpStatus >= 300) {
        fail(reply.error.isEmpty()
                 ? QStringLiteral("The search service answered with an error (%1).").arg(reply.httpStatus)
                 : reply.error);
        return;
    }
    if (reply.body.size() > kMaxAnswerBytes) {
        fail(QStringLiteral("The search service's answer is too large."));
        return;
    }
    m_timeout->stop();
    m_inFlight.reset();
    Request request = std::move(m_queue.front());
    m_queue.pop_front();
    m_cache.insert(request.url, reply.body);
    m_cacheOrder.push_back(request.url);
    if (m_cacheOrder.size() > kCacheEntries) {
        m_cache.remove(m_cacheOrder.front());
        m_cacheOrder.pop_front();
    }
    request.answer(&reply.body, QString());
    pump();
}

}   // namespace geosearch
