#pragma once

#include "folders/import/ImportUi.h"

#include <QtCore/QPointer>

#include <functional>

class FirstDateSheet;
class ImportOptionsSheet;
class MainWindow;
class MovieImportSheet;
class MyDroppedFolders;
class MyHelpController;
class QDialog;
class SheetManager;

// The import's screen in the application: the import options sheet, the first-date sheet and the movie sheet as
// sheets of the main window while the import waits for them, the import's alerts with their buttons and suppression
// box (application-modal ones over every window), and the error alert of a folder's import (ImportErrorsAlert.cpp).
// Every answer comes from the user.
class ShellImportUi : public ImportUi {
public:
    // What the import's screen needs of the application.
    class Host {
    public:
        // The main window the sheets and alerts belong to, and its sheets; none before they are made.
        [[nodiscard]] virtual MainWindow* mainWindow() const = 0;
        [[nodiscard]] virtual SheetManager* sheetManager() const = 0;
        // The help popover of the options sheet's help button.
        virtual MyHelpController& helpController() = 0;
        // The open folders the first-date sheet asks about.
        [[nodiscard]] virtual MyDroppedFolders& theDataSource() const = 0;
        // The error log window turns to `text`, which the log file gets.
        virtual void showErrorLog(const QString& text) = 0;

    protected:
        ~Host() = default;
    };

    explicit ShellImportUi(Host& hub) : m_hub(hub) {}

    void showFirstDateSheet(const QString& folderName, bool dateSequence, std::function<void()> closed) override;
    void showMovieSheet(const QString& folderName, std::function<void()> closed) override;
    void runAlert(const ImportAlert& alert, std::function<void(int returnCode, bool suppressed)> ended) override;
    // Every list under its description, the text kept in the error log once the user closed it.
    void showImportErrors(const QString& folderName, const QStringList& notImported, const QStringList& unattached,
                          const QStringList& unmatched, std::function<void()> dismissed) override;
    void beep() override;
    [[nodiscard]] bool hasImportOptionsSheet() const override { return true; }
    void showImportOptions(MyDroppedFolders& collection) override;

    // The sheets on screen; none when closed.
    [[nodiscard]] ImportOptionsSheet* optionsSheet() const;
    [[nodiscard]] FirstDateSheet* firstDateSheet() const;
    [[nodiscard]] MovieImportSheet* movieSheet() const;

private:
    // Begins the dialog as a sheet of the main window (a window-modal dialog of its own before the window exists);
    // `ended` gets its result.
    void begin(QDialog* dialog, std::function<void(int result)> ended);

    Host& m_hub;
    QPointer<QDialog> m_sheet;
    QPointer<QDialog> m_firstDateSheet;
    QPointer<QDialog> m_movieSheet;
};
