#pragma once

#include <QtCore/QAbstractTableModel>
#include <QtWidgets/QDialog>

#include <functional>
#include <vector>

class MySinglePic;
class PreSaveAlertModel;
class QLabel;
class QSlider;
class QTableView;
class QTextEdit;
class QToolButton;

// The rows of the pre-save alert: a thumbnail and the problem texts of each item. The thumbnail of a row is scaled
// only when the view asks for the row.
class PreSaveAlertRows : public QAbstractTableModel {
    Q_OBJECT
public:
    PreSaveAlertRows(const PreSaveAlertModel& alert, QObject* parent = nullptr);
    void setStep(int step);
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] const MySinglePic* itemAt(int row) const;

private:
    const PreSaveAlertModel& m_alert;
    int m_step = 15;
};

// The pre-save alert as a sheet: headline, subline, the rows, the details of the selected item (its thumbnail, the
// offending dates, the explanations behind the help button), the size slider, and the confirm and cancel buttons.
// Accepted: confirmed; rejected: aborted (aborting() carries the selected rows' items first).
class PreSaveAlertSheet : public QDialog {
    Q_OBJECT
public:
    PreSaveAlertSheet(const PreSaveAlertModel& alert, QWidget* parent = nullptr);

    [[nodiscard]] int sizeStep() const { return m_step; }
    void processSizeChange(int step);
    void increaseSize() { processSizeChange(PreSaveAlertModelStep::increased(m_step)); }
    void decreaseSize() { processSizeChange(PreSaveAlertModelStep::decreased(m_step)); }
    [[nodiscard]] QTableView* table() const { return m_table; }
    [[nodiscard]] QTextEdit* details() const { return m_details; }

    // Called before an abort ends the sheet, with the selected rows' items in row order.
    void setOnAbort(std::function<void(const std::vector<const MySinglePic*>&)> onAbort) { m_onAbort = std::move(onAbort); }

protected:
    void reject() override;

private:
    struct PreSaveAlertModelStep {
        static int increased(int step);
        static int decreased(int step);
    };
    void updateSelectionDetails();
    void applyStep();

    const PreSaveAlertModel& m_alert;
    PreSaveAlertRows* m_rows = nullptr;
    QTableView* m_table = nullptr;
    QTextEdit* m_details = nullptr;
    QLabel* m_detailsThumb = nullptr;
    QToolButton* m_help = nullptr;
    QSlider* m_slider = nullptr;
    QStringList m_explanations;
    int m_step = 15;
    std::function<void(const std::vector<const MySinglePic*>&)> m_onAbort;
};
