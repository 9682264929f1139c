#include "model/item_orders.h"

#include <algorithm>
#include <limits>
#include <numeric>

double relative_benefit(long long benefit, int weight) {
    if (weight == 0) {
        return benefit > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return static_cast<double>(benefit) / static_cast<double>(weight);
}

item_orders order_items(const std::vector<int>& weights, const std::vector<int>& benefits, int n,
                        long long capacity) {
    item_orders orders;
    const std::size_t count = static_cast<std::size_t>(n < 0 ? 0 : n);
    std::vector<double> ratio(count);
    for (std::size_t i = 0; i < count; i++) {
        ratio[i] = relative_benefit(benefits[i], weights[i]);
    }
    orders.by_ratio.resize(count);
    std::iota(orders.by_ratio.begin(), orders.by_ratio.end(), 0);
    std::sort(orders.by_ratio.begin(), orders.by_ratio.end(), [&ratio](int a, int b) {
        if (ratio[a] != ratio[b]) {
            return ratio[a] > ratio[b];
        }
        return a > b;
    });
    orders.by_weight.resize(count);
    std::iota(orders.by_weight.begin(), orders.by_weight.end(), 0);
    std::stable_sort(orders.by_weight.begin(), orders.by_weight.end(),
                     [&weights](int a, int b) { return weights[a] < weights[b]; });
    orders.greedy.assign(count, 0);
    for (int item : orders.by_ratio) {
        if (!(weights[item] + orders.greedy_peso > capacity)) {
            orders.greedy[item] = 1;
            orders.greedy_peso += weights[item];
            orders.greedy_benefit += benefits[item];
        }
    }
    return orders;
}
