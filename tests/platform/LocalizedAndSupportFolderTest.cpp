#include "platform/Localized.h"
#include "platform/LocalizedStandardCompare.h"
#include "platform/SupportFolder.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

TEST(Localized, BuiltInTableAnswersKeysAndUnknownKeysAnswerThemselves) {
    EXPECT_EQ(platform::localized(QStringLiteral("appName")), QStringLiteral("horaVane"));
    EXPECT_EQ(platform::localized(QStringLiteral("noSuchKey_ID%li")), QStringLiteral("noSuchKey_ID%li"));
}

TEST(SupportFolder, LivesUnderTheXdgDataDirectoryAndIsCreated) {
    QTemporaryDir home;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const QString path = platform::supportFolderPath();
    saved.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", saved);
    EXPECT_EQ(path, QDir(home.path()).filePath(QStringLiteral("horaVane")));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

// The test programs' main points the XDG folders and the home of the programs they start (exiftool reads its
// configuration file there) into a temporary folder of the run: the support folder, the settings file and what
// exiftool reads never depend on the user's own.
TEST(SupportFolder, TestsUseATemporaryHomeNotTheUsers) {
    const QString support = platform::supportFolderPath();
    const QString settings =
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("horaVane"), QStringLiteral("horaVane"))
            .fileName();
    const QString home = QFile::decodeName(qgetenv("HOME"));
    for (const QString& path : {support, settings, home, QFile::decodeName(qgetenv("EXIFTOOL_HOME"))}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(path.startsWith(QDir::tempPath() + u'/'));
    }
    EXPECT_TRUE(support.startsWith(home + u'/'));
    EXPECT_EQ(QDir::homePath(), home);
}

namespace {

// Names in the order a file browser lists them, from any thread: digit runs as numbers, case ignored.
TEST(LocalizedStandardCompareTest, OrdersNamesLikeAFileBrowserOnEveryThread) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {{"IMG_9.JPG", "IMG_10.JPG", -1},
                          {"img_2.jpg", "IMG_10.JPG", -1},
                          {"Holiday 2021", "holiday 2021", 0},
                          {"b", "A", 1}};
    const auto check = [&cases] {
        for (const Case& c : cases) {
            const int order = platform::localizedStandardCompare(QString::fromLatin1(c.a), QString::fromLatin1(c.b));
            EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.a << " " << c.b;
        }
    };
    std::thread other(check);
    check();
    other.join();
}

}   // namespace
