#include "exact/bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Floor of a / b for b > 0.
wide_int floor_div(wide_int a, wide_int b) {
    wide_int q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

}  // namespace

wide_int exact_lp_bound(std::vector<bound_item> items, std::int64_t capacity) {
    items.erase(std::remove_if(items.begin(), items.end(),
                               [](const bound_item& it) { return it.p <= 0; }),
                items.end());
    int lo = 0;
    int hi = static_cast<int>(items.size());
    wide_int acc_w = 0;
    wide_int acc_p = 0;
    while (hi - lo > 16) {
        auto [g, e] = partition_by_efficiency(items, lo, hi);
        const bound_item pivot = items[g];
        wide_int wg = 0, pg = 0, we = 0, pe = 0;
        for (int k = lo; k < g; k++) wg += items[k].w, pg += items[k].p;
        for (int k = g; k < e; k++) we += items[k].w, pe += items[k].p;
        if (acc_w + wg > capacity) {
            hi = g;
        } else if (acc_w + wg + we > capacity) {
            // One efficiency throughout: the rest of the room at that rate.
            return acc_p + pg + floor_div((capacity - acc_w - wg) * pivot.p, pivot.w);
        } else {
            acc_w += wg + we;
            acc_p += pg + pe;
            lo = e;
        }
    }
    std::sort(items.begin() + lo, items.begin() + hi, more_efficient<bound_item>);
    for (int k = lo; k < hi; k++) {
        if (acc_w + items[k].w > capacity) {
            return acc_p + floor_div((capacity - acc_w) * items[k].p, items[k].w);
        }
        acc_w += items[k].w;
        acc_p += items[k].p;
    }
    return acc_p;
}

std::int64_t exact_count_within(std::vector<std::int64_t> values, wide_int limit, bool smallest_first) {
    auto before = [smallest_first](std::int64_t a, std::int64_t b) {
        return smallest_first ? a < b : a > b;
    };
    std::size_t lo = 0;
    std::size_t hi = values.size();
    std::int64_t count = 0;
    wide_int acc = 0;
    while (lo < hi) {
        std::int64_t pivot = values[lo + (hi - lo) / 2];
        std::size_t g = lo, e = lo, l = hi;
        while (e < l) {
            if (before(values[e], pivot)) {
                std::swap(values[e++], values[g++]);
            } else if (before(pivot, values[e])) {
                std::swap(values[e], values[--l]);
            } else {
                e++;
            }
        }
        wide_int sg = 0;
        for (std::size_t k = lo; k < g; k++) sg += values[k];
        if (acc + sg > limit) {
            hi = g;
            continue;
        }
        acc += sg;
        count += static_cast<std::int64_t>(g - lo);
        std::int64_t equal = static_cast<std::int64_t>(e - g);
        // As many of the pivot's copies as still fit (pivot >= 0).
        std::int64_t fit = pivot == 0 ? equal
                                      : static_cast<std::int64_t>(std::min<wide_int>(equal, (limit - acc) / pivot));
        count += fit;
        if (fit < equal) {
            return count;
        }
        acc += static_cast<wide_int>(pivot) * equal;
        lo = e;
    }
    return count;
}
