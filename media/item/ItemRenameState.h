#pragma once

#include "platform/AtomicValue.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

class MySinglePic;

// What the rename keeps of an item between its runs: the name it computed, the base name of a rename in progress
// and the add-ons the item was last renamed with.
class ItemRenameState {
public:
    // The name the rename computed, kept when the rename failed, with whether it ends in a 6-character counter
    // add-on: one value, so a reader never sets one name's counter against another name.
    struct CachedTarget {
        QString name;
        bool hasAddonCounter = false;
        bool operator==(const CachedTarget&) const = default;
    };

    explicit ItemRenameState(const MySinglePic& pic) : m_pic(pic) {}
    ItemRenameState(const ItemRenameState&) = delete;
    ItemRenameState& operator=(const ItemRenameState&) = delete;

    [[nodiscard]] CachedTarget cachedTarget() const { return m_cachedTarget.load(); }
    void setCachedTarget(CachedTarget target) { m_cachedTarget.store(std::move(target)); }
    [[nodiscard]] QString cachedTargetName() const { return cachedTarget().name; }
    void setCachedTargetName(const QString& name) {
        m_cachedTarget.update([&name](CachedTarget& target) { target.name = name; });
    }
    // cachedTargetName ends in a 6-character counter add-on.
    [[nodiscard]] bool hasCTNAddonCounter() const { return cachedTarget().hasAddonCounter; }
    void setHasCTNAddonCounter(bool on) {
        m_cachedTarget.update([on](CachedTarget& target) { target.hasAddonCounter = on; });
    }
    [[nodiscard]] bool hasCachedTargetName() const { return !cachedTargetName().isNull(); }
    // cachedTargetName without its counter add-on.
    [[nodiscard]] QString cleanCachedTargetName() const;
    // The name the rename gives the file: the cached one without counter, else the item's name.
    [[nodiscard]] QString spTargetName() const;

    [[nodiscard]] QString theNewTargetBaseNameDuringRenameOnly() const {
        return m_theNewTargetBaseNameDuringRenameOnly.load();
    }
    void setTheNewTargetBaseNameDuringRenameOnly(QString name) {
        m_theNewTargetBaseNameDuringRenameOnly.store(std::move(name));
    }
    [[nodiscard]] QVariantMap lastRenameAddOns() const { return m_lastRenameAddOns.load(); }
    void setLastRenameAddOns(QVariantMap addOns) { m_lastRenameAddOns.store(std::move(addOns)); }

private:
    const MySinglePic& m_pic;
    platform::AtomicValue<CachedTarget> m_cachedTarget;
    platform::AtomicValue<QString> m_theNewTargetBaseNameDuringRenameOnly;
    platform::AtomicValue<QVariantMap> m_lastRenameAddOns;
};
