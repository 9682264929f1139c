#include "core/instance.h"

#include <sys/stat.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "core/io.h"
#include "core/random.h"
#include "core/run_context.h"
#include "core/vectors.h"

namespace {

// The texts of "O Arquivo %s nao pode ser aberto.\n" and "O Arquivo %s contem
// valor invalido.\n" for a path.
std::string cannot_open_message(const char* path) {
    return std::string("O Arquivo ") + path + " nao pode ser aberto.\n";
}

std::string invalid_value_message(const char* path) {
    return std::string("O Arquivo ") + path + " contem valor invalido.\n";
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

vector_file_status read_vector_file(const char* path, std::vector<int>& v, int n) {
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) {
        return vector_file_status::cannot_open;
    }
    // A directory opens on this system but cannot be read as a file.
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(file);
        return vector_file_status::cannot_open;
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
        return vector_file_status::cannot_open;
    }
    return valid ? vector_file_status::ok : vector_file_status::invalid_value;
}

bool fits_64_bit_arithmetic(const std::vector<int>& weights, const std::vector<int>& benefits,
                            int n, long long capacity) {
    // Each sum is of at most n ints below 2^31, far from 2^63.
    long long w = 0;
    long long b = 0;
    for (int i = 0; i < n; i++) {
        w += weights[i];
        b += benefits[i];
    }
    long long over = w > capacity ? w - capacity : 0;
    // Divide before multiplying, so that the test itself cannot overflow.
    if (over != 0 && w > (LLONG_MAX - b) / over) {
        return false;
    }
    return w * over <= LLONG_MAX - b;
}

void reset_run_state(const instance& inst, run_state& state) {
    state.s = alloc_vector(inst.n);
    state.grasp_best = alloc_vector(inst.n);
    state.grasp_best_fo = nothing_recorded;
    state.fo = 0;
    state.peso = 0;
    state.inviabilidade = 0;
}

instance make_instance(std::vector<int> weights, std::vector<int> benefits, long long capacity) {
    // Every method reads both vectors up to n.
    if (benefits.size() != weights.size()) {
        throw std::invalid_argument("make_instance: as many benefits as weights are needed");
    }
    instance inst;
    inst.n = static_cast<int>(weights.size());
    inst.capacity = capacity;
    inst.weights = std::move(weights);
    inst.benefits = std::move(benefits);
    inst.penalty = sum_vector(inst.weights, inst.n);
    return inst;
}

bool load_instance(const char* weights_path, const char* benefits_path, int n, long long capacity,
                   instance& inst, std::string& failure) {
    std::vector<int> weights = alloc_vector(n);
    std::vector<int> benefits = alloc_vector(n);
    // Both files are read before either is judged, so a file that cannot be
    // opened is reported before a value that is invalid.
    vector_file_status weights_read = read_vector_file(weights_path, weights, n);
    if (weights_read == vector_file_status::cannot_open) {
        failure = cannot_open_message(weights_path);
        return false;
    }
    vector_file_status benefits_read = read_vector_file(benefits_path, benefits, n);
    if (benefits_read == vector_file_status::cannot_open) {
        failure = cannot_open_message(benefits_path);
        return false;
    }
    if (weights_read == vector_file_status::invalid_value) {
        failure = invalid_value_message(weights_path);
        return false;
    }
    if (benefits_read == vector_file_status::invalid_value) {
        failure = invalid_value_message(benefits_path);
        return false;
    }
    if (!fits_64_bit_arithmetic(weights, benefits, n, capacity)) {
        failure = "Instancia grande demais para aritmetica de 64 bits.\n";
        return false;
    }
    inst = make_instance(std::move(weights), std::move(benefits), capacity);
    return true;
}

void start_up(instance& inst, run_state& state, const char* weights_path, const char* benefits_path,
              int n, long long capacity) {
    seed_generator(default_seed);
    std::string failure;
    if (!load_instance(weights_path, benefits_path, n, capacity, inst, failure)) {
        current_reporter().fail(failure.c_str(), true);
    }
    reset_run_state(inst, state);
}

void shut_down(instance& inst, run_state& state) {
    free_vector(state.s);
    free_vector(state.grasp_best);
    free_vector(inst.weights);
    free_vector(inst.benefits);
}
