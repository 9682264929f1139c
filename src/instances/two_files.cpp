#include "instances/two_files.h"

#include <sys/stat.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <utility>

#include "instances/usable.h"
#include "runtime/printable.h"
#include "runtime/vectors.h"

namespace {

// The texts of "O Arquivo %s nao pode ser aberto.\n" and "O Arquivo %s contem
// valor invalido.\n" for a path.
std::string cannot_open_message(const char* path) {
    return std::string("O Arquivo ") + printable_name(path) + " nao pode ser aberto.\n";
}

std::string invalid_value_message(const char* path) {
    return std::string("O Arquivo ") + printable_name(path) + " contem valor invalido.\n";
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

bool load_instance(const char* weights_path, const char* benefits_path, int n, long long capacity,
                   instance& inst, std::string& failure, arithmetic_width widest) {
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
    usability verdict = check_usable(weights, benefits, capacity, widest);
    if (verdict != usability::usable) {
        failure = usability_message(verdict, weights.size()) + "\n";
        return false;
    }
    inst = make_instance(std::move(weights), std::move(benefits), capacity);
    return true;
}
