#pragma once

#include "platform/Bytes.h"
#include "platform/Date.h"
#include "platform/IndexSet.h"
#include "platform/KeyedArchiver.h"
#include "platform/MediaTime.h"
#include "platform/Result.h"

#include <QtCore/QCborStreamReader>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

class KeyedUnarchiver;

// The classes one decoding admits, each by its stored name with its decoder: the secure unarchiver's list of
// allowed classes. A decoder is usually the class's `static std::shared_ptr<T> decode(KeyedUnarchiver&)`.
class ArchiveClasses {
public:
    using Decoder = std::function<std::shared_ptr<Archivable>(KeyedUnarchiver&)>;

    ArchiveClasses& allow(const QString& className, Decoder decoder) {
        m_decoders.insert(className, std::move(decoder));
        return *this;
    }
    template <typename T>
    ArchiveClasses& allow(const QString& className) {
        static_assert(std::is_base_of_v<Archivable, T>, "archived classes derive from platform::Archivable");
        return allow(className, [](KeyedUnarchiver& in) -> std::shared_ptr<Archivable> { return T::decode(in); });
    }
    [[nodiscard]] const Decoder* decoderFor(const QString& className) const {
        const auto found = m_decoders.constFind(className);
        return found == m_decoders.cend() ? nullptr : &*found;
    }

private:
    QHash<QString, Decoder> m_decoders;
};

// What an array of objects keeps of an element that cannot be decoded (or is nil): a null pointer in its
// place, so that positions stored elsewhere still name the right elements, or nothing.
enum class FailedElements : uint8_t { KeepAsNull, Drop };

// Reads a keyed archive written by KeyedArchiver, decoding only the admitted classes; docs/ARCHITECTURE.md,
// "Keyed archives", has the format and the rules. Used by one thread at a time.
//
// Secure decoding: every value's kind and range are checked as a decoder reads it. A mismatch fails the object
// being decoded: the read answers its default (nil, NO, 0), later reads of that object answer their defaults
// too, and whatever its decoder returns is discarded. A reference to an object that failed, is not admitted,
// points nowhere or is of another type answers null; the object holding the reference decodes on. Every
// failure is listed in failures(), so a caller can drop the objects concerned or refuse the whole archive.
//
// Each object is decoded once; every reference to it gives the same shared object. A strong reference to an
// object whose decoding has not finished (a cycle) answers null. A back reference (decodeBackReferenceForKey)
// reaches such an object when its decoder has published it (publishDecodedObject); should that object's
// decoding then fail, every object that took the back reference fails with it, so none keeps a pointer to it.
class KeyedUnarchiver {
public:
    KeyedUnarchiver(Bytes data, ArchiveClasses classes);
    ~KeyedUnarchiver();
    KeyedUnarchiver(const KeyedUnarchiver&) = delete;
    KeyedUnarchiver& operator=(const KeyedUnarchiver&) = delete;

    // The root object when the archive decoded without any failure, else the first failure.
    template <typename T>
    [[nodiscard]] static Result<std::shared_ptr<T>, ArchiveFailure> unarchivedObject(Bytes data,
                                                                                     ArchiveClasses classes) {
        KeyedUnarchiver unarchiver(std::move(data), std::move(classes));
        std::shared_ptr<T> root = unarchiver.decodeRootObject<T>();
        if (!unarchiver.failures().empty()) {
            return unarchiver.failures().front();
        }
        if (!root) {
            return ArchiveFailure{ArchiveError::Malformed, -1, QString(), QLatin1StringView(KeyedArchiver::kTopKey)};
        }
        return root;
    }

    // The objects of the class that bytes hold, found by their own checksums alone: for an archive whose head is
    // damaged, so that nothing says where its entries lie. The bytes are searched for entries of the current format
    // whose checksum holds, in the order they lie; each is decoded on its own, and a reference it holds answers
    // null (DanglingReference), so this is for objects that hold no references. Empty when none is found.
    template <typename T>
    [[nodiscard]] static std::vector<std::shared_ptr<T>> salvagedObjects(Bytes data, ArchiveClasses classes,
                                                                         const QString& className) {
        KeyedUnarchiver unarchiver(std::move(data), std::move(classes), Salvage{});
        return unarchiver.decodeUnreachedObjects<T>(className);
    }

    // The root object; null when the archive or its root object failed. Objects that failed are listed in
    // failures() and missing from the graph.
    template <typename T>
    [[nodiscard]] std::shared_ptr<T> decodeRootObject() {
        const QString key = QLatin1StringView(KeyedArchiver::kTopKey);
        const Resolved resolved = resolveRoot();
        return objectAs<T>(resolved, key);
    }
    [[nodiscard]] const std::vector<ArchiveFailure>& failures() const { return m_failures; }
    // The format version in the archive's root (0 when the root could not be read).
    [[nodiscard]] int64_t formatVersion() const { return m_formatVersion; }

    // --- For decoders: the keys of the object being decoded. ---

    // True for a key that was written, nil included.
    [[nodiscard]] bool containsValueForKey(const QString& key) const;
    // Absent and nil keys read as `absent`; so does a value of another kind, which also fails the object.
    int64_t decodeInt64ForKey(const QString& key, int64_t absent = 0);
    // The stored integer must fit the narrower type; one that does not fails the object (OutOfRange).
    int32_t decodeInt32ForKey(const QString& key, int32_t absent = 0);
    uint16_t decodeUInt16ForKey(const QString& key, uint16_t absent = 0);
    uint32_t decodeUInt32ForKey(const QString& key, uint32_t absent = 0);
    bool decodeBoolForKey(const QString& key, bool absent = false);
    double decodeDoubleForKey(const QString& key, double absent = 0.0);
    // Null (or none) when absent, nil or failed.
    QString decodeStringForKey(const QString& key);
    Bytes decodeBytesForKey(const QString& key);
    OptionalDate decodeDateForKey(const QString& key);
    // A property tree as KeyedArchiver::encodeValue() describes it; invalid when absent, nil or failed, and the
    // reads after it answer none then.
    QVariant decodeValueForKey(const QString& key);
    std::optional<QVariantMap> decodeMapForKey(const QString& key);
    std::optional<QVariantList> decodeListForKey(const QString& key);
    std::optional<QSet<QString>> decodeStringSetForKey(const QString& key);
    std::optional<IndexSet> decodeIndexSetForKey(const QString& key);
    std::optional<MediaTime> decodeMediaTimeForKey(const QString& key);

    // The referenced object, decoded on first use; null when absent, nil, or when the reference fails.
    template <typename T>
    std::shared_ptr<T> decodeObjectForKey(const QString& key) {
        const Resolved resolved = resolveKey(key, Link::Strong);
        return objectAs<T>(resolved, key);
    }
    // A reference back to an object that may still be being decoded (an item's reference to its folder).
    // Hold it weakly or as a plain pointer: the object owns, directly or not, the one that reads it.
    template <typename T>
    std::weak_ptr<T> decodeBackReferenceForKey(const QString& key) {
        const Resolved resolved = resolveKey(key, Link::Back);
        return objectAs<T>(resolved, key);
    }
    // An array of references; none when absent, nil or not an array (which fails the object). An element that
    // fails is recorded in failures() and kept as null or dropped.
    template <typename T>
    std::optional<std::vector<std::shared_ptr<T>>> decodeObjectArrayForKey(const QString& key, FailedElements failed) {
        std::optional<std::vector<Resolved>> elements = resolveArray(key);
        if (!elements) {
            return std::nullopt;
        }
        std::vector<std::shared_ptr<T>> objects;
        objects.reserve(elements->size());
        for (std::size_t i = 0; i < elements->size(); ++i) {
            std::shared_ptr<T> object = objectAs<T>((*elements)[i], key, int64_t(i));
            if (object || failed == FailedElements::KeepAsNull) {
                objects.push_back(std::move(object));
            }
        }
        return objects;
    }

    // The objects of the class that nothing decoded so far referred to, decoded now. The writer writes only
    // objects it reached, so these are what damage cut off (a reference changed or lost); a decoder may keep them
    // rather than lose them.
    template <typename T>
    std::vector<std::shared_ptr<T>> decodeUnreachedObjects(const QString& className) {
        std::vector<std::shared_ptr<T>> objects;
        for (const Resolved& resolved : resolveUnreached(className)) {
            if (std::shared_ptr<T> object = objectAs<T>(resolved, QLatin1StringView(KeyedArchiver::kObjectsKey))) {
                objects.push_back(std::move(object));
            }
        }
        return objects;
    }

    // Makes the object being decoded reachable through back references while its decoder goes on reading.
    // The decoder must then return this very object.
    void publishDecodedObject(std::shared_ptr<Archivable> object);
    // A decoder's own check failed: the object being decoded fails.
    void failDecoding(ArchiveError error = ArchiveError::DecoderFailed, const QString& key = {});
    // Damage that the decoder works around (a reference it drops, a link it does not make): listed in
    // failures() for the object being decoded, which decodes on.
    void reportDamage(ArchiveError error, const QString& key);
    // True once the object being decoded has failed; its decoder may stop reading.
    [[nodiscard]] bool hasFailed() const;

private:
    struct Entry;
    struct Frame;
    struct Salvage {};
    KeyedUnarchiver(Bytes data, ArchiveClasses classes, Salvage);
    void findEntriesByChecksum();
    enum class Link : uint8_t { Strong, Back };
    // The object a reference leads to, and its id (-1 for nil or a reference that failed before an id).
    struct Resolved {
        std::shared_ptr<Archivable> object;
        int64_t id = -1;
    };

    // `index` names the element of an array (-1: none); the key is spelled "key[index]" in failures.
    template <typename T>
    std::shared_ptr<T> objectAs(const Resolved& resolved, const QString& key, int64_t index = -1) {
        if (!resolved.object) {
            return nullptr;
        }
        std::shared_ptr<T> object = std::dynamic_pointer_cast<T>(resolved.object);
        if (!object) {
            recordWrongClass(resolved.id, siteKey(key, index));
        }
        return object;
    }
    static QString siteKey(const QString& key, int64_t index);

    void readRoot();
    void readEntriesByOffset(qsizetype arrayStart, const std::vector<uint64_t>& offsets);
    void readEntriesInOrder(QCborStreamReader& reader, const QString& key);
    Resolved resolveRoot();
    Resolved resolveKey(const QString& key, Link link);
    std::optional<std::vector<Resolved>> resolveArray(const QString& key);
    std::vector<Resolved> resolveUnreached(const QString& className);
    Resolved resolve(uint64_t id, Link link, const QString& key, int64_t index = -1);
    void decodeEntry(int64_t id);
    void finishEntry(int64_t id, std::shared_ptr<Archivable> result, std::size_t firstDoneIndex);
    void inheritDependencies(const std::vector<int64_t>& ids);
    void record(ArchiveFailure failure);
    void recordWrongClass(int64_t id, const QString& key);

    // The current object's value of the key as CBOR bytes; none when there is no current object, it has
    // failed, or the key is absent.
    [[nodiscard]] std::optional<QByteArrayView> valueBytes(const QString& key) const;
    template <typename T, typename Parse>
    std::optional<T> readValue(const QString& key, Parse&& parse);
    template <typename T>
    T readNarrowed(const QString& key, T absent);
    [[nodiscard]] Frame* currentFrame() const;

    Bytes m_data;
    ArchiveClasses m_classes;
    int64_t m_formatVersion = 0;
    std::optional<uint64_t> m_topId;
    std::vector<Entry> m_entries;
    std::vector<std::unique_ptr<Frame>> m_frames;   // objects being decoded, innermost last
    std::vector<int64_t> m_doneOrder;   // ids in the order their decoding succeeded
    std::vector<ArchiveFailure> m_failures;
    bool m_salvaged = false;   // entries found by their checksums: ids mean nothing, references lead nowhere
};

}   // namespace platform
