#include "console/start_up.h"

#include <utility>
#include <vector>

#include "instances/read_instance.h"
#include "instances/two_files.h"
#include "instances/usable.h"
#include "runtime/printable.h"
#include "runtime/random.h"

void start_up(instance& inst, run_state& state, const char* weights_path, const char* benefits_path,
              int n, long long capacity) {
    seed_generator(default_seed);
    std::string failure;
    // An instance past 64 bits runs in 128-bit arithmetic (model/instance.h).
    if (!load_instance(weights_path, benefits_path, n, capacity, inst, failure,
                       arithmetic_width::bits_128)) {
        current_reporter().fail(failure.c_str(), true);
    }
    reset_run_state(inst, state);
}

void start_up_from_file(instance& inst, run_state& state, const std::string& path,
                        run_reporter& report) {
    seed_generator(default_seed);
    std::vector<instance_data> read;
    std::string error;
    std::string failure;
    if (!read_instance_file(path, builtin_formats(), nullptr, read, error)) {
        failure = error + "\n";
    } else if (read.size() != 1) {
        failure = printable_name(path) + ": a colecao tem " + std::to_string(read.size()) +
                  " instancias; o menu le uma so.\n";
    } else {
        usability verdict = check_usable(read[0].weights, read[0].benefits, read[0].capacity,
                                         arithmetic_width::bits_128);
        // The arithmetic's refusal is the two files' own sentence, without the file.
        // Kept though int items never need more than 128 bits (model/instance.h),
        // so no instance reaches it.
        if (verdict == usability::too_few_items) {
            failure = printable_name(path) + ": " +
                      usability_message(verdict, read[0].weights.size()) + "\n";
        } else if (verdict == usability::too_large) {
            failure = usability_message(verdict, read[0].weights.size()) + "\n";
        }
    }
    if (!failure.empty()) {
        report.fail(failure.c_str(), true);
    }
    inst = make_instance(std::move(read[0].weights), std::move(read[0].benefits), read[0].capacity);
    reset_run_state(inst, state);
}
