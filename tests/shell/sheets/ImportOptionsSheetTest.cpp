// The import options sheet on screen: a dropped folder waits for it, its controls write the options, its warnings
// follow, and its confirmation imports the folder with its request; a short screen opens one section at a time.

#include "shell/sheets/ImportOptionsSheet.h"
#include "shell/sheets/ShellImportUi.h"

#include "folders/import/ImportRequest.h"
#include "folders/MyDroppedFolders.h"
#include "folders/import/UnattendedImportHub.h"
#include "folders/MySingleFolder.h"
#include "shell/AppController.h"
#include "shell/sidebar/FolderImporter.h"
#include "shell/datetime/HoraVaneDatePicker.h"
#include "shell/help/MyHelpController.h"
#include "shell/window/MainWindow.h"
#include "shell/sheets/SheetManager.h"
#include "saving/TrashWording.h"
#include "tests/media/StillFileBuilders.h"
#include "tests/shell/ShellTestDoubles.h"
#include "tests/media/MediaTestDoubles.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

namespace {

QString folderWithOneJpeg(const QTemporaryDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    QDir().mkpath(path);
    QFile file(QDir(path).filePath(QStringLiteral("a.jpg")));
    const QByteArray bytes = still_testing::jpegTaken("2021:07:04 10:30:00");
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    return path;
}

// Launches the application, shows its window and opens a folder of one JPEG: the options sheet it waits for.
ImportOptionsSheet* sheetOverADroppedFolder(AppController& controller, const QTemporaryDir& dir) {
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->show();
    controller.openFolders({folderWithOneJpeg(dir, QStringLiteral("A"))});
    return controller.importUi()->optionsSheet();
}

template <typename T>
T* child(QWidget* sheet, const char* name) {
    return sheet->findChild<T*>(QLatin1String(name));
}

// A folder opened while the sheet is on waits for it; the express type switches the zone off and, with a date
// sequence, shows the warning; confirming imports the folder as an express import with the sheet's request.
TEST(ImportOptionsSheet, DropWaitsForTheSheetAndImportsWithItsOptions) {
    shell_testing::ShellEnvironment environment;
    environment.defaults().setValue(QStringLiteral("isAlwaysShowOptionsDisabled"), false);
    QTemporaryDir dir;
    AppController controller;
    ImportOptionsSheet* sheet = sheetOverADroppedFolder(controller, dir);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(controller.sheetManager()->currentSheet(), sheet);
    EXPECT_TRUE(controller.theDataSource().isDropWaiting());
    EXPECT_EQ(controller.theDataSource().count(), 0);

    auto* zoneSwitch = child<QCheckBox>(sheet, "tioSection1Switch");
    zoneSwitch->click();
    EXPECT_TRUE(controller.theDataSource().tempImportOptions().adaptedTZ);
    sheet->chooseZone(QStringLiteral("Asia/Tokyo"));
    EXPECT_EQ(child<QPushButton>(sheet, "tzSelectorButton")->text(), QStringLiteral("Asia / Tokyo"));

    child<QRadioButton>(sheet, "tioType2")->click();
    EXPECT_FALSE(zoneSwitch->isEnabled());
    EXPECT_FALSE(zoneSwitch->isChecked());
    EXPECT_FALSE(controller.theDataSource().tempImportOptions().adaptedTZ);

    auto* alert = child<QLabel>(sheet, "tioAlertImage");
    EXPECT_TRUE(alert->isHidden());
    child<QRadioButton>(sheet, "tioMode1")->click();
    child<QCheckBox>(sheet, "tioSection2Switch")->click();
    EXPECT_FALSE(alert->isHidden());
    EXPECT_EQ(alert->property("imageName").toString(), QStringLiteral("alert"));
    EXPECT_FALSE(child<QRadioButton>(sheet, "tioType2")->toolTip().isEmpty());
    EXPECT_TRUE(child<QRadioButton>(sheet, "tioMode0")->toolTip().isEmpty());
    child<QCheckBox>(sheet, "tioSection2Switch")->click();
    EXPECT_TRUE(alert->isHidden());

    child<QPushButton>(sheet, "confirmTempOptionsButton")->click();
    EXPECT_FALSE(controller.theDataSource().isDropWaiting());
    ASSERT_TRUE(shell_testing::waitUntil([&] {
        return !controller.folderImporter()->isImporting() && controller.theDataSource().count() == 1 &&
               controller.theDataSource().droppedFolders().front()->sfPics() >= 0;
    }));
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    EXPECT_EQ(folder->modifyImportBecauseOfCommand(), ImportRequest::kExpressModifier);
    EXPECT_EQ(folder->sfEditMode(), 2);
    EXPECT_TRUE(folder->keyStatesAtImport().value(ImportRequest::kAdaptedTZ).isNull());
    EXPECT_TRUE(shell_testing::waitUntil([&] { return controller.sheetManager()->currentSheet() == nullptr; }));
}

// On a short screen at most one section is open when the sheet shows, and opening another closes it; the city
// search picks a zone by its city.
TEST(ImportOptionsSheet, CompactSheetOpensOneSectionAtATime) {
    shell_testing::ShellEnvironment environment;
    media_testing::StandardSettingsHub app;
    UnattendedImportHub imports;
    MyDroppedFolders collection(app, imports);
    MyHelpController help(environment.defaults());
    ImportOptions& options = collection.tempImportOptions();
    options.adaptedTZ = true;
    options.dateSequenceEnabled = true;
    options.filterEnabled = true;
    options.editMode = 1;
    ImportOptionsSheet sheet(collection, help, 800.0);
    ASSERT_TRUE(sheet.isCompact());
    EXPECT_EQ(sheet.openSections(), (ImportOptions::Sections{true, false, false}));
    EXPECT_TRUE(sheet.disclosure(0)->isVisibleTo(&sheet));
    sheet.disclosure(2)->click();
    EXPECT_EQ(sheet.openSections(), (ImportOptions::Sections{false, false, true}));
    // The options stay as they were: closing a section only hides it.
    EXPECT_TRUE(options.adaptedTZ && options.dateSequenceEnabled && options.filterEnabled);

    sheet.disclosure(0)->click();
    child<QPushButton>(&sheet, "tzStartTextSeachButton")->click();
    EXPECT_FALSE(child<QPushButton>(&sheet, "confirmTempOptionsButton")->isEnabled());
    auto* field = child<QLineEdit>(&sheet, "tioZoneSearchField");
    field->setText(QStringLiteral("Berl"));
    Q_EMIT field->textEdited(field->text());
    auto* results = child<QListWidget>(&sheet, "tioZoneSearchResults");
    ASSERT_GT(results->count(), 0);
    EXPECT_TRUE(results->item(0)->text().startsWith(QStringLiteral("Berlin")));
    Q_EMIT field->returnPressed();
    EXPECT_EQ(options.zoneValue.value_or(QString()), QStringLiteral("Europe/Berlin"));
    EXPECT_TRUE(child<QPushButton>(&sheet, "confirmTempOptionsButton")->isEnabled());

    // A tall screen shows every section whose option is on, without disclosure buttons.
    ImportOptionsSheet tall(collection, help, 1200.0);
    EXPECT_FALSE(tall.isCompact());
    EXPECT_EQ(tall.openSections(), (ImportOptions::Sections{true, true, true}));
    EXPECT_FALSE(tall.disclosure(0)->isVisibleTo(&tall));
}

}   // namespace

// The picker kind follows "preventCustomDatePicker" while the sheet is up, keeping the first date; the help button
// shows the import's help.
TEST(ImportOptionsSheet, ThePickerFollowsItsSettingAndTheHelpShows) {
    shell_testing::ShellEnvironment environment;
    environment.defaults().setValue(QStringLiteral("isAlwaysShowOptionsDisabled"), false);
    environment.defaults().setValue(QStringLiteral("prefFixDateDate"), 1.6e9);
    QTemporaryDir dir;
    AppController controller;
    ImportOptionsSheet* sheet = sheetOverADroppedFolder(controller, dir);
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(qobject_cast<HoraVaneDatePicker*>(sheet->datePicker()), nullptr);

    environment.defaults().setValue(QStringLiteral("preventCustomDatePicker"), true);
    auto* edit = qobject_cast<QDateTimeEdit*>(sheet->datePicker());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->dateTime().toSecsSinceEpoch(), 1600000000);
    EXPECT_EQ(sheet->findChildren<QWidget*>(QStringLiteral("importFirstDatePicker")).size(), 1);
    environment.defaults().setValue(QStringLiteral("preventCustomDatePicker"), false);
    auto* own = qobject_cast<HoraVaneDatePicker*>(sheet->datePicker());
    ASSERT_NE(own, nullptr);
    ASSERT_TRUE(own->dateValue());
    EXPECT_EQ(own->dateValue()->secondsSince1970(), 1.6e9);

    sheet->helpButton()->click();
    EXPECT_TRUE(controller.helpController().isShown());
    EXPECT_EQ(controller.helpController().visibleHelp(), 5);
    controller.helpController().closeHelpPopover();
    controller.sheetManager()->endAllSheets();
}

// The sheet says where the options a drop starts with are kept, in the wording the system uses for preferences.
TEST(ImportOptionsSheet, PreferencesInfoUsesTheSystemsWording) {
    shell_testing::ShellEnvironment environment;
    media_testing::StandardSettingsHub app;
    UnattendedImportHub imports;
    MyDroppedFolders collection(app, imports);
    MyHelpController help(environment.defaults());
    for (const bool alternative : {false, true}) {
        TrashWording::setIsPrefsAlt(alternative);
        ImportOptionsSheet sheet(collection, help, 800.0);
        const QString shown = child<QLabel>(&sheet, "prefsInfoTextField")->text();
        EXPECT_TRUE(shown.endsWith(alternative ? QLatin1String("Settings.") : QLatin1String("Preferences.")))
            << shown.toStdString();
    }
    TrashWording::setIsPrefsAlt(false);
}
