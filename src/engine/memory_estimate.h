// Before a batch runs, what it will need in memory against what the machine
// will give it, so that a batch that cannot fit is refused at once with the
// figures instead of failing hours later.
#pragma once

#include <cstdint>
#include <string>

#include "model/method_descriptor.h"

// The shape of a batch, as far as memory goes. Its instances are already
// read when it is estimated: what they hold is in the process's use, which
// the room leaves out, not in the estimate.
struct batch_shape {
    long long runs = 0;  // seeds per method and instance
    long long methods = 0;
    long long instances = 1;  // whose results are held at once
    long long max_items = 0;  // the largest instance's n
    int threads = 1;
    // What the heaviest of the methods holds in a run, per item (see
    // method_descriptor::bytes_per_item).
    double run_bytes_per_item = default_bytes_per_item;
    // Each run keeps the best solution it met apart (a budget).
    bool keeps_best = false;
    // Bytes of one result without its final solution (figures, seed, time).
    long long result_bytes = 64;
    bool keeps_solutions = true;  // each result holds its run's final n ints
    // The exact solver's state cap (exact_parameters::max_states); 0 when the
    // batch computes no exact optimum.
    std::int64_t exact_max_states = 0;
};

// Bytes, as doubles so that no product of the counts overflows. An instance
// is solved exactly before its runs start, and what the solver held is free
// again by then: the two phases share their room.
struct memory_estimate {
    double results = 0;    // the results table, solutions included
    double instances = 0;  // the optimal set held with the instance in progress
    double runs = 0;       // what the runs in flight hold at once
    double exact = 0;      // the exact solver: its copy of the items, its states at their cap
    double stacks = 0;     // the worker threads' stacks: address space only
    double resident() const { return results + instances + (exact > runs ? exact : runs); }
    double address_space() const {
        return results + instances + (exact > runs + stacks ? exact : runs + stacks);
    }
};

memory_estimate estimate_batch_memory(const batch_shape& shape);

// The most states the exact solver can hold on an instance: its cap, but no
// more than the instance's distinct total weights (one undominated state per
// weight) nor its subsets.
std::int64_t exact_states_bound(std::int64_t max_states, long long n, long long weight_sum);

// What the process may still get, and which limit says so.
struct memory_room {
    double resident = -1;       // bytes of memory; below 0 when nothing limits it
    double address_space = -1;  // bytes of address space; below 0 when unlimited
    const char* resident_limit = "";
    const char* address_space_limit = "";
};

// The figures the room is computed from, so that it can be computed from
// given texts as well as from this machine's.
struct memory_sources {
    std::string meminfo;         // /proc/meminfo
    std::string process_status;  // /proc/self/status
    std::string cgroup_max;      // memory.max of the process's cgroup, or empty
    std::string cgroup_current;  // memory.current of it, or empty
    double rlimit_as = -1;       // soft limits in bytes; below 0 for none
    double rlimit_data = -1;
};

memory_sources read_memory_sources();
memory_room memory_room_from(const memory_sources& sources);

// Whether the estimate fits the room; when not, message is the refusal (a
// sentence without the program's name or a line end) with both figures.
bool batch_memory_fits(const memory_estimate& estimate, const memory_room& room,
                       std::string& message);

// Under a limit of address space, lets malloc make no more per-thread arenas
// than fit in the room the estimate leaves. Each reserves 64 MB of address
// space (128 MB while it is made), and the threads make them as they start,
// so that unbounded they take room a run needs later; without them the
// threads share the arenas there are.
void keep_arenas_within(const memory_estimate& estimate, const memory_room& room);
