/*
 * Weighs what a batch would hold in memory against what the process may still get.
 * estimate_batch_memory turns counts and sizes into bytes; read_memory_sources gathers the
 * system's texts and limits, and memory_room_from reduces them to two figures, resident memory and
 * address space, with the name of the tightest limit on each. batch_memory_fits compares both
 * sides and words the refusal, and keep_arenas_within spends what address space is left on
 * malloc's arenas. A room or limit below 0 means unlimited, so an exhausted one has to be 0.
 */
#include "engine/memory_estimate.h"

#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "language/language.h"

namespace {

constexpr double bytes_per_int = 4.0;
constexpr double vector_overhead = 24.0;  // a std::vector's three pointers
constexpr double run_fixed = 64.0 * 1024;
// The exact solver's copy of the items it searches, (weight, profit, index)
// ints, and its work beside them; its solution is the optimal set, counted
// apart.
constexpr double exact_bytes_per_item = 16.0;
// Two lists of 24-byte (weight, profit, changes) states (core_dp.cpp).
constexpr double bytes_per_exact_state = 48.0;
constexpr double thread_stack = 8.0 * 1024 * 1024;
// Room left for what the estimate does not count: the program, stdio, the
// allocator's own overhead.
constexpr double slack = 32.0 * 1024 * 1024;

constexpr double mebibyte = 1024.0 * 1024.0;
constexpr double arena_reserve = 128.0 * mebibyte;

// A file that cannot be opened gives an empty text, which the parsing below takes as no limit.
std::string read_text(const char* path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The number after "key:" in a /proc file, in bytes (the files give kB);
// below 0 when absent.
double field_bytes(const std::string& text, const char* key) {
    // The newline in front ties the key to the start of a line, and the one added to the text lets
    // the first line match too.
    std::string wanted = std::string("\n") + key + ":";
    std::string padded = "\n" + text;
    std::size_t at = padded.find(wanted);
    if (at == std::string::npos) {
        return -1;
    }
    double kilobytes = 0;
    if (std::sscanf(padded.c_str() + at + wanted.size(), "%lf", &kilobytes) != 1) {
        return -1;
    }
    return kilobytes * 1024.0;
}

double soft_limit(int resource) {
    struct rlimit limit {};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return -1;
    }
    return static_cast<double>(limit.rlim_cur);
}

// The cgroup the process belongs to, on the unified hierarchy ("0::/path").
std::string cgroup_folder() {
    std::string text = read_text("/proc/self/cgroup");
    std::size_t at = text.find("0::");
    if (at == std::string::npos) {
        return "";
    }
    std::size_t end = text.find('\n', at);
    return "/sys/fs/cgroup" + text.substr(at + 3, end == std::string::npos ? end : end - at - 3);
}

// Keeps the smaller of two room figures, below 0 meaning no limit.
void lower_to(double candidate, const char* name, double& room, const char*& limit) {
    if (candidate < 0) {
        return;
    }
    if (room < 0 || candidate < room) {
        room = candidate;
        limit = name;
    }
}

// An unknown use counts as 0. A use beyond the limit gives 0 and not a negative number, which
// lower_to would read as unlimited.
double remaining(double limit, double used) {
    if (limit < 0) {
        return -1;
    }
    double left = limit - (used < 0 ? 0 : used);
    return left < 0 ? 0 : left;
}

std::string megabytes(double bytes) {
    char text[32];
    std::snprintf(text, sizeof text, tr("%.0f MB"), bytes / mebibyte);
    return text;
}

}  // namespace

// With 30 runs, 4 methods, 1 instance, 1000 items and 64 bytes a result, solutions kept, the
// results table takes 120 * (64 + 24 + 4000) = 490560 bytes.
memory_estimate estimate_batch_memory(const batch_shape& shape) {
    memory_estimate e;
    double results = static_cast<double>(shape.runs) * static_cast<double>(shape.methods) *
                     static_cast<double>(shape.instances);
    double n = static_cast<double>(shape.max_items);
    double one_result = static_cast<double>(shape.result_bytes);
    if (shape.keeps_solutions) {
        one_result += vector_overhead + bytes_per_int * n;
    }
    e.results = results * one_result;
    e.instances = vector_overhead + bytes_per_int * n;
    // No more threads start than there are runs.
    double threads = shape.threads < 1 ? 1.0 : static_cast<double>(shape.threads);
    // Counted within one instance: 8 threads for 1 run of 3 methods are taken as 3, and an empty
    // batch still as 1.
    double tasks = static_cast<double>(shape.runs) * static_cast<double>(shape.methods);
    if (tasks < threads) {
        threads = tasks < 1 ? 1.0 : tasks;
    }
    double one_run = run_fixed + shape.run_bytes_per_item * n;
    if (shape.keeps_best) {
        one_run += vector_overhead + bytes_per_int * n;
    }
    e.runs = threads * one_run;
    if (shape.exact_max_states > 0) {
        e.exact = exact_bytes_per_item * n +
                  bytes_per_exact_state * static_cast<double>(shape.exact_max_states);
    }
    e.stacks = threads * thread_stack;
    return e;
}

// Starts from the cap and lowers it twice. With a cap of 1000000, 8 items and a weight sum of 500,
// the weights 0 to 500 allow 501 states and the subsets 2^8 = 256, so the result is 256. A
// negative n or weight_sum skips its bound.
std::int64_t exact_states_bound(std::int64_t max_states, long long n, long long weight_sum) {
    std::int64_t bound = max_states;
    if (weight_sum >= 0 && weight_sum < bound) {
        bound = weight_sum + 1;
    }
    if (n >= 0 && n < 62 && (std::int64_t{1} << n) < bound) {
        bound = std::int64_t{1} << n;
    }
    return bound;
}

memory_sources read_memory_sources() {
    memory_sources s;
    s.meminfo = read_text("/proc/meminfo");
    s.process_status = read_text("/proc/self/status");
    std::string folder = cgroup_folder();
    if (!folder.empty()) {
        s.cgroup_max = read_text((folder + "/memory.max").c_str());
        s.cgroup_current = read_text((folder + "/memory.current").c_str());
    }
    s.rlimit_as = soft_limit(RLIMIT_AS);
    s.rlimit_data = soft_limit(RLIMIT_DATA);
    return s;
}

memory_room memory_room_from(const memory_sources& s) {
    memory_room room;
    lower_to(field_bytes(s.meminfo, "MemAvailable"), tr("memoria livre da maquina"), room.resident,
             room.resident_limit);
    double cgroup_max = -1;
    double cgroup_current = 0;
    // Both files give plain bytes, unlike those in /proc. A memory.max of "max" is no number, so
    // the scan fails and the cgroup sets no limit.
    if (std::sscanf(s.cgroup_max.c_str(), "%lf", &cgroup_max) == 1 &&
        std::sscanf(s.cgroup_current.c_str(), "%lf", &cgroup_current) == 1) {
        lower_to(remaining(cgroup_max, cgroup_current), tr("limite do cgroup"), room.resident,
                 room.resident_limit);
    }
    lower_to(remaining(s.rlimit_data, field_bytes(s.process_status, "VmData")), "RLIMIT_DATA",
             room.address_space, room.address_space_limit);
    lower_to(remaining(s.rlimit_as, field_bytes(s.process_status, "VmSize")), "RLIMIT_AS",
             room.address_space, room.address_space_limit);
    return room;
}

// The address space is tested first, the resident memory once that passes, and message is written
// on a refusal alone. slack enters the test but not the figures shown: a need of 500 MB against
// 520 MB is refused, since 532 exceeds 520.
bool batch_memory_fits(const memory_estimate& estimate, const memory_room& room,
                       std::string& message) {
    double need = 0;
    double have = 0;
    const char* limit = "";
    if (room.address_space >= 0 && estimate.address_space() + slack > room.address_space) {
        need = estimate.address_space();
        have = room.address_space;
        limit = room.address_space_limit;
    } else if (room.resident >= 0 && estimate.resident() + slack > room.resident) {
        need = estimate.resident();
        have = room.resident;
        limit = room.resident_limit;
    } else {
        return true;
    }
    // The parts can add up to more than the total, which counts the larger of the exact solver and
    // the runs. The stacks are listed when they raise the need above the resident figure.
    message = tr("memoria insuficiente para o lote: precisa de cerca de ") + megabytes(need) +
              tr(" (tabela de resultados ") + megabytes(estimate.results) + tr(", otimo exato ") +
              megabytes(estimate.exact) + tr(", execucoes ") +
              megabytes(estimate.runs + estimate.instances) +
              (need > estimate.resident() ? tr(", pilhas das threads ") + megabytes(estimate.stacks)
                                          : std::string()) +
              tr("), mas ha ") + megabytes(have) + " (" + limit + ").";
    return false;
}

// The cap holds for arenas made after the call, so it belongs before the worker threads start.
void keep_arenas_within(const memory_estimate& estimate, const memory_room& room) {
    if (room.address_space < 0) {
        return;
    }
    double spare = room.address_space - estimate.address_space() - slack;
    // With 1 GB spare, 1024 / 128 gives 8 arenas and the main one makes 9; with nothing spare the
    // threads share the main arena. The ceiling of 1024 keeps the conversion to int in range.
    double arenas = spare > 0 ? spare / arena_reserve : 0;
#ifdef M_ARENA_MAX
    // The main arena is always there and counts.
    mallopt(M_ARENA_MAX, 1 + static_cast<int>(arenas < 1024 ? arenas : 1024));
#else
    (void)arenas;
#endif
}
