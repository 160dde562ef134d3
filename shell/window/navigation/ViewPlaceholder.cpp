#include "shell/window/navigation/ViewPlaceholder.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

ViewPlaceholder::ViewPlaceholder(const QString& placeName, const QString& text, QWidget* parent)
    : QFrame(parent), m_label(new QLabel(text, this)) {
    setObjectName(placeName);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setForegroundRole(QPalette::PlaceholderText);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
}

QString ViewPlaceholder::text() const { return m_label->text(); }

void ViewPlaceholder::setText(const QString& text) { m_label->setText(text); }
