#include "state/StateTrayStore.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(StateTrayStoreTest, StoresInTheSameSecondGetNamesOfTheirOwn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDateTime moment(QDate(2024, 5, 6), QTime(7, 8, 9));
    const QString first = StateTrayStore::newPackagePath(dir.path(), moment);
    EXPECT_EQ(first, dir.filePath(QStringLiteral("2024-05-06 07-08-09.vaneing")));
    ASSERT_TRUE(QDir().mkpath(first));
    const QString second = StateTrayStore::newPackagePath(dir.path(), moment);
    EXPECT_EQ(second, dir.filePath(QStringLiteral("2024-05-06 07-08-09 2.vaneing")));
    ASSERT_TRUE(QDir().mkpath(second));
    EXPECT_EQ(StateTrayStore::newPackagePath(dir.path(), moment),
              dir.filePath(QStringLiteral("2024-05-06 07-08-09 3.vaneing")));
}

TEST(StateTrayStoreTest, UserDataCarriedIntoANewVersion) {
    const QString title = QStringLiteral("DCIM");
    struct Case {
        const char* what;
        QVariantMap old;
        QVariantMap current;
        std::optional<QVariantMap> result;
    };
    const Case cases[] = {
        {"nothing", {}, {}, std::nullopt},
        {"old name and note win",
         {{"altFolderName", "Trip"}, {"additionalInfos", "n1"}},
         {{"altFolderName", "Other"}, {"additionalInfos", "n2"}},
         QVariantMap{{"altFolderName", "Trip"}, {"additionalInfos", "n1"}}},
        {"current fills what the old lacks",
         {{"altFolderName", ""}},
         {{"altFolderName", "Now"}, {"additionalInfos", "n"}},
         QVariantMap{{"altFolderName", "Now"}, {"additionalInfos", "n"}}},
        {"the default title is no name", {{"altFolderName", "DCIM"}}, {}, std::nullopt},
        {"the default title dropped, the note kept",
         {{"altFolderName", "DCIM"}, {"additionalInfos", "n"}},
         {},
         QVariantMap{{"additionalInfos", "n"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StateTrayStore::carriedUserData(c.old, c.current, title), c.result);
    }
}

TEST(StateTrayStoreTest, TrayPathTakesWholeComponentsOfTheRoot) {
    const QString root = QStringLiteral("/s/projectsTray");
    struct Case {
        const char* path;
        const char* trayPath;
    };
    const Case cases[] = {
        {"/s/projectsTray/a/b.vaneing", "a/b.vaneing"},
        {"/s/projectsTray/x", "/s/projectsTray/x"},   // too short to name a package inside
        {"/s/projectsTray-old/a/b.vaneing", "/s/projectsTray-old/a/b.vaneing"},
        {"/elsewhere/b.vaneing", "/elsewhere/b.vaneing"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StateTrayStore::trayPath(QString::fromUtf8(c.path), root), QString::fromUtf8(c.trayPath)) << c.path;
    }
}

}   // namespace
