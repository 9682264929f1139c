#include "exact/subset_sum.h"

namespace subset_sum_detail {

using i64 = std::int64_t;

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

}  // namespace subset_sum_detail
