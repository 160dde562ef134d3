#include "media/item/ItemRecord.h"
#include "platform/ExpertChange.h"
#include "saving/MoveToFolder.h"

#include "tests/saving/SavingTestDoubles.h"

#include "platform/FileTimes.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "tests/folders/FolderTestDoubles.h"
#include "platform/NotificationNames.h"
#include "media/item/ItemRenameState.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using testing_support::utcDate;

namespace {

using namespace saving_testing;
using Key = MySinglePic::AttributeKey;

class MoveToFolderTest : public testing::Test, protected SavingFixture {
protected:
    MoveToFolderTest() {
        m_hub.folders = {&m_source, &m_target};
        m_hub.selected = &m_source;
        m_changes = platform::NotificationCenter::main().observe(
            notifications::kExpertRelevantChangeWasMade, [this](const platform::Notification& note) {
                m_changeTypes.push_back(note.userInfo.value(u"changeType"_s).toLongLong());
            });
    }
    static void writeFile(const QString& filePath, const QByteArray& contents) {
        QFile file(filePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    static QByteArray contents(const QString& filePath) {
        QFile file(filePath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // An item of the folder for a file written there, recorded as read (its size), with its companions written too.
    MySinglePic* item(MySingleFolder& folder, const QString& name, const QStringList& sidecars = {}) {
        const QString filePath = folder.sfFolderPath() + u'/' + name;
        writeFile(filePath, name.toUtf8());
        MySinglePic* pic = addFileItem(folder, name, utcDate(2021, 6, 5), m_nextIndex++);
        record(*pic);
        for (const QString& extension : sidecars) {
            writeFile(folder.sfFolderPath() + u'/' + QFileInfo(name).completeBaseName() + u'.' + extension,
                      "sidecar of " + name.toUtf8());
            pic->addSidecarExtension(extension);
        }
        return pic;
    }
    static void record(MySinglePic& pic) {
        const auto times = platform::FileTimes::atPath(pic.spPath());
        ASSERT_TRUE(times);
        pic.record().setPicAttribute(QVariant::fromValue<qulonglong>(times->size), Key::kFileSize);
    }
    void select(std::vector<MySinglePic*> pics) { m_hub.selection1 = std::move(pics); }
    void move(MySingleFolder& target, MoveToFolder::Threading threading = MoveToFolder::Threading::OnCaller) {
        MoveToFolder({m_ui, m_hub, errors, defaults}, threading).moveSelectionToFolder(target);
    }
    QStringList filesIn(const MySingleFolder& folder) const {
        return QDir(folder.sfFolderPath()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    MySingleFolder m_source{media_testing::neutralHub(), path(), false};
    // The target's directory is there before its record is made, as for a folder the user opens.
    bool m_targetMade = QDir().mkpath(tempPath(u"target"_s));
    MySingleFolder m_target{media_testing::neutralHub(), tempPath(u"target"_s), false};
    FakeSavingHub m_hub;
    FakeRunUi m_ui;
    int64_t m_nextIndex = 0;
    std::vector<int64_t> m_changeTypes;
    platform::ObserverToken m_changes;
};

// An item moves with its sidecar, a RAW+JPEG pair moves together; both items join the target folder's record, the
// change is posted once, and every way out resumes the imports.
TEST_F(MoveToFolderTest, ItemsMoveWithTheirCompanionsIntoTheTargetFolder) {
    MySinglePic* single = item(m_source, u"a.jpg"_s, {u"xmp"_s});
    MySinglePic* raw = item(m_source, u"b.cr2"_s);
    MySinglePic* jpeg = folder_testing::addDependent(m_source, *raw, u"b.jpg"_s);
    writeFile(path(u"b.jpg"_s), "b.jpg");
    MySingleFolder::makeImage(*jpeg, *raw);
    record(*jpeg);
    item(m_source, u"c.jpg"_s);   // not selected
    select({single, raw});

    // The files move on a thread of their own while the main thread runs the panel's loop.
    move(m_target, MoveToFolder::Threading::Detached);
    ASSERT_EQ(m_ui.confirmations.size(), 1u);
    EXPECT_TRUE(m_ui.confirmations[0].showsSuppressionBox);
    EXPECT_EQ(filesIn(m_target), (QStringList{u"a.jpg"_s, u"a.xmp"_s, u"b.cr2"_s, u"b.jpg"_s}));
    EXPECT_EQ(contents(tempPath(u"target/a.xmp"_s)), "sidecar of a.jpg");
    EXPECT_EQ(filesIn(m_source), QStringList{u"c.jpg"_s});
    EXPECT_EQ(single->spSingleRealFolder(), &m_target);
    EXPECT_EQ(raw->spSingleRealFolder(), &m_target);
    EXPECT_EQ(jpeg->spSingleRealFolder(), &m_target);
    EXPECT_EQ(m_target.sfPicDetails_fullArray().size(), 2u);
    EXPECT_EQ(m_source.sfPicDetails_fullArray().size(), 1u);
    EXPECT_EQ(errors.actionErrorsToShow(), 0);
    EXPECT_TRUE(m_ui.errorAlerts.empty());
    EXPECT_EQ(m_changeTypes, std::vector<int64_t>{expertChange::number(ExpertChange::Moved)});
    EXPECT_EQ(m_hub.silenced, 0);
    EXPECT_FALSE(m_hub.isBlocked);
    EXPECT_EQ(m_hub.modified, 0);
}

// Only the items' own names are checked before the move: a companion whose name is taken in the target moves the
// whole item under a numbered name, and the file that held the name stays as it was.
TEST_F(MoveToFolderTest, ACompanionNameTakenInTheTargetNumbersTheWholeItem) {
    writeFile(tempPath(u"target/a.xmp"_s), "a stray sidecar");
    MySinglePic* pic = item(m_source, u"a.jpg"_s, {u"xmp"_s});
    select({pic});
    move(m_target);
    EXPECT_EQ(filesIn(m_target), (QStringList{u"a 2.jpg"_s, u"a 2.xmp"_s, u"a.xmp"_s}));
    EXPECT_EQ(contents(tempPath(u"target/a.xmp"_s)), "a stray sidecar");
    EXPECT_EQ(contents(tempPath(u"target/a 2.xmp"_s)), "sidecar of a.jpg");
    EXPECT_EQ(pic->spName(), u"a 2.jpg"_s);
    EXPECT_EQ(pic->renameState().cachedTargetName(), u"a.jpg000003"_s);
    EXPECT_TRUE(pic->renameState().hasCTNAddonCounter());
    ASSERT_EQ(m_ui.errorAlerts.size(), 1u);
    EXPECT_EQ(m_ui.errorAlerts[0].errorCount, 1);
    const QString numbered = ActionErrors::descriptionText(ActionErrorId::MovedUnderNewName);
    EXPECT_TRUE(m_ui.errorAlerts[0].fullText.contains(numbered));
    EXPECT_EQ(m_hub.silenced, 0);
}

TEST_F(MoveToFolderTest, ANameTakenInTheTargetOrSharedBySelectedItemsRefusesTheMove) {
    MySingleFolder other{media_testing::neutralHub(), tempPath(u"other"_s), false};
    QDir().mkpath(other.sfFolderPath());
    MySinglePic* here = item(m_source, u"x.jpg"_s);
    MySinglePic* there = item(other, u"x.jpg"_s);
    MySinglePic* taken = item(m_source, u"y.jpg"_s);
    writeFile(tempPath(u"target/y.jpg"_s), "already there");
    struct Case {
        const char* name;
        std::vector<MySinglePic*> selection;
    };
    const Case cases[] = {{"SharedByTwoSelectedItems", {here, there}}, {"TakenInTheTarget", {taken}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ui.confirmations.clear();
        select(c.selection);
        defaults.setValue(u"movingPicAlertSuppressed"_s, true);
        move(m_target);
        ASSERT_EQ(m_ui.confirmations.size(), 1u);   // the conflict alert only
        EXPECT_EQ(m_ui.confirmations[0].message, platform::localized(u"workPanelMove_conflict_message"_s));
        EXPECT_EQ(filesIn(m_target), QStringList{u"y.jpg"_s});
        EXPECT_EQ(contents(tempPath(u"target/y.jpg"_s)), "already there");
        EXPECT_EQ(m_hub.silenced, 0);
        EXPECT_FALSE(m_hub.isBlocked);
    }
    EXPECT_TRUE(m_changeTypes.empty());
}

// A folder that cannot be reached moves nothing and says so for every item, instead of ending as if it had moved.
TEST_F(MoveToFolderTest, AFolderThatCannotBeWrittenReportsEveryItem) {
    MySingleFolder gone{media_testing::neutralHub(), tempPath(u"gone"_s), false};
    MySinglePic* first = item(m_source, u"a.jpg"_s);
    MySinglePic* second = item(m_source, u"b.jpg"_s);
    select({first, second});
    move(gone);
    EXPECT_EQ(filesIn(m_source), (QStringList{u"a.jpg"_s, u"b.jpg"_s}));
    EXPECT_EQ(first->spSingleRealFolder(), &m_source);
    ASSERT_EQ(m_ui.errorAlerts.size(), 1u);
    EXPECT_EQ(m_ui.errorAlerts[0].errorCount, 2);
    EXPECT_TRUE(m_ui.errorAlerts[0].fullText.contains(ActionErrors::descriptionText(ActionErrorId::MoveFailed)));
    EXPECT_TRUE(m_changeTypes.empty());
    EXPECT_EQ(m_hub.silenced, 0);
}

// The QuickTime alert comes even when the move alert is suppressed; a target without header-dated movies takes over
// the source's zone setting of movie headers.
TEST_F(MoveToFolderTest, QuickTimeZoneSettingsAskAndAreTakenOver) {
    MySinglePic* movie = item(m_source, u"m.mov"_s);
    movie->setSpType(DateSource::MovieHeaderCreation);
    m_source.setIsQuicktimeMVHDTimezoneCorrectionEnabled(true);
    select({movie});
    defaults.setValue(u"movingPicAlertSuppressed"_s, true);

    // The target holds a header-dated movie: asked, and (answered no) nothing moves.
    MySinglePic* resident = item(m_target, u"r.mov"_s);
    resident->setSpType(DateSource::MovieHeaderModification);
    m_ui.confirmationAnswer = RunUi::kSecondButton;
    move(m_target);
    ASSERT_EQ(m_ui.confirmations.size(), 1u);
    EXPECT_TRUE(m_ui.confirmations[0].informative.endsWith(
        platform::localized(u"confirmMoveImagesInformativeTextQTSettings"_s)));
    EXPECT_FALSE(m_ui.confirmations[0].showsSuppressionBox);
    EXPECT_EQ(movie->spSingleRealFolder(), &m_source);
    EXPECT_EQ(m_hub.silenced, 0);

    // A target without one: no alert, and it adopts the source's setting.
    QDir().mkpath(tempPath(u"plain"_s));
    MySingleFolder plain{media_testing::neutralHub(), tempPath(u"plain"_s), false};
    m_ui.confirmationAnswer = RunUi::kFirstButton;
    move(plain);
    EXPECT_EQ(m_ui.confirmations.size(), 1u);
    EXPECT_EQ(movie->spSingleRealFolder(), &plain);
    EXPECT_TRUE(plain.isQuicktimeMVHDTimezoneCorrectionEnabled());
}

// A tmpfs mounted under the test's folder stands for another disk: the files are copied, written to disk, and only
// then removed from the source.
TEST_F(MoveToFolderTest, AcrossFileSystemsTheFilesAreCopiedAndThenRemoved) {
    const QString mountPoint = tempPath(u"otherdisk"_s);
    QDir().mkpath(mountPoint);
    const QByteArray encoded = QFile::encodeName(mountPoint);
    if (::mount("horavane-test", encoded.constData(), "tmpfs", 0, "size=4m") != 0) {
        GTEST_SKIP() << "a tmpfs cannot be mounted here (needs CAP_SYS_ADMIN); "
                        "the move across file systems is untested";
    }
    struct Unmount {
        QByteArray path;
        ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
    } unmount{encoded};
    struct stat sourceInfo {};
    struct stat targetInfo {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &sourceInfo), 0);
    ASSERT_EQ(::stat(encoded.constData(), &targetInfo), 0);
    ASSERT_NE(sourceInfo.st_dev, targetInfo.st_dev);

    MySingleFolder disk{media_testing::neutralHub(), mountPoint, false};
    MySinglePic* pic = item(m_source, u"a.jpg"_s, {u"xmp"_s});
    select({pic});
    move(disk);
    EXPECT_EQ(filesIn(disk), (QStringList{u"a.jpg"_s, u"a.xmp"_s}));
    EXPECT_EQ(contents(mountPoint + u"/a.jpg"_s), "a.jpg");
    EXPECT_EQ(contents(mountPoint + u"/a.xmp"_s), "sidecar of a.jpg");
    EXPECT_TRUE(filesIn(m_source).isEmpty());
    EXPECT_EQ(pic->spSingleRealFolder(), &disk);
    EXPECT_EQ(errors.actionErrorsToShow(), 0);
}

}   // namespace
