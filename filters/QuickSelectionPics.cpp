#include "filters/QuickSelectionPics.h"

#include <algorithm>

std::shared_ptr<QuickSelectionPics> QuickSelectionPics::makeUnion(bool disjointParts) {
    auto set = std::make_shared<QuickSelectionPics>();
    set->m_isUnion = true;
    set->m_disjointParts = disjointParts;
    return set;
}

void QuickSelectionPics::addPart(std::shared_ptr<const QuickSelectionPics> part) {
    noteChange();
    m_parts.push_back(std::move(part));
}

void QuickSelectionPics::removePart(const QuickSelectionPics* part) {
    noteChange();
    std::erase_if(m_parts, [part](const auto& p) { return p.get() == part; });
}

size_t QuickSelectionPics::size() const {
    if (!m_isUnion) {
        return m_own.size();
    }
    if (m_parts.size() == 1) {
        return m_parts.front()->size();
    }
    if (!m_disjointParts) {
        return members().size();
    }
    size_t n = 0;
    for (const auto& part : m_parts) {
        n += part->size();
    }
    return n;
}

bool QuickSelectionPics::empty() const {
    if (!m_isUnion) {
        return m_own.empty();
    }
    return std::all_of(m_parts.begin(), m_parts.end(), [](const auto& part) { return part->empty(); });
}

bool QuickSelectionPics::contains(const MySinglePic* pic) const {
    if (!m_isUnion) {
        return m_own.contains(pic);
    }
    if (m_parts.size() <= kPartsTestedDirectly) {
        return std::any_of(m_parts.begin(), m_parts.end(), [pic](const auto& part) { return part->contains(pic); });
    }
    return members().contains(pic);
}

const FlatPicSet& QuickSelectionPics::members() const {
    if (!m_isUnion) {
        return m_own;
    }
    if (m_parts.size() == 1) {
        return m_parts.front()->members();
    }
    const uint64_t now = s_generation.load(std::memory_order_relaxed);
    if (!m_gathered || m_gatheredAt != now) {
        FlatPicSet gathered;
        size_t total = 0;
        for (const auto& part : m_parts) {
            total += part->size();
        }
        gathered.reserve(total);
        for (const auto& part : m_parts) {
            for (MySinglePic* pic : part->members()) {
                gathered.insert(pic);
            }
        }
        m_gathered = std::move(gathered);
        m_gatheredAt = now;
    }
    return *m_gathered;
}

MySinglePic* QuickSelectionPics::anyMember() const {
    if (!m_isUnion) {
        return m_own.empty() ? nullptr : *m_own.begin();
    }
    for (const auto& part : m_parts) {
        if (MySinglePic* pic = part->anyMember()) {
            return pic;
        }
    }
    return nullptr;
}
