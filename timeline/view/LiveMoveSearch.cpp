#include "timeline/view/LiveMoveSearch.h"

namespace live_move {

namespace {

constexpr double kGap = 2.0;

int64_t countOf(const std::vector<Item>& items) { return static_cast<int64_t>(items.size()); }

bool fixedAt(const std::vector<Item>& items, int64_t i) { return !items[static_cast<size_t>(i)].moving; }

double dateAt(const std::vector<Item>& items, int64_t i) { return items[static_cast<size_t>(i)].date; }

Place none(Pair pair = {}) { return Place{-1, 0, pair}; }

}   // namespace

Place nextThumb(const std::vector<Item>& items, int64_t f, int64_t k, int lastType, Pair last) {
    const int64_t n = countOf(items);
    const double t = dateAt(items, f);
    const int64_t g = f + k + 1;
    const double h = lastType == 3 ? 1.0 : kGap;
    if (g < n) {
        for (int64_t j = g; j < n; ++j) {
            if (fixedAt(items, j)) {
                if (dateAt(items, j) - t >= h) {
                    return {j, 2, {j, -1}};
                }
                break;
            }
        }
        int64_t previous = -1;
        for (int64_t j = g; j < n; ++j) {
            if (!fixedAt(items, j)) {
                continue;
            }
            if (previous >= 0 && dateAt(items, j) - dateAt(items, previous) >= kGap) {
                return {previous, 3, {-1, previous}};
            }
            previous = j;
        }
    }
    int64_t lastFixed = 0;
    for (int64_t j = n - 1; j >= 0; --j) {
        if (fixedAt(items, j)) {
            lastFixed = j;
            break;
        }
    }
    if (lastFixed == f) {
        return none();
    }
    if (lastType == 3 && last.b == lastFixed) {
        return none(last);
    }
    return {lastFixed, 3, {-1, lastFixed}};
}

Place previousThumb(const std::vector<Item>& items, int64_t f, int64_t k, int lastType, Pair last) {
    const int64_t n = countOf(items);
    const double t = dateAt(items, f);
    const int64_t g = f - k - 1;
    const double h = lastType == 2 ? 1.0 : kGap;
    if (g >= 0) {
        for (int64_t j = g; j >= 0; --j) {
            if (items[static_cast<size_t>(j)].ignored) {
                return none();
            }
            if (fixedAt(items, j)) {
                if (t - dateAt(items, j) >= h) {
                    return {j, 3, {-1, j}};
                }
                break;
            }
        }
        int64_t later = -1;
        for (int64_t j = g; j >= 0; --j) {
            if (items[static_cast<size_t>(j)].ignored) {
                return none();
            }
            if (!fixedAt(items, j)) {
                continue;
            }
            if (later >= 0 && dateAt(items, later) - dateAt(items, j) >= kGap) {
                return {later, 2, {later, -1}};
            }
            later = j;
        }
    }
    int64_t firstFixed = 0;
    for (int64_t j = 0; j < n; ++j) {
        if (fixedAt(items, j)) {
            firstFixed = j;
            break;
        }
    }
    if (firstFixed == f) {
        return none();
    }
    if (lastType == 2 && last.a == firstFixed) {
        return none(last);
    }
    return {firstFixed, 2, {firstFixed, -1}};
}

Place nextGap(const std::vector<Item>& items, int64_t f, int64_t k, int64_t n, int lastType, Pair last) {
    const int64_t count = countOf(items);
    const int64_t g = f + k + 1;
    const auto width = static_cast<double>(n);
    if (lastType != 1 && lastType != 4 && lastType != 5 && k == 0) {
        int64_t x = -1;
        for (int64_t j = g; j < count; ++j) {
            if (fixedAt(items, j)) {
                x = j;
                break;
            }
        }
        int64_t p = -1;
        for (int64_t j = f - 1; j >= 0; --j) {
            if (fixedAt(items, j)) {
                p = j;
                break;
            }
        }
        if (x >= 0 && p >= 0 && dateAt(items, x) - dateAt(items, p) > width) {
            return {p, 0, {p, x}};
        }
    }
    int64_t previous = -1;
    for (int64_t j = g; j < count; ++j) {
        if (!fixedAt(items, j)) {
            continue;
        }
        if (previous >= 0 && dateAt(items, j) - dateAt(items, previous) > width) {
            return {previous, 0, {previous, j}};
        }
        previous = j;
    }
    return none(last.a >= 0 && last.b >= 0 ? last : Pair{});
}

Place previousGap(const std::vector<Item>& items, int64_t f, int64_t k, int64_t n, int lastType, Pair last) {
    const int64_t count = countOf(items);
    const int64_t g = f - k - 1;
    const auto width = static_cast<double>(n);
    const auto ignoredAt = [&](int64_t j) { return items[static_cast<size_t>(j)].ignored; };
    if (lastType != 1 && lastType != 4 && lastType != 5 && k == 0) {
        int64_t l = -1;
        for (int64_t j = g; j >= 0; --j) {
            if (ignoredAt(j)) {
                return none();
            }
            if (fixedAt(items, j)) {
                l = j;
                break;
            }
        }
        int64_t r = -1;
        for (int64_t j = f + 1; j < count; ++j) {
            if (fixedAt(items, j)) {
                r = j;
                break;
            }
        }
        if (l >= 0 && r >= 0 && dateAt(items, r) - dateAt(items, l) > width) {
            return {r, 0, {l, r}};
        }
    }
    int64_t later = -1;
    for (int64_t j = g; j >= 0; --j) {
        if (ignoredAt(j)) {
            return none();
        }
        if (!fixedAt(items, j)) {
            continue;
        }
        if (later >= 0 && dateAt(items, later) - dateAt(items, j) > width) {
            return {later, 0, {j, later}};
        }
        later = j;
    }
    return none(last.a >= 0 && last.b >= 0 ? last : Pair{});
}

}   // namespace live_move
