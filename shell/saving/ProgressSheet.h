#pragma once

#include "saving/ProgressSheetModel.h"

#include <QtWidgets/QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress panel of long file operations, drawn from its ProgressSheetModel: the status text, the main bar, the
// second bar while it shows, and a cancel button when the job has a cancel action. Its height is the model's.
class ProgressSheet : public QDialog {
    Q_OBJECT
public:
    ProgressSheet(const ProgressSheetModel& model, std::function<void()> cancelAction, QWidget* parent = nullptr);

    // Shows what the model holds now.
    void refresh();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    const ProgressSheetModel& m_model;
    std::function<void()> m_cancelAction;
    QLabel* m_status = nullptr;
    QProgressBar* m_main = nullptr;
    QProgressBar* m_second = nullptr;
    QPushButton* m_cancel = nullptr;
};
