#pragma once

#include <QtCore/QStringList>

#include <functional>

// The order in which Tab walks through the controls of the save and rename sheet and of the text modification
// popover, by the controls' object names, without widgets. The views hand a chain to QWidget::setTabOrder.
namespace keyviews {

// The save and rename sheet in its mode (1 rename, 2 save, 3 save and rename): the controls top down, left to
// right, with these links of their own: in modes 1 and 3 the names list leads to the cancel button (over the
// warning line), in mode 2 the main button leads back to the save option pop-up, and in mode 3 the save option
// pop-up leads to the template chooser and the main button back to the save option pop-up. `shown` says whether a
// control is on the sheet now (rows of template parts the chosen template lacks are not). The advanced and help
// buttons that no link of the mode reaches stay out of the loop.
[[nodiscard]] QStringList renameSheetChain(int mode, const std::function<bool(const QString&)>& shown);

// The text modification popover with the number of controls of each row: the table, then every control of every
// row in order, the last of the last row leading to the add button; then the remove button and the template
// controls. A popover without rows has no chain of its own (empty).
[[nodiscard]] QStringList textModPopoverChain(const std::vector<int>& controlsPerRow);
// The name of a row's control in that chain.
[[nodiscard]] QString textModRowControl(int row, int control);

}   // namespace keyviews
