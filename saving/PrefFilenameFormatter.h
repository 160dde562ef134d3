#pragma once

#include <QtCore/QString>

// Whether a typed, pasted or dropped text may be entered where it becomes part of a file name (the first add-on
// field of the save and rename sheet, the texts of a rename template). The text is judged as a whole: the empty
// text is accepted; a text holding ":", "/" or "\" is refused; a text of letters and digits only is accepted; any
// other text is accepted when it holds at least one punctuation mark, symbol or space. On top of that it must pass
// the file-name rule (FileNameRule::isAllowedInName), so control characters such as a tab are always refused.
class PrefFilenameFormatter {
public:
    [[nodiscard]] static bool isPartialStringValid(const QString& text);
};
