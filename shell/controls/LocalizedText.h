#pragma once

#include "platform/Localized.h"

#include <QtCore/QString>

namespace shell_text {

// The string table's text for a key written in the code.
inline QString text(const char* key) { return platform::localized(QString::fromLatin1(key)); }

// Whether place and zone names show in English rather than in the user's language.
inline bool preferEnglish() { return text("tzc_ui_preferredLocale") == QStringLiteral("EN"); }

}   // namespace shell_text
