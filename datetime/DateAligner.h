#pragma once

#include "datetime/SingleDateChanges.h"

#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class DateEngineHost;
class DateTimeline;
class DateViewsRefresh;
class MySinglePic;

// Aligning and date-tag completion, menu actions of the hub over the preview-origin timeline's selection. Each
// aligner computes date-difference records (target minus the current date, both floored to whole seconds) and
// applies them as one undo step under its own action name; nothing here writes files. The completion switches for
// the selected or all items whether the save adds the EXIF date-time tags a file lacks. Main thread.
class DateAligner {
public:
    DateAligner(DateEngineHost& app, DateTimeline& timeline, DateViewsRefresh& views, SingleDateChanges& singleChanges);

    // The aligning menu's dispatch by tag: 1 matching gaps, 2 minimising gaps, 3 by file name, 4 reversing, 5 reversing
    // with gaps kept, 6 to 13 copying another date of the file. Tags 20 to 23 belong to the location controller and
    // are not handled here (false).
    bool realignSelection(int64_t tag);

    void alignByMatchingGaps();
    void alignByMinimizingGaps();
    void alignByFilename();
    void alignByReversing();
    void alignByReversingAlt();
    // Tag 6 to 13: EXIF digitized (as read, new), TIFF date, file creation date, file modification date.
    void alignByCopyingOtherFileDate(int64_t tag);

    // Which copy entries apply to the selection, and the submenu's title key.
    struct CopyMenuState {
        bool any = false;   // false: the submenu is removed (context menu) or disabled (main menu)
        std::array<bool, 8> enabled{};   // tags 6 to 13
        QString titleKey;   // "menu_copyOtherFileDate_single" or "..._selection"
    };
    [[nodiscard]] CopyMenuState validateForAlignByCopyingOtherFileDate() const;

    // Set and neither the distant past nor the distant future.
    [[nodiscard]] static bool isCleanDate(platform::OptionalDate date);
    // The date of a copy tag (6 to 13) of the item; none for another tag.
    [[nodiscard]] static platform::OptionalDate otherFileDate(const MySinglePic& pic, int64_t tag);

    // Date-tag completion: 1 request the tags for the selection, 2 withdraw them for the selection, 3 for every item of
    // the selected folder. The step is named after the menu item's title, or "completeDateTimeTags_remove_all" for
    // another sender.
    enum class TagChange { Complete = 1, RemoveSelected = 2, RemoveAll = 3 };
    void changeExifDateTimeTags(TagChange type, const std::optional<QString>& menuItemTitle);

private:
    void apply(const std::vector<DateDifferenceInfo>& records, const QString& actionKey);

    DateEngineHost& m_app;
    DateTimeline& m_timeline;
    DateViewsRefresh& m_views;
    SingleDateChanges& m_singleChanges;
};
