#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace platform {

// A set of non-negative integers (positions in a list) kept as sorted ranges that neither overlap nor touch,
// like the platform's mutable index sets. Archives store it range by range.
class IndexSet {
public:
    // The indexes [start, start + length).
    struct Range {
        uint64_t start = 0;
        uint64_t length = 0;
        [[nodiscard]] constexpr uint64_t end() const { return start + length; }
        bool operator==(const Range&) const = default;
    };

    // One past the largest index must still be a number, so the largest index is one below the maximum.
    static constexpr uint64_t kMaxIndex = UINT64_MAX - 1;

    // Visits the indexes in ascending order.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = uint64_t;
        using difference_type = std::ptrdiff_t;
        using pointer = const uint64_t*;
        using reference = uint64_t;

        const_iterator() = default;
        uint64_t operator*() const { return (*m_ranges)[m_range].start + m_offset; }
        const_iterator& operator++() {
            if (++m_offset == (*m_ranges)[m_range].length) {
                ++m_range;
                m_offset = 0;
            }
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator& other) const {
            return m_range == other.m_range && m_offset == other.m_offset;
        }

    private:
        friend class IndexSet;
        const_iterator(const std::vector<Range>* ranges, std::size_t range) : m_ranges(ranges), m_range(range) {}
        const std::vector<Range>* m_ranges = nullptr;
        std::size_t m_range = 0;
        uint64_t m_offset = 0;
    };

    IndexSet() = default;
    IndexSet(std::initializer_list<uint64_t> indexes) {
        for (uint64_t index : indexes) {
            insert(index);
        }
    }

    [[nodiscard]] bool isEmpty() const { return m_ranges.empty(); }
    // The number of indexes; cannot overflow, as the ranges are disjoint below UINT64_MAX.
    [[nodiscard]] uint64_t count() const {
        uint64_t total = 0;
        for (const Range& range : m_ranges) {
            total += range.length;
        }
        return total;
    }
    [[nodiscard]] bool contains(uint64_t index) const {
        auto after = std::upper_bound(m_ranges.begin(), m_ranges.end(), index,
                                      [](uint64_t i, const Range& range) { return i < range.start; });
        return after != m_ranges.begin() && index < std::prev(after)->end();
    }
    [[nodiscard]] const std::vector<Range>& ranges() const { return m_ranges; }

    // Adds [start, start + length), merging with the ranges it overlaps or touches. A range that would hold an
    // index above kMaxIndex is refused (false) and the set stays as it was; an empty range changes nothing.
    bool insertRange(uint64_t start, uint64_t length) {
        if (start > UINT64_MAX - length) {
            return false;
        }
        if (length == 0) {
            return true;
        }
        const uint64_t end = start + length;
        auto first = std::lower_bound(m_ranges.begin(), m_ranges.end(), start,
                                      [](const Range& range, uint64_t s) { return range.end() < s; });
        auto last = first;
        uint64_t mergedStart = start;
        uint64_t mergedEnd = end;
        for (; last != m_ranges.end() && last->start <= end; ++last) {
            mergedStart = std::min(mergedStart, last->start);
            mergedEnd = std::max(mergedEnd, last->end());
        }
        if (first == last) {
            m_ranges.insert(first, Range{start, length});
        } else {
            *first = Range{mergedStart, mergedEnd - mergedStart};
            m_ranges.erase(first + 1, last);
        }
        return true;
    }
    bool insert(uint64_t index) { return insertRange(index, 1); }
    void clear() { m_ranges.clear(); }

    [[nodiscard]] const_iterator begin() const { return const_iterator(&m_ranges, 0); }
    [[nodiscard]] const_iterator end() const { return const_iterator(&m_ranges, m_ranges.size()); }

    bool operator==(const IndexSet&) const = default;

private:
    std::vector<Range> m_ranges;
};

}   // namespace platform
