#include "media/item/ItemVerification.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemZones.h"
#include "folders/MySingleFolder.h"
#include "media/readers/TimestampCodecs.h"
#include "platform/IndexSet.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/NotificationCenter.h"
#include "tests/folders/FolderTestDoubles.h"
#include "tests/support/ArchiveLayout.h"
#include "tests/support/TestSupport.h"
#include "platform/NotificationNames.h"

#include <QtCore/QCborArray>
#include <QtCore/QCborMap>
#include <QtCore/QCborValue>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <string_view>
#include <thread>

namespace {

using folder_testing::addDependent;
using folder_testing::addItem;
using folder_testing::RecordingHub;
using platform::Archivable;
using platform::ArchiveError;
using platform::Bytes;
using platform::IndexSet;
using platform::KeyedArchiver;
using platform::KeyedUnarchiver;
using testing_support::utcDate;

// An object written key by key under a stored class name: records and items as older versions wrote them, or
// damaged ones.
struct Written : Archivable {
    Written(QString name, std::function<void(KeyedArchiver&)> keys)
        : className(std::move(name)), write(std::move(keys)) {}
    QString className;
    std::function<void(KeyedArchiver&)> write;
    QString archivedClassName() const override { return className; }
    void encode(KeyedArchiver& out) const override { write(out); }
};

// An item of the given version, name and type, with further keys.
std::shared_ptr<Written> writtenItem(
    const QString& name, DateSource type = DateSource::ExifOriginal,
    std::function<void(KeyedArchiver&)> more = [](KeyedArchiver&) {}) {
    return std::make_shared<Written>(QStringLiteral("MySinglePic"), [=](KeyedArchiver& out) {
        out.encodeInt64(91, "stateVersion");
        out.encodeString(name, "spName");
        out.encodeInt64(MySinglePic::savedValueForActualValue(type), "spType");
        more(out);
    });
}

Bytes archived(const Archivable& root) {
    const auto data = KeyedArchiver::archivedData(root);
    EXPECT_TRUE(data) << (data ? "" : platform::archiveErrorName(data.error().error).toStdString());
    return data ? *data : Bytes();
}

// Archives that other tests and the fuzzer's seed corpus start from: written to the folder named by
// HORAVANE_FOLDER_ARCHIVE_SEEDS when it is set.
void keepAsSeed(const Bytes& data, const QString& name) {
    const QString folder = qEnvironmentVariable("HORAVANE_FOLDER_ARCHIVE_SEEDS");
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        return;
    }
    QFile file(QDir(folder).filePath(name));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(data);
    }
}

struct Restored {
    std::shared_ptr<MySingleFolder> folder;
    std::vector<platform::ArchiveFailure> failures;
};

Restored restored(AppHub& hub, const Bytes& data) {
    KeyedUnarchiver unarchiver(data, MySingleFolder::archiveClasses(hub));
    Restored result{unarchiver.decodeRootObject<MySingleFolder>(), unarchiver.failures()};
    return result;
}

QStringList namesOf(const std::vector<MySinglePic*>& pics) {
    QStringList names;
    for (const MySinglePic* pic : pics) {
        names.append(pic ? pic->spName() : QStringLiteral("<null>"));
    }
    return names;
}

MySinglePic* named(const MySingleFolder& folder, const QString& name) {
    for (MySinglePic* pic : folder.sfPicDetails_fullArray()) {
        if (pic->spName() == name) {
            return pic;
        }
    }
    return nullptr;
}

using GraphView = folder_testing::FolderView;
using folder_testing::fieldsOf;
using folder_testing::sortedNamesOf;
using folder_testing::viewOf;

// The view without an item: out of the zone maps and the selection too.
GraphView without(GraphView view, const QString& name) {
    view.items.remove(name);
    view.selection.removeAll(name);
    for (auto it = view.zones.begin(); it != view.zones.end(); ++it) {
        if (it.value().typeId() == QMetaType::QStringList) {
            QStringList names = it.value().toStringList();
            names.removeAll(name);
            it.value() = names;
        }
    }
    return view;
}

// The spName stored in each object of an archive, by object id (null for the folder).
std::vector<QString> storedNames(const Bytes& data) {
    std::vector<QString> names;
    const QCborMap root = QCborValue::fromCbor(data).taggedValue().toMap();
    for (const QCborValue& entry : root.value(QLatin1StringView(KeyedArchiver::kObjectsKey)).toArray()) {
        const QCborMap object = QCborValue::fromCbor(entry.toArray().at(1).taggedValue().toByteArray()).toMap();
        names.push_back(object.value(QLatin1StringView("spName")).toString(QString()));
    }
    return names;
}

// The folder the damage tests start from: a single item, a RAW+JPEG pair and a Live Photo, zone maps, a quick
// selection and a shift.
void fillWithPairs(MySingleFolder& folder) {
    MySinglePic* single = addItem(folder, QStringLiteral("a.jpg"), utcDate(2021, 7, 1));
    MySinglePic* raw = addItem(folder, QStringLiteral("m.CR2"), utcDate(2021, 7, 4));
    addDependent(folder, *raw, QStringLiteral("m.JPG"));
    MySinglePic* still = addItem(folder, QStringLiteral("l.HEIC"), utcDate(2021, 7, 5));
    addDependent(folder, *still, QStringLiteral("l.MOV"), DateSource::MovieMetadata);
    FolderZoneMap source(QStringLiteral("Europe/Berlin"));
    source.addPic(*raw, QStringLiteral("Asia/Tokyo"));
    source.addPic(*still, QStringLiteral("Asia/Tokyo"));
    folder.setZoneMaps({source, std::nullopt});
    folder.setQuickSelection(QSet<MySinglePic*>{single, still});
    folder.setSfDateModificationsFromTimeInterval(3600.0, false);
    folder.setKeepers(1);
}

class MySingleFolderArchiveTest : public testing::Test {
protected:
    void SetUp() override {
        m_path = m_dir.filePath(QStringLiteral("Trip"));
        ASSERT_TRUE(QDir().mkpath(m_path));
    }

    RecordingHub m_hub;
    QTemporaryDir m_dir;
    QString m_path;
};

// A folder with single items, pairs of both kinds, zone maps and a quick selection. The trashed item is left
// out and every position after it is renumbered; the item not yet placed in the shown source (index -1) is kept.
TEST_F(MySingleFolderArchiveTest, FolderSurvivesARoundTrip) {
    MySingleFolder folder(m_hub, m_path, false);
    MySinglePic* a = addItem(folder, QStringLiteral("a.jpg"), utcDate(2021, 7, 1));
    MySinglePic* trashed = addItem(folder, QStringLiteral("b.jpg"), utcDate(2021, 7, 2));
    MySinglePic* unplaced = addItem(folder, QStringLiteral("c.jpg"), utcDate(2021, 7, 3));
    MySinglePic* raw = addItem(folder, QStringLiteral("m.CR2"), utcDate(2021, 7, 4));
    addDependent(folder, *raw, QStringLiteral("m.JPG"));
    MySinglePic* still = addItem(folder, QStringLiteral("l.HEIC"), utcDate(2021, 7, 5));
    addDependent(folder, *still, QStringLiteral("l.MOV"), DateSource::MovieMetadata);
    a->setIndexInSource_full(0);
    trashed->setIndexInSource_full(1);
    raw->setIndexInSource_full(2);
    still->setIndexInSource_full(3);
    trashed->setIsMovedToTrash(true);

    FolderZoneMap source(QStringLiteral("Europe/Berlin"));
    source.addPic(*trashed, QStringLiteral("Asia/Tokyo"));
    source.addPic(*unplaced, QStringLiteral("Asia/Tokyo"));
    source.addPic(*raw, QStringLiteral("America/New_York"));
    FolderZoneMap target;
    target.addPic(*still, QStringLiteral("Asia/Tokyo"));
    folder.setZoneMaps({source, target});
    folder.setQuickSelection(QSet<MySinglePic*>{a, trashed, unplaced});
    folder.setSfDateModificationsFromTimeInterval(-90061.0, false);
    folder.setColorIndex(3);
    folder.setKeepers(2);
    folder.setRenameErrors(1);
    folder.setModifyImportBecauseOfCommand(1);
    folder.setHarmonizingRawJpgsType(2);
    folder.setPerFolderImportOptions({{QStringLiteral("withEmptyExifFixDate"), 2}});
    folder.setLinkedTracksKeys(QSet<QString>{QStringLiteral("track-1")});
    folder.setFolderSortGeneral(4);
    folder.setLastKnownModDateTime(utcDate(2021, 8, 1));

    const Bytes data = archived(folder);
    keepAsSeed(data, QStringLiteral("round-trip.archive"));
    const Restored copy = restored(m_hub, data);
    ASSERT_TRUE(copy.folder);
    ASSERT_TRUE(copy.failures.empty());
    MySingleFolder& back = *copy.folder;
    EXPECT_EQ(namesOf(back.sfPicDetails_fullArray()), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("c.jpg"),
                                                                   QStringLiteral("m.CR2"), QStringLiteral("l.HEIC")}));
    EXPECT_EQ(back.sfPics(), 4);
    MySinglePic* backA = named(back, QStringLiteral("a.jpg"));
    MySinglePic* backUnplaced = named(back, QStringLiteral("c.jpg"));
    MySinglePic* backRaw = named(back, QStringLiteral("m.CR2"));
    MySinglePic* backStill = named(back, QStringLiteral("l.HEIC"));
    ASSERT_TRUE(backA && backUnplaced && backRaw && backStill);
    EXPECT_EQ(backUnplaced->indexInSource_full(), -1);
    for (MySinglePic* pic : back.sfPicDetails_fullArray()) {
        EXPECT_EQ(pic->spSingleRealFolder(), &back);
    }

    // The groups are linked again, each dependent listed with its kind.
    ASSERT_TRUE(backRaw->bundleDependentImage());
    EXPECT_EQ(backRaw->bundleDependentImage()->spName(), QStringLiteral("m.JPG"));
    EXPECT_EQ(backRaw->bundleDependentImage()->bundleMasterImage(), backRaw);
    ASSERT_TRUE(backStill->bundleDependentImage());
    EXPECT_EQ(backStill->bundleDependentImage()->spName(), QStringLiteral("l.MOV"));
    EXPECT_EQ(back.bundleDependentsRawAndJPG(), std::vector<MySinglePic*>{backRaw->bundleDependentImage()});
    EXPECT_EQ(back.bundleDependentsLivePhotos(), std::vector<MySinglePic*>{backStill->bundleDependentImage()});
    EXPECT_FALSE(backA->bundleDependentImage());

    // Zone maps and the quick selection name the same items as before, without the trashed one.
    const std::optional<FolderZoneMap> backSource = back.sourceTimeZones();
    ASSERT_TRUE(backSource);
    EXPECT_EQ(backSource->defaultName(), QStringLiteral("Europe/Berlin"));
    using Members = std::vector<const MySinglePic*>;
    EXPECT_EQ(backSource->picsWithZoneName(QStringLiteral("Asia/Tokyo")), Members{backUnplaced});
    EXPECT_EQ(backSource->picsWithZoneName(QStringLiteral("America/New_York")), Members{backRaw});
    const std::optional<FolderZoneMap> backTarget = back.targetTimeZones();
    ASSERT_TRUE(backTarget);
    EXPECT_TRUE(backTarget->defaultName().isNull());
    EXPECT_EQ(backTarget->picsWithZoneName(QStringLiteral("Asia/Tokyo")), std::vector<const MySinglePic*>{backStill});
    EXPECT_EQ(back.quickSelection(), (QSet<MySinglePic*>{backA, backUnplaced}));

    // The record's own values.
    EXPECT_FALSE(back.isDisconnected());
    EXPECT_EQ(back.sfFolderPath(), m_path);
    EXPECT_EQ(back.sfFolder(), QStringLiteral("Trip"));
    EXPECT_EQ(back.sfDateModificationsTimeInterval(), -90061.0);
    EXPECT_TRUE(back.hasChangedDirection());
    EXPECT_EQ(back.sfDateModifications().value(MySingleFolder::kDmDays), QStringLiteral("1"));
    EXPECT_EQ(back.colorIndex(), 3);
    EXPECT_EQ(back.keepers(), 2);
    EXPECT_EQ(back.renameErrors(), 1);
    EXPECT_EQ(back.modifyImportBecauseOfCommand(), 1);
    EXPECT_EQ(back.rawJpgHarmonizing(), RawJpgHarmonizing::BeyondStrict);
    EXPECT_EQ(back.perFolderImportOptions(), folder.perFolderImportOptions());
    EXPECT_EQ(back.linkedTracksKeys(), folder.linkedTracksKeys());
    EXPECT_EQ(back.folderSortGeneral(), 4);
    EXPECT_EQ(back.lastKnownModDateTime(), utcDate(2021, 8, 1));
    EXPECT_EQ(back.firstChangedPicIndex(), -1);
    EXPECT_EQ(back.lastChangedPicIndex(), -2);
}

// Every position read from an archive is checked: an item that fails keeps its place as a gap, so the positions
// after it still name the right items; positions past the list, at a gap or at a repeated item are dropped, and
// so are group positions that name no free dependent. What does not hold together is reported.
TEST_F(MySingleFolderArchiveTest, StoredPositionsAreCheckedAndDropped) {
    const auto p0 = writtenItem(QStringLiteral("p0.jpg"), DateSource::ExifOriginal, [](KeyedArchiver& out) {
        out.encodeInt64(-1, "bundleDependentsRawAndJPGIndex");
        out.encodeInt64(5, "bundleDependentsLivePhotosIndex");   // past the list
    });
    const auto broken = writtenItem(QStringLiteral("broken.jpg"), DateSource::ExifOriginal, [](KeyedArchiver& out) {
        out.encodeString(QStringLiteral("not a number"), "format");
    });
    const auto p2 = writtenItem(QStringLiteral("p2.CR2"), DateSource::ExifOriginal,
                                [](KeyedArchiver& out) { out.encodeInt64(0, "bundleDependentsRawAndJPGIndex"); });
    const auto p3 = writtenItem(QStringLiteral("p3.CR2"), DateSource::ExifOriginal, [](KeyedArchiver& out) {
        out.encodeInt64(0, "bundleDependentsRawAndJPGIndex");   // already taken by p2
    });
    const auto dependent = writtenItem(QStringLiteral("p2.JPG"), DateSource::ExifOriginal,
                                       [](KeyedArchiver& out) { out.encodeBool(true, "isBundleDependentImage"); });
    Written folder(QStringLiteral("MySingleFolder"), [&](KeyedArchiver& out) {
        out.encodeInt64(90, "stateVersion");
        out.encodeObjectArray(std::vector<const Archivable*>{p0.get(), broken.get(), p2.get(), p3.get(), p2.get()},
                              "sfPicDetails");
        out.encodeObjectArray(std::vector<const Archivable*>{dependent.get()}, "bundleDependentsRawAndJPG");
        out.encodeIndexSet(IndexSet{0, 1, 2, 4, 7, uint64_t(1) << 40}, "quickSelectionIndexSet");
        out.encodeValue(QVariantMap{{QStringLiteral("_DEFAULT"), 3},
                                    {QStringLiteral("Asia/Tokyo"), QVariant::fromValue(IndexSet{1, 2, 4, 9})},
                                    {QStringLiteral("Europe/Paris"), QStringLiteral("not a set")}},
                        "sourceTimeZones");
        IndexSet huge;
        huge.insertRange(0, IndexSet::kMaxIndex);   // a range that must not be walked index by index
        out.encodeValue(QVariantMap{{QStringLiteral("UTC"), QVariant::fromValue(huge)}}, "targetTimeZones");
    });
    const Bytes data = archived(folder);
    keepAsSeed(data, QStringLiteral("damaged-positions.archive"));
    const Restored copy = restored(m_hub, data);
    ASSERT_TRUE(copy.folder);
    // The broken item, the repeated reference, a position past its list and one already taken: each reported.
    QStringList reported;
    for (const platform::ArchiveFailure& failure : copy.failures) {
        reported.append(platform::archiveErrorName(failure.error) + u' ' + failure.key);
    }
    reported.sort();
    EXPECT_EQ(reported, (QStringList{QStringLiteral("InconsistentGraph sfPicDetails[0]"),
                                     QStringLiteral("InconsistentGraph sfPicDetails[3]"),
                                     QStringLiteral("InconsistentGraph sfPicDetails[4]"),
                                     QStringLiteral("TypeMismatch format")}));

    const MySingleFolder& back = *copy.folder;
    EXPECT_EQ(namesOf(back.sfPicDetails_fullArray()),
              (QStringList{QStringLiteral("p0.jpg"), QStringLiteral("p2.CR2"), QStringLiteral("p3.CR2")}));
    MySinglePic* backP0 = named(back, QStringLiteral("p0.jpg"));
    MySinglePic* backP2 = named(back, QStringLiteral("p2.CR2"));
    MySinglePic* backP3 = named(back, QStringLiteral("p3.CR2"));
    EXPECT_FALSE(backP0->bundleDependentImage());
    ASSERT_TRUE(backP2->bundleDependentImage());
    EXPECT_EQ(backP2->bundleDependentImage()->bundleMasterImage(), backP2);
    EXPECT_FALSE(backP3->bundleDependentImage());
    EXPECT_EQ(back.quickSelection(), (QSet<MySinglePic*>{backP0, backP2}));
    const std::optional<FolderZoneMap> source = back.sourceTimeZones();
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->defaultName().isNull());
    EXPECT_EQ(source->zoneNames(), QStringList{QStringLiteral("Asia/Tokyo")});
    EXPECT_EQ(source->picsWithZoneName(QStringLiteral("Asia/Tokyo")), std::vector<const MySinglePic*>{backP2});
    EXPECT_EQ(sortedNamesOf(back.targetTimeZones()->picsWithZoneName(QStringLiteral("UTC"))),
              (QStringList{QStringLiteral("p0.jpg"), QStringLiteral("p2.CR2"), QStringLiteral("p3.CR2")}));
}

// A master's claim on a dependent counts only when it holds: the two files are named alike but for the extension.
// A claim that fails never pairs, even when it is read first; the claim that holds takes the dependent, and a
// dependent whose only claim fails stays single.
TEST_F(MySingleFolderArchiveTest, ClaimThatFailsItsCheckNeverPairs) {
    const auto claims = [](int64_t position) {
        return [position](KeyedArchiver& out) { out.encodeInt64(position, "bundleDependentsRawAndJPGIndex"); };
    };
    const auto wrong =
        writtenItem(QStringLiteral("a.CR2"), DateSource::ExifOriginal, claims(0));   // read first, another shot's name
    const auto right = writtenItem(QStringLiteral("m.CR2"), DateSource::ExifOriginal, claims(0));
    const auto lone = writtenItem(QStringLiteral("x.CR2"), DateSource::ExifOriginal, claims(1));
    const auto jpeg = writtenItem(QStringLiteral("m.JPG"), DateSource::ExifOriginal,
                                  [](KeyedArchiver& out) { out.encodeBool(true, "isBundleDependentImage"); });
    const auto other = writtenItem(QStringLiteral("y.JPG"), DateSource::ExifOriginal,
                                   [](KeyedArchiver& out) { out.encodeBool(true, "isBundleDependentImage"); });
    Written folder(QStringLiteral("MySingleFolder"), [&](KeyedArchiver& out) {
        out.encodeInt64(90, "stateVersion");
        out.encodeObjectArray(std::vector<const Archivable*>{wrong.get(), right.get(), lone.get()}, "sfPicDetails");
        out.encodeObjectArray(std::vector<const Archivable*>{jpeg.get(), other.get()}, "bundleDependentsRawAndJPG");
    });
    const Restored copy = restored(m_hub, archived(folder));
    ASSERT_TRUE(copy.folder);
    QStringList reported;
    for (const platform::ArchiveFailure& failure : copy.failures) {
        reported.append(platform::archiveErrorName(failure.error) + u' ' + failure.key);
    }
    EXPECT_TRUE(reported.contains(QStringLiteral("InconsistentGraph sfPicDetails[0]")))
        << reported.join(u',').toStdString();
    EXPECT_TRUE(reported.contains(QStringLiteral("InconsistentGraph sfPicDetails[2]")))
        << reported.join(u',').toStdString();
    const MySingleFolder& back = *copy.folder;
    MySinglePic* backRight = named(back, QStringLiteral("m.CR2"));
    ASSERT_TRUE(backRight && backRight->bundleDependentImage());
    EXPECT_EQ(backRight->bundleDependentImage()->spName(), QStringLiteral("m.JPG"));
    EXPECT_FALSE(named(back, QStringLiteral("a.CR2"))->bundleDependentImage());
    EXPECT_FALSE(named(back, QStringLiteral("x.CR2"))->bundleDependentImage());
    MySinglePic* single = named(back, QStringLiteral("y.JPG"));   // kept, as a single item
    ASSERT_TRUE(single);
    EXPECT_FALSE(single->bundleMasterImage());
    EXPECT_TRUE(back.bundleDependentsRawAndJPG().size() == 1);
}

// A value of another kind fails only the object that holds it: an item is left out, while a folder whose own
// value is wrong yields no record (and its items go with it).
TEST_F(MySingleFolderArchiveTest, ValueOfAnotherKindFailsOnlyItsObject) {
    const auto good = writtenItem(QStringLiteral("good.jpg"));
    const auto swapped = writtenItem(QStringLiteral("swapped.jpg"), DateSource::ExifOriginal,
                                     [](KeyedArchiver& out) { out.encodeString(QStringLiteral("yes"), "isKeeper"); });
    for (const bool folderSwapped : {false, true}) {
        SCOPED_TRACE(folderSwapped);
        Written folder(QStringLiteral("MySingleFolder"), [&](KeyedArchiver& out) {
            out.encodeInt64(90, "stateVersion");
            out.encodeObjectArray(std::vector<const Archivable*>{swapped.get(), good.get()}, "sfPicDetails");
            if (folderSwapped) {
                out.encodeString(QStringLiteral("2"), "sfEditMode");
            }
        });
        const Restored copy = restored(m_hub, archived(folder));
        ASSERT_FALSE(copy.failures.empty());
        if (folderSwapped) {
            EXPECT_FALSE(copy.folder);
            EXPECT_TRUE(std::any_of(copy.failures.cbegin(), copy.failures.cend(), [](const auto& failure) {
                return failure.objectId == 0 && failure.key == QStringLiteral("sfEditMode");
            }));
        } else {
            ASSERT_TRUE(copy.folder);
            EXPECT_EQ(namesOf(copy.folder->sfPicDetails_fullArray()), QStringList{QStringLiteral("good.jpg")});
        }
    }
}

// A cut anywhere never crashes; a cut inside the last object loses that object alone (the Live Photo movie,
// written last), and its master is left single.
TEST_F(MySingleFolderArchiveTest, TruncatedArchiveLosesOnlyTheObjectsCut) {
    MySingleFolder folder(m_hub, m_path, false);
    addItem(folder, QStringLiteral("a.jpg"), utcDate(2021, 7, 1));
    MySinglePic* raw = addItem(folder, QStringLiteral("m.CR2"), utcDate(2021, 7, 4));
    addDependent(folder, *raw, QStringLiteral("m.JPG"));
    MySinglePic* still = addItem(folder, QStringLiteral("l.HEIC"), utcDate(2021, 7, 5));
    addDependent(folder, *still, QStringLiteral("l.MOV"), DateSource::MovieMetadata);
    const Bytes data = archived(folder);
    keepAsSeed(data, QStringLiteral("pairs.archive"));

    const Restored cut = restored(m_hub, data.left(data.size() - 1));
    ASSERT_TRUE(cut.folder);
    EXPECT_FALSE(cut.failures.empty());
    EXPECT_EQ(namesOf(cut.folder->sfPicDetails_fullArray()),
              (QStringList{QStringLiteral("a.jpg"), QStringLiteral("m.CR2"), QStringLiteral("l.HEIC")}));
    EXPECT_TRUE(cut.folder->bundleDependentsLivePhotos().empty());
    EXPECT_FALSE(named(*cut.folder, QStringLiteral("l.HEIC"))->bundleDependentImage());
    EXPECT_TRUE(named(*cut.folder, QStringLiteral("m.CR2"))->bundleDependentImage());

    for (qsizetype length = 0; length < data.size(); length += 5) {
        SCOPED_TRACE(length);
        const Restored shorter = restored(m_hub, data.left(length));
        if (shorter.folder) {
            EXPECT_LE(shorter.folder->fullMediaCount(), 5);
        }
    }
}

// A folder removed from disk restores disconnected: the name it had, its last known path, every file missing;
// its modification date is not written again while it cannot be reached.
TEST_F(MySingleFolderArchiveTest, UnreachableFolderRestoresDisconnected) {
    MySingleFolder folder(m_hub, m_path, false);
    folder.setSfFolder(QStringLiteral("Trip to Kyoto"));
    folder.setLastKnownModDateTime(utcDate(2021, 8, 1));
    MySinglePic* raw = addItem(folder, QStringLiteral("m.CR2"), utcDate(2021, 7, 4));
    addDependent(folder, *raw, QStringLiteral("m.JPG"));
    const Bytes data = archived(folder);
    ASSERT_TRUE(QDir(m_path).removeRecursively());

    const Restored first = restored(m_hub, data);
    ASSERT_TRUE(first.folder);
    const MySingleFolder& back = *first.folder;
    EXPECT_TRUE(back.isDisconnected());
    EXPECT_EQ(back.sfFolder(), QStringLiteral("Trip to Kyoto"));
    EXPECT_EQ(back.sfLastKnownFolderPath(), m_path);
    EXPECT_EQ(back.sfFolderPath(), m_path);
    EXPECT_FALSE(back.sfFolderReference());
    const MySinglePic* backRaw = named(back, QStringLiteral("m.CR2"));
    ASSERT_TRUE(backRaw && backRaw->bundleDependentImage());
    EXPECT_EQ(backRaw->verification().fileUnchangedState(), MySinglePic::FileState::Missing);
    EXPECT_EQ(backRaw->bundleDependentImage()->verification().fileUnchangedState(), MySinglePic::FileState::Missing);
    EXPECT_EQ(back.lastKnownModDateTime(), utcDate(2021, 8, 1));

    const Restored second = restored(m_hub, archived(back));
    ASSERT_TRUE(second.folder);
    EXPECT_TRUE(second.folder->isDisconnected());
    EXPECT_FALSE(second.folder->lastKnownModDateTime());
}

struct RecordCase {
    const char* name;
    int64_t version;
    std::function<void(KeyedArchiver&)> keys;
    std::function<void(MySingleFolder&)> check;
};

// Records written by older versions.
TEST_F(MySingleFolderArchiveTest, OlderRecordsAreUpgradedWhileRead) {
    const auto item = writtenItem(QStringLiteral("a.jpg"), DateSource::ExifOriginal,
                                  [](KeyedArchiver& out) { out.encodeInt64(3, "importedState"); });
    const RecordCase kCases[] = {
        {"v70NegativeShiftRunsBackwards", 70,
         [](KeyedArchiver& out) { out.encodeDouble(-60.0, "sfDateModificationsTimeInterval"); },
         [](MySingleFolder& folder) { EXPECT_TRUE(folder.hasChangedDirection()); }},
        {"v70TakesNoStoredDirection", 70,
         [](KeyedArchiver& out) {
             out.encodeDouble(0.0, "sfDateModificationsTimeInterval");
             out.encodeBool(true, "hasChangedDirection");
         },
         [](MySingleFolder& folder) { EXPECT_FALSE(folder.hasChangedDirection()); }},
        {"v71TakesTheStoredDirection", 71,
         [](KeyedArchiver& out) {
             out.encodeDouble(0.0, "sfDateModificationsTimeInterval");
             out.encodeBool(true, "hasChangedDirection");
         },
         [](MySingleFolder& folder) {
             EXPECT_TRUE(folder.hasChangedDirection());
             EXPECT_EQ(folder.sfDateModifications().value(MySingleFolder::kDmDirection), QStringLiteral("-"));
         }},
        {"v80ItemsAreRecheckedAfterLoading", 80, [](KeyedArchiver&) {},
         [](MySingleFolder& folder) {
             EXPECT_EQ(importedState::number(folder.sfPicDetailsAtIndex(0)->importedState()), 7);
         }},
        {"v90KeepsTheItemsStates", 90, [](KeyedArchiver&) {},
         [](MySingleFolder& folder) {
             EXPECT_EQ(importedState::number(folder.sfPicDetailsAtIndex(0)->importedState()), 3);
         }},
        {"OlderOptionKeyIsRenamed", 90,
         [](KeyedArchiver& out) {
             out.encodeValue(QVariantMap{{QStringLiteral("withoutExifFixDate"), 2}}, "perFolderImportOptions");
         },
         [](MySingleFolder& folder) {
             EXPECT_EQ(folder.perFolderImportOptions(), (QVariantMap{{QStringLiteral("withEmptyExifFixDate"), 2}}));
         }},
        {"ColorIndexKeepsSixteenBits", 90, [](KeyedArchiver& out) { out.encodeInt64(0x10005, "colorIndex"); },
         [](MySingleFolder& folder) { EXPECT_EQ(folder.colorIndex(), 5); }},
    };
    for (const RecordCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Written folder(QStringLiteral("MySingleFolder"), [&](KeyedArchiver& out) {
            out.encodeInt64(c.version, "stateVersion");
            out.encodeObjectArray(std::vector<const Archivable*>{item.get()}, "sfPicDetails");
            c.keys(out);
        });
        const Bytes data = archived(folder);
        keepAsSeed(data, QStringLiteral("%1.archive").arg(QLatin1StringView(c.name)));
        const Restored copy = restored(m_hub, data);
        ASSERT_TRUE(copy.folder);
        ASSERT_EQ(copy.folder->count(), 1);
        c.check(*copy.folder);
    }
}

// Before version 64 a record could list dependents whose master was gone: they are dropped, a Live Photo movie
// dated by a metadata date it lacks is dated by its header again, and the state tray hears of the conversion.
TEST_F(MySingleFolderArchiveTest, RecordsBeforeVersion64DropMasterlessDependents) {
    const auto master = writtenItem(QStringLiteral("l.HEIC"), DateSource::ExifOriginal,
                                    [](KeyedArchiver& out) { out.encodeInt64(0, "bundleDependentsLivePhotosIndex"); });
    const auto movie = writtenItem(QStringLiteral("l.MOV"), DateSource::MovieMetadata, [](KeyedArchiver& out) {
        out.encodeBool(true, "isBundleDependentImage");
        out.encodeValue(QVariantMap{{QStringLiteral("QTMvhdCreaDateData"), QByteArray(4, '\1')}},
                        "singlePicAttributes");
    });
    const auto orphan = writtenItem(QStringLiteral("x.JPG"), DateSource::ExifOriginal,
                                    [](KeyedArchiver& out) { out.encodeBool(true, "isBundleDependentImage"); });
    Written folder(QStringLiteral("MySingleFolder"), [&](KeyedArchiver& out) {
        out.encodeInt64(63, "stateVersion");
        out.encodeObjectArray(std::vector<const Archivable*>{master.get()}, "sfPicDetails");
        out.encodeObjectArray(std::vector<const Archivable*>{orphan.get()}, "bundleDependentsRawAndJPG");
        out.encodeObjectArray(std::vector<const Archivable*>{movie.get()}, "bundleDependentsLivePhotos");
    });
    std::vector<int64_t> changes;
    const auto token = platform::NotificationCenter::main().observe(
        notifications::kExpertRelevantChangeWasMade, [&changes](const platform::Notification& notification) {
            changes.push_back(notification.userInfo.value(QStringLiteral("changeType")).toLongLong());
        });
    const Bytes data = archived(folder);
    keepAsSeed(data, QStringLiteral("version-63.archive"));
    const Restored copy = restored(m_hub, data);
    ASSERT_TRUE(copy.folder);
    EXPECT_TRUE(copy.folder->bundleDependentsRawAndJPG().empty());
    EXPECT_EQ(copy.folder->fullMediaCount(), 2);
    ASSERT_EQ(copy.folder->bundleDependentsLivePhotos().size(), 1u);
    EXPECT_EQ(copy.folder->bundleDependentsLivePhotos()[0]->spType(), DateSource::MovieHeaderCreation);
    EXPECT_EQ(changes, std::vector<int64_t>{34});
}

// A still dated by its EXIF original stamp (with its offset time when given), as an older version stored it: the
// item date and the OLD date as that version had read the stamp, and the major date differences it had found.
std::shared_ptr<Written> exifItem(
    const QString& name, const char* stamp, const char* offset, platform::Date read, MajorDateDifferences majorBits,
    std::function<void(KeyedArchiver&)> more = [](KeyedArchiver&) {}) {
    return writtenItem(name, DateSource::ExifOriginal, [=](KeyedArchiver& out) {
        QVariantMap attributes{{QStringLiteral("ExifDateTimeOriginalData"), Bytes(stamp) + '\0'}};
        if (offset) {
            attributes.insert(QStringLiteral("ExifOffsetTimeOriginalData"), Bytes(offset) + '\0');
        }
        out.encodeValue(attributes, "singlePicAttributes");
        out.encodeDate(read, "spDateTimeOriginal");
        out.encodeDate(read, "exifDateTimeOriginalOLD");
        out.encodeInt64(int64_t(majorBits.number()), "majorDateDifferenceType");
        more(out);
    });
}

struct DateUpgradeCase {
    const char* name;
    int64_t version;
    std::vector<std::shared_ptr<Written>> pics;
    std::vector<std::shared_ptr<Written>> rawJpgDependents;
    std::vector<std::shared_ptr<Written>> livePhotoDependents;
    bool convertFormatFour;   // the items are then converted as the conversion of format-4 states does
    std::function<void(MySingleFolder&)> check;
};

// Dates that older versions computed otherwise are computed anew: a retyped Live Photo movie (before version 64),
// the major date differences (before 90) in the folder's source zone, and format-4 items in the system zone.
TEST_F(MySingleFolderArchiveTest, OlderRecordsComputeTheirDatesAnew) {
    const folder_testing::ScopedSystemZone tokyo("Asia/Tokyo");   // the folders' source zone is Berlin's
    constexpr MajorDateDifferences kZoneBit = MajorDateDifference::EmbeddedZoneDisagrees;
    constexpr MajorDateDifferences kNoBits;
    constexpr MajorDateDifferences kApartBit = MajorDateDifference::GroupMembersApart;
    constexpr MajorDateDifferences kDivergenceBit = MajorDateDifference::GroupDivergence;
    const platform::Date july = utcDate(2021, 7, 4, 8, 30);   // 10:30 in Berlin

    // Stale differences: an offset that agrees with Berlin, one that does not, one not marked; a pair 600 s apart
    // of which only the JPEG holds local time.
    const auto differences = [&] {
        return std::vector<std::shared_ptr<Written>>{
            exifItem(QStringLiteral("agrees.jpg"), "2021:07:04 10:30:00", "+02:00", july, kZoneBit),
            exifItem(QStringLiteral("disagrees.jpg"), "2021:07:04 10:30:00", "+05:00", july, kZoneBit),
            exifItem(QStringLiteral("unmarked.jpg"), "2021:07:04 10:30:00", "+05:00", july, kNoBits),
            exifItem(QStringLiteral("g.cr2"), "2021:07:04 10:30:00", "+02:00", july, kZoneBit,
                     [](KeyedArchiver& out) { out.encodeInt64(0, "bundleDependentsRawAndJPGIndex"); }),
        };
    };
    const auto pairedJpeg = [&] {
        return exifItem(QStringLiteral("g.jpg"), "2021:07:04 10:40:00", nullptr, july.addingTimeInterval(600), kZoneBit,
                        [](KeyedArchiver& out) { out.encodeBool(true, "isBundleDependentImage"); });
    };
    const platform::Date header = utcDate(2019, 7, 24, 8, 25, 40);
    const Bytes headerData = TimestampCodecs::mvhdDataFromDate(header).value();
    const auto bits = [](const MySingleFolder& folder, const char* name) {
        const MySinglePic* pic = named(folder, QString::fromLatin1(name));
        return pic ? pic->zones().majorDateDifferenceType() : MajorDateDifferences::fromNumber(~0ull);
    };

    const DateUpgradeCase kCases[] = {
        {"v89MarkedDifferencesAreRecomputedInTheSourceZone",
         89,
         differences(),
         {pairedJpeg()},
         {},
         false,
         [&](MySingleFolder& folder) {
             EXPECT_EQ(bits(folder, "agrees.jpg"), kNoBits);
             EXPECT_EQ(bits(folder, "disagrees.jpg"), kZoneBit);
             EXPECT_EQ(bits(folder, "unmarked.jpg"), kNoBits);
             // Only the JPEG holds local time: the pair diverges and its members are apart.
             EXPECT_EQ(bits(folder, "g.cr2"), kApartBit | kDivergenceBit);
             ASSERT_EQ(folder.bundleDependentsRawAndJPG().size(), 1u);
             EXPECT_EQ(folder.bundleDependentsRawAndJPG()[0]->zones().majorDateDifferenceType(), kNoBits);
         }},
        {"v90KeepsTheStoredDifferences",
         90,
         differences(),
         {pairedJpeg()},
         {},
         false,
         [&](MySingleFolder& folder) {
             EXPECT_EQ(bits(folder, "agrees.jpg"), kZoneBit);
             EXPECT_EQ(bits(folder, "unmarked.jpg"), kNoBits);
             EXPECT_EQ(bits(folder, "g.cr2"), kZoneBit);
             EXPECT_EQ(folder.bundleDependentsRawAndJPG()[0]->zones().majorDateDifferenceType(), kZoneBit);
         }},
        {"v63RetypedLivePhotoMovieIsDatedByItsHeader",
         63,
         {exifItem(QStringLiteral("l.HEIC"), "2019:07:24 10:25:40", nullptr, header, kNoBits,
                   [](KeyedArchiver& out) { out.encodeInt64(0, "bundleDependentsLivePhotosIndex"); })},
         {},
         {writtenItem(QStringLiteral("l.MOV"), DateSource::MovieMetadata,
                      [&](KeyedArchiver& out) {
                          out.encodeBool(true, "isBundleDependentImage");
                          out.encodeDate(utcDate(2000, 1, 1), "spDateTimeOriginal");   // the metadata date it lacks
                          out.encodeValue(QVariantMap{{QStringLiteral("QTMvhdCreaDateData"), headerData}},
                                          "singlePicAttributes");
                      })},
         false,
         [&](MySingleFolder& folder) {
             ASSERT_EQ(folder.bundleDependentsLivePhotos().size(), 1u);
             const MySinglePic* movie = folder.bundleDependentsLivePhotos()[0];
             EXPECT_EQ(movie->spType(), DateSource::MovieHeaderCreation);
             EXPECT_EQ(movie->dates().spDateTimeOriginal(), header);
             EXPECT_EQ(movie->dates().exifDateTimeOriginalOLD(), header);
         }},
        {"FormatFourItemsAreReadAndCheckedInTheSystemZone",
         40,
         {exifItem(QStringLiteral("local.jpg"), "2021:07:04 10:30:00", nullptr, utcDate(2021, 7, 4, 10, 30), kNoBits),
          exifItem(QStringLiteral("offset.jpg"), "2021:07:04 10:30:00", "+02:00", july, kNoBits)},
         {},
         {},
         true,
         [&](MySingleFolder& folder) {
             const MySinglePic* local = named(folder, QStringLiteral("local.jpg"));
             ASSERT_TRUE(local);
             EXPECT_EQ(local->dates().spDateTimeOriginal(), utcDate(2021, 7, 4, 1, 30));   // 10:30 in Tokyo
             EXPECT_EQ(local->dates().exifDateTimeOriginalOLD(), utcDate(2021, 7, 4, 1, 30));
             // An offset time names its instant, which Tokyo's reading of the stamp misses by seven hours.
             EXPECT_EQ(named(folder, QStringLiteral("offset.jpg"))->dates().spDateTimeOriginal(), july);
             EXPECT_EQ(bits(folder, "offset.jpg"), kZoneBit);
         }},
    };
    for (const DateUpgradeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Written folder(QStringLiteral("MySingleFolder"), [&](KeyedArchiver& out) {
            out.encodeInt64(c.version, "stateVersion");
            out.encodeObjectArray(c.pics, "sfPicDetails");
            out.encodeObjectArray(c.rawJpgDependents, "bundleDependentsRawAndJPG");
            out.encodeObjectArray(c.livePhotoDependents, "bundleDependentsLivePhotos");
            out.encodeValue(QVariantMap{{QStringLiteral("_DEFAULT"), QStringLiteral("Europe/Berlin")}},
                            "sourceTimeZones");
        });
        const Bytes data = archived(folder);
        keepAsSeed(data, QStringLiteral("%1.archive").arg(QLatin1StringView(c.name)));
        const Restored copy = restored(m_hub, data);
        ASSERT_TRUE(copy.folder);
        EXPECT_TRUE(copy.failures.empty());
        if (c.convertFormatFour) {
            for (MySinglePic* pic : copy.folder->sfPicDetails_fullArray()) {
                pic->convertPre5stateInfos();
            }
        }
        c.check(*copy.folder);
    }
}

// Every key of the record's table set to a value no new record holds, archived, read and compared; the keys the
// record writes itself (its media, groups, zone maps, selection and where the folder is) are checked one by one,
// the last of them once more with the folder gone. The keys written are exactly the table's.
TEST_F(MySingleFolderArchiveTest, EveryStoredKeyIsWrittenAndReadBack) {
    MySingleFolder folder(m_hub, m_path, false);
    fillWithPairs(folder);
    folder.setSfFolder(QStringLiteral("Trip to Kyoto"));
    const auto fields = MySingleFolder::archivedFields();
    const MySingleFolder fresh(m_hub, m_path, false);
    QSet<QString> customKeys;
    for (int row = 0; row < int(fields.size()); ++row) {
        const auto& field = fields[size_t(row)];
        if (field.kind == platform::ArchivedKind::Custom) {
            customKeys.insert(QString::fromLatin1(field.key));
            continue;
        }
        SCOPED_TRACE(field.key);
        // A backward shift, so that the direction read back agrees with the stored one; the RAW+JPEG options take
        // a number that names an option other than the first (any other number reads as the first).
        const std::string_view key = field.key;
        const QVariant value = key == "sfDateModificationsTimeInterval" ? QVariant(-90061.5 - row)
                               : key == "harmonizingRawJpgsType"        ? QVariant(qint64(2))
                               : key == "rawJpgDisplayType"             ? QVariant(qint64(1))
                                                            : testing_support::archivedSample(field.kind, row);
        field.set(folder, value);
        EXPECT_NE(field.get(folder), field.get(fresh)) << "the sample is what a new record holds";
    }
    EXPECT_EQ(customKeys, (QSet<QString>{QStringLiteral("sfFolderPath_OLD"), QStringLiteral("sfFolder_lastKnown"),
                                         QStringLiteral("sfPicDetails"), QStringLiteral("bundleDependentsRawAndJPG"),
                                         QStringLiteral("bundleDependentsLivePhotos"), QStringLiteral("sfSecBookmark"),
                                         QStringLiteral("sfUnSecBookmark"), QStringLiteral("sourceTimeZones"),
                                         QStringLiteral("targetTimeZones"), QStringLiteral("quickSelectionIndexSet")}));

    const Bytes data = archived(folder);
    const Restored copy = restored(m_hub, data);
    ASSERT_TRUE(copy.folder);
    EXPECT_TRUE(copy.failures.empty());
    for (const auto& field : fields) {
        if (field.kind != platform::ArchivedKind::Custom) {
            SCOPED_TRACE(field.key);
            EXPECT_EQ(field.get(*copy.folder), field.get(folder));
        }
    }
    QSet<QString> expectedKeys{QStringLiteral("$class"), QStringLiteral("stateVersion")};
    for (const auto& field : fields) {
        expectedKeys.insert(QString::fromLatin1(field.key));
    }
    EXPECT_EQ(testing_support::storedKeys(data).at(0), expectedKeys);

    // The keys the record writes itself.
    GraphView expected = viewOf(folder);
    expected.record.insert(QStringLiteral("sfFolder"), QStringLiteral("Trip"));   // the folder's name on disk
    EXPECT_EQ(viewOf(*copy.folder), expected);
    EXPECT_EQ(copy.folder->sfFolderReference(), folder.sfFolderReference());
    ASSERT_TRUE(QDir(m_path).removeRecursively());
    const Restored gone = restored(m_hub, data);
    ASSERT_TRUE(gone.folder);
    EXPECT_TRUE(gone.folder->isDisconnected());
    EXPECT_EQ(gone.folder->sfFolder(), QStringLiteral("Trip to Kyoto"));
    EXPECT_EQ(gone.folder->sfLastKnownFolderPath(), m_path);
}

// A restore decodes folders on workers while the main thread waits for them: decoding never waits for the main
// thread in turn (the folder counts its items on the worker).
TEST_F(MySingleFolderArchiveTest, DecodingOnAWorkerNeverWaitsForTheMainThread) {
    MySingleFolder folder(m_hub, m_path, false);
    fillWithPairs(folder);
    const Bytes data = archived(folder);
    std::promise<int64_t> counted;
    std::future<int64_t> count = counted.get_future();
    std::thread worker([&] {
        const Restored copy = restored(m_hub, data);
        counted.set_value(copy.folder ? copy.folder->sfPics() : -2);
    });
    // The main thread is busy waiting, its events not served, as while a restore waits for its queue.
    const bool finished = count.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    while (count.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        QCoreApplication::processEvents();   // let a waiting worker through before the test fails
    }
    worker.join();
    EXPECT_TRUE(finished);
    EXPECT_EQ(count.get(), 3);
}

// Records written in format 1 (no checksums, no offset table) read as before.
TEST_F(MySingleFolderArchiveTest, FormatOneRecordsStillRead) {
    MySingleFolder folder(m_hub, m_path, false);
    fillWithPairs(folder);
    const Bytes data = archived(folder);
    const Restored current = restored(m_hub, data);
    const Restored old = restored(m_hub, testing_support::formatOneArchive(data));
    ASSERT_TRUE(current.folder && old.folder);
    EXPECT_TRUE(old.failures.empty());
    EXPECT_EQ(viewOf(*old.folder), viewOf(*current.folder));
}

// A reference in the RAW+JPEG dependents changed to the Live Photo movie's. With checksums the folder's entry is
// refused as damaged. Where nothing guards it (format 1), the reference is reported and not followed: the movie
// stays with its still, the RAW stays single, and the JPEG that nothing reaches any more stays as a single item.
// Before, such an archive read without a failure, the RAW paired with the movie and the JPEG gone.
TEST_F(MySingleFolderArchiveTest, AReferenceToAnItemOfAnotherKindIsReportedNotFollowed) {
    MySingleFolder folder(m_hub, m_path, false);
    fillWithPairs(folder);
    const Bytes data = archived(folder);
    const std::vector<QString> names = storedNames(data);
    const auto idOf = [&names](const QString& name) {
        return char(std::find(names.cbegin(), names.cend(), name) - names.cbegin());
    };
    const auto pointedAtMovie = [&](Bytes archive) {
        // "bundleDependentsRawAndJPG": [reference to m.JPG]
        const Bytes list = QCborValue(QStringLiteral("bundleDependentsRawAndJPG")).toCbor() +
                           QByteArray::fromHex("81d96876") + idOf(QStringLiteral("m.JPG"));
        const qsizetype at = archive.indexOf(list);
        EXPECT_GE(at, 0);
        archive[at + list.size() - 1] = idOf(QStringLiteral("l.MOV"));
        return archive;
    };

    const Restored guarded = restored(m_hub, pointedAtMovie(data));
    EXPECT_FALSE(guarded.folder);
    ASSERT_FALSE(guarded.failures.empty());
    EXPECT_EQ(guarded.failures[0].error, ArchiveError::ChecksumMismatch);
    EXPECT_EQ(guarded.failures[0].objectId, 0);

    const Restored unguarded = restored(m_hub, pointedAtMovie(testing_support::formatOneArchive(data)));
    ASSERT_TRUE(unguarded.folder);
    EXPECT_TRUE(std::any_of(unguarded.failures.cbegin(), unguarded.failures.cend(), [](const auto& failure) {
        return failure.error == ArchiveError::InconsistentGraph &&
               failure.key == QStringLiteral("bundleDependentsRawAndJPG[0]");
    }));
    const MySingleFolder& back = *unguarded.folder;
    MySinglePic* raw = named(back, QStringLiteral("m.CR2"));
    MySinglePic* still = named(back, QStringLiteral("l.HEIC"));
    MySinglePic* jpeg = named(back, QStringLiteral("m.JPG"));
    ASSERT_TRUE(raw && still && jpeg);
    EXPECT_FALSE(raw->bundleDependentImage());
    ASSERT_TRUE(still->bundleDependentImage());
    EXPECT_EQ(still->bundleDependentImage()->spName(), QStringLiteral("l.MOV"));
    EXPECT_FALSE(jpeg->bundleMasterImage());
    EXPECT_FALSE(jpeg->isBundleDependentImage());
    EXPECT_TRUE(back.bundleDependentsRawAndJPG().empty());
}

// Every byte of a folder archive with pairs flipped in three ways (xor 0x01, 0x80, 0xFF). Either the folder reads
// as it was, or a failure is reported and nothing is lost beyond the damaged object and what refers to it: an
// item's damage loses that item (its partner stays, single), the folder's own damage or the archive's head
// loses the folder, damage to the offset table loses nothing.
TEST_F(MySingleFolderArchiveTest, EveryDamagedByteIsDetectedAndCostsOnlyItsObject) {
    MySingleFolder folder(m_hub, m_path, false);
    fillWithPairs(folder);
    const Bytes data = archived(folder);
    const auto layout = testing_support::archiveLayout(data);
    ASSERT_TRUE(layout);
    const std::vector<QString> names = storedNames(data);
    const Restored clean = restored(m_hub, data);
    ASSERT_TRUE(clean.folder);
    const GraphView reference = viewOf(*clean.folder);
    // The fields of an item that its group decides.
    const QStringList groupFields{QStringLiteral("master"), QStringLiteral("dependent"),
                                  QStringLiteral("isBundleDependentImage")};

    std::vector<std::string> faults;
    for (qsizetype at = 0; at < data.size(); ++at) {
        for (const uint8_t mask : {0x01, 0x80, 0xFF}) {
            Bytes damaged = data;
            damaged[at] = static_cast<char>(damaged[at] ^ mask);
            const Restored copy = restored(m_hub, damaged);
            const std::string where = "byte " + std::to_string(at) + " xor " + std::to_string(mask) + ": ";
            if (copy.failures.empty()) {
                if (!copy.folder || viewOf(*copy.folder) != reference) {
                    faults.push_back(where + "changed without a failure");
                }
                continue;
            }
            const int64_t entry = layout->entryAt(at);
            if (!copy.folder) {
                if (entry > 0 || layout->offsetTable.contains(at)) {
                    faults.push_back(where + "the folder was lost for damage elsewhere");
                }
                continue;
            }
            const QString lost = entry > 0 ? names[size_t(entry)] : QString();
            const QVariantMap lostFields = reference.items.value(lost);
            QString partner = lostFields.value(QStringLiteral("master")).toString();
            if (partner.isEmpty()) {
                partner = lostFields.value(QStringLiteral("dependent")).toString();
            }
            GraphView view = viewOf(*copy.folder);
            GraphView expected = reference;
            if (!lost.isEmpty()) {
                view = without(view, lost);
                expected = without(expected, lost);
            }
            if (!partner.isEmpty() && view.items.contains(partner)) {
                for (const QString& key : groupFields) {
                    view.items[partner].remove(key);
                    expected.items[partner].remove(key);
                }
            }
            if (view != expected) {
                faults.push_back(where + "lost or changed more than " +
                                 (lost.isEmpty() ? "nothing" : lost.toStdString()));
            }
        }
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " flips, the first: " << (faults.empty() ? "" : faults[0]);
}

// Taking over a moved file's options: the folder counts the rating and keeps the item in its quick selection.
TEST_F(MySingleFolderArchiveTest, MoveOptionsReachTheFolder) {
    MySingleFolder folder(m_hub, m_path, false);
    MySinglePic* earlier = addItem(folder, QStringLiteral("a.jpg"), utcDate(2021, 7, 1));
    folder.setQuickSelection(QSet<MySinglePic*>{earlier});
    MySinglePic* pic = addItem(folder, QStringLiteral("b.jpg"), utcDate(2021, 7, 1));
    const QVariantMap options{{QStringLiteral("rejected"), true},
                              {QStringLiteral("isPartOfCustomQuickSelection"), true},
                              {QStringLiteral("wasOnShelf"), true}};
    EXPECT_TRUE(folder.processMoveOptionsForPic(*pic, options));
    EXPECT_TRUE(pic->isRejected());
    EXPECT_EQ(folder.rejects(), 1);
    EXPECT_EQ(folder.quickSelection(), (QSet<MySinglePic*>{earlier, pic}));
}

}   // namespace
