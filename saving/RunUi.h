#pragma once

#include "saving/RenameSheetType.h"
#include "saving/ActionErrors.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <functional>

class PreSaveAlertModel;

// A confirmation alert of a file operation (trash, move, a naming conflict), shown as a sheet.
struct ConfirmationAlert {
    QString message;
    QString informative;
    QStringList buttons;   // the first confirms (return code 1000), the second 1001 ...
    bool showsSuppressionBox = false;
};

// What the engines of save, rename, trash and move need of the screen: the progress panel, the pre-save alert, the
// error alert and the confirmation alerts. The shell implements it with its windows; tests answer at once. Every
// call comes on the main thread (the run threads hand theirs over and wait).
class RunUi {
public:
    // Return codes of alert buttons: the first button, the second, the third.
    static constexpr int kFirstButton = 1000;
    static constexpr int kSecondButton = 1001;

    virtual ~RunUi() = default;

    // --- The progress panel (its state rules: ProgressSheetModel).
    // Prepares the panel; a cancel button only with a cancel action (the save and rename run has none).
    virtual void setUpSaveDatesPanel(std::function<void()> cancelAction) = 0;
    // The set-up of a file operation other than the save run: the status is the live format filled with the progress
    // value and the count (as it stands for a count of 1), the value 0 and the maximum the count.
    virtual void setUpFileOperationPanel(std::function<void()> cancelAction, const QString& liveFormat,
                                         int64_t count) = 0;
    virtual void setSaveDatesPanelStatus(const QString& text) = 0;
    virtual void setProgressValue(double value) = 0;
    virtual void setProgressMaxValue(double value) = 0;
    // Shows the panel as a sheet and runs it modally: `started` is called once it is up (the job starts its thread
    // there), and the call returns after endProgressSheet() stopped the modal loop. Where no loop is needed (the job
    // already ended inside `started`) it returns at once.
    virtual void runProgressSheet(const std::function<void()>& started) = 0;
    // Stops the modal loop and takes the panel away.
    virtual void endProgressSheet() = 0;

    // --- The save and rename sheet: opened for a sheet type (its controller answers the run with
    // closeRenameSheet or abortRenameSheet).
    virtual void showRenameSheetOfType(RenameSheetType sheetType) = 0;

    // --- Alerts.
    // The pre-save alert, run modally; true when the user confirmed.
    virtual bool runPreSaveAlert(PreSaveAlertModel& alert) = 0;
    // The error alert of an operation; `dismissed` runs when the user closed it.
    virtual void showErrorAlert(const ActionErrors::Alert& alert, std::function<void()> dismissed) = 0;
    // A confirmation alert; `answered` gets the button's return code and the state of the suppression box.
    virtual void showConfirmation(const ConfirmationAlert& alert,
                                  std::function<void(int returnCode, bool suppress)> answered) = 0;
};
