#include "console/dispatch.h"

#include <utility>
#include <vector>

#include "console/menu.h"
#include "core/io.h"
#include "core/random.h"
#include "instances/read_instance.h"
#include "methods/builtin_methods.h"
#include "methods/run_method.h"
#include "methods/starts.h"

namespace {

// fo == 0 stands for "no current solution"; the pause takes the reply's line end.
bool has_solution(const run_state& state, start_guard kind, run_reporter& report) {
    if (kind == start_guard::none || state.fo != 0) {
        return true;
    }
    if (kind == start_guard::six_dashes) {
        out_printf("\n ----- Gere uma solucao inicial ------\n");
    } else {
        out_printf("\n ----- Gere uma solucao inicial -------\n");
    }
    report.pause();
    return false;
}

// start_up for an instance file: the same seeding, and the same pause and
// status 1 on a failure, with the reader's message.
void start_up_from_file(instance& inst, run_state& state, const std::string& path,
                        run_reporter& report) {
    seed_generator(default_seed);
    std::vector<instance_data> read;
    std::string error;
    std::string failure;
    if (!read_instance_file(path, instance_format::automatic, read, error)) {
        failure = error + "\n";
    } else if (read.size() != 1) {
        failure = path + ": a colecao tem " + std::to_string(read.size()) +
                  " instancias; o menu le uma so.\n";
    } else if (read[0].weights.size() < 2) {
        // The sampled descent and VND would never end on one item.
        failure = path + ": a instancia tem 1 item; os metodos precisam de ao menos 2.\n";
    } else if (!fits_64_bit_arithmetic(read[0].weights, read[0].benefits,
                                       static_cast<int>(read[0].weights.size()),
                                       read[0].capacity)) {
        failure = "Instancia grande demais para aritmetica de 64 bits.\n";
    }
    if (!failure.empty()) {
        report.fail(failure.c_str(), true);
    }
    inst = make_instance(std::move(read[0].weights), std::move(read[0].benefits),
                         read[0].capacity);
    reset_run_state(inst, state);
}

}  // namespace

bool dispatch_choice(int choice, instance& inst, run_state& state, const parameter_values& values,
                     run_reporter& report) {
    if (choice == 1) {
        int reply = initial_solution_menu();
        if (reply == menu_end_of_input) {
            return false;
        }
        make_initial_solution(find_menu_start(reply)->kind, inst, state);
        return true;
    }
    // An option with a sub-menu asks it before the guard looks at the solution.
    int sub_choice = 0;
    if (choice == 2) {
        sub_choice = descent_menu();
        if (sub_choice == menu_end_of_input) {
            return false;
        }
    }
    const method_descriptor* method = find_menu_method(builtin_methods(), choice, sub_choice);
    if (method == nullptr) {
        return false;  // choice 0
    }
    if (has_solution(state, method->guard, report)) {
        run_method(*method, inst, state, values, report);
    }
    return true;
}

void menu_loop(instance& inst, run_state& state, const parameter_values& values,
               run_reporter& report) {
    for (;;) {
        int choice = main_menu();
        if (choice == menu_end_of_input || !dispatch_choice(choice, inst, state, values, report)) {
            return;
        }
    }
}

int run_program(run_reporter& report, const parameter_values& values,
                const std::string& instance_path) {
    instance inst;
    run_state state;
    return run_to_status([&]() {
        if (instance_path.empty()) {
            start_up(inst, state);
        } else {
            start_up_from_file(inst, state, instance_path, report);
        }
        menu_loop(inst, state, values, report);
        shut_down(inst, state);
        out_flush();
    });
}
