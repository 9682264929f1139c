// The one-file instance readers and the two-file diagnostics on arbitrary
// bytes: no crash or leak, every accepted instance consistent and surviving a
// round trip through the single-file writer, detection agreeing with the
// explicit formats, and the two-file report agreeing with an independent
// strtoll reading of the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "instances/read_instance.h"
#include "instances/single_file.h"
#include "instances/two_file_check.h"
#include "reference_integer.h"

namespace {

const std::string file_name = "f.txt";

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "instance_formats_fuzz: %s\n", what);
    std::abort();
}

bool same_instance(const instance_data& a, const instance_data& b) {
    return a.weights == b.weights && a.benefits == b.benefits && a.capacity == b.capacity &&
           a.known_solution == b.known_solution && a.known_optimum == b.known_optimum;
}

void check_instance(const instance_data& inst) {
    if (inst.weights.empty() || inst.weights.size() != inst.benefits.size() || inst.capacity < 0) {
        fault("an accepted instance has no items, unequal lists or a negative capacity");
    }
    for (std::size_t i = 0; i < inst.weights.size(); i++) {
        if (inst.weights[i] < 0 || inst.benefits[i] < 0) {
            fault("an accepted instance has a negative value");
        }
    }
    if (!inst.known_solution.empty()) {
        if (inst.known_solution.size() != inst.weights.size()) {
            fault("a known solution of the wrong size");
        }
        for (int x : inst.known_solution) {
            if (x != 0 && x != 1) {
                fault("a known solution entry other than 0 or 1");
            }
        }
        solution_totals totals = known_solution_totals(inst);
        if (totals.weight > inst.capacity || inst.known_optimum != totals.benefit) {
            fault("a known solution that is infeasible or not worth the known optimum");
        }
    } else if (inst.known_optimum.has_value()) {
        fault("a known optimum without its solution");
    }
    instance_data back;
    std::string error;
    if (!read_single_file_bytes(single_file_text(inst), file_name, back, error) ||
        !same_instance(inst, back)) {
        fault("an accepted instance does not survive the single-file round trip");
    }
}

// The built-in rows, by name.
const instance_format* single_format() {
    return find_format(builtin_formats(), "single");
}

const instance_format* collection_format() {
    return find_format(builtin_formats(), "collection");
}

// Reads in one format; checks the outcome's shape and returns whether it succeeded.
bool read_checked(std::string_view bytes, const instance_format* format,
                  std::vector<instance_data>& out, std::string& error) {
    bool ok = read_instance_bytes(bytes, file_name, builtin_formats(), format, out, error);
    if (ok) {
        if (out.empty() || (format == single_format() && out.size() != 1)) {
            fault("a successful reading with a wrong number of instances");
        }
        for (const instance_data& inst : out) {
            check_instance(inst);
        }
    } else if (!out.empty() || error.compare(0, file_name.size() + 1, file_name + ":") != 0) {
        fault("a failed reading left instances or a message that does not name the file");
    }
    return ok;
}

struct reference_count {
    std::int64_t integers = 0;
    bool invalid = false;
    bool text = false;
};

// The two-file reader's rules done another way (reference_integer.h), going on
// past n to count every integer before the text that stops the reading.
reference_count reference_read(std::string_view bytes, int n) {
    reference_count result;
    std::string text(bytes);
    const char* p = text.c_str();
    long long value = 0;
    bool fits = true;
    while (reference_integer(p, value, fits)) {
        if (result.integers < n && !fits) {
            result.invalid = true;
        }
        result.integers++;
    }
    result.text = static_cast<std::size_t>(p - text.c_str()) < text.size();
    return result;
}

void check_two_file(std::string_view bytes, int n) {
    two_file_report report = check_two_file_bytes(bytes, file_name, n);
    reference_count expected = reference_read(bytes, n);
    if (report.integers != expected.integers || report.invalid_value != expected.invalid ||
        (report.text_line != 0) != expected.text) {
        fault("the two-file report differs from the reference reading");
    }
    if (report.stored != (expected.integers < n ? expected.integers : n) ||
        report.strict_ok != report.warnings.empty() ||
        report.warnings.empty() !=
            (expected.integers == n && !expected.text && !expected.invalid)) {
        fault("the two-file report is not consistent with its counts");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<instance_data> single;
    std::vector<instance_data> collection;
    std::vector<instance_data> automatic;
    std::string error;
    bool single_ok = read_checked(bytes, single_format(), single, error);
    bool collection_ok = read_checked(bytes, collection_format(), collection, error);
    bool automatic_ok = read_checked(bytes, nullptr, automatic, error);

    const instance_format* detected = detect_format(builtin_formats(), bytes);
    bool expected_ok = detected == single_format()       ? single_ok
                       : detected == collection_format() ? collection_ok
                                                         : false;
    if (automatic_ok != expected_ok || (single_ok && collection_ok)) {
        fault("automatic reading disagrees with the detected format");
    }
    if (automatic_ok) {
        const std::vector<instance_data>& same =
            detected == single_format() ? single : collection;
        for (std::size_t i = 0; i < same.size(); i++) {
            if (!same_instance(same[i], automatic[i]) || same[i].name != automatic[i].name) {
                fault("automatic reading gave other instances than the detected format");
            }
        }
    }

    check_two_file(bytes, 50);
    check_two_file(bytes, static_cast<int>(size % 7));
    return 0;
}
