#pragma once

#include "shell/packagepreview/PackagePreviewText.h"

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

// The window of `horavane --preview PACKAGE`: the package's picture above its summary, centred, 20 points apart.
// Read-only: it reads the package's summary and picture once, when made, and writes, restores and starts nothing.
// Without a summary the picture shows alone; with neither, one neutral line. Escape closes it.
class PackagePreviewWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTextGap = 20;

    explicit PackagePreviewWindow(const QString& packagePath, QWidget* parent = nullptr);

    [[nodiscard]] const QImage& picture() const { return m_picture; }
    // The text as shown.
    [[nodiscard]] const PackagePreviewText::Text& text() const { return m_text; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage m_picture;
    PackagePreviewText::Text m_text;
};
