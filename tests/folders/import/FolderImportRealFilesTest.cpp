// Real camera and phone files imported as folders: every file becomes an item of the kind exiftool's FileType names
// (or a sidecar), pairs form from real files given the names of one shot, and a real sidecar joins its medium.

#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "tests/folders/ImportTestSupport.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using import_testing::formatForFileType;
using import_testing::loadFolder;

// Every item of the folder, dependents included, by file name.
QHash<QString, MySinglePic*> itemsByName(MySingleFolder& folder) {
    QHash<QString, MySinglePic*> items;
    for (MySinglePic* pic : folder.allImportRelevantFiles()) {
        items.insert(pic->spName(), pic);
        if (MySinglePic* dependent = pic->bundleDependentImage()) {
            items.insert(dependent->spName(), dependent);
        }
    }
    return items;
}

class FolderImportRealFilesTest : public testing::Test {
protected:
    // Copies the fixture into the temporary folder under the name.
    bool copy(const QString& fixtures, const QString& relative, const QString& name) {
        const QString target = m_dir.filePath(name);
        return QFile::copy(QDir(fixtures).filePath(relative), target) &&
               QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }

    import_testing::SettingsHub m_hub;
    import_testing::TestBookkeeping m_bookkeeping{m_hub.defaults};
    QTemporaryDir m_dir;
};

// Each fixture folder, copied, is loaded as the application loads a folder: every file is an item of the kind
// exiftool names, dated, or (XMP) no item at all.
TEST_F(FolderImportRealFilesTest, EveryFileIsClassifiedAsExiftoolsFileTypeSays) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool not found";
    }
    m_hub.defaults.setValue("skipEmptyTagImportOptions", true);
    for (const QString& kind : QDir(fixtures).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (kind == QLatin1String("gpx")) {
            continue;
        }
        SCOPED_TRACE(kind.toStdString());
        QTemporaryDir copyDir;
        QStringList copies;
        const QDir source(QDir(fixtures).filePath(kind));
        for (const QString& name : source.entryList(QDir::Files, QDir::Name)) {
            ASSERT_TRUE(QFile::copy(source.filePath(name), copyDir.filePath(name)));
            QFile::setPermissions(copyDir.filePath(name), QFile::ReadOwner | QFile::WriteOwner);
            copies.append(copyDir.filePath(name));
        }
        const auto oracle = testing_support::exiftoolJsonForFiles(copies, {QStringLiteral("-FileType")});
        ASSERT_TRUE(oracle);

        MySingleFolder folder(m_hub, copyDir.path(), false);
        loadFolder(folder, m_bookkeeping);
        const QHash<QString, MySinglePic*> items = itemsByName(folder);
        for (const QString& path : copies) {
            const QString name = QFileInfo(path).fileName();
            SCOPED_TRACE(name.toStdString());
            const QString fileType = oracle->at(path).value(QStringLiteral("File:FileType")).toString();
            const std::optional<FileFormat> known = formatForFileType(fileType);
            ASSERT_TRUE(known) << "no code for exiftool's " << fileType.toStdString();
            const FileFormat expected = *known;
            MySinglePic* pic = items.value(name);
            if (expected == FileFormat::kUnsupported) {
                EXPECT_EQ(pic, nullptr);
                continue;
            }
            ASSERT_NE(pic, nullptr);
            EXPECT_EQ(pic->fileFormatType(), expected) << fileType.toStdString();
            EXPECT_TRUE(pic->dates().spDateTimeOriginal().has_value());
        }
        EXPECT_EQ(folder.sfPics(), int64_t(items.size()));
    }
}

// Real files under the names of one shot: a Canon RAW with a Canon JPEG, and an iPhone HEIC with an iPhone movie,
// each pair carrying what its camera would give both files (one camera text; one Live Photo identifier); a real XMP
// sidecar beside its JPEG.
TEST_F(FolderImportRealFilesTest, PairsAndSidecarsFormFromRealFiles) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ASSERT_TRUE(copy(fixtures, "raw/CanonRaw.cr2", "IMG_0001.CR2"));
    ASSERT_TRUE(copy(fixtures, "jpeg/Canon.jpg", "IMG_0001.JPG"));
    ASSERT_TRUE(copy(fixtures, "heic/mei_IMG_2927_iPhone11Pro.HEIC", "IMG_2927.HEIC"));
    ASSERT_TRUE(copy(fixtures, "mov/mei_with-gps_iPhone6.mov", "IMG_2927.MOV"));
    ASSERT_TRUE(copy(fixtures, "jpeg/exifr_IMG_5910.jpg", "IMG_5910.jpg"));
    ASSERT_TRUE(copy(fixtures, "xmp/exifr_IMG_5910.xmp", "IMG_5910.xmp"));
    ASSERT_TRUE(copy(fixtures, "jpeg/Sony.jpg", "DSC_0002.JPG"));
    ASSERT_TRUE(copy(fixtures, "raw/bep_sample_SonyDSLR-A330.arw", "DSC_0002.ARW"));

    import_testing::StandInItemWork work(m_bookkeeping);
    work.readsFiles = true;
    work.cameras = {{"IMG_0001.CR2", "Canon EOS 350D DIGITAL"}, {"IMG_0001.JPG", "Canon EOS 350D DIGITAL"}};
    work.identifiers = {{"IMG_2927.HEIC", "5B0C4F0A-3D52-4B3E-9B7A-0F0E8C1D2A11"},
                        {"IMG_2927.MOV", "5B0C4F0A-3D52-4B3E-9B7A-0F0E8C1D2A11"}};
    m_hub.defaults.setValue("skipEmptyTagImportOptions", true);
    MySingleFolder folder(m_hub, m_dir.path(), false);
    loadFolder(folder, m_bookkeeping);

    const QHash<QString, MySinglePic*> items = itemsByName(folder);
    ASSERT_EQ(items.size(), 7);
    EXPECT_EQ(items["IMG_0001.CR2"]->bundleDependentImage(), items["IMG_0001.JPG"]);
    EXPECT_EQ(items["IMG_0001.JPG"]->bundleMasterImage(), items["IMG_0001.CR2"]);
    EXPECT_EQ(items["IMG_2927.HEIC"]->bundleDependentImage(), items["IMG_2927.MOV"]);
    EXPECT_TRUE(items["IMG_2927.MOV"]->isBundleDependentImage());
    // The Sony files were taken by different cameras (their own camera texts differ): they stay apart.
    EXPECT_NE(items["DSC_0002.ARW"]->pivMakeModel(), items["DSC_0002.JPG"]->pivMakeModel());
    EXPECT_EQ(items["DSC_0002.ARW"]->bundleDependentImage(), nullptr);
    EXPECT_EQ(items["DSC_0002.JPG"]->bundleMasterImage(), nullptr);

    EXPECT_EQ(items["IMG_5910.jpg"]->spSidecarExtensions(), QStringList{"xmp"});
    EXPECT_TRUE(m_bookkeeping.ui.unmatchedSidecars.isEmpty());
    EXPECT_TRUE(m_bookkeeping.ui.unattachedSidecars.isEmpty());
    // The dependents left the folder's media list: the two masters and three single files stay.
    EXPECT_EQ(folder.sfPics(), 5);
}

}   // namespace
