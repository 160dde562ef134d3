#pragma once

#include "shell/window/dimming/DimmOverlay.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <vector>

class QDialog;
class QWidget;

// Sheets of the main window: dialogs shown window-modal on it (QDialog::open(), never waited for), one above the
// other. While a sheet is up the window's content is dimmed and takes no input; the other windows of the
// application stay usable. When the last sheet ends the focus goes back to the widget that had it before.
// A sheet may go on another window of the application instead (the list's own window); the sheets that follow it
// while it is up join it there, so that one stack of sheets is on one window at a time.
class SheetManager : public QObject {
    Q_OBJECT
public:
    explicit SheetManager(QWidget& window, QObject* parent = nullptr);
    ~SheetManager() override;

    // Shows `sheet` (its parent becomes the window; deleted when it ends); `ended` gets the dialog's result.
    void beginSheet(QDialog* sheet, std::function<void(int result)> ended = {});
    // The same on `window` when no sheet is up; on the window of the sheets up otherwise.
    void beginSheetOn(QWidget& window, QDialog* sheet, std::function<void(int result)> ended = {});
    // Ends the sheet with the result, as its own buttons would.
    void endSheet(QDialog* sheet, int result);
    // Ends every sheet, the latest first (quitting), each with the rejected result.
    void endAllSheets();

    [[nodiscard]] bool hasSheet() const { return !m_sheets.empty(); }
    [[nodiscard]] QDialog* currentSheet() const;
    [[nodiscard]] DimmOverlay* dimmOverlay() const { return m_overlay; }
    // The window the sheets up are on; the main window while none is.
    [[nodiscard]] QWidget& sheetWindow() const;

Q_SIGNALS:
    // The first sheet begins, or the last one ended.
    void sheetsChanged(bool hasSheet);

protected:
    // A sheet stays centred over its window when the window moves or changes size (also when the window manager
    // places the window only after a sheet opened at launch).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sheetFinished(QDialog* sheet);
    void centreOverWindow(QDialog& sheet) const;

    QWidget& m_window;
    QPointer<QWidget> m_sheetWindow;   // another window than the main one, while sheets are up on it
    std::vector<QPointer<QDialog>> m_sheets;
    QPointer<DimmOverlay> m_overlay;
    QPointer<QWidget> m_focusBefore;
};
