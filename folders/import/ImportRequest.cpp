#include "folders/import/ImportRequest.h"

int32_t ImportRequest::effectiveImportType(int64_t folderTypeSetting, bool shift, bool command) {
    const int32_t base = folderTypeSetting == 1 || folderTypeSetting == 2 ? static_cast<int32_t>(folderTypeSetting) : 0;
    if (shift) {
        return base == 2 ? 0 : 2;
    }
    if (command) {
        return base == 1 ? 0 : 1;
    }
    return base;
}

QVariantMap ImportRequest::fromKeys(int64_t folderTypeSetting, int64_t folderModeSetting, bool shift, bool command,
                                    bool control, bool addToShelf) {
    const int32_t type = effectiveImportType(folderTypeSetting, shift, command);
    return {{kIsCommandKeyDown, type == 1},
            {kIsShiftKeyDown, type == 2},
            {kIsControlKeyDown, folderModeSetting != 0 ? !control : control},
            {kAddToShelf, addToShelf},
            {kFilterValues, QStringLiteral("")}};
}

int32_t ImportRequest::importModifier(const QVariantMap& request) {
    if (request.value(kIsShiftKeyDown).toBool()) {
        return kExpressModifier;
    }
    return request.value(kIsCommandKeyDown).toBool() ? 1 : 0;
}

double ImportRequest::dateSequenceStepSeconds(int64_t stepValue, int64_t stepperKind) {
    const double value = static_cast<double>(stepValue);
    if (stepperKind >= 2) {
        return value * 3600.0;
    }
    return stepperKind == 1 ? value * 60.0 : value;
}
