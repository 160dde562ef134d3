#include "platform/Localized.h"
#include "platform/SupportFolder.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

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
