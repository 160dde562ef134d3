#include "media/item/ItemVerification.h"
#include "platform/ExpertChange.h"
#include "saving/TrashRun.h"

#include "tests/saving/SavingTestDoubles.h"

#include "folders/FreedesktopTrash.h"
#include "platform/FileTimes.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "saving/FolderAccess.h"
#include "tests/folders/FolderTestDoubles.h"
#include "platform/NotificationNames.h"
#include "media/item/ItemKeys.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::StringLiterals;
using testing_support::utcDate;

namespace {

using namespace saving_testing;

TEST(TrashRunRules, BatchesOfFifty) {
    EXPECT_EQ(TrashRun::batchSizes(0), std::vector<int64_t>{});
    EXPECT_EQ(TrashRun::batchSizes(50), std::vector<int64_t>{50});
    EXPECT_EQ(TrashRun::batchSizes(51), (std::vector<int64_t>{50, 1}));
    EXPECT_EQ(TrashRun::batchSizes(120), (std::vector<int64_t>{50, 50, 20}));
}

class TrashRunTest : public testing::Test, protected SavingFixture {
protected:
    TrashRunTest() {
        m_hub.folders = {&m_folder};
        m_hub.selected = &m_folder;
        m_changes = platform::NotificationCenter::main().observe(
            notifications::kExpertRelevantChangeWasMade, [this](const platform::Notification& note) {
                m_changeTypes.push_back(note.userInfo.value(u"changeType"_s).toLongLong());
            });
    }
    MySinglePic* item(const QString& name, const QStringList& sidecars = {}, MySingleFolder* folder = nullptr) {
        MySingleFolder& owner = folder ? *folder : m_folder;
        QFile file(owner.sfFolderPath() + u'/' + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name.toUtf8());
        file.close();
        MySinglePic* pic = addFileItem(owner, name, utcDate(2021, 6, 5), m_nextIndex++);
        for (const QString& extension : sidecars) {
            write(QFileInfo(name).completeBaseName() + u'.' + extension, "sidecar");
            pic->addSidecarExtension(extension);
        }
        m_hub.source.push_back(pic);
        return pic;
    }
    void select(std::vector<MySinglePic*> pics, MySinglePic* main) {
        m_hub.selection1 = std::move(pics);
        m_hub.main = main;
    }
    TrashRun& run(TrashRun::Threading threading = TrashRun::Threading::OnCaller) {
        m_run = std::make_unique<TrashRun>(TrashRun::Context{m_ui, m_hub, errors, defaults}, threading);
        return *m_run;
    }
    QString homeTrash() const { return FreedesktopTrash::homeTrashPath(); }
    QStringList trashed() const { return QDir(homeTrash() + u"/files"_s).entryList(QDir::Files, QDir::Name); }

    MySingleFolder m_folder{media_testing::neutralHub(), path(), false};
    FakeSavingHub m_hub;
    FakeRunUi m_ui;
    std::unique_ptr<TrashRun> m_run;
    int64_t m_nextIndex = 0;
    std::vector<int64_t> m_changeTypes;
    platform::ObserverToken m_changes;
};

// Whole items go to the desktop's Trash with their sidecars, each with an info file it can be restored from; the
// next item is selected and the run ends with the imports resumed.
TEST_F(TrashRunTest, ItemsGoToTheTrashWithTheirSidecarsAndCanBeRestored) {
    MySinglePic* first = item(u"a.jpg"_s, {u"xmp"_s});
    MySinglePic* second = item(u"b.jpg"_s);
    MySinglePic* kept = item(u"c.jpg"_s);
    select({first, second}, first);
    run().movePicSelectionToTrash();
    ASSERT_EQ(m_ui.confirmations.size(), 1u);
    EXPECT_TRUE(m_ui.confirmations[0].showsSuppressionBox);
    EXPECT_EQ(files(), QStringList{u"c.jpg"_s});
    EXPECT_EQ(trashed(), (QStringList{u"a.jpg"_s, u"a.xmp"_s, u"b.jpg"_s}));
    EXPECT_TRUE(first->isMovedToTrash());
    EXPECT_TRUE(second->isMovedToTrash());
    EXPECT_FALSE(kept->isMovedToTrash());
    EXPECT_EQ(m_folder.sfPicDetails_fullArray(), std::vector<MySinglePic*>{kept}) << "the trashed items left the list";
    EXPECT_EQ(m_hub.fixedValuesRemoved, (std::vector<MySinglePic*>{first, second}))
        << "the quick selections forget them";
    EXPECT_EQ(m_changeTypes, std::vector<int64_t>{expertChange::number(ExpertChange::Trashed)});
    EXPECT_EQ(errors.actionErrorsToShow(), 0);
    EXPECT_EQ(m_hub.selectedThumbs, std::vector<MySinglePic*>{kept});
    EXPECT_FALSE(m_run->isTrashingInProgress());
    EXPECT_EQ(m_hub.silenced, 0);
    EXPECT_FALSE(m_hub.isBlocked);

    // Restored from its info file, the file is back under its old name.
    ASSERT_EQ(FreedesktopTrash::restore(homeTrash() + u"/info/a.xmp.trashinfo"_s), platform::MoveStatus::Moved);
    EXPECT_TRUE(exists(u"a.xmp"_s));
}

// With a subfolder named in the settings, a batched run (more than 50 files) moves every file there, never into the
// Trash, and the progress counts on across batches.
TEST_F(TrashRunTest, ManyFilesGoInBatchesAndTheSubfolderOptionKeepsThemOutOfTheTrash) {
    std::vector<MySinglePic*> pics;
    for (int k = 0; k < 120; ++k) {
        pics.push_back(item(u"p%1.jpg"_s.arg(k, 3, 10, QLatin1Char('0'))));
    }
    defaults.setValue(u"insteadOfTrashingMoveFilesToASubfolderNamed"_s, u"removed"_s);
    defaults.setValue(u"trashingPicAlertSuppressed"_s, true);
    select(pics, pics.front());
    run(TrashRun::Threading::Detached).movePicSelectionToTrash();   // the batches on a thread behind the panel
    EXPECT_TRUE(m_ui.confirmations.empty());
    EXPECT_EQ(QDir(path(u"removed"_s)).entryList(QDir::Files).size(), 120);
    EXPECT_TRUE(trashed().isEmpty());
    EXPECT_EQ(m_ui.values, (std::vector<double>{0.0, 50.0, 100.0, 120.0, 0.0}));
    EXPECT_EQ(m_run->currentPicTempVar(), 120);
    EXPECT_EQ(m_hub.silenced, 0);
}

// Files that stay become errors; their items stay in the view.
TEST_F(TrashRunTest, FilesThatStayAreReportedAndTheirItemsStay) {
    MySinglePic* pic = item(u"a.jpg"_s);
    write(u"taken"_s, "a file where the subfolder should be");
    defaults.setValue(u"insteadOfTrashingMoveFilesToASubfolderNamed"_s, u"taken"_s);
    select({pic}, pic);
    run().movePicSelectionToTrash();
    EXPECT_TRUE(exists(u"a.jpg"_s));
    EXPECT_FALSE(pic->isMovedToTrash());
    ASSERT_EQ(m_ui.errorAlerts.size(), 1u);
    EXPECT_TRUE(m_ui.errorAlerts[0].fullText.contains(path(u"a.jpg"_s)));
    EXPECT_TRUE(m_changeTypes.empty());
    EXPECT_EQ(m_hub.silenced, 0);
}

// A folder that cannot be reached moves nothing, and the alert says why, naming the folder.
TEST_F(TrashRunTest, AnUnreachableFolderSaysWhyInTheAlert) {
    MySinglePic* pic = item(u"a.jpg"_s);
    ASSERT_TRUE(QDir().rename(path(), tempPath(u"elsewhere"_s)));
    select({pic}, pic);
    run().movePicSelectionToTrash();
    EXPECT_FALSE(pic->isMovedToTrash());
    EXPECT_TRUE(trashed().isEmpty());
    ASSERT_EQ(m_ui.errorAlerts.size(), 1u);
    const QString reason = FolderAccess::problemText(FolderAccess::Problem::Unreachable, path());
    EXPECT_TRUE(m_ui.errorAlerts[0].informative.endsWith(reason)) << m_ui.errorAlerts[0].informative.toStdString();
    EXPECT_TRUE(m_ui.errorAlerts[0].fullText.contains(reason));
}

// A file of the same name already in the subfolder is never replaced: the move fails, the item stays in the view as
// undeleted and both files keep their bytes.
TEST_F(TrashRunTest, TheSubfolderNeverLosesAFileOfTheSameName) {
    MySinglePic* pic = item(u"a.jpg"_s);
    ASSERT_TRUE(QDir(path()).mkdir(u"removed"_s));
    write(u"removed/a.jpg"_s, "deleted the day before");
    defaults.setValue(u"insteadOfTrashingMoveFilesToASubfolderNamed"_s, u"removed"_s);
    select({pic}, pic);
    run().movePicSelectionToTrash();
    EXPECT_TRUE(exists(u"a.jpg"_s));
    EXPECT_FALSE(pic->isMovedToTrash());
    QFile kept(path(u"removed/a.jpg"_s));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("deleted the day before"));
    ASSERT_EQ(m_ui.errorAlerts.size(), 1u);
    EXPECT_TRUE(trashed().isEmpty());
}

// An item with a file this user may not write is not moved at all, though the folder would let the Trash take it:
// the file is reported and the item stays whole; the others go.
TEST_F(TrashRunTest, AnItemWithAReadOnlyFileStaysWholeAndTheFileIsReported) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "every file is writable for root";
    }
    MySinglePic* locked = item(u"a.jpg"_s, {u"xmp"_s});
    MySinglePic* other = item(u"b.jpg"_s);
    ASSERT_TRUE(QFile::setPermissions(path(u"a.xmp"_s), QFile::ReadOwner));
    select({locked, other}, locked);
    run().movePicSelectionToTrash();
    EXPECT_EQ(files(), (QStringList{u"a.jpg"_s, u"a.xmp"_s}));
    EXPECT_EQ(trashed(), QStringList{u"b.jpg"_s});
    EXPECT_FALSE(locked->isMovedToTrash());
    EXPECT_TRUE(other->isMovedToTrash());
    ASSERT_EQ(m_ui.errorAlerts.size(), 1u);
    EXPECT_TRUE(m_ui.errorAlerts[0].fullText.contains(path(u"a.xmp"_s)));
    EXPECT_FALSE(m_ui.errorAlerts[0].fullText.contains(path(u"a.jpg"_s)));
}

// Only a single plain name is a subfolder: a setting that climbs out of the folder, names a path or a hidden folder is
// taken as unset, and the files go to the Trash.
TEST_F(TrashRunTest, ASubfolderNameThatIsNotOnePlainNameIsRefused) {
    const QStringList refused = {u"../escape"_s, u".."_s, u"a/b"_s, path(u"abs"_s), u".hidden"_s, u"."_s};
    for (const QString& name : refused) {
        SCOPED_TRACE(name.toStdString());
        MySinglePic* pic = item(u"x.jpg"_s);
        defaults.setValue(u"insteadOfTrashingMoveFilesToASubfolderNamed"_s, name);
        defaults.setValue(u"trashingPicAlertSuppressed"_s, true);
        select({pic}, pic);
        run().movePicSelectionToTrash();
        EXPECT_FALSE(exists(u"x.jpg"_s));
        EXPECT_TRUE(trashed().contains(u"x.jpg"_s));
        EXPECT_TRUE(QDir(path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(path()).dir().filePath(u"escape"_s)));
        QDir(homeTrash()).removeRecursively();
    }
}

// Trashing writes an info file the desktop reads: its header, the original path percent-encoded and the date.
TEST_F(TrashRunTest, TrashingWritesAValidInfoFile) {
    MySinglePic* pic = item(u"a b%.jpg"_s);
    select({pic}, pic);
    run().movePicSelectionToTrash();
    QFile info(homeTrash() + u"/info/a b%.jpg.trashinfo"_s);
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(info.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], u"[Trash Info]"_s);
    EXPECT_EQ(lines[1], u"Path="_s + QString::fromUtf8(QUrl::toPercentEncoding(path(u"a b%.jpg"_s), "/")));
    EXPECT_TRUE(QDateTime::fromString(lines[2].mid(13), Qt::ISODate).isValid()) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].startsWith(u"DeletionDate="_s));
}

// Only the partners go: the main items stay selected with their own sidecars, and the pairs are parted.
TEST_F(TrashRunTest, APartnerRunLeavesTheMainItems) {
    MySinglePic* raw = item(u"b.cr2"_s);
    MySinglePic* jpeg = folder_testing::addDependent(m_folder, *raw, u"b.jpg"_s);
    write(u"b.jpg"_s, "jpeg");
    MySingleFolder::makeImage(*jpeg, *raw);
    raw->addSidecarExtension(u"xmp"_s);
    write(u"b.xmp"_s, "xmp");
    select({raw}, raw);
    run().movePicSelectionsOrDependentFilesToTrash(true);
    ASSERT_EQ(m_ui.confirmations.size(), 1u);
    EXPECT_EQ(m_ui.confirmations[0].message,
              platform::localized(u"confirmTrashImagesDependetFilesMessageTextSingle"_s));
    EXPECT_EQ(files(), (QStringList{u"b.cr2"_s, u"b.xmp"_s}));
    EXPECT_EQ(trashed(), QStringList{u"b.jpg"_s});
    EXPECT_FALSE(raw->isMovedToTrash());
    EXPECT_TRUE(jpeg->isMovedToTrash());
    EXPECT_EQ(raw->bundleDependentImage(), nullptr);
    EXPECT_EQ(raw->spSidecarExtensions(), QStringList{u"xmp"_s});
    EXPECT_EQ(m_hub.silenced, 0);
    EXPECT_EQ(m_hub.dependentsLeft, 1) << "the preview shows the item again";

    // A partner that owns the pair's XMP sidecar takes it along.
    MySinglePic* raw2 = item(u"d.cr2"_s);
    MySinglePic* jpeg2 = folder_testing::addDependent(m_folder, *raw2, u"d.jpg"_s);
    write(u"d.jpg"_s, "jpeg");
    MySingleFolder::makeImage(*jpeg2, *raw2);
    raw2->addSidecarExtension(u"xmp"_s);
    jpeg2->setSpSidecarExtensions({mediaItem::kXmpMasterMarker});
    write(u"d.xmp"_s, "xmp of the pair");
    select({raw2}, raw2);
    m_run->movePicSelectionsDependentFilesToTrash();
    EXPECT_EQ(trashed(), (QStringList{u"b.jpg"_s, u"d.jpg"_s, u"d.xmp"_s}));
    EXPECT_TRUE(raw2->spSidecarExtensions().isEmpty());
    EXPECT_EQ(raw2->bundleDependentImage(), nullptr);
    select({raw}, raw);

    // Without a partner in the selection the alternate trash does nothing.
    m_ui.confirmations.clear();
    m_run->movePicSelectionsOrDependentFilesToTrash(true);
    EXPECT_TRUE(m_ui.confirmations.empty());
    EXPECT_EQ(m_hub.silenced, 0);
}

TEST_F(TrashRunTest, NextItemRules) {
    MySingleFolder other{media_testing::neutralHub(), tempPath(u"other"_s), false};
    QDir().mkpath(other.sfFolderPath());
    MySinglePic* a = item(u"a.jpg"_s);
    MySinglePic* b = item(u"b.jpg"_s);
    MySinglePic* x = item(u"x.jpg"_s, {}, &other);
    MySinglePic* c = item(u"c.jpg"_s);
    const std::vector<MySinglePic*> all{a, b, x, c};
    b->setIsMovedToTrash(true);
    EXPECT_EQ(TrashRun::nextNonTrashedIn(all, 0), x);
    EXPECT_EQ(TrashRun::nextNonTrashedIn(all, 3), x);
    EXPECT_EQ(TrashRun::nextNonTrashedIn({}, 0), nullptr);
    EXPECT_EQ(TrashRun::nextPartOfRestrictedNavSourceIn(all, 0, [c](const MySinglePic& pic) { return &pic == c; }), c);
    EXPECT_EQ(TrashRun::nextPartOfRestrictedNavSourceIn(all, 3, [a](const MySinglePic& pic) { return &pic == a; }), a);
    EXPECT_FALSE(TrashRun::hasSourceUndeletedFrom(all, 4, {}));
    EXPECT_TRUE(TrashRun::hasSourceUndeletedFrom(all, 1, {}));
    EXPECT_FALSE(TrashRun::hasSourceUndeletedFrom(all, 2, {x, c}));

    // Grid: an item of another folder between the trashed item and the next one of its folder is the target.
    const TrashRun::NextChoice forward = TrashRun::stopRule(all, *b, *c, {});
    EXPECT_EQ(forward.select, nullptr);
    EXPECT_EQ(forward.target, x);
    const TrashRun::NextChoice direct = TrashRun::stopRule(all, *a, *b, {});
    EXPECT_EQ(direct.select, b);
    EXPECT_EQ(direct.target, nullptr);
    const TrashRun::NextChoice backward = TrashRun::stopRule(all, *c, *a, {c});
    EXPECT_EQ(backward.select, nullptr);
    EXPECT_EQ(backward.target, x);
}

// Removal from the view marks the files missing only when it goes ahead.
// Removing only the partners leaves the selected items, each on its own, and every file on disk.
TEST_F(TrashRunTest, RemovingPartnersFromTheViewKeepsTheItemsAndTheFiles) {
    MySinglePic* raw = item(u"b.cr2"_s);
    MySinglePic* jpeg = folder_testing::addDependent(m_folder, *raw, u"b.jpg"_s);
    write(u"b.jpg"_s, "jpeg");
    MySingleFolder::makeImage(*jpeg, *raw);
    MySinglePic* single = item(u"c.jpg"_s);
    select({raw, single}, raw);
    run().removePicSelectionDependentFiles();
    EXPECT_TRUE(jpeg->isMovedToTrash());   // out of the view
    EXPECT_FALSE(raw->isMovedToTrash());
    EXPECT_FALSE(single->isMovedToTrash());
    EXPECT_EQ(raw->bundleDependentImage(), nullptr);
    EXPECT_TRUE(m_folder.isAdvanced());
    EXPECT_EQ(files(), (QStringList{u"b.cr2"_s, u"b.jpg"_s, u"c.jpg"_s}));
    EXPECT_EQ(m_changeTypes, std::vector<int64_t>{expertChange::number(ExpertChange::RemovedFromView)});
    EXPECT_EQ(m_hub.dependentsLeft, 1) << "the preview shows the item again";

    // Nothing with a partner selected: nothing changes and nothing is announced.
    m_changeTypes.clear();
    select({single}, single);
    m_run->removePicSelectionDependentFiles();
    EXPECT_TRUE(m_changeTypes.empty());
    EXPECT_EQ(m_hub.dependentsLeft, 1);
}

TEST_F(TrashRunTest, RemovalMarksNothingWhenItStops) {
    MySinglePic* a = item(u"a.jpg"_s);
    MySinglePic* b = item(u"b.jpg"_s);
    select({a}, a);
    m_hub.selectionListActive = true;
    m_hub.activePics = {b};
    run().verifiedRemovePicSelection();
    EXPECT_EQ(a->verification().fileUnchangedState(), MySinglePic::FileState::Unchanged);
    EXPECT_TRUE(m_hub.removedFromView.empty());
    EXPECT_TRUE(m_changeTypes.empty());

    m_hub.activePics = {a, b};
    m_run->verifiedRemovePicSelection();
    EXPECT_EQ(a->verification().fileUnchangedState(), MySinglePic::FileState::Missing);
    EXPECT_EQ(m_hub.removedFromView, std::vector<MySinglePic*>{a});
    EXPECT_EQ(m_hub.selectedThumbs, std::vector<MySinglePic*>{b});
    EXPECT_EQ(m_changeTypes, std::vector<int64_t>{expertChange::number(ExpertChange::RemovedFromView)});
    EXPECT_TRUE(exists(u"a.jpg"_s));
}

// A movie with chapters not saved yet asks before it leaves the view, in the full-screen preview as elsewhere (unless
// the question was suppressed, for good); without such chapters it leaves at once.
TEST_F(TrashRunTest, RemovingAMovieWithUnsavedChaptersFromThePreviewAsksFirst) {
    struct Case {
        bool inPreview;
        bool unsavedChapter;
        bool suppressed;
        int answer;
        bool suppressTicked;
        bool asks;
        bool removed;
    };
    const Case cases[] = {
        {true, true, false, RunUi::kFirstButton, false, true, true},
        {true, true, false, RunUi::kSecondButton, false, true, false},
        {true, true, false, RunUi::kFirstButton, true, true, true},
        {true, true, true, RunUi::kSecondButton, false, false, true},
        {true, false, false, RunUi::kSecondButton, false, false, true},
        {false, true, false, RunUi::kSecondButton, false, true, false},
        {false, true, false, RunUi::kFirstButton, false, true, true},
        {false, false, false, RunUi::kSecondButton, false, false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        MySinglePic* movie = item(u"m%1.mov"_s.arg(n));
        MySinglePic* next = item(u"n%1.jpg"_s.arg(n++));
        movie->setMovPositions({{u"2.0"_s, QVariantMap{{u"isSaved"_s, !c.unsavedChapter}}}});
        select({movie}, movie);
        m_hub.fullScreenShown = c.inPreview ? movie : nullptr;
        m_hub.previewStepsTo = next;
        defaults.setValue(u"removeChaptersAlertSuppressed"_s, c.suppressed);
        m_ui.confirmations.clear();
        m_ui.confirmationAnswer = c.answer;
        m_ui.suppressAnswer = c.suppressTicked;
        m_hub.trashRunsEnded = 0;
        run().removePicSelection();
        ASSERT_EQ(m_ui.confirmations.size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_EQ(m_ui.confirmations[0].message, TrashRun::removeWithChaptersAlert().message);
            EXPECT_EQ(m_ui.confirmations[0].informative,
                      c.inPreview ? TrashRun::removeWithChaptersAlert().informative
                                  : TrashRun::removeSelectionWithChaptersAlert(1).informative);
            EXPECT_TRUE(m_ui.confirmations[0].showsSuppressionBox);
        }
        EXPECT_EQ(movie->verification().fileUnchangedState() == MySinglePic::FileState::Missing, c.removed);
        EXPECT_EQ(m_hub.selectedThumbs.empty() ? nullptr : m_hub.selectedThumbs.back(), c.removed ? next : nullptr);
        EXPECT_EQ(defaults.boolForKey(u"removeChaptersAlertSuppressed"_s), c.suppressed || c.suppressTicked);
        // Every way out lets imports and the slideshow go on.
        EXPECT_FALSE(m_run->isTrashingInProgress());
        EXPECT_EQ(m_hub.silenced, 0);
        EXPECT_FALSE(m_hub.isBlocked);
        EXPECT_EQ(m_hub.trashRunsEnded, 1);
        m_hub.selectedThumbs.clear();
    }
}

// The preview in front chooses the item after a removal in its own order (the run takes it again once the removal
// has let go of every selection); on its last item it closes and nothing is selected, although the view holds more.
TEST_F(TrashRunTest, RemovingInThePreviewLetsThePreviewChooseTheNextItem) {
    MySinglePic* a = item(u"a.jpg"_s);
    MySinglePic* b = item(u"b.jpg"_s);
    MySinglePic* c = item(u"c.jpg"_s);
    for (MySinglePic* stepsTo : {c, static_cast<MySinglePic*>(nullptr)}) {
        MySinglePic* shown = stepsTo ? a : b;
        select({shown}, shown);
        m_hub.fullScreenShown = shown;
        m_hub.previewStepsTo = stepsTo;
        m_hub.selectedThumbs.clear();
        m_hub.previewSteps = 0;
        run().verifiedRemovePicSelection();
        EXPECT_EQ(m_hub.previewSteps, 1);
        EXPECT_EQ(m_hub.removedFromView, std::vector<MySinglePic*>{shown});
        EXPECT_EQ(m_hub.selectedThumbs, stepsTo ? std::vector<MySinglePic*>{stepsTo} : std::vector<MySinglePic*>{});
        EXPECT_TRUE(m_hub.targets.empty());
    }
}

}   // namespace
