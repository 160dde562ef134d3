#pragma once

#include "folders/MySingleFolder.h"
#include "tests/media/MediaTestDoubles.h"
#include "media/item/MySinglePic.h"
#include "tests/folders/FolderTestDoubles.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <memory>
#include <vector>

namespace timeline_testing {

// Open folders made by hand: each a record under a temporary folder with items of given names and dates, asking the
// hub (one that asks nothing unless given).
class Folders {
public:
    explicit Folders(AppHub& hub = media_testing::neutralHub()) : m_hub(hub) {}
    MySingleFolder& add(const QString& name, int64_t order, bool singleMode = false) {
        const QString path = QDir(m_dir.path()).filePath(name);
        QDir().mkpath(path);
        auto folder = std::make_unique<MySingleFolder>(m_hub, path, singleMode);
        folder->setFolderSortGeneral(order);
        m_folders.push_back(std::move(folder));
        return *m_folders.back();
    }
    [[nodiscard]] std::vector<MySingleFolder*> all() const {
        std::vector<MySingleFolder*> folders;
        for (const auto& folder : m_folders) {
            folders.push_back(folder.get());
        }
        return folders;
    }

private:
    AppHub& m_hub;
    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<MySingleFolder>> m_folders;
};

inline std::vector<QString> names(const std::vector<MySinglePic*>& pics) {
    std::vector<QString> result;
    for (const MySinglePic* pic : pics) {
        result.push_back(pic->spName());
    }
    return result;
}

}   // namespace timeline_testing
