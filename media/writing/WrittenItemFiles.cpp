#include "media/writing/WrittenItemFiles.h"

#include "media/item/ItemQueries.h"

#include <algorithm>

void WrittenItemFiles::add(MySinglePic& pic) {
    for (MySinglePic* member : {&pic, mediaItem::bundleDependentImage(pic), mediaItem::bundleMasterImage(pic)}) {
        if (!member) {
            continue;
        }
        for (const QString& path : {mediaItem::spPath(*member), mediaItem::spXMPPath(*member)}) {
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
