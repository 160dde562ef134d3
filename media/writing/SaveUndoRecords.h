#pragma once

#include "platform/InPlaceUndoJournal.h"

#include <QtCore/QString>

#include <vector>

class MySinglePic;

namespace SaveUndoRecords {

// What a save of the item (and its group partner) may overwrite in place, for the undo journal: every field whose
// offset and bytes the item recorded when it read its file (dates, offset times, GPS fields, XMP stamps, movie
// stamps and locations) with the recorded bytes, and in a PNG the checksums of the chunks that hold them. A write
// the save makes elsewhere is kept by the journal on its own.
[[nodiscard]] std::vector<platform::InPlaceUndoJournal::FileRecord> forItem(const MySinglePic& pic);

// The records of every item of a run, told to its journal beforehand so that their writes share one flush.
[[nodiscard]] std::vector<platform::InPlaceUndoJournal::FileRecord> forItems(const std::vector<MySinglePic*>& pics);

// The files a save of the item reaches: its own and its group partner's, as forItem() names them. The journal takes
// them as done when the item's save ends.
[[nodiscard]] std::vector<QString> filesOf(const MySinglePic& pic);

// After ExifTool rewrote the item's file and the item read its records again: the undo journal of the saving thread,
// if there is one, is told the new fields, so that the writes that follow are kept with one flush.
void tellJournalAfterRewrite(const MySinglePic& pic);

}   // namespace SaveUndoRecords
