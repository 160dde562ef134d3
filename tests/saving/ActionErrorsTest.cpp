#include "saving/ActionErrors.h"
#include "saving/ErrorLog.h"

#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemVerification.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "tests/folders/FolderTestDoubles.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <thread>

using namespace Qt::StringLiterals;
using folder_testing::addDependent;
using folder_testing::addItem;
using testing_support::utcDate;

namespace {

class ActionErrorsTest : public testing::Test {
protected:
    MySingleFolder m_folder{media_testing::neutralHub(), u"/photos"_s, true};
    ActionErrors m_errors;
};

TEST_F(ActionErrorsTest, OlderStateGroupsAreListedApartWithTheGroupNote) {
    MySinglePic* raw = addItem(m_folder, u"a.CR2"_s, utcDate(2020, 1, 1));
    MySinglePic* jpeg = addDependent(m_folder, *raw, u"a.JPG"_s);
    raw->verification().setFileUnchangedState(MySinglePic::FileState::Outdated);
    jpeg->verification().setFileUnchangedState(MySinglePic::FileState::Outdated);
    m_errors.addErrorID(ActionErrorId::Changed, *jpeg);
    const auto lists = m_errors.takeAll();
    ASSERT_EQ(lists[ActionErrorId::ChangedOldState].size(), 1u);
    EXPECT_TRUE(lists[ActionErrorId::Changed].empty());
    EXPECT_EQ(m_errors.actionErrorsToShow(), 0);   // shown once
    EXPECT_EQ(m_folder.saveErrors(), 1);

    const auto alert = ActionErrors::alertFor(ActionErrors::sections(lists), 1, 0, {}, u"DATE"_s);
    ASSERT_TRUE(alert);
    const QString expected = u"DATE - "_s + ActionErrors::errorMessageInfoWithErrors(1, 1) + u"\n\n"_s +
                             ActionErrors::descriptionText(ActionErrorId::ChangedOldState) +
                             u"\n\n\t/photos/a.JPG\n\n("_s +
                             platform::localized(u"errorPanelDescriptionText_bundleAddOn"_s) + u")\n\n"_s;
    EXPECT_EQ(alert->fullText, expected);
}

TEST_F(ActionErrorsTest, CountsErrorsAndDistinctItems) {
    MySinglePic* pic = addItem(m_folder, u"b.jpg"_s, utcDate(2020, 1, 1));
    m_errors.addErrorID(ActionErrorId::RenameFailed, *pic);
    m_errors.addErrorID(ActionErrorId::RenameFailed, *pic);
    m_errors.addErrorID(ActionErrorId::TrashFailed, u"/photos/gone.xmp"_s);
    m_errors.addErrorID(ActionErrorId::CompanionMissing, *pic, u"xmp"_s);
    EXPECT_EQ(m_folder.renameErrors(), 1);   // one rename error per group, however often it fails
    EXPECT_EQ(pic->hasRenameError(), 1);
    const auto lists = m_errors.takeAll();
    EXPECT_EQ(ActionErrors::pathOf(lists[ActionErrorId::CompanionMissing].at(0)), u"/photos/b.xmp"_s);
    const auto alert = ActionErrors::alertFor(ActionErrors::sections(lists), 0, 0, {}, u"D"_s);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->errorCount, 4);
    EXPECT_EQ(alert->itemCount, 3);
    EXPECT_TRUE(alert->fullText.contains(u"\t/photos/gone.xmp\n"_s));
    EXPECT_FALSE(alert->fullText.contains(platform::localized(u"errorPanelDescriptionText_bundleAddOn"_s)));
    EXPECT_FALSE(ActionErrors::alertFor({}, 0, 0, {}, u"D"_s));
}

TEST_F(ActionErrorsTest, AMoveUnderANewNameMarksTheWholeGroupOnce) {
    MySinglePic* raw = addItem(m_folder, u"c.CR2"_s, utcDate(2020, 1, 1));
    MySinglePic* jpeg = addDependent(m_folder, *raw, u"c.JPG"_s);
    m_errors.addErrorID(ActionErrorId::MovedUnderNewName, *raw);
    m_errors.addErrorID(ActionErrorId::MovedUnderNewName, *jpeg);
    EXPECT_EQ(raw->hasRenameError(), 2);
    EXPECT_EQ(jpeg->hasRenameError(), 2);
    EXPECT_EQ(m_folder.renameErrors(), 1);
}

TEST(ActionErrorsTexts, SummarySentence) {
    const auto text = [](const char* key) { return platform::localized(QString::fromUtf8(key)); };
    EXPECT_EQ(ActionErrors::errorMessageInfoWithErrors(1, 1),
              text("errorPanelInformativeText_front_single") + u' ' + text("errorPanelInformativeText_back_single"));
    EXPECT_EQ(ActionErrors::errorMessageInfoWithErrors(3, 0),
              text("errorPanelInformativeText_front_multi").arg(3) + u'.');
}

// Run, trash and move threads add at the same time as the main thread.
TEST_F(ActionErrorsTest, ThreadsAddWithoutLosingEntries) {
    MySinglePic* pic = addItem(m_folder, u"d.jpg"_s, utcDate(2020, 1, 1));
    constexpr int kThreads = 4;
    constexpr int kEach = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, pic, t] {
            for (int i = 0; i < kEach; ++i) {
                if (t % 2 == 0) {
                    m_errors.addErrorID(ActionErrorId::CannotWrite, *pic);
                } else {
                    m_errors.addErrorID(ActionErrorId::TrashFailed, QString::number(i));
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(m_errors.actionErrorsToShow(), kThreads * kEach);
}

TEST(ErrorLogTest, AlertsAreAppendedAndShownInTheLogWindow) {
    QTemporaryDir dir;
    testing_support::ScopedEnv dataHome("XDG_DATA_HOME", QFile::encodeName(dir.path()));
    platform::UserDefaults defaults;
    ErrorLog log(defaults);
    // No alert since launch: the window opens on the whole log.
    EXPECT_EQ(log.updateTextView().selectedSegment, ErrorLog::kWholeLogSegment);
    EXPECT_FALSE(log.updateTextView().isLastErrorEnabled);

    log.setCurentError(u"first\n"_s);
    log.setCurentError(u"second\n"_s);
    ErrorLog::View view = log.updateTextView();
    EXPECT_EQ(view.selectedSegment, ErrorLog::kLastErrorSegment);
    EXPECT_EQ(view.text, u"second\n"_s);
    log.selectSegment(ErrorLog::kWholeLogSegment);
    EXPECT_EQ(log.updateTextView().text, u"first\nsecond\n"_s);

    ErrorLog::deleteLog();
    QFile file(ErrorLog::logPath());
    EXPECT_TRUE(file.exists());
    EXPECT_EQ(file.size(), 0);
}

// The log file: an alert's text becomes the whole file when there is none, and is appended after what an earlier
// session left; the window's model shows the whole log read from the file (no current error yet, whatever view was
// stored) and turns to the current error once there is one.
TEST(ErrorLogTest, TextsAreAppendedAfterAnEarlierSessionsLog) {
    struct Case {
        const char* name;
        std::optional<QByteArray> earlier;   // the file as an earlier session left it; none: no file
        int storedView;   // "errorLogType" as the last session stored it
    };
    const Case cases[] = {
        {"NoFile", std::nullopt, ErrorLog::kWholeLogSegment},
        {"EmptyFile", QByteArray(), ErrorLog::kLastErrorSegment},
        {"EarlierTexts", QByteArray("2025-01-01 - old\n\t/a/caf\xc3\xa9.jpg\n"), ErrorLog::kLastErrorSegment},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        testing_support::ScopedEnv dataHome("XDG_DATA_HOME", QFile::encodeName(dir.path()));
        const QString path = ErrorLog::logPath();
        ASSERT_FALSE(path.isEmpty());
        if (c.earlier) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*c.earlier);
        }
        const QString earlier = QString::fromUtf8(c.earlier.value_or(QByteArray()));
        platform::UserDefaults defaults;
        defaults.setValue(u"errorLogType"_s, c.storedView);
        ErrorLog log(defaults);

        // Launched without an alert: the whole log, read from the file, and that choice is stored.
        ErrorLog::View view = log.updateTextView();
        EXPECT_FALSE(view.isLastErrorEnabled);
        EXPECT_EQ(view.selectedSegment, ErrorLog::kWholeLogSegment);
        EXPECT_EQ(view.text, earlier);
        EXPECT_EQ(defaults.integerForKey(u"errorLogType"_s), ErrorLog::kWholeLogSegment);
        // Choosing the last error is not possible without one.
        log.selectSegment(ErrorLog::kLastErrorSegment);
        EXPECT_EQ(log.updateTextView().selectedSegment, ErrorLog::kWholeLogSegment);

        const QString text = u"2026-12-16 - 1 error\n\n\t/b/Grüße.jpg\n\n"_s;
        log.setCurentError(text);
        view = log.updateTextView();
        EXPECT_TRUE(view.isLastErrorEnabled);
        EXPECT_EQ(view.selectedSegment, ErrorLog::kLastErrorSegment);
        EXPECT_EQ(view.text, text);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.earlier.value_or(QByteArray()) + text.toUtf8());
        log.selectSegment(ErrorLog::kWholeLogSegment);
        EXPECT_EQ(log.updateTextView().text, earlier + text);
    }
}

// Deleting a log that does not exist makes no file.
TEST(ErrorLogTest, DeletingWithoutALogMakesNoFile) {
    QTemporaryDir dir;
    testing_support::ScopedEnv dataHome("XDG_DATA_HOME", QFile::encodeName(dir.path()));
    ErrorLog::deleteLog();
    EXPECT_FALSE(QFile::exists(ErrorLog::logPath()));
    EXPECT_TRUE(ErrorLog::contents().isEmpty());
}

}   // namespace
