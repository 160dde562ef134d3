#include "media/item/ItemNewDates.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "saving/SavePhases.h"

#include "tests/saving/SavingTestDoubles.h"

#include "saving/PreSaveAlertModel.h"
#include "platform/Localized.h"
#include "tests/folders/FolderTestDoubles.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::utcDate;

namespace {

using namespace saving_testing;

class SavePhasesTest : public testing::Test, protected SavingFixture {
protected:
    SavePhasesTest() { m_hub.folders = {&m_folder}; }
    std::vector<MySinglePic*> items(int count) {
        std::vector<MySinglePic*> made;
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("f%1.jpg").arg(i);
            write(name);
            made.push_back(addFileItem(m_folder, name, utcDate(2020, 1, 1, 0, 0, i), i));
        }
        m_folder.sfUpdatePicsFromAndTill();
        return made;
    }
    SavePhases phases() { return SavePhases({m_ui, m_hub, errors, defaults, m_itemSave}); }

    MySingleFolder m_folder{media_testing::neutralHub(), path(), false};
    FakeSavingHub m_hub;
    FakeRunUi m_ui;
    FakeItemSave m_itemSave{defaults, errors};
};

// An item whose date could not be written keeps the folder's shift as its own change; the others are done.
TEST_F(SavePhasesTest, AFailedDateKeepsTheShiftAsTheItemsOwnChange) {
    const std::vector<MySinglePic*> pics = items(3);
    m_folder.setSfDateModificationsFromTimeInterval(3600, false);
    m_itemSave.failingSaves = {pics[1]};
    pics[1]->changeStates().setSaveErrorType(MySinglePic::SaveError::kDateTime);
    phases().saveThread(nullptr, SaveRenameProcessType::Save, false);
    EXPECT_EQ(m_itemSave.saved.size(), 3u);
    EXPECT_EQ(m_folder.sfEditMode(), EditMode::SingleItem);
    const MySingleFolder::DateModifications shift = m_folder.sfDateModifications();
    EXPECT_EQ(shift.value(MySingleFolder::kDmDirection), u"+"_s);
    for (const QString& key :
         {MySingleFolder::kDmDays, MySingleFolder::kDmHours, MySingleFolder::kDmMinutes, MySingleFolder::kDmSeconds}) {
        EXPECT_EQ(shift.value(key), u"0"_s);
    }
    EXPECT_EQ(pics[1]->dates().singlePicModification(), 3600.0);
    EXPECT_EQ(pics[0]->dates().singlePicModification(), 0.0);
    EXPECT_EQ(pics[1]->dates().spDateTimeModified(), utcDate(2020, 1, 1, 1, 0, 1));
}

TEST_F(SavePhasesTest, AWholeFolderSaveWithoutFailuresStaysInFolderMode) {
    items(2);
    m_folder.setSfDateModificationsFromTimeInterval(-120, true);
    phases().saveThread(nullptr, SaveRenameProcessType::Save, false);
    EXPECT_EQ(m_folder.sfEditMode(), EditMode::Folder);
    EXPECT_EQ(m_folder.sfDateModificationsTimeInterval(), 0.0);
}

// Only the changed items count and are written; with synchronisation off a plain save leaves no item verified.
TEST_F(SavePhasesTest, APlainSaveCountsTheChangedItemsOnly) {
    m_folder.setSfEditMode(EditMode::SingleItem);
    const std::vector<MySinglePic*> pics = items(10);
    for (int i : {2, 5, 7}) {
        pics[i]->dates().updateSinglePicModificationBy(60);
    }
    phases().saveThread(nullptr, SaveRenameProcessType::Save, false);
    EXPECT_EQ(m_ui.panel.maxValue(), 3.0);
    EXPECT_EQ(m_itemSave.saved, (std::vector{pics[2], pics[5], pics[7]}));
    EXPECT_EQ(m_ui.values, (std::vector<double>{0, 1, 2, 3}));
    for (const MySinglePic* pic : pics) {
        EXPECT_FALSE(pic->isVerifiedDuringSave());
    }
    // In the all-items mode every item is written and counted.
    m_itemSave.saved.clear();
    phases().saveThread(nullptr, SaveRenameProcessType::SaveThenRename, true);
    EXPECT_EQ(m_itemSave.saved.size(), 10u);
    EXPECT_TRUE(pics[0]->isVerifiedDuringSave());
}

TEST_F(SavePhasesTest, AFolderThatCannotBeWrittenReportsEveryCandidateAndKeepsItsChanges) {
    const std::vector<MySinglePic*> pics = items(2);
    m_folder.setSfDateModificationsFromTimeInterval(60, false);
    ASSERT_TRUE(QDir().rename(path(), tempPath(u"elsewhere"_s)));
    phases().saveThread(nullptr, SaveRenameProcessType::Save, false);
    EXPECT_TRUE(m_itemSave.saved.empty());
    ASSERT_EQ(m_itemSave.invalidated.size(), 2u);
    EXPECT_EQ(m_itemSave.invalidated[0].second, SaveErrorId::Missing);
    EXPECT_EQ(m_folder.sfDateModificationsTimeInterval(), 60.0);
}

TEST(SavePhasesRules, WhichItemsSyncTheirXmpDates) {
    MySingleFolder folder{media_testing::neutralHub(), u"/p"_s, false};
    struct Case {
        const char* name;
        int32_t type;
        std::function<void(MySinglePic&)> set;
        bool syncs;
    };
    const Case cases[] = {
        {"ExifDated", 1, [](MySinglePic&) {}, true},
        {"TiffDated", 10, [](MySinglePic&) {}, true},
        {"FileDated", 11, [](MySinglePic&) {}, false},
        {"NoDateSource", 0, [](MySinglePic&) {}, false},
        {"DateFromXmp", 1, [](MySinglePic& p) { p.dates().setIsCreaXmp(true); }, false},
        {"SaveError", 1, [](MySinglePic& p) { p.changeStates().setSaveErrorType(MySinglePic::SaveError::kDateTime); },
         false},
        {"ChangedOnDisk", 1, [](MySinglePic& p) { p.setIsInvalidDueToChangesAfterImport(true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MySinglePic pic(u"a.jpg"_s, folder, dateSource::fromNumber(c.type), utcDate(2020, 1, 1));
        c.set(pic);
        EXPECT_EQ(SavePhases::shouldSyncXmpChangesForPic(pic), c.syncs);
    }
}

TEST(PreSaveAlertModelTest, RowsTextsAndHeadlines) {
    MySingleFolder folder{media_testing::neutralHub(), u"/p"_s, false};
    MySinglePic* a = folder_testing::addItem(folder, u"a.CR2"_s, utcDate(2020, 1, 1));
    MySinglePic* partner = folder_testing::addDependent(folder, *a, u"a.JPG"_s);
    MySinglePic* b = folder_testing::addItem(folder, u"b.jpg"_s, utcDate(2020, 1, 2));
    a->setIndexInSource_full(5);
    b->setIndexInSource_full(2);
    const QString ambiguous = ItemNewDates::PreSaveErrorKey::kAmbiguousStamp;
    const QString notFound = u"error_05_notFound"_s;

    const PreSaveAlertModel one({{notFound, {b}}}, SaveRenameProcessType::Save);
    EXPECT_EQ(one.headline(), platform::localized(u"preSaveSummary_header_single"_s));
    EXPECT_EQ(one.confirmButtonTitle(), platform::localized(u"preSaveSummary_submit_save"_s));

    // One item under two keys: "_multi", one row, the texts joined; a group's problem shows on both members.
    const PreSaveAlertModel two({{notFound, {b}}, {ambiguous, {b, a}}}, SaveRenameProcessType::Rename);
    EXPECT_EQ(two.problemCount(), 3);
    EXPECT_EQ(two.headline(), platform::localized(u"preRenameSummary_header_multi"_s));
    EXPECT_EQ(two.allSortedPicsWithError(), (std::vector<const MySinglePic*>{b, a}));
    EXPECT_EQ(two.problemsText(*b),
              PreSaveAlertModel::tableTextForKey(ambiguous) + u",  "_s + PreSaveAlertModel::tableTextForKey(notFound));
    EXPECT_EQ(two.errorsForPic(*partner), QStringList{ambiguous});
}

TEST(PreSaveAlertModelTest, SelectionAfterAbort) {
    MySingleFolder folder{media_testing::neutralHub(), u"/p"_s, true};
    MySinglePic* a = folder_testing::addItem(folder, u"a.jpg"_s, utcDate(2020, 1, 1));
    MySinglePic* b = folder_testing::addItem(folder, u"b.jpg"_s, utcDate(2020, 1, 2));
    MySinglePic* c = folder_testing::addItem(folder, u"c.jpg"_s, utcDate(2020, 1, 3));
    const auto oneByOne = PreSaveAlertModel::selectionAfterAbort({a, b, c}, {b, c}, EditMode::SingleItem, {a, b, c});
    ASSERT_TRUE(oneByOne);
    EXPECT_EQ(oneByOne->multiSelection, (std::vector{b, c}));
    EXPECT_EQ(oneByOne->main, b);
    const auto wholeFolder = PreSaveAlertModel::selectionAfterAbort({a, b, c}, {b, c}, EditMode::Folder, {a, b, c});
    EXPECT_TRUE(wholeFolder->multiSelection.empty());
    EXPECT_EQ(wholeFolder->main, b);
    EXPECT_EQ(PreSaveAlertModel::selectionAfterAbort({c}, {}, EditMode::Folder, {b, c})->main, c);
    EXPECT_FALSE(PreSaveAlertModel::selectionAfterAbort({}, {a}, EditMode::Folder, {a}));
}

TEST(ProgressSheetModelTest, StepsBarsAndLiveText) {
    const std::pair<int64_t, int64_t> steps[] = {{-5, 1}, {0, 1}, {9, 1}, {10, 1}, {99, 9}, {250, 25}, {10000, 25}};
    for (const auto& [count, step] : steps) {
        EXPECT_EQ(ProgressSheetModel::piValueForCount(count), step) << count;
    }
    ProgressSheetModel panel(45, 30);
    panel.setUp(false);
    panel.setUp(true);
    EXPECT_EQ(panel.height(), ProgressSheetModel::kHeightWithCancel);
    panel.enableSecondary(false);
    panel.enableSecondary(false);
    EXPECT_EQ(panel.mainBarY(), 50);
    EXPECT_EQ(panel.secondBarY(), 35);
    panel.disableSecondary();
    panel.disableSecondary();
    EXPECT_EQ(panel.mainBarY(), 45);
    panel.setUp(false, u"%1 of %2"_s, 0);
    EXPECT_EQ(panel.status(), u"%1 of %2"_s);   // a maximum of exactly 1 shows the format as it stands
    panel.setUp(false, u"%1 of %2"_s, 120);
    panel.setValue(50);
    EXPECT_EQ(panel.status(), u"50 of 120"_s);
}

}   // namespace
