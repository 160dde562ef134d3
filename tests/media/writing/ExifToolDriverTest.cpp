#include "media/AppHub.h"
#include "media/writing/ExifToolDriver.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "platform/DateFormatter.h"
#include "platform/Localized.h"
#include "tests/media/MediaTestDoubles.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

namespace {

using testing_support::utcDate;
using ErrorType = XtController::ErrorType;
using LocationType = XtController::LocationType;

using testing_support::ScopedEnv;

// The fake exiftool (tests/media/fake-exiftool) first on PATH, answering as `mode` says; its log lists the
// processes it started as and the commands they received.
class FakeExifTool {
public:
    explicit FakeExifTool(const QByteArray& mode) {
        const QString program = m_dir.filePath(QStringLiteral("exiftool"));
        QFile::copy(testing_support::sourceDir() + QStringLiteral("/tests/media/fake-exiftool"), program);
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_logPath = m_dir.filePath(QStringLiteral("log.txt"));
        m_path = std::make_unique<ScopedEnv>("PATH", QFile::encodeName(m_dir.path()) + ':' + qgetenv("PATH"));
        m_mode = std::make_unique<ScopedEnv>("FAKE_EXIFTOOL_MODE", mode);
        m_log = std::make_unique<ScopedEnv>("FAKE_EXIFTOOL_LOG", QFile::encodeName(m_logPath));
    }
    [[nodiscard]] bool isReady() const { return QFileInfo(m_dir.filePath(QStringLiteral("exiftool"))).isExecutable(); }
    [[nodiscard]] QStringList log() const {
        QFile file(m_logPath);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                              : QStringList();
    }
    [[nodiscard]] std::vector<pid_t> startedProcesses() const {
        std::vector<pid_t> pids;
        for (const QString& line : log()) {
            if (line.startsWith(QLatin1String("start "))) {
                pids.push_back(static_cast<pid_t>(line.mid(6).toLongLong()));
            }
        }
        return pids;
    }

private:
    QTemporaryDir m_dir;
    QString m_logPath;
    std::unique_ptr<ScopedEnv> m_path;
    std::unique_ptr<ScopedEnv> m_mode;
    std::unique_ptr<ScopedEnv> m_log;
};

// A folder whose items are written in one fixed zone.
class ZoneFolder : public media_testing::FakeFolder {
public:
    using FakeFolder::FakeFolder;
    platform::TimeZone targetTimeZoneForPic(const MySinglePic&) const override { return zone; }
    platform::TimeZone zone = *platform::TimeZone::named(QStringLiteral("Europe/Berlin"));
};

// A hub whose tracks list knows one point for every item.
class TrackHub : public media_testing::FakeHub {
public:
    std::optional<GPXPointInfos> infosForPic(const MySinglePic&) const override { return point; }
    std::optional<GPXPointInfos> point;
};

QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool processExists(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

// The process runs: it exists and has not ended (a zombie has).
bool isRunning(pid_t pid) {
    const QString stat = readText(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype end = stat.lastIndexOf(u')');
    return end >= 0 && stat.mid(end + 2, 1) != QLatin1String("Z");
}

// Waits (ten seconds at most) until the process has exited, reaped or not.
void waitUntilEnded(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (isRunning(pid) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

class ExifToolDriverTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_EQ(::mkdir(QFile::encodeName(m_runtime).constData(), 0700), 0);
        m_files = m_dir.filePath(QStringLiteral("files"));
        QDir().mkpath(m_files);
        m_folder = std::make_unique<ZoneFolder>(m_hub, m_files);
    }

    std::unique_ptr<MySinglePic> picNamed(const QString& name) {
        return std::make_unique<MySinglePic>(name, *m_folder, DateSource::ExifOriginal, std::nullopt);
    }
    // The argument lines the driver appended since the last call.
    QStringList newArgumentLines(const XtController& driver) {
        const QString text = readText(driver.argsPath());
        const QStringList lines = text.mid(m_argsRead).split(u'\n', Qt::SkipEmptyParts);
        m_argsRead = text.size();
        return lines;
    }

    QTemporaryDir m_dir;
    // The support folder, the runtime folder (and with it the argument file) and the temporary folder lie in the
    // test's own folder.
    ScopedEnv m_dataHome{"XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("data")))};
    QString m_runtime = m_dir.filePath(QStringLiteral("run"));
    ScopedEnv m_runtimeHome{"XDG_RUNTIME_DIR", QFile::encodeName(m_runtime)};
    ScopedEnv m_temporary{"TMPDIR", QFile::encodeName(m_dir.path())};
    QString m_files;
    std::unique_ptr<ZoneFolder> m_folder;
    TrackHub m_hub;
    qsizetype m_argsRead = 0;
};

TEST_F(ExifToolDriverTest, DateTagAndLocationCommandsWriteTheirArgumentsAndExifToolWritesTheTags) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool is not installed (scripts/install-deps.sh installs it)";
    }
    const QString path = testing_support::copyRealFixture(QStringLiteral("jpeg/Canon.jpg"), m_files);
    ASSERT_FALSE(path.isEmpty());
    auto pic = picNamed(QStringLiteral("Canon.jpg"));
    pic->changeStates().setTagAddType(TagAdd::DateTimeOriginal | TagAdd::CreateDate);
    pic->dates().setExifDateTimeOriginalNEW(utcDate(2021, 5, 3, 12, 22, 10));   // summer time in Berlin
    pic->dates().setExifDateTimeDigitizedNEW(utcDate(2021, 1, 2, 9, 0, 0));   // winter time
    pic->dates().setTiffDateTimeNEW(utcDate(2000, 1, 1));   // not requested: not written
    // A southern position placed by a track that knows elevation (below sea level) and accuracy.
    pic->location().setGpsLat(-33.5);
    pic->location().setGpsLong(151.25);
    pic->setLocAddedByTrackKey(QStringLiteral("track-1"));
    m_hub.point = GPXPointInfos{-33.5, 151.25, -12.5, 4.236};

    XtController driver;
    driver.completeFullExifDateTagsFor(*pic);
    EXPECT_TRUE(driver.didChangeOnLastAction()) << driver.error().toStdString();
    EXPECT_TRUE(pic->needsInternalDataRefresh());
    driver.updateLocationType(LocationType::AddGps, *pic, nullptr);
    EXPECT_TRUE(driver.didChangeOnLastAction()) << driver.error().toStdString();
    EXPECT_EQ(driver.errorCollectorCount(), 0);

    const QStringList ending{QStringLiteral("-overwrite_original"), QStringLiteral("-F"), QStringLiteral("-m"), path};
    const QStringList expected = QStringList{QStringLiteral("-ExifIFD:DateTimeOriginal=\"2021:05:03 14:22:10\""),
                                             QStringLiteral("-ExifIFD:OffsetTimeOriginal=+02:00"),
                                             QStringLiteral("-ExifIFD:CreateDate=\"2021:01:02 10:00:00\""),
                                             QStringLiteral("-ExifIFD:OffsetTimeDigitized=+01:00")} +
                                 ending +
                                 QStringList{QStringLiteral("-execute1"),
                                             QStringLiteral("-GPSLatitude=33.50000000000000"),
                                             QStringLiteral("-GPSLatitudeRef=S"),
                                             QStringLiteral("-GPSLongitude=151.25000000000000"),
                                             QStringLiteral("-GPSLongitudeRef=E"),
                                             QStringLiteral("-GPSAltitude=-12.500000"),
                                             QStringLiteral("-GPSAltitudeRef=-12.500000"),
                                             QStringLiteral("-GPSHPositioningError=4.236000")} +
                                 ending + QStringList{QStringLiteral("-execute2")};
    EXPECT_EQ(readText(driver.argsPath()), expected.join(u'\n') + u'\n');

    const auto tags = testing_support::exiftoolJson(path);
    ASSERT_TRUE(tags);
    EXPECT_EQ(tags->value("ExifIFD:DateTimeOriginal").toString(), QStringLiteral("2021:05:03 14:22:10"));
    EXPECT_EQ(tags->value("ExifIFD:OffsetTimeOriginal").toString(), QStringLiteral("+02:00"));
    EXPECT_EQ(tags->value("ExifIFD:CreateDate").toString(), QStringLiteral("2021:01:02 10:00:00"));
    EXPECT_EQ(tags->value("ExifIFD:OffsetTimeDigitized").toString(), QStringLiteral("+01:00"));
    EXPECT_EQ(tags->value("IFD0:ModifyDate").toString(), QStringLiteral("2003:12:04 06:46:52"));   // as it was
    EXPECT_EQ(tags->value("GPS:GPSLatitudeRef").toString(), QStringLiteral("S"));
    EXPECT_DOUBLE_EQ(tags->value("GPS:GPSLatitude").toDouble(), 33.5);
    EXPECT_DOUBLE_EQ(tags->value("GPS:GPSLongitude").toDouble(), 151.25);
    EXPECT_EQ(tags->value("GPS:GPSAltitudeRef").toInt(), 1);
    EXPECT_DOUBLE_EQ(tags->value("GPS:GPSAltitude").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(tags->value("GPS:GPSHPositioningError").toDouble(), 4.236);
}

TEST_F(ExifToolDriverTest, LocationCommandsWriteTheLinesOfTheirType) {
    FakeExifTool fake("updated");
    ASSERT_TRUE(fake.isReady());
    m_hub.defaults.setValue(QStringLiteral("setPositioningErrorsToZeroOnChange"), true);
    // South-west, from a track that knows the elevation but not the accuracy.
    auto pic = picNamed(QStringLiteral("IMG_1.png"));
    pic->location().setGpsLat(-33.5);
    pic->location().setGpsLong(-70.25);
    pic->setLocAddedByTrackKey(QStringLiteral("track-1"));
    m_hub.point = GPXPointInfos{-33.5, -70.25, 8.5, GPXPointInfos::kUnknown};
    const QString path = pic->spPath();

    struct Case {
        const char* name;
        std::function<void(XtController&)> command;
        QStringList lines;
        bool png;
        bool separateAccuracyRun;
    };
    const QStringList exifPosition{
        QStringLiteral("-EXIF:GPSLatitude=33.50000000000000"), QStringLiteral("-EXIF:GPSLatitudeRef=S"),
        QStringLiteral("-EXIF:GPSLongitude=70.25000000000000"), QStringLiteral("-EXIF:GPSLongitudeRef=W")};
    const QStringList exifAltitude{QStringLiteral("-EXIF:GPSAltitude=8.500000"),
                                   QStringLiteral("-EXIF:GPSAltitudeRef=8.500000")};
    const QStringList xmpAltitude{QStringLiteral("-XMP:GPSAltitude=8.500000"),
                                  QStringLiteral("-XMP:GPSAltitudeRef=8.500000")};
    const auto type = [&](LocationType locationType) {
        return [&pic, locationType](XtController& driver) { driver.updateLocationType(locationType, *pic, nullptr); };
    };
    const std::vector<Case> cases = {
        {"ExistingExif", type(LocationType::UpdateExif),
         QStringList{QStringLiteral("-if"),
                     QStringLiteral("(defined $EXIF:GPSLatitude and defined $EXIF:GPSLongitude)")} +
             exifPosition + exifAltitude,
         false, true},
        {"ExistingXmpSignedDecimal", type(LocationType::UpdateXmp),
         QStringList{QStringLiteral("-if"), QStringLiteral("(defined $XMP:GPSLatitude and defined $XMP:GPSLongitude)"),
                     QStringLiteral("-XMP:GPSLatitude=-33.5"), QStringLiteral("-XMP:GPSLongitude=-70.25")} +
             xmpAltitude,
         false, true},
        {"WhicheverExistsNegativeXmp", type(LocationType::UpdateExisting),
         QStringList{QStringLiteral("-wm"), QStringLiteral("w")} + exifPosition +
             QStringList{QStringLiteral("-XMP:GPSLatitude=-33.50000000000000"),
                         QStringLiteral("-XMP:GPSLongitude=-70.25000000000000")} +
             exifAltitude + xmpAltitude +
             QStringList{QStringLiteral("-EXIF:GPSHPositioningError=0"), QStringLiteral("-XMP:GPSHPositioningError=0")},
         false, false},
        {"XmpAccuracyOnPng",
         type(LocationType::XmpAccuracy),
         {QStringLiteral("-if"), QStringLiteral("(defined $XMP:GPSHPositioningError)"),
          QStringLiteral("-XMP:GPSHPositioningError=0")},
         true,
         false},
        {"ExifAccuracy",
         type(LocationType::ExifAccuracy),
         {QStringLiteral("-if"), QStringLiteral("(defined $EXIF:GPSHPositioningError)"),
          QStringLiteral("-EXIF:GPSHPositioningError=0")},
         false,
         false},
        {"AltitudeExtension", [&pic](XtController& driver) { driver.extendExifLocationFor(*pic); }, exifAltitude, false,
         false},
    };

    XtController driver;
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pic->setFileFormatType(c.png ? FileFormat::kPng : FileFormat::kJpeg);
        c.command(driver);
        QStringList expected = c.lines;
        expected << QStringLiteral("-overwrite_original") << QStringLiteral("-F") << QStringLiteral("-m");
        if (c.png) {
            expected << QStringLiteral("-fast");
        }
        expected << path << QStringLiteral("-execute%1").arg(++number);
        EXPECT_EQ(newArgumentLines(driver), expected);
        EXPECT_TRUE(driver.didChangeOnLastAction());
        EXPECT_EQ(driver.needsSeparateHaccRun(), c.separateAccuracyRun);
        EXPECT_EQ(driver.currentErrorType(), ErrorType::Location);
    }
    driver.cleanup();
}

TEST_F(ExifToolDriverTest, SidecarIsCreatedWithTheRawExtensionButAForeignXmpFileIsLeftAlone) {
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool is not installed (scripts/install-deps.sh installs it)";
    }
    // The sidecar write never reads the RAW file itself: empty stand-ins do.
    for (const char* name : {"IMG_1.CR2", "IMG_2.CR2"}) {
        QFile raw(QDir(m_files).filePath(QLatin1String(name)));
        ASSERT_TRUE(raw.open(QIODevice::WriteOnly));
    }
    auto pic = picNamed(QStringLiteral("IMG_1.CR2"));
    pic->location().setGpsLat(-33.5);
    pic->location().setGpsLong(151.25);
    pic->location().setHasAddedLocation(AddedLocation::ByUser);

    XtController driver;
    driver.updateXmpLocationInSidecarFor(*pic, nullptr);
    EXPECT_TRUE(driver.didChangeOnLastAction()) << driver.error().toStdString();
    EXPECT_EQ(driver.currentErrorType(), ErrorType::SidecarOfAddedLocation);
    const QString sidecar = QDir(m_files).filePath(QStringLiteral("IMG_1.xmp"));
    EXPECT_EQ(newArgumentLines(driver),
              (QStringList{QStringLiteral("-XMP:GPSLatitude=-33.5"), QStringLiteral("-XMP:GPSLongitude=151.25"),
                           QStringLiteral("-XMP:SidecarForExtension=CR2"), QStringLiteral("-overwrite_original"),
                           QStringLiteral("-F"), QStringLiteral("-m"), sidecar, QStringLiteral("-execute1")}));
    const auto tags = testing_support::exiftoolJson(sidecar);
    ASSERT_TRUE(tags);
    EXPECT_EQ(tags->value("XMP-photoshop:SidecarForExtension").toString(), QStringLiteral("CR2"));
    EXPECT_DOUBLE_EQ(tags->value("XMP-exif:GPSLatitude").toDouble(), -33.5);

    // IMG_2.xmp exists but is not the item's sidecar.
    auto other = picNamed(QStringLiteral("IMG_2.CR2"));
    other->location().setGpsLat(1.0);
    other->location().setGpsLong(2.0);
    const QString foreign = QDir(m_files).filePath(QStringLiteral("IMG_2.xmp"));
    ASSERT_TRUE(QFile::copy(sidecar, foreign));
    const QByteArray before = readBytes(foreign);
    driver.updateXmpLocationInSidecarFor(*other, nullptr);
    EXPECT_FALSE(driver.didChangeOnLastAction());
    EXPECT_TRUE(newArgumentLines(driver).isEmpty());
    EXPECT_EQ(readBytes(foreign), before);
    EXPECT_EQ(driver.errorCollector(), (XtController::ErrorCollector{{ErrorType::ForeignSidecar, {foreign}}}));
}

TEST_F(ExifToolDriverTest, OutputInSeveralReadsCompletesOnlyAtItsOwnReadyLine) {
    FakeExifTool fake("split");
    ASSERT_TRUE(fake.isReady());
    auto pic = picNamed(QStringLiteral("a.jpg"));
    XtController driver;
    // The chunks hold a bare "{ready}" and a "{ready2}" before "{ready1}" arrives split over two reads; the
    // error line of the last chunk is seen only by a driver that waits for it.
    driver.extendExifLocationFor(*pic);
    EXPECT_TRUE(driver.didChangeOnLastAction());
    EXPECT_EQ(driver.error(), QStringLiteral("Error: late chunk"));
    EXPECT_EQ(driver.errorCollectorCount(), 0);   // a change wins over the error line
}

TEST_F(ExifToolDriverTest, DeadChildIsReplacedAndOneDyingDuringACommandFailsIt) {
    auto pic = picNamed(QStringLiteral("a.jpg"));
    {
        FakeExifTool fake("exit-after-first");
        ASSERT_TRUE(fake.isReady());
        XtController driver;
        driver.extendExifLocationFor(*pic);
        EXPECT_TRUE(driver.didChangeOnLastAction());
        ASSERT_EQ(fake.startedProcesses().size(), 1u);
        waitUntilEnded(fake.startedProcesses()[0]);   // it answered, then left; the driver has not noticed yet
        driver.extendExifLocationFor(*pic);
        EXPECT_TRUE(driver.didChangeOnLastAction()) << driver.error().toStdString();
        const std::vector<pid_t> started = fake.startedProcesses();
        ASSERT_EQ(started.size(), 2u);
        EXPECT_NE(started[0], started[1]);
        EXPECT_EQ(driver.errorCollectorCount(), 0);
    }
    {
        FakeExifTool fake("exit-silently");
        ASSERT_TRUE(fake.isReady());
        XtController driver;
        const auto begin = std::chrono::steady_clock::now();
        driver.extendExifLocationFor(*pic);
        EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(10));   // not the 30 s timeout
        EXPECT_FALSE(driver.didChangeOnLastAction());
        EXPECT_TRUE(driver.error().contains(pic->spPath()));
        EXPECT_EQ(driver.errorCollector(), (XtController::ErrorCollector{{ErrorType::Location, {driver.error()}}}));
        EXPECT_EQ(driver.processId(), 0);
    }
}

TEST_F(ExifToolDriverTest, TimeoutIsAnErrorOfTheCommandTypeAndTheNextCommandGetsANewChild) {
    FakeExifTool fake("hang-first");
    ASSERT_TRUE(fake.isReady());
    auto pic = picNamed(QStringLiteral("a.jpg"));
    pic->changeStates().setTagAddType(TagAdd::DateTimeOriginal);
    pic->dates().setExifDateTimeOriginalNEW(utcDate(2021, 5, 3));
    XtController driver;
    // Long enough for the fake to start and log itself on a loaded machine: killed before that, the next child
    // would take itself for the first and hang too.
    driver.setCommandTimeout(std::chrono::seconds(5));
    driver.completeFullExifDateTagsFor(*pic);
    EXPECT_FALSE(driver.didChangeOnLastAction());
    EXPECT_TRUE(driver.error().contains(pic->spPath()));
    EXPECT_EQ(driver.errorCollector(), (XtController::ErrorCollector{{ErrorType::DateTags, {driver.error()}}}));
    const std::vector<pid_t> hung = fake.startedProcesses();
    ASSERT_EQ(hung.size(), 1u);
    EXPECT_FALSE(processExists(hung[0]));
    EXPECT_EQ(driver.processId(), 0);

    // The new child answers; a busy machine must not make its start-up look like another hang.
    driver.setCommandTimeout(std::chrono::seconds(30));
    driver.completeFullExifDateTagsFor(*pic);
    EXPECT_TRUE(driver.didChangeOnLastAction());
    EXPECT_TRUE(driver.error().isEmpty());
    EXPECT_EQ(fake.startedProcesses().size(), 2u);
}

TEST_F(ExifToolDriverTest, FileNamesCannotInjectArgumentsOrFakeTheOutcome) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool is not installed (scripts/install-deps.sh installs it)";
    }
    const QDir files(m_files);
    const auto copyAs = [&](const QString& name) {
        const QString copy = testing_support::copyRealFixture(QStringLiteral("jpeg/Canon.jpg"), m_files);
        const QString target = files.filePath(name);
        return !copy.isEmpty() && QFile::rename(copy, target) ? target : QString();
    };
    const auto datePic = [&](const QString& name) {
        auto pic = picNamed(name);
        pic->changeStates().setTagAddType(TagAdd::DateTimeOriginal);
        pic->dates().setExifDateTimeOriginalNEW(utcDate(2021, 5, 3, 12, 22, 10));
        return pic;
    };
    XtController driver;

    // Written line by line, this name would hand ExifTool victim.jpg with an extra tag instead.
    const QString victim = copyAs(QStringLiteral("victim.jpg"));
    const QString injectingName = QStringLiteral("victim.jpg\n-XMP-dc:Title=injected");
    const QString injecting = copyAs(injectingName);
    ASSERT_FALSE(victim.isEmpty());
    ASSERT_FALSE(injecting.isEmpty());
    const QByteArray victimBefore = readBytes(victim);
    const QByteArray injectingBefore = readBytes(injecting);
    auto injected = datePic(injectingName);
    driver.completeFullExifDateTagsFor(*injected);
    EXPECT_FALSE(driver.didChangeOnLastAction());
    EXPECT_TRUE(driver.error().contains(QStringLiteral("victim.jpg\\n-XMP-dc:Title=injected")))
        << driver.error().toStdString();
    EXPECT_EQ(driver.errorCollector().at(ErrorType::DateTags), QStringList{driver.error()});
    EXPECT_EQ(readBytes(victim), victimBefore);
    EXPECT_EQ(readBytes(injecting), injectingBefore);
    EXPECT_EQ(driver.processId(), 0);   // nothing was handed to ExifTool

    // The markers in a broken file's name come back in ExifTool's error line, never as whole lines.
    const QString spoofName = QStringLiteral("1 image files updated {ready} {ready1} {ready2}.jpg");
    const QString broken = copyAs(spoofName);
    ASSERT_FALSE(broken.isEmpty());
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.write(QByteArray(4, '\0'));   // no JPEG start any more
    }
    auto spoofing = datePic(spoofName);
    driver.completeFullExifDateTagsFor(*spoofing);
    EXPECT_FALSE(driver.didChangeOnLastAction());
    EXPECT_TRUE(driver.error().startsWith(QLatin1String("Error"))) << driver.error().toStdString();
    EXPECT_TRUE(driver.error().contains(spoofName));
    EXPECT_FALSE(spoofing->needsInternalDataRefresh());
    EXPECT_EQ(driver.errorCollector().at(ErrorType::DateTags).size(), 2);

    // The same markers in a sound file's name do not stand in the way of a real update.
    const QString soundName = QStringLiteral("1 image files updated {ready3} ok.jpg");
    const QString sound = copyAs(soundName);
    ASSERT_FALSE(sound.isEmpty());
    auto genuine = datePic(soundName);
    driver.completeFullExifDateTagsFor(*genuine);
    EXPECT_TRUE(driver.didChangeOnLastAction()) << driver.error().toStdString();
    const auto tags = testing_support::exiftoolJson(sound);
    ASSERT_TRUE(tags);
    EXPECT_EQ(tags->value("ExifIFD:DateTimeOriginal").toString(), QStringLiteral("2021:05:03 14:22:10"));
}

TEST_F(ExifToolDriverTest, EachDriverHasItsOwnPrivateArgumentFileInTheRuntimeFolderRemovedAtCleanup) {
    FakeExifTool fake("updated");
    ASSERT_TRUE(fake.isReady());
    auto pic = picNamed(QStringLiteral("a.jpg"));
    const QString runtime = QDir(m_runtime).filePath(QStringLiteral("horaVane"));

    XtController first;
    XtController second;
    first.extendExifLocationFor(*pic);
    second.extendExifLocationFor(*pic);
    ASSERT_TRUE(first.didChangeOnLastAction());
    ASSERT_TRUE(second.didChangeOnLastAction());
    const QString firstPath = first.argsPath();
    const QString secondPath = second.argsPath();
    EXPECT_NE(firstPath, secondPath);
    for (const QString& path : {firstPath, secondPath}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(QFileInfo(path).absolutePath(), runtime);
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("exiftool-%1-").arg(::getpid())));
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u);
    }
    struct stat folder {};
    ASSERT_EQ(::stat(QFile::encodeName(runtime).constData(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(XtController::sweepLeftovers(), 0);   // files in use are no leftovers
    first.cleanup();
    EXPECT_FALSE(QFileInfo::exists(firstPath));
    EXPECT_TRUE(QFileInfo::exists(secondPath));
    second.cleanup();
    EXPECT_FALSE(QFileInfo::exists(secondPath));
    // Nothing in the user's data.
    EXPECT_TRUE(QDir(m_dir.filePath(QStringLiteral("data/horaVane"))).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // A runtime folder that others may enter is not used: the user's private folder in the temporary folder is.
    ASSERT_EQ(::chmod(QFile::encodeName(m_runtime).constData(), 0755), 0);
    XtController fallback;
    fallback.extendExifLocationFor(*pic);
    EXPECT_TRUE(fallback.didChangeOnLastAction());
    const QString fallbackPath = fallback.argsPath();
    EXPECT_EQ(QFileInfo(fallbackPath).absolutePath(), m_dir.filePath(QStringLiteral("horaVane-%1").arg(::getuid())));
    fallback.cleanup();
    EXPECT_FALSE(QFileInfo::exists(fallbackPath));
}

// The process that ExifToolDriverTest.ChildEndsWithItsParentAndItsLeftoversAreSwept kills: it hands one command to
// the fake ExifTool, prints the child's process id and waits to be killed.
TEST_F(ExifToolDriverTest, ParentThatIsKilled) {
    if (!qEnvironmentVariableIsSet("HORAVANE_EXIFTOOL_PARENT")) {
        GTEST_SKIP() << "runs only as the process that ChildEndsWithItsParentAndItsLeftoversAreSwept starts";
    }
    // The runtime folder of the test that starts this process.
    ScopedEnv runtime("XDG_RUNTIME_DIR", qgetenv("HORAVANE_EXIFTOOL_PARENT"));
    auto pic = picNamed(QStringLiteral("a.jpg"));
    XtController driver;
    driver.extendExifLocationFor(*pic);
    ASSERT_TRUE(driver.didChangeOnLastAction());
    std::printf("child %d\n", static_cast<int>(driver.processId()));
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::minutes(5));
}

TEST_F(ExifToolDriverTest, ChildEndsWithItsParentAndItsLeftoversAreSwept) {
    if (qEnvironmentVariableIsSet("HORAVANE_EXIFTOOL_PARENT")) {
        GTEST_SKIP() << "inside the process that is killed";
    }
    FakeExifTool fake("updated");
    ASSERT_TRUE(fake.isReady());
    QProcess parent;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();   // the fake first on PATH, ...
    environment.insert(QStringLiteral("HORAVANE_EXIFTOOL_PARENT"), m_runtime);
    parent.setProcessEnvironment(environment);
    parent.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=ExifToolDriverTest.ParentThatIsKilled")});
    ASSERT_TRUE(parent.waitForStarted(30000));
    QByteArray output;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const auto hasChildLine = [&output] {
        const qsizetype at = output.indexOf("child ");
        return at >= 0 && output.indexOf('\n', at) > at;
    };
    while (!hasChildLine() && std::chrono::steady_clock::now() < deadline) {
        ASSERT_NE(parent.state(), QProcess::NotRunning) << parent.readAllStandardError().toStdString();
        parent.waitForReadyRead(100);
        output += parent.readAllStandardOutput();
    }
    const qsizetype at = output.indexOf("child ");
    ASSERT_GE(at, 0) << output.toStdString();
    const auto child = static_cast<pid_t>(output.mid(at + 6).trimmed().toLongLong());
    ASSERT_GT(child, 0);
    const QStringList argumentFiles =
        QDir(QDir(m_runtime).filePath(QStringLiteral("horaVane"))).entryList({QStringLiteral("exiftool-*.args")});
    ASSERT_EQ(argumentFiles.size(), 1);

    ::kill(static_cast<pid_t>(parent.processId()), SIGKILL);
    ASSERT_TRUE(parent.waitForFinished(10000));
    waitUntilEnded(child);
    EXPECT_FALSE(isRunning(child)) << "ExifTool outlived the process that started it";

    // The next start removes the argument file the dead process left.
    EXPECT_EQ(XtController::sweepLeftovers(), 1);
    EXPECT_TRUE(QDir(QDir(m_runtime).filePath(QStringLiteral("horaVane")))
                    .entryList({QStringLiteral("exiftool-*.args")})
                    .isEmpty());
}

TEST_F(ExifToolDriverTest, SweepInterruptsAnExifToolLeftReadingAFileOfADeadProcess) {
    FakeExifTool fake("updated");
    ASSERT_TRUE(fake.isReady());
    // A file named by this process's id with another start: a process that had the same id once and is gone.
    const QString folder = QDir(m_runtime).filePath(QStringLiteral("horaVane"));
    ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0700), 0);
    const QString stale = QDir(folder).filePath(QStringLiteral("exiftool-%1-1-abcdef.args").arg(::getpid()));
    QFile(stale).open(QIODevice::WriteOnly);
    QProcess orphan;
    orphan.start(testing_support::requiredProgram(QStringLiteral("exiftool")),
                 {QStringLiteral("-stay_open"), QStringLiteral("true"), QStringLiteral("-@"), stale});
    ASSERT_TRUE(orphan.waitForStarted(10000));
    // Once it runs it shows the file among its arguments.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!readText(QStringLiteral("/proc/%1/cmdline").arg(orphan.processId())).contains(stale) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One of an earlier version, read by nobody, goes too; one in use by a living process stays.
    const QString old = m_dir.filePath(QStringLiteral("data/horaVane/.args-abcdef.txt"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(old).path()));
    QFile(old).open(QIODevice::WriteOnly);
    XtController inUse;
    auto pic = picNamed(QStringLiteral("a.jpg"));
    inUse.extendExifLocationFor(*pic);

    EXPECT_EQ(XtController::sweepLeftovers(), 2);
    EXPECT_TRUE(orphan.waitForFinished(10000)) << "the ExifTool of a dead process was left running";
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_TRUE(QFileInfo::exists(inUse.argsPath()));
}

// The sweep matches names as a name filter does, case ignored, however many other files lie beside them.
TEST_F(ExifToolDriverTest, SweepFindsLeftoversAmongManyOtherFilesWhateverTheirCase) {
    const QString runtime = QDir(m_runtime).filePath(QStringLiteral("horaVane"));
    const QString support = m_dir.filePath(QStringLiteral("data/horaVane"));
    ASSERT_EQ(::mkdir(QFile::encodeName(runtime).constData(), 0700), 0);   // the runtime folder is the user's alone
    ASSERT_TRUE(QDir().mkpath(support));
    const auto touch = [](const QString& path) { return QFile(path).open(QIODevice::WriteOnly); };
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(touch(QDir(support).filePath(QStringLiteral("other-%1.txt").arg(i))));
        ASSERT_TRUE(touch(QDir(runtime).filePath(QStringLiteral("exiftool.%1.args").arg(i))));
    }
    EXPECT_EQ(XtController::sweepLeftovers(), 0);

    const QStringList leftovers = {QDir(support).filePath(QStringLiteral(".ARGS-AbCdEf.TXT")),
                                   QDir(runtime).filePath(QStringLiteral("ExifTool-999999999-1-abcdef.Args")),
                                   m_dir.filePath(QStringLiteral("HORAVANE-ARGS-abcdef.txt"))};
    for (const QString& leftover : leftovers) {
        ASSERT_TRUE(touch(leftover));
    }
    EXPECT_EQ(XtController::sweepLeftovers(), 3);
    for (const QString& leftover : leftovers) {
        EXPECT_FALSE(QFileInfo::exists(leftover)) << leftover.toStdString();
    }
    EXPECT_EQ(QDir(support).entryList(QDir::Files).size(), 300);
    EXPECT_EQ(QDir(runtime).entryList(QDir::Files).size(), 300);
}

// ExifTool may answer without writing and without an error line. A command that must write has failed all the same
// and says so; a location update of an existing tag may rightly change nothing.
TEST_F(ExifToolDriverTest, CommandThatMustWriteFailsWithAnErrorWhenNothingWasWritten) {
    FakeExifTool fake("unchanged");
    ASSERT_TRUE(fake.isReady());
    auto pic = picNamed(QStringLiteral("a.jpg"));
    pic->changeStates().setTagAddType(TagAdd::DateTimeOriginal);
    XtController driver;

    driver.updateLocationType(LocationType::UpdateExif, *pic, nullptr);
    EXPECT_FALSE(driver.didChangeOnLastAction());
    EXPECT_TRUE(driver.error().isEmpty());

    const QString nothingWritten = platform::localized(QStringLiteral("xTErrorNothingWritten")).arg(pic->spPath());
    const std::vector<std::pair<std::function<void()>, ErrorType>> mustWrite = {
        {[&] { driver.completeFullExifDateTagsFor(*pic); }, ErrorType::DateTags},
        {[&] { driver.extendShortXmpDateTagsFor(*pic); }, ErrorType::ShortXmpDates},
        {[&] { driver.extendExifLocationFor(*pic); }, ErrorType::Location},
    };
    for (const auto& [command, type] : mustWrite) {
        SCOPED_TRACE(static_cast<int>(type));
        command();
        EXPECT_FALSE(driver.didChangeOnLastAction());
        EXPECT_EQ(driver.error(), nothingWritten);
        EXPECT_EQ(driver.errorCollector().at(type), QStringList{nothingWritten});
    }
    driver.cleanup();
}

TEST_F(ExifToolDriverTest, MissingProgramIsAnErrorOfEachCommandType) {
    QTemporaryDir empty;
    ScopedEnv path("PATH", QFile::encodeName(empty.path()));
    auto pic = picNamed(QStringLiteral("a.jpg"));
    XtController driver;
    driver.extendExifLocationFor(*pic);
    driver.extendExifLocationFor(*pic);
    driver.extendShortXmpDateTagsFor(*pic);
    EXPECT_FALSE(driver.didChangeOnLastAction());
    const QString notFound = platform::localized(QStringLiteral("xTErrorToolNotFound"));
    EXPECT_EQ(driver.error(), notFound);
    EXPECT_EQ(driver.errorCollector(), (XtController::ErrorCollector{{ErrorType::Location, {notFound}},
                                                                     {ErrorType::ShortXmpDates, {notFound}}}));
    EXPECT_TRUE(driver.argsPath().isEmpty());
}

TEST(ExifToolDriverErrors, EachEntryIsCollectedOnceAndTheSummaryGoesByType) {
    XtController driver;
    driver.addError(QStringLiteral("Error: date"), ErrorType::DateTags);
    driver.addError(QStringLiteral("Error: location"), ErrorType::Location);
    driver.addError(QStringLiteral("Error: date"), ErrorType::DateTags);
    driver.addError(QStringLiteral("Error: second date"), ErrorType::DateTags);
    EXPECT_EQ(driver.errorCollectorCount(), 3);
    const auto title = [](int type) { return platform::localized(QStringLiteral("xTError_ID_%1").arg(type)); };
    EXPECT_EQ(driver.errorsSummaryString(), title(3) + QStringLiteral("\n\n\tError: location\n") + title(6) +
                                                QStringLiteral("\n\n\tError: date\n\tError: second date\n"));
    driver.setErrorCollector({});
    EXPECT_EQ(driver.errorCollectorCount(), 0);
    EXPECT_TRUE(driver.errorsSummaryString().isEmpty());
}

TEST(ExifToolDriverDates, OnlyStampsOfFullLengthAreSplit) {
    const platform::DateFormatter& formatter = XtController::exifDateFormatter();
    const auto berlin = *platform::TimeZone::named(QStringLiteral("Europe/Berlin"));
    using Parts = std::optional<std::array<QString, 2>>;
    EXPECT_EQ(XtController::stringsForDate(utcDate(2021, 5, 3, 12, 22, 10), formatter, berlin),
              (Parts{{QStringLiteral("2021:05:03 14:22:10"), QStringLiteral("+02:00")}}));
    EXPECT_EQ(XtController::stringsForDate(utcDate(2021, 5, 3, 12, 22, 10), formatter, platform::TimeZone::gmt()),
              (Parts{{QStringLiteral("2021:05:03 12:22:10"), QStringLiteral("+00:00")}}));
    EXPECT_EQ(XtController::stringsForDate(utcDate(10000, 1, 1), formatter, berlin), Parts{});   // five-digit year
}

}   // namespace
