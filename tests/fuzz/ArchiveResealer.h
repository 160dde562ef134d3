// Makes the checksums and the offset table of a keyed archive whole again after a fuzzer changed its bytes, so that
// a fuzzer reaches the decoders behind them as well as the checks themselves. The archive's head and object table
// are read as far as they go and written again in the current format; an entry that is not one is kept as it
// stands, in its place.
#pragma once

#include "platform/Bytes.h"
#include "platform/KeyedArchiver.h"

#include <QtCore/QCborStreamReader>

#include <cstdint>
#include <vector>

namespace fuzzing {

inline void appendHead(platform::Bytes& out, uint8_t major, uint64_t argument) {
    const auto initial = static_cast<char>(major << 5);
    if (argument < 24) {
        out.append(static_cast<char>(initial | argument));
        return;
    }
    const int extraBytes = argument <= 0xFF ? 1 : argument <= 0xFFFF ? 2 : argument <= 0xFFFFFFFF ? 4 : 8;
    out.append(static_cast<char>(initial | (extraBytes == 1 ? 24 : extraBytes == 2 ? 25 : extraBytes == 4 ? 26 : 27)));
    for (int i = extraBytes - 1; i >= 0; --i) {
        out.append(static_cast<char>((argument >> (8 * i)) & 0xFF));
    }
}

inline void appendBigEndian32(platform::Bytes& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.append(static_cast<char>((value >> shift) & 0xFF));
    }
}

inline void appendText(platform::Bytes& out, const char* text) {
    const QByteArray utf8(text);
    appendHead(out, 3, uint64_t(utf8.size()));
    out.append(utf8);
}

// The object's map of one entry of either format, else the entry's bytes as they stand.
inline platform::Bytes entryMap(const platform::Bytes& entry) {
    QCborStreamReader reader(entry);
    if (reader.isArray() && reader.enterContainer()) {
        reader.next();   // the checksum
    }
    if (!reader.isTag() || !reader.next() || !reader.isByteArray()) {
        return entry;
    }
    platform::Bytes map;
    for (auto chunk = reader.readByteArray(); chunk.status == QCborStreamReader::Ok; chunk = reader.readByteArray()) {
        map += chunk.data;
    }
    return reader.lastError() == QCborError::NoError ? map : entry;
}

inline platform::Bytes resealedArchive(const platform::Bytes& input) {
    QCborStreamReader reader(input);
    while (reader.isTag()) {
        reader.next();
    }
    if (!reader.isMap() || !reader.enterContainer()) {
        return input;
    }
    uint64_t top = 0;
    std::vector<platform::Bytes> maps;
    while (reader.lastError() == QCborError::NoError && reader.hasNext() && reader.isString()) {
        QString key;
        for (auto chunk = reader.readString(); chunk.status == QCborStreamReader::Ok; chunk = reader.readString()) {
            key += chunk.data;
        }
        if (key == QLatin1StringView(platform::KeyedArchiver::kTopKey) && reader.isTag()) {
            reader.next();
            if (reader.isUnsignedInteger()) {
                top = reader.toUnsignedInteger();
            }
        } else if (key == QLatin1StringView(platform::KeyedArchiver::kObjectsKey) && reader.isArray() &&
                   reader.enterContainer()) {
            while (reader.lastError() == QCborError::NoError && reader.hasNext()) {
                const qint64 begin = reader.currentOffset();
                if (!reader.next()) {
                    break;
                }
                maps.push_back(entryMap(input.mid(begin, reader.currentOffset() - begin)));
            }
            break;
        }
        while (reader.isTag()) {
            reader.next();
        }
        if (!reader.next()) {
            break;
        }
    }

    platform::Bytes entries;
    std::vector<uint32_t> offsets;
    for (const platform::Bytes& map : maps) {
        offsets.push_back(uint32_t(entries.size()));
        appendHead(entries, 4, 2);
        entries.append(static_cast<char>(0x1A));
        appendBigEndian32(entries, platform::archiveChecksum(map));
        appendHead(entries, 6, 24);
        appendHead(entries, 2, uint64_t(map.size()));
        entries.append(map);
    }
    offsets.push_back(uint32_t(entries.size()));
    platform::Bytes table;
    for (uint32_t offset : offsets) {
        appendBigEndian32(table, offset);
    }
    appendBigEndian32(table, platform::archiveChecksum(table));

    platform::Bytes out;
    appendHead(out, 6, 55799);
    appendHead(out, 5, 5);
    appendText(out, platform::KeyedArchiver::kArchiverKey);
    appendText(out, platform::KeyedArchiver::kArchiverName);
    appendText(out, platform::KeyedArchiver::kVersionKey);
    appendHead(out, 0, uint64_t(platform::KeyedArchiver::kFormatVersion));
    appendText(out, platform::KeyedArchiver::kTopKey);
    appendHead(out, 6, platform::KeyedArchiver::kObjectReferenceTag);
    appendHead(out, 0, top);
    appendText(out, platform::KeyedArchiver::kOffsetsKey);
    appendHead(out, 2, uint64_t(table.size()));
    out.append(table);
    appendText(out, platform::KeyedArchiver::kObjectsKey);
    appendHead(out, 4, uint64_t(maps.size()));
    out.append(entries);
    return out;
}

// Half of the inputs, chosen by their bytes, are resealed.
inline platform::Bytes fuzzedArchive(const platform::Bytes& input) {
    return qHash(input) & 1 ? resealedArchive(input) : input;
}

}   // namespace fuzzing
