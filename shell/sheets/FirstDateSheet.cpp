#include "shell/sheets/FirstDateSheet.h"

#include "folders/MyDroppedFolders.h"
#include "folders/import/ImportOptions.h"
#include "platform/UserDefaults.h"
#include "shell/controls/LocalizedText.h"
#include "shell/datetime/HoraVaneDatePicker.h"
#include "shell/sheets/DateSequenceFields.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// The creation dates ("withEmptyExifFixDate" 2) and the date sequence (3).
constexpr int64_t kCreationDates = 2;

const QString kSkip = QStringLiteral("skipEmptyTagImportOptions");

}   // namespace

FirstDateSheet::FirstDateSheet(MyDroppedFolders& collection, const QString& folderName, bool dateSequence,
                               QWidget* parent)
    : FolderQuestionSheet({"importSheet", "importedFolderName", "importSheetCommitButton"}, "importSheet_title",
                          "importSheet_message", folderName, parent),
      m_collection(collection) {
    QVBoxLayout* layout = controls();
    auto* group = new QButtonGroup(this);
    m_optionA = new QRadioButton(shell_text::text("importSheet_optionA"), this);
    m_optionA->setObjectName(QStringLiteral("emptyTagsImportOptionA"));
    m_optionB = new QRadioButton(shell_text::text("importSheet_optionB"), this);
    m_optionB->setObjectName(QStringLiteral("emptyTagsImportOptionB"));
    group->addButton(m_optionA, static_cast<int>(kCreationDates));
    group->addButton(m_optionB, static_cast<int>(EmptyTagImportOptions::kDateSequence));
    layout->addWidget(m_optionA);
    layout->addWidget(m_optionB);

    // The date sequence, indented under its option.
    auto* indented = new QHBoxLayout();
    indented->addSpacing(24);
    auto* sequenceColumn = new QVBoxLayout();
    m_sequence = new DateSequenceFields(this);
    sequenceColumn->addWidget(m_sequence);
    if (dateSequence) {
        auto* info = new QLabel(shell_text::text("importSheet_dateSequenceInfo"), this);
        info->setObjectName(QStringLiteral("importSheetDateSequenceInfo"));
        info->setWordWrap(true);
        sequenceColumn->addWidget(info);
    }
    indented->addLayout(sequenceColumn);
    layout->addLayout(indented);
    // The drop's own date sequence dates these files: the sheet's first date is not offered.
    m_sequence->setDateEnabled(!dateSequence);

    m_skip = new QCheckBox(shell_text::text("importSheet_skip"), this);
    m_skip->setObjectName(QStringLiteral("skipEmptyTagImportOptionsCheckbox"));
    m_skip->setChecked(platform::UserDefaults::standard().boolForKey(kSkip));
    layout->addWidget(m_skip);

    // The choices follow the setting they stand for as the sheet opens.
    m_collection.updateEmptyTagImportOptions();
    showChoices();

    connect(group, &QButtonGroup::idClicked, this, [this](int tag) { choose(tag); });
    connect(m_skip, &QCheckBox::toggled, this, [](bool on) { platform::UserDefaults::standard().setValue(kSkip, on); });
    connect(m_sequence, &DateSequenceFields::datePickerResized, this, &FirstDateSheet::fitToPicker);
    fitToPicker();
}

FirstDateSheet::~FirstDateSheet() = default;

void FirstDateSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // With the application's own picker the date takes the keys at once.
    if (qobject_cast<HoraVaneDatePicker*>(m_sequence->datePicker()) && m_sequence->datePicker()->isEnabled()) {
        m_sequence->datePicker()->setFocus();
    }
}

void FirstDateSheet::done(int result) {
    // A first date still being typed counts as the one shown.
    if (result == QDialog::Accepted) {
        m_sequence->endTyping();
    }
    QDialog::done(result);
}

void FirstDateSheet::choose(int64_t tag) {
    m_collection.updateWithEmptyExifFixDate(tag);
    showChoices();
}

void FirstDateSheet::showChoices() {
    const EmptyTagImportOptions& choices = m_collection.emptyTagImportOptions();
    m_optionA->setChecked(choices.optionA);
    m_optionB->setChecked(choices.optionB);
    // The question cannot be left out for later folders with a date sequence: a hidden box asks nothing to be left.
    if (choices.skipBoxHidden && m_skip->isChecked()) {
        m_skip->setChecked(false);
    }
    m_skip->setHidden(choices.skipBoxHidden);
}

void FirstDateSheet::fitToPicker() {
    m_sequence->fitDateRow();
    adjustSize();
}
