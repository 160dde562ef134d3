#include "media/item/ItemDates.h"
#include "state/StateArchives.h"
#include "codecs/PropertyList.h"
#include "platform/IndexSet.h"
#include "state/StateLocations.h"
#include "state/StateRestorer.h"
#include "state/StateSaver.h"
#include "state/StateThumbsFile.h"

#include "tests/state/StateTestSupport.h"
#include "tests/support/ArchiveLayout.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

// These items have no files: verifying them again would find every file missing.
StateRestorer::Options withoutVerification() {
    StateRestorer::Options options;
    options.verifyFiles = false;
    return options;
}

using platform::Bytes;
using state_testing::FolderView;
using state_testing::makeFolder;
using state_testing::pointers;
using state_testing::viewOf;

Bytes contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : Bytes();
}

void overwrite(const QString& path, const Bytes& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class StateSaveRestoreTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_support = m_dir.filePath(QStringLiteral("support"));
        QDir().mkpath(m_support);
        m_folders.push_back(makeFolder(m_hub, m_dir.filePath(QStringLiteral("Trip")), 40));
        m_folders.push_back(makeFolder(m_hub, m_dir.filePath(QStringLiteral("Home")), 12, -7200.0));
    }

    // Every item a movie position with its thumbnail, so that the thumbnails file has a record per item.
    void giveEveryItemAPositionThumbnail() {
        for (const auto& folder : m_folders) {
            for (MySinglePic* pic : folder->sfPicDetails_fullArray()) {
                MySinglePic::MovPositionThumbs thumbs;
                thumbs.insert(QStringLiteral("1.000"), Bytes("thumb"));
                pic->setMovPositionThumbs(thumbs);
                pic->setMovPositions({{QStringLiteral("1.000"), QVariantMap{{QStringLiteral("seconds"), 1.0}}}});
            }
        }
    }

    StateSaver::Request quitTimeRequest() const {
        StateSaver::Request request;
        request.destination = m_support;
        request.folders = pointers(m_folders);
        request.additionalData = {{QStringLiteral("stateVersion"), QVariant::fromValue<qint64>(903)},
                                  {QStringLiteral("picSelectionCurrentIndex"), QVariant::fromValue<qint64>(5)}};
        return request;
    }

    std::vector<FolderView> views() const {
        std::vector<FolderView> list;
        for (const auto& folder : m_folders) {
            list.push_back(viewOf(*folder));
        }
        return list;
    }

    static std::vector<FolderView> views(const StateRestorer::Restored& restored) {
        std::vector<FolderView> list;
        for (const auto& folder : restored.folders) {
            list.push_back(viewOf(*folder));
        }
        return list;
    }

    folder_testing::RecordingHub m_hub;
    QTemporaryDir m_dir;
    QString m_support;
    std::vector<std::unique_ptr<MySingleFolder>> m_folders;
};

TEST_F(StateSaveRestoreTest, QuitTimeStateComesBackWhole) {
    const auto saved = StateSaver::save(quitTimeRequest());
    ASSERT_TRUE(saved) << saved.error().toStdString();
    EXPECT_EQ(saved->foldersSaved, 2);
    const StateLocations::Members members = StateLocations::quitTimeMembers(m_support);
    EXPECT_TRUE(QFile::exists(members.folders));
    EXPECT_TRUE(QFile::exists(members.additionalData));
    // Nothing but the members: no temporary file is left.
    EXPECT_EQ(QDir(m_support).entryList(QDir::Files | QDir::Hidden).size(), 2);

    const auto restored = StateRestorer::restore(m_hub, members, withoutVerification());
    ASSERT_TRUE(restored) << restored.error().toStdString();
    EXPECT_TRUE(restored->failedFolders.isEmpty());
    EXPECT_TRUE(restored->problems.isEmpty()) << restored->problems.join(u'\n').toStdString();
    EXPECT_EQ(views(*restored), views());
    ASSERT_TRUE(restored->additionalData);
    EXPECT_EQ(restored->additionalData->value(QStringLiteral("picSelectionCurrentIndex")).toLongLong(), 5);

    // The restored folders write the same bytes again.
    std::vector<MySingleFolder*> again;
    for (const auto& folder : restored->folders) {
        again.push_back(folder.get());
    }
    const auto first = StateSaver::foldersArchive(pointers(m_folders));
    const auto second = StateSaver::foldersArchive(again);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(*first == *second);
}

// A state that waits for the next start is never replaced, and a state without any counted folder writes nothing.
TEST_F(StateSaveRestoreTest, WaitingStateIsNeverOverwritten) {
    ASSERT_TRUE(StateSaver::save(quitTimeRequest()));
    const StateLocations::Members members = StateLocations::quitTimeMembers(m_support);
    const Bytes before = contents(members.folders);
    StateSaver::Request second = quitTimeRequest();
    second.additionalData.insert(QStringLiteral("searchCategory"), QVariant::fromValue<qint64>(2));
    const auto refused = StateSaver::save(second);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().contains(QStringLiteral("left as it is")));
    EXPECT_EQ(contents(members.folders), before);

    QTemporaryDir empty;
    StateSaver::Request nothing;
    nothing.destination = empty.path();
    MySingleFolder uncounted(m_hub, m_dir.filePath(QStringLiteral("Trip")), false);
    nothing.folders = {&uncounted};
    const auto outcome = StateSaver::save(nothing);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->nothingToSave);
    EXPECT_TRUE(QDir(empty.path()).isEmpty());
    // A package must hold a state: with nothing to store it is refused.
    nothing.kind = StateSaver::Kind::Package;
    nothing.destination = QDir(empty.path()).filePath(QStringLiteral("x.vaneing"));
    EXPECT_FALSE(StateSaver::save(nothing));
    EXPECT_TRUE(QDir(empty.path()).isEmpty());
}

TEST_F(StateSaveRestoreTest, PackageIsWholeOrAbsent) {
    const QString tray = StateLocations::trayRoot(m_support);
    ASSERT_FALSE(tray.isEmpty());
    const QString package = QDir(tray).filePath(QStringLiteral("2026-12-13 19-00-00.vaneing"));
    StateSaver::Request request = quitTimeRequest();
    request.kind = StateSaver::Kind::Package;
    request.destination = package;
    request.windowsData = {{QStringLiteral("uiDataStateFileVersion"), QVariant::fromValue<qint64>(5)}};
    request.trayPreviewData = StateSaver::trayPreviewData(pointers(m_folders), nullptr);
    const auto saved = StateSaver::save(request);
    ASSERT_TRUE(saved) << saved.error().toStdString();
    const StateLocations::Members members = StateLocations::packageMembers(package);
    for (const QString& member : {members.folders, members.additionalData, members.windowsData, members.trayPreviewData,
                                  members.previewImage}) {
        EXPECT_TRUE(QFile::exists(member)) << member.toStdString();
    }
    // Only the package: no staging folder beside it, no quit-time names in the support folder.
    EXPECT_EQ(QDir(tray).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("2026-12-13 19-00-00.vaneing")});
    EXPECT_FALSE(QFile::exists(StateLocations::quitTimeMembers(m_support).folders));

    const auto preview = PropertyList::fromXmlData(contents(members.trayPreviewData));
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->toMap().value(QStringLiteral("folderCount")).toLongLong(), 2);
    EXPECT_EQ(preview->toMap().value(QStringLiteral("activeFolderName")).toString(), QStringLiteral("Trip"));
    EXPECT_EQ(preview->toMap().value(QStringLiteral("rawPlusJpgs")).toLongLong(), 8 + 2);
    EXPECT_FALSE(preview->toMap().contains(QStringLiteral("movies")));
    EXPECT_EQ(contents(members.previewImage).left(2), Bytes("II"));   // the transparent TIFF
    // The dates span the whole state, whatever order the folders keep their items in.
    std::optional<platform::Date> earliest;
    std::optional<platform::Date> latest;
    for (const MySingleFolder* folder : pointers(m_folders)) {
        for (const MySinglePic* pic : folder->sfPicDetails_fullArray()) {
            if (const auto date = pic->dates().spDateTimeModified_sort()) {
                earliest = !earliest || *date < *earliest ? date : earliest;
                latest = !latest || *latest < *date ? date : latest;
            }
        }
    }
    ASSERT_TRUE(earliest && latest);
    EXPECT_EQ(preview->toMap().value(QStringLiteral("fromDate")).value<platform::Date>(), *earliest);
    EXPECT_EQ(preview->toMap().value(QStringLiteral("toDate")).value<platform::Date>(), *latest);

    const auto restored = StateRestorer::restore(m_hub, members, withoutVerification());
    ASSERT_TRUE(restored);
    EXPECT_EQ(views(*restored), views());

    // An existing package is left as it is.
    const Bytes before = contents(members.folders);
    request.folders.pop_back();
    EXPECT_FALSE(StateSaver::save(request));
    EXPECT_EQ(contents(members.folders), before);
}

// Damage to one folder's record costs that folder; the others restore, and the loss is named.
TEST_F(StateSaveRestoreTest, DamagedFolderRecordCostsOnlyThatFolder) {
    const auto first = StateSaver::foldersArchive(pointers(m_folders));
    ASSERT_TRUE(first);
    auto saved = platform::KeyedUnarchiver::unarchivedObject<SavedFolders>(*first, SavedFolders::archiveClasses());
    ASSERT_TRUE(saved);
    SavedFolders damaged = **saved;
    damaged.folders[0] = damaged.folders[0].left(100);   // the first record cut short inside its root
    const auto data = platform::KeyedArchiver::archivedData(damaged);
    ASSERT_TRUE(data);
    const QString path = QDir(m_support).filePath(QStringLiteral("savedFolders_v6"));
    overwrite(path, *data);

    const auto restored = StateRestorer::restore(m_hub, {path, {}, {}, {}, {}, {}, {}}, withoutVerification());
    ASSERT_TRUE(restored) << restored.error().toStdString();
    ASSERT_EQ(restored->folders.size(), 1U);
    EXPECT_EQ(viewOf(*restored->folders[0]), viewOf(*m_folders[1]));
    ASSERT_EQ(restored->failedFolders.size(), 1);
    EXPECT_TRUE(restored->failedFolders[0].startsWith(QStringLiteral("folder 0: ")));
}

// A folders file that is truncated, has flipped bits or is too large is refused with a reason that names it.
TEST_F(StateSaveRestoreTest, DamagedFoldersFilesAreRefusedClearly) {
    ASSERT_TRUE(StateSaver::save(quitTimeRequest()));
    const QString path = StateLocations::quitTimeMembers(m_support).folders;
    const Bytes good = contents(path);
    auto flipped = [&good](qsizetype at) {
        Bytes bytes = good;
        bytes[at] = char(bytes[at] ^ 0x10);
        return bytes;
    };
    const struct {
        const char* name;
        Bytes data;
    } cases[] = {
        {"empty", Bytes()},
        {"truncated in the head", good.left(20)},
        {"not an archive", Bytes("<?xml version=\"1.0\"?><plist/>")},
    };
    for (const auto& c : cases) {
        overwrite(path, c.data);
        const auto restored = StateRestorer::restoreFolders(m_hub, path);
        ASSERT_FALSE(restored) << c.name;
        EXPECT_TRUE(restored.error().contains(path)) << c.name << ": " << restored.error().toStdString();
    }
    // Larger than the limit, or a garbage file of 1.9 GB (both sparse): refused by the size before anything is read.
    for (const int64_t size : {StateRestorer::kMaxFoldersFileBytes + 1, int64_t(1'900'000'000)}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
        ASSERT_TRUE(file.resize(size));
        file.close();
        const auto tooLarge = StateRestorer::restoreFolders(m_hub, path);
        ASSERT_FALSE(tooLarge);
        EXPECT_TRUE(tooLarge.error().contains(QStringLiteral("bytes, more than it may")))
            << tooLarge.error().toStdString();
    }
    // Whatever stands in the file's place is named for what it is, and a FIFO is not waited for.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));
    const auto folder = StateRestorer::restoreFolders(m_hub, path);
    ASSERT_FALSE(folder);
    EXPECT_TRUE(folder.error().contains(QStringLiteral("is a folder"))) << folder.error().toStdString();
    ASSERT_TRUE(QDir().rmdir(path));
    const testing_support::ScopedFifo fifo(path);
    const auto fromFifo = StateRestorer::restoreFolders(m_hub, path);
    ASSERT_FALSE(fromFifo);
    EXPECT_TRUE(fromFifo.error().contains(QStringLiteral("is a FIFO"))) << fromFifo.error().toStdString();
}

// Every byte of a folders file of three folders, flipped in two ways: the file is never refused for it, damage costs
// at most the folder whose record holds the byte (which the restore names with its path, kept in the root), and every
// record that comes back is the record that was saved. The head's damage, the root's and the offset table's cost
// nothing: the records are found by their own checksums. (The records' own contents are the folder archives, whose
// damage tests are their own; a record lost here is decoded nowhere.)
TEST_F(StateSaveRestoreTest, EveryDamagedByteOfTheFoldersFileCostsAtMostItsOwnFolder) {
    std::vector<std::unique_ptr<MySingleFolder>> folders;
    folders.push_back(makeFolder(m_hub, m_dir.filePath(QStringLiteral("A")), 2));
    folders.push_back(makeFolder(m_hub, m_dir.filePath(QStringLiteral("B")), 1, 0.0));
    folders.push_back(makeFolder(m_hub, m_dir.filePath(QStringLiteral("C")), 5));   // a RAW file with its JPEG
    const auto data = StateSaver::foldersArchive(pointers(folders));
    ASSERT_TRUE(data);
    const auto layout = testing_support::archiveLayout(*data);
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->entries.size(), 4U);   // the root, then one record per folder
    platform::ArchiveFailure none;
    const std::shared_ptr<SavedFolders> whole = SavedFolders::read(*data, none);
    ASSERT_TRUE(whole && whole->folders.size() == 3 && whole->lost.empty());
    std::vector<std::string> faults;
    for (qsizetype at = 0; at < data->size(); ++at) {
        for (const uint8_t mask : {uint8_t(1U << (at % 8)), uint8_t(0xFF)}) {
            Bytes damaged = *data;
            damaged[at] = char(damaged[at] ^ mask);
            const std::string where = "byte " + std::to_string(at) + " xor " + std::to_string(mask) + ": ";
            platform::ArchiveFailure failure;
            const std::shared_ptr<SavedFolders> read = SavedFolders::read(damaged, failure);
            if (!read) {
                faults.push_back(where + "refused");
                continue;
            }
            const int64_t entry = layout->entryAt(at);
            std::map<int64_t, Bytes> expected = whole->folders;
            if (read->folders != expected) {
                if (entry < 1) {
                    faults.push_back(where + "a folder was lost for damage outside the records");
                    continue;
                }
                expected.erase(entry - 1);
                if (read->folders != expected || read->lost != std::vector<int64_t>{entry - 1}) {
                    faults.push_back(where + "lost or changed more than folder " + std::to_string(entry - 1));
                } else if (read->paths.find(entry - 1) == read->paths.end() ||
                           read->paths.at(entry - 1) != folders[size_t(entry - 1)]->sfFolderPath()) {
                    faults.push_back(where + "the lost folder cannot be named");
                }
            } else if (!read->lost.empty() || read->count != 3) {
                faults.push_back(where + "names a loss that did not happen");
            }
        }
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " flips, the first: " << (faults.empty() ? "" : faults[0]);

    // Through the restore: a record lost is named with its folder's path, the others come back as saved.
    Bytes damaged = *data;
    const auto& record = layout->entries[2];   // folder 1, "B"
    damaged[(record.begin + record.end) / 2] = char(damaged[(record.begin + record.end) / 2] ^ 0x04);
    const auto restored = StateRestorer::foldersFromData(m_hub, damaged, QStringLiteral("savedFolders"));
    ASSERT_TRUE(restored) << restored.error().toStdString();
    ASSERT_EQ(restored->folders.size(), 2U);
    EXPECT_EQ(viewOf(*restored->folders[0]), viewOf(*folders[0]));
    EXPECT_EQ(viewOf(*restored->folders[1]), viewOf(*folders[2]));
    ASSERT_EQ(restored->failedFolders.size(), 1);
    EXPECT_TRUE(restored->failedFolders[0].startsWith(QStringLiteral("folder 1: ")));
    EXPECT_TRUE(restored->failedFolders[0].contains(folders[1]->sfFolderPath()))
        << restored->failedFolders[0].toStdString();
}

// A thumbnails file cut where a record ends, or after its head, holds nothing damaged: the count it was written for
// says what is missing, and the restore says so as it says so of a damaged one.
TEST_F(StateSaveRestoreTest, ThumbnailsFileCutAtARecordsEndSaysWhatWasSkipped) {
    giveEveryItemAPositionThumbnail();
    ASSERT_TRUE(StateSaver::save(quitTimeRequest()));
    const StateLocations::Members members = StateLocations::quitTimeMembers(m_support);
    const Bytes folders = contents(members.folders);
    const Bytes thumbs = contents(members.thumbs);
    // The ends of the records: a record takes its length plus 24 bytes.
    std::vector<qsizetype> ends{qsizetype(StateThumbsFile::kHeaderLength)};
    while (ends.back() < thumbs.size()) {
        int64_t length = 0;
        std::memcpy(&length, thumbs.constData() + ends.back(), sizeof length);
        ends.push_back(ends.back() + 24 + qsizetype(length));
    }
    ASSERT_EQ(ends.back(), thumbs.size());
    const qsizetype count = qsizetype(ends.size()) - 1;
    ASSERT_GT(count, 2);
    for (const qsizetype kept : {qsizetype(0), qsizetype(1), count / 2, count - 1, count}) {
        SCOPED_TRACE(kept);
        overwrite(members.folders, folders);
        overwrite(members.thumbs, thumbs.left(ends[size_t(kept)]));
        const auto restored = StateRestorer::restore(m_hub, members, withoutVerification());
        ASSERT_TRUE(restored);
        EXPECT_EQ(restored->thumbsApplied, kept);
        const QString said = restored->problems.join(u'\n');
        if (kept == count) {
            EXPECT_TRUE(said.isEmpty()) << said.toStdString();
        } else {
            EXPECT_TRUE(said.contains(QStringLiteral("ends after %1 of its %2 thumbnails").arg(kept).arg(count)))
                << said.toStdString();
        }
    }
}

// A fixed series of damaged states: each is refused with a reason or restores what it holds, never anything else.
// 40 cuts and 40 flipped bits spread over the folders file, and as many over the thumbnails file.
TEST_F(StateSaveRestoreTest, SeriesOfDamagedStatesNeverRestoresGarbage) {
    giveEveryItemAPositionThumbnail();
    ASSERT_TRUE(StateSaver::save(quitTimeRequest()));
    const StateLocations::Members members = StateLocations::quitTimeMembers(m_support);
    const Bytes folders = contents(members.folders);
    const Bytes thumbs = contents(members.thumbs);
    ASSERT_FALSE(thumbs.isEmpty());
    const std::vector<FolderView> expected = views();
    int refused = 0;
    int whole = 0;
    int partial = 0;
    auto check = [&](const Bytes& foldersBytes, const Bytes& thumbsBytes) {
        overwrite(members.folders, foldersBytes);
        overwrite(members.thumbs, thumbsBytes);
        const auto restored = StateRestorer::restore(m_hub, members, withoutVerification());
        if (!restored) {
            EXPECT_FALSE(restored.error().isEmpty());
            ++refused;
            return;
        }
        const std::vector<FolderView> back = views(*restored);
        if (restored->failedFolders.isEmpty() && restored->problems.isEmpty()) {
            EXPECT_EQ(back, expected);
            ++whole;
        } else {
            ++partial;
        }
    };
    constexpr int kCases = 40;
    for (int i = 0; i < kCases; ++i) {
        const qsizetype at = folders.size() * i / kCases + i % 7;
        check(folders.left(at), thumbs);
        Bytes bytes = folders;
        bytes[at] = char(bytes[at] ^ (1 << (i % 8)));
        check(bytes, thumbs);
    }
    for (int i = 0; i < kCases; ++i) {
        const qsizetype at = thumbs.size() * i / kCases + i % 5;
        Bytes bytes = thumbs;
        bytes[at] = char(bytes[at] ^ (1 << (i % 8)));
        check(folders, bytes);
        check(folders, thumbs.left(at));
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(whole, 0);
    EXPECT_GT(partial, 0);
}

// A damaged folder record costs that folder, not the rest of the state: the additional data's positions and the
// thumbnails of the other folders' items follow them to where they stand now. Without the item counts in the root
// (as a state saved before they were kept there), the items before the lost folder keep theirs and the later ones
// are counted lost.
TEST_F(StateSaveRestoreTest, ADamagedFolderRecordKeepsWhatIsUndamaged) {
    using platform::IndexSet;
    m_folders.push_back(makeFolder(m_hub, m_dir.filePath(QStringLiteral("Lake")), 6));
    const auto size = [this](size_t i) { return int64_t(m_folders[i]->sfPicDetails_fullArray().size()); };
    const int64_t a = size(0);
    const int64_t b = size(1);
    const int64_t c = size(2);
    const auto thumbOf = [](const MySinglePic& pic) { return Bytes("thumb ") + pic.spName().toUtf8(); };
    for (const auto& folder : m_folders) {
        for (MySinglePic* pic : folder->sfPicDetails_fullArray()) {
            MySinglePic::MovPositionThumbs thumbs;
            thumbs.insert(QStringLiteral("1.000"), thumbOf(*pic));
            pic->setMovPositionThumbs(thumbs);
            pic->setMovPositions({{QStringLiteral("1.000"), QVariantMap{{QStringLiteral("seconds"), 1.0}}}});
        }
    }
    const auto index = [](int64_t i) { return QVariant::fromValue<qint64>(i); };
    QVariantList reversed;
    for (int64_t i = a + b + c - 1; i >= 0; --i) {
        reversed.append(index(i));
    }
    StateSaver::Request request = quitTimeRequest();
    request.additionalData = {
        {QStringLiteral("stateVersion"), index(903)},
        {QStringLiteral("searchString"), QStringLiteral("lake")},
        {QStringLiteral("selectedFolderIndex"), index(2)},
        {QStringLiteral("picSelectionCurrentIndex"), index(a + b + 2)},
        {QStringLiteral("selectedThumbsIndexSet"),
         QVariant::fromValue(IndexSet{1, uint64_t(a + 1), uint64_t(a + b + 1)})},
        {QStringLiteral("markedPhotosToSave"), QVariantList{index(0), index(a), index(a + b), QVariant(), QVariant()}},
        {QStringLiteral("randomIndexes"), reversed},
    };
    ASSERT_TRUE(StateSaver::save(request));
    const StateLocations::Members members = StateLocations::quitTimeMembers(m_support);
    const Bytes foldersFile = contents(members.folders);

    struct Case {
        const char* name;
        bool countsInRoot;
        int64_t current;
        IndexSet selected;
        QVariantList markers;
        int64_t thumbsLeftOut;
    };
    const Case cases[] = {
        {"counts in the root", true, a + 2, IndexSet{1, uint64_t(a + 1)},
         QVariantList{index(0), QVariant(), index(a), QVariant(), QVariant()}, b},
        {"no counts", false, -1, IndexSet{1}, QVariantList{index(0), QVariant(), QVariant(), QVariant(), QVariant()},
         b + c},
    };
    for (const Case& k : cases) {
        auto saved =
            platform::KeyedUnarchiver::unarchivedObject<SavedFolders>(foldersFile, SavedFolders::archiveClasses());
        ASSERT_TRUE(saved);
        SavedFolders damaged = **saved;
        ASSERT_EQ(damaged.itemCounts.size(), 3U) << k.name;
        damaged.folders[1] = damaged.folders[1].left(100);
        if (!k.countsInRoot) {
            damaged.itemCounts.clear();
        }
        const auto data = platform::KeyedArchiver::archivedData(damaged);
        ASSERT_TRUE(data);
        overwrite(members.folders, *data);

        const auto restored = StateRestorer::restore(m_hub, members, withoutVerification());
        ASSERT_TRUE(restored) << k.name << ": " << restored.error().toStdString();
        ASSERT_EQ(restored->folders.size(), 2U) << k.name;
        ASSERT_EQ(restored->failedFolders.size(), 1) << k.name;
        ASSERT_TRUE(restored->additionalData) << k.name;
        const QVariantMap& extra = *restored->additionalData;
        EXPECT_EQ(extra.value(QStringLiteral("searchString")).toString(), QStringLiteral("lake")) << k.name;
        EXPECT_EQ(extra.value(QStringLiteral("selectedFolderIndex")).toLongLong(), 1) << k.name;
        EXPECT_EQ(extra.value(QStringLiteral("picSelectionCurrentIndex")).toLongLong(), k.current) << k.name;
        EXPECT_TRUE(extra.value(QStringLiteral("selectedThumbsIndexSet")).value<IndexSet>() == k.selected) << k.name;
        EXPECT_EQ(extra.value(QStringLiteral("markedPhotosToSave")).toList(), k.markers) << k.name;
        // The random order holds every item that came back once, in the saved order, or is dropped when the
        // positions of some are not known.
        QVariantList order;
        for (int64_t i = a + c - 1; i >= 0; --i) {
            order.append(index(i));
        }
        EXPECT_EQ(extra.contains(QStringLiteral("randomIndexes")), k.countsInRoot) << k.name;
        if (k.countsInRoot) {
            EXPECT_EQ(extra.value(QStringLiteral("randomIndexes")).toList(), order) << k.name;
        }
        // Every thumbnail reaches its own item; those of items whose place is not known are named left out.
        int64_t withThumb = 0;
        for (const auto& folder : restored->folders) {
            for (MySinglePic* pic : folder->sfPicDetails_fullArray()) {
                const Bytes thumb = pic->movPositionThumbs().value(QStringLiteral("1.000"));
                if (!thumb.isEmpty()) {
                    EXPECT_EQ(thumb, thumbOf(*pic)) << k.name;
                    ++withThumb;
                }
            }
        }
        EXPECT_EQ(withThumb, a + b + c - k.thumbsLeftOut) << k.name;
        EXPECT_EQ(restored->thumbsLeftOut, k.thumbsLeftOut) << k.name;
        EXPECT_TRUE(
            restored->problems.join(u'\n').contains(QStringLiteral("thumbnails of items that did not come back")))
            << k.name;
    }
}

}   // namespace
