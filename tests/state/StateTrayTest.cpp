#include "platform/Date.h"
#include "codecs/PropertyList.h"
#include "state/StateLocations.h"
#include "state/StateSummaryText.h"
#include "state/StateTrayListing.h"
#include "state/StateTraySearch.h"
#include "state/StateTraySkimming.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

using platform::Date;
using Row = StateTrayListing::Row;

namespace {

void makePackage(const QString& path, const std::optional<QVariantMap>& preview) {
    ASSERT_TRUE(QDir().mkpath(path));
    if (preview) {
        const auto bytes = PropertyList::xmlData(*preview);
        ASSERT_TRUE(bytes);
        QFile file(StateLocations::packageMembers(path).trayPreviewData);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(*bytes);
    }
}

void touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

QVariantMap named(const QString& name, const QString& note = {}) {
    QVariantMap data{{QStringLiteral("altFolderName"), name}, {QStringLiteral("folderCount"), 2}};
    if (!note.isEmpty()) {
        data.insert(QStringLiteral("additionalInfos"), note);
    }
    return data;
}

QStringList namesOf(const std::vector<Row>& rows) {
    QStringList names;
    for (const Row& row : rows) {
        names.append(row.type == Row::Type::State ? row.sortName : row.displayName);
    }
    return names;
}

class StateTrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_root = m_dir.filePath(QStringLiteral("projectsTray"));
        ASSERT_TRUE(QDir().mkpath(m_root));
    }
    QString at(const QString& relative) const { return m_root + u'/' + relative; }

    QTemporaryDir m_dir;
    QString m_root;
};

TEST_F(StateTrayTest, StoredSubfolderPathResolvesToTheDeepestExistingFolderInsideTheRoot) {
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("A/B"))));
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("outside"))));
    ASSERT_TRUE(QFile::link(m_dir.filePath(QStringLiteral("outside")), at(QStringLiteral("escape"))));
    struct Case {
        const char* stored;
        const char* shown;   // relative to the root, "" for the root
        const char* storedAfter;
    };
    const Case cases[] = {
        {"/", "", "/"},
        {"", "", "/"},
        {"/A/B", "A/B", "/A/B"},
        {"/A/Gone", "A", "/A"},   // the lower folder was deleted
        {"/Gone/Deeper", "", "/"},   // neither exists
        {"/A/../../outside", "", "/"},   // ".." never leaves the root
        {"/escape", "", "/"},   // nor does a link that points outside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        QString stored;
        const QString shown = StateTrayListing::shownFolder(m_root, QString::fromUtf8(c.stored), &stored);
        EXPECT_EQ(shown, *c.shown ? at(QString::fromUtf8(c.shown)) : m_root);
        EXPECT_EQ(stored, QString::fromUtf8(c.storedAfter));
    }
}

TEST_F(StateTrayTest, ListingReadsPackagesWithTheirSummaryAndFoldersInNaturalOrder) {
    QVariantMap trip = named(QStringLiteral("Trip"), QStringLiteral("with Anna"));
    trip.insert(QStringLiteral("fromDate"), QVariant::fromValue(Date::fromSecondsSince1970(1000)));
    trip.insert(QStringLiteral("toDate"), QVariant::fromValue(Date::fromSecondsSince1970(2000)));
    makePackage(at(QStringLiteral("2024-01-01 10-00-00.vaneing")), trip);
    makePackage(at(QStringLiteral("2024-01-02 10-00-00.vaneing")),
                QVariantMap{{QStringLiteral("activeFolderName"), QStringLiteral("DCIM")}});
    makePackage(at(QStringLiteral("Broken.vaneing")), std::nullopt);   // no summary member
    for (const char* folder : {"x10", "x2", "Photos.localized", ".hidden"}) {
        ASSERT_TRUE(QDir().mkpath(at(QString::fromUtf8(folder))));
    }
    touch(at(QStringLiteral("loose.txt")));
    ASSERT_TRUE(QFile::link(m_root, at(QStringLiteral("loop"))));   // a link to a folder is no subfolder

    const auto listing = StateTrayListing::list(m_root, m_root, {2, 0}, {1, 0});
    EXPECT_EQ(namesOf(listing.subfolders), (QStringList{QString(), "Photos", "x2", "x10"}));
    EXPECT_EQ(listing.subfolders.front().type, Row::Type::Superfolder);
    // By the first capture date; packages without dates sort as the distant past, then by name.
    ASSERT_EQ(namesOf(listing.states), (QStringList{"Broken", "DCIM", "Trip"}));
    const Row& broken = listing.states[0];
    EXPECT_FALSE(broken.previewData);
    EXPECT_EQ(broken.displayName, QStringLiteral("Broken"));
    EXPECT_EQ(broken.from.secondsSince1970(), Date::distantPast().secondsSince1970());
    const Row& tripRow = listing.states[2];
    ASSERT_TRUE(tripRow.previewData);
    EXPECT_EQ(tripRow.additionalInfos, QStringLiteral("with Anna"));
    EXPECT_EQ(tripRow.folderCount, 2);
    EXPECT_EQ(tripRow.from.secondsSince1970(), 1000);
    EXPECT_EQ(tripRow.to.secondsSince1970(), 2000);
    EXPECT_TRUE(tripRow.statePath.endsWith(QStringLiteral("/2024-01-01 10-00-00.vaneing")));
    EXPECT_TRUE(listing.hasOtherContent);

    // Descending folder names: the shown folder's own row stays first.
    const auto reversed = StateTrayListing::list(at(QStringLiteral("x2")), m_root, {4, 1}, {1, 1});
    EXPECT_EQ(namesOf(reversed.subfolders), QStringList{QStringLiteral("x2")});
    const auto rootReversed = StateTrayListing::list(m_root, m_root, {4, 1}, {1, 1});
    EXPECT_EQ(namesOf(rootReversed.subfolders), (QStringList{QString(), "x10", "x2", "Photos"}));
}

TEST_F(StateTrayTest, SortOrdersOfStatesAndSearchResults) {
    const auto row = [](const char* name, double created, double from, const char* path) {
        Row r;
        r.sortName = QString::fromUtf8(name);
        r.statePath = QString::fromUtf8(path);
        r.creation = Date::fromSecondsSince1970(created);
        r.modification = Date::fromSecondsSince1970(created);
        r.from = Date::fromSecondsSince1970(from);
        r.to = Date::fromSecondsSince1970(from + 10);
        return r;
    };
    const std::vector<Row> rows = {row("b", 100, 7, "/t/1"), row("a", 300, 5, "/t/2"), row("c", 300, 9, "/t/3"),
                                   row("a", 200, 5, "/t/0")};
    struct Case {
        StateTrayListing::SortKind kind;
        StateTrayListing::SortOrder order;
        QStringList paths;
    };
    using K = StateTrayListing::SortKind;
    const Case cases[] = {
        {K::States, {4, 1}, {"/t/3", "/t/2", "/t/0", "/t/1"}},   // the default: newest first, name breaks ties
        {K::States, {4, 0}, {"/t/1", "/t/0", "/t/2", "/t/3"}},
        {K::States, {1, 0}, {"/t/0", "/t/2", "/t/1", "/t/3"}},   // name, then creation
        {K::States, {2, 0}, {"/t/2", "/t/0", "/t/1", "/t/3"}},   // first capture date, then name (stable)
        {K::States, {3, 1}, {"/t/3", "/t/1", "/t/2", "/t/0"}},
        {K::Search, {1, 0}, {"/t/0", "/t/2", "/t/1", "/t/3"}},
        {K::Search, {2, 0}, {"/t/0", "/t/2", "/t/1", "/t/3"}},   // the path settles equal rows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << ' ' << c.order.type << '/' << c.order.direction);
        std::vector<Row> sorted = rows;
        StateTrayListing::sort(sorted, c.kind, c.order);
        QStringList paths;
        for (const Row& r : sorted) {
            paths.append(r.statePath);
        }
        EXPECT_EQ(paths, c.paths);
    }
}

TEST_F(StateTrayTest, EmptyFolderOfRescuedStatesIsRemovedUnlessItHoldsMore) {
    const QString toVerify = at(StateLocations::kStatesToVerifyName);
    ASSERT_TRUE(QDir().mkpath(toVerify));
    touch(toVerify + QStringLiteral("/.DS_Store"));
    touch(toVerify + QStringLiteral("/.localized"));
    const auto removed = StateTrayListing::list(toVerify, m_root, {4, 1}, {1, 0});
    EXPECT_TRUE(removed.removedEmptyStatesToVerify);
    EXPECT_FALSE(QFileInfo::exists(toVerify));

    ASSERT_TRUE(QDir().mkpath(toVerify));
    touch(toVerify + u'/' + StateTrayListing::kFolderSettingsName);
    const auto kept = StateTrayListing::list(toVerify, m_root, {4, 1}, {1, 0});
    EXPECT_FALSE(kept.removedEmptyStatesToVerify);
    EXPECT_TRUE(kept.states.empty());
    EXPECT_TRUE(QFileInfo::exists(toVerify));
    EXPECT_EQ(namesOf(kept.subfolders), QStringList{QStringLiteral("statesToVerify")});

    // Any other empty folder stays.
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("Empty"))));
    EXPECT_FALSE(
        StateTrayListing::list(at(QStringLiteral("Empty")), m_root, {4, 1}, {1, 0}).removedEmptyStatesToVerify);
    EXPECT_TRUE(QFileInfo::exists(at(QStringLiteral("Empty"))));
}

TEST_F(StateTrayTest, FolderSettingsFileOverridesTheSortOrderOnlyWithBothStateKeys) {
    const auto write = [&](const QVariantMap& map) {
        QFile file(m_root + u'/' + StateTrayListing::kFolderSettingsName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(*PropertyList::xmlData(map));
    };
    const StateTrayListing::FolderSortSettings defaults{{4, 1}, {2, 1}, false};
    EXPECT_FALSE(StateTrayListing::folderSortSettings(m_root, defaults).fromFolderFile);

    write({{"stateTraySortType", 1}, {"stateTraySortDirection", 0}});
    auto settings = StateTrayListing::folderSortSettings(m_root, defaults);
    EXPECT_TRUE(settings.fromFolderFile);
    EXPECT_EQ(settings.states.type, 1);
    EXPECT_EQ(settings.folders.type, 2);   // the defaults' folder order
    EXPECT_EQ(settings.folders.direction, 1);

    write({{"stateTraySortType", 3},
           {"stateTraySortDirection", 1},
           {"subfolderTraySortType", 3},
           {"subfolderTraySortDirection", 0}});
    settings = StateTrayListing::folderSortSettings(m_root, defaults);
    EXPECT_EQ(settings.states.type, 3);
    EXPECT_EQ(settings.folders.type, 3);
    EXPECT_EQ(settings.folders.direction, 0);

    write({{"stateTraySortType", 3}});
    EXPECT_FALSE(StateTrayListing::folderSortSettings(m_root, defaults).fromFolderFile);
}

// A FIFO in the place of a package's summary, of a folder's sort settings or of the thumbnails: the listing, the
// search (which reads the same rows), the sort settings and the skimming go on without it, never waiting for it.
TEST_F(StateTrayTest, MembersThatAreNotFilesAreNeverWaitedFor) {
    const QString package = at(QStringLiteral("Piped.vaneing"));
    makePackage(package, std::nullopt);
    const StateLocations::Members members = StateLocations::packageMembers(package);
    const testing_support::ScopedFifo summary(members.trayPreviewData);
    const testing_support::ScopedFifo settings(m_root + u'/' + StateTrayListing::kFolderSettingsName);
    const testing_support::ScopedFifo thumbs(members.thumbs);
    {
        QFile locations(members.thumbsLocations);
        ASSERT_TRUE(locations.open(QIODevice::WriteOnly));
        locations.write(*PropertyList::xmlData(QVariantList{QVariantList{qint64(27)}}));
    }
    ASSERT_TRUE(summary.isValid() && settings.isValid() && thumbs.isValid());

    const auto listing = StateTrayListing::list(m_root, m_root, {2, 0}, {1, 0});
    ASSERT_EQ(namesOf(listing.states), QStringList{QStringLiteral("Piped")});
    EXPECT_FALSE(listing.states[0].previewData);
    const StateTrayListing::FolderSortSettings defaults{{4, 1}, {2, 1}, false};
    EXPECT_FALSE(StateTrayListing::folderSortSettings(m_root, defaults).fromFolderFile);
    EXPECT_FALSE(StateTraySkimming::open(package));
}

// Summary text --------------------------------------------------------------------------------------------

StateSummaryText::Options summaryOptions(int sizeMode = 100) {
    StateSummaryText::Options options;
    options.sizeMode = sizeMode;
    options.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    options.dateText = [](Date d) { return QString::number(d.secondsSince1970()); };
    return options;
}

TEST(StateSummaryTextTest, LinesOfTheSummary) {
    using S = StateSummaryText::Style;
    struct Case {
        const char* what;
        QVariantMap data;
        QString text;
    };
    const Case cases[] = {
        {"empty", {}, " "},
        {"photos and a movie",
         {{"activeFolderName", "DCIM"}, {"folderCount", 1}, {"images", 3}, {"movies", 1}},
         "DCIM\n3 photos,  1 movie"},
        {"keepers alone",
         {{"activeFolderName", "D"}, {"folderCount", 1}, {"images", 4}, {"keepers", 2}},
         "D\n4 photos  (2 keepers)"},
        {"a keeper and a reject",
         {{"activeFolderName", "D"}, {"folderCount", 1}, {"rawPlusJpgs", 1}, {"keepers", 1}, {"rejects", 1}},
         "D\n1 RAW+JPEG  (1 keeper,  1 reject)"},
        {"grouped count", {{"activeFolderName", "D"}, {"folderCount", 1}, {"images", 1500}}, "D\n1,500 photos"},
        {"two unnamed folders", {{"activeFolderName", "D"}, {"folderCount", 2}}, "D\nand one more folder\nno media"},
        {"five unnamed folders", {{"activeFolderName", "D"}, {"folderCount", 5}}, "D\nand 4 more folders\nno media"},
        {"named, three folders",
         {{"altFolderName", "Trip"}, {"activeFolderName", "D"}, {"folderCount", 3}},
         "Trip\n3 folders\nno media"},
        {"dates, changes, slideshow",
         {{"activeFolderName", "D"},
          {"folderCount", 2},
          {"slideshowFolderCount", 2},
          {"livePhotos", 2},
          {"fromDate", QVariant::fromValue(Date::fromSecondsSince1970(10))},
          {"toDate", QVariant::fromValue(Date::fromSecondsSince1970(20))},
          {"unsavedChanges", 1}},
         "D\nand one more folder\n2 Live Photos\n10 – 20\n1 unsaved change\nshown as a slideshow"},
        {"partly slideshow",
         {{"activeFolderName", "D"},
          {"folderCount", 3},
          {"slideshowFolderCount", 1},
          {"images", 2},
          {"unsavedChanges", 7}},
         "D\nand 2 more folders\n2 photos\n7 unsaved changes\npartly shown as a slideshow"},
        {"rescued state",
         {{"activeFolderName", "D"},
          {"folderCount", 1},
          {"slideshowFolderCount", 1},
          {"images", 2},
          {"isUndeletedState", true}},
         "D\n2 photos\nKept from a working state an interrupted run left behind."},
        {"rescued with its own text",
         {{"activeFolderName", "D"}, {"isUndeletedState", true}, {"additionalText", "\nX"}},
         "D\nX"},
        {"note",
         {{"altFolderName", "Jour d'automne"}, {"additionalInfos", "O'Brien's"}},
         "Jour d'automne\n( O'Brien's )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto summary = StateSummaryText::build(c.data, summaryOptions());
        EXPECT_EQ(summary.plainText(), c.text);
        ASSERT_FALSE(summary.spans.empty());
        EXPECT_EQ(summary.spans.front().style, S::Title);
    }
}

TEST(StateSummaryTextTest, ModesStylesAndLineSpacing) {
    using S = StateSummaryText::Style;
    using P = StateSummaryText::Paragraph;
    const QVariantMap data{{"altFolderName", "Trip"}, {"folderCount", 1}, {"images", 2}, {"additionalInfos", "note"}};

    auto options = summaryOptions(200);
    const auto whole = StateSummaryText::build(data, options);
    EXPECT_EQ(whole.spans, (std::vector<StateSummaryText::Span>{
                               {"Trip", S::Title}, {"\n2 photos", S::Italic}, {"\n( note )", S::Note}}));
    EXPECT_EQ(whole.paragraphs,
              (std::vector<P>{{0, 4, 11, true, false, 0}, {5, 8, 11, false, false, 0}, {13, 9, 6, false, true, 5}}));

    options.mode = StateSummaryText::Mode::WithoutTitle;
    EXPECT_EQ(StateSummaryText::build(data, options).plainText(), QStringLiteral(" \n2 photos\n( note )"));
    options.mode = StateSummaryText::Mode::WithoutNote;
    EXPECT_EQ(StateSummaryText::build(data, options).plainText(), QStringLiteral("Trip\n2 photos"));

    // Only the title: its own paragraph covers it without truncation.
    EXPECT_EQ(StateSummaryText::build({}, summaryOptions(150)).paragraphs,
              (std::vector<P>{{0, 1, 6, false, false, 0}}));
    // No media in the shown empty folder's own row.
    options = summaryOptions();
    options.isShownFolderEmpty = true;
    EXPECT_EQ(StateSummaryText::build(StateSummaryText::emptyFolderData(), options).plainText(),
              QStringLiteral("No states in this folder\nStore the open folders as a state with the store button."));
    EXPECT_EQ(StateSummaryText::build({{"activeFolderName", "D"}, {"folderCount", 1}}, options).plainText(),
              QStringLiteral("D"));

    const std::tuple<int, int, int> spacings[] = {{100, 1, 1}, {110, 2, 1}, {150, 6, 3}, {200, 11, 6}};
    for (const auto& [size, l1, l2] : spacings) {
        EXPECT_EQ(StateSummaryText::lineSpacing(size), l1) << size;
        EXPECT_EQ(StateSummaryText::noteLineSpacing(size), l2) << size;
    }
}

// Search --------------------------------------------------------------------------------------------------

TEST(StateTraySearchTest, LiteralCaseInsensitiveMatchOnNameOrNote) {
    const auto state = [](const char* name, const char* note) {
        Row row;
        row.statePath = QStringLiteral("/t/") + QString::fromUtf8(name);
        row.sortName = QString::fromUtf8(name);
        row.additionalInfos = QString::fromUtf8(note);
        return row;
    };
    Row folder;
    folder.type = Row::Type::Subfolder;
    folder.statePath = QStringLiteral("/t/d'a");
    folder.displayName = QStringLiteral("d'a");
    Row emptyRow;   // the empty folder's row has no package
    emptyRow.sortName = QStringLiteral("d'a");
    const std::vector<Row> pool = {state("Jour d'automne", ""), state("Paris", "chez O'Brien"),
                                   state("ÉTÉ", "%@ [c] *"), folder, emptyRow};
    struct Case {
        const char* text;
        QStringList names;
    };
    const Case cases[] = {
        {"d'a", {"Jour d'automne"}},
        {"JOUR", {"Jour d'automne"}},
        {"o'b", {"Paris"}},   // the note matches where the name does not
        {"été", {"ÉTÉ"}},
        {"%@", {"ÉTÉ"}},
        {"[c] *", {"ÉTÉ"}},
        {"'", {"Jour d'automne", "Paris"}},
        {"zz", {}},
        {"", {"Jour d'automne", "Paris", "ÉTÉ"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(namesOf(StateTraySearch::filter(pool, QString::fromUtf8(c.text))), c.names);
    }
    EXPECT_EQ(StateTraySearch::statusText({}, 3), QString());
    EXPECT_EQ(StateTraySearch::statusText(QStringLiteral("a"), 1), QStringLiteral("1 match"));
    EXPECT_EQ(StateTraySearch::statusText(QStringLiteral("a"), 0), QStringLiteral("0 matches"));
}

class StateTrayScanTest : public StateTrayTest {
protected:
    void SetUp() override {
        StateTrayTest::SetUp();
        // root: R1 | A: A1, A/Deep: D1 | B: B1, B/loop -> root
        makePackage(at(QStringLiteral("r1.vaneing")), named(QStringLiteral("R1")));
        makePackage(at(QStringLiteral("A/a1.vaneing")), named(QStringLiteral("A1")));
        makePackage(at(QStringLiteral("A/Deep/d1.vaneing")), named(QStringLiteral("D1")));
        makePackage(at(QStringLiteral("B/b1.vaneing")), named(QStringLiteral("B1")));
        ASSERT_TRUE(QFile::link(m_root, at(QStringLiteral("B/loop"))));
    }

    QStringList scan(const QString& start, StateTraySearch::Scope scope) {
        StateTraySearch search(m_cache);
        QStringList found;
        std::vector<quint64> ids;
        std::atomic<bool> ended{false};
        const quint64 id = search.begin(
            start, m_root, scope,
            [&](quint64 batchId, std::vector<Row> states) {
                ids.push_back(batchId);   // one worker: no lock needed
                found += namesOf(states);
            },
            [&](quint64) { ended = true; });
        search.waitUntilIdle();
        EXPECT_EQ(ended.load(), scope != StateTraySearch::Scope::ShownFolder);
        for (quint64 batchId : ids) {
            EXPECT_EQ(batchId, id);
        }
        return found;
    }

    StateTrayFolderCache m_cache;
};

TEST_F(StateTrayScanTest, ScopesReadEachOtherFolderOnceAndNeverTheStartFolderAgain) {
    using Sc = StateTraySearch::Scope;
    EXPECT_EQ(scan(at(QStringLiteral("A")), Sc::ShownFolder), QStringList());
    EXPECT_EQ(scan(at(QStringLiteral("A")), Sc::Subfolders), QStringList{QStringLiteral("D1")});
    // The whole tray from a subfolder: its own states (in the table already) are not sent again; the link
    // back to the root is not followed.
    EXPECT_EQ(scan(at(QStringLiteral("A")), Sc::WholeTray), (QStringList{"D1", "R1", "B1"}));
    EXPECT_EQ(scan(m_root, Sc::WholeTray), (QStringList{"A1", "D1", "B1"}));
}

TEST_F(StateTrayScanTest, CachedFoldersAreNotReadAgainUntilCleared) {
    using Sc = StateTraySearch::Scope;
    EXPECT_EQ(scan(m_root, Sc::Subfolders), (QStringList{"A1", "D1", "B1"}));
    makePackage(at(QStringLiteral("B/b2.vaneing")), named(QStringLiteral("B2")));
    EXPECT_EQ(scan(m_root, Sc::Subfolders), (QStringList{"A1", "D1", "B1"}));

    // A package stored or deleted by the tray itself updates the entry.
    m_cache.replaceState(StateTrayListing::stateRow(at(QStringLiteral("B/b2.vaneing"))));
    m_cache.removeState(at(QStringLiteral("A/a1.vaneing")));
    EXPECT_EQ(scan(m_root, Sc::Subfolders), (QStringList{"D1", "B1", "B2"}));

    m_cache.clear(at(QStringLiteral("A")));
    EXPECT_EQ(scan(m_root, Sc::Subfolders), (QStringList{"A1", "D1", "B1", "B2"}));
}

TEST_F(StateTrayScanTest, EndedSearchSendsNothingMore) {
    StateTraySearch search(m_cache);
    std::atomic<int> batches{0};
    std::atomic<bool> ended{false};
    // The first batch ends the search; the scan stops before the next folder.
    search.begin(
        m_root, m_root, StateTraySearch::Scope::WholeTray,
        [&](quint64, std::vector<Row>) {
            ++batches;
            search.end();
        },
        [&](quint64) { ended = true; });
    search.waitUntilIdle();
    EXPECT_EQ(batches.load(), 1);
    EXPECT_TRUE(ended.load());

    // A new search supersedes a running one: the old id is no longer current.
    const quint64 first = search.begin(m_root, m_root, StateTraySearch::Scope::ShownFolder, {});
    const quint64 second = search.begin(m_root, m_root, StateTraySearch::Scope::ShownFolder, {});
    EXPECT_NE(first, second);
    EXPECT_EQ(search.currentSearchId(), second);
}

}   // namespace
