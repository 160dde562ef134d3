#include "shell/saving/LogController.h"

#include "platform/Localized.h"
#include "shell/window/frames/FrameAutosaveWatcher.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QVBoxLayout>

LogController::LogController(platform::UserDefaults& defaults, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_log(defaults) {
    setObjectName(QStringLiteral("errorLogWindow"));
    setWindowTitle(platform::localized(QStringLiteral("errorLog_windowTitle")));
    setMinimumSize(360, 220);
    resize(620, 420);

    m_errorTypeControl = new QTabBar(this);
    m_errorTypeControl->setObjectName(QStringLiteral("errorTypeControl"));
    m_errorTypeControl->setDrawBase(false);
    m_errorTypeControl->setExpanding(false);
    m_errorTypeControl->addTab(platform::localized(QStringLiteral("errorLog_currentError")));
    m_errorTypeControl->addTab(platform::localized(QStringLiteral("errorLog_wholeLog")));
    connect(m_errorTypeControl, &QTabBar::currentChanged, this, [this](int segment) {
        if (!m_refreshing && segment >= 0) {
            toggleViewType(segment);
        }
    });

    m_logDeleteButton = new QPushButton(platform::localized(QStringLiteral("errorLog_delete")), this);
    m_logDeleteButton->setObjectName(QStringLiteral("logDeleteButton"));
    m_logDeleteButton->setAutoDefault(false);
    connect(m_logDeleteButton, &QPushButton::clicked, this, [this] { deleteLog(); });

    m_errorTextView = new QPlainTextEdit(this);
    m_errorTextView->setObjectName(QStringLiteral("errorTextView"));
    m_errorTextView->setReadOnly(true);
    m_errorTextView->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_errorTextView->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(m_errorTypeControl);
    top->addStretch(1);
    top->addWidget(m_logDeleteButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_errorTextView, 1);

    // A panel closes with Escape as with its title bar's button; it is only hidden and keeps its state.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    close->setContext(Qt::WidgetWithChildrenShortcut);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    // The first time, without a stored frame: over the middle of the main window, within its screen.
    new FrameAutosaveWatcher(*this, defaults, kFrameAutosaveName, &FrameAutosaveWatcher::placeOverParentWindow);
}

void LogController::setCurentError(const QString& text) {
    m_log.setCurentError(text);
    updateTextView();
}

void LogController::toggleViewType(int segment) {
    m_log.selectSegment(segment);
    updateTextView();
}

void LogController::deleteLog() {
    ErrorLog::deleteLog();
    updateTextView();
}

void LogController::updateTextView() {
    const ErrorLog::View view = m_log.updateTextView();
    m_refreshing = true;
    m_errorTypeControl->setTabEnabled(ErrorLog::kLastErrorSegment, view.isLastErrorEnabled);
    m_errorTypeControl->setCurrentIndex(view.selectedSegment);
    m_refreshing = false;
    m_errorTextView->setPlainText(view.text);
    // The newest text is at the end.
    m_errorTextView->moveCursor(QTextCursor::End);
    m_errorTextView->verticalScrollBar()->setValue(m_errorTextView->verticalScrollBar()->maximum());
}
