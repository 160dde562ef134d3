#include "media/item/ItemZones.h"
#include "folders/FolderZoneMap.h"
#include "folders/MySingleFolder.h"
#include "tests/folders/FolderTestDoubles.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using folder_testing::addDependent;
using folder_testing::addItem;
using folder_testing::RecordingHub;
using folder_testing::ScopedSystemZone;
using platform::TimeZone;
using testing_support::utcDate;

const QString kBerlin = QStringLiteral("Europe/Berlin");
const QString kLondon = QStringLiteral("Europe/London");
const QString kNewYork = QStringLiteral("America/New_York");
const QString kTokyo = QStringLiteral("Asia/Tokyo");   // the system zone of these tests

QString nameOf(const std::optional<TimeZone>& zone) { return zone ? zone->name() : QStringLiteral("none"); }

class FolderZoneMapTest : public testing::Test {
protected:
    RecordingHub m_hub;
    ScopedSystemZone m_system{"Asia/Tokyo"};
    QTemporaryDir m_dir;
    MySingleFolder m_folder{m_hub, m_dir.path(), false};
};

// A map, or none when nothing is given.
std::optional<FolderZoneMap> mapOf(const MySinglePic& pic, const char* defaultName, const char* ownName, bool empty) {
    if (!defaultName && !ownName) {
        return empty ? std::optional<FolderZoneMap>(FolderZoneMap()) : std::nullopt;
    }
    FolderZoneMap map(defaultName ? QString::fromLatin1(defaultName) : QString());
    if (ownName) {
        map.addPic(pic, QString::fromLatin1(ownName));
    }
    return map;
}

struct ResolutionCase {
    const char* name;
    const char* sourceDefault;
    const char* targetDefault;
    const char* ownSource;
    const char* ownTarget;
    const char* expectedSource;   // "none": the zone database does not know the name
    const char* expectedTarget;
    std::optional<bool> unsaved;
    bool emptyMaps = false;
};

TEST_F(FolderZoneMapTest, ResolvesSourceAndTargetZonesOfAnItem) {
    const char* const ber = "Europe/Berlin";
    const char* const lon = "Europe/London";
    const char* const nyc = "America/New_York";
    const char* const sys = "Asia/Tokyo";
    const char* const ulf = "_UNCHANGED_LEFT_FOLDER";
    const char* const ul = "_UNCHANGED_LEFT";
    const ResolutionCase kCases[] = {
        // name                          srcDefault  tgtDefault  ownSource ownTarget      source  target  unsaved
        {"NoMaps", nullptr, nullptr, nullptr, nullptr, sys, sys, false},
        {"EmptyMaps", nullptr, nullptr, nullptr, nullptr, sys, sys, false, true},
        {"SourceDefaultOnly", ber, nullptr, nullptr, nullptr, ber, sys, true},
        {"OwnSourceOverDefault", ber, nullptr, nyc, nullptr, nyc, sys, true},
        {"SourceSystem", "_SYSTEM", nullptr, nullptr, nullptr, sys, sys, false},
        {"SourceIsSystemIdentifier", sys, nullptr, nullptr, nullptr, sys, sys, false},
        {"TargetSystem", ber, "_SYSTEM", nullptr, nullptr, ber, sys, true},
        {"UnchangedLeftFolder", ber, ulf, nullptr, nullptr, ber, ber, false},
        {"UnchangedLeftFolderOwnSource", ber, ulf, nyc, nullptr, nyc, ber, true},
        {"OwnUnchangedLeft", ber, lon, nyc, ul, nyc, nyc, false},
        {"OwnUnchangedLeftNoOwnSource", ber, lon, nullptr, ul, ber, ber, false},
        {"OwnUnchanged", ber, lon, nullptr, "_UNCHANGED", ber, ber, std::nullopt},
        {"Converting", ber, lon, nullptr, nullptr, ber, lon, true},
        {"OwnTargetOverDefault", ber, lon, nullptr, nyc, ber, nyc, true},
        {"UnknownSourceName", "Mars/Olympus", nullptr, nullptr, nullptr, "none", sys, true},
    };
    MySinglePic* pic = addItem(m_folder, QStringLiteral("a.jpg"), utcDate(2021, 7, 4));
    for (const ResolutionCase& c : kCases) {
        SCOPED_TRACE(c.name);
        m_folder.setZoneMaps({mapOf(*pic, c.sourceDefault, c.ownSource, c.emptyMaps),
                              mapOf(*pic, c.targetDefault, c.ownTarget, c.emptyMaps)});
        EXPECT_EQ(nameOf(m_folder.sourceTimeZoneForPic(*pic, nullptr)), QString::fromLatin1(c.expectedSource));
        EXPECT_EQ(nameOf(m_folder.targetTimeZoneForPic(*pic, nullptr, std::nullopt)),
                  QString::fromLatin1(c.expectedTarget));
        if (c.unsaved) {
            m_folder.validateTZCUnsavedForPic(*pic);
            EXPECT_EQ(pic->zones().isUnsavedDueToTZC(), *c.unsaved);
        }
    }
    // The interface form answers the process default zone (GMT) for a zone the database does not know.
    m_folder.setZoneMaps({FolderZoneMap(QStringLiteral("Mars/Olympus")), std::nullopt});
    EXPECT_EQ(m_folder.sourceTimeZoneForPic(*pic).name(), QStringLiteral("GMT"));
    // A known source zone stands in for the item's own where it keeps its source zone.
    FolderZoneMap target;
    target.addPic(*pic, FolderZoneMap::kUnchangedLeft);
    m_folder.setZoneMaps({FolderZoneMap(kBerlin), target});
    EXPECT_EQ(m_folder.targetTimeZoneForPic(*pic, *TimeZone::named(kLondon)).name(), kLondon);
}

TEST_F(FolderZoneMapTest, DependentResolvesThroughItsMaster) {
    MySinglePic* raw = addItem(m_folder, QStringLiteral("a.cr2"), utcDate(2021, 7, 4));
    MySinglePic* jpg = addDependent(m_folder, *raw, QStringLiteral("a.jpg"));
    FolderZoneMap source(kBerlin);
    source.addPic(*raw, kNewYork);
    m_folder.setSourceTimeZones(source);
    EXPECT_EQ(nameOf(m_folder.sourceTimeZoneForPic(*jpg, nullptr)), kNewYork);
    EXPECT_EQ(nameOf(m_folder.targetTimeZoneForPic(*jpg, nullptr, std::nullopt)), kTokyo);

    // A set that holds only the dependent still counts as the master's entry.
    FolderZoneMap onlyDependent(kBerlin);
    onlyDependent.addPic(*jpg, kLondon);
    m_folder.setSourceTimeZones(onlyDependent);
    EXPECT_EQ(nameOf(m_folder.sourceTimeZoneForPic(*raw, nullptr)), kLondon);
    EXPECT_EQ(nameOf(m_folder.sourceTimeZoneForPic(*jpg, nullptr)), kLondon);
}

TEST_F(FolderZoneMapTest, ProviderWithMultipleDefaultUsesTheFolderOwnDefault) {
    MySinglePic* plain = addItem(m_folder, QStringLiteral("a.jpg"), utcDate(2021, 7, 4));
    MySinglePic* own = addItem(m_folder, QStringLiteral("b.jpg"), utcDate(2021, 7, 4));
    m_folder.setSourceTimeZones(FolderZoneMap(kBerlin));
    FolderZoneMap merged(FolderZoneMap::kMultiple);
    merged.addPic(*own, kNewYork);
    const ZoneProvider sheet{merged, std::nullopt};
    EXPECT_EQ(nameOf(m_folder.sourceTimeZoneForPic(*plain, &sheet)), kBerlin);
    EXPECT_EQ(nameOf(m_folder.sourceTimeZoneForPic(*own, &sheet)), kNewYork);
    const ZoneProvider plainSheet{FolderZoneMap(kLondon), std::nullopt};
    EXPECT_EQ(nameOf(m_folder.sourceTimeZoneForPic(*plain, &plainSheet)), kLondon);
}

// Joining a dependent to a master that already has an entry used to leave the master in two sets, and which of
// them a lookup found depended on the dictionary's order. The master must stand in exactly one set: the
// dependent's.
TEST_F(FolderZoneMapTest, JoiningADependentKeepsTheMasterInExactlyOneSet) {
    const QStringList zones{kBerlin,
                            kLondon,
                            kNewYork,
                            kTokyo,
                            QStringLiteral("Australia/Sydney"),
                            QStringLiteral("America/Denver"),
                            QStringLiteral("Africa/Cairo")};
    for (const QString& masterZone : zones) {
        for (const QString& dependentZone : zones) {
            if (masterZone == dependentZone) {
                continue;
            }
            SCOPED_TRACE((masterZone + u' ' + dependentZone).toStdString());
            MySingleFolder folder(m_hub, m_dir.path(), false);
            MySinglePic* master = addItem(folder, QStringLiteral("a.cr2"), utcDate(2021, 7, 4));
            MySinglePic* dependent = addItem(folder, QStringLiteral("a.jpg"), utcDate(2021, 7, 4));
            FolderZoneMap source(kBerlin);
            source.addPic(*master, masterZone);
            source.addPic(*dependent, dependentZone);
            FolderZoneMap target;
            target.addPic(*master, masterZone);
            target.addPic(*dependent, dependentZone);
            folder.setZoneMaps({source, target});

            EXPECT_TRUE(folder.moveTimeZoneInfosFromDependent(*dependent, *master));
            for (const auto& map : {*folder.sourceTimeZones(), *folder.targetTimeZones()}) {
                EXPECT_EQ(map.zoneNames(), QStringList{dependentZone});
                EXPECT_EQ(map.picsWithZoneName(dependentZone), std::vector<const MySinglePic*>{master});
            }
            EXPECT_EQ(nameOf(folder.sourceTimeZoneForPic(*master, nullptr)), dependentZone);
        }
    }
    // The same holds for every writer: giving an item a new zone takes it out of its old set.
    MySinglePic* pic = addItem(m_folder, QStringLiteral("b.jpg"), utcDate(2021, 7, 4));
    FolderZoneMap map;
    map.addPic(*pic, kBerlin);
    map.addPic(*pic, kLondon);
    EXPECT_EQ(map.zoneNames(), QStringList{kLondon});
}

// The maps were written on the main, import and save threads and read on others without a lock; readers must
// always see a whole map.
TEST_F(FolderZoneMapTest, ConcurrentReadersAndWritersSeeWholeMaps) {
    std::vector<MySinglePic*> pics;
    for (int i = 0; i < 200; ++i) {
        pics.push_back(addItem(m_folder, QStringLiteral("p%1.jpg").arg(i), utcDate(2021, 7, 4)));
    }
    const QStringList allowed{kBerlin, kLondon, kNewYork, kTokyo};
    std::atomic<bool> stop{false};
    std::atomic<int> unexpected{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 4; ++r) {
        readers.emplace_back([&, r] {
            for (size_t i = r; !stop.load(); i = (i + 7) % pics.size()) {
                const MySinglePic& pic = *pics[i];
                if (!allowed.contains(m_folder.targetTimeZoneForPic(pic).name()) ||
                    !allowed.contains(m_folder.sourceTimeZoneForPic(pic).name())) {
                    ++unexpected;
                }
                (void)m_folder.hasAnyTimeZoneChangeForPic(pic);
                (void)m_folder.isFolderAffectedByTZC();
            }
        });
    }
    for (int round = 0; round < 300; ++round) {
        m_folder.setZoneMaps({FolderZoneMap(kBerlin), FolderZoneMap(kLondon)});
        // Growing the maps one entry at a time makes their tables grow and move while readers look up.
        for (size_t i = 0; i < pics.size(); i += 3) {
            m_folder.updateSelectionZonesForTimeErrorFiles({pics[i]});
        }
        for (size_t i = 0; i < pics.size(); i += 5) {
            m_folder.updateSourceTimeZoneFromTargetTimeZoneForPic(*pics[i], TimeZone::gmt(), TimeZone::gmt());
            m_folder.removePicFromAllZones(*pics[i]);
        }
        m_folder.cleanupTimeZones();
        FolderZoneMap own(kNewYork);
        own.addPic(*pics[round % pics.size()], kTokyo);
        m_folder.setSourceTimeZones(own);
    }
    stop.store(true);
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(unexpected.load(), 0);
}

TEST_F(FolderZoneMapTest, SaveMovesEachItemIntoTheZoneItsFileIsNowIn) {
    MySinglePic* plain = addItem(m_folder, QStringLiteral("plain.jpg"), utcDate(2021, 7, 4));
    MySinglePic* ownTarget = addItem(m_folder, QStringLiteral("ownTarget.jpg"), utcDate(2021, 7, 4));
    MySinglePic* ownSource = addItem(m_folder, QStringLiteral("ownSource.jpg"), utcDate(2021, 7, 4));
    MySinglePic* kept = addItem(m_folder, QStringLiteral("kept.jpg"), utcDate(2021, 7, 4));
    MySinglePic* skipped = addItem(m_folder, QStringLiteral("skipped.jpg"), utcDate(2021, 7, 4));
    MySinglePic* failed = addItem(m_folder, QStringLiteral("failed.jpg"), utcDate(2021, 7, 4));
    const QString paris = QStringLiteral("Europe/Paris");
    const QString rome = QStringLiteral("Europe/Rome");
    FolderZoneMap source(kBerlin);
    source.addPic(*ownSource, paris);
    source.addPic(*kept, rome);
    FolderZoneMap target(kLondon);
    target.addPic(*ownTarget, kNewYork);
    target.addPic(*kept, FolderZoneMap::kUnchangedLeft);
    target.addPic(*skipped, FolderZoneMap::kUnchangedLeft);
    m_folder.setZoneMaps({source, target});

    for (MySinglePic* pic : {plain, ownTarget, ownSource, kept}) {
        const TimeZone from = *m_folder.sourceTimeZoneForPic(*pic, nullptr);
        const TimeZone to = *m_folder.targetTimeZoneForPic(*pic, nullptr, std::nullopt);
        EXPECT_EQ(m_folder.updateSourceTimeZoneFromTargetTimeZoneForPic(*pic, from, to), pic != kept);
    }
    m_folder.updateSelectionZonesForUnchangedFiles({skipped});
    m_folder.updateSelectionZonesForTimeErrorFiles({failed});
    m_folder.cleanupTimeZones();

    EXPECT_EQ(m_folder.changedSourceTimeZoneNameForAllPics(), kLondon);
    EXPECT_EQ(m_folder.changedTargetTimeZoneNameForAllPics(), FolderZoneMap::kUnchangedLeftFolder);
    const std::pair<MySinglePic*, QString> kExpected[] = {
        {plain, kLondon}, {ownTarget, kNewYork}, {ownSource, kLondon}, {kept, rome}, {skipped, kBerlin},
    };
    for (const auto& [pic, zone] : kExpected) {
        SCOPED_TRACE(pic->spName().toStdString());
        EXPECT_EQ(nameOf(m_folder.sourceTimeZoneForPic(*pic, nullptr)), zone);
        EXPECT_EQ(nameOf(m_folder.targetTimeZoneForPic(*pic, nullptr, std::nullopt)), zone);
        m_folder.validateTZCUnsavedForPic(*pic);
        EXPECT_FALSE(pic->zones().isUnsavedDueToTZC());
    }
    EXPECT_EQ(m_folder.sourceTimeZones()->ownNameForPic(*ownTarget), kNewYork);
    EXPECT_EQ(m_folder.targetTimeZones()->ownNameForPic(*ownTarget), FolderZoneMap::kUnchangedLeft);
    EXPECT_TRUE(m_folder.sourceTimeZones()->ownNameForPic(*ownSource).isNull());
    // An item kept in its own source zone stays there; it must not end up with a marker as its source zone.
    EXPECT_EQ(m_folder.sourceTimeZones()->ownNameForPic(*kept), rome);
    // The failed item is still in Berlin and still to be converted to London.
    EXPECT_EQ(nameOf(m_folder.sourceTimeZoneForPic(*failed, nullptr)), kBerlin);
    EXPECT_EQ(nameOf(m_folder.targetTimeZoneForPic(*failed, nullptr, std::nullopt)), kLondon);
    m_folder.validateTZCUnsavedForPic(*failed);
    EXPECT_TRUE(failed->zones().isUnsavedDueToTZC());
    m_folder.validateTZCUnsaved();
    EXPECT_TRUE(m_folder.isUnsavedDueToTZC());
}

TEST_F(FolderZoneMapTest, SaveWithoutTargetDefaultLeavesEverythingInTheSystemZone) {
    MySinglePic* pic = addItem(m_folder, QStringLiteral("a.jpg"), utcDate(2021, 7, 4));
    m_folder.setTZDefaultsSource(kBerlin, false);
    m_folder.setTZDefaultsSource(kLondon, true);   // ignored: the folder has maps
    EXPECT_FALSE(m_folder.targetTimeZones());
    m_folder.validateTZCUnsavedForPic(*pic);
    EXPECT_TRUE(pic->zones().isUnsavedDueToTZC());
    m_folder.cleanupTimeZones();
    EXPECT_EQ(nameOf(m_folder.sourceTimeZoneForPic(*pic, nullptr)), kTokyo);
    m_folder.validateTZCUnsavedForPic(*pic);
    EXPECT_FALSE(pic->zones().isUnsavedDueToTZC());

    MySingleFolder alt(m_hub, m_dir.path(), false);
    alt.setTZDefaultsSource(kBerlin, true);
    EXPECT_EQ(alt.changedTargetTimeZoneNameForAllPics(), FolderZoneMap::kUnchangedLeftFolder);
}

TEST_F(FolderZoneMapTest, MovingAnItemCarriesItsEntriesUnlessTheDestinationDefaultsGiveThem) {
    MySingleFolder destination(m_hub, m_dir.path(), false);
    destination.setZoneMaps({FolderZoneMap(kNewYork), FolderZoneMap(FolderZoneMap::kUnchangedLeftFolder)});
    MySinglePic* followsSystem = addItem(m_folder, QStringLiteral("a.jpg"), utcDate(2021, 7, 4));
    MySinglePic* inNewYork = addItem(m_folder, QStringLiteral("b.jpg"), utcDate(2021, 7, 4));

    // Nothing here and nothing there: nothing to carry.
    MySingleFolder bare(m_hub, m_dir.path(), false);
    EXPECT_FALSE(m_folder.moveTimeZoneInfosForPic(*followsSystem, bare));

    // An item that followed the system zone is pinned there, not handed to the destination's defaults.
    EXPECT_TRUE(m_folder.moveTimeZoneInfosForPic(*followsSystem, destination));
    EXPECT_EQ(destination.sourceTimeZones()->ownNameForPic(*followsSystem), FolderZoneMap::kSystem);
    EXPECT_EQ(nameOf(destination.targetTimeZoneForPic(*followsSystem, nullptr, std::nullopt)), kTokyo);

    FolderZoneMap source(kBerlin);
    source.addPic(*inNewYork, kNewYork);
    m_folder.setSourceTimeZones(source);
    EXPECT_TRUE(m_folder.moveTimeZoneInfosForPic(*inNewYork, destination));
    EXPECT_FALSE(m_folder.sourceTimeZones()->containsPic(inNewYork));
    EXPECT_TRUE(destination.sourceTimeZones()->ownNameForPic(*inNewYork).isNull());   // the default gives it
    EXPECT_EQ(nameOf(destination.sourceTimeZoneForPic(*inNewYork, nullptr)), kNewYork);
}

TEST_F(FolderZoneMapTest, ChangeTestsAndDefaults) {
    MySinglePic* pic = addItem(m_folder, QStringLiteral("a.jpg"), utcDate(2021, 7, 4));
    const TimeZone tokyo = *TimeZone::named(kTokyo);
    const TimeZone berlin = *TimeZone::named(kBerlin);
    EXPECT_FALSE(m_folder.isFolderAffectedByTZC());
    EXPECT_FALSE(m_folder.hasAnyTimeZoneChangeForPic(*pic));
    EXPECT_EQ(m_folder.changedTimeZoneDefaults(), std::make_pair(tokyo, tokyo));

    m_folder.setZoneMaps({FolderZoneMap(kTokyo), std::nullopt});   // the system zone by its identifier
    EXPECT_FALSE(m_folder.isFolderAffectedByTZC());
    EXPECT_FALSE(m_folder.hasAnyTimeZoneChangeForPic(*pic));

    m_folder.setZoneMaps({FolderZoneMap(kBerlin), std::nullopt});
    EXPECT_TRUE(m_folder.isFolderAffectedByTZC());
    EXPECT_TRUE(m_folder.hasAnyTimeZoneChangeForPic(*pic));
    EXPECT_EQ(m_folder.changedSourceTimeZoneForAllPics(), berlin);
    EXPECT_EQ(m_folder.changedTimeZoneDefaults(), std::make_pair(berlin, berlin));
    EXPECT_FALSE(m_folder.hasAnyTimeZoneChangeForPic(*pic, m_folder.changedTimeZoneDefaults()));

    FolderZoneMap own(FolderZoneMap::kSystem);
    own.addPic(*pic, FolderZoneMap::kUnchangedLeft);
    m_folder.setZoneMaps({FolderZoneMap(FolderZoneMap::kSystem), own});
    EXPECT_FALSE(m_folder.isFolderAffectedByTZC());
    EXPECT_FALSE(m_folder.changedSourceTimeZoneForAllPics());
    own.addPic(*pic, kLondon);
    m_folder.setZoneMaps({FolderZoneMap(FolderZoneMap::kSystem), own});
    EXPECT_TRUE(m_folder.isFolderAffectedByTZC());
    EXPECT_TRUE(m_folder.hasAnyTimeZoneChangeForPic(*pic));
}

TEST_F(FolderZoneMapTest, FolderUnsavedFlagFollowsItsItems) {
    MySinglePic* pic = addItem(m_folder, QStringLiteral("a.jpg"), utcDate(2021, 7, 4));
    MySinglePic* fileDated = addItem(m_folder, QStringLiteral("b.jpg"), utcDate(2021, 7, 4), DateSource::StillFileDate);
    m_folder.setZoneMaps({FolderZoneMap(kBerlin), std::nullopt});
    m_folder.validateTZCUnsavedForPic(*pic);
    m_folder.validateTZCUnsavedForPic(*fileDated);
    EXPECT_TRUE(pic->zones().isUnsavedDueToTZC());
    EXPECT_FALSE(fileDated->zones().isUnsavedDueToTZC());   // file-system dates have no zone to convert
    m_folder.validateTZCUnsaved();
    EXPECT_TRUE(m_folder.isUnsavedDueToTZC());

    m_folder.setZoneMaps({});
    m_folder.validateTZCUnsaved();
    EXPECT_FALSE(m_folder.isUnsavedDueToTZC());
    EXPECT_FALSE(pic->zones().isUnsavedDueToTZC());
}

}   // namespace
