#pragma once

#include "timeline/source/ShownSource.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <utility>
#include <type_traits>

// A set of items kept in one flat table (open addressing, linear probing): joining it costs no allocation of its
// own, so the quick selections can file every item in a score of sets at little cost. The order of a walk over the
// members is unspecified, as with PicSet.
class FlatPicSet {
public:
    using value_type = MySinglePic*;
    using size_type = size_t;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = MySinglePic*;
        using difference_type = std::ptrdiff_t;
        using pointer = MySinglePic* const*;
        using reference = MySinglePic* const&;

        const_iterator() = default;
        const_iterator(MySinglePic* const* slot, MySinglePic* const* end) : m_slot(slot), m_end(end) { skipEmpty(); }
        reference operator*() const { return *m_slot; }
        const_iterator& operator++() {
            ++m_slot;
            skipEmpty();
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator& other) const { return m_slot == other.m_slot; }

    private:
        void skipEmpty() {
            while (m_slot != m_end && !*m_slot) {
                ++m_slot;
            }
        }
        MySinglePic* const* m_slot = nullptr;
        MySinglePic* const* m_end = nullptr;
    };
    using iterator = const_iterator;

    FlatPicSet() = default;
    FlatPicSet(std::initializer_list<MySinglePic*> pics) { insert(pics.begin(), pics.end()); }
    FlatPicSet(const FlatPicSet& other) : m_size(other.m_size), m_capacity(other.m_capacity) {
        if (m_capacity != 0) {
            m_slots.reset(allocate(m_capacity));
            std::copy(other.m_slots.get(), other.m_slots.get() + m_capacity, m_slots.get());
        }
    }
    FlatPicSet(FlatPicSet&& other) noexcept
        : m_slots(std::move(other.m_slots)), m_size(std::exchange(other.m_size, 0)),
          m_capacity(std::exchange(other.m_capacity, 0)) {}
    FlatPicSet& operator=(FlatPicSet other) noexcept {
        std::swap(m_slots, other.m_slots);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
        return *this;
    }
    ~FlatPicSet() = default;
    template <typename It>
    FlatPicSet(It first, It last) {
        insert(first, last);
    }
    explicit FlatPicSet(const PicSet& pics) : FlatPicSet(pics.begin(), pics.end()) {}

    [[nodiscard]] size_t size() const { return m_size; }
    [[nodiscard]] bool empty() const { return m_size == 0; }
    [[nodiscard]] const_iterator begin() const { return {m_slots.get(), m_slots.get() + m_capacity}; }
    [[nodiscard]] const_iterator end() const { return {m_slots.get() + m_capacity, m_slots.get() + m_capacity}; }

    [[nodiscard]] bool contains(const MySinglePic* pic) const {
        if (!pic || m_size == 0) {
            return false;
        }
        for (size_t i = home(pic);; i = next(i)) {
            if (m_slots[i] == pic) {
                return true;
            }
            if (!m_slots[i]) {
                return false;
            }
        }
    }
    [[nodiscard]] size_t count(const MySinglePic* pic) const { return contains(pic) ? 1 : 0; }

    // True when the item was not a member yet. A null item is never a member.
    bool insert(MySinglePic* pic) {
        if (!pic) {
            return false;
        }
        if ((m_size + 1) * 4 > m_capacity * 3) {
            grow(std::max<size_t>(8, m_capacity * 2));
        }
        size_t i = home(pic);
        for (; m_slots[i]; i = next(i)) {
            if (m_slots[i] == pic) {
                return false;
            }
        }
        m_slots[i] = pic;
        ++m_size;
        return true;
    }
    // As insert(), for items filed in their place order: the slots a following item will take are fetched ahead.
    bool insertInPlaceOrder(MySinglePic* pic) {
        const bool added = insert(pic);
        if (m_capacity != 0) {
            const size_t ahead = home(pic) + 16;
            __builtin_prefetch(m_slots.get() + (ahead < m_capacity ? ahead : m_capacity - 1), 1);
        }
        return added;
    }
    // Fetches the slot where a lookup of this item starts, ahead of its insert() or contains().
    void prefetch(const MySinglePic* pic) const {
        if (m_capacity != 0) {
            __builtin_prefetch(m_slots.get() + home(pic));
        }
    }
    template <typename It>
    void insert(It first, It last) {
        if constexpr (std::is_base_of_v<std::forward_iterator_tag,
                                        typename std::iterator_traits<It>::iterator_category>) {
            reserve(m_size + static_cast<size_t>(std::distance(first, last)));
        }
        for (; first != last; ++first) {
            insert(*first);
        }
    }

    // The number of members removed (0 or 1).
    size_t erase(const MySinglePic* pic) {
        if (!pic || m_size == 0) {
            return 0;
        }
        size_t i = home(pic);
        for (; m_slots[i] != pic; i = next(i)) {
            if (!m_slots[i]) {
                return 0;
            }
        }
        // Close the gap: later members of the same run move back unless their home lies after the gap.
        for (size_t j = next(i); m_slots[j]; j = next(j)) {
            const size_t h = home(m_slots[j]);
            const bool between = i <= j ? (i < h && h <= j) : (i < h || h <= j);
            if (!between) {
                m_slots[i] = m_slots[j];
                i = j;
            }
        }
        m_slots[i] = nullptr;
        --m_size;
        return 1;
    }

    // Room for this many members without growing: the table takes three quarters of its slots at most.
    void reserve(size_t count) {
        if (count * 4 > m_capacity * 3) {
            grow(std::max<size_t>(8, (count * 4 + 2) / 3));
        }
    }
    void clear() {
        m_slots.reset();
        m_size = 0;
        m_capacity = 0;
    }

    // Items ordered by this number take ascending places in every table: filing many items in this order fills
    // each table from its start to its end.
    [[nodiscard]] static uint64_t placeOrder(const MySinglePic* pic) {
        return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pic)) * kMultiplier;
    }

    [[nodiscard]] PicSet toPicSet() const { return PicSet(begin(), end()); }

    bool operator==(const FlatPicSet& other) const {
        if (m_size != other.m_size) {
            return false;
        }
        for (MySinglePic* pic : *this) {
            if (!other.contains(pic)) {
                return false;
            }
        }
        return true;
    }
    friend bool operator==(const FlatPicSet& flat, const PicSet& pics) {
        if (flat.size() != pics.size()) {
            return false;
        }
        for (MySinglePic* pic : pics) {
            if (!flat.contains(pic)) {
                return false;
            }
        }
        return true;
    }

private:
    static constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

    struct Free {
        void operator()(MySinglePic** slots) const { std::free(slots); }
    };
    // Slots cleared by the allocator: fresh memory from the system comes cleared without a pass over it.
    static MySinglePic** allocate(size_t capacity) {
        auto* slots = static_cast<MySinglePic**>(std::calloc(capacity, sizeof(MySinglePic*)));
        if (!slots) {
            throw std::bad_alloc();
        }
        return slots;
    }
    // An item's first slot: its place order scaled to the table, so the order holds for a table of any size.
    [[nodiscard]] size_t home(const MySinglePic* pic) const {
        return static_cast<size_t>(((placeOrder(pic) >> 32) * m_capacity) >> 32);
    }
    [[nodiscard]] size_t next(size_t i) const { return i + 1 == m_capacity ? 0 : i + 1; }
    void grow(size_t capacity) {
        std::unique_ptr<MySinglePic*[], Free> old(allocate(capacity));
        std::swap(old, m_slots);
        const size_t oldCapacity = std::exchange(m_capacity, capacity);
        for (size_t k = 0; k < oldCapacity; ++k) {
            if (MySinglePic* pic = old[k]) {
                size_t i = home(pic);
                while (m_slots[i]) {
                    i = next(i);
                }
                m_slots[i] = pic;
            }
        }
    }

    std::unique_ptr<MySinglePic*[], Free> m_slots;   // m_capacity slots; null marks a free slot
    size_t m_size = 0;
    size_t m_capacity = 0;
};
