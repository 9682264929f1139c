// What the exact solvers take and give back: a time limit, and a set with its
// value and a bound on the optimum, equal to it when the search finished.
#pragma once

#include <cstdint>
#include <vector>

struct exact_parameters {
    double time_limit_seconds = 60.0;
    // Most (weight, profit) states the search keeps at once (24 bytes each, in
    // two lists: about 200 MB at this default); past it the search stops and
    // answers with bounds.
    std::int64_t max_states = std::int64_t{1} << 22;
};

struct exact_result {
    std::int64_t value = 0;        // objective of `solution`; optimal when proven
    std::int64_t upper_bound = 0;  // == value when proven
    bool proven = false;
    std::vector<int> solution;     // 0/1 per item, size n, achieving value
    std::int64_t weight = 0;       // weight of solution
    double seconds = 0.0;          // wall time spent
};
