#pragma once

#include "saving/RenameRestriction.h"

#include <QtCore/QString>

#include <array>
#include <functional>

// What a rename run reads of the save and rename sheet (its controller outlives every sheet): the number of add-on
// tokens of the template, which add-ons keep the text of the last rename, the restriction to a timeline's selection
// and the compound counter; and the sheet's text modifications of folder (tag 1) and file names (tag 2), which apply
// only where the sheet switched them on.
struct RenameSheetOptions {
    int useAddOnsCount = 0;   // 0 to 3
    std::array<bool, 3> keepOldAddOn{false, false, false};
    RenameRestriction restrictRenameType = RenameRestriction::None;
    bool wantsCompoundAltCounter = false;   // one counter through all members of a compound folder
    std::function<QString(const QString& text, int tag)> modifiedString;   // none: names are not modified
};
