#pragma once

#include "fullscreen/FspInfoText.h"

#include <QtGui/QTextDocument>
#include <QtWidgets/QWidget>

// The information overlay over the full-screen preview: a translucent rounded box with the item's information (the
// header, the description, the dates with their changed part set apart) and the counter line. Transparent for the
// mouse; its text lays out within two thirds of the preview's width and its height.
class FspInfoView : public QWidget {
    Q_OBJECT
public:
    explicit FspInfoView(QWidget& parent);

    void showInfo(const FspInfoText::Overlay& overlay, const QString& counterLine);
    // The plain text shown (for tests and accessibility).
    [[nodiscard]] QString plainText() const { return m_document.toPlainText(); }
    [[nodiscard]] QString counterLine() const { return m_counter; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void layOut();

    QTextDocument m_document;
    QString m_counter;
    QString m_measuring;
};
