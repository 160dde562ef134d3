#include "shell/sheets/MovieImportSheet.h"

#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "shell/controls/LocalizedText.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// One choice: its "OFF" and "ON" buttons (titles "pref_<setting>_0" and "_1"), checked as the setting stands, and the
// setting written when one is clicked.
QWidget* choiceRow(QWidget* parent, const QString& setting, const QString& objectPrefix, QRadioButton*& off,
                   QRadioButton*& on) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* group = new QButtonGroup(row);
    off = new QRadioButton(platform::localized(QStringLiteral("pref_%1_0").arg(setting)), row);
    off->setObjectName(objectPrefix + QStringLiteral("OFF"));
    on = new QRadioButton(platform::localized(QStringLiteral("pref_%1_1").arg(setting)), row);
    on->setObjectName(objectPrefix + QStringLiteral("ON"));
    group->addButton(off, 0);
    group->addButton(on, 1);
    (platform::UserDefaults::standard().boolForKey(setting) ? on : off)->setChecked(true);
    layout->addWidget(off);
    layout->addWidget(on);
    layout->addStretch(1);
    QObject::connect(group, &QButtonGroup::idClicked, row,
                     [setting](int id) { platform::UserDefaults::standard().setValue(setting, id == 1); });
    return row;
}

}   // namespace

MovieImportSheet::MovieImportSheet(const QString& folderName, QWidget* parent)
    : FolderQuestionSheet({"movieImportSheet", "importedFolderName2", "movieImportSheetCommitButton"},
                          "movieImportSheet_title", "movieImportSheet_message", folderName, parent) {
    auto* form = new QFormLayout();
    form->addRow(shell_text::text("pref_isMVHDTimezoneCorrectionEnabled"),
                 choiceRow(this, QStringLiteral("isMVHDTimezoneCorrectionEnabled"),
                           QStringLiteral("qtMvhdTimezoneCorrButton"), m_mvhdOff, m_mvhdOn));
    form->addRow(shell_text::text("pref_isMDTADateEnabled"),
                 choiceRow(this, QStringLiteral("isMDTADateEnabled"), QStringLiteral("qtMdtaEnabledButton"), m_mdtaOff,
                           m_mdtaOn));
    controls()->addLayout(form);
}

MovieImportSheet::~MovieImportSheet() = default;
