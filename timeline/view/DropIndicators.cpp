#include "timeline/view/DropIndicators.h"

#include "timeline/view/DropDates.h"

#include "media/item/ItemParts.h"
#include "media/item/ItemDates.h"

#include <cmath>

namespace drop_indicators {

std::vector<Arrow> plan(const Input& in) {
    std::vector<Arrow> arrows;
    const std::vector<MySinglePic*>& items = *in.source;
    const auto n = static_cast<int64_t>(items.size());
    const int64_t t = in.target;
    const int k = in.type;
    if (t < 0 || k < 0 || t >= n || !in.frameOf) {
        return arrows;
    }
    const auto dateAt = [&](int64_t i) {
        return drop_dates::wholeSeconds(mediaItem::dates(*(items[static_cast<size_t>(i)])).spDateTimeModified_sort());
    };
    // The neighbour on one side is within `within` seconds of the item.
    const auto close = [&](int64_t j, int64_t other, double within) {
        if (other < 0 || other >= n) {
            return false;
        }
        const std::optional<double> a = dateAt(j);
        const std::optional<double> b = dateAt(other);
        return a && b && std::fabs(*a - *b) <= within;
    };
    const double c = static_cast<double>(in.multiSelectionCount);
    const bool widened = k == 1 || k == 4 || k == 5 || k == 6;
    for (int64_t j = std::max<int64_t>(0, t - 1); j <= std::min(n - 1, t + 1); ++j) {
        QRectF g = in.frameOf(j);
        if (widened) {
            g.adjust(-in.spacing / 2.0, 0.0, in.spacing / 2.0, 0.0);
        }
        const QRectF left(g.x(), g.y(), 1.0, g.height());
        const QRectF right(g.x() + g.width() - 1.0, g.y(), 1.0, g.height());
        const auto add = [&](int type, bool warn, const QRectF& frame) {
            arrows.push_back({j, type, warn ? 2 : 1, frame});
        };
        const bool prevClose1 = j > 0 && close(j, j - 1, 1.0);
        const bool nextClose1 = j < n - 1 && close(j, j + 1, 1.0);
        const bool prevCloseC = j > 0 && close(j, j - 1, c);
        const bool nextCloseC = j < n - 1 && close(j, j + 1, c);
        switch (k) {
        case 1:
            if (j == t) {
                add(0, prevClose1, left);
                if (j == 0) {
                    add(1, false, left.translated(-1.0, 0.0));
                }
            } else if (j == t - 1) {
                add(1, nextClose1, right);
            }
            break;
        case 4:
            if (j == t) {
                add(1, nextClose1, right);
                if (j == n - 1) {
                    add(0, nextClose1, QRectF(g.x() + g.width(), g.y(), 1.0, g.height()));
                }
            } else if (j == t + 1) {
                add(0, prevClose1, left);
            }
            break;
        case 5:
            if (j == t) {
                add(4, prevCloseC, left);
            } else if (j == t - 1) {
                add(5, nextCloseC, right);
            }
            break;
        case 6:
            if (j == t) {
                add(5, nextCloseC, right);
            } else if (j == t + 1) {
                add(4, prevCloseC, left);
            }
            break;
        case 2:
            if (j == t) {
                add(3, prevClose1 && !in.isDragAdjacentInMulti && !in.isArrowsLiveMoveEnabled, g);
            }
            break;
        case 3:
            if (j == t) {
                add(2, nextClose1 && !in.isDragAdjacentInMulti && !in.isArrowsLiveMoveEnabled, g);
            }
            break;
        default:
            break;
        }
    }
    return arrows;
}

}   // namespace drop_indicators
