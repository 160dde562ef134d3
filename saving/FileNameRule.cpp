#include "saving/FileNameRule.h"

namespace {

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}   // namespace

bool FileNameRule::isAllowedInName(const QString& text) {
    for (const char32_t c : text.toUcs4()) {
        if (c == u'/' || isControl(c)) {
            return false;
        }
    }
    return true;
}

bool FileNameRule::isValidFileName(const QString& name) {
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") && isAllowedInName(name) &&
           name.toUtf8().size() <= kMaxNameBytes;
}
