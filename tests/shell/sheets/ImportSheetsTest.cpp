// The import's sheets and alerts in the running application (main window offscreen, copies of real fixtures): the
// first-date sheet and the movie sheet come up on the main window while the folder's import waits for them, what the
// user answers dates the media, only such an answer makes a change to save, and the import's alerts end by the
// user's click. The zero-date movie is exiv2_small_video.mp4, whose movie header dates are zero.

#include "filters/QuickSelections.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "folders/import/ImportBookkeeping.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "platform/FileTimes.h"
#include "platform/Localized.h"
#include "shell/AppController.h"
#include "shell/datetime/HoraVaneDatePicker.h"
#include "shell/sheets/DateSequenceFields.h"
#include "shell/sheets/FirstDateSheet.h"
#include "shell/sheets/ImportOptionsSheet.h"
#include "shell/sheets/MovieImportSheet.h"
#include "shell/sheets/ShellImportUi.h"
#include "shell/sidebar/MySidebarController.h"

#include "tests/shell/ShellTestDoubles.h"
#include "shell/sheets/AlertBox.h"
#include "tests/support/ExifToolOracle.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

#include <functional>

using namespace shell_testing;
using platform::OptionalDate;

namespace {

const QString kZeroDateMovie = QStringLiteral("mp4/exiv2_small_video.mp4");

// A folder `name` under `dir` holding copies of the real fixtures; empty when one cannot be copied.
QString folderWithCopies(const QTemporaryDir& dir, const QString& name, const QStringList& fixtures) {
    const QString path = QDir(dir.path()).filePath(name);
    QDir().mkpath(path);
    for (const QString& fixture : fixtures) {
        if (testing_support::copyRealFixture(fixture, path).isEmpty()) {
            return {};
        }
    }
    return path;
}

MySingleFolder* openFolder(AppController& controller, const QString& path) {
    for (MySingleFolder* folder : controller.theDataSource().droppedFolders()) {
        if (folder->sfFolderPath() == path) {
            return folder;
        }
    }
    return nullptr;
}

MySinglePic* item(MySingleFolder* folder, const QString& name) {
    for (MySinglePic* pic : folder->sfPicDetails_fullArray()) {
        if (pic->spName() == name) {
            return pic;
        }
    }
    return nullptr;
}

// The folder at the path is open and its import ended with `count` media.
bool imported(AppController& controller, const QString& path, size_t count) {
    return waitUntil(
        [&] {
            MySingleFolder* folder = openFolder(controller, path);
            return folder && folder->sfPicDetails_fullArray().size() == count &&
                   !controller.importBookkeeping().isImporting();
        },
        60000);
}

OptionalDate creationOf(const QString& path) {
    const auto times = platform::FileTimes::atPath(path);
    return times ? (times->creation ? times->creation : OptionalDate(times->modification)) : std::nullopt;
}

// The application shows a change to save: the window's edited mark or the quick selections' unsaved dates row.
bool showsUnsavedDates(AppController& controller) {
    return controller.mainWindow()->isWindowModified() ||
           controller.sidebarController()->quickSelections().rowForKey(QStringLiteral("unsavedDateTime")) >= 0;
}

FirstDateSheet* firstDateSheet(AppController& controller) {
    return shown<FirstDateSheet>([&] { return controller.importUi()->firstDateSheet(); });
}

MovieImportSheet* movieSheet(AppController& controller) {
    return shown<MovieImportSheet>([&] { return controller.importUi()->movieSheet(); });
}

QMessageBox* importAlert(const QString& messageKey) {
    return shown<QMessageBox>([&]() -> QMessageBox* {
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box && box->objectName() == QLatin1String("importAlert") && box->isVisible() &&
                box->property("messageKey").toString() == messageKey) {
                return box;
            }
        }
        return nullptr;
    });
}

QAbstractButton* buttonTitled(QMessageBox* box, const char* titleKey) {
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == platform::localized(QLatin1String(titleKey))) {
            return button;
        }
    }
    return nullptr;
}

class ImportSheets : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing_support::realFixturesDir()) {
            GTEST_SKIP() << "the real fixtures are not here";
        }
        // The sheets are asked for; the options sheet stays off.
        m_environment.defaults().setValue(QStringLiteral("skipEmptyTagImportOptions"), false);
        m_environment.defaults().setValue(QStringLiteral("withEmptyExifFixDate"), 2);
        m_controller = std::make_unique<AppController>();
        m_controller->applicationDidFinishLaunching();
        ASSERT_TRUE(shownAndActive(m_controller->mainWindow()));
    }
    void TearDown() override {
        if (m_controller) {
            m_controller->sheetManager()->endAllSheets();
        }
    }
    AppController& controller() { return *m_controller; }

    ShellEnvironment m_environment;
    QTemporaryDir m_dir;
    std::unique_ptr<AppController> m_controller;
};

}   // namespace

// The first-date sheet comes up on the main window while the folder's import waits: nothing of the folder is shown,
// nothing is unsaved. Its answer dates the zero-date movie by its file's creation date, which is a change to save.
TEST_F(ImportSheets, TheFirstDateSheetHoldsTheImportUntilAnswered) {
    const QString path =
        folderWithCopies(m_dir, QStringLiteral("mix"), {kZeroDateMovie, QStringLiteral("jpeg/Canon.jpg")});
    ASSERT_FALSE(path.isEmpty());
    controller().openFolders({path});
    FirstDateSheet* sheet = firstDateSheet(controller());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(controller().sheetManager()->currentSheet(), sheet);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->parentWidget(), controller().mainWindow());
    EXPECT_TRUE(sheet->findChild<QLabel*>(QStringLiteral("importedFolderName"))->text().contains(QLatin1String("mix")));

    // The import waits for the answer.
    EXPECT_TRUE(controller().importBookkeeping().isImportInProgress());
    EXPECT_TRUE(controller().importBookkeeping().isImportSheetOpen());
    EXPECT_TRUE(controller().isAppBlocked());
    MySingleFolder* folder = openFolder(controller(), path);
    ASSERT_NE(folder, nullptr);
    EXPECT_TRUE(folder->sfPicDetails_fullArray().empty());
    EXPECT_FALSE(folder->isUnsavedFolder());
    EXPECT_FALSE(showsUnsavedDates(controller()));

    QTest::mouseClick(sheet->commitButton(), Qt::LeftButton);
    ASSERT_TRUE(imported(controller(), path, 2));
    const QString movieName = QFileInfo(kZeroDateMovie).fileName();
    MySinglePic* movie = item(folder, movieName);
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->spType(), DateSource::EmptyMovieHeaderFileDate);
    EXPECT_EQ(movie->dates().spDateTimeOriginal(), creationOf(QDir(path).filePath(movieName)));
    EXPECT_TRUE(movie->hasImportOptionChanges());
    EXPECT_FALSE(item(folder, QStringLiteral("Canon.jpg"))->hasImportOptionChanges());
    EXPECT_TRUE(folder->isUnsavedFolder());
    EXPECT_TRUE(waitUntil([&] { return showsUnsavedDates(controller()); }));
    EXPECT_FALSE(controller().isAppBlocked());
}

// Every choice of the sheet dates the zero-date movie as the sheet showed it; the box that stops the question dates
// the next folder's movie by its file without a sheet.
TEST_F(ImportSheets, TheFirstDateSheetsChoicesDateTheMovie) {
    struct Case {
        const char* name;
        bool systemPicker;
        // What the user does in the picker after choosing the date sequence; none: the creation dates are chosen.
        std::function<void(QWidget* picker)> setFirstDate;
    };
    const std::vector<Case> cases = {
        {"creation dates", false, {}},
        {"a sequence from a date stepped in the application's date field", false,
         [](QWidget* picker) {
             picker->setFocus(Qt::TabFocusReason);
             QTest::keyClick(picker, Qt::Key_Up);   // the year, one up
         }},
        {"a sequence from a date of the system's date field", true,
         [](QWidget* picker) {
             if (auto* edit = qobject_cast<QDateTimeEdit*>(picker)) {
                 edit->setDateTime(QDateTime(QDate(2003, 4, 5), QTime(6, 7, 8)));
             }
         }},
    };
    // The date the picker shows, of either kind.
    const auto shownDate = [](QWidget* picker) -> OptionalDate {
        if (auto* own = qobject_cast<HoraVaneDatePicker*>(picker)) {
            return own->dateValue();
        }
        auto* edit = qobject_cast<QDateTimeEdit*>(picker);
        return edit ? OptionalDate(platform::Date::fromSecondsSince1970(double(edit->dateTime().toSecsSinceEpoch())))
                    : std::nullopt;
    };
    const QString movieName = QFileInfo(kZeroDateMovie).fileName();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_environment.defaults().setValue(QStringLiteral("prefFixDateDate"), 1.0e9);
        m_environment.defaults().setValue(QStringLiteral("preventCustomDatePicker"), c.systemPicker);
        const QString path = folderWithCopies(m_dir, QStringLiteral("folder%1").arg(++n), {kZeroDateMovie});
        controller().openFolders({path});
        FirstDateSheet* sheet = firstDateSheet(controller());
        ASSERT_NE(sheet, nullptr);
        OptionalDate first;
        if (c.setFirstDate) {
            QTest::mouseClick(sheet->optionB(), Qt::LeftButton);
            c.setFirstDate(sheet->sequence()->datePicker());
            first = shownDate(sheet->sequence()->datePicker());
            ASSERT_TRUE(first.has_value());
            EXPECT_NE(first->secondsSince1970(), 1.0e9);
            EXPECT_EQ(m_environment.defaults().doubleForKey(QStringLiteral("prefFixDateDate")),
                      first->secondsSince1970());
        } else {
            QTest::mouseClick(sheet->optionA(), Qt::LeftButton);
        }
        const DateSource type = first ? DateSource::EmptyMovieHeaderSequence : DateSource::EmptyMovieHeaderFileDate;
        EXPECT_EQ(sheet->skipBox()->isHidden(), first.has_value());
        QTest::mouseClick(sheet->commitButton(), Qt::LeftButton);
        ASSERT_TRUE(imported(controller(), path, 1));
        MySinglePic* movie = item(openFolder(controller(), path), movieName);
        ASSERT_NE(movie, nullptr);
        EXPECT_EQ(movie->spType(), type);
        EXPECT_EQ(movie->dates().spDateTimeOriginal(), first ? first : creationOf(QDir(path).filePath(movieName)));
        EXPECT_TRUE(movie->hasImportOptionChanges());
    }

    // "Do not ask again": the next folder is dated by its files without a sheet.
    const QString asked = folderWithCopies(m_dir, QStringLiteral("asked"), {kZeroDateMovie});
    controller().openFolders({asked});
    FirstDateSheet* sheet = firstDateSheet(controller());
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(sheet->optionA(), Qt::LeftButton);
    QTest::mouseClick(sheet->skipBox(), Qt::LeftButton);
    QTest::mouseClick(sheet->commitButton(), Qt::LeftButton);
    ASSERT_TRUE(imported(controller(), asked, 1));
    EXPECT_TRUE(m_environment.defaults().boolForKey(QStringLiteral("skipEmptyTagImportOptions")));
    const QString notAsked = folderWithCopies(m_dir, QStringLiteral("notAsked"), {kZeroDateMovie});
    controller().openFolders({notAsked});
    ASSERT_TRUE(imported(controller(), notAsked, 1));
    EXPECT_EQ(controller().importUi()->firstDateSheet(), nullptr);
    EXPECT_EQ(item(openFolder(controller(), notAsked), movieName)->spType(), DateSource::EmptyMovieHeaderFileDate);
}

// A drop with a date sequence of its own (the options sheet's) dates the files itself: the first-date sheet that
// follows does not offer its first date, whichever picker kind shows it.
TEST_F(ImportSheets, TheDropsDateSequenceLeavesTheSheetsFirstDateOut) {
    m_environment.defaults().setValue(QStringLiteral("isAlwaysShowOptionsDisabled"), false);
    const QString path = folderWithCopies(m_dir, QStringLiteral("sequenced"), {kZeroDateMovie});
    controller().openFolders({path});
    ImportOptionsSheet* options = shown<ImportOptionsSheet>([&] { return controller().importUi()->optionsSheet(); });
    ASSERT_NE(options, nullptr);
    options->findChild<QAbstractButton*>(QStringLiteral("tioMode1"))->click();   // media one by one
    options->findChild<QCheckBox*>(QStringLiteral("tioSection2Switch"))->setChecked(true);
    QTest::mouseClick(options->findChild<QPushButton*>(QStringLiteral("confirmTempOptionsButton")), Qt::LeftButton);

    FirstDateSheet* sheet = firstDateSheet(controller());
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->sequence()->datePicker()->isEnabled());
    EXPECT_FALSE(sheet->sequence()->nowButton()->isEnabled());
    EXPECT_TRUE(sheet->findChild<QLabel*>(QStringLiteral("importSheetDateSequenceInfo"))->isVisible());

    // The system's picker asked for while the sheet is up takes the place of the application's own, keeping the
    // date and its disabled state.
    m_environment.defaults().setValue(QStringLiteral("prefFixDateDate"), 1.2e9);
    m_environment.defaults().setValue(QStringLiteral("preventCustomDatePicker"), true);
    auto* edit = qobject_cast<QDateTimeEdit*>(sheet->sequence()->datePicker());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(sheet->findChildren<QWidget*>(QStringLiteral("importFirstDatePicker")).size(), 1);
    EXPECT_EQ(edit->dateTime().toSecsSinceEpoch(), 1200000000);
    EXPECT_FALSE(edit->isEnabled());
    QTest::mouseClick(sheet->commitButton(), Qt::LeftButton);
    EXPECT_TRUE(imported(controller(), path, 1));
}

// While imports are silenced (another sheet, a save) the first-date sheet waits with the import, and comes up when
// they resume.
TEST_F(ImportSheets, TheFirstDateSheetWaitsWhileImportsAreSilenced) {
    ImportBookkeeping& bookkeeping = controller().importBookkeeping();
    bookkeeping.silenceImports();
    const QString path = folderWithCopies(m_dir, QStringLiteral("silenced"), {kZeroDateMovie});
    controller().openFolders({path});
    ASSERT_TRUE(waitUntil([&] { return bookkeeping.isImportSheetPaused(); }));
    EXPECT_EQ(controller().importUi()->firstDateSheet(), nullptr);
    EXPECT_TRUE(bookkeeping.isImportInProgress());

    bookkeeping.resumeImports();
    FirstDateSheet* sheet = firstDateSheet(controller());
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(sheet->commitButton(), Qt::LeftButton);
    EXPECT_TRUE(imported(controller(), path, 1));
}

// The movie sheet's two choices decide how the folder's QuickTime movies are dated: by the metadata creation date or
// by the movie header. Either way the movie's date is its own, not a change to save.
TEST_F(ImportSheets, TheMovieSheetsChoicesDecideHowMoviesAreRead) {
    m_environment.defaults().setValue(QStringLiteral("useMovieOptionsQTValuesWithoutShowingSheet"), false);
    struct Case {
        bool zoneCorrection;
        bool metadataDate;
        DateSource type;
    };
    const Case cases[] = {{false, true, DateSource::MovieMetadata},
                          {true, true, DateSource::MovieMetadata},
                          {false, false, DateSource::MovieHeaderCreation},
                          {true, false, DateSource::MovieHeaderCreation}};
    const QString movieName = QStringLiteral("mei_with-gps_iPhone6.mov");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zone correction " << c.zoneCorrection << ", metadata date "
                                        << c.metadataDate);
        // The settings stand the other way round: the sheet's buttons turn them.
        m_environment.defaults().setValue(QStringLiteral("isMVHDTimezoneCorrectionEnabled"), !c.zoneCorrection);
        m_environment.defaults().setValue(QStringLiteral("isMDTADateEnabled"), !c.metadataDate);
        const QString path = folderWithCopies(m_dir, QStringLiteral("movies%1").arg(++n), {"mov/" + movieName});
        controller().openFolders({path});
        MovieImportSheet* sheet = movieSheet(controller());
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(sheet->mvhdTimezoneCorrection(!c.zoneCorrection)->isChecked());
        EXPECT_TRUE(sheet->mdtaEnabled(!c.metadataDate)->isChecked());
        EXPECT_TRUE(controller().importBookkeeping().isImportInProgress());
        QTest::mouseClick(sheet->mvhdTimezoneCorrection(c.zoneCorrection), Qt::LeftButton);
        QTest::mouseClick(sheet->mdtaEnabled(c.metadataDate), Qt::LeftButton);
        QTest::mouseClick(sheet->commitButton(), Qt::LeftButton);
        ASSERT_TRUE(imported(controller(), path, 1));

        MySingleFolder* folder = openFolder(controller(), path);
        EXPECT_EQ(m_environment.defaults().boolForKey(QStringLiteral("isMVHDTimezoneCorrectionEnabled")),
                  c.zoneCorrection);
        EXPECT_EQ(m_environment.defaults().boolForKey(QStringLiteral("isMDTADateEnabled")), c.metadataDate);
        EXPECT_EQ(folder->isQuicktimeMVHDTimezoneCorrectionEnabled(), c.zoneCorrection);
        EXPECT_EQ(folder->isQuicktimeMDTADateEnabled(), c.metadataDate);
        EXPECT_EQ(item(folder, movieName)->spType(), c.type);
        EXPECT_FALSE(folder->isUnsavedFolder());
    }
    EXPECT_FALSE(showsUnsavedDates(controller()));
}

// The import's alerts come up with their buttons and end as the user clicks: a single file dropped without the
// advanced mode is asked about on the main window (Try Again asks again, Continue gives the drop up); a folder inside
// a Photos library is refused in an alert over every window.
TEST_F(ImportSheets, ImportAlertsEndByTheUsersClick) {
    m_environment.defaults().setValue(QStringLiteral("isAdvanced"), false);
    const QString single = folderWithCopies(m_dir, QStringLiteral("singles"), {QStringLiteral("jpeg/Canon.jpg")});
    controller().openFolders({QDir(single).filePath(QStringLiteral("Canon.jpg"))});
    for (const char* click : {"importErrorRetryButton", "importErrorContinueButton"}) {
        SCOPED_TRACE(click);
        QMessageBox* box = importAlert(QStringLiteral("singleImportError2MessageTextSingle"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(controller().sheetManager()->currentSheet(), box);
        EXPECT_EQ(box->windowModality(), Qt::WindowModal);
        EXPECT_EQ(box->buttons().size(), 2);
        const QPointer<QMessageBox> shown(box);
        QTest::mouseClick(buttonTitled(box, click), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return !shown; }));
    }
    EXPECT_TRUE(waitUntil([&] { return !controller().isAppBlocked(); }));
    EXPECT_EQ(controller().theDataSource().count(), 0);

    const QString library = QDir(m_dir.path()).filePath(QStringLiteral("Pictures.photoslibrary/originals"));
    QDir().mkpath(library);
    ASSERT_FALSE(testing_support::copyRealFixture(QStringLiteral("jpeg/Canon.jpg"), library).isEmpty());
    controller().openFolders({library});
    QMessageBox* refused = importAlert(QStringLiteral("photosLibraryAlert_messageText"));
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->windowModality(), Qt::ApplicationModal);
    const QPointer<QMessageBox> shown(refused);
    QTest::mouseClick(refused->buttons().value(0), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return !shown; }));
    EXPECT_EQ(controller().theDataSource().count(), 0);
}

// An alert's suppression box and a button shown disabled reach the user, and the answer is the clicked button's
// return code with the box's state.
TEST_F(ImportSheets, AnAlertAnswersTheClickedButtonAndItsSuppressionBox) {
    ImportAlert alert;
    alert.messageKey = QStringLiteral("test");
    alert.messageText = QStringLiteral("Message");
    alert.buttonTitles = {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")};
    alert.showsSuppressionButton = true;
    alert.disabledButton = ImportAlert::kThirdButton;
    std::optional<std::pair<int, bool>> answer;
    controller().importUi()->runAlert(alert, [&answer](int code, bool suppressed) { answer = {code, suppressed}; });
    QMessageBox* box = importAlert(QStringLiteral("test"));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->checkBox(), nullptr);
    ASSERT_NE(alertbox::button(*box, ImportAlert::kThirdButton), nullptr);
    EXPECT_FALSE(alertbox::button(*box, ImportAlert::kThirdButton)->isEnabled());
    QTest::mouseClick(box->checkBox(), Qt::LeftButton);
    QTest::mouseClick(alertbox::button(*box, ImportAlert::kSecondButton), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, std::make_pair(ImportAlert::kSecondButton, true));
}
