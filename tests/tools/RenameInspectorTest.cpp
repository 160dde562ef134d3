#include "tools/RenameInspector.h"

#include "saving/RunUi.h"
#include "tests/media/MediaTestDoubles.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

// The default templates over copies of real files: the names come from the capture dates that exiftool reads, a RAW
// file, its JPEG and its sidecar move together, and two photos that want one name are told apart by a number.
TEST(RenameInspector, DefaultTemplatesOverRealFilesGiveTheNamesOfTheirDates) {
    HV_REQUIRE_REAL_FIXTURES(root);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool is not installed; the capture dates cannot be checked";
    }
    media_testing::ScopedSystemZone utc("UTC");
    QTemporaryDir dir;
    const QStringList stills{u"jpeg/Canon.jpg"_s, u"jpeg/Sony.jpg"_s, u"jpeg/Apple.jpg"_s, u"jpeg/Kodak.jpg"_s,
                             u"heic/exifr_heic-iphone7.heic"_s};
    QStringList copies;
    for (const QString& fixture : stills) {
        copies.append(testing_support::copyRealFixture(fixture, dir.path()));
    }
    const QString again = dir.filePath(u"Canon again.jpg"_s);
    ASSERT_TRUE(QFile::copy(copies.front(), again));
    // A RAW+JPEG pair with its sidecar: the JPEG of another camera under the RAW file's base name.
    const QString raw = dir.filePath(u"IMG_0042.CR2"_s);
    ASSERT_TRUE(QFile::copy(QDir(root).filePath(u"raw/CanonRaw.cr2"_s), raw));
    ASSERT_TRUE(QFile::copy(copies[3], dir.filePath(u"IMG_0042.JPG"_s)));
    ASSERT_TRUE(QFile::copy(QDir(root).filePath(u"xmp/XMP.xmp"_s), dir.filePath(u"IMG_0042.xmp"_s)));
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) {
        QFile::setPermissions(dir.filePath(name), QFile::ReadOwner | QFile::WriteOwner);
    }

    // The expected names: year_month_day_counter in the capture date's digits, numbered in date order.
    QStringList judged = copies;
    judged << again << raw;
    const auto dates = testing_support::exiftoolJsonForFiles(judged, {u"-DateTimeOriginal"_s});
    ASSERT_TRUE(dates);
    std::vector<std::pair<QString, QString>> byDate;   // stamp, path
    for (const auto& [path, tags] : *dates) {
        byDate.emplace_back(tags.value(u"ExifIFD:DateTimeOriginal"_s).toString(), path);
    }
    std::sort(byDate.begin(), byDate.end());
    QHash<QString, QString> expected;
    for (size_t i = 0; i < byDate.size(); ++i) {
        const QString& stamp = byDate[i].first;
        expected.insert(byDate[i].second, QStringLiteral("%1_%2_%3_%4")
                                              .arg(stamp.left(4), stamp.mid(5, 2), stamp.mid(8, 2))
                                              .arg(i + 1, 3, 10, QLatin1Char('0')));
    }

    QStringList all = judged;
    all << dir.filePath(u"IMG_0042.JPG"_s) << dir.filePath(u"IMG_0042.xmp"_s);
    const auto reports = RenameInspector::rename(*RenameTemplate::fromSpelling(u"5"_s), all);
    ASSERT_EQ(reports.size(), static_cast<size_t>(all.size()));
    QHash<QString, QString> newPaths;
    for (const QVariantMap& report : reports) {
        newPaths.insert(report.value(u"path"_s).toString(), report.value(u"newPath"_s).toString());
    }
    QStringList dated = copies;
    dated.append(raw);
    for (const QString& copy : dated) {
        SCOPED_TRACE(copy.toStdString());
        const QFileInfo renamed(newPaths.value(copy));
        EXPECT_EQ(renamed.completeBaseName(), expected.value(copy));
        EXPECT_TRUE(renamed.exists());
    }
    // The pair and its sidecar share the RAW file's new base name.
    const QString base = expected.value(raw);
    EXPECT_EQ(QFileInfo(newPaths.value(dir.filePath(u"IMG_0042.JPG"_s))).fileName(), base + u".JPG"_s);
    EXPECT_EQ(QFileInfo(newPaths.value(dir.filePath(u"IMG_0042.xmp"_s))).fileName(), base + u".xmp"_s);
    EXPECT_EQ(filesIn(dir.path()).size(), all.size());

    // Named by the date alone, the two copies of one photo want one name: the second gets it with a number.
    const auto byDay = RenameInspector::rename(*RenameTemplate::fromSpelling(u"{1}{2:1}{3}"_s),
                                               {newPaths.value(copies.front()), newPaths.value(again)});
    ASSERT_EQ(byDay.size(), 2u);
    const bool firstIsPlain = QFileInfo(byDay[0].value(u"newPath"_s).toString()).fileName() == u"20031204.jpg"_s;
    const QVariantMap& plain = byDay[firstIsPlain ? 0 : 1];
    const QVariantMap& numbered = byDay[firstIsPlain ? 1 : 0];
    EXPECT_EQ(QFileInfo(plain.value(u"newPath"_s).toString()).fileName(), u"20031204.jpg"_s);
    EXPECT_EQ(QFileInfo(numbered.value(u"newPath"_s).toString()).fileName(), u"20031204 2.jpg"_s);
    EXPECT_EQ(numbered.value(u"errors"_s).toList(), QVariantList{qint64{8}});
    EXPECT_EQ(filesIn(dir.path()).size(), all.size());
}

// A screen whose progress calls in the moving half slow the run down and tell the test when moving has begun.
class SlowProgress : public RunUi {
public:
    SlowProgress(int signalFd, double half) : m_fd(signalFd), m_half(half) {}
    void setUpSaveDatesPanel(std::function<void()>) override {}
    void setUpFileOperationPanel(std::function<void()>, const QString&, int64_t) override {}
    void setSaveDatesPanelStatus(const QString&) override {}
    void setProgressMaxValue(double) override {}
    void setProgressValue(double value) override {
        if (value <= m_half) {
            return;
        }
        if (!m_signalled) {
            m_signalled = true;
            const char moving = 'm';
            (void)::write(m_fd, &moving, 1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    void runProgressSheet(const std::function<void()>& started) override { started(); }
    void endProgressSheet() override {}
    bool runPreSaveAlert(PreSaveAlertModel&) override { return false; }
    void showErrorAlert(const ActionErrors::Alert&, std::function<void()> dismissed) override { dismissed(); }
    void showRenameSheetOfType(RenameSheetType) override {}
    void showConfirmation(const ConfirmationAlert&, std::function<void(int, bool)> answered) override {
        answered(kSecondButton, false);
    }

private:
    int m_fd;
    double m_half;
    bool m_signalled = false;
};

// The run process killed in the middle of renaming 200 files: no file is lost or overwritten, each is under its old
// or its new name, and an item's sidecar is under the same name as the item.
TEST(RenameInspector, KilledInTheMiddleEveryFileIsUnderItsOldOrNewNameWithItsCompanions) {
    QTemporaryDir dir;
    constexpr int kFiles = 200;
    QStringList paths;
    for (int i = 1; i <= kFiles; ++i) {
        const QString name = QStringLiteral("IMG_%1").arg(i, 4, 10, QLatin1Char('0'));
        QFile media(dir.filePath(name + u".jpg"_s));
        ASSERT_TRUE(media.open(QIODevice::WriteOnly));
        media.write("medium " + QByteArray::number(i));
        paths.append(media.fileName());
        if (i % 2 == 0) {
            QFile sidecar(dir.filePath(name + u".xmp"_s));
            ASSERT_TRUE(sidecar.open(QIODevice::WriteOnly));
            sidecar.write("sidecar " + QByteArray::number(i));
            paths.append(sidecar.fileName());
        }
    }
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        SlowProgress ui(pipeFds[1], kFiles);
        (void)RenameInspector::rename(*RenameTemplate::fromSpelling(u"R{7:3}"_s), paths, &ui);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    char moving = 0;
    const bool started = ::read(pipeFds[0], &moving, 1) == 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipeFds[0]);
    ASSERT_TRUE(started) << "the run ended before it moved a file";
    EXPECT_TRUE(WIFSIGNALED(status));

    // Every name in the folder, by the contents it holds.
    QHash<QByteArray, QStringList> namesOf;
    for (const QString& name : filesIn(dir.path())) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        namesOf[file.readAll()].append(name);
    }
    int renamed = 0;
    for (int i = 1; i <= kFiles; ++i) {
        SCOPED_TRACE(i);
        const QString oldBase = QStringLiteral("IMG_%1").arg(i, 4, 10, QLatin1Char('0'));
        const QStringList names = namesOf.value("medium " + QByteArray::number(i));
        ASSERT_FALSE(names.isEmpty()) << "the file is lost";
        QStringList bases;
        for (const QString& name : names) {
            const QString base = QFileInfo(name).completeBaseName();
            EXPECT_TRUE(base == oldBase || (base.startsWith(u'R') && base.size() == 5)) << name.toStdString();
            bases.append(base);
        }
        renamed += std::any_of(bases.begin(), bases.end(), [&oldBase](const QString& b) { return b != oldBase; });
        if (i % 2 == 0) {
            const QStringList sidecars = namesOf.value("sidecar " + QByteArray::number(i));
            ASSERT_FALSE(sidecars.isEmpty()) << "the sidecar is lost";
            const bool together = std::any_of(sidecars.begin(), sidecars.end(), [&bases](const QString& sidecar) {
                return bases.contains(QFileInfo(sidecar).completeBaseName());
            });
            EXPECT_TRUE(together) << "the sidecar is not with its medium";
        }
    }
    EXPECT_GT(renamed, 0);
    EXPECT_LT(renamed, kFiles) << "the run was not stopped in the middle";
}

}   // namespace
