#include "folders/watch/FolderWatching.h"

#include "folders/MySingleFolder.h"
#include "media/FolderWriteBrackets.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemVerification.h"

void FolderWatching::willModifyFolders(const std::vector<MySingleFolder*>& folders) {
    for (MySingleFolder* folder : folders) {
        FolderWriteBrackets::willModify(folder);
    }
}

void FolderWatching::didModifyFolders(const std::vector<MySingleFolder*>& folders) {
    const platform::Date now = platform::Date::now();
    for (MySingleFolder* folder : folders) {
        FolderWriteBrackets::didModify(folder);
        ownChangeStamp(*folder, now);
    }
}

void FolderWatching::willModifyFolderExtraVerified(MySingleFolder& folder) { FolderWriteBrackets::willModify(&folder); }

void FolderWatching::didModifyFolderExtraVerified(MySingleFolder& folder) {
    if (FolderWriteBrackets::isModifying(&folder)) {
        FolderWriteBrackets::didModify(&folder);
        ownChangeStamp(folder, platform::Date::now());
    }
}

void FolderWatching::ownChangeStamp(MySingleFolder& folder, platform::Date now) {
    folder.setLastLocalChange(now);
    for (MySinglePic* pic : folder.sfPicDetails_fullArray()) {
        mediaItem::verification(*pic).setLastCheckedAt(now);
        if (MySinglePic* dependent = mediaItem::bundleDependentImage(*pic)) {
            mediaItem::verification(*dependent).setLastCheckedAt(now);
        }
    }
    folder.rememberModDateTimeIsOpen(false);
}
