#pragma once

#include "folders/import/ImportOptions.h"
#include "folders/import/ImportUi.h"
#include "datetime/TimeZoneCitySearch.h"

#include "platform/NotificationCenter.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

#include <array>
#include <functional>

class AppController;
class MyDroppedFolders;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QToolButton;

// The import options sheet of a waiting drop: a thin view over the collection's temporary options (the import
// type, edit mode, subfolders, file dates, grouping, and three sections: a zone for the new folders, a date
// sequence, a file-name filter). Each control writes its option at once; the warnings and the sections follow. On a
// short screen the sections open one at a time through their disclosure buttons. Import confirms the options and the
// drop is imported; Cancel, Escape and the close button give the drop up.
class ImportOptionsSheet : public QDialog {
    Q_OBJECT
public:
    // `usableHeight`: the height of the main window on its screen, which decides the compact layout.
    ImportOptionsSheet(MyDroppedFolders& collection, double usableHeight, QWidget* parent = nullptr);
    ~ImportOptionsSheet() override;

    [[nodiscard]] bool isCompact() const { return m_compact; }
    // The sections as shown (visible content).
    [[nodiscard]] ImportOptions::Sections openSections() const;
    [[nodiscard]] QToolButton* disclosure(int section) const { return m_disclosures[static_cast<size_t>(section)]; }
    // Chooses a zone as the zone pop-up or the city search would.
    void chooseZone(const QString& identifier);
    // The width of the rows after the date row changed its size (the picker grows or shrinks).
    void updateImportSheet();
    // "preventCustomDatePicker" changed: while the sheet is up the date row takes the other picker kind.
    void changeDatePickerType();
    [[nodiscard]] QWidget* datePicker() const { return m_datePicker; }
    [[nodiscard]] QToolButton* helpButton() const { return m_helpButton; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildSections();
    void makeDatePicker();
    void setSectionOpen(int section, bool open);
    void sectionOpened(int section);
    void optionsChanged();
    void validateUIWarnings();
    void updateZoneTitle();
    void runCitySearch(const QString& text);

    MyDroppedFolders& m_collection;
    ImportOptions& m_options;
    bool m_compact = false;
    double m_defaultWidth = 0;

    QButtonGroup* m_typeGroup = nullptr;
    QButtonGroup* m_modeGroup = nullptr;
    QAbstractButton* m_typeCell = nullptr;   // the express type, which carries the type warning
    QAbstractButton* m_modeCell = nullptr;   // folder mode, which carries the mode warning
    QCheckBox* m_subfolders = nullptr;
    QCheckBox* m_correctDates = nullptr;
    QCheckBox* m_groupFiles = nullptr;
    std::array<QToolButton*, 3> m_disclosures{};
    std::array<QCheckBox*, 3> m_sectionSwitches{};
    std::array<QWidget*, 3> m_sectionBodies{};
    QPushButton* m_zoneButton = nullptr;
    QPushButton* m_zoneSearchButton = nullptr;
    QLineEdit* m_zoneSearchField = nullptr;
    QListWidget* m_zoneSearchResults = nullptr;
    QCheckBox* m_altTarget = nullptr;
    QWidget* m_datePicker = nullptr;
    QWidget* m_dateRow = nullptr;
    QPushButton* m_nowButton = nullptr;
    QSpinBox* m_stepValue = nullptr;
    QComboBox* m_stepKind = nullptr;
    QWidget* m_filterRow = nullptr;
    QLineEdit* m_filterText = nullptr;
    QComboBox* m_filterKind = nullptr;
    QLabel* m_alertImage = nullptr;
    QLabel* m_prefsInfo = nullptr;
    QPushButton* m_alwaysShow = nullptr;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_cancel = nullptr;
    QToolButton* m_helpButton = nullptr;
    platform::ObserverToken m_pickerTypeChanged;
    QMap<QString, QString> m_displayPaths;
    TimeZoneCitySearch m_citySearch;
};

// The import's screen in the application: the options sheet as a sheet of the main window; every other sheet and
// alert as the built-in screen answers them.
class ShellImportUi : public ImportUi {
public:
    explicit ShellImportUi(AppController& hub) : m_hub(hub) {}
    bool hasImportOptionsSheet() const override { return true; }
    void showImportOptions(MyDroppedFolders& collection) override;
    // The error alert of a folder's import (shell/sheets/ImportErrorsAlert.cpp): every list under its description, the
    // text kept in the error log once the user closed it.
    void showImportErrors(const QString& folderName, const QStringList& notImported, const QStringList& unattached,
                          const QStringList& unmatched, std::function<void()> dismissed) override;
    void beep() override;
    // The sheet on screen; none when closed.
    [[nodiscard]] ImportOptionsSheet* optionsSheet() const { return m_sheet; }

private:
    AppController& m_hub;
    QPointer<ImportOptionsSheet> m_sheet;
};
