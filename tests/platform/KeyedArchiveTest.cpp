#include "platform/FileNames.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "tests/support/ArchiveLayout.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QCborArray>
#include <QtCore/QCborMap>
#include <QtCore/QCborValue>
#include <QtCore/QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using platform::Archivable;
using platform::ArchiveClasses;
using platform::ArchiveError;
using platform::ArchiveFailure;
using platform::Bytes;
using platform::Date;
using platform::FailedElements;
using platform::IndexSet;
using platform::KeyedArchiver;
using platform::KeyedUnarchiver;
using platform::MediaTime;
using platform::OptionalDate;

namespace {

int g_liveNodes = 0;   // Node objects alive: a test ends with none, so nothing leaked
int g_nodeDecodes = 0;   // calls of Node::decode

// A test object with a value of every kind, two arrays of shared objects, a strong and a back reference.
struct Node : Archivable {
    Node() { ++g_liveNodes; }
    ~Node() override { --g_liveNodes; }
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    QString className = QStringLiteral("Node");
    std::vector<std::shared_ptr<Node>> children;   // failed elements kept as null
    std::vector<std::shared_ptr<Node>> others;   // failed elements dropped
    std::shared_ptr<Node> first;
    std::weak_ptr<Node> parent;
    int64_t number = 0;
    int32_t small = 0;
    bool flag = false;
    double real = 0.0;
    QString name;
    Bytes data;
    OptionalDate when;
    QVariant tree;
    std::optional<QVariantMap> info;
    std::optional<QSet<QString>> tags;
    std::optional<IndexSet> picks;
    std::optional<MediaTime> time;

    QString archivedClassName() const override { return className; }

    void encode(KeyedArchiver& out) const override {
        out.encodeObjectArray(children, "children");
        out.encodeObjectArray(others, "others");
        out.encodeObject(first.get(), "first");
        out.encodeObject(parent.lock().get(), "parent");
        out.encodeInt64(number, "number");
        out.encodeInt32(small, "small");
        out.encodeBool(flag, "flag");
        out.encodeDouble(real, "real");
        out.encodeString(name, "name");
        out.encodeBytes(data, "data");
        out.encodeDate(when, "when");
        out.encodeValue(tree, "tree");
        if (info) {
            out.encodeValue(*info, "info");
        }
        if (tags) {
            out.encodeStringSet(*tags, "tags");
        }
        if (picks) {
            out.encodeIndexSet(*picks, "picks");
        }
        if (time) {
            out.encodeMediaTime(*time, "time");
        }
    }

    // Publishes itself first, so that its children can refer back to it.
    static std::shared_ptr<Node> decode(KeyedUnarchiver& in) {
        ++g_nodeDecodes;
        auto node = std::make_shared<Node>();
        in.publishDecodedObject(node);
        using Nodes = std::vector<std::shared_ptr<Node>>;
        node->children = in.decodeObjectArrayForKey<Node>("children", FailedElements::KeepAsNull).value_or(Nodes());
        node->others = in.decodeObjectArrayForKey<Node>("others", FailedElements::Drop).value_or(Nodes());
        node->first = in.decodeObjectForKey<Node>("first");
        node->parent = in.decodeBackReferenceForKey<Node>("parent");
        node->number = in.decodeInt64ForKey("number");
        node->small = in.decodeInt32ForKey("small");
        node->flag = in.decodeBoolForKey("flag");
        node->real = in.decodeDoubleForKey("real");
        node->name = in.decodeStringForKey("name");
        node->data = in.decodeBytesForKey("data");
        node->when = in.decodeDateForKey("when");
        node->tree = in.decodeValueForKey("tree");
        node->info = in.decodeMapForKey("info");
        node->tags = in.decodeStringSetForKey("tags");
        node->picks = in.decodeIndexSetForKey("picks");
        node->time = in.decodeMediaTimeForKey("time");
        if (in.decodeBoolForKey("refuse")) {
            return nullptr;
        }
        if (in.decodeBoolForKey("throw")) {
            throw std::runtime_error("refused by throwing");
        }
        return node;
    }
};

// An object whose keys a test writes and reads with its own functions.
struct Probe : Archivable {
    std::function<void(KeyedArchiver&)> write;
    QString archivedClassName() const override { return QStringLiteral("Probe"); }
    void encode(KeyedArchiver& out) const override { write(out); }
};

ArchiveClasses nodeClasses() {
    ArchiveClasses classes;
    classes.allow<Node>(QStringLiteral("Node"));
    return classes;
}

Bytes archived(const Archivable& root) {
    const auto data = KeyedArchiver::archivedData(root);
    EXPECT_TRUE(data) << (data ? "" : platform::archiveErrorName(data.error().error).toStdString());
    return data ? *data : Bytes();
}

// Decodes an archive whose root is a Probe with `read` as its decoder; answers the failures.
std::vector<ArchiveFailure> readProbe(const Bytes& data, const std::function<void(KeyedUnarchiver&)>& read) {
    ArchiveClasses classes = nodeClasses();
    classes.allow(QStringLiteral("Probe"), [&read](KeyedUnarchiver& in) {
        read(in);
        return std::make_shared<Probe>();
    });
    KeyedUnarchiver unarchiver(data, classes);
    (void)unarchiver.decodeRootObject<Probe>();
    return unarchiver.failures();
}

std::string describe(const std::vector<ArchiveFailure>& failures) {
    std::string text;
    for (const ArchiveFailure& f : failures) {
        text += platform::archiveErrorName(f.error).toStdString() + " object " + std::to_string(f.objectId) + " " +
                f.className.toStdString() + " key '" + f.key.toStdString() + "'; ";
    }
    return text;
}

bool hasFailure(const std::vector<ArchiveFailure>& failures, ArchiveError error, int64_t objectId) {
    return std::any_of(failures.begin(), failures.end(),
                       [&](const ArchiveFailure& f) { return f.error == error && f.objectId == objectId; });
}

// --- The documented layout, written by hand, for archives the archiver would never write. ---

QCborValue ref(qint64 id) { return QCborValue(QCborTag(KeyedArchiver::kObjectReferenceTag), id); }

QByteArray text(const QString& value) { return QCborValue(value).toCbor(); }

// The root map, then each object's map as embedded CBOR in id order; the root object is id 0.
Bytes handMade(const std::vector<QByteArray>& objects, const QCborValue& version = 1) {
    QCborArray table;
    for (const QByteArray& object : objects) {
        table.append(QCborValue(QCborKnownTags::EncodedCbor, object));
    }
    const QCborMap root{
        {"$archiver", "horaVaneKeyedArchive"}, {"$version", version}, {"$top", ref(0)}, {"$objects", table}};
    return QCborValue(root).toCbor();
}

QByteArray objectMap(QCborMap entries, const QString& className = QStringLiteral("Node")) {
    entries.insert(QStringLiteral("$class"), className);
    return QCborValue(entries).toCbor();
}

// A Probe map whose key "v" holds the given CBOR bytes as they stand.
QByteArray probeWithValue(const QByteArray& value) {
    return QByteArray::fromHex("a2") + text("$class") + text("Probe") + text("v") + value;
}

// A root whose "children" are ten nodes numbered 1 to 10 (ids 1 to 10).
std::vector<QByteArray> rootWithTenChildren() {
    QCborArray refs;
    for (int i = 1; i <= 10; ++i) {
        refs.append(ref(i));
    }
    std::vector<QByteArray> objects{objectMap({{"children", refs}})};
    for (int i = 1; i <= 10; ++i) {
        objects.push_back(objectMap({{"number", i}, {"name", QStringLiteral("child %1").arg(i)}}));
    }
    return objects;
}

}   // namespace

class KeyedArchiveTest : public testing::Test {
protected:
    void SetUp() override {
        g_liveNodes = 0;
        g_nodeDecodes = 0;
    }
    void TearDown() override { EXPECT_EQ(g_liveNodes, 0) << "test objects leaked or were freed twice"; }
};

TEST_F(KeyedArchiveTest, EveryValueKindRoundTrips) {
    const QVariantMap tree{
        {"int", 7},
        {"negative", qint64(-5)},
        {"big", quint64(std::numeric_limits<uint64_t>::max())},
        {"real", 2.5},
        {"flag", true},
        {"text", QStringLiteral("Grüße \U0001F4F7")},
        {"bytes", QByteArray("\x00\x01\xff", 3)},
        {"date", QVariant::fromValue(Date::fromSecondsSince1970(1e9 + 0.25))},
        {"picks", QVariant::fromValue(IndexSet{1, 2, 3, 9})},
        {"time", QVariant::fromValue(MediaTime{-7, 600, MediaTime::kValid, 2})},
        {"nil", QVariant()},
        {"list", QVariantList{1, "two", QVariantList{}, QVariantMap{{"k", 3.0}}}},
    };
    auto root = std::make_shared<Node>();
    root->number = std::numeric_limits<int64_t>::min();
    root->small = std::numeric_limits<int32_t>::min();
    root->flag = true;
    root->real = -1e-300;
    root->name = QLatin1StringView("");   // empty, not nil
    root->data = QByteArray("", 0);
    root->when = Date::distantPast();
    root->tree = tree;
    root->info = QVariantMap{{"stateVersion", 91}};
    root->tags = QSet<QString>{"b", "a", ""};
    root->picks = IndexSet{0, 1, 2, 7, 100};
    root->time = MediaTime::fromSeconds(12.5);
    root->children.push_back(std::make_shared<Node>());   // all nil and defaults
    root->children[0]->number = std::numeric_limits<int64_t>::max();

    KeyedUnarchiver unarchiver(archived(*root), nodeClasses());
    const auto back = unarchiver.decodeRootObject<Node>();
    ASSERT_TRUE(back) << describe(unarchiver.failures());
    EXPECT_TRUE(unarchiver.failures().empty()) << describe(unarchiver.failures());
    EXPECT_EQ(unarchiver.formatVersion(), KeyedArchiver::kFormatVersion);

    EXPECT_EQ(back->number, root->number);
    EXPECT_EQ(back->small, root->small);
    EXPECT_EQ(back->flag, true);
    EXPECT_EQ(back->real, root->real);
    EXPECT_FALSE(back->name.isNull());
    EXPECT_TRUE(back->name.isEmpty());
    EXPECT_FALSE(back->data.isNull());
    EXPECT_EQ(back->when, Date::distantPast());
    EXPECT_EQ(back->info, root->info);
    EXPECT_EQ(back->tags, root->tags);
    EXPECT_EQ(back->picks, root->picks);
    EXPECT_EQ(back->time, root->time);

    const QVariantMap backTree = back->tree.toMap();
    EXPECT_EQ(backTree, tree);
    EXPECT_EQ(backTree.value("int").typeId(), QMetaType::LongLong);
    EXPECT_EQ(backTree.value("big").typeId(), QMetaType::ULongLong);
    EXPECT_EQ(backTree.value("date").value<Date>(), Date::fromSecondsSince1970(1e9 + 0.25));
    EXPECT_EQ(backTree.value("picks").value<IndexSet>(), (IndexSet{1, 2, 3, 9}));
    EXPECT_FALSE(backTree.value("nil").isValid());
    EXPECT_TRUE(backTree.contains("nil"));

    ASSERT_EQ(back->children.size(), 1u);
    const Node& plain = *back->children[0];
    EXPECT_EQ(plain.number, std::numeric_limits<int64_t>::max());
    EXPECT_TRUE(plain.name.isNull());
    EXPECT_TRUE(plain.data.isNull());
    EXPECT_FALSE(plain.when);
    EXPECT_FALSE(plain.tree.isValid());
    EXPECT_FALSE(plain.info || plain.tags || plain.picks || plain.time);
}

TEST_F(KeyedArchiveTest, ASharedObjectIsStoredOnceAndDecodedAsOneObject) {
    auto root = std::make_shared<Node>();
    auto x = std::make_shared<Node>();
    auto y = std::make_shared<Node>();
    y->number = 2;
    root->children = {x, y};
    root->others = {y, x};
    root->first = y;

    const auto back = KeyedUnarchiver::unarchivedObject<Node>(archived(*root), nodeClasses());
    ASSERT_TRUE(back);
    const auto& decoded = *back;
    ASSERT_EQ(decoded->children.size(), 2u);
    ASSERT_EQ(decoded->others.size(), 2u);
    EXPECT_EQ(decoded->children[1], decoded->others[0]);
    EXPECT_EQ(decoded->children[0], decoded->others[1]);
    EXPECT_EQ(decoded->first, decoded->children[1]);
    EXPECT_EQ(decoded->first->number, 2);
    EXPECT_EQ(g_nodeDecodes, 3);
}

// An item's reference to the folder that holds it: the child reaches its parent while the parent decodes.
TEST_F(KeyedArchiveTest, ABackReferenceReachesAnObjectStillDecoding) {
    auto root = std::make_shared<Node>();
    root->children = {std::make_shared<Node>(), std::make_shared<Node>()};
    for (const auto& child : root->children) {
        child->parent = root;
    }

    const auto back = KeyedUnarchiver::unarchivedObject<Node>(archived(*root), nodeClasses());
    ASSERT_TRUE(back);
    for (const auto& child : (*back)->children) {
        ASSERT_TRUE(child);
        EXPECT_EQ(child->parent.lock(), *back);
    }
}

// A holds B holds A, both strongly: writing ends, and reading refuses the reference that closes the cycle.
TEST_F(KeyedArchiveTest, AStrongCycleIsRefusedWithoutLoopingOrLeaking) {
    auto a = std::make_shared<Node>();
    auto b = std::make_shared<Node>();
    a->first = b;
    b->first = a;
    const Bytes data = archived(*a);
    b->first.reset();

    KeyedUnarchiver unarchiver(data, nodeClasses());
    const auto back = unarchiver.decodeRootObject<Node>();
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->first);
    EXPECT_FALSE(back->first->first);
    ASSERT_EQ(unarchiver.failures().size(), 1u) << describe(unarchiver.failures());
    const ArchiveFailure& failure = unarchiver.failures()[0];
    EXPECT_EQ(failure.error, ArchiveError::CyclicReference);
    EXPECT_EQ(failure.objectId, 0);
    EXPECT_EQ(failure.key, "first");
}

// When an object that published itself fails, the objects that took a back reference to it fail with it, so
// none is left holding a pointer to it; the objects that did not stay.
TEST_F(KeyedArchiveTest, AFailedObjectTakesTheObjectsPointingBackToItAlong) {
    const Bytes data = handMade({
        objectMap({{"children", QCborArray{ref(1)}}, {"others", QCborArray{ref(2), ref(3)}}}),
        objectMap({{"children", QCborArray{ref(2), ref(3)}}, {"number", "not a number"}}),
        objectMap({{"parent", ref(1)}, {"number", 2}}),
        objectMap({{"number", 3}}),
    });
    KeyedUnarchiver unarchiver(data, nodeClasses());
    const auto top = unarchiver.decodeRootObject<Node>();
    ASSERT_TRUE(top);
    ASSERT_EQ(top->children.size(), 1u);
    EXPECT_FALSE(top->children[0]);
    ASSERT_EQ(top->others.size(), 1u);
    EXPECT_EQ(top->others[0]->number, 3);
    EXPECT_TRUE(hasFailure(unarchiver.failures(), ArchiveError::TypeMismatch, 1)) << describe(unarchiver.failures());
    EXPECT_TRUE(hasFailure(unarchiver.failures(), ArchiveError::DependsOnFailedObject, 2));
    EXPECT_EQ(unarchiver.failures().size(), 2u) << describe(unarchiver.failures());
    EXPECT_EQ(g_liveNodes, 2);   // the top object and node 3: nothing else is held anywhere
}

namespace {

struct DamageCase {
    std::string name;
    std::function<void(std::vector<QByteArray>&)> damage;   // of rootWithTenChildren()
    std::vector<ArchiveError> errors;   // the failure's error is one of these
    int64_t objectId;
    QString key;
};

QByteArray childMapWith(const QByteArray& tail, int extraEntries) {
    QByteArray map;
    map.append(static_cast<char>(0xa2 + extraEntries));
    return map + text("$class") + text("Node") + text("number") + QByteArray::fromHex("04") + tail;
}

const std::vector<DamageCase>& damageCases() {
    static const std::vector<DamageCase> cases = {
        {"TextWhereAnIntegerIsExpected",
         [](auto& o) {
             o[4] = objectMap({{"number", "four"}});
         },
         {ArchiveError::TypeMismatch},
         4,
         "number"},
        {"ArrayWhereAMapIsExpected",
         [](auto& o) {
             o[4] = objectMap({{"number", 4}, {"info", QCborArray{1, 2}}});
         },
         {ArchiveError::TypeMismatch},
         4,
         "info"},
        {"IntegerTooLargeForInt32",
         [](auto& o) {
             o[4] = objectMap({{"number", 4}, {"small", qint64(1) << 40}});
         },
         {ArchiveError::OutOfRange},
         4,
         "small"},
        {"ClassNameNotAdmitted",
         [](auto& o) {
             o[4] = objectMap({{"number", 4}}, QStringLiteral("Intruder"));
         },
         {ArchiveError::ClassNotAllowed},
         4,
         ""},
        {"IdPointingNowhere",
         [](auto& o) {
             QCborArray refs;
             for (int i = 1; i <= 10; ++i) {
                 refs.append(ref(i == 4 ? 99 : i));
             }
             o[0] = objectMap({{"children", refs}});
         },
         {ArchiveError::DanglingReference},
         99,
         "children[3]"},
        {"ElementThatIsNoReference",
         [](auto& o) {
             QCborArray refs;
             for (int i = 1; i <= 10; ++i) {
                 refs.append(i == 4 ? QCborValue(4) : ref(i));
             }
             o[0] = objectMap({{"children", refs}});
         },
         {ArchiveError::TypeMismatch},
         -1,
         "children[3]"},
        {"HugeDeclaredTextLength",
         [](auto& o) { o[4] = childMapWith(text("name") + QByteArray::fromHex("7b7fffffffffffffff") + "x", 1); },
         {ArchiveError::Malformed, ArchiveError::Truncated},
         4,
         ""},
        {"HugeDeclaredArrayLength",
         [](auto& o) { o[4] = childMapWith(text("others") + QByteArray::fromHex("9b7fffffffffffffff01"), 1); },
         {ArchiveError::Malformed, ArchiveError::Truncated},
         4,
         ""},
        {"ObjectMapCutShort", [](auto& o) { o[4].chop(3); }, {ArchiveError::Malformed, ArchiveError::Truncated}, 4, ""},
        {"TextNotUtf8",
         [](auto& o) { o[4] = childMapWith(text("name") + QByteArray::fromHex("62c328"), 1); },
         {ArchiveError::Malformed},
         4,
         ""},
        {"KeyWrittenTwice",
         [](auto& o) { o[4] = childMapWith(text("number") + QByteArray::fromHex("05"), 1); },
         {ArchiveError::Malformed},
         4,
         ""},
        {"DecoderRefuses",
         [](auto& o) {
             o[4] = objectMap({{"number", 4}, {"refuse", true}});
         },
         {ArchiveError::DecoderFailed},
         4,
         ""},
        {"DecoderThrows",
         [](auto& o) {
             o[4] = objectMap({{"number", 4}, {"throw", true}});
         },
         {ArchiveError::DecoderFailed},
         4,
         ""},
    };
    return cases;
}

}   // namespace

// One bad element among ten leaves the other nine, in their places, and one failure that names it.
TEST_F(KeyedArchiveTest, DamageFailsOnlyTheObjectConcerned) {
    for (const DamageCase& c : damageCases()) {
        SCOPED_TRACE(c.name);
        std::vector<QByteArray> objects = rootWithTenChildren();
        c.damage(objects);
        KeyedUnarchiver unarchiver(handMade(objects), nodeClasses());
        const auto root = unarchiver.decodeRootObject<Node>();
        ASSERT_TRUE(root);
        ASSERT_EQ(root->children.size(), 10u);
        for (int i = 0; i < 10; ++i) {
            if (i == 3) {
                EXPECT_FALSE(root->children[i]);
                continue;
            }
            ASSERT_TRUE(root->children[i]) << i;
            EXPECT_EQ(root->children[i]->number, i + 1);
        }
        ASSERT_EQ(unarchiver.failures().size(), 1u) << describe(unarchiver.failures());
        const ArchiveFailure& failure = unarchiver.failures()[0];
        EXPECT_NE(std::find(c.errors.begin(), c.errors.end(), failure.error), c.errors.end())
            << describe(unarchiver.failures());
        EXPECT_EQ(failure.objectId, c.objectId);
        EXPECT_EQ(failure.key, c.key);

        const auto strict = KeyedUnarchiver::unarchivedObject<Node>(handMade(objects), nodeClasses());
        ASSERT_FALSE(strict);
        EXPECT_EQ(strict.error().error, failure.error);
    }
}

// Cut anywhere: never a crash; cut inside the last object, the objects before it remain.
TEST_F(KeyedArchiveTest, ATruncatedArchiveKeepsTheObjectsBeforeTheCut) {
    auto root = std::make_shared<Node>();
    for (int i = 1; i <= 10; ++i) {
        root->others.push_back(std::make_shared<Node>());
        root->others.back()->number = i;
        root->others.back()->name = QStringLiteral("child %1").arg(i);
    }
    const Bytes data = archived(*root);
    root.reset();

    for (qsizetype cut = 0; cut < data.size(); ++cut) {
        KeyedUnarchiver unarchiver(data.left(cut), nodeClasses());
        const auto back = unarchiver.decodeRootObject<Node>();
        EXPECT_FALSE(unarchiver.failures().empty()) << cut;
        if (back) {
            EXPECT_LE(back->others.size(), 10u);
        }
    }

    KeyedUnarchiver unarchiver(data.left(data.size() - 2), nodeClasses());
    const auto back = unarchiver.decodeRootObject<Node>();
    ASSERT_TRUE(back);
    ASSERT_EQ(back->others.size(), 9u);
    EXPECT_EQ(back->others[8]->number, 9);
    EXPECT_TRUE(hasFailure(unarchiver.failures(), ArchiveError::Truncated, 10)) << describe(unarchiver.failures());
}

TEST_F(KeyedArchiveTest, AnArchiveThatCannotBeReadFailsAsAWhole) {
    struct WholeCase {
        std::string name;
        Bytes data;
        ArchiveError error;
    };
    const QByteArray node = objectMap({});
    const std::vector<WholeCase> cases = {
        {"Empty", Bytes(), ArchiveError::NotAnArchive},
        {"NotCbor", QByteArray::fromHex("ffff"), ArchiveError::NotAnArchive},
        {"AnArray", QCborValue(QCborArray{1, 2}).toCbor(), ArchiveError::NotAnArchive},
        {"AnotherMap", QCborValue(QCborMap{{"a", 1}}).toCbor(), ArchiveError::NotAnArchive},
        {"AnotherArchiver",
         QCborValue(QCborMap{{"$archiver", "other"}, {"$version", 1}, {"$top", ref(0)}, {"$objects", QCborArray{}}})
             .toCbor(),
         ArchiveError::NotAnArchive},
        {"NewerVersion", handMade({node}, qint64(KeyedArchiver::kFormatVersion + 1)), ArchiveError::UnsupportedVersion},
        {"VersionZero", handMade({node}, 0), ArchiveError::Malformed},
        {"VersionAsText", handMade({node}, "1"), ArchiveError::Malformed},
        {"NoTop",
         QCborValue(QCborMap{{"$archiver", "horaVaneKeyedArchive"}, {"$version", 1}, {"$objects", QCborArray{}}})
             .toCbor(),
         ArchiveError::Malformed},
        {"CutInTheRootMap", handMade({node}).left(45), ArchiveError::Truncated},
    };
    for (const WholeCase& c : cases) {
        SCOPED_TRACE(c.name);
        KeyedUnarchiver unarchiver(c.data, nodeClasses());
        EXPECT_FALSE(unarchiver.decodeRootObject<Node>());
        ASSERT_EQ(unarchiver.failures().size(), 1u) << describe(unarchiver.failures());
        EXPECT_EQ(unarchiver.failures()[0].error, c.error) << describe(unarchiver.failures());
        EXPECT_EQ(unarchiver.failures()[0].objectId, -1);
    }
    KeyedUnarchiver current(handMade({node}), nodeClasses());
    EXPECT_TRUE(current.decodeRootObject<Node>());
    EXPECT_EQ(current.formatVersion(), 1);
}

TEST_F(KeyedArchiveTest, AbsentAndNilKeysReadAsTheirDefaults) {
    const Bytes data = handMade({probeWithValue(QByteArray::fromHex("f6"))});   // "v" is nil
    bool checked = false;
    const auto failures = readProbe(data, [&checked](KeyedUnarchiver& in) {
        EXPECT_TRUE(in.containsValueForKey("v"));
        EXPECT_FALSE(in.containsValueForKey("absent"));
        for (const QString& key : {QStringLiteral("v"), QStringLiteral("absent")}) {
            SCOPED_TRACE(key.toStdString());
            EXPECT_EQ(in.decodeInt64ForKey(key), 0);
            EXPECT_EQ(in.decodeInt64ForKey(key, -1), -1);
            EXPECT_EQ(in.decodeInt32ForKey(key, 7), 7);
            EXPECT_FALSE(in.decodeBoolForKey(key));
            constexpr double kLargest = std::numeric_limits<double>::max();
            EXPECT_EQ(in.decodeDoubleForKey(key, kLargest), kLargest);
            EXPECT_TRUE(in.decodeStringForKey(key).isNull());
            EXPECT_TRUE(in.decodeBytesForKey(key).isNull());
            EXPECT_FALSE(in.decodeDateForKey(key));
            EXPECT_FALSE(in.decodeValueForKey(key).isValid());
            EXPECT_FALSE(in.decodeMapForKey(key));
            EXPECT_FALSE(in.decodeListForKey(key));
            EXPECT_FALSE(in.decodeStringSetForKey(key));
            EXPECT_FALSE(in.decodeIndexSetForKey(key));
            EXPECT_FALSE(in.decodeMediaTimeForKey(key));
            EXPECT_FALSE(in.decodeObjectForKey<Node>(key));
            EXPECT_FALSE(in.decodeBackReferenceForKey<Node>(key).lock());
            EXPECT_FALSE(in.decodeObjectArrayForKey<Node>(key, FailedElements::Drop));
        }
        EXPECT_FALSE(in.hasFailed());
        checked = true;
    });
    EXPECT_TRUE(checked);
    EXPECT_TRUE(failures.empty()) << describe(failures);
}

namespace {

struct ValueCase {
    std::string name;
    QByteArray value;   // CBOR stored under "v"
    std::function<bool(KeyedUnarchiver&)> readsAsExpected;
    std::optional<ArchiveError> failure;   // of the object, for key "v"
};

QByteArray cbor(const QCborValue& value) { return value.toCbor(); }

QByteArray nestedLists(int depth) { return QByteArray(depth, static_cast<char>(0x81)) + QByteArray::fromHex("00"); }

QByteArray indexSetOf(const QCborArray& ranges) {
    return cbor(QCborValue(QCborTag(KeyedArchiver::kIndexSetTag), ranges));
}

QByteArray mediaTimeOf(const QCborMap& fields) {
    return cbor(QCborValue(QCborTag(KeyedArchiver::kMediaTimeTag), fields));
}

const std::vector<ValueCase>& valueCases() {
    constexpr qint64 kInt32Max = std::numeric_limits<int32_t>::max();
    constexpr qint64 kInt32Min = std::numeric_limits<int32_t>::min();
    static const std::vector<ValueCase> cases = {
        {"Int64Min",
         cbor(std::numeric_limits<qint64>::min()),
         [](auto& in) { return in.decodeInt64ForKey("v") == std::numeric_limits<int64_t>::min(); },
         {}},
        {"Int64AboveMax", QByteArray::fromHex("1b8000000000000000"),
         [](auto& in) { return in.decodeInt64ForKey("v", 7) == 7; }, ArchiveError::OutOfRange},
        {"Int64BelowMin", QByteArray::fromHex("3b8000000000000000"),
         [](auto& in) { return in.decodeInt64ForKey("v", 7) == 7; }, ArchiveError::OutOfRange},
        {"Int32Max", cbor(kInt32Max), [](auto& in) { return in.decodeInt32ForKey("v") == kInt32Max; }, {}},
        {"Int32AboveMax", cbor(kInt32Max + 1), [](auto& in) { return in.decodeInt32ForKey("v", -1) == -1; },
         ArchiveError::OutOfRange},
        {"Int32Min", cbor(kInt32Min), [](auto& in) { return in.decodeInt32ForKey("v") == kInt32Min; }, {}},
        {"Int32BelowMin", cbor(kInt32Min - 1), [](auto& in) { return in.decodeInt32ForKey("v") == 0; },
         ArchiveError::OutOfRange},
        {"UInt16Max", cbor(65535), [](auto& in) { return in.decodeUInt16ForKey("v") == 65535; }, {}},
        {"UInt16AboveMax", cbor(65536), [](auto& in) { return in.decodeUInt16ForKey("v") == 0; },
         ArchiveError::OutOfRange},
        {"UInt16Negative", cbor(-1), [](auto& in) { return in.decodeUInt16ForKey("v") == 0; },
         ArchiveError::OutOfRange},
        {"UInt32Max", cbor(qint64(4294967295)), [](auto& in) { return in.decodeUInt32ForKey("v") == 4294967295u; }, {}},
        {"UInt32AboveMax", cbor(qint64(4294967296)), [](auto& in) { return in.decodeUInt32ForKey("v") == 0; },
         ArchiveError::OutOfRange},
        {"DoubleFromHalfPrecision",
         QByteArray::fromHex("f93e00"),
         [](auto& in) { return in.decodeDoubleForKey("v") == 1.5; },
         {}},
        {"DoubleFromInteger", cbor(1), [](auto& in) { return in.decodeDoubleForKey("v", 9.0) == 9.0; },
         ArchiveError::TypeMismatch},
        {"BoolFromInteger", cbor(1), [](auto& in) { return !in.decodeBoolForKey("v"); }, ArchiveError::TypeMismatch},
        {"TextFromBytes", cbor(QByteArray("x")), [](auto& in) { return in.decodeStringForKey("v").isNull(); },
         ArchiveError::TypeMismatch},
        {"TextInChunks",
         QByteArray::fromHex("7f6261626163ff"),
         [](auto& in) { return in.decodeStringForKey("v") == "abc"; },
         {}},
        {"DateFromInteger",
         QByteArray::fromHex("c11a5f5e1000"),
         [](auto& in) { return in.decodeDateForKey("v") == Date::fromSecondsSince1970(1600000000); },
         {}},
        {"DateWithoutItsTag", cbor(1.0), [](auto& in) { return !in.decodeDateForKey("v"); },
         ArchiveError::TypeMismatch},
        {"IndexSetRanges",
         indexSetOf({0, 2, 5, 1}),
         [](auto& in) {
             return in.decodeIndexSetForKey("v") == IndexSet{0, 1, 5};
         },
         {}},
        {"IndexSetRangesOverlap", indexSetOf({0, 3, 2, 1}), [](auto& in) { return !in.decodeIndexSetForKey("v"); },
         ArchiveError::Malformed},
        {"IndexSetRangesOutOfOrder", indexSetOf({5, 1, 0, 1}), [](auto& in) { return !in.decodeIndexSetForKey("v"); },
         ArchiveError::Malformed},
        {"IndexSetOddCount", indexSetOf({0}), [](auto& in) { return !in.decodeIndexSetForKey("v"); },
         ArchiveError::Malformed},
        {"IndexSetEmptyRange", indexSetOf({0, 0}), [](auto& in) { return !in.decodeIndexSetForKey("v"); },
         ArchiveError::Malformed},
        {"IndexSetPastTheLargestIndex", QByteArray::fromHex("d96877821bffffffffffffffff01"),
         [](auto& in) { return !in.decodeIndexSetForKey("v"); }, ArchiveError::Malformed},
        {"MediaTimeFieldMissing", mediaTimeOf({{"value", 1}, {"timescale", 600}, {"flags", 1}}),
         [](auto& in) { return !in.decodeMediaTimeForKey("v"); }, ArchiveError::Malformed},
        {"MediaTimeScaleTooLarge",
         mediaTimeOf({{"value", 1}, {"timescale", qint64(1) << 40}, {"flags", 1}, {"epoch", 0}}),
         [](auto& in) { return !in.decodeMediaTimeForKey("v"); }, ArchiveError::Malformed},
        {"StringSetWithANumber", cbor(QCborArray{"a", 1}), [](auto& in) { return !in.decodeStringSetForKey("v"); },
         ArchiveError::TypeMismatch},
        {"MapWithANumberKey", cbor(QCborMap{{1, "a"}}), [](auto& in) { return !in.decodeMapForKey("v"); },
         ArchiveError::TypeMismatch},
        {"ListNestedToTheLimit",
         nestedLists(KeyedArchiver::kMaxValueDepth),
         [](auto& in) { return in.decodeValueForKey("v").isValid(); },
         {}},
        {"ListNestedTooDeep", nestedLists(KeyedArchiver::kMaxValueDepth + 1),
         [](auto& in) { return !in.decodeValueForKey("v").isValid(); }, ArchiveError::TooDeep},
        {"UnknownTagInAValue", cbor(QCborValue(QCborTag(99), "x")),
         [](auto& in) { return !in.decodeValueForKey("v").isValid(); }, ArchiveError::TypeMismatch},
        {"ObjectReferenceInAValue", cbor(ref(0)), [](auto& in) { return !in.decodeValueForKey("v").isValid(); },
         ArchiveError::TypeMismatch},
        {"UndefinedInAValue", QByteArray::fromHex("f7"), [](auto& in) { return !in.decodeValueForKey("v").isValid(); },
         ArchiveError::TypeMismatch},
        {"ReferenceFromText", cbor("x"), [](KeyedUnarchiver& in) { return !in.decodeObjectForKey<Node>("v"); },
         ArchiveError::TypeMismatch},
        {"ObjectArrayFromMap", cbor(QCborMap{}),
         [](KeyedUnarchiver& in) { return !in.decodeObjectArrayForKey<Node>("v", FailedElements::Drop); },
         ArchiveError::TypeMismatch},
    };
    return cases;
}

}   // namespace

// Every read checks the stored value's kind and range; a mismatch fails the object and names the key.
TEST_F(KeyedArchiveTest, TypedReadsCheckKindAndRange) {
    for (const ValueCase& c : valueCases()) {
        SCOPED_TRACE(c.name);
        bool asExpected = false;
        const auto failures = readProbe(handMade({probeWithValue(c.value)}),
                                        [&](KeyedUnarchiver& in) { asExpected = c.readsAsExpected(in); });
        EXPECT_TRUE(asExpected);
        if (!c.failure) {
            EXPECT_TRUE(failures.empty()) << describe(failures);
            continue;
        }
        ASSERT_EQ(failures.size(), 1u) << describe(failures);
        EXPECT_EQ(failures[0].error, *c.failure) << describe(failures);
        EXPECT_EQ(failures[0].objectId, 0);
        EXPECT_EQ(failures[0].className, "Probe");
        EXPECT_EQ(failures[0].key, "v");
    }
}

TEST_F(KeyedArchiveTest, ReadsAfterAFailureAnswerTheirDefaults) {
    Probe probe;
    probe.write = [](KeyedArchiver& out) {
        out.encodeString("text", "a");
        out.encodeInt64(5, "b");
    };
    const auto failures = readProbe(archived(probe), [](KeyedUnarchiver& in) {
        EXPECT_EQ(in.decodeInt64ForKey("b"), 5);
        EXPECT_EQ(in.decodeInt64ForKey("a"), 0);
        EXPECT_TRUE(in.hasFailed());
        EXPECT_EQ(in.decodeInt64ForKey("b"), 0);
    });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].key, "a");
}

// Callers' keys stand as written, "$class" included; writing a key again replaces its value.
TEST_F(KeyedArchiveTest, KeysStandAsWrittenAndARepeatedKeyReplacesItsValue) {
    Probe probe;
    probe.write = [](KeyedArchiver& out) {
        out.encodeString("mine", "$class");
        out.encodeInt64(1, "$$x");
        out.encodeInt64(1, "spType");
        out.encodeInt64(2, "spType");
    };
    const auto failures = readProbe(archived(probe), [](KeyedUnarchiver& in) {
        EXPECT_EQ(in.decodeStringForKey("$class"), "mine");
        EXPECT_EQ(in.decodeInt64ForKey("$$x"), 1);
        EXPECT_EQ(in.decodeInt64ForKey("spType"), 2);
        EXPECT_FALSE(in.containsValueForKey("$x"));
    });
    EXPECT_TRUE(failures.empty()) << describe(failures);
}

// A reference read as another class answers null; the object itself is still there for a read of its class.
TEST_F(KeyedArchiveTest, AnObjectOfAnotherClassReadsAsNull) {
    auto node = std::make_shared<Node>();
    Probe probe;
    probe.write = [&node](KeyedArchiver& out) { out.encodeObject(node.get(), "object"); };
    const auto failures = readProbe(archived(probe), [](KeyedUnarchiver& in) {
        EXPECT_FALSE(in.decodeObjectForKey<Probe>("object"));
        EXPECT_TRUE(in.decodeObjectForKey<Node>("object"));
        EXPECT_FALSE(in.hasFailed());
    });
    ASSERT_EQ(failures.size(), 1u) << describe(failures);
    EXPECT_EQ(failures[0].error, ArchiveError::WrongClass);
    EXPECT_EQ(failures[0].objectId, 1);
    EXPECT_EQ(failures[0].key, "object");
}

TEST_F(KeyedArchiveTest, WritingRefusesWhatCouldNotBeReadBack) {
    QVariant deep = 0;
    for (int i = 0; i <= KeyedArchiver::kMaxValueDepth; ++i) {
        deep = QVariantList{deep};
    }
    struct WriteCase {
        std::string name;
        std::function<void(Node&)> set;
        ArchiveError error;
        QString key;
    };
    const std::vector<WriteCase> cases = {
        {"UnsupportedTypeInATree",
         [](Node& n) {
             n.tree = QVariantMap{{"url", QUrl("file:///x")}};
         },
         ArchiveError::UnsupportedValue, "tree"},
        {"TreeNestedTooDeep", [&deep](Node& n) { n.tree = deep; }, ArchiveError::TooDeep, "tree"},
        {"NoClassName",
         [](Node& n) {
             n.first = std::make_shared<Node>();
             n.first->className.clear();
         },
         ArchiveError::UnsupportedValue, "first"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node node;
        c.set(node);
        const auto data = KeyedArchiver::archivedData(node);
        ASSERT_FALSE(data);
        EXPECT_EQ(data.error().error, c.error);
        EXPECT_EQ(data.error().objectId, 0);
        EXPECT_EQ(data.error().key, c.key);
    }
}

// Objects nested to the limit are written and read; one more level is refused by the writer, and a reader of
// a deeper archive stops at the limit with the objects above it.
TEST_F(KeyedArchiveTest, ObjectNestingIsBoundedOnBothSides) {
    const auto chain = [](int length) {
        auto head = std::make_shared<Node>();
        for (int i = 1; i < length; ++i) {
            auto next = std::make_shared<Node>();
            next->first = head;
            head = next;
        }
        return head;
    };
    const auto chainLength = [](std::shared_ptr<Node> node) {
        int length = 0;
        for (; node; node = node->first) {
            ++length;
        }
        return length;
    };
    {
        const auto deepest = chain(KeyedArchiver::kMaxObjectDepth);
        const auto back = KeyedUnarchiver::unarchivedObject<Node>(archived(*deepest), nodeClasses());
        ASSERT_TRUE(back);
        EXPECT_EQ(chainLength(*back), KeyedArchiver::kMaxObjectDepth);
    }
    {
        const auto tooDeep = chain(KeyedArchiver::kMaxObjectDepth + 1);
        const auto data = KeyedArchiver::archivedData(*tooDeep);
        ASSERT_FALSE(data);
        EXPECT_EQ(data.error().error, ArchiveError::TooDeep);
    }
    std::vector<QByteArray> objects;
    for (int i = 0; i < 70; ++i) {
        objects.push_back(objectMap(i < 69 ? QCborMap{{"first", ref(i + 1)}} : QCborMap{}));
    }
    KeyedUnarchiver unarchiver(handMade(objects), nodeClasses());
    const auto root = unarchiver.decodeRootObject<Node>();
    ASSERT_TRUE(root);
    EXPECT_EQ(chainLength(root), KeyedArchiver::kMaxObjectDepth);
    ASSERT_EQ(unarchiver.failures().size(), 1u) << describe(unarchiver.failures());
    EXPECT_EQ(unarchiver.failures()[0].error, ArchiveError::TooDeep);
    EXPECT_EQ(unarchiver.failures()[0].objectId, KeyedArchiver::kMaxObjectDepth);
}

// The bytes of the layout that stored files depend on: root keys, the offset table (offsets of the entries and
// of the end, then the table's CRC-32), and each entry as [CRC-32 of the object's map, embedded map]. The
// checksums are zlib's CRC-32 of the bytes, worked out apart from the code.
TEST_F(KeyedArchiveTest, WritesTheDocumentedLayout) {
    Probe probe;
    probe.write = [](KeyedArchiver& out) { out.encodeInt64(91, "stateVersion"); };
    const QByteArray map =
        QByteArray::fromHex("a2") + text("$class") + text("Probe") + text("stateVersion") + QByteArray::fromHex("185b");
    const QByteArray expected = QByteArray::fromHex("d9d9f7a5") + text("$archiver") + text("horaVaneKeyedArchive") +
                                text("$version") + QByteArray::fromHex("02") + text("$top") +
                                QByteArray::fromHex("d9687600") + text("$offsets") +
                                QByteArray::fromHex(
                                    "4c"
                                    "00000000"
                                    "00000027"
                                    "c0286a02") +
                                text("$objects") +
                                QByteArray::fromHex(
                                    "81"
                                    "82"
                                    "1aacd65ce4"
                                    "d818") +
                                cbor(map);
    EXPECT_EQ(archived(probe), expected);
}

namespace {

// A root with ten children numbered 1 to 10 (ids 1 to 10), as the archiver writes it.
Bytes tenChildrenArchive() {
    Node root;
    for (int i = 1; i <= 10; ++i) {
        root.children.push_back(std::make_shared<Node>());
        root.children.back()->number = i;
        root.children.back()->name = QStringLiteral("child %1").arg(i);
    }
    return archived(root);
}

}   // namespace

// Every byte of an archive flipped in three ways: either nothing changes, or a failure is reported and only the
// object whose entry holds the byte is missing. Damage to the offset table loses nothing; damage to the root's
// own keys refuses the archive. No flip changes a value unseen.
TEST_F(KeyedArchiveTest, AnyDamagedByteCostsAtMostTheObjectWhoseEntryHoldsIt) {
    const Bytes data = tenChildrenArchive();
    const auto layout = testing_support::archiveLayout(data);
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->entries.size(), 11u);
    for (qsizetype at = 0; at < data.size(); ++at) {
        for (const uint8_t mask : {0x01, 0x80, 0xFF}) {
            Bytes damaged = data;
            damaged[at] = static_cast<char>(damaged[at] ^ mask);
            SCOPED_TRACE(testing::Message() << "byte " << at << " xor " << int(mask));
            KeyedUnarchiver unarchiver(damaged, nodeClasses());
            const auto root = unarchiver.decodeRootObject<Node>();
            const int64_t entry = layout->entryAt(at);
            ASSERT_FALSE(unarchiver.failures().empty());
            if (!root) {
                // Only the root's own entry or the archive's head may take everything.
                EXPECT_TRUE(entry == 0 || (entry < 0 && !layout->offsetTable.contains(at)));
                continue;
            }
            ASSERT_EQ(root->children.size(), 10u);
            for (int i = 0; i < 10; ++i) {
                if (i + 1 == entry) {
                    EXPECT_FALSE(root->children[i]);
                    continue;
                }
                ASSERT_TRUE(root->children[i]) << "child " << i + 1;
                EXPECT_EQ(root->children[i]->number, i + 1);
                EXPECT_EQ(root->children[i]->name, QStringLiteral("child %1").arg(i + 1));
            }
        }
    }
}

// The failure names what was damaged: an entry's bytes or its checksum (the object, ChecksumMismatch), an
// entry's head (the object), the offset table (the table; every object still read).
TEST_F(KeyedArchiveTest, DamageIsReportedWhereItIs) {
    const Bytes data = tenChildrenArchive();
    const auto layout = testing_support::archiveLayout(data);
    ASSERT_TRUE(layout);
    struct Case {
        std::string name;
        qsizetype at;
        int64_t objectId;
        ArchiveError error;
    };
    const auto& third = layout->entries[3];
    const std::vector<Case> cases = {
        {"ObjectBytes", layout->objects[3].begin + 3, 3, ArchiveError::ChecksumMismatch},
        {"Checksum", third.begin + 2, 3, ArchiveError::ChecksumMismatch},
        {"EntryLength", layout->objects[3].begin - 1, 3, ArchiveError::Malformed},
        {"EntryArrayHead", third.begin, 3, ArchiveError::Malformed},
        {"OffsetTable", layout->offsetTable.begin + 6, -1, ArchiveError::ChecksumMismatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes damaged = data;
        damaged[c.at] = static_cast<char>(damaged[c.at] ^ 0x01);
        KeyedUnarchiver unarchiver(damaged, nodeClasses());
        const auto root = unarchiver.decodeRootObject<Node>();
        ASSERT_TRUE(root);
        ASSERT_EQ(unarchiver.failures().size(), 1u) << describe(unarchiver.failures());
        EXPECT_EQ(unarchiver.failures()[0].objectId, c.objectId) << describe(unarchiver.failures());
        if (c.name != "EntryLength") {   // a shorter or longer byte string breaks the entry either way
            EXPECT_EQ(unarchiver.failures()[0].error, c.error) << describe(unarchiver.failures());
        }
        EXPECT_EQ(std::count(root->children.begin(), root->children.end(), nullptr), c.objectId < 0 ? 0 : 1);
    }
}

// Archives of format 1 (no checksums, no offset table) read as before.
TEST_F(KeyedArchiveTest, FormatOneArchivesStillRead) {
    const Bytes old = testing_support::formatOneArchive(tenChildrenArchive());
    KeyedUnarchiver unarchiver(old, nodeClasses());
    const auto root = unarchiver.decodeRootObject<Node>();
    ASSERT_TRUE(root);
    EXPECT_TRUE(unarchiver.failures().empty()) << describe(unarchiver.failures());
    EXPECT_EQ(unarchiver.formatVersion(), 1);
    ASSERT_EQ(root->children.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(root->children[i]);
        EXPECT_EQ(root->children[i]->name, QStringLiteral("child %1").arg(i + 1));
    }
}

// A file name that is not valid UTF-8 goes through an archive as exactly its bytes, as a text value and inside a
// property tree.
TEST_F(KeyedArchiveTest, FileNamesThatAreNotUtf8KeepTheirBytes) {
    Node node;
    node.name = platform::decodeFileName("/photos/caf\xE9.jpg");
    node.tree = QVariantMap{{QStringLiteral("paths"), QVariantList{node.name, QStringLiteral("plain.jpg")}}};
    const Bytes data = archived(node);
    KeyedUnarchiver unarchiver(data, nodeClasses());
    const auto back = unarchiver.decodeRootObject<Node>();
    ASSERT_TRUE(back) << describe(unarchiver.failures());
    EXPECT_EQ(platform::encodeFileName(back->name), QByteArray("/photos/caf\xE9.jpg"));
    EXPECT_EQ(back->tree, node.tree);
}

// With the archive's head damaged nothing says where its entries lie: objects that hold no references are found by
// their own checksums, in the order they lie, and a reference such an object holds leads nowhere.
TEST_F(KeyedArchiveTest, ObjectsAreFoundByTheirChecksumsWhenTheHeadIsDamaged) {
    Bytes data = tenChildrenArchive();
    data[2] = static_cast<char>(data[2] ^ 0x40);   // inside "$archiver": the archive as a whole is refused
    {
        KeyedUnarchiver unarchiver(data, nodeClasses());
        EXPECT_FALSE(unarchiver.decodeRootObject<Node>());
    }
    const auto found = KeyedUnarchiver::salvagedObjects<Node>(data, nodeClasses(), QStringLiteral("Node"));
    ASSERT_EQ(found.size(), 11u);   // the root (its references lead nowhere) and the ten children
    EXPECT_TRUE(
        std::all_of(found[0]->children.begin(), found[0]->children.end(), [](const auto& child) { return !child; }));
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(found[size_t(i)]->number, i);
        EXPECT_EQ(found[size_t(i)]->name, QStringLiteral("child %1").arg(i));
    }
    EXPECT_TRUE(
        KeyedUnarchiver::salvagedObjects<Node>(Bytes(4096, 'x'), nodeClasses(), QStringLiteral("Node")).empty());
}
