#pragma once

#include "filters/PredicateEditorRows.h"
#include "platform/NotificationCenter.h"

#include <QtWidgets/QWidget>

class FilterSourceController;
class QCheckBox;
class QPushButton;
class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace platform {
class UserDefaults;
}

// What the filter window needs of the application.
class FilterWindowHost {
public:
    // Where the window's frame is kept ("FilterSourceWindow").
    [[nodiscard]] virtual platform::UserDefaults& userDefaults() const = 0;
    // A sheet or an alert blocks the application: the window takes no keyboard focus and the editor is off.
    [[nodiscard]] virtual bool isAppBlocked() const = 0;
    // The pattern the application's own date picker shows dates in (the user's date format).
    [[nodiscard]] virtual QString userDateFormatPattern() const = 0;

protected:
    ~FilterWindowHost() = default;
};

// The filter window: a floating panel with the template pop-up and its save/rename and delete buttons, the check
// box that switches the extended filter on, and the filter editor, one row per comparison under the choice of all,
// any or none of them; a row may be a group with that choice of its own, its rows indented beneath it. Every edit goes to the filter controller at once; the controller's changes (a template
// chosen from the menu, a restored state) are shown again. While the filter is off the editor is dimmed and does
// not take input. One window for the application's life, made on first use.
class FilterWindow : public QWidget {
    Q_OBJECT
public:
    // Opens (or brings to the front) the window of the controller.
    static FilterWindow* show(FilterSourceController& controller, FilterWindowHost& host, QWidget* parent);
    [[nodiscard]] static FilterWindow* existing();

    FilterWindow(FilterSourceController& controller, FilterWindowHost& host, QWidget* parent);

    // The editor takes input: the filter is on, the application is not blocked, neither box is open.
    [[nodiscard]] bool isEditorEnabled() const;

    // The dimming over a disabled editor; at most one exists.
    [[nodiscard]] QWidget* dimmingLayer() const { return m_dimming; }
    [[nodiscard]] QComboBox* templatePopUp() const { return m_templates; }
    // Every row shown, those inside groups and the groups' own rows too.
    [[nodiscard]] int rowCount() const;

    // Name entry: the save/rename button shows the name field; confirming saves, Esc cancels.
    void beginNameEntry();
    void confirmName();
    void cancelNameEntry();
    // The delete box: delete and keep the filter, delete and clear it, or cancel. With Alt held the template is
    // deleted at once and the filter kept.
    void beginDelete();
    // A sheet or an alert came or went: a blocked application gives up the name entry and closes the delete box.
    void applicationBlockedChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    // Closing the window confirms an open name entry and closes the delete box.
    void closeEvent(QCloseEvent* event) override;

private:
    void rebuildTemplates();
    void rebuildRows();
    void editorChanged();
    void updatePredicateEditorState();
    // The order Tab walks: the open box's own buttons, else from the Delete button to the check box that switches
    // the filter on, which takes the focus while the editor is off.
    void recalculatedKeyViewLoop();
    void closeDeleteBox();
    // The widgets of the rows of a group (by its path of row indexes) at a depth, a compound row's rows after it.
    void addRowWidgets(const std::vector<size_t>& groupPath, int depth);
    [[nodiscard]] QWidget* rowWidget(const std::vector<size_t>& path, int depth);
    // A compound row: its choice of all, any or none of its rows.
    [[nodiscard]] QWidget* compoundRowWidget(const std::vector<size_t>& path, int depth);
    // The buttons that end every row: remove it, add a row after it, add a group of rows after it.
    void addRowButtons(QWidget* widget, const std::vector<size_t>& path);
    // The value of a date row: the application's own date picker, or the system's when the settings ask for it.
    [[nodiscard]] QWidget* datePicker(const std::vector<size_t>& path, platform::Date date, QWidget* parent);

    FilterSourceController& m_controller;
    FilterWindowHost& m_host;
    PredicateEditorRows::Rows m_rows;
    bool m_rowsShown = true;   // false while the editor's predicate is one the rows cannot show
    QComboBox* m_templates = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_delete = nullptr;
    QCheckBox* m_enable = nullptr;
    QWidget* m_nameBox = nullptr;
    QLineEdit* m_name = nullptr;
    QWidget* m_deleteBox = nullptr;
    QPushButton* m_deleteClear = nullptr;
    QPushButton* m_deleteAbort = nullptr;
    QComboBox* m_match = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_rowsPlace = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QWidget* m_dimming = nullptr;
    bool m_applying = false;
    platform::ObserverToken m_pickerTypeChanged;
    platform::ObserverToken m_dateFormatterUpdated;   // the host's zone or the user's date format changed
};
