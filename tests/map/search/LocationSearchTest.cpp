// The location search: the offline places (our Protocol Buffers reader of the GeoNames package, the folded-prefix
// search, the nearest place), the search's rows, keys and picks against a fake map and a fake service, and the
// Nominatim-compatible service's requests, pace, cache, timeout and checks against a fake endpoint on 127.0.0.1.

#include "map/places/PbfReader.h"
#include "map/places/PlaceTable.h"
#include "map/search/LocationSearch.h"
#include "map/search/NominatimGeocoder.h"
#include "map/search/OfflineGeocoder.h"
#include "map/tiles/TileFetcherLibrary.h"
#include "tests/map/OnlineTestFetcher.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QUrlQuery>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace geosearch;

namespace {

// --- A tiny writer of the package's format, for damaged and hand-made data.
QByteArray searchTestVarint(uint64_t v) {
    QByteArray out;
    while (v >= 0x80) {
        out.append(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.append(static_cast<char>(v));
    return out;
}
QByteArray searchTestCity(const QByteArray& name, const QByteArray& country, uint64_t population, int64_t dLon,
                          int64_t dLat) {
    const auto zigzag = [](int64_t v) { return static_cast<uint64_t>((v << 1) ^ (v >> 63)); };
    QByteArray m;
    m += searchTestVarint((2 << 3) | 2) + searchTestVarint(name.size()) + name;
    m += searchTestVarint((3 << 3) | 2) + searchTestVarint(country.size()) + country;
    m += searchTestVarint(9 << 3) + searchTestVarint(population);
    m += searchTestVarint(10 << 3) + searchTestVarint(zigzag(dLon));
    m += searchTestVarint(11 << 3) + searchTestVarint(zigzag(dLat));
    return searchTestVarint(m.size()) + m;
}

std::shared_ptr<const places::PlaceTable> searchTestTable(const std::vector<places::PlaceInput>& input) {
    std::optional<places::PlaceTable> t = places::PlaceTable::fromBytes(places::PlaceTable::build(input));
    return t ? std::make_shared<const places::PlaceTable>(std::move(*t)) : nullptr;
}

// The map as the search sees it.
struct SearchTestMap : LocationSearchHub {
    struct Shown {
        GeoCoordinate pin;
        std::optional<GeoRegion> region;
        QString title;
    };
    std::vector<Shown> shown;
    QString pinTitle;
    bool pin = false;
    void showPlace(const GeoCoordinate& c, const std::optional<GeoRegion>& region, const QString& title) override {
        shown.push_back({c, region, title});
        pin = true;
        pinTitle = title;
    }
    void setSearchPinTitle(const QString& title) override { pinTitle = title; }
    void hideSearchPin() override { pin = false; }
    void resultsChanged() override {}
};

// A service that answers when told to, counting what it was asked.
struct SearchTestService : GeocodingProvider {
    std::vector<QString> searches;
    int reverses = 0;
    SearchDone pending;
    std::optional<Placemark> placemark;
    void search(const QString& text, SearchDone done) override {
        searches.push_back(text);
        pending = std::move(done);
    }
    void reverse(const GeoCoordinate&, ReverseDone done) override {
        ++reverses;
        done(placemark, placemark ? QString() : QStringLiteral("nothing"));
    }
    void cancel() override { pending = nullptr; }
    void answer(std::vector<Suggestion> results) {
        SearchDone done = std::move(pending);
        pending = nullptr;
        done(std::move(results), QString());
    }
};

Suggestion searchTestPlace(const QString& title, const QString& subtitle, double lat, double lon) {
    Suggestion s;
    s.title = title;
    s.subtitle = subtitle;
    s.coordinate = {lat, lon};
    return s;
}

// --- A search endpoint on 127.0.0.1: answers each request with the next body (after a delay, or never).
class SearchTestEndpoint : public QObject {
public:
    QList<QByteArray> targets;   // request targets ("/search?q=...")
    QList<QByteArray> userAgents;
    QList<QByteArray> bodies;   // answered in turn; the last one repeats
    bool silent = false;   // never answers

    SearchTestEndpoint() {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    [[nodiscard]] QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    void read(QTcpSocket* socket) {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        int end = 0;
        while ((end = static_cast<int>(buffer.indexOf("\r\n\r\n"))) >= 0) {
            const QByteArray head = buffer.left(end);
            buffer.remove(0, end + 4);
            const QList<QByteArray> lines = head.split('\n');
            targets << lines.value(0).split(' ').value(1);
            for (const QByteArray& line : lines) {
                if (line.trimmed().toLower().startsWith("user-agent:")) {
                    userAgents << line.trimmed().mid(11).trimmed();
                }
            }
            if (silent) {
                continue;
            }
            const QByteArray body = bodies.isEmpty()
                                        ? QByteArray("[]")
                                        : bodies.value(std::min<qsizetype>(m_answered++, bodies.size() - 1));
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                          QByteArray::number(body.size()) + "\r\n\r\n" + body);
        }
    }
    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    qsizetype m_answered = 0;
};

std::unique_ptr<NominatimGeocoder> searchTestGeocoder(const QString& endpoint, double* clock) {
    std::unique_ptr<TileFetcher> fetcher =
        testing_support::onlineTestFetcher("horaVane-test/1.0 (location search test)", QString(), 0);
    if (!fetcher) {
        return nullptr;
    }
    auto geocoder = std::make_unique<NominatimGeocoder>(std::move(fetcher), endpoint, QStringLiteral("en"));
    geocoder->setClock([clock] { return *clock; });
    return geocoder;
}

const QByteArray kSearchTestBerlin =
    R"([{"lat":"52.5170365","lon":"13.3888599","name":"Berlin","display_name":"Berlin, Deutschland",)"
    R"("boundingbox":["52.3382448","52.6755087","13.0883450","13.7611609"]}])";

}   // namespace

TEST(LocationSearchTest, PackageReaderReadsCitiesAndRefusesDamage) {
    // Positions are deltas of 1e-5 degrees from the place before.
    const QByteArray data =
        searchTestCity("Köln", "DE", 963395, 695000, 5093333) + searchTestCity("Bonn", "DE", 313958, 15000, -20000);
    QString error;
    const std::optional<std::vector<places::PlaceInput>> cities = places::readAllTheCities(data, &error);
    ASSERT_TRUE(cities) << error.toStdString();
    ASSERT_EQ(cities->size(), 2U);
    EXPECT_EQ((*cities)[0].name, QStringLiteral("Köln"));
    EXPECT_EQ((*cities)[1].latitudeE5, 5073333);
    EXPECT_EQ((*cities)[1].longitudeE5, 710000);
    EXPECT_EQ((*cities)[1].population, 313958U);

    struct Damaged {
        const char* name;
        QByteArray bytes;
    };
    const Damaged damaged[] = {
        {"truncated message", data.left(data.size() - 3)},
        {"length past the end", searchTestVarint(500) + "abc"},
        {"eleven-byte varint", QByteArray(11, '\xFF')},
        {"outside the globe", searchTestCity("X", "DE", 1, 0, 9000001)},
    };
    for (const Damaged& d : damaged) {
        EXPECT_FALSE(places::readAllTheCities(d.bytes)) << d.name;
    }
    // A damaged table is refused whole.
    QByteArray table = places::PlaceTable::build(*cities);
    EXPECT_TRUE(places::PlaceTable::fromBytes(table));
    EXPECT_FALSE(places::PlaceTable::fromBytes(table.left(table.size() - 1)));
    table[16 + 2 * 24] = '\x07';   // the name order names a place that is not there
    EXPECT_FALSE(places::PlaceTable::fromBytes(table));
}

TEST(LocationSearchTest, FoldedPrefixesMatchByPopulationCaseBeforeDiacritics) {
    const auto table = searchTestTable({{QStringLiteral("Koln"), QStringLiteral("US"), 10, 0, 0},
                                        {QStringLiteral("Köln"), QStringLiteral("DE"), 963395, 5093333, 695000},
                                        {QStringLiteral("Kolding"), QStringLiteral("DK"), 60000, 5549000, 947000},
                                        {QStringLiteral("Kölnar"), QStringLiteral("DE"), 50, 0, 0},
                                        {QStringLiteral("Kolnar"), QStringLiteral("US"), 50, 0, 0},
                                        {QStringLiteral("Berlin"), QStringLiteral("US"), 4529, 3832262, -7521769},
                                        {QStringLiteral("Berlin"), QStringLiteral("DE"), 3426354, 5252437, 1341053}});
    ASSERT_TRUE(table);
    struct Case {
        const char* typed;
        std::vector<const char*> expected;   // name and country
    };
    const Case cases[] = {
        {"ber", {"Berlin DE", "Berlin US"}},
        {"KOL", {"Köln DE", "Kolding DK", "Kolnar US", "Kölnar DE", "Koln US"}},
        {"koln", {"Köln DE", "Kolnar US", "Kölnar DE", "Koln US"}},
        {"kölna", {"Kölnar DE", "Kolnar US"}},   // as many people: the one typed with its diacritic first
        {"kolna", {"Kolnar US", "Kölnar DE"}},
        {"x", {}},
        {"  ", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (size_t i : table->search(QString::fromUtf8(c.typed), 10)) {
            got.push_back((table->name(i) + QLatin1Char(' ') + table->countryCode(i)).toStdString());
        }
        std::vector<std::string> want(c.expected.begin(), c.expected.end());
        EXPECT_EQ(got, want) << c.typed;
    }
}

TEST(LocationSearchTest, ApplicationPlacesFindCitiesAndNamePositions) {
    const std::shared_ptr<const places::PlaceTable> table = OfflineGeocoder::applicationPlaces();
    ASSERT_EQ(table->size(), 135233U);
    OfflineGeocoder english(table, QStringLiteral("en"));
    const std::vector<Suggestion> ber = english.complete(QStringLiteral("ber"), 5);
    ASSERT_FALSE(ber.empty());
    EXPECT_EQ(ber.front().title, QStringLiteral("Berlin"));
    EXPECT_EQ(ber.front().subtitle, QStringLiteral("Germany"));
    const std::vector<Suggestion> koln = english.complete(QStringLiteral("koln"), 5);
    ASSERT_FALSE(koln.empty());
    EXPECT_EQ(koln.front().title, QStringLiteral("Köln"));

    OfflineGeocoder german(table, QStringLiteral("de"));
    const GeoCoordinate paris{48.8534, 2.3488};
    ASSERT_TRUE(english.placemarkAt(paris));
    EXPECT_EQ(placemarkTitle(*english.placemarkAt(paris), QString()), QStringLiteral("Paris, France"));
    EXPECT_EQ(placemarkTitle(*german.placemarkAt(paris), QString()), QStringLiteral("Paris, Frankreich"));
    // Far out at sea nothing lies within 25 km.
    EXPECT_FALSE(english.placemarkAt({-40.0, -30.0}));
}

TEST(LocationSearchTest, PinTitlesJoinOnlyThePartsPresent) {
    struct Case {
        Placemark placemark;
        const char* title;
    };
    const Case cases[] = {
        {{"Eiffel Tower", "Paris", "Île-de-France", "France"}, "Eiffel Tower, Paris, Île-de-France, France"},
        {{"", "Paris", "", "France"}, "Paris, France"},
        {{"Paris", "Paris", "Île-de-France", "France"}, "Paris, Île-de-France, France"},
        {{"", "", "", ""}, "48.85, 2.35"},   // none: the field's text
    };
    for (const Case& c : cases) {
        EXPECT_EQ(placemarkTitle(c.placemark, QStringLiteral("48.85, 2.35")), QString::fromUtf8(c.title));
    }
}

TEST(LocationSearchTest, TypingCompletesOfflineAndReturnShowsAPlace) {
    const auto table = searchTestTable({{QStringLiteral("Berlin"), QStringLiteral("DE"), 3426354, 5252437, 1341053},
                                        {QStringLiteral("Bern"), QStringLiteral("CH"), 121631, 4694809, 744744}});
    SearchTestMap map;
    auto service = std::make_shared<SearchTestService>();
    LocationSearch search(map, std::make_shared<OfflineGeocoder>(table, QStringLiteral("en")));
    search.textChanged(QStringLiteral("Ber"));
    ASSERT_EQ(search.rows().size(), 2U);
    EXPECT_EQ(search.rows()[0].title, QStringLiteral("Berlin"));
    EXPECT_EQ(search.rows()[1].subtitle, QStringLiteral("Switzerland"));
    EXPECT_TRUE(search.areResultsShown());
    // Down moves to Bern, down again wraps to Berlin, up wraps to Bern.
    EXPECT_TRUE(search.selectNextRow());
    EXPECT_TRUE(search.selectNextRow());
    EXPECT_EQ(search.selectedRow(), 0);
    EXPECT_TRUE(search.selectPrevRow());
    EXPECT_EQ(search.selectedRow(), 1);
    // Without a service Return shows the chosen row and closes the list.
    search.returnPressed(QStringLiteral("Ber"));
    ASSERT_EQ(map.shown.size(), 1U);
    EXPECT_EQ(map.shown[0].title, QStringLiteral("Bern"));
    EXPECT_TRUE(map.shown[0].region.has_value());
    EXPECT_FALSE(search.areResultsShown());
    // Return again on the unchanged text brings the rows back without a pick; a second Return picks.
    search.returnPressed(QStringLiteral("Ber"));
    EXPECT_TRUE(search.areResultsShown());
    EXPECT_EQ(map.shown.size(), 1U);
    // Clearing the field closes the list.
    search.textChanged(QString());
    EXPECT_FALSE(search.areResultsShown());

    // With a service: typing asks nothing; Return asks once and shows the service's first place when it answers.
    search.setOnlineProvider(service);
    search.textChanged(QStringLiteral("B"));
    search.textChanged(QStringLiteral("Be"));
    search.textChanged(QStringLiteral("Berl"));
    EXPECT_TRUE(service->searches.empty());
    search.returnPressed(QStringLiteral("Berl"));
    search.returnPressed(QStringLiteral("Berl"));   // while the answer is awaited: no second request
    ASSERT_EQ(service->searches.size(), 1U);
    EXPECT_TRUE(search.isSearching());
    service->answer({searchTestPlace(QStringLiteral("Berlin"), QStringLiteral("Germany"), 52.5, 13.4),
                     searchTestPlace(QStringLiteral("Berlin"), QStringLiteral("USA"), 44.5, -71.2)});
    ASSERT_EQ(map.shown.size(), 2U);
    EXPECT_EQ(map.shown[1].pin, (GeoCoordinate{52.5, 13.4}));

    // The list closed (Escape) while the service works: the search is dropped, and an answer already under way
    // neither opens the list again nor moves the map.
    search.textChanged(QStringLiteral("Bern"));
    search.returnPressed(QStringLiteral("Bern"));
    ASSERT_TRUE(search.isSearching());
    const GeocodingProvider::SearchDone late = service->pending;
    EXPECT_TRUE(search.hideResults());
    EXPECT_FALSE(search.isSearching());
    EXPECT_FALSE(service->pending);   // cancelled
    late({searchTestPlace(QStringLiteral("Bern"), QStringLiteral("Switzerland"), 46.9, 7.4)}, QString());
    EXPECT_FALSE(search.areResultsShown());
    EXPECT_EQ(map.shown.size(), 2U);
    // Return brings the list back, a second one asks the service again.
    search.returnPressed(QStringLiteral("Bern"));
    EXPECT_TRUE(search.areResultsShown());
    search.returnPressed(QStringLiteral("Bern"));
    EXPECT_EQ(service->searches.size(), 3U);
}

TEST(LocationSearchTest, ServiceRowsAndCoordinates) {
    // The service's "search nearby" row and later rows named like the first are left out.
    const std::vector<LocationSearch::Row> rows = LocationSearch::rowsFromSuggestions(
        {searchTestPlace(QStringLiteral("Paris"), QStringLiteral("France"), 48.85, 2.35),
         searchTestPlace(QStringLiteral("Paris"), QStringLiteral("Texas"), 33.66, -95.55),
         searchTestPlace(QStringLiteral("Cafés"), QStringLiteral("Search Nearby"), 48.85, 2.35),
         searchTestPlace(QStringLiteral("Paris Hilton"), QStringLiteral("Hotel"), 48.85, 2.29)});
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[1].title, QStringLiteral("Paris Hilton"));
    EXPECT_EQ(LocationSearch::listHeight(0, 20), 36);
    EXPECT_EQ(LocationSearch::listHeight(3, 20), 78);
    EXPECT_EQ(LocationSearch::listHeight(25, 20), 225);

    // Typed coordinates: one row; Return puts the pin there, named by the service, else by the field's text.
    SearchTestMap map;
    auto service = std::make_shared<SearchTestService>();
    service->placemark =
        Placemark{QString(), QStringLiteral("München"), QStringLiteral("Bayern"), QStringLiteral("Deutschland")};
    LocationSearch search(map, nullptr, service);
    search.textChanged(QStringLiteral("48.1, 11.5"));
    ASSERT_EQ(search.rows().size(), 1U);
    EXPECT_FALSE(search.rows()[0].place.has_value());
    search.returnPressed(QStringLiteral("48.1, 11.5"));
    EXPECT_TRUE(service->searches.empty());
    ASSERT_EQ(map.shown.size(), 1U);
    EXPECT_EQ(map.shown[0].pin, (GeoCoordinate{48.1, 11.5}));
    EXPECT_FALSE(map.shown[0].region.has_value());   // the zoom stays
    EXPECT_EQ(map.pinTitle, QStringLiteral("München, Bayern, Deutschland"));
    service->placemark.reset();
    search.returnPressed(QStringLiteral("10.5, 20.25"));
    EXPECT_EQ(map.pinTitle, QStringLiteral("10.5, 20.25"));
    // Coordinates off the globe do nothing.
    search.returnPressed(QStringLiteral("95.0, 20.0"));
    EXPECT_EQ(map.shown.size(), 2U);
}

TEST(LocationSearchTest, ServiceRequestsAreEncodedAndAnswersChecked) {
    const std::optional<QUrl> url =
        NominatimGeocoder::searchUrl(QStringLiteral("https://geo.example/base/"),
                                     QStringLiteral("Café & Bar #1 + Düsseldorf"), QStringLiteral("de"));
    ASSERT_TRUE(url);
    const QByteArray encoded = url->toEncoded();
    EXPECT_TRUE(encoded.startsWith("https://geo.example/base/search?q=")) << encoded.constData();
    EXPECT_TRUE(encoded.contains("q=Caf%C3%A9%20%26%20Bar%20%231%20%2B%20D%C3%BCsseldorf&")) << encoded.constData();
    EXPECT_FALSE(encoded.contains('#'));
    EXPECT_EQ(QUrlQuery(*url).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded),
              QStringLiteral("Café & Bar #1 + Düsseldorf"));
    EXPECT_FALSE(NominatimGeocoder::searchUrl(QStringLiteral("file:///etc"), QStringLiteral("x"), {}));
    EXPECT_FALSE(NominatimGeocoder::searchUrl(QStringLiteral("https://geo.example"), QStringLiteral("   "), {}));

    struct Case {
        const char* name;
        QByteArray body;
        bool readable;
        size_t places;
    };
    const Case cases[] = {
        {"a place", kSearchTestBerlin, true, 1},
        {"not JSON", "<html>busy</html>", false, 0},
        {"an object", R"({"error":"x"})", false, 0},
        {"NaN", R"([{"lat":"NaN","lon":"13","name":"X"}])", true, 0},
        {"infinite", R"([{"lat":"1e999","lon":"13","name":"X"}])", true, 0},
        {"off the globe", R"([{"lat":"91","lon":"13","name":"X"},{"lat":"10","lon":"-181","name":"Y"}])", true, 0},
        {"no position", R"([{"name":"X"}])", true, 0},
        {"too large", QByteArray(NominatimGeocoder::kMaxAnswerBytes + 1, ' '), false, 0},
    };
    for (const Case& c : cases) {
        QString error;
        const std::optional<std::vector<Suggestion>> r = NominatimGeocoder::parseSearch(c.body, &error);
        EXPECT_EQ(r.has_value(), c.readable) << c.name;
        EXPECT_EQ(r ? r->size() : 0U, c.places) << c.name;
    }
    // An inverted or broken area is dropped, the place kept.
    const std::optional<std::vector<Suggestion>> inverted = NominatimGeocoder::parseSearch(
        R"([{"lat":"52","lon":"13","name":"X","boundingbox":["53","52","13","14"]}])", nullptr);
    ASSERT_TRUE(inverted && inverted->size() == 1);
    EXPECT_FALSE(inverted->front().region.has_value());
    const std::optional<Placemark> reverse = NominatimGeocoder::parseReverse(
        R"({"name":"","address":{"road":"Rue de Rivoli","city":"Paris","state":"Île-de-France","country":"France"}})",
        nullptr);
    ASSERT_TRUE(reverse);
    EXPECT_EQ(placemarkTitle(*reverse, QString()), QStringLiteral("Rue de Rivoli, Paris, Île-de-France, France"));
    EXPECT_FALSE(NominatimGeocoder::parseReverse(R"({"error":"Unable to geocode"})", nullptr));
}

TEST(LocationSearchTest, ServiceIsAskedAtMostOnceASecondWithTheUserAgentAndCached) {
    SearchTestEndpoint endpoint;
    endpoint.bodies = {kSearchTestBerlin};
    double clock = 100.0;
    std::unique_ptr<NominatimGeocoder> geocoder = searchTestGeocoder(endpoint.url(), &clock);
    ASSERT_TRUE(geocoder);
    std::vector<std::vector<Suggestion>> answers;
    const auto record = [&answers](std::vector<Suggestion> r, const QString&) { answers.push_back(std::move(r)); };
    geocoder->search(QStringLiteral("Berlin"), record);
    geocoder->search(QStringLiteral("Bern"), record);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 1; }, 5000));
    EXPECT_EQ(endpoint.targets.size(), 1);
    EXPECT_EQ(endpoint.userAgents.value(0), QByteArray("horaVane-test/1.0 (location search test)"));
    ASSERT_EQ(answers[0].size(), 1U);
    EXPECT_NEAR(answers[0][0].coordinate.latitude, 52.517, 1e-3);
    // The second waits for its turn until a second has passed on the clock.
    EXPECT_TRUE(geocoder->isWaitingForTurn());
    EXPECT_EQ(geocoder->sentRequests(), 1);
    clock += 1.01;
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 2; }, 5000));
    EXPECT_EQ(endpoint.targets.size(), 2);
    // The same search again comes from the cache.
    geocoder->search(QStringLiteral("Berlin"), record);
    EXPECT_EQ(answers.size(), 3U);
    EXPECT_EQ(geocoder->sentRequests(), 2);
}

TEST(LocationSearchTest, ServiceTimeoutAndBadAnswersMoveNothing) {
    SearchTestEndpoint endpoint;
    endpoint.silent = true;
    double clock = 0.0;
    std::unique_ptr<NominatimGeocoder> geocoder = searchTestGeocoder(endpoint.url(), &clock);
    ASSERT_TRUE(geocoder);
    geocoder->setTimeoutMs(300);
    std::optional<QString> error;
    geocoder->search(QStringLiteral("Berlin"), [&error](std::vector<Suggestion> r, const QString& e) {
        EXPECT_TRUE(r.empty());
        error = e;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return error.has_value(); }, 5000));
    EXPECT_FALSE(error->isEmpty());

    // A malformed answer through the search: the map shows nothing and the rows say why.
    SearchTestEndpoint broken;
    broken.bodies = {R"([{"lat":"NaN","lon":"2","name":"Nowhere"}])"};
    std::shared_ptr<NominatimGeocoder> service = searchTestGeocoder(broken.url(), &clock);
    ASSERT_TRUE(service);
    SearchTestMap map;
    LocationSearch search(map, nullptr, service);
    search.returnPressed(QStringLiteral("Nowhere"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !search.isSearching(); }, 5000));
    EXPECT_TRUE(map.shown.empty());
    EXPECT_TRUE(search.rows().empty());
}
