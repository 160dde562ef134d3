#include "saving/SaveRenameRun.h"

#include "tests/saving/SavingTestDoubles.h"

#include "folders/import/MediaFileImport.h"
#include "platform/InPlaceUndoJournal.h"
#include "platform/Localized.h"
#include "platform/PositionedReader.h"
#include "saving/ErrorLog.h"
#include "saving/PreSaveAlertModel.h"
#include "saving/RenameTemplate.h"
#include "tests/media/MediaTestDoubles.h"
#include "tests/support/ExifToolOracle.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using testing_support::utcDate;

namespace {

using namespace saving_testing;
using Threading = SaveRenameRun::Threading;

QString localized(const char* key) { return platform::localized(QString::fromLatin1(key)); }

// A run with nothing to do shows which phases each run type passes through.
class SaveRenameRunTest : public testing::Test, protected SavingFixture {
protected:
    SaveRenameRun& run(Threading threading = Threading::OnCaller) {
        m_run = std::make_unique<SaveRenameRun>(SaveRenameRun::Context{m_ui, m_hub, errors, defaults, m_itemSave},
                                                threading);
        m_ui.onSheet = [this](RenameSheetType type) { m_run->closeRenameSheet(renameSheetType::storedType(type)); };
        return *m_run;
    }

    FakeRunUi m_ui;
    FakeSavingHub m_hub;
    // The folder, shifted by an hour, saved by the application's own save on the run's thread.
    void saveShiftedByAnHour(MySingleFolder& folder) {
        folder.sfUpdatePicsFromAndTill();
        folder.setSfDateModificationsFromTimeInterval(3600, false);
        m_hub.folders = {&folder};
        m_hub.selected = &folder;
        RunItemSave realSave(defaults, errors);
        SaveRenameRun saving({m_ui, m_hub, errors, defaults, realSave}, Threading::Detached);
        m_ui.onSheet = [&saving](RenameSheetType type) { saving.closeRenameSheet(type); };
        saving.dateValuesSave();
    }

    FakeItemSave m_itemSave{defaults, errors};
    std::unique_ptr<SaveRenameRun> m_run;
};

TEST_F(SaveRenameRunTest, EntryActionsChooseTheRunType) {
    struct Case {
        const char* name;
        int renameAtSave;
        std::vector<const char*> phases;
    };
    const Case cases[] = {
        {"SaveOnly", 0, {"workPanelPreSave", "workPanelSave"}},
        {"SaveThenRenameTheFolder", 1, {"workPanelPreSave", "workPanelSave", "workPanelRename"}},
        {"SaveThenRenameAll", 2, {"workPanelPreSave", "workPanelSave", "workPanelRename"}},
        {"UnknownOptionSaves", 7, {"workPanelPreSave", "workPanelSave"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ui.statuses.clear();
        defaults.setValue(u"renameAtSave"_s, c.renameAtSave);
        run().dateValuesSaveAll();
        std::vector<QString> expected;
        for (const char* phase : c.phases) {
            expected.push_back(localized(phase));
        }
        EXPECT_EQ(m_ui.statuses, expected);
        EXPECT_EQ(m_hub.silenced, 0);   // every way out resumes the imports
        EXPECT_FALSE(m_hub.isBlocked);
        EXPECT_FALSE(m_hub.savingInProgress);
    }
    m_ui.statuses.clear();
    run().renameAll();
    EXPECT_EQ(m_ui.statuses, (std::vector{localized("workPanelPreSave"), localized("workPanelRename")}));
    using enum RenameSheetType;
    EXPECT_EQ(m_ui.sheetTypes, (std::vector{SaveAll, SaveAll, SaveAll, SaveAll, RenameAll}));
}

// A save that died part-way left a file half written: the next run puts it back before it saves anything and tells
// the user which file that was.
TEST_F(SaveRenameRunTest, AFileASaveThatDiedLeftHalfWrittenIsPutBackAndNamed) {
    const QString file = QDir(path()).filePath(u"half.jpg"_s);
    const QByteArray before = "....2017:10:27 08:38:52....";
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(before) == before.size());
    }
    {
        platform::InPlaceUndoJournal dying;   // in the support folder, as a save keeps it
        const platform::WriteGuard::Scope guard(dying);
        auto writer = platform::PositionedWriter::open(file);
        ASSERT_TRUE(writer && writer->writeAt(4, "2018"));
    }   // gone without its file done, as when its process dies

    run().dateValuesSaveAll();
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), before);
    const auto notices = [this] {
        return std::count_if(m_ui.confirmations.cbegin(), m_ui.confirmations.cend(), [](const ConfirmationAlert& a) {
            return a.message == localized("interruptedSave_message");
        });
    };
    ASSERT_EQ(notices(), 1);
    const auto notice = std::find_if(m_ui.confirmations.cbegin(), m_ui.confirmations.cend(),
                                     [](const ConfirmationAlert& a) { return a.informative.contains(u"half.jpg"_s); });
    ASSERT_NE(notice, m_ui.confirmations.cend());
    EXPECT_TRUE(notice->informative.contains(file));

    run().dateValuesSaveAll();   // told once
    EXPECT_EQ(notices(), 1);
}

// "Save, then quit" quits after a run without errors; a run with errors keeps the application open.
TEST_F(SaveRenameRunTest, AWaitingQuitGoesOnOnlyAfterARunWithoutErrors) {
    SaveRenameRun& saving = run();
    saving.setIsQuitInProgress(true);
    saving.dateValuesSaveAll();
    EXPECT_EQ(m_hub.terminationReplies, std::vector<bool>{true});
    EXPECT_TRUE(m_ui.errorAlerts.empty());

    saving.setIsQuitInProgress(true);
    errors.addErrorID(ActionErrorId::TrashFailed, u"/somewhere/a.jpg"_s);
    saving.dateValuesSaveAll();
    EXPECT_EQ(m_hub.terminationReplies, (std::vector<bool>{true, false}));
    ASSERT_EQ(m_ui.errorAlerts.size(), 1u);
    EXPECT_TRUE(ErrorLog::contents().contains(u"\t/somewhere/a.jpg\n"_s));
    EXPECT_EQ(m_hub.silenced, 0);
}

TEST_F(SaveRenameRunTest, RenamingWithUnsavedChangesOffersToSaveFirst) {
    MySingleFolder folder{media_testing::neutralHub(), path(), false};
    write(u"a.jpg"_s);
    addFileItem(folder, u"a.jpg"_s, utcDate(2020, 1, 1), 0);
    folder.setSfDateModificationsFromTimeInterval(60, false);
    m_hub.folders = {&folder};
    m_hub.selected = &folder;
    m_ui.confirmationAnswer = RunUi::kSecondButton;
    run().renameCurrent();
    ASSERT_EQ(m_ui.confirmations.size(), 1u);
    EXPECT_EQ(m_ui.confirmations[0].message, localized("confirmSaveBeforeRenameMessageTextCurrent"));
    EXPECT_TRUE(m_ui.sheetTypes.empty());
    EXPECT_EQ(m_hub.silenced, 0);
    // The sender "save" renames without asking.
    m_ui.onSheet = {};
    m_run->renameCurrent(SaveRenameRun::Sender::Save);
    EXPECT_EQ(m_ui.sheetTypes, std::vector{RenameSheetType::RenameCurrent});
    EXPECT_EQ(m_ui.confirmations.size(), 1u);
    m_run->abortRenameSheet();
    EXPECT_EQ(m_hub.silenced, 0);
    // The first button turns it into a save that renames afterwards.
    m_ui.confirmationAnswer = RunUi::kFirstButton;
    m_run->renameCurrent();
    EXPECT_EQ(defaults.integerForKey(u"renameAtSave"_s), 1);
    EXPECT_EQ(m_ui.sheetTypes, (std::vector{RenameSheetType::RenameCurrent, RenameSheetType::SaveCurrent}));
}

// Copies of real photos in a folder shifted by one hour: after the run exiftool reads the new dates, the folder's
// shift is gone, nothing failed and the error log stays empty. Both the thread of the run and its modal loop on the
// main thread take part.
TEST_F(SaveRenameRunTest, ASavedFolderHoldsTheShiftedDates) {
    HV_REQUIRE_REAL_FIXTURES(root);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool is not installed; the saved dates cannot be checked";
    }
    media_testing::ScopedSystemZone utc("UTC");
    const QStringList fixtures{u"jpeg/Canon.jpg"_s, u"jpeg/Sony.jpg"_s, u"jpeg/Pentax.jpg"_s, u"jpeg/Kodak.jpg"_s};
    QStringList copies;
    for (const QString& fixture : fixtures) {
        copies.append(testing_support::copyRealFixture(fixture, path()));
    }
    const auto before = testing_support::exiftoolJsonForFiles(copies, {u"-DateTimeOriginal"_s});
    ASSERT_TRUE(before);
    MySingleFolder folder{media_testing::neutralHub(), path(), false};
    int64_t index = 0;
    for (const QString& copy : copies) {
        MySinglePic* pic = MediaFileImport::importFile(folder, QFileInfo(copy).fileName());
        ASSERT_NE(pic, nullptr);
        pic->setIndexInSource_full(index++);
    }
    saveShiftedByAnHour(folder);

    EXPECT_TRUE(m_ui.errorAlerts.empty());
    EXPECT_TRUE(ErrorLog::contents().isEmpty());
    EXPECT_EQ(folder.sfDateModificationsTimeInterval(), 0.0);
    EXPECT_EQ(folder.sfEditMode(), EditMode::Folder);
    EXPECT_FALSE(folder.isUnsavedFolder());
    const auto after = testing_support::exiftoolJsonForFiles(copies, {u"-DateTimeOriginal"_s});
    ASSERT_TRUE(after);
    for (const QString& copy : copies) {
        SCOPED_TRACE(copy.toStdString());
        const QString old = before->at(copy).value(u"ExifIFD:DateTimeOriginal"_s).toString();
        const QString now = after->at(copy).value(u"ExifIFD:DateTimeOriginal"_s).toString();
        const QDateTime oldTime = QDateTime::fromString(old, u"yyyy:MM:dd HH:mm:ss"_s);
        EXPECT_EQ(QDateTime::fromString(now, u"yyyy:MM:dd HH:mm:ss"_s), oldTime.addSecs(3600));
    }
}

// A problem found before anything is written pauses the run; aborting writes nothing. The findings are the run's own,
// and the application hears that the run is saving until it ends.
TEST_F(SaveRenameRunTest, AnAbortedPreSaveAlertWritesNothing) {
    HV_REQUIRE_REAL_FIXTURES(root);
    media_testing::ScopedSystemZone utc("UTC");
    const QString copy = testing_support::copyRealFixture(u"jpeg/Canon.jpg"_s, path());
    const QString gone = testing_support::copyRealFixture(u"jpeg/Sony.jpg"_s, path());
    MySingleFolder folder{media_testing::neutralHub(), path(), false};
    MySinglePic* kept = MediaFileImport::importFile(folder, QFileInfo(copy).fileName());
    MySinglePic* missing = MediaFileImport::importFile(folder, QFileInfo(gone).fileName());
    ASSERT_TRUE(kept && missing);
    kept->setIndexInSource_full(0);
    missing->setIndexInSource_full(1);
    folder.sfUpdatePicsFromAndTill();
    folder.setSfDateModificationsFromTimeInterval(60, false);
    ASSERT_TRUE(QFile::remove(gone));
    m_hub.folders = {&folder};
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();

    std::vector<const MySinglePic*> rows;
    QString problems;
    m_ui.confirmPreSaveAlert = false;
    bool savingDuringAlert = false;
    qsizetype runFindings = 0;
    m_ui.onPreSaveAlert = [&](PreSaveAlertModel& alert) {
        rows = alert.allSortedPicsWithError();
        problems = alert.problemsText(*missing);
        savingDuringAlert = m_hub.savingInProgress;
        runFindings = m_itemSave.preSaveErrors().size();
    };
    run().dateValuesSaveAll();
    EXPECT_EQ(m_ui.preSaveAlerts, 1);
    EXPECT_EQ(rows, std::vector<const MySinglePic*>{missing});
    EXPECT_EQ(problems, PreSaveAlertModel::tableTextForKey(u"error_05_notFound"_s));
    EXPECT_TRUE(m_itemSave.saved.empty());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    EXPECT_TRUE(savingDuringAlert);
    EXPECT_EQ(runFindings, 1);
    EXPECT_FALSE(m_hub.savingInProgress);
    EXPECT_TRUE(m_itemSave.preSaveErrors().isEmpty());
    EXPECT_EQ(m_hub.silenced, 0);
    EXPECT_EQ(m_hub.snapshotsReleased, 1);

    // Confirmed, the run goes on and writes.
    m_ui.confirmPreSaveAlert = true;
    m_run->dateValuesSaveAll();
    EXPECT_EQ(m_ui.preSaveAlerts, 2);
    EXPECT_EQ(m_itemSave.saved.size(), 2u);
}

// With "syncXMPDataOnSave" on, the XMP phase follows the save on the same items: the XMP copies of the saved dates,
// in the sidecar when the item has one, else in the packet inside the photo, read by exiftool as shifted.
TEST_F(SaveRenameRunTest, TheXmpPhaseBringsTheXmpDatesInStepWithTheSavedOnes) {
    HV_REQUIRE_REAL_FIXTURES(root);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool is not installed; the saved dates cannot be checked";
    }
    media_testing::ScopedSystemZone utc("UTC");
    defaults.setValue(u"syncXMPDataOnSave"_s, 1);
    struct Case {
        const char* name;
        bool sidecar;
    };
    for (const Case& c : {Case{"EmbeddedPacket", false}, Case{"Sidecar", true}}) {
        SCOPED_TRACE(c.name);
        const QString dir = tempPath(QString::fromLatin1(c.name));
        QDir().mkpath(dir);
        const QString photo = dir + u"/IMG_5910.jpg"_s;
        ASSERT_TRUE(QFile::rename(testing_support::copyRealFixture(u"jpeg/exifr_IMG_5910.jpg"_s, dir), photo));
        const QString sidecar = dir + u"/IMG_5910.xmp"_s;
        if (c.sidecar) {
            ASSERT_TRUE(QFile::rename(testing_support::copyRealFixture(u"xmp/exifr_IMG_5910.xmp"_s, dir), sidecar));
        }
        MySingleFolder folder{media_testing::neutralHub(), dir, false};
        MySinglePic* pic = MediaFileImport::importFile(folder, u"IMG_5910.jpg"_s);
        ASSERT_NE(pic, nullptr);
        if (c.sidecar) {
            pic->addSidecarExtension(u"xmp"_s);
        }
        pic->setIndexInSource_full(0);
        saveShiftedByAnHour(folder);
        EXPECT_TRUE(m_ui.errorAlerts.empty());
        EXPECT_TRUE(ErrorLog::contents().isEmpty());

        const QString xmpFile = c.sidecar ? sidecar : photo;
        const auto after = testing_support::exiftoolJsonForFiles(
            {photo, xmpFile}, {u"-EXIF:DateTimeOriginal"_s, u"-XMP:CreateDate"_s, u"-XMP:DateCreated"_s});
        ASSERT_TRUE(after);
        EXPECT_EQ(after->at(photo).value(u"ExifIFD:DateTimeOriginal"_s).toString(), u"2015:06:11 11:29:26"_s);
        EXPECT_TRUE(after->at(xmpFile).value(u"XMP-xmp:CreateDate"_s).toString().startsWith(u"2015:06:11 11:29:26"_s))
            << after->at(xmpFile).value(u"XMP-xmp:CreateDate"_s).toString().toStdString();
        EXPECT_TRUE(
            after->at(xmpFile).value(u"XMP-photoshop:DateCreated"_s).toString().startsWith(u"2015:06:11 11:29:26"_s))
            << after->at(xmpFile).value(u"XMP-photoshop:DateCreated"_s).toString().toStdString();
        m_hub.folders.clear();
        m_hub.selected = nullptr;
    }
}

}   // namespace
