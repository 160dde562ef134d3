#pragma once

#include <cstdint>
#include <random>
#include <vector>

class MediaFolder;
class MySinglePic;

// The random-order source of random play: the full source's items once each, in a shuffled order. The random
// generator is the caller's, so that a seeded one gives the same order every time.
class RandomOrderSource {
public:
    using Generator = std::mt19937_64;

    // A new order of the items: every order equally likely (Fisher–Yates), the main item (when it is one of
    // them) moved to the front. Fewer than two items: none (nothing to shuffle).
    [[nodiscard]] static std::vector<MySinglePic*> reshuffled(const std::vector<MySinglePic*>& items,
                                                              MySinglePic* mainItem, Generator& generator);
    // The same cyclic order with the item in front; unchanged when the item is not in it.
    static void rotateToFocus(std::vector<MySinglePic*>& order, const MySinglePic* item);
    // New items (a folder's completed import) each at a random place.
    static void insertAtRandomPlaces(std::vector<MySinglePic*>& order, const std::vector<MySinglePic*>& items,
                                     Generator& generator);
    // The folder's items leave the order.
    static void removeFolder(std::vector<MySinglePic*>& order, const MediaFolder* folder);
};
