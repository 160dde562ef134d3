#include "shell/sheets/FolderQuestionSheet.h"

#include "platform/FileNames.h"
#include "shell/controls/LocalizedText.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

FolderQuestionSheet::FolderQuestionSheet(const Names& names, const char* titleKey, const char* messageKey,
                                         const QString& folderName, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QLatin1String(names.sheet));
    setWindowTitle(shell_text::text(titleKey));
    auto* layout = new QVBoxLayout(this);

    auto* message = new QLabel(shell_text::text(messageKey), this);
    message->setWordWrap(true);
    layout->addWidget(message);
    auto* name = new QLabel(shell_text::text("tioFoldername").arg(platform::displayFileName(folderName)), this);
    name->setObjectName(QLatin1String(names.folderName));
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    layout->addWidget(name);

    m_controls = new QVBoxLayout();
    layout->addLayout(m_controls);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    m_commit = new QPushButton(shell_text::text("importSheet_confirm"), this);
    m_commit->setObjectName(QLatin1String(names.commit));
    m_commit->setDefault(true);
    buttons->addWidget(m_commit);
    layout->addLayout(buttons);
    connect(m_commit, &QPushButton::clicked, this, &QDialog::accept);
}
