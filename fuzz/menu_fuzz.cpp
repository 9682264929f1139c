// Drives the whole menu loop from arbitrary bytes as standard input: replies,
// junk and pauses all come from the same bytes, output goes nowhere.
//
// Input layout: a first byte of 0x00 or 0x01 makes the next 100 bytes an
// instance of its own (50 weights, then 50 benefits; missing bytes are 0, as a
// short file leaves them); 0x00 keeps every value a byte, 0x01 multiplies the
// weights by 2^18 and the benefits by 2^23 so that objectives run close to the
// 64-bit bound (an instance past it is skipped, as start-up refuses it). Any other
// first byte runs the shipped example instance and every byte is input.
//
// After the loop ends, the current solution must still agree with its figures:
// every method promises fo and peso equal to what evaluating s from scratch gives.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "console/dispatch.h"
#include "model/instance.h"
#include "model/solution.h"
#include "runtime/io.h"
#include "runtime/random.h"
#include "runtime/run_context.h"

namespace {

const int example_weights[default_item_count] = {32, 13, 6,  34, 14, 31, 34, 35, 10, 25, 7,  11, 22,
                                                 39, 11, 31, 15, 6,  3,  28, 7,  15, 40, 12, 8,  11,
                                                 31, 21, 18, 7,  5,  2,  37, 1,  3,  1,  33, 8,  37,
                                                 8,  6,  36, 33, 31, 28, 15, 25, 13, 27, 37};
const int example_benefits[default_item_count] = {
    36, 3, 5,  3,  11, 1,  4, 33, 33, 20, 12, 34, 31, 39, 30, 7,  6, 3,  33, 2,  32, 1, 29, 30, 26,
    10, 5, 25, 39, 29, 25, 6, 13, 1,  28, 6,  12, 25, 14, 1,  21, 9, 18, 14, 33, 12, 9, 15, 14, 26};

// The tabu search really writes its trace, to a file of this process alone.
const char* trace_path() {
    static const std::string path = [] {
        std::string p = (std::filesystem::temp_directory_path() /
                         ("mochila-fuzz-" + std::to_string(getpid()) + "-valordefoBT.out"))
                            .string();
        std::atexit([] { std::remove(trace_path()); });
        return p;
    }();
    return path.c_str();
}

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "menu_fuzz: %s\n", what);
    std::abort();
}

// The instance built in memory from a prefix of the bytes; used is how many
// leading bytes it took. False when start-up would refuse the instance.
bool build_instance(const std::uint8_t* data, std::size_t size, instance& inst, std::size_t& used) {
    int n = default_item_count;
    std::vector<int> weights(example_weights, example_weights + n);
    std::vector<int> benefits(example_benefits, example_benefits + n);
    used = 0;
    if (size > 0 && data[0] <= 1) {
        int weight_scale = data[0] == 0 ? 1 : 1 << 18;
        int benefit_scale = data[0] == 0 ? 1 : 1 << 23;
        used = 1;
        std::fill(weights.begin(), weights.end(), 0);
        std::fill(benefits.begin(), benefits.end(), 0);
        for (int i = 0; i < 2 * n && used < size; i++, used++) {
            if (i < n) {
                weights[i] = data[used] * weight_scale;
            } else {
                benefits[i - n] = data[used] * benefit_scale;
            }
        }
    }
    if (!fits_64_bit_arithmetic(weights, benefits, n, default_capacity)) {
        return false;
    }
    inst = make_instance(std::move(weights), std::move(benefits), default_capacity);
    return true;
}

void check_current_solution(const instance& inst, const run_state& state) {
    for (int i = 0; i < inst.n; i++) {
        if (state.s[i] != 0 && state.s[i] != 1) {
            fault("the current solution holds a value other than 0 and 1");
        }
    }
    long long peso = total_weight(state.s, inst.n, inst.weights);
    if (peso != state.peso) {
        fault("peso differs from the weight of the current solution");
    }
    long long fo =
        objective(state.s, inst.n, inst.benefits, excess(peso, inst.capacity), inst.penalty);
    if (fo != state.fo) {
        fault("fo differs from the objective of the current solution");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    instance inst;
    std::size_t used = 0;
    if (!build_instance(data, size, inst, used)) {
        return 0;
    }

    parameter_values values;
    // Exactly one cycle, whatever the clock says: a limit of 0 would allow none.
    values.set("vns_time", 1e-9);
    values.set("vns_cycles", 1LL);
    values.set("tabu_trace", std::string(trace_path()));

    std::FILE* input = nullptr;
    if (size > used) {
        input = fmemopen(const_cast<std::uint8_t*>(data + used), size - used, "r");
        if (input == nullptr) {
            fault("fmemopen failed");
        }
    }
    run_state state;
    {
        run_settings settings = run_settings::console(output_sink::nowhere(), input);
        settings.seed = default_seed;
        run_context context(settings);
        reset_run_state(inst, state);
        // No input may end the run: memory and the trace file are always there.
        if (run_to_status([&]() { menu_loop(inst, state, values, context.report()); }) != 0) {
            fault("the run ended with a failure");
        }
    }
    check_current_solution(inst, state);
    shut_down(inst, state);
    if (input != nullptr) {
        std::fclose(input);
    }
    return 0;
}
