// The evaluations of the current run on this thread: one for every objective
// value computed for a candidate solution, from scratch or by a constant-time
// delta. Counting never draws a number or writes a byte. A batch may give a
// run a budget, in evaluations and/or seconds, which ends it by throwing
// evaluation_budget_spent in place of the first evaluation past it; and may
// follow the best solution the method has held (note_solution).
#pragma once

#include <chrono>
#include <vector>

#include "mochila/wide.h"

struct evaluation_budget_spent {};

struct run_budget {
    long long evaluations = -1;  // none when negative
    double seconds = -1.0;       // none when negative
};

struct noted_improvement {
    long long evaluations = 0;
    double seconds = 0.0;
    wide_int fo = 0;
};

namespace evaluation_detail {
// Plain thread-local words (constant initial values), so that the count in
// the searches' innermost loops is a direct access, not a call to the C++
// thread_local wrapper.
// The count at which checkpoint_reached looks at the budget: the budget
// itself, or sooner when the clock is due; the largest count when neither.
extern __thread long long checkpoint;
// The evaluations left before it: the count is checkpoint - left, and one
// evaluation touches this word alone.
extern __thread long long left;
extern __thread bool following;
// Wide, so that a run of either objective type is followed: a long long
// objective compares with it as it is.
extern __thread wide_int best;
void checkpoint_reached();
long long count_slowly(long long k);
void improved(const std::vector<int>& s, wide_int fo);
void improved(const std::vector<unsigned char>& s, wide_int fo);
}  // namespace evaluation_detail

inline void count_evaluation() {
    if (evaluation_detail::left <= 0) evaluation_detail::checkpoint_reached();
    --evaluation_detail::left;
}

// Books up to k evaluations at once, for a loop that makes many, and returns
// how many the budget allows: all k unless it ends within them. The caller
// makes that many and then calls count_evaluation, which throws.
inline long long count_evaluations(long long k) {
    if (evaluation_detail::left >= k) {
        evaluation_detail::left -= k;
        return k;
    }
    return evaluation_detail::count_slowly(k);
}

inline void note_solution(const std::vector<int>& s, wide_int fo) {
    if (evaluation_detail::following && fo > evaluation_detail::best) evaluation_detail::improved(s, fo);
}
// The same for a solution kept as one byte per item (the genetic algorithm's).
inline void note_byte_solution(const std::vector<unsigned char>& s, wide_int fo) {
    if (evaluation_detail::following && fo > evaluation_detail::best) evaluation_detail::improved(s, fo);
}

long long evaluations_so_far();

// Starts the count of a run on this thread at 0, with the budget, following
// the best solution when follow is set. The count goes on until the next call.
// A run context (mochila/run_context.h) calls it, and puts back what was there.
void begin_counted_run(const run_budget& budget, bool follow);

// Everything the count of this thread holds, taken out whole and put back, so
// that a run counted inside another (or inside a test) leaves it as it was.
struct evaluation_state {
    long long done = 0;
    wide_int best = 0;
    bool following = false;
    run_budget budget;
    std::chrono::steady_clock::time_point began;
    bool out_of_time = false;
    bool keep_solution = false;
    std::vector<int> best_solution;
    std::vector<noted_improvement> improvements;
};
evaluation_state take_evaluation_state();
void restore_evaluation_state(evaluation_state&& state);
// Whether the budget is spent (never without one).
bool budget_spent();
// The budget of this thread's count, what a method that runs elsewhere (in
// another process) is to be told; none when negative.
run_budget current_budget();
// Seconds since begin_counted_run.
double run_seconds();
// For a method that runs elsewhere (another process) and tells its count: the
// count of this run becomes evaluations, and fo, when it beats the best so
// far, is noted as an improvement at that count and at seconds (run_seconds
// when it was told), without its solution.
void note_reported_improvement(long long evaluations, wide_int fo, double seconds);
// Its final solution, the best it held, with its objective: noted as the run's
// best solution (what a run cut by its budget keeps).
void note_reported_solution(const std::vector<int>& s, wide_int fo);
// The best solution noted since begin_counted_run and the improvements that led to it.
const std::vector<int>& noted_best_solution();
wide_int noted_best_fo();
const std::vector<noted_improvement>& noted_improvements();
