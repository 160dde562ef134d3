// Copies of real photos changed by the date engines (a folder-mode shift and an align in single-item mode), each
// change undone and redone, then saved in place: exiftool reads the new dates.

#include "media/item/ItemDates.h"
#include "tests/datetime/DateTestDoubles.h"
#include "tests/media/MediaTestDoubles.h"

#include "datetime/DateAligner.h"
#include "folders/import/MediaFileImport.h"
#include "folders/SingleItemSaveRun.h"
#include "media/writing/SaveOptions.h"
#include "platform/DateFormatter.h"
#include "platform/UserDefaults.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace date_testing;

namespace {

constexpr int kFilesPerFolder = 3;

// Imports copies of the real JPEG files whose capture date comes from EXIF into the folder, up to the count.
std::vector<MySinglePic*> importCopies(MySingleFolder& folder, int count) {
    std::vector<MySinglePic*> pics;
    for (const QString& fixture : testing_support::realFixtureFiles(QStringLiteral("jpeg"))) {
        if (static_cast<int>(pics.size()) == count) {
            break;
        }
        const QString copy = testing_support::copyRealFixture(fixture, folder.sfFolderPath());
        MySinglePic* pic = copy.isEmpty() ? nullptr : MediaFileImport::importFile(folder, QFileInfo(copy).fileName());
        if (!pic || pic->spType() != DateSource::ExifOriginal || !pic->dates().spDateTimeOriginal() ||
            pic->dates().spDateTimeOriginal()->isDistantPast()) {
            continue;
        }
        pic->setIndexInFolder_full(static_cast<int64_t>(pics.size()) + 1);
        pics.push_back(pic);
    }
    folder.sfUpdatePicsFromAndTill();
    return pics;
}

}   // namespace

TEST(DateSaveRealFiles, ShiftedAndAlignedCopiesAreSavedWithTheirNewDates) {
    HV_REQUIRE_REAL_FIXTURES(root);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool not found";
    }
    media_testing::ScopedSystemZone zone("Europe/Berlin");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("shift")) && QDir(dir.path()).mkpath(QStringLiteral("align")));

    DateEngines engines;
    MySingleFolder shifted(engines.hub, dir.filePath(QStringLiteral("shift")), false);
    MySingleFolder aligned(engines.hub, dir.filePath(QStringLiteral("align")), true);
    const std::vector<MySinglePic*> shiftedPics = importCopies(shifted, kFilesPerFolder);
    const std::vector<MySinglePic*> alignedPics = importCopies(aligned, kFilesPerFolder);
    ASSERT_EQ(shiftedPics.size(), static_cast<size_t>(kFilesPerFolder)) << "too few dated JPEG files in the fixtures";
    ASSERT_EQ(alignedPics.size(), static_cast<size_t>(kFilesPerFolder));

    // The folder-mode shift, undone and redone.
    const auto beforeShift = newDates(shiftedPics);
    engines.folderShift.dragChangedDates(90061.0, &shifted, FolderDateShift::Sender::None);   // 1 d 1 h 1 min 1 s
    engines.endPass();
    const auto afterShift = newDates(shiftedPics);
    engines.hub.undo.undo();
    EXPECT_EQ(newDates(shiftedPics), beforeShift);
    engines.hub.undo.redo();
    EXPECT_EQ(newDates(shiftedPics), afterShift);

    // The align (reversing in time), undone and redone.
    engines.hub.selected = &aligned;
    engines.timeline.multi = alignedPics;
    engines.timeline.selection = alignedPics.front();
    DateAligner aligner(engines.hub, engines.timeline, engines.views, engines.singleChanges);
    const std::vector<MySinglePic*> inTimeOrder = engines.timeline.sortedSelectedThumbsArray();
    const auto beforeAlign = newDates(inTimeOrder);
    aligner.alignByReversing();
    engines.endPass();
    const auto afterAlign = newDates(alignedPics);
    engines.hub.undo.undo();
    engines.hub.undo.redo();
    EXPECT_EQ(newDates(alignedPics), afterAlign);

    std::vector<MySinglePic*> all = shiftedPics;
    all.insert(all.end(), alignedPics.cbegin(), alignedPics.cend());
    std::vector<platform::Date> expected;
    QStringList paths;
    for (MySinglePic* pic : all) {
        expected.push_back(*pic->dates().spDateTimeModified());
        paths.append(pic->spPath());
    }
    {
        platform::UserDefaults defaults;
        SaveOptions::registerDefaults(defaults);
        SingleItemSaveRun run(all.front()->appHub(), defaults);
        for (MySinglePic* pic : all) {
            SCOPED_TRACE(pic->spName().toStdString());
            const SingleItemSaveRun::Outcome outcome = run.saveItem(*pic);
            EXPECT_TRUE(outcome.saved) << QStringList(outcome.preSaveErrors.values()).join(u' ').toStdString();
        }
    }

    const auto tags = testing_support::exiftoolJsonForFiles(paths, {QStringLiteral("-DateTimeOriginal")});
    ASSERT_TRUE(tags);
    const platform::DateFormatter exifStamp(QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(paths[static_cast<qsizetype>(i)].toStdString());
        const QVariantMap fileTags =
            tags->count(paths[static_cast<qsizetype>(i)]) ? tags->at(paths[static_cast<qsizetype>(i)]) : QVariantMap();
        EXPECT_EQ(fileTags.value(QStringLiteral("ExifIFD:DateTimeOriginal")).toString(),
                  exifStamp.format(expected[i], platform::TimeZone::system()));
    }
    // Reversed: the earliest item took the latest time and so on, in whole seconds.
    for (size_t i = 0; i < inTimeOrder.size(); ++i) {
        const double handedOut = beforeAlign[inTimeOrder.size() - 1 - i]->secondsSince1970();
        EXPECT_EQ(inTimeOrder[i]->dates().spDateTimeModified()->secondsSince1970(), std::floor(handedOut));
    }
}
