#include "shell/preferences/CameraNames.h"

namespace CameraNames {
namespace {

enum class RowKind : uint8_t {
    ReplacePrefix,   // the prefix becomes the replacement, the rest follows unchanged
    KeepUnchanged,   // the text stays as it is and no later row is tried
    DropModelWord,   // every " <replacement> " inside the text becomes one blank
};

struct MakerRow {
    const char* prefix;   // the text begins with this (case-sensitive)
    RowKind kind;
    const char* replacement;
};

// Cameras that write the maker's word into both the make and the model field. The first matching row decides.
constexpr MakerRow kMakerRows[] = {
    // prefix                                  kind                      replacement
    {"Nikon Corporation NIKON", RowKind::ReplacePrefix, "Nikon Corporation"},
    {"Eastman Kodak Company KODAK", RowKind::ReplacePrefix, "Eastman Kodak Company"},
    {"Eastman Kodak Company Kodak", RowKind::ReplacePrefix, "Eastman Kodak Company"},
    {"Eastman Kodak Company ", RowKind::KeepUnchanged, ""},
    {"Hewlett-Packard HP", RowKind::ReplacePrefix, "Hewlett-Packard"},
    {"Pentax Corporation PENTAX", RowKind::ReplacePrefix, "Pentax Corporation"},
    {"Samsung ", RowKind::DropModelWord, "SAMSUNG"},
    {"Mamiya-Op Co.,Ltd. MAMIYA", RowKind::ReplacePrefix, "Mamiya-Op Co.,Ltd."},
    {"Ricoh Imaging Company, Ltd. PENTAX", RowKind::ReplacePrefix, "Ricoh Imaging Company, Ltd."},
    {"Leica Camera Ag LEICA", RowKind::ReplacePrefix, "Leica Camera Ag"},
    {"PENTAX", RowKind::ReplacePrefix, "Pentax"},
    {"SIGMA", RowKind::ReplacePrefix, "Sigma"},
    {"Om Digital", RowKind::ReplacePrefix, "OM Digital"},
};

}   // namespace

QString displayOptimizedModelMake(const QString& makeAndModel) {
    for (const MakerRow& row : kMakerRows) {
        const QLatin1String prefix(row.prefix);
        if (!makeAndModel.startsWith(prefix)) {
            continue;
        }
        switch (row.kind) {
        case RowKind::ReplacePrefix:
            return QLatin1String(row.replacement) + makeAndModel.mid(prefix.size());
        case RowKind::KeepUnchanged:
            return makeAndModel;
        case RowKind::DropModelWord: {
            QString result = makeAndModel;
            return result.replace(QLatin1Char(' ') + QLatin1String(row.replacement) + QLatin1Char(' '),
                                  QStringLiteral(" "));
        }
        }
    }
    return makeAndModel;
}

QString cleanedFromDuplicatePrefix(const QString& text, const QString& prefix) {
    const qsizetype shorter = qMin(text.size(), prefix.size());
    qsizetype equal = 0;
    qsizetype cut = 0;
    while (equal < shorter && text[equal].toCaseFolded() == prefix[equal].toCaseFolded()) {
        if (text[equal] == QLatin1Char(' ')) {
            cut = equal + 1;
        }
        ++equal;
    }
    if (text.size() > equal + 1 && text[equal] == QLatin1Char(' ')) {
        cut = equal + 1;   // the whole prefix matched as a word
    }
    return cut >= 1 ? cpitalizedFirstChar(text.mid(cut)) : text;
}

QString cpitalizedFirstChar(const QString& text) {
    if (text.isEmpty()) {
        return text;
    }
    return text.left(1).toUpper() + text.mid(1);
}

}   // namespace CameraNames
