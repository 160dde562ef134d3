#include "shell/saving/ImportProgressBar.h"

#include "shell/controls/GenericControls.h"
#include "shell/sidebar/ImportProgressDisplay.h"

#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>

ImportProgressBar::ImportProgressBar(const ImportProgressDisplay& display, QWidget* parent)
    : QWidget(parent), m_display(display) {
    setObjectName(QStringLiteral("importProgressBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    m_abort = new QToolButton(this);
    m_abort->setObjectName(QStringLiteral("importAbortButton"));
    setStandardIconWhenShown(*m_abort, QStyle::SP_DialogCloseButton);   // shown only while imports run
    m_abort->setAutoRaise(true);
    connect(m_abort, &QToolButton::clicked, this, &ImportProgressBar::abortClicked);
    layout->addWidget(m_abort);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("importProgress"));
    m_bar->setTextVisible(false);
    m_bar->setMaximumHeight(8);
    layout->addWidget(m_bar, 1);
    m_counter = new QLabel(this);
    m_counter->setObjectName(QStringLiteral("importFolderCounter"));
    layout->addWidget(m_counter);
    refresh();
}

void ImportProgressBar::refresh() {
    const ImportProgressDisplay::Bar& bar = m_display.sidebarBar();
    m_bar->setRange(0, static_cast<int>(std::min<int64_t>(bar.maximum, 1 << 30)));
    m_bar->setValue(static_cast<int>(std::min<int64_t>(bar.value, 1 << 30)));
    m_counter->setText(m_display.counterText());
    m_counter->setVisible(m_display.isCounterVisible());
    m_abort->setVisible(m_display.isAbortShown());
    m_abort->setEnabled(m_display.isAbortEnabled());
    setVisible(bar.visible);
}
