#include "core/instance.h"

#include <sys/stat.h>

#include <cctype>
#include <climits>
#include <cstdio>

#include "core/io.h"
#include "core/random.h"
#include "core/vectors.h"

namespace {

// Every instance failure shows its message, waits for one key and ends the run.
[[noreturn]] void fail_after_pause() {
    pause_key();
    end_run(1);
}

[[noreturn]] void cannot_open(const char* path) {
    out_printf("O Arquivo %s nao pode ser aberto.\n", path);
    fail_after_pause();
}

[[noreturn]] void invalid_value(const char* path) {
    out_printf("O Arquivo %s contem valor invalido.\n", path);
    fail_after_pause();
}

// One integer token as fscanf("%d") would take it. Returns false at the end of
// the file or at text that is not an integer. Sets fits to false when the value
// lies outside the int range (the digits are consumed all the same).
bool read_integer(std::FILE* file, long long& value, bool& fits) {
    int c = std::getc(file);
    while (c != EOF && std::isspace(c)) {
        c = std::getc(file);
    }
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = std::getc(file);
    }
    if (c == EOF || !std::isdigit(c)) {
        return false;
    }
    long long magnitude = 0;
    fits = true;
    while (c != EOF && std::isdigit(c)) {
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > static_cast<long long>(INT_MAX) + 1) {
            fits = false;
            magnitude = static_cast<long long>(INT_MAX) + 1;
        }
        c = std::getc(file);
    }
    if (c != EOF) {
        std::ungetc(c, file);
    }
    value = negative ? -magnitude : magnitude;
    if (value > INT_MAX) {
        fits = false;
    }
    return true;
}

}  // namespace

bool read_vector_file(const char* path, std::vector<int>& v, int n) {
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) {
        cannot_open(path);
    }
    // A directory opens on this system but cannot be read as a file.
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(file);
        cannot_open(path);
    }
    bool valid = true;
    int stored = 0;
    long long value = 0;
    bool fits = true;
    while (stored < n && read_integer(file, value, fits)) {
        if (!fits || value < 0) {
            valid = false;
        } else {
            v[stored] = static_cast<int>(value);
        }
        stored++;
    }
    bool read_error = std::ferror(file) != 0;
    std::fclose(file);
    if (read_error) {
        cannot_open(path);
    }
    return valid;
}

bool fits_32_bit_arithmetic(const std::vector<int>& weights, const std::vector<int>& benefits,
                            int n, int capacity) {
    long long w = 0;
    long long b = 0;
    for (int i = 0; i < n; i++) {
        w += weights[i];
        b += benefits[i];
    }
    long long over = w > capacity ? w - capacity : 0;
    if (over == 0) {
        return b <= INT_MAX;
    }
    // Test w first so that w * over cannot overflow 64 bits.
    if (w > INT_MAX) {
        return false;
    }
    return w * over + b <= INT_MAX;
}

void reset_run_state(const instance& inst, run_state& state) {
    state.s = alloc_vector(inst.n);
    state.grasp_best = alloc_vector(inst.n);
    state.grasp_best_fo = nothing_recorded;
    state.fo = 0;
    state.peso = 0;
    state.inviabilidade = 0;
}

void start_up(instance& inst, run_state& state, const char* weights_path, const char* benefits_path,
              int n, int capacity) {
    seed_generator(default_seed);
    inst.n = n;
    inst.capacity = capacity;
    reset_run_state(inst, state);
    inst.weights = alloc_vector(n);
    inst.benefits = alloc_vector(n);
    zero_vector(inst.weights, n);
    zero_vector(inst.benefits, n);
    bool weights_valid = read_vector_file(weights_path, inst.weights, n);
    bool benefits_valid = read_vector_file(benefits_path, inst.benefits, n);
    if (!weights_valid) {
        invalid_value(weights_path);
    }
    if (!benefits_valid) {
        invalid_value(benefits_path);
    }
    if (!fits_32_bit_arithmetic(inst.weights, inst.benefits, n, capacity)) {
        out_printf("Instancia grande demais para aritmetica de 32 bits.\n");
        fail_after_pause();
    }
    inst.penalty = sum_vector(inst.weights, n);
}

void shut_down(instance& inst, run_state& state) {
    free_vector(state.s);
    free_vector(state.grasp_best);
    free_vector(inst.weights);
    free_vector(inst.benefits);
}
