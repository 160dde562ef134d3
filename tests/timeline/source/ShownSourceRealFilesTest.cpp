#include "tools/SourceInspector.h"

#include "platform/LocalizedStandardCompare.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Copies of the real JPEG and HEIC files, opened as two folders: the shown source lists them in the order of the
// capture dates exiftool reads, equal dates by name in the file browser's order.
TEST(ShownSourceRealFiles, TwoFoldersMergeInCaptureDateOrder) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool not installed";
    }
    QTemporaryDir dir;
    QStringList folders;
    QStringList files;
    for (const QString& kind : {QStringLiteral("jpeg"), QStringLiteral("heic")}) {
        const QString folder = QDir(dir.path()).filePath(kind);
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const QString& name : QDir(QDir(fixtures).filePath(kind)).entryList(QDir::Files)) {
            const QString copy = testing_support::copyRealFixture(kind + '/' + name, folder);
            ASSERT_FALSE(copy.isEmpty());
            files.append(copy);
        }
        folders.append(folder);
    }
    const auto tags = testing_support::exiftoolJsonForFiles(files, {QStringLiteral("-DateTimeOriginal")});
    ASSERT_TRUE(tags);
    struct Expected {
        QString date;
        QString name;
    };
    std::vector<Expected> expected;
    for (const QString& file : files) {
        QString date;
        for (auto it = tags->at(file).cbegin(); it != tags->at(file).cend(); ++it) {
            if (it.key().endsWith(QStringLiteral(":DateTimeOriginal"))) {
                date = it.value().toString();
            }
        }
        ASSERT_FALSE(date.isEmpty()) << file.toStdString();
        expected.push_back({date, QFileInfo(file).fileName()});
    }
    std::sort(expected.begin(), expected.end(), [](const Expected& a, const Expected& b) {
        return a.date != b.date ? a.date < b.date : platform::localizedStandardCompare(a.name, b.name) < 0;
    });

    const std::vector<QVariantMap> lines = SourceInspector::shownSource(folders);
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].value("name").toString(), expected[i].name) << expected[i].date.toStdString();
        EXPECT_EQ(lines[i].value("index").toLongLong(), static_cast<qint64>(i));
        EXPECT_EQ(lines[i].value("filteredIndex").toLongLong(), static_cast<qint64>(i));
    }
}

}   // namespace
