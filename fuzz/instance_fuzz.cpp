// Start-up on instance files of arbitrary bytes, checked against a reading of
// the same bytes done independently with strtoll: the values stored, the
// penalty, and the exact message and status of every rejected file.
//
// Input layout: the bytes before the first NUL are the weights file, the bytes
// after it the benefits file; without a NUL both files hold all the bytes.
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "console/start_up.h"
#include "model/instance.h"
#include "reference_integer.h"
#include "runtime/io.h"
#include "runtime/run_context.h"

namespace {

std::string temp_file(const char* name) {
    return (std::filesystem::temp_directory_path() /
            ("mochila-fuzz-" + std::to_string(getpid()) + "-" + name))
        .string();
}

const std::string& weights_path() {
    static const std::string path = temp_file("peso50.txt");
    return path;
}

const std::string& benefits_path() {
    static const std::string path = temp_file("beneficio50.txt");
    return path;
}

void remove_files() {
    std::remove(weights_path().c_str());
    std::remove(benefits_path().c_str());
}

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "instance_fuzz: %s\n", what);
    std::abort();
}

void write_file(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        fault("cannot write a temporary file");
    }
}

struct expected_file {
    std::vector<long long> values;  // up to n, zero-padded
    bool valid = true;
};

// The reading rules, done another way (reference_integer.h).
expected_file reference_read(const std::uint8_t* data, std::size_t size, int n) {
    expected_file result;
    result.values.assign(static_cast<std::size_t>(n), 0);
    std::string text(reinterpret_cast<const char*>(data), size);
    const char* p = text.c_str();
    long long value = 0;
    bool fits = true;
    for (int stored = 0; stored < n && reference_integer(p, value, fits); stored++) {
        if (!fits) {
            result.valid = false;
        } else {
            result.values[static_cast<std::size_t>(stored)] = value;
        }
    }
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::atexit(remove_files);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t* nul = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    std::size_t weights_size = nul != nullptr ? static_cast<std::size_t>(nul - data) : size;
    const std::uint8_t* benefits_data = nul != nullptr ? nul + 1 : data;
    std::size_t benefits_size = nul != nullptr ? size - weights_size - 1 : size;
    write_file(weights_path(), data, weights_size);
    write_file(benefits_path(), benefits_data, benefits_size);

    const int n = default_item_count;
    const int capacity = default_capacity;
    expected_file w = reference_read(data, weights_size, n);
    expected_file b = reference_read(benefits_data, benefits_size, n);
    std::string expected_output;
    if (!w.valid) {
        expected_output = "O Arquivo " + weights_path() + " contem valor invalido.\n";
    } else if (!b.valid) {
        expected_output = "O Arquivo " + benefits_path() + " contem valor invalido.\n";
    } else {
        __int128 sum_w = 0;
        __int128 sum_b = 0;
        for (int i = 0; i < n; i++) {
            sum_w += w.values[static_cast<std::size_t>(i)];
            sum_b += b.values[static_cast<std::size_t>(i)];
        }
        __int128 over = sum_w > capacity ? sum_w - capacity : 0;
        if (sum_w * over + sum_b > LLONG_MAX) {
            expected_output = "Instancia grande demais para aritmetica de 64 bits.\n";
        }
    }

    instance inst;
    run_state state;
    std::string output;
    int status = -1;
    {
        run_context context(run_settings::console(output_sink::to_string(&output), nullptr));
        status = run_to_status([&]() {
            start_up(inst, state, weights_path().c_str(), benefits_path().c_str(), n, capacity);
            return -1;
        });
    }

    if (output != expected_output) {
        std::fprintf(stderr, "expected output: [%s]\nactual output:   [%s]\n",
                     expected_output.c_str(), output.c_str());
        fault("start-up printed something other than expected");
    }
    if (expected_output.empty()) {
        if (status != -1) {
            fault("start-up failed on a valid instance");
        }
        long long penalty = 0;
        for (int i = 0; i < n; i++) {
            std::size_t k = static_cast<std::size_t>(i);
            if (inst.weights[k] != w.values[k] || inst.benefits[k] != b.values[k]) {
                fault("a value stored differs from the file");
            }
            penalty += inst.weights[k];
        }
        if (inst.penalty != penalty || state.fo != 0 || state.peso != 0 ||
            state.inviabilidade != 0 || state.grasp_best_fo != nothing_recorded ||
            static_cast<int>(state.s.size()) != n ||
            static_cast<int>(state.grasp_best.size()) != n) {
            fault("the instance or the run state is not as start-up leaves them");
        }
        shut_down(inst, state);
    } else if (status != 1) {
        fault("a rejected instance did not end with status 1");
    }
    return 0;
}
