// The menu's first option: the three initial solutions, in the order of its
// sub-menu's replies. The batch makes the same starts for the methods that
// need one.
#pragma once

#include <array>
#include <string>

#include "model/instance.h"
#include "mochila/run.h"  // start_kind
constexpr int start_count = 3;

struct start_info {
    start_kind kind;
    int menu_reply;
    const char* cli_name;
    const char* display_name;
    // What making it counts, one evaluation, is: a method's own evaluations
    // (method_descriptor::evaluation_cost) come after it. In UTF-8.
    const char* evaluation_cost;
};

const std::array<start_info, start_count>& start_table();
const start_info& start_row(start_kind kind);
// nullptr when no start has that name, or answers that reply.
const start_info* find_start(const std::string& cli_name);
const start_info* find_menu_start(int menu_reply);

// One of the starts on the run state, with its report.
void make_initial_solution(start_kind kind, const instance& inst, run_state& state);
