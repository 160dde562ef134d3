// When a cached map answer may be used without asking, and what a revalidation asks and keeps.
#include "mapnet/HttpCacheRules.h"

#include <QtNetwork/QNetworkRequest>

#include <gtest/gtest.h>

namespace {

using httpcache::Header;

const QDateTime kStoredAt(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);

QNetworkCacheMetaData cacheRulesEntry(const QList<Header>& headers) {
    QNetworkCacheMetaData empty;
    empty.setUrl(QUrl(QStringLiteral("https://tiles.example/1/2/3.png")));
    return httpcache::answerMetaData(empty, headers, 200, "OK", kStoredAt);
}

QByteArray cacheRulesDate(qint64 secondsFromStore) {
    return httpcache::formatHttpDate(kStoredAt.addSecs(secondsFromStore));
}

TEST(HttpCacheRulesTest, FreshnessFollowsMaxAgeExpiresAndLastModified) {
    constexpr qint64 kDay = 24 * 3600;
    struct Case {
        const char* name;
        QList<Header> headers;
        qint64 askedAfter;   // seconds after the answer was stored
        bool fresh;
    };
    const Case cases[] = {
        {"max-age, within", {{"Cache-Control", "public, max-age=60"}}, 30, true},
        {"max-age, past", {{"Cache-Control", "public, max-age=60"}}, 90, false},
        {"max-age wins over Expires", {{"Cache-Control", "max-age=60"}, {"Expires", cacheRulesDate(kDay)}}, 90, false},
        {"Expires, before", {{"Expires", cacheRulesDate(3600)}}, 60, true},
        {"Expires, after", {{"Expires", cacheRulesDate(3600)}}, 3700, false},
        {"Expires that is no date", {{"Expires", "0"}}, 0, false},
        {"no-cache asks every time", {{"Cache-Control", "no-cache, max-age=3600"}}, 1, false},
        {"must-revalidate asks every time", {{"Cache-Control", "must-revalidate, max-age=3600"}}, 1, false},
        {"no-store is not kept", {{"Cache-Control", "no-store, max-age=3600"}}, 1, false},
        {"a tenth of 100 days since Last-Modified, one day on",
         {{"Date", cacheRulesDate(0)}, {"Last-Modified", cacheRulesDate(-100 * kDay)}},
         kDay,
         true},
        {"a tenth of one day since Last-Modified, one day on",
         {{"Date", cacheRulesDate(0)}, {"Last-Modified", cacheRulesDate(-kDay)}},
         kDay,
         false},
        {"Last-Modified without Date", {{"Last-Modified", cacheRulesDate(-100 * kDay)}}, 1, false},
        {"nothing said", {{"Content-Type", "image/png"}}, 0, false},
    };
    for (const Case& c : cases) {
        const QNetworkCacheMetaData entry = cacheRulesEntry(c.headers);
        EXPECT_EQ(httpcache::isFresh(entry, kStoredAt.addSecs(c.askedAfter)), c.fresh) << c.name;
    }
    EXPECT_FALSE(cacheRulesEntry({{"Cache-Control", "no-store"}}).saveToDisk());
}

TEST(HttpCacheRulesTest, RevalidationAsksWithTheValidatorsAndA304KeepsTheStoredBodysHeaders) {
    const QByteArray lastModified = "Sun, 06 Nov 1994 08:49:37 GMT";
    const QNetworkCacheMetaData stored = cacheRulesEntry({{"Content-Type", "image/png"},
                                                          {"Content-Length", "1234"},
                                                          {"ETag", "\"v1\""},
                                                          {"Last-Modified", lastModified},
                                                          {"Cache-Control", "max-age=60"},
                                                          {"Connection", "keep-alive"},
                                                          {"Set-Cookie", "a=b"}});
    EXPECT_EQ(httpcache::revalidationHeaders(stored),
              (QList<Header>{{"If-None-Match", "\"v1\""}, {"If-Modified-Since", lastModified}}));
    for (const auto& header : stored.rawHeaders()) {
        EXPECT_NE(header.first.toLower(), QByteArray("connection"));
        EXPECT_NE(header.first.toLower(), QByteArray("set-cookie"));
    }

    const QDateTime later = kStoredAt.addSecs(600);
    const QNetworkCacheMetaData updated = httpcache::answerMetaData(
        stored,
        {{"Content-Type", "text/html"}, {"Content-Length", "0"}, {"ETag", "\"v2\""}, {"Cache-Control", "max-age=120"}},
        304, "Not Modified", later);
    QHash<QByteArray, QByteArray> headers;
    for (const auto& header : updated.rawHeaders()) {
        EXPECT_FALSE(headers.contains(header.first.toLower())) << header.first.constData() << " twice";
        headers.insert(header.first.toLower(), header.second);
    }
    EXPECT_EQ(headers.value("content-type"), QByteArray("image/png"));
    EXPECT_EQ(headers.value("content-length"), QByteArray("1234"));
    EXPECT_EQ(headers.value("etag"), QByteArray("\"v2\""));
    EXPECT_EQ(updated.expirationDate(), later.addSecs(120));
    EXPECT_EQ(updated.attributes().value(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
}

TEST(HttpCacheRulesTest, HttpDatesInTheirThreeForms) {
    const QDateTime expected(QDate(1994, 11, 6), QTime(8, 49, 37), Qt::UTC);
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", true},
        {"Sunday, 06-Nov-94 08:49:37 GMT", true},
        {"Sun Nov  6 08:49:37 1994", true},
        {"0", false},
        {"", false},
        {"yesterday", false},
    };
    for (const Case& c : cases) {
        const QDateTime parsed = httpcache::parseHttpDate(c.text);
        EXPECT_EQ(parsed.isValid(), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(parsed, expected) << c.text;
        }
    }
    EXPECT_EQ(httpcache::formatHttpDate(expected), QByteArray("Sun, 06 Nov 1994 08:49:37 GMT"));
}

}   // namespace
