#pragma once

#include "platform/PositionedReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace chunk_scan {

// The chunks of a scan through a file, for scans whose consecutive chunks overlap by a few bytes so that what lies
// across a chunk's end is still seen: a chunk that begins in the reader's head is that head's part (up to the head's
// end, or the file's end), seen where it lies; any other is up to `chunkLength` bytes read into one buffer. The head
// part is used only when it is at least `shortestHeadPart` bytes long, so that the overlap still moves the scan on.
// Each chunk is valid until the next. The buffer is kept per thread from scan to scan: a fresh one of this size would
// be new pages each time.
class ChunkSource {
public:
    struct Chunk {
        const uint8_t* bytes;
        size_t length;
        bool isLast;   // the file ends with it (or a read fell short)
        bool fromHead;   // seen in the head, not read
    };

    ChunkSource(const platform::PositionedReader& file, uint64_t chunkLength, uint64_t shortestHeadPart)
        : m_file(file), m_chunkLength(chunkLength), m_shortestHeadPart(shortestHeadPart) {}
    ChunkSource(const ChunkSource&) = delete;
    ChunkSource& operator=(const ChunkSource&) = delete;
    ~ChunkSource() { giveBack(std::move(m_buffer), m_bufferLength); }

    Chunk at(uint64_t position) {
        const uint64_t head = m_file.headLength();
        if (position < head && (head == m_file.size() || head - position >= m_shortestHeadPart)) {
            const uint64_t length = std::min(m_chunkLength, head - position);
            if (const auto view = m_file.viewInHeadAt(position, length)) {
                return {reinterpret_cast<const uint8_t*>(view->data()), static_cast<size_t>(length),
                        position + length >= m_file.size(), true};
            }
        }
        if (!m_buffer) {
            m_buffer = take(m_chunkLength);
            m_bufferLength = m_chunkLength;
        }
        const size_t length = m_file.readAt(position, m_buffer.get(), static_cast<size_t>(m_chunkLength));
        return {m_buffer.get(), length, length < m_chunkLength, false};
    }

private:
    struct Spare {
        std::unique_ptr<uint8_t[]> buffer;
        uint64_t length = 0;
    };
    static Spare& spare() {
        thread_local Spare kept;
        return kept;
    }
    static std::unique_ptr<uint8_t[]> take(uint64_t length) {
        Spare& kept = spare();
        if (kept.buffer && kept.length == length) {
            kept.length = 0;
            return std::move(kept.buffer);
        }
        return std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(length));
    }
    static void giveBack(std::unique_ptr<uint8_t[]> buffer, uint64_t length) {
        Spare& kept = spare();
        if (buffer && !kept.buffer) {
            kept.buffer = std::move(buffer);
            kept.length = length;
        }
    }

    const platform::PositionedReader& m_file;
    uint64_t m_chunkLength;
    uint64_t m_shortestHeadPart;
    std::unique_ptr<uint8_t[]> m_buffer;
    uint64_t m_bufferLength = 0;
};

}   // namespace chunk_scan
