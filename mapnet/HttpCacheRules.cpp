#include "mapnet/HttpCacheRules.h"

#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtNetwork/QNetworkRequest>

#include <algorithm>

namespace httpcache {

namespace {

QByteArray storedHeader(const QNetworkCacheMetaData& entry, QByteArrayView name) {
    for (const auto& header : entry.rawHeaders()) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            return header.second;
        }
    }
    return {};
}

// The directives of a Cache-Control value, their names in lower case.
QHash<QByteArray, QByteArray> cacheDirectives(const QByteArray& value) {
    QHash<QByteArray, QByteArray> directives;
    for (const QByteArray& part : value.split(',')) {
        const qsizetype equals = part.indexOf('=');
        const QByteArray name = (equals < 0 ? part : part.left(equals)).trimmed().toLower();
        QByteArray argument = equals < 0 ? QByteArray() : part.mid(equals + 1).trimmed();
        if (argument.size() >= 2 && argument.startsWith('"') && argument.endsWith('"')) {
            argument = argument.mid(1, argument.size() - 2);
        }
        if (!name.isEmpty()) {
            directives.insert(name, argument);
        }
    }
    return directives;
}

// Headers of one connection, never stored.
bool isHopByHop(const QByteArray& lowerName) {
    static const QByteArray kNames[] = {"connection",          "keep-alive", "proxy-authenticate",
                                        "proxy-authorization", "te",         "trailers",
                                        "transfer-encoding",   "upgrade",    "set-cookie"};
    return std::find(std::begin(kNames), std::end(kNames), lowerName) != std::end(kNames);
}

}   // namespace

QDateTime parseHttpDate(QByteArrayView text) {
    struct Form {
        const char* format;
        bool twoDigitYear;
    };
    static const Form kForms[] = {
        {"ddd, dd MMM yyyy hh:mm:ss 'GMT'", false},   // Sun, 06 Nov 1994 08:49:37 GMT
        {"dddd, dd-MMM-yy hh:mm:ss 'GMT'", true},   // Sunday, 06-Nov-94 08:49:37 GMT
        {"ddd MMM d hh:mm:ss yyyy", false},   // Sun Nov  6 08:49:37 1994
    };
    const QString simplified = QString::fromLatin1(text.data(), text.size()).simplified();
    for (const Form& form : kForms) {
        const QDateTime parsed = QLocale::c().toDateTime(simplified, QString::fromLatin1(form.format));
        if (parsed.isValid()) {
            QDate date = parsed.date();
            if (form.twoDigitYear && date.year() < 1970) {
                date = date.addYears(100);
            }
            return QDateTime(date, parsed.time(), Qt::UTC);
        }
    }
    return {};
}

QByteArray formatHttpDate(const QDateTime& time) {
    return QLocale::c().toString(time.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'")).toLatin1();
}

QNetworkCacheMetaData answerMetaData(const QNetworkCacheMetaData& stored, const QList<Header>& headers, int status,
                                     const QByteArray& reason, const QDateTime& now) {
    QNetworkCacheMetaData entry = stored;
    QNetworkCacheMetaData::RawHeaderList kept = stored.rawHeaders();
    for (const Header& header : headers) {
        const QByteArray name = header.first.toLower();
        if (isHopByHop(name)) {
            continue;
        }
        // Warnings of the 1xx kind describe this answer only.
        if (name == "warning" && header.second.size() == 3 && header.second.startsWith('1')) {
            continue;
        }
        const auto sameName = [&name](const auto& h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; };
        const bool isStored = std::any_of(kept.cbegin(), kept.cend(), sameName);
        // The stored body's own description stays; a 304 may name the length of nothing.
        if (isStored && (name == "content-encoding" || name == "content-range" || name == "content-type")) {
            continue;
        }
        if (name == "content-length" && status == 304) {
            continue;
        }
        kept.removeIf(sameName);
        kept.append(header);
    }
    entry.setRawHeaders(kept);

    const QHash<QByteArray, QByteArray> directives = cacheDirectives(storedHeader(entry, "Cache-Control"));
    const QByteArray maxAge = directives.value("max-age");
    if (!maxAge.isEmpty()) {
        entry.setExpirationDate(now.addSecs(maxAge.toInt()));
    } else if (const QByteArray expires = storedHeader(entry, "Expires"); !expires.isEmpty()) {
        entry.setExpirationDate(parseHttpDate(expires));   // an unreadable date has already expired
    }
    if (const QByteArray modified = storedHeader(entry, "Last-Modified"); !modified.isEmpty()) {
        entry.setLastModified(parseHttpDate(modified));
    }
    entry.setSaveToDisk(!directives.contains("no-store"));
    if (status != 304) {
        QNetworkCacheMetaData::AttributesMap attributes;
        attributes.insert(QNetworkRequest::HttpStatusCodeAttribute, status);
        attributes.insert(QNetworkRequest::HttpReasonPhraseAttribute, reason);
        entry.setAttributes(attributes);
    }
    return entry;
}

bool isFresh(const QNetworkCacheMetaData& entry, const QDateTime& now) {
    if (!entry.isValid() || !entry.saveToDisk()) {
        return false;
    }
    const QHash<QByteArray, QByteArray> directives = cacheDirectives(storedHeader(entry, "Cache-Control"));
    if (directives.contains("no-cache") || directives.contains("must-revalidate")) {
        return false;
    }
    if (entry.expirationDate().isValid()) {
        return now.secsTo(entry.expirationDate()) >= 0;
    }
    // Without an expiry: fresh for a tenth of the time from its Last-Modified to its Date, counted from that Date.
    const QDateTime date = parseHttpDate(storedHeader(entry, "Date"));
    if (!date.isValid() || !entry.lastModified().isValid()) {
        return false;
    }
    const qint64 age = std::max({qint64{0}, date.secsTo(now), storedHeader(entry, "Age").toLongLong()});
    return entry.lastModified().secsTo(date) / 10 > age;
}

QList<Header> revalidationHeaders(const QNetworkCacheMetaData& entry) {
    QList<Header> headers;
    if (const QByteArray etag = storedHeader(entry, "ETag"); !etag.isEmpty()) {
        headers.append({"If-None-Match", etag});
    }
    if (entry.lastModified().isValid()) {
        headers.append({"If-Modified-Since", formatHttpDate(entry.lastModified())});
    }
    return headers;
}

}   // namespace httpcache
