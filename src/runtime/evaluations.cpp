#include "runtime/evaluations.h"

#include <chrono>
#include <limits>
#include <utility>

namespace {

constexpr long long no_checkpoint = std::numeric_limits<long long>::max();
// Below every objective, of either width.
constexpr wide_int lowest_noted = -static_cast<wide_int>(~static_cast<wide_uint>(0) >> 1) - 1;
// How often the clock is read under a budget in seconds: rarely enough to cost
// nothing beside the evaluations, often enough to stop within a millisecond or so.
constexpr long long clock_every = 1024;

using clock_type = std::chrono::steady_clock;

thread_local run_budget budget;
thread_local clock_type::time_point began;
thread_local bool out_of_time = false;
thread_local std::vector<int> best_solution;
// Only a budget needs the best solution itself: it becomes the result of a cut run.
thread_local bool keep_solution = false;
thread_local std::vector<noted_improvement> improvements;

double seconds_since_start() {
    return std::chrono::duration<double>(clock_type::now() - began).count();
}

long long done() {
    return evaluation_detail::checkpoint - evaluation_detail::left;
}

// The next checkpoint from a count of done evaluations.
void set_checkpoint(long long count) {
    long long next = no_checkpoint;
    if (budget.evaluations >= 0) next = budget.evaluations;
    if (budget.seconds >= 0 && count + clock_every < next) next = count + clock_every;
    evaluation_detail::checkpoint = next;
    evaluation_detail::left = next - count;
}

}  // namespace

namespace evaluation_detail {
__thread long long checkpoint = no_checkpoint;
__thread long long left = no_checkpoint;
__thread bool following = false;
__thread wide_int best = 0;

void checkpoint_reached() {
    if (budget_spent()) throw evaluation_budget_spent{};
    set_checkpoint(done());
}

long long count_slowly(long long k) {
    // Up to the checkpoint without a look at the budget, as one at a time.
    long long allowed = left > 0 ? left : 0;
    left -= allowed;
    if (budget_spent()) return allowed;
    // One look at the clock does for the whole block (a pass may book
    // billions at once): only a budget in evaluations still cuts it.
    const long long count = done();
    long long take = k - allowed;
    if (budget.evaluations >= 0 && budget.evaluations - count < take) take = budget.evaluations - count;
    set_checkpoint(count + take);
    return allowed + take;
}

// An improvement at the count and time given; fo by assignment, so that it
// takes the width of whatever noted_improvement holds.
void push_improvement(long long evaluations, double seconds, wide_int fo) {
    noted_improvement point;
    point.evaluations = evaluations;
    point.seconds = seconds;
    point.fo = fo;
    improvements.push_back(point);
}

template <typename Row>
void record_improvement(const Row& s, wide_int fo) {
    best = fo;
    if (keep_solution) best_solution.assign(s.begin(), s.end());
    push_improvement(done(), seconds_since_start(), fo);
}

void improved(const std::vector<int>& s, wide_int fo) {
    record_improvement(s, fo);
}

void improved(const std::vector<unsigned char>& s, wide_int fo) {
    record_improvement(s, fo);
}
}  // namespace evaluation_detail

long long evaluations_so_far() {
    return done();
}

void begin_counted_run(const run_budget& b, bool follow) {
    budget = b;
    keep_solution = b.evaluations >= 0 || b.seconds >= 0;
    began = clock_type::now();
    out_of_time = false;
    evaluation_detail::following = follow;
    evaluation_detail::best = lowest_noted;
    best_solution.clear();
    improvements.clear();
    set_checkpoint(0);
}

evaluation_state take_evaluation_state() {
    evaluation_state state;
    state.done = done();
    state.best = evaluation_detail::best;
    state.following = evaluation_detail::following;
    state.budget = budget;
    state.began = began;
    state.out_of_time = out_of_time;
    state.keep_solution = keep_solution;
    state.best_solution = std::move(best_solution);
    state.improvements = std::move(improvements);
    best_solution.clear();
    improvements.clear();
    return state;
}

void restore_evaluation_state(evaluation_state&& state) {
    evaluation_detail::best = state.best;
    evaluation_detail::following = state.following;
    budget = state.budget;
    began = state.began;
    out_of_time = state.out_of_time;
    keep_solution = state.keep_solution;
    best_solution = std::move(state.best_solution);
    improvements = std::move(state.improvements);
    set_checkpoint(state.done);
}

bool budget_spent() {
    if (budget.evaluations >= 0 && done() >= budget.evaluations) return true;
    if (budget.seconds >= 0 && !out_of_time) out_of_time = seconds_since_start() >= budget.seconds;
    return out_of_time;
}

run_budget current_budget() {
    return budget;
}

double run_seconds() {
    return seconds_since_start();
}

void note_reported_improvement(long long evaluations, wide_int fo, double seconds) {
    if (evaluation_detail::following && fo > evaluation_detail::best) {
        evaluation_detail::best = fo;
        evaluation_detail::push_improvement(evaluations, seconds, fo);
    }
    set_checkpoint(evaluations);
}

void note_reported_solution(const std::vector<int>& s, wide_int fo) {
    if (evaluation_detail::following && fo >= evaluation_detail::best) {
        evaluation_detail::best = fo;
        if (keep_solution) best_solution = s;
    }
}

const std::vector<int>& noted_best_solution() {
    return best_solution;
}

wide_int noted_best_fo() {
    return evaluation_detail::best;
}

const std::vector<noted_improvement>& noted_improvements() {
    return improvements;
}
