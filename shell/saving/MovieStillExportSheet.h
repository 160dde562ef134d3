#pragma once

#include <QtWidgets/QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

namespace platform {
class UserDefaults;
}

// The settings sheet of the still export: the format (TIFF or JPEG), the TIFF compression or the JPEG quality (a
// pop-up of presets with an in-between item, a text and a stepper), the Live Photo pairs with their movie options
// (JPEG only), and where the stills go. Every control writes its user default at once; the sheet follows the
// defaults. Export accepts, Cancel and Escape reject. The rules live in MovieStillRules.
class MovieStillExportSheet : public QDialog {
    Q_OBJECT
public:
    MovieStillExportSheet(platform::UserDefaults& defaults, const QString& title, const QString& folderHeader,
                          QWidget* parent = nullptr);

    // Shows the options of the chosen format and the Live Photo controls; titles the Export button.
    void adaptUI();
    // One click of the stepper (Alt: by one).
    void steppedQuality(bool up, bool option);
    [[nodiscard]] QComboBox* formatPopup() const { return m_format; }
    [[nodiscard]] QComboBox* qualityPopup() const { return m_quality; }
    [[nodiscard]] QLabel* qualityText() const { return m_qualityText; }
    [[nodiscard]] QCheckBox* livePhotosCheckbox() const { return m_livePhotos; }
    [[nodiscard]] QWidget* livePhotoOptions() const { return m_livePhotoOptions; }
    [[nodiscard]] QPushButton* exportButton() const { return m_export; }
    [[nodiscard]] QLabel* helpLabel() const { return m_helpLabel; }
    // The help: a text beside the help button; the hint disappears for good once it was opened.
    void showHelp();

private:
    [[nodiscard]] int format() const;
    [[nodiscard]] int jpegQuality() const;
    void updateQualityControls();
    void adaptExportButton();

    platform::UserDefaults& m_defaults;
    QComboBox* m_format = nullptr;
    QWidget* m_tiffOptions = nullptr;
    QComboBox* m_compression = nullptr;
    QWidget* m_jpegOptions = nullptr;
    QComboBox* m_quality = nullptr;
    QLabel* m_qualityText = nullptr;
    QCheckBox* m_livePhotos = nullptr;
    QWidget* m_livePhotoOptions = nullptr;
    QButtonGroup* m_location = nullptr;
    QLabel* m_helpLabel = nullptr;
    QToolButton* m_helpButton = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_updating = false;
};
