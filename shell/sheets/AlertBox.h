#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

class QAbstractButton;
class QMessageBox;
class QWidget;

// An alert in the manner of the design: its buttons in order, answering the return codes 1000, 1001 and 1002; the
// first is the default button (Return), the second answers Escape, a third is the destructive one. A suppression box
// is added when it has a title. The box is not shown: the caller begins it as a sheet, or opens it.
namespace alertbox {

inline constexpr int kFirstButton = 1000;
inline constexpr int kSecondButton = 1001;
inline constexpr int kThirdButton = 1002;

[[nodiscard]] QMessageBox* make(QWidget* parent, const QString& message, const QString& informative,
                                const QStringList& buttons, const QString& suppressionTitle = QString());
// The button that answers the return code; none when the box has no such button.
[[nodiscard]] QAbstractButton* button(const QMessageBox& box, int returnCode);
// The return code of the button that ended the box; the second button's when the box ended otherwise (its window's
// close button, quitting).
[[nodiscard]] int returnCode(const QMessageBox& box);
// The suppression box was ticked.
[[nodiscard]] bool isSuppressed(const QMessageBox& box);

}   // namespace alertbox
