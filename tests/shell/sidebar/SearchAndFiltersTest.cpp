// The sidebar's search bar and the filter templates in the running application, over copies of the real JPEG, RAW
// and HEIC folders: the search steps through matching folders and media with wrap-around, finds places through the
// map's location search, Esc closes it, and a filter template narrows the shown media together with a quick
// selection. A picture of the search bar with the folder match marked is kept as screenshot-search-bar.png in the
// build folder.

#include "filters/FilterSourceController.h"
#include "filters/QuickSelections.h"
#include "map/search/OfflineGeocoder.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "shell/AppController.h"
#include "shell/filters/FilterWindow.h"
#include "shell/map/LocationSearchPanel.h"
#include "shell/map/MapPlaceController.h"
#include "shell/map/MyLocationController.h"
#include "shell/sidebar/MySearchBox.h"
#include "shell/sidebar/MySidebarController.h"
#include "shell/state/AppStateTray.h"
#include "shell/state/MyTrayWindow.h"
#include "commands/CommandId.h"
#include "folders/MyDroppedFolders.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"
#include "shell/window/navigation/MainSplitController.h"
#include "shell/window/status/StatusStrip.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "tests/shell/ShellTestDoubles.h"
#include "platform/NotificationNames.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace shell_testing;

namespace {

struct OpenFolders {
    bool open(AppController& controller, const QString& fixtures) {
        folders = testing_support::copyFixtureFolders(fixtures, copies.path(), {"jpeg", "raw", "heic"});
        controller.applicationDidFinishLaunching();
        controller.openFolders(folders);
        return folders.size() == 3 && waitUntil(
                                          [&] {
                                              return controller.theDataSource().count() == 3 &&
                                                     controller.folderImporter() &&
                                                     !controller.folderImporter()->isImporting() &&
                                                     !controller.timelinesController().source_full().empty();
                                          },
                                          120000);
    }
    QTemporaryDir copies;
    QStringList folders;
};

void type(AppController& controller, const QString& text) {
    QLineEdit* field = controller.sidebarController()->searchBox()->field();
    field->setText(text);
    Q_EMIT controller.sidebarController()->searchBox()->textEdited(text);
}

}   // namespace

TEST(SearchBar, StepsThroughFoldersAndMediaAndClosesWithEsc) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    OpenFolders open;   // the copies outlive the application's work on them
    AppController controller;
    ASSERT_TRUE(open.open(controller, fixtures));
    controller.mainWindow()->resize(1200, 800);

    // A stored category out of range counts as the folders'.
    MySearchBox* box = controller.sidebarController()->searchBox();
    environment.defaults().setValue(QStringLiteral("searchCategory"), 0);
    controller.sidebarController()->refreshSearchCatImage();
    const QString foldersPlaceholder = box->field()->placeholderText();
    environment.defaults().setValue(QStringLiteral("searchCategory"), 7);
    controller.sidebarController()->refreshSearchCatImage();
    EXPECT_EQ(box->field()->placeholderText(), foldersPlaceholder);

    // Folders: typing selects the first match; "e" matches "jpeg" and "heic" but not "raw", and next wraps. The
    // previous and next buttons wait for a text.
    environment.defaults().setValue(QStringLiteral("searchCategory"), 0);
    controller.perform(CommandId::OpenSearch);
    ASSERT_TRUE(controller.isSearchOpen());
    QToolButton* nextButton = box->findChild<QToolButton*>(QStringLiteral("searchNextButton"));
    QToolButton* previousButton = box->findChild<QToolButton*>(QStringLiteral("searchPreviousButton"));
    EXPECT_FALSE(nextButton->isEnabled());
    EXPECT_FALSE(previousButton->isEnabled());
    const auto selectedName = [&controller] {
        const std::vector<MySingleFolder*> selected = controller.selectedFolders();
        return selected.size() == 1 ? selected.front()->sfFolder() : QString();
    };
    type(controller, QStringLiteral("E"));
    EXPECT_EQ(controller.activeSearchStringFolders(), QStringLiteral("E"));
    EXPECT_TRUE(nextButton->isEnabled());
    EXPECT_TRUE(previousButton->isEnabled());
    const QString first = selectedName();
    EXPECT_TRUE(first.contains(QLatin1Char('e'))) << first.toStdString();
    controller.perform(CommandId::SearchNext);
    const QString second = selectedName();
    EXPECT_NE(second, first);
    EXPECT_TRUE(second.contains(QLatin1Char('e')));
    controller.perform(CommandId::SearchNext);
    EXPECT_EQ(selectedName(), first);
    controller.perform(CommandId::SearchPrevious);
    EXPECT_EQ(selectedName(), second);

    QCoreApplication::processEvents();
    const QImage shot = controller.sidebarController()->sidebarContentView()->grab().toImage();
    const QString path = QStringLiteral(HORAVANE_BUILD_DIR "/screenshot-search-bar.png");
    ASSERT_TRUE(shot.save(path));
    EXPECT_GT(QFileInfo(path).size(), 0);

    // Media: in the selected folder's shown media, "nikon" (any case) finds the Nikon file; an unknown text selects
    // nothing new.
    type(controller, QStringLiteral("jpeg"));
    EXPECT_EQ(selectedName(), QStringLiteral("jpeg"));
    environment.defaults().setValue(QStringLiteral("searchCategory"), 1);
    controller.changedSearchCategoryFrom(0);
    MyTimeline& origin = controller.timelinesController().timeline_previewOrigin();
    ASSERT_TRUE(waitUntil([&] { return !origin.source_filtered().empty(); }));
    type(controller, QStringLiteral("nikond2"));
    EXPECT_EQ(controller.activeSearchStringImages(), QStringLiteral("nikond2"));
    ASSERT_NE(origin.targetOrPicSelection(), nullptr);
    EXPECT_EQ(origin.targetOrPicSelection()->spName(), QStringLiteral("NikonD2Hs.jpg"));
    EXPECT_TRUE(origin.targetOrPicSelection()->isSearchResult());
    controller.perform(CommandId::SearchNext);   // the only match stays selected
    EXPECT_EQ(origin.targetOrPicSelection()->spName(), QStringLiteral("NikonD2Hs.jpg"));

    // Ctrl+Alt+Down in media switches to folders; Esc closes the bar and the marks go.
    controller.changeSearchCategory(false);
    EXPECT_EQ(controller.searchCategory(), 0);

    // Places: the text goes to the map's location search, which lists places without showing one; Return shows the
    // first on the map with the search pin, next another; leaving the category takes the pin away.
    controller.changeSearchCategory(false);
    ASSERT_EQ(controller.searchCategory(), 2);
    MapPlaceController* map = controller.mapPlace();
    ASSERT_NE(map, nullptr);
    const bool offlinePlaces = geosearch::OfflineGeocoder::applicationPlaces()->size() > 0;
    type(controller, offlinePlaces ? QStringLiteral("ber") : QStringLiteral("48.8534, 2.3488"));
    ASSERT_TRUE(waitUntil([&] { return map->searchPanel() && !map->searchPanel()->search().rows().empty(); }));
    EXPECT_EQ(map->searchPanel()->field()->text(),
              offlinePlaces ? QStringLiteral("ber") : QStringLiteral("48.8534, 2.3488"));
    EXPECT_FALSE(map->locationController().searchResultCoordinate().has_value());
    QTest::keyClick(controller.sidebarController()->searchBox()->field(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return map->locationController().searchResultCoordinate().has_value(); }));
    EXPECT_TRUE(controller.isMapVisible());
    const GeoCoordinate shown = *map->locationController().searchResultCoordinate();
    if (map->searchPanel()->search().rows().size() > 1) {
        controller.perform(CommandId::SearchNext);
        ASSERT_TRUE(map->locationController().searchResultCoordinate().has_value());
        EXPECT_NE(map->locationController().searchResultCoordinate()->latitude, shown.latitude);
    }
    controller.changeSearchCategory(true);
    EXPECT_EQ(controller.searchCategory(), 0);
    EXPECT_FALSE(map->locationController().searchResultCoordinate().has_value());
    controller.perform(CommandId::CancelOperation);
    EXPECT_FALSE(controller.isSearchOpen());
    EXPECT_TRUE(controller.activeSearchStringFolders().isEmpty());
    EXPECT_TRUE(controller.activeSearchStringImages().isEmpty());
}

TEST(FilterTemplates, TemplateNarrowsTheShownMediaWithQuickSelections) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    environment.defaults().setValue(QStringLiteral("reEnableLegacyExtendedFilterThatMightEndUpNotWorkingAnyReleaseNow"),
                                    true);
    OpenFolders open;   // the copies outlive the application's work on them
    AppController controller;
    ASSERT_TRUE(open.open(controller, fixtures));
    MyTimelinesController& timelines = controller.timelinesController();
    const size_t all = timelines.source_full().size();
    FilterSourceController* filters = controller.filterSourceController();
    ASSERT_NE(filters, nullptr);

    // A template of the file names that end in ".jpg" narrows every view's source to the JPEG folder's media.
    filters->editorDidChange(Predicate::andOf({*Predicate::parse(QStringLiteral("spName ENDSWITH[cd] \".jpg\""))}));
    filters->saveTemplate(QStringLiteral("JPEG files"));
    const qint64 tag = filters->selectedTag();
    ASSERT_GT(tag, 4);
    filters->clearFilter();
    controller.perform(CommandId::GeneralFilterSelectTemplate, tag);
    MyTimeline& origin = timelines.timeline_previewOrigin();
    const auto isJpeg = [](const MySinglePic* pic) {
        return pic->spDisplayName().endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive);
    };
    ASSERT_TRUE(waitUntil([&] {
        const auto& shown = timelines.source_filtered();
        return !shown.empty() && shown.size() < all && std::all_of(shown.begin(), shown.end(), isJpeg);
    }));
    EXPECT_FALSE(controller.currentFiltersNameOfType(0).isEmpty());
    // The status bar's filter button shows the filter as on, its symbol in the accent colour, and opens the filter
    // menu, without shortcuts.
    QToolButton* button = controller.mainWindow()->statusStrip()->filterButton();
    EXPECT_TRUE(waitUntil([&] { return button->isChecked(); }));
    const auto inkOf = [](const QToolButton* b) {
        const QImage symbol = b->icon().pixmap(QSize(24, 24)).toImage();
        for (int y = 0; y < symbol.height(); ++y) {
            for (int x = 0; x < symbol.width(); ++x) {
                if (qAlpha(symbol.pixel(x, y)) > 200) {
                    return QColor(symbol.pixel(x, y)).rgb();
                }
            }
        }
        return QRgb(0);
    };
    EXPECT_EQ(inkOf(button), button->palette().color(QPalette::Highlight).rgb());
    button->click();
    QMenu* menu = button->findChild<QMenu*>(QStringLiteral("filterContextMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(waitUntil([&] { return menu->isVisible(); }));
    std::vector<QMenu*> menus{menu};
    int entries = 0;
    while (!menus.empty()) {
        QMenu* shown = menus.back();
        menus.pop_back();
        for (QAction* action : shown->actions()) {
            entries += action->isSeparator() ? 0 : 1;
            EXPECT_TRUE(action->shortcut().isEmpty()) << action->text().toStdString();
            if (action->menu()) {
                menus.push_back(action->menu());
            }
        }
    }
    EXPECT_GT(entries, 3);
    menu->close();

    // With a quick selection of keepers, only the JPEG keeper shows.
    MySinglePic* keeper = timelines.source_filtered().front();
    origin.setKeeper(keeper);
    QuickSelections& qs = controller.sidebarController()->quickSelections();
    ASSERT_TRUE(waitUntil([&] { return qs.itemForKey(QStringLiteral("rating/keepers")) != nullptr; }));
    qs.selectRows({qs.rowForKey(QStringLiteral("rating/keepers"))}, false);
    EXPECT_TRUE(waitUntil([&] { return timelines.source_filtered() == std::vector<MySinglePic*>{keeper}; }));

    // Switching every filter off shows everything again.
    // The text of the filters is announced once per change.
    int announced = 0;
    platform::ObserverToken token = platform::NotificationCenter::main().observe(
        notifications::kFilterModeDidChange, [&announced](const platform::Notification&) { ++announced; });
    platform::NotificationCenter::main().post(notifications::kDisableFilters);
    EXPECT_TRUE(waitUntil([&] { return timelines.source_filtered().size() == all; }));
    EXPECT_TRUE(waitUntil([&] { return !button->isChecked(); }));
    EXPECT_NE(inkOf(button), button->palette().color(QPalette::Highlight).rgb());
    const int afterOff = announced;
    EXPECT_GE(afterOff, 1);
    controller.refreshCurrentlyFilteredString();
    EXPECT_EQ(announced, afterOff);
}

// Typing into the filter editor with a long text value, over the real folders and many media added to one of them:
// each edit re-filters the shown source in slices, so the main thread keeps turning (a timer fires while a pass
// runs), and what the views show in the end is what the last edit's filter leaves, the same as testing every item at
// once. HORAVANE_LARGE_FILTER_ITEMS sets the number of added media (20,000 unless set); the main thread's longest
// stall while typing is logged.
TEST(FilterTemplates, TypingALongValueOverManyMediaKeepsTheWindowTurningAndTheLastEditWins) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    const int count = qEnvironmentVariableIsSet("HORAVANE_LARGE_FILTER_ITEMS")
                          ? qEnvironmentVariableIntValue("HORAVANE_LARGE_FILTER_ITEMS")
                          : 20'000;
    ShellEnvironment environment;
    environment.defaults().setValue(QStringLiteral("reEnableLegacyExtendedFilterThatMightEndUpNotWorkingAnyReleaseNow"),
                                    true);
    OpenFolders open;
    AppController controller;
    ASSERT_TRUE(open.open(controller, fixtures));
    MyTimelinesController& timelines = controller.timelinesController();
    const size_t real = timelines.source_full().size();
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    const platform::Date start = testing_support::utcDate(2030, 1, 1);
    for (int i = 0; i < count; ++i) {
        folder->addPic(std::make_unique<MySinglePic>(QStringLiteral("HV_%1.JPG").arg(i, 6, 10, QLatin1Char('0')),
                                                     *folder, DateSource::ExifOriginal, start.addingTimeInterval(i)));
    }
    controller.buildNewSource();
    ASSERT_EQ(timelines.source_full().size(), real + size_t(count));
    FilterSourceController* filters = controller.filterSourceController();
    ASSERT_NE(filters, nullptr);
    filters->toggleGeneralFilter();
    ASSERT_TRUE(filters->isFilterActive());

    // Each edit types one more character of a 10,000-character value compared without case and diacritics, and
    // keeps another tenth of the added media by the start of their names.
    QString longValue;
    for (int i = 0; longValue.size() < 10'000; ++i) {
        longValue += QStringLiteral("Ünïcödé %1 ").arg(i);
    }
    constexpr int kEdits = 8;
    const auto editorValue = [&](int edit) {
        const auto text = [](PredicateOperator op, const QString& value) {
            return Predicate::comparison(PredicateKey::SpName, op, PredicateValue::ofText(value), true, true);
        };
        return Predicate::andOf({Predicate::compound(
            Predicate::Type::Or, {text(PredicateOperator::BeginsWith, QStringLiteral("hv_00%1").arg(edit)),
                                  text(PredicateOperator::Contains, longValue.left(10'000 - kEdits + edit))})});
    };
    QElapsedTimer clock;
    qint64 longestStall = 0;
    qint64 lastTick = 0;
    int ticksWhileFiltering = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestStall = std::max(longestStall, clock.elapsed() - lastTick);
        lastTick = clock.elapsed();
        ticksWhileFiltering += controller.isRefilterRunning() ? 1 : 0;
    });
    int edits = 0;
    QTimer typist;
    QObject::connect(&typist, &QTimer::timeout, [&] {
        filters->editorDidChange(editorValue(edits));
        if (++edits == kEdits) {
            typist.stop();
        }
    });
    clock.start();
    ticker.start(5);
    typist.start(40);
    ASSERT_TRUE(waitUntil([&] { return edits == kEdits && !controller.isRefilterRunning(); }, 600000));
    const qint64 took = clock.elapsed();
    // The tick after the hand-over tells how long the hand-over held the main thread.
    const qint64 handedOver = clock.elapsed();
    ASSERT_TRUE(waitUntil([&] { return lastTick >= handedOver; }));
    ticker.stop();
    GTEST_LOG_(INFO) << kEdits << " edits of a 10,000-character value over " << count << " added media: filtered in "
                     << took << " ms, the main thread's longest stall " << longestStall << " ms";

    EXPECT_GT(ticksWhileFiltering, 0);
    std::vector<MySinglePic*> expected;
    for (MySinglePic* pic : timelines.source_full()) {
        if (filters->evaluate(*pic)) {
            expected.push_back(pic);
        }
    }
    EXPECT_EQ(expected.size(), size_t(std::min(count, 1000 * kEdits) - 1000 * (kEdits - 1)));
    EXPECT_EQ(timelines.source_filtered(), expected);
    ASSERT_TRUE(timelines.allFilteredImages());
    EXPECT_EQ(timelines.allFilteredImages()->size(), timelines.source_full().size() - expected.size());
}

// A click on the status bar's filter button with Ctrl and Alt held switches the general filter (the filter menu's
// tag-100 entry) without showing the menu, while the extended filter is available; any other click, and every click
// without the extended filter, shows the menu and switches nothing.
TEST(FilterButton, CtrlAltClickSwitchesTheGeneralFilterWhileTheExtendedFilterIsAvailable) {
    struct Case {
        const char* name;
        bool extended;
        Qt::KeyboardModifiers keys;
        bool switches;
    };
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    for (const Case& c :
         {Case{"extended, Ctrl+Alt", true, ctrlAlt, true}, Case{"extended, Alt only", true, Qt::AltModifier, false},
          Case{"extended, plain", true, Qt::NoModifier, false},
          Case{"no extended filter, Ctrl+Alt", false, ctrlAlt, false}}) {
        SCOPED_TRACE(c.name);
        ShellEnvironment environment;
        environment.defaults().setValue(
            QStringLiteral("reEnableLegacyExtendedFilterThatMightEndUpNotWorkingAnyReleaseNow"), c.extended);
        AppController controller;
        controller.applicationDidFinishLaunching();
        controller.mainWindow()->show();
        // The click goes to the key window: the switch is off while the main window is not key.
        controller.mainWindow()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(controller.mainWindow()));
        FilterSourceController* filters = controller.filterSourceController();
        ASSERT_NE(filters, nullptr);
        const bool before = filters->isFilterActive();
        QToolButton* button = controller.mainWindow()->statusStrip()->filterButton();
        QTest::mouseClick(button, Qt::LeftButton, c.keys);
        QMenu* menu = button->findChild<QMenu*>(QStringLiteral("filterContextMenu"));
        EXPECT_EQ(menu != nullptr && waitUntil([&] { return menu->isVisible(); }), !c.switches);
        EXPECT_EQ(filters->isFilterActive() != before, c.switches);
        EXPECT_EQ(button->isChecked(), controller.isFilterEnabledOrHasActiveFilterSelection());
        if (menu) {
            menu->close();
        }
    }
}

// With no folder open, the search command starts the state tray's own search: the tray shows with its search field
// taking the typing; the sidebar's search bar stays closed.
TEST(SearchBar, WithNoFolderOpenTheStateTraysSearchStarts) {
    ShellEnvironment environment;
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->show();
    ASSERT_TRUE(controller.theDataSource().droppedFolders().empty());
    controller.perform(CommandId::OpenSearch, 0);
    AppStateTray* tray = controller.stateTray();
    ASSERT_NE(tray, nullptr);
    ASSERT_NE(tray->window(), nullptr);
    EXPECT_TRUE(waitUntil([&] { return tray->window()->isVisible(); }));
    EXPECT_TRUE(waitUntil([&] { return tray->window()->searchField()->hasFocus(); }));
    EXPECT_FALSE(controller.isSearchOpen());
}

// The search bar is part of the sidebar: opening the search while the sidebar is collapsed brings the sidebar back.
TEST(SearchBar, OpeningTheSearchExpandsACollapsedSidebar) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    OpenFolders open;
    AppController controller;
    ASSERT_TRUE(open.open(controller, fixtures));
    controller.mainWindow()->resize(1200, 800);
    controller.mainWindow()->show();
    MainSplitController& split = controller.mainWindowController()->splitController();
    split.collapseSidebar();
    ASSERT_TRUE(waitUntil([&] { return split.isSidebarCollapsed(); }));
    controller.perform(CommandId::OpenSearch);
    ASSERT_TRUE(controller.isSearchOpen());
    EXPECT_TRUE(waitUntil([&] { return !split.isSidebarCollapsed(); }));
    EXPECT_TRUE(waitUntil([&] { return controller.sidebarController()->searchBox()->field()->isVisible(); }));
}

// A sheet that blocks the application gives up the filter window's name entry: nothing is saved under the typed
// name and the editor takes no input until the block ends.
TEST(FilterWindowShell, ABlockGivesUpTheTemplateNameEntry) {
    ShellEnvironment environment;
    environment.defaults().setValue(QStringLiteral("reEnableLegacyExtendedFilterThatMightEndUpNotWorkingAnyReleaseNow"),
                                    true);
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->show();
    FilterSourceController* filters = controller.filterSourceController();
    ASSERT_NE(filters, nullptr);
    filters->generalFilterSelectTemplate(3);
    controller.perform(CommandId::CustomizeFilter, 0);
    FilterWindow* window = FilterWindow::existing();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
    const QString before = filters->templates().find(3)->name;
    window->beginNameEntry();
    window->findChild<QLineEdit*>(QStringLiteral("templateNameField"))->setText(QStringLiteral("Typed name"));
    controller.setIsStandardBlocked(true);
    EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("renameTemplateBox"))->isHidden());
    EXPECT_FALSE(window->isEditorEnabled());
    window->close();
    EXPECT_EQ(filters->templates().find(3)->name, before);
    controller.setIsStandardBlocked(false);
}
