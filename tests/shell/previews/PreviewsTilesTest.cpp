#include "shell/AppController.h"
#include "shell/datetime/UserDateFormatter.h"
#include "shell/previews/AppPreviewsBar.h"
#include "shell/previews/PreviewsBarView.h"
#include "shell/sidebar/MySearchBox.h"
#include "shell/sidebar/MySidebarController.h"

#include "media/item/ItemDisplayStrings.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "platform/TimeZone.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "tests/shell/ShellTestDoubles.h"
#include "tests/support/ExifToolOracle.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimeZone>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace shell_testing;

namespace {

QStringList tilesFixtureFiles(const QStringList& folders) {
    QStringList files;
    for (const QString& folder : folders) {
        for (const QString& name : QDir(folder).entryList(QDir::Files)) {
            files.append(QDir(folder).filePath(name));
        }
    }
    return files;
}

// exiftool's "2016:09:28 18:18:05" with "+02:00", or in the zone given when the file names no offset.
std::optional<platform::Date> tilesOracleDate(const QVariantMap& tags, const QTimeZone& zone) {
    const QString stamp = tags.value(QStringLiteral("ExifIFD:DateTimeOriginal")).toString();
    QDateTime local = QDateTime::fromString(stamp, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    if (!local.isValid()) {
        return std::nullopt;
    }
    const QString offset = tags.value(QStringLiteral("ExifIFD:OffsetTimeOriginal")).toString();
    if (offset.size() == 6) {
        const int sign = offset.startsWith(QLatin1Char('-')) ? -1 : 1;
        const int seconds = sign * (offset.mid(1, 2).toInt() * 3600 + offset.mid(4, 2).toInt() * 60);
        local.setTimeZone(QTimeZone(seconds));
    } else {
        local.setTimeZone(zone);
    }
    return platform::Date::fromSecondsSince1970(static_cast<double>(local.toSecsSinceEpoch()));
}

// The system's zone is read again when the test's zone goes.
struct TilesZoneReset {
    ~TilesZoneReset() { platform::TimeZone::resetSystem(); }
};

}   // namespace

// Copies of the real JPEG, HEIC and movie files in Berlin: the centre tile shows a photo's EXIF original date as
// exiftool reads it, and the movie bars show exiftool's durations.
TEST(PreviewsTiles, TilesShowTheFilesDatesAndDurations) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool is not installed";
    }
    ShellEnvironment environment;
    TilesZoneReset reset;
    testing_support::ScopedEnv zone("TZ", "Europe/Berlin");
    platform::TimeZone::resetSystem();
    QTemporaryDir copies;
    const QStringList folders = testing_support::copyFixtureFolders(fixtures, copies.path(), {"jpeg", "heic", "mov"});
    const QStringList files = tilesFixtureFiles(folders);
    const std::optional<std::map<QString, QVariantMap>> oracle = testing_support::exiftoolJsonForFiles(files, {});
    ASSERT_TRUE(oracle.has_value());
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1600, 1000);
    controller.openFolders(folders);
    ASSERT_TRUE(waitUntil([&] { return controller.timelinesController().source_full().size() == size_t(files.size()); },
                          60000));
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    PreviewsBarController& bar = controller.previewsBar()->controller();
    const UserDateFormatter& formatter = *controller.userDateFormatter();
    const QTimeZone berlin("Europe/Berlin");
    int photos = 0;
    int movies = 0;
    const std::vector<MySinglePic*> shown = timeline.source_filtered();
    for (size_t i = 0; i < shown.size(); ++i) {
        MySinglePic* pic = shown[i];
        const auto tags = oracle->find(pic->spPath());
        if (tags == oracle->end()) {
            continue;
        }
        timeline.simpleSelectThumbWithIndex(static_cast<int64_t>(i), false);
        ASSERT_TRUE(waitUntil([&] { return bar.tiles()[0].pic == pic; }, 30000)) << pic->spName().toStdString();
        if (pic->isMovie()) {
            const double seconds = tags->second.value(QStringLiteral("QuickTime:Duration")).toDouble();
            const QString expected = ItemDisplayStrings::stringFromQTTimeInterval(seconds);
            // The duration may be read after the import: the bar's next layout shows it.
            EXPECT_TRUE(waitUntil(
                [&] {
                    bar.repositionLayers();
                    return bar.tiles()[0].movieBarText == expected;
                },
                30000))
                << pic->spName().toStdString() << " shows " << bar.tiles()[0].movieBarText.toStdString()
                << ", exiftool " << expected.toStdString();
            ++movies;
            continue;
        }
        if (pic->spType() != DateSource::ExifOriginal ||
            pic->dates().spDateTimeOriginal() != pic->dates().spDateTimeModified()) {
            continue;
        }
        const std::optional<platform::Date> date = tilesOracleDate(tags->second, berlin);
        if (!date) {
            continue;
        }
        EXPECT_EQ(bar.tiles()[0].texts.dateOld.text, formatter.stringFromDate(*date)) << pic->spName().toStdString();
        EXPECT_EQ(bar.tiles()[0].texts.dateNew.shownText(), QStringLiteral("unchanged"));
        EXPECT_EQ(bar.tiles()[0].texts.filename.text, pic->displayStrings().spNameComplete());
        ++photos;
    }
    EXPECT_GT(photos, 10);
    EXPECT_GT(movies, 0);
}

// The movie bar's media-type images are made when a movie's tile is first painted, not with the bar at start.
TEST(PreviewsTiles, TheMediaImagesAreMadeWithTheFirstMovieTile) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir copies;
    const QStringList folders = testing_support::copyFixtureFolders(fixtures, copies.path(), {"mov"});
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1600, 1000);
    PreviewsBarView* view = controller.previewsBar()->view();
    ASSERT_NE(view, nullptr);
    view->grab();
    EXPECT_FALSE(view->hasMediaIcons());

    controller.openFolders(folders);
    const size_t files = static_cast<size_t>(tilesFixtureFiles(folders).size());
    ASSERT_TRUE(waitUntil([&] { return controller.timelinesController().source_full().size() == files; }, 60000));
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    const std::vector<MySinglePic*>& shown = timeline.source_filtered();
    const auto movie = std::find_if(shown.begin(), shown.end(), [](const MySinglePic* pic) { return pic->isMovie(); });
    ASSERT_NE(movie, shown.end());
    timeline.simpleSelectThumbWithIndex(static_cast<int64_t>(movie - shown.begin()), false);
    PreviewsBarController& bar = controller.previewsBar()->controller();
    ASSERT_TRUE(waitUntil([&] { return bar.tiles()[0].pic == *movie; }, 30000));
    ASSERT_TRUE(waitUntil(
        [&] {
            view->grab();
            return view->hasMediaIcons();
        },
        30000));
}

// The bar's tiles with their information texts at the largest size, over copies of the real files, kept as
// screenshot-previews-tiles.png in the build folder.
TEST(PreviewsTiles, Screenshot) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir copies;
    const QStringList folders = testing_support::copyFixtureFolders(fixtures, copies.path(), {"jpeg", "heic", "mov"});
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1600, 1000);
    controller.openFolders(folders);
    const size_t files = static_cast<size_t>(tilesFixtureFiles(folders).size());
    ASSERT_TRUE(waitUntil([&] { return controller.timelinesController().source_full().size() == files; }, 60000));
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    const std::vector<MySinglePic*>& shown = timeline.source_filtered();
    ASSERT_FALSE(shown.empty());
    timeline.simpleSelectThumbWithIndex(static_cast<int64_t>(shown.size() / 2), false);

    // A bar of its own over the application's timeline, tall enough for the largest texts.
    PreviewsBarController bar(*controller.previewsBar(), controller.thumbsController(), controller.userDefaults());
    PreviewsBarView view(bar, {});
    view.resize(1920, 540);
    bar.setBarSize(QSizeF(1920, 540));
    bar.changedPicSelectionCurrentIndex(std::nullopt);
    EXPECT_TRUE(waitUntil(
        [&] {
            return bar.tiles()[0].pic == shown[shown.size() / 2] &&
                   std::all_of(bar.tiles().begin(), bar.tiles().end(), [](const PreviewTile& tile) {
                       return tile.hidden || !tile.pic || !tile.image.isNull() || tile.isMissing;
                   });
        },
        60000));
    EXPECT_EQ(bar.tiles()[0].displaySize, 3);
    const QImage shot = view.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QString path = QStringLiteral(HORAVANE_BUILD_DIR "/screenshot-previews-tiles.png");
    ASSERT_TRUE(shot.save(path));
    EXPECT_GT(QFileInfo(path).size(), 0);
}

// The media search marks its text in the tiles' names while the search is open on media, not on folders.
TEST(PreviewsTiles, TheMediaSearchMarksTheNames) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir copies;
    for (const char* name : {"jpeg/Apple.jpg", "jpeg/Google.jpg"}) {
        ASSERT_FALSE(testing_support::copyRealFixture(QLatin1String(name), copies.path()).isEmpty()) << name;
    }
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1400, 900);
    controller.openFolders({copies.path()});
    ASSERT_TRUE(waitUntil([&] { return controller.timelinesController().source_full().size() == 2; }, 60000));
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    const std::vector<MySinglePic*>& shown = timeline.source_filtered();
    const auto google = std::find_if(shown.begin(), shown.end(),
                                     [](MySinglePic* p) { return p->spName() == QLatin1String("Google.jpg"); });
    ASSERT_NE(google, shown.end());
    timeline.simpleSelectThumbWithIndex(google - shown.begin(), false);
    PreviewsBarController& bar = controller.previewsBar()->controller();
    ASSERT_TRUE(waitUntil([&] { return bar.tiles()[0].pic == *google; }));
    const auto mark = [&] {
        const tile_texts::Field& name = bar.tiles()[0].texts.filename;
        return name.text.mid(name.markStart, name.markLength);
    };
    EXPECT_TRUE(mark().isEmpty());

    struct Case {
        const char* name;
        int64_t category;
        QString typed;
        QString marked;
    };
    for (const Case& c : std::vector<Case>{{"Media", 1, QStringLiteral("ogl"), QStringLiteral("ogl")},
                                           {"MediaAnyCase", 1, QStringLiteral("GOO"), QStringLiteral("Goo")},
                                           {"Folders", 0, QStringLiteral("ogl"), QString()}}) {
        environment.defaults().setValue(QStringLiteral("searchCategory"), QVariant::fromValue<qint64>(c.category));
        controller.perform(CommandId::OpenSearch);
        QLineEdit* field = controller.sidebarController()->searchBox()->field();
        field->setText(c.typed);
        Q_EMIT controller.sidebarController()->searchBox()->textEdited(field->text());
        EXPECT_TRUE(waitUntil([&] { return mark() == c.marked; })) << c.name << ": " << mark().toStdString();
        controller.perform(CommandId::CancelOperation);
        EXPECT_TRUE(waitUntil([&] { return mark().isEmpty(); })) << c.name;
    }
}
