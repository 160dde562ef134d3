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

    static QByteArray fromVariant(const QVariant& value);
    static QByteArray fromMap(const QVariantMap& map);
    static QString isoText(platform::Date date);

private:
    static void append(QByteArray& out, const QVariant& value);
    static void appendString(QByteArray& out, const QString& text);
};
