#include "timeline/source/RandomOrderSource.h"

#include "media/item/ItemQueries.h"

#include <algorithm>

std::vector<MySinglePic*> RandomOrderSource::reshuffled(const std::vector<MySinglePic*>& items, MySinglePic* mainItem,
                                                        Generator& generator) {
    if (items.size() < 2) {
        return {};
    }
    std::vector<MySinglePic*> order = items;
    // Fisher–Yates: O(n), and no modulo bias.
    for (size_t i = order.size() - 1; i > 0; --i) {
        std::uniform_int_distribution<size_t> pick(0, i);
        std::swap(order[i], order[pick(generator)]);
    }
    if (mainItem) {
        if (const auto at = std::find(order.begin(), order.end(), mainItem); at != order.end()) {
            std::rotate(order.begin(), at, at + 1);
        }
    }
    return order;
}

void RandomOrderSource::rotateToFocus(std::vector<MySinglePic*>& order, const MySinglePic* item) {
    if (const auto at = std::find(order.begin(), order.end(), item); at != order.end()) {
        std::rotate(order.begin(), at, order.end());
    }
}

void RandomOrderSource::insertAtRandomPlaces(std::vector<MySinglePic*>& order, const std::vector<MySinglePic*>& items,
                                             Generator& generator) {
    for (MySinglePic* pic : items) {
        std::uniform_int_distribution<size_t> place(0, order.size());
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(place(generator)), pic);
    }
}

void RandomOrderSource::removeFolder(std::vector<MySinglePic*>& order, const MediaFolder* folder) {
    std::erase_if(order, [folder](const MySinglePic* pic) { return mediaItem::spSingleRealFolder(*pic) == folder; });
}
