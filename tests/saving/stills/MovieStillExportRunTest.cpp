#include "saving/stills/MovieStillExportRun.h"

#include "media/stills/LivePhotoMovieWriter.h"
#include "saving/stills/MovieStillExportController.h"

#include "media/item/MySinglePic.h"
#include "platform/RegisteredDefaults.h"
#include "platform/TimeZone.h"
#include "platform/UserDefaults.h"
#include "tests/media/MediaTestDoubles.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"
#include "media/item/ItemKeys.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The movie's folder, in a zone two hours east of UTC.
class StillsTestFolder : public media_testing::FakeFolder {
public:
    using FakeFolder::FakeFolder;
    platform::TimeZone targetTimeZoneForPic(const MySinglePic&) const override {
        return platform::TimeZone::forSecondsFromGMT(2 * 3600);
    }
};

QVariantMap positionsAt(std::initializer_list<double> seconds) {
    QVariantMap positions;
    for (double s : seconds) {
        const platform::MediaTime t = platform::MediaTime::fromSeconds(s, 600);
        positions.insert(mediaItem::movPositionKey(s),
                         QVariantMap{{QStringLiteral("timeArray"), QVariantList{qint64(t.value), qint64(t.timeScale),
                                                                                quint32(t.flags), qint64(t.epoch)}},
                                     {QStringLiteral("seconds"), s}});
    }
    return positions;
}

class MovieStillExportRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        platform::RegisteredDefaults::registerAll(m_hub.defaults);
        m_folder = std::make_unique<StillsTestFolder>(m_hub, m_dir.path());
    }
    std::unique_ptr<MySinglePic> movie(const QString& name, std::initializer_list<double> seconds) {
        auto pic = std::make_unique<MySinglePic>(name, *m_folder, DateSource::MovieHeaderCreation, m_base);
        pic->setMovPositions(positionsAt(seconds));
        return pic;
    }
    MovieStillExportRun::Settings settings(int format) {
        m_hub.defaults.setValue(MovieStillRules::kFormat, format);
        MovieStillExportRun::Settings s;
        s.format = MovieStillRules::runFormat(m_hub.defaults);
        s.saveOptions = SaveOptions::cachedSaveOptions(m_hub.defaults, SaveOptions::nowDateWithoutSubSeconds(), false);
        return s;
    }
    static QImage grey() {
        QImage image(64, 36, QImage::Format_RGB32);
        image.fill(Qt::gray);
        return image;
    }

    media_testing::ScopedSystemZone m_zone{"UTC"};
    media_testing::FakeHub m_hub;
    QTemporaryDir m_dir;
    std::unique_ptr<StillsTestFolder> m_folder;
    // 2021-06-01 08:00:12 UTC: 10:00:12 in the folder's zone.
    platform::Date m_base = platform::Date::fromSecondsSince1970(1622534412.0);
};

TEST_F(MovieStillExportRunTest, WritesDatedStillsWithTheMoviesMetadataAndNeverTwice) {
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool is not installed";
    }
    const QString name =
        QFileInfo(testing_support::copyRealFixture(QStringLiteral("mov/mei_with-gps_iPhone6.mov"), m_dir.path()))
            .fileName();
    if (name.isEmpty()) {
        GTEST_SKIP() << "real fixtures not found";
    }
    for (const int format : {1, 0}) {
        SCOPED_TRACE(format == 1 ? "JPEG" : "TIFF");
        auto pic = movie(name, {0.345, 2.0});
        MovieStillExportRun run(settings(format), {});
        const MovieStillRunRecord record = run.run({pic.get()});
        ASSERT_EQ(record.movies.size(), 1u);
        const MovieStillResult& r = record.movies.front();
        const QString folder =
            m_dir.path() + QStringLiteral("/mei_with-gps_iPhone6 ") + MovieStillRules::folderSuffix(false);
        const QString ext = format == 1 ? QStringLiteral(".jpg") : QStringLiteral(".tif");
        EXPECT_EQ(r.coverFolderPath, folder);
        EXPECT_EQ(r.successes, QStringList({folder + QStringLiteral("/00_00_00.345") + ext,
                                            folder + QStringLiteral("/00_00_02.000") + ext}));
        EXPECT_TRUE(r.failures[0].isEmpty() && r.failures[1].isEmpty() && r.failures[2].isEmpty());

        const auto tags = testing_support::exiftoolJson(r.successes.front());
        ASSERT_TRUE(tags.has_value());
        const QVariantMap& t = *tags;
        EXPECT_EQ(t.value(QStringLiteral("ExifIFD:DateTimeOriginal")).toString(),
                  QStringLiteral("2021:06:01 10:00:12"));
        EXPECT_EQ(t.value(QStringLiteral("ExifIFD:CreateDate")).toString(), QStringLiteral("2021:06:01 10:00:12"));
        EXPECT_EQ(t.value(QStringLiteral("ExifIFD:SubSecTimeOriginal")).toString(), QStringLiteral("345"));
        EXPECT_EQ(t.value(QStringLiteral("ExifIFD:OffsetTimeOriginal")).toString(), QStringLiteral("+02:00"));
        EXPECT_EQ(t.value(QStringLiteral("IFD0:Make")).toString(), QStringLiteral("Apple"));
        EXPECT_EQ(t.value(QStringLiteral("IFD0:Model")).toString(), QStringLiteral("iPhone 6"));
        // The movie's own location, and its date (not the still's) in UTC as the GPS stamp.
        const auto movieLocation = testing_support::exiftoolLocation(m_dir.path() + u'/' + name);
        const auto stillLocation = testing_support::exiftoolLocation(r.successes.front());
        ASSERT_TRUE(movieLocation && stillLocation);
        EXPECT_NEAR(stillLocation->first, movieLocation->first, 1e-4);
        EXPECT_NEAR(stillLocation->second, movieLocation->second, 1e-4);
        EXPECT_EQ(t.value(QStringLiteral("GPS:GPSDateStamp")).toString(), QStringLiteral("2021:06:01"));
        EXPECT_EQ(t.value(QStringLiteral("GPS:GPSTimeStamp")).toString(), QStringLiteral("08:00:12"));

        // A second export writes nothing and lists both stills as duplicates.
        const MovieStillRunRecord again = run.run({pic.get()});
        EXPECT_TRUE(again.movies.front().successes.isEmpty());
        EXPECT_EQ(again.movies.front().duplicates, r.successes);
        QDir(folder).removeRecursively();
    }
}

TEST_F(MovieStillExportRunTest, RecordsFailuresAndGoesOn) {
    MovieStillExportRun::Hooks hooks;
    // No frame at 1 s.
    hooks.frame = [](MySinglePic&, platform::MediaTime time, bool) {
        return time.seconds() == 1.0 ? QImage() : grey();
    };
    std::vector<int64_t> progress;
    hooks.progress = [&progress](int64_t n) { progress.push_back(n); };
    auto unreadable = movie(QStringLiteral("a.mov"), {1.0});
    MovieStillExportRun run(settings(1), hooks);
    MovieStillRunRecord record = run.run({unreadable.get()});
    EXPECT_EQ(record.movies.front().failures[0].size(), 1);
    // No folder is made for a position whose frame could not be read.
    EXPECT_FALSE(QFileInfo::exists(record.movies.front().coverFolderPath));

    // A chosen folder that cannot be written: the stills folder fails once, no further position is handled.
    const QString readOnly = m_dir.path() + QStringLiteral("/ro");
    ASSERT_TRUE(QDir().mkdir(readOnly));
    ::chmod(QFile::encodeName(readOnly).constData(), 0500);
    MovieStillExportRun::Settings chosen = settings(1);
    chosen.customTargetPath = readOnly;
    chosen.usesDefaultLocation = false;
    auto three = movie(QStringLiteral("b.mov"), {0.5, 1.5, 2.5});
    progress.clear();
    record = MovieStillExportRun(chosen, hooks).run({three.get()});
    ::chmod(QFile::encodeName(readOnly).constData(), 0700);
    if (::geteuid() != 0) {
        EXPECT_EQ(record.movies.front().failures[2],
                  QStringList({readOnly + QStringLiteral("/b ") + MovieStillRules::folderSuffix(false)}));
        EXPECT_EQ(progress, (std::vector<int64_t>{1}));
    }

    // Aborting during the second movie ends the run after its current position; the records so far are kept.
    auto first = movie(QStringLiteral("c.mov"), {0.5});
    auto second = movie(QStringLiteral("d.mov"), {0.5, 1.5});
    auto third = movie(QStringLiteral("e.mov"), {0.5});
    int checks = 0;
    hooks.aborted = [&checks] { return ++checks > 2; };
    record = MovieStillExportRun(settings(1), hooks).run({first.get(), second.get(), third.get()});
    ASSERT_EQ(record.movies.size(), 2u);
    EXPECT_EQ(record.movies[0].successes.size(), 1);
    EXPECT_EQ(record.movies[1].successes.size(), 1);
}

// A movie of a folder imported without metadata has no date of its own yet: its stills count from the date its file
// holds (here only the header's creation time, 2020-11-20 14:04:36 UTC), never from the copy's file date.
TEST_F(MovieStillExportRunTest, StillsOfAMovieImportedWithoutMetadataCountFromTheFilesHeaderDate) {
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool is not installed";
    }
    const QString copy = testing_support::copyRealFixture(QStringLiteral("mp4/mei_Issue_515.mp4"), m_dir.path());
    if (copy.isEmpty()) {
        GTEST_SKIP() << "real fixtures not found";
    }
    m_folder->exifIgnored = true;
    MySinglePic pic(QFileInfo(copy).fileName(), *m_folder, DateSource::MovieMetadataIgnored,
                    platform::Date::distantPast());
    pic.setFileFormatType(FileFormat::kMpeg4Movie);
    pic.setMovPositions(positionsAt({1.25}));
    const MovieStillRunRecord record = MovieStillExportRun(settings(1), {}).run({&pic});
    ASSERT_EQ(record.movies.size(), 1u);
    ASSERT_EQ(record.movies.front().successes.size(), 1);
    const auto tags = testing_support::exiftoolJson(record.movies.front().successes.front());
    ASSERT_TRUE(tags.has_value());
    // Shown in the folder's zone, two hours east of UTC.
    EXPECT_EQ(tags->value(QStringLiteral("ExifIFD:DateTimeOriginal")).toString(),
              QStringLiteral("2020:11:20 16:04:37"));
    EXPECT_EQ(tags->value(QStringLiteral("ExifIFD:SubSecTimeOriginal")).toString(), QStringLiteral("250"));
}

TEST_F(MovieStillExportRunTest, SameNamedMoviesIntoOneChosenFolderGetFoldersOfTheirOwn) {
    MovieStillExportRun::Hooks hooks;
    hooks.frame = [](MySinglePic&, platform::MediaTime, bool) { return grey(); };
    const QString target = m_dir.path() + QStringLiteral("/target");
    ASSERT_TRUE(QDir().mkdir(target));
    StillsTestFolder other(m_hub, m_dir.path() + QStringLiteral("/other"));
    auto a = movie(QStringLiteral("clip.mov"), {0.5});
    MySinglePic b(QStringLiteral("clip.mov"), other, DateSource::MovieHeaderCreation, m_base);
    b.setMovPositions(positionsAt({0.5}));
    MovieStillExportRun::Settings s = settings(1);
    s.customTargetPath = target;
    s.usesDefaultLocation = false;
    s.usedStillsFolders = std::make_shared<QSet<QString>>();
    const MovieStillRunRecord record = MovieStillExportRun(s, hooks).run({a.get(), &b});
    ASSERT_EQ(record.movies.size(), 2u);
    const QString folder = target + QStringLiteral("/clip ") + MovieStillRules::folderSuffix(false);
    EXPECT_EQ(record.movies[0].coverFolderPath, folder);
    EXPECT_EQ(record.movies[1].coverFolderPath, folder + QStringLiteral(" (2)"));
    EXPECT_EQ(record.movies[1].successes.size(), 1);
}

// While pairs are written, an iPhone's or iPad's movie with a still-image time has its frames read as a Live Photo
// movie's; the file is asked for that time only for those makers, and never for stills alone.
TEST_F(MovieStillExportRunTest, FramesOfAnAppleLivePhotoMovieAreReadAsSuch) {
    struct Case {
        const char* makeModel;
        bool hasStillTime;
        bool pairs;
        bool livePhotoMovie;
        bool fileAsked;
    };
    const Case cases[] = {
        {"Apple iPhone 12", true, true, true, true},    {"Apple iPad Pro", true, true, true, true},
        {"Apple iPhone 12", false, true, false, true},  {"Canon EOS R5", true, true, false, false},
        {"Apple iPhone 12", true, false, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.makeModel) + (c.pairs ? " pairs" : " stills"));
        auto pic = movie(QStringLiteral("m%1.mov").arg(n++), {0.5, 1.5});
        pic->setPivMakeModel(QString::fromUtf8(c.makeModel));
        std::vector<bool> flags;
        int asked = 0;
        MovieStillExportRun::Hooks hooks;
        hooks.frame = [&flags](MySinglePic&, platform::MediaTime, bool livePhotoMovie) {
            flags.push_back(livePhotoMovie);
            return grey();
        };
        hooks.stillImageTime = [&](const QString& path) -> std::optional<double> {
            ++asked;
            EXPECT_EQ(path, pic->spPath());
            return c.hasStillTime ? std::optional<double>(1.0) : std::nullopt;
        };
        hooks.writePair = [](const MovieStillExportRun::PairRequest&) { return MovieStillExportRun::PairOutcome{}; };
        MovieStillExportRun::Settings s = settings(1);
        s.livePhotos = c.pairs;
        (void)MovieStillExportRun(s, hooks).run({pic.get()});
        EXPECT_EQ(flags, std::vector<bool>(2, c.livePhotoMovie));
        EXPECT_EQ(asked, c.fileAsked ? 1 : 0);
    }
}

TEST_F(MovieStillExportRunTest, LivePhotoPairsShareOneIdentifierBetweenStillAndClip) {
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool is not installed";
    }
    const QString name =
        QFileInfo(testing_support::copyRealFixture(QStringLiteral("mov/mei_with-gps_iPhone6.mov"), m_dir.path()))
            .fileName();
    if (name.isEmpty()) {
        GTEST_SKIP() << "real fixtures not found";
    }
    auto pic = movie(name, {2.0});
    MovieStillExportRun::Settings s = settings(1);
    s.livePhotos = true;
    MovieStillExportRun::Hooks hooks;
    hooks.writePair = MovieStillExportController::livePhotoPairWriter(m_hub.defaults);
    const MovieStillRunRecord record = MovieStillExportRun(s, hooks).run({pic.get()});
    const MovieStillResult& r = record.movies.front();
    const QString folder =
        m_dir.path() + QStringLiteral("/mei_with-gps_iPhone6 ") + MovieStillRules::folderSuffix(true);
    const QString still = folder + QStringLiteral("/00_00_02.000.jpg");
    const QString clip = folder + QStringLiteral("/00_00_02.000.mov");
    ASSERT_EQ(r.successes, QStringList({still, clip})) << r.failures[0].join(u' ').toStdString();

    const auto stillTags = testing_support::exiftoolJson(still);
    const auto clipTags = testing_support::exiftoolJson(clip);
    ASSERT_TRUE(stillTags && clipTags);
    const QString identifier =
        stillTags
            ->value(QStringLiteral("Apple:MediaGroupUUID"), stillTags->value(QStringLiteral("Apple:ContentIdentifier")))
            .toString();
    EXPECT_EQ(identifier.size(), 36);
    EXPECT_EQ(clipTags->value(QStringLiteral("Keys:ContentIdentifier")).toString(), identifier);
    EXPECT_EQ(clipTags->value(QStringLiteral("Keys:Make")).toString(), QStringLiteral("Apple"));
    // The clip's still time lies at the position: 1.5 s into the 3 s clip.
    const auto stillTime = LivePhotoMovieWriter::stillImageTime(clip);
    ASSERT_TRUE(stillTime.has_value());
    EXPECT_NEAR(*stillTime, 1.5, 1.0 / 600);
    // The clip's header date is the still's capture date minus that time (whole seconds): 10:00:14 - 1.5 s.
    EXPECT_EQ(clipTags->value(QStringLiteral("Keys:CreationDate")).toString(),
              QStringLiteral("2021:06:01 10:00:12+02:00"));
    EXPECT_EQ(clipTags->value(QStringLiteral("QuickTime:CreateDate")).toString().left(19),
              QStringLiteral("2021:06:01 08:00:12"));
    // Its header's modification date is the still's TIFF date (read in UTC), as a saved movie's would be.
    const QString offset = stillTags->value(QStringLiteral("ExifIFD:OffsetTime")).toString();   // "+02:00"
    ASSERT_EQ(offset.size(), 6);
    const int offsetSeconds =
        (offset.front() == u'-' ? -1 : 1) * (offset.mid(1, 2).toInt() * 3600 + offset.mid(4, 2).toInt() * 60);
    QDateTime tiff = QDateTime::fromString(stillTags->value(QStringLiteral("IFD0:ModifyDate")).toString(),
                                           QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    tiff.setTimeZone(QTimeZone(offsetSeconds));
    ASSERT_TRUE(tiff.isValid());
    EXPECT_EQ(clipTags->value(QStringLiteral("QuickTime:ModifyDate")).toString().left(19),
              tiff.toUTC().toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")));
}

}   // namespace
