#pragma once

#include <QtCore/QString>

#include <vector>

class MySinglePic;

// The short texts that describe a selection in the trash and move alerts and in menus: "3 items, 1 group, 2 more
// files". A group is an item with a partner; the extra files are its companion files beyond the pair.
class SelectionSummary {
public:
    // summaryStringFor:withEnclosingStringKey: the count texts put into the format of the enclosing key.
    [[nodiscard]] static QString summaryStringFor(const std::vector<const MySinglePic*>& pics,
                                                  const QString& enclosingKey);
    // summaryStringFor:isMainSelectionOnly: the empty texts for no items, else the summary in the (main) summary
    // format.
    [[nodiscard]] static QString summaryStringFor(const std::vector<const MySinglePic*>& pics, bool mainSelectionOnly);
};
