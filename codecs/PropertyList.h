#pragma once

#include "platform/Bytes.h"
#include "platform/Result.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

// XML property lists ("<plist version="1.0">"), the form of a state package's plain members: dictionaries with
// text keys (QVariantMap), arrays (QVariantList), texts, integers, reals, Booleans, dates (platform::Date,
// written as "yyyy-MM-ddTHH:mm:ssZ") and data (QByteArray, Base64).
//
// Reading takes only what that grammar allows: an unknown element, a key without value, a number that does not
// parse, text outside a value or a document type that declares entities refuses the whole list. The input is
// bounded by kMaxBytes and the nesting by kMaxDepth.
class PropertyList {
public:
    // Package members hold summaries and settings, a few kilobytes; the limit keeps a forged member from
    // taking the memory.
    static constexpr qsizetype kMaxBytes = 16 * 1024 * 1024;
    // Real lists nest three levels; the limit keeps the recursion far from the stack's end.
    static constexpr int kMaxDepth = 32;

    // The list's text, or why a value cannot be written (its type and where it stands).
    [[nodiscard]] static platform::Result<platform::Bytes, QString> xmlData(const QVariant& root);
    // The root value, or why the bytes are not a property list (with the line of the fault).
    [[nodiscard]] static platform::Result<QVariant, QString> fromXmlData(const platform::Bytes& data);
};
