#include "exact/core_dp.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <new>
#include <numeric>
#include <stdexcept>
#include <string>
#include <utility>

#include "exact/bounds.h"
#include "exact/subset_sum.h"

namespace {

using i64 = std::int64_t;
__extension__ typedef __int128 i128;
using steady = std::chrono::steady_clock;

constexpr i64 minus_infinity = std::numeric_limits<i64>::min();

// An item by the caller's index: 12 bytes for int instances, 24 for wide
// ones, since every byte of the copy is a fresh page to fault in.
template <class V>
struct basic_item {
    V w;
    V p;
    int index;  // in the caller's vectors
};

// Leaves new elements uninitialised, so that sizing a vector before filling
// it costs no pass of its own.
template <class T>
struct uninitialised_allocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = uninitialised_allocator<U>;
    };
    template <class U>
    void construct(U* at) noexcept {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... A>
    void construct(U* at, A&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<A>(args)...);
    }
};

template <class Item>
using item_vector = std::vector<Item, uninitialised_allocator<Item>>;

// A partial set: the break solution changed by some of the core's items.
// Bit k of `changes` tells whether the k-th latest step changed its item.
struct state {
    i64 w;
    i64 p;
    std::uint64_t changes;
};
constexpr int remembered_steps = 64;

// One widening of the core: an item after the break that may be added, or one
// before it that may be removed.
struct step {
    int pos;
    bool add;
};

// Efficiency of the next item a step may add or remove; absent when that side
// is used up. It bounds every item still to come on that side.
struct rate {
    i64 p = 0;
    i64 w = 0;
    bool present = false;
};

// The best set the programme has met: the state it comes from (its weight,
// profit and latest changes) and how many steps had been taken then.
struct incumbent {
    i64 p = minus_infinity;
    i64 w = 0;
    std::uint64_t changes = 0;
    std::size_t steps = 0;
    bool from_states = false;
    // One more item flipped from its break status, by the caller's index:
    // positions outside the core move as pending ranges get sorted.
    int extra = -1;
};

enum class merge_outcome { done, out_of_time, out_of_room };

class deadline {
  public:
    explicit deadline(double seconds) : start_(steady::now()) {
        auto span = std::chrono::duration<double>(std::max(0.0, seconds));
        end_ = start_ + std::chrono::duration_cast<steady::duration>(
                            std::min(span, std::chrono::duration<double>(1e9)));
    }
    bool passed() const { return steady::now() >= end_; }
    double elapsed() const {
        return std::chrono::duration<double>(steady::now() - start_).count();
    }

  private:
    steady::time_point start_;
    steady::time_point end_;
};

// The bound merge_with tests a state against, as a value, for reporting when
// the search stops early.
i64 state_bound(const state& c, i64 capacity, const rate& add, const rate& remove) {
    if (c.w <= capacity) {
        if (!add.present) {
            return c.p;
        }
        return c.p + static_cast<i64>(static_cast<i128>(capacity - c.w) * add.p / add.w);
    }
    if (!remove.present) {
        return minus_infinity;
    }
    i128 loss = static_cast<i128>(c.w - capacity) * remove.p;
    i64 whole = static_cast<i64>((loss + remove.w - 1) / remove.w);
    return c.p - whole;
}

// A list of states in one block, left uninitialised: the merge writes the
// states it keeps without clearing first. The block grows by realloc, which
// moves a large block's pages instead of touching fresh ones: new memory costs
// a page fault per 4 KB, a large share of a short solve. One slot past the
// states is kept for a sentinel heavier than any, which ends the merge's
// runs without a test of the index.
class state_list {
  public:
    state_list() = default;
    explicit state_list(const state& first) {
        make_room(1);
        data_[0] = first;
        seal(1);
    }
    state_list(const state_list&) = delete;
    state_list& operator=(const state_list&) = delete;
    ~state_list() { std::free(data_); }
    // Room for n states and the sentinel, growing by half at least but past
    // `most` only as far as n; what the list held may be lost when it must
    // grow.
    void make_room(std::size_t n, std::size_t most = 0) {
        if (n > room_) {
            std::size_t grown = std::max(n, std::min(room_ + room_ / 2, std::max(n, most)));
            void* block = std::realloc(data_, (grown + 1) * sizeof(state));
            if (block == nullptr) {
                throw std::bad_alloc();
            }
            data_ = static_cast<state*>(block);
            room_ = grown;
        }
    }
    state* data() { return data_; }
    const state* begin() const { return data_; }
    const state* end() const { return data_ + size_; }
    const state& operator[](std::size_t k) const { return data_[k]; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // The first n states written are the list; the sentinel follows them.
    void seal(std::size_t n) {
        size_ = n;
        data_[n] = {std::numeric_limits<i64>::max(), minus_infinity, 0};
    }
    void clear() { size_ = 0; }
    void swap(state_list& other) {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(room_, other.room_);
    }

  private:
    state* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t room_ = 0;  // states, the sentinel's slot not counted
};

// Settings of one pass of the programme over its states.
struct merge_context {
    i64 capacity;
    i64 z;  // states must be able to beat it
    rate add;
    rate remove;
    std::size_t steps;  // steps taken, this one included
    bool stop_on_better;  // the replay looks for one state, not the best
    std::size_t max_states;
    const deadline* clock;
};

i128 magnitude(i128 v) { return v < 0 ? -v : v; }

// Whether every bound product of the merge fits 64 bits: the states' room
// (capacity - weight) and need (z + 1 - profit) range over what the lightest
// and heaviest states give, z rising at most to the best profit met.
bool products_fit(const state_list& from, i64 dw, i64 dp, const merge_context& ctx) {
    const state& lo = from[0];
    const state& hi = from[from.size() - 1];
    i128 min_w = std::min<i128>(lo.w, static_cast<i128>(lo.w) + dw);
    i128 max_w = std::max<i128>(hi.w, static_cast<i128>(hi.w) + dw);
    i128 min_p = std::min<i128>(lo.p, static_cast<i128>(lo.p) + dp);
    i128 max_p = std::max<i128>(hi.p, static_cast<i128>(hi.p) + dp);
    i128 z_hi = std::max<i128>(ctx.z, max_p);
    i128 room = std::max(magnitude(ctx.capacity - min_w), magnitude(ctx.capacity - max_w));
    i128 need = std::max(magnitude(z_hi + 1 - min_p), magnitude(ctx.z + 1 - max_p));
    i128 factor = std::max({ctx.add.p, ctx.add.w, ctx.remove.p, ctx.remove.w, i64{1}});
    const i128 limit = i128{1} << 62;
    return room < limit / factor && need < limit / factor;
}

// Combines the states with and without one item (dw, dp > 0 to add it, < 0 to
// remove it), keeping the list sorted by weight with rising profits, and drops
// the states that cannot beat z. Any state within capacity above z becomes the
// incumbent and raises z.
//
// A state can still lead to a set above z within capacity when, under
// capacity, the room left at the next added item's rate pays for what it
// lacks, or, over capacity, its margin over z pays for shedding the excess at
// the next removed item's rate: with room = C - w and need = z + 1 - p both
// read room * p' >= need * w' for that item's (p', w'), an absent item being
// worth nothing. Product is wide enough for those products.
//
// The lists are walked in runs: the unchanged states lighter than the next
// changed one go in a tight loop whose test rarely changes outcome.
template <class Product>
merge_outcome merge_with(const state_list& from, state_list& to, i64 dw, i64 dp,
                         merge_context& ctx, incumbent& best) {
    const std::size_t m = from.size();
    to.make_room(std::min(2 * m, ctx.max_states + 1), ctx.max_states + 1);
    state* out = to.data();
    std::size_t size = 0;
    const std::size_t most = ctx.max_states;
    const i64 capacity = ctx.capacity;
    const i64 add_p = ctx.add.present ? ctx.add.p : 0;
    const i64 add_w = ctx.add.present ? ctx.add.w : 1;
    const i64 remove_p = ctx.remove.present ? ctx.remove.p : 1;
    const i64 remove_w = ctx.remove.present ? ctx.remove.w : 0;
    i64 z = ctx.z;
    i64 last_p = minus_infinity;
    unsigned until_clock = 0x4000;
    merge_outcome outcome = merge_outcome::done;
    // Reads the clock every 16,384 states, counted on the shifted states and
    // the tails: not in the runs, whose loop is the hot one.
    auto time_up = [&]() __attribute__((always_inline)) {
        if (--until_clock == 0) {
            until_clock = 0x4000;
            if (ctx.clock->passed()) {
                outcome = merge_outcome::out_of_time;
                return true;
            }
        }
        return false;
    };
    // Keeps the state unless dominated or hopeless; false when the merge must stop.
    auto emit = [&](i64 w, i64 p, std::uint64_t changes) __attribute__((always_inline)) {
        // A lighter state at least as profitable dominates it, and its bound too.
        if (p <= last_p) {
            return true;
        }
        last_p = p;
        if (w <= capacity) {
            if (p > z) {
                z = p;
                best.p = p;
                best.w = w;
                best.changes = changes;
                best.steps = ctx.steps;
                best.from_states = true;
                best.extra = -1;
                if (ctx.stop_on_better) {
                    return false;
                }
            }
            if (static_cast<Product>(capacity - w) * add_p < static_cast<Product>(z + 1 - p) * add_w) {
                return true;
            }
        } else if (static_cast<Product>(capacity - w) * remove_p <
                   static_cast<Product>(z + 1 - p) * remove_w) {
            return true;
        }
        if (size == most) {
            outcome = merge_outcome::out_of_room;
            return false;
        }
        out[size++] = {w, p, changes};
        return true;
    };
    const state* in = from.begin();
    std::size_t i = 0;
    std::size_t k = 0;
    for (; k < m; k++) {
        if (time_up()) goto stop;
        const i64 bw = in[k].w + dw;
        const i64 bp = in[k].p + dp;
        // At equal weights the more profitable goes first, the other then
        // being dominated. The sentinel after the last state ends the run.
        for (; in[i].w < bw || (in[i].w == bw && in[i].p >= bp); i++) {
            if (!emit(in[i].w, in[i].p, in[i].changes << 1)) goto stop;
        }
        if (i == m) break;
        if (!emit(bw, bp, (in[k].changes << 1) | 1u)) goto stop;
    }
    for (; i < m; i++) {
        if (time_up() || !emit(in[i].w, in[i].p, in[i].changes << 1)) goto stop;
    }
    for (; k < m; k++) {
        if (time_up() || !emit(in[k].w + dw, in[k].p + dp, (in[k].changes << 1) | 1u)) goto stop;
    }
stop:
    ctx.z = z;
    to.seal(size);
    return outcome;
}

merge_outcome merge(const state_list& from, state_list& to, i64 dw, i64 dp, merge_context& ctx,
                    incumbent& best) {
    if (from.empty()) {
        to.clear();
        return merge_outcome::done;
    }
    return products_fit(from, dw, dp, ctx) ? merge_with<i64>(from, to, dw, dp, ctx, best)
                                           : merge_with<i128>(from, to, dw, dp, ctx, best);
}

template <class Item>
class core_search {
  public:
    // total_weight: of the items, more than capacity.
    core_search(item_vector<Item> items, i64 capacity, i64 total_weight, const exact_parameters& params,
                const deadline& clock)
        : items_(std::move(items)),
          capacity_(capacity),
          total_weight_(total_weight),
          max_states_(static_cast<std::size_t>(std::max<i64>(1, params.max_states))),
          clock_(clock) {}

    // Runs the search; sets to 1 the entries of `solution` (by the caller's
    // index, 0 for every item here on entry) of the best set found, and
    // returns whether it was proven optimal, with the bound in `upper`.
    bool run(std::vector<int>& solution, i64& upper);
    const item_vector<Item>& items() const { return items_; }

  private:
    void find_break();
    int move_ahead(int lo, int hi, const Item& pivot, bool strictly, i64& w, i64& p);
    void settle_sorted(int lo, int hi, i64 before_w, i64 before_p);
    bool keep_right(const Item& it) const;
    bool keep_left(const Item& it) const;
    int next_add();
    int next_remove();
    rate rate_of(int pos) const;
    bool rebuild(std::vector<int>& solution);
    void pair_with_outside(const state_list& states);
    bool replay(std::size_t steps, i64 target_w, i64 target_p, incumbent& found);

    item_vector<Item> items_;
    i64 capacity_;
    i64 total_weight_;
    std::size_t max_states_;
    const deadline& clock_;

    int brk_ = 0;      // position of the break item
    i64 wb_ = 0;       // weight of items[0, brk_)
    i64 pb_ = 0;       // profit of items[0, brk_)
    // Unsorted ranges either side of the core, nearest last.
    std::vector<std::pair<int, int>> left_pending_;
    std::vector<std::pair<int, int>> right_pending_;
    int s_ = 0;     // next removal is items[s_ - 1] while s_ > s_lo_
    int s_lo_ = 0;
    int t_ = 0;     // next addition is items[t_] while t_ < t_hi_
    int t_hi_ = 0;
    i64 z_ = 0;
    std::vector<step> steps_;
    incumbent best_;
};

// Sorts a small range by efficiency and finds the break item in it.
template <class Item>
void core_search<Item>::settle_sorted(int lo, int hi, i64 before_w, i64 before_p) {
    std::sort(items_.begin() + lo, items_.begin() + hi, more_efficient<Item>);
    int k = lo;
    while (before_w + items_[k].w <= capacity_) {
        before_w += items_[k].w;
        before_p += items_[k].p;
        k++;
    }
    brk_ = k;
    wb_ = before_w;
    pb_ = before_p;
    s_lo_ = lo;
    s_ = brk_;
    t_ = brk_;
    t_hi_ = hi;
}

// Moves the items more efficient than `pivot` to the front of [lo, hi) by
// a branchless pass (which side an item goes is a coin toss a branch would
// mispredict), returning where they end and adding up their weights and
// profits.
template <class Item>
int core_search<Item>::move_ahead(int lo, int hi, const Item& pivot, bool strictly, i64& w, i64& p) {
    int i = lo;
    for (int j = lo; j < hi; j++) {
        Item x = items_[j];
        bool ahead = strictly ? more_efficient(x, pivot) : !more_efficient(pivot, x);
        items_[j] = items_[i];
        items_[i] = x;
        i64 mask = -static_cast<i64>(ahead);
        w += static_cast<i64>(x.w) & mask;
        p += static_cast<i64>(x.p) & mask;
        i += ahead;
    }
    return i;
}

// Partitions by efficiency around a pivot, always into the side that holds the
// break item, so that only a short range about it ends up sorted; the other
// sides wait in the pending stacks. The caller makes sure not everything fits.
//
// On many items the first cut comes from a sample instead: the items at
// evenly spaced places, sorted, show about where the break lies by their
// weights scaled to the whole, and two pivots some way either side of it split
// the items in two branchless passes, leaving a few percent between them for
// the partitions.
template <class Item>
void core_search<Item>::find_break() {
    int lo = 0;
    int hi = static_cast<int>(items_.size());
    i64 before_w = 0;
    i64 before_p = 0;
    constexpr int sample_size = 4096;
    constexpr int margin = 128;  // sample places either side of the estimate
    if (hi >= 4 * sample_size) {
        std::vector<Item> sample(sample_size);
        i64 sample_w = 0;
        for (int t = 0; t < sample_size; t++) {
            sample[t] = items_[static_cast<std::size_t>(static_cast<i64>(t) * hi / sample_size)];
            sample_w += sample[t].w;
        }
        std::sort(sample.begin(), sample.end(), more_efficient<Item>);
        double scale = static_cast<double>(total_weight_) / static_cast<double>(sample_w);
        double share = 0;
        int r = 0;
        while (r < sample_size - 1 && share + static_cast<double>(sample[r].w) * scale <= static_cast<double>(capacity_)) {
            share += static_cast<double>(sample[r].w) * scale;
            r++;
        }
        const Item upper = sample[std::max(0, r - margin)];
        const Item lower = sample[std::min(sample_size - 1, r + margin)];
        i64 ahead_w = 0, ahead_p = 0, mid_w = 0, mid_p = 0;
        int a = move_ahead(0, hi, upper, true, ahead_w, ahead_p);
        int b = move_ahead(a, hi, lower, false, mid_w, mid_p);
        if (ahead_w > capacity_) {
            if (b < hi) right_pending_.push_back({b, hi});
            if (a < b) right_pending_.push_back({a, b});
            hi = a;
        } else if (ahead_w + mid_w <= capacity_) {
            if (a > 0) left_pending_.push_back({0, a});
            if (a < b) left_pending_.push_back({a, b});
            lo = b;
            before_w = ahead_w + mid_w;
            before_p = ahead_p + mid_p;
        } else {
            if (a > 0) left_pending_.push_back({0, a});
            if (b < hi) right_pending_.push_back({b, hi});
            lo = a;
            hi = b;
            before_w = ahead_w;
            before_p = ahead_p;
        }
    }
    while (true) {
        if (hi - lo <= 16) {
            settle_sorted(lo, hi, before_w, before_p);
            return;
        }
        auto [g, e] = partition_by_efficiency(items_, lo, hi);
        i64 wg = 0;
        i64 pg = 0;
        for (int k = lo; k < g; k++) {
            wg += items_[k].w;
            pg += items_[k].p;
        }
        i64 we = 0;
        i64 pe = 0;
        for (int k = g; k < e; k++) {
            we += items_[k].w;
            pe += items_[k].p;
        }
        if (before_w + wg > capacity_) {
            right_pending_.push_back({g, hi});
            hi = g;
        } else if (before_w + wg + we > capacity_) {
            if (g > lo) left_pending_.push_back({lo, g});
            if (hi > e) right_pending_.push_back({e, hi});
            // Equal efficiencies: already in order.
            settle_sorted(g, e, before_w + wg, before_p + pg);
            return;
        } else {
            left_pending_.push_back({lo, e});
            before_w += wg + we;
            before_p += pg + pe;
            lo = e;
        }
    }
}

// An item after the break may enter a better set only if the bound with it
// forced in, at the break item's rate for the rest, beats z.
template <class Item>
bool core_search<Item>::keep_right(const Item& it) const {
    const Item& b = items_[brk_];
    return static_cast<i128>(capacity_ - wb_ - it.w) * b.p >=
           static_cast<i128>(z_ + 1 - pb_ - it.p) * b.w;
}

// Likewise an item before the break may leave it.
template <class Item>
bool core_search<Item>::keep_left(const Item& it) const {
    const Item& b = items_[brk_];
    return static_cast<i128>(capacity_ - wb_ + it.w) * b.p >=
           static_cast<i128>(z_ + 1 - pb_ + it.p) * b.w;
}

template <class Item>
int core_search<Item>::next_add() {
    while (true) {
        while (t_ < t_hi_) {
            if (keep_right(items_[t_])) {
                return t_;
            }
            t_++;
        }
        if (right_pending_.empty()) {
            return -1;
        }
        auto [a, c] = right_pending_.back();
        right_pending_.pop_back();
        // Items that cannot enter are left out of the sort.
        int m = a;
        for (int k = a; k < c; k++) {
            if (keep_right(items_[k])) {
                std::swap(items_[m++], items_[k]);
            }
        }
        // Only the most efficient few get sorted; the rest go back, nearest last.
        while (m - a > 16) {
            auto [g, e] = partition_by_efficiency(items_, a, m);
            if (e < m) right_pending_.push_back({e, m});
            if (g == a) {
                m = e;  // one efficiency throughout: in order already
                break;
            }
            if (e > g) right_pending_.push_back({g, e});
            m = g;
        }
        std::sort(items_.begin() + a, items_.begin() + m, more_efficient<Item>);
        t_ = a;
        t_hi_ = m;
    }
}

template <class Item>
int core_search<Item>::next_remove() {
    while (true) {
        while (s_ > s_lo_) {
            if (keep_left(items_[s_ - 1])) {
                return s_ - 1;
            }
            s_--;
        }
        if (left_pending_.empty()) {
            return -1;
        }
        auto [a, c] = left_pending_.back();
        left_pending_.pop_back();
        int m = c;
        for (int k = c - 1; k >= a; k--) {
            if (keep_left(items_[k])) {
                std::swap(items_[--m], items_[k]);
            }
        }
        // Only the least efficient few get sorted; the rest go back.
        while (c - m > 16) {
            auto [g, e] = partition_by_efficiency(items_, m, c);
            if (g > m) left_pending_.push_back({m, g});
            if (e == c) {
                m = g;  // one efficiency throughout
                break;
            }
            if (e > g) left_pending_.push_back({g, e});
            m = e;
        }
        std::sort(items_.begin() + m, items_.begin() + c, more_efficient<Item>);
        s_ = c;
        s_lo_ = m;
    }
}

template <class Item>
rate core_search<Item>::rate_of(int pos) const {
    rate r;
    if (pos >= 0) {
        r.p = items_[pos].p;
        r.w = items_[pos].w;
        r.present = true;
    }
    return r;
}

template <class Item>
bool core_search<Item>::run(std::vector<int>& solution, i64& upper) {
    find_break();
    int n = static_cast<int>(items_.size());
    const Item& b = items_[brk_];
    // Bound on the optimum: Dantzig's, then also the count bound.
    i64 ceiling = pb_ + static_cast<i64>(static_cast<i128>(capacity_ - wb_) * b.p / b.w);
    // States merged so far. Pairing and the count bound cost a few passes over
    // all items: worth it only once the states have cost as much.
    i64 work = 0;
    bool counted = false;
    i64 next_pairing = 4 * static_cast<i64>(n) + 4096;

    // First incumbent: the break solution filled greedily with what still fits
    // after the break, in the order the partition left, marked at once in
    // the solution by index (positions move as pending ranges get sorted).
    i64 gw = wb_;
    i64 gp = pb_;
    for (int k = 0; k < brk_; k++) solution[items_[k].index] = 1;
    for (int k = brk_; k < n; k++) {
        if (gw + items_[k].w <= capacity_) {
            gw += items_[k].w;
            gp += items_[k].p;
            solution[items_[k].index] = 1;
        }
    }
    z_ = gp;
    best_.p = gp;
    best_.w = gw;
    best_.from_states = false;

    state_list states({wb_, pb_, 0});
    state_list next;
    bool proven = true;
    upper = ceiling;
    // Bound of every better set when the search stops with these states, the
    // next step's rates being add and remove.
    auto live_bound = [&](const rate& add, const rate& remove) {
        i64 top = z_;
        for (const state& c : states) {
            top = std::max(top, state_bound(c, capacity_, add, remove));
        }
        return std::min(ceiling, top);
    };
    while (proven && !states.empty() && z_ < ceiling) {
        if (clock_.passed()) {
            proven = false;
            upper = live_bound(rate_of(next_add()), rate_of(next_remove()));
            break;
        }
        bool moved = false;
        for (bool add : {true, false}) {
            int pos = add ? next_add() : next_remove();
            if (pos < 0) {
                continue;
            }
            moved = true;
            if (add) {
                t_ = pos + 1;
            } else {
                s_ = pos;
            }
            steps_.push_back({pos, add});
            merge_context ctx{capacity_, z_, rate_of(next_add()), rate_of(next_remove()),
                              steps_.size(), false, max_states_, &clock_};
            const Item& it = items_[pos];
            merge_outcome out =
                merge(states, next, add ? it.w : -it.w, add ? it.p : -it.p, ctx, best_);
            z_ = ctx.z;
            if (out != merge_outcome::done) {
                // The states before this step still cover every better set.
                proven = false;
                upper = add ? live_bound(rate_of(pos), rate_of(next_remove()))
                            : live_bound(rate_of(next_add()), rate_of(pos));
                break;
            }
            states.swap(next);
            work += static_cast<i64>(states.size());
            if (work > next_pairing) {
                // Again each time the work doubles.
                next_pairing *= 2;
                pair_with_outside(states);
                if (!counted && z_ < ceiling) {
                    counted = true;
                    ceiling = std::min(ceiling, std::max(z_, cardinality_bound(items_, capacity_, z_)));
                }
            }
            if (states.empty() || z_ >= ceiling) {
                break;
            }
        }
        if (!moved) {
            break;  // both sides used up: every state has been settled
        }
    }
    if (proven) {
        upper = z_;
    }
    upper = std::max(upper, z_);
    if (best_.from_states) {
        for (const Item& it : items_) solution[it.index] = 0;
        if (!rebuild(solution)) {
            // The break solution: its items stay before the break.
            for (int k = 0; k < n; k++) solution[items_[k].index] = k < brk_ ? 1 : 0;
            proven = false;
            upper = std::max(upper, z_);
        }
    }
    return proven;
}

// For the items at some positions, the least profitable one weighing at
// least e (cheapest_above) or the most profitable one weighing at most e.
// Small weights are looked up directly, one slot per weight. Else the items
// are put in order of weight by buckets of 2^shift weights and a sort within
// each bucket, which costs little beside sorting them all, and a query
// searches e's own bucket only. Each best is spread over the weights it
// answers for. The answer must be exact: the pairs that fill the capacity
// exactly are the ones that close the correlated families of wide range.
template <class Item>
class outside_index {
  public:
    outside_index(const item_vector<Item>& items, int from, int to, bool cheapest_above)
        : items_(items), cheapest_above_(cheapest_above) {
        if (from >= to) return;
        i64 top = 0;
        for (int k = from; k < to; k++) top = std::max<i64>(top, items[k].w);
        const i64 most = std::min<i64>(4 * static_cast<i64>(to - from) + 4096, i64{1} << 18);
        while ((top >> shift_) >= most) shift_++;
        const std::size_t buckets = static_cast<std::size_t>(top >> shift_) + 1;
        if (shift_ == 0) {
            best_.assign(buckets, -1);
            for (int k = from; k < to; k++) {
                keep_better(best_[static_cast<std::size_t>(items[k].w)], k);
            }
            spread();
            return;
        }
        start_.assign(buckets + 1, 0);
        for (int k = from; k < to; k++) start_[static_cast<std::size_t>(items[k].w >> shift_) + 1]++;
        for (std::size_t b = 0; b < buckets; b++) start_[b + 1] += start_[b];
        best_.resize(static_cast<std::size_t>(to - from));
        {
            std::vector<int> fill(start_.begin(), start_.end() - 1);
            for (int k = from; k < to; k++) {
                int& at = fill[static_cast<std::size_t>(items[k].w >> shift_)];
                best_[static_cast<std::size_t>(at++)] = k;
            }
        }
        auto lighter = [&items](int x, int y) { return items[x].w < items[y].w; };
        for (std::size_t b = 0; b < buckets; b++) {
            if (start_[b + 1] - start_[b] > 1) {
                std::sort(best_.begin() + start_[b], best_.begin() + start_[b + 1], lighter);
            }
        }
        order_ = best_;  // each best then spread from its own place
        spread();
    }

    // Position of the item, or -1 when none qualifies.
    int query(i64 e) const {
        if (best_.empty()) return -1;
        if (shift_ == 0) {
            const i64 top = static_cast<i64>(best_.size()) - 1;
            if (cheapest_above_) return e > top ? -1 : best_[static_cast<std::size_t>(std::max<i64>(e, 0))];
            return e < 0 ? -1 : best_[static_cast<std::size_t>(std::min(e, top))];
        }
        const i64 top = static_cast<i64>(start_.size()) - 2;
        if (cheapest_above_) {
            if (e <= 0) return best_[0];
            const i64 b = e >> shift_;
            if (b > top) return -1;
            const std::size_t k = first_past(b, e);
            return k == order_.size() ? -1 : best_[k];
        }
        if (e < 0) return -1;
        const std::size_t k = first_past(std::min(e >> shift_, top), e + 1);
        return k == 0 ? -1 : best_[k - 1];
    }

  private:
    // Index of the first weight >= e, e's bucket being b.
    std::size_t first_past(i64 b, i64 e) const {
        const auto lo = order_.begin() + start_[static_cast<std::size_t>(b)];
        const auto hi = order_.begin() + start_[static_cast<std::size_t>(b) + 1];
        auto below = [this](int k, i64 v) { return items_[k].w < v; };
        return static_cast<std::size_t>(std::lower_bound(lo, hi, e, below) - order_.begin());
    }

    void spread() {
        const std::size_t m = best_.size();
        if (cheapest_above_) {
            for (std::size_t k = m; k-- > 1;) keep_better(best_[k - 1], best_[k]);
        } else {
            for (std::size_t k = 1; k < m; k++) keep_better(best_[k], best_[k - 1]);
        }
    }

    void keep_better(int& slot, int candidate) const {
        if (candidate < 0) return;
        if (slot < 0 || (cheapest_above_ ? items_[candidate].p < items_[slot].p
                                         : items_[candidate].p > items_[slot].p)) {
            slot = candidate;
        }
    }

    const item_vector<Item>& items_;
    bool cheapest_above_;
    int shift_ = 0;
    std::vector<int> start_;  // of each bucket in order_, and the end
    std::vector<int> order_;  // the positions by weight
    // Best among the weights up to or from here: by weight when shift_ is 0,
    // else by place in order_; -1 for none.
    std::vector<int> best_;
};

// Tries each state with one item from outside the core: dropping the least
// profitable item before it that sheds the excess, or adding the most
// profitable one after it that still fits. Items outside the core keep their
// break status in every state, so the set is the state's plus one flip.
template <class Item>
void core_search<Item>::pair_with_outside(const state_list& states) {
    outside_index<Item> before(items_, 0, s_, true);
    outside_index<Item> after(items_, t_, static_cast<int>(items_.size()), false);
    for (const state& c : states) {
        bool over = c.w > capacity_;
        int flip = over ? before.query(c.w - capacity_) : after.query(capacity_ - c.w);
        if (flip < 0) {
            continue;
        }
        i64 value = over ? c.p - items_[flip].p : c.p + items_[flip].p;
        if (value > z_) {
            z_ = value;
            best_.p = c.p;
            best_.w = c.w;
            best_.changes = c.changes;
            best_.steps = steps_.size();
            best_.from_states = true;
            best_.extra = items_[flip].index;
        }
    }
}


// Replays the first `steps` steps from the break solution, with bounds taken
// against the target, until some state is at most target_w heavy and at least
// target_p profitable: the ancestor of the incumbent, or one as good.
template <class Item>
bool core_search<Item>::replay(std::size_t steps, i64 target_w, i64 target_p, incumbent& found) {
    if (wb_ <= target_w && pb_ >= target_p) {
        found.steps = 0;
        found.w = wb_;
        found.p = pb_;
        found.changes = 0;
        return true;
    }
    // Next added and removed item after each step, within the replayed ones.
    std::vector<int> next_add_after(steps, -1);
    std::vector<int> next_remove_after(steps, -1);
    int na = -1;
    int nr = -1;
    for (std::size_t k = steps; k-- > 0;) {
        next_add_after[k] = na;
        next_remove_after[k] = nr;
        (steps_[k].add ? na : nr) = steps_[k].pos;
    }
    state_list states({wb_, pb_, 0});
    state_list next;
    for (std::size_t k = 0; k < steps && !states.empty(); k++) {
        const Item& it = items_[steps_[k].pos];
        bool add = steps_[k].add;
        incumbent hit;
        merge_context ctx{target_w,
                          target_p - 1,
                          rate_of(next_add_after[k]),
                          rate_of(next_remove_after[k]),
                          k + 1,
                          true,
                          max_states_,
                          &clock_};
        // The replay runs to its end even when time is up: it is far cheaper
        // than the search and the set must be rebuilt.
        deadline never(1e9);
        ctx.clock = &never;
        merge_outcome out = merge(states, next, add ? it.w : -it.w, add ? it.p : -it.p, ctx, hit);
        if (out == merge_outcome::out_of_room) {
            return false;
        }
        if (hit.from_states) {
            found = hit;
            return true;
        }
        states.swap(next);
    }
    return false;
}

// The incumbent's state remembers only its latest steps; earlier ones are
// recovered by replaying the search towards the state before them.
template <class Item>
bool core_search<Item>::rebuild(std::vector<int>& solution) {
    for (int k = 0; k < brk_; k++) solution[items_[k].index] = 1;
    if (best_.extra >= 0) {
        solution[best_.extra] ^= 1;
    }
    std::size_t steps = best_.steps;
    std::uint64_t changes = best_.changes;
    i64 w = best_.w;
    i64 p = best_.p;
    while (true) {
        std::size_t known = std::min<std::size_t>(steps, remembered_steps);
        for (std::size_t k = 0; k < known; k++) {
            if ((changes >> k) & 1u) {
                const step& st = steps_[steps - 1 - k];
                const Item& it = items_[st.pos];
                solution[it.index] = st.add ? 1 : 0;
                w -= st.add ? it.w : -it.w;
                p -= st.add ? it.p : -it.p;
            }
        }
        steps -= known;
        if (steps == 0) {
            return true;
        }
        incumbent found;
        if (!replay(steps, w, p, found)) {
            return false;
        }
        steps = found.steps;
        changes = found.changes;
        w = found.w;
        p = found.p;
    }
}

void check_input(std::size_t nw, std::size_t nb, i64 capacity) {
    if (nw != nb) {
        throw std::invalid_argument("pesos e beneficios de tamanhos diferentes (" +
                                    std::to_string(nw) + " e " + std::to_string(nb) + ")");
    }
    if (capacity < 0) {
        throw std::invalid_argument("capacidade negativa: " + std::to_string(capacity));
    }
}

// Whether a sample of the items shows them to be copies of few kinds, by
// weight and profit (the spanner instances have twenty kinds).
template <class Item>
bool few_kinds(const item_vector<Item>& items) {
    constexpr std::size_t sample_size = 256;
    std::vector<std::pair<i64, i64>> sample(sample_size);
    for (std::size_t t = 0; t < sample_size; t++) {
        const Item& it = items[t * items.size() / sample_size];
        sample[t] = {it.w, it.p};
    }
    std::sort(sample.begin(), sample.end());
    std::size_t kinds = static_cast<std::size_t>(std::unique(sample.begin(), sample.end()) - sample.begin());
    return kinds * 8 <= sample_size;
}

// The search on bundles of copies: each kind of item (same weight and
// profit) becomes bundles of 1, 2, 4, ... copies and the rest, which can
// make up any number of copies, so the core grows by bundles instead of by
// copies, the same optimum in a few hundred steps where copies would take
// tens of thousands. Marks the chosen items in solution as core_search::run
// does; reorders items.
template <class Item>
bool solve_bundled(item_vector<Item>& items, i64 capacity, i64 total_weight, const exact_parameters& params,
                   const deadline& clock, std::vector<int>& solution, i64& upper) {
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return a.w != b.w ? a.w < b.w : a.p < b.p; });
    using wide_item = basic_item<i64>;
    item_vector<wide_item> bundles;
    std::vector<std::pair<std::size_t, std::size_t>> copies;  // first and count, in items
    for (std::size_t first = 0; first < items.size();) {
        std::size_t last = first;
        while (last < items.size() && items[last].w == items[first].w && items[last].p == items[first].p) last++;
        std::size_t left = last - first;
        std::size_t at = first;
        for (std::size_t size = 1; left > 0; size *= 2) {
            std::size_t take = std::min(size, left);
            // Heavier than the capacity: never taken, nor needed to count
            // up to the copies that fit.
            if (static_cast<i64>(take) * items[first].w <= capacity) {
                bundles.push_back({static_cast<i64>(take) * items[first].w, static_cast<i64>(take) * items[first].p,
                                   static_cast<int>(copies.size())});
                copies.push_back({at, take});
            }
            at += take;
            left -= take;
        }
        first = last;
    }
    std::vector<int> chosen(copies.size(), 0);
    core_search<wide_item> search(std::move(bundles), capacity, total_weight, params, clock);
    bool proven = search.run(chosen, upper);
    for (std::size_t b = 0; b < copies.size(); b++) {
        if (!chosen[b]) continue;
        for (std::size_t k = copies[b].first; k < copies[b].first + copies[b].second; k++) solution[items[k].index] = 1;
    }
    return proven;
}

// Either width of input: the int one is not widened first, which would cost a
// copy of every item on instances where the programme itself is short.
template <class V>
exact_result solve_any(const std::vector<V>& weights, const std::vector<V>& benefits, i64 capacity,
                       const exact_parameters& params) {
    deadline clock(params.time_limit_seconds);
    check_input(weights.size(), benefits.size(), capacity);
    std::size_t n = weights.size();
    exact_result result;
    result.solution.assign(n, 0);
    // One pass: weightless items cost nothing, worthless or oversized ones
    // never help, the rest are copied for the search, but only once some
    // profit differs from its weight: a subset sum is read in place (the
    // copy's pages, untouched, cost nothing).
    using Item = basic_item<V>;
    auto kept = [&](std::size_t j) { return weights[j] != 0 && benefits[j] != 0 && weights[j] <= capacity; };
    item_vector<Item> free_items(n);
    std::size_t count = 0;
    std::size_t copied = 0;
    auto copy_until = [&](std::size_t end) {
        for (std::size_t j = copied == 0 ? 0 : static_cast<std::size_t>(free_items[copied - 1].index) + 1; j < end; j++) {
            if (kept(j)) free_items[copied++] = {weights[j], benefits[j], static_cast<int>(j)};
        }
    };
    i64 free_weight = 0;
    bool subset_sum = true;
    i64 divisor = 0;
    for (std::size_t j = 0; j < n; j++) {
        const V w = weights[j];
        const V p = benefits[j];
        if ((w | p) < 0) {
            throw std::invalid_argument("peso ou beneficio negativo no item " + std::to_string(j));
        }
        if (w == 0 || p == 0 || w > capacity) {
            if (w == 0 && p != 0) {
                result.solution[j] = 1;
                result.value += p;
            }
            continue;
        }
        if (subset_sum && w != p) {
            subset_sum = false;
            copy_until(j);
        }
        if (!subset_sum) free_items[copied++] = {w, p, static_cast<int>(j)};
        count++;
        free_weight += w;
        if (divisor != 1) {
            divisor = std::gcd(divisor, static_cast<i64>(w));
        }
    }
    auto take_all = [&]() {
        for (std::size_t j = 0; j < n; j++) {
            if (!kept(j)) continue;
            result.solution[j] = 1;
            result.value += benefits[j];
            result.weight += weights[j];
        }
    };
    if (free_weight <= capacity) {
        take_all();
        result.proven = true;
        result.upper_bound = result.value;
        result.seconds = clock.elapsed();
        return result;
    }
    // Every set weighs a multiple of the weights' divisor.
    const i64 usable = capacity - capacity % divisor;
    if (subset_sum) {
        // The items where they are, absent ones weighing nothing.
        struct in_place {
            const std::vector<V>& weights;
            const decltype(kept)& keep;
            std::size_t size() const { return weights.size(); }
            sized_item operator[](std::size_t j) const {
                return {keep(j) ? static_cast<i64>(weights[j]) : 0, static_cast<int>(j)};
            }
        };
        std::vector<int> chosen;
        if (fill_exactly(in_place{weights, kept}, divisor, usable / divisor, chosen)) {
            for (int j : chosen) {
                result.solution[j] = 1;
                result.value += benefits[j];
                result.weight += weights[j];
            }
            result.proven = true;
            result.upper_bound = result.value;
            result.seconds = clock.elapsed();
            return result;
        }
        copy_until(n);
    }
    free_items.resize(count);
    i64 upper = 0;
    bool proven = false;
    const i64 base = result.value;
    if (count >= 256 && few_kinds(free_items)) {
        proven = solve_bundled(free_items, usable, free_weight, params, clock, result.solution, upper);
        for (const Item& it : free_items) {
            if (result.solution[it.index]) {
                result.value += it.p;
                result.weight += it.w;
            }
        }
    } else {
        core_search<Item> search(std::move(free_items), usable, free_weight, params, clock);
        proven = search.run(result.solution, upper);
        for (const Item& it : search.items()) {
            if (result.solution[it.index]) {
                result.value += it.p;
                result.weight += it.w;
            }
        }
    }
    result.proven = proven;
    result.upper_bound = result.value + std::max<i64>(0, base + upper - result.value);
    result.seconds = clock.elapsed();
    return result;
}

}  // namespace

exact_result solve_feasible_wide(const std::vector<std::int64_t>& weights,
                                 const std::vector<std::int64_t>& benefits,
                                 std::int64_t capacity, const exact_parameters& params) {
    return solve_any(weights, benefits, capacity, params);
}

exact_result solve_feasible(const std::vector<int>& weights, const std::vector<int>& benefits,
                            std::int64_t capacity, const exact_parameters& params) {
    return solve_any(weights, benefits, capacity, params);
}
