#include "folders/FolderReference.h"
#include "folders/import/ImportBookkeeping.h"
#include "tests/folders/ImportTestSupport.h"
#include "platform/RegisteredDefaults.h"
#include "platform/UserDefaults.h"
#include "shell/preferences/PrefController.h"
#include "shell/preferences/PrefHub.h"
#include "shell/preferences/PrefTables.h"
#include "shell/preferences/PrefWindow.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

#include <gtest/gtest.h>

namespace {

// The application as the preferences see it: answers set by the test, requests recorded.
class FakePrefHub : public PrefHub {
public:
    explicit FakePrefHub(platform::UserDefaults& defaults) : defaults(defaults) {}
    bool isDarkMode() const override { return dark; }
    void applyForcedDarkMode(bool on) override { appearances.push_back(on); }
    void folderColorsChanged() override { ++colorChanges; }
    bool canReDistributeColors() const override { return false; }
    void reDistributeColors() override {}
    void updateAdvancedBookmarks() override {
        bookkeeping.updateAdvancedBookmarks();
        ++bookmarkUpdates;
    }
    std::vector<BookmarkRow> advancedBookmarks() const override {
        std::vector<BookmarkRow> rows;
        for (const auto& b : bookkeeping.advancedBookmarks()) {
            rows.push_back({ImportBookkeeping::storedEntry(b.reference, b.displayPath).toList().first(), b.displayPath,
                            b.resolves});
        }
        return rows;
    }
    bool isAppBlocked() const override { return false; }
    bool hasAnyItem() const override { return true; }
    void cachedThumbSizeModeChanged() override {}
    void emptyAllCaches() override {}
    std::optional<CurrentPic> currentPic() const override { return pic; }
    bool isFullScreenPreviewFront() const override { return false; }
    void refreshMediaInfo() override { ++mediaInfoRefreshes; }

    platform::UserDefaults& defaults;
    import_testing::ScriptedUi importUi;   // no import runs here: only the granted folders are asked
    import_testing::BookkeepingWithoutViews bookkeeping{defaults, importUi};
    bool dark = false;
    std::vector<bool> appearances;
    int colorChanges = 0;
    int bookmarkUpdates = 0;
    int mediaInfoRefreshes = 0;
    std::optional<CurrentPic> pic;
};

struct PrefsFixture : ::testing::Test {
    void SetUp() override { platform::RegisteredDefaults::registerAll(defaults); }
    platform::UserDefaults defaults;
    FakePrefHub hub{defaults};
};

using PrefControllerTest = PrefsFixture;
using PrefTablesTest = PrefsFixture;
using PrefWindowTest = PrefsFixture;

}   // namespace

TEST_F(PrefControllerTest, PanesOpenAtARememberedIndexInsideThePanesAndSizeTheWindowFromTheTop) {
    defaults.setValue("preViewTabIndexLastOpen", 3);
    PrefController controller(defaults, hub);
    EXPECT_EQ(controller.shownPaneIndex(), 0);
    EXPECT_EQ(defaults.integerForKey("preViewTabIndexLastOpen"), 0);
    controller.changeTab(2);
    EXPECT_EQ(controller.shownPaneIndex(), 2);

    const PrefPaneDeclaration& pane = controller.panes()[1];
    ASSERT_GT(pane.width, 0);
    const QRectF frame = controller.frameForPane(QRectF(100, 200, 300, 900), 1, 40);
    EXPECT_EQ(frame.topLeft(), QPointF(100, 200));   // the top edge stays
    EXPECT_EQ(frame.width(), pane.width);
    EXPECT_EQ(frame.height(), pane.height + 5 + 40);
}

TEST_F(PrefControllerTest, ObservedSettingsDeriveOptionStatesOnceForEachNewValue) {
    PrefController controller(defaults, hub);
    std::vector<PrefRefresh> refreshes;
    controller.setRefreshHandler([&refreshes](PrefRefresh what) { refreshes.push_back(what); });
    controller.awake();
    using D = PrefDependentOption;
    // Registered values: digitized date 1, no-EXIF modification date 2, file modification date 0.
    EXPECT_TRUE(controller.isEnabled(D::DateChangeEXIFEXIFDigiDateUnchanged));
    EXPECT_TRUE(controller.isEnabled(D::DateChangeNoEXIFFinderModDateUnchanged));
    EXPECT_TRUE(controller.isEnabled(D::DateChangeEXIFFinderModDateEXIFModDateOptions));
    EXPECT_FALSE(controller.isEnabled(D::DateChangeEXIFFinderModDateUnchanged));

    defaults.setValue("dateChangeNoEXIFFinderModDate", 0);
    EXPECT_FALSE(controller.isEnabled(D::DateChangeNoEXIFFinderModDateUnchanged));
    defaults.setValue("dateChangeEXIFFinderModDate", 1);
    EXPECT_FALSE(controller.isEnabled(D::DateChangeEXIFFinderModDateEXIFModDateOptions));
    EXPECT_TRUE(controller.isEnabled(D::DateChangeEXIFFinderModDateUnchanged));
    defaults.setValue("dateCorrectionEXIFFinderModDate", 1);
    EXPECT_TRUE(controller.isEnabled(D::DateCorrectionEXIFFinderModDateUnchanged));
    EXPECT_EQ(hub.mediaInfoRefreshes, 2);   // date-change keys only, not the correction key

    // The same value again changes nothing.
    const size_t before = refreshes.size();
    defaults.setValue("dateChangeEXIFFinderModDate", 1);
    EXPECT_EQ(refreshes.size(), before);
    EXPECT_EQ(hub.mediaInfoRefreshes, 2);

    defaults.setValue("savingStateIsDefaultOption", true);
    const QString kept = controller.quitStateText();
    defaults.setValue("savingStateIsDefaultOption", false);
    EXPECT_NE(controller.quitStateText(), kept);

    // Turning the forced dark appearance off returns to the system's.
    defaults.setValue("alwaysUseDarkMode", true);
    defaults.setValue("alwaysUseDarkMode", false);
    EXPECT_EQ(hub.appearances, (std::vector<bool>{true, false}));
    defaults.setValue("useMonoFolderColors", false);
    EXPECT_EQ(hub.colorChanges, 1);
}

TEST_F(PrefControllerTest, TagsAndGroupOptionsMapValuesToButtons) {
    PrefController controller(defaults, hub);
    struct Case {
        int64_t a, b, c;
        PrefController::GroupOptions on;
    };
    for (const Case& c : {Case{0, 0, 0, {1, 1, 1}}, Case{1, 1, 1, {2, 2, 2}}, Case{2, 7, 3, {3, 3, 2}}}) {
        controller.storeTag(PrefController::TagAction::GroupCorrectionsOptionA, c.a);
        controller.storeTag(PrefController::TagAction::GroupCorrectionsOptionB, c.b);
        controller.storeTag(PrefController::TagAction::GroupDisplayOptionA, c.c);
        EXPECT_EQ(controller.groupOptions(), c.on) << c.a << c.b << c.c;
    }
    controller.storeTag(PrefController::TagAction::QtMvhdTimezoneCorrection, 1);
    controller.storeTag(PrefController::TagAction::SpaceKeyType, 0);
    EXPECT_TRUE(controller.isMvhdTimezoneCorrectionOn());
    EXPECT_FALSE(defaults.boolForKey("spaceKeyType"));
}

TEST_F(PrefControllerTest, TheCameraSelectionIsObservedOnlyWhileItsPaneIsShownInAnOpenWindow) {
    defaults.setValue("useCamSpecificDisplayValues", true);
    defaults.setValue("preViewTabIndexLastOpen", 1);
    PrefController controller(defaults, hub);
    controller.awake();
    EXPECT_TRUE(controller.isObservingSelection());
    controller.changeTab(0);
    EXPECT_FALSE(controller.isObservingSelection());
    controller.changeTab(1);
    EXPECT_TRUE(controller.isObservingSelection());
    controller.windowWillClose();
    EXPECT_FALSE(controller.isObservingSelection());
    controller.validateSpecOnPrefReopen();
    EXPECT_TRUE(controller.isObservingSelection());
    defaults.setValue("useCamSpecificDisplayValues", false);
    EXPECT_FALSE(controller.isObservingSelection());

    // The add button wants a current item that qualifies in the list's mode.
    defaults.setValue("useCamSpecificDisplayValues", true);
    hub.pic = PrefHub::CurrentPic{"-", "a.jpg", DateSource::ExifOriginal, false};
    EXPECT_FALSE(controller.isAddSpecValueEnabled());
    hub.pic = PrefHub::CurrentPic{"Maker X1", "a.orf", DateSource::ExifOriginal, true};
    EXPECT_TRUE(controller.isAddSpecValueEnabled());
    hub.pic->dateSourceType = DateSource::MovieFileDate;
    EXPECT_FALSE(controller.isAddSpecValueEnabled());
    defaults.setValue("camSpecificMode", 1);
    EXPECT_TRUE(controller.isAddSpecValueEnabled());   // RAW files in the other mode
}

TEST_F(PrefTablesTest, ColourMovesNamesAndMonoMode) {
    struct Case {
        int from, to;
        std::vector<char> expected;
    };
    for (const Case& c : {Case{0, 4, {'b', 'c', 'd', 'a'}}, Case{1, 2, {'a', 'b', 'c', 'd'}},
                          Case{3, 0, {'d', 'a', 'b', 'c'}}, Case{2, 1, {'a', 'c', 'b', 'd'}}}) {
        std::vector<char> list{'a', 'b', 'c', 'd'};
        PrefColorList::moveRow(list, c.from, c.to);
        EXPECT_EQ(list, c.expected) << c.from << " to " << c.to;
    }

    defaults.setValue("useMonoFolderColors", false);
    PrefColorList colors(defaults, hub);
    ASSERT_EQ(colors.colors().size(), 8U);
    EXPECT_EQ(colors.title(2, PrefColorList::Column::Title), "Light colour #3");
    EXPECT_EQ(colors.title(2, PrefColorList::Column::TitleAlt), " Dark colour #3");
    hub.dark = true;
    EXPECT_EQ(colors.title(0, PrefColorList::Column::Title), "Dark colour #1");

    // Edits are stored at once and survive a reload.
    const QColor first = colors.colors()[0];
    EXPECT_EQ(colors.moveColor(0, 8), 7);
    EXPECT_EQ(colors.addColor(), 8);
    colors.reload();
    ASSERT_EQ(colors.colors().size(), 9U);
    EXPECT_EQ(colors.colors()[7], first);
    EXPECT_EQ(colors.colors()[8], QColor(Qt::black));
    EXPECT_EQ(colors.removeColor(8), 7);

    defaults.setValue("alwaysUseDarkMode", true);
    EXPECT_EQ(colors.title(0, PrefColorList::Column::TitleAlt), "");
    defaults.setValue("alwaysUseDarkMode", false);
    defaults.setValue("useMonoFolderColors", true);
    colors.reload();
    EXPECT_FALSE(colors.isEditable());
    EXPECT_EQ(colors.colors().size(), 1U);
    EXPECT_EQ(colors.title(0, PrefColorList::Column::Title), "  Dark colour");
    EXPECT_EQ(colors.addColor(), -1);
}

TEST_F(PrefTablesTest, CameraEntriesTakeTheirTagFromThePreviewSettingAndStaySorted) {
    EXPECT_EQ(PrefCameraList::tagForNewEntry(0, 2), "2");
    EXPECT_EQ(PrefCameraList::tagForNewEntry(0, 3), "1");
    EXPECT_EQ(PrefCameraList::tagForNewEntry(0, 1), "0");
    EXPECT_EQ(PrefCameraList::tagForNewEntry(1, 1), "0");
    EXPECT_EQ(PrefCameraList::tagForNewEntry(1, 2), "1");
    EXPECT_EQ(PrefCameraList::tagForNewEntry(1, 0), "2");

    PrefCameraList cameras(defaults, hub);
    const auto registered = cameras.entries();
    ASSERT_EQ(registered.size(), 3U);
    EXPECT_EQ(cameras.addCurrentPic(), -1);   // no current item

    // A listed camera and extension is selected, not added again.
    hub.pic = PrefHub::CurrentPic{registered[1].cam, "P1.orf", DateSource::ExifOriginal, true};
    EXPECT_EQ(cameras.addCurrentPic(), 1);
    EXPECT_EQ(cameras.entries().size(), 3U);

    defaults.setValue("previewType", 3);
    hub.pic = PrefHub::CurrentPic{"Canon EOS 5D", "IMG_1.CR2", DateSource::ExifOriginal, true};
    const int row = cameras.addCurrentPic();
    const auto added = cameras.entries();
    ASSERT_EQ(added.size(), 4U);
    EXPECT_EQ(added[static_cast<size_t>(row)], (PrefCameraList::Entry{"Canon EOS 5D", "CR2", "1"}));
    EXPECT_EQ(row, 1);   // after "Apple ...", before "Olympus ..."

    cameras.changeTag(row, 2);
    EXPECT_EQ(cameras.entries()[static_cast<size_t>(row)].tag, "2");
    EXPECT_EQ(cameras.removeEntry(3), 2);
    defaults.setValue("camSpecificMode", 1);
    EXPECT_TRUE(cameras.entries().empty());   // the other mode's list
}

TEST_F(PrefTablesTest, GrantedFoldersAreAddedOnceAndOlderEntriesAreRenewed) {
    QTemporaryDir dir;
    const QString a = dir.filePath("a");
    const QString b = dir.filePath("b");
    ASSERT_TRUE(QDir().mkpath(a) && QDir().mkpath(b));
    const QString displayA = ImportBookkeeping::displayPathForPath(a);
    // An entry of the older form: reference and path only.
    defaults.setValue("advancedBookmarks_7",
                      QVariantList{ImportBookkeeping::storedEntry(*FolderReference::forPath(a), displayA)});
    PrefBookmarkList bookmarks(defaults, hub);
    bookmarks.addFolders({a, b});
    const QVariantList stored = defaults.value("advancedBookmarks_7").toList();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].toList().size(), 3);
    EXPECT_EQ(stored[0].toList().value(2).toInt(), 1);
    EXPECT_EQ(stored[1].toList().value(1).toString(), ImportBookkeeping::displayPathForPath(b));
    bookmarks.addFolders({b});
    EXPECT_EQ(defaults.value("advancedBookmarks_7").toList().size(), 2);
    ASSERT_EQ(hub.advancedBookmarks().size(), 2U);
    EXPECT_EQ(bookmarks.removeRow(0), 0);
    ASSERT_EQ(hub.advancedBookmarks().size(), 1U);
    EXPECT_EQ(hub.advancedBookmarks()[0].displayPath, ImportBookkeeping::displayPathForPath(b));

    QFile file(dir.filePath("f.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QString package = dir.filePath("s.vaneing");
    ASSERT_TRUE(QDir().mkpath(package));
    EXPECT_FALSE(PrefBookmarkList::acceptsDrop({file.fileName()}, true, false));
    EXPECT_FALSE(PrefBookmarkList::acceptsDrop({package}, true, false));
    EXPECT_TRUE(PrefBookmarkList::acceptsDrop({file.fileName(), a}, true, false));
    EXPECT_FALSE(PrefBookmarkList::acceptsDrop({a}, false, false));
    EXPECT_FALSE(PrefBookmarkList::acceptsDrop({a}, true, true));
}

TEST_F(PrefTablesTest, AnEnlargedListHoldsTheCacheOptionsUntilItIsRestored) {
    PrefTableMaximizing maximizing;
    defaults.setValue("isCachedThumbSizeOptionAllowed", false);
    bool emptyVisible = true;
    ASSERT_TRUE(maximizing.begin(1, true, defaults, emptyVisible));
    EXPECT_FALSE(maximizing.begin(2, true, defaults, emptyVisible));   // one at a time
    EXPECT_TRUE(defaults.boolForKey("isCachedThumbSizeOptionAllowed"));
    EXPECT_FALSE(emptyVisible);
    maximizing.end(defaults, emptyVisible);
    ASSERT_TRUE(maximizing.begin(1, false, defaults, emptyVisible));
    maximizing.end(defaults, emptyVisible);
    EXPECT_FALSE(defaults.boolForKey("isCachedThumbSizeOptionAllowed"));
    EXPECT_TRUE(emptyVisible);
}

TEST_F(PrefWindowTest, EscapeRestoresAnEnlargedListBeforeItClosesTheWindow) {
    hub.updateAdvancedBookmarks();
    defaults.setValue("useMonoFolderColors", false);
    MyPrefWindow window(defaults, hub);
    window.show();
    window.showPane(0);
    EXPECT_EQ(defaults.integerForKey("preViewTabIndexLastOpen"), 0);
    EXPECT_EQ(window.colorTable()->model()->rowCount(), 8);

    window.maximizeTable(0);
    EXPECT_TRUE(window.colorTable()->isVisible());
    const auto escape = [&window] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&window, &press);
    };
    escape();
    EXPECT_TRUE(window.isVisible());
    escape();
    EXPECT_FALSE(window.isVisible());

    // The camera pane's add button follows the current item.
    defaults.setValue("useCamSpecificDisplayValues", true);
    hub.pic = PrefHub::CurrentPic{"Maker X1", "a.jpg", DateSource::ExifOriginal, false};
    window.reopen();
    window.showPane(1);
    EXPECT_TRUE(window.addSpecValueButton()->isEnabled());
    window.addSpecValueButton()->click();
    EXPECT_EQ(window.cameraTable()->model()->rowCount(), 4);
}
