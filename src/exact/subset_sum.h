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

#include <cstdint>
#include <vector>

struct sized_item {
    std::int64_t w;  // 1..capacity
    int index;       // the caller's
};

// When some of the items sum to capacity exactly, true with their indices in
// `chosen`; false otherwise or when the gap would need too large a programme.
// Reorders items.
bool fill_exactly(std::vector<sized_item>& items, std::int64_t capacity, std::vector<int>& chosen);
