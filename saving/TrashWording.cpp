#include "saving/TrashWording.h"

#include "platform/Localized.h"

#include <atomic>

namespace {

std::atomic<bool> g_isTrashAlt{false};
std::atomic<bool> g_isPrefsAlt{false};

QString lookUp(const QString& key, bool alternative) {
    return platform::localized(alternative ? key + QStringLiteral("_alt") : key);
}

}   // namespace

bool TrashWording::isTrashAlt() { return g_isTrashAlt.load(); }
void TrashWording::setIsTrashAlt(bool alt) { g_isTrashAlt.store(alt); }
bool TrashWording::isPrefsAlt() { return g_isPrefsAlt.load(); }
void TrashWording::setIsPrefsAlt(bool alt) { g_isPrefsAlt.store(alt); }

QString TrashWording::localizedTrashStringForKey(const QString& key) { return lookUp(key, isTrashAlt()); }
QString TrashWording::localizedPrefsStringForKey(const QString& key) { return lookUp(key, isPrefsAlt()); }
