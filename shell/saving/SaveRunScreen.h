#pragma once

#include "shell/saving/PreSaveAlertSheet.h"

#include "saving/ProgressSheetModel.h"
#include "saving/RunUi.h"

#include <QtCore/QPointer>

#include <functional>

class QEventLoop;
class QWidget;
class ProgressSheet;
class SheetManager;

// The screen of the save, rename, trash and move runs: the progress panel as a sheet with its own modal loop, the
// pre-save alert, the error alert and the confirmation alerts, all as sheets through the sheet manager, on the window
// the owner's function names when each begins. The save and rename sheet is opened by the function the owner gives.
// Main thread.
class SaveRunScreen : public RunUi {
public:
    using SheetWindow = std::function<QWidget&()>;

    SaveRunScreen(SheetWindow window, SheetManager& sheets, PreSaveAlertSheet::Services alertServices);
    ~SaveRunScreen() override;

    void setShowRenameSheet(std::function<void(RenameSheetType)> show) { m_showRenameSheet = std::move(show); }
    // The pre-save alert's selection after an abort is applied by this function.
    void setOnPreSaveAbort(
        std::function<void(const PreSaveAlertModel&, const std::vector<const MySinglePic*>&)> onAbort) {
        m_onPreSaveAbort = std::move(onAbort);
    }

    void setUpSaveDatesPanel(std::function<void()> cancelAction) override;
    void setUpFileOperationPanel(std::function<void()> cancelAction, const QString& liveFormat, int64_t count) override;
    void setSaveDatesPanelStatus(const QString& text) override;
    void setProgressValue(double value) override;
    void setProgressMaxValue(double value) override;
    void runProgressSheet(const std::function<void()>& started) override;
    void endProgressSheet() override;
    void showRenameSheetOfType(RenameSheetType sheetType) override;
    bool runPreSaveAlert(PreSaveAlertModel& alert) override;
    void showErrorAlert(const ActionErrors::Alert& alert, std::function<void()> dismissed) override;
    void showConfirmation(const ConfirmationAlert& alert,
                          std::function<void(int returnCode, bool suppress)> answered) override;

    [[nodiscard]] const ProgressSheetModel& progressModel() const { return m_progress; }
    [[nodiscard]] ProgressSheet* progressSheet() const;

private:
    void refreshSheet();

    SheetWindow m_window;
    SheetManager& m_sheets;
    PreSaveAlertSheet::Services m_alertServices;
    ProgressSheetModel m_progress;
    std::function<void()> m_cancelAction;
    QPointer<ProgressSheet> m_sheet;
    QEventLoop* m_loop = nullptr;
    bool m_ended = false;
    std::function<void(RenameSheetType)> m_showRenameSheet;
    std::function<void(const PreSaveAlertModel&, const std::vector<const MySinglePic*>&)> m_onPreSaveAbort;
};
