// The main loop: menu, guard, and the call of each method with the menu's
// parameters.
#pragma once

#include <string>

#include "model/instance.h"
#include "model/parameters.h"
#include "runtime/run_context.h"

// Acts on one main-menu choice. Returns false when the run is to end (choice 0,
// or input ended inside a sub-menu). values may change a method's parameters
// from the menu's (a test, a benchmark); report is the run's.
bool dispatch_choice(int choice, instance& inst, run_state& state, const parameter_values& values,
                     run_reporter& report);

// Shows the main menu and dispatches until choice 0 or the end of input.
void menu_loop(instance& inst, run_state& state, const parameter_values& values,
               run_reporter& report);

// The whole program on the console: start-up, menu loop, shut-down. Returns the
// exit status. With an instance path the instance comes from that file (single
// or collection format, one instance) instead of the two files.
int run_program(run_reporter& report, const parameter_values& values = {},
                const std::string& instance_path = "");
