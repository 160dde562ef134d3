// The temporary import options: the request they make, their warnings, the compact sheet's sections and the sheet's
// width; and a drop that waits for the options sheet and is imported with its request.

#include "folders/DroppedItem.h"
#include "folders/import/ImportOptions.h"
#include "folders/import/ImportRequest.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "platform/UserDefaults.h"
#include "tests/folders/DropFixture.h"
#include "tests/folders/ImportTestSupport.h"
#include "tests/media/StillFileBuilders.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using import_testing::runUntil;
using import_testing::writeFile;

QStringList sortedKeys(const QVariantMap& map) {
    QStringList keys = map.keys();
    keys.sort();
    return keys;
}

TEST(ImportOptions, RequestOfTheConfirmedSheet) {
    import_testing::SettingsHub hub;
    platform::UserDefaults& defaults = hub.defaults;
    defaults.setValue(QStringLiteral("tioFilterValues"), QStringLiteral(" .mov"));
    defaults.setValue(QStringLiteral("tioFilterType"), 1);
    defaults.setValue(QStringLiteral("prefFixDateDate"), 1'600'000'000.0);
    defaults.setValue(QStringLiteral("prefFixDateStepValue"), 15);
    defaults.setValue(QStringLiteral("prefFixDateStepperKind"), 2);

    ImportOptions options;
    options.folderType = 1;
    options.editMode = 1;
    options.addSubfolders = true;
    options.dateSequenceEnabled = true;
    options.adaptedTZ = true;
    options.zoneValue = QStringLiteral("Europe/Berlin");
    options.altTargetMode = true;
    QVariantMap request = options.request(defaults, true);
    const QStringList expected{"createFileGroups",
                               "fixFinderDateOnImport",
                               "isCommandKeyDown",
                               "isControlKeyDown",
                               "isShiftKeyDown",
                               "isSubFolderAutoImportEnabled",
                               "tioAdaptedTZ",
                               "tioAddToShelf",
                               "tioDateSequenceDate",
                               "tioDateSequenceEnabled",
                               "tioDateSequenceStepValue",
                               "tioDateSequenceStepperKind",
                               "tioFilterType",
                               "tioFilterValues"};
    EXPECT_EQ(sortedKeys(request), expected);
    EXPECT_TRUE(request.value("isCommandKeyDown").toBool());
    EXPECT_FALSE(request.value("isShiftKeyDown").toBool());
    EXPECT_TRUE(request.value("isControlKeyDown").toBool());
    EXPECT_TRUE(request.value("tioAddToShelf").toBool());
    EXPECT_DOUBLE_EQ(request.value("tioDateSequenceDate").toDouble(), 1'600'000'000.0);
    EXPECT_EQ(request.value("tioDateSequenceStepValue").toLongLong(), 15);
    EXPECT_EQ(request.value("tioDateSequenceStepperKind").toLongLong(), 2);
    const QVariantMap zone = request.value("tioAdaptedTZ").toMap();
    EXPECT_EQ(zone.value("tioAdaptedValue").toString(), "Europe/Berlin");
    EXPECT_TRUE(zone.value("tioIsAltTargetMode").toBool());
    // The filter is off: no filter text and kind 0, whatever the settings hold.
    EXPECT_EQ(request.value("tioFilterValues").toString(), "");
    EXPECT_EQ(request.value("tioFilterType").toLongLong(), 0);

    options.filterEnabled = true;
    request = options.request(defaults, false);
    EXPECT_EQ(request.value("tioFilterValues").toString(), " .mov");
    EXPECT_EQ(request.value("tioFilterType").toLongLong(), 1);

    // The express type switches the zone off; even a zone forced on afterwards is not sent with it.
    options.setFolderType(2);
    EXPECT_FALSE(options.adaptedTZ);
    EXPECT_FALSE(options.isZoneOptionEnabled());
    options.adaptedTZ = true;
    request = options.request(defaults, false);
    EXPECT_TRUE(request.contains("tioAdaptedTZ"));
    EXPECT_TRUE(request.value("tioAdaptedTZ").isNull());
    EXPECT_TRUE(request.value("isShiftKeyDown").toBool());
    EXPECT_FALSE(request.value("isCommandKeyDown").toBool());
    // No zone chosen: null as well.
    options.setFolderType(0);
    options.adaptedTZ = true;
    options.zoneValue.reset();
    EXPECT_TRUE(options.request(defaults, false).value("tioAdaptedTZ").isNull());
}

TEST(ImportOptions, FirstValuesFollowTheKeysAndSettings) {
    import_testing::SettingsHub hub;
    platform::UserDefaults& defaults = hub.defaults;
    defaults.setValue(QStringLiteral("folderType"), 1);
    defaults.setValue(QStringLiteral("folderMode"), 1);
    defaults.setValue(QStringLiteral("isSubFolderAutoImportEnabled"), true);
    defaults.setValue(QStringLiteral("createFileGroups"), false);
    ImportOptions options = ImportOptions::initial(defaults, true, false, false);
    EXPECT_EQ(options.folderType, 2);
    EXPECT_EQ(options.editMode, 1);   // "folderMode" 1 inverts Control
    EXPECT_TRUE(options.addSubfolders);
    EXPECT_FALSE(options.groupFiles);
    EXPECT_FALSE(options.dateSequenceEnabled);
    EXPECT_FALSE(options.filterEnabled);
    options = ImportOptions::initial(defaults, false, true, true);
    EXPECT_EQ(options.folderType, 0);
    EXPECT_EQ(options.editMode, 0);

    defaults.setValue(QStringLiteral("tioFilterValues"), QString());
    ImportOptions::prepareFilterDefault(defaults);
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("tioFilterValues")), " .mov, .mp4, .avi");
    defaults.setValue(QStringLiteral("tioFilterValues"), QStringLiteral(".jpg"));
    ImportOptions::prepareFilterDefault(defaults);
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("tioFilterValues")), ".jpg");
}

TEST(ImportOptions, DateSequenceWarnings) {
    struct Case {
        const char* name;
        int type;
        int mode;
        bool sequence;
        bool singleFiles, partialFolderMode, partialIgnores;
        bool typeRed, modeRed;
        const char* image;
        const char* first;
        QStringList second;
    };
    const Case cases[] = {
        {"no sequence", 2, 0, false, true, true, true, false, false, "", "", {}},
        {"sequence fits", 1, 1, true, false, true, true, false, false, "", "", {}},
        {"express",
         2,
         1,
         true,
         false,
         false,
         false,
         true,
         false,
         "alert",
         "tioTooltipAlignFolderWarning_summary_1_a",
         {"tioTooltipAlignFolderWarning_summary_2_b"}},
        {"folder mode",
         0,
         0,
         true,
         false,
         false,
         false,
         false,
         true,
         "alert",
         "tioTooltipAlignFolderWarning_summary_1_a",
         {"tioTooltipAlignFolderWarning_summary_2_a"}},
        {"partial folder in folder mode",
         0,
         1,
         true,
         true,
         true,
         false,
         false,
         false,
         "alertB",
         "tioTooltipAlignFolderWarning_summary_1_b",
         {"tioTooltipAlignFolderWarning_summary_2_a"}},
        {"partial folders without single files", 0, 1, true, false, true, true, false, false, "", "", {}},
        {"both causes",
         2,
         1,
         true,
         true,
         true,
         false,
         true,
         false,
         "alert",
         "tioTooltipAlignFolderWarning_summary_1_c",
         {"tioTooltipAlignFolderWarning_summary_2_a", "tioTooltipAlignFolderWarning_summary_2_b"}},
    };
    for (const Case& c : cases) {
        ImportOptions options;
        options.folderType = c.type;
        options.editMode = c.mode;
        options.dateSequenceEnabled = c.sequence;
        const ImportOptionsWarnings warnings =
            ImportOptionsWarnings::of(options, c.singleFiles, c.partialFolderMode, c.partialIgnores);
        EXPECT_EQ(warnings.typeWarning, c.typeRed) << c.name;
        EXPECT_EQ(warnings.modeWarning, c.modeRed) << c.name;
        EXPECT_EQ(warnings.alertImage, QLatin1String(c.image)) << c.name;
        EXPECT_EQ(warnings.summaryFirstKey, QLatin1String(c.first)) << c.name;
        EXPECT_EQ(warnings.summarySecondKeys, c.second) << c.name;
        EXPECT_EQ(warnings.summary().isEmpty(), QLatin1String(c.image).isEmpty()) << c.name;
    }
}

TEST(ImportOptions, CompactSectionsAndSheetWidth) {
    using S = ImportOptions::Sections;
    const std::pair<S, S> shown[] = {
        {{true, true, true}, {true, false, false}},   {{true, true, false}, {true, false, false}},
        {{true, false, true}, {true, false, false}},  {{false, true, true}, {false, true, false}},
        {{false, false, true}, {false, false, true}}, {{false, false, false}, {false, false, false}},
    };
    for (const auto& [open, expected] : shown) {
        EXPECT_EQ(importsheet::compactSections(open), expected);
    }
    EXPECT_EQ(importsheet::sectionToCloseAfterOpening(2, {true, false, true}), 0);
    EXPECT_EQ(importsheet::sectionToCloseAfterOpening(0, {true, true, false}), 1);
    EXPECT_EQ(importsheet::sectionToCloseAfterOpening(1, {false, true, false}), std::nullopt);
    EXPECT_TRUE(importsheet::isCompact(899.5));
    EXPECT_FALSE(importsheet::isCompact(900.0));

    // A picker that grows: the button follows it, the sheet widens by an even amount about its centre.
    importsheet::SheetWidth width = importsheet::sheetWidth(20, 300, 60, 420, 100, 420);
    EXPECT_DOUBLE_EQ(width.buttonX, 325);
    EXPECT_DOUBLE_EQ(width.rowWidth, 400);
    EXPECT_DOUBLE_EQ(width.sheetWidth, 454);
    EXPECT_DOUBLE_EQ(width.sheetX, 83);
    // An odd difference is rounded up to an even one.
    width = importsheet::sheetWidth(20, 300, 60, 420, 100, 421);
    EXPECT_DOUBLE_EQ(width.sheetWidth, 455);
    EXPECT_DOUBLE_EQ(width.sheetX, 83);
    // A small picker: the rows keep 350, the sheet never gets narrower than its design.
    width = importsheet::sheetWidth(20, 100, 60, 420, 100, 460);
    EXPECT_DOUBLE_EQ(width.rowWidth, 350);
    EXPECT_DOUBLE_EQ(width.sheetWidth, 420);
    EXPECT_DOUBLE_EQ(width.sheetX, 120);
}

// The drop's keys as a test holds them.
class KeyedBookkeeping : public import_testing::TestBookkeeping {
public:
    using TestBookkeeping::TestBookkeeping;
    DropKeys currentDropKeys() const override { return keys; }
    DropKeys keys;
};

class ImportOptionsDropTest : public import_testing::DropFixture<KeyedBookkeeping> {
protected:
    ImportOptionsDropTest() { m_bookkeeping.ui.hasOptionsSheet = true; }
};

// The first drop's keys set the sheet's import type; a later drop shows the user's last choices whatever keys are
// held; while the sheet is up the drop waits with the imports silenced, and the confirmed request is the folder's.
TEST_F(ImportOptionsDropTest, DropWaitsForTheSheetAndTakesItsRequest) {
    m_hub.defaults.setValue(QStringLiteral("folderType"), 1);
    m_bookkeeping.keys.shift = true;
    m_bookkeeping.ui.holdOptions = true;
    m_collection.processDroppedFolders({itemOf(folderWith("A", {"a.jpg"}))});
    EXPECT_EQ(m_bookkeeping.ui.optionsSheets, 1);
    EXPECT_TRUE(m_collection.isDropWaiting());
    EXPECT_TRUE(m_bookkeeping.areImportsSilenced());
    EXPECT_EQ(m_collection.tempImportOptions().folderType, 2);
    EXPECT_EQ(m_collection.count(), 0);

    m_collection.tempImportOptions().setFolderType(0);
    m_collection.tempImportOptions().editMode = 1;
    m_collection.closeTemporaryImportOptions();
    EXPECT_FALSE(m_collection.isDropWaiting());
    EXPECT_FALSE(m_bookkeeping.areImportsSilenced());
    ASSERT_TRUE(importsEnded());
    MySingleFolder* a = open("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->modifyImportBecauseOfCommand(), 0);
    EXPECT_EQ(a->sfEditMode(), EditMode::SingleItem);
    EXPECT_EQ(a->keyStatesAtImport().size(), 14);

    // The keys of a second drop do not change the kept options.
    m_bookkeeping.keys = {true, false, false, false};
    m_bookkeeping.ui.holdOptions = false;
    m_collection.processDroppedFolders({itemOf(folderWith("B", {"b.jpg"}))});
    ASSERT_TRUE(importsEnded());
    EXPECT_EQ(m_bookkeeping.ui.optionsSheets, 2);
    ASSERT_NE(open("B"), nullptr);
    EXPECT_EQ(open("B")->modifyImportBecauseOfCommand(), 0);
    EXPECT_EQ(open("B")->sfEditMode(), EditMode::SingleItem);
}

// With the sheet switched off a drop goes on with its keys, unless Option is held.
TEST_F(ImportOptionsDropTest, SheetSwitchedOffShowsOnlyWithOption) {
    m_hub.defaults.setValue(QStringLiteral("isAlwaysShowOptionsDisabled"), true);
    m_bookkeeping.keys.shift = true;
    m_collection.processDroppedFolders({itemOf(folderWith("A", {"a.jpg"}))});
    ASSERT_TRUE(importsEnded());
    EXPECT_EQ(m_bookkeeping.ui.optionsSheets, 0);
    ASSERT_NE(open("A"), nullptr);
    EXPECT_EQ(open("A")->modifyImportBecauseOfCommand(), ImportRequest::kExpressModifier);

    m_bookkeeping.keys = {false, false, false, true};
    m_bookkeeping.ui.onOptions = [](MyDroppedFolders& collection) { collection.tempImportOptions().setFolderType(1); };
    m_collection.processDroppedFolders({itemOf(folderWith("B", {"b.jpg"}))});
    ASSERT_TRUE(importsEnded());
    EXPECT_EQ(m_bookkeeping.ui.optionsSheets, 1);
    ASSERT_NE(open("B"), nullptr);
    EXPECT_EQ(open("B")->modifyImportBecauseOfCommand(), 1);
}

// A change of the system's zone while the sheet holds the drop (and the imports) waits for the imports to resume; it
// is handled then, unless the zone is back to what it was when the sheet was shown.
TEST_F(ImportOptionsDropTest, AZoneChangeWaitsForTheSheet) {
    int refreshes = 0;
    ImportBookkeeping::Peers peers;
    peers.systemTimeZoneDidChange = [&refreshes] { ++refreshes; };
    m_bookkeeping.setPeers(peers);
    m_bookkeeping.ui.holdOptions = true;
    testing_support::ScopedEnv berlin("TZ", "Europe/Berlin");
    struct Case {
        const char* zoneAtConfirm;
        int refreshes;
    };
    const Case cases[] = {{"Asia/Tokyo", 1}, {"Europe/Berlin", 0}};
    int n = 0;
    for (const Case& c : cases) {
        refreshes = 0;
        m_collection.processDroppedFolders({itemOf(folderWith(QStringLiteral("F%1").arg(n++), {"a.jpg"}))});
        ASSERT_TRUE(m_collection.isDropWaiting());
        {
            testing_support::ScopedEnv tokyo("TZ", "Asia/Tokyo");
            m_bookkeeping.systemTimeZoneDidChange();
        }
        EXPECT_TRUE(m_bookkeeping.isTimezoneRefreshPaused()) << c.zoneAtConfirm;
        EXPECT_EQ(refreshes, 0) << c.zoneAtConfirm;
        testing_support::ScopedEnv atConfirm("TZ", c.zoneAtConfirm);
        m_collection.closeTemporaryImportOptions();
        ASSERT_TRUE(importsEnded());
        EXPECT_FALSE(m_bookkeeping.isTimezoneRefreshPaused()) << c.zoneAtConfirm;
        EXPECT_EQ(refreshes, c.refreshes) << c.zoneAtConfirm;
    }
}

// The first-date sheet's choices follow the setting when it opens and write it when chosen; the box that skips the
// question hides while the date sequence is chosen.
TEST(ImportOptions, EmptyTagChoices) {
    platform::UserDefaults defaults;
    EmptyTagImportOptions options;
    struct Step {
        int setting;   // the setting when the sheet opens; -1: a choice of tag 3, -2: a choice of tag 2
        bool a, b, skipHidden;
    };
    const Step steps[] = {
        {2, true, false, false},  {3, false, true, true},  {3, false, true, true},
        {-2, true, false, false}, {-1, false, true, true}, {1, true, false, false},
    };
    for (const Step& s : steps) {
        if (s.setting >= 0) {
            defaults.setValue(QStringLiteral("withEmptyExifFixDate"), s.setting);
            options.updateEmptyTagImportOptions(defaults);
        } else {
            const int tag = s.setting == -1 ? 3 : 2;
            options.updateWithEmptyExifFixDate(defaults, tag);
            EXPECT_EQ(defaults.integerForKey(QStringLiteral("withEmptyExifFixDate")), tag);
        }
        EXPECT_EQ(options.optionA, s.a) << s.setting;
        EXPECT_EQ(options.optionB, s.b) << s.setting;
        EXPECT_EQ(options.skipBoxHidden, s.skipHidden) << s.setting;
    }
}

// Single files dropped without the option for them: the single-file alert comes first, then the sheet; the sheet's
// warnings know the drop holds single files once the date sequence is on.
TEST_F(ImportOptionsDropTest, SingleFileAlertThenTheSheet) {
    const QString folder = folderWith("A", {"a.jpg", "b.jpg"});
    m_bookkeeping.ui.holdOptions = true;
    m_collection.processDroppedFolders({itemOf(QDir(folder).filePath("a.jpg")), itemOf(m_dir.path())});
    EXPECT_EQ(m_bookkeeping.ui.alerts, QStringList{"singleImportError2MessageTextSingle"});
    EXPECT_EQ(m_bookkeeping.ui.optionsSheets, 1);
    EXPECT_TRUE(m_collection.isDropWaiting());
    m_collection.tempImportOptions().dateSequenceEnabled = true;
    m_collection.tempImportOptions().editMode = 0;
    EXPECT_EQ(m_collection.tempImportOptionsWarnings().alertImage, "alert");
    EXPECT_EQ(m_collection.tioHasCurrentImportPartialsState(), 2);
    m_collection.tempImportOptions().dateSequenceEnabled = false;
    m_collection.closeTemporaryImportOptions();
    EXPECT_FALSE(m_collection.isDropWaiting());
    ASSERT_TRUE(importsEnded());
}

}   // namespace
