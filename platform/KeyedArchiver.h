#pragma once

#include "platform/Bytes.h"
#include "platform/Date.h"
#include "platform/IndexSet.h"
#include "platform/MediaTime.h"
#include "platform/Result.h"

#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

class KeyedArchiver;

// An object that writes itself into a keyed archive. Its class reads it back with a static decoder that each
// decoding admits by class name (ArchiveClasses in platform/KeyedUnarchiver.h).
class Archivable {
public:
    virtual ~Archivable() = default;
    // The name stored with the object; the reader picks the decoder by it, so a stored name never changes.
    [[nodiscard]] virtual QString archivedClassName() const = 0;
    virtual void encode(KeyedArchiver& archiver) const = 0;
};

// Why an archive, one object in it or one value could not be written or read.
enum class ArchiveError : uint8_t {
    NotAnArchive,   // not CBOR, or no keyed archive's root
    UnsupportedVersion,   // written in a newer format than this reader knows
    Truncated,   // the data ends inside the object table
    Malformed,   // broken CBOR, or an object or value whose structure is wrong
    TypeMismatch,   // a value of another kind than the one read
    OutOfRange,   // a number that does not fit the kind read
    TooDeep,   // objects or values nested deeper than the archive allows
    ClassNotAllowed,   // a class name that this decoding does not admit
    WrongClass,   // an object of another type than the one read
    DanglingReference,   // an object id that points nowhere
    CyclicReference,   // a reference to an object whose decoding has not finished
    DecoderFailed,   // the class's decoder refused the object
    DependsOnFailedObject,   // a back reference to an object whose decoding then failed
    UnsupportedValue,   // (writing) a value of a type the archive cannot hold
    ChecksumMismatch,   // an object's entry or the offset table does not match its checksum: damaged
    InconsistentGraph,   // references whose objects do not fit together (a decoder's own check)
};

// The error's enumerator name, for logs and test messages.
[[nodiscard]] QString archiveErrorName(ArchiveError error);

// The checksum that guards an object's entry and the offset table: CRC-32 as zlib computes it.
[[nodiscard]] uint32_t archiveChecksum(QByteArrayView bytes);

// One failure: of the archive as a whole (objectId -1), of one object, or of one reference to an object.
struct ArchiveFailure {
    ArchiveError error = ArchiveError::Malformed;
    int64_t objectId = -1;   // the object concerned, by its id in the archive
    QString className;   // its class, when known
    QString key;   // the key whose value failed ("children[3]" for an element), when there is one
};

// Writes a graph of Archivable objects as a keyed archive on CBOR (RFC 8949); docs/ARCHITECTURE.md,
// "Keyed archives", describes the format. Each object is stored once, however often it is referenced, so
// shared objects and cycles come back as they were. Used by one thread at a time.
//
// An object's encode() calls the encode...() methods below with its own keys. A value the archive cannot hold
// (a QVariant of another type, nesting beyond the limits) makes archivedData() answer that failure; the
// calls after it do nothing.
class KeyedArchiver {
public:
    // Written into every archive's root; a reader refuses archives of a newer format and reads every older one.
    // Version 2 added a checksum to each object's entry and the table of the entries' offsets.
    static constexpr int64_t kFormatVersion = 2;
    static constexpr int64_t kFirstFormatVersion = 1;
    // CBOR tags of the values that are not plain CBOR (tag 1, seconds since 1970, holds dates).
    static constexpr uint64_t kObjectReferenceTag = 26742;
    static constexpr uint64_t kIndexSetTag = 26743;
    static constexpr uint64_t kMediaTimeTag = 26744;
    // A text that holds bytes of a file name that is not valid UTF-8 (platform/FileNames.h): the name's bytes as a
    // byte string under this tag, so that it reads back as exactly that name. Every other text is a text string.
    static constexpr uint64_t kFileNameBytesTag = 26745;
    // The root map's keys and the key of each object's class name. Callers' keys that begin with "$" are stored
    // with one more "$" in front, so they never meet these.
    static constexpr const char* kArchiverKey = "$archiver";
    static constexpr const char* kArchiverName = "horaVaneKeyedArchive";
    static constexpr const char* kVersionKey = "$version";
    static constexpr const char* kTopKey = "$top";
    static constexpr const char* kOffsetsKey = "$offsets";
    static constexpr const char* kObjectsKey = "$objects";
    static constexpr const char* kClassKey = "$class";
    // Objects that hold objects this deep are real only in a damaged archive; the limit keeps the recursion
    // of decoders far from the stack's end.
    static constexpr int kMaxObjectDepth = 64;
    // Property trees from files nest a few levels; the same reason bounds the maps and lists of one value.
    static constexpr int kMaxValueDepth = 64;

    // The key as it stands in an object's map (a leading "$" doubled).
    [[nodiscard]] static QString storedKey(const QString& key);

    // The archive of the graph reachable from root, or the first value that could not be stored.
    [[nodiscard]] static Result<Bytes, ArchiveFailure> archivedData(const Archivable& root);

    KeyedArchiver(const KeyedArchiver&) = delete;
    KeyedArchiver& operator=(const KeyedArchiver&) = delete;

    // Writing a key a second time replaces its value.
    void encodeInt64(int64_t value, const QString& key);
    void encodeInt32(int32_t value, const QString& key) { encodeInt64(value, key); }
    void encodeBool(bool value, const QString& key);
    void encodeDouble(double value, const QString& key);
    // A null text, null bytes or no date is stored as nil: the key is present and reads as nil.
    void encodeString(const QString& value, const QString& key);
    void encodeBytes(const Bytes& value, const QString& key);
    void encodeDate(OptionalDate value, const QString& key);
    // A property tree: QVariantMap and QVariantHash (text keys), QVariantList and QStringList, QString,
    // QByteArray, Date, IndexSet, MediaTime, bool, integers, floating-point numbers; an invalid QVariant is nil.
    // Map entries are written in key order and read back as QVariantMap, lists as QVariantList, integers as
    // qint64 (quint64 above its range), floating-point numbers as double.
    void encodeValue(const QVariant& value, const QString& key);
    // Stored as an array in text order.
    void encodeStringSet(const QSet<QString>& value, const QString& key);
    void encodeIndexSet(const IndexSet& value, const QString& key);
    void encodeMediaTime(const MediaTime& value, const QString& key);
    // A reference to the object, which is written once per archive; nullptr is nil.
    void encodeObject(const Archivable* object, const QString& key);
    // An array of references; null elements are nil. Takes raw, unique or shared pointers to Archivable types.
    void encodeObjectArray(std::span<const Archivable* const> objects, const QString& key);
    template <typename Range>
    void encodeObjectArray(const Range& objects, const QString& key) {
        std::vector<const Archivable*> pointers;
        for (const auto& object : objects) {
            pointers.push_back(pointerOf(object));
        }
        encodeObjectArray(std::span<const Archivable* const>(pointers), key);
    }

    [[nodiscard]] bool hasFailed() const { return m_failure.has_value(); }

private:
    struct Draft;
    KeyedArchiver();
    ~KeyedArchiver();

    template <typename P>
    static const Archivable* pointerOf(const P& object) {
        if constexpr (std::is_pointer_v<P>) {
            return object;
        } else {
            return object.get();
        }
    }

    // The object's id, writing the object first when it is new; none after a failure. `index` names the element
    // of an array (-1: none) for the failure's key.
    std::optional<uint64_t> idOf(const Archivable& object, const QString& key, int64_t index = -1);
    void put(const QString& key, Bytes value);
    void fail(ArchiveError error, const QString& key, int64_t index = -1);
    [[nodiscard]] Bytes assembled(const Draft& draft) const;
    [[nodiscard]] Result<Bytes, ArchiveFailure> archive(uint64_t rootId) const;

    std::unordered_map<const Archivable*, uint64_t> m_ids;
    std::vector<Bytes> m_objects;   // each object's CBOR map, by id
    std::vector<std::unique_ptr<Draft>> m_drafts;   // the objects being written, innermost last
    std::optional<ArchiveFailure> m_failure;
};

}   // namespace platform
