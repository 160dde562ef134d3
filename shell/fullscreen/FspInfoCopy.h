#pragma once

#include "fullscreen/FspInfoText.h"

#include <functional>
#include <vector>

class MySinglePic;
class QWidget;
class UserDateFormatter;

// The information texts of items in the application: their values read on the main thread (the formatter, the
// camera names, what the item keeps of its sidecar and PNG entries), composed by FspInfoText, and what composing read
// from files kept with the item again.
namespace FspInfoCopy {

[[nodiscard]] FspInfoText::Inputs inputsFor(MySinglePic& pic, const UserDateFormatter* formatter);
// Keeps what composing read ("metaInfo", "pngDict" of the item's temporary values). Main thread.
void applyFindings(MySinglePic& pic, const FspInfoText::Findings& found);
// The copied text of one item: the item's, and its dependent file's after a separator.
[[nodiscard]] QString copyTextFor(MySinglePic& pic, const UserDateFormatter* formatter);

// The texts of many items, joined, composed on a thread of their own behind a progress dialog whose Cancel aborts;
// `done` gets the text (none when aborted) on the main thread.
struct ManyOptions {
    QWidget* parent = nullptr;
    std::function<void(std::optional<QString>)> done;
};
void copyMany(const std::vector<MySinglePic*>& pics, const UserDateFormatter* formatter, ManyOptions options);

// The composition of many items alone (any thread): the joined text, or none when `aborted` answered true after an
// item; `progress` hears the items done at every tenth and at the last.
struct ManyResult {
    std::optional<QString> text;
    std::vector<FspInfoText::Findings> findings;   // one per item
};
[[nodiscard]] ManyResult composeMany(
    const std::vector<std::pair<FspInfoText::Inputs, std::optional<FspInfoText::Inputs>>>& items,
    const std::function<bool()>& aborted, const std::function<void(int64_t)>& progress);

}   // namespace FspInfoCopy
