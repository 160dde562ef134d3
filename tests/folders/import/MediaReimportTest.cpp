// Re-import and removal of media: the re-import records carry what the user did (chapter positions included), pairs
// give the dependent's entry first, and sets that span several folders are split by each medium's own folder.

#include "platform/ExpertChange.h"
#include "folders/import/MediaReimport.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemVerification.h"
#include "platform/MediaTime.h"
#include "platform/NotificationCenter.h"
#include "tests/folders/FolderTestDoubles.h"
#include "tests/support/TestSupport.h"
#include "platform/NotificationNames.h"

#include <QtCore/QTemporaryDir>

#include <set>

#include <gtest/gtest.h>

namespace {

using FileState = MySinglePic::FileState;
using platform::MediaTime;
using testing_support::utcDate;

QStringList namesOf(const MySingleFolder::ImportBatch& batch) {
    QStringList names;
    for (const MySingleFolder::ImportEntry& entry : batch.entries) {
        names.append(entry.name);
    }
    return names;
}

QVariantMap recordOf(const MySingleFolder::ImportBatch& batch, const QString& name) {
    for (const MySingleFolder::ImportEntry& entry : batch.entries) {
        if (entry.name == name) {
            return entry.moveInfo.value_or(QVariantMap{});
        }
    }
    return {};
}

struct ReimportRecordingHub : MediaReimport::Hub {
    void reimportMovedFiles(MySingleFolder& folder) override { queued.push_back(&folder); }
    void setIsReImporting(bool on) override { reimporting = on; }
    bool isOnShelf(const MySinglePic& pic) const override { return shelf.count(&pic) != 0; }
    bool isSecondTimelineShelf() const override { return !shelf.empty(); }
    std::optional<QByteArray> cachedThumbData(const MySinglePic&) const override { return std::nullopt; }
    void disableImportAbortButton() override {}
    void removeFromSelections(const std::vector<MySinglePic*>&) override {}
    void deselectAllTimelines() override {}
    void refreshAfterRemoval() override {}
    std::vector<MySingleFolder*> queued;
    std::set<const MySinglePic*> shelf;
    bool reimporting = false;
};

class MediaReimportTest : public testing::Test {
protected:
    MediaReimportTest() {
        m_changes = platform::NotificationCenter::main().observe(
            notifications::kExpertRelevantChangeWasMade, [this](const platform::Notification& n) {
                changes.push_back(n.userInfo.value(QStringLiteral("changeType")).toLongLong());
            });
    }
    MySinglePic* add(MySingleFolder& folder, const QString& name, DateSource type = DateSource::ExifOriginal) {
        return folder_testing::addItem(folder, name, utcDate(2021, 7, 4, 10, 0), type);
    }

    folder_testing::RecordingHub m_appHub;
    QTemporaryDir m_dir;
    MySingleFolder m_a{m_appHub, m_dir.filePath(QStringLiteral("a")), false};
    MySingleFolder m_b{m_appHub, m_dir.filePath(QStringLiteral("b")), false};
    ReimportRecordingHub m_hub;
    MediaReimport m_reimport{m_hub};
    std::vector<int64_t> changes;
    platform::ObserverToken m_changes;
};

// A RAW+JPEG pair gives the dependent's entry first, then the master's with the pair flag, then its real sidecars;
// the same folder carries the new date and the location, another folder only what belongs to the file.
TEST_F(MediaReimportTest, APairsEntriesAndWhatTheirRecordsCarry) {
    MySinglePic* raw = add(m_a, QStringLiteral("b.cr2"), DateSource::TiffPreferringFileDate);
    MySinglePic* jpeg = folder_testing::addDependent(m_a, *raw, QStringLiteral("b.jpg"));
    raw->setSpSidecarExtensions({QStringLiteral("XMP"), QStringLiteral("aae"), QStringLiteral("jpg")});
    raw->setIsKeeper(true);
    raw->setMarker(3);
    raw->location().setGpsLat(48.5);
    raw->location().setGpsLong(2.25);
    m_reimport.startReimport(MediaReimport::Type::ChangedOnDisk);

    const MySingleFolder::ImportBatch same = m_reimport.reimportBatch({raw}, m_a, m_a);
    EXPECT_EQ(namesOf(same), (QStringList{QStringLiteral("b.jpg"), QStringLiteral("b.cr2"), QStringLiteral("b.XMP"),
                                          QStringLiteral("b.aae")}));
    const QVariantMap master = recordOf(same, QStringLiteral("b.cr2"));
    EXPECT_TRUE(master.value(QStringLiteral("isPossibleBundlePicAtMove")).toBool());
    EXPECT_TRUE(master.value(QStringLiteral("keeper")).toBool());
    EXPECT_EQ(master.value(QStringLiteral("marker")).toLongLong(), 3);
    EXPECT_EQ(master.value(QStringLiteral("currentReimportId")).toLongLong(), 1);
    EXPECT_TRUE(master.contains(QStringLiteral("spDateTimeModified")));
    EXPECT_EQ(master.value(QStringLiteral("gpsLat")).toDouble(), 48.5);
    const QVariantMap dependent = recordOf(same, QStringLiteral("b.jpg"));
    EXPECT_FALSE(dependent.contains(QStringLiteral("isPossibleBundlePicAtMove")));
    EXPECT_TRUE(dependent.value(QStringLiteral("keeper")).toBool());
    EXPECT_TRUE(dependent.contains(QStringLiteral("spDateTimeModified")));
    EXPECT_FALSE(same.entries[2].moveInfo.has_value());   // a sidecar is a plain name

    const QVariantMap moved = recordOf(m_reimport.reimportBatch({raw}, m_a, m_b), QStringLiteral("b.cr2"));
    EXPECT_TRUE(moved.value(QStringLiteral("keeper")).toBool());
    EXPECT_FALSE(moved.contains(QStringLiteral("spDateTimeModified")));
    EXPECT_FALSE(moved.contains(QStringLiteral("gpsLat")));
    (void)jpeg;
}

// A Live Photo movie carries the pair flag itself; a movie's positions, current time and chapter position are kept,
// so a moved chapter mark that was not saved survives the re-import.
TEST_F(MediaReimportTest, MoviePositionsAndChapterKeysAreKept) {
    MySinglePic* still = add(m_a, QStringLiteral("c.heic"), DateSource::ExifOriginal);
    MySinglePic* movie =
        folder_testing::addDependent(m_a, *still, QStringLiteral("c.mov"), DateSource::MovieHeaderCreation);
    MySinglePic* clip = add(m_a, QStringLiteral("d.mov"), DateSource::MovieHeaderCreation);
    clip->setMovCurrentTime(MediaTime::fromSeconds(2.5));
    clip->setMovChapterTime(MediaTime::fromSeconds(7.0));
    clip->setMovPositions({{QStringLiteral("chapter-1"), 7.0}});
    clip->setCurrentMovPosKey(QStringLiteral("chapter-1"));
    clip->setChapterMovPosKey(QStringLiteral("chapter-1"));

    const MySingleFolder::ImportBatch batch = m_reimport.reimportBatch({still, clip}, m_a, m_a);
    EXPECT_TRUE(batch.isMoveImport);
    EXPECT_TRUE(recordOf(batch, QStringLiteral("c.mov")).value(QStringLiteral("isPossibleBundlePicAtMove")).toBool());
    EXPECT_FALSE(recordOf(batch, QStringLiteral("c.heic")).contains(QStringLiteral("isPossibleBundlePicAtMove")));
    const QVariantMap record = recordOf(batch, QStringLiteral("d.mov"));
    EXPECT_EQ(record.value(QStringLiteral("movCurrentTime")).value<MediaTime>(), MediaTime::fromSeconds(2.5));
    EXPECT_EQ(record.value(QStringLiteral("movChapterTime")).value<MediaTime>(), MediaTime::fromSeconds(7.0));
    EXPECT_EQ(record.value(QStringLiteral("chapterMovPosKey")).toString(), QStringLiteral("chapter-1"));
    EXPECT_EQ(record.value(QStringLiteral("currentMovPosKey")).toString(), QStringLiteral("chapter-1"));

    // The new item takes them over.
    MySinglePic fresh(QStringLiteral("d.mov"), m_a, DateSource::MovieHeaderCreation, utcDate(2021, 7, 4, 10, 0));
    fresh.processMoveOptions(record);
    EXPECT_EQ(fresh.movChapterTime(), MediaTime::fromSeconds(7.0));
    EXPECT_EQ(fresh.chapterMovPosKey(), QStringLiteral("chapter-1"));
    (void)movie;
}

// A set spanning two folders is re-imported folder by folder: each folder gets a batch of its own names only and
// loses only its own items; media of another type are left alone; the change kind is posted once.
TEST_F(MediaReimportTest, ReimportSplitsTheSetByFolder) {
    MySinglePic* a1 = add(m_a, QStringLiteral("a1.jpg"));
    MySinglePic* a2 = add(m_a, QStringLiteral("a2.jpg"));
    MySinglePic* b1 = add(m_b, QStringLiteral("b1.jpg"));
    MySinglePic* b2 = add(m_b, QStringLiteral("b2.jpg"));
    a1->verification().setFileUnchangedState(FileState::ContentChanged);
    a2->verification().setFileUnchangedState(FileState::Unchanged);
    b1->verification().setFileUnchangedState(FileState::SizeOrFileDatesChanged);
    b2->verification().setFileUnchangedState(FileState::Outdated);
    m_reimport.startReimport(MediaReimport::Type::ChangedOnDisk);
    ASSERT_TRUE(m_reimport.reimportUnverified({a1, b1, a2, b2}));

    EXPECT_EQ(m_hub.queued, (std::vector<MySingleFolder*>{&m_a, &m_b}));
    const std::optional<MySingleFolder::ImportBatch> batchA = m_a.takeImagesToImport();
    const std::optional<MySingleFolder::ImportBatch> batchB = m_b.takeImagesToImport();
    ASSERT_TRUE(batchA && batchB);
    EXPECT_EQ(namesOf(*batchA), QStringList{QStringLiteral("a1.jpg")});
    EXPECT_EQ(namesOf(*batchB), QStringList{QStringLiteral("b1.jpg")});
    EXPECT_EQ(m_a.sfPicDetails_fullArray(), std::vector<MySinglePic*>{a2});
    EXPECT_EQ(m_b.sfPicDetails_fullArray(), std::vector<MySinglePic*>{b2});
    EXPECT_TRUE(m_hub.reimporting);
    EXPECT_EQ(changes, std::vector<int64_t>{expertChange::number(ExpertChange::ReimportedChanged)});

    // Nothing of the type: nothing queued, nothing posted.
    changes.clear();
    EXPECT_FALSE(m_reimport.reimportUnverified({a2}));
    EXPECT_TRUE(changes.empty());
}

// The last late-loading pass's media of connected folders are read anew, shelf media as a batch of their own first;
// media of another pass, of a disconnected folder or without the outdated state stay.
TEST_F(MediaReimportTest, TheLastLateLoadSessionIsReimportedShelfFirst) {
    MySinglePic* shelved = add(m_a, QStringLiteral("s.jpg"));
    MySinglePic* plain = add(m_a, QStringLiteral("p.jpg"));
    MySinglePic* otherPass = add(m_a, QStringLiteral("o.jpg"));
    MySinglePic* current = add(m_a, QStringLiteral("c.jpg"));
    MySinglePic* lost = add(m_b, QStringLiteral("l.jpg"));
    m_reimport.setLateLoadSessionId(4);
    for (MySinglePic* pic : {shelved, plain, lost}) {
        pic->verification().setFileUnchangedState(FileState::Outdated);
        pic->setImportStateRefreshId(4);
    }
    otherPass->verification().setFileUnchangedState(FileState::Outdated);
    otherPass->setImportStateRefreshId(3);
    current->setImportStateRefreshId(4);   // refreshed, but not outdated
    m_b.setIsDisconnected(true);
    m_hub.shelf = {shelved};

    ASSERT_TRUE(m_reimport.reimportLastLateLoadSession({&m_a, &m_b}));
    EXPECT_EQ(m_hub.queued, (std::vector<MySingleFolder*>{&m_a, &m_a}));
    const std::optional<MySingleFolder::ImportBatch> first = m_a.takeImagesToImport();
    const std::optional<MySingleFolder::ImportBatch> second = m_a.takeImagesToImport();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(namesOf(*first), QStringList{QStringLiteral("s.jpg")});
    EXPECT_TRUE(recordOf(*first, QStringLiteral("s.jpg")).value(QStringLiteral("wasOnShelf")).toBool());
    EXPECT_EQ(namesOf(*second), QStringList{QStringLiteral("p.jpg")});
    EXPECT_EQ(m_a.sfPicDetails_fullArray(), (std::vector<MySinglePic*>{otherPass, current}));
    EXPECT_FALSE(m_b.hasImagesToImport());
    EXPECT_EQ(changes, (std::vector<int64_t>{expertChange::number(ExpertChange::ReimportedOther),
                                             expertChange::number(ExpertChange::ReimportedOther)}));
}

// Removal forgets only missing media, each from its own folder, parting pairs; the removal action posts its change
// kind even when nothing was missing.
TEST_F(MediaReimportTest, RemovalTakesMissingMediaOutOfTheirOwnFolders) {
    MySinglePic* raw = add(m_a, QStringLiteral("r.cr2"), DateSource::TiffPreferringFileDate);
    MySinglePic* jpeg = folder_testing::addDependent(m_a, *raw, QStringLiteral("r.jpg"));
    MySinglePic* keptA = add(m_a, QStringLiteral("k.jpg"));
    MySinglePic* goneB = add(m_b, QStringLiteral("g.jpg"));
    raw->verification().setFileUnchangedState(FileState::Missing);
    jpeg->verification().setFileUnchangedState(FileState::Missing);
    goneB->verification().setFileUnchangedState(FileState::Missing);
    keptA->verification().setFileUnchangedState(FileState::ContentChanged);

    ASSERT_TRUE(m_reimport.removeData({raw, keptA, goneB}));
    EXPECT_EQ(m_a.sfPicDetails_fullArray(), std::vector<MySinglePic*>{keptA});
    EXPECT_TRUE(m_a.bundleDependentsRawAndJPG().empty());
    EXPECT_TRUE(m_b.sfPicDetails_fullArray().empty());
    EXPECT_TRUE(raw->isMovedToTrash());
    EXPECT_TRUE(goneB->isMovedToTrash());
    EXPECT_FALSE(keptA->isMovedToTrash());
    EXPECT_EQ(changes, std::vector<int64_t>{expertChange::number(ExpertChange::Removed)});

    changes.clear();
    EXPECT_FALSE(m_reimport.removeData({keptA}));
    EXPECT_EQ(changes, std::vector<int64_t>{expertChange::number(ExpertChange::Removed)});
}

}   // namespace
