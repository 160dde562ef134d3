// Keyed archives of arbitrary bytes, decoded through a small class hierarchy whose objects hold arrays of
// shared objects, strong references and back references; half of them with their checksums and offset table made
// whole first, so that the decoding behind the checks is reached. Whatever decodes must also write and read
// again: the archive written from the decoded graph reads without failure and writes back to the same bytes.
//
// With KEYED_ARCHIVE_FUZZER_SEEDS=<folder> set, the fuzzer first writes valid archives there as a seed corpus.
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "tests/fuzz/ArchiveResealer.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <unordered_set>
#include <vector>

using platform::Archivable;
using platform::ArchiveClasses;
using platform::ArchiveError;
using platform::FailedElements;
using platform::IndexSet;
using platform::KeyedArchiver;
using platform::KeyedUnarchiver;

namespace {

// A node with a value of every kind. It publishes itself, so that objects below it may refer back to it.
class FuzzNode : public Archivable {
public:
    QString archivedClassName() const override { return QStringLiteral("FuzzNode"); }

    void encode(KeyedArchiver& out) const override {
        out.encodeObjectArray(m_children, "children");
        out.encodeObjectArray(m_shared, "shared");
        out.encodeObject(m_first.get(), "first");
        out.encodeObject(m_parent.lock().get(), "parent");
        out.encodeInt64(m_number, "number");
        out.encodeInt32(m_small, "small");
        out.encodeInt64(m_color, "color");
        out.encodeInt64(m_offset, "offset");
        out.encodeBool(m_flag, "flag");
        out.encodeDouble(m_real, "real");
        out.encodeString(m_name, "name");
        out.encodeBytes(m_data, "data");
        out.encodeDate(m_when, "when");
        out.encodeValue(m_tree, "tree");
        if (m_info) {
            out.encodeValue(*m_info, "info");
        }
        if (m_list) {
            out.encodeValue(*m_list, "list");
        }
        if (m_tags) {
            out.encodeStringSet(*m_tags, "tags");
        }
        if (m_picks) {
            out.encodeIndexSet(*m_picks, "picks");
        }
        if (m_time) {
            out.encodeMediaTime(*m_time, "time");
        }
    }

    static std::shared_ptr<FuzzNode> decode(KeyedUnarchiver& in) {
        auto node = std::make_shared<FuzzNode>();
        in.publishDecodedObject(node);
        node->decodeFields(in);
        return node;
    }

    // Reachable objects, each once, for touching every value of a decoded graph.
    void collect(std::unordered_set<const FuzzNode*>& seen) const {
        if (!seen.insert(this).second) {
            return;
        }
        for (const auto& list : {&m_children, &m_shared}) {
            for (const auto& child : *list) {
                if (child) {
                    child->collect(seen);
                }
            }
        }
        if (m_first) {
            m_first->collect(seen);
        }
        if (const auto parent = m_parent.lock()) {
            parent->collect(seen);
        }
    }

    [[nodiscard]] size_t touch() const {
        size_t sum = m_name.size() + m_data.size() + size_t(m_number) + size_t(m_small) + m_flag;
        sum += m_tree.toMap().size() + (m_info ? m_info->size() : 0) + (m_list ? m_list->size() : 0);
        sum += (m_tags ? m_tags->size() : 0) + (m_picks ? m_picks->count() : 0) + (m_time ? m_time->isValid() : 0);
        return sum + (m_when ? 1 : 0);
    }

protected:
    void decodeFields(KeyedUnarchiver& in) {
        m_children = in.decodeObjectArrayForKey<FuzzNode>("children", FailedElements::KeepAsNull)
                         .value_or(std::vector<std::shared_ptr<FuzzNode>>());
        m_shared = in.decodeObjectArrayForKey<FuzzNode>("shared", FailedElements::Drop)
                       .value_or(std::vector<std::shared_ptr<FuzzNode>>());
        m_first = in.decodeObjectForKey<FuzzNode>("first");
        m_parent = in.decodeBackReferenceForKey<FuzzNode>("parent");
        m_number = in.decodeInt64ForKey("number");
        m_small = in.decodeInt32ForKey("small");
        m_color = in.decodeUInt16ForKey("color");
        m_offset = in.decodeUInt32ForKey("offset");
        m_flag = in.decodeBoolForKey("flag");
        m_real = in.decodeDoubleForKey("real");
        m_name = in.decodeStringForKey("name");
        m_data = in.decodeBytesForKey("data");
        m_when = in.decodeDateForKey("when");
        m_tree = in.decodeValueForKey("tree");
        m_info = in.decodeMapForKey("info");
        m_list = in.decodeListForKey("list");
        m_tags = in.decodeStringSetForKey("tags");
        m_picks = in.decodeIndexSetForKey("picks");
        m_time = in.decodeMediaTimeForKey("time");
    }

public:
    std::vector<std::shared_ptr<FuzzNode>> m_children;   // positions matter: failed elements stay as null
    std::vector<std::shared_ptr<FuzzNode>> m_shared;
    std::shared_ptr<FuzzNode> m_first;
    std::weak_ptr<FuzzNode> m_parent;
    int64_t m_number = 0;
    int32_t m_small = 0;
    uint16_t m_color = 0;
    uint32_t m_offset = 0;
    bool m_flag = false;
    double m_real = 0.0;
    QString m_name;
    platform::Bytes m_data;
    platform::OptionalDate m_when;
    QVariant m_tree;
    std::optional<QVariantMap> m_info;
    std::optional<QVariantList> m_list;
    std::optional<QSet<QString>> m_tags;
    std::optional<IndexSet> m_picks;
    std::optional<platform::MediaTime> m_time;
};

// A subclass that does not publish itself and checks its own data, as a folder checks positions it stores:
// a selected position must name one of its children.
class FuzzLeaf : public FuzzNode {
public:
    QString archivedClassName() const override { return QStringLiteral("FuzzLeaf"); }

    void encode(KeyedArchiver& out) const override {
        FuzzNode::encode(out);
        out.encodeIndexSet(m_selection, "selection");
    }

    static std::shared_ptr<FuzzLeaf> decode(KeyedUnarchiver& in) {
        auto leaf = std::make_shared<FuzzLeaf>();
        leaf->decodeFields(in);
        leaf->m_selection = in.decodeIndexSetForKey("selection").value_or(IndexSet());
        for (const IndexSet::Range& range : leaf->m_selection.ranges()) {
            if (range.end() > leaf->m_children.size()) {
                in.failDecoding(ArchiveError::OutOfRange, "selection");
            }
        }
        return in.hasFailed() ? nullptr : leaf;
    }

    IndexSet m_selection;
};

const ArchiveClasses& fuzzClasses() {
    static const ArchiveClasses classes = [] {
        ArchiveClasses allowed;
        allowed.allow<FuzzNode>(QStringLiteral("FuzzNode"));
        allowed.allow<FuzzLeaf>(QStringLiteral("FuzzLeaf"));
        return allowed;
    }();
    return classes;
}

[[noreturn]] void fault() { __builtin_trap(); }

// Graphs that exercise every kind: sharing, back references, nesting, a leaf's checked selection.
std::vector<platform::Bytes> seedArchives() {
    std::vector<platform::Bytes> seeds;
    const auto add = [&seeds](const Archivable& root) {
        if (const auto data = KeyedArchiver::archivedData(root)) {
            seeds.push_back(*data);
        }
    };
    auto root = std::make_shared<FuzzNode>();
    root->m_number = -91;
    root->m_small = 7;
    root->m_color = 3;
    root->m_offset = 4294967295u;
    root->m_flag = true;
    root->m_real = 0.5;
    root->m_name = QStringLiteral("folder");
    root->m_data = QByteArray("\x01\x02", 2);
    root->m_when = platform::Date::fromSecondsSince1970(1.6e9);
    root->m_tree = QVariantMap{
        {"a", 1}, {"b", QVariantList{"x", 2.5, QByteArray("y")}}, {"c", QVariant::fromValue(IndexSet{1, 2})}};
    root->m_info = QVariantMap{{"_DEFAULT", "Europe/Berlin"}, {"UTC", QVariant::fromValue(IndexSet{0})}};
    root->m_list = QVariantList{QVariant::fromValue(platform::MediaTime::fromSeconds(2.0)), QVariant()};
    root->m_tags = QSet<QString>{"track1", "track2"};
    root->m_picks = IndexSet{0, 2};
    root->m_time = platform::MediaTime::fromSeconds(3.0);
    add(*root);

    auto shared = std::make_shared<FuzzNode>();
    shared->m_parent = root;
    auto leaf = std::make_shared<FuzzLeaf>();
    leaf->m_parent = root;
    leaf->m_children = {shared, nullptr};
    leaf->m_selection = IndexSet{0, 1};
    root->m_children = {shared, leaf, shared};
    root->m_shared = {leaf, shared};
    root->m_first = leaf;
    add(*root);

    auto chain = std::make_shared<FuzzNode>();
    for (int i = 0; i < 8; ++i) {
        auto next = std::make_shared<FuzzNode>();
        next->m_first = chain;
        next->m_number = i;
        chain = next;
    }
    add(*chain);
    return seeds;
}

}   // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* folder = std::getenv("KEYED_ARCHIVE_FUZZER_SEEDS")) {
        QDir().mkpath(QString::fromLocal8Bit(folder));
        int n = 0;
        for (const platform::Bytes& seed : seedArchives()) {
            QFile file(QStringLiteral("%1/seed-%2.cbor").arg(QString::fromLocal8Bit(folder)).arg(n++));
            if (file.open(QIODevice::WriteOnly)) {
                file.write(seed);
            }
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        fuzzing::fuzzedArchive(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    std::shared_ptr<FuzzNode> root;
    {
        KeyedUnarchiver unarchiver(bytes, fuzzClasses());
        root = unarchiver.decodeRootObject<FuzzNode>();
        if (!root && unarchiver.failures().empty()) {
            fault();   // no root must come with a reason
        }
    }
    if (!root) {
        return 0;
    }
    std::unordered_set<const FuzzNode*> seen;
    root->collect(seen);
    size_t sum = 0;
    for (const FuzzNode* node : seen) {
        sum += node->touch();
    }
    (void)sum;

    // Whatever was read can be written, except where an object that the reader met under an object that then
    // failed now stands deeper than the nesting limit.
    const auto written = KeyedArchiver::archivedData(*root);
    if (!written) {
        if (written.error().error == ArchiveError::TooDeep) {
            return 0;
        }
        fault();
    }
    const auto reread = KeyedUnarchiver::unarchivedObject<FuzzNode>(*written, fuzzClasses());
    if (!reread) {
        fault();   // and read again without any failure
    }
    const auto rewritten = KeyedArchiver::archivedData(**reread);
    if (!rewritten || *rewritten != *written) {
        fault();   // to the same graph
    }
    return 0;
}
