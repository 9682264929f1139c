// Upper bounds on the 0-1 knapsack optimum that the exact search uses to stop
// early: the linear-programming (Dantzig) bound and a cardinality bound built
// on it, in linear time and without copying the items.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "mochila/wide.h"

struct bound_item {
    std::int64_t w;  // >= 1
    std::int64_t p;
};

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
// By weighted selection on a copy; the bounds below use it on the few items
// their buckets leave.
wide_int exact_lp_bound(std::vector<bound_item> items, std::int64_t capacity);

// Most of the values whose sum stays within limit: the smallest ones when
// smallest_first, else the largest. Values >= 0; by selection on the copy.
std::int64_t exact_count_within(std::vector<std::int64_t> values, wide_int limit, bool smallest_first);

// Bucket counts: enough that the boundary bucket holds few items, few enough
// that the tallies stay small beside the items.
inline int bucket_count(std::size_t items) {
    return static_cast<int>(std::min<std::size_t>(4096, std::max<std::size_t>(16, items / 8)));
}

// The linear-programming optimum with every profit lowered by `shift` (items
// worth nothing then left out), any items with fields w >= 1 and p, read in
// place. The efficiencies q/w go in buckets by their value as doubles, which
// orders them exactly while q and w are below 2^53 (division rounds
// correctly, so monotonically): whole buckets are taken most efficient first
// and the one where the capacity runs out is solved alone.
// depth counts the refinements of a cut bucket so far.
template <class T, class A>
wide_int lp_bound(const std::vector<T, A>& items, std::int64_t capacity, std::int64_t shift = 0, int depth = 0) {
    constexpr std::int64_t exact_limit = std::int64_t{1} << 53;
    // Profit after the shift, when it fits 64 bits; else ordered exactly.
    auto lowered = [shift](const T& it, std::int64_t& q) {
        return !__builtin_sub_overflow(static_cast<std::int64_t>(it.p), shift, &q);
    };
    double low = 0, high = 0;
    wide_int total_w = 0, total_q = 0;
    std::size_t count = 0;
    bool exact_keys = true;
    const T* first = nullptr;
    for (const T& it : items) {
        std::int64_t q = 0;
        if (!lowered(it, q)) {
            exact_keys = false;
            continue;
        }
        if (q <= 0) continue;
        exact_keys = exact_keys && q < exact_limit && it.w < exact_limit;
        double e = static_cast<double>(q) / static_cast<double>(it.w);
        low = count == 0 ? e : std::min(low, e);
        high = count == 0 ? e : std::max(high, e);
        total_w += it.w;
        total_q += q;
        if (count++ == 0) first = &it;
    }
    if (exact_keys && total_w <= capacity) return total_q;
    // Sized first: growing by doubling would copy the items and fault in
    // fresh pages, a large share of the bound's time.
    auto gather = [&](auto in_bucket, std::size_t expected) {
        std::vector<bound_item> some;
        some.reserve(expected);
        for (const T& it : items) {
            wide_int q = static_cast<wide_int>(it.p) - shift;
            if (q > 0 && in_bucket(it)) some.push_back({static_cast<std::int64_t>(it.w), static_cast<std::int64_t>(q)});
        }
        return some;
    };
    auto everything = [](const T&) { return true; };
    if (!exact_keys) return exact_lp_bound(gather(everything, count), capacity);
    if (low == high) {
        // One efficiency as doubles; when it is one exactly, the room at it.
        const wide_int q0 = static_cast<wide_int>(first->p) - shift;
        const wide_int w0 = first->w;
        bool one = true;
        for (const T& it : items) {
            wide_int q = static_cast<wide_int>(it.p) - shift;
            one = one && (q <= 0 || q * w0 == q0 * it.w);
        }
        if (one) return static_cast<wide_int>(capacity) * q0 / w0;
        return exact_lp_bound(gather(everything, count), capacity);
    }
    const int buckets = bucket_count(count);
    // The buckets span the middle 98% of a sample's efficiencies: spread over
    // the whole range, a few extreme items (the lightest, in the correlated
    // families) would leave the rest bunched in a bucket or two. Items beyond
    // the span go to the end buckets, which keeps the buckets in order.
    double span_low = low, span_high = high;
    constexpr std::size_t sample_size = 1024;
    if (count > 4 * sample_size) {
        std::vector<double> sample;
        sample.reserve(sample_size);
        const std::size_t stride = items.size() / sample_size;
        for (std::size_t k = 0; k < items.size() && sample.size() < sample_size; k += stride) {
            const std::int64_t q = static_cast<std::int64_t>(items[k].p) - shift;
            if (q > 0) sample.push_back(static_cast<double>(q) / static_cast<double>(items[k].w));
        }
        if (sample.size() >= 64) {
            const std::size_t a = sample.size() / 100;
            const std::size_t b = sample.size() - 1 - a;
            std::nth_element(sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(a), sample.end());
            const double lo_e = sample[a];
            std::nth_element(sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(b), sample.end());
            const double hi_e = sample[b];
            if (lo_e < hi_e) span_low = lo_e, span_high = hi_e;
        }
    }
    const double scale = (buckets - 1) / (span_high - span_low);
    const double last = buckets - 1;
    auto bucket_of = [&](const T& it, std::int64_t q) {
        double e = static_cast<double>(q) / static_cast<double>(it.w);
        // Clamped as a double: far outside the span the product leaves int.
        return static_cast<int>(std::min(last, std::max(0.0, (span_high - e) * scale)));
    };
    std::vector<wide_int> bucket_w(static_cast<std::size_t>(buckets), 0);
    std::vector<wide_int> bucket_q(static_cast<std::size_t>(buckets), 0);
    std::vector<std::size_t> tally(static_cast<std::size_t>(buckets), 0);
    for (const T& it : items) {
        std::int64_t q = static_cast<std::int64_t>(it.p) - shift;
        if (q <= 0) continue;
        std::size_t b = static_cast<std::size_t>(bucket_of(it, q));
        bucket_w[b] += it.w;
        bucket_q[b] += q;
        tally[b]++;
    }
    wide_int acc_w = 0, acc_q = 0;
    int cut = 0;
    while (acc_w + bucket_w[static_cast<std::size_t>(cut)] <= capacity) {
        acc_w += bucket_w[static_cast<std::size_t>(cut)];
        acc_q += bucket_q[static_cast<std::size_t>(cut)];
        cut++;
    }
    std::vector<bound_item> rest = gather([&](const T& it) {
        return bucket_of(it, static_cast<std::int64_t>(it.p) - shift) == cut;
    }, tally[static_cast<std::size_t>(cut)]);
    const auto room = static_cast<std::int64_t>(capacity - acc_w);
    // Many items in the cut bucket (efficiencies bunched near one end of a
    // wide range, as in the correlated families) go in finer buckets of
    // their own range: a few passes over them, where the exact selection
    // costs several times that.
    if (depth < 4 && rest.size() > 256) return acc_q + lp_bound(rest, room, 0, depth + 1);
    return acc_q + exact_lp_bound(std::move(rest), room);
}

// Most of the items whose values (value(item) >= 0) sum within limit: the
// smallest values when smallest_first, else the largest. Read in place, in
// buckets of the value range, the boundary bucket solved exactly.
template <class T, class A, class F>
std::int64_t count_within(const std::vector<T, A>& items, F value, wide_int limit, bool smallest_first) {
    if (items.empty() || limit < 0) return 0;
    std::int64_t low = value(items[0]), high = low;
    for (const T& it : items) {
        low = std::min<std::int64_t>(low, value(it));
        high = std::max<std::int64_t>(high, value(it));
    }
    const int buckets = bucket_count(items.size());
    int shift = 0;
    while (((high - low) >> shift) >= buckets) shift++;
    auto bucket_of = [&](std::int64_t v) {
        int b = static_cast<int>((v - low) >> shift);
        return smallest_first ? b : buckets - 1 - b;
    };
    std::vector<wide_int> sum(static_cast<std::size_t>(buckets), 0);
    std::vector<std::int64_t> tally(static_cast<std::size_t>(buckets), 0);
    for (const T& it : items) {
        std::size_t b = static_cast<std::size_t>(bucket_of(value(it)));
        sum[b] += value(it);
        tally[b]++;
    }
    wide_int acc = 0;
    std::int64_t count = 0;
    int cut = 0;
    while (cut < buckets && acc + sum[static_cast<std::size_t>(cut)] <= limit) {
        acc += sum[static_cast<std::size_t>(cut)];
        count += tally[static_cast<std::size_t>(cut)];
        cut++;
    }
    if (cut == buckets) return count;
    std::vector<std::int64_t> rest;
    rest.reserve(static_cast<std::size_t>(tally[static_cast<std::size_t>(cut)]));
    for (const T& it : items) {
        if (bucket_of(value(it)) == cut) rest.push_back(value(it));
    }
    return count + exact_count_within(std::move(rest), limit - acc, smallest_first);
}

inline std::int64_t count_within(const std::vector<std::int64_t>& values, wide_int limit, bool smallest_first) {
    return count_within(values, [](std::int64_t v) { return v; }, limit, smallest_first);
}

// Bound on every set of value above z by Lagrangian relaxation of a count
// constraint: no set that fits has more than kmax items, and none worth more
// than z has fewer than kmin, so for any lambda
//   value <= lambda * kmax + LP(p - lambda)   (lambda >= 0)
//   value <= lambda * kmin + LP(p - lambda)   (lambda < 0).
// lambda is the intercept of the least-squares line p = a w + lambda, which
// makes all items nearly equally efficient in the correlated families, where
// the plain bound is weakest. Any items with fields w >= 1 and p >= 0, read
// in place.
template <class T, class A>
std::int64_t cardinality_bound(const std::vector<T, A>& items, std::int64_t capacity, std::int64_t z) {
    std::size_t n = items.size();
    if (n == 0) {
        return 0;
    }
    long double mw = 0, mp = 0;
    for (const T& it : items) {
        mw += it.w;
        mp += it.p;
    }
    mw /= n;
    mp /= n;
    long double sww = 0, swp = 0;
    for (const T& it : items) {
        sww += (it.w - mw) * (it.w - mw);
        swp += (it.w - mw) * (it.p - mp);
    }
    long double slope = sww > 0 ? swp / sww : 0;
    long double fitted = mp - slope * mw;
    long double top = static_cast<long double>(std::numeric_limits<std::int64_t>::max() / 4);
    if (!(std::fabs(fitted) < top)) {
        return std::numeric_limits<std::int64_t>::max();
    }
    std::int64_t lambda = static_cast<std::int64_t>(std::llround(fitted));
    std::int64_t count = 0;
    if (lambda >= 0) {
        count = count_within(items, [](const T& it) { return static_cast<std::int64_t>(it.w); }, capacity, true);
    } else {
        // Fewest items worth more than z: one more than the largest profits
        // that sum to z or less.
        count = count_within(items, [](const T& it) { return static_cast<std::int64_t>(it.p); }, z, false) + 1;
    }
    wide_int bound = static_cast<wide_int>(lambda) * count + lp_bound(items, capacity, lambda);
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
    return bound > most ? most : bound < least ? least : static_cast<std::int64_t>(bound);
}
