#include "shell/sheets/AlertBox.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace alertbox {

namespace {

const char* const kReturnCode = "hvReturnCode";

}   // namespace

QMessageBox* make(QWidget* parent, const QString& message, const QString& informative, const QStringList& buttons,
                  const QString& suppressionTitle) {
    auto* box = new QMessageBox(parent);
    box->setIcon(QMessageBox::Warning);
    box->setText(message);
    box->setInformativeText(informative);
    if (!suppressionTitle.isEmpty()) {
        box->setCheckBox(new QCheckBox(suppressionTitle, box));
    }
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        const QMessageBox::ButtonRole role = i == 0   ? QMessageBox::AcceptRole
                                             : i == 1 ? QMessageBox::RejectRole
                                                      : QMessageBox::DestructiveRole;
        QPushButton* button = box->addButton(buttons[i], role);
        button->setProperty(kReturnCode, kFirstButton + static_cast<int>(i));
        if (i == 0) {
            box->setDefaultButton(button);
        } else if (i == 1) {
            box->setEscapeButton(button);
        }
    }
    if (buttons.isEmpty()) {
        box->addButton(QMessageBox::Ok)->setProperty(kReturnCode, kFirstButton);
    }
    return box;
}

QAbstractButton* button(const QMessageBox& box, int returnCode) {
    for (QAbstractButton* candidate : box.buttons()) {
        if (candidate->property(kReturnCode).toInt() == returnCode) {
            return candidate;
        }
    }
    return nullptr;
}

int returnCode(const QMessageBox& box) {
    if (const QAbstractButton* clicked = box.clickedButton(); clicked && clicked->property(kReturnCode).isValid()) {
        return clicked->property(kReturnCode).toInt();
    }
    return kSecondButton;
}

bool isSuppressed(const QMessageBox& box) { return box.checkBox() && box.checkBox()->isChecked(); }

}   // namespace alertbox
