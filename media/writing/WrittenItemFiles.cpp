#include "media/writing/WrittenItemFiles.h"

#include "media/item/MySinglePic.h"

#include <algorithm>

void WrittenItemFiles::add(MySinglePic& pic) {
    for (MySinglePic* member : {&pic, pic.bundleDependentImage(), pic.bundleMasterImage()}) {
        if (!member) {
            continue;
        }
        for (const QString& path : {member->spPath(), member->spXMPPath()}) {
            if (!path.isEmpty()) {
                m_sync.add(path);
                m_items.insert(path, member);
            }
        }
    }
}

std::vector<MySinglePic*> WrittenItemFiles::sync() {
    std::vector<MySinglePic*> failed;
    for (const QString& path : m_sync.syncAll()) {
        MySinglePic* pic = m_items.value(path);
        if (pic && std::find(failed.begin(), failed.end(), pic) == failed.end()) {
            failed.push_back(pic);
        }
    }
    m_items.clear();
    return failed;
}
