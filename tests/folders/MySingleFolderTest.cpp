#include "media/item/ItemRecord.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "folders/FolderReference.h"
#include "folders/FreedesktopTrash.h"
#include "folders/MySingleFolder.h"
#include "media/readers/XmpDateRecords.h"
#include "tests/folders/FolderTestDoubles.h"
#include "tests/support/TestSupport.h"

#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "media/item/ItemKeys.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <string_view>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using folder_testing::addDependent;
using folder_testing::addItem;
using folder_testing::RecordingHub;
using platform::Date;
using testing_support::utcDate;
using Dm = MySingleFolder::DateModifications;

Dm dm(const char* direction, const char* days, const char* hours, const char* minutes, const char* seconds) {
    return {{MySingleFolder::kDmDirection, direction},
            {MySingleFolder::kDmDays, days},
            {MySingleFolder::kDmHours, hours},
            {MySingleFolder::kDmMinutes, minutes},
            {MySingleFolder::kDmSeconds, seconds}};
}

class MySingleFolderTest : public testing::Test {
protected:
    RecordingHub m_hub;
    QTemporaryDir m_dir;
};

TEST_F(MySingleFolderTest, NewRecordHasTheDefaultsOfANewFolder) {
    const QString path = m_dir.filePath(QStringLiteral("Holiday 2021"));
    ASSERT_TRUE(QDir().mkpath(path));
    for (const bool singleMode : {false, true}) {
        SCOPED_TRACE(singleMode);
        MySingleFolder folder(m_hub, path, singleMode);
        EXPECT_EQ(folder.sfEditMode(), singleMode ? EditMode::SingleItem : EditMode::Folder);
        EXPECT_EQ(folder.sfPics(), -1);
        EXPECT_EQ(folder.sfDateModifications(), dm("+", "0", "0", "0", "0"));
        EXPECT_EQ(folder.sfDateModificationsTimeInterval(), 0.0);
        EXPECT_FALSE(folder.hasChangedDirection());
        EXPECT_FALSE(folder.isTogetherDateUIModified());
        EXPECT_EQ(folder.sfFolder(), QStringLiteral("Holiday 2021"));
        EXPECT_EQ(folder.sfFolderPath(), path);
        EXPECT_EQ(folder.sfLastKnownFolderPath(), path);
        EXPECT_EQ(folder.firstChangedPicIndex(), -1);
        EXPECT_EQ(folder.lastChangedPicIndex(), -2);
        EXPECT_EQ(folder.folderFileDescriptor(), -1);
        EXPECT_EQ(folder.colorIndex(), 0);
        EXPECT_FALSE(folder.isDisconnected());
        EXPECT_FALSE(folder.sourceTimeZones());
        EXPECT_FALSE(folder.targetTimeZones());
        EXPECT_FALSE(folder.sfFrom());
        EXPECT_EQ(folder.folderSortMode(), singleMode ? 2 : 1);
        EXPECT_FALSE(folder.isCompound());
        EXPECT_EQ(folder.compoundFoldersCount(), 0);
        EXPECT_EQ(folder.folders(), std::vector<MediaFolder*>{&folder});
    }
}

// The group options stay undecided (-1) until the folder has a pair of the kind; only then the user default
// is read, once, and kept.
TEST_F(MySingleFolderTest, GroupOptionIsDecidedOnFirstUseOnlyOncePairsExist) {
    m_hub.defaults.registerDefaults({{QStringLiteral("harmonizingRawJpgsTypeDefault"), 1},
                                     {QStringLiteral("groupDisplayRawJpgPreviewDefault"), 1},
                                     {QStringLiteral("sortLPsByMovModifierDefault"), 2}});
    MySingleFolder folder(m_hub, m_dir.path(), false);
    EXPECT_EQ(folder.rawJpgHarmonizing(), RawJpgHarmonizing::Off);
    EXPECT_EQ(folder.rawJpgDisplay(), RawJpgDisplay::Raw);
    EXPECT_EQ(folder.sortLPsByMovModifier(), 0);

    m_hub.defaults.setValue(QStringLiteral("harmonizingRawJpgsTypeDefault"), 2);
    MySinglePic* raw = addItem(folder, QStringLiteral("a.cr2"), utcDate(2021, 7, 4));
    addDependent(folder, *raw, QStringLiteral("a.jpg"));
    // The default of the moment it was first needed.
    EXPECT_EQ(folder.rawJpgHarmonizing(), RawJpgHarmonizing::BeyondStrict);
    EXPECT_EQ(folder.rawJpgDisplay(), RawJpgDisplay::Jpeg);
    EXPECT_EQ(folder.sortLPsByMovModifier(), 0);   // still no Live Photo

    m_hub.defaults.setValue(QStringLiteral("harmonizingRawJpgsTypeDefault"), 0);
    EXPECT_EQ(folder.rawJpgHarmonizing(), RawJpgHarmonizing::BeyondStrict);   // decided once

    MySinglePic* still = addItem(folder, QStringLiteral("b.heic"), utcDate(2021, 7, 4));
    addDependent(folder, *still, QStringLiteral("b.mov"), DateSource::MovieHeaderCreation);
    EXPECT_EQ(folder.sortLPsByMovModifier(), 2);
    EXPECT_TRUE(folder.sortFolderLPsByMov());
}

// A RAW+JPEG option whose number names none, read from an archive or taken from the default, is the first option:
// no harmonising (the items' date rules read 0, so no pair is marked as diverging) and the RAW file shown; the
// archive then writes that option's number.
TEST_F(MySingleFolderTest, ARawJpgOptionNumberThatNamesNoneIsTheFirstOption) {
    struct Row {
        const char* what;
        int64_t archived;   // -1: none archived, the default decides
        int64_t defaultNumber;
    };
    const Row rows[] = {
        {"archived past the last", 3, 1},
        {"archived below the first", -2, 1},
        {"a default past the last", -1, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        m_hub.defaults.setValue(QStringLiteral("harmonizingRawJpgsTypeDefault"),
                                QVariant::fromValue<qint64>(row.defaultNumber));
        m_hub.defaults.setValue(QStringLiteral("groupDisplayRawJpgPreviewDefault"),
                                QVariant::fromValue<qint64>(row.defaultNumber));
        MySingleFolder folder(m_hub, m_dir.path(), false);
        MySinglePic* raw = addItem(folder, QStringLiteral("a.cr2"), utcDate(2021, 7, 4));
        addDependent(folder, *raw, QStringLiteral("a.jpg"));
        folder.setHarmonizingRawJpgsType(row.archived);
        folder.setRawJpgDisplayType(row.archived);
        EXPECT_EQ(folder.rawJpgHarmonizing(), RawJpgHarmonizing::Off);
        EXPECT_EQ(folder.rawJpgDisplay(), RawJpgDisplay::Raw);
        std::vector<std::string_view> written;
        for (const auto& field : MySingleFolder::archivedFields()) {
            if (std::string_view(field.key) == "harmonizingRawJpgsType" ||
                std::string_view(field.key) == "rawJpgDisplayType") {
                written.emplace_back(field.key);
                EXPECT_EQ(field.get(folder).toLongLong(), 0) << field.key;
            }
        }
        EXPECT_EQ(written.size(), 2U);
    }
}

struct IntervalCase {
    const char* name;
    double seconds;
    bool backwards;
    Dm expected;
    bool changedDirection;
    double storedSeconds;
};

TEST_F(MySingleFolderTest, ShiftFromSecondsWritesNormalisedTexts) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const IntervalCase kCases[] = {
        {"BackwardsWithFraction", -90061.5, false, dm("-", "1", "1", "1", "1"), true, -90061.5},
        {"ZeroBackwards", 0.0, true, dm("-", "0", "0", "0", "0"), true, 0.0},
        {"ZeroForwards", 0.0, false, dm("+", "0", "0", "0", "0"), false, 0.0},
        {"JustUnderADay", 86399.9, true, dm("+", "0", "23", "59", "59"), false, 86399.9},
        {"ManyDays", 400.0 * 86400 + 3600, false, dm("+", "400", "1", "0", "0"), false, 400.0 * 86400 + 3600},
        {"TenThousandDaysBack", -10000.0 * 86400 - 59, false, dm("-", "10000", "0", "0", "59"), true,
         -10000.0 * 86400 - 59},
        {"TenMillionDays", 1e7 * 86400 + 7261, false, dm("+", "10000000", "2", "1", "1"), false, 1e7 * 86400 + 7261},
        // Not a number and the infinities are no shift in the given direction, never an undefined conversion.
        {"NotANumber", nan, true, dm("-", "0", "0", "0", "0"), true, 0.0},
        {"Infinity", inf, false, dm("+", "0", "0", "0", "0"), false, 0.0},
        {"MinusInfinity", -inf, true, dm("-", "0", "0", "0", "0"), true, 0.0},
        // Beyond 64-bit whole seconds the shift is held at the largest one, which the texts still spell out.
        {"BeyondSixtyFourBits", -1e30, false, dm("-", "106751991167300", "15", "13", "4"), true,
         -9223372036854774784.0},
    };
    MySingleFolder folder(m_hub, m_dir.path(), false);
    addItem(folder, QStringLiteral("a.jpg"), utcDate(2021, 7, 4));   // an emptied folder-mode folder drops its shift
    for (const IntervalCase& c : kCases) {
        SCOPED_TRACE(c.name);
        folder.setSfDateModificationsFromTimeInterval(c.seconds, c.backwards);
        EXPECT_EQ(folder.sfDateModifications(), c.expected);
        EXPECT_EQ(folder.hasChangedDirection(), c.changedDirection);
        EXPECT_EQ(folder.tempHasChangedDirection(), c.changedDirection);
        EXPECT_EQ(folder.sfDateModificationsTimeInterval(), c.storedSeconds);
    }
}

struct TextCase {
    const char* name;
    Dm texts;
    double expectedSeconds;
    bool backwards;
};

TEST_F(MySingleFolderTest, ShiftFromTextsKeepsTheTextsAndReadsTheirLeadingNumbers) {
    const TextCase kCases[] = {
        {"FractionOfDays", dm("-", "1.5", "0", "0", "0"), -129600.0, true},
        {"UnnormalisedHours", dm("+", "0", "25", "0", "0"), 90000.0, false},
        {"LeadingSpacesAndTrailingText", dm("+", " 2", "1h", "x", "30 s"), 2 * 86400.0 + 3600 + 30, false},
        // 600,000 hours times 3600 s overflows 32 bits; the shift must not wrap around to a negative value.
        {"HoursBeyond32BitSeconds", dm("+", "0", "600000", "0", "0"), 2160000000.0, false},
        {"TenThousandDays", dm("-", "10000", "0", "0", "0"), -864000000.0, true},
        // A days text whose product is not finite is no shift, kept as text like any other.
        {"DaysBeyondADouble", dm("+", "1e400", "0", "0", "0"), 0.0, false},
    };
    MySingleFolder folder(m_hub, m_dir.path(), false);
    addItem(folder, QStringLiteral("a.jpg"), utcDate(2021, 7, 4));
    folder.setSfDateModificationsFromTimeInterval(-5.0, false);   // the stored direction the text setter keeps
    for (const TextCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const Dm& t = c.texts;
        folder.setDirection(t[MySingleFolder::kDmDirection], t[MySingleFolder::kDmDays], t[MySingleFolder::kDmHours],
                            t[MySingleFolder::kDmMinutes], t[MySingleFolder::kDmSeconds]);
        EXPECT_EQ(folder.sfDateModificationsTimeInterval(), c.expectedSeconds);
        EXPECT_EQ(folder.sfDateModifications(), c.texts);
        EXPECT_EQ(folder.tempHasChangedDirection(), c.backwards);
        EXPECT_TRUE(folder.hasChangedDirection());
    }
}

TEST_F(MySingleFolderTest, ShiftRefreshesItemsDatesAndSidebarButNotTheUnsavedStateDuringARestore) {
    MySingleFolder folder(m_hub, m_dir.path(), false);
    MySinglePic* early = addItem(folder, QStringLiteral("a.jpg"), utcDate(2021, 7, 4, 10));
    addItem(folder, QStringLiteral("b.jpg"), utcDate(2021, 7, 5, 12));

    folder.setSfDateModificationsFromTimeInterval(3600.0, false);
    EXPECT_EQ(m_hub.trackRefreshes, 2);
    EXPECT_EQ(m_hub.dstValidations, 2);
    ASSERT_EQ(m_hub.dateRefreshBatches.size(), 1u);
    EXPECT_EQ(m_hub.dateRefreshBatches.front().size(), 2u);
    EXPECT_EQ(m_hub.unsavedRefreshes, 1);
    EXPECT_EQ(folder.sfPics(), 2);
    EXPECT_EQ(folder.sfFrom(), utcDate(2021, 7, 4, 11));
    EXPECT_EQ(folder.sfTill(), utcDate(2021, 7, 5, 13));

    // Single-item mode ignores the folder's shift and takes each item's own.
    folder.setSfEditMode(EditMode::SingleItem);
    early->dates().setSinglePicModification(-86400.0);
    folder.sfUpdatePicsFromAndTill();
    EXPECT_EQ(folder.sfFrom(), utcDate(2021, 7, 3, 10));
    EXPECT_EQ(folder.sfTill(), utcDate(2021, 7, 5, 12));

    m_hub.restoring = true;
    folder.setSfDateModificationsFromTimeInterval(60.0, false);
    EXPECT_EQ(m_hub.unsavedRefreshes, 1);
    folder.setDirection(QStringLiteral("+"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("2"),
                        QStringLiteral("0"));
    EXPECT_EQ(m_hub.unsavedRefreshes, 2);   // the text setter always asks
}

// The first and last dates are the items' own sort dates: a Live Photo counts by its movie while the folder sorts
// Live Photos by their movies, and an item of single-item mode by its own shift.
TEST_F(MySingleFolderTest, FirstAndLastDatesAreTheItemsSortDates) {
    MySingleFolder folder(m_hub, m_dir.path(), false);
    MySinglePic* still = addItem(folder, QStringLiteral("l.heic"), utcDate(2021, 7, 4, 10));
    MySinglePic* movie = addDependent(folder, *still, QStringLiteral("l.mov"), DateSource::MovieHeaderCreation);
    movie->dates().setSpDateTimeOriginal(utcDate(2021, 7, 4, 9, 59, 58));
    MySinglePic* late = addItem(folder, QStringLiteral("z.jpg"), utcDate(2021, 7, 4, 12));

    folder.setSortLPsByMovModifier(1);
    folder.sfUpdatePicsFromAndTillMain();
    EXPECT_EQ(folder.sfFrom(), utcDate(2021, 7, 4, 10));
    folder.setSortLPsByMovModifier(2);
    folder.sfUpdatePicsFromAndTillMain();
    EXPECT_EQ(folder.sfFrom(), utcDate(2021, 7, 4, 9, 59, 58));

    folder.setSfEditMode(EditMode::SingleItem);
    late->dates().setSinglePicModification(60.0);
    folder.sfUpdatePicsFromAndTillMain();
    EXPECT_EQ(folder.sfTill(), utcDate(2021, 7, 4, 12, 1));
}

TEST_F(MySingleFolderTest, EmptiedFolderModeFolderDropsItsShiftAndUndoStepsUnlessReImporting) {
    MySingleFolder folder(m_hub, m_dir.path(), false);
    MySingleFolder other(m_hub, m_dir.path(), false);
    MySinglePic* pic = addItem(folder, QStringLiteral("a.jpg"), utcDate(2021, 7, 4));
    MySinglePic* otherPic = addItem(other, QStringLiteral("b.jpg"), utcDate(2021, 7, 4));
    folder.undoRedoUpdateFolderModeDateModifications(120.0, nullptr, 0, false);
    other.setSfDateModificationsFromTimeInterval(-60.0, false);
    ASSERT_TRUE(m_hub.undo.canUndo());

    int posted = 0;
    const auto token = platform::NotificationCenter::main().observe(
        notifications::kManualSelectionChanged, [&posted](const platform::Notification&) { ++posted; });
    m_hub.reImporting = true;
    other.removeFromFullArray(otherPic);
    other.sfUpdatePicsFromAndTill();
    EXPECT_EQ(other.sfDateModificationsTimeInterval(), -60.0);   // a re-import keeps the shift
    EXPECT_TRUE(other.sfFrom());

    m_hub.reImporting = false;
    other.appendToFullArray(otherPic);
    other.sfUpdatePicsFromAndTill();
    other.removeFromFullArray(otherPic);
    other.sfUpdatePicsFromAndTill();
    folder.removeFromFullArray(pic);
    folder.sfUpdatePicsFromAndTill();
    EXPECT_EQ(folder.sfDateModificationsTimeInterval(), 0.0);
    EXPECT_EQ(folder.sfDateModifications(), dm("+", "0", "0", "0", "0"));
    EXPECT_FALSE(folder.sfFrom());
    EXPECT_FALSE(m_hub.undo.canUndo());
    QCoreApplication::processEvents();
    EXPECT_EQ(posted, 1);   // two folders emptied in one pass: one notification

    folder.sfUpdatePicsFromAndTill();   // already empty: nothing more
    QCoreApplication::processEvents();
    EXPECT_EQ(posted, 1);
}

// A shift set on a worker queues the sidebar's refresh on the main thread without waiting for it. Should the folder
// be gone before the main thread gets to it, the refresh is not run on the freed folder: it is dropped.
TEST_F(MySingleFolderTest, WorkQueuedOnTheMainThreadRunsOnlyWhileTheFolderLives) {
    for (const bool folderStays : {true, false}) {
        SCOPED_TRACE(folderStays);
        const int before = m_hub.unsavedRefreshes;
        auto folder = std::make_unique<MySingleFolder>(m_hub, m_dir.path(), false);
        addItem(*folder, QStringLiteral("a.jpg"), utcDate(2021, 7, 4, 10));
        std::thread worker([&] {
            folder->setSfDateModificationsFromTimeInterval(3600.0, false);   // waits for the count, queues the refresh
        });
        const QDeadlineTimer deadline(10000);
        while (folder->sfPics() < 0 && !deadline.hasExpired()) {
            QCoreApplication::processEvents();   // serves the count the worker waits for, and stops there
        }
        // Should the count never come, the test fails here (the worker cannot be joined) instead of hanging.
        ASSERT_GE(folder->sfPics(), 0) << "the worker's count was never served";
        worker.join();
        if (!folderStays) {
            folder.reset();
        }
        QCoreApplication::processEvents();   // the refresh queued by the worker comes due
        EXPECT_EQ(m_hub.unsavedRefreshes - before, folderStays ? 1 : 0);
    }
}

TEST_F(MySingleFolderTest, ShiftUndoAndRedoRestoreSecondsAndDirection) {
    MySingleFolder folder(m_hub, m_dir.path(), false);
    folder.setSfDateModificationsFromTimeInterval(0.0, true);
    folder.undoRedoUpdateFolderModeDateModifications(7200.0, nullptr, 3, false);
    EXPECT_EQ(folder.sfDateModifications(), dm("+", "0", "2", "0", "0"));
    m_hub.undo.undo();
    EXPECT_EQ(folder.sfDateModificationsTimeInterval(), 0.0);
    EXPECT_TRUE(folder.hasChangedDirection());
    EXPECT_EQ(folder.sfDateModifications(), dm("-", "0", "0", "0", "0"));
    m_hub.undo.redo();
    EXPECT_EQ(folder.sfDateModificationsTimeInterval(), 7200.0);
    EXPECT_FALSE(folder.hasChangedDirection());
}

// distinctChanges counts items with any change bit; every change-bit writer of the folder keeps it, so an item
// whose bits come and go through different writers never drives it negative.
TEST_F(MySingleFolderTest, CountersFollowChangeBitsAndDistinctChanges) {
    MySingleFolder folder(m_hub, m_dir.path(), true);
    MySinglePic* a = addItem(folder, QStringLiteral("a.jpg"), utcDate(2021, 7, 4));
    MySinglePic* b = addItem(folder, QStringLiteral("b.jpg"), utcDate(2021, 7, 4));

    folder.addSinglePicModeImage(*a);
    EXPECT_EQ(folder.singlePicModeImages(), 1);
    EXPECT_EQ(folder.distinctChanges(), 1);
    EXPECT_EQ(a->activeChangeType(), MySinglePic::ActiveChange::kOwnShift);
    folder.addSinglePicModeImage(*a);   // counted twice: callers add only when the shift turns from 0
    EXPECT_EQ(folder.singlePicModeImages(), 2);
    EXPECT_EQ(folder.distinctChanges(), 1);
    folder.removeSinglePicModeImage(*a);
    folder.removeSinglePicModeImage(*a);
    EXPECT_EQ(folder.distinctChanges(), 0);

    b->changeStates().setShouldAddExifDateTimeTags(true);
    folder.refreshExifDateTimeAddedImages();
    EXPECT_EQ(folder.distinctChanges(), 1);
    folder.addSinglePicModeImage(*b);
    EXPECT_EQ(folder.distinctChanges(), 1);
    b->changeStates().setShouldAddExifDateTimeTags(false);
    folder.refreshExifDateTimeAddedImages();
    EXPECT_EQ(folder.distinctChanges(), 1);   // the own shift remains
    folder.removeSinglePicModeImage(*b);
    EXPECT_EQ(folder.distinctChanges(), 0);
    EXPECT_EQ(b->activeChangeType(), 0u);
}

TEST_F(MySingleFolderTest, ExifTagAdditionsCountBothHalvesOfAPair) {
    MySingleFolder folder(m_hub, m_dir.path(), false);
    MySinglePic* raw = addItem(folder, QStringLiteral("a.cr2"), utcDate(2021, 7, 4));
    MySinglePic* jpg = addDependent(folder, *raw, QStringLiteral("a.jpg"));
    raw->changeStates().setShouldAddExifDateTimeTags(true);
    jpg->changeStates().setShouldAddExifDateTimeTags(true);
    jpg->changeStates().setDidAddExifDateTimeTags(true);
    jpg->setSpType(DateSource::TiffModify);
    folder.refreshExifDateTimeAddedImages();
    EXPECT_EQ(folder.exifDateTimeAddedImages(), 2);
    EXPECT_EQ(raw->activeChangeType(), MySinglePic::ActiveChange::kTagsToAdd);
    EXPECT_EQ(jpg->spType(), DateSource::ExifOriginal);
    EXPECT_FALSE(jpg->changeStates().didAddExifDateTimeTags());
}

TEST_F(MySingleFolderTest, ClearingSavedOwnShiftsKeepsThoseWhoseDateFailedToSave) {
    MySingleFolder folder(m_hub, m_dir.path(), true);
    MySinglePic* saved = addItem(folder, QStringLiteral("a.jpg"), utcDate(2021, 7, 4));
    MySinglePic* failed = addItem(folder, QStringLiteral("b.jpg"), utcDate(2021, 7, 4));
    MySinglePic* savedDependent = addDependent(folder, *saved, QStringLiteral("a.cr2"));
    for (MySinglePic* pic : {saved, savedDependent, failed}) {
        pic->dates().setSinglePicModification(60.0);
    }
    folder.addSinglePicModeImage(*saved);
    folder.addSinglePicModeImage(*failed);
    failed->changeStates().setSaveErrorType(MySinglePic::SaveError::kDateTime);
    folder.setFirstChangedPicIndex(4);

    folder.clearSinglePicModeImages();
    EXPECT_EQ(saved->dates().singlePicModification(), 0.0);
    EXPECT_EQ(savedDependent->dates().singlePicModification(), 0.0);
    EXPECT_EQ(failed->dates().singlePicModification(), 60.0);
    EXPECT_EQ(failed->activeChangeType(), MySinglePic::ActiveChange::kOwnShift);
    EXPECT_EQ(folder.singlePicModeImages(), 1);
    EXPECT_EQ(folder.firstChangedPicIndex(), -1);
    EXPECT_EQ(folder.lastChangedPicIndex(), -2);
}

// An item counted as having its own shift when it moved into a folder-mode folder must be uncounted when it
// leaves that folder again, or the count of the folder drifts.
TEST_F(MySingleFolderTest, ItemsMovedInAndOutLeaveTheCountersAsTheyWere) {
    MySingleFolder source(m_hub, m_dir.path(), true);
    MySingleFolder target(m_hub, m_dir.path(), false);
    MySinglePic* pic = addItem(source, QStringLiteral("a.cr2"), utcDate(2021, 7, 4));
    MySinglePic* dependent = addDependent(source, *pic, QStringLiteral("a.jpg"));
    pic->dates().setSinglePicModification(30.0);
    pic->setIsKeeper(true);
    pic->setHasRenameError(1);
    dependent->changeStates().setSaveErrorType(MySinglePic::SaveError::kLocation);

    source.removeMovedThumb(*pic);
    EXPECT_EQ(m_hub.removedFromStaticAlerts, std::vector<const MySinglePic*>{pic});   // it left the warnings too
    MySingleFolder::TakenPic taken = source.takePic(pic);
    ASSERT_TRUE(taken.pic && taken.dependent);
    EXPECT_EQ(source.fullMediaCount(), 0);

    target.addMovedThumb(std::move(taken.pic), std::move(taken.dependent));
    EXPECT_EQ(pic->spSingleRealFolder(), &target);
    EXPECT_EQ(dependent->spSingleRealFolder(), &target);
    EXPECT_EQ(target.bundleDependentsRawAndJPG(), std::vector<MySinglePic*>{dependent});
    EXPECT_EQ(target.singlePicModeImages(), 1);
    EXPECT_EQ(target.keepers(), 1);
    EXPECT_EQ(target.renameErrors(), 1);
    EXPECT_EQ(target.saveErrors(), 1);   // the group's save error, counted for the master

    target.removeMovedThumb(*pic);
    EXPECT_EQ(target.singlePicModeImages(), 0);
    EXPECT_EQ(target.distinctChanges(), 0);
    EXPECT_EQ(target.keepers(), 0);
    EXPECT_EQ(target.renameErrors(), 0);
    EXPECT_EQ(target.saveErrors(), 0);
    EXPECT_TRUE(target.bundleDependentsRawAndJPG().empty());
}

TEST_F(MySingleFolderTest, ItemMovedIntoAFolderThatIgnoresMetadataLosesItsMetadataDates) {
    MySingleFolder source(m_hub, m_dir.path(), false);
    MySingleFolder express(m_hub, m_dir.path(), false);
    express.setIsEXIFIgnored(true);
    MySinglePic* still = addItem(source, QStringLiteral("a.jpg"), utcDate(2021, 7, 4));
    MySinglePic* movie = addItem(source, QStringLiteral("b.mov"), utcDate(2021, 7, 4), DateSource::MovieHeaderCreation);
    still->dates().setExifDateTimeOriginalOLD(utcDate(2021, 7, 4));
    still->setTiffHeaderStartOffset(12);
    still->record().setSinglePicAttributes({{QStringLiteral("NSFileSize"), 10}, {QStringLiteral("exifOffset"), 40}});
    still->dates().setSinglePicModification(30.0);
    movie->setPivMakeModel(QStringLiteral("Apple iPhone"));

    for (MySinglePic* pic : {still, movie}) {
        express.addMovedThumb(std::move(source.takePic(pic).pic));
    }
    EXPECT_EQ(still->dates().spDateTimeOriginal(), Date::distantPast());
    EXPECT_FALSE(still->dates().exifDateTimeOriginalOLD());
    EXPECT_EQ(still->tiffHeaderStartOffset(), MySinglePic::kNoTiffHeader);
    EXPECT_EQ(still->record().singlePicAttributes(), (QVariantMap{{QStringLiteral("NSFileSize"), 10}}));
    EXPECT_EQ(still->spType(), DateSource::StillMetadataIgnored);
    EXPECT_EQ(movie->spType(), DateSource::MovieMetadataIgnored);
    EXPECT_EQ(movie->pivMakeModel(), QStringLiteral("-"));
    EXPECT_EQ(express.singlePicModeImages(), 0);   // metadata ignored: its own shift is not counted
}

TEST_F(MySingleFolderTest, TrashedItemLeavesViewsAndZoneMapsWithItsDependent) {
    MySingleFolder folder(m_hub, m_dir.path(), false);
    MySinglePic* still = addItem(folder, QStringLiteral("a.heic"), utcDate(2021, 7, 4));
    MySinglePic* movie = addDependent(folder, *still, QStringLiteral("a.mov"), DateSource::MovieHeaderCreation);
    MySinglePic* neighbour = addItem(folder, QStringLiteral("b.heic"), utcDate(2021, 7, 4));
    still->setCompoundLivePhotoNext(neighbour);
    neighbour->setCompoundLivePhotoPrev(still);
    still->setLocAddedByTrackKey(QStringLiteral("12.5"));
    FolderZoneMap source(QStringLiteral("Europe/Berlin"));
    source.addPic(*movie, QStringLiteral("Asia/Tokyo"));
    folder.setSourceTimeZones(source);

    folder.markThumbAsDeleted(*still);
    EXPECT_TRUE(still->isMovedToTrash());
    EXPECT_TRUE(movie->isMovedToTrash());
    EXPECT_FALSE(neighbour->compoundLivePhotoPrev());
    EXPECT_FALSE(still->compoundLivePhotoNext());
    EXPECT_EQ(folder.sourceTimeZones(), FolderZoneMap(QStringLiteral("Europe/Berlin")));
    EXPECT_EQ(m_hub.removedFromGrids, (std::vector<MySinglePic*>{still, movie}));
    EXPECT_EQ(m_hub.releasedTracks, std::vector<QString>{QStringLiteral("12.5")});
    // Both left the warnings: a trashed item is no longer stepped to nor listed by its warning type.
    EXPECT_EQ(m_hub.removedFromStaticAlerts, (std::vector<const MySinglePic*>{movie, still}));
    EXPECT_TRUE(folder.ownsPic(still));   // still owned: views may point at it until the folder goes

    // A dependent that held the pair's XMP sidecar takes it along.
    MySinglePic* raw = addItem(folder, QStringLiteral("c.cr2"), utcDate(2021, 7, 4));
    MySinglePic* jpg = addDependent(folder, *raw, QStringLiteral("c.jpg"));
    raw->setSpSidecarExtensions({QStringLiteral("JPG"), QStringLiteral("xmp")});
    jpg->setSpSidecarExtensions({mediaItem::kXmpMasterMarker});
    folder.markThumbAsDeleted(*jpg);
    EXPECT_EQ(raw->spSidecarExtensions(), QStringList{QStringLiteral("JPG")});
}

TEST_F(MySingleFolderTest, PathFollowsTheSameDirectoryOnlyWhileItIsThere) {
    const QString path = m_dir.filePath(QStringLiteral("album"));
    const QString renamed = m_dir.filePath(QStringLiteral("album renamed"));
    ASSERT_TRUE(QDir().mkpath(path));
    MySingleFolder folder(m_hub, path, false);
    ASSERT_TRUE(folder.sfFolderReference());
    EXPECT_TRUE(folder.isWriteableCheckingTrashed(false));

    // Renamed on disk: the old path cannot lead to the new one; the record answers its last known path.
    ASSERT_TRUE(QDir().rename(path, renamed));
    EXPECT_EQ(folder.sfFolderPath(), path);
    EXPECT_TRUE(folder.sfFolderReference()->resolvedPath().isEmpty());
    EXPECT_FALSE(folder.isWriteableCheckingTrashed(false));

    // Another directory at the old path is not the folder.
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_TRUE(folder.sfFolderReference()->resolvedPath().isEmpty());
    EXPECT_FALSE(folder.isWriteableCheckingTrashed(false));
    ASSERT_TRUE(QDir(path).removeRecursively());

    // Renamed back, the same directory is found again.
    ASSERT_TRUE(QDir().rename(renamed, path));
    EXPECT_EQ(folder.sfFolderReference()->resolvedPath(), path);
    EXPECT_TRUE(folder.isWriteableCheckingTrashed(false));

    // Deleted: the last known path.
    ASSERT_TRUE(QDir(path).removeRecursively());
    EXPECT_EQ(folder.sfFolderPath(), path);

    // A new path where nothing exists: no reference, yet it is remembered; an empty or null path keeps it.
    const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere"));
    folder.setSfFolderPath(elsewhere);
    EXPECT_FALSE(folder.sfFolderReference());
    EXPECT_EQ(folder.sfFolderPath(), elsewhere);
    folder.setSfFolderPath(QStringLiteral(""));
    folder.setSfFolderPath(QString());
    EXPECT_EQ(folder.sfFolderPath(), elsewhere);
    EXPECT_EQ(MySingleFolder(m_hub, QString(), false).sfFolderPath(), QStringLiteral(""));
}

// Inside a resolution scope the folder is looked at once and keeps that answer, renamed or not; after the scope it is
// looked at again, and a scope made while the folder is away keeps that it is away.
TEST_F(MySingleFolderTest, ResolutionScopeKeepsTheFirstAnswerForItsLife) {
    const QString path = m_dir.filePath(QStringLiteral("album"));
    const QString renamed = m_dir.filePath(QStringLiteral("album renamed"));
    ASSERT_TRUE(QDir().mkpath(path));
    const auto reference = FolderReference::forPath(path);
    ASSERT_TRUE(reference);
    {
        const FolderReference::ResolutionScope scope;
        EXPECT_EQ(reference->resolvedPath(), path);
        ASSERT_TRUE(QDir().rename(path, renamed));
        EXPECT_EQ(reference->resolvedPath(), path);
        {
            const FolderReference::ResolutionScope inner;
            EXPECT_EQ(reference->resolvedPath(), path);
        }
    }
    EXPECT_TRUE(reference->resolvedPath().isEmpty());
    {
        const FolderReference::ResolutionScope scope;
        EXPECT_TRUE(reference->resolvedPath().isEmpty());
        ASSERT_TRUE(QDir().rename(renamed, path));
        EXPECT_TRUE(reference->resolvedPath().isEmpty());
    }
    EXPECT_EQ(reference->resolvedPath(), path);
}

TEST_F(MySingleFolderTest, FolderInTheHomeTrashIsNotWriteableWhenTheTrashIsChecked) {
    const testing_support::ScopedEnv dataHome("XDG_DATA_HOME",
                                              QFile::encodeName(m_dir.filePath(QStringLiteral("data"))));
    const QString trashed = m_dir.filePath(QStringLiteral("data/Trash/files/album/day 1"));
    const QString kept = m_dir.filePath(QStringLiteral("photos/album"));
    ASSERT_TRUE(QDir().mkpath(trashed));
    ASSERT_TRUE(QDir().mkpath(kept));
    EXPECT_EQ(FreedesktopTrash::homeTrashPath(), m_dir.filePath(QStringLiteral("data/Trash")));

    EXPECT_TRUE(MySingleFolder(m_hub, trashed, false).isWriteableCheckingTrashed(false));
    EXPECT_FALSE(MySingleFolder(m_hub, trashed, false).isWriteableCheckingTrashed(true));
    EXPECT_TRUE(MySingleFolder(m_hub, kept, false).isWriteableCheckingTrashed(true));

    // A symbolic link into the trash is in the trash too.
    const QString link = m_dir.filePath(QStringLiteral("link"));
    ASSERT_EQ(::symlink(QFile::encodeName(trashed).constData(), QFile::encodeName(link).constData()), 0);
    EXPECT_FALSE(MySingleFolder(m_hub, link, false).isWriteableCheckingTrashed(true));
}

TEST_F(MySingleFolderTest, VolumeTrashDirectoriesFollowTheLayoutRules) {
    const QString top = m_dir.filePath(QStringLiteral("volume"));
    const QString uid = QString::number(::getuid());
    const QString home = m_dir.filePath(QStringLiteral("home/Trash"));
    const QString own = QDir(top).filePath(QStringLiteral(".Trash-") + uid + QStringLiteral("/files/a"));
    const QString shared = QDir(top).filePath(QStringLiteral(".Trash/") + uid + QStringLiteral("/files/b"));
    ASSERT_TRUE(QDir().mkpath(own));
    ASSERT_TRUE(QDir().mkpath(shared));

    EXPECT_TRUE(FreedesktopTrash::isInsideTrash(own, home, top));
    // "$topdir/.Trash" without the sticky bit may have been planted by anyone: not a trash.
    ASSERT_EQ(::chmod(QFile::encodeName(QDir(top).filePath(QStringLiteral(".Trash"))).constData(), 0777), 0);
    EXPECT_FALSE(FreedesktopTrash::isInsideTrash(shared, home, top));
    ASSERT_EQ(::chmod(QFile::encodeName(QDir(top).filePath(QStringLiteral(".Trash"))).constData(), 01777), 0);
    EXPECT_TRUE(FreedesktopTrash::isInsideTrash(shared, home, top));
    EXPECT_FALSE(FreedesktopTrash::isInsideTrash(top, home, top));
    EXPECT_FALSE(FreedesktopTrash::topDirectoryOf(m_dir.path()).isEmpty());
}

TEST_F(MySingleFolderTest, FileFormatTypeByExtension) {
    using F = FileFormat;
    const std::pair<const char*, FileFormat> kCases[] = {
        {"/p/a.jpg", F::kJpeg},          {"/p/a.JPEG", F::kJpeg},
        {"/p/a.jpe", F::kJpeg},          {"/p/a.HEIC", F::kHeif},
        {"/p/a.heif", F::kHeif},         {"/p/a.hif", F::kHeif},
        {"/p/a.CR2", F::kRaw},           {"/p/a.cr3", F::kRaw},
        {"/p/a.NEF", F::kRaw},           {"/p/a.arw", F::kRaw},
        {"/p/a.dng", F::kRaw},           {"/p/a.RAF", F::kRaw},
        {"/p/a.orf", F::kRaw},           {"/p/a.rw2", F::kRaw},
        {"/p/a.3fr", F::kRaw},           {"/p/a.x3f", F::kRaw},
        {"/p/a.tif", F::kTiff},          {"/p/a.TIFF", F::kTiff},
        {"/p/a.webp", F::kWebP},         {"/p/a.pict", F::kPict},
        {"/p/a.pct", F::kPict},          {"/p/a.pic", F::kPict},
        {"/p/a.gif", F::kGif},           {"/p/a.PNG", F::kPng},
        {"/p/a.avif", F::kAvif},         {"/p/a.MOV", F::kQuickTimeMovie},
        {"/p/a.qt", F::kQuickTimeMovie}, {"/p/a.mp4", F::kMpeg4Movie},
        {"/p/a.m4v", F::kMpeg4Movie},    {"/p/a.AVI", F::kOtherMovie},
        {"/p/a.mts", F::kOtherMovie},    {"/p/a.m2ts", F::kOtherMovie},
        {"/p/a.3gp", F::kOtherMovie},    {"/p/a.mkv", F::kOtherMovie},
        {"/p/a.mpg", F::kOtherMovie},    {"/p/a.wmv", F::kOtherMovie},
        {"/p/a.xmp", F::kUnsupported},   {"/p/a.txt", F::kUnsupported},
        {"/p/.jpg", F::kUnsupported},    {"/p.jpg/a", F::kUnsupported},
        {"/p/a", F::kUnsupported},       {"", F::kUnsupported},
    };
    for (const auto& [path, format] : kCases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(MySingleFolder::fileFormatTypeForMediumAtPath(QString::fromLatin1(path)), format);
    }
}

TEST_F(MySingleFolderTest, MakerModelStringJoinsTrimmedPartsOnce) {
    const std::tuple<const char*, const char*, const char*> kCases[] = {
        {"", "  ", "-"},
        {" Canon ", "", "Canon"},
        {"", "EOS R5", "EOS R5"},
        {"Canon", "Canon EOS R5", "Canon EOS R5"},
        {"CANON", "canon eos r5", "canon eos r5"},   // compared capitalised
        {"FUJIFILM", "X-T4", "FUJIFILM X-T4"},
        {"NIKON CORPORATION", "NIKON D750", "NIKON CORPORATION NIKON D750"},
    };
    for (const auto& [make, model, expected] : kCases) {
        SCOPED_TRACE(make);
        EXPECT_EQ(MySingleFolder::completeMakerModelString(QString::fromLatin1(make), QString::fromLatin1(model)),
                  QString::fromLatin1(expected));
    }
}

struct DstCase {
    const char* name;
    Date a;
    Date b;
    bool exception;
    bool bundling;
};

TEST_F(MySingleFolderTest, DstExceptionAndBundlingByUtcWallClock) {
    const DstCase kCases[] = {
        {"SameHour59Then00", utcDate(2021, 10, 31, 1, 59, 30), utcDate(2021, 10, 31, 1, 0, 10), true, true},
        {"SameHour00Then59", utcDate(2021, 10, 31, 1, 0, 0), utcDate(2021, 10, 31, 1, 59, 59), true, true},
        {"BTwoHoursLater", utcDate(2021, 3, 28, 0, 59, 0), utcDate(2021, 3, 28, 2, 0, 0), true, true},
        {"ATwoHoursLater", utcDate(2021, 3, 28, 3, 0, 0), utcDate(2021, 3, 28, 1, 59, 0), true, true},
        {"AfterFiveInTheMorning", utcDate(2021, 10, 31, 6, 59, 0), utcDate(2021, 10, 31, 6, 0, 0), false, false},
        {"HourApartWithoutEdgeMinutes", utcDate(2021, 10, 31, 1, 30, 0), utcDate(2021, 10, 31, 2, 30, 0), false, false},
        {"CloseTogether", utcDate(2021, 7, 4, 12, 0, 0), utcDate(2021, 7, 4, 12, 5, 0), false, true},
        {"FarApart", utcDate(2021, 7, 4, 1, 59, 0), utcDate(2021, 7, 4, 4, 0, 0), false, false},
        {"OutsideTheStampRange", Date::distantPast(), Date::distantPast().addingTimeInterval(3540), false, false},
    };
    for (const DstCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MySingleFolder::isDstExceptionForUtcDate(c.a, c.b), c.exception);
        EXPECT_EQ(MySingleFolder::isBundlingAllowedForUtcDates(c.a, c.b), c.bundling);
    }
}

TEST_F(MySingleFolderTest, SmallServicesOfTheRecord) {
    const QVariantMap infos{{QStringLiteral("PhotoshopDateCreated"), 1}, {QStringLiteral("XmpModifyDate"), 1}};
    EXPECT_TRUE(XmpDateRecords::hasXmpCrea(infos));
    EXPECT_FALSE(XmpDateRecords::hasXmpDigi(infos));
    EXPECT_TRUE(XmpDateRecords::hasXmpMod(infos));
    EXPECT_TRUE(XmpDateRecords::hasXmpDigi({{QStringLiteral("ExifDateTimeDigitized"), 1}}));

    MySingleFolder folder(m_hub, m_dir.path(), false);
    MySinglePic* jpg = addItem(folder, QStringLiteral("IMG_1.jpg"), utcDate(2021, 7, 4));
    EXPECT_EQ(folder.adaptedTargetName(QStringLiteral("Trip 01.CR2"), *jpg, false), QStringLiteral("Trip 01.jpg"));
    EXPECT_EQ(folder.adaptedTargetName(QStringLiteral("Trip 01.CR2000002"), *jpg, true),
              QStringLiteral("Trip 01.jpg000002"));
    EXPECT_EQ(folder.adaptedTargetName(QStringLiteral("Trip"), *jpg, false), QStringLiteral("Trip.jpg"));

    // A dependent's sidecars and its own extension go to the master; it keeps the XMP marker.
    MySinglePic* raw = addItem(folder, QStringLiteral("IMG_2.CR2"), utcDate(2021, 7, 4));
    MySinglePic* dependent = addItem(folder, QStringLiteral("IMG_2.JPG"), utcDate(2021, 7, 4));
    dependent->setSpSidecarExtensions({QStringLiteral("xmp"), QStringLiteral("aae")});
    MySingleFolder::makeImage(*dependent, *raw);
    EXPECT_EQ(raw->spSidecarExtensions(),
              (QStringList{QStringLiteral("aae"), QStringLiteral("JPG"), QStringLiteral("xmp")}));
    EXPECT_EQ(dependent->spSidecarExtensions(), QStringList{mediaItem::kXmpMasterMarker});

    folder.setColorIndex(7);
    EXPECT_EQ(folder.cacheableColorIndex(), 7);
    folder.setColorIndex(8);
    EXPECT_EQ(folder.cacheableColorIndex(), std::numeric_limits<int64_t>::max());
    m_hub.defaults.setValue(QStringLiteral("useMonoFolderColors"), true);
    folder.setColorIndex(1);
    EXPECT_EQ(folder.cacheableColorIndex(), std::numeric_limits<int64_t>::max());

    EXPECT_EQ(folder.sfPicDetailsAtIndex(0), jpg);
    EXPECT_EQ(folder.sfPicDetailsAtIndex(3), nullptr);
    EXPECT_EQ(folder.sfPicDetailsAtIndex(-1), nullptr);
    EXPECT_EQ(MySingleFolder(m_hub, m_dir.path(), false).sfFromIndexInSource(), -1);
}

TEST_F(MySingleFolderTest, ImportOptionCachesTakeTheSettingsThatHaveValues) {
    m_hub.defaults.registerDefaults({{QStringLiteral("withEmptyExifFixDate"), 2},
                                     {QStringLiteral("fixFinderDateOnImport"), false},
                                     {QStringLiteral("isMDTADateEnabled"), true}});
    MySingleFolder folder(m_hub, m_dir.path(), false);
    folder.cachePerFolderImportOptions();
    EXPECT_EQ(folder.perFolderImportOptions(),
              (QVariantMap{{QStringLiteral("withEmptyExifFixDate"), 2}, {QStringLiteral("intervalStepper"), 0.0}}));

    folder.cachePerImportImportOptions();
    folder.setKeyStatesAtImport({{QStringLiteral("fixFinderDateOnImport"), true}});
    folder.cachePerImportImportOptions();
    const QVariantList runs = folder.perImportImportOptions();
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].toMap(), (QVariantMap{{QStringLiteral("fixFinderDateOnImport"), false},
                                            {QStringLiteral("isMDTADateEnabled"), true}}));
    EXPECT_EQ(runs[1].toMap().value(QStringLiteral("fixFinderDateOnImport")), QVariant(true));
}

}   // namespace

// The import filter splits its text at blanks, points and commas and compares extensions without case; sidecars
// always pass (they follow their media), subfolders pass a keeping filter, and the names keep their order.
TEST_F(MySingleFolderTest, ImportFilterKeepsOrDropsTheListedKinds) {
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("sub")));
    const QStringList names = {"a.jpg", "b.CR2", "c.heic", "a.xmp", "a.aae", "sub", "noextension"};
    const struct {
        const char* filter;
        int64_t type;
        QStringList kept;
    } cases[] = {
        {"JPG,cr2", 0, {"a.jpg", "b.CR2", "a.xmp", "a.aae", "sub"}},
        {"jpg, .CR2 heic", 0, {"a.jpg", "b.CR2", "c.heic", "a.xmp", "a.aae", "sub"}},
        {"JPG,cr2", 1, {"c.heic", "a.xmp", "a.aae", "sub", "noextension"}},
        {"xmp", 1, {"a.jpg", "b.CR2", "c.heic", "a.xmp", "a.aae", "sub", "noextension"}},
        {"JPG", 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(MySingleFolder::filteredPaths(m_dir.path(), names, QString::fromLatin1(c.filter), c.type), c.kept);
    }

    // A queued batch that lost names to the filter marks the folder.
    MySingleFolder folder(m_hub, m_dir.path(), false);
    folder.addImagesToImport(names, QStringLiteral("heic"), 0);
    EXPECT_TRUE(folder.wasChangedFromImportFilter());
    const auto batch = folder.takeImagesToImport();
    ASSERT_TRUE(batch);
    ASSERT_EQ(batch->entries.size(), 4u);
    EXPECT_EQ(batch->entries[0].name, QStringLiteral("c.heic"));
}
