// What the application asks a folder about its state: single-item changes, files changed on disk, the Live Photo
// sort, whether its metadata is fully loaded, and the undo steps it forwards.

#include "folders/MySingleFolder.h"
#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemVerification.h"
#include "tests/folders/FolderTestDoubles.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using folder_testing::addDependent;
using folder_testing::addItem;
using platform::Date;
using testing_support::utcDate;
using FileState = MySinglePic::FileState;

class MySingleFolderQueriesTest : public testing::Test {
protected:
    folder_testing::RecordingHub m_hub;
    QTemporaryDir m_dir;
};

// One item (with an optional movie dependent) in the loading states the late loading leaves behind.
struct LoadedItem {
    ImportedState importedState = ImportedState::LateLoaded;
    int64_t metaDataIncluded = 1;
    bool isMovie = false;
    bool locationSearched = true;
    bool thumbSuppressed = false;
    double duration = 3.0;
    FileState fileState = FileState::Unchanged;
    bool lateLoaded = false;
    bool hasMovieDependent = false;
    int64_t dependentMetaDataIncluded = 1;
    double dependentDuration = 3.0;
};

struct LoadedCase {
    const char* name;
    LoadedItem item;
    int64_t state;   // metasLoadedState
    int64_t stateAll;   // metasLoadedStateAll
};

TEST_F(MySingleFolderQueriesTest, MetadataLoadedStateByItemAndDependent) {
    const LoadedCase cases[] = {
        {"AllLoaded", {}, 0, 0},
        {"StillWithoutMetadata", {.metaDataIncluded = 0}, 2, 2},
        {"ImportedForRecheck", {.importedState = ImportedState::ToRecheck}, 2, 2},
        {"MovieLocationNotSearched", {.isMovie = true, .locationSearched = false}, 2, 2},
        {"MovieWithoutDurationShownAsThumb", {.metaDataIncluded = 0, .isMovie = true, .duration = 0}, 0, 0},
        {"MovieWithoutDurationSuppressed",
         {.metaDataIncluded = 0, .isMovie = true, .thumbSuppressed = true, .duration = 0},
         1,
         1},
        {"LivePhotoMovieWithoutDuration",
         {.hasMovieDependent = true, .dependentMetaDataIncluded = 0, .dependentDuration = -1},
         1,
         1},
        // Items missing on disk or completed late in this run count only for the "all" form.
        {"MissingOnDisk", {.metaDataIncluded = 0, .fileState = FileState::Missing}, 0, 2},
        {"LateLoaded", {.metaDataIncluded = 0, .lateLoaded = true}, 0, 2},
    };
    for (const LoadedCase& c : cases) {
        SCOPED_TRACE(c.name);
        MySingleFolder folder(m_hub, m_dir.path(), false);
        const LoadedItem& i = c.item;
        MySinglePic* pic =
            addItem(folder, i.isMovie ? QStringLiteral("a.mov") : QStringLiteral("a.heic"), utcDate(2021, 7, 4),
                    i.isMovie ? DateSource::MovieHeaderCreation : DateSource::ExifOriginal);
        ASSERT_EQ(pic->isMovie(), i.isMovie);
        pic->setImportedState(i.importedState);
        pic->setMetaDataIncludedState(metadataIncludedState::fromNumber(i.metaDataIncluded));
        pic->setWasLocationDataSearched(i.locationSearched);
        pic->thumbs().setIsThumbSuppressed(i.thumbSuppressed);
        pic->setMovDuration(i.duration);
        pic->verification().setFileUnchangedState(i.fileState);
        pic->setDidLateLoadThisSession(i.lateLoaded);
        if (i.hasMovieDependent) {
            MySinglePic* movie = addDependent(folder, *pic, QStringLiteral("a.mov"), DateSource::MovieHeaderCreation);
            movie->setImportedState(ImportedState::LateLoaded);
            movie->setWasLocationDataSearched(true);
            movie->setMetaDataIncludedState(metadataIncludedState::fromNumber(i.dependentMetaDataIncluded));
            movie->setMovDuration(i.dependentDuration);
        }
        EXPECT_EQ(folder.metasLoadedState(), c.state);
        EXPECT_EQ(folder.metasLoadedStateAll(), c.stateAll);
    }
}

TEST_F(MySingleFolderQueriesTest, SingleChangesErrorsAndInconsistentFiles) {
    MySingleFolder folder(m_hub, m_dir.path(), false);
    MySinglePic* pic = addItem(folder, QStringLiteral("a.jpg"), utcDate(2021, 7, 4));
    MySinglePic* dependent = addDependent(folder, *pic, QStringLiteral("a.cr2"));
    EXPECT_FALSE(folder.hasSingleChangesOrErrors());
    EXPECT_FALSE(folder.isInconsistent());

    // An own shift counts in single-item mode only; errors and fixed dates in either mode.
    folder.addSinglePicModeImage(*pic);
    EXPECT_FALSE(folder.hasSingleChangesOrErrors());
    folder.setSfEditMode(EditMode::SingleItem);
    EXPECT_TRUE(folder.hasSingleChangesOrErrors());
    folder.removeSinglePicModeImage(*pic);
    EXPECT_FALSE(folder.hasSingleChangesOrErrors());
    folder.addRenameError();
    EXPECT_TRUE(folder.hasSingleChangesOrErrors());
    folder.removeRenameError();
    folder.setFixedDates(1);
    EXPECT_TRUE(folder.hasSingleChangesOrErrors());

    // The group's state: one member changed on disk makes the folder inconsistent; an outdated one does not.
    dependent->verification().setFileUnchangedState(FileState::Outdated);
    EXPECT_FALSE(folder.isInconsistent());
    dependent->verification().setFileUnchangedState(FileState::SizeOrFileDatesChanged);
    EXPECT_TRUE(folder.isInconsistent());
}

TEST_F(MySingleFolderQueriesTest, LivePhotoSortModifierMattersOnlyWhereItDiffersFromTheSetting) {
    MySingleFolder folder(m_hub, m_dir.path(), false);
    MySinglePic* still = addItem(folder, QStringLiteral("a.heic"), utcDate(2021, 7, 4));
    folder.setSortLPsByMovModifier(2);   // by movie
    EXPECT_FALSE(folder.isFolderAffectedByLPSortModifier());   // no Live Photo yet
    addDependent(folder, *still, QStringLiteral("a.mov"), DateSource::MovieHeaderCreation);
    EXPECT_TRUE(folder.isFolderAffectedByLPSortModifier());
    m_hub.defaults.setValue(QStringLiteral("sortLPsByMov"), true);
    EXPECT_FALSE(folder.isFolderAffectedByLPSortModifier());
    folder.setSortLPsByMovModifier(1);
    EXPECT_TRUE(folder.isFolderAffectedByLPSortModifier());
    folder.setSortLPsByMovModifier(0);   // follows the application
    EXPECT_FALSE(folder.isFolderAffectedByLPSortModifier());
}

TEST_F(MySingleFolderQueriesTest, FileStatesOfChangedItemsAreReportedAndStored) {
    MySingleFolder folder(m_hub, m_dir.path(), false);
    MySinglePic* gone = addItem(folder, QStringLiteral("gone.jpg"), utcDate(2021, 7, 4));
    MySinglePic* old = addItem(folder, QStringLiteral("old.jpg"), utcDate(2021, 7, 4));
    MySinglePic* goneDependent = addDependent(folder, *old, QStringLiteral("old.cr2"));
    old->verification().setFileUnchangedState(FileState::Outdated);   // an outdated item stays so without being read
    {
        QFile file(m_dir.filePath(QStringLiteral("old.cr2")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::remove(m_dir.filePath(QStringLiteral("old.cr2"))));

    const auto states = folder.picsUnchangedFilesStatesNeedsOpen();
    ASSERT_TRUE(states);
    EXPECT_EQ(*states, (MySingleFolder::PicsByFileState{{FileState::Missing, {gone, goneDependent}},
                                                        {FileState::Outdated, {old}}}));
    EXPECT_EQ(gone->verification().fileUnchangedState(), FileState::Missing);
    EXPECT_EQ(goneDependent->verification().fileUnchangedState(), FileState::Missing);

    // The single question answers a state that differs from the stored one, without storing it.
    MySinglePic* asked = addItem(folder, QStringLiteral("asked.jpg"), utcDate(2021, 7, 4));
    EXPECT_EQ(folder.unchangedFileStateIfModifiedFor(*asked), FileState::Missing);
    EXPECT_EQ(asked->verification().fileUnchangedState(), FileState::Unchanged);
    EXPECT_FALSE(folder.unchangedFileStateIfModifiedFor(*old).has_value());

    // Checked after the application's own last write into the folder: the check still holds.
    MySingleFolder other(m_hub, m_dir.path(), false);
    MySinglePic* fresh = addItem(other, QStringLiteral("fresh.jpg"), utcDate(2021, 7, 4));
    other.setLastLocalChange(Date::now().addingTimeInterval(-60));
    fresh->verification().setLastCheckedAt(Date::now());
    EXPECT_FALSE(other.unchangedFileStateIfModifiedFor(*fresh).has_value());
    EXPECT_FALSE(other.picsUnchangedFilesStatesNeedsOpen());
}

TEST_F(MySingleFolderQueriesTest, UndoStepsOnTheFolderReachTheirControllers) {
    MySingleFolder folder(m_hub, m_dir.path(), false);
    const ZoneProvider record{FolderZoneMap(QStringLiteral("Europe/Berlin")), std::nullopt};
    folder.undoRedoFullSettings(record);
    ASSERT_EQ(m_hub.zoneUndoRecords.size(), 1u);
    EXPECT_EQ(m_hub.zoneUndoRecords[0].first, &folder);
    EXPECT_EQ(m_hub.zoneUndoRecords[0].second.sourceTimeZones, record.sourceTimeZones);

    MySingleFolder* reached = nullptr;
    folder.performUndoRedo([&reached](MySingleFolder& target) { reached = &target; });
    EXPECT_EQ(reached, &folder);
}

}   // namespace
