#include "console/dispatch.h"

#include "console/menu.h"
#include "console/start_up.h"
#include "methods/builtin_methods.h"
#include "methods/run_method.h"
#include "methods/starts.h"
#include "runtime/io.h"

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
