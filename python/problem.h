// What the module shares between its files: the instance as Python sees it,
// the problem object a method in Python evaluates its solutions with, and a
// method written in Python as a descriptor the batch runs.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "mochila/mochila.h"

namespace py = pybind11;

// An instance and, when it was read from a file, that file: a batch names it
// by its file, as the batch program does.
struct py_instance {
    instance_data data;
    std::string path;  // "" for one made or generated here
};

// One or more 0/1 values per item, from a sequence or an array of any number
// type; std::invalid_argument when the length or a value is wrong.
std::vector<int> solution_from(const py::handle& x, int n);
py::array_t<bool> bool_array(const std::vector<int>& s);
py::array_t<long long> int_array(const std::vector<int>& v);
// An objective as a Python int, exact past 64 bits.
py::int_ python_int(wide_int v);

// The problem a method evaluates its solutions on. Bound to a run of the
// batch, its evaluations are the run's (counted on the thread, under the
// run's budget); made alone, it keeps its own count under its own budget.
// Either way an evaluation past the budget throws evaluation_budget_spent,
// which Python sees as mochila.BudgetExhausted, and the best solution
// evaluated so far is kept.
class problem {
  public:
    problem(instance inst, std::string name, long long budget, bool in_run);

    wide_int evaluate(const py::handle& x);
    long long weight(const py::handle& x) const;

    const instance& inst() const { return inst_; }
    const std::string& name() const { return name_; }
    long long evaluations() const;
    long long budget() const { return budget_; }
    bool budget_spent() const;
    wide_int best_fo() const { return best_fo_; }
    const std::vector<int>& best_solution() const { return best_; }
    const std::vector<noted_improvement>& trajectory() const { return trajectory_; }
    // After its run the problem refuses to evaluate: its count is gone.
    void close() { open_ = false; }

  private:
    instance inst_;
    std::string name_;
    long long budget_;  // none when negative
    bool in_run_;
    // A run's count is its thread's: evaluations from another would escape it.
    std::thread::id thread_;
    bool open_ = true;
    long long done_ = 0;  // alone only
    wide_int best_fo_ = 0;    // of best_, when there is one
    std::vector<int> best_;
    std::vector<noted_improvement> trajectory_;  // alone only
};

// The status of a batch that a KeyboardInterrupt in a method in Python
// stopped, as a SIGINT stops the program.
constexpr int interrupted_status = 130;

// mochila.BudgetExhausted, made when the module is.
extern PyObject* budget_exhausted_type;

// A method in Python: fn(problem, seed, **parameters) returns its final 0/1
// solution, or None for the best it evaluated. Its parameters are its own,
// each NAME_KEY in the CSV and --NAME-KEY on the command line, their types
// those of their defaults (int, float or str).
method_descriptor python_method(const std::string& name, py::function fn,
                                const py::dict& parameters, const std::string& display_name);

// While a caller runs a single method and wants its exception back, the
// Python exception that ended a run of a method in Python on this thread is
// kept here, not only turned into a failed run.
void keep_python_errors(std::optional<py::error_already_set>* slot);
