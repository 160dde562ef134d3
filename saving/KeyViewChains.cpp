#include "saving/KeyViewChains.h"

namespace keyviews {
namespace {

// The rename area's controls as they stand on the sheet.
const QStringList kRenameArea = {
    QStringLiteral("templateChooser"),
    QStringLiteral("templateModify"),
    QStringLiteral("templateAdd"),
    QStringLiteral("templateRemove"),
    QStringLiteral("helpButton41"),
    QStringLiteral("counterTypeOption"),
    QStringLiteral("renameCounterStartOption"),
    QStringLiteral("renameCounterStartValue"),
    QStringLiteral("restrictRename"),
    QStringLiteral("restrictCounter"),
    QStringLiteral("modAtRenameFolder"),
    QStringLiteral("modAtRenameFolderButton"),
    QStringLiteral("modAtRenameFile"),
    QStringLiteral("modAtRenameFileButton"),
    QStringLiteral("additionalText"),
    QStringLiteral("additionalText2"),
    QStringLiteral("additionalText3"),
    QStringLiteral("keepAddOnsButton"),
    QStringLiteral("keepAddOnButton1"),
    QStringLiteral("keepAddOnButton2"),
    QStringLiteral("keepAddOnButton3"),
};

}   // namespace

QStringList renameSheetChain(int mode, const std::function<bool(const QString&)>& shown) {
    QStringList chain;
    const auto add = [&](const QString& name) {
        if (!shown || shown(name)) {
            chain << name;
        }
    };
    if (mode == 2) {
        // The save option, the advanced save options, cancel and the main button, which leads back.
        add(QStringLiteral("saveWithRenameOption"));
        add(QStringLiteral("helpButton40"));
        add(QStringLiteral("advancedSave"));
        add(QStringLiteral("renameSheetCancel"));
        add(QStringLiteral("renameSheetMain"));
        return chain;
    }
    if (mode == 3) {
        add(QStringLiteral("saveWithRenameOption"));   // leads to the template chooser
    }
    for (const QString& name : kRenameArea) {
        add(name);
    }
    // The names list leads to cancel, and the main button back to the first control.
    add(QStringLiteral("renameContentTableView"));
    add(QStringLiteral("renameSheetCancel"));
    add(QStringLiteral("renameSheetMain"));
    return chain;
}

QString textModRowControl(int row, int control) { return QStringLiteral("textModRow%1_%2").arg(row).arg(control); }

QStringList textModPopoverChain(const std::vector<int>& controlsPerRow) {
    if (controlsPerRow.empty()) {
        return {};
    }
    QStringList chain{QStringLiteral("mainTable")};
    for (size_t row = 0; row < controlsPerRow.size(); ++row) {
        for (int control = 0; control < controlsPerRow[row]; ++control) {
            chain << textModRowControl(static_cast<int>(row), control);
        }
    }
    chain << QStringLiteral("addUIRowButton") << QStringLiteral("removeUIRowButton")
          << QStringLiteral("templateSelectUI") << QStringLiteral("saveRenameTemplateButton")
          << QStringLiteral("deleteTemplateButton");
    return chain;
}

}   // namespace keyviews
