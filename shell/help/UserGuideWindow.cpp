#include "shell/help/UserGuideWindow.h"

#include "platform/Localized.h"
#include "shell/window/frames/FrameAutosaveWatcher.h"

#include <QtCore/QFile>
#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QVBoxLayout>

UserGuideWindow::UserGuideWindow(platform::UserDefaults& defaults, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("userGuideWindow"));
    setWindowTitle(platform::localized(QStringLiteral("userGuide_windowTitle")));
    setMinimumSize(360, 280);
    resize(640, 720);

    m_textView = new QTextBrowser(this);
    m_textView->setObjectName(QStringLiteral("userGuideText"));
    m_textView->setOpenExternalLinks(true);
    m_textView->document()->setDocumentMargin(16);
    m_textView->setMarkdown(guideText());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_textView);

    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    close->setContext(Qt::WidgetWithChildrenShortcut);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    // The first time, without a stored frame: over the middle of the main window.
    new FrameAutosaveWatcher(*this, defaults, kFrameAutosaveName, &FrameAutosaveWatcher::placeOverParentWindow);
}

QString UserGuideWindow::guideText() {
    QFile file(kGuideResource);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}
