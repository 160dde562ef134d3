#include "saving/SavingHub.h"

#include "media/item/ItemQueries.h"
#include "media/MediaFolder.h"

#include <QtCore/QSet>

int64_t SavingHub::affectedFoldersInMultiSelection() const {
    const MediaFolder* selected = selectedFolder();
    if (!selected || !selected->isCompound()) {
        return 0;
    }
    QSet<const MediaFolder*> folders;
    for (const MySinglePic* pic : previewOriginSelection()) {
        folders.insert(mediaItem::spSingleRealFolder(*pic));
    }
    return folders.size();
}
