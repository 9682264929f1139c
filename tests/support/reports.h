// The closing reports of the methods as the console must show them, written
// out here rather than taken from the code under test.
#pragma once

#include <string>
#include <vector>

#include "model/instance.h"

// The separator line that opens and closes a report block (inline, so that
// tables of expected output built at start-up may use it).
inline const std::string report_separator = std::string(49, '-') + "\n";

// The title line of the closing report of a method, by its name. The VNS
// names its time limit: see vns_title.
std::string method_title(const std::string& method);
std::string vns_title(const std::string& seconds_shown);

// A closing report: title, objective, weight and excess over the capacity.
std::string report_block(const std::string& title, long long fo, long long peso,
                         long long capacity);

// What the menu's random start prints for the solution it made.
std::string random_start_report(const run_state& st);

// A solution one item a line, as the closing reports of the tabu search, the
// annealing and the genetic algorithm list it.
std::string solution_listing(const std::vector<int>& s);
