#include "folders/FolderReference.h"
#include "platform/FileNames.h"

#include <QtCore/QFile>

#include <sys/stat.h>

namespace {

std::optional<struct stat> statOf(const QString& path) {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    struct stat info {};
    if (::stat(platform::encodeFileName(path).constData(), &info) != 0) {
        return std::nullopt;
    }
    return info;
}

}   // namespace

std::optional<FolderReference> FolderReference::forPath(const QString& path) {
    const auto info = statOf(path);
    if (!info) {
        return std::nullopt;
    }
    return FolderReference(path, static_cast<uint64_t>(info->st_dev), static_cast<uint64_t>(info->st_ino));
}

namespace {
thread_local FolderReference::ResolutionScope* t_resolutionScope = nullptr;
}   // namespace

FolderReference::ResolutionScope::ResolutionScope() : m_previous(t_resolutionScope) { t_resolutionScope = this; }

FolderReference::ResolutionScope::~ResolutionScope() { t_resolutionScope = m_previous; }

QString FolderReference::resolvedPath() const {
    for (const ResolutionScope* scope = t_resolutionScope; scope != nullptr; scope = scope->m_previous) {
        for (const auto& [reference, answer] : scope->m_answers) {
            if (reference == *this) {
                return answer;
            }
        }
    }
    const auto info = statOf(m_path);
    const bool resolves =
        info && static_cast<uint64_t>(info->st_dev) == m_device && static_cast<uint64_t>(info->st_ino) == m_inode;
    QString answer = resolves ? m_path : QString();
    if (t_resolutionScope != nullptr) {
        t_resolutionScope->m_answers.emplace_back(*this, answer);
    }
    return answer;
}
