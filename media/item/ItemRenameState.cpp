#include "media/item/ItemRenameState.h"

#include "media/item/MySinglePic.h"

#include <algorithm>

namespace {

// The cached name without its counter add-on; null while none is cached.
QString cleanedName(const ItemRenameState::CachedTarget& target) {
    if (target.name.isNull() || !target.hasAddonCounter) {
        return target.name;
    }
    return target.name.left(std::max<qsizetype>(target.name.size() - 6, 0));
}

}   // namespace

QString ItemRenameState::cleanCachedTargetName() const { return cleanedName(cachedTarget()); }

QString ItemRenameState::spTargetName() const {
    const CachedTarget target = cachedTarget();
    return target.name.isNull() ? m_pic.spName() : cleanedName(target);
}
