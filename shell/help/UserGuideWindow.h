#pragma once

#include <QtWidgets/QWidget>

class QTextBrowser;

namespace platform {
class UserDefaults;
}

// The user guide's window (Help ▸ horaVane Help, F1): the guide built into the program (`docs/user-guide.md`, the
// same file that is installed as the documentation) drawn from its Markdown, read-only; links to other places open
// in the desktop's browser. Made on first use and kept; Escape or the title bar's button hide it, and its frame is
// kept as it moves or changes size.
class UserGuideWindow : public QWidget {
    Q_OBJECT
public:
    static inline const QString kFrameAutosaveName = QStringLiteral("UserGuide");
    // The guide inside the program.
    static inline const QString kGuideResource = QStringLiteral(":/help/user-guide.md");

    UserGuideWindow(platform::UserDefaults& defaults, QWidget* parent);

    // The guide's Markdown as built in; empty when it is missing.
    [[nodiscard]] static QString guideText();

    [[nodiscard]] QTextBrowser* textView() const { return m_textView; }

private:
    QTextBrowser* m_textView = nullptr;
};
