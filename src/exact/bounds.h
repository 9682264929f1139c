// Upper bounds on the 0-1 knapsack optimum that the exact search uses to stop
// early: the linear-programming (Dantzig) bound, found by weighted selection
// in linear expected time, and a cardinality bound built on it.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

struct bound_item {
    std::int64_t w;  // >= 1
    std::int64_t p;
};

__extension__ typedef __int128 wide_int;

// Whether a is strictly more efficient (profit per weight) than b; any type
// with fields w >= 1 and p.
template <class T>
bool more_efficient(const T& a, const T& b) {
    // Non-negative values below 2^31 multiply within 64 bits.
    std::int64_t ap = a.p, aw = a.w, bp = b.p, bw = b.w;
    if (((ap | aw | bp | bw) >> 31) == 0) {
        return ap * bw > bp * aw;
    }
    return static_cast<wide_int>(a.p) * b.w > static_cast<wide_int>(b.p) * a.w;
}

// Three-way partition of v[lo, hi) about a median-of-three pivot: on return
// [lo, g) are more efficient than it, [g, e) as efficient, [e, hi) less.
template <class T, class A>
std::pair<int, int> partition_by_efficiency(std::vector<T, A>& v, int lo, int hi) {
    int mid = lo + (hi - lo) / 2;
    T a = v[lo];
    T b = v[mid];
    T c = v[hi - 1];
    if (more_efficient(b, a)) std::swap(a, b);
    if (more_efficient(c, b)) std::swap(b, c);
    if (more_efficient(b, a)) std::swap(a, b);
    const T pivot = b;
    int g = lo;
    int e = lo;
    int l = hi;
    while (e < l) {
        if (more_efficient(v[e], pivot)) {
            std::swap(v[e++], v[g++]);
        } else if (more_efficient(pivot, v[e])) {
            std::swap(v[e], v[--l]);
        } else {
            e++;
        }
    }
    return {g, e};
}

// Floor of the linear-programming optimum: items by falling p/w, the first
// that does not fit taken fractionally. Items of profit <= 0 are ignored.
wide_int lp_bound(std::vector<bound_item> items, std::int64_t capacity);

// Most items of the list whose sum stays within limit: the smallest ones when
// smallest_first, else the largest.
std::int64_t count_within(std::vector<std::int64_t> values, wide_int limit, bool smallest_first);

// Bound on every set of value above z by Lagrangian relaxation of a count
// constraint: no set that fits has more than kmax items, and none worth more
// than z has fewer than kmin, so for any lambda
//   value <= lambda * kmax + LP(p - lambda)   (lambda >= 0)
//   value <= lambda * kmin + LP(p - lambda)   (lambda < 0).
// lambda is the intercept of the least-squares line p = a w + lambda, which
// makes all items nearly equally efficient in the correlated families, where
// the plain bound is weakest.
std::int64_t cardinality_bound(const std::vector<bound_item>& items, std::int64_t capacity,
                               std::int64_t z);
