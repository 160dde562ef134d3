#include "saving/SaveRunHub.h"

#include "saving/ActionErrors.h"

SaveRunHub::SaveRunHub(platform::UserDefaults& defaults, ActionErrors& errors)
    : m_defaults(defaults), m_errors(errors), m_previous(&AppHub::shared()) {
    AppHub::install(this);
}

SaveRunHub::~SaveRunHub() {
    m_xtController.cleanup();
    AppHub::install(m_previous == this ? nullptr : m_previous);
}

void SaveRunHub::addErrorID(int64_t errorId, MySinglePic& pic) { m_errors.addErrorID(errorId, pic); }
