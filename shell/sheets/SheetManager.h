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
class SheetManager : public QObject {
    Q_OBJECT
public:
    explicit SheetManager(QWidget& window, QObject* parent = nullptr);
    ~SheetManager() override;

    // Shows `sheet` (its parent becomes the window; deleted when it ends); `ended` gets the dialog's result.
    void beginSheet(QDialog* sheet, std::function<void(int result)> ended = {});
    // Ends the sheet with the result, as its own buttons would.
    void endSheet(QDialog* sheet, int result);
    // Ends every sheet, the latest first (quitting), each with the rejected result.
    void endAllSheets();

    [[nodiscard]] bool hasSheet() const { return !m_sheets.empty(); }
    [[nodiscard]] QDialog* currentSheet() const;
    [[nodiscard]] DimmOverlay* dimmOverlay() const { return m_overlay; }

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
    std::vector<QPointer<QDialog>> m_sheets;
    QPointer<DimmOverlay> m_overlay;
    QPointer<QWidget> m_focusBefore;
};
