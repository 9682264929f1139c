// An instance as the file formats of this folder hold it, independent of the
// run state of the menu program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct instance_data {
    std::string name;                           // file name, or the name in a collection file
    std::vector<int> weights, benefits;         // ints >= 0, one per item
    std::int64_t capacity = 0;                  // >= 0
    std::optional<std::int64_t> known_optimum;  // from the file, when it gives one
    std::vector<int> known_solution;            // 0/1 per item from the file, empty when none
};

struct solution_totals {
    std::int64_t benefit = 0;
    std::int64_t weight = 0;
};

// The benefit and weight of the items marked 1 in inst.known_solution (which
// has one entry per item, or none).
solution_totals known_solution_totals(const instance_data& inst);
