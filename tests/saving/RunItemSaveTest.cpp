#include "saving/RunItemSave.h"
#include "tests/media/MediaTestDoubles.h"

#include "folders/import/MediaFileImport.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemVerification.h"
#include "platform/RegisteredDefaults.h"
#include "platform/UserDefaults.h"
#include "saving/ActionErrors.h"
#include "tests/media/StillFileBuilders.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Every entry of the collection that names the item.
int entriesOf(const ActionErrors& errors, const MySinglePic& pic) {
    int count = 0;
    for (const auto& list : errors.lists()) {
        for (const ActionErrors::Entry& entry : list) {
            const auto* item = std::get_if<MySinglePic*>(&entry);
            count += item && *item == &pic ? 1 : 0;
        }
    }
    return count;
}

// Two runs check items whose files changed since they were read, at the same time on two threads, while the process
// has only the built-in hub (which keeps no errors): each run collects its own item's failures and nothing else.
TEST(RunItemSave, EachRunCollectsItsOwnItemsFailuresWhateverHubTheProcessHas) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    MySingleFolder folder(media_testing::neutralHub(), dir.path(), true);
    MySinglePic* pics[2] = {};
    for (int i = 0; i < 2; ++i) {
        const QString name = QStringLiteral("%1.jpg").arg(i);
        ASSERT_FALSE(
            still_testing::writeFile(dir.path(), name, still_testing::jpegTaken("2021:07:04 10:30:00")).isEmpty());
        pics[i] = MediaFileImport::importFile(folder, name);
        ASSERT_NE(pics[i], nullptr);
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::Append) && file.write("changed") == 7);
    }
    platform::UserDefaults defaults;
    platform::RegisteredDefaults::registerAll(defaults);
    ActionErrors errors[2];
    RunItemSave runs[2] = {RunItemSave(defaults, errors[0]), RunItemSave(defaults, errors[1])};
    constexpr int kChecks = 20;
    std::thread threads[2];
    for (int i = 0; i < 2; ++i) {
        threads[i] = std::thread([&runs, &pics, i] {
            for (int check = 0; check < kChecks; ++check) {
                pics[i]->verification().setLastCheckedAt(std::nullopt);
                EXPECT_FALSE(runs[i].verify(*pics[i]));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_GT(entriesOf(errors[i], *pics[i]), 0) << i;
        EXPECT_EQ(entriesOf(errors[i], *pics[1 - i]), 0) << i;
    }
}

}   // namespace
