#include "folders/import/ImportOptions.h"

#include "folders/import/ImportRequest.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kFolderType = QStringLiteral("folderType");
const QString kFolderMode = QStringLiteral("folderMode");
const QString kFilterValuesSetting = QStringLiteral("tioFilterValues");
const QString kFilterTypeSetting = QStringLiteral("tioFilterType");

}   // namespace

ImportOptions ImportOptions::initial(const platform::UserDefaults& defaults, bool shift, bool command, bool control) {
    ImportOptions options;
    options.folderType = ImportRequest::effectiveImportType(defaults.integerForKey(kFolderType), shift, command);
    options.editMode = (defaults.integerForKey(kFolderMode) != 0 ? !control : control) ? 1 : 0;
    options.addSubfolders = defaults.boolForKey(ImportRequest::kIsSubFolderAutoImportEnabled);
    options.correctDates = defaults.boolForKey(ImportRequest::kFixFinderDateOnImport);
    options.groupFiles = defaults.boolForKey(ImportRequest::kCreateFileGroups);
    return options;
}

void ImportOptions::prepareFilterDefault(platform::UserDefaults& defaults) {
    if (defaults.stringForKey(kFilterValuesSetting).isEmpty()) {
        defaults.setValue(kFilterValuesSetting, kDefaultFilterValues);
    }
}

void ImportOptions::setFolderType(int32_t type) {
    folderType = std::clamp(type, 0, 2);
    if (folderType == 2) {
        adaptedTZ = false;
    }
}

QVariantMap ImportOptions::request(const platform::UserDefaults& defaults, bool addToShelf) const {
    QVariantMap map;
    map.insert(ImportRequest::kIsCommandKeyDown, folderType == 1);
    map.insert(ImportRequest::kIsControlKeyDown, editMode == 1);
    map.insert(ImportRequest::kIsShiftKeyDown, folderType == 2);
    map.insert(ImportRequest::kCreateFileGroups, groupFiles);
    map.insert(ImportRequest::kIsSubFolderAutoImportEnabled, addSubfolders);
    map.insert(ImportRequest::kFixFinderDateOnImport, correctDates);
    map.insert(ImportRequest::kDateSequenceEnabled, dateSequenceEnabled);
    map.insert(ImportRequest::kDateSequenceDate, defaults.doubleForKey(QStringLiteral("prefFixDateDate")));
    map.insert(ImportRequest::kDateSequenceStepValue, defaults.integerForKey(QStringLiteral("prefFixDateStepValue")));
    map.insert(ImportRequest::kDateSequenceStepperKind,
               defaults.integerForKey(QStringLiteral("prefFixDateStepperKind")));
    map.insert(ImportRequest::kFilterValues, filterEnabled ? defaults.stringForKey(kFilterValuesSetting) : QString());
    map.insert(ImportRequest::kFilterType, filterEnabled ? defaults.integerForKey(kFilterTypeSetting) : qint64(0));
    if (!adaptedTZ || folderType == 2 || !zoneValue || zoneValue->isEmpty()) {
        map.insert(ImportRequest::kAdaptedTZ, QVariant());
    } else {
        map.insert(ImportRequest::kAdaptedTZ, QVariantMap{{ImportRequest::kAdaptedValue, *zoneValue},
                                                          {ImportRequest::kIsAltTargetMode, altTargetMode}});
    }
    map.insert(ImportRequest::kAddToShelf, addToShelf);
    return map;
}

ImportOptionsWarnings ImportOptionsWarnings::of(const ImportOptions& options, bool dropHoldsSingleFiles,
                                                bool partialInFolderMode, bool partialIgnoresMetadata) {
    ImportOptionsWarnings warnings;
    if (!options.dateSequenceEnabled) {
        return warnings;
    }
    if (options.folderType == 2) {
        warnings.typeWarning = true;
        warnings.typeTooltipKey = QStringLiteral("tioTooltipAlignFolderWarning_opion1");
    }
    if (options.editMode == 0) {
        warnings.modeWarning = true;
        warnings.modeTooltipKey = QStringLiteral("tioTooltipAlignFolderWarning_opion2");
    }
    const bool optionWarning = warnings.typeWarning || warnings.modeWarning;
    const bool partialMode = dropHoldsSingleFiles && partialInFolderMode;
    const bool partialType = dropHoldsSingleFiles && partialIgnoresMetadata;
    const bool partialWarning = partialMode || partialType;
    if (!optionWarning && !partialWarning) {
        return warnings;
    }
    warnings.alertImage = optionWarning ? QStringLiteral("alert") : QStringLiteral("alertB");
    warnings.summaryFormatKey = QStringLiteral("tioTooltipAlignFolderWarning_summary");
    warnings.summaryFirstKey = optionWarning && partialWarning
                                   ? QStringLiteral("tioTooltipAlignFolderWarning_summary_1_c")
                               : optionWarning ? QStringLiteral("tioTooltipAlignFolderWarning_summary_1_a")
                                               : QStringLiteral("tioTooltipAlignFolderWarning_summary_1_b");
    const bool mode = options.editMode == 0 || partialMode;
    const bool type = options.folderType == 2 || partialType;
    if (mode) {
        warnings.summarySecondKeys.append(QStringLiteral("tioTooltipAlignFolderWarning_summary_2_a"));
    }
    if (type) {
        warnings.summarySecondKeys.append(QStringLiteral("tioTooltipAlignFolderWarning_summary_2_b"));
    }
    return warnings;
}

QString ImportOptionsWarnings::summary() const {
    if (summaryFormatKey.isEmpty()) {
        return {};
    }
    QStringList second;
    for (const QString& key : summarySecondKeys) {
        second.append(platform::localized(key));
    }
    return platform::localized(summaryFormatKey).arg(platform::localized(summaryFirstKey), second.join(u' '));
}

namespace importsheet {

ImportOptions::Sections compactSections(ImportOptions::Sections open) {
    const int count = static_cast<int>(std::count(open.begin(), open.end(), true));
    if (count == 3) {
        open[1] = false;
        open[2] = false;
    } else if (count == 2) {
        if (open[2]) {
            open[2] = false;
        } else {
            open[1] = false;
        }
    }
    return open;
}

std::optional<int> sectionToCloseAfterOpening(int opened, const ImportOptions::Sections& open) {
    for (int i = 0; i < 3; ++i) {
        if (i != opened && open[static_cast<size_t>(i)]) {
            return i;
        }
    }
    return std::nullopt;
}

SheetWidth sheetWidth(double pickerX, double pickerWidth, double buttonWidth, double defaultWidth, double currentX,
                      double currentWidth) {
    SheetWidth result;
    result.buttonX = pickerX + pickerWidth + 5.0;
    result.rowWidth = std::max(350.0, result.buttonX + buttonWidth + 15.0);
    const double wanted = std::max(result.rowWidth + 54.0, defaultWidth);
    const double delta = 2.0 * std::ceil((wanted - currentWidth) * 0.5);
    result.sheetWidth = currentWidth + delta;
    result.sheetX = currentX - delta / 2.0;
    return result;
}

QString addSubfoldersLabel(int64_t depth) {
    if (depth < 2) {
        return platform::localized(QStringLiteral("tioAddSubfolders_single"));
    }
    return platform::localized(QStringLiteral("tioAddSubfolders_multi")).arg(depth);
}

}   // namespace importsheet

// --- The first-date sheet's choices --------------------------------------------------------------------------------

void EmptyTagImportOptions::updateWithEmptyExifFixDate(platform::UserDefaults& defaults, int64_t tag) {
    defaults.setValue(QStringLiteral("withEmptyExifFixDate"), static_cast<qlonglong>(tag));
    optionA = tag != kDateSequence;
    optionB = tag == kDateSequence;
    skipBoxHidden = tag == kDateSequence;
}

void EmptyTagImportOptions::updateEmptyTagImportOptions(const platform::UserDefaults& defaults) {
    const int64_t value = defaults.integerForKey(QStringLiteral("withEmptyExifFixDate"));
    const bool sequence = value == kDateSequence;
    if (optionB == sequence) {
        return;
    }
    optionA = !sequence;
    optionB = sequence;
    skipBoxHidden = sequence;
}
