#include "engine/optimum.h"

#include <algorithm>
#include <climits>

namespace {

long long weight_sum(int n, const std::vector<int>& weights) {
    long long sum = 0;
    for (int i = 0; i < n; i++) {
        sum += weights[i];
    }
    return sum;
}

}  // namespace

long long best_feasible_benefit(int n, const std::vector<int>& weights,
                                const std::vector<int>& benefits, long long capacity) {
    if (capacity < 0) {
        return 0;
    }
    // No set weighs more than the sum of the weights, so a larger capacity
    // needs no larger table.
    int limit = static_cast<int>(std::min<long long>(capacity, weight_sum(n, weights)));
    // best[c]: largest benefit of a set of weight at most c.
    std::vector<long long> best(static_cast<std::size_t>(limit) + 1, 0);
    for (int i = 0; i < n; i++) {
        int w = weights[i];
        for (int c = limit; c >= w; c--) {
            best[c] = std::max(best[c], best[c - w] + benefits[i]);
        }
    }
    return best[limit];
}

long long best_penalised_objective(int n, const std::vector<int>& weights,
                                   const std::vector<int>& benefits, long long capacity,
                                   long long penalty) {
    int total = static_cast<int>(weight_sum(n, weights));
    // best[w]: largest benefit of a set of weight exactly w, or -1 when no set
    // weighs w (benefits are never negative).
    std::vector<long long> best(static_cast<std::size_t>(total) + 1, -1);
    best[0] = 0;
    for (int i = 0; i < n; i++) {
        int w = weights[i];
        // Downwards, so that each item is taken at most once; an item of weight
        // 0 reads its own old entry, which is still the value without it.
        for (int c = total; c >= w; c--) {
            if (best[c - w] >= 0) {
                best[c] = std::max(best[c], best[c - w] + benefits[i]);
            }
        }
    }
    long long optimum = LLONG_MIN;  // best[0] is reachable, so this is replaced
    for (int c = 0; c <= total; c++) {
        if (best[c] >= 0) {
            long long over = c > capacity ? c - capacity : 0;
            optimum = std::max(optimum, best[c] - over * penalty);
        }
    }
    return optimum;
}
