#pragma once

#include "shell/sheets/FolderQuestionSheet.h"

class QRadioButton;

// The movie sheet: how the dates of a folder's QuickTime movies are read, asked once per folder while the folder's
// import waits. Two choices, each a pair of radio buttons that writes its setting at once: whether movie header dates
// are corrected by zone ("isMVHDTimezoneCorrectionEnabled") and whether the metadata creation date is used
// ("isMDTADateEnabled").
class MovieImportSheet : public FolderQuestionSheet {
    Q_OBJECT
public:
    explicit MovieImportSheet(const QString& folderName, QWidget* parent = nullptr);
    ~MovieImportSheet() override;

    // The "ON" and "OFF" buttons of the header correction and of the metadata date.
    [[nodiscard]] QRadioButton* mvhdTimezoneCorrection(bool on) const { return on ? m_mvhdOn : m_mvhdOff; }
    [[nodiscard]] QRadioButton* mdtaEnabled(bool on) const { return on ? m_mdtaOn : m_mdtaOff; }

private:
    QRadioButton* m_mvhdOn = nullptr;
    QRadioButton* m_mvhdOff = nullptr;
    QRadioButton* m_mdtaOn = nullptr;
    QRadioButton* m_mdtaOff = nullptr;
};
