#include "platform/KeyedUnarchiver.h"

#include "platform/FileNames.h"

#include <QtCore/QCborStreamReader>
#include <QtCore/QLoggingCategory>

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

// Warnings only by default: a damaged archive can hold many failures, and each is reported to the caller.
Q_LOGGING_CATEGORY(lcArchive, "horavane.platform.archive", QtWarningMsg)

namespace platform {

namespace {

// Qt's own skip recursion, bounded a little above the value depth that the readers below enforce exactly.
constexpr int kMaxSkipRecursion = KeyedArchiver::kMaxValueDepth + 2;

ArchiveError errorOf(QCborStreamReader& reader) {
    switch (reader.lastError().c) {
    case QCborError::EndOfFile:
        return ArchiveError::Truncated;
    case QCborError::NestingTooDeep:
        return ArchiveError::TooDeep;
    default:
        return ArchiveError::Malformed;
    }
}

bool isTag(const QCborStreamReader& reader, uint64_t tag) { return reader.isTag() && quint64(reader.toTag()) == tag; }

// Moves past the current item, a tag together with the item it tags.
bool skipItem(QCborStreamReader& reader) {
    while (reader.lastError() == QCborError::NoError && reader.isTag()) {
        reader.next();
    }
    return reader.lastError() == QCborError::NoError && reader.next(kMaxSkipRecursion);
}

// Every reader below starts at the item it reads and, on success, leaves the reader after it.
template <typename T>
Result<T, ArchiveError> advanced(QCborStreamReader& reader, T value) {
    if (!reader.next()) {
        return errorOf(reader);
    }
    return value;
}

Result<uint64_t, ArchiveError> readUnsigned(QCborStreamReader& reader) {
    if (!reader.isUnsignedInteger()) {
        return reader.isNegativeInteger() ? ArchiveError::OutOfRange : ArchiveError::TypeMismatch;
    }
    return advanced<uint64_t>(reader, reader.toUnsignedInteger());
}

Result<int64_t, ArchiveError> readInteger(QCborStreamReader& reader) {
    if (reader.isUnsignedInteger()) {
        const quint64 value = reader.toUnsignedInteger();
        if (value > quint64(std::numeric_limits<int64_t>::max())) {
            return ArchiveError::OutOfRange;
        }
        return advanced<int64_t>(reader, int64_t(value));
    }
    if (reader.isNegativeInteger()) {
        // Qt gives the magnitude, with 0 standing for 2^64.
        constexpr quint64 kMinMagnitude = quint64(1) << 63;
        const auto magnitude = quint64(reader.toNegativeInteger());
        if (magnitude == 0 || magnitude > kMinMagnitude) {
            return ArchiveError::OutOfRange;
        }
        const int64_t value = magnitude == kMinMagnitude ? std::numeric_limits<int64_t>::min() : -int64_t(magnitude);
        return advanced<int64_t>(reader, value);
    }
    return ArchiveError::TypeMismatch;
}

Result<bool, ArchiveError> readBool(QCborStreamReader& reader) {
    if (!reader.isBool()) {
        return ArchiveError::TypeMismatch;
    }
    return advanced<bool>(reader, reader.toBool());
}

Result<double, ArchiveError> readDouble(QCborStreamReader& reader) {
    if (reader.isDouble()) {
        return advanced<double>(reader, reader.toDouble());
    }
    if (reader.isFloat()) {
        return advanced<double>(reader, double(reader.toFloat()));
    }
    if (reader.isFloat16()) {
        return advanced<double>(reader, double(float(reader.toFloat16())));
    }
    return ArchiveError::TypeMismatch;
}

// Texts and bytes may come in chunks; an empty one is returned as empty, never as null (which is nil).
Result<QString, ArchiveError> readText(QCborStreamReader& reader) {
    if (!reader.isString()) {
        return ArchiveError::TypeMismatch;
    }
    QString text = QLatin1StringView("");
    auto chunk = reader.readString();
    while (chunk.status == QCborStreamReader::Ok) {
        text += chunk.data;
        chunk = reader.readString();
    }
    if (chunk.status == QCborStreamReader::Error) {
        return errorOf(reader);
    }
    return text;
}

Result<QByteArray, ArchiveError> readBytes(QCborStreamReader& reader);

// A text value: a text string, or a file name's bytes under their tag, which must not be valid UTF-8 (such a name is
// written as a text string).
Result<QString, ArchiveError> readTextValue(QCborStreamReader& reader) {
    if (!isTag(reader, KeyedArchiver::kFileNameBytesTag)) {
        return readText(reader);
    }
    if (!reader.next() || !reader.isByteArray()) {
        return reader.lastError() == QCborError::NoError ? ArchiveError::TypeMismatch : errorOf(reader);
    }
    const Result<QByteArray, ArchiveError> bytes = readBytes(reader);
    if (!bytes) {
        return bytes.error();
    }
    QString name = decodeFileName(*bytes);
    if (!hasUndecodableBytes(name)) {
        return ArchiveError::Malformed;
    }
    return name;
}

Result<QByteArray, ArchiveError> readBytes(QCborStreamReader& reader) {
    if (!reader.isByteArray()) {
        return ArchiveError::TypeMismatch;
    }
    QByteArray bytes("", 0);
    auto chunk = reader.readByteArray();
    while (chunk.status == QCborStreamReader::Ok) {
        bytes += chunk.data;
        chunk = reader.readByteArray();
    }
    if (chunk.status == QCborStreamReader::Error) {
        return errorOf(reader);
    }
    return bytes;
}

// Tag 1 (seconds since 1970) over a floating-point number or an integer, as RFC 8949 allows.
Result<Date, ArchiveError> readDate(QCborStreamReader& reader) {
    if (!isTag(reader, quint64(QCborKnownTags::UnixTime_t))) {
        return ArchiveError::TypeMismatch;
    }
    if (!reader.next()) {
        return errorOf(reader);
    }
    if (reader.isUnsignedInteger() || reader.isNegativeInteger()) {
        const Result<int64_t, ArchiveError> seconds = readInteger(reader);
        if (!seconds) {
            return seconds.error();
        }
        return Date::fromSecondsSince1970(double(*seconds));
    }
    const Result<double, ArchiveError> seconds = readDouble(reader);
    if (!seconds) {
        return seconds.error();
    }
    return Date::fromSecondsSince1970(*seconds);
}

// Ranges as start, length pairs in ascending order; overlapping or empty ranges mean damage. Requiring the order
// keeps reading linear: each range is appended, never inserted in the middle.
Result<IndexSet, ArchiveError> readIndexSet(QCborStreamReader& reader) {
    if (!isTag(reader, KeyedArchiver::kIndexSetTag)) {
        return ArchiveError::TypeMismatch;
    }
    if (!reader.next()) {
        return errorOf(reader);
    }
    if (!reader.isArray()) {
        return ArchiveError::Malformed;
    }
    if (!reader.enterContainer()) {
        return errorOf(reader);
    }
    IndexSet set;
    uint64_t previousEnd = 0;
    while (reader.lastError() == QCborError::NoError && reader.hasNext()) {
        const Result<uint64_t, ArchiveError> start = readUnsigned(reader);
        if (!start || !reader.hasNext()) {
            return ArchiveError::Malformed;
        }
        const Result<uint64_t, ArchiveError> length = readUnsigned(reader);
        if (!length || *length == 0 || *start < previousEnd || !set.insertRange(*start, *length)) {
            return ArchiveError::Malformed;
        }
        previousEnd = *start + *length;
    }
    if (reader.lastError() != QCborError::NoError || !reader.leaveContainer()) {
        return errorOf(reader);
    }
    return set;
}

// The four fields of a media time, each exactly once.
Result<MediaTime, ArchiveError> readMediaTime(QCborStreamReader& reader) {
    if (!isTag(reader, KeyedArchiver::kMediaTimeTag)) {
        return ArchiveError::TypeMismatch;
    }
    if (!reader.next()) {
        return errorOf(reader);
    }
    if (!reader.isMap()) {
        return ArchiveError::Malformed;
    }
    if (!reader.enterContainer()) {
        return errorOf(reader);
    }
    MediaTime time;
    int seen = 0;   // one bit per field
    while (reader.lastError() == QCborError::NoError && reader.hasNext()) {
        const Result<QString, ArchiveError> key = readText(reader);
        if (!key) {
            return ArchiveError::Malformed;
        }
        const Result<int64_t, ArchiveError> value = readInteger(reader);
        if (!value) {
            return value.error() == ArchiveError::TypeMismatch ? ArchiveError::Malformed : value.error();
        }
        int bit = 0;
        if (*key == QLatin1StringView("value")) {
            bit = 1;
            time.value = *value;
        } else if (*key == QLatin1StringView("timescale") && std::in_range<int32_t>(*value)) {
            bit = 2;
            time.timeScale = static_cast<int32_t>(*value);
        } else if (*key == QLatin1StringView("flags") && std::in_range<uint32_t>(*value)) {
            bit = 4;
            time.flags = static_cast<uint32_t>(*value);
        } else if (*key == QLatin1StringView("epoch")) {
            bit = 8;
            time.epoch = *value;
        }
        if (bit == 0 || (seen & bit) != 0) {
            return ArchiveError::Malformed;
        }
        seen |= bit;
    }
    if (reader.lastError() != QCborError::NoError || !reader.leaveContainer()) {
        return errorOf(reader);
    }
    if (seen != 15) {
        return ArchiveError::Malformed;
    }
    return time;
}

Result<QSet<QString>, ArchiveError> readStringSet(QCborStreamReader& reader) {
    if (!reader.isArray()) {
        return ArchiveError::TypeMismatch;
    }
    if (!reader.enterContainer()) {
        return errorOf(reader);
    }
    QSet<QString> set;
    while (reader.lastError() == QCborError::NoError && reader.hasNext()) {
        Result<QString, ArchiveError> member = readText(reader);
        if (!member) {
            return member.error();
        }
        set.insert(std::move(member).value());
    }
    if (reader.lastError() != QCborError::NoError || !reader.leaveContainer()) {
        return errorOf(reader);
    }
    return set;
}

// A reference: the object-reference tag over an unsigned id. Whatever the item, the reader ends up after it, so
// that an array of references can go on past a bad element.
Result<uint64_t, ArchiveError> readReference(QCborStreamReader& reader) {
    if (!isTag(reader, KeyedArchiver::kObjectReferenceTag)) {
        skipItem(reader);
        return ArchiveError::TypeMismatch;
    }
    if (!reader.next()) {
        return errorOf(reader);
    }
    if (!reader.isUnsignedInteger()) {
        skipItem(reader);
        return ArchiveError::Malformed;
    }
    return readUnsigned(reader);
}

Result<QVariant, ArchiveError> readTree(QCborStreamReader& reader, int depth);

Result<QVariant, ArchiveError> readTreeList(QCborStreamReader& reader, int depth) {
    if (depth >= KeyedArchiver::kMaxValueDepth) {
        return ArchiveError::TooDeep;
    }
    if (!reader.enterContainer()) {
        return errorOf(reader);
    }
    QVariantList list;
    while (reader.lastError() == QCborError::NoError && reader.hasNext()) {
        Result<QVariant, ArchiveError> item = readTree(reader, depth + 1);
        if (!item) {
            return item.error();
        }
        list.append(std::move(item).value());
    }
    if (reader.lastError() != QCborError::NoError || !reader.leaveContainer()) {
        return errorOf(reader);
    }
    return QVariant(list);
}

Result<QVariant, ArchiveError> readTreeMap(QCborStreamReader& reader, int depth) {
    if (depth >= KeyedArchiver::kMaxValueDepth) {
        return ArchiveError::TooDeep;
    }
    if (!reader.enterContainer()) {
        return errorOf(reader);
    }
    QVariantMap map;
    while (reader.lastError() == QCborError::NoError && reader.hasNext()) {
        Result<QString, ArchiveError> key = readText(reader);
        if (!key) {
            return key.error();
        }
        Result<QVariant, ArchiveError> value = readTree(reader, depth + 1);
        if (!value) {
            return value.error();
        }
        if (map.contains(*key)) {
            return ArchiveError::Malformed;
        }
        map.insert(*key, std::move(value).value());
    }
    if (reader.lastError() != QCborError::NoError || !reader.leaveContainer()) {
        return errorOf(reader);
    }
    return QVariant(map);
}

template <typename T>
Result<QVariant, ArchiveError> asVariant(Result<T, ArchiveError> value) {
    if (!value) {
        return value.error();
    }
    return QVariant::fromValue(std::move(value).value());
}

Result<QVariant, ArchiveError> readTree(QCborStreamReader& reader, int depth) {
    if (reader.lastError() != QCborError::NoError) {
        return errorOf(reader);
    }
    if (reader.isUnsignedInteger()) {
        const quint64 value = reader.toUnsignedInteger();
        if (value > quint64(std::numeric_limits<int64_t>::max())) {
            return advanced<QVariant>(reader, QVariant(value));
        }
        return advanced<QVariant>(reader, QVariant(qint64(value)));
    }
    if (reader.isNegativeInteger()) {
        const Result<int64_t, ArchiveError> value = readInteger(reader);
        return value ? Result<QVariant, ArchiveError>(QVariant(qint64(*value))) : value.error();
    }
    if (reader.isNull()) {
        return advanced<QVariant>(reader, QVariant());
    }
    if (reader.isBool()) {
        return asVariant(readBool(reader));
    }
    if (reader.isDouble() || reader.isFloat() || reader.isFloat16()) {
        return asVariant(readDouble(reader));
    }
    if (reader.isString() || isTag(reader, KeyedArchiver::kFileNameBytesTag)) {
        return asVariant(readTextValue(reader));
    }
    if (reader.isByteArray()) {
        return asVariant(readBytes(reader));
    }
    if (reader.isArray()) {
        return readTreeList(reader, depth);
    }
    if (reader.isMap()) {
        return readTreeMap(reader, depth);
    }
    if (isTag(reader, quint64(QCborKnownTags::UnixTime_t))) {
        return asVariant(readDate(reader));
    }
    if (isTag(reader, KeyedArchiver::kIndexSetTag)) {
        return asVariant(readIndexSet(reader));
    }
    if (isTag(reader, KeyedArchiver::kMediaTimeTag)) {
        return asVariant(readMediaTime(reader));
    }
    return ArchiveError::TypeMismatch;   // object references, other tags, undefined and other simple values
}

bool containsId(const std::vector<int64_t>& ids, int64_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void addId(std::vector<int64_t>& ids, int64_t id) {
    if (!containsId(ids, id)) {
        ids.push_back(id);
    }
}

}   // namespace

struct KeyedUnarchiver::Entry {
    enum class State : uint8_t { Waiting, Decoding, Done, Failed };
    Bytes bytes;   // the object's CBOR map
    State state = State::Waiting;
    std::shared_ptr<Archivable> object;   // once done, or once published while decoding
    QString className;
    std::vector<int64_t> dependsOn;   // objects still decoding that it holds back references to
};

struct KeyedUnarchiver::Frame {
    int64_t id = 0;
    QHash<QString, QByteArrayView> values;   // stored key to the bytes of its value within the entry
    std::optional<ArchiveFailure> failure;
    std::vector<int64_t> dependsOn;
};

KeyedUnarchiver::KeyedUnarchiver(Bytes data, ArchiveClasses classes)
    : m_data(std::move(data)), m_classes(std::move(classes)) {
    readRoot();
}

KeyedUnarchiver::KeyedUnarchiver(Bytes data, ArchiveClasses classes, Salvage)
    : m_data(std::move(data)), m_classes(std::move(classes)), m_formatVersion(KeyedArchiver::kFormatVersion),
      m_salvaged(true) {
    findEntriesByChecksum();
}

KeyedUnarchiver::~KeyedUnarchiver() = default;

QString KeyedUnarchiver::siteKey(const QString& key, int64_t index) {
    return index < 0 ? key : QStringLiteral("%1[%2]").arg(key).arg(index);
}

void KeyedUnarchiver::record(ArchiveFailure failure) {
    qCDebug(lcArchive) << archiveErrorName(failure.error) << "object" << failure.objectId << failure.className << "key"
                       << failure.key;
    m_failures.push_back(std::move(failure));
}

void KeyedUnarchiver::recordWrongClass(int64_t id, const QString& key) {
    const QString className = id >= 0 && std::size_t(id) < m_entries.size() ? m_entries[id].className : QString();
    record({ArchiveError::WrongClass, id, className, key});
}

namespace {

// The offsets in the table are four bytes each, as is the table's own checksum after them.
constexpr qsizetype kOffsetWidth = 4;

uint32_t bigEndian32At(const Bytes& bytes, qsizetype at) {
    uint32_t value = 0;
    for (qsizetype i = 0; i < kOffsetWidth; ++i) {
        value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    }
    return value;
}

// The offsets of the entries and of the end of the last, relative to the first entry; none when the table is
// not whole (its checksum, its length or its order are wrong), and the entries are then read one after another.
std::optional<std::vector<uint64_t>> offsetsFrom(const Bytes& table) {
    if (table.size() < 2 * kOffsetWidth || table.size() % kOffsetWidth != 0) {
        return std::nullopt;
    }
    const qsizetype checked = table.size() - kOffsetWidth;
    if (archiveChecksum(QByteArrayView(table.constData(), checked)) != bigEndian32At(table, checked)) {
        return std::nullopt;
    }
    std::vector<uint64_t> offsets;
    offsets.reserve(std::size_t(checked / kOffsetWidth));
    for (qsizetype at = 0; at < checked; at += kOffsetWidth) {
        const uint64_t offset = bigEndian32At(table, at);
        if ((offsets.empty() && offset != 0) || (!offsets.empty() && offset <= offsets.back())) {
            return std::nullopt;   // every entry takes at least one byte
        }
        offsets.push_back(offset);
    }
    return offsets;
}

// The head of an array of `count` elements in its shortest form, as the writer writes it.
Bytes arrayHead(uint64_t count) {
    const int extraBytes = count < 24 ? 0 : count <= 0xFF ? 1 : count <= 0xFFFF ? 2 : count <= 0xFFFFFFFF ? 4 : 8;
    const int info = extraBytes == 0   ? int(count)
                     : extraBytes == 1 ? 24
                     : extraBytes == 2 ? 25
                     : extraBytes == 4 ? 26
                                       : 27;
    Bytes head(1, static_cast<char>(0x80 | info));
    for (int i = extraBytes - 1; i >= 0; --i) {
        head.append(static_cast<char>((count >> (8 * i)) & 0xFF));
    }
    return head;
}

// One entry of the object table, given as exactly its bytes: the object's map. Format 1 stores the map as
// embedded CBOR (tag 24 over a byte string); format 2 stores [checksum of the map, embedded CBOR].
Result<Bytes, ArchiveError> entryObject(QByteArrayView entry, int64_t version) {
    QCborStreamReader reader(entry.data(), entry.size());
    std::optional<uint64_t> checksum;
    if (version >= 2) {
        if (!reader.isArray() || !reader.isLengthKnown() || reader.length() != 2 || !reader.enterContainer()) {
            return reader.lastError() == QCborError::NoError ? ArchiveError::Malformed : errorOf(reader);
        }
        const Result<uint64_t, ArchiveError> stored = readUnsigned(reader);
        if (!stored) {
            return stored.error() == ArchiveError::Truncated ? ArchiveError::Truncated : ArchiveError::Malformed;
        }
        checksum = *stored;
    }
    if (!isTag(reader, quint64(QCborKnownTags::EncodedCbor)) || !reader.next() || !reader.isByteArray()) {
        return reader.lastError() == QCborError::NoError ? ArchiveError::Malformed : errorOf(reader);
    }
    Result<QByteArray, ArchiveError> bytes = readBytes(reader);
    if (!bytes) {
        return bytes.error();
    }
    if (checksum && (!reader.leaveContainer() || reader.lastError() != QCborError::NoError)) {
        return errorOf(reader) == ArchiveError::Truncated ? ArchiveError::Truncated : ArchiveError::Malformed;
    }
    if (reader.currentOffset() != entry.size()) {
        return ArchiveError::Malformed;
    }
    if (checksum && *checksum != archiveChecksum(*bytes)) {
        return ArchiveError::ChecksumMismatch;
    }
    return std::move(bytes).value();
}

}   // namespace

// The root map: "$archiver", "$version", "$top", the offset table "$offsets" (format 2) and the object table
// "$objects". With a whole offset table each entry is read from its own bytes, so a damaged entry, its head
// included, costs that entry alone; the table's objects then end the root map. Without one, the entries are
// read one after another up to the first damage that hides where the next one begins.
void KeyedUnarchiver::readRoot() {
    const auto refuse = [this](ArchiveError error, const QString& key) {
        m_topId.reset();
        m_entries.clear();
        m_failures.clear();
        record({error, -1, QString(), key});
    };
    QCborStreamReader reader(m_data);
    if (isTag(reader, quint64(QCborKnownTags::Signature))) {
        reader.next();
    }
    if (!reader.isMap() || !reader.enterContainer()) {
        refuse(ArchiveError::NotAnArchive, QString());
        return;
    }
    bool named = false;
    bool haveTable = false;
    bool sawOffsets = false;
    std::optional<std::vector<uint64_t>> offsets;
    while (reader.lastError() == QCborError::NoError && reader.hasNext()) {
        const Result<QString, ArchiveError> key = readText(reader);
        if (!key) {
            refuse(key.error() == ArchiveError::TypeMismatch ? ArchiveError::NotAnArchive : key.error(), QString());
            return;
        }
        if (*key == QLatin1StringView(KeyedArchiver::kArchiverKey)) {
            const Result<QString, ArchiveError> name = readText(reader);
            if (!name || *name != QLatin1StringView(KeyedArchiver::kArchiverName)) {
                refuse(ArchiveError::NotAnArchive, *key);
                return;
            }
            named = true;
        } else if (*key == QLatin1StringView(KeyedArchiver::kVersionKey)) {
            const Result<uint64_t, ArchiveError> version = readUnsigned(reader);
            if (!version || *version < uint64_t(KeyedArchiver::kFirstFormatVersion)) {
                refuse(ArchiveError::Malformed, *key);
                return;
            }
            if (*version > uint64_t(KeyedArchiver::kFormatVersion)) {
                refuse(ArchiveError::UnsupportedVersion, *key);
                return;
            }
            m_formatVersion = int64_t(*version);
        } else if (*key == QLatin1StringView(KeyedArchiver::kTopKey)) {
            const Result<uint64_t, ArchiveError> id = readReference(reader);
            if (!id) {
                refuse(ArchiveError::Malformed, *key);
                return;
            }
            m_topId = *id;
        } else if (*key == QLatin1StringView(KeyedArchiver::kOffsetsKey) && m_formatVersion >= 2) {
            sawOffsets = true;
            const Result<QByteArray, ArchiveError> table = readBytes(reader);
            if (!table) {
                if (reader.lastError() != QCborError::NoError) {
                    record({table.error(), -1, QString(), *key});
                    break;
                }
                skipItem(reader);
            }
            offsets = table ? offsetsFrom(*table) : std::nullopt;
            if (!offsets) {
                // The entries are still there, one after another; the damage is reported all the same.
                record({ArchiveError::ChecksumMismatch, -1, QString(), *key});
            }
        } else if (*key == QLatin1StringView(KeyedArchiver::kObjectsKey)) {
            haveTable = true;
            if (m_formatVersion >= 2 && !sawOffsets) {
                record({ArchiveError::Malformed, -1, QString(), QLatin1StringView(KeyedArchiver::kOffsetsKey)});
            }
            if (offsets && m_formatVersion >= 2) {
                readEntriesByOffset(qsizetype(reader.currentOffset()), *offsets);
                break;
            }
            readEntriesInOrder(reader, *key);
            if (reader.lastError() != QCborError::NoError) {
                break;
            }
        } else if (!skipItem(reader)) {
            record({errorOf(reader), -1, QString(), *key});
            break;
        } else if (m_formatVersion >= 2) {
            record({ArchiveError::Malformed, -1, QString(), *key});   // format 2 has no other keys
        }
    }
    if (!named) {
        refuse(ArchiveError::NotAnArchive, QLatin1StringView(KeyedArchiver::kArchiverKey));
    } else if (m_formatVersion == 0) {
        refuse(ArchiveError::Malformed, QLatin1StringView(KeyedArchiver::kVersionKey));
    } else if (!m_topId) {
        refuse(reader.lastError() == QCborError::EndOfFile ? ArchiveError::Truncated : ArchiveError::Malformed,
               QLatin1StringView(KeyedArchiver::kTopKey));
    } else if (!haveTable) {
        refuse(ArchiveError::Malformed, QLatin1StringView(KeyedArchiver::kObjectsKey));
    } else if (m_formatVersion >= 2 && *m_topId != 0) {
        // The writer numbers objects in the order it meets them, the root first: another root is damage.
        refuse(ArchiveError::Malformed, QLatin1StringView(KeyedArchiver::kTopKey));
    }
}

// Each entry from the bytes the offset table gives it. The array's head must be the one the writer wrote for
// that many entries; a damaged head is reported, and the entries are read all the same.
void KeyedUnarchiver::readEntriesByOffset(qsizetype arrayStart, const std::vector<uint64_t>& offsets) {
    const QString key = QLatin1StringView(KeyedArchiver::kObjectsKey);
    const uint64_t count = offsets.size() - 1;
    const Bytes head = arrayHead(count);
    if (m_data.mid(arrayStart, head.size()) != head) {
        record({ArchiveError::Malformed, -1, QString(), key});
    }
    const qsizetype base = arrayStart + head.size();
    m_entries.resize(std::size_t(count));
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = m_entries[i];
        const auto id = int64_t(i);
        const uint64_t begin = uint64_t(base) + offsets[i];
        const uint64_t end = uint64_t(base) + offsets[i + 1];
        if (end > uint64_t(m_data.size())) {
            entry.state = Entry::State::Failed;
            record({ArchiveError::Truncated, id, QString(), key});
            continue;
        }
        Result<Bytes, ArchiveError> object =
            entryObject(QByteArrayView(m_data.constData() + begin, qsizetype(end - begin)), m_formatVersion);
        if (!object) {
            entry.state = Entry::State::Failed;
            record({object.error(), id, QString(), key});
            continue;
        }
        entry.bytes = std::move(object).value();
    }
}

// The entries one after another, each taken whole before it is read, so that an entry of the wrong shape fails
// alone; an entry whose extent cannot be told ends the table, and references to the rest point nowhere.
void KeyedUnarchiver::readEntriesInOrder(QCborStreamReader& reader, const QString& key) {
    if (!reader.isArray() || !reader.enterContainer()) {
        if (reader.lastError() == QCborError::NoError) {
            skipItem(reader);
        }
        record({ArchiveError::Malformed, -1, QString(), key});
        return;
    }
    while (reader.lastError() == QCborError::NoError && reader.hasNext()) {
        const qint64 begin = reader.currentOffset();
        if (!skipItem(reader)) {
            break;
        }
        const qint64 end = reader.currentOffset();
        Entry entry;
        Result<Bytes, ArchiveError> object =
            entryObject(QByteArrayView(m_data.constData() + begin, end - begin), m_formatVersion);
        if (object) {
            entry.bytes = std::move(object).value();
        } else {
            entry.state = Entry::State::Failed;
            record({object.error(), int64_t(m_entries.size()), QString(), key});
        }
        m_entries.push_back(std::move(entry));
    }
    if (reader.lastError() != QCborError::NoError) {
        record({errorOf(reader), int64_t(m_entries.size()), QString(), key});
        return;
    }
    reader.leaveContainer();
}

// An entry of the current format is [checksum as a four-byte unsigned integer, tag 24 over a byte string]: its first
// eight bytes are 0x82 0x1A c c c c 0xD8 0x18. Wherever they stand, the byte string's head says where the entry
// would end, and the checksum over the string decides: an entry that holds is taken and the search goes on after it
// (the entries of an archive nested in it stay inside it); any other place moves the search on by one byte.
void KeyedUnarchiver::findEntriesByChecksum() {
    const auto* bytes = reinterpret_cast<const uint8_t*>(m_data.constData());
    const auto size = uint64_t(m_data.size());
    constexpr uint64_t kEntryHead = 8;
    uint64_t at = 0;
    while (at + kEntryHead + 1 <= size) {
        const uint8_t* p = bytes + at;
        if (p[0] != 0x82 || p[1] != 0x1A || p[6] != 0xD8 || p[7] != 0x18 || (p[8] & 0xE0) != 0x40) {
            ++at;
            continue;
        }
        const uint8_t info = p[8] & 0x1F;
        const uint64_t extra = info < 24 ? 0 : info == 24 ? 1 : info == 25 ? 2 : info == 26 ? 4 : info == 27 ? 8 : 99;
        if (extra == 99 || at + kEntryHead + 1 + extra > size) {
            ++at;
            continue;
        }
        uint64_t length = info < 24 ? info : 0;
        for (uint64_t i = 0; i < extra; ++i) {
            length = (length << 8) | p[9 + i];
        }
        const uint64_t end = at + kEntryHead + 1 + extra + length;
        if (length > size || end > size) {
            ++at;
            continue;
        }
        Result<Bytes, ArchiveError> object =
            entryObject(QByteArrayView(m_data.constData() + at, qsizetype(end - at)), m_formatVersion);
        if (!object) {
            ++at;
            continue;
        }
        Entry entry;
        entry.bytes = std::move(object).value();
        m_entries.push_back(std::move(entry));
        at = end;
    }
}

KeyedUnarchiver::Frame* KeyedUnarchiver::currentFrame() const {
    return m_frames.empty() ? nullptr : m_frames.back().get();
}

KeyedUnarchiver::Resolved KeyedUnarchiver::resolveRoot() {
    if (!m_topId) {
        return {};
    }
    return resolve(*m_topId, Link::Strong, QLatin1StringView(KeyedArchiver::kTopKey));
}

KeyedUnarchiver::Resolved KeyedUnarchiver::resolve(uint64_t reference, Link link, const QString& key, int64_t index) {
    if (reference >= m_entries.size() || (m_salvaged && currentFrame())) {
        const int64_t named = std::in_range<int64_t>(reference) ? int64_t(reference) : -1;
        record({ArchiveError::DanglingReference, named, QString(), siteKey(key, index)});
        return {};
    }
    const auto id = int64_t(reference);
    if (m_entries[id].state == Entry::State::Waiting) {
        decodeEntry(id);
    }
    const Entry& entry = m_entries[id];
    switch (entry.state) {
    case Entry::State::Done:
        inheritDependencies(entry.dependsOn);
        return {entry.object, id};
    case Entry::State::Failed:
    case Entry::State::Waiting:
        return {nullptr, id};
    case Entry::State::Decoding:
        break;
    }
    if (link == Link::Back && entry.object) {
        if (Frame* frame = currentFrame(); frame && frame->id != id) {
            addId(frame->dependsOn, id);
            for (const auto& decoding : m_frames) {
                if (decoding->id == id) {
                    inheritDependencies(decoding->dependsOn);
                }
            }
        }
        return {entry.object, id};
    }
    record({ArchiveError::CyclicReference, id, entry.className, siteKey(key, index)});
    return {nullptr, id};
}

// What an object holds may hold back references to objects still decoding; holding it makes this object
// depend on them too.
void KeyedUnarchiver::inheritDependencies(const std::vector<int64_t>& ids) {
    Frame* frame = currentFrame();
    if (!frame) {
        return;
    }
    for (int64_t id : ids) {
        if (id != frame->id && m_entries[id].state == Entry::State::Decoding) {
            addId(frame->dependsOn, id);
        }
    }
}

namespace {

// The keys of an object's map with the bytes of each value; the object's class name.
Result<QString, ArchiveError> scanObject(const Bytes& bytes, QHash<QString, QByteArrayView>& values) {
    QCborStreamReader reader(bytes);
    if (!reader.isMap()) {
        return reader.lastError() == QCborError::NoError ? ArchiveError::Malformed : errorOf(reader);
    }
    if (!reader.enterContainer()) {
        return errorOf(reader);
    }
    std::optional<QString> className;
    while (reader.lastError() == QCborError::NoError && reader.hasNext()) {
        Result<QString, ArchiveError> key = readText(reader);
        if (!key) {
            return key.error() == ArchiveError::TypeMismatch ? ArchiveError::Malformed : key.error();
        }
        const qint64 start = reader.currentOffset();
        if (!skipItem(reader)) {
            return errorOf(reader);
        }
        const qint64 end = reader.currentOffset();
        if (values.contains(*key)) {
            return ArchiveError::Malformed;
        }
        if (*key == QLatin1StringView(KeyedArchiver::kClassKey)) {
            QCborStreamReader classReader(bytes.constData() + start, end - start);
            const Result<QString, ArchiveError> name = readText(classReader);
            if (!name || name->isEmpty()) {
                return ArchiveError::Malformed;
            }
            className = *name;
        }
        values.insert(std::move(key).value(), QByteArrayView(bytes.constData() + start, end - start));
    }
    if (reader.lastError() != QCborError::NoError || !reader.leaveContainer()) {
        return errorOf(reader);
    }
    if (reader.currentOffset() != bytes.size() || !className) {
        return ArchiveError::Malformed;
    }
    return *className;
}

}   // namespace

void KeyedUnarchiver::decodeEntry(int64_t id) {
    Entry& entry = m_entries[id];
    entry.state = Entry::State::Decoding;
    if (m_frames.size() >= std::size_t(KeyedArchiver::kMaxObjectDepth)) {
        entry.state = Entry::State::Failed;
        record({ArchiveError::TooDeep, id, QString(), QString()});
        return;
    }
    auto frame = std::make_unique<Frame>();
    frame->id = id;
    const Result<QString, ArchiveError> className = scanObject(entry.bytes, frame->values);
    if (!className) {
        entry.state = Entry::State::Failed;
        record({className.error(), id, QString(), QString()});
        return;
    }
    entry.className = *className;
    const ArchiveClasses::Decoder* decoder = m_classes.decoderFor(*className);
    if (!decoder || !*decoder) {
        entry.state = Entry::State::Failed;
        record({ArchiveError::ClassNotAllowed, id, *className, QString()});
        return;
    }
    const std::size_t firstDone = m_doneOrder.size();
    m_frames.push_back(std::move(frame));
    std::shared_ptr<Archivable> result;
    try {
        result = (*decoder)(*this);
    } catch (const std::exception& exception) {
        qCWarning(lcArchive) << "decoder of" << *className << "threw:" << exception.what();
        failDecoding(ArchiveError::DecoderFailed);
    }
    finishEntry(id, std::move(result), firstDone);
}

void KeyedUnarchiver::finishEntry(int64_t id, std::shared_ptr<Archivable> result, std::size_t firstDoneIndex) {
    const std::unique_ptr<Frame> frame = std::move(m_frames.back());
    m_frames.pop_back();
    Entry& entry = m_entries[id];
    std::optional<ArchiveFailure> failure = frame->failure;
    if (!failure && (!result || (entry.object && entry.object != result))) {
        failure = ArchiveFailure{ArchiveError::DecoderFailed, id, entry.className, QString()};
    }
    if (!failure) {
        entry.state = Entry::State::Done;
        entry.object = std::move(result);
        for (int64_t held : frame->dependsOn) {
            if (held != id && m_entries[held].state == Entry::State::Decoding) {
                entry.dependsOn.push_back(held);
            }
        }
        m_doneOrder.push_back(id);
        return;
    }
    entry.state = Entry::State::Failed;
    record(*failure);
    // Objects that took a back reference to this one were decoded while it was: they are among those done since
    // it began. They go first, the object they point to last, so none is left pointing at a freed object.
    std::shared_ptr<Archivable> published = std::move(entry.object);
    if (published) {
        std::vector<std::shared_ptr<Archivable>> released;
        for (std::size_t i = firstDoneIndex; i < m_doneOrder.size(); ++i) {
            Entry& done = m_entries[m_doneOrder[i]];
            if (done.state == Entry::State::Done && containsId(done.dependsOn, id)) {
                done.state = Entry::State::Failed;
                record({ArchiveError::DependsOnFailedObject, m_doneOrder[i], done.className, QString()});
                released.push_back(std::move(done.object));
            }
        }
        released.clear();
    }
    result.reset();
    published.reset();
}

std::optional<QByteArrayView> KeyedUnarchiver::valueBytes(const QString& key) const {
    const Frame* frame = currentFrame();
    if (!frame || frame->failure) {
        return std::nullopt;
    }
    const auto found = frame->values.constFind(KeyedArchiver::storedKey(key));
    if (found == frame->values.cend()) {
        return std::nullopt;
    }
    return *found;
}

template <typename T, typename Parse>
std::optional<T> KeyedUnarchiver::readValue(const QString& key, Parse&& parse) {
    const std::optional<QByteArrayView> bytes = valueBytes(key);
    if (!bytes) {
        return std::nullopt;
    }
    QCborStreamReader reader(bytes->data(), bytes->size());
    if (reader.isNull()) {
        return std::nullopt;
    }
    Result<T, ArchiveError> value = parse(reader);
    if (!value) {
        failDecoding(value.error(), key);
        return std::nullopt;
    }
    return std::move(value).value();
}

template <typename T>
T KeyedUnarchiver::readNarrowed(const QString& key, T absent) {
    const std::optional<int64_t> value = readValue<int64_t>(key, readInteger);
    if (!value) {
        return absent;
    }
    if (!std::in_range<T>(*value)) {
        failDecoding(ArchiveError::OutOfRange, key);
        return absent;
    }
    return static_cast<T>(*value);
}

bool KeyedUnarchiver::containsValueForKey(const QString& key) const {
    const Frame* frame = currentFrame();
    return frame && frame->values.contains(KeyedArchiver::storedKey(key));
}

int64_t KeyedUnarchiver::decodeInt64ForKey(const QString& key, int64_t absent) {
    return readValue<int64_t>(key, readInteger).value_or(absent);
}

int32_t KeyedUnarchiver::decodeInt32ForKey(const QString& key, int32_t absent) {
    return readNarrowed<int32_t>(key, absent);
}

uint16_t KeyedUnarchiver::decodeUInt16ForKey(const QString& key, uint16_t absent) {
    return readNarrowed<uint16_t>(key, absent);
}

uint32_t KeyedUnarchiver::decodeUInt32ForKey(const QString& key, uint32_t absent) {
    return readNarrowed<uint32_t>(key, absent);
}

bool KeyedUnarchiver::decodeBoolForKey(const QString& key, bool absent) {
    return readValue<bool>(key, readBool).value_or(absent);
}

double KeyedUnarchiver::decodeDoubleForKey(const QString& key, double absent) {
    return readValue<double>(key, readDouble).value_or(absent);
}

QString KeyedUnarchiver::decodeStringForKey(const QString& key) {
    return readValue<QString>(key, readTextValue).value_or(QString());
}

Bytes KeyedUnarchiver::decodeBytesForKey(const QString& key) {
    return readValue<QByteArray>(key, readBytes).value_or(Bytes());
}

OptionalDate KeyedUnarchiver::decodeDateForKey(const QString& key) { return readValue<Date>(key, readDate); }

QVariant KeyedUnarchiver::decodeValueForKey(const QString& key) {
    return readValue<QVariant>(key, [](QCborStreamReader& reader) { return readTree(reader, 0); }).value_or(QVariant());
}

std::optional<QVariantMap> KeyedUnarchiver::decodeMapForKey(const QString& key) {
    const std::optional<QVariant> tree = readValue<QVariant>(key, [](QCborStreamReader& reader) {
        return reader.isMap() ? readTree(reader, 0) : Result<QVariant, ArchiveError>(ArchiveError::TypeMismatch);
    });
    return tree ? std::optional<QVariantMap>(tree->toMap()) : std::nullopt;
}

std::optional<QVariantList> KeyedUnarchiver::decodeListForKey(const QString& key) {
    const std::optional<QVariant> tree = readValue<QVariant>(key, [](QCborStreamReader& reader) {
        return reader.isArray() ? readTree(reader, 0) : Result<QVariant, ArchiveError>(ArchiveError::TypeMismatch);
    });
    return tree ? std::optional<QVariantList>(tree->toList()) : std::nullopt;
}

std::optional<QSet<QString>> KeyedUnarchiver::decodeStringSetForKey(const QString& key) {
    return readValue<QSet<QString>>(key, readStringSet);
}

std::optional<IndexSet> KeyedUnarchiver::decodeIndexSetForKey(const QString& key) {
    return readValue<IndexSet>(key, readIndexSet);
}

std::optional<MediaTime> KeyedUnarchiver::decodeMediaTimeForKey(const QString& key) {
    return readValue<MediaTime>(key, readMediaTime);
}

KeyedUnarchiver::Resolved KeyedUnarchiver::resolveKey(const QString& key, Link link) {
    const std::optional<uint64_t> id = readValue<uint64_t>(key, readReference);
    if (!id) {
        return {};
    }
    return resolve(*id, link, key);
}

std::optional<std::vector<KeyedUnarchiver::Resolved>> KeyedUnarchiver::resolveArray(const QString& key) {
    // The ids are collected first: resolving them decodes other objects, each with readers of its own.
    struct Element {
        std::optional<uint64_t> id;
        std::optional<ArchiveError> error;
    };
    using Elements = Result<std::vector<Element>, ArchiveError>;
    const std::optional<std::vector<Element>> elements =
        readValue<std::vector<Element>>(key, [](QCborStreamReader& reader) -> Elements {
            if (!reader.isArray()) {
                return ArchiveError::TypeMismatch;
            }
            if (!reader.enterContainer()) {
                return errorOf(reader);
            }
            std::vector<Element> found;
            while (reader.lastError() == QCborError::NoError && reader.hasNext()) {
                if (reader.isNull()) {
                    reader.next();
                    found.emplace_back();
                    continue;
                }
                const Result<uint64_t, ArchiveError> id = readReference(reader);
                found.push_back(id ? Element{*id, std::nullopt} : Element{std::nullopt, id.error()});
            }
            if (reader.lastError() != QCborError::NoError || !reader.leaveContainer()) {
                return errorOf(reader);
            }
            return found;
        });
    if (!elements) {
        return std::nullopt;
    }
    std::vector<Resolved> resolved;
    resolved.reserve(elements->size());
    for (std::size_t i = 0; i < elements->size(); ++i) {
        const Element& element = (*elements)[i];
        if (element.error) {
            record({*element.error, -1, QString(), siteKey(key, int64_t(i))});
            resolved.emplace_back();
        } else if (!element.id) {
            resolved.emplace_back();
        } else {
            resolved.push_back(resolve(*element.id, Link::Strong, key, int64_t(i)));
        }
    }
    return resolved;
}

std::vector<KeyedUnarchiver::Resolved> KeyedUnarchiver::resolveUnreached(const QString& className) {
    std::vector<Resolved> resolved;
    for (std::size_t id = 0; id < m_entries.size(); ++id) {
        if (m_entries[id].state != Entry::State::Waiting) {
            continue;
        }
        QHash<QString, QByteArrayView> values;
        if (const Result<QString, ArchiveError> name = scanObject(m_entries[id].bytes, values);
            name && *name == className) {
            resolved.push_back(resolve(id, Link::Strong, QLatin1StringView(KeyedArchiver::kObjectsKey), int64_t(id)));
        }
    }
    return resolved;
}

void KeyedUnarchiver::publishDecodedObject(std::shared_ptr<Archivable> object) {
    Frame* frame = currentFrame();
    if (!frame || !object) {
        return;
    }
    Entry& entry = m_entries[frame->id];
    if (entry.object && entry.object != object) {
        failDecoding(ArchiveError::DecoderFailed);
        return;
    }
    entry.object = std::move(object);
}

void KeyedUnarchiver::failDecoding(ArchiveError error, const QString& key) {
    Frame* frame = currentFrame();
    if (!frame || frame->failure) {
        return;
    }
    frame->failure = ArchiveFailure{error, frame->id, m_entries[frame->id].className, key};
}

void KeyedUnarchiver::reportDamage(ArchiveError error, const QString& key) {
    const Frame* frame = currentFrame();
    const int64_t id = frame ? frame->id : -1;
    record({error, id, frame ? m_entries[std::size_t(id)].className : QString(), key});
}

bool KeyedUnarchiver::hasFailed() const {
    const Frame* frame = currentFrame();
    return frame && frame->failure.has_value();
}

}   // namespace platform
