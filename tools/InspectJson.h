#pragma once

#include "platform/Date.h"

#include <QtCore/QByteArray>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

// Writes the readers' result maps as compact JSON text for horavane-inspect: bytes as lowercase hex
// (longer values as {"length": N}), offsets and numbers as exact JSON numbers, flags as true/false, texts
// as strings, pixel sizes as {"height", "width"}, maps and lists recursively, every object's keys sorted, and
// dates (platform::Date) as ISO 8601 UTC text: "2019-05-12T15:15:30Z", with a fraction of a second only when
// the date has one; the empty-stamp marker Date::distantPast() is "0000-12-30T00:00:00Z".
class InspectJson {
public:
    // Byte values longer than this print only their length: previews and packets would swamp the line.
    static constexpr qsizetype kMaxHexBytes = 64;

    // JSON text already written, stored in a report as any other value: it goes out as it stands.
    struct Written {
        QByteArray text;
    };

    // Text appended to a byte array through a cursor: the array grows ahead in large steps and is cut to what was
    // written when the cursor ends, so that a piece of text costs a copy, not a call. Nothing else may write to the
    // array while a cursor on it lives.
    class Out {
    public:
        explicit Out(QByteArray& bytes);
        ~Out();
        Out(const Out&) = delete;
        Out& operator=(const Out&) = delete;
        // Room for `length` more bytes at the cursor; advance() moves past what was written there.
        char* room(qsizetype length) {
            if (m_end - m_at < length) {
                grow(length);
            }
            return m_at;
        }
        void advance(qsizetype length) { m_at += length; }
        void put(char byte) {
            *room(1) = byte;
            ++m_at;
        }
        void put(const char* text, qsizetype length);

    private:
        void grow(qsizetype length);
        QByteArray& m_bytes;
        char* m_at = nullptr;
        char* m_end = nullptr;
    };

    // An object written member by member without a map: the caller gives the members in the order a map keeps
    // (keys ascending), so the text is the one fromMap() writes for the same members. It is closed when the writer
    // ends.
    class ObjectWriter {
    public:
        explicit ObjectWriter(QByteArray& out) : m_out(out) { m_out.put('{'); }
        ~ObjectWriter() { m_out.put('}'); }
        ObjectWriter(const ObjectWriter&) = delete;
        ObjectWriter& operator=(const ObjectWriter&) = delete;
        void add(const QString& key, const QVariant& value);

    private:
        Out m_out;
        bool m_first = true;
    };

    static QByteArray fromVariant(const QVariant& value);
    static QByteArray fromMap(const QVariantMap& map);
    static QString isoText(platform::Date date);
};
