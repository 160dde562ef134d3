// The hub's import bookkeeping: folders granted for single files, and the first-date sheet held back while imports are
// silenced.

#include "folders/FolderReference.h"
#include "folders/MySingleFolder.h"
#include "folders/import/ImportSheetHandover.h"
#include "tests/folders/ImportTestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

namespace {

// A grant covers its folder and what lies below it, compared by whole path components: /a/b never covers /a/bc.
TEST(ImportBookkeeping, GrantedFolderCoversWholePathComponentsOnly) {
    import_testing::SettingsHub hub;
    import_testing::TestBookkeeping bookkeeping(hub.defaults);
    QTemporaryDir dir;
    for (const char* sub : {"a/b/c", "a/bc", "a/b c"}) {
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QLatin1String(sub))));
    }
    const QString granted = dir.filePath("a/b");
    hub.defaults.setValue("advancedBookmarks_7",
                          QVariantList{ImportBookkeeping::storedEntry(*FolderReference::forPath(granted), granted)});
    bookkeeping.updateAdvancedBookmarks();
    ASSERT_TRUE(bookkeeping.hasAdvancedBookmarks());

    const struct {
        const char* path;
        bool covered;
    } cases[] = {{"a/b", true}, {"a/b/", true}, {"a/b/c", true}, {"a/bc", false}, {"a/b c", false}, {"a", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::optional<QString> grant =
            bookkeeping.advancedBookmarkForFolderPath(dir.filePath(QLatin1String(c.path)));
        EXPECT_EQ(grant.has_value(), c.covered);
        if (grant) {
            EXPECT_EQ(*grant, QDir::cleanPath(granted));
        }
    }
}

// A sheet asked for during the silence waits, unshown, and comes up when imports resume; the analysis thread's
// hand-over closes with it. Quitting instead cancels the hand-over, which releases the waiting thread.
TEST(ImportBookkeeping, SheetAskedForInSilenceWaitsForTheResumeOrIsCancelled) {
    import_testing::SettingsHub hub;
    import_testing::TestBookkeeping bookkeeping(hub.defaults);
    QTemporaryDir dir;
    MySingleFolder folder(hub, dir.path(), false);

    bookkeeping.silenceImports();
    const std::shared_ptr<ImportSheetHandover> shown = bookkeeping.showImportSheet(folder);
    EXPECT_TRUE(bookkeeping.isImportSheetPaused());
    EXPECT_EQ(bookkeeping.ui.firstDateSheets, 0);
    bookkeeping.resumeImports();
    ASSERT_TRUE(import_testing::runUntil([&] { return shown->outcome() != ImportSheetHandover::Outcome::Pending; }));
    EXPECT_EQ(shown->outcome(), ImportSheetHandover::Outcome::Closed);
    EXPECT_EQ(bookkeeping.ui.firstDateSheets, 1);

    bookkeeping.silenceImports();
    const std::shared_ptr<ImportSheetHandover> waiting = bookkeeping.showImportSheet(folder);
    std::thread analysis([waiting] { EXPECT_EQ(waiting->wait(), ImportSheetHandover::Outcome::Cancelled); });
    bookkeeping.cancelImportSheets();
    analysis.join();
    EXPECT_FALSE(bookkeeping.isImportSheetPaused());
    EXPECT_EQ(bookkeeping.ui.firstDateSheets, 1);
}

// The keyboard move's silence is held, not toggled: with two holds out imports resume only once both are given back,
// and another silencer's resume meanwhile lifts only its own thumbnail block. A hold that goes with its holder is
// given back on the next pass of the event loop (never inside the holder's destructor); one that outlives the
// bookkeeping does nothing.
TEST(ImportBookkeeping, HeldSilenceLastsUntilEveryHoldIsGivenBack) {
    import_testing::SettingsHub hub;
    std::optional<import_testing::TestBookkeeping> bookkeeping(std::in_place, hub.defaults);
    QTemporaryDir dir;
    MySingleFolder folder(hub, dir.path(), false);

    ImportSilenceHold first = bookkeeping->holdSilenceWithoutBlockingThumbs();
    std::optional<ImportSilenceHold> second(bookkeeping->holdSilenceWithoutBlockingThumbs());
    EXPECT_TRUE(bookkeeping->areImportsSilenced());
    EXPECT_EQ(bookkeeping->liveThumbBlockCount(), 0);
    const std::shared_ptr<ImportSheetHandover> shown = bookkeeping->showImportSheet(folder);
    bookkeeping->silenceImports();
    bookkeeping->resumeImports();
    EXPECT_TRUE(bookkeeping->areImportsSilenced());
    EXPECT_EQ(bookkeeping->liveThumbBlockCount(), 0);
    first.release();
    EXPECT_TRUE(bookkeeping->areImportsSilenced());
    EXPECT_TRUE(bookkeeping->isImportSheetPaused());

    second.reset();
    EXPECT_TRUE(bookkeeping->areImportsSilenced());
    ASSERT_TRUE(import_testing::runUntil([&] { return shown->outcome() != ImportSheetHandover::Outcome::Pending; }));
    EXPECT_FALSE(bookkeeping->areImportsSilenced());
    EXPECT_EQ(bookkeeping->ui.firstDateSheets, 1);

    ImportSilenceHold late = bookkeeping->holdSilenceWithoutBlockingThumbs();
    bookkeeping.reset();
    late.release();
}

// The plain silence and the holds end apart: whichever kind started first, a silence the other kind still keeps
// outlives the end of one, and imports resume only once both are over.
TEST(ImportBookkeeping, APlainSilenceAndAHeldOneEndOnlyTheirOwn) {
    import_testing::SettingsHub hub;
    import_testing::TestBookkeeping bookkeeping(hub.defaults);
    for (const bool holdFirst : {true, false}) {
        SCOPED_TRACE(holdFirst ? "hold taken first" : "plain silence first");
        ImportSilenceHold hold;
        if (holdFirst) {
            hold = bookkeeping.holdSilenceWithoutBlockingThumbs();
            bookkeeping.silenceImports();
        } else {
            bookkeeping.silenceImports();
            hold = bookkeeping.holdSilenceWithoutBlockingThumbs();
        }
        hold.release();
        EXPECT_TRUE(bookkeeping.areImportsSilenced()) << "the hold ended the plain silence";
        bookkeeping.resumeImports();
        EXPECT_FALSE(bookkeeping.areImportsSilenced());

        bookkeeping.silenceImports();
        hold = bookkeeping.holdSilenceWithoutBlockingThumbs();
        bookkeeping.resumeImports();
        EXPECT_TRUE(bookkeeping.areImportsSilenced()) << "the plain resume ended the hold";
        hold.release();
        EXPECT_FALSE(bookkeeping.areImportsSilenced());
        EXPECT_EQ(bookkeeping.liveThumbBlockCount(), 0);
    }
}

}   // namespace
