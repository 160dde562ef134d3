#include "shell/commands/ReimportCommands.h"

#include "shell/commands/CommandTable.h"

#include "folders/MySingleFolder.h"
#include "folders/import/MediaReimport.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

void ReimportCommands::registerInto(CommandTable& c, Host& host) {
    // Tag 8883: the media of an older state; else the media changed on disk.
    const auto start = [&host](qint64 tag) {
        host.mediaReimport().startReimport(tag == 8883 ? MediaReimport::Type::OlderState
                                                       : MediaReimport::Type::ChangedOnDisk);
    };
    c.add(CommandId::ReimportSelection, [&host, start](qint64 tag) {
        start(tag);
        const std::vector<MySinglePic*> pics = host.selectedMediaOfPreviewOrigin();
        host.timelinesController().timeline_previewOrigin().deselectAll();
        host.mediaReimport().reimportUnverified(pics);
    });
    c.add(CommandId::ReimportAll, [&host, start](qint64 tag) {
        if (!host.selectedFolder()) {
            return;
        }
        start(tag);
        MyTimelinesController& timelines = host.timelinesController();
        for (MyTimeline* timeline : timelines.visibleTimelines()) {
            timeline->deselectAll();
        }
        std::vector<MySinglePic*> all;
        for (MySingleFolder* folder : host.selectedFolders()) {
            const std::vector<MySinglePic*> media = folder->sfPicDetails_fullArray();
            all.insert(all.end(), media.begin(), media.end());
        }
        if (!timelines.isShelfed()) {
            host.mediaReimport().reimportUnverified(all);
            return;
        }
        // Shelf media first, as two batches.
        std::vector<MySinglePic*> shelf;
        std::vector<MySinglePic*> rest;
        const PicSet* onShelf = timelines.source_allShelfs();
        for (MySinglePic* pic : all) {
            (onShelf && onShelf->count(pic) ? shelf : rest).push_back(pic);
        }
        host.mediaReimport().reimportUnverified(shelf);
        host.mediaReimport().reimportUnverified(rest);
    });
    c.add(CommandId::RemoveSelectionData,
          [&host](qint64) { host.mediaReimport().removeData(host.selectedMediaOfPreviewOrigin()); });
    c.add(CommandId::RemoveAllData, [&host](qint64) {
        for (MySingleFolder* folder : host.selectedFolders()) {
            host.mediaReimport().removeData(folder->sfPicDetails_fullArray());
        }
    });
}
