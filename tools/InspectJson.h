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

    // An object written member by member without a map: the caller gives the members in the order a map keeps
    // (keys ascending), so the text is the one fromMap() writes for the same members.
    class ObjectWriter {
    public:
        explicit ObjectWriter(QByteArray& out) : m_out(out) { m_out += '{'; }
        void add(const QString& key, const QVariant& value);
        void finish() { m_out += '}'; }

    private:
        QByteArray& m_out;
        bool m_first = true;
    };

    static QByteArray fromVariant(const QVariant& value);
    static QByteArray fromMap(const QVariantMap& map);
    static QString isoText(platform::Date date);

private:
    static void append(QByteArray& out, const QVariant& value);
    static void appendString(QByteArray& out, const QString& text);
};
