#pragma once

#include "filters/FlatPicSet.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The items a quick-selection value or row stands for. A leaf keeps its members itself; any other set is the union
// of its parts (a camera of its bodies, a year of its months), so an item is filed once per value tree, at its leaf,
// and each level above it stands for it without a table of its own. Sizes of disjoint parts add up; a union's
// members are gathered into a table of its own only when they are walked or tested often (a selected row), and
// gathered again after any set changed. Main thread.
class QuickSelectionPics {
public:
    using value_type = MySinglePic*;
    using const_iterator = FlatPicSet::const_iterator;
    using iterator = const_iterator;

    // An empty leaf; a leaf with these members.
    QuickSelectionPics() = default;
    explicit QuickSelectionPics(FlatPicSet members) : m_own(std::move(members)) {}
    explicit QuickSelectionPics(const PicSet& members) : m_own(members) {}
    // An empty union. Parts are disjoint when no item can be in two of them; else the size counts each item once
    // by gathering the members.
    [[nodiscard]] static std::shared_ptr<QuickSelectionPics> makeUnion(bool disjointParts = true);

    QuickSelectionPics(const QuickSelectionPics&) = delete;
    QuickSelectionPics& operator=(const QuickSelectionPics&) = delete;

    [[nodiscard]] bool isUnion() const { return m_isUnion; }
    // A leaf's own members, to change them (every gathered union is out of date from here on).
    [[nodiscard]] FlatPicSet& own() {
        noteChange();
        return m_own;
    }
    // A union's parts.
    void addPart(std::shared_ptr<const QuickSelectionPics> part);
    void removePart(const QuickSelectionPics* part);
    [[nodiscard]] const std::vector<std::shared_ptr<const QuickSelectionPics>>& parts() const { return m_parts; }

    [[nodiscard]] size_t size() const;
    [[nodiscard]] bool empty() const;
    [[nodiscard]] bool contains(const MySinglePic* pic) const;
    [[nodiscard]] size_t count(const MySinglePic* pic) const { return contains(pic) ? 1 : 0; }
    // Every member once, as one table.
    [[nodiscard]] const FlatPicSet& members() const;
    [[nodiscard]] const_iterator begin() const { return members().begin(); }
    [[nodiscard]] const_iterator end() const { return members().end(); }
    [[nodiscard]] PicSet toPicSet() const { return members().toPicSet(); }
    // Some member (null for an empty set), without gathering a union.
    [[nodiscard]] MySinglePic* anyMember() const;
    // Every member (once), without gathering a union of disjoint parts.
    template <typename F>
    void forEachMember(const F& f) const {
        if (m_isUnion && m_disjointParts) {
            for (const auto& part : m_parts) {
                part->forEachMember(f);
            }
            return;
        }
        for (MySinglePic* pic : members()) {
            f(pic);
        }
    }

    bool operator==(const QuickSelectionPics& other) const { return members() == other.members(); }
    friend bool operator==(const QuickSelectionPics& set, const PicSet& pics) { return set.members() == pics; }

    // Some set changed: unions gather their members anew when asked.
    static void noteChange() { s_generation.fetch_add(1, std::memory_order_relaxed); }

private:
    // Up to this many parts a union tests each part instead of gathering its members.
    static constexpr size_t kPartsTestedDirectly = 4;

    FlatPicSet m_own;
    std::vector<std::shared_ptr<const QuickSelectionPics>> m_parts;
    bool m_isUnion = false;
    bool m_disjointParts = true;
    mutable std::optional<FlatPicSet> m_gathered;
    mutable uint64_t m_gatheredAt = 0;

    static inline std::atomic<uint64_t> s_generation{1};
};
