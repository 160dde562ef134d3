#pragma once

#include "saving/ErrorLog.h"

#include <QtWidgets/QWidget>

class QPlainTextEdit;
class QPushButton;
class QTabBar;

namespace platform {
class UserDefaults;
}

// The error log window: a floating panel over the main window with the two views of the log (the last error alert's
// text since launch, or the whole log file), the text read-only, and a button that empties the log. What it shows
// is decided by `ErrorLog`; the window only draws it. Made on the first use of the log and kept until the end; its
// frame is saved as it moves or changes size and restored when it first shows.
class LogController : public QWidget {
    Q_OBJECT
public:
    static inline const QString kFrameAutosaveName = QStringLiteral("ErrorLog");

    LogController(platform::UserDefaults& defaults, QWidget* parent);

    // A dismissed error alert's text: the window turns to it and the log file gets it.
    void setCurentError(const QString& text);
    [[nodiscard]] const QString& currentError() const { return m_log.currentError(); }
    // Shows the text of the chosen view again.
    void updateTextView();
    // The segmented control's action: the chosen view.
    void toggleViewType(int segment);
    // The delete button's action: empties the log file when there is one.
    void deleteLog();

    [[nodiscard]] QPlainTextEdit* errorTextView() const { return m_errorTextView; }
    [[nodiscard]] QTabBar* errorTypeControl() const { return m_errorTypeControl; }
    [[nodiscard]] QPushButton* logDeleteButton() const { return m_logDeleteButton; }

private:
    ErrorLog m_log;
    QPlainTextEdit* m_errorTextView = nullptr;
    QTabBar* m_errorTypeControl = nullptr;
    QPushButton* m_logDeleteButton = nullptr;
    bool m_refreshing = false;   // the control's own change while the view is refreshed is not a choice
};
