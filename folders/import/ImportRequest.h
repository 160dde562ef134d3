#pragma once

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <cstdint>

// The import request of one drop (keyStatesAtImport): built once per drop from the keys held at the drop (or by the
// import options), stored in every folder record the drop creates or adds files to, and inherited by the subfolders
// those imports find. A map, because it travels with the folder and its keys are the stored names.
class ImportRequest {
public:
    // Import type 1 (the folder's media are read with their metadata, the import may be aborted).
    static inline const QString kIsCommandKeyDown = QStringLiteral("isCommandKeyDown");
    // Import type 2, the express import: metadata ignored.
    static inline const QString kIsShiftKeyDown = QStringLiteral("isShiftKeyDown");
    // New folders start with their media changed one by one (edit mode 2).
    static inline const QString kIsControlKeyDown = QStringLiteral("isControlKeyDown");
    static inline const QString kAddToShelf = QStringLiteral("tioAddToShelf");
    // File-name filter text ("" none) and its kind (0 keep the listed kinds, 1 leave them out).
    static inline const QString kFilterValues = QStringLiteral("tioFilterValues");
    static inline const QString kFilterType = QStringLiteral("tioFilterType");
    // Present only when the request decides them; absent, the setting of the same name applies.
    static inline const QString kCreateFileGroups = QStringLiteral("createFileGroups");
    static inline const QString kIsSubFolderAutoImportEnabled = QStringLiteral("isSubFolderAutoImportEnabled");
    static inline const QString kFixFinderDateOnImport = QStringLiteral("fixFinderDateOnImport");
    static inline const QString kIsLKeyDown = QStringLiteral("isLKeyDown");
    // A date sequence for the imported media: first date, step and its unit (0 seconds, 1 minutes, 2 hours).
    static inline const QString kDateSequenceEnabled = QStringLiteral("tioDateSequenceEnabled");
    static inline const QString kDateSequenceDate = QStringLiteral("tioDateSequenceDate");
    static inline const QString kDateSequenceStepValue = QStringLiteral("tioDateSequenceStepValue");
    static inline const QString kDateSequenceStepperKind = QStringLiteral("tioDateSequenceStepperKind");
    // {"tioAdaptedValue": zone name, "tioIsAltTargetMode": bool} for the new folders' zone; null: none.
    static inline const QString kAdaptedTZ = QStringLiteral("tioAdaptedTZ");
    static inline const QString kAdaptedValue = QStringLiteral("tioAdaptedValue");
    static inline const QString kIsAltTargetMode = QStringLiteral("tioIsAltTargetMode");

    // The folder's import modifier from 3 on: its media's metadata is ignored.
    static constexpr int32_t kExpressModifier = 3;

    // The import type 0, 1 or 2 of a drop: the setting "folderType" (any value but 0, 1 and 2 acts as 0) changed by
    // the keys held: Shift gives the express type 2 unless the setting already is 2 (then 0), Command gives 0 for
    // type 1 and 1 otherwise, Shift wins over Command.
    [[nodiscard]] static int32_t effectiveImportType(int64_t folderTypeSetting, bool shift, bool command);
    // The request of a drop made with these keys (no options sheet): the import type, the edit mode (Control, inverted
    // while the setting "folderMode" is not 0), the shelf flag and no filter.
    [[nodiscard]] static QVariantMap fromKeys(int64_t folderTypeSetting, int64_t folderModeSetting, bool shift,
                                              bool command, bool control, bool addToShelf);
    // The modifier a folder stores (modifyImportBecauseOfCommand): 3 for "isShiftKeyDown", else 1 for
    // "isCommandKeyDown", else 0.
    [[nodiscard]] static int32_t importModifier(const QVariantMap& request);
    [[nodiscard]] static bool isExpress(int32_t modifier) { return modifier >= kExpressModifier; }
    // The step of a date sequence in seconds: the value in seconds (unit 0 and below), minutes (1) or hours (2 and up).
    [[nodiscard]] static double dateSequenceStepSeconds(int64_t stepValue, int64_t stepperKind);
};
