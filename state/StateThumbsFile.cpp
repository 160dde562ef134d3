#include "state/StateThumbsFile.h"

#include "state/StagedFile.h"

#include <QtCore/QtEndian>

#include <bit>
#include <cstring>

namespace {

constexpr int64_t kGroupSize = 10;

void appendI64(platform::Bytes& out, int64_t value) {
    const int64_t little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&little), sizeof little);
}

void appendDouble(platform::Bytes& out, double value) { appendI64(out, std::bit_cast<int64_t>(value)); }

}   // namespace

std::optional<std::vector<int64_t>> StateThumbsFile::write(StagedFile& file, const std::vector<Record>& records,
                                                           const std::atomic<bool>* cancelled,
                                                           const std::function<void(int64_t)>& progress) {
    platform::Bytes head(kMagic, kMagicLength);
    appendI64(head, kVersion);
    appendI64(head, int64_t(records.size()));
    if (!file.write(head)) {
        return std::nullopt;
    }
    std::vector<int64_t> offsets;
    offsets.reserve(records.size());
    platform::Bytes group;
    for (size_t first = 0; first < records.size(); first += kGroupSize) {
        if (cancelled && cancelled->load()) {
            break;
        }
        const size_t end = std::min(records.size(), first + size_t(kGroupSize));
        group.clear();
        for (size_t i = first; i < end; ++i) {
            const Record& record = records[i];
            offsets.push_back(file.position() + group.size());
            appendI64(group, record.data.size());
            appendI64(group, record.index);
            group.append(record.data);
            appendDouble(group, record.seconds);
            if (progress && ((i + 1) % 100 == 0 || i + 1 == records.size())) {
                progress(int64_t(i + 1));
            }
        }
        if (!file.write(group)) {
            return std::nullopt;
        }
    }
    return offsets;
}

std::optional<StateThumbsFile::Header> StateThumbsFile::read(const platform::PositionedReader& file, int64_t itemCount,
                                                             std::optional<int64_t> versionOneCount,
                                                             const std::function<bool(Record&&)>& take,
                                                             const std::atomic<bool>* cancelled,
                                                             const std::function<void(int64_t, int64_t)>& progress) {
    using platform::ByteOrder;
    if (!file.matchesAt(0, platform::ByteView(kMagic, kMagicLength))) {
        return std::nullopt;
    }
    const std::optional<uint64_t> version = file.u64At(kMagicLength, ByteOrder::Little);
    if (!version) {
        return std::nullopt;
    }
    Header header{int64_t(*version), 0};
    uint64_t at = kMagicLength + 8;
    if (header.version == 1) {
        header.count = versionOneCount.value_or(0);
    } else {
        const std::optional<uint64_t> count = file.u64At(at, ByteOrder::Little);
        if (!count) {
            return std::nullopt;
        }
        header.count = int64_t(*count);
        at += 8;
    }
    const uint64_t trailer = header.version > 1 ? 8 : 0;
    if (progress) {
        progress(0, header.count);
    }
    const auto stop = [&header, &at](End end) {
        header.end = end;
        header.endOffset = int64_t(at);
    };
    for (int64_t n = 0;; ++n) {
        if (cancelled && cancelled->load()) {
            stop(End::Cancelled);
            break;
        }
        if ((header.version == 1 && n >= header.count) || at == file.size()) {
            stop(End::Complete);
            break;
        }
        const std::optional<uint64_t> length = file.u64At(at, ByteOrder::Little);
        const std::optional<uint64_t> index = file.u64At(at + 8, ByteOrder::Little);
        if (!length || !index) {
            stop(End::CutShort);
            break;
        }
        const auto signedLength = int64_t(*length);
        const auto signedIndex = int64_t(*index);
        // The record must lie wholly inside the file: its length is checked against what is left before a byte
        // is read or allocated.
        if (signedLength <= 0 || signedLength > kMaxRecordLength || signedIndex < 0 || signedIndex >= itemCount) {
            stop(End::Damaged);
            break;
        }
        if (!platform::fitsIn(at + 16, uint64_t(signedLength) + trailer, file.size())) {
            stop(End::CutShort);
            break;
        }
        std::optional<platform::Bytes> data = file.bytesAt(at + 16, uint64_t(signedLength));
        if (!data) {
            stop(End::CutShort);
            break;
        }
        Record record{signedIndex, std::move(*data), 0.0};
        if (trailer) {
            const std::optional<uint64_t> bits = file.u64At(at + 16 + uint64_t(signedLength), ByteOrder::Little);
            if (!bits) {
                stop(End::CutShort);
                break;
            }
            record.seconds = std::bit_cast<double>(*bits);
        }
        at += 16 + uint64_t(signedLength) + trailer;
        ++header.records;
        if (!take(std::move(record))) {
            stop(End::Cancelled);
            break;
        }
        if (progress && (header.records % 100 == 0 || header.records == header.count)) {
            progress(header.records, header.count);
        }
    }
    return header;
}
