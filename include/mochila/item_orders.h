// Orders of an instance's items, and the greedy start they lead to, which
// depend on nothing but its figures. make_instance makes them once, and the
// runs only read them, so that every run on an instance, on whatever thread,
// shares them instead of sorting the items again: in a batch of short runs on
// a large instance the sort was most of each run.
#pragma once

#include <vector>

// benefit / weight as reals. A weightless item is worth +inf when it brings
// anything and 0.0 when it brings nothing, so no ratio is ever NaN.
double relative_benefit(long long benefit, int weight);

struct item_orders {
    // The constructions' candidate list: ratio descending, and among equal
    // ratios the later item first (each item goes in before its equals).
    std::vector<int> by_ratio;
    // Weight ascending, and among equal weights the earlier item first.
    std::vector<int> by_weight;
    // The greedy start: the candidate list taken in order, each item that
    // still fits put in. Its draws are all from lists of one, so it is the
    // same in every run.
    std::vector<int> greedy;
    long long greedy_peso = 0;
    long long greedy_benefit = 0;
};

// All of the above for items 0..n-1 and the capacity.
item_orders order_items(const std::vector<int>& weights, const std::vector<int>& benefits, int n,
                        long long capacity);
