#pragma once

#include "folders/import/ImportOptions.h"
#include "datetime/TimeZoneCitySearch.h"

#include "platform/NotificationCenter.h"

#include <QtWidgets/QDialog>

#include <array>
#include <functional>

class DateSequenceFields;
class MyDroppedFolders;
class MyHelpController;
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
    ImportOptionsSheet(MyDroppedFolders& collection, MyHelpController& help, double usableHeight,
                       QWidget* parent = nullptr);
    ~ImportOptionsSheet() override;

    [[nodiscard]] bool isCompact() const { return m_compact; }
    // The sections as shown (visible content).
    [[nodiscard]] ImportOptions::Sections openSections() const;
    [[nodiscard]] QToolButton* disclosure(int section) const { return m_disclosures[static_cast<size_t>(section)]; }
    // Chooses a zone as the zone pop-up or the city search would.
    void chooseZone(const QString& identifier);
    // The width of the rows after the date row changed its size (the picker grows or shrinks).
    void updateImportSheet();
    // The date sequence's picker (it follows "preventCustomDatePicker" while the sheet is up).
    [[nodiscard]] QWidget* datePicker() const;
    [[nodiscard]] QToolButton* helpButton() const { return m_helpButton; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildSections();
    void setSectionOpen(int section, bool open);
    void sectionOpened(int section);
    void optionsChanged();
    void validateUIWarnings();
    void updateZoneTitle();
    void runCitySearch(const QString& text);

    MyDroppedFolders& m_collection;
    MyHelpController& m_help;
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
    DateSequenceFields* m_sequence = nullptr;
    QWidget* m_filterRow = nullptr;
    QLineEdit* m_filterText = nullptr;
    QComboBox* m_filterKind = nullptr;
    QLabel* m_alertImage = nullptr;
    QLabel* m_prefsInfo = nullptr;
    QPushButton* m_alwaysShow = nullptr;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_cancel = nullptr;
    QToolButton* m_helpButton = nullptr;
    QMap<QString, QString> m_displayPaths;
    TimeZoneCitySearch m_citySearch;
};
