// What a method is to the programs that run it: its names, its place in the
// menu, whether it needs a start, its parameters, and the function that runs
// it. Every method, built in or added by a caller, is one of these; the menu
// and the batch only look them up and call them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mochila/instance.h"
#include "mochila/parameters.h"
#include "mochila/run_context.h"

// Without a current solution a guarded method is refused with one of two
// messages, which differ by a dash.
enum class start_guard { none, six_dashes, seven_dashes };

// What a method's run gets. It leaves its final solution, objective and
// weight in state; it counts its evaluations and notes its improvements
// through mochila/evaluations.h (so a budget cuts it), draws from the thread's
// generator (seeded with seed), pauses and fails through report.
struct method_call {
    const instance& inst;
    run_state& state;
    const parameter_values& values;  // by the columns of its parameter rows
    std::uint32_t seed;
    run_reporter& report;
};

// Thrown by a method whose run is to be kept, marked as failed, while the batch
// goes on (a command run as a method that broke its protocol): the run is in
// the CSV with this status and message and out of every statistic.
struct failed_run {
    std::string status;   // the CSV's status column: "timeout"
    std::string message;  // why, in a line
};

struct method_descriptor {
    std::string name;          // on the command line and in the CSV: "descida1"
    std::string display_name;  // "descida com amostra de 1 flip"
    int menu_option = 0;       // 0: not in the menu
    int sub_choice = 0;        // the reply to the option's sub-menu; 0 when it has none
    start_guard guard = start_guard::none;
    bool needs_start = false;  // a batch run makes an initial solution first
    // Its parameters; a row another method has too (same column) is the
    // same parameter, given once and read by both.
    std::vector<parameter_row> parameters;
    // Whether, with these values, the clock is what stops it (its results
    // then depend on the machine); never when empty.
    std::function<bool(const parameter_values&)> stops_on_clock;
    // How long each run lasts with these values, for the batch's report
    // ("100 ciclos completos por execucao"); none when empty.
    std::function<std::string(const parameter_values&)> run_length;
    // What one counted evaluation is for it, in a sentence for the reader of
    // the results: equal counts are not equal work ("uma construção inteira",
    // "um flip pontuado em tempo constante"). In UTF-8, where a no-break
    // space (U+00A0) or hyphen (U+2011) keeps a group such as O(n log n) on
    // one line; none when empty.
    std::string evaluation_cost;
    // With these values, the most memory one run holds at once, in bytes per
    // item of the instance (its solutions, moves, population, its result
    // until measured), for the batch's estimate before it starts; when empty,
    // default_bytes_per_item.
    std::function<double(const parameter_values&)> bytes_per_item;
    std::function<void(const method_call&)> run;
};

using method_list = std::vector<method_descriptor>;

// A descriptor with its names and its place: the menu's option and sub-choice
// (0: none), the guard, and whether a batch run makes a start first. Its
// parameters and run come next.
method_descriptor describe_method(const std::string& name, const std::string& display_name,
                                  int menu_option, int sub_choice, start_guard guard,
                                  bool needs_start);

// Gives the method the rows of table, and a run that calls run(call, p) with
// the parameters struct p that the call's values make.
template <typename P, typename Run>
void set_parameters_and_run(method_descriptor& method, const parameter_table<P>& table, Run run) {
    method.parameters = rows_of(table);
    method.run = [table, run](const method_call& call) {
        run(call, read_parameters(table, call.values));
    };
}

// nullptr when no method has that name, or sits at that menu place.
const method_descriptor* find_method(const method_list& methods, const std::string& name);
const method_descriptor* find_menu_method(const method_list& methods, int menu_option,
                                          int sub_choice);

bool stops_on_clock(const method_descriptor& method, const parameter_values& values);
// What a method that does not say holds, generously: more than any built-in
// method but the genetic algorithm with a large population.
constexpr double default_bytes_per_item = 96;
double bytes_per_item(const method_descriptor& method, const parameter_values& values);
// Whether the method has a row with this column.
bool uses_parameter(const method_descriptor& method, const std::string& column);

// What makes a list unusable: a method without a name or a run, a name given
// twice or with a comma (--methods separates by commas), a column whose
// rows disagree on the option. "" for a good list.
std::string method_list_error(const method_list& methods);
