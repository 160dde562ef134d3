#pragma once

#include "media/EditMode.h"
#include "timeline/view/DropPosition.h"

#include "platform/Date.h"

#include <cstdint>
#include <vector>

class MySinglePic;

// The previewed order while a drop is only being considered: the moved items get temporary dates on themselves
// and a short list (the moved items, the target and about a previews bar's worth of neighbours) is sorted by them,
// so that other views can show the order the drop would make. Also when a preview is due: at most one per 0.05 s
// during a drag, only when the drop position changed.
namespace drag_preview {

// The previewed items in their new order and the main item's position among them.
struct Record {
    std::vector<MySinglePic*> items;
    int64_t mainPosition = 0;
    bool wasEmpty = false;
    // No drop position: the drag would change nothing, and the views that follow it show the stored order again.
    bool changesNothing = false;
};

struct DropInput {
    const std::vector<MySinglePic*>* source = nullptr;   // the strip's list
    const std::vector<MySinglePic*>* fullSource = nullptr;   // every item, for the order with the list or map open
    timeline_drop::Committed drop;
    MySinglePic* main = nullptr;
    std::vector<MySinglePic*> multiSelection;   // the dragged multi-selection in source order
    std::vector<MySinglePic*> folderItems;   // folder mode: the strip's items of the selected folder
    EditMode selectedFolderMode = EditMode::None;
    double outerGap = 5.0;
    int64_t visiblePreviewsCount = 0;
    bool listOrMapOpen = false;
};
// The preview of a committed drop position; an empty record without a main item or target.
Record forDrop(const DropInput& in);
// The preview without a drop position: the main item alone, its temporary date cleared unless a keyboard move runs.
Record withoutDrop(MySinglePic* main, bool keyboardMoveEnabled);

// The thumb date view's preview of a date: the moved items (the main item, and with it the strip's items of the
// main item's folder in folder mode or a multi-selection of two or more) are placed as if the main item had the
// date, each moved by the same distance, and the whole list is sorted by those temporary dates.
// With `wholeSource` (the list or the map shows) every item of it also gets its place in the whole source as the
// temporary dates order it, and the list follows those places.
Record forDateView(const std::vector<MySinglePic*>& source, MySinglePic* main, const std::vector<MySinglePic*>& moved,
                   platform::Date date, const std::vector<MySinglePic*>* wholeSource = nullptr);
// Before the view opens: no item of the list keeps a temporary date; the moved items hold the null marker.
void clearBeforeDateView(const std::vector<MySinglePic*>& source, const std::vector<MySinglePic*>& moved);

// Each item's temporary date becomes its sort date plus the seconds.
void addTempDate(const std::vector<MySinglePic*>& pics, double seconds);
void clearTempDate(MySinglePic* pic);
// By temporary date (the sort date where none), then by name in natural order.
void sortByTempDate(std::vector<MySinglePic*>& pics);
// Every item of the whole source gets its place in it as the temporary dates order it
// (tempIdxFullDuringLiveMod); the items are then sorted by those places.
void sortInWholeSource(const std::vector<MySinglePic*>& wholeSource, std::vector<MySinglePic*>& pics);

// When a drag's preview is due. The view starts a one-shot 0.05 s timer whenever `update` answers true and calls
// `published` when it fires.
class Schedule {
public:
    static constexpr int kDelayMs = 50;

    // A tick with the committed drop position and the strip's scroll position.
    bool update(const timeline_drop::Committed& position, double scrollX);
    void published(const timeline_drop::Committed& position);
    void cancel() { m_pending = false; }
    void reset();
    [[nodiscard]] bool isPending() const { return m_pending; }

private:
    timeline_drop::Committed m_last{-2, -2};
    bool m_pending = false;
    double m_scrollX = 0.0;
};

}   // namespace drag_preview
