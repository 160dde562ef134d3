#pragma once

#include "saving/RenameSheetModel.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;
class MySinglePic;
class NameSpanDelegate;
class MyRenameButtonLabel;
class MyAllDimmer;
class RenameNamesModel;
class MyHelpController;
class SavingHub;
class TemplateMenu;

// The save and rename sheet: a thin window over RenameSheetModel (types, modes, pop-ups, keep controls, warning
// line) and RenameNamesModel (the live list of present and new names). Every control stores its setting at once
// and refreshes the names. Accepted: the run of the sheet's stored type starts; rejected: it is given up.
class RenameSheet : public QDialog {
    Q_OBJECT
public:
    struct Context {
        RenameSheetModel& model;
        TemplateMenu& templates;
        SavingHub& hub;
        MyHelpController& help;
        bool savingWithoutDateChanges = false;
        bool fullScreen = false;
        // The text modifications of tag 1 (folder name) or 2 (file name) open at the control.
        std::function<void(QWidget* anchor, int tag)> showTextModifications;
        // The template editor: 1 modify the chosen template, 2 add one, 3 remove it.
        std::function<void(int action)> editTemplate;
        // The text modifications of the sheet for a name part (tag 1 or 2).
        std::function<QString(const QString&, int)> modifiedString;
    };

    RenameSheet(Context context, QWidget* parent = nullptr);
    ~RenameSheet() override;

    // Everything again from the model and the settings (after showing, a template edit, a text modification).
    void refreshAll();
    // updateTemplatePopup with the chosen template re-applied.
    void refreshTemplates();
    void refreshNames();
    // The template menu or the template editor is open: the list draws its names dimmed.
    void setMainColorsDimmed(bool dimmed);
    // The shade over the sheet, shown while a popover is open or the names are dimmed.
    [[nodiscard]] MyAllDimmer* dimmer() const { return m_dimmer; }

    [[nodiscard]] RenameNamesModel& namesModel() const { return *m_names; }
    [[nodiscard]] QTableView* namesView() const { return m_namesView; }
    [[nodiscard]] QLabel* alertLabel() const { return m_alert; }
    [[nodiscard]] QPushButton* mainButton() const { return m_mainButton; }
    [[nodiscard]] QMenu* templateMenu() const { return m_templateMenu; }
    // Chooses the entry of the template menu (its place in the sorted menu).
    void chooseTemplate(int sortedIndex);
    // The button over the names list's first column header that opens the display options.
    [[nodiscard]] QToolButton* displayOptionsButton() const { return m_displayOptions; }
    // The display options menu at a point on the screen.
    void showDisplayOptions(const QPoint& globalPosition);
    void positionDisplayOptionsButton();
    // With every item listed under a restriction: the list scrolls to the first renamed item.
    void scrollToFirstActualRename();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void childEvent(QChildEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildSaveArea();
    void buildRenameArea();
    void applyMode(bool animated);
    void refreshRows();
    void refreshAlert();
    void refreshHeader();
    void refreshKeepControls();
    void refreshOldAddOns();
    void showAdvancedOptions(QWidget* anchor, bool save);
    // A help button with its tag, shown through the application's help popover.
    QToolButton* helpButton(QWidget* parent, int tag);
    // The Tab order of the mode and the rows shown (keyviews::renameSheetChain).
    void recalculatedKeyViewLoop();
    // While a popover is open the main button takes no Return and the dimmer is up; otherwise the dimmer is up only
    // while the names are dimmed.
    void updateButtonsState();
    // The row at the top of the list (after the list has taken in its latest rows); nothing for -1.
    void scrollRowToTop(int row);

    Context m_context;
    RenameSheetModel& m_model;
    RenameNamesModel* m_names = nullptr;
    NameSpanDelegate* m_delegate = nullptr;
    QLabel* m_header = nullptr;
    QWidget* m_saveBox = nullptr;
    QComboBox* m_saveOption = nullptr;
    QWidget* m_renameBox = nullptr;
    QToolButton* m_templateChooser = nullptr;
    QLabel* m_templateSample = nullptr;
    QMenu* m_templateMenu = nullptr;
    QPushButton* m_templateRemove = nullptr;
    QWidget* m_counterRow = nullptr;
    QComboBox* m_counterType = nullptr;
    QCheckBox* m_counterStart = nullptr;
    QLineEdit* m_counterStartValue = nullptr;
    QComboBox* m_restrict = nullptr;
    QCheckBox* m_restrictCounter = nullptr;
    QToolButton* m_filterIndicator = nullptr;
    QWidget* m_modRow = nullptr;
    QCheckBox* m_modFolder = nullptr;
    QCheckBox* m_modFile = nullptr;
    QToolButton* m_modFolderButton = nullptr;
    QToolButton* m_modFileButton = nullptr;
    MyRenameButtonLabel* m_modFolderLabel = nullptr;
    MyRenameButtonLabel* m_modFileLabel = nullptr;
    MyRenameButtonLabel* m_counterStartLabel = nullptr;
    QToolButton* m_displayOptions = nullptr;
    QWidget* m_addOnRow = nullptr;
    QLineEdit* m_addOns[3] = {nullptr, nullptr, nullptr};
    QCheckBox* m_keepSingle = nullptr;
    QWidget* m_keepBox = nullptr;
    QCheckBox* m_keep[3] = {nullptr, nullptr, nullptr};
    QTableView* m_namesView = nullptr;
    QLabel* m_alert = nullptr;
    QPushButton* m_advancedSave = nullptr;
    QPushButton* m_advancedRename = nullptr;
    QPushButton* m_mainButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPointer<QFrame> m_advancedPopover;
    MyAllDimmer* m_dimmer = nullptr;
    QString m_lastAlert;
    bool m_shouldSaveSize = false;
    bool m_dimmed = false;
    bool m_updating = false;
    bool m_scrolledAtShow = false;
};
