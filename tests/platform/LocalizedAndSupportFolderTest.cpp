#include "platform/Localized.h"
#include "platform/LocalizedStandardCompare.h"
#include "platform/SupportFolder.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

TEST(Localized, BuiltInTableAnswersKeysAndUnknownKeysAnswerThemselves) {
    EXPECT_EQ(platform::localized(QStringLiteral("appName")), QStringLiteral("horaVane"));
    EXPECT_EQ(platform::localized(QStringLiteral("noSuchKey_ID%li")), QStringLiteral("noSuchKey_ID%li"));
}

// A table reads as a JSON document of it does: the built-in one and tables spelled in every way JSON allows
// (escapes, surrogate pairs, spacing, a key given twice); a table that is no object of texts keeps the last one.
TEST(Localized, TablesReadAsTheirJsonDocumentSaysWhateverTheirSpelling) {
    const QString builtIn = QStringLiteral(":/strings/en.json");
    const auto textsOf = [](const QByteArray& json) {
        QHash<QString, QString> texts;
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        for (auto it = object.begin(); it != object.end(); ++it) {
            texts.insert(it.key(), it.value().toString());
        }
        return texts;
    };
    const auto expectTable = [](const QHash<QString, QString>& texts) {
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
            EXPECT_EQ(platform::localized(it.key()), it.value()) << it.key().toStdString();
        }
    };
    QFile builtInFile(builtIn);
    ASSERT_TRUE(builtInFile.open(QIODevice::ReadOnly));
    const QHash<QString, QString> builtInTexts = textsOf(builtInFile.readAll());
    ASSERT_GT(builtInTexts.size(), 1000);
    expectTable(builtInTexts);

    QTemporaryDir folder;
    const QByteArray tables[] = {
        R"({"a":"1","b":"two words"})",
        "{}",
        " \n\t{ \r\n \"k\" : \"v\" , \"k2\":\"\" } \n",
        R"({"esc":"q\" s\\ sl\/ \b\f\n\r\t end","uni":"\u00e9\u20AC\ud83d\ude00x","k\u0041":"v"})",
        "{\"utf8\":\"caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x98\x80\"}",
        R"({"twice":"first","other":"x","twice":"last"})",
    };
    for (const QByteArray& table : tables) {
        SCOPED_TRACE(table.toStdString());
        const QString path = folder.filePath(QStringLiteral("table.json"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(table);
        file.close();
        ASSERT_TRUE(platform::loadStringTableForTesting(path));
        expectTable(textsOf(table));
    }
    // Not a table: the last one stays.
    const QByteArray lastTable = tables[std::size(tables) - 1];
    for (const QByteArray notATable : {QByteArray("[\"a\"]"), QByteArray("{\"a\":"), QByteArray("")}) {
        QFile file(folder.filePath(QStringLiteral("bad.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(notATable);
        file.close();
        EXPECT_FALSE(platform::loadStringTableForTesting(file.fileName()));
        expectTable(textsOf(lastTable));
    }
    // Values of other kinds are read as the document reads them.
    const QByteArray mixed = R"({"number":5,"flag":true,"text":"t","nothing":null})";
    QFile file(folder.filePath(QStringLiteral("mixed.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(mixed);
    file.close();
    ASSERT_TRUE(platform::loadStringTableForTesting(file.fileName()));
    expectTable(textsOf(mixed));

    ASSERT_TRUE(platform::loadStringTableForTesting(builtIn));
    expectTable(builtInTexts);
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
