#pragma once

#include "platform/Bytes.h"
#include "platform/PositionedReader.h"

#include <QtCore/QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class StagedFile;

// The thumbnails member of a saved state ("savedThumbs"): the 11 bytes "vexlaThumbs", the version (4) and the
// record count as signed 64-bit little-endian numbers, then the records back to back: the image's length L, the
// item's index in the full source, L bytes of image data (JPEG, or LZW TIFF with alpha) and the movie position in
// seconds as a little-endian double (0.0 for the item's own thumbnail); a record takes L + 24 bytes. Version 1
// files have no position field and take their count from the additional data.
class StateThumbsFile {
public:
    static constexpr char kMagic[] = "vexlaThumbs";
    static constexpr int64_t kMagicLength = 11;
    static constexpr int64_t kVersion = 4;
    static constexpr int64_t kHeaderLength = kMagicLength + 16;
    // A thumbnail is a few tens of kilobytes; a record length above this is damage, never an allocation.
    static constexpr int64_t kMaxRecordLength = 64 * 1024 * 1024;

    struct Record {
        int64_t index = 0;   // indexInSource_full at the time of saving
        platform::Bytes data;   // the encoded image
        double seconds = 0.0;   // 0.0: the item's own thumbnail; else a movie position
    };

    // Writes the header and the records in order, in groups of ten (the cancel flag is looked at before each
    // group: a cancelled file keeps the groups written so far, its count stays that of `records`). Answers the
    // offset of each record written, or none when a write failed.
    [[nodiscard]] static std::optional<std::vector<int64_t>> write(StagedFile& file, const std::vector<Record>& records,
                                                                   const std::atomic<bool>* cancelled = nullptr,
                                                                   const std::function<void(int64_t)>& progress = {});

    // How a reading ended: at the end of the file after a whole record (a save the user cut short ends so too), at a
    // record cut off by the file's end, at a record that cannot be one (its length or index), or when asked.
    enum class End : uint8_t { Complete, CutShort, Damaged, Cancelled };
    // What a reader found in the file's head, and how far it came.
    struct Header {
        int64_t version = 0;
        int64_t count = 0;   // as stored (version 1: the count passed in)
        int64_t records = 0;   // records handed over
        End end = End::Complete;
        int64_t endOffset = 0;   // where the reading stopped
    };
    // Reads the records one after another and hands each to `take` (which answers false to stop). The reading
    // stops at the end of the file, at a record whose length is not above 0, longer than what is left of the file
    // or above kMaxRecordLength, at an index that is negative or not below `itemCount`, at a short record, or when
    // the flag is set. None for a file that does not begin with the magic or is shorter than its head.
    // `progress` hears (0, count) once the head is read, then (n, count) after every hundredth record handed over
    // and after the one that reaches the count.
    static std::optional<Header> read(const platform::PositionedReader& file, int64_t itemCount,
                                      std::optional<int64_t> versionOneCount, const std::function<bool(Record&&)>& take,
                                      const std::atomic<bool>* cancelled = nullptr,
                                      const std::function<void(int64_t n, int64_t count)>& progress = {});
};
