#pragma once

#include <QtCore/QString>

// The one rule for text that reaches a file name: add-on texts, template texts, text-modification results and
// replacements, pasted template parts and values from edited settings all pass it before a file gets a name from
// them. A name never holds "/" (it would move the file into another folder) nor NUL, nor a control character
// (C0 and C1, DEL among them); a whole name is not empty, not "." or "..", and takes at most 255 bytes in UTF-8,
// the limit of Linux file systems.
class FileNameRule {
public:
    static constexpr qsizetype kMaxNameBytes = 255;

    // Whether the text may stand inside a file name.
    [[nodiscard]] static bool isAllowedInName(const QString& text);
    // Whether the text may be a whole file name.
    [[nodiscard]] static bool isValidFileName(const QString& name);
};
