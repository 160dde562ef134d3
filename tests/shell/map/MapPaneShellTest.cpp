// The map pane in the running application over copies of real camera files: the overlapping pins' chooser of a click
// on two stacked pins (listing both, choosing one, or closing without a choice), the context menu placing the
// selection at the click, files dropped on the map going to the import, the load-error panel, the preview strip, and
// a screenshot of the pane with the strip and the chooser.

#include "shell/AppController.h"
#include "shell/datetime/ThumbDateViewPlacing.h"
#include "shell/info/MediaInfoPopover.h"
#include "shell/info/MyPicInfoController.h"
#include "shell/map/MapPaneController.h"
#include "shell/map/MapPanePanels.h"
#include "shell/map/MapPlaceController.h"
#include "shell/map/MapPreviewStrip.h"
#include "shell/map/MyLocationController.h"
#include "shell/AppLateLoading.h"
#include "shell/state/ShellStateViews.h"
#include "shell/timeline/ShownSourceRebuilding.h"
#include "shell/previews/AppPreviewsBar.h"
#include "shell/previews/LocationTileView.h"
#include "shell/previews/PreviewsBarView.h"
#include "shell/window/navigation/MainNavigation.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"

#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "shell/map/widget/MapView.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemChangeStates.h"
#include "fullscreen/movie/MoviePositions.h"
#include "platform/UserDefaults.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "tests/shell/DragTestSupport.h"
#include "tests/shell/ShellTestDoubles.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"
#include "media/item/ItemKeys.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtCore/QMimeData>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QAction>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

using namespace shell_testing;

namespace {

void paneTestClick(QWidget& widget, QPointF at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

QMenu* paneTestPopup(const QString& name) {
    QMenu* menu = nullptr;
    waitUntil([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu && menu->isVisible() && (name.isEmpty() || menu->objectName() == name);
    });
    return menu && menu->objectName() == name ? menu : nullptr;
}

QStringList paneTestTitles(const QMenu& menu) {
    QStringList titles;
    for (const QAction* action : menu.actions()) {
        if (action->isVisible() && !action->isSeparator()) {
            titles << action->text();
        }
    }
    return titles;
}

// Chooses the item with this title as the keyboard would.
void paneTestChoose(QMenu& menu, const QString& title) {
    for (QAction* action : menu.actions()) {
        if (action->text() == title) {
            menu.setActiveAction(action);
        }
    }
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&menu, &key);
}

void paneTestEscape(QMenu& menu) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&menu, &key);
}

}   // namespace

class MapPane : public ::testing::Test {
protected:
    void SetUp() override {
        const std::optional<QString> fixtures = testing_support::realFixturesDir();
        if (!fixtures) {
            GTEST_SKIP() << "the real fixtures are not here";
        }
        platform::UserDefaults::standard().setValue(QStringLiteral("locationAutoCam"), QVariant::fromValue<qint64>(-1));
        ASSERT_TRUE(m_dir.isValid());
        // Google.jpg (Madrid) and Apple.jpg (Sheffield) are given one location below; Ricoh2.jpg stands apart.
        for (const char* name : {"jpeg/Ricoh2.jpg", "jpeg/Apple.jpg", "jpeg/Google.jpg"}) {
            ASSERT_FALSE(testing_support::copyRealFixture(QLatin1String(name), m_dir.path()).isEmpty()) << name;
        }
        m_controller = std::make_unique<AppController>();
        AppController& controller = *m_controller;
        controller.applicationDidFinishLaunching();
        controller.mainWindow()->resize(1400, 900);
        controller.openFolders({m_dir.path()});
        ASSERT_TRUE(waitUntil([&] { return controller.timelinesController().source_full().size() == 3; }, 60000));
        controller.selectFolder(controller.theDataSource().droppedFolders().front(), false);
        ASSERT_TRUE(waitUntil([&] { return controller.selectedFolder() != nullptr; }));
        controller.changeEditMode(EditMode::SingleItem);
        for (MySinglePic* pic : timeline().source_filtered()) {
            m_items[pic->spName()] = pic;
        }
        ASSERT_TRUE(waitUntil([&] {
            return item("Google.jpg")->location().hasBundleLocation() &&
                   item("Apple.jpg")->location().hasBundleLocation() &&
                   item("Ricoh2.jpg")->location().hasBundleLocation();
        }));
        controller.mainWindowController()->navigator().toggleMainNavi(MainNavigation::kMap,
                                                                      MainNavigator::Source::Control);
        ASSERT_TRUE(
            waitUntil([&] { return place().mapView() && place().mapView()->isVisible() && place().isMapActive(); }));
        ASSERT_TRUE(waitUntil(
            [&] { return view().pins().size() == 3 && view().width() >= 600 && view().height() >= 400; }, 10000));
        view().setRegion({{47.0, 4.0}, 22.0, 30.0}, false);
    }

    MyTimeline& timeline() { return m_controller->timelinesController().timeline_previewOrigin(); }
    MapPlaceController& place() { return *m_controller->mapPlace(); }
    MapPaneController& pane() { return *place().pane(); }
    MapView& view() { return *place().mapView(); }
    MySinglePic* item(const char* name) { return m_items.at(QLatin1String(name)); }
    GeoCoordinate where(const char* name) {
        const auto p = item(name)->location().position();
        return {p->latitude, p->longitude};
    }
    QPointF headOf(const char* name) {
        const MapPin* pin = place().locationController().pinFor(*item(name));
        const auto d = std::find_if(view().pins().begin(), view().pins().end(),
                                    [&](const MapPinDrawing& p) { return p.id == pin->id(); });
        return d->frameIn(view().projection()).topLeft() + QPointF(8.5, 7.5);
    }
    // Apple.jpg takes Google.jpg's location; Ricoh2.jpg becomes the main item.
    void stackThePins() {
        timeline().selectThumbRemovingMultiSelection_redrawing(item("Apple.jpg"));
        place().locationController().moveAllToLocation(where("Google.jpg"));
        timeline().selectThumbRemovingMultiSelection_redrawing(item("Ricoh2.jpg"));
        m_controller->timelinesController().postSelectionChanged();
        ASSERT_TRUE(waitUntil([&] {
            const MapPin* a = place().locationController().pinFor(*item("Apple.jpg"));
            return a && a->coordinate().latitude == where("Google.jpg").latitude;
        }));
        QApplication::processEvents();
    }

    ShellEnvironment m_environment;
    QTemporaryDir m_dir;
    std::unique_ptr<AppController> m_controller;
    std::map<QString, MySinglePic*> m_items;
};

TEST_F(MapPane, TheChooserOfStackedPinsListsBothAndOnlyAChoiceSelects) {
    stackThePins();
    const QString google = item("Google.jpg")->spDisplayName();
    const QString apple = item("Apple.jpg")->spDisplayName();
    struct Case {
        const char* name;
        QString choice;   // empty: closed without a choice
        const char* main;
    };
    for (const Case& c :
         std::vector<Case>{{"ClosedWithoutAChoice", {}, "Ricoh2.jpg"}, {"AppleChosen", apple, "Apple.jpg"}}) {
        timeline().selectThumbRemovingMultiSelection_redrawing(item("Ricoh2.jpg"));
        QApplication::processEvents();
        paneTestClick(view(), headOf("Google.jpg"));
        QMenu* chooser = paneTestPopup(QStringLiteral("previewMenu"));
        ASSERT_TRUE(chooser) << c.name;
        QStringList titles = paneTestTitles(*chooser);
        titles.sort();
        QStringList expected{google, apple};
        expected.sort();
        EXPECT_EQ(titles, expected) << c.name;
        EXPECT_EQ(timeline().picSelection(), item("Ricoh2.jpg")) << c.name;   // nothing chosen yet
        if (c.choice.isEmpty()) {
            paneTestEscape(*chooser);
        } else {
            paneTestChoose(*chooser, c.choice);
        }
        ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() == nullptr; })) << c.name;
        EXPECT_TRUE(waitUntil([&] { return timeline().picSelection() == item(c.main); })) << c.name;
        EXPECT_TRUE(timeline().multiSelectionNEW().empty()) << c.name;
    }
}

TEST_F(MapPane, TheContextMenuPlacesTheSelectionAtTheClickOrAtTheSearchPin) {
    timeline().selectThumbRemovingMultiSelection_redrawing(item("Ricoh2.jpg"));
    place().locationController().setMovingOn(true);
    const GeoCoordinate searched{48.137154, 11.576124};
    struct Case {
        const char* name;
        bool onSearchPin;
        QString title;
    };
    for (const Case& c :
         std::vector<Case>{{"AtTheClick", false, QStringLiteral("Move Location Here")},
                           {"AtTheSearchPin", true, QStringLiteral("Move Location at the Search Result")}}) {
        QPoint at(view().width() / 2 + 40, view().height() / 2 + 30);
        GeoCoordinate expected = view().coordinateAt(at);
        if (c.onSearchPin) {
            place().locationController().showSearchResultAnno(searched, QStringLiteral("Munich"));
            const MapPinDrawing* pin = nullptr;
            ASSERT_TRUE(waitUntil([&] {
                const auto& drawn = view().pins();
                const auto found = std::find_if(drawn.begin(), drawn.end(), [](const MapPinDrawing& d) {
                    return d.id == MyLocationController::kSearchPinId;
                });
                pin = found == drawn.end() ? nullptr : &*found;
                return pin != nullptr;
            })) << c.name;
            at = pin->frameIn(view().projection()).center().toPoint();
            expected = searched;
        }
        QTimer::singleShot(0, [&] {
            QMenu* menu = paneTestPopup(QStringLiteral("mapContextMenu"));
            ASSERT_TRUE(menu) << c.name;
            paneTestChoose(*menu, c.title);
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view().mapToGlobal(at));
        QApplication::sendEvent(&view(), &event);
        const GeoCoordinate now = where("Ricoh2.jpg");
        EXPECT_NEAR(now.latitude, expected.latitude, 1e-3) << c.name;
        EXPECT_NEAR(now.longitude, expected.longitude, 1e-3) << c.name;
        EXPECT_NEAR(where("Google.jpg").latitude, 40.4, 0.5) << c.name;   // the others stay
    }
}

TEST_F(MapPane, FilesDroppedOnTheMapAreImportedAndOpenFoldersAreRefused) {
    QTemporaryDir more;
    ASSERT_TRUE(more.isValid());
    ASSERT_FALSE(testing_support::copyRealFixture(QStringLiteral("jpeg/Canon.jpg"), more.path()).isEmpty());
    struct Case {
        const char* name;
        QString path;
        bool taken;
    };
    const QPoint at(view().width() / 2, view().height() / 2);
    for (const Case& c :
         std::vector<Case>{{"AFolderOpenInFull", m_dir.path(), false}, {"ANewFolder", more.path(), true}}) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(c.path)});
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view(), &enter);
        EXPECT_EQ(enter.isAccepted(), c.taken) << c.name;
        EXPECT_EQ(pane().dropHighlight()->isVisible(), c.taken) << c.name;
        // A refused entry gets no drop from Qt: the drag leaves.
        if (c.taken) {
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&view(), &drop);
            EXPECT_TRUE(drop.isAccepted()) << c.name;
        } else {
            QDragLeaveEvent leave;
            QApplication::sendEvent(&view(), &leave);
        }
        EXPECT_FALSE(pane().dropHighlight()->isVisible()) << c.name;
    }
    EXPECT_TRUE(waitUntil([&] { return m_controller->theDataSource().droppedFolders().size() == 2; }, 60000));
}

TEST_F(MapPane, AFolderImportedWithoutItsMetadataHasItsLocationsLoadedWhileTheMapShowsAllFolders) {
    QTemporaryDir more;
    ASSERT_TRUE(more.isValid());
    ASSERT_FALSE(testing_support::copyRealFixture(QStringLiteral("jpeg/Apple.jpg"), more.path()).isEmpty());
    platform::UserDefaults& defaults = m_controller->userDefaults();
    defaults.setValue(QStringLiteral("locationFoldersFilter"), QVariant::fromValue<qint64>(2));
    defaults.setValue(QStringLiteral("locationFoldersFilterSelection"), QVariant::fromValue<qint64>(10));
    defaults.setValue(QStringLiteral("folderType"), QVariant::fromValue<qint64>(2));   // imports ignore the metadata
    m_controller->openFolders({more.path()});
    MySingleFolder* added = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (MySingleFolder* folder : m_controller->theDataSource().droppedFolders()) {
                if (folder->sfFolderPath() == more.path() || QDir(folder->sfFolderPath()) == QDir(more.path())) {
                    added = folder;
                }
            }
            return added && added->sfPics() == 1;
        },
        60000));
    EXPECT_TRUE(added->isEXIFIgnored());
    // The import read no location. The map's check loads it; when the import's completion, which reads the file's
    // values in the background, has taken the location in first, nothing is left to load (which of the two comes first
    // depends on the machine's load). Either way the item has its location and the pin joins the others.
    ASSERT_TRUE(waitUntil(
        [&] {
            const std::vector<MySinglePic*> pics = added->sfPicDetails_fullArray();
            return pics.size() == 1 && pics.front()->location().hasBundleLocation() &&
                   !pics.front()->changeStates().isDataMissingAndCanBeLoaded();
        },
        60000));
    EXPECT_TRUE(waitUntil([&] { return view().pins().size() == 4; }, 10000)) << view().pins().size();
    // The loading's sheet has ended and the application takes commands again.
    EXPECT_TRUE(waitUntil([&] { return !m_controller->lateLoading().isRunning() && !m_controller->isAppBlocked(); }));
}

// The map's check for a folder imported without its metadata can come before the shown source takes the folder's
// items in: while many express imports run, their end-of-import rebuilds wait. The check counts the items the source
// has not taken in yet; a check that looked at the shown items alone found the folder empty, loaded nothing and never
// asked again. Here the rebuilds wait as they do under 25 express imports while one real folder is imported.
TEST_F(MapPane, AnExpressFolderCheckedBeforeTheSourceTakesItsItemsInHasItsValuesLoaded) {
    QTemporaryDir more;
    ASSERT_TRUE(more.isValid());
    ASSERT_FALSE(testing_support::copyRealFixture(QStringLiteral("jpeg/Apple.jpg"), more.path()).isEmpty());
    platform::UserDefaults& defaults = m_controller->userDefaults();
    defaults.setValue(QStringLiteral("locationFoldersFilter"), QVariant::fromValue<qint64>(2));
    defaults.setValue(QStringLiteral("locationFoldersFilterSelection"), QVariant::fromValue<qint64>(10));
    ASSERT_TRUE(waitUntil([&] { return !m_controller->lateLoading().isRunning() && !m_controller->isAppBlocked(); }));
    ShownSourceRebuilding& rebuilding = m_controller->shownSource();
    for (int64_t i = 0; i < SourceRebuildGate::kPauseFromExpressImports; ++i) {
        rebuilding.expressImportStarted();
    }
    const auto endPause = qScopeGuard([&] {
        for (int64_t i = 0; i < SourceRebuildGate::kPauseFromExpressImports; ++i) {
            rebuilding.expressImportEnded();
        }
        m_controller->buildNewSource();
    });
    m_controller->buildNewSource();   // a request of no express folder: it rebuilds, and the pause begins
    ASSERT_TRUE(rebuilding.pauseBuildingSource());
    const size_t shownBefore = m_controller->timelinesController().source_full().size();

    defaults.setValue(QStringLiteral("folderType"), QVariant::fromValue<qint64>(2));   // imports ignore the metadata
    m_controller->openFolders({more.path()});
    MySingleFolder* added = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (MySingleFolder* folder : m_controller->theDataSource().droppedFolders()) {
                if (QDir(folder->sfFolderPath()) == QDir(more.path())) {
                    added = folder;
                }
            }
            return added && added->sfPics() == 1;
        },
        60000));
    ASSERT_TRUE(added->isEXIFIgnored());
    MySinglePic* pic = added->sfPicDetails_fullArray().front();
    // The values are read by the map's load (the late load of this session), and the source still waits.
    EXPECT_TRUE(waitUntil(
        [&] { return pic->didLateLoadThisSession() && !pic->changeStates().isDataMissingAndCanBeLoaded(); }, 20000));
    EXPECT_TRUE(pic->location().hasBundleLocation());
    EXPECT_EQ(m_controller->timelinesController().source_full().size(), shownBefore);
    EXPECT_TRUE(waitUntil([&] { return !m_controller->lateLoading().isRunning() && !m_controller->isAppBlocked(); }));
}

TEST_F(MapPane, TheLoadErrorPanelShowsAfterThePauseAndGoesWithTheNextLoad) {
    double now = 100.0;
    pane().setClock([&now] { return now; });
    pane().mapDidFailLoading(true);
    now += 5.0;
    pane().showMapLoadErrorAfterPause();
    EXPECT_FALSE(pane().errorPanel()->isVisible());
    now += 1.0;
    pane().showMapLoadErrorAfterPause();
    ASSERT_TRUE(pane().errorPanel()->isVisible());
    // It stands in the column's corner and takes its room from the map's top when pins are framed.
    EXPECT_GT(pane().sidebarAdditionInsets().top, 150.0);
    EXPECT_TRUE(view().rect().contains(pane().errorPanel()->geometry()));
    pane().mapDidFinishLoading();
    EXPECT_FALSE(pane().errorPanel()->isVisible());
    EXPECT_EQ(pane().sidebarAdditionInsets().top, 0.0);
}

TEST_F(MapPane, ThePreviewStripShowsTheMainItemWhileThePreviewsBarIsHidden) {
    platform::UserDefaults& defaults = m_controller->userDefaults();
    defaults.setValue(QStringLiteral("vqsSelectionArePreviewsVisible"), false);
    defaults.setValue(QStringLiteral("locationPreviewState"), QVariant::fromValue<qint64>(2));
    defaults.setValue(QStringLiteral("locationPreviewWidth"), QVariant::fromValue<qint64>(0));
    MapPreviewStrip* strip = pane().strip();
    PreviewsBarController& bar = m_controller->previewsBar()->controller();
    // Chosen from the menu, the strip fades in, holding the previews bar's location tile.
    ASSERT_TRUE(waitUntil([&] { return strip->isVisible() && strip->opacity() == 1.0; }));
    ASSERT_TRUE(qobject_cast<LocationTileView*>(strip->tile()));
    EXPECT_TRUE(bar.isLocationPreviewEnabled());
    // The previews bar left the map's bottom: the strip takes its stored width once the map has grown.
    EXPECT_TRUE(waitUntil([&] { return strip->width() == 250; })) << strip->width();
    EXPECT_EQ(strip->geometry().right() + 1, view().width() - 20);   // the top right corner
    timeline().selectThumbRemovingMultiSelection_redrawing(item("Google.jpg"));
    m_controller->timelinesController().postSelectionChanged();
    EXPECT_TRUE(waitUntil(
        [&] { return bar.locationPreview().pic == item("Google.jpg") && !bar.locationPreview().image.isNull(); }));
    // The picture's place, for the full-screen preview's zoom, lies in the strip.
    const QRectF picture = pane().activePreviewRect();
    EXPECT_FALSE(picture.isEmpty());
    EXPECT_TRUE(QRectF(strip->geometry()).adjusted(-1, -1, 1, 1).contains(picture));

    // A right click on the strip offers the positions of the movie it shows, and only then.
    const auto positionsOffered = [&] {
        bool offered = false;
        QTimer::singleShot(0, [&] {
            QMenu* menu = paneTestPopup(QStringLiteral("mapContextMenu"));
            ASSERT_TRUE(menu);
            for (QAction* action : menu->actions()) {
                offered =
                    offered || (action->menu() && action->property("tag").toInt() == 400 && !action->menu()->isEmpty());
            }
            paneTestEscape(*menu);
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(120, 60), strip->mapToGlobal(QPoint(120, 60)));
        QApplication::sendEvent(strip, &event);
        return offered;
    };
    EXPECT_FALSE(positionsOffered());
    QVariantMap positions;
    positions.insert(mediaItem::movPositionKey(1.5),
                     MoviePositions::entryFor(platform::MediaTime::fromSeconds(1.5, 600)));
    item("Google.jpg")->setMovPositions(positions);
    EXPECT_TRUE(positionsOffered());
    item("Google.jpg")->setMovPositions({});

    defaults.setValue(QStringLiteral("locationPreviewState"), QVariant::fromValue<qint64>(0));
    EXPECT_TRUE(waitUntil([&] { return !strip->isVisible(); }));   // a stored 0: no strip
    EXPECT_TRUE(waitUntil([&] { return !strip->tile() && !bar.isLocationPreviewEnabled(); }));
    EXPECT_TRUE(pane().activePreviewRect().isEmpty());

    // The screenshot: the strip at the top left and the chooser of the stacked pins.
    defaults.setValue(QStringLiteral("locationPreviewState"), QVariant::fromValue<qint64>(1));
    ASSERT_TRUE(waitUntil([&] { return strip->isVisible(); }));
    stackThePins();
    paneTestClick(view(), headOf("Google.jpg"));
    QMenu* chooser = paneTestPopup(QStringLiteral("previewMenu"));
    ASSERT_TRUE(chooser);
    QImage shot = m_controller->mainWindow()->grab().toImage();
    {
        QPainter painter(&shot);
        painter.drawImage(m_controller->mainWindow()->mapFromGlobal(chooser->pos()), chooser->grab().toImage());
    }
    paneTestEscape(*chooser);
    const QString path = QStringLiteral(HORAVANE_BUILD_DIR "/screenshot-map-pane.png");
    ASSERT_TRUE(shot.save(path));
    EXPECT_GT(QFileInfo(path).size(), 0);
}

// While the map is the active pane the information popover stands beside the strip's location tile, on the map's
// side of it, follows the strip between the corners and waits while no strip shows.
TEST_F(MapPane, TheInformationPopoverStandsBesideTheStripsLocationTile) {
    platform::UserDefaults& defaults = m_controller->userDefaults();
    // The strip shows beside a hidden previews bar.
    defaults.setValue(QStringLiteral("vqsSelectionArePreviewsVisible"), false);
    defaults.setValue(QStringLiteral("locationPreviewWidth"), QVariant::fromValue<qint64>(0));
    defaults.setValue(QStringLiteral("locationPreviewState"), QVariant::fromValue<qint64>(1));
    MapPreviewStrip* strip = pane().strip();
    ASSERT_TRUE(waitUntil([&] { return strip->isVisible() && strip->opacity() == 1.0; }));
    timeline().selectThumbRemovingMultiSelection_redrawing(item("Google.jpg"));
    m_controller->timelinesController().postSelectionChanged();
    MyPicInfoController& info = *m_controller->picInfoController();
    info.showPicInfos();
    MediaInfoPopover& popover = *info.popover();
    const auto squareInWindow = [&] {
        const QRectF square = pane().activePreviewSquare();
        return QRectF(
            QPointF(m_controller->mainWindow()->mapFromGlobal(view().mapToGlobal(square.topLeft().toPoint()))),
            square.size());
    };
    ASSERT_TRUE(waitUntil([&] { return info.isBivVisible() && !pane().activePreviewSquare().isEmpty(); }));
    EXPECT_EQ(popover.anchor(), squareInWindow());
    EXPECT_EQ(popover.preferredSide(), media_info::Side::Right);   // the strip at the top left

    defaults.setValue(QStringLiteral("locationPreviewState"), QVariant::fromValue<qint64>(2));
    EXPECT_TRUE(waitUntil(
        [&] { return popover.preferredSide() == media_info::Side::Left && popover.anchor() == squareInWindow(); }));

    // Without a strip the information waits for it, and comes back with it.
    defaults.setValue(QStringLiteral("locationPreviewState"), QVariant::fromValue<qint64>(0));
    EXPECT_TRUE(waitUntil([&] { return info.isHidden() && !popover.isVisible(); }));
    EXPECT_TRUE(info.isBivActivated());
    defaults.setValue(QStringLiteral("locationPreviewState"), QVariant::fromValue<qint64>(1));
    EXPECT_TRUE(waitUntil([&] { return info.isBivVisible() && popover.anchor() == squareInWindow(); }));
    info.closePicInfoPopup();
}

// The location tile's drag pin stands on the map's side of its picture: at the right with the strip in the top left
// corner, at the left with the strip in the top right.
TEST_F(MapPane, TheLocationTilesPinStandsOnTheMapsSideOfThePicture) {
    platform::UserDefaults& defaults = m_controller->userDefaults();
    defaults.setValue(QStringLiteral("vqsSelectionArePreviewsVisible"), false);
    defaults.setValue(QStringLiteral("locationPreviewWidth"), QVariant::fromValue<qint64>(0));
    defaults.setValue(QStringLiteral("locationPreviewState"), QVariant::fromValue<qint64>(1));
    MapPreviewStrip* strip = pane().strip();
    ASSERT_TRUE(waitUntil([&] { return strip->isVisible() && strip->opacity() == 1.0; }));
    timeline().selectThumbRemovingMultiSelection_redrawing(item("Google.jpg"));
    m_controller->timelinesController().postSelectionChanged();
    const PreviewsBarController& bar = m_controller->previewsBar()->controller();
    const auto pinAt = [&](double (QRectF::*side)() const, double inset) {
        const PreviewTile& tile = bar.locationPreview();
        return tile.pic == item("Google.jpg") && !tile.pinRect.isEmpty() && !tile.imageRect.isEmpty() &&
               std::abs((tile.pinRect.*side)() - (tile.imageRect.*side)()) == inset;
    };
    EXPECT_TRUE(waitUntil([&] { return pinAt(&QRectF::right, 5); })) << bar.locationPreview().pinRect.x();
    defaults.setValue(QStringLiteral("locationPreviewState"), QVariant::fromValue<qint64>(2));
    EXPECT_TRUE(waitUntil([&] { return pinAt(&QRectF::left, 7); })) << bar.locationPreview().pinRect.x();
}

// A press anywhere on the strip's tile but its resize bands drags the main item's pin onto the map, where the item
// takes the place under the pin's tip; a press in a resize band drags no pin.
TEST_F(MapPane, APressOnTheStripOutsideItsResizeBandsDragsThePinOntoTheMap) {
    platform::UserDefaults& defaults = m_controller->userDefaults();
    defaults.setValue(QStringLiteral("vqsSelectionArePreviewsVisible"), false);
    defaults.setValue(QStringLiteral("locationPreviewWidth"), QVariant::fromValue<qint64>(0));
    defaults.setValue(QStringLiteral("locationPreviewState"), QVariant::fromValue<qint64>(1));
    MapPreviewStrip* strip = pane().strip();
    ASSERT_TRUE(waitUntil([&] { return strip->isVisible() && strip->opacity() == 1.0 && strip->tile(); }));
    timeline().selectThumbRemovingMultiSelection_redrawing(item("Google.jpg"));
    m_controller->timelinesController().postSelectionChanged();
    const PreviewsBarController& bar = m_controller->previewsBar()->controller();
    ASSERT_TRUE(waitUntil(
        [&] { return bar.locationPreview().pic == item("Google.jpg") && !bar.locationPreview().pinRect.isEmpty(); }));
    QWidget& tile = *strip->tile();
    const double side = strip->side();
    // A point of a resize band (they keep clear of the pin, wherever it stands).
    QPointF band(-1, -1);
    for (double y = side - 1; y > 0 && band.x() < 0; y -= 4) {
        for (double x = 1; x < side && band.x() < 0; x += 4) {
            band = strip->resizesAt(tile.mapTo(strip, QPointF(x, y))) ? QPointF(x, y) : band;
        }
    }
    ASSERT_GE(band.x(), 0);
    const struct {
        const char* what;
        QPointF press;   // in the tile, which covers the strip
        bool drags;
    } cases[] = {
        {"a resize band", band, false},
        {"the picture's middle, away from the pin", {side / 2, side / 2}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(bar.locationPreview().pinRect.contains(c.press));
        ASSERT_EQ(strip->resizesAt(tile.mapTo(strip, c.press)), !c.drags);
        const GeoCoordinate before = where("Google.jpg");
        const QPointF dropGlobal = view().mapToGlobal(QPointF(view().width() * 0.6, view().height() * 0.6));
        mouse(tile, QEvent::MouseButtonPress, c.press, Qt::LeftButton);
        mouse(tile, QEvent::MouseMove, c.press + QPointF(12, 12), Qt::LeftButton);
        mouse(tile, QEvent::MouseMove, tile.mapFromGlobal(dropGlobal), Qt::LeftButton);
        mouse(tile, QEvent::MouseButtonRelease, tile.mapFromGlobal(dropGlobal), Qt::NoButton);
        if (c.drags) {
            const GeoCoordinate tip = view().coordinateAt(view().mapFromGlobal(dropGlobal) + QPointF(0, 22));
            EXPECT_TRUE(waitUntil([&] {
                const GeoCoordinate now = where("Google.jpg");
                return std::abs(now.latitude - tip.latitude) < 0.5 && std::abs(now.longitude - tip.longitude) < 0.5;
            })) << where("Google.jpg").latitude
                << ", " << where("Google.jpg").longitude;
        } else {
            QApplication::processEvents();
            EXPECT_EQ(where("Google.jpg").latitude, before.latitude);
            EXPECT_EQ(where("Google.jpg").longitude, before.longitude);
        }
    }
}

// A saved state keeps the folders the map showed before the active one by their place among the open folders; a
// place no open folder has any more is left out on restoring.
TEST_F(MapPane, TheFoldersShownBeforeTravelWithASavedState) {
    QTemporaryDir more;
    ASSERT_TRUE(more.isValid());
    ASSERT_FALSE(testing_support::copyRealFixture(QStringLiteral("jpeg/Canon.jpg"), more.path()).isEmpty());
    m_controller->openFolders({more.path()});
    ASSERT_TRUE(waitUntil([&] { return m_controller->theDataSource().droppedFolders().size() == 2; }, 60000));
    const std::vector<MySingleFolder*> open = m_controller->theDataSource().droppedFolders();
    MyLocationController& location = place().locationController();
    location.setPreviousActiveFolders({open[1]});
    StateViews& views = m_controller->stateViews();
    EXPECT_EQ(views.interfaceData(0).value(QStringLiteral("locationPrevListIndexes")).toList(),
              (QVariantList{QVariant::fromValue<qulonglong>(1)}));

    location.setPreviousActiveFolders({});
    views.applyInterfaceData({{QStringLiteral("locationPrevListIndexes"),
                               QVariantList{QVariant::fromValue<qulonglong>(1), QVariant::fromValue<qulonglong>(7)}}});
    EXPECT_EQ(location.previousActiveFolders(), (std::vector<MediaFolder*>{open[1]}));
}

// With the map in front and the previews bar under it, the date change stands on the bar's centre tile (the main
// item's), not on the hidden grid's cell.
TEST_F(MapPane, TheDateViewStandsOnThePreviewsBarsCentreTile) {
    m_controller->userDefaults().setValue(QStringLiteral("vqsSelectionArePreviewsVisible"), true);
    timeline().selectThumbRemovingMultiSelection_redrawing(item("Google.jpg"));
    m_controller->timelinesController().postSelectionChanged();
    AppPreviewsBar* bar = m_controller->previewsBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(waitUntil(
        [&] { return bar->view() && bar->view()->isVisible() && !bar->controller().activePreviewSquare().isEmpty(); },
        10000));
    EXPECT_TRUE(m_controller->thumbDatePlacing().isInPreviewsBar());
}
