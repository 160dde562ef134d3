#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>

#include <cstdint>

namespace platform {

// Field bytes as read from or written to a file. QByteArray so that they travel in attribute
// dictionaries and archives unchanged; a null QByteArray is "no data".
using Bytes = QByteArray;
using ByteView = QByteArrayView;

inline Bytes bytesOf(std::initializer_list<uint8_t> values) {
    Bytes out;
    out.reserve(static_cast<qsizetype>(values.size()));
    for (uint8_t v : values) {
        out.append(static_cast<char>(v));
    }
    return out;
}

inline uint8_t byteAt(ByteView data, qsizetype i) { return static_cast<uint8_t>(data[i]); }

}   // namespace platform
