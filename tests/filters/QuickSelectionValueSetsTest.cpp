// The value sets the quick selections pick media by: camera settings keyed as the rows show them, media of folders
// that ignore metadata, items without camera or lens, and unregistering.

#include "media/item/ItemDates.h"
#include "tests/filters/FiltersTestSupport.h"

#include "filters/QuickSelectionTexts.h"
#include "platform/Localized.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <random>

using filters_testing::QuickSelectionsFixture;

TEST(QuickSelectionValueSets, SettingValuesByTheirStoredForm) {
    const struct {
        QVariantMap exif;
        std::vector<std::pair<const char*, QString>> expected;   // title key, value key
    } cases[] = {
        {{{"DigitalZoomRatio", 1.01}}, {}},
        {{{"DigitalZoomRatio", 1.256}}, {{"sidebar_settings_type_4", QStringLiteral("1.26")}}},
        {{{"DigitalZoomRatio", 2.0}}, {{"sidebar_settings_type_4", QStringLiteral("2")}}},
        {{{"ISOSpeedRatings", QVariantList{}}, {"ISOSpeed", 200}}, {}},
        {{{"ISOSpeedRatings", QVariantList{0}}}, {}},
        {{{"ISOSpeed", 200}}, {{"sidebar_settings_type_5", QStringLiteral("200")}}},
        {{{"ISOSpeedRatings", QVariantList{400, 800}}}, {{"sidebar_settings_type_5", QStringLiteral("400")}}},
        {{{"FNumber", 0.95}, {"ExposureTime", 0.004}},
         {{"sidebar_settings_type_1", QStringLiteral("0.95")}, {"sidebar_settings_type_3", QStringLiteral("0.004")}}},
    };
    for (const auto& c : cases) {
        QuickSelectionsFixture f;
        MySinglePic* pic = f.item(QStringLiteral("Cam"), QString(), c.exif);
        std::vector<std::pair<QString, QString>> expected;
        for (const auto& [title, value] : c.expected) {
            expected.emplace_back(platform::localized(QLatin1String(title)), value);
        }
        EXPECT_EQ(f.qs().valueSets().settingValues(*pic), expected)
            << c.exif.keys().join(QLatin1Char(',')).toStdString();
    }
}

TEST(QuickSelectionValueSets, WhereAnItemIsFiled) {
    QuickSelectionsFixture f;
    MySinglePic* bare = f.item();
    MySinglePic* keeper = f.item(QStringLiteral("Cam"), QStringLiteral("Lens 50"), {{"FNumber", 2.8}});
    keeper->setIsKeeper(true);
    timeline_testing::Folders others;
    MySingleFolder& slideshow = others.add(QStringLiteral("S"), 2, true);
    slideshow.setIsEXIFIgnored(true);
    MySinglePic* ignored =
        folder_testing::addItem(slideshow, QStringLiteral("S.JPG"), platform::Date::fromSecondsSince1970(0));
    ignored->setPivMakeModel(QStringLiteral("Cam"));
    ignored->setExifDict({{"FNumber", 2.8}});
    f.items.push_back(ignored);
    f.registerAll();
    const QuickSelectionValueSets& sets = f.qs().valueSets();

    // Without camera and lens data: camera "-" with body "-", lens "" with serial "-".
    ASSERT_TRUE(sets.cameras().contains(QStringLiteral("-")));
    EXPECT_TRUE(sets.cameras().at(QStringLiteral("-"))->entries.at(QStringLiteral("-"))->pics->contains(bare));
    ASSERT_TRUE(sets.lenses().contains(QString(QLatin1String(""))));
    EXPECT_TRUE(sets.lenses().at(QString(QLatin1String("")))->entries.at(QStringLiteral("-"))->pics->contains(bare));

    // A folder that ignores metadata: rating, file type and the slideshow set only.
    EXPECT_TRUE(sets.mediaWithTempIgnoredInfos().contains(ignored));
    EXPECT_TRUE(sets.ratingSet(QStringLiteral("neutrals"))->contains(ignored));
    EXPECT_TRUE(sets.types().at(sets.titles().photos)->pics->contains(ignored));
    EXPECT_FALSE(sets.cameras().at(QStringLiteral("Cam"))->pics->contains(ignored));
    EXPECT_FALSE(sets.camSettings().at(sets.titles().aperture)->pics->contains(ignored));
    EXPECT_FALSE(ignored->dates().cachedModifiedDateComps().has_value());
    EXPECT_EQ(sets.times().size(), 1u);

    // Registering again changes nothing; a rating change moves the item to exactly one rating set.
    EXPECT_FALSE(f.qs().valueSets().add({keeper}));
    keeper->setIsKeeper(false);
    keeper->setIsRejected(true);
    f.qs().sourceRelevantChangeWasMade(QStringLiteral("filter_rating"), {keeper});
    int in = 0;
    for (const char* rating : {"keepers", "neutrals", "rejects"}) {
        in += sets.ratingSet(QLatin1String(rating))->contains(keeper) ? 1 : 0;
    }
    EXPECT_EQ(in, 1);
    EXPECT_TRUE(sets.ratingSet(QStringLiteral("rejects"))->contains(keeper));
}

// A move into a folder that ignores the files' metadata takes the item out of its camera, lens, setting and date
// rows and into the slideshow row; a move back files it there again. Items whose folder kind did not change, and
// items never registered, stay as they are.
TEST(QuickSelectionValueSets, ItemsMovedBetweenFolderKindsAreFiledAgain) {
    QuickSelectionsFixture f;
    MySinglePic* moved = f.item(QStringLiteral("Cam"), QStringLiteral("Lens 50"), {{"FNumber", 2.8}});
    f.registerAll();
    timeline_testing::Folders others;
    MySingleFolder& slideshow = others.add(QStringLiteral("S"), 2, true);
    slideshow.setIsEXIFIgnored(true);
    MySinglePic* stranger =
        folder_testing::addItem(slideshow, QStringLiteral("S.JPG"), platform::Date::fromSecondsSince1970(0));
    const QuickSelectionValueSets& sets = f.qs().valueSets();

    for (const bool ignoring : {true, false, false}) {
        SCOPED_TRACE(ignoring);
        f.folder->setIsEXIFIgnored(ignoring);
        f.qs().picsChangedFolders({moved, stranger});
        EXPECT_EQ(sets.mediaWithTempIgnoredInfos().contains(moved), ignoring);
        EXPECT_EQ(sets.cameras().contains(QStringLiteral("Cam")), !ignoring);
        EXPECT_EQ(sets.camSettings().contains(sets.titles().aperture), !ignoring);
        EXPECT_EQ(sets.times().empty(), ignoring);
        EXPECT_EQ(f.qs().itemForKey(QStringLiteral("slideshowOnly")) != nullptr, ignoring);
        EXPECT_TRUE(sets.ratingSet(QStringLiteral("neutrals"))->contains(moved));
        EXPECT_FALSE(sets.allAddedMedia().contains(stranger));
    }
}

TEST(QuickSelectionValueSets, UnregisteringMastersAndTheLast) {
    QuickSelectionsFixture f;
    MySinglePic* master = f.item(QStringLiteral("Cam"));
    MySinglePic* dependent = folder_testing::addDependent(*f.folder, *master, QStringLiteral("N0.CR2"));
    MySinglePic* other = f.item(QStringLiteral("Other"));
    other->setIsKeeper(true);
    f.registerAll();
    f.userSelectKeys({QStringLiteral("rating/keepers")});
    ASSERT_TRUE(f.qs().selectedPicsToFilter().has_value());

    // Never registered: no change and no refresh of the rows.
    MySinglePic* stranger = f.item(QStringLiteral("Cam"));
    const MyFiltersItem* before = f.qs().itemForKey(QStringLiteral("noFilter"));
    f.qs().removeFixedValuesFor({stranger}, true);
    EXPECT_EQ(f.qs().itemForKey(QStringLiteral("noFilter")), before);

    // The dependent stands for its master, whose date entries go with it.
    f.qs().removeFixedValuesFor({dependent}, true);
    EXPECT_FALSE(f.qs().valueSets().allAddedMedia().contains(master));
    EXPECT_FALSE(f.qs().valueSets().cameras().contains(QStringLiteral("Cam")));
    for (const auto& [year, node] : f.qs().valueSets().times()) {
        EXPECT_FALSE(node->pics->contains(master));
    }

    // The last camera, lens and rated item gone: no restriction any more.
    f.qs().removeFixedValuesFor({other}, true);
    EXPECT_FALSE(f.qs().selectedPicsToFilter().has_value());
}

namespace {

// Two value trees hold the same values with the same items, and no node of theirs is empty.
void expectSameTree(const QuickSelectionValueTree& a, const QuickSelectionValueTree& b, const QString& where) {
    ASSERT_EQ(a.size(), b.size()) << where.toStdString();
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        const QString path = where + QLatin1Char('/') + ia->first;
        ASSERT_EQ(ia->first, ib->first) << path.toStdString();
        EXPECT_FALSE(ia->second->pics->empty()) << path.toStdString();
        EXPECT_TRUE(*ia->second->pics == *ib->second->pics) << path.toStdString();
        expectSameTree(ia->second->entries, ib->second->entries, path);
    }
}

void expectSameSets(const QuickSelectionValueSets& a, const QuickSelectionValueSets& b) {
    EXPECT_TRUE(a.allAddedMedia() == b.allAddedMedia());
    for (const char* rating : {"keepers", "neutrals", "rejects"}) {
        EXPECT_TRUE(*a.ratingSet(QLatin1String(rating)) == *b.ratingSet(QLatin1String(rating))) << rating;
    }
    expectSameTree(a.types(), b.types(), QStringLiteral("types"));
    expectSameTree(a.cameras(), b.cameras(), QStringLiteral("cameras"));
    expectSameTree(a.lenses(), b.lenses(), QStringLiteral("lenses"));
    expectSameTree(a.camerasWithLenses(), b.camerasWithLenses(), QStringLiteral("camerasWithLenses"));
    expectSameTree(a.camSettings(), b.camSettings(), QStringLiteral("settings"));
    expectSameTree(a.times(), b.times(), QStringLiteral("times"));
}

}   // namespace

TEST(QuickSelectionValueSets, RegisteringInPartsFilesAsAtOnce) {
    QuickSelectionsFixture f;
    const auto body = [](const char* serial) { return QVariantMap{{"BodySerialNumber", QString::fromLatin1(serial)}}; };
    MySinglePic* a = f.item(QStringLiteral("Cam"), QStringLiteral("L1"), body("S1"));
    MySinglePic* b = f.item(QStringLiteral("Cam"), QStringLiteral("L2"), body("S2"), 40 * 86'400);
    MySinglePic* c = f.item(QStringLiteral("Cam"), QStringLiteral("L1"), {{"FNumber", 2.8}}, 400 * 86'400);
    MySinglePic* d = f.item(QStringLiteral("Other"), QString(), {{"ISOSpeedRatings", QVariantList{200}}});
    d->setIsKeeper(true);

    QuickSelections atOnce(f.defaults, f.hooks);
    atOnce.valueSets().add({a, b, c, d});
    f.qs().valueSets().add({a});
    f.qs().valueSets().add({b, c, d, a, b});   // registered items and repeats change nothing
    expectSameSets(f.qs().valueSets(), atOnce.valueSets());
    EXPECT_EQ(f.qs().valueSets().allAddedMediaInOrder(), (std::vector<MySinglePic*>{a, b, c, d}));

    // The camera-with-lens tree holds the camera tree's camera and body sets.
    const QuickSelectionValueNode& camera = *f.qs().valueSets().cameras().at(QStringLiteral("Cam"));
    const QuickSelectionValueNode& withLens = *f.qs().valueSets().camerasWithLenses().at(QStringLiteral("Cam"));
    EXPECT_TRUE(*withLens.pics == *camera.pics);
    EXPECT_TRUE(*withLens.entries.at(QStringLiteral("S2"))->pics == *camera.entries.at(QStringLiteral("S2"))->pics);

    // Unregistering leaves the same sets as registering only the rest; emptied nodes go in every tree.
    f.qs().valueSets().remove({a, b});
    QuickSelections rest(f.defaults, f.hooks);
    rest.valueSets().add({c, d});
    expectSameSets(f.qs().valueSets(), rest.valueSets());
}

TEST(FlatPicSet, AgreesWithAHashSet) {
    // Addresses only: the set never reads the items.
    std::vector<std::array<char, 72>> storage(3000);
    const auto at = [&storage](size_t i) { return reinterpret_cast<MySinglePic*>(storage[i % storage.size()].data()); };
    std::mt19937 random(11);
    FlatPicSet flat;
    PicSet reference;
    const auto agree = [&](const char* step) {
        ASSERT_EQ(flat.size(), reference.size()) << step;
        ASSERT_TRUE(flat == reference) << step;
        size_t walked = 0;
        for (MySinglePic* pic : flat) {
            ++walked;
            ASSERT_TRUE(reference.contains(pic)) << step;
        }
        ASSERT_EQ(walked, reference.size()) << step;
    };
    // Growing from empty, with erasures among the inserts (runs that wrap past the table's end included).
    for (int n = 0; n < 20'000; ++n) {
        MySinglePic* pic = at(random() % 2000);
        if (random() % 3 == 0) {
            ASSERT_EQ(flat.erase(pic), reference.erase(pic)) << n;
        } else {
            ASSERT_EQ(flat.insert(pic), reference.insert(pic).second) << n;
        }
        MySinglePic* probe = at(random() % 3000);
        ASSERT_EQ(flat.contains(probe), reference.contains(probe)) << n;
    }
    agree("mixed");
    // Filling a reserved table in place order, then emptying it.
    std::vector<MySinglePic*> more;
    for (size_t i = 0; i < storage.size(); ++i) {
        more.push_back(at(i));
    }
    std::sort(more.begin(), more.end(), [](const MySinglePic* x, const MySinglePic* y) {
        return FlatPicSet::placeOrder(x) < FlatPicSet::placeOrder(y);
    });
    flat.reserve(storage.size());
    for (MySinglePic* pic : more) {
        flat.insertInPlaceOrder(pic);
        reference.insert(pic);
    }
    agree("place order");
    const FlatPicSet copy = flat;
    for (MySinglePic* pic : more) {
        flat.erase(pic);
    }
    EXPECT_TRUE(flat.empty());
    EXPECT_FALSE(flat.contains(more.front()));
    flat = copy;
    agree("copy");
    EXPECT_FALSE(flat.insert(nullptr));
    EXPECT_FALSE(flat.contains(nullptr));
}

namespace {

// The paths an item takes through one value tree (several for its sidecars).
using PathsOf = std::function<std::vector<std::vector<QString>>(MySinglePic*)>;

// Every node of the tree stands for exactly the items whose paths pass through it: its size, its tests, its walk
// and its members agree with the items counted one by one, and no node is missing or left empty.
void expectNodesHold(const QuickSelectionValueTree& tree, const std::vector<MySinglePic*>& registered,
                     const PathsOf& pathsOf, const std::string& where) {
    std::map<std::vector<QString>, PicSet> expected;
    for (MySinglePic* pic : registered) {
        for (const std::vector<QString>& path : pathsOf(pic)) {
            for (size_t n = 1; n <= path.size(); ++n) {
                expected[std::vector<QString>(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(n))].insert(pic);
            }
        }
    }
    size_t nodes = 0;
    std::function<void(const QuickSelectionValueTree&, const std::vector<QString>&)> walk =
        [&](const QuickSelectionValueTree& entries, const std::vector<QString>& above) {
            for (const auto& [key, node] : entries) {
                std::vector<QString> path = above;
                path.push_back(key);
                ++nodes;
                const PicSet& want = expected[path];
                const std::string at =
                    where + "/" + QStringList(path.begin(), path.end()).join(QLatin1Char('/')).toStdString();
                EXPECT_EQ(node->pics->size(), want.size()) << at;
                EXPECT_EQ(node->pics->empty(), want.empty()) << at;
                EXPECT_TRUE(*node->pics == want) << at;
                size_t walked = 0;
                node->pics->forEachMember([&](MySinglePic* pic) { walked += want.contains(pic) ? 1 : 0; });
                EXPECT_EQ(walked, want.size()) << at;
                for (MySinglePic* pic : registered) {
                    EXPECT_EQ(node->pics->contains(pic), want.contains(pic)) << at;
                }
                walk(node->entries, path);
            }
        };
    walk(tree, {});
    EXPECT_EQ(nodes, expected.size()) << where;
}

}   // namespace

// Only the leaves keep items; every node above stands for the union of its entries. Through registrations and
// removals, each node of every tree, and each row made from merged nodes, holds exactly the items below it.
TEST(QuickSelectionValueSets, NodesStandForTheItemsBelowThem) {
    QuickSelectionsFixture f;
    // "Cam B" shows as "Cam": the camera rows merge the two keys.
    f.hooks.displayName = [](const QString& key) {
        return key == QLatin1String("Cam B") ? QStringLiteral("Cam") : key;
    };
    const auto body = [](const char* serial) { return QVariantMap{{"BodySerialNumber", QString::fromLatin1(serial)}}; };
    MySinglePic* a = f.item(QStringLiteral("Cam"), QStringLiteral("L1"), body("S1"));
    a->setSpSidecarExtensions({QStringLiteral("XMP"), QStringLiteral("AAE")});   // two sidecar kinds at once
    MySinglePic* b = f.item(QStringLiteral("Cam"), QStringLiteral("L2"), {{"FNumber", 2.8}, {"BodySerialNumber", "S2"}},
                            40 * 86'400);
    MySinglePic* c = f.item(QStringLiteral("Cam"), QStringLiteral("L1"), {{"FNumber", 4.0}}, 400 * 86'400);
    MySinglePic* d = f.item(QStringLiteral("Other"), QString(), {{"ISOSpeedRatings", QVariantList{200}}}, 3 * 86'400);
    d->setSpSidecarExtensions({QStringLiteral("XMP")});
    MySinglePic* e = f.item(QString(), QString(), {}, 35 * 86'400);
    MySinglePic* g = f.item(QStringLiteral("Cam B"), QStringLiteral("L1"), {{"FNumber", 2.8}}, 41 * 86'400);
    QuickSelections& qs = f.qs();
    const QuickSelectionValueSets& sets = qs.valueSets();

    const PathsOf cameras = [](MySinglePic* p) {
        return std::vector<std::vector<QString>>{
            {QuickSelectionValueSets::cameraKey(*p), QuickSelectionValueSets::bodySerial(*p)}};
    };
    const PathsOf lenses = [](MySinglePic* p) {
        return std::vector<std::vector<QString>>{
            {QuickSelectionValueSets::lensKey(*p), QuickSelectionValueSets::lensSerial(*p)}};
    };
    const PathsOf withLenses = [](MySinglePic* p) {
        return std::vector<std::vector<QString>>{
            {QuickSelectionValueSets::cameraKey(*p), QuickSelectionValueSets::bodySerial(*p),
             QuickSelectionValueSets::lensKey(*p), QuickSelectionValueSets::lensSerial(*p)}};
    };
    const PathsOf types = [&sets](MySinglePic* p) {
        std::vector<std::vector<QString>> paths{{sets.typeCategory(*p), quick_selection_texts::typeStringForPic(*p)}};
        for (const QString& extension : p->spSidecarExtensions()) {
            paths.push_back({sets.titles().sidecars, extension});
        }
        return paths;
    };
    const PathsOf settings = [&sets](MySinglePic* p) {
        std::vector<std::vector<QString>> paths;
        for (const auto& [title, value] : sets.settingValues(*p)) {
            paths.push_back({title, value});
        }
        return paths;
    };
    const PathsOf times = [&sets](MySinglePic* p) {
        const ItemDates::DateComps comps =
            QuickSelectionValueSets::dateComps(*p->dates().spDateTimeModified(), sets.zone());
        return std::vector<std::vector<QString>>{
            {QuickSelectionValueSets::yearKey(comps), QString::number(comps.month), QString::number(comps.day)}};
    };

    const struct {
        const char* step;
        std::vector<MySinglePic*> added;
        std::vector<MySinglePic*> removed;
    } steps[] = {
        {"some at once", {a, b, d, e}, {}},
        {"more, with repeats", {c, g, a}, {}},
        {"a camera's and a sidecar kind's last item goes", {}, {d}},
        {"a body's last item goes, and the item with two sidecars", {}, {a}},
        {"back again", {d, a}, {}},
        {"a merged camera loses one of its keys", {}, {g}},
        {"all go", {}, {a, b, c, d, e}},
    };
    std::vector<MySinglePic*> registered;
    for (const auto& step : steps) {
        if (!step.added.empty()) {
            qs.addFixedValuesFor(step.added);
            for (MySinglePic* pic : step.added) {
                if (std::find(registered.begin(), registered.end(), pic) == registered.end()) {
                    registered.push_back(pic);
                }
            }
        }
        if (!step.removed.empty()) {
            qs.removeFixedValuesFor(step.removed, true);
            std::erase_if(registered, [&](MySinglePic* pic) {
                return std::find(step.removed.begin(), step.removed.end(), pic) != step.removed.end();
            });
        }
        const std::string at = step.step;
        expectNodesHold(sets.cameras(), registered, cameras, at + " cameras");
        expectNodesHold(sets.lenses(), registered, lenses, at + " lenses");
        expectNodesHold(sets.camerasWithLenses(), registered, withLenses, at + " cameras with lenses");
        expectNodesHold(sets.types(), registered, types, at + " types");
        expectNodesHold(sets.camSettings(), registered, settings, at + " settings");
        expectNodesHold(sets.times(), registered, times, at + " times");

        // The merged camera row ("Cam" and "Cam B", named by the smaller key) and its merged bodies.
        qs.prepareFullRefresh();
        PicSet camera;
        PicSet noSerial;
        for (MySinglePic* pic : registered) {
            const QString key = QuickSelectionValueSets::cameraKey(*pic);
            if (key == QLatin1String("Cam") || key == QLatin1String("Cam B")) {
                camera.insert(pic);
                if (QuickSelectionValueSets::bodySerial(*pic) == QLatin1String("-")) {
                    noSerial.insert(pic);
                }
            }
        }
        const MyFiltersItem* row = qs.itemForKey(QStringLiteral("camera/Cam"));
        if (camera.empty()) {
            EXPECT_EQ(row, nullptr) << at;
            continue;
        }
        ASSERT_NE(row, nullptr) << at;
        EXPECT_EQ(row->count(), camera.size()) << at;
        EXPECT_TRUE(*row->pics == camera) << at;
        if (const MyFiltersItem* bare = qs.itemForKey(QStringLiteral("camera/Cam/-"))) {
            EXPECT_EQ(bare->count(), noSerial.size()) << at;
            EXPECT_TRUE(*bare->pics == noSerial) << at;
        } else {
            EXPECT_TRUE(noSerial.empty() || row->children == std::nullopt) << at;
        }
    }
}
