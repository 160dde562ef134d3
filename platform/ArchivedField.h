#pragma once

#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include <cstdint>
#include <span>

namespace platform {

// How a value of a table of archived fields is stored, each kind with the archiver's call that writes it and
// the unarchiver's that reads it back (docs/ARCHITECTURE.md, "Keyed archives").
enum class ArchivedKind : uint8_t {
    Int64,   // integer
    Int32,   // integer that must fit 32 bits when read
    Bool,   // Boolean
    Double,   // floating-point number
    Number,   // floating-point number or nil; an integer of an older writer reads as its value
    Text,   // text; a null text is nil
    Date,   // Date or nil
    Map,   // property tree whose top is a map (a QVariantMap)
    List,   // property tree whose top is a list (a QVariantList)
    StringList,   // list of texts (a QStringList)
    IntList,   // list of numbers, each kept to 32 bits (a QList<int>)
    StringSet,   // set of texts (a QSet<QString>) or nil
    MediaTime,   // MediaTime
    Custom,   // written and read by the coder itself (references, positions, values that need context)
};

// One stored key of an object, with what is written under it and where its value goes when read. The coder of
// a class writes and reads its fields from one table of these, so that no key is written and not read or read
// and not written; its tests take their list of keys from the same table.
//
// Values travel as QVariants: an invalid one is nil. A field reads its value as `whenAbsent` when the key is
// not there (nil and the kind's zero otherwise).
template <typename T>
struct ArchivedField {
    const char* key = nullptr;
    ArchivedKind kind = ArchivedKind::Custom;
    int64_t since = 0;   // the first state version that stores it
    QVariant (*get)(const T&) = nullptr;   // what is written
    void (*set)(T&, const QVariant&) = nullptr;   // takes what was read
    bool (*applies)(const T&) = nullptr;   // written and read only for these objects (null: all)
    bool (*isWritten)(const T&) = nullptr;   // written only when it answers true (null: always)
    QVariant whenAbsent = {};
};

// A stored number (integer or floating-point) kept to 32 bits; not a number is 0.
[[nodiscard]] int32_t clampedInt32(const QVariant& number);

// Writes the value as its kind stores it; an invalid QVariant is nil.
void encodeArchivedValue(KeyedArchiver& out, ArchivedKind kind, const QVariant& value, const QString& key);
// Reads the value of the kind; a value of another kind fails the object being decoded and reads as nil.
QVariant decodeArchivedValue(KeyedUnarchiver& in, ArchivedKind kind, const QString& key);

// Writes every field of the table that applies to the object (Custom fields are the coder's). Fields whose values
// belong together (parts of one value that another thread may replace meanwhile) are read in one step by the coder
// and passed in `readTogether` by key: such a field is written with that value, in its place in the table.
template <typename T>
void encodeArchivedFields(KeyedArchiver& out, std::span<const ArchivedField<T>> fields, const T& object,
                          const QVariantMap& readTogether = {}) {
    for (const ArchivedField<T>& field : fields) {
        if (field.kind == ArchivedKind::Custom || (field.applies && !field.applies(object)) ||
            (field.isWritten && !field.isWritten(object))) {
            continue;
        }
        const QString key = QString::fromLatin1(field.key);
        const auto together = readTogether.constFind(key);
        encodeArchivedValue(out, field.kind, together != readTogether.cend() ? *together : field.get(object), key);
    }
}

// Reads every field of the table that the version stores and that applies to the object as read so far, in
// table order: a field's `applies` may look at the fields above it.
template <typename T>
void decodeArchivedFields(KeyedUnarchiver& in, std::span<const ArchivedField<T>> fields, T& object, int64_t version) {
    for (const ArchivedField<T>& field : fields) {
        if (field.kind == ArchivedKind::Custom || version < field.since || (field.applies && !field.applies(object))) {
            continue;
        }
        const QString key = QString::fromLatin1(field.key);
        field.set(object, in.containsValueForKey(key) ? decodeArchivedValue(in, field.kind, key) : field.whenAbsent);
    }
}

}   // namespace platform
