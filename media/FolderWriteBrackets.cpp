#include "media/FolderWriteBrackets.h"

#include <mutex>
#include <unordered_map>

namespace {

struct Entry {
    int open = 0;
    platform::OptionalDate lastClosed;
};

std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::unordered_map<const MediaFolder*, Entry>& registry() {
    static std::unordered_map<const MediaFolder*, Entry> entries;
    return entries;
}

}   // namespace

void FolderWriteBrackets::willModify(const MediaFolder* folder) {
    if (!folder) {
        return;
    }
    std::lock_guard lock(registryMutex());
    ++registry()[folder].open;
}

void FolderWriteBrackets::didModify(const MediaFolder* folder) {
    if (!folder) {
        return;
    }
    std::lock_guard lock(registryMutex());
    const auto found = registry().find(folder);
    if (found == registry().end() || found->second.open == 0) {
        return;
    }
    --found->second.open;
    found->second.lastClosed = platform::Date::now();
}

bool FolderWriteBrackets::isModifying(const MediaFolder* folder) {
    std::lock_guard lock(registryMutex());
    const auto found = registry().find(folder);
    return found != registry().end() && found->second.open > 0;
}

bool FolderWriteBrackets::isOwnChange(const MediaFolder* folder, platform::Date now) {
    std::lock_guard lock(registryMutex());
    const auto found = registry().find(folder);
    if (found == registry().end()) {
        return false;
    }
    const Entry& entry = found->second;
    return entry.open > 0 || (entry.lastClosed && now.timeIntervalSince(*entry.lastClosed) < kQuietInterval);
}

void FolderWriteBrackets::forget(const MediaFolder* folder) {
    std::lock_guard lock(registryMutex());
    registry().erase(folder);
}

FolderWriteBrackets::Scope::Scope(const MediaFolder* folder) : m_folder(folder) { willModify(m_folder); }

FolderWriteBrackets::Scope::~Scope() { didModify(m_folder); }
