#include "platform/KeyedArchiver.h"

#include "platform/FileNames.h"

#include <QtCore/QCborStreamWriter>
#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <QtCore/QVariantHash>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

#include <algorithm>

#include <zlib.h>

namespace platform {

namespace {

// CBOR major types (RFC 8949, 3.1) of the heads written by hand below.
enum Major : uint8_t { kUnsigned = 0, kByteString = 2, kTextString = 3, kArray = 4, kMap = 5, kTag = 6 };

// Marks the archive as CBOR for tools that sniff files (RFC 8949, 3.4.6).
constexpr uint64_t kSelfDescribedCborTag = 55799;
// Each object's map travels as embedded CBOR in a byte string (RFC 8949, 3.4.5.1): its length bounds the
// object, so damage inside one object never hides the objects after it.
constexpr uint64_t kEmbeddedCborTag = 24;

// The head of a data item with its argument in the shortest form.
void appendHead(Bytes& out, uint8_t major, uint64_t argument) {
    const auto initial = static_cast<uint8_t>(major << 5);
    int extraBytes = 0;
    if (argument < 24) {
        out.append(static_cast<char>(initial | argument));
        return;
    }
    if (argument <= 0xFF) {
        out.append(static_cast<char>(initial | 24));
        extraBytes = 1;
    } else if (argument <= 0xFFFF) {
        out.append(static_cast<char>(initial | 25));
        extraBytes = 2;
    } else if (argument <= 0xFFFFFFFF) {
        out.append(static_cast<char>(initial | 26));
        extraBytes = 4;
    } else {
        out.append(static_cast<char>(initial | 27));
        extraBytes = 8;
    }
    for (int i = extraBytes - 1; i >= 0; --i) {
        out.append(static_cast<char>((argument >> (8 * i)) & 0xFF));
    }
}

void appendText(Bytes& out, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    appendHead(out, kTextString, static_cast<uint64_t>(utf8.size()));
    out.append(utf8);
}

template <typename F>
Bytes cborOf(F&& write) {
    Bytes out;
    {
        QCborStreamWriter writer(&out);
        write(writer);
    }
    return out;
}

void writeDate(QCborStreamWriter& writer, Date date) {
    writer.append(QCborKnownTags::UnixTime_t);
    writer.append(date.secondsSince1970());
}

void writeIndexSet(QCborStreamWriter& writer, const IndexSet& set) {
    writer.append(QCborTag(KeyedArchiver::kIndexSetTag));
    writer.startArray(2 * set.ranges().size());
    for (const IndexSet::Range& range : set.ranges()) {
        writer.append(quint64(range.start));
        writer.append(quint64(range.length));
    }
    writer.endArray();
}

void writeMediaTime(QCborStreamWriter& writer, const MediaTime& time) {
    writer.append(QCborTag(KeyedArchiver::kMediaTimeTag));
    writer.startMap(4);
    writer.append(QLatin1StringView("value"));
    writer.append(qint64(time.value));
    writer.append(QLatin1StringView("timescale"));
    writer.append(qint64(time.timeScale));
    writer.append(QLatin1StringView("flags"));
    writer.append(quint64(time.flags));
    writer.append(QLatin1StringView("epoch"));
    writer.append(qint64(time.epoch));
    writer.endMap();
}

// The kinds a property tree may hold; Other is refused.
enum class TreeKind : uint8_t {
    Nil,
    Bool,
    Signed,
    Unsigned,
    Real,
    Text,
    Data,
    List,
    Map,
    DateValue,
    Indexes,
    Time,
    Other
};

TreeKind treeKindOf(const QVariant& value) {
    if (!value.isValid()) {
        return TreeKind::Nil;
    }
    switch (value.metaType().id()) {
    case QMetaType::Nullptr:
        return TreeKind::Nil;
    case QMetaType::Bool:
        return TreeKind::Bool;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
    case QMetaType::Char:
        return TreeKind::Signed;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        return TreeKind::Unsigned;
    case QMetaType::Double:
    case QMetaType::Float:
        return TreeKind::Real;
    case QMetaType::QString:
        return TreeKind::Text;
    case QMetaType::QByteArray:
        return TreeKind::Data;
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return TreeKind::List;
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return TreeKind::Map;
    default:
        break;
    }
    if (value.metaType() == QMetaType::fromType<Date>()) {
        return TreeKind::DateValue;
    }
    if (value.metaType() == QMetaType::fromType<IndexSet>()) {
        return TreeKind::Indexes;
    }
    if (value.metaType() == QMetaType::fromType<MediaTime>()) {
        return TreeKind::Time;
    }
    return TreeKind::Other;
}

QVariantList listOf(const QVariant& value) {
    if (value.metaType().id() == QMetaType::QStringList) {
        QVariantList list;
        for (const QString& text : value.toStringList()) {
            list.append(text);
        }
        return list;
    }
    return value.toList();
}

// Hash entries are written in key order like map entries, so equal trees give equal bytes.
QVariantMap mapOf(const QVariant& value) {
    if (value.metaType().id() == QMetaType::QVariantHash) {
        const QVariantHash hash = value.toHash();
        QVariantMap map;
        for (auto it = hash.cbegin(); it != hash.cend(); ++it) {
            map.insert(it.key(), it.value());
        }
        return map;
    }
    return value.toMap();
}

// Checked before writing, so that the writer never stops inside an open container.
std::optional<ArchiveError> checkTree(const QVariant& value, int depth) {
    switch (treeKindOf(value)) {
    case TreeKind::Other:
        return ArchiveError::UnsupportedValue;
    case TreeKind::List:
    case TreeKind::Map: {
        if (depth >= KeyedArchiver::kMaxValueDepth) {
            return ArchiveError::TooDeep;
        }
        const QVariantList children = treeKindOf(value) == TreeKind::List ? listOf(value) : mapOf(value).values();
        for (const QVariant& child : children) {
            if (const auto error = checkTree(child, depth + 1)) {
                return error;
            }
        }
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

void writeText(QCborStreamWriter& writer, const QString& text) {
    if (hasUndecodableBytes(text)) {
        writer.append(QCborTag(KeyedArchiver::kFileNameBytesTag));
        writer.append(encodeFileName(text));
        return;
    }
    writer.append(QStringView(text));
}

void writeTree(QCborStreamWriter& writer, const QVariant& value) {
    switch (treeKindOf(value)) {
    case TreeKind::Nil:
    case TreeKind::Other:
        writer.appendNull();
        break;
    case TreeKind::Bool:
        writer.append(value.toBool());
        break;
    case TreeKind::Signed:
        writer.append(qint64(value.toLongLong()));
        break;
    case TreeKind::Unsigned:
        writer.append(quint64(value.toULongLong()));
        break;
    case TreeKind::Real:
        writer.append(value.toDouble());
        break;
    case TreeKind::Text:
        writeText(writer, value.toString());
        break;
    case TreeKind::Data:
        writer.append(value.toByteArray());
        break;
    case TreeKind::List: {
        const QVariantList list = listOf(value);
        writer.startArray(quint64(list.size()));
        for (const QVariant& item : list) {
            writeTree(writer, item);
        }
        writer.endArray();
        break;
    }
    case TreeKind::Map: {
        const QVariantMap map = mapOf(value);
        writer.startMap(quint64(map.size()));
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            writer.append(QStringView(it.key()));
            writeTree(writer, it.value());
        }
        writer.endMap();
        break;
    }
    case TreeKind::DateValue:
        writeDate(writer, value.value<Date>());
        break;
    case TreeKind::Indexes:
        writeIndexSet(writer, value.value<IndexSet>());
        break;
    case TreeKind::Time:
        writeMediaTime(writer, value.value<MediaTime>());
        break;
    }
}

Bytes nilValue() {
    return cborOf([](QCborStreamWriter& writer) { writer.appendNull(); });
}

void appendBigEndian32(Bytes& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.append(static_cast<char>((value >> shift) & 0xFF));
    }
}

// An unsigned integer in its four-byte form whatever its value, so that every entry's head has one length.
void appendFixedUnsigned32(Bytes& out, uint32_t value) {
    out.append(static_cast<char>((kUnsigned << 5) | 26));
    appendBigEndian32(out, value);
}

// Offsets in the table are four bytes wide.
constexpr uint64_t kMaxOffset = 0xFFFFFFFFu;

void appendReference(Bytes& out, uint64_t id) {
    appendHead(out, kTag, KeyedArchiver::kObjectReferenceTag);
    appendHead(out, kUnsigned, id);
}

}   // namespace

QString archiveErrorName(ArchiveError error) {
    switch (error) {
    case ArchiveError::NotAnArchive:
        return QStringLiteral("NotAnArchive");
    case ArchiveError::UnsupportedVersion:
        return QStringLiteral("UnsupportedVersion");
    case ArchiveError::Truncated:
        return QStringLiteral("Truncated");
    case ArchiveError::Malformed:
        return QStringLiteral("Malformed");
    case ArchiveError::TypeMismatch:
        return QStringLiteral("TypeMismatch");
    case ArchiveError::OutOfRange:
        return QStringLiteral("OutOfRange");
    case ArchiveError::TooDeep:
        return QStringLiteral("TooDeep");
    case ArchiveError::ClassNotAllowed:
        return QStringLiteral("ClassNotAllowed");
    case ArchiveError::WrongClass:
        return QStringLiteral("WrongClass");
    case ArchiveError::DanglingReference:
        return QStringLiteral("DanglingReference");
    case ArchiveError::CyclicReference:
        return QStringLiteral("CyclicReference");
    case ArchiveError::DecoderFailed:
        return QStringLiteral("DecoderFailed");
    case ArchiveError::DependsOnFailedObject:
        return QStringLiteral("DependsOnFailedObject");
    case ArchiveError::UnsupportedValue:
        return QStringLiteral("UnsupportedValue");
    case ArchiveError::ChecksumMismatch:
        return QStringLiteral("ChecksumMismatch");
    case ArchiveError::InconsistentGraph:
        return QStringLiteral("InconsistentGraph");
    }
    return QStringLiteral("Unknown");
}

// One object being written: its entries in the order first written, a repeated key replacing its value.
struct KeyedArchiver::Draft {
    uint64_t id = 0;
    QString className;
    std::vector<std::pair<QString, Bytes>> entries;
    QHash<QString, std::size_t> positions;
};

KeyedArchiver::KeyedArchiver() = default;
KeyedArchiver::~KeyedArchiver() = default;

QString KeyedArchiver::storedKey(const QString& key) { return key.startsWith(u'$') ? QLatin1Char('$') + key : key; }

Result<Bytes, ArchiveFailure> KeyedArchiver::archivedData(const Archivable& root) {
    KeyedArchiver archiver;
    const std::optional<uint64_t> rootId = archiver.idOf(root, QString());
    if (archiver.m_failure || !rootId) {
        return archiver.m_failure.value_or(ArchiveFailure{});
    }
    return archiver.archive(*rootId);
}

std::optional<uint64_t> KeyedArchiver::idOf(const Archivable& object, const QString& key, int64_t index) {
    if (m_failure) {
        return std::nullopt;
    }
    if (const auto known = m_ids.find(&object); known != m_ids.end()) {
        return known->second;
    }
    if (m_drafts.size() >= static_cast<std::size_t>(kMaxObjectDepth)) {
        fail(ArchiveError::TooDeep, key, index);
        return std::nullopt;
    }
    QString className = object.archivedClassName();
    if (className.isEmpty()) {
        fail(ArchiveError::UnsupportedValue, key, index);
        return std::nullopt;
    }
    // The id is taken before the object writes itself, so a reference back to it (a cycle) finds it.
    const uint64_t id = m_objects.size();
    m_ids.emplace(&object, id);
    m_objects.emplace_back();
    auto draft = std::make_unique<Draft>();
    draft->id = id;
    draft->className = std::move(className);
    m_drafts.push_back(std::move(draft));
    object.encode(*this);
    const std::unique_ptr<Draft> done = std::move(m_drafts.back());
    m_drafts.pop_back();
    if (m_failure) {
        return std::nullopt;
    }
    m_objects[id] = assembled(*done);
    return id;
}

void KeyedArchiver::put(const QString& key, Bytes value) {
    if (m_failure || m_drafts.empty()) {
        return;
    }
    Draft& draft = *m_drafts.back();
    QString stored = storedKey(key);
    if (const auto known = draft.positions.constFind(stored); known != draft.positions.cend()) {
        draft.entries[*known].second = std::move(value);
        return;
    }
    draft.positions.insert(stored, draft.entries.size());
    draft.entries.emplace_back(std::move(stored), std::move(value));
}

void KeyedArchiver::fail(ArchiveError error, const QString& key, int64_t index) {
    if (m_failure) {
        return;
    }
    ArchiveFailure failure{error, -1, QString(), index < 0 ? key : QStringLiteral("%1[%2]").arg(key).arg(index)};
    if (!m_drafts.empty()) {
        failure.objectId = static_cast<int64_t>(m_drafts.back()->id);
        failure.className = m_drafts.back()->className;
    }
    m_failure = std::move(failure);
}

void KeyedArchiver::encodeInt64(int64_t value, const QString& key) {
    put(key, cborOf([value](QCborStreamWriter& writer) { writer.append(qint64(value)); }));
}

void KeyedArchiver::encodeBool(bool value, const QString& key) {
    put(key, cborOf([value](QCborStreamWriter& writer) { writer.append(value); }));
}

void KeyedArchiver::encodeDouble(double value, const QString& key) {
    put(key, cborOf([value](QCborStreamWriter& writer) { writer.append(value); }));
}

void KeyedArchiver::encodeString(const QString& value, const QString& key) {
    if (value.isNull()) {
        put(key, nilValue());
        return;
    }
    put(key, cborOf([&value](QCborStreamWriter& writer) { writeText(writer, value); }));
}

void KeyedArchiver::encodeBytes(const Bytes& value, const QString& key) {
    if (value.isNull()) {
        put(key, nilValue());
        return;
    }
    put(key, cborOf([&value](QCborStreamWriter& writer) { writer.append(value); }));
}

void KeyedArchiver::encodeDate(OptionalDate value, const QString& key) {
    if (!value) {
        put(key, nilValue());
        return;
    }
    put(key, cborOf([value](QCborStreamWriter& writer) { writeDate(writer, *value); }));
}

void KeyedArchiver::encodeValue(const QVariant& value, const QString& key) {
    if (const auto error = checkTree(value, 0)) {
        fail(*error, key);
        return;
    }
    put(key, cborOf([&value](QCborStreamWriter& writer) { writeTree(writer, value); }));
}

void KeyedArchiver::encodeStringSet(const QSet<QString>& value, const QString& key) {
    QStringList members = value.values();
    members.sort();
    put(key, cborOf([&members](QCborStreamWriter& writer) {
            writer.startArray(quint64(members.size()));
            for (const QString& member : members) {
                writer.append(QStringView(member));
            }
            writer.endArray();
        }));
}

void KeyedArchiver::encodeIndexSet(const IndexSet& value, const QString& key) {
    put(key, cborOf([&value](QCborStreamWriter& writer) { writeIndexSet(writer, value); }));
}

void KeyedArchiver::encodeMediaTime(const MediaTime& value, const QString& key) {
    put(key, cborOf([&value](QCborStreamWriter& writer) { writeMediaTime(writer, value); }));
}

void KeyedArchiver::encodeObject(const Archivable* object, const QString& key) {
    if (!object) {
        put(key, nilValue());
        return;
    }
    const std::optional<uint64_t> id = idOf(*object, key);
    if (!id) {
        return;
    }
    Bytes reference;
    appendReference(reference, *id);
    put(key, std::move(reference));
}

void KeyedArchiver::encodeObjectArray(std::span<const Archivable* const> objects, const QString& key) {
    // Every element is written (and numbered) first; the array then only holds references.
    std::vector<std::optional<uint64_t>> ids;
    ids.reserve(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (!objects[i]) {
            ids.emplace_back();
            continue;
        }
        const std::optional<uint64_t> id = idOf(*objects[i], key, int64_t(i));
        if (!id) {
            return;
        }
        ids.push_back(id);
    }
    Bytes array;
    appendHead(array, kArray, ids.size());
    const Bytes nil = nilValue();
    for (const std::optional<uint64_t>& id : ids) {
        if (id) {
            appendReference(array, *id);
        } else {
            array.append(nil);
        }
    }
    put(key, std::move(array));
}

Bytes KeyedArchiver::assembled(const Draft& draft) const {
    Bytes out;
    appendHead(out, kMap, draft.entries.size() + 1);
    appendText(out, QLatin1StringView(kClassKey));
    appendText(out, draft.className);
    for (const auto& [key, value] : draft.entries) {
        appendText(out, key);
        out.append(value);
    }
    return out;
}

// The root map's entries are written in this order so that a reader of a truncated archive has read the
// version and the root's id before it meets the cut in the object table. The offset table comes before the
// objects, which come last: a reader that finds them through the table needs nothing after them.
Result<Bytes, ArchiveFailure> KeyedArchiver::archive(uint64_t rootId) const {
    Bytes entries;
    std::vector<uint64_t> offsets;
    offsets.reserve(m_objects.size() + 1);
    for (const Bytes& object : m_objects) {
        offsets.push_back(static_cast<uint64_t>(entries.size()));
        appendHead(entries, kArray, 2);
        appendFixedUnsigned32(entries, archiveChecksum(object));
        appendHead(entries, kTag, kEmbeddedCborTag);
        appendHead(entries, kByteString, static_cast<uint64_t>(object.size()));
        entries.append(object);
    }
    offsets.push_back(static_cast<uint64_t>(entries.size()));
    if (offsets.back() > kMaxOffset) {
        return ArchiveFailure{ArchiveError::UnsupportedValue, -1, QString(), QLatin1StringView(kObjectsKey)};
    }
    Bytes table;
    table.reserve(qsizetype(4 * offsets.size() + 4));
    for (uint64_t offset : offsets) {
        appendBigEndian32(table, static_cast<uint32_t>(offset));
    }
    appendBigEndian32(table, archiveChecksum(table));

    Bytes out;
    appendHead(out, kTag, kSelfDescribedCborTag);
    appendHead(out, kMap, 5);
    appendText(out, QLatin1StringView(kArchiverKey));
    appendText(out, QLatin1StringView(kArchiverName));
    appendText(out, QLatin1StringView(kVersionKey));
    appendHead(out, kUnsigned, kFormatVersion);
    appendText(out, QLatin1StringView(kTopKey));
    appendReference(out, rootId);
    appendText(out, QLatin1StringView(kOffsetsKey));
    appendHead(out, kByteString, static_cast<uint64_t>(table.size()));
    out.append(table);
    appendText(out, QLatin1StringView(kObjectsKey));
    appendHead(out, kArray, m_objects.size());
    out.append(entries);
    return out;
}

uint32_t archiveChecksum(QByteArrayView bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    const auto* data = reinterpret_cast<const Bytef*>(bytes.data());
    for (qsizetype done = 0; done < bytes.size();) {
        // zlib counts in uInt: long inputs go in pieces.
        const auto piece = static_cast<uInt>(std::min<qsizetype>(bytes.size() - done, 1 << 30));
        crc = crc32(crc, data + done, piece);
        done += piece;
    }
    return static_cast<uint32_t>(crc);
}

}   // namespace platform
