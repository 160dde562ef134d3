// The places the search bar finds offline: the zone table's cities with their positions.

#include "map/PlaceNames.h"

#include <gtest/gtest.h>

namespace {

TEST(PlaceNamesTest, ReadsTheZoneTableAndMatchesNames) {
    const QByteArray table = "# comment\n"
                             "DE,DK,NO,SE,SJ\t+5230+01322\tEurope/Berlin\tmost of Germany\n"
                             "AR\t-3436-05827\tAmerica/Argentina/Buenos_Aires\tBuenos Aires (BA, CF)\n"
                             "US\t+404251-0740023\tAmerica/New_York\tEastern (most areas)\n"
                             "XX\t+9930+01322\tBad/Latitude\n"
                             "de\t+5230+01322\tlower/case_country\n"
                             "FR\t+4852+00220\tEurope/Paris;rm -rf\n";
    const std::vector<PlaceNames::Place> places = PlaceNames::fromZoneTable(table);
    ASSERT_EQ(places.size(), 3U);
    EXPECT_EQ(places[0].name, QStringLiteral("Berlin"));
    EXPECT_NEAR(places[0].coordinate.latitude, 52.5, 1e-9);
    EXPECT_NEAR(places[0].coordinate.longitude, 13.0 + 22.0 / 60.0, 1e-9);
    EXPECT_EQ(places[1].name, QStringLiteral("Buenos Aires"));
    EXPECT_NEAR(places[1].coordinate.latitude, -(34.0 + 36.0 / 60.0), 1e-9);
    EXPECT_NEAR(places[2].coordinate.longitude, -(74.0 + 0.0 / 60.0 + 23.0 / 3600.0), 1e-9);

    const auto names = [](const std::vector<const PlaceNames::Place*>& found) {
        QStringList list;
        for (const PlaceNames::Place* p : found) {
            list << p->name;
        }
        return list;
    };
    EXPECT_EQ(names(PlaceNames::matching(places, QStringLiteral("aires"))), QStringList{QStringLiteral("Buenos Aires")});
    EXPECT_EQ(names(PlaceNames::matching(places, QStringLiteral("america"))),
              (QStringList{QStringLiteral("Buenos Aires"), QStringLiteral("New York")}));
    EXPECT_TRUE(PlaceNames::matching(places, QString()).empty());
}

} // namespace
