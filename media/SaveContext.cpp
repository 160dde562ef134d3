#include "media/SaveContext.h"

#include "media/AppHub.h"
#include "platform/UserDefaults.h"

namespace {

thread_local SaveContext* t_current = nullptr;

}   // namespace

SaveContext& SaveContext::current() { return t_current ? *t_current : AppHub::shared(); }

SaveContext::Scope::Scope(SaveContext& context) : m_previous(t_current) { t_current = &context; }

SaveContext::Scope::~Scope() { t_current = m_previous; }

std::optional<GPXPointInfos> SaveContext::infosForPic(const MySinglePic& pic) const {
    return AppHub::shared().infosForPic(pic);
}

double SaveContext::timeCorrectionForTrackKey(const QString& trackKey) const {
    return AppHub::shared().timeCorrectionForTrackKey(trackKey);
}

bool SaveContext::addRawLocationsOnlyInSidecars() const {
    // The user's choice of the save options; registered YES, so a setting never stored means YES.
    const QVariant stored = userDefaults().value(QStringLiteral("addRawLocationsOnlyInSidecars"));
    return stored.isValid() ? stored.toBool() : true;
}
