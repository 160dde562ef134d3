#include "shell/commands/MovieStillCommands.h"

#include "shell/commands/CommandTable.h"
#include "shell/previews/MoviePositionMenus.h"

#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemMovie.h"
#include "saving/stills/MovieStillExportController.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

namespace {

// Movies read their chapters once; each chapter is a position the export can use.
void loadChaptersOfMovies(const std::vector<MySinglePic*>& pics) {
    for (MySinglePic* pic : pics) {
        if (pic && mediaItem::isMovie(*pic)) {
            mediaItem::movie(*pic).loadChapters();
        }
    }
}

}   // namespace

void MovieStillCommands::registerInto(CommandTable& c, Host& host) {
    // The chapter text of the current item (or the full-screen preview's), written to a file the user names.
    c.add(CommandId::SaveChapterText, [&host](qint64) {
        if (MySinglePic* movie = host.currentSelectionOrFspTarget()) {
            mediaItem::movie(*movie).loadChapters();
            host.moviePositionMenus().saveChapterText(*movie);
        }
    });
    // The main item of the preview-origin timeline, or the movie in the full-screen preview.
    c.add(CommandId::ExportChapterCovers, [&host](qint64) {
        MySinglePic* movie = host.currentSelectionOrFspTarget();
        if (!movie || !mediaItem::isMovie(*movie) || !host.savingController()) {
            return;
        }
        loadChaptersOfMovies({movie});
        host.movieStillExportController().exportChapterCovers(movie);
    });
    // The selected movies in source order.
    c.add(CommandId::ExportChapterCoversForSelection, [&host](qint64) {
        if (!host.savingController()) {
            return;
        }
        const std::vector<MySinglePic*> selection =
            host.timelinesController().timeline_previewOrigin().sortedAllSelectedThumbsArray();
        loadChaptersOfMovies(selection);
        host.movieStillExportController().exportChapterCoversForSelection(selection);
    });
}
