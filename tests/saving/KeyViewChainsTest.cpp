#include "saving/KeyViewChains.h"

#include <gtest/gtest.h>

namespace {

QStringList names(const char* text) { return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts); }

}   // namespace

TEST(KeyViewChainsTest, RenameSheetByModeAndShownRows) {
    // A template with a counter and a file name part; the restriction, the add-ons and the keep controls are away.
    const QStringList shownRows = names(
        "templateChooser templateModify templateAdd templateRemove helpButton41 counterTypeOption "
        "renameCounterStartOption renameCounterStartValue modAtRenameFile "
        "modAtRenameFileButton");
    const auto shown = [&shownRows](const QString& name) {
        return shownRows.contains(name) ||
               (!name.startsWith(QLatin1String("template")) && !name.startsWith(QLatin1String("counter")) &&
                !name.startsWith(QLatin1String("renameCounter")) && !name.startsWith(QLatin1String("restrict")) &&
                !name.startsWith(QLatin1String("modAt")) && !name.startsWith(QLatin1String("additional")) &&
                !name.startsWith(QLatin1String("keep")));
    };
    struct Case {
        int mode;
        const char* chain;
    };
    const Case cases[] = {
        // Rename: the rows top down, the names list to cancel, the main button back to the chooser.
        {1,
         "templateChooser templateModify templateAdd templateRemove helpButton41 counterTypeOption "
         "renameCounterStartOption "
         "renameCounterStartValue modAtRenameFile modAtRenameFileButton renameContentTableView renameSheetCancel "
         "renameSheetMain"},
        // Save: the main button leads back to the save option.
        {2, "saveWithRenameOption helpButton40 advancedSave renameSheetCancel renameSheetMain"},
        // Save and rename: the save option leads to the template chooser, the main button back to the save option.
        {3,
         "saveWithRenameOption templateChooser templateModify templateAdd templateRemove helpButton41 "
         "counterTypeOption "
         "renameCounterStartOption renameCounterStartValue modAtRenameFile modAtRenameFileButton "
         "renameContentTableView renameSheetCancel renameSheetMain"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyviews::renameSheetChain(c.mode, shown), names(c.chain)) << c.mode;
    }
}

TEST(KeyViewChainsTest, TextModPopoverRowsThenButtons) {
    EXPECT_TRUE(keyviews::textModPopoverChain({}).isEmpty());
    EXPECT_EQ(keyviews::textModPopoverChain({2, 0, 1}),
              names("mainTable textModRow0_0 textModRow0_1 textModRow2_0 addUIRowButton removeUIRowButton "
                    "templateSelectUI saveRenameTemplateButton deleteTemplateButton"));
}
