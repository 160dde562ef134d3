#include "media/item/ItemZones.h"
#include "folders/MyCompoundFolder.h"
#include "folders/FolderZoneMap.h"
#include "folders/MySingleFolder.h"
#include "platform/NotificationCenter.h"
#include "tests/folders/FolderTestDoubles.h"
#include "tests/support/TestSupport.h"
#include "platform/NotificationNames.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using folder_testing::addItem;
using folder_testing::RecordingHub;
using platform::Date;
using testing_support::utcDate;
using Members = std::vector<const MySinglePic*>;

class MyCompoundFolderTest : public testing::Test {
protected:
    MySingleFolder& member(const QString& name) {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        m_members.push_back(std::make_unique<MySingleFolder>(m_hub, path, false));
        return *m_members.back();
    }

    RecordingHub m_hub;
    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<MySingleFolder>> m_members;
};

// Members shifted forward by one and by two days: the direction they share stays, the days differ ("|"), the
// other fields are the first member's; a member without media has no say.
TEST_F(MyCompoundFolderTest, ShiftFieldsThatDifferShowABar) {
    MySingleFolder& one = member(QStringLiteral("one"));
    MySingleFolder& two = member(QStringLiteral("two"));
    MySingleFolder& empty = member(QStringLiteral("empty"));
    addItem(one, QStringLiteral("a.jpg"), utcDate(2021, 7, 1));
    addItem(two, QStringLiteral("b.jpg"), utcDate(2021, 7, 2));
    one.setSfDateModificationsFromTimeInterval(86400.0, false);
    two.setSfDateModificationsFromTimeInterval(2 * 86400.0, false);
    empty.sfUpdatePicsFromAndTillMain();
    empty.setDirection(QStringLiteral("-"), QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("9"),
                       QStringLiteral("9"));
    ASSERT_EQ(empty.sfPics(), 0);

    MyCompoundFolder compound(m_hub, {&empty, &one, &two});
    const auto shift = compound.sfDateModifications();
    ASSERT_TRUE(shift);
    EXPECT_EQ(*shift, (MySingleFolder::DateModifications{{MySingleFolder::kDmDirection, QStringLiteral("+")},
                                                         {MySingleFolder::kDmDays, QStringLiteral("|")},
                                                         {MySingleFolder::kDmHours, QStringLiteral("0")},
                                                         {MySingleFolder::kDmMinutes, QStringLiteral("0")},
                                                         {MySingleFolder::kDmSeconds, QStringLiteral("0")}}));
    EXPECT_FALSE(MyCompoundFolder(m_hub, {&empty}).sfDateModifications());

    // A keyboard drag of the date fields asks which fields changed since it began.
    compound.cacheOldDateModifications();
    compound.setSfDateModificationsFromTimeInterval(3 * 86400.0, false);
    EXPECT_TRUE(compound.hasChangesOfType(MySingleFolder::kDmDays));
    EXPECT_FALSE(compound.hasChangesOfType(MySingleFolder::kDmHours));
    EXPECT_EQ(compound.sfDateModifications()->value(MySingleFolder::kDmDays), QStringLiteral("3"));
}

// The seconds a shift record spells out: the days may carry a fraction, the other fields are whole numbers.
double secondsSpelledBy(const MySingleFolder::DateModifications& record) {
    const double magnitude = record.value(MySingleFolder::kDmDays).toDouble() * 86400 +
                             record.value(MySingleFolder::kDmHours).toDouble() * 3600 +
                             record.value(MySingleFolder::kDmMinutes).toDouble() * 60 +
                             record.value(MySingleFolder::kDmSeconds).toDouble();
    return record.value(MySingleFolder::kDmDirection) == QStringLiteral("-") ? -magnitude : magnitude;
}

// Whatever shift reaches the members through the compound, from seconds or from texts, each member's texts spell
// out its seconds (less their fraction), and the compound's record shows "|" exactly in the fields the members
// spell differently.
TEST_F(MyCompoundFolderTest, ShiftTextsStayInStepWithEveryMembersSeconds) {
    MySingleFolder& one = member(QStringLiteral("one"));
    MySingleFolder& two = member(QStringLiteral("two"));
    addItem(one, QStringLiteral("a.jpg"), utcDate(2021, 7, 1));
    addItem(two, QStringLiteral("b.jpg"), utcDate(2021, 7, 2));
    MyCompoundFolder compound(m_hub, {&one, &two});

    const double kShifts[] = {0.0,      1.0,          -1.0,        59.999,       -3600.5,         86399.999,
                              -86400.0, 90061.0,      864000000.0, -864000061.0, 1e7 * 86400 + 1, 1.5e11,
                              -1.5e11,  std::nan(""), HUGE_VAL,    -HUGE_VAL};
    for (const double shift : kShifts) {
        SCOPED_TRACE(shift);
        compound.setSfDateModificationsFromTimeInterval(shift, false);
        for (const MySingleFolder* m : {&one, &two}) {
            EXPECT_EQ(secondsSpelledBy(m->sfDateModifications()), std::trunc(m->sfDateModificationsTimeInterval()));
        }
        EXPECT_EQ(compound.sfDateModifications(), one.sfDateModifications());

        // The second member moves one second further on its own: only the fields that now differ show a bar.
        two.setSfDateModificationsFromTimeInterval(two.sfDateModificationsTimeInterval() + 1, false);
        EXPECT_EQ(secondsSpelledBy(two.sfDateModifications()), std::trunc(two.sfDateModificationsTimeInterval()));
        const auto mixed = compound.sfDateModifications();
        ASSERT_TRUE(mixed);
        for (const QString& key : mixed->keys()) {
            const bool differ = one.sfDateModifications().value(key) != two.sfDateModifications().value(key);
            EXPECT_EQ(mixed->value(key) == QStringLiteral("|"), differ) << key.toStdString();
            if (!differ) {
                EXPECT_EQ(mixed->value(key), one.sfDateModifications().value(key));
            }
        }
    }

    // From texts (the date-shift fields): kept as typed, and spelling out the seconds all the same.
    compound.setDirection(QStringLiteral("-"), QStringLiteral("10000"), QStringLiteral("25"), QStringLiteral("61"),
                          QStringLiteral("5"));
    for (const MySingleFolder* m : {&one, &two}) {
        EXPECT_EQ(m->sfDateModificationsTimeInterval(), -(10000.0 * 86400 + 25 * 3600 + 61 * 60 + 5));
        EXPECT_EQ(secondsSpelledBy(m->sfDateModifications()), m->sfDateModificationsTimeInterval());
        EXPECT_EQ(m->sfDateModifications().value(MySingleFolder::kDmHours), QStringLiteral("25"));
    }
}

// Different defaults merge to "_MULTIPLE" and the sets of one name to their union, leaving the members' own
// maps as they were; setting a "_MULTIPLE" default leaves every member's default alone.
TEST_F(MyCompoundFolderTest, ZoneMapsMergeAndSplitBackIntoTheMembers) {
    MySingleFolder& one = member(QStringLiteral("one"));
    MySingleFolder& two = member(QStringLiteral("two"));
    MySinglePic* a = addItem(one, QStringLiteral("a.jpg"), utcDate(2021, 7, 1));
    MySinglePic* b = addItem(two, QStringLiteral("b.jpg"), utcDate(2021, 7, 2));
    FolderZoneMap first(QStringLiteral("Europe/Berlin"));
    first.addPic(*a, QStringLiteral("Asia/Tokyo"));
    FolderZoneMap second(QStringLiteral("America/New_York"));
    second.addPic(*b, QStringLiteral("Asia/Tokyo"));
    one.setSourceTimeZones(first);
    two.setSourceTimeZones(second);

    MyCompoundFolder compound(m_hub, {&one, &two});
    FolderZoneMap merged = compound.sourceTimeZones();
    EXPECT_EQ(merged.defaultName(), FolderZoneMap::kMultiple);
    Members tokyo = merged.picsWithZoneName(QStringLiteral("Asia/Tokyo"));
    std::sort(tokyo.begin(), tokyo.end());
    Members both{a, b};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(tokyo, both);
    EXPECT_EQ(one.sourceTimeZones()->picsWithZoneName(QStringLiteral("Asia/Tokyo")), Members{a});

    // Members without a default count as "_SYSTEM"; two such members agree.
    MyCompoundFolder plain(m_hub, {&one, &two});
    EXPECT_EQ(plain.targetTimeZones().defaultName(), FolderZoneMap::kSystem);

    merged.addPic(*b, QStringLiteral("Europe/Paris"));
    compound.setSourceTimeZones(merged);
    EXPECT_EQ(one.sourceTimeZones()->defaultName(), QStringLiteral("Europe/Berlin"));
    EXPECT_EQ(two.sourceTimeZones()->defaultName(), QStringLiteral("America/New_York"));
    EXPECT_EQ(two.sourceTimeZones()->picsWithZoneName(QStringLiteral("Europe/Paris")), Members{b});
    EXPECT_TRUE(one.sourceTimeZones()->picsWithZoneName(QStringLiteral("Europe/Paris")).empty());

    merged.setDefaultName(QStringLiteral("Asia/Seoul"));
    compound.setSourceTimeZones(merged);
    EXPECT_EQ(one.sourceTimeZones()->defaultName(), QStringLiteral("Asia/Seoul"));
    EXPECT_EQ(two.sourceTimeZones()->defaultName(), QStringLiteral("Asia/Seoul"));
}

TEST_F(MyCompoundFolderTest, CombinedStatesFollowTheirRules) {
    using enum DstCrossing;
    struct Case {
        std::vector<int64_t> states;
        int64_t mediaTypes;
        std::vector<DstCrossing> crossings;
        DstCrossing crossing;
    };
    const Case kCases[] = {
        // member media types, the compound's; member crossings, the compound's (one not computed: none is)
        {{1, 2}, 3, {None, Crossed}, Crossed},    {{1, 0}, 1, {None, NotComputed}, NotComputed},
        {{2, 2}, 2, {Crossed, Crossed}, Crossed}, {{3, 1}, 3, {NotComputed, Crossed}, NotComputed},
        {{0, 0}, 0, {None, None}, None},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::PrintToString(c.states));
        m_members.clear();
        std::vector<MySingleFolder*> members;
        for (size_t i = 0; i < c.states.size(); ++i) {
            MySingleFolder& folder = member(QString::number(members.size()));
            folder.setMediaTypesState(c.states[i]);
            folder.setHasDSTJumperType(c.crossings[i]);
            members.push_back(&folder);
        }
        const MyCompoundFolder compound(m_hub, members);
        EXPECT_EQ(compound.mediaTypesState(), c.mediaTypes);
        EXPECT_EQ(compound.hasDSTJumperType(), c.crossing);
    }
}

// After media moved, members recompute their media types silently; the compound, and a single folder on its own,
// announce a change of the media types once.
TEST_F(MyCompoundFolderTest, MediaTypesAfterAMoveAreAnnouncedOncePerFolder) {
    MySingleFolder& stills = member(QStringLiteral("stills"));
    MySingleFolder& movies = member(QStringLiteral("movies"));
    addItem(stills, QStringLiteral("a.jpg"), utcDate(2021, 7, 1));
    addItem(movies, QStringLiteral("b.mov"), utcDate(2021, 7, 2), DateSource::MovieHeaderCreation);
    std::vector<const void*> announced;
    const auto token = platform::NotificationCenter::main().observe(
        notifications::kFolderMediaTypesStateChanged,
        [&announced](const platform::Notification& notification) { announced.push_back(notification.object); });

    MyCompoundFolder compound(m_hub, {&stills, &movies});
    compound.updateFolderValuesOnPicMove();
    EXPECT_EQ(stills.mediaTypesState(), 1);
    EXPECT_EQ(movies.mediaTypesState(), 2);
    EXPECT_EQ(announced, std::vector<const void*>{static_cast<MediaFolder*>(&compound)});
    compound.updateFolderValuesOnPicMove();
    EXPECT_EQ(announced.size(), 1u);

    addItem(stills, QStringLiteral("c.mov"), utcDate(2021, 7, 3), DateSource::MovieHeaderCreation);
    stills.updateFolderValuesOnPicMove();
    EXPECT_EQ(stills.mediaTypesState(), 3);
    EXPECT_EQ(announced.back(), static_cast<MediaFolder*>(&stills));
    EXPECT_EQ(announced.size(), 2u);
}

// Sums, any, earliest and latest, recounting commands and the first member's answers.
TEST_F(MyCompoundFolderTest, AnswersCombineOrComeFromTheFirstMember) {
    MySingleFolder& one = member(QStringLiteral("one"));
    MySingleFolder& two = member(QStringLiteral("two"));
    MySinglePic* a = addItem(one, QStringLiteral("a.jpg"), utcDate(2020, 5, 1));
    MySinglePic* b = addItem(two, QStringLiteral("b.jpg"), utcDate(2019, 1, 1));
    MySinglePic* c = addItem(two, QStringLiteral("c.jpg"), utcDate(2019, 3, 1));
    a->setIndexInSource_full(2);
    b->setIndexInSource_full(0);
    c->setIndexInSource_full(1);
    a->setIsKeeper(true);
    c->setIsKeeper(true);
    one.sfUpdatePicsFromAndTillMain();
    two.sfUpdatePicsFromAndTillMain();
    two.setIsDisconnected(true);
    two.setQuickSelection(QSet<MySinglePic*>{b});

    MyCompoundFolder compound(m_hub, {&one, &two});
    EXPECT_EQ(compound.sfFolder(), QStringLiteral("Compound folder with 2 \"subfolders\""));
    EXPECT_EQ(compound.sfFolderPath(), one.sfFolderPath());
    EXPECT_EQ(compound.colorIndex(), 16960);
    EXPECT_EQ(compound.count(), 3);
    EXPECT_EQ(compound.sfPicDetails_fullArray(), (std::vector<MySinglePic*>{b, c, a}));
    EXPECT_EQ(compound.sfFrom(), utcDate(2019, 1, 1));
    EXPECT_EQ(compound.sfTill(), utcDate(2020, 5, 1));
    EXPECT_TRUE(compound.isDisconnected());
    EXPECT_TRUE(compound.isWriteableCheckingTrashed(false));
    ASSERT_TRUE(QDir(two.sfFolderPath()).removeRecursively());
    EXPECT_FALSE(compound.isWriteableCheckingTrashed(false));   // all members must be writable
    EXPECT_EQ(compound.quickSelection(), (QSet<MySinglePic*>{b}));
    EXPECT_FALSE(compound.linkedTracksKeys());

    // Recounting ignores the value given: each member counts its own keepers.
    compound.setKeepers(100);
    EXPECT_EQ(one.keepers(), 1);
    EXPECT_EQ(two.keepers(), 1);
    EXPECT_EQ(compound.keepers(), 2);

    // The cached media list stays until the caches are cleared.
    addItem(one, QStringLiteral("d.jpg"), utcDate(2021, 1, 1));
    EXPECT_EQ(compound.count(), 3);
    compound.clearCaches();
    EXPECT_EQ(compound.count(), 4);
}

// What the compound does not combine, asked through the folder interface as the items and the saving ask it: the
// access is the first member's own (a lost member is marked), a provider's zone maps decide the item's unsaved zone
// change, and linked tracks are the members' union.
TEST_F(MyCompoundFolderTest, TheFolderInterfaceReachesTheMembersOwnAnswers) {
    MySingleFolder& one = member(QStringLiteral("one"));
    MySingleFolder& two = member(QStringLiteral("two"));
    MySinglePic* a = addItem(one, QStringLiteral("a.jpg"), utcDate(2021, 7, 1));
    addItem(two, QStringLiteral("b.jpg"), utcDate(2021, 7, 2));
    one.sfUpdatePicsFromAndTillMain();   // the media lists exist
    two.sfUpdatePicsFromAndTillMain();
    MyCompoundFolder compound(m_hub, {&one, &two});
    MediaFolder& folder = compound;

    EXPECT_FALSE(folder.hasLinkedTracks());
    two.setLinkedTracksKeys(QSet<QString>{QStringLiteral("track")});
    EXPECT_TRUE(folder.hasLinkedTracks());

    // The working copies of the time-zone sheet: the item converted from Tokyo to New York is unsaved.
    ZoneProvider sheet{FolderZoneMap(QStringLiteral("Asia/Tokyo")), FolderZoneMap(QStringLiteral("America/New_York"))};
    folder.validateTZCUnsavedForPic(*a, &sheet);
    EXPECT_TRUE(a->zones().isUnsavedDueToTZC());
    folder.validateTZCUnsavedForPic(*a, nullptr);   // the members' own maps: no change
    EXPECT_FALSE(a->zones().isUnsavedDueToTZC());

    EXPECT_EQ(folder.unlockedSecUrl(), one.sfFolderPath());
    ASSERT_TRUE(QDir(one.sfFolderPath()).removeRecursively());
    EXPECT_FALSE(folder.unlockedSecUrl());
    EXPECT_TRUE(one.isDisconnected());
    EXPECT_FALSE(two.isDisconnected());
    EXPECT_FALSE(MyCompoundFolder(m_hub, {}).unlockedSecUrl());
}

}   // namespace
