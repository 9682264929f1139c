// Subset sum (every item's profit equal to its weight) filled to the exact
// capacity, which proves the set optimal at once: with many items the
// capacity is almost always reachable, and the value-and-weight programme
// would have nothing to prune until it got there.
//
// The K smallest items are kept aside as the reserve and the next K smallest
// as a second tier. A first-fit pass over the other items, then over the
// second tier heaviest first, fills the capacity less a margin of about two
// reserve weights; the gap left is then at least the margin and, unless the
// whole second tier fitted, below the margin plus a second-tier weight. A
// word-parallel dynamic programme over sums 0..gap (one bit each) adds the
// reserve items one at a time until the gap is reached, recording for each
// sum the item that first reached it, so the set comes back by walking down
// from the gap. Small sums of many small items are dense, so on random
// instances the gap is met after a few dozen items; when it is not, the
// caller solves the instance by the general programme.
#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

struct sized_item {
    std::int64_t w;  // 1..capacity
    int index;       // the caller's
};

namespace subset_sum_detail {

constexpr std::size_t reserve_size = 64;  // at most 255: the first-reach marks are bytes
constexpr std::size_t tier_size = 64;

// Adds reserve[0, k) (sorted by weight) one at a time to the sums reachable
// so far; once target is, appends the indices of a set summing to it.
bool reach(const sized_item* reserve, std::size_t k, std::int64_t target, std::vector<int>& chosen);

}  // namespace subset_sum_detail

// When some of the items sum to capacity exactly, true with their indices in
// `chosen`; false otherwise or when the gap would need too large a
// programme. Items: anything with size() and [j] giving fields w and index,
// read in place; an item of weight 0 is not there. Every other weight is a
// multiple of divisor and at most capacity * divisor; capacity is in units
// of divisor.
template <class Items>
bool fill_exactly(const Items& items, std::int64_t divisor, std::int64_t capacity, std::vector<int>& chosen) {
    using i64 = std::int64_t;
    using namespace subset_sum_detail;
    chosen.clear();
    const std::size_t places = items.size();
    auto weight = [&](std::size_t j) { return static_cast<i64>(items[j].w) / divisor; };
    std::size_t m = 0;
    i64 heaviest = 1;
    for (std::size_t j = 0; j < places; j++) {
        i64 w = weight(j);
        m += w != 0;
        heaviest = std::max(heaviest, w);
    }
    const std::size_t k = std::min(m, reserve_size);
    const std::size_t k2 = std::min(m - k, tier_size);
    const std::size_t count = k + k2;
    // The lightest `count` items (ties to the earliest) go aside: a
    // histogram of the weights finds the bucket where the count is reached,
    // and only in that bucket are places compared.
    constexpr int buckets = 4096;
    int shift = 0;
    while (((heaviest - 1) >> shift) >= buckets) shift++;
    std::vector<std::size_t> tally(buckets, 0);
    for (std::size_t j = 0; j < places; j++) {
        i64 w = weight(j);
        if (w != 0) tally[static_cast<std::size_t>((w - 1) >> shift)]++;
    }
    std::size_t below = 0;
    i64 cut = 0;
    while (below + tally[static_cast<std::size_t>(cut)] < count) below += tally[static_cast<std::size_t>(cut++)];
    std::vector<sized_item> aside;
    std::vector<std::size_t> at_cut;  // places of the cut bucket's items aside
    aside.reserve(count);
    for (std::size_t j = 0; j < places && aside.size() < count; j++) {
        i64 w = weight(j);
        if (w == 0) continue;
        i64 bucket = (w - 1) >> shift;
        if (bucket < cut || (bucket == cut && at_cut.size() < count - below)) {
            if (bucket == cut) at_cut.push_back(j);
            aside.push_back({w, items[j].index});
        }
    }
    // The cut bucket fills last in place order, so what is aside is what
    // the scan above reached before its count ran out.
    auto is_aside = [&](std::size_t j, i64 w) {
        i64 bucket = (w - 1) >> shift;
        return bucket < cut || (bucket == cut && std::binary_search(at_cut.begin(), at_cut.end(), j));
    };
    std::sort(aside.begin(), aside.end(), [](const sized_item& a, const sized_item& b) { return a.w < b.w; });
    i64 reserve_sum = 0;
    for (std::size_t j = 0; j < k; j++) reserve_sum += aside[j].w;
    const i64 margin = k > 0 ? std::min(capacity, 2 * aside[k - 1].w) : 0;
    const i64 room = capacity - margin;
    i64 filled = 0;
    auto take_if_fits = [&](i64 w, int index) {
        if (filled + w <= room) {
            filled += w;
            chosen.push_back(index);
        }
    };
    // The other items in blocks of 64 visited in a scrambled order, so that
    // the last ones tried come from all over the list even when it is sorted.
    constexpr std::size_t block = 64;
    const std::size_t blocks = (places + block - 1) / block;
    std::size_t stride = blocks / 2 + 1;
    while (std::gcd(stride, blocks) != 1) stride++;
    for (std::size_t b = 0, at = 0; b < blocks; b++, at = (at + stride) % blocks) {
        for (std::size_t j = at * block; j < std::min(places, (at + 1) * block); j++) {
            i64 w = weight(j);
            if (w != 0 && !is_aside(j, w)) take_if_fits(w, items[j].index);
        }
    }
    for (std::size_t j = count; j-- > k;) take_if_fits(aside[j].w, aside[j].index);
    const i64 target = capacity - filled;
    if (target == 0) {
        return true;
    }
    // Longest programme tried: 2 MB of bits and 16 MB of marks.
    constexpr i64 most_sums = i64{1} << 24;
    if (target > reserve_sum || target > most_sums || !reach(aside.data(), k, target, chosen)) {
        chosen.clear();
        return false;
    }
    return true;
}
