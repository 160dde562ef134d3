#pragma once

#include "shell/sheets/FolderQuestionSheet.h"

class DateSequenceFields;
class MyDroppedFolders;
class QCheckBox;
class QRadioButton;

// The first-date sheet: how the files of a folder whose date tags are empty are dated, asked once per folder while
// the folder's import waits. A thin view over the collection's empty-tag choices (EmptyTagImportOptions): option A,
// the files' creation dates, or option B, a date sequence ("withEmptyExifFixDate" 3) from a first date with a step;
// the box that stops the question for later folders ("skipEmptyTagImportOptions"), hidden with option B. When the
// drop gives a date sequence of its own, the sheet's first date is not offered.
class FirstDateSheet : public FolderQuestionSheet {
    Q_OBJECT
public:
    FirstDateSheet(MyDroppedFolders& collection, const QString& folderName, bool dateSequence,
                   QWidget* parent = nullptr);
    ~FirstDateSheet() override;

    [[nodiscard]] QRadioButton* optionA() const { return m_optionA; }
    [[nodiscard]] QRadioButton* optionB() const { return m_optionB; }
    [[nodiscard]] QCheckBox* skipBox() const { return m_skip; }
    [[nodiscard]] DateSequenceFields* sequence() const { return m_sequence; }
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void choose(int64_t tag);
    void showChoices();
    void fitToPicker();

    MyDroppedFolders& m_collection;
    QRadioButton* m_optionA = nullptr;
    QRadioButton* m_optionB = nullptr;
    DateSequenceFields* m_sequence = nullptr;
    QCheckBox* m_skip = nullptr;
};
