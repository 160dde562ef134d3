#include "media/SaveContext.h"

#include "media/AppHub.h"
#include "media/item/ItemQueries.h"
#include "platform/UserDefaults.h"

namespace {

thread_local SaveContext* t_current = nullptr;

}   // namespace

SaveContext& SaveContext::current(const MySinglePic& pic) { return t_current ? *t_current : mediaItem::appHub(pic); }

SaveContext::Scope::Scope(SaveContext& context) : m_previous(t_current) { t_current = &context; }

SaveContext::Scope::~Scope() { t_current = m_previous; }

bool SaveContext::addRawLocationsOnlyInSidecars() const {
    // The user's choice of the save options; registered YES, so a setting never stored means YES.
    const QVariant stored = userDefaults().value(QStringLiteral("addRawLocationsOnlyInSidecars"));
    return stored.isValid() ? stored.toBool() : true;
}
