#include "exact/subset_sum.h"

#include <algorithm>
#include <numeric>

namespace {

using i64 = std::int64_t;

constexpr std::size_t reserve_size = 64;  // at most 255: the first-reach marks are bytes
constexpr std::size_t tier_size = 64;
// Longest programme tried: 2 MB of bits and 16 MB of marks.
constexpr i64 most_sums = i64{1} << 24;

bool lighter(const sized_item& a, const sized_item& b) { return a.w < b.w; }

// Adds reserve[0, k) one at a time to the sums 0..target reachable so far;
// once target is, appends the indices of a set summing to it.
bool reach(const sized_item* reserve, std::size_t k, i64 target, std::vector<int>& chosen) {
    const std::size_t words = static_cast<std::size_t>(target / 64) + 1;
    const unsigned top_bit = static_cast<unsigned>(target % 64);
    const std::uint64_t top_mask = top_bit == 63 ? ~std::uint64_t{0} : (std::uint64_t{2} << top_bit) - 1;
    std::vector<std::uint64_t> sums(words, 0);
    // first[s]: 1 + the reserve item whose addition first reached s.
    std::vector<std::uint8_t> first(static_cast<std::size_t>(target) + 1, 0);
    sums[0] = 1;
    for (std::size_t j = 0; j < k; j++) {
        i64 w = reserve[j].w;
        if (w > target) {
            break;  // the reserve is sorted: none of the rest fits either
        }
        const std::size_t jump = static_cast<std::size_t>(w / 64);
        const unsigned shift = static_cast<unsigned>(w % 64);
        // From the top down, so that every word read is still without item j.
        for (std::size_t d = words; d-- > jump;) {
            std::size_t src = d - jump;
            std::uint64_t moved = sums[src] << shift;
            if (shift != 0 && src > 0) {
                moved |= sums[src - 1] >> (64 - shift);
            }
            if (d == words - 1) {
                moved &= top_mask;
            }
            std::uint64_t fresh = moved & ~sums[d];
            if (fresh != 0) {
                sums[d] |= fresh;
                for (; fresh != 0; fresh &= fresh - 1) {
                    first[d * 64 + static_cast<std::size_t>(__builtin_ctzll(fresh))] =
                        static_cast<std::uint8_t>(j + 1);
                }
            }
        }
        if ((sums[words - 1] >> top_bit) & 1u) {
            // Each sum was first reached from one reachable before that item.
            for (i64 s = target; s > 0;) {
                const sized_item& it = reserve[first[static_cast<std::size_t>(s)] - 1];
                chosen.push_back(it.index);
                s -= it.w;
            }
            return true;
        }
    }
    return false;
}

// The `count` lightest items (ties to the earliest) move to the front of
// `aside`, sorted by weight, their places in items marked weightless: a
// histogram of the weights finds the bucket where the count is reached.
std::vector<sized_item> take_lightest(std::vector<sized_item>& items, std::size_t count) {
    constexpr int buckets = 4096;
    i64 heaviest = 1;
    for (const sized_item& it : items) heaviest = std::max(heaviest, it.w);
    int shift = 0;
    while (((heaviest - 1) >> shift) >= buckets) shift++;
    std::vector<std::size_t> tally(buckets, 0);
    for (const sized_item& it : items) tally[static_cast<std::size_t>((it.w - 1) >> shift)]++;
    std::size_t below = 0;
    i64 cut = 0;
    while (below + tally[static_cast<std::size_t>(cut)] < count) below += tally[static_cast<std::size_t>(cut++)];
    std::size_t at_cut = count - below;
    std::vector<sized_item> aside;
    aside.reserve(count);
    for (sized_item& it : items) {
        i64 bucket = (it.w - 1) >> shift;
        if (bucket < cut || (bucket == cut && at_cut > 0)) {
            at_cut -= bucket == cut;
            aside.push_back(it);
            it.w = 0;
        }
    }
    std::sort(aside.begin(), aside.end(), lighter);
    return aside;
}

}  // namespace

bool fill_exactly(std::vector<sized_item>& items, std::int64_t capacity, std::vector<int>& chosen) {
    chosen.clear();
    const std::size_t m = items.size();
    const std::size_t k = std::min(m, reserve_size);
    const std::size_t k2 = std::min(m - k, tier_size);
    std::vector<sized_item> aside = take_lightest(items, k + k2);
    i64 reserve_sum = 0;
    for (std::size_t j = 0; j < k; j++) reserve_sum += aside[j].w;
    const i64 margin = k > 0 ? std::min(capacity, 2 * aside[k - 1].w) : 0;
    const i64 room = capacity - margin;
    i64 filled = 0;
    auto take_if_fits = [&](const sized_item& it) {
        if (filled + it.w <= room) {
            filled += it.w;
            chosen.push_back(it.index);
        }
    };
    // The other items in blocks of 64 visited in a scrambled order, so that
    // the last ones tried come from all over the list even when it is sorted.
    constexpr std::size_t block = 64;
    const std::size_t blocks = (m + block - 1) / block;
    std::size_t stride = blocks / 2 + 1;
    while (std::gcd(stride, blocks) != 1) stride++;
    for (std::size_t b = 0, at = 0; b < blocks; b++, at = (at + stride) % blocks) {
        for (std::size_t j = at * block; j < std::min(m, (at + 1) * block); j++) {
            if (items[j].w != 0) take_if_fits(items[j]);
        }
    }
    for (std::size_t j = k + k2; j-- > k;) take_if_fits(aside[j]);
    const i64 target = capacity - filled;
    if (target == 0) {
        return true;
    }
    if (target > reserve_sum || target > most_sums || !reach(aside.data(), k, target, chosen)) {
        chosen.clear();
        return false;
    }
    return true;
}
