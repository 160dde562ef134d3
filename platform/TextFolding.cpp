#include "platform/TextFolding.h"

namespace platform {

QString foldedForSearch(const QString& text, bool diacritics) {
    if (!diacritics) {
        return text.toCaseFolded();
    }
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing) {
            out.append(c);
        }
    }
    return out.toCaseFolded();
}

}   // namespace platform
