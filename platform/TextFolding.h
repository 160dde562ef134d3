#pragma once

#include <QtCore/QString>

namespace platform {

// Text folded for matching typed text against names: case only, or case and diacritics ("Köln" and "koln" match
// when diacritics are folded too). The searches match case first, then diacritics.
[[nodiscard]] QString foldedForSearch(const QString& text, bool diacritics);

}   // namespace platform
