// Small problems and from-scratch checks shared by the local search tests.
#pragma once

#include <string>
#include <vector>

struct tiny_problem {
    const char* name;
    std::vector<int> weights;
    std::vector<int> benefits;
    int capacity;

    int n() const { return static_cast<int>(weights.size()); }
    int penalty() const;
};

// A solution with its figures computed by the evaluation functions.
struct evaluated {
    std::vector<int> s;
    int peso = 0;
    int fo = 0;
};

evaluated evaluate(const tiny_problem& p, const std::vector<int>& s);
// The best solution found by enumerating every subset (ties: the first met).
evaluated brute_force_optimum(const tiny_problem& p);
// The largest gain of one flip, and of flipping two distinct items, each
// recomputed from scratch rather than through the deltas.
int best_single_flip_gain(const tiny_problem& p, const std::vector<int>& s);
int best_pair_flip_gain(const tiny_problem& p, const std::vector<int>& s);

// The closing report as it must appear on the console.
std::string report_block(const std::string& title, int fo, int peso, int capacity);

// One "\niter = %d | delta = %d" sample of a random walk's trace.
struct trace_sample {
    int iter;
    int delta;
};
// The samples at the start of out, and in rest what follows the last of them.
std::vector<trace_sample> parse_trace(const std::string& out, std::string& rest);

const std::vector<tiny_problem>& tiny_problems();
