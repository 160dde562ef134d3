// The tracks list's rows: their order and numbers, the row texts (digits, compound folders, markers, invalid tracks),
// which rows exist and can be selected, the tones, the columns' measuring samples and the texts during a start edit.
#include "tracks/TracksListRows.h"

#include "TrackTestSupport.h"
#include "platform/Localized.h"

#include <gtest/gtest.h>

using namespace track_test;

namespace {

// A valid track from start to start + minutes (seconds after at(0)), with its key.
std::shared_ptr<MyGpxTrack> timedRowsTrack(const QString& key, double start, double minutes = 90.0) {
    auto made = track({{P{start, 45.0, 14.0}, P{start + minutes * 60.0, 45.1, 14.1}}});
    made->setKey(key);
    made->setFilePath(QStringLiteral("/data/") + key + QStringLiteral(".gpx"));
    return made;
}

std::shared_ptr<MyGpxTrack> invalidRowsTrack(const QString& key, const QString& file) {
    auto made = track({{P{std::nullopt, 45.0, 14.0}}});
    made->setKey(key);
    made->setFilePath(QStringLiteral("/data/") + file);
    return made;
}

QString dateOfRowsTest(platform::Date date) {
    return QString::number(static_cast<qint64>(date.secondsSince1970() - at(0).secondsSince1970()));
}

TracksListRows::Inputs rowsInputsOf(std::vector<std::shared_ptr<MyGpxTrack>> tracks, bool groupRow = false) {
    TracksListRows::Inputs in;
    in.imported = std::move(tracks);
    in.resort = true;
    in.hasGroupRow = groupRow;
    return in;
}

}   // namespace

TEST(TracksListRows, SortsValidTracksByStartThenInvalidByFileNameNaturally) {
    std::vector<std::shared_ptr<MyGpxTrack>> tracks{invalidRowsTrack("c", "walk10.gpx"), timedRowsTrack("b", 3600.0),
                                                    invalidRowsTrack("d", "walk9.gpx"), timedRowsTrack("a", 0.0)};
    TracksListRows::sortTracks(tracks);
    QStringList order;
    for (const auto& t : tracks) {
        order << QStringLiteral("%1%2").arg(t->key()).arg(t->sortId());
    }
    EXPECT_EQ(order, (QStringList{"a1", "b2", "d3", "c4"}));
}

// The sort number is padded to the digits of the entry count; the group row's placeholder counts.
TEST(TracksListRows, RowTextsPadTheNumberToTheEntryCount) {
    const auto textOfSeventh = [](int count, bool groupRow) {
        std::vector<std::shared_ptr<MyGpxTrack>> tracks;
        for (int i = 0; i < count; ++i) {
            tracks.push_back(timedRowsTrack(QStringLiteral("k%1").arg(i, 2, 10, QLatin1Char('0')), i * 7200.0));
        }
        TracksListRows rows;
        rows.rebuild(rowsInputsOf(tracks, groupRow));
        const auto seventh = rows.track(rows.rowOfKey(QStringLiteral("k06")));
        return rows.baseText(*seventh, dateOfRowsTest);
    };
    EXPECT_EQ(textOfSeventh(9, false), QStringLiteral("7   43200,  1h 30m"));
    EXPECT_EQ(textOfSeventh(10, false), QStringLiteral("07   43200,  1h 30m"));
    EXPECT_EQ(textOfSeventh(9, true), QStringLiteral("07   43200,  1h 30m"));
}

TEST(TracksListRows, DurationsInHoursAndMinutes) {
    struct Case {
        double seconds;
        const char* text;
    };
    for (const Case& c : {Case{0, "0m"}, Case{59.9, "0m"}, Case{1800, "30m"}, Case{3600, "1h"}, Case{5400, "1h 30m"},
                          Case{90061, "25h 1m"}}) {
        EXPECT_EQ(TracksListRows::durationText(c.seconds), QLatin1String(c.text)) << c.seconds;
    }
}

// Rows and what can be selected: the group row and the info row never; the info row stands in for missing linked
// tracks.
TEST(TracksListRows, RowsKindsAndSelectability) {
    using Kind = TracksListRows::Kind;
    struct Case {
        int tracks;
        bool imported;
        bool groupRow;
        std::vector<Kind> kinds;
    };
    const std::vector<Case> cases{
        {0, false, true, {}},
        {0, false, false, {}},
        {0, true, true, {Kind::Group, Kind::Info}},
        {0, true, false, {Kind::Info}},
        {1, true, true, {Kind::Group, Kind::Track}},
        {1, true, false, {Kind::Track}},
        {2, true, false, {Kind::Track, Kind::Track}},
    };
    for (const Case& c : cases) {
        std::vector<std::shared_ptr<MyGpxTrack>> tracks;
        for (int i = 0; i < (c.imported ? 2 : 0); ++i) {
            tracks.push_back(timedRowsTrack(QStringLiteral("k%1").arg(i), i * 7200.0));
        }
        TracksListRows::Inputs in = rowsInputsOf(tracks, c.groupRow);
        in.showAll = false;   // only the linked tracks are rows
        QSet<QString> links;
        for (int i = 0; i < c.tracks; ++i) {
            links.insert(QStringLiteral("k%1").arg(i));
        }
        in.memberLinks = {links};
        TracksListRows rows;
        rows.rebuild(in);
        ASSERT_EQ(rows.rowCount(), static_cast<int>(c.kinds.size())) << c.tracks << c.imported << c.groupRow;
        for (int row = 0; row < rows.rowCount(); ++row) {
            EXPECT_EQ(rows.kind(row), c.kinds[size_t(row)]) << row;
            EXPECT_EQ(rows.isSelectable(row), c.kinds[size_t(row)] == Kind::Track) << row;
        }
    }
}

// Show-all on: every track a row, the linked one in the label tone; off: the linked one alone. Counts: tertiary
// at 0. The visible track carries the marker.
TEST(TracksListRows, ShowAllTonesCountsAndMarker) {
    using Tone = TracksListRows::Tone;
    const auto tracks =
        std::vector{timedRowsTrack("a", 0.0), timedRowsTrack("b", 7200.0), timedRowsTrack("c", 14400.0)};
    TracksListRows::Inputs in = rowsInputsOf(tracks);
    in.memberLinks = {QSet<QString>{"b"}};
    in.usage = {{"b", 5}};
    in.visibleKey = QStringLiteral("b");
    TracksListRows rows;
    rows.rebuild(in);
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.cell(0, 0, dateOfRowsTest, {}).tone, Tone::Tertiary);
    const TracksListRows::Cell linked = rows.cell(1, 0, dateOfRowsTest, {});
    EXPECT_EQ(linked.tone, Tone::Label);
    EXPECT_TRUE(linked.text.startsWith(QStringLiteral("\u27A4 2   ")));
    EXPECT_TRUE(rows.cell(2, 0, dateOfRowsTest, {}).text.startsWith(QStringLiteral("  3   ")));
    EXPECT_EQ(rows.cell(1, 1, dateOfRowsTest, {}).text, QStringLiteral("5"));
    EXPECT_EQ(rows.cell(1, 1, dateOfRowsTest, {}).tone, Tone::Label);
    EXPECT_EQ(rows.cell(0, 1, dateOfRowsTest, {}).tone, Tone::Tertiary);

    in.showAll = false;
    rows.rebuild(in);
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.track(0)->key(), QStringLiteral("b"));
    EXPECT_EQ(rows.track(0)->sortId(), 2);   // numbers are those of all imported tracks
}

// A compound folder of three members, two of them linking the track: "2/3" in front, each number padded.
TEST(TracksListRows, CompoundFoldersCountTheirLinkingMembers) {
    std::vector<std::shared_ptr<MyGpxTrack>> tracks;
    for (int i = 0; i < 10; ++i) {
        tracks.push_back(timedRowsTrack(QStringLiteral("k%1").arg(i), i * 7200.0));
    }
    tracks.push_back(invalidRowsTrack("z", "walk9.gpx"));
    TracksListRows::Inputs in = rowsInputsOf(tracks);
    in.compound = true;
    in.memberLinks = {QSet<QString>{"k0", "z"}, std::nullopt, QSet<QString>{"k0", "z"}};
    TracksListRows rows;
    rows.rebuild(in);
    EXPECT_EQ(rows.baseText(*rows.track(0), dateOfRowsTest), QStringLiteral("02/03   01   0,  1h 30m"));
    EXPECT_EQ(rows.stateInfoText(*rows.track(10)), QStringLiteral("02/03   \u26A0\uFE0E walk9.gpx"));
    const TracksListRows::Cell invalidCell = rows.cell(10, 0, dateOfRowsTest, {});
    EXPECT_EQ(invalidCell.toolTip,
              platform::localized(QStringLiteral("invalidTrack_noTimes")) + QStringLiteral(":\nwalk9.gpx"));
}

// While one of three selected tracks has its start edited by a day, the edited row shows its marker and number
// only, the others their changing date part in orange.
TEST(TracksListRows, StartEditShowsThePrefixAndTheChangingPartInOrange) {
    const auto tracks =
        std::vector{timedRowsTrack("a", 0.0), timedRowsTrack("b", 7200.0), timedRowsTrack("c", 14400.0)};
    TracksListRows rows;
    rows.rebuild(rowsInputsOf(tracks));
    for (const auto& t : tracks) {
        t->setTempCorrection(86400.0);
    }
    const TracksListRows::TimeEdit edit{QStringLiteral("b"), {"a", "b", "c"}};
    const auto diff = [](platform::Date before, platform::Date after) -> std::pair<qsizetype, qsizetype> {
        return before == after ? std::pair<qsizetype, qsizetype>{-1, 0} : std::pair<qsizetype, qsizetype>{0, 3};
    };
    EXPECT_EQ(rows.cell(1, 0, dateOfRowsTest, edit, diff).text, QStringLiteral("  2  "));
    const TracksListRows::Cell other = rows.cell(2, 0, dateOfRowsTest, edit, diff);
    EXPECT_EQ(other.orangeFrom, rows.editPrefixLength() + 1);
    EXPECT_EQ(other.text.mid(other.orangeFrom, other.orangeLength), QStringLiteral("100"));
    EXPECT_EQ(rows.cell(1, 0, dateOfRowsTest, edit, diff).toolTip, QString());
}

// The measuring samples: the widest first-column text and the links column's bracketed zero of the largest count's
// digits.
TEST(TracksListRows, MeasuringSamples) {
    TracksListRows::Inputs in = rowsInputsOf({timedRowsTrack("a", 0.0, 150.0), timedRowsTrack("b", 0.0, 20.0)});
    TracksListRows rows;
    rows.rebuild(in);
    EXPECT_EQ(rows.linksWidthSample(), QStringLiteral("(0)"));
    EXPECT_EQ(rows.widthSample(dateOfRowsTest, at(5)), QStringLiteral("\u27A4 0   5,  2h 30m"));
    in.usage = {{"a", 9}, {"b", 10}};
    rows.rebuild(in);
    EXPECT_EQ(rows.linksWidthSample(), QStringLiteral("(00)"));
}

TEST(TracksListRows, StatusTextFromTwoSelectedRows) {
    EXPECT_EQ(TracksListRows::statusText(1, 5), QString());
    EXPECT_EQ(TracksListRows::statusText(2, 5), platform::localized(QStringLiteral("trackStatus_m")).arg(2).arg(5));
}
