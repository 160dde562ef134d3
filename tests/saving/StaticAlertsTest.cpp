#include "media/item/ItemVerification.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "saving/StaticAlerts.h"
#include "tests/media/MediaTestDoubles.h"

#include "tests/saving/SavingTestDoubles.h"

#include "platform/NotificationCenter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::utcDate;

namespace {

using namespace saving_testing;

class FakeWarningsHub : public StaticAlerts::Hub {
public:
    std::vector<MySinglePic*> sourceFull() const override { return source; }
    std::vector<MySinglePic*> filteredSource() const override { return source; }
    MySinglePic* mainItem() const override { return main; }
    void selectThumb(MySinglePic& pic) override { selected = &pic; }
    void showPicInfos() override { ++infosShown; }
    void updateAlertsUIState(bool any) override { uiState = any; }
    void updateAlertsButtonsPrevState(bool enabled) override { previous = enabled; }
    void updateAlertsButtonsNextState(bool enabled) override { next = enabled; }
    // No info popover, date view, folder verification or full-screen button around the register.
    void selectFolderWithCurrentImage() override {}
    bool isBivActivated() const override { return false; }
    bool isThumbDateViewActive() const override { return false; }
    void didChangeContentAtFolder(MediaFolder&) override {}
    void validateFspButtonState() override {}
    bool autoShowAlertTextPopover() const override { return true; }

    std::vector<MySinglePic*> source;
    MySinglePic* main = nullptr;
    MySinglePic* selected = nullptr;
    int infosShown = 0;
    bool uiState = true;
    bool previous = true;
    bool next = true;
};

class StaticAlertsTest : public testing::Test, protected SavingFixture {
protected:
    MySinglePic* item(MySingleFolder& folder, const QString& name, platform::Date date,
                      DateSource spType = DateSource::ExifOriginal) {
        MySinglePic* pic = addFileItem(folder, name, date, static_cast<int64_t>(m_hub.source.size()));
        pic->setSpType(spType);
        m_hub.source.push_back(pic);
        return pic;
    }

    FakeWarningsHub m_hub;
    StaticAlerts m_alerts{m_hub};
};

// Adding is incremental: a type an item no longer has stays until the full rebuild, while the views' mark follows the
// item's conditions; a trashed item shows no mark even while it is still listed.
TEST_F(StaticAlertsTest, TypesAreAddedIncrementallyAndDroppedByTheFullRebuild) {
    MySingleFolder folder{media_testing::neutralHub(), path(), false};
    MySinglePic* both = item(folder, u"a.jpg"_s, utcDate(2020, 1, 1));
    MySinglePic* missing = item(folder, u"b.jpg"_s, utcDate(2020, 1, 2));
    MySinglePic* clean = item(folder, u"c.jpg"_s, utcDate(2020, 1, 3));
    both->setHasRenameError(1);
    both->changeStates().setSaveErrorType(MySinglePic::SaveError::kLocation);
    missing->verification().setFileUnchangedState(MySinglePic::FileState::Missing);

    m_alerts.validateStaticAlertsForPics(m_hub.source);
    EXPECT_EQ(m_alerts.picsWithStaticAlerts(), (QSet<const MySinglePic*>{both, missing}));
    EXPECT_EQ(m_alerts.picsWithStaticAlertOfType(StaticAlerts::kSaveError), QSet<const MySinglePic*>{both});
    EXPECT_EQ(m_alerts.picsWithStaticAlertOfType(StaticAlerts::kRenameError), QSet<const MySinglePic*>{both});
    EXPECT_EQ(m_alerts.picsWithStaticAlertOfType(StaticAlerts::kFileMissing), QSet<const MySinglePic*>{missing});
    EXPECT_FALSE(m_alerts.hasPicStaticAlert(*clean));

    both->setHasRenameError(0);
    m_alerts.validateStaticAlertsForPics({both});
    EXPECT_TRUE(m_alerts.picsWithStaticAlertOfType(StaticAlerts::kRenameError).contains(both));
    EXPECT_TRUE(m_alerts.hasPicStaticAlert(*both));

    // An item without any warning leaves the register and asks for a rebuild.
    missing->verification().setFileUnchangedState(MySinglePic::FileState::Unchanged);
    m_alerts.validateStaticAlertsForPics({missing});
    EXPECT_FALSE(m_alerts.picsWithStaticAlerts().contains(missing));
    EXPECT_TRUE(m_alerts.didStaticAlertsChange());
    m_alerts.validateAlerts();
    EXPECT_FALSE(m_alerts.didStaticAlertsChange());
    EXPECT_FALSE(m_alerts.hasTypeSet(StaticAlerts::kRenameError));
    EXPECT_FALSE(m_alerts.hasTypeSet(StaticAlerts::kFileMissing));
    EXPECT_EQ(m_alerts.picsWithStaticAlerts(), QSet<const MySinglePic*>{both});
    EXPECT_TRUE(m_hub.uiState);

    both->setIsMovedToTrash(true);
    EXPECT_TRUE(m_alerts.picsWithStaticAlertOfType(StaticAlerts::kSaveError).contains(both));
    EXPECT_FALSE(m_alerts.hasPicStaticAlert(*both));

    // A folder that closes takes its items out of the register.
    m_alerts.removeFolderFromStaticAlerts(folder);
    EXPECT_TRUE(m_alerts.picsWithStaticAlerts().isEmpty());
    EXPECT_FALSE(m_alerts.picsWithStaticAlertOfType(StaticAlerts::kSaveError).contains(both));
    // Also an item only listed under a type (validated alone, never registered): nothing the register holds may
    // outlive its folder.
    ASSERT_TRUE(m_alerts.validateStaticAlertsForPic(*both));
    m_alerts.removeFolderFromStaticAlerts(folder);
    EXPECT_FALSE(m_alerts.picsWithStaticAlertOfType(StaticAlerts::kSaveError).contains(both));

    // Every folder closed: nothing is left.
    m_alerts.validateStaticAlertsForPics(m_hub.source);
    m_alerts.clear();
    EXPECT_TRUE(m_alerts.picsWithStaticAlerts().isEmpty());
    EXPECT_FALSE(m_alerts.hasTypeSet(StaticAlerts::kSaveError));
}

// The settings, the system zone and the time-zone sheet ask for a validation by a notification: named with a folder,
// only that folder's items are taken in; without one, the whole register is rebuilt.
TEST_F(StaticAlertsTest, AValidationRequestTakesInTheFolderItNamesOrEverything) {
    MySingleFolder first{media_testing::neutralHub(), path(), false};
    MySingleFolder second{media_testing::neutralHub(), path(), false};
    MySinglePic* inFirst = item(first, u"a.jpg"_s, utcDate(2020, 1, 1));
    MySinglePic* inSecond = item(second, u"b.jpg"_s, utcDate(2020, 1, 2));
    inFirst->setHasRenameError(1);
    inSecond->setHasRenameError(1);
    platform::NotificationCenter& center = platform::NotificationCenter::main();

    center.post(notifications::kStaticAlertsNeedValidation, &first);
    EXPECT_EQ(m_alerts.picsWithStaticAlerts(), QSet<const MySinglePic*>{inFirst});
    EXPECT_TRUE(m_hub.uiState);

    center.post(notifications::kStaticAlertsNeedValidation);
    EXPECT_EQ(m_alerts.picsWithStaticAlerts(), (QSet<const MySinglePic*>{inFirst, inSecond}));
}

// After a date change, "before 1970" is decided by each item's own folder, also when the list spans folders whose
// first dates lie on different sides of 1970.
TEST_F(StaticAlertsTest, TheSpecialRecheckDecidesBefore1970PerItemsFolder) {
    // File-dated items carry these warnings too; off, type 5 is their only one.
    defaults.setValue(u"highlightMediaWithoutEmbeddedMetas"_s, false);
    defaults.setValue(u"highlightMediaPreferringFileDate"_s, false);
    MySingleFolder recent{media_testing::neutralHub(), path(), false};
    MySingleFolder old{media_testing::neutralHub(), tempPath(u"old"_s), false};
    MySinglePic* modern = item(recent, u"a.jpg"_s, utcDate(2001, 5, 1), DateSource::StillFileDate);
    MySinglePic* early = item(old, u"b.jpg"_s, utcDate(1965, 5, 1), DateSource::StillFileDate);
    MySinglePic* embedded = item(old, u"c.jpg"_s, utcDate(1966, 5, 1), DateSource::ExifOriginal);
    recent.sfUpdatePicsFromAndTill();
    old.sfUpdatePicsFromAndTill();
    ASSERT_TRUE(early->changeStates().isMetaLessWith70Problem());

    int posted = 0;
    const auto token = platform::NotificationCenter::main().observe(StaticAlerts::kFilterRelevantChangeWasMade,
                                                                    [&](const platform::Notification&) { ++posted; });
    m_alerts.validateSpecialAlertsForPics({modern, early, embedded});
    EXPECT_EQ(m_alerts.picsWithStaticAlertOfType(StaticAlerts::kBefore1970), QSet<const MySinglePic*>{early});
    EXPECT_TRUE(m_alerts.picsWithStaticAlerts().contains(early));
    EXPECT_FALSE(m_alerts.picsWithStaticAlerts().contains(modern));
    EXPECT_EQ(posted, 1);

    // Shifted back past 1970 the item leaves type 5 (the emptied set goes) and the register.
    early->dates().setSpDateTimeOriginal(utcDate(1975, 5, 1));
    old.sfUpdatePicsFromAndTill();
    m_alerts.validateSpecialAlertsForPics({early});
    EXPECT_FALSE(m_alerts.hasTypeSet(StaticAlerts::kBefore1970));
    EXPECT_FALSE(m_alerts.picsWithStaticAlerts().contains(early));
    m_alerts.validateSpecialAlertsForPics({early});
    EXPECT_EQ(posted, 2);   // nothing changed the second time
}

TEST_F(StaticAlertsTest, JumpingSelectsTheNeighbouringWarnedItem) {
    MySingleFolder folder{media_testing::neutralHub(), path(), false};
    std::vector<MySinglePic*> pics;
    for (int i = 0; i < 5; ++i) {
        pics.push_back(item(folder, u"p%1.jpg"_s.arg(i), utcDate(2020, 1, 1 + i)));
    }
    pics[1]->setHasRenameError(1);
    pics[3]->setHasRenameError(1);
    m_alerts.validateStaticAlertsForPics(pics);
    struct Case {
        const char* name;
        int main;   // -1: no main item
        bool forward;
        int expected;   // -1: nothing selected
    };
    const Case cases[] = {
        {"NextWithoutMainIsTheFirst", -1, true, 1}, {"PreviousWithoutMainIsTheLast", -1, false, 3},
        {"NextAfterTheMainItem", 1, true, 3},       {"PreviousBeforeTheMainItem", 3, false, 1},
        {"NothingAfterTheLast", 3, true, -1},       {"NothingBeforeTheFirst", 0, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_hub.main = c.main < 0 ? nullptr : pics[static_cast<size_t>(c.main)];
        m_hub.selected = nullptr;
        m_alerts.jumpToAlert(c.forward);
        EXPECT_EQ(m_hub.selected, c.expected < 0 ? nullptr : pics[static_cast<size_t>(c.expected)]);
    }
    // The buttons tell whether a warned item lies before and after the main item.
    m_hub.main = pics[2];
    m_alerts.validateAlerts();
    EXPECT_TRUE(m_hub.previous);
    EXPECT_TRUE(m_hub.next);
    m_hub.main = pics[4];
    m_alerts.validateAlertButtons();
    EXPECT_TRUE(m_hub.previous);
    EXPECT_FALSE(m_hub.next);
}

TEST(StaticAlertsServices, RepeatedSettingsValuesAndTheDayCountField) {
    FakeWarningsHub hub;
    StaticAlerts alerts{hub};
    const QString key = u"values.showGrid"_s;
    EXPECT_TRUE(alerts.isValueChanged(u"A"_s, key));
    EXPECT_FALSE(alerts.isValueChanged(u"A"_s, key));
    EXPECT_TRUE(alerts.isValueChanged(u"B"_s, key));
    alerts.deleteValueForUserDefaultsKeyPath(key);
    EXPECT_TRUE(alerts.isValueChanged(u"B"_s, key));
    EXPECT_TRUE(alerts.isValueChanged(u"B"_s, u"other"_s));

    EXPECT_EQ(StaticAlerts::dayCountTextAtEndOfEditing(u""_s), u"0"_s);
    EXPECT_EQ(StaticAlerts::dayCountTextAtEndOfEditing(u"12"_s), u"12"_s);
}

// A validation queued for a later pass of the main loop does nothing once the register is gone.
TEST_F(StaticAlertsTest, AQueuedValidationOutlivedByTheRegisterDoesNothing) {
    FakeWarningsHub hub;
    auto alerts = std::make_unique<StaticAlerts>(hub);
    alerts->delayedValidateAlerts();
    alerts.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(hub.uiState);   // untouched: the validation would have turned it off for an empty register
}

}   // namespace
