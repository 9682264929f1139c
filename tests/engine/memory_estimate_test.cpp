// What a batch needs in memory against what the process may get, and a real
// limit set with setrlimit in a child process.
#include "engine/memory_estimate.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "runtime/memory.h"
#include "support/experiments_support.h"
#include "support/test_support.h"

namespace {

// A double, so products with it are computed in floating point and cannot overflow an integer.
constexpr double mb = 1024.0 * 1024.0;

// The expected figures are in bytes. The share of the runs has no column, as the test only asks
// that it be positive.
struct estimate_case {
    const char* name;
    batch_shape shape;
    double results;
    double exact;
};

void PrintTo(const estimate_case& c, std::ostream* os) {
    *os << c.name;
}

// Threads, bytes per item of a run and keeps_best are not set here and keep their defaults; a test
// that depends on them sets them afterwards.
batch_shape shape_of(long long runs, long long methods, long long instances, long long n,
                     bool solutions, std::int64_t states) {
    batch_shape s;
    s.runs = runs;
    s.methods = methods;
    s.instances = instances;
    s.max_items = n;
    s.keeps_solutions = solutions;
    s.exact_max_states = states;
    return s;
}

// With solutions, a result takes 64 bytes, 24 for the vector object and 4 per item: 1200 results
// of 1000 items make 1200 * 4088 = 4905600 bytes. The huge case has 2^40 * 2^20 * 2^10 = 2^70
// results, so the count must already be a double before it is multiplied. The exact solver at its
// cap needs 800 + 201326592 bytes, and a cap of 0 states costs nothing.
const estimate_case estimate_cases[] = {
    {"empty", shape_of(0, 10, 1, 50, true, 0), 0, 0},
    // A result is 64 bytes and, with its solution, a vector of n ints.
    {"figures_only", shape_of(30, 10, 1, 50, false, 0), 30 * 10 * 64.0, 0},
    {"with_solutions", shape_of(30, 10, 4, 1000, true, 0), 30 * 10 * 4 * (64 + 24 + 4000.0), 0},
    // Products past 64 bits stay figures, not overflows.
    {"huge", shape_of(1LL << 40, 1LL << 20, 1LL << 10, 1LL << 20, true, 0),
     std::ldexp(1.0, 70) * (88 + 4.0 * (1 << 20)), 0},
    // Its copy of the items besides its states.
    {"exact_at_its_cap", shape_of(30, 10, 1, 50, false, std::int64_t{1} << 22), 30 * 10 * 64.0,
     16.0 * 50 + 48.0 * (1 << 22)},
};

class BatchMemory : public testing::TestWithParam<estimate_case> {};

TEST_P(BatchMemory, CountsTheResultsTableAndTheExactSolversStates) {
    memory_estimate e = estimate_batch_memory(GetParam().shape);
    EXPECT_DOUBLE_EQ(e.results, GetParam().results);
    EXPECT_DOUBLE_EQ(e.exact, GetParam().exact);
    // This holds for the empty batch too, whose results take 0 bytes.
    EXPECT_GT(e.runs, 0);
    EXPECT_GE(e.address_space(), e.resident());
}

INSTANTIATE_TEST_SUITE_P(Shapes, BatchMemory, testing::ValuesIn(estimate_cases),
                         [](const testing::TestParamInfo<estimate_case>& info) {
                             return std::string(info.param.name);
                         });

// The exact solve ends before the runs start: the larger of the two counts,
// not their sum; the threads hold the heaviest method's runs, no more threads
// than runs.
TEST(BatchMemory, TheExactSolveAndTheRunsShareTheirRoom) {
    // Two runs in all, so only two of the eight threads count: runs take 2 * (65536 + 20000000) =
    // 40131072 bytes and stacks 16 MB.
    batch_shape shape = shape_of(2, 1, 1, 1000000, false, 1000);
    shape.threads = 8;
    shape.run_bytes_per_item = 20;
    memory_estimate e = estimate_batch_memory(shape);
    EXPECT_DOUBLE_EQ(e.runs, 2 * (64 * 1024 + 20.0 * 1000000));
    EXPECT_DOUBLE_EQ(e.stacks, 2 * 8.0 * mb);
    // With 1000 states the exact solve needs 16000000 + 48000 bytes, less than the runs, so the
    // runs decide the peak.
    EXPECT_DOUBLE_EQ(e.resident(), e.results + e.instances + e.runs);
    // At 2^22 states it needs 217326592 bytes and decides instead.
    shape.exact_max_states = std::int64_t{1} << 22;
    e = estimate_batch_memory(shape);
    EXPECT_DOUBLE_EQ(e.resident(), e.results + e.instances + e.exact);
    // The stacks belong to the runs' side. Even with them the runs reach only 56908288 bytes,
    // below the exact solve, so the two totals agree.
    EXPECT_DOUBLE_EQ(e.address_space(), e.resident());
    shape.keeps_best = true;
    // Keeping the best solution adds one vector of a million ints for each of the two threads in
    // use.
    EXPECT_DOUBLE_EQ(estimate_batch_memory(shape).runs, e.runs + 2 * (24 + 4.0 * 1000000));
}

// A limit of 1200 allows the weights 0 to 1200, hence 1201 states; ten items have 2^10 = 1024
// subsets. With 70 items the subsets no longer fit in 64 bits, and the cap must still win without
// a shift overflowing.
TEST(ExactStates, AreBoundedByTheCapTheWeightsAndTheSubsets) {
    const std::int64_t cap = std::int64_t{1} << 22;
    EXPECT_EQ(exact_states_bound(cap, 50, 1200), 1201);
    EXPECT_EQ(exact_states_bound(cap, 10, 1000000), 1024);
    EXPECT_EQ(exact_states_bound(cap, 10000, 1LL << 40), cap);
    EXPECT_EQ(exact_states_bound(cap, 70, 1LL << 62), cap);
}

// A room of -1 with an empty limit name means that no limit is known, which differs from a room of
// 0, where nothing is left.
struct room_case {
    const char* name;
    memory_sources sources;
    double resident;
    const char* resident_limit;
    double address_space;
    const char* address_space_limit;
};

void PrintTo(const room_case& c, std::ostream* os) {
    *os << c.name;
}

memory_sources sources_of(const char* meminfo, const char* status, const char* cg_max,
                          const char* cg_current, double as, double data) {
    return {meminfo, status, cg_max, cg_current, as, data};
}

// MemFree is tiny and MemAvailable large, so a reader that took the wrong line would miss the
// expected figure by far.
const char* meminfo =
    "MemTotal:       16000000 kB\nMemFree:  100 kB\nMemAvailable:    8000000 kB\n";
const char* status = "Name:\tx\nVmSize:\t  100000 kB\nVmData:\t   20000 kB\n";

// The room is the limit less the use: the cgroup leaves 1073741824 - 73741824 = 1e9 bytes.
// RLIMIT_AS is set against VmSize and RLIMIT_DATA against VmData, and the smaller remainder wins:
// 46628864 bytes of data against 434470912 of address space. A limit of 50 MB with about 98 MB in
// use gives 0, not a negative room.
const room_case room_cases[] = {
    {"machine_only", sources_of(meminfo, status, "", "", -1, -1), 8000000 * 1024.0,
     "memoria livre da maquina", -1, ""},
    {"cgroup_below_the_machine", sources_of(meminfo, status, "1073741824\n", "73741824\n", -1, -1),
     1e9, "limite do cgroup", -1, ""},
    {"cgroup_without_a_limit", sources_of(meminfo, status, "max\n", "73741824\n", -1, -1),
     8000000 * 1024.0, "memoria livre da maquina", -1, ""},
    // What the process already uses counts against its limits.
    {"address_space_limit", sources_of(meminfo, status, "", "", 512 * mb, -1), 8000000 * 1024.0,
     "memoria livre da maquina", 512 * mb - 100000 * 1024.0, "RLIMIT_AS"},
    {"data_limit_lower", sources_of(meminfo, status, "", "", 512 * mb, 64 * mb), 8000000 * 1024.0,
     "memoria livre da maquina", 64 * mb - 20000 * 1024.0, "RLIMIT_DATA"},
    {"limit_already_used_up", sources_of(meminfo, status, "", "", 50 * mb, -1), 8000000 * 1024.0,
     "memoria livre da maquina", 0, "RLIMIT_AS"},
    {"nothing_known", sources_of("", "", "", "", -1, -1), -1, "", -1, ""},
};

class MemoryRoom : public testing::TestWithParam<room_case> {};

TEST_P(MemoryRoom, IsTheLowestLimitLessWhatIsUsed) {
    memory_room room = memory_room_from(GetParam().sources);
    EXPECT_DOUBLE_EQ(room.resident, GetParam().resident);
    EXPECT_STREQ(room.resident_limit, GetParam().resident_limit);
    EXPECT_DOUBLE_EQ(room.address_space, GetParam().address_space);
    EXPECT_STREQ(room.address_space_limit, GetParam().address_space_limit);
}

INSTANTIATE_TEST_SUITE_P(Sources, MemoryRoom, testing::ValuesIn(room_cases),
                         [](const testing::TestParamInfo<room_case>& info) {
                             return std::string(info.param.name);
                         });

TEST(BatchMemoryFits, RefusesWithBothFigures) {
    // 100000 results of 40088 bytes make 3823 MB and the exact solver adds 192. The total is 4015
    // and not 4016, because the 1 MB of the runs is shared with the exact solve's room.
    memory_estimate need = estimate_batch_memory(shape_of(1000, 10, 10, 10000, true, 1 << 22));
    memory_room room;
    room.resident = 1024 * mb;
    room.resident_limit = "limite do cgroup";
    std::string message;
    EXPECT_FALSE(batch_memory_fits(need, room, message));
    EXPECT_EQ(message,
              "memoria insuficiente para o lote: precisa de cerca de 4015 MB (tabela de "
              "resultados 3823 MB, otimo exato 192 MB, execucoes 1 MB), mas ha 1024 MB (limite "
              "do cgroup).");
    room.resident = 8192 * mb;
    // Cleared first, so that the check below shows that a batch that fits writes no message.
    message.clear();
    EXPECT_TRUE(batch_memory_fits(need, room, message));
    EXPECT_EQ(message, "");
    memory_room unlimited;
    EXPECT_TRUE(batch_memory_fits(need, unlimited, message));
}

const rlim_t child_limit = 256u << 20;

// The sanitizer reserves terabytes of address space for its shadow and dies
// when its allocator meets a limit, so these are tried without it only.
TEST(MemoryLimit, InAChildIsSeenAndABatchTooLargeRefused) {
    if (address_sanitizer) {
        GTEST_SKIP() << "RLIMIT_AS does not work with the address sanitizer";
    }
    const rlim_t limit = child_limit;
    program_result seen = run_in_child([&]() {
        // Set in the child only: a process without privileges cannot raise a lowered hard limit
        // again, and the tests that follow would inherit it.
        struct rlimit r = {limit, limit};
        setrlimit(RLIMIT_AS, &r);
        memory_room room = memory_room_from(read_memory_sources());
        std::string message;
        // The results alone need about 3823 MB, far above the 256 MB limit.
        bool fits = batch_memory_fits(estimate_batch_memory(shape_of(1000, 10, 10, 10000, true, 0)),
                                      room, message);
        std::fprintf(stderr, "%s", message.c_str());
        // The room must be known, not -1, and below the limit, since the child already uses some
        // address space. The exit status carries the verdict to the parent, and standard error the
        // message.
        return room.address_space >= 0 && room.address_space < static_cast<double>(limit) && !fits
                   ? 0
                   : 3;
    });
    EXPECT_EQ(seen.status, 0);
    EXPECT_NE(seen.err.find("mas ha"), std::string::npos) << seen.err;
    EXPECT_NE(seen.err.find("(RLIMIT_AS)"), std::string::npos) << seen.err;
}

TEST(MemoryLimit, InAChildIsReportedWithoutAnAbort) {
    if (address_sanitizer) {
        GTEST_SKIP() << "RLIMIT_AS does not work with the address sanitizer";
    }
    const rlim_t limit = child_limit;

    program_result exhausted = run_in_child([&]() {
        struct rlimit r = {limit, limit};
        setrlimit(RLIMIT_AS, &r);
        // The inner call names what was being allocated; the outer one supplies the program's name
        // and ends with status 1.
        return run_reporting_memory("mochila-experimentos", []() {
            return allocating("a tabela de resultados", []() {
                std::vector<std::vector<int>> table;
                for (int i = 0; i < 1024; i++) {
                    // A row of 2^20 ints takes 4 MB, so 64 rows would fill the limit and the
                    // allocation fails long before the 1024th.
                    table.emplace_back(std::size_t{1} << 20, i);
                }
                return static_cast<int>(table.size());
            });
        });
    });
    // An uncaught std::bad_alloc would end in std::terminate and SIGABRT, which would show here as
    // a signal.
    EXPECT_EQ(exhausted.signal, 0) << "never an abort";
    EXPECT_EQ(exhausted.status, 1);
    EXPECT_EQ(exhausted.err,
              "mochila-experimentos: memoria insuficiente para alocar a tabela de resultados\n");
}

}  // namespace
